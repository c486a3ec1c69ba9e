// The keys of attachments, lyrics, page symbols and the clipboards typed through the headless
// host: each reaches its edit request in its mode, asks for words where it needs them, and no
// key of these modes answers that it is not there.
#include <gtest/gtest.h>

#include "editor/key_host.h"
#include "editor/key_table.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

struct TResult {
    std::u16string Text;
    QStringList Messages;
    int Asked = 0;
};

// AText: the whole score (line breaks as "\n"); AKeys: the typing notation; AAnswers: the words
// typed into each question, in turn.
TResult Type(const char* AText, const char* AKeys, QStringList AAnswers = {}) {
    QString T = QString::fromUtf8(AText);
    T.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    TNuo4HeadlessEditorHost H(T.toStdU16String());
    H.Chooser = [](const QStringList&, int32_t) { return 0; };
    TResult R;
    H.TextInput = [&](const QString&, QString& AWords) {
        ++R.Asked;
        if (AAnswers.isEmpty()) return false;
        AWords = AAnswers.takeFirst();
        return true;
    };
    for (const QString& N : QString::fromUtf8(AKeys).split(' ', Qt::SkipEmptyParts)) {
        TrecNuo4PhysicalKey K;
        QString Error;
        EXPECT_TRUE(Nuo4ParseKeyName(N, K, Error)) << Error.toStdString();
        H.Type(K);
    }
    R.Text = H.Text();
    R.Messages = H.Messages;
    return R;
}

std::string U8(const std::u16string& S) {
    return QString::fromStdU16String(S).toStdString();
}

TEST(AttachKeys, EachKeyReachesItsEdit) {
    const char* Melody = ".Voice\n1 2 | 3 4 :| 5 6 | 7 1g |]\n";
    const char* WithText = ".Voice\n1 2 | 3 4\n.Attachments\nText@1,1(0,-2.5) = AttachText1, x\n";
    const char* Lyrics = ".Voice\n1 2 3 4 5\n.Words\nW1@1,1:\n我 们 好\n";
    struct {
        const char* Text;
        const char* Keys;
        QStringList Answers;
        const char* MustHave;     // in the text after typing (UTF-8)
        const char* MustNotHave;  // "" for none
    } const Rows[] = {
        // Standard mode: special text on the note left of the caret, verse, volta, bar number,
        // key change, a text among the notes.
        {Melody, "Right Alt+F5", {"稍快"}, "稍快", ""},
        {Melody, "Right F8", {"一 闪 一 闪"}, ".Words", ""},
        {Melody,
         "Right Right Right Right Right Right Right Right Right Shift+Right Shift+Right F6",
         {"2."},
         "[2.",
         ""},
        {Melody, "Right Ctrl+F8", {}, "{bny:", ""},
        {Melody, "Right Ctrl+Alt+F5", {"1=D"}, "\xE8\xBD\xAC{1=D}", ""},
        {Melody, "Right F5", {"rit."}, "rit.", ""},
        // The clipboard: two notes with their attachment copied to the end.
        {WithText, "Shift+Right Shift+Right Ctrl+C Ctrl+End Ctrl+V", {}, "Text@@6", ""},
        {WithText, "Shift+Right Shift+Right Ctrl+X", {}, "3 4", "= AttachText1, x"},
        // Extend mode: the highlighted note's attachment deleted, a new special text, an
        // extend symbol, a verse.
        {WithText, "F1 Tab Delete", {}, ".Voice", "= AttachText1, x"},
        {WithText, "F1 F5", {"dolce"}, "dolce", ""},
        {WithText, "F1 F7", {}, "Extend@", ""},
        {WithText, "F1 F8", {"啊 啊"}, ".Words", ""},
        {WithText, "F1 Tab Ctrl+Up", {}, "(0.00,-2.60)", ""},
        {WithText, "F1 Tab PgUp", {}, "AttachText1, y", ""},
        {WithText, "F1 Tab Enter", {"Text@1,1(0,-2.5) = AttachText1, y"}, "AttachText1, y", ""},
        // Extend mode digits: a lyric's skip marker, a slur's tuplet number.
        {Lyrics, "F1 Tab 2", {}, "\xE6\x88\x91// ", ""},
        {".Voice\n(1 2 3) 4\n", "F1 Tab 3", {}, "{(3}1", ""},
        // Shift+Enter: the verse's first note by its number; an attachment's header.
        {Lyrics, "F1 Tab Shift+Enter", {"3"}, "W1@1,3:", ""},
        {WithText, "F1 Tab Shift+Enter", {"Text@1,2(0.00,-2.50)"}, "Text@1,2(0.00,-2.50)", ""},
        // Ctrl+Right on a lyric: it moves a note to the right.
        {Lyrics, "F1 Tab Right Ctrl+Right", {}, "\xE6\x88\x91/ ", ""},
        // Ctrl+Enter: its X offset.
        {WithText, "F1 Tab Ctrl+Enter", {"1.5"}, "Text@1,1(1.50,-2.50)", ""},
        // Up on a temporary voice: its notes a step higher.
        {".Voice\n1 2\n.Attachments\nBranch@1,1(0,-3) = True, 4, 4, 0, {1 2 3}\n",
         "F1 Tab Up",
         {},
         "{2 3 4}",
         ""},
        // Page mode: a text box added on the current page.
        {Melody, "Ctrl+F3 F5", {"说明"}, "说明", ""},
        // Layout mode: F8 locks the caret line's spacing.
        {Melody, "Ctrl+F4 F8", {}, "{C:", ""},
    };
    for (const auto& R : Rows) {
        const TResult T = Type(R.Text, R.Keys, R.Answers);
        const std::string S = U8(T.Text);
        EXPECT_NE(S.find(R.MustHave), std::string::npos) << R.Keys << "\n"
                                                         << S << "\n"
                                                         << T.Messages.join('\n').toStdString();
        if (*R.MustNotHave) {
            EXPECT_EQ(S.find(R.MustNotHave), std::string::npos) << R.Keys;
        }
    }
}

