#pragma once
// One code point of a UTF-16 text written as UTF-8, without allocating: the crash report writes
// the score with it from a signal handler.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nuo4 {

// Reads the code point at AText[AI] (a surrogate pair as one, a lone surrogate as U+FFFD), moves
// AI past it and writes its UTF-8 bytes to AOut; returns how many.
inline size_t Utf8EncodeNext(std::u16string_view AText, size_t& AI, char (&AOut)[4]) {
    uint32_t Cp = AText[AI++];
    if (Cp >= 0xD800 && Cp <= 0xDBFF && AI < AText.size() && AText[AI] >= 0xDC00 &&
        AText[AI] <= 0xDFFF) {
        Cp = 0x10000 + ((Cp - 0xD800) << 10) + (AText[AI] - 0xDC00);
        ++AI;
    } else if (Cp >= 0xD800 && Cp <= 0xDFFF) {
        Cp = 0xFFFD;
    }
    if (Cp < 0x80) {
        AOut[0] = char(Cp);
        return 1;
    }
    if (Cp < 0x800) {
        AOut[0] = char(0xC0 | (Cp >> 6));
        AOut[1] = char(0x80 | (Cp & 0x3F));
        return 2;
    }
    if (Cp < 0x10000) {
        AOut[0] = char(0xE0 | (Cp >> 12));
        AOut[1] = char(0x80 | ((Cp >> 6) & 0x3F));
        AOut[2] = char(0x80 | (Cp & 0x3F));
        return 3;
    }
    AOut[0] = char(0xF0 | (Cp >> 18));
    AOut[1] = char(0x80 | ((Cp >> 12) & 0x3F));
    AOut[2] = char(0x80 | ((Cp >> 6) & 0x3F));
    AOut[3] = char(0x80 | (Cp & 0x3F));
    return 4;
}

}  // namespace nuo4
