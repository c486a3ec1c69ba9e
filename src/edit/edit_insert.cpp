// Adding, changing and removing one basic symbol, and the insertions at the caret.

#include <cmath>

#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/doc_options.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Turns single-symbol edits and caret insertions into text replace items against the ABC text
// behind a voice buffer. AddSymbolText decides where a new symbol's text goes and what spacing
// surrounds it; EditSymbol wraps that insert, or a change or delete of the symbol's text range,
// and adds the attachment items for insertions and deletions. The CanEditSymbol_* and
// CanInsertSymbol_* functions build a symbol's text and pass it on. The *_Caret functions check
// the selection, insert at the caret, set the new caret and run their work through
// VoiceEdit_Finish. IsWhite counts only space, tab, CR and LF as white.
bool IsWhite(char16_t C) {
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// The add step of _CanEditSymbol without the attachments that follow: where the text of a new
// symbol at AIndex goes and what is put around it.
bool AddSymbolText(const TNuo4SimpleBuffer& B, int32_t AIndex, TText AText,
                   TrecNuo4ABCTextReplaceItem& AItem) {
    // The item starts invalid, so every early return of false leaves nothing usable in AItem.
    AItem.SetToInvalid();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    // AIndex may equal the count, meaning append after the last symbol; an empty text or an index
    // past the count is refused.
    if (!ABC || AIndex < 0 || AIndex > B.Basic_GetCount() || AText.empty()) return false;
    // Typing on at the end of a voice whose last symbol is no return stays on that symbol's
    // line: appending would start a new line (with a return) for every typed note.
    if (AIndex > 0 && AIndex == B.Basic_GetCount() && !B.Basic_IsReturn(AIndex - 1)) {
        // After a note the text is joined directly to the note's end; after any other symbol a
        // space goes first unless the text already starts with white.
        const TKoRange Prev = GetABCTextRangeFromBasicIndex(B, AIndex - 1, true);
        if (Prev.IsValid()) {
            std::u16string S(AText);
            if (!B.Basic_IsNote(AIndex - 1) && !IsWhite(S.front())) S.insert(S.begin(), u' ');
            AItem.InitializeForInsert(Prev.StartIndex + Prev.Length, std::move(S));
            return true;
        }
    }
    // Reached with an empty voice, after a trailing return, or when the last symbol's text was not
    // found; the ABC buffer then places the text at the end of the voice section.
    if (B.Basic_GetCount() == 0 || AIndex == B.Basic_GetCount()) {
        std::u16string S(AText);
        // A bare melody takes the symbol at its very end: keep it off the last token.
        const std::u16string& T = ABC->ABCText();
        if (ABC->NoKeyWord() && !T.empty() && !IsWhite(T.back()) && !IsWhite(S.front()))
            S.insert(S.begin(), u' ');
        ABC->SectionVoice_AppendSymbol(S, AItem);
        return !AItem.IsInvalid();
    }
    // Inside the voice the text is placed at the insert position of symbol AIndex; a negative
    // position refuses the edit.
    const int32_t P = GetABCTextInsertPosFromBasicIndex(B, AIndex);
    if (P < 0) return false;
    // Before a note the text goes in with no added spacing.
    if (B.Basic_IsNote(AIndex)) {
        AItem.InitializeForInsert(P, std::u16string(AText));
        return true;
    }
    // At the start of the voice a trailing space keeps the new symbol apart from the one that
    // follows.
    if (AIndex == 0) {
        AItem.InitializeForInsert(P, std::u16string(AText) + u" ");
        return true;
    }
    const TKoRange Prev = GetABCTextRangeFromBasicIndex(B, AIndex - 1, true);
    if (!Prev.IsValid()) return false;
    const int32_t PrevEnd = Prev.StartIndex + Prev.Length;
    // The line of the previous symbol's last character is compared with the line of P, so a line
    // break between them keeps the text at P.
    const bool bSameLine = ABC->GetLineIndexFromPos(PrevEnd - 1) == ABC->GetLineIndexFromPos(P);
    // After a note on the same line the text goes right at the note's end instead of at P, so any
    // white between the two symbols stays after the new text.
    if (bSameLine && B.Basic_IsNote(AIndex - 1)) {
        AItem.InitializeForInsert(PrevEnd, std::u16string(AText));
        return true;
    }
    std::u16string S(AText);
    // Elsewhere a trailing space keeps the new text apart from symbol AIndex; a text already
    // ending in a space is left as it is.
    if (S.back() != u' ') S += u' ';
    AItem.InitializeForInsert(P, std::move(S));
    return true;
}

// Add uses AAddText and change uses AChangeText; any other edit type is handled as a removal.
// Insert and delete also gather the attachment items for one symbol shifted at AIndex.
bool EditSymbol(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                TText AAddText, TText AChangeText, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // A negative index fails for every edit type; the upper bound is left to AddSymbolText and the
    // text range lookup.
    if (AIndex < 0) return false;
    TrecNuo4ABCTextReplaceItem It;
    if (AEditType == setAdd) {
        if (!AddSymbolText(B, AIndex, AAddText, It)) return false;
        VoiceEdit_AddItem(AItems, It);
        TNuo4ABCTextReplaceItems More;
        Attachments_CanInsertBasicSymbol(B, AIndex, 1, More);
        VoiceEdit_AddItems(AItems, More);
        return true;
    }
    const TKoRange R = GetABCTextRangeFromBasicIndex(B, AIndex, true);
    if (!R.IsValid()) return false;
    // A change adds no attachment items and succeeds only if the item was kept in the list.
    if (AEditType == setChange) {
        It.Initialize(R, std::u16string(AChangeText));
        VoiceEdit_AddItem(AItems, It);
        return !AItems.empty();
    }
    It.InitializeForDelete(R);
    VoiceEdit_AddItem(AItems, It);
    TNuo4ABCTextReplaceItems More;
    Attachments_CanDeleteBasicSymbol(B, AIndex, 1, More);
    VoiceEdit_AddItems(AItems, More);
    return true;
}

// Adds need no existing symbol; change and remove require the symbol at AIndex to be of type
// AType, e.g. a meter change is refused at an index holding a bar line.
bool KindNeeded(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                TNuo4SymbolType AType) {
    return AEditType == setAdd || B.Basic_GetSymbolType(AIndex) == AType;
}

// Insertions at the caret: an empty selection and, where asked, no highlight.
bool CaretFree(const TNuo4SimpleBuffer& B, bool bNoHighlight) {
    if (!B.InternalStatus.Selection.IsEmpty()) return false;
    return !bNoHighlight || B.InternalStatus.Highlight.IsEmpty();
}

// The lambda runs at once and VoiceEdit_Finish gets its bool. The text goes at the caret's right
// position, ACount tells the attachments how many basic symbols the text adds, and the new caret
// comes from VoiceEdit_CaretAfter with the old caret's left position and ACount.
bool InsertAtCaret(const TNuo4SimpleBuffer& B, TText AText, int32_t ACount,
                   TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        const TrecNuo4Selection& S = B.InternalStatus.Selection;
        const int32_t P = S.CaretPos_End.GetRightPos();
        TrecNuo4ABCTextReplaceItem It;
        if (!AddSymbolText(B, P, AText, It)) return false;
        VoiceEdit_AddItem(AAnswer.Items, It);
        TNuo4ABCTextReplaceItems More;
        Attachments_CanInsertBasicSymbol(B, P, ACount, More);
        VoiceEdit_AddItems(AAnswer.Items, More);
        AAnswer.WithSelection(VoiceEdit_CaretAfter(S.CaretPos_End.GetLeftPos(), ACount));
        return true;
    }());
}

