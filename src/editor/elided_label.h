#pragma once
// A status-bar panel: its text cut with "…" to the panel's width, the whole text in its tool
// tip, so a narrow window never hides what a panel says.

#include <QFrame>
#include <QString>

namespace nuo4 {

class TNuo4ElidedLabel : public QFrame {
  public:
    explicit TNuo4ElidedLabel(QWidget* AParent = nullptr);
    void setText(const QString& AText);
    QString text() const { return FText; }
    // What the panel shows at its present width.
    QString ShownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* AEvent) override;

  private:
    QString FText;
};

}  // namespace nuo4
