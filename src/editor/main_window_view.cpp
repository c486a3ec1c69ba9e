// The main window's redraw cycle, edit modes, tabs, score view events and keys.
#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <cmath>

#include <QTextCursor>
#include "edit/edit_arc_drag.h"
#include "edit/edit_attach_drag.h"
#include "edit/edit_lyrics.h"
#include "editor/caret_view.h"
#include "editor/edit_state_check.h"

#include "editor/main_window.h"
#include "editor/status_texts.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_hit_test.h"
#include "layout/draw_document.h"
#include "render/music_font.h"

namespace nuo4 {

// ---- Redraw ---------------------------------------------------------------------------------

void TFormNuo4Main::SetCompiled(bool AValue) {
    // Keeps the syntax highlight menu check in step with the editor's compiled state.
    ABCSynRichEdit->SetCompiled(AValue);
    if (QAction* A = Action("mnuSyntaxHighlight")) A->setChecked(AValue);
}

void TFormNuo4Main::Redraw(bool bScrollToCaretVisible) {
    // The compiled state is on exactly when the score tab is not the current tab.
    DoRedraw(!ScoreTabShown(), bScrollToCaretVisible);
}

void TFormNuo4Main::DoRedraw(bool bCompiled, bool bScrollToCaretVisible) {
    SetCompiled(bCompiled);
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    const QSizeF PageSize(P.Width, P.Height);
    // The page size is compared with a 0.01 tolerance, so only a real paper change resets the
    // geometry and the margin checks. A width of 210 against a last width of 210.005 changes
    // nothing.
    if (std::abs(PageSize.width() - FLastPageSize.width()) > 0.01 ||
        std::abs(PageSize.height() - FLastPageSize.height()) > 0.01) {
        FLastPageSize = PageSize;
        ScorePanel->Geometry().Params.PageSize = PageSize;
        UpdateAuxInfoChecks();  // the margin marker follows the paper
    }
    Redraw_Fast(bScrollToCaretVisible);
    UpdateTotalsStatus();
    UpdateJustifyButton();
}

void TFormNuo4Main::Redraw_Fast(bool bScrollToCaretVisible) {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return;
    // The internal status is checked before the geometry and caret are computed from the buffer.
    Nuo4CheckInternalStatus(*B);
    // The page count is at least 1, so a buffer with no page info still lays out one page.
    ScorePanel->Geometry().Params.PageCount =
        std::max<int32_t>(1, int32_t(B->PageInfoArray.size()));
    // The calculated info comes from the panel's size and is needed before the caret's point and
    // size are set.
    ScorePanel->Geometry().GetCalcInfo(ScorePanel->size());
    const TrecNuo4PanelCaret Caret = Nuo4PanelCaretOf(*B);
    ScorePanel->SetCaretPos_PtAndSize(Caret);
    // The caret is shown only in standard and layout modes.
    ScorePanel->SetShowCaret(FEditMode == emStandard || FEditMode == emLayout);
    if (bScrollToCaretVisible) ScorePanel->ScrollToCaretVisible();
    ScorePanel->Redraw(0, ScorePanel->Geometry().Params.PageSize);
    UpdateCaretStatus();
}

void TFormNuo4Main::UpdateOverlay() {
    ScorePanel->UpdateScreen();
}

void TFormNuo4Main::UpdateCaretStatus() {
    SetStatus(3, Nuo4StatusText_Caret(GetSimpleBuffer()));
}

void TFormNuo4Main::UpdateTotalsStatus() {
    SetStatus(4, Nuo4StatusText_Totals(GetSimpleBuffer()));
}

void TFormNuo4Main::UpdateScaleStatus() {
    SetStatus(2, Nuo4StatusText_Scale(ScorePanel->GetViewScale()));
    TNuo4ViewScaleLevel L;
    const bool bLevel = ScorePanel->GetViewScaleLevel(L);
    // Every scale action is unchecked first. Then, only when the current scale matches a level,
    // the action at that level's index is checked, so the level enum's order must match the
    // group's action order.
    for (QAction* A : FScaleGroup->actions()) A->setChecked(false);
    if (bLevel) FScaleGroup->actions()[L]->setChecked(true);
}

void TFormNuo4Main::ShowMessage(const QString& AText) {
    // When a sink is set, it takes every message in place of the box.
    if (MessageSink) return MessageSink(AText);
    QMessageBox::information(this, QStringLiteral("Nuo4"), AText);
}

// ---- Modes ----------------------------------------------------------------------------------

void TFormNuo4Main::SetEditMode(TNuo4EditMode AValue) {
    // Any mode request ends per-symbol adjusting, even a request for the current mode, which then
    // only refreshes the mode UI.
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (B && B->InternalStatus.WithinSymbolEditStatusInfo.bEnable) {
        B->InternalStatus.WithinSymbolEditStatusInfo.SetToDefault();
        Redraw_Fast(false);
    }
    if (AValue == FEditMode) {
        UpdateModeUI();
        return;
    }
    // The status change is given both the old and the new mode, so it runs before FEditMode is
    // replaced. It also gets the page at the view's centre.
    if (B)
        Nuo4ChangeEditModeStatus(*B, FEditMode, AValue,
                                 ScorePanel->Geometry().PageIndexAtViewCentre());
    FEditMode = AValue;
    Redraw_Fast(false);
    UpdateModeUI();
}

void TFormNuo4Main::UpdateModeUI() {
    // The mode's value indexes both the mode group's actions and the floating pages. The six
    // toolbars map to standard, standard, extend, extend, page and layout, and layout also shows
    // the second layout toolbar. Updates are off while they change, so the window is not repainted
    // between visibility changes.
    FModeGroup->actions()[FEditMode]->setChecked(true);
    setUpdatesEnabled(false);
    const bool bShow[6] = {FEditMode == emStandard, FEditMode == emStandard, FEditMode == emExtend,
                           FEditMode == emExtend,   FEditMode == emPage,     FEditMode == emLayout};
    for (int I = 0; I < 6; ++I) FToolBars[I]->setVisible(bShow[I]);
    FToolBarLayout2->setVisible(FEditMode == emLayout);
    setUpdatesEnabled(true);
    FFloatPages->setCurrentIndex(FEditMode);
    SetStatus(0, Nuo4EditModeName(FEditMode));
}

// ---- Tabs -----------------------------------------------------------------------------------

bool TFormNuo4Main::ScoreTabShown() const {
    return FTabs->currentIndex() == 0;
}
void TFormNuo4Main::ShowScoreTab() {
    // Text edits are flushed before leaving the text. When the text view is not a tab, the index
    // may already be 0, and QTabWidget signals nothing on an unchanged index, so focus is given to
    // the score here.
    FlushTextEdits();
    FTabs->setCurrentIndex(0);
    if (FTextViewPlace != tvpTab) ScorePanel->MySetFocus();
}
void TFormNuo4Main::ShowTextTab() {
    // When the text view is not a tab, it only takes focus.
    if (FTextViewPlace != tvpTab) return ABCSynRichEdit->setFocus(Qt::OtherFocusReason);
    FTabs->setCurrentIndex(1);
}

void TFormNuo4Main::OnTabChanged(int AIndex) {
    if (AIndex == 0) {
        // Leaving the text: what was typed there becomes an undo step of the score.
        DoRedraw(false, false);
        RecordTextTabEdits();
        ScorePanel->MySetFocus();
    } else {
        // On the text tab, the score is redrawn in the compiled state.
        DoRedraw(true, false);
        ABCSynRichEdit->setFocus();
    }
}

void TFormNuo4Main::RecordTextTabEdits() {
    if (!FUndoRedoBuffer) return;
    const TrecNuo4UndoRedoItem* Cur = FUndoRedoBuffer->GetItem();
    // A snapshot is taken only when the ring has no current item or the text differs from it, so
    // switching tabs without typing adds no undo step.
    if (!Cur || Cur->ABCText != ABCSynRichEdit->GetABCText()) PutUndoSnapshot();
}

// ---- Undo ------------------------------------------------------------------------------------

void TFormNuo4Main::PutUndoSnapshot() {
    if (!FUndoRedoBuffer) return;
    TrecNuo4UndoRedoItem I;
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    // Without a buffer, a default selection and highlight are stored.
    I.Initialize(ABCSynRichEdit->GetABCTextShared(),
                 B ? B->InternalStatus.Selection : TrecNuo4Selection(),
                 B ? B->InternalStatus.Highlight : TrecNuo4Highlight());
    FUndoRedoBuffer->PutItem(I);
}

void TFormNuo4Main::ResetUndoRing() {
    // The ring holds 30 items, and its callback restores the item undone or redone. It is cleared
    // and given an initial snapshot, so the first edit has a state to undo back to.
    FUndoRedoBuffer = std::make_unique<TNuo4UndoRedoBuffer>(
        30, [this](TNuo4UndoRedoBuffer*, const TrecNuo4UndoRedoItem* I) { RestoreSnapshot(I); });
    FUndoRedoBuffer->Clear();
    PutUndoSnapshot();
}

void TFormNuo4Main::RestoreSnapshot(const TrecNuo4UndoRedoItem* AItem) {
    if (!AItem) return;
    // Through one edit block of the control: its own history stays, the modified flag is ours.
    ABCSynRichEdit->ReplaceAllText(AItem->ABCText.Get());
    CheckModifiedAgainstSaved();
    DoRedraw(!ScoreTabShown(), false);
    if (TNuo4SimpleBuffer* B = GetSimpleBuffer()) {
        // Only the current mode's state is restored: the selection in standard mode and the
        // highlight in extend mode. The other modes keep what they have. The final fast redraw
        // draws the restored state.
        if (FEditMode == emStandard)
            B->InternalStatus.Selection = AItem->Selection;
        else if (FEditMode == emExtend)
            B->InternalStatus.Highlight = AItem->Highlight;
    }
    Redraw_Fast(false);
}

void TFormNuo4Main::Undo() {
    // In the text tab, the text document's own undo is used, and the score is redrawn only when
    // compiled. In the score tab, the snapshot ring is used.
    if (!ScoreTabShown()) {
        ABCSynRichEdit->document()->undo();
        if (GetCompiled()) DoRedraw(true, false);
        return;
    }
    if (FUndoRedoBuffer) FUndoRedoBuffer->Undo();
}

void TFormNuo4Main::Redo() {
    if (!ScoreTabShown()) {
        ABCSynRichEdit->document()->redo();
        if (GetCompiled()) DoRedraw(true, false);
        return;
    }
    if (FUndoRedoBuffer) FUndoRedoBuffer->Redo();
}

bool TFormNuo4Main::ReplaceText(const TNuo4ABCTextReplaceItems& AItems) {
    return ABCSynRichEdit->ReplaceText(AItems);
}

// ---- Score view events -------------------------------------------------------------------------

void TFormNuo4Main::ScorePanelEventHandler(TrecNuo4ScorePanelEventInfo& I) {
    // Any event type not listed is handed to DrawLayer.
    switch (I.aType) {
        case spetTransformChanged:
            UpdateScaleStatus();
            UpdatePlayingNoteIndicator();
            break;
        case spetPaintBoxMouseMove:
            OnScorePanelEvent_PaintBoxMouseMove(I);
            break;
        case spetPaintBoxMouseDown:
            OnScorePanelEvent_PaintBoxMouseDown(I);
            break;
        case spetPaintBoxMouseUp:
            OnScorePanelEvent_PaintBoxMouseUp(I);
            break;
        case spetPaintBoxMouseDblClick:
            OnScorePanelEvent_PaintBoxDblClick(I);
            break;
        case spetBeforeDraw:
            OnScorePanelEvent_BeforeDraw();
            break;
        default:
            DrawLayer(I);
            break;
    }
}

void TFormNuo4Main::OnScorePanelEvent_BeforeDraw() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return;
    const TNuo4ScoreViewGeometry& G = ScorePanel->Geometry();
    // The page rects and visible rect are stored in the buffer before drawing. ViewPortArea and
    // ScoreArea both receive the visible view rect.
    B->PageRectArray_View = G.CalcInfo.PageRectArray;
    B->ViewPortArea = G.VisibleViewRect();
    B->ScoreArea = G.VisibleViewRect();
}