// Whether the measure ends at the symbol left of the caret (a bar line is due there).
bool AutoBarlineDue(const TNuo4SimpleBuffer& B) {
    // Only with an empty selection and at least one symbol; a bar line left of the caret means the
    // measure is already closed.
    if (B.Basic_GetCount() == 0 || !B.InternalStatus.Selection.IsEmpty()) return false;
    const int32_t L = B.InternalStatus.Selection.CaretPos_End.GetLeftPos();
    if (!B.Basic_CheckIndex(L) || B.Basic_IsBarline(L)) return false;
    const int32_t M = B.GetMeasureIndex_FromBasicIndex(L);
    if (!B.CheckMeasureIndex(M)) return false;
    // Durations are compared with a tolerance of 0.01: with a full value of 1.0 a running sum of
    // 0.995 after the symbol counts as full, 0.98 does not, and a full value near zero never makes
    // a bar line due.
    const double Full = B.MeasureInfoArray[M].Meter.GetFullDV();
    if (std::fabs(Full) < 0.01) return false;
    const double Sum = B.Basic_GetSymbol(L)->BasicInfo().DV.DVSumWithinMeasure_After;
    return std::fabs(Sum - Full) < 0.01;
}

// ToABCText(true) is the form the add paths use for a new symbol.
std::u16string BarlineText(TNuo4BarlineStyle AStyle) {
    TrecNuo4SymbolBarline R;
    R.BarlineStyle = AStyle;
    return R.ToABCText(true);
}

