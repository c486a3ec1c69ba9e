#pragma once
// Edit requests on attachments: the items of the attachments section (add, change, remove,
// presets, stepping one value, keyboard nudges), the articulations written in a note, and the
// deletion of any attach symbol. Like the voice requests, each reads a const buffer and answers
// text replacements; a _Highlight form takes its symbol from InternalStatus.Highlight and
// answers the highlight to install after the rebuild.
//
// Files: edit_attach_section.cpp (items, deletion, new positions), edit_attach_presets.cpp,
// edit_attach_step.cpp, edit_attach_nudge.cpp, edit_articulation.cpp.

#include <cstdint>

#include "edit/edit_result.h"
#include "edit/edit_voice.h"
#include "format/section_attachments.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// ---- Shared pieces ------------------------------------------------------------------------------

// The parsed item an attach symbol of the attachments section was made from, and its index in
// the section; null for any other symbol.
const TrecNuo4SectiontItemWithParseInfo_Attachments* AttachEdit_GetItem(
    const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t* AItemIndex = nullptr);
// Items are written with two decimals: equal when the text would not change.
bool AttachEdit_SameWritten(double A, double B);
// The least length of a line-shaped kind (arc 3, volta 5, dynamic 2, brace 4); 0 for others.
float AttachEdit_MinLength(TNuo4SectionAttachmentsItemType AType);
// The item that deletes attachments item AItemIndex with its line: the line break after it
// (or, for the last line, the one before it) goes too, so no blank line is left.
TrecNuo4ABCTextReplaceItem AttachEdit_DeleteItemLine(const TNuo4SimpleBuffer& B,
                                                     int32_t AItemIndex);

// The item that writes AItem over the whole line of parsed item AParsed (its location as
// written in AItem); invalid when the text would not change.
TrecNuo4ABCTextReplaceItem AttachEdit_RewriteItem(
    const TNuo4SimpleBuffer& B, const TrecNuo4SectiontItemWithParseInfo_Attachments& AParsed,
    const TrecNuo4SectionItem_Attachments& AItem);
// Answers a _Highlight form: AItems with the highlight kept when bOk, else refused with AWhy.
bool AttachEdit_AnswerKeepingHighlight(const TNuo4SimpleBuffer& B, bool bOk,
                                       TNuo4ABCTextReplaceItems& AItems, const char* AWhy,
                                       TrecNuo4EditResult& AResult);

// Where an attachment added now will stand in the attach buffer after the rebuild: after the
// last attachments-section symbol, else after the last lyric, else after the last
// articulation, else 0.
int32_t Attach_GetNewPosForAddAttachments(const TNuo4SimpleBuffer& B);
TrecNuo4Highlight GetNewHighlightForAddAttachments(const TNuo4SimpleBuffer& B);

// ---- Attachments-section items (edit_attach_section.cpp) --------------------------------------

// setAdd: AItem (of the request's kind) is added to basic symbol ABasicIndex, its location
// becoming the owner's (AttachEdit_OwnerLocation); an arc needs a note, a branch a note or a
// bar line, a text must draw something. setChange / setRemove: AAttachIndex must be an
// attachments-section symbol of the kind; its item line is rewritten (the location kept) or
// deleted. ABasicIndex / AAttachIndex are ignored where they do not apply.
bool CanEditAttachmentsItem(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                            int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                            int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachText(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                       int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                       int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachFangZi(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                         int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                         int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachArc(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                      int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                      int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachDynamic(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                          int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                          int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachOften(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                        int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                        int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachExtend(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                         int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                         int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachBranch(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                         int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                         int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);
bool CanEditAttachBrace(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                        int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                        int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);

// setAdd: on the highlighted basic symbol (new highlight: the new attachment); setChange /
// setRemove: the highlighted attachments-section symbol of any kind (a change keeps the
// highlight and must keep the kind, a remove clears it).
bool CanEditAttachmentsItem_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                      const TrecNuo4SectionItem_Attachments& AItem,
                                      TrecNuo4EditResult& AResult);
// The same, for one kind only.
bool CanEditAttachText_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                 const TrecNuo4SectionItem_Attachments& AItem,
                                 TrecNuo4EditResult& AResult);
bool CanEditAttachFangZi_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                   const TrecNuo4SectionItem_Attachments& AItem,
                                   TrecNuo4EditResult& AResult);
bool CanEditAttachArc_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                const TrecNuo4SectionItem_Attachments& AItem,
                                TrecNuo4EditResult& AResult);
bool CanEditAttachDynamic_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                    const TrecNuo4SectionItem_Attachments& AItem,
                                    TrecNuo4EditResult& AResult);
bool CanEditAttachOften_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                  const TrecNuo4SectionItem_Attachments& AItem,
                                  TrecNuo4EditResult& AResult);
bool CanEditAttachExtend_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                   const TrecNuo4SectionItem_Attachments& AItem,
                                   TrecNuo4EditResult& AResult);
