// Attachments added with preset values: special arcs, voltas and braces, bar numbers, the wavy
// line before a chord, special texts and extend symbols.

#include "edit/edit_attach.h"
#include "edit/edit_internal.h"
#include "format/doc_options.h"
#include "format/text_element.h"
#include "layout/layout_system.h"
#include "layout/simple_buffer.h"
#include "render/note_geometry.h"
#include "render/note_symbol.h"
#include "render/symbol_basic.h"

namespace nuo4 {

namespace {

// Stores a refused result carrying AWhy and returns false, so a caller can refuse and leave in one
// statement.
bool Refuse(TrecNuo4EditResult& R, const char* AWhy) {
    R = TrecNuo4EditResult::Refused(AWhy);
    return false;
}

// Every preset in this file ends here as a plain add on basic symbol AIndex; the attach index is
// -1 because no existing attachment is being edited.
bool Add(const TNuo4SimpleBuffer& B, int32_t AIndex, const TrecNuo4SectionItem_Attachments& AItem,
         TNuo4ABCTextReplaceItems& AItems) {
    return CanEditAttachmentsItem(B, setAdd, AIndex, AItem, -1, AItems);
}

// A preset added to the highlighted basic symbol; the new attachment becomes the highlight.
template <typename F>
bool OnHighlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult, const char* AWhy,
                 F ARequest) {
    // The result is reset first, so a refusal from an earlier call leaves no items or highlight
    // behind.
    AResult.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    // A highlight that is not on a basic symbol, or whose index is out of range, gets this fixed
    // reason; AWhy is kept for a refusal from the request itself.
    if (!H.IsBasic() || !B.Basic_CheckIndex(H.BasicIndex))
        return Refuse(AResult, "no basic symbol is highlighted");
    TNuo4ABCTextReplaceItems Items;
    // ARequest receives the highlighted basic index and fills Items; it returns false when the
    // preset does not fit that symbol.
    if (!ARequest(H.BasicIndex, Items)) return Refuse(AResult, AWhy);
    AResult.Items = std::move(Items);
    // The new highlight is the attach position the added item will take, worked out from the
    // buffer as it is before the edit.
    AResult.WithHighlight(GetNewHighlightForAddAttachments(B));
    return VoiceEdit_Finish(AResult, true);
}

}  // namespace

// A special arc hangs only on a note; the continue style passed in decides whether the whole arc
// or only a part of it is written.
bool CanAddAttachArc(const TNuo4SimpleBuffer& B, int32_t AIndex,
                     TNuo4LineSymbolContinueStyle AContinueStyle,
                     TNuo4ABCTextReplaceItems& AItems) {
    // Cleared up front so that every false return leaves AItems empty.
    AItems.clear();
    if (!B.Basic_IsNote(AIndex)) return false;
    TrecNuo4SectionItem_Attachments It;
    It.SetToDefaultForArc(AContinueStyle, true);
    return Add(B, AIndex, It, AItems);
}

// The highlight form always adds a whole arc (lscsFull).
bool CanAddAttachArc_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult) {
    return OnHighlight(B, AResult, "a special arc needs a note",
                       [&](int32_t I, TNuo4ABCTextReplaceItems& It) {
                           return CanAddAttachArc(B, I, lscsFull, It);
                       });
}

// A FangZi may hang on a bar line or on a note; anything else is refused before an item is built.
bool CanAddAttachFangZi(const TNuo4SimpleBuffer& B, int32_t AIndex,
                        TNuo4LineSymbolContinueStyle AContinueStyle,
                        TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const bool bBar = B.Basic_IsBarline(AIndex);
    if (!bBar && !B.Basic_IsNote(AIndex)) return false;
    TrecNuo4SectionItem_Attachments It;
    It.SetToDefaultForFangZi(afztFangZi, AContinueStyle, true);
    // X starts at 0 so that only a bar line of some style other than blsNormal moves the FangZi
    // right.
    It.Header.OffsetCoef.X = 0;
    if (bBar) {
        // The cast gives null when the symbol is not a TNuo4SymbolBarline, and then X stays 0.
        const auto* Bar = dynamic_cast<const TNuo4SymbolBarline*>(B.Basic_GetSymbol(AIndex));
        // Clear of a thick stroke or repeat dots.
        if (Bar && Bar->Rec().BarlineStyle != blsNormal) It.Header.OffsetCoef.X = 0.3f;
    }
    return Add(B, AIndex, It, AItems);
}

// No owner check happens here: for a brace OwnerFits only asks for a valid basic index, so any
// basic symbol may take it. The length and the offset are fixed presets.
bool CanAddAttachBrace_HuaKuoHao(const TNuo4SimpleBuffer& B, int32_t AIndex,
                                 TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    TrecNuo4SectionItem_Attachments It;
    It.SetToDefaultForBrace();
    It.Brace.Style = absHuaKuoHao;
    It.Brace.Length = 7.0f;
    It.Header.OffsetCoef = {-1.5f, 0.8f};
    return Add(B, AIndex, It, AItems);
}

bool CanAddBarNumber_FromBasicIndex(const TNuo4SimpleBuffer& B, int32_t AIndex,
                                    TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // The measure is looked up before AIndex is checked; both are then tested together, so a bad
    // index gives false.
    const int32_t M = B.GetMeasureIndex_FromBasicIndex(AIndex);
    if (!B.Basic_CheckIndex(AIndex) || !B.CheckMeasureIndex(M)) return false;
    // The number counts measures across all systems starting from 1: IndexWithinAllSystems 0
    // writes 1, and 11 writes 12. A negative index means the measure lies in no system, and the
    // preset is refused.
    const TrecNuo4SystemMeasureInfo Info =
        System_GetMeasureInfoFromMeasureIndex(B.SystemLineInfoArray, B.LineInfoArray, M);
    if (Info.IndexWithinAllSystems < 0) return false;
    TrecNuo4SectionItem_Attachments It;
    It.SetToDefaultForText();
    It.Text.InitializeToBarNumber(Info.IndexWithinAllSystems + 1, 0);
    It.Header.OffsetCoef = {0, -2.0f};
    return Add(B, AIndex, It, AItems);
}