std::u16string ReturnText(const TrecNuo4SymbolReturnPrivateOptions& AOptions) {
    TrecNuo4SymbolReturn R;
    R.PrivateOptions = AOptions;
    // The return's text ends with a CR, so the insert itself starts a new text line.
    return R.ToABCText(true) + u"\r";
}

}  // namespace

bool VoiceEdit_InsertAtCaret(const TNuo4SimpleBuffer& B, TText AText, int32_t ACount,
                             TrecNuo4EditResult& AAnswer) {
    // Refused while there is a selection or a highlight.
    return CaretFree(B, true) && InsertAtCaret(B, AText, ACount, AAnswer);
}

// ---- One symbol ------------------------------------------------------------------------------

bool _CanEditSymbol(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                    TText ASymbolText, TNuo4ABCTextReplaceItems& AItems) {
    // The same text serves for add and change.
    return EditSymbol(B, AEditType, AIndex, ASymbolText, ASymbolText, AItems);
}

bool CanEditSymbol_Barline(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                           int32_t AIndex, const TrecNuo4SymbolBarline& ABarline,
                           TNuo4SymbolElementEditTypes_Barline AElements,
                           TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!KindNeeded(B, AEditType, AIndex, sbstBarline)) return false;
    TrecNuo4SymbolBarline New = ABarline;
    // For a change with element flags the symbol's current parsed value is kept and only the
    // flagged parts come from ABarline; with AElements of 0 ABarline replaces the whole bar line.
    if (AEditType == setChange && AElements != 0) {
        const auto* R =
            static_cast<const TrecNuo4ABCParseInfo_Barline*>(VoiceEdit_GetRecord(B, AIndex));
        if (!R) return false;
        New = R->Value;
        if (AElements & seetbBarlineStyle) New.BarlineStyle = ABarline.BarlineStyle;
        if (AElements & seetbControlOptions) New.ControlOptions = ABarline.ControlOptions;
        if (AElements & seetbFangZi) New.FangZi = ABarline.FangZi;
    }
    std::u16string AddText = New.ToABCText(true);
    if (AEditType == setAdd) {
        const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
        const int32_t P = GetABCTextInsertPosFromBasicIndex(B, AIndex);
        int Row = 0, Col = 0;
        if (ABC && P >= 0) ABC->GetRowColFromPos(P, Row, Col);
        // A new bar line past column 80 is followed by a CR and two spaces, so the text after it
        // continues on a new line; without a buffer or position Row and Col stay 0 and nothing is
        // added.
        if (Col > 80) AddText += u"\r  ";
    }
    std::u16string ChangeText = New.ToABCText(false);
    // A volta label ends with a space; where white follows the bar line already, that space
    // would only double it.
    if (AEditType == setChange && New.FangZi.bWithFangZi && B.GetABCBuffer()) {
        const TKoRange R = GetABCTextRangeFromBasicIndex(B, AIndex, true);
        const TText T = B.GetABCBuffer()->ABCText();
        const int32_t After = R.StartIndex + R.Length;
        if (R.IsValid() && After < int32_t(T.size()) && ABC_IsWhiteChar(T[size_t(After)]))
            ChangeText.pop_back();
    }
    return EditSymbol(B, AEditType, AIndex, AddText, ChangeText, AItems);
}