void TFormNuo4Main::DrawLayer(const TrecNuo4ScorePanelEventInfo& I) {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return;
    if (I.aType == spetRequestSelectionRectArray) {
        // In page mode, the selection rects are left untouched.
        if (I.SelectionRects && FEditMode != emPage) *I.SelectionRects = Nuo4SelectionRectsOf(*B);
        return;
    }
    // Without a graphics surface, nothing is drawn, and the destination surface is left as it was.
    if (!I.Graphics) return;
    TKoGraphics& G = *I.Graphics;
    // The overlay is drawn on every paint, which may come while another drawing (a print)
    // holds the surface: that one is given back afterwards.
    TKoGraphics* const Outer = GetDestGraphics();
    SetDestGraphics(&G);
    // Each page's layers are drawn with the surface at that page's corner.
    auto ForEachVisiblePage = [&](auto AFn) {
        const QRectF Visible = ScorePanel->Geometry().VisibleViewRect();
        for (int32_t P = 0; P < int32_t(B->PageRectArray_View.size()); ++P) {
            const QRectF& R = B->PageRectArray_View[P];
            if (!R.intersects(Visible)) continue;
            // Each visible page is translated to its corner and then translated back, so the next
            // page starts from the same origin. A page at (0, 300) is drawn after a translate of
            // (0, 300) and followed by one of (0, -300). Pages that do not meet the visible rect
            // are skipped.
            G.TranslateTransform(R.left(), R.top());
            AFn(P);
            G.TranslateTransform(-R.left(), -R.top());
        }
    };
    switch (I.aType) {
        case spetRequestDrawForeGround: {
            const QRectF Visible = ScorePanel->Geometry().VisibleViewRect();
            const TrecNuo4AuxInfoSettings& A = Nuo4AuxInfoSettings();
            // Pages outside the view are not drawn at all.
            ForEachVisiblePage([&](int32_t P) {
                (void)Visible;
                Draw_AllSymbols_Page(*B, G, odDisplay, P, A.bShowBarNumber, A.bShowLineNumber,
                                     A.bShowPageNumber, false, nullptr);
            });
            break;
        }
        case spetRequestDrawHighlight:
            // The highlight is drawn once in view coordinates, without a per-page translation.
            Nuo4DrawHighlight(*B, G);
            break;
        case spetRequestDrawHighlightSymbolIndicator:
            ForEachVisiblePage([&](int32_t P) { DrawHighlightSymbolIndicator(*B, G, P); });
            break;
        case spetRequestDrawAWCoefLockedIndicator:
            ForEachVisiblePage([&](int32_t P) { DrawAWCoefLockedIndicator(*B, G, P); });
            break;
        case spetRequestDrawPageBreakMarker:
            ForEachVisiblePage([&](int32_t P) { DrawPageBreakMarker(*B, G, P); });
            break;
        case spetRequestDrawWithinSymbolEditStatusIndicator:
            ForEachVisiblePage([&](int32_t P) { DrawWithinSymbolEditStatusIndicator(*B, G, P); });
            break;
        default:
            break;
    }
    // The surface that was the destination before this paint is restored.
    SetDestGraphics(Outer);
}