// Delegates with the measure's first basic symbol as the owner, so the number hangs at the start
// of the measure.
bool CanAddBarNumber_FromMeasure(const TNuo4SimpleBuffer& B, int32_t AMeasure,
                                 TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.CheckMeasureIndex(AMeasure)) return false;
    return CanAddBarNumber_FromBasicIndex(
        B, B.MeasureInfoArray[AMeasure].BasicIndexRange.StartIndex, AItems);
}

bool CanAddBarNumber_Caret(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    // A negative position means the caret stands at no basic symbol.
    const int32_t I = VoiceEdit_CaretEditPos(B, true);
    TNuo4ABCTextReplaceItems Items;
    if (I < 0 || !CanAddBarNumber_FromBasicIndex(B, I, Items))
        return Refuse(AResult, "no symbol of a measure at the caret");
    AResult.Items = std::move(Items);
    // Unlike the highlight forms, the caret form keeps the current selection instead of moving a
    // highlight.
    AResult.WithSelection(B.InternalStatus.Selection);
    return VoiceEdit_Finish(AResult, true);
}

bool CanAddBarNumber_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult) {
    return OnHighlight(B, AResult, "the highlighted symbol is in no measure",
                       [&](int32_t I, TNuo4ABCTextReplaceItems& It) {
                           return CanAddBarNumber_FromBasicIndex(B, I, It);
                       });
}

// The wavy line needs a chord of at least two pitches; its height is the chord's height, and it
// stands just left of the chord.
bool CanAddVertWaveline(const TNuo4SimpleBuffer& B, int32_t AIndex,
                        TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(AIndex);
    const auto* Rec = VoiceEdit_GetNoteRecord(B, AIndex);
    if (!N || !Rec || Rec->PitchesValue().size() < 2) return false;
    const TNuo4SizeF Digit = Nuo4DocOptions().GetNormalStyleDigitSize();
    const QRectF Chord = GetBounds_MainAndChord_Basic(N->SymbolRec);
    // Guards the divisions below and refuses a chord without height.
    if (Digit.Width <= 0 || Digit.Height <= 0 || Chord.height() <= 0) return false;
    TrecNuo4SectionItem_Attachments It;
    It.SetToDefaultForText();
    It.Text.InitializeToWaveLine(true, float(Chord.height()), 0);
    // The offsets are in units of one digit: with chord left -6, digit width 6, chord top -20 and
    // digit height 10, the result is X = -1 - 0.4 = -1.4 and Y = -2.
    It.Header.OffsetCoef = {float(Chord.left() / Digit.Width - 0.4),
                            float(Chord.top() / Digit.Height)};
    return Add(B, AIndex, It, AItems);
}

bool CanAddVertWaveline_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult) {
    return OnHighlight(
        B, AResult, "a wavy line needs a chord",
        [&](int32_t I, TNuo4ABCTextReplaceItems& It) { return CanAddVertWaveline(B, I, It); });
}

bool CanAddAttachText_BasicIndex(const TNuo4SimpleBuffer& B, int32_t AIndex, TText AText,
                                 TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // An empty text is refused here. A non-empty text whose path draws nothing is refused later,
    // by OwnerFits.
    if (AText.empty()) return false;
    TrecNuo4SectionItem_Attachments It;
    const TNuo4PointF O = AttachmentsItemDefaultOffset(satitText);
    It.InitializeToText(AText, fuAttachText1, O.X, O.Y, 1, 1, 0);
    return Add(B, AIndex, It, AItems);
}

bool CanAddAttachText_Highlight(const TNuo4SimpleBuffer& B, TText AText,
                                TrecNuo4EditResult& AResult) {
    return OnHighlight(B, AResult, "the text draws nothing",
                       [&](int32_t I, TNuo4ABCTextReplaceItems& It) {
                           return CanAddAttachText_BasicIndex(B, I, AText, It);
                       });
}

// A single character becomes an extend item directly at the default extend offset. A longer text
// is parsed as extend data and keeps the offsets of SetToDefaultForExtend, since O is not used on
// that path.
bool CanAddAttachExtend_BasicIndex(const TNuo4SimpleBuffer& B, int32_t AIndex, TText AText,
                                   TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (AText.empty()) return false;
    TrecNuo4SectionItem_Attachments It;
    const TNuo4PointF O = AttachmentsItemDefaultOffset(satitExtend);
    if (AText.size() == 1) {
        It.InitializeToExtend(AText[0], O.X, O.Y, 1, 1, 0);
    } else {
        It.SetToDefaultForExtend();
        It.Extend.Initialize(AText, 1, 1, 0, false, false, rtNone);
        TrecNuo4AttachExtendData D;
        // D itself is thrown away; the text is only accepted if it parses into extend data.
        if (!It.Extend.GetData(D)) return false;
    }
    return Add(B, AIndex, It, AItems);
}

bool CanAddAttachExtend_Highlight(const TNuo4SimpleBuffer& B, TText AText,
                                  TrecNuo4EditResult& AResult) {
    return OnHighlight(B, AResult, "no extend symbol in the text",
                       [&](int32_t I, TNuo4ABCTextReplaceItems& It) {
                           return CanAddAttachExtend_BasicIndex(B, I, AText, It);
                       });
}

}  // namespace nuo4
