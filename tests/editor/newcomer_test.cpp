// What a newcomer meets first: absolute file names, the unsaved marker, the status bar's words,
// Chinese reasons, the 插入 menu and the text beside the score.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

#include "editor/chinese_messages.h"
#include "editor/elided_label.h"
#include "editor/file_names.h"
#include "editor/insert_menu.h"
#include "editor/key_host.h"
#include "editor/play_window.h"
#include "editor/recent_files.h"
#include "editor/status_texts.h"
#include "editor/text_replace.h"
#include "editor/text_view.h"
#include "editor_test_support.h"
#include "layout/buffer_text_pos.h"

namespace nuo4 {
namespace {

// Runs in ADir as the current folder and goes back afterwards.
struct TCurrentFolder {
    explicit TCurrentFolder(const QString& ADir) : Old(QDir::currentPath()) {
        QDir::setCurrent(ADir);
    }
    ~TCurrentFolder() { QDir::setCurrent(Old); }
    QString Old;
};

TEST(NewcomerFiles, RelativeNamesBecomeAbsoluteAndTheRecentListHoldsEachFileOnce) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3"));  // writes score.nuoabc into the fixture's folder
    const QString Abs = QDir::cleanPath(F.Dir.filePath(QStringLiteral("score.nuoabc")));
    QDir().mkpath(F.Dir.filePath(QStringLiteral("sub")));
    const TCurrentFolder Here(F.Dir.filePath(QStringLiteral("sub")));
    EXPECT_EQ(TFormNuo4Main::FileFromCommandLine({"nuo4", "../score.nuoabc"}), Abs);
    for (const char* Given : {"../score.nuoabc", "./../score.nuoabc", "../sub/../score.nuoabc"}) {
        ASSERT_TRUE(F.W->LoadFile(QString::fromUtf8(Given))) << Given;
        EXPECT_EQ(F.W->FileNameOpened(), Abs) << Given;
    }
    EXPECT_EQ(F.W->RecentFilesMenu()->Ring().OldestFirst().count(Abs), 1);
    EXPECT_EQ(F.W->RecentFilesMenu()->Ring().OldestFirst().size(), 1);
    // A list written by an older run with relative and doubled names is read clean.
    TNuo4RecentFileRing R;
    R.SetFromLines(
        {QStringLiteral("work1.nuoabc"), Abs, Abs + QStringLiteral("/../score.nuoabc"), Abs});
    EXPECT_EQ(R.OldestFirst(), QStringList{Abs});
    // Save-as starts beside the score, a new score in the documents folder.
    EXPECT_EQ(Nuo4SaveAsFolder(F.W->ProposedSaveName()), QFileInfo(Abs).absolutePath());
    const QString Docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(Nuo4SaveAsFolder(QStringLiteral("新建文档")),
              QDir(Docs).exists() ? Docs : QDir::homePath());
    // Other file dialogs: the folder last used while it exists, else beside the score, else as
    // save-as; a relative name (the working folder) never.
    const QString Sub = QDir(F.Dir.filePath(QStringLiteral("sub"))).absolutePath();
    EXPECT_EQ(Nuo4DialogFolder(Sub, Abs), Sub);
    EXPECT_EQ(Nuo4DialogFolder(Sub + QStringLiteral("/gone"), Abs), QFileInfo(Abs).absolutePath());
    EXPECT_EQ(Nuo4DialogFolder(QStringLiteral("sub"), Abs), QFileInfo(Abs).absolutePath());
    EXPECT_EQ(Nuo4DialogFolder(QString(), QString()),
              QDir(Docs).exists() ? Docs : QDir::homePath());
}

TEST(NewcomerFiles, TheTitleMarksUnsavedChangesUntilUndoReturnsToTheSavedText) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3"));
    EXPECT_EQ(F.W->windowTitle(), QStringLiteral("score.nuoabc[*] - Nuo4"));
    EXPECT_FALSE(F.W->isWindowModified());
    F.View()->setFocus();
    QTest::keyClick(F.View(), Qt::Key_5);
    EXPECT_TRUE(F.W->isWindowModified());
    QTest::keyClick(F.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(F.W->isWindowModified());
    EXPECT_FALSE(F.W->TextEditor()->IsModified());
    QTest::keyClick(F.View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(F.W->isWindowModified());
    ASSERT_TRUE(F.W->SaveFile());
    EXPECT_FALSE(F.W->isWindowModified());
    // Undo now leads away from the saved text.
    QTest::keyClick(F.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(F.W->isWindowModified());
    F.W->LoadFile(QString());
    EXPECT_EQ(F.W->windowTitle(), QStringLiteral("未命名[*] - Nuo4"));
}

TEST(NewcomerStatus, EmptyScoreCountsNothingAndNoInternalNameIsShown) {
    TEditorWindowFixture F;
    F.W->LoadFile(QString());
    EXPECT_EQ(F.W->StatusText(4), QStringLiteral("共0小节,1页,0行,0个符号"));
    // Panel 7 speaks of the file just loaded, not of the one before.
    F.LoadVoice(QStringLiteral("1 2 3 4 | 5 6 7 1 |"));
    EXPECT_EQ(
        F.W->StatusText(7),
        QStringLiteral("代码: 1行,1列,选区=0,0,长度=%1").arg(F.W->TextEditor()->GetTextLength()));
    const QString Symbol = Nuo4StatusText_Symbol(F.W->GetSimpleBuffer(), 0);
    EXPECT_TRUE(Symbol.startsWith(QStringLiteral("符号: 音符(第1个)"))) << Symbol.toStdString();
    EXPECT_FALSE(Symbol.contains(QStringLiteral("sbst")));
    // A panel too narrow for its words cuts them and keeps them whole in its tool tip.
    TNuo4ElidedLabel L;
    L.resize(60, 20);
    L.setText(QStringLiteral("第12小节, 第3页,第40行,第7列"));
    EXPECT_TRUE(L.ShownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(L.toolTip(), L.text());
}

TEST(NewcomerStatus, LineLabelsAndRuleMarksExplainThemselves) {
    TEditorWindowFixture F;
    // A repeat start closing the line is what the bar-line rule marks.
    F.LoadVoice(QStringLiteral("1 2 |: $ \r\n3 4 |"));
    TNuo4SimpleBuffer& B = *F.W->GetSimpleBuffer();
    const QString Line = Nuo4LineLabelHelp(B, 0);
    EXPECT_TRUE(Line.startsWith(QStringLiteral("第1行"))) << Line.toStdString();
    EXPECT_TRUE(Line.contains(QStringLiteral("B："))) << Line.toStdString();
    ASSERT_FALSE(B.RulesCheckResult_ErrorArray_Barline.empty());
    EXPECT_TRUE(Nuo4RuleMarkHelp(B, B.RulesCheckResult_ErrorArray_Barline[0])
                    .startsWith(QStringLiteral("红色标记")));
    EXPECT_TRUE(Nuo4RuleMarkHelp(B, 0).isEmpty());
}

// The text tab's "删除多余空行" works while the text is coloured (read-only to typing): it is an
// edit of the score, undone in one step.
TEST(NewcomerStatus, BlankLinesGoWhileTheTextIsColoured) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2\r\n\r\n\r\n\r\n\r\n3 4"));
    F.W->ShowTextTab();
    ASSERT_TRUE(F.W->GetCompiled());
    const std::u16string Before = F.Text();
    std::u16string Expected = Before;
    ASSERT_TRUE(Nuo4ApplyReplaceItems(Expected, Nuo4RemoveContinueBlankLines(Before)));
    ASSERT_NE(Expected, Before);
    F.W->Action(QStringLiteral("mnuRemoveBlankLines"))->trigger();
    EXPECT_EQ(F.Text(), Expected);
    F.W->ShowScoreTab();
    F.W->Undo();
    EXPECT_EQ(F.Text(), Before);
}

TEST(NewcomerLanguage, ReasonsAndQtButtonsSpeakChinese) {
    const struct {
        const char* English;
        const char* Chinese;
    } Rows[] = {
        {"cannot save '/x/a.nuoabc': No such file or directory",
         "无法保存文件“/x/a.nuoabc”：文件或文件夹不存在"},
        {"cannot open '/x/a.nuoabc': it is a folder", "无法打开文件“/x/a.nuoabc”：这是一个文件夹"},
        {"cannot save '/x/a.nuoabc': no file can be made in the folder '/x': Permission denied",
         "无法保存文件“/x/a.nuoabc”：无法在文件夹“/x”中建立文件：没有权限"},
        {"cannot read '/a': the UTF-16 text is damaged (odd number of bytes)",
         "无法读取文件“/a”：UTF-16文本已损坏(字节数为奇数)"},
        {"Permission denied", "没有权限"},
        {"no audio device", "没有可用的音频设备"},
        {"打开下列MIDI输出设备时出现错误 Synth: no audio device",
         "打开下列MIDI输出设备时出现错误 Synth：没有可用的音频设备"},
        {"无法写入文件“/a.pdf”：No such file or directory",
         "无法写入文件“/a.pdf”：文件或文件夹不存在"},
        {"没有MIDI输出设备!", "没有MIDI输出设备!"},
        {"something nobody wrote", "系统错误"},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(Nuo4ChineseReason(std::string(R.English)).toStdString(), R.Chinese) << R.English;
    ASSERT_TRUE(Nuo4InstallQtChinese(*QCoreApplication::instance()));
    QDialogButtonBox Box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(Box.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')),
              QStringLiteral("确定"));
    EXPECT_EQ(Box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("取消"));
}

TEST(NewcomerLanguage, DemoScoresAreListedByTheirSongTitles) {
    EXPECT_EQ(
        Nuo4ScoreTitleOfFile(QStringLiteral(NUO4_SOURCE_DIR "/resources/demo/molihua.nuoabc")),
        QStringLiteral("茉莉花"));
    EXPECT_EQ(Nuo4ScoreTitleOfFile(QStringLiteral("/nowhere/some-song.nuoabc")),
              QStringLiteral("some-song"));
}

// Every 插入 item names a key of its mode; an item does what its key does.
TEST(NewcomerInsertMenu, EveryItemNamesItsKeyAndDoesWhatTheKeyDoes) {
    for (const TrecNuo4InsertMenuItem& It : Nuo4InsertMenuItems())
        for (const QString& N : QString::fromUtf8(It.Keys).split(' ', Qt::SkipEmptyParts)) {
            TrecNuo4PhysicalKey K;
            QString Error;
            ASSERT_TRUE(Nuo4ParseKeyName(N, K, Error)) << It.Caption;
            EXPECT_NE(Nuo4FindKeyRow(It.Mode, K, TrecNuo4KeyOptions()), nullptr) << It.Caption;
        }
    const struct {
        const char* Caption;
        const char16_t* Expected;  // the voice after the item, run with the caret after "3"
    } Rows[] = {
        {"反复开始 |:", u"1 2 3 |: \r"},
        {"终止线 |]", u"1 2 3 |] \r"},
        {"前后反复 :|:", u"1 2 3 :|: \r"},
        {"3/4", u"1 2 3 3/4 \r"},
        {"三连音(连音)", u"{(3}1_ 2_ 3_)\r"},
        {"高八度", u"1 2 3g\r"},
        {"附点 .", u"1 2 3.\r"},
    };
    const auto& Items = Nuo4InsertMenuItems();
    for (const auto& R : Rows) {
        TEditorWindowFixture F;
        F.LoadVoice(QStringLiteral("1 2 3"));
        TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
        B->InternalStatus.Selection = TrecNuo4Selection::CreateEmpty({2, true});
        Nuo4ConsecutiveNoteCount() = 3;
        int Index = -1;
        for (int I = 0; I < int(Items.size()); ++I)
            if (QString::fromUtf8(Items[size_t(I)].Caption) == QString::fromUtf8(R.Caption))
                Index = I;
        ASSERT_GE(Index, 0) << R.Caption;
        EXPECT_TRUE(F.W->RunInsertItem(Index)) << R.Caption;
        EXPECT_EQ(F.Text(), std::u16string(u".Voice\r") + R.Expected) << R.Caption;
        // The menu shows the key where a shortcut stands.
        EXPECT_TRUE(F.W->Action(QStringLiteral("mnuInsert_%1").arg(Index))
                        ->text()
                        .contains(QLatin1Char('\t')));
    }
}

// The layout tool bar's justify button is F10: it justifies every paragraph, shows so by
// staying pressed, and a second press frees them.
TEST(NewcomerLayoutBar, TheJustifyButtonRunsF10AndShowsTheState) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3 4 | 5 6 7 1 | $ \r\n1 2 3 4 |"));
    QAction* J = F.W->Action(QStringLiteral("tbJustifyAll"));
    ASSERT_NE(J, nullptr);
    EXPECT_TRUE(J->isEnabled());
    EXPECT_TRUE(J->toolTip().contains(QStringLiteral("F10")));
    auto AllJustified = [&] {
        bool b = true;
        for (const auto& P : F.W->GetSimpleBuffer()->ParagraphInfoArray)
            b = b && P.Options.bJustifyHorz;
        return b;
    };
    EXPECT_FALSE(AllJustified());
    J->trigger();
    EXPECT_EQ(F.W->GetEditMode(), emLayout);
    EXPECT_TRUE(AllJustified());
    EXPECT_TRUE(J->isChecked());
    J->trigger();
    EXPECT_FALSE(AllJustified());
    EXPECT_FALSE(J->isChecked());
}

TEST(NewcomerPlay, ThePlayWindowCountsTheMeasuresOfTheScore) {
    const struct {
        const char* Voice;
        const char* Label;
    } Rows[] = {
        {"2/4 3 3_5_ | 6_1g_6_5_ | 5 5_6_ | 5- | 3 3_5_ | 6_1g_6_5_ | 5 5_6_ | 5- |",
         "小节数量 = 8"},
        {"2/4 3 3_5_ | 6_1g_6_5_ | 5 5_6_ | 5- | 3 3_5_ | 6_1g_6_5_ | 5 5_6_ | 5- |]",
         "小节数量 = 8"},
        {"1 2 3 4 | 5 6 7 1g", "小节数量 = 2"},
    };
    for (const auto& R : Rows) {
        TEditorWindowFixture F;
        F.LoadVoice(QString::fromUtf8(R.Voice));
        F.W->ShowPlayWindow();
        EXPECT_EQ(F.W->PlayWindow()->LabelText(5), QString::fromUtf8(R.Label)) << R.Voice;
    }
}

TEST(NewcomerTextView, TextPositionsFindTheirSymbols) {
    TNuo4HeadlessEditorHost H(u".Voice\r\n1 22 3 $ \r\n");
    const TNuo4SimpleBuffer& B = *H.GetSimpleBuffer();
    // ".Voice\r" is 7 units: "1" at 7, "22" at 9 and 10, "3" at 12.
    const struct {
        int32_t Pos;
        TrecNuo4CaretPos_Index Caret;
    } Rows[] = {{7, {0, false}}, {9, {1, false}}, {10, {2, false}}, {12, {3, false}}};
    for (const auto& R : Rows) EXPECT_EQ(Nuo4CaretAtTextPos(B, R.Pos), R.Caret) << R.Pos;
    // Past the last symbol's text: before the closing return.
    EXPECT_EQ(Nuo4CaretAtTextPos(B, 1000), (TrecNuo4CaretPos_Index{B.Basic_GetLast(), false}));
}

TEST(NewcomerTextView, BesideTheScoreBothAreLiveAndFollowEachOther) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3"));
    F.W->SetTextViewPlace(tvpBeside, true);
    QPlainTextEdit* T = F.W->TextEditor();
    EXPECT_TRUE(F.View()->isVisible());
    EXPECT_TRUE(T->isVisible());
    EXPECT_FALSE(T->isReadOnly());
    EXPECT_EQ(Nuo4LoadTextViewPlace(Nuo4TextViewFilePath(F.W->OptionsPath())), tvpBeside);
    // A click on the second note selects its text.
    TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
    const QRectF Box = B->Basic_GetSymbol(1)->BoundsWithPos();
    const QPoint At =
        F.W->ScorePanelWidget()->Geometry().PageRectToDeviceRect(0, Box).toRect().center();
    QTest::mouseClick(F.View(), Qt::LeftButton, Qt::NoModifier, At);
    EXPECT_EQ(T->textCursor().selectedText(), QStringLiteral("2"));
    // Typed in the text: the score follows, and the text caret moves the score's caret.
    T->setFocus();
    QTRY_VERIFY(T->hasFocus());
    QTextCursor C = T->textCursor();
    C.movePosition(QTextCursor::End);
    C.movePosition(QTextCursor::PreviousBlock);
    C.movePosition(QTextCursor::EndOfBlock);
    T->setTextCursor(C);
    QTest::keyClicks(T, QStringLiteral(" 5"));
    QTRY_COMPARE(F.W->GetSimpleBuffer()->Basic_GetCount(), 5);
    C = T->textCursor();
    C.setPosition(7);  // before "1"
    T->setTextCursor(C);
    EXPECT_EQ(F.Selection().CaretPos_End, (TrecNuo4CaretPos_Index{0, false}));
    // Back in its tab the text is highlighted again.
    F.W->SetTextViewPlace(tvpTab, true);
    F.W->ShowTextTab();
    EXPECT_TRUE(T->isReadOnly());
}

}  // namespace
}  // namespace nuo4
