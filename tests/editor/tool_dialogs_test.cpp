// The tool dialogs opened from their menu item or key: confirmed fields become the edit of the
// score text in one undo step, a field that does not read keeps the dialog open with its
// message, Cancel changes nothing; and the edit inside a temporary voice or a note's dashes
// started from the keys or from the voice's dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "dialog_test_support.h"
#include "editor_test_support.h"
#include "layout/buffer_highlight.h"
#include "layout/simple_buffer.h"

namespace nuo4 {
namespace {

using namespace dialogtest;

const char* const Branch = "Branch@1,2(0,-3) = False, 4, 4, 0, {5 6-- 7}, {}";

// The score, how the dialog is opened, and the fields set in it.
struct TrecToolCase {
    const char* Text;  // the score; "\n" line breaks
    // Before the key: a selection of symbols First ... Last, or the caret right of First
    // (Last -1), or in extend mode the highlighted attachment of kind "branch" (First -2).
    int32_t First, Last;
    const char* Action;  // a menu item, else the key below
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::vector<std::pair<QString, QString>> Fields;
    const char* Button;
    const char* Expected;  // in the text afterwards, or the message the dialog keeps showing
};

void Prepare(TEditorWindowFixture& F, const TrecToolCase& C) {
    QString T = QString::fromUtf8(C.Text);
    T.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QString Path = F.Dir.filePath(QStringLiteral("tool.nuoabc"));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(T.toUtf8());
    File.close();
    F.W->LoadFile(Path);
    TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
    ASSERT_TRUE(B);
    if (C.First == -2) {
        F.W->SetEditMode(emExtend);
        B = F.W->GetSimpleBuffer();
        for (int32_t A = 0; A < B->Attach_GetCount(); ++A)
            if (B->Attach_IsAttachBranch(A)) Highlight_SetToAttach(*B, A);
        ASSERT_TRUE(Highlight_IsAttachBranch(*B));
    } else {
        TrecNuo4Selection& S = B->InternalStatus.Selection;
        S.CaretPos_Start = {C.First, C.Last >= 0 ? false : true};
        S.CaretPos_End = {C.Last >= 0 ? C.Last : C.First, true};
    }
    F.View()->setFocus();
}

void Open(TEditorWindowFixture& F, const TrecToolCase& C) {
    if (C.Action)
        F.W->Action(QString::fromLatin1(C.Action))->trigger();
    else
        QTest::keyClick(F.View(), C.Key, C.Modifiers);
}

TEST(ToolDialogs, ConfirmedFieldsBecomeOneEditAndCancelChangesNothing) {
    const char* Title = ".Title\nKeyAndMeters = {1=C}{3/4}\n.Voice\n1 2 3 | 4 5 6 |\n";
    const QString BranchScore = QStringLiteral(".Voice\n1 2 3 4 |\n.Attachments\n") +
                                QString::fromLatin1(Branch) + QStringLiteral("\n");
    const QByteArray BranchText = BranchScore.toUtf8();
    const TrecToolCase Cases[] = {
        // 移调: the key moves, the digits stay; or the digits move by steps, the key stays.
        {Title,
         0,
         -1,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "0"}, {"NewKey", "3"}},
         "btnOK",
         "KeyAndMeters = {1=D}{3/4}"},
        {Title,
         0,
         -1,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "2"}, {"Offset", "-1"}},
         "btnOK",
         "7d 1 2 | 3 4 5 |"},
        {Title,
         1,
         2,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "1"}, {"Offset", "1"}},
         "btnOK",
         "1 #2 4 | 4 5 6 |"},
        // 转调 at the note left of the caret: a fifth up with its remark by default.
        {Title,
         1,
         -1,
         nullptr,
         Qt::Key_F5,
         Qt::ControlModifier | Qt::AltModifier,
         {},
         "btnOK",
         "Text@1,2(0.00,-2.50) = AttachText1, 转{1=G}(前5=后1)"},
        {Title,
         1,
         -1,
         nullptr,
         Qt::Key_F5,
         Qt::ControlModifier | Qt::AltModifier,
         {{"NewKey", "13"}, {"bIncludeNoteRemark", "0"}},
         "btnOK",
         "转{1=A}, {}"},
        // 锣鼓经 over the selection.
        {Title,
         0,
         4,
         nullptr,
         Qt::Key_F8,
         Qt::ShiftModifier,
         {{"Value", "仓才"}},
         "btnOK",
         "X仓 X才 X仓 | X才 5 6 |"},
        // The temporary voice: its melody, a step up, removal.
        {BranchText.constData(),
         -2,
         0,
         nullptr,
         Qt::Key_Return,
         {},
         {{"Voice", "3 4- 5"}},
         "btnOK",
         "{3 4- 5}"},
        {BranchText.constData(),
         -2,
         0,
         nullptr,
         Qt::Key_Return,
         {},
         {},
         "btnTransposeUp",
         "{6 7-- 1g}"},
    };
    for (const TrecToolCase& C : Cases) {
        SCOPED_TRACE(C.Expected);
        TEditorWindowFixture F;
        Prepare(F, C);
        const std::u16string Before = F.Text();
        // Cancel first: nothing changes.
        OnNextDialog([&](QDialog* D) {
            for (const auto& [N, V] : C.Fields) SetField(D, N, V);
            Click(D, QStringLiteral("btnCancel"));
        });
        Open(F, C);
        EXPECT_EQ(F.Text(), Before);
        bool bShown = false;
        OnNextDialog([&](QDialog* D) {
            bShown = true;
            for (const auto& [N, V] : C.Fields) SetField(D, N, V);
            Click(D, QString::fromLatin1(C.Button));
        });
        Open(F, C);
        EXPECT_TRUE(bShown);
        const QString After = QString::fromStdU16String(F.Text());
        EXPECT_TRUE(After.contains(QString::fromUtf8(C.Expected))) << After.toStdString();
        F.W->Undo();
        EXPECT_EQ(F.Text(), Before);
    }
    // Remove deletes the voice whatever the fields hold.
    TEditorWindowFixture F;
    TrecToolCase Remove = Cases[6];
    Prepare(F, Remove);
    OnNextDialog([&](QDialog* D) {
        SetField(D, "Voice", "~~");
        Click(D, QStringLiteral("btnRemove"));
    });
    Open(F, Remove);
    EXPECT_FALSE(QString::fromStdU16String(F.Text()).contains(QStringLiteral("Branch@")));
}