bool CanEditSymbol_AccompMarker(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                int32_t AIndex, const TrecNuo4SymbolAccompMarker& AMarker,
                                TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!KindNeeded(B, AEditType, AIndex, sbstAccompMarker)) return false;
    return EditSymbol(B, AEditType, AIndex, AMarker.ToABCText(true), AMarker.ToABCText(false),
                      AItems);
}

bool CanEditSymbol_Meter(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                         const TrecNuo4SymbolMeter& AMeter, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!KindNeeded(B, AEditType, AIndex, sbstMeter)) return false;
    return EditSymbol(B, AEditType, AIndex, AMeter.ToABCText(true), AMeter.ToABCText(false),
                      AItems);
}

bool CanEditSymbol_Return(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                          const TrecNuo4SymbolReturn& AReturn, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!KindNeeded(B, AEditType, AIndex, sbstReturn)) return false;
    // A new return also takes a CR and two spaces, so the following symbols start indented on the
    // next line; a changed return keeps its own text without them.
    return EditSymbol(B, AEditType, AIndex, AReturn.ToABCText(true) + u"\r  ",
                      AReturn.ToABCText(false), AItems);
}

bool CanEditSymbol_Text(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                        const TrecNuo4SymbolText& AText, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!KindNeeded(B, AEditType, AIndex, sbstText)) return false;
    return EditSymbol(B, AEditType, AIndex, AText.ToABCText(true), AText.ToABCText(false), AItems);
}

bool CanEditNote(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AIndex,
                 TText ANoteText, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // Removal goes through CanDeleteBasicSymbol, not EditSymbol.
    if (AEditType == setRemove) return CanDeleteBasicSymbol(B, AIndex, AItems);
    if (ANoteText.empty() || AIndex < 0) return false;
    if (AEditType == setChange) {
        // A change only replaces a note.
        if (!B.Basic_IsNote(AIndex)) return false;
        return EditSymbol(B, setChange, AIndex, ANoteText, ANoteText, AItems);
    }
    // Added unchanged at the insert position of the index (at the end as any symbol).
    if (AIndex < B.Basic_GetCount()) {
        const int32_t P = GetABCTextInsertPosFromBasicIndex(B, AIndex);
        if (P < 0) return false;
        TrecNuo4ABCTextReplaceItem It;
        It.InitializeForInsert(P, std::u16string(ANoteText));
        VoiceEdit_AddItem(AItems, It);
        TNuo4ABCTextReplaceItems More;
        Attachments_CanInsertBasicSymbol(B, AIndex, 1, More);
        VoiceEdit_AddItems(AItems, More);
        return true;
    }
    // At the end, AddSymbolText's end-of-voice rules apply; an index past the count is refused
    // there.
    return EditSymbol(B, setAdd, AIndex, ANoteText, ANoteText, AItems);
}

// ---- Insertion at an index -------------------------------------------------------------------

bool CanInsertSymbol_PureNote(const TNuo4SimpleBuffer& B, int32_t AIndex,
                              const TrecNuo4MusicPureNote& ANote,
                              TNuo4ABCTextReplaceItems& AItems) {
    // The note's text comes from ToABCText_NewNote; AddSymbolText decides the spacing.
    return _CanEditSymbol(B, setAdd, AIndex, ToABCText_NewNote(ANote), AItems);
}

bool CanInsertSymbol_Barline(const TNuo4SimpleBuffer& B, int32_t AIndex, TNuo4BarlineStyle AStyle,
                             TNuo4ABCTextReplaceItems& AItems) {
    TrecNuo4SymbolBarline R;
    R.BarlineStyle = AStyle;
    // Element flags matter only for changes, so 0 is passed for this add.
    return CanEditSymbol_Barline(B, setAdd, AIndex, R, 0, AItems);
}

