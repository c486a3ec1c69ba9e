#pragma once
// Edit requests on the lyrics: verses of the ".Words" section added, rewritten, deleted and
// broken in two; single lyrics changed, deleted, merged into the previous one and moved by whole
// notes; the highlight stepped between lyrics. Like every request they read a const buffer and
// answer text replacements (and, for the highlight forms, the highlight after the rebuild).
//
// Verses are named by their index in the lyrics section's verse buffer, lyrics by their attach
// index (a lyric symbol knows its verse and its position in it). A verse prefix that names a
// note is written in the bar-line-and-note form ("@2,1"), which survives edits of the voice
// before that measure no worse than any other form and reads as the score does.

#include <cstdint>
#include <string>

#include "edit/edit_result.h"
#include "edit/edit_voice.h"
#include "format/abc_tokens.h"
#include "format/horz_location.h"
#include "format/lyric_data.h"
#include "format/lyric_prefix.h"
#include "format/section_lyrics.h"
#include "layout/buffer_caret.h"
#include "render/draw_utils.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// ---- Lookups -----------------------------------------------------------------------------------

// The verse and the position in it of the lyric at attach index AAttachIndex; false when the
// symbol is no lyric.
bool Lyrics_GetLyricPos(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t& AVerse,
                        int32_t& APos);
// The attach index of lyric APos of verse AVerse; -1 when that lyric has no symbol.
int32_t Lyrics_GetAttachIndex(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t APos);
// A verse as the verse dialog shows it (its text written by the lyrics writer).
bool Lyrics_GetVerseInfo(const TNuo4SimpleBuffer& B, int32_t AVerse, TrecNuo4LyricVerseInfo& AInfo);

// ---- Verses ------------------------------------------------------------------------------------

// Recomputes the skip markers of AVerse from its first note AFromBasicIndex: each lyric's
// marker counts the notes the lyric rule passes over to the note of the next lyric (no marker
// when that is the very next note), until the rule finds no note. False when AFromBasicIndex is
// no note.
bool Lyrics_ReformatLyricsVerse(const TNuo4SimpleBuffer& B, int32_t AFromBasicIndex,
                                TrecNuo4ABCParseInfo_Lyrics_Verse& AVerse);
// The text of a verse built from AInfo (prefix and lyrics, no final line break); the prefix's
// location names AFromBasicIndex when that is a note, else keeps AInfo's. With
// bAutoRightLocate the skip markers are recomputed from the first note. False when the text
// holds no lyric.
bool Lyrics_BuildVerseText(const TNuo4SimpleBuffer& B, int32_t AFromBasicIndex,
                           const TrecNuo4LyricVerseInfo& AInfo, std::u16string& AText);

// Appends a verse starting at the note AFromBasicIndex (or, when that is -1, at AInfo's
// location) to the lyrics section.
bool CanAddLyricsVerse(const TNuo4SimpleBuffer& B, int32_t AFromBasicIndex,
                       const TrecNuo4LyricVerseInfo& AInfo, TNuo4ABCTextReplaceItems& AItems);
// F8: a verse of AVerseText from the note left of the caret (empty selection), on the first
// verse line free at that note, skip markers from the melody. The selection stays.
bool CanAddLyricsVerse_Caret(const TNuo4SimpleBuffer& B, TText AVerseText, TrecNuo4EditResult& R);
// The same from the highlighted note; the new highlight is the new verse's first lyric.
bool CanAddLyricsVerse_Highlight(const TNuo4SimpleBuffer& B, TText AVerseText,
                                 TrecNuo4EditResult& R);
// The verse dialog's three actions: setAdd appends a verse at AInfo's location, setChange
// rewrites verse AVerse, setRemove deletes it.
bool CanEditLyricVerse(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AVerse,
                       const TrecNuo4LyricVerseInfo& AInfo, TNuo4ABCTextReplaceItems& AItems);
