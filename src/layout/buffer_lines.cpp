// The buffer's steps of paragraphs, line breaking and the vertical layout of lines, over the
// passes of layout_paragraphs, layout_line_break and layout_vertical.

#include <algorithm>

#include "format/doc_options.h"
#include "layout/buffer_layout_access.h"
#include "layout/layout_line_break.h"
#include "layout/layout_paragraphs.h"
#include "layout/layout_vertical.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

// Types of all basic symbols in basic-index order, the only input the paragraph and line passes
// take about the symbols themselves.
const std::vector<TNuo4SymbolType>& Buffer_BasicTypes(const TNuo4SimpleBuffer& B) {
    return B.Basic_GetTypes();
}

// Returns default options unless the symbol is a return that carries a record; the cast relies on
// a return's record being a TrecNuo4SymbolReturn.
TrecNuo4SymbolReturnPrivateOptions Buffer_ReturnOptions(const TNuo4SimpleBuffer& B,
                                                        int32_t ABasicIndex) {
    if (!B.Basic_IsReturn(ABasicIndex)) return TrecNuo4SymbolReturnPrivateOptions();
    const TNuo4Symbol* S = B.Basic_GetSymbol(ABasicIndex);
    if (!S->GetSymbolRecPtr()) return TrecNuo4SymbolReturnPrivateOptions();
    return static_cast<const TrecNuo4SymbolReturn*>(S->GetSymbolRecPtr())->PrivateOptions;
}

// Paragraphs come from the symbol types alone, so this runs before the paragraph info and line
// breaking.
void TNuo4SimpleBuffer::GetParagraphRangeArray() {
    ParagraphRangeArray = nuo4::GetParagraphRangeArray(Buffer_BasicTypes(*this));
}

// Reads LineInfoArray too, so LocateAllSymbols calls it once before line breaking and again once
// GetLineRangeArray has filled the lines.
void TNuo4SimpleBuffer::GetParagraphInfoArray() {
    ParagraphInfoArray = nuo4::GetParagraphInfoArray(
        ParagraphRangeArray, Buffer_BasicTypes(*this), MeasureInfoArray, LineInfoArray,
        [this](int32_t I) { return Buffer_ReturnOptions(*this, I); });
}

// Breaks the basic symbols into lines no wider than the layout width, measuring each candidate run
// with its paragraph's indent; MeasureInfoArray and ParagraphInfoArray must already be filled.
void TNuo4SimpleBuffer::GetLineRangeArray() {
    // A run starts a line, so its paragraph's indent is its left part.
    auto Width = [this](TKoRange R) {
        return _GetTotalWidth_Range(
            R, GetParagraphIndent(GetParagraphIndex_FromBasicIndex(R.StartIndex)));
    };
    LineInfoArray = nuo4::GetLineRangeArray(Buffer_BasicTypes(*this), MeasureInfoArray, Width,
                                            Nuo4DocOptions().GetLayoutWidth());
    // LineRangeArray mirrors the ranges of LineInfoArray and is rebuilt with it, so the two never
    // disagree.
    LineRangeArray = LineRangesOf(LineInfoArray);
}

// Gives the pass each symbol's own bounds and a score-to-lyric gap scaled by the normal digit
// height, e.g. a coefficient of 0.5 with 4 mm digits gives 2 mm.
void TNuo4SimpleBuffer::LineInfoArray_GetVertOffsets() {
    std::vector<TGPRectF> Own;
    Own.reserve(BasicBuffer.size());
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchOwnAhead(I);
        Own.push_back(BasicBuffer[I]->Bounds());
    }
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    nuo4::LineInfoArray_GetVertOffsets(
        LineInfoArray, Own,
        O.Param_VertSpacing.GapCoef_Score_Lyric * O.GetNormalStyleDigitSize().Height,
        O.bFirstLineLyricGapYIsRelToBaseline);
}

// Line bounds from each symbol's total bounds as they stand, moved from symbol-relative
// coordinates to the symbol's position.
void TNuo4SimpleBuffer::LineInfoArray_GetBounds() {
    std::vector<TrecNuo4CalcInfo_BoundsInfo> Boxes;
    Boxes.reserve(BasicBuffer.size());
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchOwnAhead(I);
        const TNuo4Symbol* S = BasicBuffer[I].get();
        TrecNuo4CalcInfo_BoundsInfo Bx = S->BasicInfo().Bounds_Total;
        Bx.MyOffset(S->Pos());
        Boxes.push_back(Bx);
    }
    nuo4::LineInfoArray_GetBounds(LineInfoArray, Boxes);
}

// Like LineInfoArray_GetBounds, but recomputes each symbol's total bounds first, so lyrics moved
// since are included.
void TNuo4SimpleBuffer::UpdateAllBasicSymbolsBoundsTotal_LineBounds() {
    std::vector<TrecNuo4CalcInfo_BoundsInfo> Boxes;
    Boxes.reserve(BasicBuffer.size());
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchAhead(I);
        TNuo4Symbol* S = BasicBuffer[I].get();
        S->Update_Bounds_Total(true);
        TrecNuo4CalcInfo_BoundsInfo Bx = S->BasicInfo().Bounds_Total;
        Bx.MyOffset(S->Pos());
        Boxes.push_back(Bx);
    }
    nuo4::LineInfoArray_GetBounds(LineInfoArray, Boxes);
}

