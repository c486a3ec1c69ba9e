#pragma once
// Requests behind the tool dialogs of the score: a key change at a note, notes turned into
// percussion characters, and the score moved to another key. Each answers replacements of the
// score text only.

#include <cstdint>
#include <string>

#include "edit/edit_result.h"
#include "format/music_common.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// ---- Key change ------------------------------------------------------------------------------

struct TrecNuo4FormInfo_AddKeyChange {
    TNuo4Key17 NewKey = 0;
    // The remark "(前5=后1)": the old key's degree PrevNote sounds as the new key's NextNote.
    bool bIncludeNoteRemark = false;
    int32_t PrevNote = 1, NextNote = 1;  // 1 ... 7
};
// The special text of the key change: "转{1=D}", with the remark "转{1=D}(前5=后1)".
std::u16string Nuo4KeyChangeText(const TrecNuo4FormInfo_AddKeyChange& AInfo);
// The remark's degrees for a change from AOldKey12 to ANewKey: the old degree on which the new
// tonic sounds ("前5=后1"), else the new degree on which the old tonic sounds ("前1=后4");
// false when neither tonic is a degree of the other key (C to #F).
bool Nuo4KeyChangeRemark(int32_t AOldKey12, TNuo4Key17 ANewKey, int32_t& APrevNote,
                         int32_t& ANextNote);
// The key (0 ... 11) sounding at basic symbol ABasicIndex: the title's, or the last key change
// at or before it.
int32_t Nuo4KeyAtBasicIndex(const TNuo4SimpleBuffer& B, int32_t ABasicIndex);
// The key change added as a special text to the note ABasicIndex. Refused for a symbol that is
// no note, a remark degree outside 1 ... 7, or a key that is the one already sounding there.
bool CanAddKeyChange(const TNuo4SimpleBuffer& B, int32_t ABasicIndex,
                     const TrecNuo4FormInfo_AddKeyChange& AInfo, TNuo4ABCTextReplaceItems& AItems);

// ---- Percussion characters -------------------------------------------------------------------

struct TrecNuo4FormInfo_ChangeNoteToDrum {
    // The characters the notes take in turn, repeated when the notes outnumber them; empty: the
    // plain drum cross.
    std::u16string Value;
};
// Every note of ARange (rests kept; a chord becomes one drum) written as a drum note whose
// character is the next one of AChars; a music-font character (U+E000 ... U+F8FF) is drawn
// from the music font, any other from the percussion text font. Durations stay. False when
// nothing changes.
bool CanChangeNoteToDrum_Range(const TNuo4SimpleBuffer& B, TKoRange ARange, TText AChars,
                               TNuo4ABCTextReplaceItems& AItems);
// The selection's notes (it must not be empty); the selection stays.
bool CanChangeNoteToDrum_Selection(const TNuo4SimpleBuffer& B, TText AChars,
                                   TrecNuo4EditResult& AAnswer);

// ---- Transposing the score -------------------------------------------------------------------

enum TNuo4TransposeMode : uint8_t {
    tpmKey,       // the title's key and every key change move; the digits stay
    tpmSemitone,  // the digits move by semitones, the keys stay
    tpmNatural,   // the digits move by steps of the scale, the keys stay
};
struct TrecNuo4FormInfo_Transpose {
    int32_t Offset = 0;  // semitones (tpmKey, tpmSemitone) or steps (tpmNatural)
    int32_t OldKey = 0;  // the title's key, 0 ... 11
    TNuo4TransposeMode Mode = tpmKey;
};
// A key text's groups "{1=X}" with X moved by AOffset semitones; false when the text names no
// key.
bool Nuo4TransposeKeyGroups(TText AText, int32_t AOffset, std::u16string& AResult);
// The title's key (written "{1=X}", its meters kept) and every key change of the attachments
// moved by AOffset semitones (not 0 mod 12).
bool CanTransposeKey(const TNuo4SimpleBuffer& B, int32_t AOffset, TNuo4ABCTextReplaceItems& AItems);
// The record applied: tpmKey as CanTransposeKey; the other modes transpose the notes of the
// selection, or of the whole score without one (CanTranspose_SelectionOrCaret).
bool CanTransposeScore(const TNuo4SimpleBuffer& B, const TrecNuo4FormInfo_Transpose& AInfo,
                       TrecNuo4EditResult& AAnswer);

}  // namespace nuo4