void TFormNuo4Main::OnScorePanelEvent_PaintBoxMouseMove(const TrecNuo4ScorePanelEventInfo& I) {
    // Moves are ignored until the window has first been activated.
    if (!bFirstActivated) return;
    // Only the status bar changes: the score is not drawn again for a mouse move.
    const TNuo4ScoreViewGeometry& G = ScorePanel->Geometry();
    const QPoint D(I.X, I.Y);
    const QPointF V = G.DevicePosToViewPos(D);
    const TrecNuo4PagePos P = G.ViewPosToPagePos(V);
    // The pointer position goes from device to view to page coordinates. Slot 6 shows the position
    // and slot 5 shows the symbol under the pointer, or -1 when there is no buffer.
    SetStatus(6, Nuo4StatusText_Pointer(P.PosAtPage, V, D));
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    const int32_t Hit = B ? Nuo4BasicIndexAtPagePos(*B, P.PageIndex, P.PosAtPage) : -1;
    SetStatus(5, Nuo4StatusText_Symbol(B, Hit));
    // The line labels in the margin and the red marks explain themselves in a tool tip.
    QString Tip;
    if (B && P.IsValid() && P.PageIndex < int32_t(B->PageInfoArray.size())) {
        // Left of the layout area, the pointer matches a line label whose middle is at BaselineY -
        // 2 mm, within 4 mm either way. For a baseline at 50, a pointer y from 44 to 52 matches.
        // When lines overlap, the later line wins.
        if (P.PosAtPage.x() < Nuo4DocOptions().Param_Paper.GetLayoutLeft()) {
            const TKoRange Lines = B->PageInfoArray[size_t(P.PageIndex)].LineIndexRange;
            const double Half = 4;  // millimetres about the label's middle
            for (int32_t L = Lines.StartIndex; Lines.IsNonEmpty() && L <= Lines.EndIndex(); ++L)
                if (std::abs(B->LineInfoArray[size_t(L)].BaselineY - Half / 2 - P.PosAtPage.y()) <=
                    Half)
                    Tip = Nuo4LineLabelHelp(*B, L);
        } else {
            Tip = Nuo4RuleMarkHelp(*B, Hit);
        }
    }
    // The tool tip is set only when it changes.
    if (ScorePanel->PaintBox()->toolTip() != Tip) ScorePanel->PaintBox()->setToolTip(Tip);
    // Standard mode, button down: the caret end follows the pointer, the start stays.
    if (B && FEditMode == emStandard && (I.Buttons & Qt::LeftButton) && ScorePanel->MouseIsDown() &&
        P.IsValid()) {
        TrecNuo4CaretPos_Index C;
        TrecNuo4Selection& S = B->InternalStatus.Selection;
        // The caret end changes, and the view is redrawn, only when the pointer maps to a caret
        // position different from the current end. The remembered column X is cleared to -1.
        if (PagePosToCaretPos(*B, P.PageIndex, P.PosAtPage, C) && !(C == S.CaretPos_End)) {
            S.CaretPos_End = C;
            Nuo4EditorEditState().RememberedCaretColumnX = -1;
            Redraw_Fast(false);
        }
    }
}

