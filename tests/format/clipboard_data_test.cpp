// Clipboard streams: what is written reads back as it was, and a stream from outside that is cut
// short, padded, or whose counts or items do not hold is rejected whole.
#include "format/clipboard_data.h"

#include <gtest/gtest.h>

#include "test_util.h"

using namespace nuo4;
using namespace nuo4::test;

namespace {

// One item of every kind.
const char* const kItemTexts[] = {
    "Text@@1(0.50,-2.50) = AttachText1, 渐慢", "Dynamic@@2(0.5,-2.5) = 15, True",
    "Often@1,1(0,-1.7) = ChanYin, {}",         "Extend@1,1(0.00,-2.00) = {\\xe123}",
    "Arc@1,1(0,-1.6) = Full, 0, 12, 6, 3",     "Brace@1,1(-1.5,-0.5) = ZhiKuoHao, Left, 20, []",
    "FangZi@1,1(0,-2.89) = Full, 20, 1.",      "Branch@2,1(0,-3) = True, 4, 4, 0, {1 2 3}",
};

// Parses one item line; a line that fails to parse is reported as a non-fatal failure naming that
// line, and the test goes on with the item as it stands.
TrecNuo4SectionItem_Attachments ItemOf(const char* AText) {
    TrecNuo4SectionItem_Attachments It;
    EXPECT_TRUE(ClipBoard_ReadAttachmentsItemText(U(AText), It)) << AText;
    return It;
}

// Builds a clipboard of nine basic symbols with nine note flags, eight items and two verses. Every
// lyric index (0, 2 and 6 in the first verse, 1 in the second) falls on a symbol whose flag is 1.
TrecNuo4ClipBoardData_StandardMode SampleStandard() {
    TrecNuo4ClipBoardData_StandardMode C;
    C.BasicSymbolCount = 9;
    C.ABCText_VoiceSection = U("1 (2 3) |\r\"渐\" 5_6_");
    int32_t I = 0;
    // With eight items, I++ % 9 gives owners 0 to 7. All of them stay below BasicSymbolCount 9,
    // and a later case rejects an owner outside 0 to count-1.
    for (const char* T : kItemTexts) C.AttachmentsInfoArray.push_back({I++ % 9, ItemOf(T)});
    C.NoteFlags = {1, 1, 1, 0, 0, 1, 1, 1, 1};
    TrecNuo4ClipBoardData_StandardMode_LyricsVerse V;
    V.VersePrefix.VertInfo.VerseNumber = 1;
    V.VersePrefix.VertInfo.bLockVertLocation = true;
    V.VersePrefix.VertInfo.VertLocation_Locked = 2;
    V.VersePrefix.ExtraInfo.Scale = 0.8f;
    V.Lyrics = {{0, U("{(女)[我]}")}, {2, U("hel-")}, {6, U("{我_们__}")}};
    C.LyricsVerseArray.push_back(V);
    // The second verse goes back to the default prefix and gets a lyric list of its own, so the
    // two verses differ in both parts.
    V.VersePrefix.SetToDefault();
    V.Lyrics = {{1, U("，")}};
    C.LyricsVerseArray.push_back(V);
    return C;
}

// Stream pieces written by hand.
void Int32(TNuo4ClipBoardStream& S, int32_t V) {
    // Writes little-endian: 0x01020304 becomes the bytes 04 03 02 01, and -1 becomes four 0xFF
    // bytes.
    for (int I = 0; I < 4; ++I) S.push_back(uint8_t(uint32_t(V) >> (8 * I)));
}
// A 32-bit count of UTF-16 units followed by each unit, low byte first. For example, u"ab" gives
// 02 00 00 00 61 00 62 00, which is 8 bytes.
void Str(TNuo4ClipBoardStream& S, const std::u16string& T) {
    Int32(S, int32_t(T.size()));
    for (char16_t C : T) {
        S.push_back(uint8_t(C & 0xFF));
        S.push_back(uint8_t(C >> 8));
    }
}

// The note flags of ACount notes and no verses: what follows the items of a whole stream.
void NoLyrics(TNuo4ClipBoardStream& S, int32_t ACount) {
    Int32(S, ACount);
    // Each flag is 1, so every symbol counts as a note.
    for (int32_t I = 0; I < ACount; ++I) S.push_back(1);
    Int32(S, 0);
}

// Renders each item as "owner:text" so that two clipboards can be compared as plain strings, for
// example "2:Often@...".
std::vector<std::string> ItemTexts(const TrecNuo4ClipBoardData_StandardMode& C) {
    std::vector<std::string> R;
    for (const auto& I : C.AttachmentsInfoArray)
        R.push_back(std::to_string(I.BasicIndex) + ":" + Utf8(I.AttachmentsItem.ToABCText()));
    return R;
}

}  // namespace