bool CanEditAttachBranch_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                   const TrecNuo4SectionItem_Attachments& AItem,
                                   TrecNuo4EditResult& AResult);
bool CanEditAttachBrace_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                  const TrecNuo4SectionItem_Attachments& AItem,
                                  TrecNuo4EditResult& AResult);

// ---- Deleting any attach symbol (edit_attach_section.cpp) -------------------------------------

// An arc written in the voice loses its two marks; a lyric its text; an articulation only
// itself (the rest of its note's group stays); a volta of a bar line the bar line's volta
// token; an attachments-section symbol its whole item line.
bool CanDeleteAttachSymbol(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                           TNuo4ABCTextReplaceItems& AItems);
// New highlight: the same index when a lyric followed by another lyric goes (the next lyric
// takes its place), otherwise the owner basic symbol.
bool CanDeleteAttachSymbol_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult);

// ---- Presets (edit_attach_presets.cpp) --------------------------------------------------------

// A note: an arc with the arc defaults, the continue style and automatic alignment.
bool CanAddAttachArc(const TNuo4SimpleBuffer& B, int32_t AIndex,
                     TNuo4LineSymbolContinueStyle AContinueStyle, TNuo4ABCTextReplaceItems& AItems);
// A full special arc on the highlighted note.
bool CanAddAttachArc_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult);
// A note or a bar line: a volta with the volta defaults and automatic alignment; offset X 0.3
// for a bar line other than a normal one (clear of its thick stroke or dots).
bool CanAddAttachFangZi(const TNuo4SimpleBuffer& B, int32_t AIndex,
                        TNuo4LineSymbolContinueStyle AContinueStyle,
                        TNuo4ABCTextReplaceItems& AItems);
// A curly brace, length 7, offset (-1.5, 0.8).
bool CanAddAttachBrace_HuaKuoHao(const TNuo4SimpleBuffer& B, int32_t AIndex,
                                 TNuo4ABCTextReplaceItems& AItems);
// A bar-number text (the measure's number across systems, + 1) at offset (0, -2).
bool CanAddBarNumber_FromBasicIndex(const TNuo4SimpleBuffer& B, int32_t AIndex,
                                    TNuo4ABCTextReplaceItems& AItems);
bool CanAddBarNumber_FromMeasure(const TNuo4SimpleBuffer& B, int32_t AMeasure,
                                 TNuo4ABCTextReplaceItems& AItems);
bool CanAddBarNumber_Caret(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult);
bool CanAddBarNumber_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult);
// A chord: a vertical wavy line as high as the chord, left of it.
bool CanAddVertWaveline(const TNuo4SimpleBuffer& B, int32_t AIndex,
                        TNuo4ABCTextReplaceItems& AItems);
bool CanAddVertWaveline_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult);
// A special text of the plain text AText with the text defaults (refused when it draws
// nothing).
bool CanAddAttachText_BasicIndex(const TNuo4SimpleBuffer& B, int32_t AIndex, TText AText,
                                 TNuo4ABCTextReplaceItems& AItems);
bool CanAddAttachText_Highlight(const TNuo4SimpleBuffer& B, TText AText,
                                TrecNuo4EditResult& AResult);
// An extend symbol: AText one character, or an item list as written in an extend item.
bool CanAddAttachExtend_BasicIndex(const TNuo4SimpleBuffer& B, int32_t AIndex, TText AText,
                                   TNuo4ABCTextReplaceItems& AItems);
bool CanAddAttachExtend_Highlight(const TNuo4SimpleBuffer& B, TText AText,
                                  TrecNuo4EditResult& AResult);

