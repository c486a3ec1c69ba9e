// Systems of several parts: the solid bar line through all parts, and part names.

#include "edit/edit_system.h"

#include <algorithm>
#include <set>
#include <vector>

#include "edit/edit_attach_items.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/doc_options.h"
#include "format/section_attachments.h"
#include "format/symbol_barline.h"
#include "layout/layout_system.h"
#include "layout/simple_buffer.h"
#include "render/basic_glyphs.h"
#include "render/symbol_attach.h"

namespace nuo4 {

namespace {

// The one character that DotsItem writes and IsSolidLineOrRepeatDots recognises, so dots written
// by an earlier request are found again and replaced by a later one.
constexpr char16_t RepeatDotsChar = 0xF02C;

// Finds the attachments-section item that attach symbol AAttachIndex was parsed from. It gives
// nullptr when the index yields no symbol, the buffer has no text, the symbol comes from another
// section, or its item index lies outside the section buffer.
const TrecNuo4SectiontItemWithParseInfo_Attachments* ItemOf(const TNuo4SimpleBuffer& B,
                                                            int32_t AAttachIndex) {
    const TNuo4Symbol* S = B.Attach_GetSymbol(AAttachIndex);
    const TNuo4ABCBuffer* T = B.GetABCBuffer();
    if (!S || !T) return nullptr;
    const auto& Info = S->CalcInfo.SymbolABCTextInfo;
    const auto& Items = T->Section_Attachments.Buffer;
    if (Info.aType != spwabtSectionAttachments || Info.AttachmentsBufIndex() < 0 ||
        Info.AttachmentsBufIndex() >= int32_t(Items.size()))
        return nullptr;
    return &Items[size_t(Info.AttachmentsBufIndex())];
}

// The whole line of an item when it stands alone on it, so that no blank line is left.
TKoRange ItemLineRange(const TNuo4SimpleBuffer& B, TKoRange AItemRange) {
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    const int L = ABC->GetLineIndexFromPos(AItemRange.StartIndex);
    // An item whose start lies on no known line is returned unchanged.
    if (L < 0 || L >= ABC->GetABCLinesCount()) return AItemRange;
    const TKoRange Line = ABC->LineRangeArray[size_t(L)];
    const TText T = ABC->ABCText();
    // Any non-blank before the item on its line means it shares the line, so only the item's own
    // range is returned.
    for (int32_t P = Line.StartIndex; P < AItemRange.StartIndex; ++P)
        if (T[size_t(P)] != u' ' && T[size_t(P)] != u'\t') return AItemRange;
    int32_t End = Line.StartIndex + Line.Length;
    // The line's length excludes its CR, so the CR is taken here too and deleting the range leaves
    // no empty line. For example, a line "  X" at 10 with length 3 gives range (10,4).
    if (End < int32_t(T.size()) && T[size_t(End)] == u'\r') ++End;
    for (int32_t P = AItemRange.StartIndex + AItemRange.Length; P < End; ++P)
        if (T[size_t(P)] != u' ' && T[size_t(P)] != u'\t' && T[size_t(P)] != u'\r')
            return AItemRange;
    return TKoRange(Line.StartIndex, End - Line.StartIndex);
}

// Whether an item is one this request writes: a vertical solid line or the repeat dots.
bool IsSolidLineOrRepeatDots(const TrecNuo4SectionItem_Attachments& AItem) {
    bool bVert = false;
    float Length = 0;
    char16_t C = 0;
    // A text item counts only when it is a solid line drawn vertically; a horizontal solid line is
    // left alone.
    if (const auto* T = AItem.IsText()) return T->IsSolidLine(bVert, Length) && bVert;
    // An extend item counts only when it holds the repeat-dots character and nothing else.
    if (const auto* E = AItem.IsExtend()) return E->IsSingleChar(C) && C == RepeatDotsChar;
    return false;
}

// The height of the repeat-dots character at scale 1, for the scale that makes it ADotsHeight.
double RepeatDotsScale(double ADotsHeight) {
    // Lays out a throwaway extend symbol of the dots character at scale 1 to measure its height. A
    // height of 4 and ADotsHeight 2 give scale 0.5; a zero or negative height gives scale 1 rather
    // than a division by it.
    TrecNuo4SymbolAttachExtend E;
    E.Initialize(RepeatDotsChar, 1, 1, 0);
    TNuo4SymbolAttachExtend S(E);
    S.Update(true);
    const double H = S.Bounds().height();
    return H > 0 ? ADotsHeight / H : 1.0;
}

// One vertical solid-line text item owned by ALoc. AX and AY are offsets in digit widths and
// heights, and AScaleX multiplies the line's width.
std::u16string TextItem(const TrecNuo4HorzLocation& ALoc, double AX, double AY, double ALength,
                        double AScaleX) {
    TrecNuo4SectionItem_Attachments I;
    I.SetToDefaultForText();
    I.Header.HorzLocation = ALoc;
    I.Header.OffsetCoef = {float(AX), float(AY)};
    I.Text.SetABCTextToSolidLine(true, float(ALength));
    I.Text.Transform.Sx = float(AScaleX);
    return I.ToABCText();
}

// One repeat-dots extend item at offset (AX, AY), scaled equally in both directions.
std::u16string DotsItem(const TrecNuo4HorzLocation& ALoc, double AX, double AY, double AScale) {
    TrecNuo4SectionItem_Attachments I;
    I.InitializeToExtend(RepeatDotsChar, float(AX), float(AY), float(AScale), float(AScale), 0);
    I.Header.HorzLocation = ALoc;
    return I.ToABCText();
}

// Builds every replacement item for one measure of one system. AItems is cleared first, and each
// refusal returns with it empty.
bool SolidLine(const TNuo4SimpleBuffer& B, int32_t ASystem, int32_t AMeasureWithinSystem,
               TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.GetABCBuffer() || ASystem < 0 || ASystem >= int32_t(B.SystemLineInfoArray.size()) ||
        AMeasureWithinSystem < 0)
        return false;
    const std::vector<int32_t>& Lines = B.SystemLineInfoArray[size_t(ASystem)].NonEmptyLineArray;
    // A system of one part has nothing to join.
    if (Lines.size() < 2) return false;
    // The bar line that closes the measure in every part.
    std::vector<int32_t> Bars;
    for (int32_t L : Lines) {
        const TKoRange M = B.LineInfoArray[size_t(L)].MeasureIndexRange;
        // Every part must hold the measure; one shorter line refuses the whole request.
        if (AMeasureWithinSystem >= M.Length) return false;
        const int32_t Bar = B.MeasureInfoArray[size_t(M.StartIndex + AMeasureWithinSystem)]
                                .BasicIndexRange.EndIndex();
        // The measure's last basic symbol must be a bar line in every part.
        if (!B.Basic_IsBarline(Bar)) return false;
        Bars.push_back(Bar);
    }
    const auto* First =
        dynamic_cast<const TrecNuo4ABCParseInfo_Barline*>(VoiceEdit_GetRecord(B, Bars[0]));
    // Only styles ordered before blsDashed are drawn this way. The style is taken from the first
    // part's bar line.
    if (!First || First->Value.BarlineStyle >= blsDashed) return false;
    TrecNuo4SymbolBarline Style;
    Style.BarlineStyle = First->Value.BarlineStyle;
    // The style's line and dot rectangles are offsets from a bar line's position, as the code adds
    // them to Pos().
    const TrecNuo4BarlineParts Parts = GetBarlineParts(Style);
    if (Parts.Lines.empty()) return false;