TEST(ClipBoardStream, StandardModeReadsBackEveryFieldAndItemKind) {
    const TrecNuo4ClipBoardData_StandardMode C = SampleStandard();
    TNuo4ClipBoardStream S;
    C.ToMemeoryStream(S);
    TrecNuo4ClipBoardData_StandardMode D;
    ASSERT_TRUE(D.FromMemeoryStream(S));
    EXPECT_EQ(D.BasicSymbolCount, 9);
    EXPECT_EQ(Utf8(D.ABCText_VoiceSection), Utf8(C.ABCText_VoiceSection));
    // ASSERT rather than EXPECT, so the loop below never indexes past the shorter of the two
    // arrays.
    ASSERT_EQ(D.AttachmentsInfoArray.size(), std::size(kItemTexts));
    EXPECT_EQ(ItemTexts(D), ItemTexts(C));
    EXPECT_EQ(D.NoteFlags, C.NoteFlags);
    EXPECT_EQ(D.LyricsVerseArray, C.LyricsVerseArray);
    for (size_t I = 0; I < D.AttachmentsInfoArray.size(); ++I)
        EXPECT_EQ(D.AttachmentsInfoArray[I].AttachmentsItem.Header.aType,
                  C.AttachmentsInfoArray[I].AttachmentsItem.Header.aType);
    // The new item names its owner in the basic-index form (counted from 1 in the text) and
    // keeps its offset.
    const auto New = D.AttachmentsInfoArray[2].GetNewAttachmnetsItem(40);
    // The first 21 characters are exactly "Often@@43(0.00,-1.70)". 43 is the argument 40 plus the
    // owner index 2, plus one because the text counts from 1.
    EXPECT_EQ(Utf8(New.ToABCText()).substr(0, 21), "Often@@43(0.00,-1.70)");

    // An empty clipboard is four zero bytes, a string of none, no items, no flags, no verses.
    TrecNuo4ClipBoardData_StandardMode E;
    // S still holds C's stream here. The expectation below shows that writing replaces the earlier
    // bytes rather than appending to them.
    E.ToMemeoryStream(S);
    // 20 bytes are five zero int32 values: the symbol count, the string length, the item count,
    // the flag count and the verse count.
    EXPECT_EQ(S, TNuo4ClipBoardStream(20, 0));
    ASSERT_TRUE(D.FromMemeoryStream(S));
    EXPECT_TRUE(D.IsEmpty());
}

TEST(ClipBoardStream, OtherKindsAndTheFrameReadBack) {
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol A, A2;
    for (const char* T : kItemTexts) A.AddItem(ItemOf(T));
    TNuo4ClipBoardStream S;
    // S is overwritten by each kind's stream in turn.
    A.ToMemeoryStream(S);
    ASSERT_TRUE(A2.FromMemeoryStream(S));
    ASSERT_EQ(A2.Items.size(), A.Items.size());
    for (size_t I = 0; I < A.Items.size(); ++I)
        EXPECT_EQ(Utf8(A2.Items[I].ToABCText()), Utf8(A.Items[I].ToABCText()));

    TrecNuo4ClipBoardData_PageMode P, P2;
    P.ABCText = U("Memo = 页");
    P.ToMemeoryStream(S);
    ASSERT_TRUE(P2.FromMemeoryStream(S));
    EXPECT_EQ(P2.ABCText, P.ABCText);

    // The frame puts the kind ahead of the body; unframing must give back both the kind and the
    // body unchanged.
    const TNuo4ClipBoardStream F = ClipBoard_FrameStream(cbkPageMode, S);
    TNuo4ClipBoardKind K;
    TNuo4ClipBoardStream Body;
    ASSERT_TRUE(ClipBoard_UnframeStream(F, K, Body));
    EXPECT_EQ(K, cbkPageMode);
    EXPECT_EQ(Body, S);
    // Each G is a bare four-byte kind with nothing after it. Each of -1, 4 and 0x7fffffff must
    // fail to unframe.
    for (int32_t Bad : {-1, 4, 0x7fffffff}) {
        TNuo4ClipBoardStream G;
        Int32(G, Bad);
        EXPECT_FALSE(ClipBoard_UnframeStream(G, K, Body)) << Bad;
    }
    // Three bytes are fewer than one 32-bit kind.
    EXPECT_FALSE(ClipBoard_UnframeStream({0, 0, 0}, K, Body));
}

