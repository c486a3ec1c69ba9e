// The dialogs of one symbol: each key or double click opens the dialog of its symbol with the
// symbol's record, the confirmed record becomes the kind's edit, 删除 removes the symbol, and a
// record that does not check keeps the dialog open with its message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "dialog_test_support.h"
#include "editor/dialogs.h"
#include "editor/key_host.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

using namespace dialogtest;

struct TDialogRun {
    std::u16string Text;
    QStringList Dialogs, Messages;
};

// AText: the score (line breaks as "\n"); AKeys: the typing notation; AChange: what the user
// does in each dialog (false: Cancel).
TDialogRun TypeWithDialog(const char* AText, const char* AKeys,
                          std::function<bool(TrecNuo4FormInfo_EditSymbol&)> AChange) {
    QString T = QString::fromUtf8(AText);
    T.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    TNuo4HeadlessEditorHost H(T.toStdU16String());
    H.SymbolDialog = std::move(AChange);
    for (const QString& N : QString::fromUtf8(AKeys).split(' ', Qt::SkipEmptyParts)) {
        TrecNuo4PhysicalKey K;
        QString Error;
        EXPECT_TRUE(Nuo4ParseKeyName(N, K, Error)) << Error.toStdString();
        H.Type(K);
    }
    return {H.Text(), H.SymbolDialogs, H.Messages};
}

std::string U8(const std::u16string& S) {
    return QString::fromStdU16String(S).toStdString();
}

