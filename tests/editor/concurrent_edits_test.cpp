// Two editor windows on one file, and a file changed by another program while it is open:
// nothing is written over another's text without the user's word.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "editor_test_support.h"

namespace nuo4 {
namespace {

QByteArray FileBytes(const QString& APath) {
    QFile F(APath);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

// Another program writes the file (a separate process, as a second editor or a sync tool).
void WriteFromAnotherProcess(const QString& APath, const QByteArray& ABytes) {
    QProcess P;
    P.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""),
             QStringLiteral("sh"), QString::fromUtf8(ABytes), APath});
    ASSERT_TRUE(P.waitForFinished(10000));
    ASSERT_EQ(P.exitCode(), 0);
}

// Types a note at the end of the voice line, as an edit of the window.
void Edit(TFormNuo4Main& W) {
    const int32_t End = static_cast<int32_t>(W.TextEditor()->GetABCText().size());
    TrecNuo4ABCTextReplaceItem Item;
    Item.InitializeForInsert(End, u"5\r");
    ASSERT_TRUE(W.TextEditor()->ReplaceText(Item));
    ASSERT_TRUE(W.TextEditor()->IsModified());
}

struct TDiskFixture : TEditorWindowFixture {
    TDiskFixture() {
        State = Dir.filePath(QStringLiteral("state"));
        Path = Dir.filePath(QStringLiteral("song.nuoabc"));
        QFile F(Path);
        F.open(QIODevice::WriteOnly);
        F.write(".Voice\r\n1 2 3\r\n");
        F.close();
        W->EnableSafety(State);
        W->ReloadQuestionSink = [this](const QString& Q) {
            ReloadQuestions << Q;
            return bReload;
        };
    }
    QString State, Path;
    QStringList ReloadQuestions;
    bool bReload = false;
};

TEST(ConcurrentEdits, SaveOverAFileChangedSinceOpeningAsksFirst) {
    const QByteArray Theirs = ".Voice\r\n7 7 7\r\n";
    struct {
        int Answer;  // overwrite, save as, reload, cancel
        bool bFileIsOurs, bSaveAsWritten, bWindowHasTheirs, bStillModified;
    } const Rows[] = {
        {0, true, false, false, false},
        {1, false, true, false, false},
        {2, false, false, true, false},
        {3, false, false, false, true},
    };
    for (const auto& R : Rows) {
        TDiskFixture F;
        const QString Other = F.Dir.filePath(QStringLiteral("other.nuoabc"));
        F.W->SaveFileNameSink = [&](const QString&) { return Other; };
        QStringList Asked;
        F.W->ChangedOnDiskSink = [&](const QString& Q) {
            Asked << Q;
            return R.Answer;
        };
        ASSERT_TRUE(F.W->LoadFile(F.Path));
        Edit(*F.W);
        WriteFromAnotherProcess(F.Path, Theirs);
        F.W->SaveFile();
        ASSERT_EQ(Asked.size(), 1) << R.Answer;
        EXPECT_TRUE(Asked[0].contains(F.Path)) << Asked[0].toStdString();
        EXPECT_EQ(FileBytes(F.Path) != Theirs, R.bFileIsOurs) << R.Answer;
        EXPECT_EQ(QFile::exists(Other), R.bSaveAsWritten) << R.Answer;
        EXPECT_EQ(F.Text() == u".Voice\r7 7 7\r", R.bWindowHasTheirs) << R.Answer;
        EXPECT_EQ(F.W->TextEditor()->IsModified(), R.bStillModified) << R.Answer;
        if (R.bFileIsOurs) {
            EXPECT_TRUE(FileBytes(F.Path).contains("5")) << R.Answer;
        }
        // An unchanged file saves without a question.
        if (R.Answer == 0) {
            Edit(*F.W);
            EXPECT_TRUE(F.W->SaveFile());
            EXPECT_EQ(Asked.size(), 1);
        }
    }
}

