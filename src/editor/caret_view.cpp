/*
 * Turns the document buffer's internal status into drawing data for the score view (caret,
 * selection rectangles, highlight box) and applies a click on a page to that status according to
 * the host's edit mode. The drawing helpers only read InternalStatus, while Nuo4ExecuteClick
 * writes caret, selection, highlight or current page and then asks the host for a fast redraw.
 */
#include "editor/caret_view.h"

#include "layout/buffer_caret.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_hit_test.h"
#include "layout/buffer_selection.h"
#include "layout/draw_document.h"

namespace nuo4 {

TrecNuo4PanelCaret Nuo4PanelCaretOf(const TNuo4SimpleBuffer& B) {
    // The caret is drawn at CaretPos_End, the moving end of the selection, not at its anchor.
    const TrecNuo4CaretPos_PtAndSize C =
        ConvertCaretInfo_IndexToPosAndSize(B, B.InternalStatus.Selection.CaretPos_End);
    TrecNuo4PanelCaret R;
    R.PtLT.PageIndex = C.PageIndex;
    R.PtLT.PosAtPage = C.PtLT;
    R.Height = C.Height;
    return R;
}

std::vector<TrecRectWithinPage> Nuo4SelectionRectsOf(const TNuo4SimpleBuffer& B) {
    std::vector<TrecRectWithinPage> R;
    for (const TrecNuo4SelectionRect& S : GetSelectionRectArray(B, B.InternalStatus.Selection))
        R.push_back({S.PageIndex, S.Rect});
    return R;
}

void Nuo4DrawHighlight(TNuo4SimpleBuffer& B, TKoGraphics& G) {
    const TrecNuo4Highlight& H = B.InternalStatus.Highlight;
    TNuo4Symbol* S = Highlight_GetSymbol(B);
    if (!S) return;
    const int32_t Page = GetPageIndexFromSymbolBufferIndex(B, Highlight_GetSymbolBufferIndex(H));
    // A symbol whose page has no view rectangle is not drawn, so a stale index cannot reach past
    // PageRectArray_View.
    if (Page < 0 || Page >= int32_t(B.PageRectArray_View.size())) return;
    const QRectF R = S->BoundsWithPos().translated(B.PageRectArray_View[Page].topLeft());
    // The bounds grow by 0.3 on each side so the fill covers the symbol's edges.
    G.FillRect(R.adjusted(-0.3, -0.3, 0.3, 0.3), 0x40FF0000u);
}

bool Nuo4ExecuteClick(INuo4EditorHost& H, const TrecNuo4PagePos& APos, bool bShift) {
    TNuo4SimpleBuffer* B = H.GetSimpleBuffer();
    // False means nothing changed and no redraw was asked for: no buffer, an invalid position, or
    // a click that maps to no caret position.
    if (!B || !APos.IsValid()) return false;
    TrecNuo4SimpleBufferInternalStatus& S = B->InternalStatus;
    switch (H.GetEditMode()) {
        case emStandard:
        case emLayout: {
            TrecNuo4CaretPos_Index C;
            if (!PagePosToCaretPos(*B, APos.PageIndex, APos.PosAtPage, C)) return false;
            S.Selection.CaretPos_End = C;
            // With Shift the anchor stays, so the click extends the selection.
            if (!bShift) S.Selection.CaretPos_Start = C;
            Nuo4EditorEditState().RememberedCaretColumnX = -1;
            // A clicked note sounds until the button is released.
            if (H.GetEditMode() == emStandard) {
                const TrecNuo4BufferPos P = PagePosToBufferPos(*B, APos.PageIndex, APos.PosAtPage);
                if (P.BasicIndex >= 0) H.AuditionBasicNote(P.BasicIndex);
            }
            break;
        }
        case emExtend: {
            const TrecNuo4BufferPos P = PagePosToBufferPos(*B, APos.PageIndex, APos.PosAtPage);
            // An attachment wins over the note under the same point; empty space clears the
            // highlight.
            if (P.AttachIndex >= 0)
                Highlight_SetToAttach(*B, P.AttachIndex);
            else if (P.BasicIndex >= 0) {
                Highlight_SetToBasic(*B, P.BasicIndex);
                H.AuditionBasicNote(P.BasicIndex);
            } else
                Highlight_Clear(*B);
            break;
        }
        case emPage: {
            const TrecNuo4BufferPos P = PagePosToBufferPos(*B, APos.PageIndex, APos.PosAtPage);
            // The clicked page becomes current even when no page symbol is hit.
            S.CurrPageIndexForPageMode = APos.PageIndex;
            if (P.PageSymbolIndex >= 0)
                Highlight_SetToPage(*B, P.PageSymbolIndex);
            else
                Highlight_Clear(*B);
            break;
        }
    }
    H.Redraw_Fast(false);
    return true;
}

}  // namespace nuo4