TEST(SymbolDialogs, EachKeyOpensItsDialogAndTheRecordBecomesTheEdit) {
    const char* Melody = ".Voice\n1 2 | 3 4 $\n";
    const char* Open = ".Voice\n1 2 | 3 4\n";
    const char* WithArc = ".Voice\n(1 2) | 3 4\n";
    const char* WithText = ".Voice\n1 \"rit.\" 2 | 3 4\n";
    const char* WithVerse = ".Voice\n1 2 | 3 4\n.Words\nW1@1,1:\r我 们 好 的\n";
    const char* WithSpecial =
        ".Voice\n1 2 | 3 4\n.Attachments\nText@1,1(0,-2.5) = AttachText1, x\n";
    const char* WithVolta = ".Voice\n1 2 |[1. 3 4 :| 5 6 |]\n";
    const char* WithItems = ".Voice\n1 2 | 3 4\n.Attachments\n";
    auto Item = [&](const char* ALine) {
        static std::vector<std::string> Keep;
        Keep.push_back(std::string(WithItems) + ALine + "\n");
        return Keep.back().c_str();
    };
    using TEdit = std::function<bool(TrecNuo4FormInfo_EditSymbol&)>;
    struct {
        const char* Text;
        const char* Keys;
        const char* Title;  // of the dialog shown
        TEdit Edit;
        const char* MustHave;
        const char* MustNotHave;  // "" for none
    } const Rows[] = {
        // The note at the highlight, given as its text.
        {Melody, "F1 Enter", "修改音符",
         [](auto& I) {
             I.Text = u"#4g";
             return true;
         },
         "#4g 2 | 3 4", ""},
        // A bar line's style and the volta it opens.
        {Melody, "F1 Right Right Enter", "修改小节线",
         [](auto& I) {
             I.Barline.BarlineStyle = blsRepeatStart;
             I.FangZiLabel = u"1. 3.";
             return true;
         },
         "|:[1.\\s3. 3 4", ""},
        // Alt+Enter: the return of the caret's line, or a new one where the line has none.
        {Melody, "Alt+Enter", "修改段落属性",
         [](auto& I) {
             I.Return.PrivateOptions.IndentValue = 12.5f;
             I.Return.PrivateOptions.bPageBreak = true;
             return true;
         },
         "$(False,12.50,1.00,True)", ""},
        {Open, "Right Alt+Enter", "插入段落标记",
         [](auto& I) {
             I.Return.PrivateOptions.bJustifyHorz = true;
             return true;
         },
         "1 2 | 3 4 $(True)", ""},
        // A standard text: spaces and quotes written as escapes, no question asked.
        {Open, "Right F5", "在光标右侧插入标准文字",
         [](auto& I) {
             I.Text = u"a tempo \"x\"";
             return true;
         },
         "\"a\\stempo\\s\\x0022x\\x0022\"", ""},
        {WithText, "F1 Right Enter", "修改标准文字",
         [](auto& I) {
             EXPECT_EQ(U8(I.Text), "rit.");
             I.Text = u"poco rit.";
             return true;
         },
         "\"poco\\srit.\"", "\"rit.\""},
        // The arc's properties; the arc highlighted with Tab.
        {WithArc, "F1 Tab Enter", "修改弧线",
         [](auto& I) {
             I.Arc.TupletNumber = 3;
             return true;
         },
         "{(3}1 2)", ""},
        // A volta's label; the old one goes.
        {WithVolta, "F1 Right Right Tab Enter", "修改房子",
         [](auto& I) {
             EXPECT_EQ(U8(I.Text), "1.");
             I.Text = u"1.-3.";
             return true;
         },
         "|[1.-3. 3 4", "[1. 3"},
        // A special text: commas and braces of the content coded, size and offset written.
        {Open, "Right Alt+F5", "添加特殊文字",
         [](auto& I) {
             I.Text = u"a, {b";
             I.Attach.Header.OffsetCoef.Y = -3;
             return true;
         },
         "(0.00,-3.00) = AttachText1, a\\x002c \\x007bb", ""},
        {WithSpecial, "F1 Tab Enter", "修改特殊文字",
         [](auto& I) {
             EXPECT_EQ(U8(I.Text), "x");
             I.Text = u"dolce";
             I.Attach.Text.FontUsage = fuAttachText2;
             return true;
         },
         "= AttachText2, dolce", "AttachText1, x"},
        // A verse: the lyrics and the prefix's fields.
        {Open, "Right F8", "添加歌词段落",
         [](auto& I) {
             I.Text = u"一 闪";
             I.Verse.VertInfo.VerseNumber = 1;
             I.Verse.VertInfo.bShowVerseIndex = true;
             return true;
         },
         "W2(True)@1,1:", ""},
        {WithVerse, "F1 Tab Enter", "修改歌词段落",
         [](auto& I) {
             EXPECT_EQ(U8(I.Text), "我们好的");
             I.Text = u"你们好的";
             I.Verse.ExtraData.Scale = 0.8f;
             return true;
         },
         "@1,1(True,Lyric,0.80):", "我"},
        // A text box on the page: line breaks stored as "\n", alignment and frame.
        {Open, "Ctrl+F3 F5", "添加文本框",
         [](auto& I) {
             I.Text = u"甲\n乙";
             I.Page.Memo.PrivateOptions.Align = matCenter;
             I.Page.Memo.PrivateOptions.bWithFrame = true;
             return true;
         },
         "AlignCenter, True", ""},
        // 删除 removes the symbol, whatever the fields hold.
        {Melody, "F1 Enter", "修改音符",
         [](auto& I) {
             I.Text = u"not a note";
             I.EditType = setRemove;
             return true;
         },
         " 2 | 3 4 $", "1 2"},
        {WithVerse, "F1 Tab Enter", "修改歌词段落",
         [](auto& I) {
             I.EditType = setRemove;
             return true;
         },
         ".Voice", "我"},
        // The attachments items: each kind's record rewritten in place, the location kept.
        {Item("Dynamic@1,1(0.5,-2.5) = 15, True"), "F1 Tab Enter", "修改渐强渐弱",
         [](auto& I) {
             EXPECT_TRUE(I.Attach.ADynamic.bJianRuo);
             I.Attach.ADynamic.bJianRuo = false;
             I.Attach.ADynamic.Length = 20;
             return true;
         },
         "Dynamic@1,1(0.50,-2.50) = 20.00, False, False, True", "15"},
        {Item("Brace@1,1(-1.5,-0.5) = HuaKuoHao, Left, 20, []"), "F1 Tab Enter", "修改连谱号",
         [](auto& I) {
             I.Attach.Brace.Direction = abdRight;
             I.Attach.Brace.Length = 7;
             return true;
         },
         "= HuaKuoHao, Right, 7.0, []", "Left"},
        // A special volta's text is coded like a special text's.
        {Item("FangZi@1,1(0,-2.89) = Full, 20, 1."), "F1 Tab Enter", "修改特殊房子",
         [](auto& I) {
             EXPECT_EQ(U8(I.Text), "1.");
             I.Text = u"2, 3";
             return true;
         },
         "Full, 20.00, 2\\x002c 3", " 1."},
        {Item("Extend@1,1(0,-2) = {\\xe123}"), "F1 Tab Enter", "修改扩展符号",
         [](auto& I) {
             I.EditType = setRemove;
             return true;
         },
         ".Attachments", "Extend@"},
    };
    for (const auto& R : Rows) {
        const TDialogRun T = TypeWithDialog(R.Text, R.Keys, R.Edit);
        const std::string S = U8(T.Text);
        EXPECT_EQ(T.Dialogs.join('|').toStdString(), R.Title) << R.Keys << "\n" << S;
        EXPECT_NE(S.find(R.MustHave), std::string::npos) << R.Title << "\n"
                                                         << S << "\n"
                                                         << T.Messages.join('\n').toStdString();
        if (*R.MustNotHave) {
            EXPECT_EQ(S.find(R.MustNotHave), std::string::npos) << R.Title << S;
        }
    }
}