// A question left unanswered changes nothing; nothing in these modes says it is not built.
TEST(AttachKeys, CancelledQuestionsChangeNothingAndNoKeyIsMissing) {
    const char* Melody = ".Voice\n1 2 | 3 4\n";
    for (const char* Keys : {"Right Alt+F5", "Right F8", "Right F5", "Ctrl+F3 F5"}) {
        const TResult T = Type(Melody, Keys);
        EXPECT_EQ(T.Asked, 1) << Keys;
        EXPECT_EQ(U8(T.Text), ".Voice\r1 2 | 3 4\r") << Keys;
    }
    for (TNuo4EditMode M : {emExtend, emPage, emLayout})
        for (const TrecNuo4KeyTableItem& I : Nuo4KeyTable())
            if (I.Scope == ksMode && I.Mode == M) {
                EXPECT_NE(I.Command.Command, ecPending)
                    << EnumName(M) << " " << (I.Command.Pending ? I.Command.Pending : "");
            }
}

}  // namespace
}  // namespace nuo4

namespace nuo4 {
namespace {

// The score tools of the 编辑 menu run their requests as one edit, or say what they need.
TEST(AttachKeys, TheScoreToolsMenuRunsItsRequests) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 | 3 4"));
    F.W->Action(QStringLiteral("mnuLyricMerge"))->trigger();
    EXPECT_EQ(F.Messages.size(), 1);
    F.W->Action(QStringLiteral("mnuClearForTemplate"))->trigger();
    const std::string T = QString::fromStdU16String(F.Text()).toStdString();
    EXPECT_EQ(T.find("3 4"), std::string::npos) << T;
    EXPECT_NE(T.find(".Voice"), std::string::npos) << T;
    F.W->Action(QStringLiteral("mnuUndo"))->trigger();
    EXPECT_NE(QString::fromStdU16String(F.Text()).toStdString().find("3 4"), std::string::npos);
}

}  // namespace
}  // namespace nuo4