TEST(ConcurrentEdits, AChangeByAnotherProgramOffersReloadButOwnSavesDoNot) {
    for (const bool bReload : {true, false}) {
        TDiskFixture F;
        F.bReload = bReload;
        ASSERT_TRUE(F.W->LoadFile(F.Path));
        // The window's own save is no news.
        Edit(*F.W);
        ASSERT_TRUE(F.W->SaveFile());
        QTest::qWait(300);
        EXPECT_TRUE(F.ReloadQuestions.isEmpty()) << F.ReloadQuestions.join(u'|').toStdString();

        WriteFromAnotherProcess(F.Path, ".Voice\r\n6 6\r\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !F.ReloadQuestions.isEmpty(); }, 5000));
        QTest::qWait(200);
        ASSERT_EQ(F.ReloadQuestions.size(), 1) << bReload;
        EXPECT_TRUE(F.ReloadQuestions[0].contains(F.Path));
        EXPECT_EQ(F.Text() == u".Voice\r6 6\r", bReload);
        if (!bReload) {
            // Kept: the next save still asks before writing over the other text.
            int Asked = 0;
            F.W->ChangedOnDiskSink = [&](const QString&) { return ++Asked, 3; };
            Edit(*F.W);
            F.W->SaveFile();
            EXPECT_EQ(Asked, 1);
            EXPECT_EQ(FileBytes(F.Path), QByteArray(".Voice\r\n6 6\r\n"));
        }
    }
}

TEST(ConcurrentEdits, ASecondWindowOnTheSameFileSaysSoAndOpensReadOnly) {
    for (const bool bEditAnyway : {false, true}) {
        TDiskFixture A;
        TEditorWindowFixture B;
        B.W->EnableSafety(A.State);
        const QString Other = A.Dir.filePath(QStringLiteral("copy.nuoabc"));
        B.W->SaveFileNameSink = [&](const QString&) { return Other; };
        QStringList Told;
        B.W->OpenedElsewhereSink = [&](const QString& Q) {
            Told << Q;
            return bEditAnyway;
        };
        ASSERT_TRUE(A.W->LoadFile(A.Path));
        EXPECT_FALSE(A.W->IsOpenedReadOnly());
        ASSERT_TRUE(B.W->LoadFile(A.Path));
        ASSERT_EQ(Told.size(), 1);
        EXPECT_TRUE(Told[0].contains(A.Path)) << Told[0].toStdString();
        EXPECT_EQ(B.W->IsOpenedReadOnly(), !bEditAnyway);
        EXPECT_EQ(B.W->windowTitle().contains(QStringLiteral("只读")), !bEditAnyway);
        EXPECT_FALSE(A.W->windowTitle().contains(QStringLiteral("只读")));

        Edit(*B.W);
        const QByteArray Before = FileBytes(A.Path);
        B.W->SaveFile();
        // Read-only: the save went under another name and the file is as the first window has it.
        EXPECT_EQ(FileBytes(A.Path) == Before, !bEditAnyway);
        EXPECT_EQ(QFile::exists(Other), !bEditAnyway);
        if (bEditAnyway) {
            // The first window hears of the second one's save.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !A.ReloadQuestions.isEmpty(); }, 5000));
        }
        // Closing the first window frees the file for the next one to open.
        A.W->close();
        A.W.reset();
        TEditorWindowFixture C;
        C.W->EnableSafety(A.State);
        int CTold = 0;
        C.W->OpenedElsewhereSink = [&](const QString&) { return ++CTold, false; };
        ASSERT_TRUE(C.W->LoadFile(A.Path));
        EXPECT_EQ(CTold, 0);
    }
}

// What a file is read with that differs from its bytes is said once it is open.
TEST(ConcurrentEdits, OpeningSaysWhatWasReadDifferently) {
    QByteArray OddUtf16;
    for (const char C : QByteArray(".Voice\r\n1 2 3\r\n")) OddUtf16 += QByteArray(1, C) + '\0';
    OddUtf16 += 'Q';
    const struct {
        QByteArray Bytes;
        const char* Said;  // nullptr: nothing
    } Rows[] = {
        {OddUtf16, "0x51 at offset 30"},
        {".Options\r\nPaper = 100000, 100000\r\n.Voice\r\n1\r\n", "5000毫米"},
        {".Options\r\nPaper = 210, 297, 150, 150\r\n.Voice\r\n1\r\n", "5000毫米"},
        {".Options\r\nPaper = 5000, 5000\r\n.Voice\r\n1\r\n", nullptr},
        {".Voice\r\n1 2\r\n", nullptr},
    };
    for (const auto& R : Rows) {
        TDiskFixture F;
        QFile File(F.Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(R.Bytes);
        File.close();
        ASSERT_TRUE(F.W->LoadFile(F.Path));
        if (!R.Said) {
            EXPECT_TRUE(F.Messages.isEmpty()) << F.Messages.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(F.Messages.size(), 1) << R.Bytes.toStdString();
        EXPECT_TRUE(F.Messages[0].contains(QString::fromUtf8(R.Said)))
            << F.Messages[0].toStdString();
    }
    // The odd byte is dropped, the rest read as the text it is.
    TDiskFixture F;
    QFile File(F.Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(OddUtf16);
    File.close();
    ASSERT_TRUE(F.W->LoadFile(F.Path));
    EXPECT_EQ(F.W->TextEditor()->GetABCText(), u".Voice\r1 2 3\r");
}

TEST(ConcurrentEdits, ClosingWithUnsavedEditsAlwaysAsks) {
    TDiskFixture F;
    int Asked = 0;
    F.W->SaveQuestionSink = [&] { return ++Asked, 2; };  // cancel
    ASSERT_TRUE(F.W->LoadFile(F.Path));
    Edit(*F.W);
    // Even after another program rewrote the file.
    WriteFromAnotherProcess(F.Path, ".Voice\r\n4\r\n");
    QTest::qWait(200);
    EXPECT_FALSE(F.W->close());
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(F.W->isVisible());
    F.W->SaveQuestionSink = [] { return 1; };
}

}  // namespace
}  // namespace nuo4