// Cancel, and a record the kind's request refuses, change nothing.
TEST(SymbolDialogs, CancelAndRefusedRecordsChangeNothing) {
    const char* Open = ".Voice\n1 2 | 3 4\n";
    const std::string Before = ".Voice\r1 2 | 3 4\r";
    for (const char* Keys :
         {"F1 Enter", "Right F5", "Right Alt+F5", "Right F8", "Ctrl+F3 F5", "Right Alt+Enter"}) {
        const TDialogRun T = TypeWithDialog(Open, Keys, [](auto&) { return false; });
        EXPECT_EQ(T.Dialogs.size(), 1) << Keys;
        EXPECT_EQ(U8(T.Text), Before) << Keys;
    }
    // A note text that is no note, an empty verse, a blank text box: refused, with a message.
    for (const char* Keys : {"F1 Enter", "Right F8", "Ctrl+F3 F5", "Right F5"}) {
        const TDialogRun T = TypeWithDialog(Open, Keys, [](auto& I) {
            I.Text = I.Kind == sdkNote ? u"1 2" : I.Kind == sdkText ? u"" : u" \n ";
            return true;
        });
        EXPECT_EQ(U8(T.Text), Before) << Keys;
        EXPECT_FALSE(T.Messages.isEmpty()) << Keys;
    }
}

// The add dialogs of the menus take their own context: the caret (standard mode, no
// selection) for a voice symbol, the selection's notes for an arc. Without it no dialog opens.
TEST(SymbolDialogs, AddDialogsNeedTheirContext) {
    using TEdit = std::function<void(TrecNuo4FormInfo_EditSymbol&)>;
    struct {
        const char* Keys;
        TNuo4SymbolDialogKind Kind;
        TEdit Edit;
        const char* Voice;  // "" when no dialog may open
    } const Rows[] = {
        {"Right", sdkBarline, [](auto& I) { I.Barline.BarlineStyle = blsFinal; }, "1  |] 2 3 4"},
        {"Right", sdkMeter, [](auto& I) { I.Meter.Meter = TrecNuo4Meter::Create(3, 8); },
         "1  3/8 2 3 4"},
        {"Right", sdkNote, [](auto& I) { I.Text = u"#5g"; }, "1 #5g2 3 4"},
        {"Shift+Right Shift+Right Shift+Right", sdkArc, [](auto& I) { I.Arc.TupletNumber = 3; },
         "{(3}1 2 3) 4"},
        // An attachments item goes on the note left of the caret, with its kind's defaults.
        {"Right", sdkDynamic, [](auto& I) { I.Attach.ADynamic.bJianRuo = true; },
         "1 2 3 4\r\r.Attachments\rDynamic@1,1(0.50,-2.50) = 15.00, True, False, True"},
        // No note left of the caret: no item dialog.
        {"", sdkBrace, nullptr, ""},
        // A selection present: the voice symbol's add dialog is never shown.
        {"Shift+Right", sdkBarline, nullptr, ""},
        // No selection of two notes: no arc dialog.
        {"Right", sdkArc, nullptr, ""},
        // Extend mode: the caret's adds do not apply.
        {"F1", sdkMeter, nullptr, ""},
    };
    for (const auto& R : Rows) {
        QString T = QStringLiteral(".Voice\r\n1 2 3 4\r\n");
        TNuo4HeadlessEditorHost H(T.toStdU16String());
        H.SymbolDialog = [&](TrecNuo4FormInfo_EditSymbol& I) {
            EXPECT_EQ(I.EditType, setAdd);
            if (R.Edit) R.Edit(I);
            return true;
        };
        for (const QString& N : QString::fromUtf8(R.Keys).split(' ', Qt::SkipEmptyParts)) {
            TrecNuo4PhysicalKey K;
            QString Error;
            ASSERT_TRUE(Nuo4ParseKeyName(N, K, Error));
            H.Type(K);
        }
        TrecNuo4KeyCommand C;
        C.Command = ecAddSymbolDialog;
        C.Param = R.Kind;
        const bool bDone = Nuo4ExecuteCommand(H, C);
        const std::string S = U8(H.Text());
        if (!*R.Voice) {
            EXPECT_FALSE(bDone) << R.Keys << " " << EnumName(R.Kind);
            EXPECT_TRUE(H.SymbolDialogs.isEmpty()) << R.Keys << " " << EnumName(R.Kind);
            EXPECT_FALSE(H.Messages.isEmpty()) << R.Keys << " " << EnumName(R.Kind);
            EXPECT_EQ(S, ".Voice\r1 2 3 4\r");
            continue;
        }
        EXPECT_TRUE(bDone) << EnumName(R.Kind) << "\n" << H.Messages.join('\n').toStdString();
        EXPECT_EQ(S, std::string(".Voice\r") + R.Voice + "\r") << EnumName(R.Kind);
    }
}

