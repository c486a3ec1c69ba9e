/*
 * A framed panel that paints its text cut at the right with an ellipsis to fit its width, with the
 * full text kept as its tool tip. setText repaints only when the text really changes.
 */
#include "editor/elided_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace nuo4 {

TNuo4ElidedLabel::TNuo4ElidedLabel(QWidget* AParent) : QFrame(AParent) {
    setFrameShape(QFrame::StyledPanel);
}

void TNuo4ElidedLabel::setText(const QString& AText) {
    if (AText == FText) return;
    FText = AText;
    setToolTip(AText);
    update();
}

QString TNuo4ElidedLabel::ShownText() const {
    // The 4 pixels are the 2-pixel margins that paintEvent leaves on each side.
    return fontMetrics().elidedText(FText, Qt::ElideRight, contentsRect().width() - 4);
}

QSize TNuo4ElidedLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(FText) + 8, fontMetrics().height() + 4);
}

QSize TNuo4ElidedLabel::minimumSizeHint() const {
    // A width of 20 pixels lets the panel shrink far below its text.
    return QSize(20, fontMetrics().height() + 4);
}

void TNuo4ElidedLabel::paintEvent(QPaintEvent* AEvent) {
    QFrame::paintEvent(AEvent);
    QPainter P(this);
    P.setPen(palette().color(QPalette::WindowText));
    P.drawText(contentsRect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, ShownText());
}

}  // namespace nuo4
