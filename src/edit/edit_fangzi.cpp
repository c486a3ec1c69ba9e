// Voltas written on bar lines: the mark on the bar line before a volta's first measure, and
// the bar line that closes it.

#include "edit/edit_fangzi.h"

#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/symbol_barline.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Builds the text edits that add, relabel or remove a volta mark written on a bar line, reading
// the buffer only and filling item lists. Each request is turned into measure indexes or a
// FangZiInfoArray entry. Additions go through AddVolta, which checks the measures against bar
// lines that can close a volta and against voltas already listed, then rewrites the opening bar
// line through CanEditSymbol_Barline. Change and remove replace or delete the mark's token range
// directly. The selection and highlight requests wrap CanEditFangZi_MeasureRange and carry its
// items and a refusal reason in a TrecNuo4EditResult; BarlineRecord gives null unless the symbol
// is a bar line with a bar line record.
const TrecNuo4ABCParseInfo_Barline* BarlineRecord(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    if (!B.Basic_IsBarline(AIndex)) return nullptr;
    return dynamic_cast<const TrecNuo4ABCParseInfo_Barline*>(VoiceEdit_GetRecord(B, AIndex));
}

// Whether measure AMeasure ends with a bar line at which an open volta closes.
bool EndsAVolta(const TNuo4SimpleBuffer& B, int32_t AMeasure) {
    // Only the measure's last basic symbol is looked at; a measure ending in anything but a bar
    // line gets null from BarlineRecord and so counts as not closing a volta.
    if (!B.CheckMeasureIndex(AMeasure)) return false;
    const auto* R = BarlineRecord(B, B.MeasureInfoArray[AMeasure].BasicIndexRange.EndIndex());
    return R && R->Value.CanEndWithFangZi();
}

// Both ends are inclusive: A = 2..4 and B = 4..6 share measure 4 and intersect, while an empty
// range never intersects anything.
bool Intersects(TKoRange A, TKoRange B) {
    return A.IsNonEmpty() && B.IsNonEmpty() && A.StartIndex <= B.EndIndex() &&
           B.StartIndex <= A.EndIndex();
}

// The written mark "[" + label; the label ends with a space unless white already follows it
// in the text (position AAfter), so that the next symbol is not read as part of the label.
std::u16string MarkText(const TNuo4SimpleBuffer& B, TText ALabel, int32_t AAfter) {
    // The mark is written from a fresh attachment record holding only the volta flag and the
    // label, so ToABCText gives the mark alone and no bar line.
    TrecNuo4BarlineAttachments_FangZi F;
    F.bWithFangZi = true;
    F.SetFangZiText(std::u16string(ALabel));
    std::u16string S = F.ToABCText();
    const TText T = B.GetABCBuffer()->ABCText();
    // A mark that reaches the end of the text also takes the space: with a text of 120 characters
    // and AAfter = 120 the label gets a trailing " ".
    if (AAfter >= int32_t(T.size()) || !ABC_IsWhiteChar(T[size_t(AAfter)])) S += u' ';
    return S;
}

// The mark that opens volta AInfo (FangZiInfoArray index): its token range on its bar line.
TKoRange MarkRange(const TNuo4SimpleBuffer& B, int32_t AInfo) {
    // A -1 from FangZi_InfoIndexFromAttachIndex lands here and yields an invalid range, which
    // every caller reads as the mark not being found.
    if (AInfo < 0 || AInfo >= int32_t(B.FangZiInfoArray.size())) return TKoRange::Invalid();
    // The mark is sought on the same bar line an add would write it to: the one opening the
    // volta's first measure.
    const int32_t Bar =
        FangZi_OpeningBarline(B, B.FangZiInfoArray[size_t(AInfo)].MeasureIndexRange.StartIndex);
    if (Bar < 0) return TKoRange::Invalid();
    // Only the volta token of that bar line is returned, so a change or removal leaves the bar
    // line's style and other parts untouched.
    return GetABCTextRangeOfTokenFromBasicIndex(B, Bar, ttBarline_FangZi);
}

