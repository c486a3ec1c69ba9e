// Every key of the key table pressed in random order, with clicks and drags on the score between
// them and random answers to each menu and question, sometimes with more keys typed while one
// is open; any other window that opens is shut at once. What a user who hammers the keyboard meets:
// the editor survives, and its score is always the build of its own text.
// NUO4_RANDOM_KEYS=STEPS[,SEED] runs longer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTextCursor>
#include <QTimer>
#include <random>

#include "editor/abc_syn_rich_edit.h"
#include "editor/key_table.h"
#include "editor/score_panel.h"
#include "editor_test_support.h"
#include "format/abc_buffer.h"

namespace nuo4 {
namespace {

TEST(RandomKeys, TheEditorSurvivesEveryKeyInAnyOrder) {
    int Steps = 400;
    unsigned Seed = 20261214;
    if (const QByteArray E = qgetenv("NUO4_RANDOM_KEYS"); !E.isEmpty()) {
        const QList<QByteArray> P = E.split(',');
        Steps = P[0].toInt();
        if (P.size() > 1) Seed = P[1].toUInt();
    }
    TEditorWindowFixture F;
    // Two parts, braces, verses and slurs; another seed another demo.
    const char* const Demos[] = {"liangzhilaohu", "huanle", "molihua"};
    // NUO4_RANDOM_KEYS_SCORE names another score to start from.
    const QByteArray Other = qgetenv("NUO4_RANDOM_KEYS_SCORE");
    const QString Demo = !Other.isEmpty()
                             ? QString::fromLocal8Bit(Other)
                             : QStringLiteral(NUO4_SOURCE_DIR "/resources/demo/%1.nuoabc")
                                   .arg(QString::fromUtf8(Demos[Seed % std::size(Demos)]));
    // A copy: whatever a key writes stays in the test's folder.
    const QString Score = F.Dir.filePath(QStringLiteral("score.nuoabc"));
    ASSERT_TRUE(QFile::copy(Demo, Score));
    ASSERT_TRUE(F.W->LoadFile(Score));
    std::mt19937 R(Seed);
    auto Pick = [&](int N) { return N <= 0 ? 0 : int(R() % unsigned(N)); };
    // Keys the table does not list, which a user still presses.
    const std::vector<Qt::Key> Extra = {Qt::Key_A, Qt::Key_Q, Qt::Key_Space, Qt::Key_Escape};
    const std::vector<TrecNuo4KeyTableItem>& Table = Nuo4KeyTable();
    std::vector<const TrecNuo4KeyTableItem*> Rows;
    for (const TrecNuo4KeyTableItem& Row : Table) {
        // Saving is left to the file tests: its questions are not this test's.
        if (Row.Command.Command == ecSave) continue;
        Rows.push_back(&Row);
    }
    int Depth = 0;
    auto PressSomeKey = [&] {
        QWidget* V = F.View();
        if (Pick(10) == 0) {
            QTest::keyClick(V, Extra[size_t(Pick(int(Extra.size())))]);
            return;
        }
        const TrecNuo4KeyTableItem* Row = Rows[size_t(Pick(int(Rows.size())))];
        Qt::KeyboardModifiers M = Row->Modifiers;
        if (Row->Keypad == kpKeypad) M |= Qt::KeypadModifier;
        QTest::keyClick(V, Row->Key, M);
    };
    auto Meanwhile = [&] {
        // Now and then more keys come while a menu or question is open.
        if (Depth > 0 || Pick(3) != 0) return;
        ++Depth;
        for (int K = Pick(3) + 1; K > 0; --K) PressSomeKey();
        F.W->TextEditor()->FreeRetiredBuffers();
        --Depth;
    };
    F.W->PopupMenuSink = [&](const QStringList& AItems, int32_t) {
        Meanwhile();
        return Pick(int(AItems.size()) + 1) - 1;
    };
    F.W->OkCancelSink = [&](const QString&) { return Meanwhile(), Pick(2) == 0; };
    const QStringList Words = {QStringLiteral("一二三"),
                               QStringLiteral("1."),
                               QStringLiteral("rit."),
                               QStringLiteral("3"),
                               QStringLiteral("Q:1/4=90"),
                               QStringLiteral("("),
                               QString()};
    F.TextAnswer = [&](QString& AText) {
        Meanwhile();
        AText = Words[Pick(int(Words.size()))];
        return Pick(4) != 0;
    };
    F.W->SaveFileNameSink = [](const QString&) { return QString(); };
    F.W->NewFileSink = [](TrecNuo4FormInfo_NewFile&) { return false; };
    F.W->OpenUrlSink = [](const QUrl&) { return true; };
    F.W->SpeedEntrySink = [](TNuo4SpeedEntryWindow&) { return false; };
    F.W->JustifyQuestionSink = [] { return false; };
    // Any other window a key opens is shut as soon as it shows.
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [] {
        if (QWidget* P = QApplication::activePopupWidget()) P->close();
        if (QWidget* M = QApplication::activeModalWidget()) {
            if (auto* D = qobject_cast<QDialog*>(M))
                D->reject();
            else
                M->close();
        }
    });
    Closer.start(20);
    for (int Step = 0; Step < Steps; ++Step) {
        SCOPED_TRACE(Step);
        if (Pick(25) == 0) {
            // Words typed into the score's text, somewhere, then back to the score.
            F.W->ShowTextTab();
            TKoABCSynRichEdit* T = F.W->TextEditor();
            QTextCursor C = T->textCursor();
            C.setPosition(Pick(int(T->document()->characterCount())));
            T->setTextCursor(C);
            const char* const Typed[] = {"1 2 |", "(3", "W:", ".Words", "[", "$", "@"};
            QTest::keyClicks(T, QString::fromUtf8(Typed[Pick(int(std::size(Typed)))]));
            if (Pick(2) == 0) QTest::keyClick(T, Pick(2) ? Qt::Key_Backspace : Qt::Key_Return);
            F.W->ShowScoreTab();
        } else if (Pick(8) == 0) {
            // A click or a drag on the shown page, with or without Shift.
            QWidget* V = F.View();
            const QPoint A(Pick(V->width()), Pick(V->height()));
            const Qt::KeyboardModifiers M = Pick(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
            const int Kind = Pick(4);
            if (Kind == 0) {
                QTest::mouseClick(V, Qt::LeftButton, M, A);
            } else if (Kind == 1) {
                QTest::mouseDClick(V, Qt::LeftButton, M, A);
            } else if (Kind == 2) {
                QTest::mouseClick(V, Qt::RightButton, Qt::NoModifier, A);
            } else {
                QTest::mousePress(V, Qt::LeftButton, M, A);
                QTest::mouseMove(V, QPoint(Pick(V->width()), Pick(V->height())));
                QTest::mouseRelease(V, Qt::LeftButton, M, QPoint(Pick(V->width()), 0));
            }
        } else {
            PressSomeKey();
        }
        // Back to the score tab when a key showed the text (its keys are not this test's).
        F.W->ShowScoreTab();
        const TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
        ASSERT_NE(B, nullptr);
        ASSERT_EQ(B->GetABCBuffer()->ABCText(), F.Text());
    }
    Closer.stop();
}

}  // namespace
}  // namespace nuo4