TEST(ClipBoardStream, EveryCutOfAWholeStreamIsRejected) {
    TNuo4ClipBoardStream S;
    SampleStandard().ToMemeoryStream(S);
    for (size_t N = 0; N < S.size(); ++N) {
        // D starts filled, so the check below shows that a failed read leaves D empty and not
        // partly filled.
        TrecNuo4ClipBoardData_StandardMode D = SampleStandard();
        // N runs from 0 to size-1, so every strict prefix is tried, including the empty one.
        EXPECT_FALSE(D.FromMemeoryStream(TNuo4ClipBoardStream(S.begin(), S.begin() + N))) << N;
        EXPECT_TRUE(D.IsEmpty() && D.AttachmentsInfoArray.empty()) << N;
    }
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol A;
    A.AddItem(ItemOf(kItemTexts[0]));
    A.AddItem(ItemOf(kItemTexts[7]));
    A.ToMemeoryStream(S);
    for (size_t N = 0; N < S.size(); ++N)
        EXPECT_FALSE(A.FromMemeoryStream(TNuo4ClipBoardStream(S.begin(), S.begin() + N))) << N;
}

TEST(ClipBoardStream, CountsAndItemsThatDoNotHoldAreRejected) {
    const std::u16string Item = U(kItemTexts[0]);
    struct TCase {
        const char* Name;
        TNuo4ClipBoardStream S;
    };
    std::vector<TCase> Cases;
    // Each case fills a fresh stream through AFill and keeps it under its name, so a failure can
    // say which case it was.
    auto Add = [&](const char* AName, auto AFill) {
        TNuo4ClipBoardStream S;
        AFill(S);
        Cases.push_back({AName, S});
    };
    // The whole-stream layout is the symbol count, the voice text, the item count, then an owner
    // index and a text for each item, then the flag count and one byte per flag, then the verse
    // count and the verses.
    Add("negative count", [&](auto& S) { Int32(S, -1), Str(S, u"1"), Int32(S, 0); });
    // 1000 units need 2000 bytes, but only four bytes follow.
    Add("string longer than the stream",
        [&](auto& S) { Int32(S, 1), Int32(S, 1000), Int32(S, 0); });
    Add("string length negative", [&](auto& S) { Int32(S, 1), Int32(S, -2), Int32(S, 0); });
    // 2^30 units need 2^31 bytes, which is more than INT32_MAX, while only four bytes follow.
    Add("string of 2^30 units", [&](auto& S) { Int32(S, 1), Int32(S, 1 << 30), Int32(S, 0); });
    // The count claims 0x7fffffff items, but only one item and the lyrics section follow.
    Add("item count beyond the bytes", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 0x7fffffff), Int32(S, 0), Str(S, Item),
            NoLyrics(S, 2);
    });
    Add("item count negative", [&](auto& S) { Int32(S, 2), Str(S, u"1 2"), Int32(S, -3); });
    Add("fewer items than counted",
        [&](auto& S) { Int32(S, 2), Str(S, u"1 2"), Int32(S, 2), Int32(S, 0), Str(S, Item); });
    // Three flags are given, but the stream has two symbols.
    Add("flags of another count", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 0), Str(S, Item), NoLyrics(S, 3);
    });
    // The stream is whole apart from the single padding byte.
    Add("a byte after the last item", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 0), Str(S, Item), NoLyrics(S, 2),
            S.push_back(0);
    });
    // With two symbols, the only valid owners are 0 and 1.
    Add("owner before the first symbol", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, -1), Str(S, Item), NoLyrics(S, 2);
    });
    Add("owner past the last symbol", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 2), Str(S, Item), NoLyrics(S, 2);
    });
    Add("item that does not read", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 0), Str(S, u"Text@@1 = x"),
            NoLyrics(S, 2);
    });
    Add("empty item", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 0), Str(S, u""), NoLyrics(S, 2);
    });
    // Each item string must hold exactly one item; here two are joined by a line break.
    Add("two items in one string", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 0), Str(S, Item + u"\r" + Item),
            NoLyrics(S, 2);
    });
    // More values follow those of the kItemTexts Dynamic line, "15, True".
    Add("item with text after it", [&](auto& S) {
        Int32(S, 2), Str(S, u"1 2"), Int32(S, 1), Int32(S, 0),
            Str(S, u"Dynamic@@2(0.5,-2.5) = 15, True, False, True, x"), NoLyrics(S, 2);
    });
    // Zero symbols, yet the voice text is not empty.
    Add("empty clipboard with text",
        [&](auto& S) { Int32(S, 0), Str(S, u"1"), Int32(S, 0), NoLyrics(S, 0); });
    // The lyrics after the items: two symbols, the first a note, then AVerses.
    auto Lyr = [&](const char* AName, auto AVerses, uint8_t ASecondFlag = 0) {
        Add(AName, [&](auto& S) {
            Int32(S, 2), Str(S, u"1 |"), Int32(S, 0), Int32(S, 2), S.push_back(1),
                S.push_back(ASecondFlag), AVerses(S);
        });
    };
    Lyr(
        "a flag that is neither 0 nor 1", [&](auto& S) { Int32(S, 0); }, 2);
    // A thousand verses are counted, but only one prefix follows.
    Lyr("verse count beyond the bytes", [&](auto& S) { Int32(S, 1000), Str(S, u"W1@1,1:"); });
    // A verse with a lyric count of 0 is rejected.
    Lyr("verse without lyrics", [&](auto& S) { Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 0); });
    Lyr("prefix that does not read",
        [&](auto& S) { Int32(S, 1), Str(S, u"W0@1,1:"), Int32(S, 1), Int32(S, 0), Str(S, u"我"); });
    Lyr("prefix with text after it", [&](auto& S) {
        Int32(S, 1), Str(S, u"W1@1,1: 我"), Int32(S, 1), Int32(S, 0), Str(S, u"我");
    });
    // Index 1 is the bar line, whose flag is 0.
    Lyr("lyric on a bar line",
        [&](auto& S) { Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 1), Int32(S, 1), Str(S, u"我"); });
    // The second flag is 1 here, so the only fault is index 2, past the two symbols.
    Lyr(
        "lyric past the last symbol",
        [&](auto& S) { Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 1), Int32(S, 2), Str(S, u"我"); },
        1);
    // Both lyrics name index 0, and the second flag is 1 so no other fault is present.
    Lyr(
        "two lyrics on one note",
        [&](auto& S) {
            Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 2), Int32(S, 0), Str(S, u"我"), Int32(S, 0),
                Str(S, u"们");
        },
        1);
    Lyr("two lyrics in one string", [&](auto& S) {
        Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 1), Int32(S, 0), Str(S, u"我 们");
    });
    Lyr("a lyric with a line break", [&](auto& S) {
        Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 1), Int32(S, 0), Str(S, u"{我\r们}");
    });
    Lyr("a lyric that does not read", [&](auto& S) {
        Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 1), Int32(S, 0), Str(S, u"{[ab}");
    });
    // Two lyrics are counted but one is given; the second flag is 1, so the stream simply ends
    // early.
    Lyr(
        "fewer lyrics than counted",
        [&](auto& S) { Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 2), Int32(S, 0), Str(S, u"我"); },
        1);
    // The same stream with a readable lyric is whole: the cases above fail by their fault.
    {
        TNuo4ClipBoardStream S;
        // This matches the Lyr layout, with flags 1 then 0.
        Int32(S, 2), Str(S, u"1 |"), Int32(S, 0), Int32(S, 2), S.push_back(1), S.push_back(0);
        Int32(S, 1), Str(S, u"W1@1,1:"), Int32(S, 1), Int32(S, 0), Str(S, u"我");
        TrecNuo4ClipBoardData_StandardMode D;
        ASSERT_TRUE(D.FromMemeoryStream(S));
        ASSERT_EQ(D.LyricsVerseArray.size(), 1u);
        EXPECT_EQ(Utf8(D.LyricsVerseArray[0].Lyrics[0].LyricText), "我");
    }
    for (const TCase& C : Cases) {
        // D starts filled, so the check below shows that each rejected stream leaves it empty.
        TrecNuo4ClipBoardData_StandardMode D = SampleStandard();
        EXPECT_FALSE(D.FromMemeoryStream(C.S)) << C.Name;
        EXPECT_TRUE(D.IsEmpty()) << C.Name;
    }
    // The same faults in the stream of one symbol's attachments.
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol A;
    TNuo4ClipBoardStream S;
    // Three items are counted, but only two strings follow.
    Int32(S, 3), Str(S, Item), Str(S, Item);
    EXPECT_FALSE(A.FromMemeoryStream(S)) << "fewer items than counted";
    S.clear(), Int32(S, 1), Str(S, u"Arc@@1(0,0) = nonsense");
    EXPECT_FALSE(A.FromMemeoryStream(S)) << "item that does not read";
    // A whole one-item stream with one padding byte after it.
    S.clear(), Int32(S, 1), Str(S, Item), S.push_back(1);
    EXPECT_FALSE(A.FromMemeoryStream(S)) << "trailing byte";
    S.clear(), Int32(S, -1);
    EXPECT_FALSE(A.FromMemeoryStream(S)) << "negative count";
    // A page text with an odd byte left over.
    TrecNuo4ClipBoardData_PageMode P;
    // Str writes 10 bytes and one more is added; 11 bytes leave an odd byte that no UTF-16 unit
    // can take.
    S.clear(), Str(S, u"ab"), S.push_back(0);
    EXPECT_FALSE(P.FromMemeoryStream(S));
}