bool CanInsertSymbol_Meter(const TNuo4SimpleBuffer& B, int32_t AIndex, const TrecNuo4Meter& AMeter,
                           TNuo4ABCTextReplaceItems& AItems) {
    TrecNuo4SymbolMeter R;
    R.Meter = AMeter;
    // An inserted meter gets a scale of 1.
    R.Scale = 1.0f;
    return CanEditSymbol_Meter(B, setAdd, AIndex, R, AItems);
}

bool CanInsertSymbol_Text(const TNuo4SimpleBuffer& B, int32_t AIndex, TText AText_ABC,
                          TNuo4ABCTextReplaceItems& AItems) {
    TrecNuo4SymbolText R;
    R.Text_ABC = std::u16string(AText_ABC);
    return CanEditSymbol_Text(B, setAdd, AIndex, R, AItems);
}

bool CanInsertSymbol_AccompMarker(const TNuo4SimpleBuffer& B, int32_t AIndex, bool bEnd,
                                  TNuo4ABCTextReplaceItems& AItems) {
    TrecNuo4SymbolAccompMarker R;
    R.aType = bEnd ? sctEnd : sctStart;
    return CanEditSymbol_AccompMarker(B, setAdd, AIndex, R, AItems);
}

bool CanInsertSymbol_Return(const TNuo4SimpleBuffer& B, int32_t AIndex,
                            const TrecNuo4SymbolReturnPrivateOptions& AOptions,
                            TNuo4ABCTextReplaceItems& AItems) {
    return _CanEditSymbol(B, setAdd, AIndex, ReturnText(AOptions), AItems);
}

// ---- Insertion at the caret ------------------------------------------------------------------

bool CanAutoInsertBarline_Caret(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        // Nothing is inserted unless the measure left of the caret is full.
        if (!AutoBarlineDue(B)) return false;
        return InsertAtCaret(B, BarlineText(blsNormal), 1, AAnswer);
    }());
}

bool CanInsertSymbol_PureNote_Caret(const TNuo4SimpleBuffer& B, const TrecNuo4EditState& AState,
                                    const TrecNuo4MusicPureNote& ANote, TrecNuo4EditResult& AAnswer,
                                    bool* ABarlineInsertted) {
    // The out flag is reset before any check, so it stays false on every refusal.
    if (ABarlineInsertted) *ABarlineInsertted = false;
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        // Unlike most caret inserts, a highlight does not block a note.
        if (!CaretFree(B, false)) return false;
        std::u16string Text = ToABCText_NewNote(ANote);
        int32_t N = 1;
        // A bar line goes in with the note only when auto bar lines are on, ConsecutiveNoteCount
        // is 0 and the measure is full; the pair is written as " | " plus the note and counted as
        // 2 for the attachments and the caret.
        const bool bBarline =
            AState.bAutoInsertBarline && AState.ConsecutiveNoteCount == 0 && AutoBarlineDue(B);
        if (bBarline) {
            Text = u" | " + Text;
            N = 2;
        }
        if (!InsertAtCaret(B, Text, N, AAnswer)) return false;
        if (ABarlineInsertted) *ABarlineInsertted = bBarline;
        return true;
    }());
}

bool CanInsertSymbol_Barline_Caret(const TNuo4SimpleBuffer& B, TNuo4BarlineStyle AStyle,
                                   TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        if (!CaretFree(B, true)) return false;
        return InsertAtCaret(B, BarlineText(AStyle), 1, AAnswer);
    }());
}

bool CanInsertSymbol_Text_Caret(const TNuo4SimpleBuffer& B, TText AText_ABC,
                                TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        if (!CaretFree(B, true)) return false;
        TrecNuo4SymbolText R;
        R.Text_ABC = std::u16string(AText_ABC);
        return InsertAtCaret(B, R.ToABCText(true), 1, AAnswer);
    }());
}

