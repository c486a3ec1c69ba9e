#pragma once
// The key-and-tempo measures of played music: the tempo from taps of the beat, and the key of
// a set of notes by the Krumhansl-Schmuckler method (the correlation of the notes' time per
// pitch class with the Krumhansl-Kessler profile of each major and minor key).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "format/music_common.h"

namespace nuo4 {

// Quarter notes per minute from tap times (ms, any order): 60000 over the median interval;
// 0 with fewer than two taps.
double SpeedEntry_TempoFromTaps(std::vector<double> ATaps_ms);

struct TrecNuo4KeyEstimate {
    bool bValid = false;
    int32_t Tonic = 0;  // pitch class, 0 = C
    bool bMinor = false;
    double Correlation = 0;
    // The key as jianpu writes it: "1=" the major key, for a minor key its relative major.
    TrecNuo4KeySignature Key;
    // "1=bE" and the key's own name, for example "1=C (a小调)".
    std::string Text() const;
};

// Accumulates the time each pitch class sounds.
class TNuo4KeyFinder {
  public:
    void Clear() { FWeights.fill(0); }
    // A MIDI note (rests and notes outside 1 ... 127 are ignored) sounding ADuration (any
    // unit; equal weights count notes).
    void AddNote(int32_t ANote, double ADuration);
    const std::array<double, 12>& Weights() const { return FWeights; }
    // Invalid when no note was added.
    TrecNuo4KeyEstimate Estimate() const;

  private:
    std::array<double, 12> FWeights{};
};

}  // namespace nuo4
