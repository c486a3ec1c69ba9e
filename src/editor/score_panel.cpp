/*
 * Implements the score view widget: a child paint box, two scroll bars and a corner filler, laid
 * out from FGeom whenever the size, scale or location changes. The score is drawn into an
 * off-screen image only when that image is marked stale. Drawing raises a fixed sequence of events
 * through the one handler given at construction, each with a graphics object already scaled and
 * shifted to the view. A paint copies the damaged part of the image and draws over it the
 * edit-indicator overlay, the blinking caret and the XOR drag feedback, so blinks and drags
 * repaint only small rectangles. Mouse, wheel and key input from the paint box becomes handler
 * events, drag tracking, zoom steps and scrolling.
 */
#include "editor/score_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace nuo4 {

// Names is indexed by the enum value, so a value added to the enum needs its name at the same
// position here, and the bound check uses the last value.
const char* EnumName(TNuo4ScorePanelEventType AValue) {
    static const char* const Names[] = {"spetTransformChanged",
                                        "spetPaintBoxMouseMove",
                                        "spetPaintBoxMouseDown",
                                        "spetPaintBoxMouseUp",
                                        "spetPaintBoxMouseDblClick",
                                        "spetBeforeDraw",
                                        "spetRequestSelectionRectArray",
                                        "spetRequestDrawForeGround",
                                        "spetRequestDrawHighlight",
                                        "spetRequestDrawHighlightSymbolIndicator",
                                        "spetRequestDrawAWCoefLockedIndicator",
                                        "spetRequestDrawPageBreakMarker",
                                        "spetRequestDrawWithinSymbolEditStatusIndicator",
                                        "spetRequestDrawPlayingNote"};
    return AValue <= spetRequestDrawPlayingNote ? Names[AValue] : "?";
}