    // Offsets in the written items are counted in normal-style digit widths for x and digit
    // heights for y.
    const TNuo4SizeF D = Nuo4DocOptions().GetNormalStyleDigitSize();
    const double Dw = D.Width, Dh = D.Height;
    const TGPPointF P0 = B.Basic_GetSymbol(Bars[0])->Pos();
    const TGPPointF PN = B.Basic_GetSymbol(Bars.back())->Pos();
    // The line runs from the first part's line top to the last part's line bottom. Bars at y 100
    // and 300 with line rectangles from -8 to 8 give Top 92 and Length 216.
    const double Top = P0.y() + Parts.Lines[0].top();
    const double Length = PN.y() + Parts.Lines[0].bottom() - Top;
    // A zero or negative length, with the last part not below the first, refuses.
    if (Length <= 0) return false;
    // Every new item is owned by the first part's bar line, so the offsets below are relative to
    // it.
    const TrecNuo4HorzLocation Loc = AttachEdit_OwnerLocation(B, Bars[0]);

    // One text per line rectangle of the style. x is the rectangle's centre, and the width scale
    // is its width over 0.1 digit widths, so a width of 0.3 digit widths gives scale 3.
    std::vector<std::u16string> Texts;
    // The solid line's text draws 0.1 digit widths wide, centred on its owner.
    for (const TGPRectF& L : Parts.Lines)
        Texts.push_back(TextItem(Loc, L.center().x() / Dw, (Top - P0.y()) / Dh, Length,
                                 L.width() / (0.1 * Dw)));
    // Dots go at every part's bar line, since those bar lines are hidden below and no longer draw
    // their own.
    if (Style.BarlineStyle == blsRepeatStart || Style.BarlineStyle == blsRepeatEnd) {
        // The dots' vertical extent over all dot rectangles; DotsX is the centre x of the last
        // one.
        double DotsTop = 1e9, DotsBottom = -1e9, DotsX = 0;
        for (const TGPRectF& P : Parts.Dots) {
            DotsTop = std::min(DotsTop, double(P.top()));
            DotsBottom = std::max(DotsBottom, double(P.bottom()));
            DotsX = P.center().x();
        }
        // Dots are drawn 0.8 digit heights tall, centred on the middle of the style's dots.
        // Offsets stay relative to the first bar line, so a part 200 lower gets 200/Dh more y.
        const double Height = 0.8 * Dh;
        const double Scale = RepeatDotsScale(Height);
        const double Mid = (DotsTop + DotsBottom) / 2;
        for (int32_t Bar : Bars) {
            const TGPPointF P = B.Basic_GetSymbol(Bar)->Pos();
            Texts.push_back(DotsItem(Loc, (P.x() - P0.x() + DotsX) / Dw,
                                     (P.y() - P0.y() + Mid - Height / 2) / Dh, Scale));
        }
    }

