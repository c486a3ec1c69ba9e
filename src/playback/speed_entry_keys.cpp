/*
 * Translates physical key presses into MIDI notes through two constant tables: the letter block,
 * four rows a fifth apart, and the right-hand block of arrows and keypad. KeyDown and KeyUp look a
 * code up in the left table first, then the right. They record each key's state in FDownLeft or
 * FDownRight so that a repeated press or an unmatched release is dropped. They report the note,
 * moved by the octave shift at the moment of the event, through the sound callbacks. Other presses
 * go to FOnOtherKey while the piano is enabled.
 */
#include "playback/speed_entry_keys.h"

#include <algorithm>

namespace nuo4 {

namespace {

struct TKeyNote {
    uint16_t Key;
    uint8_t Note;
};

// Rows from the bottom: Z row, A row, Q row, digit row; each row starts an octave above the
// row below it.
constexpr TKeyNote LeftKB[Nuo4LeftKBKeyCount] = {
    {44, 36}, {45, 38}, {46, 40}, {47, 41}, {48, 43}, {49, 45},
    {50, 47}, {51, 48}, {52, 50}, {53, 52},  // Z X C V B N M , . /
    {30, 48}, {31, 50}, {32, 52}, {33, 53}, {34, 55}, {35, 57},
    {36, 59}, {37, 60}, {38, 62}, {39, 64}, {40, 65},  // A S D F G H J K L ; '
    {16, 60}, {17, 62}, {18, 64}, {19, 65}, {20, 67}, {21, 69},
    {22, 71}, {23, 72}, {24, 74}, {25, 76}, {26, 78}, {27, 80},  // Q W E R T Y U I O P [ ]
    {2, 72},  {3, 74},  {4, 76},  {5, 77},  {6, 79},  {7, 81},
    {8, 83},  {9, 84},  {10, 86}, {11, 88}, {12, 89}, {13, 91},  // 1 2 3 4 5 6 7 8 9 0 - =
};

constexpr TKeyNote RightKB[Nuo4RightKBKeyCount] = {
    {pkLeft, 48},    {pkDown, 50},    {pkRight, 52},   {pkUp, 53},      {pkKp0, 55},
    {pkKpDot, 57},   {pkKpEnter, 59}, {pkKp1, 60},     {pkKp2, 62},     {pkKp3, 64},
    {pkKp4, 65},     {pkKp5, 67},     {pkKp6, 69},     {pkKp7, 71},     {pkKp8, 72},
    {pkKp9, 74},     {pkKpPlus, 76},  {pkNumLock, 77}, {pkKpSlash, 79}, {pkKpAsterisk, 81},
    {pkKpMinus, 83},
};

// A linear scan that returns the index of the first entry with the code, or -1 when none matches.
template <size_t N>
int32_t Find(const TKeyNote (&ATable)[N], uint16_t AKey) {
    for (size_t I = 0; I < N; ++I)
        if (ATable[I].Key == AKey) return int32_t(I);
    return -1;
}

}  // namespace

int32_t TMerrowKey::FindKey_LeftKB(uint16_t AKey) {
    return Find(LeftKB, AKey);
}

int32_t TMerrowKey::FindKey_RightKB(uint16_t AKey) {
    return Find(RightKB, AKey);
}

int32_t TMerrowKey::GetNoteIndexFromKeyIndex_LeftKB(int32_t AKeyIndex) {
    // Out-of-range indexes give -1. Otherwise this is the raw table note, for example index 0 (Z)
    // gives 36, before any octave shift.
    return AKeyIndex >= 0 && AKeyIndex < Nuo4LeftKBKeyCount ? LeftKB[AKeyIndex].Note : -1;
}

int32_t TMerrowKey::GetNoteIndexFromKeyIndex_RightKB(int32_t AKeyIndex) {
    if (AKeyIndex < 0 || AKeyIndex >= Nuo4RightKBKeyCount) return -1;
    // The rest key answers 0 instead of its table note 48, so NoteOf leaves it at 0 and the
    // callbacks see a rest.
    return RightKB[AKeyIndex].Key == Nuo4RestKey ? 0 : RightKB[AKeyIndex].Note;
}

void TMerrowKey::SetOctaveShift(int32_t AValue) {
    // Values outside the range are pinned rather than rejected: 5 becomes 3.
    FOctaveShift = std::clamp(AValue, -3, 3);
}

int32_t TMerrowKey::NoteOf(int32_t ATableNote) const {
    // Zero (the rest) and -1 (no note) pass through unshifted.
    if (ATableNote <= 0) return ATableNote;
    // The shifted note is clamped to 1 ... 127: 89 with shift 3 gives 125, and 36 with shift -3
    // gives 0, which becomes 1.
    return std::clamp(ATableNote + 12 * FOctaveShift, 1, 127);
}

bool TMerrowKey::KeyDown(uint16_t AKey) {
    // While disabled, no state is recorded and the caller keeps the key.
    if (!FEnabled) return false;
    if (const int32_t I = FindKey_LeftKB(AKey); I >= 0) {
        // A key already down is taken again without a second note-on.
        if (FDownLeft[I]) return true;
        FDownLeft[I] = true;
        if (FOnSoundKeyDown) FOnSoundKeyDown(NoteOf(LeftKB[I].Note), AKey, true);
        return true;
    }
    if (const int32_t I = FindKey_RightKB(AKey); I >= 0) {
        if (FDownRight[I]) return true;
        FDownRight[I] = true;
        if (FOnSoundKeyDown)
            FOnSoundKeyDown(NoteOf(GetNoteIndexFromKeyIndex_RightKB(I)), AKey, false);
        return true;
    }
    // Any other key is handed on and still counts as taken.
    if (FOnOtherKey) FOnOtherKey(AKey);
    return true;
}

bool TMerrowKey::KeyUp(uint16_t AKey) {
    if (!FEnabled) return false;
    if (const int32_t I = FindKey_LeftKB(AKey); I >= 0) {
        // A release without a matching press is swallowed without a note-off.
        if (!FDownLeft[I]) return true;
        FDownLeft[I] = false;
        if (FOnSoundKeyUp) FOnSoundKeyUp(NoteOf(LeftKB[I].Note), AKey, true);
        return true;
    }
    if (const int32_t I = FindKey_RightKB(AKey); I >= 0) {
        if (!FDownRight[I]) return true;
        FDownRight[I] = false;
        if (FOnSoundKeyUp) FOnSoundKeyUp(NoteOf(GetNoteIndexFromKeyIndex_RightKB(I)), AKey, false);
        return true;
    }
    // Releases of keys outside both tables are taken silently, with no callback.
    return true;
}

void TMerrowKey::KeyStatus_Clear_All() {
    KeyStatus_Clear_LeftKB();
    KeyStatus_Clear_RightKB();
}

void TMerrowKey::KeyStatus_Clear_LeftKB() {
    FDownLeft.fill(false);
}

void TMerrowKey::KeyStatus_Clear_RightKB() {
    FDownRight.fill(false);
}

bool TMerrowKey::KeyStatus_FindKeyDown_LeftKB() const {
    // True as soon as any left key is marked down.
    return std::find(FDownLeft.begin(), FDownLeft.end(), true) != FDownLeft.end();
}

bool TMerrowKey::KeyStatus_FindKeyDown_RightKB() const {
    return std::find(FDownRight.begin(), FDownRight.end(), true) != FDownRight.end();
}

}  // namespace nuo4
