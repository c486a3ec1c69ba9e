/*
 * Turns the bytes of a score file into UTF-16 text and back. ReadScoreFile checks the path with
 * stat and fstat, reads at most ScoreFileMaxBytes, and passes the bytes to DecodeScoreBytes.
 * DecodeScoreBytes picks the encoding by trying, in order, a byte-order mark, a mark-less UTF-16
 * test, strict UTF-8 validation and finally a GB18030 conversion through iconv. EncodeScoreBytes
 * always writes one form, little-endian UTF-16 with its mark and CR LF breaks. No state is shared
 * between calls.
 */
#include "format/score_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "format/abc_common.h"

namespace nuo4 {

// Looks the value up by position, so the table must follow the enum's order; a value past the
// table gives an empty string.
const char* EnumName(TNuo4ScoreFileEncoding AValue) {
    static constexpr const char* Names[] = {"sfeUtf16LE",      "sfeUtf16BE", "sfeUtf8Bom",
                                            "sfeUtf8",         "sfeGB18030", "sfeUtf16LENoMark",
                                            "sfeUtf16BENoMark"};
    return AValue < std::size(Names) ? Names[AValue] : "";
}

// Same lookup by position. Both UTF-8 values share "UTF-8", and each mark-less UTF-16 value shares
// its name with the marked one.
const char* ScoreFileEncodingName(TNuo4ScoreFileEncoding AValue) {
    static constexpr const char* Names[] = {"UTF-16LE", "UTF-16BE", "UTF-8",   "UTF-8",
                                            "GB18030",  "UTF-16LE", "UTF-16BE"};
    return AValue < std::size(Names) ? Names[AValue] : "";
}

bool IsValidUtf8(std::string_view ABytes) {
    return FirstInvalidUtf8Offset(ABytes) == ABytes.size();
}

// Steps over one whole sequence at a time, judged by its lead byte, and returns the offset of the
// first lead whose sequence is malformed, incomplete, overlong, a surrogate or beyond U+10FFFF.
// For "ab\xC3\xA9\xFF" it returns 4.
size_t FirstInvalidUtf8Offset(std::string_view ABytes) {
    size_t I = 0;
    const size_t N = ABytes.size();
    // True when byte K after the lead exists and has the form 10xxxxxx. A sequence cut off by the
    // end of the input therefore fails at its lead byte.
    auto Cont = [&](size_t K) {
        return I + K < N && (static_cast<unsigned char>(ABytes[I + K]) & 0xC0) == 0x80;
    };
    while (I < N) {
        const unsigned char B = static_cast<unsigned char>(ABytes[I]);
        if (B < 0x80) {
            ++I;
        } else if (B >= 0xC2 && B <= 0xDF && Cont(1)) {
            I += 2;
        } else if (B >= 0xE0 && B <= 0xEF && Cont(1) && Cont(2)) {
            const unsigned char B1 = static_cast<unsigned char>(ABytes[I + 1]);
            // An E0 lead with a second byte below A0 is an overlong form, and an ED lead with a
            // second byte from A0 encodes a UTF-16 surrogate. For example, "\xED\xA0\x80" stops at
            // its ED.
            if ((B == 0xE0 && B1 < 0xA0) || (B == 0xED && B1 >= 0xA0)) return I;
            I += 3;
        } else if (B >= 0xF0 && B <= 0xF4 && Cont(1) && Cont(2) && Cont(3)) {
            const unsigned char B1 = static_cast<unsigned char>(ABytes[I + 1]);
            // An F0 lead below 90 could fit in three bytes, and an F4 lead from 90 up lies past
            // U+10FFFF.
            if ((B == 0xF0 && B1 < 0x90) || (B == 0xF4 && B1 >= 0x90)) return I;
            I += 4;
        } else {
            return I;
        }
    }
    return N;
}

namespace {

// Joins byte pairs into code units in the given order. An odd last byte is never read, because the
// loop needs both bytes of a pair. Surrogate units are copied as they are.
std::u16string DecodeUtf16(std::string_view ABytes, bool bBigEndian) {
    std::u16string Text;
    Text.reserve(ABytes.size() / 2);
    for (size_t I = 0; I + 1 < ABytes.size(); I += 2) {
        const auto B0 = static_cast<unsigned char>(ABytes[I]);
        const auto B1 = static_cast<unsigned char>(ABytes[I + 1]);
        Text += static_cast<char16_t>(bBigEndian ? (B0 << 8) | B1 : (B1 << 8) | B0);
    }
    return Text;
}

// UTF-16 without a mark (the units of an odd length's even part): NUL in at least a quarter of the
// bytes of one parity (the high bytes of ASCII characters) and in far fewer of the other, and no
// unpaired surrogate.
bool LooksLikeUtf16(std::string_view ABytes, bool& bBigEndian) {
    ABytes = ABytes.substr(0, ABytes.size() & ~size_t(1));
    if (ABytes.size() < 2) return false;
    size_t ZeroEven = 0, ZeroOdd = 0;
    for (size_t I = 0; I < ABytes.size(); I += 2) {
        ZeroEven += ABytes[I] == '\0';
        ZeroOdd += ABytes[I + 1] == '\0';
    }
    const size_t Units = ABytes.size() / 2;
    // For "A\0B\0", ZeroOdd is 2 and Units is 2: 8 >= 2 and 2 > 0, so the text counts as
    // little-endian. Text with NULs spread evenly over both parities matches neither branch.
    if (ZeroOdd * 4 >= Units && ZeroOdd > ZeroEven * 4)
        bBigEndian = false;
    else if (ZeroEven * 4 >= Units && ZeroEven > ZeroOdd * 4)
        bBigEndian = true;
    else
        return false;
    // A low surrogate must follow a high one, and a high one must be followed by a low one. A high
    // surrogate in the last unit also fails.
    bool bHighPending = false;
    for (size_t I = 0; I < ABytes.size(); I += 2) {
        const auto B0 = static_cast<unsigned char>(ABytes[I]);
        const auto B1 = static_cast<unsigned char>(ABytes[I + 1]);
        const unsigned Unit = bBigEndian ? (B0 << 8) | B1 : (B1 << 8) | B0;
        const bool bHigh = Unit >= 0xD800 && Unit <= 0xDBFF,
                   bLow = Unit >= 0xDC00 && Unit <= 0xDFFF;
        if (bLow != bHighPending) return false;
        bHighPending = bHigh;
    }
    return !bHighPending;
}

bool DecodeGB18030(std::string_view ABytes, std::u16string& AText, std::string& AError) {
    // The target is little-endian UTF-16 so that DecodeUtf16 can read the result with bBigEndian
    // false.
    iconv_t Cd = iconv_open("UTF-16LE", "GB18030");
    if (Cd == reinterpret_cast<iconv_t>(-1)) {
        AError = "the GB18030 converter is not available on this system";
        return false;
    }
    std::string In(ABytes);
    // A GB18030 sequence of n bytes becomes at most 2n bytes of UTF-16, so this buffer lets a
    // single iconv call take the whole input.
    std::vector<char> Out(ABytes.size() * 4 + 16);
    char* InPtr = In.data();
    size_t InLeft = In.size();
    char* OutPtr = Out.data();
    size_t OutLeft = Out.size();
    const size_t Rc = iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft);
    iconv_close(Cd);
    if (Rc == static_cast<size_t>(-1)) {
        // The first byte that breaks the UTF-8 reading is where the text went wrong; the
        // fallback's offset may lie far behind it.
        const size_t Bad = FirstInvalidUtf8Offset(ABytes);
        char Hex[8];
        std::snprintf(Hex, sizeof Hex, "0x%02X", static_cast<unsigned char>(ABytes[Bad]));
        AError = "the file is neither UTF-8 nor GB18030 text: the first undecodable byte is " +
                 std::string(Hex) + " at offset " + std::to_string(Bad);
        return false;
    }
    // Only the part iconv filled is decoded, which is the buffer size minus OutLeft.
    AText = DecodeUtf16(std::string_view(Out.data(), Out.size() - OutLeft), false);
    return true;
}

}  // namespace

