#pragma once
// The keyboard piano of speed entry: keys by their physical position (the Linux input codes,
// which X11 and Wayland pass on as native scan codes less 8), so that AZERTY and QWERTZ
// keyboards keep the layout of the rows. The keypad keys have codes of their own whatever Num
// Lock is, so the right keyboard plays the same with Num Lock on or off; Num Lock itself is a
// key of the right keyboard, and the piano never changes its state.

#include <array>
#include <cstdint>
#include <functional>

namespace nuo4 {

// Physical key codes (Linux input event codes) the piano and the speed-entry window use.
enum TNuo4PhysicalKey : uint16_t {
    pkEscape = 1,
    pk1 = 2,  // 1 ... 9, 0 are 2 ... 11
    pkMinus = 12,
    pkEqual = 13,
    pkTab = 15,
    pkQ = 16,  // Q W E R T Y U I O P are 16 ... 25
    pkLeftBrace = 26,
    pkRightBrace = 27,
    pkEnter = 28,
    pkA = 30,  // A S D F G H J K L are 30 ... 38
    pkSemicolon = 39,
    pkApostrophe = 40,
    pkZ = 44,  // Z X C V B N M are 44 ... 50
    pkComma = 51,
    pkDot = 52,
    pkSlash = 53,
    pkKpAsterisk = 55,
    pkSpace = 57,
    pkNumLock = 69,
    pkKp7 = 71,
    pkKp8 = 72,
    pkKp9 = 73,
    pkKpMinus = 74,
    pkKp4 = 75,
    pkKp5 = 76,
    pkKp6 = 77,
    pkKpPlus = 78,
    pkKp1 = 79,
    pkKp2 = 80,
    pkKp3 = 81,
    pkKp0 = 82,
    pkKpDot = 83,
    pkF12 = 88,
    pkKpEnter = 96,
    pkKpSlash = 98,
    pkUp = 103,
    pkPageUp = 104,
    pkLeft = 105,
    pkRight = 106,
    pkDown = 108,
    pkPageDown = 109,
};

constexpr int32_t Nuo4LeftKBKeyCount = 45;
constexpr int32_t Nuo4RightKBKeyCount = 21;
// The right keyboard's key that records a rest (it has no sound).
constexpr TNuo4PhysicalKey Nuo4RestKey = pkLeft;

class TMerrowKey {
  public:
    // ANote: the MIDI note (0 for the rest key); bLeftKB: a key of the letter keyboard.
    using TSoundKeyEvent = std::function<void(int32_t ANote, uint16_t AKey, bool bLeftKB)>;
    TSoundKeyEvent FOnSoundKeyDown;
    TSoundKeyEvent FOnSoundKeyUp;
    std::function<void(uint16_t AKey)> FOnOtherKey;

    // The index of a key in its table; -1 when the key is not there.
    static int32_t FindKey_LeftKB(uint16_t AKey);
    static int32_t FindKey_RightKB(uint16_t AKey);
    // The note of a table index (before the octave shift); -1 outside the table.
    static int32_t GetNoteIndexFromKeyIndex_LeftKB(int32_t AKeyIndex);
    static int32_t GetNoteIndexFromKeyIndex_RightKB(int32_t AKeyIndex);

    bool GetEnabled() const { return FEnabled; }
    // Disabling releases nothing by itself: the caller ends the notes that still sound.
    void SetEnabled(bool AValue) {
        FEnabled = AValue;
        if (!AValue) KeyStatus_Clear_All();
    }
    // Octaves added to every note of both tables (the rest stays a rest), -3 ... 3.
    int32_t GetOctaveShift() const { return FOctaveShift; }
    void SetOctaveShift(int32_t AValue);

    // A key press or release; auto-repeated ones (presses and releases alike) must not reach
    // here. True when the piano took the key (a key of either table, or any press while
    // enabled). A second press of a key already down, or a release of a key not down, is
    // ignored, so a lost release never leaves two note-ons.
    bool KeyDown(uint16_t AKey);
    bool KeyUp(uint16_t AKey);

    void KeyStatus_Clear_All();
    void KeyStatus_Clear_LeftKB();
    void KeyStatus_Clear_RightKB();
    bool KeyStatus_FindKeyDown_LeftKB() const;
    bool KeyStatus_FindKeyDown_RightKB() const;
    // The notes of the keys down now (for ending them when recording stops).
    template <class F>
    void ForEachKeyDown(F AProc) const {
        for (int32_t I = 0; I < Nuo4LeftKBKeyCount; ++I)
            if (FDownLeft[I]) AProc(NoteOf(GetNoteIndexFromKeyIndex_LeftKB(I)), true);
        for (int32_t I = 0; I < Nuo4RightKBKeyCount; ++I)
            if (FDownRight[I]) AProc(NoteOf(GetNoteIndexFromKeyIndex_RightKB(I)), false);
    }

  private:
    int32_t NoteOf(int32_t ATableNote) const;
    bool FEnabled = false;
    int32_t FOctaveShift = 0;
    std::array<bool, Nuo4LeftKBKeyCount> FDownLeft{};
    std::array<bool, Nuo4RightKBKeyCount> FDownRight{};
};

}  // namespace nuo4