// The verse's whole text replaced by the verse rebuilt from AInfo.
bool CanEditLyricVerse_Change(const TNuo4SimpleBuffer& B, int32_t AVerse,
                              const TrecNuo4LyricVerseInfo& AInfo,
                              TNuo4ABCTextReplaceItems& AItems);
// The first verse with a lyric on the note left of the caret rewritten from AVerseText, its
// prefix kept. The selection stays.
bool CanEditLyricVerse_Caret(const TNuo4SimpleBuffer& B, TText AVerseText, TrecNuo4EditResult& R);
// Enter on a highlighted lyric: its verse rewritten from AVerseText, prefix kept; the highlight
// stays on the same lyric position (the verse's last one when the verse became shorter).
bool CanEditLyricVerse_Highlight(const TNuo4SimpleBuffer& B, TText AVerseText,
                                 TrecNuo4EditResult& R);
// The verse's text and its line break deleted.
bool CanDeleteLyricsVerse(const TNuo4SimpleBuffer& B, int32_t AVerse,
                          TNuo4ABCTextReplaceItems& AItems);
// Splits the verse before lyric APos (0 < APos < number of lyrics): the second part gets a
// prefix of its own at the note of that lyric, without the verse index; a verse locked to a
// lyric line stays locked to it.
bool CanBreakLyricVerse(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t APos,
                        TNuo4ABCTextReplaceItems& AItems);
// Before the highlighted lyric; the highlight stays.
bool CanBreakLyricVerse_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R);

// ---- Single lyrics -----------------------------------------------------------------------------

// The lyric's own text replaced by AData (its skip marker kept).
bool CanChangePureLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                        const TrecNuo4SymbolPureLyricData& AData, TNuo4ABCTextReplaceItems& AItems);
// The lyric typed as ALyricText (one lyric as written in a verse, or any text, centred on its
// first character); the highlight stays.
bool CanChangePureLyric_Highlight(const TNuo4SimpleBuffer& B, TText ALyricText,
                                  TrecNuo4EditResult& R);
// The lyric with its skip marker deleted: the lyrics after it move up one place.
bool CanDeleteLyric_FromLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                              TNuo4ABCTextReplaceItems& AItems);
// The lyric of verse AVerse on the note (AVerse -1: the note's first lyric).
bool CanDeleteLyric_FromNote(const TNuo4SimpleBuffer& B, int32_t ABasicIndex, int32_t AVerse,
                             TNuo4ABCTextReplaceItems& AItems);
// The highlighted lyric; the highlight keeps its index (now on the next lyric), or goes to the
// owner note when the verse had no lyric after it.
bool CanDeleteLyric_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R);
// Merges the lyric into the previous one of its verse (refused for the first), with 1, 2 or 3
// extension lines on every character when the previous note is a quarter or longer, an 8th
// value or a 16th value or shorter.
bool Lyrics_CanMergeLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                          TNuo4ABCTextReplaceItems& AItems);
// The highlight goes to the merged (previous) lyric.
bool Lyrics_CanMergeLyric_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R);
// The lyric's skip marker becomes ALocation (a relative location; counts of 0 remove it).
bool Lyrics_CanChangeLyricRightLocation(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                        const TrecNuo4HorzLocation& ALocation,
                                        TNuo4ABCTextReplaceItems& AItems);
// Moves the lyric by ANoteOffset notes: the first lyric of a verse moves the verse's prefix
// location, a later one changes the skip marker before it.
bool Lyrics_CanMoveLyrics(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t ANoteOffset,
                          TNuo4ABCTextReplaceItems& AItems);
// The drag of a highlighted lyric; the highlight stays.
bool Lyrics_CanMoveLyrics_Highlight(const TNuo4SimpleBuffer& B, int32_t ANoteOffset,
                                    TrecNuo4EditResult& R);