// Succeeds with one delete item when it takes away an identical volta, or with the items that
// rewrite the opening bar line; on false the caller clears whatever was gathered.
bool AddVolta(const TNuo4SimpleBuffer& B, TKoRange AMeasures, bool bRemoveDuplicateWhenAdd,
              TText AText, TNuo4ABCTextReplaceItems& AItems) {
    // Measure 0 is refused outright, even when it starts with a bar line; an empty range, or one
    // whose last measure is out of range, is refused too.
    if (!AMeasures.IsNonEmpty() || AMeasures.StartIndex < 1 ||
        !B.CheckMeasureIndex(AMeasures.EndIndex()))
        return false;
    // A bar line inside the range that can end a volta would close it there.
    for (int32_t M = AMeasures.StartIndex; M < AMeasures.EndIndex(); ++M)
        if (EndsAVolta(B, M)) return false;
    // Example: for measures 3..5, measures 3 and 4 must not end at a bar line that can close a
    // volta, and measure 5 must.
    if (!EndsAVolta(B, AMeasures.EndIndex())) return false;
    // The exact-match test comes before the overlap test for each entry, so a duplicate is toggled
    // off or refused as a duplicate rather than as an overlap.
    for (int32_t V = 0; V < int32_t(B.FangZiInfoArray.size()); ++V) {
        const TKoRange Other = B.FangZiInfoArray[size_t(V)].MeasureIndexRange;
        if (Other == AMeasures) {
            if (!bRemoveDuplicateWhenAdd) return false;
            const TKoRange Mark = MarkRange(B, V);
            // A duplicate whose mark is not found in the text makes the request fail instead of
            // adding a second volta over the same measures.
            if (!Mark.IsNonEmpty()) return false;
            TrecNuo4ABCTextReplaceItem It;
            It.InitializeForDelete(Mark);
            VoiceEdit_AddItem(AItems, It);
            return true;
        }
        // A partial overlap, even one shared measure, refuses the add.
        if (Intersects(Other, AMeasures)) return false;
    }
    // The new volta changes only the FangZi element of the existing opening bar line, so its style
    // and control options stay; CanEditSymbol_Barline drops the label's trailing space where white
    // already follows.
    const int32_t Bar = FangZi_OpeningBarline(B, AMeasures.StartIndex);
    if (Bar < 0) return false;
    TrecNuo4SymbolBarline New;
    New.FangZi.bWithFangZi = true;
    New.FangZi.SetFangZiText(std::u16string(AText));
    return CanEditSymbol_Barline(B, setChange, Bar, New, seetbFangZi, AItems);
}

}  // namespace

// Example: measure 4 spanning basic symbols 20..27 gives 20 when symbol 20 is a bar line;
// otherwise measure 3's last symbol, say 19, is tried, and -1 comes back when it is no bar line or
// there is no measure 3.
int32_t FangZi_OpeningBarline(const TNuo4SimpleBuffer& B, int32_t AMeasure) {
    if (!B.CheckMeasureIndex(AMeasure)) return -1;
    const int32_t First = B.MeasureInfoArray[AMeasure].BasicIndexRange.StartIndex;
    if (B.Basic_IsBarline(First)) return First;
    if (!B.CheckMeasureIndex(AMeasure - 1)) return -1;
    const int32_t Last = B.MeasureInfoArray[AMeasure - 1].BasicIndexRange.EndIndex();
    return B.Basic_IsBarline(Last) ? Last : -1;
}

// Each volta entry holds three attach indexes (full, left and right); a match on any of them
// returns that entry, and the first matching entry wins.
int32_t FangZi_InfoIndexFromAttachIndex(const TNuo4SimpleBuffer& B, int32_t AAttachIndex) {
    if (!B.Attach_IsFangZi(AAttachIndex)) return -1;
    for (int32_t V = 0; V < int32_t(B.FangZiInfoArray.size()); ++V) {
        const TrecNuo4FangZiInfoItem& F = B.FangZiInfoArray[size_t(V)];
        if (F.AttachIndex_Full == AAttachIndex || F.AttachIndex_Left == AAttachIndex ||
            F.AttachIndex_Right == AAttachIndex)
            return V;
    }
    return -1;
}

TKoRange FangZi_MeasureRangeFromBasicIndexRange(const TNuo4SimpleBuffer& B, TKoRange ARange) {
    // An invalid basic range gives an invalid measure range, which the callers treat as a refusal.
    if (!B.Basic_CheckIndex(ARange)) return TKoRange::Invalid();
    int32_t First = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    // A bar line that closes the measure before belongs to it; the selection starts after it.
    while (First < Last && B.GetMeasureIndex_FromBasicIndex(First) >= 0 &&
           B.Basic_IsBarline(First) &&
           B.MeasureInfoArray[B.GetMeasureIndex_FromBasicIndex(First)].BasicIndexRange.EndIndex() ==
               First)
        ++First;
    // Measures are taken from the first and last symbols that lie in one (-1 means none), scanning
    // inward; e.g. symbols 10..18, with 10 the bar line closing measure 2 and 11..18 in measures
    // 3..4, give First = 11 and the range 3..4.
    int32_t MS = -1, ME = -1;
    for (int32_t I = First; I <= Last && MS < 0; ++I) MS = B.GetMeasureIndex_FromBasicIndex(I);
    for (int32_t I = Last; I >= First && ME < 0; --I) ME = B.GetMeasureIndex_FromBasicIndex(I);
    // MS < 0 means no symbol of the trimmed range lies in a measure.
    if (MS < 0 || ME < MS) return TKoRange::Invalid();
    return TKoRange::FromStartEnd(MS, ME);
}