TEST(ToolDialogs, FieldsThatDoNotReadKeepTheDialogOpen) {
    const char* Title = ".Title\nKeyAndMeters = {1=C}\n.Voice\n1 2 3 | 4 5 6 |\n";
    const QString BranchScore = QStringLiteral(".Voice\n1 2 3 4 |\n.Attachments\n") +
                                QString::fromLatin1(Branch) + QStringLiteral("\n");
    const QByteArray BranchText = BranchScore.toUtf8();
    const TrecToolCase Cases[] = {
        {Title,
         0,
         -1,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "1"}, {"Offset", "13"}},
         "btnOK",
         "存在非法数值"},
        {Title,
         0,
         -1,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "2"}, {"Offset", "8"}},
         "btnOK",
         "存在非法数值"},
        {Title,
         0,
         -1,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "1"}, {"Offset", "0"}},
         "btnOK",
         "不能是0"},
        {Title,
         0,
         -1,
         "mnuTranspose",
         {},
         {},
         {{"Mode", "0"}, {"NewKey", "0"}},
         "btnOK",
         "新调与原调相同"},
        {Title,
         1,
         -1,
         nullptr,
         Qt::Key_F5,
         Qt::ControlModifier | Qt::AltModifier,
         {{"PrevNote", "8"}},
         "btnOK",
         "存在非法数值"},
        {Title,
         1,
         -1,
         nullptr,
         Qt::Key_F5,
         Qt::ControlModifier | Qt::AltModifier,
         {{"NewKey", "0"}},
         "btnOK",
         "新调与原调相同"},
        {Title,
         0,
         4,
         nullptr,
         Qt::Key_F8,
         Qt::ShiftModifier,
         {{"Value", "仓 才"}},
         "btnOK",
         "不能包含空格"},
        {BranchText.constData(),
         -2,
         0,
         nullptr,
         Qt::Key_Return,
         {},
         {{"Voice", "1 ~~ 2"}},
         "btnOK",
         "ABC代码不正确!"},
        {BranchText.constData(),
         -2,
         0,
         nullptr,
         Qt::Key_Return,
         {},
         {{"Lyrics", "a{b"}},
         "btnOK",
         "花括号不配对"},
    };
    for (const TrecToolCase& C : Cases) {
        SCOPED_TRACE(C.Expected);
        TEditorWindowFixture F;
        Prepare(F, C);
        const std::u16string Before = F.Text();
        bool bStillOpen = false;
        QString Shown;
        OnNextDialog([&](QDialog* D) {
            for (const auto& [N, V] : C.Fields) SetField(D, N, V);
            Click(D, QString::fromLatin1(C.Button));
            bStillOpen = D->isVisible();
            Shown = Messages(D);
            Click(D, QStringLiteral("btnCancel"));
        });
        Open(F, C);
        EXPECT_TRUE(bStillOpen);
        EXPECT_TRUE(Shown.contains(QString::fromUtf8(C.Expected))) << Shown.toStdString();
        EXPECT_EQ(F.Text(), Before);
    }
    // Without a selection the percussion dialog is never shown.
    TEditorWindowFixture F;
    TrecToolCase NoSelection = Cases[6];
    NoSelection.Last = -1;
    Prepare(F, NoSelection);
    bool bShown = false;
    QTimer Guard;
    Guard.setInterval(5);
    QObject::connect(&Guard, &QTimer::timeout, [&] {
        if (auto* D = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            bShown = true;
            D->reject();
        }
    });
    Guard.start();
    Open(F, NoSelection);
    QTest::qWait(30);
    Guard.stop();
    EXPECT_FALSE(bShown);
    EXPECT_EQ(F.Messages.size(), 1);
}

