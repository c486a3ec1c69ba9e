// The dialogs of accompaniment markers, articulations, single lyrics and title blocks placed on a
// page: opened from their keys and menus with the symbol's record, the confirmed record written
// by the kind's request, 删除 removing the symbol; in the window a value out of range keeps the
// dialog open with its message and Cancel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialog_test_support.h"
#include "editor/dialogs.h"
#include "editor/key_host.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

using namespace dialogtest;

std::string U8(const std::u16string& S) {
    return QString::fromStdU16String(S).toStdString();
}

void TypeKeys(TNuo4HeadlessEditorHost& H, const char* AKeys) {
    for (const QString& N : QString::fromUtf8(AKeys).split(' ', Qt::SkipEmptyParts)) {
        TrecNuo4PhysicalKey K;
        QString Error;
        ASSERT_TRUE(Nuo4ParseKeyName(N, K, Error)) << Error.toStdString();
        H.Type(K);
    }
}

const char* const WithAccomp = ".Voice\n1 ( 2 3 ) | 4\n";
const char* const WithMarks = ".Voice\n{DunYin}1 2 | 3 4\n";
const char* const WithVerse = ".Voice\n1 2 | 3 4\n.Words\nW1@1,1:\r我 们 好 的\n";
const char* const WithBlock =
    ".Voice\n1 2\n.Page\nTitleBlock@1,10,20 = 150.0, {}, {黄河颂}, {}, {}, {}, {}, {}, 0, 0, "
    "13, 20, 13, 13, 20, $ff000000\n";

TEST(MoreSymbolDialogs, EachOpensFromItsCommandAndTheRecordBecomesTheEdit) {
    using TEdit = std::function<bool(TrecNuo4FormInfo_EditSymbol&)>;
    struct {
        const char* Text;
        const char* Keys;
        TNuo4EditorCommand Command;  // run after the keys (ecNone: none)
        int32_t Param;
        const char* Title;
        TEdit Edit;
        const char* MustHave;
        const char* MustNotHave;
    } const Rows[] = {
        // Enter on a highlighted marker: its type and control options.
        {WithAccomp, "F1 Right Enter", ecNone, 0, "修改伴奏记号",
         [](auto& I) {
             EXPECT_EQ(I.AccompMarker.aType, sctStart);
             I.AccompMarker.ControlOptions.HideLevel = shlAll;
             return true;
         },
         "1 ({C:0,None} 2 3 )", ""},
        {WithAccomp, "F1 Right Right Right Right Enter", ecNone, 0, "修改伴奏记号",
         [](auto& I) {
             I.EditType = setRemove;
             return true;
         },
         "1 ( 2 3  | 4", ")"},
        // The menu's add: a marker right of the caret.
        {".Voice\n1 2 | 3 4\n", "Right", ecAddSymbolDialog, sdkAccompMarker, "插入伴奏记号",
         [](auto& I) {
             I.AccompMarker.aType = sctEnd;
             return true;
         },
         "1  ) 2 | 3 4", ""},
        // Articulations: the highlighted mark replaced or taken out; added to the note.
        {WithMarks, "F1 Tab Enter", ecNone, 0, "修改技法记号",
         [](auto& I) {
             EXPECT_EQ(I.Articulation, mfsaDunYin);
             I.Articulation = mfsaChanYin;
             return true;
         },
         "{ChanYin}1 2", "DunYin"},
        {WithMarks, "F1 Tab Enter", ecNone, 0, "修改技法记号",
         [](auto& I) {
             I.EditType = setRemove;
             return true;
         },
         "1 2 | 3 4", "{"},
        {WithMarks, "Right", ecAddSymbolDialog, sdkArticulation, "添加技法记号",
         [](auto& I) {
             I.Articulation = mfsaYanYin;
             return true;
         },
         "{DunYin,YanYin}1 2", ""},
        {WithMarks, "F1", ecAddSymbolDialog, sdkArticulation, "添加技法记号",
         [](auto& I) {
             I.Articulation = mfsaZhongYin;
             return true;
         },
         "{DunYin,ZhongYin}1 2", ""},
        // One lyric of a verse: its text, centred part and extension lines.
        {WithVerse, "F1 Tab", ecEditHighlight, 1, "修改歌词",
         [](auto& I) {
             EXPECT_EQ(U8(I.Text), "我");
             I.Text = u"(你)";
             I.Lyric.TextCenteredRange = TKoRange(1, 1);
             I.LyricUnderlineCount = 1;
             return true;
         },
         "{([你_])_} 们 好 的", "我"},
        {WithVerse, "F1 Tab", ecEditHighlight, 1, "修改歌词",
         [](auto& I) {
             I.EditType = setRemove;
             return true;
         },
         "们 好 的", "我"},
        // A title block on a page: its texts (one-line items) and width.
        {WithBlock, "Ctrl+F3 Tab Enter", ecNone, 0, "修改标题框",
         [](auto& I) {
             EXPECT_EQ(U8(I.Page.TitleBlock.TitleBuffer.GetText(tbitTitle)), "黄河颂");
             I.Page.TitleBlock.TitleBuffer.SetText(tbitTitle, u"长江\\n之歌");
             I.Page.TitleBlock.LayoutWidth = 120;
             return true;
         },
         "TitleBlock@1,10.00,20.00 = 120.0, {}, {长江\\n之歌}, {}", "黄河颂"},
        {WithBlock, "Ctrl+F3 Tab Enter", ecNone, 0, "修改标题框",
         [](auto& I) {
             I.EditType = setRemove;
             return true;
         },
         ".Page", "TitleBlock@"},
        // F6 in page mode: a new block starting from the score's own title.
        {".Title\nTitle = 黄河颂\n\n.Voice\n1 2\n", "Ctrl+F3 F6", ecNone, 0, "添加标题框",
         [](auto& I) {
             EXPECT_EQ(U8(I.Page.TitleBlock.TitleBuffer.GetText(tbitTitle)), "黄河颂");
             I.Page.TitleBlock.TitleBuffer.SetText(tbitSubTitle, u"合唱");
             return true;
         },
         "{黄河颂}, {合唱}", ""},
    };
    for (const auto& R : Rows) {
        QString T = QString::fromUtf8(R.Text);
        T.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        TNuo4HeadlessEditorHost H(T.toStdU16String());
        H.SymbolDialog = R.Edit;
        TypeKeys(H, R.Keys);
        if (R.Command != ecNone) {
            TrecNuo4KeyCommand C;
            C.Command = R.Command;
            C.Param = R.Param;
            Nuo4ExecuteCommand(H, C);
        }
        const std::string S = U8(H.Text());
        EXPECT_EQ(H.SymbolDialogs.join('|').toStdString(), R.Title) << R.Keys << "\n" << S;
        EXPECT_NE(S.find(R.MustHave), std::string::npos) << R.Title << "\n"
                                                         << S << "\n"
                                                         << H.Messages.join('\n').toStdString();
        if (*R.MustNotHave) {
            EXPECT_EQ(S.find(R.MustNotHave, S.find(".Voice") + 7), std::string::npos)
                << R.Title << "\n"
                << S;
        }
    }
}