// The checks of the records and their messages, as the dialogs show them.
TEST(SymbolDialogs, ChecksGiveTheirMessages) {
    auto Info = [](TNuo4SymbolDialogKind K, TNuo4SymbolEditType T, std::u16string S) {
        TrecNuo4FormInfo_EditSymbol I;
        I.Kind = K;
        I.EditType = T;
        I.Text = std::move(S);
        return I;
    };
    const std::u16string Long999(999, u'字');
    struct {
        TrecNuo4FormInfo_EditSymbol Info;
        const char* Message;  // "" when fine
    } const Rows[] = {
        {Info(sdkNote, setChange, u"#4g"), ""},
        {Info(sdkNote, setChange, u"4 5"), "ABC代码存在语法错误！注意通常应使用英文半角字符！"},
        {Info(sdkNote, setChange, u"４"), "ABC代码存在语法错误！注意通常应使用英文半角字符！"},
        {Info(sdkNote, setRemove, u""), ""},
        {Info(sdkLyricVerse, setAdd, u"  "),
         "正在添加歌词段落，歌词内容不能是空的。\r\n\r\n如果您不想添加歌词段落，应当点击“取消”按钮"
         "。"},
        {Info(sdkLyricVerse, setChange, u""),
         "正在修改歌词段落。歌词内容不能是空的。\r\n\r\n如果您想删除歌词段落，应当点击“删除”按钮"
         "。"},
        // The stored form is counted: a line break takes two characters there.
        {Info(sdkMemo, setAdd, Long999), ""},
        {Info(sdkMemo, setAdd, Long999 + u"\n"), "文字字数过多，超过了1000字(目前是1001字)。"},
        {Info(sdkMemo, setChange, u"\n"), "文本框的文字不能是空的！"},
        {Info(sdkFangZi, setAdd, u" "), "房子的文字不能是空的！"},
        {Info(sdkExtend, setAdd, u"{\\xf00c}"), ""},
        {Info(sdkExtend, setChange, u"{\\xf00c"),
         "ABC代码存在语法错误！注意通常应使用英文半角字符！"},
        {Info(sdkExtend, setChange, u" "), "扩展符号的代码不能是空的！"},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(Nuo4SymbolDialogCheck(R.Info).toStdString(), R.Message)
            << EnumName(R.Info.Kind) << " " << U8(R.Info.Text).substr(0, 20);
    TrecNuo4FormInfo_EditSymbol M = Info(sdkMeter, setChange, u"");
    M.Meter.Meter = TrecNuo4Meter::Create(3, 0);
    EXPECT_EQ(Nuo4SymbolDialogCheck(M).toStdString(), "存在非法数值！");
}

// ---- The dialogs themselves, in the editor --------------------------------------------------

void Press(TEditorWindowFixture& F, Qt::Key AKey, Qt::KeyboardModifiers AMods = {}) {
    QTest::keyClick(F.View(), AKey, AMods);
    QApplication::processEvents();
}

// Alt+Enter: a number that does not read keeps the dialog open with its message; Cancel
// changes nothing; the fields confirmed become the return's options in one undo step.
TEST(SymbolDialogsWindow, ParagraphDialogChecksCancelsAndConfirms) {
    TEditorWindowFixture F;
    F.W->TextSink = nullptr;  // the real dialogs
    F.LoadVoice(QStringLiteral("1 2 | 3 4 $"));
    F.View()->setFocus();
    const std::u16string Before = F.Text();
    QString Title, Message;
    bool bStillOpen = false;
    OnNextDialog([&](QDialog* D) {
        Title = D->windowTitle();
        D->findChild<QLineEdit*>(QStringLiteral("Indent"))->setText(QStringLiteral("1,5"));
        D->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        Message = D->findChild<QLabel*>(QStringLiteral("Indent_Message"))->text();
        bStillOpen = D->isVisible();
        D->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    Press(F, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Title.toStdString(), "修改段落属性");
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(Message.startsWith(QStringLiteral("存在非法数值！"))) << Message.toStdString();
    EXPECT_EQ(F.Text(), Before);

    const int32_t Undo = F.W->UndoRedoBuffer()->Count();
    OnNextDialog([&](QDialog* D) {
        D->findChild<QLineEdit*>(QStringLiteral("Indent"))->setText(QStringLiteral("8"));
        D->findChild<QCheckBox*>(QStringLiteral("JustifyHorz"))->setChecked(true);
        D->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Press(F, Qt::Key_Return, Qt::AltModifier);
    EXPECT_NE(U8(F.Text()).find("4 $(True,8.00)"), std::string::npos) << U8(F.Text());
    EXPECT_EQ(F.W->UndoRedoBuffer()->Count(), Undo + 1);
}

// A double click on a note opens its dialog; 删除 removes it. In a verse's lyrics Enter is a
// line break, not OK.
TEST(SymbolDialogsWindow, DoubleClickRemovesAndMultiLineEnterStaysOpen) {
    TEditorWindowFixture F;
    F.W->TextSink = nullptr;
    F.LoadVoice(QStringLiteral("5 2 | 3 4"));
    F.W->SetEditMode(emExtend);
    const TNuo4SimpleBuffer& B = *F.W->GetSimpleBuffer();
    const QRectF R = F.W->ScorePanelWidget()->Geometry().PageRectToDeviceRect(
        0, B.Basic_GetSymbol(0)->BoundsWithPos());
    QString Title;
    OnNextDialog([&](QDialog* D) {
        Title = D->windowTitle();
        auto* Text = D->findChild<QLineEdit*>(QStringLiteral("NoteText"));
        EXPECT_EQ(Text->text().toStdString(), "5");
        // The quick set-up writes the note's text from its parts.
        auto Choose = [D](const char* AName, int AValue) {
            auto* C = D->findChild<QComboBox*>(QString::fromLatin1(AName));
            C->setCurrentIndex(C->findData(AValue));
        };
        Choose("QuickDigit", 6);
        Choose("QuickAccidental", -1);
        Choose("QuickOctave", -1);
        Choose("QuickDuration", sd8th);
        D->findChild<QPushButton*>(QStringLiteral("QuickNoteSet"))->click();
        EXPECT_EQ(Text->text().toStdString(), "b6d_");
        D->findChild<QPushButton*>(QStringLiteral("btnRemove"))->click();
    });
    QTest::mouseDClick(F.View(), Qt::LeftButton, {}, R.center().toPoint());
    QApplication::processEvents();
    EXPECT_EQ(Title.toStdString(), "修改音符");
    EXPECT_EQ(U8(F.Text()).find("5 2"), std::string::npos) << U8(F.Text());
    EXPECT_NE(U8(F.Text()).find(" 2 | 3 4"), std::string::npos) << U8(F.Text());

    F.W->SetEditMode(emStandard);
    Press(F, Qt::Key_Right);
    bool bOpenAfterEnter = false, bClosedByCtrlEnter = false;
    OnNextDialog([&](QDialog* D) {
        auto* E = D->findChild<QPlainTextEdit*>(QStringLiteral("Lyrics"));
        E->setFocus();
        QTest::keyClicks(E, QStringLiteral("la la"));
        QTest::keyClick(E, Qt::Key_Return);
        QTest::keyClicks(E, QStringLiteral("la"));
        bOpenAfterEnter = D->isVisible();
        QApplication::setActiveWindow(D);
        QTest::keyClick(E, Qt::Key_Return, Qt::ControlModifier);
        bClosedByCtrlEnter = !D->isVisible();
        if (D->isVisible()) D->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Press(F, Qt::Key_F8);
    EXPECT_TRUE(bOpenAfterEnter);
    EXPECT_TRUE(bClosedByCtrlEnter);
    EXPECT_NE(U8(F.Text()).find(".Words"), std::string::npos) << U8(F.Text());
}

}  // namespace
}  // namespace nuo4