bool CanInsertSymbol_Meter_Caret(const TNuo4SimpleBuffer& B, const TrecNuo4Meter& AMeter,
                                 TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        // An invalid meter is refused, and unlike CanInsertSymbol_Meter the scale is left at its
        // default.
        if (!CaretFree(B, true) || !AMeter.IsValid()) return false;
        TrecNuo4SymbolMeter R;
        R.Meter = AMeter;
        return InsertAtCaret(B, R.ToABCText(true), 1, AAnswer);
    }());
}

bool CanInsertSymbol_AccompMarker_Caret(const TNuo4SimpleBuffer& B, const TrecNuo4EditState& AState,
                                        bool bEnd, TrecNuo4EditResult& AAnswer,
                                        bool* ABarlineInsertted) {
    if (ABarlineInsertted) *ABarlineInsertted = false;
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        if (!CaretFree(B, false)) return false;
        TrecNuo4SymbolAccompMarker R;
        R.aType = bEnd ? sctEnd : sctStart;
        std::u16string Text = R.ToABCText(true);
        int32_t N = 1;
        const bool bBarline = AState.bAutoInsertBarline && AutoBarlineDue(B);
        if (bBarline) {
            // An end marker is put before the bar line and a start marker after it: end gives
            // marker + " | ", start gives " | " + marker.
            Text = bEnd ? Text + u" | " : u" | " + Text;
            N = 2;
        }
        if (!InsertAtCaret(B, Text, N, AAnswer)) return false;
        if (ABarlineInsertted) *ABarlineInsertted = bBarline;
        return true;
    }());
}

namespace {

bool InsertReturnAtCaret(const TNuo4SimpleBuffer& B, bool bPageBreak, bool bJustifyVert,
                         TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        if (!CaretFree(B, true)) return false;
        const TrecNuo4Selection& S = B.InternalStatus.Selection;
        const int32_t P = S.CaretPos_End.GetRightPos();
        TrecNuo4SymbolReturnPrivateOptions O;
        // The new return copies horizontal justification and indent from the caret's paragraph,
        // when the index finds one.
        const int32_t Par = B.GetParagraphIndex_FromBasicIndex(S.CaretPos_End.GetEditPos());
        if (Par >= 0 && Par < int32_t(B.ParagraphInfoArray.size())) {
            O.bJustifyHorz = B.ParagraphInfoArray[Par].Options.bJustifyHorz;
            O.IndentValue = B.ParagraphInfoArray[Par].Options.IndentValue;
        }
        O.ParagraphGapCoef = 1.0f;
        O.bPageBreak = bPageBreak;
        // Vertical justification is kept only together with a page break.
        O.bJustifyVert = bPageBreak && bJustifyVert;
        // The count is read before the insert so the caret can be chosen afterwards.
        const bool bWasEmpty = B.Basic_GetCount() == 0;
        TrecNuo4ABCTextReplaceItem It;
        if (!AddSymbolText(B, P, ReturnText(O), It)) return false;
        VoiceEdit_AddItem(AAnswer.Items, It);
        TNuo4ABCTextReplaceItems More;
        Attachments_CanInsertBasicSymbol(B, P, 1, More);
        VoiceEdit_AddItems(AAnswer.Items, More);
        if (bWasEmpty) {
            AAnswer.WithSelection(TrecNuo4Selection());
        } else if (P != B.Basic_GetCount() || B.Basic_IsReturn(B.Basic_GetLast())) {
            TrecNuo4Selection N;
            N.CaretPos_Start = N.CaretPos_End = {P + 1, false};
            AAnswer.WithSelection(N);
        } else {
            // The return closed the last line: the caret goes past it, so typing goes on in
            // a new line.
            TrecNuo4Selection N;
            N.CaretPos_Start = N.CaretPos_End = {P, true};
            AAnswer.WithSelection(N);
        }
        return true;
    }());
}

}  // namespace

bool CanInsertSymbol_Return_Caret(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AAnswer) {
    // A plain return: no page break, so vertical justification stays off.
    return VoiceEdit_Finish(
        AAnswer, [&]() -> bool { return InsertReturnAtCaret(B, false, false, AAnswer); }());
}

