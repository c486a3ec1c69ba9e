#pragma once
// The clipboards of the standard and extend modes. The clipboard is the caller's: a copy fills
// the one passed in (left as it was when the request refuses), a paste reads it. The score is
// changed only through the answered replacements, as with every request.

#include <cstdint>

#include "edit/edit_result.h"
#include "format/clipboard_data.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// ---- Standard mode: the selected basic symbols with their attachments ----------------------

// The selected symbols' text (without the volta of a selected bar line and without every arc
// mark whose arc does not lie wholly in the selection) and every attachments item owned by a
// selected symbol with its owner's index relative to the first. New selection: the old one
// cleared to its caret; no replacement.
bool ClipBoard_StandardMode_CanCopy(const TNuo4SimpleBuffer& B,
                                    TrecNuo4ClipBoardData_StandardMode& AClip,
                                    TrecNuo4EditResult& R);
// A copy, then the selection deleted.
bool ClipBoard_StandardMode_CanCut(const TNuo4SimpleBuffer& B,
                                   TrecNuo4ClipBoardData_StandardMode& AClip,
                                   TrecNuo4EditResult& R);
// With an empty selection: the clipboard's text inserted at the caret, its attachments added
// at the pasted symbols, later attachments moved along. New selection: the caret after the
// pasted symbols.
bool ClipBoard_StandardMode_CanPaste(const TNuo4SimpleBuffer& B,
                                     const TrecNuo4ClipBoardData_StandardMode& AClip,
                                     TrecNuo4EditResult& R);

// ---- Lyrics with the standard clipboard ------------------------------------------------------

// The note flags of the basic range and, per verse number, the lyrics on its notes.
void ClipBoard_CopyLyrics(const TNuo4SimpleBuffer& B, TKoRange ARange,
                          TrecNuo4ClipBoardData_StandardMode& AClip);
// Items that take the lyrics of the range's notes out of their verses; every skip marker and
// verse start after the range is rewritten to stay on its note once the range is deleted.
bool ClipBoard_CutLyrics(const TNuo4SimpleBuffer& B, TKoRange ARange,
                         TNuo4ABCTextReplaceItems& AItems);
// Items that write the clipboard's lyrics at the symbols pasted at basic index AAt: into the
// verse of the same number that runs through AAt (or ends before it with no note left for a
// lyric, or begins on the first note after it), else as a new verse; the markers and verse
// starts after AAt are rewritten to stay on their notes.
bool ClipBoard_PasteLyrics(const TNuo4SimpleBuffer& B, int32_t AAt,
                           const TrecNuo4ClipBoardData_StandardMode& AClip,
                           TNuo4ABCTextReplaceItems& AItems);

// ---- Extend mode: the attachments items of one basic symbol ---------------------------------

// Every attachments item owned by basic symbol AIndex; false when it owns none.
bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(
    const TNuo4SimpleBuffer& B, int32_t AIndex,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip);
// The copy, then those items deleted.
bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(
    const TNuo4SimpleBuffer& B, int32_t AIndex,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    TNuo4ABCTextReplaceItems& AItems);
// Each stored item whose kind fits symbol AIndex (a branch needs a note or a bar line, an arc
// a note) added with AIndex's location; false when none fits.
bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(
    const TNuo4SimpleBuffer& B, int32_t AIndex,
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    TNuo4ABCTextReplaceItems& AItems);
// The same on the highlighted basic symbol; the highlight stays.
bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(
    const TNuo4SimpleBuffer& B,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip, TrecNuo4EditResult& R);
bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(
    const TNuo4SimpleBuffer& B,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip, TrecNuo4EditResult& R);
bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(
    const TNuo4SimpleBuffer& B,
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    TrecNuo4EditResult& R);

// Whether an item of kind AType may be owned by basic symbol AIndex.
bool ClipBoard_AttachmentsItemFits(const TNuo4SimpleBuffer& B, int32_t AIndex,
                                   TNuo4SectionAttachmentsItemType AType);

}  // namespace nuo4