bool CanEditFangZi_MeasureRange(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                TKoRange AMeasureRange, bool bRemoveDuplicateWhenAdd, TText AText,
                                int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems) {
    // Items are cleared up front and again on failure, so the caller never sees a partial list.
    AItems.clear();
    if (!B.GetABCBuffer()) return false;
    bool bOk = false;
    if (AEditType == setAdd) {
        bOk = AddVolta(B, AMeasureRange, bRemoveDuplicateWhenAdd, AText, AItems);
    } else {
        // For change and remove the measure range is ignored; the volta is found only through the
        // attach symbol.
        const TKoRange Mark = MarkRange(B, FangZi_InfoIndexFromAttachIndex(B, AAttachIndex));
        if (Mark.IsNonEmpty()) {
            TrecNuo4ABCTextReplaceItem It;
            if (AEditType == setRemove)
                It.InitializeForDelete(Mark);
            else
                It.Initialize(Mark, MarkText(B, AText, Mark.StartIndex + Mark.Length));
            VoiceEdit_AddItem(AItems, It);
            // Success is judged by the list holding an item after VoiceEdit_AddItem, not by the
            // item alone.
            bOk = !AItems.empty();
        }
    }
    if (!bOk) AItems.clear();
    return bOk;
}

bool CanAddFangZi_BasicIndexRange(const TNuo4SimpleBuffer& B, TKoRange ARange, TText AText,
                                  TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TKoRange M = FangZi_MeasureRangeFromBasicIndexRange(B, ARange);
    if (!M.IsNonEmpty()) return false;
    // bRemoveDuplicateWhenAdd is false here, so a volta over exactly these measures refuses the
    // add instead of being removed.
    return CanEditFangZi_MeasureRange(B, setAdd, M, false, AText, -1, AItems);
}

namespace {

bool FromSelection(const TNuo4SimpleBuffer& B, TText ALabel, bool bToggle, TrecNuo4EditResult& R) {
    // R is reset first; on refusal R.Refusal holds the reason and R.Items is left cleared by
    // CanEditFangZi_MeasureRange.
    R.SetToDefault();
    const TrecNuo4Selection& S = B.InternalStatus.Selection;
    if (S.IsEmpty()) {
        R.Refusal = "nothing is selected";
        return false;
    }
    // bToggle is passed as bRemoveDuplicateWhenAdd, so toggling over an existing volta's exact
    // measures yields its removal.
    const TKoRange M = FangZi_MeasureRangeFromBasicIndexRange(B, VoiceEdit_SelectionRange(S));
    if (!M.IsNonEmpty() ||
        !CanEditFangZi_MeasureRange(B, setAdd, M, bToggle, ALabel, -1, R.Items)) {
        R.Refusal = "no volta fits these measures";
        return false;
    }
    // Only on success does the selection collapse to its caret; refusals set no selection in R.
    R.WithSelection(VoiceEdit_ClearToCaret(S));
    return true;
}

}  // namespace

bool CanAddFangZi_Selection(const TNuo4SimpleBuffer& B, TText ALabel, TrecNuo4EditResult& R) {
    const bool bOk = FromSelection(B, ALabel, false, R);
    // The reason is saved before VoiceEdit_Finish and put back afterwards, so the text set by
    // FromSelection survives whatever finishing does to R.
    std::string Why = R.Refusal;
    VoiceEdit_Finish(R, bOk);
    if (!bOk) R.Refusal = std::move(Why);
    return bOk;
}

bool CanToggleFangZi_Selection(const TNuo4SimpleBuffer& B, TText ALabel, TrecNuo4EditResult& R) {
    const bool bOk = FromSelection(B, ALabel, true, R);
    std::string Why = R.Refusal;
    VoiceEdit_Finish(R, bOk);
    if (!bOk) R.Refusal = std::move(Why);
    return bOk;
}

bool CanChangeOrRemoveFangZi_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                       TText ALabel, TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    // Only change and remove are served, and only when the highlight is an attach symbol drawn for
    // a volta.
    if (AEditType == setAdd || !H.IsAttach() || !B.Attach_IsFangZi(H.AttachIndex)) {
        VoiceEdit_Finish(R, false);
        R.Refusal = "the highlight is no volta written on a bar line";
        return false;
    }
    if (!CanEditFangZi_MeasureRange(B, AEditType, TKoRange::Invalid(), false, ALabel, H.AttachIndex,
                                    R.Items)) {
        // VoiceEdit_Finish runs before the reason is set, so the reason left in R is the one
        // written here.
        VoiceEdit_Finish(R, false);
        R.Refusal = "the volta's mark is not found in the text";
        return false;
    }
    // The highlight is set to an empty one in the result because the attach symbol it points at is
    // rewritten by these items.
    R.WithHighlight(TrecNuo4Highlight());
    return VoiceEdit_Finish(R, true);
}

}  // namespace nuo4
