// What a damaged score file's reading says: the dropped odd byte of UTF-16 without a mark, and
// the first byte that no decoding takes.
#include <gtest/gtest.h>

#include "format/score_file.h"

using namespace nuo4;

namespace {

std::string Le(std::u16string_view S) {
    std::string B;
    for (char16_t C : S) B += {char(C & 0xFF), char(C >> 8)};
    return B;
}

}  // namespace

TEST(ScoreDecoding, OddLengthUtf16WithoutMarkDropsTheLastByteAndSaysSo) {
    const std::u16string Score = u".Voice\r\n1 2 3 \u4e2d\r\n";
    struct {
        const char* What;
        std::string Bytes;
        std::string Warning;
    } const Rows[] = {
        {"even", Le(Score), ""},
        {"odd", Le(Score) + "\x7F",
         "the UTF-16 text has an odd number of bytes; its last byte (0x7F at offset 34) was "
         "dropped"},
    };
    for (const auto& R : Rows) {
        std::u16string T;
        std::string E, W = "stale";
        TNuo4ScoreFileEncoding Enc = sfeUtf8;
        ASSERT_TRUE(DecodeScoreBytes(R.Bytes, T, E, &Enc, &W)) << R.What << ": " << E;
        EXPECT_EQ(Enc, sfeUtf16LENoMark) << R.What;
        EXPECT_EQ(T, Score) << R.What;
        EXPECT_EQ(W, R.Warning) << R.What;
    }
}

TEST(ScoreDecoding, UndecodableInputNamesTheFirstBadByte) {
    struct {
        std::string Bytes;
        std::string Error;
    } const Rows[] = {
        // A lone GB18030 lead byte at the end.
        {"ab\x81", "the first undecodable byte is 0x81 at offset 2"},
        // Bad for UTF-8 at 2 ("\xFF"), where GB18030 also stops.
        {"1 \xFF 2 \xD6\xD0", "the first undecodable byte is 0xFF at offset 2"},
        // GB18030 reads "\xD6\xD0" but not the "\xFF" after it: the first byte that breaks
        // UTF-8 is named, not the later place where the fallback failed.
        {"1 \xD6\xD0 2 \xFF", "the first undecodable byte is 0xD6 at offset 2"},
    };
    for (const auto& R : Rows) {
        std::u16string T;
        std::string E;
        ASSERT_FALSE(DecodeScoreBytes(R.Bytes, T, E));
        EXPECT_NE(E.find(R.Error), std::string::npos) << E;
    }
}