// As Lyrics_CanMoveLyrics; with bMoveAllOfAfter also the first lyrics of the later verses of
// the same verse numbers that are placed by their own (absolute) location.
bool Lyrics_CanMoveLyrics_All_FromLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                        int32_t ANoteOffset, bool bMoveAllOfAfter,
                                        TNuo4ABCTextReplaceItems& AItems);
// In every verse, the first lyric on the note or after it moves by ANoteOffset.
bool Lyrics_CanMoveLyrics_All_FromNote(const TNuo4SimpleBuffer& B, int32_t ABasicIndex,
                                       int32_t ANoteOffset, TNuo4ABCTextReplaceItems& AItems);
// The verse's prefix rewritten to start at the note ANoteIndex (a basic index).
bool Lyrics_CanMoveVerse_FromNoteIndex(const TNuo4SimpleBuffer& B, int32_t AVerse,
                                       int32_t ANoteIndex, TNuo4ABCTextReplaceItems& AItems);
// The verse's prefix rewritten to start ANoteOffset notes from its present first note.
bool Lyrics_CanMoveVerse_FromNoteOffset(const TNuo4SimpleBuffer& B, int32_t AVerse,
                                        int32_t ANoteOffset, TNuo4ABCTextReplaceItems& AItems);

// ---- Highlight ---------------------------------------------------------------------------------

// From the highlighted lyric: mdLeft, mdRight the previous or next lyric of its verse;
// mdDocStart, mdDocEnd the verse's first or last lyric; mdUp, mdDown the lyric of the nearest
// lyric line above or below on the same layout line, the one nearest horizontally.
bool CanSelectLyricToEdit_Highlight(const TNuo4SimpleBuffer& B, TNuo4MoveDirection ADir,
                                    TrecNuo4EditResult& R);

// A double click on empty space below a line of the page: the note of that line nearest the
// click horizontally, for a new verse; -1 when the click is not below a line with notes.
int32_t GetBasicIndexForAddLyricVerseByDblClick(const TNuo4SimpleBuffer& B, TGPPointF APagePos,
                                                int32_t APageIndex);

// ---- Pieces the lyrics request files share -----------------------------------------------------

TText LyricsEdit_Text(const TNuo4SimpleBuffer& B);
const TrecNuo4ABCParseInfo_Lyrics_Verse* LyricsEdit_Verse(const TNuo4SimpleBuffer& B,
                                                          int32_t AVerse);
const TrecNuo4ABCParseInfo_Lyric* LyricsEdit_Lyric(const TNuo4SimpleBuffer& B, int32_t AVerse,
                                                   int32_t APos);
// The note AOffset notes (rests counted) before or after ANote; -1 when there is none.
int32_t LyricsEdit_NoteByOffset(const TNuo4SimpleBuffer& B, int32_t ANote, int32_t AOffset);
// The note a relative location of verse AVerse is counted from.
int32_t LyricsEdit_RefNoteBefore(const TNuo4SimpleBuffer& B, int32_t AVerse);
// From the verse's prefix to its last lyric's last character (white space after it excluded).
TKoRange LyricsEdit_VerseRange(const TNuo4SimpleBuffer& B, int32_t AVerse);
std::u16string LyricsEdit_CRLFToCR(std::u16string AText);
// The item that rewrites the verse's prefix as APrefix.
bool LyricsEdit_PrefixItem(const TNuo4SimpleBuffer& B, int32_t AVerse,
                           const TrecNuo4LyricVersePrefix& APrefix,
                           TNuo4ABCTextReplaceItems& AItems);
// Items answers: cleared and false unless bOk and there is an item.
bool LyricsEdit_Finish(TNuo4ABCTextReplaceItems& AItems, bool bOk);
// Result answers: accepted with AItems, or refused with AWhy.
bool LyricsEdit_Answer(TrecNuo4EditResult& R, bool bOk, TNuo4ABCTextReplaceItems AItems,
                       const char* AWhy);

}  // namespace nuo4
