#pragma once
// The 128 General MIDI programs by the names Chinese musicians know them by, for the lists that
// choose the instrument of a part.

#include <cstdint>

namespace nuo4 {

constexpr int32_t Nuo4GmProgramCount = 128;

// The name of program AProgram (0 ... 127), UTF-8; empty outside the range.
const char* Nuo4GmProgramName(int32_t AProgram);

}  // namespace nuo4