TEST(MoreSymbolDialogs, ChecksAndContexts) {
    // A single lyric: an empty text, and a centred part past the text's end.
    TrecNuo4FormInfo_EditSymbol L;
    L.Kind = sdkLyric;
    L.EditType = setChange;
    L.Text = u" ";
    EXPECT_EQ(Nuo4SymbolDialogCheck(L).toStdString(), "歌词文本不能是空的！");
    L.Text = u"你们";
    L.Lyric.TextCenteredRange = TKoRange(1, 2);
    EXPECT_EQ(Nuo4SymbolDialogCheck(L).toStdString(), "居中字符数量超出范围！");
    L.Lyric.TextCenteredRange = TKoRange(0, 2);
    EXPECT_TRUE(Nuo4SymbolDialogCheck(L).isEmpty());
    // An articulation needs a note to go on, a marker the caret without a selection: no dialog
    // opens without them.
    for (const auto& [Keys, Kind] :
         {std::pair{"", sdkArticulation}, std::pair{"Shift+Right", sdkAccompMarker},
          std::pair{"F1", sdkAccompMarker}}) {
        TNuo4HeadlessEditorHost H(u".Voice\r\n1 2 3 4\r\n");
        H.SymbolDialog = [](auto&) { return true; };
        TypeKeys(H, Keys);
        TrecNuo4KeyCommand C;
        C.Command = ecAddSymbolDialog;
        C.Param = Kind;
        EXPECT_FALSE(Nuo4ExecuteCommand(H, C)) << Keys;
        EXPECT_TRUE(H.SymbolDialogs.isEmpty()) << Keys;
        EXPECT_FALSE(H.Messages.isEmpty()) << Keys;
    }
}

// ---- The dialogs themselves, in the editor --------------------------------------------------

void Press(TEditorWindowFixture& F, Qt::Key AKey, Qt::KeyboardModifiers AMods = {}) {
    QTest::keyClick(F.View(), AKey, AMods);
    QApplication::processEvents();
}

