#pragma once
// Driving the editor's modal dialogs in tests as a user would: wait for the dialog, set its
// fields, press its buttons, read its messages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace nuo4::dialogtest {

// Runs AStep on the next modal dialog once its command has shown it.
inline void OnNextDialog(std::function<void(QDialog*)> AStep) {
    auto* T = new QTimer;
    T->setInterval(5);
    QObject::connect(T, &QTimer::timeout, [T, AStep] {
        auto* D = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!D || !D->isVisible()) return;
        T->stop();
        T->deleteLater();
        // NUO4_DIALOG_SHOTS=folder: a picture of every dialog as it opens, to look at.
        const QString Shots = qEnvironmentVariable("NUO4_DIALOG_SHOTS");
        if (!Shots.isEmpty())
            D->grab().save(Shots + QLatin1Char('/') + D->windowTitle() + QStringLiteral(".png"));
        AStep(D);
    });
    T->start();
}

// Sets a field as a user would: text (one or several lines), switch ("0"/"1") or choice (the item's
// value).
inline void SetField(QDialog* D, const QString& AName, const QString& AValue) {
    QWidget* W = D->findChild<QWidget*>(AName);
    ASSERT_TRUE(W) << AName.toStdString();
    if (auto* E = qobject_cast<QLineEdit*>(W)) E->setText(AValue);
    if (auto* E = qobject_cast<QPlainTextEdit*>(W)) E->setPlainText(AValue);
    if (auto* C = qobject_cast<QCheckBox*>(W)) C->setChecked(AValue == QStringLiteral("1"));
    if (auto* C = qobject_cast<QComboBox*>(W)) {
        const int I = C->findData(AValue.toInt());
        ASSERT_GE(I, 0) << AName.toStdString();
        C->setCurrentIndex(I);
    }
}

inline void Click(QDialog* D, const QString& AButton) {
    QPushButton* B = D->findChild<QPushButton*>(AButton);
    ASSERT_TRUE(B) << AButton.toStdString();
    B->click();
}

// Every message label of the dialog, joined.
inline QString Messages(QDialog* D) {
    QStringList L;
    for (QLabel* M : D->findChildren<QLabel*>())
        if (M->styleSheet().contains(QStringLiteral("c00000")) && !M->text().isEmpty())
            L << M->text();
    return L.join(QLatin1Char('|'));
}

}  // namespace nuo4::dialogtest