// ---- Articulations written in the voice (edit_articulation.cpp) --------------------------------

// setAdd: AArticulation goes to the end of note ANoteIndex's list when it is not there; when
// it is, it is removed with bRemoveDuplicateWhenAdd, else refused. setChange / setRemove: the
// articulation attach symbol AAttachIndex is replaced by AArticulation / taken out. The note's
// group is rewritten from its list (deleted when the list becomes empty).
bool CanEditArticulation(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                         int32_t ANoteIndex, int32_t AAttachIndex, TNuo4Articulation AArticulation,
                         bool bRemoveDuplicateWhenAdd, TNuo4ABCTextReplaceItems& AItems);
// Empty selection, no highlight, a note at the caret's edit position.
bool CanAddArticulation_Caret(const TNuo4SimpleBuffer& B, TNuo4Articulation AArticulation,
                              TrecNuo4EditResult& AResult);
// A highlighted note (it stays highlighted).
bool CanAddArticulation_Highlight(const TNuo4SimpleBuffer& B, TNuo4Articulation AArticulation,
                                  TrecNuo4EditResult& AResult);
// A highlighted articulation: a change keeps the highlight, a remove highlights the note.
bool CanChangeOrRemoveArticulation_Highlight(const TNuo4SimpleBuffer& B,
                                             TNuo4SymbolEditType AEditType,
                                             TNuo4Articulation AArticulation,
                                             TrecNuo4EditResult& AResult);

// ---- Stepping one value (edit_attach_step.cpp) ------------------------------------------------

// A plain text of one character: the next lower or higher printable character.
bool CanChangeAttachText_NormalText_ChangeFirstChar(const TNuo4SimpleBuffer& B,
                                                    int32_t AAttachIndex, bool bDecrease,
                                                    TNuo4ABCTextReplaceItems& AItems);
// A text holding one note: its pitch one natural step down or up.
bool CanChangeAttachText_PureNote(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, bool bDecrease,
                                  TNuo4ABCTextReplaceItems& AItems);
// A bar number: one less (not below 0) or one more.
bool CanChangeAttachText_BarNumber(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, bool bDecrease,
                                   TNuo4ABCTextReplaceItems& AItems);
// An extend symbol: its first character becomes the previous or next character the music
// font has a glyph for.
bool CanEditAttachExtend_ChangeFirstChar(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                         bool bPrevChar, TNuo4ABCTextReplaceItems& AItems);
// A whole (unwrapped) special arc gets tuplet number ANumber (0 none).
bool CanChangeAttachArc_TupletNumber(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                     int32_t ANumber, TNuo4ABCTextReplaceItems& AItems);
// The item's header token rewritten from AHeader (of the item's kind).
bool CanChangeAttachmentsHeader(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                const TrecNuo4SectionItem_Attachments_Header& AHeader,
                                TNuo4ABCTextReplaceItems& AItems);
// The item's X offset coefficient set to AX.
bool CanChangeAttachmentsOffsetCoefX(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, float AX,
                                     TNuo4ABCTextReplaceItems& AItems);

// The _Highlight forms keep the highlight.
bool CanChangeAttachText_NormalText_ChangeFirstChar_Highlight(const TNuo4SimpleBuffer& B,
                                                              bool bDecrease,
                                                              TrecNuo4EditResult& AResult);
bool CanChangeAttachText_PureNote_Highlight(const TNuo4SimpleBuffer& B, bool bDecrease,
                                            TrecNuo4EditResult& AResult);
bool CanChangeAttachText_BarNumber_Highlight(const TNuo4SimpleBuffer& B, bool bDecrease,
                                             TrecNuo4EditResult& AResult);
bool CanEditAttachExtend_ChangeFirstChar_Highlight(const TNuo4SimpleBuffer& B, bool bPrevChar,
                                                   TrecNuo4EditResult& AResult);
bool CanChangeAttachArc_TupletNumber_Highlight(const TNuo4SimpleBuffer& B, int32_t ANumber,
                                               TrecNuo4EditResult& AResult);
bool CanChangeAttachmentsHeader_Highlight(const TNuo4SimpleBuffer& B,
                                          const TrecNuo4SectionItem_Attachments_Header& AHeader,
                                          TrecNuo4EditResult& AResult);