// Keys typed inside the voice "5 6-- 7" (positions: the gaps after 5, 6 and its two dashes, so
// the last one is 6's) or the note
// "5--", started with Shift+Enter in extend mode or from the voice's dialog.
TEST(ToolDialogs, EditInsideAVoiceOrADashedNoteChangesThePosition) {
    const struct {
        bool bBranch;
        bool bFromDialog;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
        const char* Expected;  // in the text afterwards
    } Cases[] = {
        {true, false, {{Qt::Key_Right, {}}, {Qt::Key_Up, {}}}, "{5 7-- 7}"},
        {true, true, {{Qt::Key_End, {}}, {Qt::Key_Down, {}}}, "{5 5-- 7}"},
        {true, false, {{Qt::Key_Home, {}}, {Qt::Key_3, {}}}, "{3 6-- 7}"},
        {true, false, {{Qt::Key_Right, Qt::ControlModifier}}, "{5{C:"},
        {true, false, {{Qt::Key_Right, {}}, {Qt::Key_H, {}}}, "{5 6--{C:0,None} 7}"},
        {false, false, {{Qt::Key_Right, {}}, {Qt::Key_Right, Qt::ControlModifier}}, "5--{"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Expected);
        TEditorWindowFixture F;
        const QString Path = F.Dir.filePath(QStringLiteral("inside.nuoabc"));
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(".Voice\r\n1 2 3 5-- |\r\n.Attachments\r\n") + Branch + "\r\n");
        File.close();
        F.W->LoadFile(Path);
        F.W->SetEditMode(emExtend);
        TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
        if (C.bBranch) {
            for (int32_t A = 0; A < B->Attach_GetCount(); ++A)
                if (B->Attach_IsAttachBranch(A)) Highlight_SetToAttach(*B, A);
        } else {
            Highlight_SetToBasic(*B, 3);
        }
        F.View()->setFocus();
        if (C.bFromDialog) {
            OnNextDialog([](QDialog* D) { Click(D, QStringLiteral("btnWithinSymbol")); });
            QTest::keyClick(F.View(), Qt::Key_Return);
        } else {
            QTest::keyClick(F.View(), Qt::Key_Return, Qt::ShiftModifier);
        }
        ASSERT_TRUE(WithinSymbolEdit_GetEnable(*F.W->GetSimpleBuffer()));
        const std::u16string Before = F.Text();
        for (const auto& [K, M] : C.Keys) QTest::keyClick(F.View(), K, M);
        const QString After = QString::fromStdU16String(F.Text());
        EXPECT_TRUE(After.contains(QString::fromUtf8(C.Expected))) << After.toStdString();
        // Still inside after the edit; Esc ends it and changes nothing.
        EXPECT_TRUE(WithinSymbolEdit_GetEnable(*F.W->GetSimpleBuffer()));
        QTest::keyClick(F.View(), Qt::Key_Escape);
        EXPECT_FALSE(WithinSymbolEdit_GetEnable(*F.W->GetSimpleBuffer()));
        EXPECT_EQ(QString::fromStdU16String(F.Text()), After);
        F.W->Undo();
        EXPECT_EQ(F.Text(), Before);
    }
}

}  // namespace
}  // namespace nuo4