// The drawing area: shows the off-screen image and the caret, passes the mouse and keys on.
class TKoScorePanel::TPaintBox : public QWidget {
  public:
    explicit TPaintBox(TKoScorePanel* AOwner) : QWidget(AOwner), FOwner(AOwner) {
        // The background is not cleared before painting because PaintBoxPaint covers the whole
        // damaged rectangle with the image or the panel colour; mouse tracking delivers moves with
        // no button held.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // An active input method would swallow the letter keys that enter notes.
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

  protected:
    void paintEvent(QPaintEvent* E) override {
        QPainter P(this);
        FOwner->PaintBoxPaint(P, E->rect());
    }
    void mousePressEvent(QMouseEvent* E) override {
        setFocus(Qt::MouseFocusReason);
        FOwner->PaintBoxMouse(E, spetPaintBoxMouseDown);
    }
    void mouseMoveEvent(QMouseEvent* E) override {
        FOwner->PaintBoxMouse(E, spetPaintBoxMouseMove);
    }
    void mouseReleaseEvent(QMouseEvent* E) override {
        FOwner->PaintBoxMouse(E, spetPaintBoxMouseUp);
    }
    void mouseDoubleClickEvent(QMouseEvent* E) override {
        FOwner->PaintBoxMouse(E, spetPaintBoxMouseDblClick);
    }
    void wheelEvent(QWheelEvent* E) override { FOwner->PaintBoxWheel(E); }
    // Accepting ShortcutOverride makes Qt deliver the key here as a KeyPress instead of firing a
    // shortcut. Esc during a drag is therefore taken at the override and cancels on the following
    // KeyPress, and the key handler is asked with true in the override phase and with false for
    // the real press.
    bool event(QEvent* E) override {
        // The keys the view's handlers take are the view's, not a menu shortcut's.
        // Esc ends a drag before any other use of the key.
        if ((E->type() == QEvent::ShortcutOverride || E->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(E)->key() == Qt::Key_Escape && FOwner->FDrag.Status != dsNone) {
            if (E->type() == QEvent::KeyPress) FOwner->CancelDrag();
            E->accept();
            return true;
        }
        if (E->type() == QEvent::ShortcutOverride && FOwner->FKeyHandler &&
            FOwner->FKeyHandler(static_cast<QKeyEvent*>(E), true)) {
            E->accept();
            return true;
        }
        if (E->type() == QEvent::KeyPress && FOwner->FKeyHandler) {
            QKeyEvent* K = static_cast<QKeyEvent*>(E);
            // Tab is a key of the view in some modes, not a focus move.
            if (FOwner->FKeyHandler(K, false)) {
                E->accept();
                return true;
            }
        }
        // Releases go to the handler with its result ignored and still reach QWidget::event;
        // auto-repeat releases are skipped, so a held key gives one release.
        if (E->type() == QEvent::KeyRelease && FOwner->FKeyHandler &&
            !static_cast<QKeyEvent*>(E)->isAutoRepeat())
            FOwner->FKeyHandler(static_cast<QKeyEvent*>(E), false);
        if (E->type() == QEvent::FocusIn || E->type() == QEvent::FocusOut) {
            // Losing focus hides the caret at once; gaining focus shows it only when the caret is
            // enabled. The rectangle is padded by 2 px to cover the caret's rounding.
            FOwner->FCaretIsShowing = E->type() == QEvent::FocusIn && FOwner->FShowCaret;
            update(FOwner->GetCaretRect_Device().adjusted(-2, -2, 2, 2));
        }
        return QWidget::event(E);
    }

  private:
    TKoScorePanel* FOwner;
};

TKoScorePanel::TKoScorePanel(QWidget* AOwner, TScorePanelEventHandler AHandler)
    : QWidget(AOwner), FScorePanelEvent(std::move(AHandler)) {
    FPaintBox = new TPaintBox(this);
    sbHorz = new QScrollBar(Qt::Horizontal, this);
    sbVert = new QScrollBar(Qt::Vertical, this);
    FCorner = new QWidget(this);
    FCorner->setAutoFillBackground(true);
    FCorner->setBackgroundRole(QPalette::Button);
    // Both bars work over the fixed range 0..Nuo4ScrollBarMax, which GetCalcInfo's positions and
    // page sizes are expressed in.
    for (QScrollBar* S : {sbHorz, sbVert}) {
        S->setRange(0, Nuo4ScrollBarMax);
        S->setSingleStep(50);
    }
    // The vertical bar's natural width is used as the thickness of both bars and the corner.
    FGeom.Params.ScrollBarExtent = sbVert->sizeHint().width();
    connect(sbHorz, &QScrollBar::valueChanged, this,
            [this](int V) { OnScroll(Qt::Horizontal, V); });
    connect(sbVert, &QScrollBar::valueChanged, this, [this](int V) { OnScroll(Qt::Vertical, V); });
    // The caret toggles every 400 ms, so a full on/off cycle takes 800 ms.
    Timer_Caret.setInterval(400);
    connect(&Timer_Caret, &QTimer::timeout, this, &TKoScorePanel::OnCaretTimer);
    Timer_Caret.start();
    // Focusing the panel passes focus to the paint box, the widget that receives the keys.
    setFocusProxy(FPaintBox);
}

void TKoScorePanel::resizeEvent(QResizeEvent*) {
    GetCalcInfoAndUpdateHMI();
    InvalidateImage();
}

void TKoScorePanel::SetFixedColumnCount(int32_t ACount) {
    FGeom.Params.FixedColumnCount = ACount;
}

// A count of zero or less and an invalid size keep the previous values, so Redraw(0, QSizeF())
// only lays out and redraws.
void TKoScorePanel::Redraw(int32_t APagesCount, QSizeF APageSize) {
    if (APagesCount > 0) FGeom.Params.PageCount = APagesCount;
    if (APageSize.isValid()) FGeom.Params.PageSize = APageSize;
    GetCalcInfoAndUpdateHMI();
    InvalidateImage();
}

// FGeom.GetCalcInfo derives the paint box size, bar visibility, page steps and positions from the
// widget size; the bars lie along the bottom and right edges, each as long as the paint box.
void TKoScorePanel::GetCalcInfoAndUpdateHMI() {
    const TrecNuo4GraphicsTransformInfo Old = FGeom.Transform;
    FGeom.GetCalcInfo(size());
    const TrecCalcInfo_ScrollBarAndPaintBox& C = FGeom.CalcInfo;
    const int Bar = FGeom.Params.ScrollBarExtent;
    FPaintBox->setGeometry(0, 0, C.PaintBoxSize_Pixel.width(), C.PaintBoxSize_Pixel.height());
    // FUpdatingBars makes OnScroll ignore the valueChanged signals the setters below emit; without
    // it every relayout would feed the bar positions back into FGeom.ScrollBarScroll.
    FUpdatingBars = true;
    sbHorz->setVisible(C.bScrollBarVisible_Horz);
    sbVert->setVisible(C.bScrollBarVisible_Vert);
    sbHorz->setGeometry(0, height() - Bar, C.PaintBoxSize_Pixel.width(), Bar);
    sbVert->setGeometry(width() - Bar, 0, Bar, C.PaintBoxSize_Pixel.height());
    sbHorz->setPageStep(C.ScrollBarPageSize_Horz);
    // The maximum is the range minus the page step, so value plus page never passes
    // Nuo4ScrollBarMax: a page step of a quarter of the range leaves a maximum of three quarters.
    sbHorz->setMaximum(Nuo4ScrollBarMax - C.ScrollBarPageSize_Horz);
    sbHorz->setValue(C.ScrollBarPosition_Horz);
    sbVert->setPageStep(C.ScrollBarPageSize_Vert);
    sbVert->setMaximum(Nuo4ScrollBarMax - C.ScrollBarPageSize_Vert);
    sbVert->setValue(C.ScrollBarPosition_Vert);
    FUpdatingBars = false;
    const bool bCorner = C.bScrollBarVisible_Horz && C.bScrollBarVisible_Vert;
    FCorner->setVisible(bCorner);
    if (bCorner) FCorner->setGeometry(width() - Bar, height() - Bar, Bar, Bar);
    // TransformChanged is raised only when GetCalcInfo left a transform different from the one
    // before.
    if (!(Old == FGeom.Transform)) RaiseTransformChanged();
}

void TKoScorePanel::RaiseTransformChanged() {
    TrecNuo4ScorePanelEventInfo I;
    I.aType = spetTransformChanged;
    if (FScorePanelEvent) FScorePanelEvent(I);
}

void TKoScorePanel::OnScroll(Qt::Orientation AOrientation, int AValue) {
    if (FUpdatingBars) return;
    FGeom.ScrollBarScroll(AOrientation, AValue);
    RaiseTransformChanged();
    InvalidateImage();
}

void TKoScorePanel::SetViewScale(double AScale) {
    // Example: 20 becomes 10 and 0.01 becomes 0.05; a request within 1e-9 of the present scale
    // does nothing.
    AScale = std::clamp(AScale, 0.05, 10.0);
    if (std::abs(AScale - FGeom.Transform.Scale) < 1e-9) return;
    // The view point at the top-left stays where it is.
    FGeom.Transform.Scale = AScale;
    GetCalcInfoAndUpdateHMI();
    RaiseTransformChanged();
    InvalidateImage();
}

void TKoScorePanel::StepViewScale(int ADelta) {
    const double S = GetViewScale();
    int Level = -1;
    if (ADelta > 0) {
        for (int I = 0; I < Nuo4ViewScaleLevelCount && Level < 0; ++I)
            if (Nuo4ViewScaleOfLevel(TNuo4ViewScaleLevel(I)) > S + 0.01) Level = I;
    } else {
        for (int I = Nuo4ViewScaleLevelCount - 1; I >= 0 && Level < 0; --I)
            if (Nuo4ViewScaleOfLevel(TNuo4ViewScaleLevel(I)) < S - 0.01) Level = I;
    }
    if (Level >= 0) SetViewScaleLevel(TNuo4ViewScaleLevel(Level));
}

void TKoScorePanel::SetViewLocation(QPointF ALocation) {
    TrecNuo4GraphicsTransformInfo T = FGeom.Transform;
    // Only the location changes; going through SetTransformInfo makes an unchanged location cost
    // nothing.
    T.Location = ALocation;
    SetTransformInfo(T);
}

void TKoScorePanel::SetTransformInfo(const TrecNuo4GraphicsTransformInfo& AInfo) {
    // An equal transform returns before any relayout, event or redraw.
    if (AInfo == FGeom.Transform) return;
    FGeom.Transform = AInfo;
    GetCalcInfoAndUpdateHMI();
    RaiseTransformChanged();
    InvalidateImage();
}

void TKoScorePanel::SetShowMarginMarker(bool AOn, QMarginsF AMargins) {
    // Only stored: the marker appears at the image's next Draw, and nothing here marks the image
    // stale.
    FShowMargin = AOn;
    FMargins = AMargins;
}

// ---- Drawing --------------------------------------------------------------------------------

void TKoScorePanel::DrawBackground(QPainter& P) {
    // The whole image gets the panel colour first; each page rectangle in view coordinates is then
    // mapped to device coordinates, and pages that do not touch the image are skipped.
    P.fillRect(FImage.rect(), FColors.Panel);
    const double Px = 1.0;
    for (const QRectF& R : FGeom.CalcInfo.PageRectArray) {
        const QRectF D = FGeom.ViewRectToDeviceRectF(R);
        if (!D.intersects(QRectF(FImage.rect()))) continue;
        // The shadow is offset 3 device pixels right and down and painted first, so the paper
        // covers all of it but its edges.
        P.fillRect(D.translated(3 * Px, 3 * Px), FColors.PageShadow);
        P.fillRect(D, FColors.Paper);
        // A pen of width 0 is Qt's cosmetic one-pixel pen, the same thickness at every zoom.
        P.setPen(QPen(FColors.PageFrame, 0));
        P.drawRect(D);
        if (FShowMargin) {
            // The margins are removed from the page rectangle in view units, before mapping to the
            // device.
            const QRectF M = R.marginsRemoved(FMargins);
            P.setPen(QPen(FColors.Margin, 0, Qt::DashLine));
            P.drawRect(FGeom.ViewRectToDeviceRectF(M));
        }
        if (FShowGrid) {
            P.setPen(QPen(FColors.Grid, 0, Qt::DotLine));
            // Grid lines fall every 10 view units from the page's top-left, strictly inside the
            // page: a page 25 wide gets lines at 10 and 20.
            for (double X = 10; X < R.width(); X += 10)
                P.drawLine(FGeom.ViewPosToDevicePosF(R.topLeft() + QPointF(X, 0)),
                           FGeom.ViewPosToDevicePosF(R.topLeft() + QPointF(X, R.height())));
            for (double Y = 10; Y < R.height(); Y += 10)
                P.drawLine(FGeom.ViewPosToDevicePosF(R.topLeft() + QPointF(0, Y)),
                           FGeom.ViewPosToDevicePosF(R.topLeft() + QPointF(R.width(), Y)));
        }
    }
}

void TKoScorePanel::InvalidateImage() {
    // The buffer learns the view's page rectangles now: the mouse may ask before the paint.
    TrecNuo4ScorePanelEventInfo I;
    I.aType = spetBeforeDraw;
    if (FScorePanelEvent) FScorePanelEvent(I);
    // Marking the image stale defers drawing to the next paint or MemImage call, so several
    // invalidations before a paint cost one Draw.
    bImageStale = true;
    UpdateScreen();
}

const QImage& TKoScorePanel::MemImage() {
    // Draws on demand, so a caller gets an up-to-date image without waiting for a paint.
    if (bImageStale) Draw();
    return FImage;
}

void TKoScorePanel::Draw() {
    // The flag is cleared before the events, so an InvalidateImage raised by a handler during this
    // draw leaves the image stale for one more Draw; an empty paint box returns with the flag
    // cleared and the old image kept.
    bImageStale = false;
    const QSize Size = FGeom.CalcInfo.PaintBoxSize_Pixel;
    if (Size.isEmpty()) return;
    // The image is recreated only when its size differs; otherwise it is reused and fully
    // overdrawn by DrawBackground.
    if (FImage.size() != Size) {
        FImage = QImage(Size, QImage::Format_RGB32);
        // The surface's millimetres follow the image's resolution.
        const int Dpm = int(std::lround(FGeom.Params.PixelsPerMM * 1000));
        FImage.setDotsPerMeterX(Dpm);
        FImage.setDotsPerMeterY(Dpm);
    }
    ++FDrawCount;
    TrecNuo4ScorePanelEventInfo I;
    I.aType = spetBeforeDraw;
    // BeforeDraw is raised again right before drawing, after any layout change since the
    // invalidation.
    if (FScorePanelEvent) FScorePanelEvent(I);
    QPainter P(&FImage);
    DrawBackground(P);

    TKoGraphics G(&P);
    // The scale from PrepareGraphics and the translation by -Location give handlers a
    // view-to-device transform in which the view point Location lands at the image's top-left.
    PrepareGraphics(G, FGeom.Transform.Scale);
    G.TranslateTransform(-FGeom.Transform.Location.x(), -FGeom.Transform.Location.y());
    auto Raise = [&](TNuo4ScorePanelEventType AType) {
        TrecNuo4ScorePanelEventInfo E;
        E.aType = AType;
        E.Graphics = &G;
        if (FScorePanelEvent) FScorePanelEvent(E);
    };
    // Selection under the symbols, so that they stay readable.
    std::vector<TrecRectWithinPage> Rects;
    {
        TrecNuo4ScorePanelEventInfo E;
        E.aType = spetRequestSelectionRectArray;
        E.SelectionRects = &Rects;
        if (FScorePanelEvent) FScorePanelEvent(E);
        P.save();
        // Selection rectangles come as page-relative rectangles mapped to device pixels by FGeom,
        // so the painter's transform is reset for the fill and restored for the draw events.
        P.resetTransform();
        for (const TrecRectWithinPage& R : Rects)
            P.fillRect(FGeom.PageRectToDeviceRect(R.PageIndex, R.Rect), FColors.Selection);
        P.restore();
    }
    // The order is fixed and later events paint over earlier ones, so the playing note ends up on
    // top.
    Raise(spetRequestDrawForeGround);
    Raise(spetRequestDrawHighlight);
    Raise(spetRequestDrawHighlightSymbolIndicator);
    Raise(spetRequestDrawAWCoefLockedIndicator);
    Raise(spetRequestDrawPageBreakMarker);
    // The in-symbol edit indicator is the overlay (PaintBoxPaint): it moves without this.
    Raise(spetRequestDrawPlayingNote);
}

void TKoScorePanel::DrawOverlay(QPainter& P) {
    if (!FScorePanelEvent) return;
    // The overlay uses the same transform as Draw; save and restore return the painter to device
    // coordinates for the caret and drag feedback drawn after it.
    P.save();
    TKoGraphics G(&P);
    PrepareGraphics(G, FGeom.Transform.Scale);
    G.TranslateTransform(-FGeom.Transform.Location.x(), -FGeom.Transform.Location.y());
    TrecNuo4ScorePanelEventInfo E;
    E.aType = spetRequestDrawWithinSymbolEditStatusIndicator;
    E.Graphics = &G;
    FScorePanelEvent(E);
    P.restore();
}

void TKoScorePanel::UpdateScreen() {
    // Schedules a repaint of the whole paint box; Qt merges repeated calls into one paint.
    FPaintBox->update();
}

void TKoScorePanel::PaintBoxPaint(QPainter& P, const QRect& ARect) {
    // A stale image is drawn here, on the first paint after it was invalidated.
    if (bImageStale) Draw();
    // Before any image exists (an empty paint box) the area gets the panel colour.
    if (FImage.isNull())
        P.fillRect(ARect, FColors.Panel);
    else
        P.drawImage(ARect.topLeft(), FImage, ARect);
    if (!FImage.isNull()) DrawOverlay(P);
    // The caret is drawn only in the on phase of the blink, when enabled and with a valid
    // position.
    if (FCaretIsShowing && FShowCaret && FCaretPos_PtAndSize.PtLT.IsValid()) {
        const QRect C = GetCaretRect_Device();
        if (C.intersects(ARect)) P.fillRect(C, FColors.Caret);
    }
    // The feedback comes after everything else, so the XOR acts on the final pixels; FAfterPaint
    // runs last of all.
    if (FDrag.HasFeedback()) DrawDragFeedback(P);
    if (FAfterPaint) FAfterPaint();
}

// ---- Drag feedback -------------------------------------------------------------------------

void TKoScorePanel::DrawDragFeedback(QPainter& P) const {
    const TrecNuo4DragInfo_MouseMove& M = FDrag.MouseMove;
    P.save();
    // A white pen XORed inverts each pixel it touches, so the outline shows over paper and
    // selection alike; with antialiasing off, each pixel is inverted whole.
    P.setRenderHint(QPainter::Antialiasing, false);
    // Drawn over the score image; the image under it is shown again when it moves.
    P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen Dashed(Qt::white, 0, Qt::DashLine);
    P.setPen(Dashed);
    P.setBrush(Qt::NoBrush);
    P.drawRect(M.SymbolRect);
    // A non-negative BasicIndexAttachTo adds the attach line and a cross with 4 px arms at its
    // start.
    if (FDrag.MouseDown.BasicIndexAttachTo >= 0) {
        P.drawLine(M.AttachLine.Pt_from, M.AttachLine.Pt_To);
        P.setPen(QPen(Qt::white, 0));
        const QPointF C = M.AttachLine.Pt_from;
        P.drawLine(C - QPointF(4, 0), C + QPointF(4, 0));
        P.drawLine(C - QPointF(0, 4), C + QPointF(0, 4));
    }
    P.restore();
}

QRect TKoScorePanel::DragFeedbackDeviceRect() const {
    // A null rectangle when there is no feedback, which UpdateDragFeedback skips.
    if (!FDrag.HasFeedback()) return QRect();
    const TrecNuo4DragInfo_MouseMove& M = FDrag.MouseMove;
    QRectF R = M.SymbolRect;
    // Covers the symbol rectangle, the attach line's bounding box and the 8×8 box around the
    // cross.
    if (FDrag.MouseDown.BasicIndexAttachTo >= 0)
        R = R.united(QRectF(M.AttachLine.Pt_from, M.AttachLine.Pt_To).normalized())
                .united(QRectF(M.AttachLine.Pt_from - QPointF(4, 4), QSizeF(8, 8)));
    // Rounding outward and a 2 px pad take in the pen's pixels at fractional edges.
    return R.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void TKoScorePanel::UpdateDragFeedback(const QRect& AOld) {
    // Only the pixels of the old and the new feedback come again from the image.
    if (!AOld.isNull()) FPaintBox->update(AOld);
    const QRect New = DragFeedbackDeviceRect();
    if (!New.isNull()) FPaintBox->update(New);
}

void TKoScorePanel::StartDrag(const TrecNuo4DragInfo_MouseDown& ADown) {
    // Taken before the state changes, so the previous feedback's pixels are repainted from the
    // image.
    const QRect Old = DragFeedbackDeviceRect();
    Nuo4DragStart(FDrag, ADown);
    UpdateDragFeedback(Old);
}

void TKoScorePanel::CancelDrag() {
    const QRect Old = DragFeedbackDeviceRect();
    FDrag.SetToDefault();
    // Resets the drag state and gives the paint box back its default cursor.
    FPaintBox->unsetCursor();
    UpdateDragFeedback(Old);
}

// ---- Caret ---------------------------------------------------------------------------------

void TKoScorePanel::SetCaretPos_PtAndSize(const TrecNuo4PanelCaret& ACaret) {
    // Taken before the caret moves, so the pixels at its old place are repainted from the image.
    const QRect Old = GetCaretRect_Device();
    FCaretPos_PtAndSize = ACaret;
    // A moved caret shows at once and blinks from there.
    FCaretIsShowing = FShowCaret && FPaintBox->hasFocus();
    // Restarting the timer puts the next toggle a full 400 ms away.
    Timer_Caret.start();
    FPaintBox->update(Old.adjusted(-2, -2, 2, 2));
    FPaintBox->update(GetCaretRect_Device().adjusted(-2, -2, 2, 2));
}

void TKoScorePanel::SetShowCaret(bool AValue) {
    FShowCaret = AValue;
    // Disabling hides the caret at once; enabling shows it at the next timer tick or caret move.
    if (!AValue) FCaretIsShowing = false;
    FPaintBox->update(GetCaretRect_Device().adjusted(-2, -2, 2, 2));
}

QRect TKoScorePanel::GetCaretRect_Device() const {
    // An invalid position gives a null rectangle, so there is nothing to repaint or draw.
    if (!FCaretPos_PtAndSize.PtLT.IsValid()) return QRect();
    const QPointF Top = FGeom.PagePosToDevicePos(FCaretPos_PtAndSize.PtLT);
    const double H = FCaretPos_PtAndSize.Height * FGeom.DeviceScale();
    // Example: at a DeviceScale of 10, the width is max(2, 4) = 4 px and a Height of 5 gives 50
    // px; the width is never under 2 px and the height never under 1 px.
    const int W = std::max(2, int(std::lround(0.4 * FGeom.DeviceScale())));
    // floor rounds toward negative infinity where an int cast truncates toward zero, so carets
    // left of or above the view still land on the right pixel.
    return QRect(int(std::floor(Top.x())), int(std::floor(Top.y())), W,
                 std::max(1, int(std::lround(H))));
}

void TKoScorePanel::OnCaretTimer() {
    // Without focus, or with the caret off, it is hidden once and then left alone, so an unfocused
    // panel does not repaint on every tick.
    if (!FShowCaret || !FPaintBox->hasFocus()) {
        if (FCaretIsShowing) {
            FCaretIsShowing = false;
            FPaintBox->update(GetCaretRect_Device().adjusted(-2, -2, 2, 2));
        }
        return;
    }
    FCaretIsShowing = !FCaretIsShowing;
    // Only the caret's few pixels are repainted, from the image; the score is not drawn.
    FPaintBox->update(GetCaretRect_Device().adjusted(-2, -2, 2, 2));
}

bool TKoScorePanel::ScrollToCaretVisible() {
    if (!FCaretPos_PtAndSize.PtLT.IsValid()) return false;
    // CalcLocationToShow gets a view-space rectangle 0.5 wide and as tall as the caret, together
    // with 10; when it returns false the location stays and false is returned.
    const QPointF Top = FGeom.PagePosToViewPos(FCaretPos_PtAndSize.PtLT);
    const QRectF R(Top, QSizeF(0.5, FCaretPos_PtAndSize.Height));
    QPointF Loc;
    if (!FGeom.CalcLocationToShow(R, 10, Loc)) return false;
    FGeom.Transform.Location = Loc;
    GetCalcInfoAndUpdateHMI();
    RaiseTransformChanged();
    return true;
}

QWidget* TKoScorePanel::PaintBox() const {
    return FPaintBox;
}

void TKoScorePanel::MySetFocus() {
    FPaintBox->setFocus(Qt::OtherFocusReason);
}

// ---- Mouse -----------------------------------------------------------------------------------

void TKoScorePanel::PaintBoxMouse(QMouseEvent* E, TNuo4ScorePanelEventType AType) {
    TrecNuo4ScorePanelEventInfo I;
    I.aType = AType;
    // The event carries both the button that changed and all buttons held; the position is
    // truncated to whole pixels.
    I.Button = E->button();
    I.Buttons = E->buttons();
    I.Shift = E->modifiers();
    I.X = int(E->position().x());
    I.Y = int(E->position().y());
    // Only the left button starts and ends tracking; other buttons pass through as plain events.
    if (AType == spetPaintBoxMouseDown && E->button() == Qt::LeftButton) {
        bMouseDown = true;
        bDragging = false;
        Pos_MouseDown = E->position().toPoint();
        // A new press forgets a drag whose release never came (the pointer left the window).
        FDrag.SetToDefault();
    } else if (AType == spetPaintBoxMouseMove && bMouseDown) {
        // A negative FStartDragDistance means the platform's default distance.
        const int Distance =
            FStartDragDistance >= 0 ? FStartDragDistance : QApplication::startDragDistance();
        // Example: with a distance of 10, moving from (0,0) to (6,5) gives a Manhattan length of
        // 11 and starts the drag; bStartDrag is set only on that crossing move.
        if (!bDragging && (E->position().toPoint() - Pos_MouseDown).manhattanLength() >= Distance) {
            bDragging = true;
            I.bStartDrag = true;
        }
        const QRect Old = DragFeedbackDeviceRect();
        // Nuo4DragMove gets the same threshold; when it returns true, the feedback and cursor are
        // updated: SizeAll for a move, horizontal arrows for a left or right resize, vertical
        // arrows for other resizes.
        if (Nuo4DragMove(FDrag, E->position().toPoint(), E->modifiers(), Distance)) {
            UpdateDragFeedback(Old);
            const bool bHorz = FDrag.Status == dsResizeToLeft || FDrag.Status == dsResizeToRight;
            FPaintBox->setCursor(!FDrag.IsResizing() ? Qt::SizeAllCursor
                                 : bHorz             ? Qt::SizeHorCursor
                                                     : Qt::SizeVerCursor);
        }
    } else if (AType == spetPaintBoxMouseUp && E->button() == Qt::LeftButton) {
        bMouseDown = false;
    }
    // Holds the state before a release clears it, so the release event still reports the drag.
    I.bDragging = bDragging;
    const bool bUp = AType == spetPaintBoxMouseUp && E->button() == Qt::LeftButton;
    if (bUp) {
        bDragging = false;
        // The DragInfo pointer is meant for the handler call only: CancelDrag, run after the
        // handler, clears FDrag and erases the feedback.
        if (FDrag.Status != dsNone) I.DragInfo = &FDrag;
    }
    if (FScorePanelEvent) FScorePanelEvent(I);
    if (bUp) CancelDrag();
}

void TKoScorePanel::PaintBoxWheel(QWheelEvent* E) {
    // angleDelta counts eighths of a degree, 120 per standard notch, so one notch gives a step of
    // 1; with Ctrl held, each event moves one zoom level whatever its size.
    const QPointF Steps = QPointF(E->angleDelta()) / 120.0;
    if (E->modifiers() & Qt::ControlModifier) {
        if (Steps.y() != 0) StepViewScale(Steps.y() > 0 ? 1 : -1);
    } else {
        // Three lines of 10 mm per notch, as desktop viewers scroll.
        QPointF Loc = FGeom.Transform.Location;
        // Shift or a purely horizontal wheel scrolls sideways, using the x steps or, when those
        // are 0 (Shift on a vertical wheel), the y steps.
        const bool bHorz = (E->modifiers() & Qt::ShiftModifier) || Steps.y() == 0;
        // The sign is negated so wheel up moves up: one notch up gives D = -30 and Location.y
        // falls by 30.
        const double D = -(bHorz ? (Steps.x() ? Steps.x() : Steps.y()) : Steps.y()) * 30.0;
        if (bHorz)
            Loc.rx() += D;
        else
            Loc.ry() += D;
        SetViewLocation(Loc);
    }
    // The event is always accepted, so it never reaches a parent widget.
    E->accept();
}

}  // namespace nuo4