void TFormNuo4Main::OnScorePanelEvent_PaintBoxMouseDown(const TrecNuo4ScorePanelEventInfo& I) {
    if (I.Button != Qt::LeftButton) return;
    const TrecNuo4PagePos P = ScorePanel->Geometry().DevicePosToPagePos(QPoint(I.X, I.Y));
    if (!P.IsValid()) return;
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    // This applies only in layout mode, with no modifier held and no per-symbol adjusting.
    if (B && FEditMode == emLayout &&
        !(I.Shift &
          (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !WithinSymbolEdit_GetEnable(*B)) {
        // Layout mode: an attachment under the pointer is taken for the nudging keys, with the
        // caret hidden; elsewhere the caret is placed as in standard mode.
        const TrecNuo4BufferPos Hit = PagePosToBufferPos(*B, P.PageIndex, P.PosAtPage);
        if (Hit.AttachIndex >= 0) {
            Highlight_SetToAttach(*B, Hit.AttachIndex);
            Redraw_Fast(false);
            // The caret is hidden after Redraw_Fast, because that redraw turns the caret on in
            // layout mode.
            ScorePanel->SetShowCaret(false);
            return;
        }
        // With no attachment hit, the highlight is cleared and the click places the caret below.
        Highlight_Clear(*B);
    }
    FlushTextEdits();
    // The buffer is read afresh after the flush, and the clicked basic index is stored from it.
    if (TNuo4SimpleBuffer* Now = GetSimpleBuffer())
        FClickedBasicIndex = Nuo4BasicIndexAtPagePos(*Now, P.PageIndex, P.PosAtPage);
    // Shift extends the selection instead of moving the caret.
    Nuo4ExecuteClick(*this, P, (I.Shift & Qt::ShiftModifier) != 0);
    // Beside the score, the clicked symbol's text is selected.
    SelectTextOfClickedSymbol();
    // Dragging starts only in extend and page modes, after the click has set the highlight.
    if (FEditMode == emExtend || FEditMode == emPage) StartSymbolDrag(I);
}

void TFormNuo4Main::StartSymbolDrag(const TrecNuo4ScorePanelEventInfo& I) {
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return;
    const TNuo4ScoreViewGeometry& G = ScorePanel->Geometry();
    TrecNuo4DragInfo_MouseDown D;
    D.MousePos = QPoint(I.X, I.Y);
    // The click has just highlighted what lies under the pointer.
    const TrecNuo4Highlight& H = B->InternalStatus.Highlight;
    TNuo4Symbol* S = Highlight_GetSymbol(*B);
    // Only an attachment or page highlight fills in the symbol. Any other highlight starts a drag
    // with a default info.
    if (S && (H.IsAttach() || H.IsPage())) {
        D.SymbolBufferIndex = Highlight_GetSymbolBufferIndex(H);
        const int32_t Page = GetPageIndexFromSymbolBufferIndex(*B, D.SymbolBufferIndex);
        D.SymbolRect = G.PageRectToDeviceRect(Page, S->BoundsWithPos());
        if (H.IsPage()) {
            D.Kind = dskPage;
        } else {
            const int32_t A = H.AttachIndex;
            // Lyrics, slurs and the line-bound attachments each get their own drag kind; every
            // other attachment is a plain attach drag.
            D.Kind =
                B->Attach_IsLyric(A) ? dskLyric
                : (B->Attach_IsArc(A) || B->Attach_IsAttachArc(A) || B->Attach_IsAttachFangZi(A) ||
                   B->Attach_IsAttachDynamic(A) || B->Attach_IsAttachBrace(A))
                    ? dskLineAttach
                    : dskAttach;
            D.BasicIndexAttachTo = B->Attach_GetBasicIndex(A);
            // The attach line runs from the symbol to its owner in device coordinates. A missing
            // owner sets the owner index to -1 and draws no line.
            if (const TNuo4Symbol* Owner = B->Basic_GetSymbol(D.BasicIndexAttachTo)) {
                D.AttachLine.Pt_from = G.PagePosToDevicePos({Page, S->Pos()});
                D.AttachLine.Pt_To = G.PagePosToDevicePos({Page, Owner->Pos()});
            } else {
                D.BasicIndexAttachTo = -1;
            }
        }
    }
    ScorePanel->StartDrag(D);
}

void TFormNuo4Main::ShowStatusMessage(const QString& AText) {
    statusBar()->showMessage(AText, 5000);
}

namespace {

// How many notes a lyric dropped ADx millimetres from its place moves: to the note of its line
// nearest to the drop point (negative to the left).
int32_t Nuo4LyricDragNoteOffset(const TNuo4SimpleBuffer& B, int32_t ALyric, double ADx) {
    // The lyric's line is the last line whose range contains the owner. The search starts with the
    // owner itself at distance |ADx|, and a strict < keeps the owner on ties. Notes are counted
    // from just past the lower index up to the higher one. With the owner at x 20, notes at 30 and
    // 40, and ADx 17, the target is 37, the best is the note at 40, and the result is 2.
    const int32_t Owner = B.Attach_GetBasicIndex(ALyric);
    const TNuo4Symbol* O = B.Basic_GetSymbol(Owner);
    if (!O) return 0;
    TKoRange Line = TKoRange::Invalid();
    for (const auto& L : B.LineInfoArray)
        if (L.BasicIndexRange.Contains(Owner)) Line = L.BasicIndexRange;
    if (!Line.IsValid()) return 0;
    const double Target = O->Pos().x() + ADx;
    int32_t Best = Owner;
    double BestDist = std::abs(ADx);
    for (int32_t I = Line.StartIndex; I <= Line.EndIndex(); ++I) {
        if (!B.Basic_IsNote(I)) continue;
        const double D = std::abs(B.Basic_GetSymbol(I)->Pos().x() - Target);
        if (D < BestDist) {
            BestDist = D;
            Best = I;
        }
    }
    int32_t N = 0;
    for (int32_t I = std::min(Owner, Best) + 1; I <= std::max(Owner, Best); ++I)
        if (B.Basic_IsNote(I)) ++N;
    return Best < Owner ? -N : N;
}

}  // namespace

void TFormNuo4Main::OnScorePanelEvent_PaintBoxMouseUp(const TrecNuo4ScorePanelEventInfo& I) {
    // Audition is silenced on every left release, even one without a drag.
    if (I.Button == Qt::LeftButton) SilenceAudition();
    if (I.Button != Qt::LeftButton || !I.DragInfo) return;
    const TrecNuo4DragRequest R = Nuo4DragRequestOf(*I.DragInfo);
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!R.bValid || !B) return;
    const int32_t Index = R.SymbolBufferIndex.BufferInex;
    const bool bPage = R.SymbolBufferIndex.BufferType == sbtPage;
    // Only symbols in the page and attachment buffers are moved by a drag.
    if (!bPage && R.SymbolBufferIndex.BufferType != sbtAttach) return;
    // The whole drag is one edit: one text change, one undo step.
    const double Scale = ScorePanel->Geometry().DeviceScale();
    // The offset is divided by the device scale: at a scale of 4, (40, -8) becomes (10, -2). A
    // scale of 0 or less gives a zero offset here, and the general path below refuses.
    const QPointF Offset = Scale > 0 ? QPointF(R.Offset) / Scale : QPointF();
    if (!bPage && B->Attach_IsArc(Index)) {
        // A slur or tie of the voice: its ends move to other notes; it has no offset to move.
        TrecNuo4EditResult A;
        // An arc is only resized. A move, or a refused resize, shows the hint.
        const bool bResize = R.Action == adaResizeToLeft || R.Action == adaResizeToRight;
        if (!bResize ||
            !CanDragVoiceArcEnd(*B, Index, R.Action == adaResizeToRight, Offset.x(), A) ||
            !Nuo4ApplyEdit(*this, A.Items, nullptr, nullptr, false))
            ShowStatusMessage(QStringLiteral("拖动弧线的两端可以把它移到别的音符上"));
        return;
    }
    if (!bPage && B->Attach_IsLyric(Index)) {
        // A lyric moves by whole notes: to the note nearest to where it was dropped.
        const int32_t Notes = Nuo4LyricDragNoteOffset(*B, Index, Offset.x());
        TrecNuo4EditResult A;
        // A drop that lands on the same note, or any action other than a move, does nothing. A
        // successful move hands the request's highlight to the edit.
        if (Notes == 0 || R.Action != adaMove) return;
        if (!Lyrics_CanMoveLyrics_Highlight(*B, Notes, A) ||
            !Nuo4ApplyEdit(*this, A.Items, nullptr, &A.NewHighlight, false))
            ShowStatusMessage(QStringLiteral("歌词不能移到那里"));
        return;
    }
    TrecNuo4EditResult A;
    // A page symbol is copied when the action is a duplicate and moved otherwise. An attachment is
    // given the action itself.
    const bool bOk =
        Scale > 0 && (bPage ? CanDragPageSymbol(*B, Index, R.Action == adaDuplicate, Offset, A)
                            : CanDragAttachSymbol(*B, Index, R.Action, Offset, A));
    if (!bOk || !Nuo4ApplyEdit(*this, A.Items, nullptr, nullptr, false))
        ShowStatusMessage(QStringLiteral("这个符号不能这样拖动"));
}

void TFormNuo4Main::OnScorePanelEvent_PaintBoxDblClick(const TrecNuo4ScorePanelEventInfo& I) {
    // Only a left double click in standard or extend mode is handled.
    if (I.Button != Qt::LeftButton || (FEditMode != emStandard && FEditMode != emExtend)) return;
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    const TrecNuo4PagePos P = ScorePanel->Geometry().DevicePosToPagePos(QPoint(I.X, I.Y));
    if (!B || !P.IsValid()) return;
    const TrecNuo4BufferPos Hit = PagePosToBufferPos(*B, P.PageIndex, P.PosAtPage);
    TNuo4SimpleBuffer* W = GetSimpleBuffer();
    if (Hit.bAtTitleBlock) {
        // A click in the title block opens the title setup instead.
        Action("mnuSetupTitle")->trigger();
        return;
    }
    TrecNuo4KeyCommand C;
    if (Hit.AttachIndex >= 0 || Hit.BasicIndex >= 0) {
        // The symbol under the pointer is edited as Enter edits the highlight.
        Highlight_Set(*W, Hit.AttachIndex >= 0 ? TrecNuo4Highlight::Attach(Hit.AttachIndex)
                                               : TrecNuo4Highlight::Basic(Hit.BasicIndex));
        Redraw_Fast(false);
        C.Command = ecEditHighlight;
        C.Param = 1;  // a lyric: that one lyric's dialog
        Nuo4ExecuteAttachCommand(*this, *W, C);
        // The edit may have rebuilt the buffer.
        if (TNuo4SimpleBuffer* N = GetSimpleBuffer(); N && FEditMode == emStandard)
            Highlight_Clear(*N);
        return;
    }
    // Empty space under a line: a new verse for the notes there.
    const int32_t Note = GetBasicIndexForAddLyricVerseByDblClick(*B, P.PosAtPage, P.PageIndex);
    if (Note < 0) return;
    Highlight_Set(*W, TrecNuo4Highlight::Basic(Note));
    C.Command = ecLyricVerse;
    const TNuo4EditMode Old = FEditMode;
    // The old mode is restored after the command.
    FEditMode = emExtend;  // the verse starts at the highlighted note
    Nuo4ExecuteAttachCommand(*this, *W, C);
    FEditMode = Old;
    if (TNuo4SimpleBuffer* N = GetSimpleBuffer(); N && FEditMode == emStandard) Highlight_Clear(*N);
}

void TFormNuo4Main::ABCSynRichEditEventHandler(const TrecNuo4ABCSynRichEditEventInfo& I) {
    // Of the editor's events, only a selection change is handled.
    if (I.aType == asreetSelectionChanged) UpdateTextStatus();
}

void TFormNuo4Main::UpdateTextStatus() {
    const QTextCursor C = ABCSynRichEdit->textCursor();
    const TKoRange S = ABCSynRichEdit->GetSelection();
    SetStatus(7, Nuo4StatusText_Text(C.blockNumber() + 1, C.positionInBlock() + 1, S.StartIndex,
                                     S.Length, ABCSynRichEdit->GetTextLength()));
}

}  // namespace nuo4