// Mark-less UTF-16 is tested before UTF-8 because the NULs of UTF-16 ASCII text are themselves
// valid UTF-8. GB18030 comes last. A damaged marked file fails at once and never falls through to
// the later tests.
bool DecodeScoreBytes(std::string_view ABytes, std::u16string& AText, std::string& AError,
                      TNuo4ScoreFileEncoding* AEncoding, std::string* AWarning) {
    AText.clear();
    AError.clear();
    if (AWarning) AWarning->clear();
    auto Set = [&](TNuo4ScoreFileEncoding E) {
        if (AEncoding) *AEncoding = E;
    };
    auto Starts = [&](std::string_view Bom) { return ABytes.substr(0, Bom.size()) == Bom; };
    // FF FE marks little-endian and FE FF big-endian. After the mark the body must pair up
    // exactly; only the mark-less case drops an odd byte, and then with a warning.
    if (Starts("\xFF\xFE") || Starts("\xFE\xFF")) {
        const bool bBig = Starts("\xFE\xFF");
        const std::string_view Body = ABytes.substr(2);
        if (Body.size() % 2 != 0) {
            AError = "the UTF-16 text is damaged (odd number of bytes)";
            return false;
        }
        AText = DecodeUtf16(Body, bBig);
        Set(bBig ? sfeUtf16BE : sfeUtf16LE);
        return true;
    }
    if (Starts("\xEF\xBB\xBF")) {
        const std::string_view Body = ABytes.substr(3);
        if (!IsValidUtf8(Body)) {
            AError = "the UTF-8 text is damaged (invalid byte sequence)";
            return false;
        }
        AText = ABC_FromUtf8(Body);
        Set(sfeUtf8Bom);
        return true;
    }
    if (bool bBig = false; LooksLikeUtf16(ABytes, bBig)) {
        AText = DecodeUtf16(ABytes, bBig);  // without an odd last byte
        if (ABytes.size() % 2 != 0 && AWarning) {
            char Hex[8];
            std::snprintf(Hex, sizeof Hex, "0x%02X", static_cast<unsigned char>(ABytes.back()));
            *AWarning = "the UTF-16 text has an odd number of bytes; its last byte (" +
                        std::string(Hex) + " at offset " + std::to_string(ABytes.size() - 1) +
                        ") was dropped";
        }
        Set(bBig ? sfeUtf16BENoMark : sfeUtf16LENoMark);
        return true;
    }
    if (IsValidUtf8(ABytes)) {
        AText = ABC_FromUtf8(ABytes);
        Set(sfeUtf8);
        return true;
    }
    if (!DecodeGB18030(ABytes, AText, AError)) return false;
    Set(sfeGB18030);
    return true;
}