bool CanInsertSymbol_PageBreak_Caret(const TNuo4SimpleBuffer& B, bool bJustifyVert,
                                     TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(
        AAnswer, [&]() -> bool { return InsertReturnAtCaret(B, true, bJustifyVert, AAnswer); }());
}

// Cycles normal, repeat start, repeat end, final, double, dashed, repeat both; any other style,
// repeat both among them, goes back to normal. Only the style element changes, so a volta or
// control options on the bar line stay.
bool CanToggleBarlineStyle(const TNuo4SimpleBuffer& B, int32_t AIndex,
                           TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* R = VoiceEdit_GetRecord(B, AIndex);
    // The record's header type is checked before the cast.
    if (!R || R->Header.aType != pitBarline) return false;
    TrecNuo4SymbolBarline New = static_cast<const TrecNuo4ABCParseInfo_Barline*>(R)->Value;
    switch (New.BarlineStyle) {
        case blsNormal:
            New.BarlineStyle = blsRepeatStart;
            break;
        case blsRepeatStart:
            New.BarlineStyle = blsRepeatEnd;
            break;
        case blsRepeatEnd:
            New.BarlineStyle = blsFinal;
            break;
        case blsFinal:
            New.BarlineStyle = blsDouble;
            break;
        case blsDouble:
            New.BarlineStyle = blsDashed;
            break;
        case blsDashed:
            New.BarlineStyle = blsRepeatBoth;
            break;
        default:
            New.BarlineStyle = blsNormal;
            break;
    }
    return CanEditSymbol_Barline(B, setChange, AIndex, New, seetbBarlineStyle, AItems);
}

bool CanInsertOrToggleBarline_Style_Caret(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        const TrecNuo4Selection& S = B.InternalStatus.Selection;
        if (!S.IsEmpty()) return false;
        const int32_t L = S.CaretPos_End.GetLeftPos();
        bool bLineStart = false;
        // When the caret's bRight flag is off and its basic index is the first of a line, the
        // caret is at a line start; there a new bar line is inserted instead of toggling the one
        // left of the caret.
        if (!S.CaretPos_End.bRight)
            for (const auto& Line : B.LineInfoArray)
                if (Line.BasicIndexRange.StartIndex == S.CaretPos_End.BasicIndex) bLineStart = true;
        if (B.Basic_IsBarline(L) && !bLineStart) {
            if (!CanToggleBarlineStyle(B, L, AAnswer.Items)) return false;
            // After a toggle the selection stays as it was.
            AAnswer.WithSelection(S);
            return true;
        }
        return CanInsertSymbol_Barline_Caret(B, blsNormal, AAnswer);
    }());
}

bool CanInsertReturnIfOverWidth(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        const int32_t E = B.InternalStatus.Selection.CaretPos_End.GetEditPos();
        const TrecNuo4DocOptions& O = Nuo4DocOptions();
        // The right edge is the left margin plus the layout width from the document options.
        const double Right = O.Param_Paper.MarginLeft + O.GetLayoutWidth();
        for (const auto& Line : B.LineInfoArray) {
            const TKoRange R = Line.GetBasicIndexRangeExcludeReturn();
            // Only the line holding the caret's edit position counts, with both ends inclusive.
            if (!(E >= Line.BasicIndexRange.StartIndex && E <= Line.BasicIndexRange.EndIndex()))
                continue;
            // A line holding nothing but its return takes no new return.
            if (!R.IsNonEmpty()) return false;
            const TNuo4Symbol* Last = B.Basic_GetSymbol(R.EndIndex());
            // A line laid out to the margin may end a little past it by rounding (a
            // justified line): only a real overflow takes a return.
            if (!Last || Last->RightPos_Total() <= Right + 0.1) return false;
            return CanInsertSymbol_Return_Caret(B, AAnswer);
        }
        return false;
    }());
}

bool CanChangeMeter_Caret(const TNuo4SimpleBuffer&, const TrecNuo4Meter&,
                          TrecNuo4EditResult& AAnswer) {
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        return false;
    }());
}

}  // namespace nuo4
