/*
 * Places each line of a single row vertically and then moves it onto the page, working from arrays
 * indexed by basic symbol. LineInfoArray_GetBaselineY reads the Bounds that
 * LineInfoArray_GetBounds fills, and SingleLineToSinglePage reads those Bounds and the BaselineY,
 * so the three must run in that order.
 */
#include "layout/layout_vertical.h"

#include <algorithm>

#include "layout/layout_paragraphs.h"

namespace nuo4 {

void GrowVertExtent(double& ATop, double& ABottom, const TGPRectF& AOwnBox) {
    if (RectIsEmpty(AOwnBox)) return;
    ATop = std::min(ATop, AOwnBox.top());
    ABottom = std::max(ABottom, AOwnBox.bottom());
}

void LineInfo_SetVertOffsets(TrecNuo4LineInfoItem& ALine, double ATop, double ABottom,
                             double AGapScoreLyric, bool bRelToBaseline) {
    ALine.VertOffset_BasicSymbol_Top = static_cast<float>(ATop);
    ALine.VertOffset_BasicSymbol_Bottom = static_cast<float>(ABottom);
    // When not relative to the baseline, the lyric gap is added to the line's lowest bottom: a gap
    // of 3 and a bottom of 5 give 8.
    ALine.VertOffset_FirstLyricLine =
        static_cast<float>(bRelToBaseline ? AGapScoreLyric : AGapScoreLyric + ABottom);
}

void LineInfoArray_GetVertOffsets(TNuo4LineInfoArray& ALines,
                                  const std::vector<TGPRectF>& AOwnBoxes, double AGapScoreLyric,
                                  bool bRelToBaseline) {
    const int32_t N = static_cast<int32_t>(AOwnBoxes.size());
    for (auto& L : ALines) {
        double Top = 0, Bottom = 0;
        // Both range ends are taken in; an index outside the box array is skipped, so that symbol
        // adds nothing to the extent.
        for (int32_t I = L.BasicIndexRange.StartIndex; I <= L.BasicIndexRange.EndIndex(); ++I)
            if (I >= 0 && I < N) GrowVertExtent(Top, Bottom, AOwnBoxes[I]);
        LineInfo_SetVertOffsets(L, Top, Bottom, AGapScoreLyric, bRelToBaseline);
    }
}

void LineInfoArray_GetBounds(TNuo4LineInfoArray& ALines,
                             const std::vector<TrecNuo4CalcInfo_BoundsInfo>& ATotalBoxesAtPos) {
    const int32_t N = static_cast<int32_t>(ATotalBoxesAtPos.size());
    for (auto& L : ALines) {
        // Cleared first so that bounds from an earlier layout do not carry over into the union.
        L.Bounds.SetToEmpty();
        for (int32_t I = L.BasicIndexRange.StartIndex; I <= L.BasicIndexRange.EndIndex(); ++I)
            if (I >= 0 && I < N) L.Bounds.MyUnion(ATotalBoxesAtPos[I]);
    }
}

double GetGapAboveLine(const TNuo4LineInfoArray& ALines, const TNuo4ParagraphInfoArray& AParas,
                       int32_t ALine, double AG) {
    if (ALine <= 0 || ALine >= static_cast<int32_t>(ALines.size())) return 0;
    const auto& Prev = ALines[ALine - 1];
    // Checked before the paragraph case, so a line that closes its paragraph next to an empty line
    // still gets half the gap.
    if (ALines[ALine].IsEmpty() || Prev.IsEmpty()) return AG / 2;
    if (Prev.bWithReturn) {
        const int32_t P = ParagraphIndexOfLine(AParas, ALine - 1);
        // If the paragraph is not found, the plain AG below is used.
        if (P >= 0) return AG * AParas[P].Options.ParagraphGapCoef;
    }
    return AG;
}

void LineInfoArray_GetBaselineY(TNuo4LineInfoArray& ALines, const TNuo4ParagraphInfoArray& AParas,
                                double AFirstLineTop_Min, double AG) {
    for (size_t I = 0; I < ALines.size(); ++I) {
        auto& L = ALines[I];
        if (I == 0) {
            // A minimum top of 10 and a layout top of -6 give a baseline of 16, which puts the
            // box's top at 10.
            L.BaselineY = static_cast<float>(AFirstLineTop_Min - L.Bounds.Layout.top());
            continue;
        }
        const auto& Prev = ALines[I - 1];
        const double Gap = GetGapAboveLine(ALines, AParas, static_cast<int32_t>(I), AG);
        // Layout boxes lie relative to the reference line. For example, a bottom of 4 and a
        // baseline of 16 on the line above, a gap of 8 and a top of -6 here give 34.
        L.BaselineY = static_cast<float>(Prev.Bounds.Layout.bottom() + Prev.BaselineY + Gap -
                                         L.Bounds.Layout.top());
    }
}

std::vector<TGPPointF> SingleLineToSinglePage(TNuo4LineInfoArray& ALines,
                                              const std::vector<double>& AIndentGaps,
                                              double AMarginLeft) {
    std::vector<TGPPointF> Offsets;
    for (size_t I = 0; I < ALines.size(); ++I) {
        auto& L = ALines[I];
        // Lines past the end of AIndentGaps get no indent.
        const double Gap = I < AIndentGaps.size() ? AIndentGaps[I] : 0;
        const TGPPointF D(AMarginLeft + Gap - L.Bounds.Layout.left(), L.BaselineY);
        L.Bounds.MyOffset(D);
        Offsets.push_back(D);
    }
    return Offsets;
}

}  // namespace nuo4
