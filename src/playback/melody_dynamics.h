#pragma once
// How loud and how long each note of a score is played: dynamics (ppp … fff, sf, fp, as marks
// or texts) set the velocity from their note on in their part, hairpins ramp it towards the
// next dynamic, accents raise it; fermatas and trills are found here too.

#include <cstdint>
#include <string>
#include <vector>

#include "playback/repeat_info.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// The velocity of a note without any dynamic before it.
constexpr int32_t Nuo4DefaultVelocity = 100;

struct TrecNuo4NoteExpression {
    std::vector<uint8_t> Velocity;  // by basic index
    std::vector<bool> Fermata;      // by basic index
    std::vector<bool> Trill;        // by basic index
};

TrecNuo4NoteExpression Nuo4NoteExpression(const TNuo4SimpleBuffer& ABuffer,
                                          const TrecNuo4RepeatInfo& AInfo);

// The velocity of a dynamic written as text ("pp", "mf", "fff"): 0 when the text names none.
int32_t Nuo4DynamicVelocity(const std::u16string& AText);

}  // namespace nuo4
