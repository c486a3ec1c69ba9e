// Recovery at its edges: a writer that ended but was not yet reaped, and a state folder that
// stops taking files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <fstream>
#include <thread>

#include "editor/recovery_store.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

// Gets the process state letter from /proc/<pid>/stat, which is the character two places after the
// last ')'. rfind is used because the command name in parentheses may itself contain ')'. For "42
// (a) b) Z 1" the last ')' is followed by " Z", so the result is 'Z'. If the file is missing or
// too short, the result is 0.
char StateOf(pid_t APid) {
    std::ifstream F("/proc/" + std::to_string(APid) + "/stat");
    std::string S((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
    const size_t Close = S.rfind(')');
    return Close == std::string::npos || Close + 2 >= S.size() ? 0 : S[Close + 2];
}

// The child blocks on a read from the pipe until the parent closes the write end, so the parent
// decides when it ends.
TEST(RecoveryWriter, AZombieCountsAsEnded) {
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        char C;
        ::close(Pipe[1]);
        (void)!::read(Pipe[0], &C, 1);
        ::_exit(0);
    }
    ::close(Pipe[0]);
    // The header uses the child's real pid and start time, so the only thing that changes between
    // the three checks is the child's state.
    const TrecNuo4RecoveryHeader H{Child, Nuo4ProcessStartTime(Child), 1, ""};
    EXPECT_TRUE(Nuo4RecoveryWriterAlive(H)) << "running";
    ::close(Pipe[1]);  // the child ends; it stays a zombie until reaped
    // Waits about two seconds at most (200 tries of 10 ms) for the kernel to mark the child as a
    // zombie.
    for (int I = 0; I < 200 && StateOf(Child) != 'Z'; ++I)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(StateOf(Child), 'Z');
    // A zombie still has its /proc entry, yet it must count as ended.
    EXPECT_FALSE(Nuo4RecoveryWriterAlive(H)) << "zombie";
    ::waitpid(Child, nullptr, 0);
    EXPECT_FALSE(Nuo4RecoveryWriterAlive(H)) << "reaped";
}

TEST(RecoveryWriter, AFolderThatFailsMovesToTheNextOneAndWarnsOnce) {
    struct {
        const char* What;
        bool bFallbackWorks;
    } const Rows[] = {{"a fallback takes it", true}, {"no folder takes it", false}};
    for (const auto& R : Rows) {
        TEditorWindowFixture F;
        // A plain file where a folder should be: no folder can be made under it, even by root.
        const QString Blocker = F.Dir.filePath(QStringLiteral("blocker"));
        QFile B(Blocker);
        ASSERT_TRUE(B.open(QIODevice::WriteOnly));
        B.close();
        const QString Fallback = R.bFallbackWorks ? F.Dir.filePath(QStringLiteral("fallback"))
                                                  : Blocker + QStringLiteral("/fallback");
        // Nothing can be made under Blocker, so the state folder fails. In the second row the
        // fallback lies under the same file and fails too.
        F.W->EnableSafety(Blocker + QStringLiteral("/state"), {Fallback.toStdString()});
        F.LoadVoice(QStringLiteral("1 2 3"));
        // Three edits, each flushed at once: a failing folder must still raise exactly one
        // message, not one per write.
        for (const char16_t* Note : {u"5\r", u"6\r", u"7\r"}) {
            TrecNuo4ABCTextReplaceItem Item;
            Item.InitializeForInsert(int32_t(F.Text().size()), Note);
            ASSERT_TRUE(F.W->TextEditor()->ReplaceText(Item));
            F.W->FlushRecovery();
        }
        ASSERT_EQ(F.Messages.size(), 1) << R.What << ": " << F.Messages.join(u'|').toStdString();
        EXPECT_EQ(F.Messages[0].contains(Fallback), R.bFallbackWorks) << R.What;
        EXPECT_EQ(F.W->RecoveryFilePath().startsWith(Fallback), R.bFallbackWorks) << R.What;
        EXPECT_EQ(QFile::exists(F.W->RecoveryFilePath()), R.bFallbackWorks) << R.What;
        // Answers with 1 any save question the still-modified text raises later in the row.
        F.W->SaveQuestionSink = [] { return 1; };
    }
}

}  // namespace
}  // namespace nuo4