bool CanChangeAttachmentsOffsetCoefX_Highlight(const TNuo4SimpleBuffer& B, float AX,
                                               TrecNuo4EditResult& AResult);
// PgUp / PgDn: the step that fits the highlighted symbol: an extend symbol's character, a bar
// number, a text holding a note, a one-character plain text.
bool CanStepAttachValue_Highlight(const TNuo4SimpleBuffer& B, bool bDecrease,
                                  TrecNuo4EditResult& AResult);

// ---- Keyboard nudges (edit_attach_nudge.cpp) --------------------------------------------------

enum TNuo4InlineChangeAction : uint8_t {
    aticaNone,
    aticaMoveUp_Small,
    aticaMoveUp_Large,
    aticaMoveDown_Small,
    aticaMoveDown_Large,
    aticaMoveLeft_Small,
    aticaMoveLeft_Large,
    aticaMoveRight_Small,
    aticaMoveRight_Large,
    aticaSizeXY_Enlarge_Small,
    aticaSizeXY_Enlarge_Large,
    aticaSizeXY_Narrow_Small,
    aticaSizeXY_Narrow_Large,
    aticaSizeX_Enlarge_Small,
    aticaSizeX_Enlarge_Large,
    aticaSizeX_Narrow_Small,
    aticaSizeX_Narrow_Large,
    aticaSizeY_Enlarge_Small,
    aticaSizeY_Enlarge_Large,
    aticaSizeY_Narrow_Small,
    aticaSizeY_Narrow_Large,
    aticaRotate90_Clockwise,
    aticaRotate90_CounterClockwise,
    aticaMirror,
};
constexpr int Nuo4InlineChangeActionCount = 24;
const char* EnumName(TNuo4InlineChangeAction AValue);

// Each changes a copy of the item of attach symbol AAttachIndex (of its kind) and writes it
// back. Moves: the offset by 0.1 / 1.0 digit. Sizes: arc lengths by 0.5 / 5 (at least 3),
// volta length by 0.5 / 5 (at least 5), dynamic length by 1 / 10 (at least 2) — a step below
// the least length stops at it and is refused when nothing changes; text, often, extend and
// branch scales by 0.1 / 1.0 (refused within 0.01 of 0), rotation by quarter turns and the
// mirror; brace length by 0.5 / 5 (SizeX for the straight and first curly styles, SizeY for
// the second), refused below 4. Actions a kind does not have are refused.
bool CanInlineEditAttachArc(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                            TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachDynamic(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachFangZi(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                               TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachOften(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                              TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachText(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                             TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachExtend(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                               TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachBranch(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                               TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
bool CanInlineEditAttachBrace(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                              TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);
// A page symbol moved by 0.5 / 2.5 mm; no other action.
bool CanInlineEditPageSymbol(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                             TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems);

// The _Highlight forms keep the highlight.
bool CanInlineEditAttachArc_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                      TrecNuo4EditResult& AResult);
bool CanInlineEditAttachDynamic_Highlight(const TNuo4SimpleBuffer& B,
                                          TNuo4InlineChangeAction AAction,
                                          TrecNuo4EditResult& AResult);
bool CanInlineEditAttachFangZi_Highlight(const TNuo4SimpleBuffer& B,
                                         TNuo4InlineChangeAction AAction,
                                         TrecNuo4EditResult& AResult);
bool CanInlineEditAttachOften_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                        TrecNuo4EditResult& AResult);
bool CanInlineEditAttachText_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                       TrecNuo4EditResult& AResult);
bool CanInlineEditAttachExtend_Highlight(const TNuo4SimpleBuffer& B,
                                         TNuo4InlineChangeAction AAction,
                                         TrecNuo4EditResult& AResult);
bool CanInlineEditAttachBranch_Highlight(const TNuo4SimpleBuffer& B,
                                         TNuo4InlineChangeAction AAction,
                                         TrecNuo4EditResult& AResult);
bool CanInlineEditAttachBrace_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                        TrecNuo4EditResult& AResult);
// Any attachments-section kind, by the highlighted symbol's kind.
bool CanInlineEditAttach_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                   TrecNuo4EditResult& AResult);
bool CanInlineEditPageSymbol_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                       TrecNuo4EditResult& AResult);

}  // namespace nuo4