// Needs ParagraphInfoArray and FirstLineTop_Min already set; the lyric-to-score gap is scaled by
// the digit height as well.
void TNuo4SimpleBuffer::LineInfoArray_GetBaselineY() {
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    nuo4::LineInfoArray_GetBaselineY(
        LineInfoArray, ParagraphInfoArray, FirstLineTop_Min,
        O.Param_VertSpacing.GapCoef_Lyric_Score * O.GetNormalStyleDigitSize().Height);
}

namespace {

// The room a line's first symbol needs before it: a tie or slur continued from the line before
// hangs into the indent and does not push the note right.
double FirstSymbolLeftWidth(const TNuo4Symbol* S) {
    // Without arcs the whole left width counts. With arcs, the leftmost edge of the own box and
    // the other groups (arcs excluded) decides, capped by LeftWidth: own left -2, lyrics left -5,
    // no extra, LeftWidth 7 gives min(7, 5) = 5.
    if (!S) return 0;
    const TrecNuo4CalcInfo_AttachmentsInfo& A = S->BasicInfo().AttachmentsInfo;
    if (A.Arcs.Get().AttachIndexArray.empty()) return S->LeftWidth();
    double Left = S->CalcInfo.Bounds_Self.Layout.left();
    for (const auto* G : {&A.Articulations, &A.FangZis, &A.Attachments, &A.Lyrics}) {
        const TGPRectF32& R = G->Get().Bounds.Layout;
        if (!RectIsEmpty(R)) Left = std::min<double>(Left, R.left());
    }
    return std::min(S->LeftWidth(), -Left + S->BasicInfo().ExtraBoundsForLyric_Left);
}

}  // namespace

// Computes per line the offset onto the endless page without moving any symbol, so
// LocateAllSymbols can apply it together with the page moves in MoveLinesOntoPages.
std::vector<TGPPointF> TNuo4SimpleBuffer::SingleLineToSinglePage_Offsets() {
    std::vector<double> Gaps, Back;
    for (const auto& L : LineInfoArray) {
        const int32_t First = L.BasicIndexRange.StartIndex;
        const TNuo4Symbol* S = Basic_GetSymbol(First);
        const double Left = FirstSymbolLeftWidth(S);
        Gaps.push_back(GetLineIndentGap(
            float(GetParagraphIndent(GetParagraphIndex_FromBasicIndex(First))), Left));
        // The line's box reaches as far left as the continued arc: the line goes back by what
        // the arc alone adds.
        Back.push_back(S ? std::max(0.0, S->Pos().x() - Left -
                                             std::max(double(L.Bounds.Layout.left()),
                                                      S->Pos().x() - S->LeftWidth()))
                         : 0.0);
    }
    // Back is how far the arc reaches past the line's own left edge: symbol at x 10, LeftWidth 7,
    // Left 5, bounds left 2 gives 10 - 5 - max(2, 3) = 2.
    std::vector<TGPPointF> Offsets =
        nuo4::SingleLineToSinglePage(LineInfoArray, Gaps, Nuo4DocOptions().Param_Paper.MarginLeft);
    // The line's bounds shift with its offset so they stay matched to the symbols once these are
    // moved.
    for (size_t L = 0; L < Offsets.size() && L < Back.size(); ++L)
        if (Back[L] > 0) {
            Offsets[L].rx() -= Back[L];
            LineInfoArray[L].Bounds.MyOffset(-Back[L], 0);
        }
    return Offsets;
}

// Applies the offsets at once; the page moves are then a separate step.
void TNuo4SimpleBuffer::SingleLineToSinglePage() {
    const std::vector<TGPPointF> Offsets = SingleLineToSinglePage_Offsets();
    for (size_t I = 0; I < LineInfoArray.size(); ++I)
        Basic_OffsetSymbols(LineInfoArray[I].BasicIndexRange, Offsets[I]);
}

// Offsets and page moves are indexed by line; a size mismatch or lines that do not rise separately
// falls back to the two-pass path.
void TNuo4SimpleBuffer::MoveLinesOntoPages(const std::vector<TGPPointF>& ALineOffsets,
                                           const std::vector<double>& APageMoves) {
    const size_t Lines = LineInfoArray.size();
    // Lines over rising, separate ranges: each symbol is moved onto the endless page and then
    // onto its own page in one visit, by the same two additions as in two passes.
    const bool bSeparate = ALineOffsets.size() == Lines && APageMoves.size() == Lines &&
                           Nuo4LinesRiseSeparately(LineInfoArray);
    // Two passes: every line by its offset, then each nonzero page move through
    // Basic_OffsetYSymbols by line index.
    if (!bSeparate) {
        for (size_t L = 0; L < Lines && L < ALineOffsets.size(); ++L)
            Basic_OffsetSymbols(LineInfoArray[L].BasicIndexRange, ALineOffsets[L]);
        for (size_t L = 0; L < APageMoves.size(); ++L)
            if (APageMoves[L] != 0) Basic_OffsetYSymbols(int32_t(L), APageMoves[L]);
        return;
    }
    for (size_t L = 0; L < Lines; ++L) {
        const TKoRange R = LineInfoArray[L].BasicIndexRange;
        if (!R.IsNonEmpty()) continue;
        const TGPPointF D = ALineOffsets[L];
        const double Dy = APageMoves[L];
        for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I) {
            Basic_PrefetchOwnAhead(I);
            TNuo4Symbol* S = Basic_GetSymbol(I);
            if (!S) continue;
            // Adding D and then Dy separately, not their sum, keeps the positions equal to those
            // of the two-pass path.
            S->SetPos(S->Pos() + D);
            if (Dy != 0) S->SetPos(S->Pos() + TGPPointF(0, Dy));
        }
    }
}

}  // namespace nuo4