// Each family: a bad value keeps the dialog open with its message and Cancel leaves the score
// as it was; good values confirmed become the edit, in one undo step.
TEST(MoreSymbolDialogsWindow, OutOfRangeStaysOpenCancelKeepsOkWrites) {
    struct TStep {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
    };
    struct {
        const char* Score;  // after ".Voice"
        std::vector<TStep> Keys;
        const char* Menu;  // an action instead of the last key ("" none)
        const char* Title;
        const char* BadField;
        const char* BadValue;
        const char* Message;  // begins the message shown
        std::vector<std::pair<const char*, const char*>> Good;
        const char* MustHave;
    } const Rows[] = {
        {"1 ( 2 3 ) | 4",
         {{Qt::Key_F1, {}}, {Qt::Key_Right, {}}, {Qt::Key_Return, {}}},
         "",
         "修改伴奏记号",
         "AWCoef",
         "25",
         "存在非法数值！",
         {{"Hidden", "1"}, {"AWCoef", "1.5"}},
         "({C:1.500,None} 2"},
        {"1 2 | 3 4",
         {{Qt::Key_Right, {}}},
         "mnuAddDialog_sdkArticulation",
         "添加技法记号",
         "",
         "",
         "",
         {{"Articulation", "7"}},
         "{ChanYin}1 2"},
        {"1 2 | 3 4\r\n.Words\r\nW1@1,1:\r我 们 好 的",
         {{Qt::Key_F1, {}}, {Qt::Key_Tab, {}}},
         "mnuEditSingleLyric",
         "修改歌词",
         "LyricCentered",
         "3",
         "居中字符数量超出范围！",
         {{"LyricText", "你,"}, {"LyricCentered", "1"}},
         "W1@1,1:\r你, 们 好 的"},
        {"1 2\r\n.Page\r\nTitleBlock@1,10,20 = 150.0, {}, {黄河颂}, {}, {}, {}, {}, {}, 0, 0, "
         "13, 20, 13, 13, 20, $ff000000",
         {{Qt::Key_F3, Qt::ControlModifier}, {Qt::Key_Tab, {}}, {Qt::Key_Return, {}}},
         "",
         "修改标题框",
         "LayoutWidth",
         "0",
         "存在非法数值！",
         {{"Title", "长江, 之歌"}, {"LayoutWidth", "99.5"}},
         "TitleBlock@1,10.00,20.00 = 99.5, {}, {长江, 之歌}, {}"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Title);
        TEditorWindowFixture F;
        F.W->TextSink = nullptr;  // the real dialogs
        F.LoadVoice(QString::fromUtf8(R.Score));
        F.View()->setFocus();
        auto Open = [&] {
            for (size_t K = 0; K + (*R.Menu ? 0 : 1) < R.Keys.size(); ++K)
                Press(F, R.Keys[K].Key, R.Keys[K].Mods);
            if (*R.Menu)
                F.W->Action(R.Menu)->trigger();
            else
                Press(F, R.Keys.back().Key, R.Keys.back().Mods);
            QApplication::processEvents();
        };
        const std::u16string Before = F.Text();
        QString Title, Message;
        bool bStillOpen = false;
        OnNextDialog([&](QDialog* D) {
            Title = D->windowTitle();
            if (*R.BadField) {
                SetField(D, R.BadField, QString::fromUtf8(R.BadValue));
                Click(D, "btnOK");
                bStillOpen = D->isVisible();
                Message = Messages(D);
            }
            Click(D, "btnCancel");
        });
        Open();
        EXPECT_EQ(Title.toStdString(), R.Title);
        if (*R.BadField) {
            EXPECT_TRUE(bStillOpen);
            EXPECT_TRUE(Message.contains(QString::fromUtf8(R.Message))) << Message.toStdString();
        }
        EXPECT_EQ(F.Text(), Before);

        // Open afresh from the start: the mode and highlight as before.
        F.LoadVoice(QString::fromUtf8(R.Score));
        F.W->SetEditMode(emStandard);
        F.View()->setFocus();
        const int32_t Undo = F.W->UndoRedoBuffer()->Count();
        OnNextDialog([&](QDialog* D) {
            for (const auto& [Name, Value] : R.Good) SetField(D, Name, QString::fromUtf8(Value));
            Click(D, "btnOK");
            if (D->isVisible()) {
                ADD_FAILURE() << Messages(D).toStdString();
                Click(D, "btnCancel");
            }
        });
        Open();
        EXPECT_NE(U8(F.Text()).find(R.MustHave), std::string::npos) << U8(F.Text());
        EXPECT_EQ(F.W->UndoRedoBuffer()->Count(), Undo + 1);
    }
}

// 设置隐藏级别: the selected notes take the chosen level; Cancel and an empty selection change
// nothing.
TEST(MoreSymbolDialogsWindow, HideLevelOfTheSelection) {
    TEditorWindowFixture F;
    F.W->TextSink = nullptr;
    F.LoadVoice(QStringLiteral("1 2 3 4"));
    F.View()->setFocus();
    const std::u16string Before = F.Text();
    F.W->Action("mnuHideLevel")->trigger();
    EXPECT_FALSE(F.Messages.isEmpty());
    Press(F, Qt::Key_Right, Qt::ShiftModifier);
    Press(F, Qt::Key_Right, Qt::ShiftModifier);
    for (const bool bOk : {false, true}) {
        OnNextDialog([&](QDialog* D) {
            SetField(D, "HideLevel", QString::number(shlAll));
            Click(D, bOk ? "btnOK" : "btnCancel");
        });
        F.W->Action("mnuHideLevel")->trigger();
        QApplication::processEvents();
        if (!bOk) {
            EXPECT_EQ(F.Text(), Before);
        }
    }
    EXPECT_NE(U8(F.Text()).find("1{C:0,None} 2{C:0,None} 3 4"), std::string::npos) << U8(F.Text());
}

}  // namespace
}  // namespace nuo4