std::string EncodeScoreBytes(std::u16string_view AText) {
    // Each unit is written low byte first. For u"a\r\nb\rc\n" the result is the mark, then a CR LF
    // b CR LF c CR LF: each of the three breaks becomes one CR LF.
    std::string Bytes = "\xFF\xFE";
    Bytes.reserve(2 + AText.size() * 2 + 64);
    auto Put = [&](char16_t C) {
        Bytes += static_cast<char>(C & 0xFF);
        Bytes += static_cast<char>(C >> 8);
    };
    for (size_t I = 0; I < AText.size(); ++I) {
        const char16_t C = AText[I];
        if (C == u'\r' || C == u'\n') {
            // A CR directly followed by LF is taken as one break, so it does not turn into two.
            if (C == u'\r' && I + 1 < AText.size() && AText[I + 1] == u'\n') ++I;
            Put(u'\r');
            Put(u'\n');
        } else {
            Put(C);
        }
    }
    return Bytes;
}

namespace {

// Returns nullptr only for a regular file; for anything else it returns the reason shown to the
// user.
const char* KindOfFile(mode_t AMode) {
    if (S_ISDIR(AMode)) return "it is a folder";
    if (S_ISFIFO(AMode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(AMode)) return "it is a character device, not a regular file";
    if (S_ISBLK(AMode)) return "it is a block device, not a regular file";
    if (S_ISSOCK(AMode)) return "it is a socket, not a regular file";
    return S_ISREG(AMode) ? nullptr : "it is not a regular file";
}

// ScoreFileMaxBytes >> 20 gives the limit in whole megabytes, 8.
std::string TooLarge(uint64_t ASize) {
    return "the file has " + std::to_string(ASize) + " bytes, more than the " +
           std::to_string(ScoreFileMaxBytes >> 20) + " MB a score file may have";
}

}  // namespace

bool ReadScoreFile(const std::string& APath, std::u16string& AText, std::string& AError,
                   TNuo4ScoreFileEncoding* AEncoding, std::string* AWarning) {
    AText.clear();
    auto Fail = [&](const std::string& AWhy) {
        AError = "cannot read '" + APath + "': " + AWhy;
        return false;
    };
    // stat follows symbolic links, so a link to a regular file passes, while a FIFO is refused
    // before open could wait on it.
    struct stat St {};
    if (::stat(APath.c_str(), &St) != 0) {
        AError = "cannot open '" + APath + "': " + std::strerror(errno);
        return false;
    }
    if (const char* Kind = KindOfFile(St.st_mode)) {
        AError = "cannot open '" + APath + "': " + Kind;
        return false;
    }
    if (uint64_t(St.st_size) > ScoreFileMaxBytes) return Fail(TooLarge(uint64_t(St.st_size)));
    // Not blocking, and checked again once open: the name may have been replaced meanwhile.
    const int Fd = ::open(APath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        AError = "cannot open '" + APath + "': " + std::strerror(errno);
        return false;
    }
    std::string Bytes;
    std::string Why;
    if (::fstat(Fd, &St) != 0) {
        Why = std::strerror(errno);
    } else if (const char* Kind = KindOfFile(St.st_mode)) {
        Why = Kind;
    } else {
        Bytes.resize(std::min<uint64_t>(uint64_t(St.st_size), ScoreFileMaxBytes) + 1);
        size_t Done = 0;
        // One byte more than the limit tells a file that grew while it was read.
        while (Done < Bytes.size()) {
            const ssize_t N = ::read(Fd, Bytes.data() + Done, Bytes.size() - Done);
            // A read interrupted by a signal is retried without losing what was already read.
            if (N < 0 && errno == EINTR) continue;
            if (N < 0) {
                Why = std::strerror(errno);
                break;
            }
            // End of file. A file no larger than fstat reported ends here with Done below the
            // buffer size.
            if (N == 0) break;
            Done += size_t(N);
            // Suppose fstat reports 10 bytes, so the buffer holds 11. If the file has grown to 20
            // bytes, the read fills all 11, so the buffer doubles to 22, capped at
            // ScoreFileMaxBytes + 1. Once Done reaches that cap the buffer stops growing and the
            // loop ends.
            if (Done == Bytes.size() && Done <= ScoreFileMaxBytes)
                Bytes.resize(std::min<size_t>(Bytes.size() * 2, ScoreFileMaxBytes + 1));
        }
        if (Why.empty() && Done > ScoreFileMaxBytes) Why = TooLarge(Done);
        // Cuts off the unused tail, so Bytes holds exactly the bytes that were read.
        Bytes.resize(Done);
    }
    ::close(Fd);
    // Both failure paths below run after the descriptor is already closed.
    if (!Why.empty()) return Fail(Why);
    if (!DecodeScoreBytes(Bytes, AText, Why, AEncoding, AWarning)) return Fail(Why);
    return true;
}

}  // namespace nuo4