    // Each part's bar line is hidden so that only the new lines show. A bar line whose hide level
    // cannot change is skipped rather than refusing the request.
    for (int32_t Bar : Bars) {
        TNuo4ABCTextReplaceItems Hide;
        if (CanChangeHideLevel(B, Bar, shlAll, Hide)) VoiceEdit_AddItems(AItems, Hide);
    }
    // Lines and dots added before to the first part's bar line go: the first one's text is
    // replaced by the new items (an insertion at the section's end could fall inside a deleted
    // last line), the others' lines are deleted.
    std::set<int32_t> Seen;
    bool bReplaced = false;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        // Only attachments items owned by the first part's bar line are examined. Seen stops an
        // item that draws several symbols from being handled twice.
        if (B.Attach_GetBasicIndex(A) != Bars[0] || !B.Attach_IsAttachments(A)) continue;
        const auto* It = ItemOf(B, A);
        if (!It || !Seen.insert(It->Header.ABCTextRange.StartIndex).second ||
            !IsSolidLineOrRepeatDots(It->Value))
            continue;
        TrecNuo4ABCTextReplaceItem R;
        // The first matching item's range takes all new texts, joined by CR so each stands on its
        // own line.
        if (!bReplaced) {
            std::u16string Joined;
            for (const std::u16string& T : Texts) Joined += (Joined.empty() ? u"" : u"\r") + T;
            R.Initialize(It->Header.ABCTextRange, Joined);
            bReplaced = true;
        } else {
            // Later matches are deleted together with their whole line when they stand alone on
            // it.
            R.InitializeForDelete(ItemLineRange(B, It->Header.ABCTextRange));
        }
        VoiceEdit_AddItem(AItems, R);
    }
    // With no earlier item to replace, the texts are added as new items; if that fails, nothing is
    // returned.
    if (!bReplaced && !AttachEdit_AddItemTexts(B, Texts, AItems)) {
        AItems.clear();
        return false;
    }
    return true;
}

}  // namespace

// Maps a MeasureInfoArray index to its system and its position within that system. An index the
// buffer rejects refuses the request.
bool System_CanAddSolidLineToBarline_FromMeasureIndex(const TNuo4SimpleBuffer& B,
                                                      int32_t AMeasureIndex,
                                                      TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.CheckMeasureIndex(AMeasureIndex)) return false;
    const TrecNuo4SystemMeasureInfo I = System_GetMeasureInfoFromMeasureIndex(
        B.SystemLineInfoArray, B.LineInfoArray, AMeasureIndex);
    return SolidLine(B, I.SystemIndex, I.IndexWithinSystem, AItems);
}

bool System_CanAddSolidLineToBarline_FromMeasure(const TNuo4SimpleBuffer& B, int32_t AMeasure,
                                                 TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // Finds the system whose system-wide measure range holds AMeasure. A range starting at 12 and
    // AMeasure 14 give position 2.
    for (int32_t S = 0; S < int32_t(B.SystemLineInfoArray.size()); ++S) {
        const TKoRange R = B.SystemLineInfoArray[size_t(S)].MeasureIndexRange_System;
        if (R.IsNonEmpty() && R.Contains(AMeasure))
            return SolidLine(B, S, AMeasure - R.StartIndex, AItems);
    }
    return false;
}

bool System_CanAddSolidLineToBarline_FromSystemLineIndex(const TNuo4SimpleBuffer& B,
                                                         int32_t ASystemLineIndex,
                                                         int32_t AMeasureWithinSystem,
                                                         TNuo4ABCTextReplaceItems& AItems) {
    // SolidLine itself checks the system index and the position.
    return SolidLine(B, ASystemLineIndex, AMeasureWithinSystem, AItems);
}

bool System_CanAddSolidLineToBarline_FromBrace(const TNuo4SimpleBuffer& B,
                                               int32_t ABraceAttachIndex,
                                               int32_t AMeasureWithinSystem,
                                               TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (ABraceAttachIndex < 0) return false;
    // The first system whose brace attach index matches is the one used.
    for (int32_t S = 0; S < int32_t(B.SystemLineInfoArray.size()); ++S)
        if (B.SystemLineInfoArray[size_t(S)].AttachIndex_Brace == ABraceAttachIndex)
            return SolidLine(B, S, AMeasureWithinSystem, AItems);
    return false;
}

bool System_CanAddSolidLineToBarline_FromBrace_Highlight(const TNuo4SimpleBuffer& B,
                                                         int32_t AMeasureWithinSystem,
                                                         TrecNuo4EditResult& R) {
    R.SetToDefault();
    // Only a highlighted brace qualifies. A refusal finishes the result as failed with a reason,
    // and success keeps the highlight in the result.
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (!H.IsAttach() || !B.Attach_IsAttachBrace(H.AttachIndex) ||
        !System_CanAddSolidLineToBarline_FromBrace(B, H.AttachIndex, AMeasureWithinSystem,
                                                   R.Items)) {
        VoiceEdit_Finish(R, false);
        R.Refusal = "the highlight is no brace of a system with that measure in every part";
        return false;
    }
    R.WithHighlight(H);
    return VoiceEdit_Finish(R, true);
}

bool System_CanChangePartName(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, TText AName,
                              TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* It = ItemOf(B, AAttachIndex);
    std::u16string Old;
    // Only a text item that reads as a part name can be renamed.
    if (AName.empty() || !It || !It->Value.IsText() || !It->Value.Text.IsPartName(Old))
        return false;
    // The copy keeps every other setting of the item; only its text changes, and it replaces the
    // item's whole text range.
    TrecNuo4SectionItem_Attachments New = It->Value;
    New.Text.SetABCTextFromRealText(AName);
    TrecNuo4ABCTextReplaceItem R;
    R.Initialize(It->Header.ABCTextRange, New.ToABCText());
    VoiceEdit_AddItem(AItems, R);
    return !AItems.empty();
}

bool System_CanChangePartName_Highlight(const TNuo4SimpleBuffer& B, TText AName,
                                        TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    // Any attach highlight is tried, and System_CanChangePartName decides whether it is a part
    // name.
    if (!H.IsAttach() || !System_CanChangePartName(B, H.AttachIndex, AName, R.Items)) {
        VoiceEdit_Finish(R, false);
        R.Refusal = "the highlight is no part name, or the name is empty";
        return false;
    }
    R.WithHighlight(H);
    return VoiceEdit_Finish(R, true);
}

}  // namespace nuo4
