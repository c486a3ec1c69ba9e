/*
 * Tests how the command line handles outputs it cannot write and inputs that are no score files,
 * and what RunCommandGuarded makes of exceptions. CliFilesTest gives each test a folder of its own
 * and runs the tool in one of two ways. Run calls it in this process, with a watchdog that frees a
 * read stuck on a FIFO. RunLimited runs it as a child process under a file-size limit. The render
 * test checks the status, the stderr message and what stays in the folder; the input test runs
 * every case through scan, parse, layout and render.
 */
#ifdef NUO4_CLI_WITH_RENDER
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/cli/commands.h"

using namespace nuo4;
namespace fs = std::filesystem;

namespace {

// The exit status and the captured stdout and stderr of one run.
struct TRun {
    int Status;
    std::string Out, Err;
};

class CliFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid keeps concurrent processes apart and the test name keeps tests of one process
        // apart. Any leftover folder is removed before it is made again.
        Dir = fs::temp_directory_path() /
              ("nuo4_cli_files_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    std::string Path(const std::string& AName) const { return (Dir / AName).string(); }
    static void WriteBytes(const std::string& APath, std::string_view ABytes) {
        std::ofstream(APath, std::ios::binary).write(ABytes.data(), std::streamsize(ABytes.size()));
    }
    static std::string ReadBytes(const std::string& APath) {
        std::ifstream In(APath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), {});
    }
    // Counts the folder's entries, so a test can tell that no temporary or partial file was left
    // beside its files.
    size_t Entries() const {
        return size_t(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()));
    }
    // In this process (Qt wants its application on the main thread). Should a read wait on the
    // FIFO, a watchdog opens its other end after a while, so the run ends and is reported.
    TRun Run(const cli::TArgs& AArgs, const std::string& AFifo = {}) {
        // bDone tells the watchdog the run has finished. bReleased records that the watchdog had
        // to open the FIFO, which the test then reports as a blocked read.
        std::mutex Lock;
        std::condition_variable Done;
        bool bDone = false, bReleased = false;
        std::thread Watchdog([&] {
            std::unique_lock<std::mutex> L(Lock);
            // wait_for with a predicate returns false only when 20 seconds pass without bDone.
            // Only then, and only when a FIFO was named, is its write end opened and closed at
            // once, so a reader blocked in opening it goes on and sees end of file.
            if (!Done.wait_for(L, std::chrono::seconds(20), [&] { return bDone; }) &&
                !AFifo.empty()) {
                bReleased = true;
                ::close(::open(AFifo.c_str(), O_WRONLY | O_NONBLOCK));
            }
        });
        std::ostringstream Out, Err;
        const int Status = cli::RunCli(AArgs, Out, Err);
        {
            // bDone is set under the lock, so the watchdog cannot miss it between testing the
            // predicate and waiting.
            const std::lock_guard<std::mutex> L(Lock);
            bDone = true;
        }
        Done.notify_all();
        // The thread is joined before returning, since its lambda refers to locals of this frame.
        Watchdog.join();
        EXPECT_FALSE(bReleased) << AArgs[0] << " " << AArgs[1] << " blocked";
        return TRun{Status, Out.str(), Err.str()};
    }
    // The tool as its own process under a file-size limit, with the signal it raises at its
    // default (killing) disposition.
    TRun RunLimited(const cli::TArgs& AArgs, rlim_t AFileSizeLimit) {
        // The child's stderr goes to this file, so the parent can read the message after the child
        // has exited.
        const std::string ErrPath =
            (fs::temp_directory_path() / ("nuo4_cli_files_err_" + std::to_string(::getpid())))
                .string();
        // argv is the tool's path followed by the arguments; its pointers point into Args, which
        // lives until execv.
        std::vector<std::string> Args{NUO4_CLI_PATH};
        Args.insert(Args.end(), AArgs.begin(), AArgs.end());
        std::vector<char*> Argv;
        for (auto& A : Args) Argv.push_back(A.data());
        Argv.push_back(nullptr);
        const pid_t Child = ::fork();
        // In the child, stderr goes to the file, stdout to /dev/null, then the limit is set and
        // the tool started. _exit(127) runs only when execv fails, and it skips the test
        // framework's exit handlers.
        if (Child == 0) {
            const int Err = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(Err, 2);
            const int Null = ::open("/dev/null", O_WRONLY);
            ::dup2(Null, 1);
            // At the default disposition, a write past the limit kills the process unless the tool
            // sets its own disposition. A clean status 2 therefore shows that the tool met the
            // failure itself.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit Limit{AFileSizeLimit, AFileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &Limit);
            ::execv(Argv[0], Argv.data());
            ::_exit(127);
        }
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        // A child killed by a signal gets 1000 plus the signal number, which no exit status (0 to
        // 255) can equal; the test message checks for this.
        TRun R{WIFEXITED(Status) ? WEXITSTATUS(Status) : 1000 + WTERMSIG(Status),
               {},
               ReadBytes(ErrPath)};
        fs::remove(ErrPath);
        return R;
    }
    fs::path Dir;
};

// Two measures in one voice, with CR LF line ends, all ASCII.
const char* const Score = ".Voice\r\n1 2 3 4 | 5 6 7 1 |\r\n";

}  // namespace

// A full disk, stood in for by the file-size limit: status 2 with the reason, the old output
// kept and no truncated or temporary file left.
TEST_F(CliFilesTest, RenderThatCannotBeWrittenExitsTwoAndSaysWhy) {
    WriteBytes(Path("s.nuoabc"), Score);
    for (const char* Ext : {".png", ".pdf", ".svg"}) {
        const std::string Out = Path(std::string("out") + Ext);
        WriteBytes(Out, "old");
        // The child may write at most 512 bytes. The test expects every render to need more, so
        // the write must fail with File too large while out keeps its old content.
        const TRun R = RunLimited({"render", Path("s.nuoabc"), "-o", Out}, 512);
        EXPECT_EQ(R.Status, 2) << Ext << (R.Status > 1000 ? ": killed by a signal" : "");
        EXPECT_NE(R.Err.find("nuo4-cli render: cannot write '" + Out + "': File too large"),
                  std::string::npos)
            << R.Err;
        EXPECT_EQ(ReadBytes(Out), "old") << Ext;
        // Only the score and the old output remain, so no temporary or half-written file was left
        // behind.
        EXPECT_EQ(Entries(), 2u) << Ext;
        fs::remove(Out);
    }
    // Without the limit the same run writes the file.
    const TRun R = RunLimited({"render", Path("s.nuoabc"), "-o", Path("ok.svg")}, RLIM_INFINITY);
    // Without the limit the same run exits 0, so the limit alone caused the failures above.
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_NE(ReadBytes(Path("ok.svg")).find("</svg>"), std::string::npos);
    // Places that cannot take a file.
    fs::create_directories(Dir / "folder.png");
    // An output in a folder that does not exist, an output path that is a folder, a draw list in a
    // missing folder and a glyph sheet in a missing folder; each must exit 2 with the given
    // message.
    struct TCase {
        cli::TArgs Args;
        std::string Message;
    } Cases[] = {
        {{"render", Path("s.nuoabc"), "-o", Path("missing/out.png")},
         "cannot write '" + Path("missing/out.png") + "': no file can be made in the folder '" +
             Path("missing") + "': No such file or directory"},
        {{"render", Path("s.nuoabc"), "-o", Path("folder.png")}, "folder"},
        {{"render", Path("s.nuoabc"), "-o", Path("x.pdf"), "--draw-list", Path("missing/l.json")},
         "cannot write '" + Path("missing/l.json") + "'"},
        {{"glyphs", "-o", Path("missing/sheet.png")}, "No such file or directory"},
    };
    for (const TCase& C : Cases) {
        // No FIFO is passed, so the watchdog only waits for the run to end.
        const TRun R = Run(C.Args);
        EXPECT_EQ(R.Status, 2) << C.Message;
        EXPECT_NE(R.Err.find(C.Message), std::string::npos) << R.Err;
    }
}

TEST_F(CliFilesTest, InputsThatAreNoScoreFilesAreRefusedAndUnmarkedUtf16IsRead) {
    // A FIFO, an oversized file and UTF-16 copies of Score without a byte-order mark.
    const std::string Fifo = Path("pipe.nuoabc"), Big = Path("big.nuoabc");
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    WriteBytes(Big, "");
    // 9u << 20 is 9437184 bytes, just above the 8 MB the message names. The file is extended to
    // that size rather than filled by writes.
    fs::resize_file(Big, 9u << 20);
    std::string Le, Be;
    // Each ASCII char becomes one UTF-16 unit, low byte first for LE and high byte first for BE.
    for (const char* C = Score; *C; ++C) {
        Le += {*C, '\0'};
        Be += {'\0', *C};
    }
    WriteBytes(Path("le.nuoabc"), Le);
    WriteBytes(Path("be.nuoabc"), Be);
    struct TCase {
        std::string Input;
        int Status;
        std::string Message;
    } Cases[] = {
        {Fifo, 2, "it is a FIFO, not a regular file"},
        {"/dev/zero", 2, "it is a character device"},
        {Big, 2, "the file has 9437184 bytes, more than the 8 MB a score file may have"},
        {Path("le.nuoabc"), 0, "has no byte-order mark; read as UTF-16LE"},
        {Path("be.nuoabc"), 0, "has no byte-order mark; read as UTF-16BE"},
    };
    // Each case runs under all four commands, since each must refuse the same inputs and read the
    // same encodings.
    for (const char* Command : {"scan", "parse", "layout", "render"}) {
        for (const TCase& C : Cases) {
            cli::TArgs Args{Command, C.Input};
            // Only render takes an output path.
            if (std::string(Command) == "render") Args.insert(Args.end(), {"-o", Path("o.svg")});
            const auto Start = std::chrono::steady_clock::now();
            // The FIFO is passed so the watchdog can free it should a command open it and wait.
            const TRun R = Run(Args, Fifo);
            // Under 10 seconds shows the FIFO was refused, not freed after the watchdog's
            // 20-second wait.
            EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
            EXPECT_EQ(R.Status, C.Status) << Command << " " << C.Input << ": " << R.Err;
            // rfind at position 0 is a prefix test: every message starts with the tool and command
            // name. The UTF-16 cases exit 0 but still report the missing byte-order mark.
            EXPECT_EQ(R.Err.rfind(std::string("nuo4-cli ") + Command + ": ", 0), 0u) << R.Err;
            EXPECT_NE(R.Err.find(C.Message), std::string::npos) << R.Err;
            // Read as UTF-16 the score has its voice.
            if (C.Status == 0 && std::string(Command) == "scan") {
                EXPECT_NE(R.Out.find("\"astVoice\""), std::string::npos) << R.Out;
            }
        }
    }
}

// RunCommandGuarded turns whatever a command's function throws into one stderr line carrying the
// command name, and a normal return into no message at all.
TEST(CliGuard, WhateverEscapesACommandBecomesOneLineAndStatusTwo) {
    struct TCase {
        int (*Run)(const cli::TArgs&, std::ostream&, std::ostream&);
        const char* Message;
    } Cases[] = {
        {[](const cli::TArgs&, std::ostream&, std::ostream&) -> int { throw std::bad_alloc(); },
         "nuo4-cli boom: out of memory\n"},
        {[](const cli::TArgs&, std::ostream&, std::ostream&) -> int {
             throw std::runtime_error("no more pages");
         },
         "nuo4-cli boom: internal error: no more pages\n"},
        {[](const cli::TArgs&, std::ostream&, std::ostream&) -> int { throw 7; },
         "nuo4-cli boom: internal error\n"},
        {[](const cli::TArgs&, std::ostream& AOut, std::ostream&) -> int {
             AOut << "fine";
             return 0;
         },
         ""},
    };
    for (const TCase& C : Cases) {
        std::ostringstream Out, Err;
        // A command named boom whose function is the case's lambda.
        const cli::TCommand Command{"boom", "boom", "throws", C.Run};
        const int Status = cli::RunCommandGuarded(Command, {}, Out, Err);
        EXPECT_EQ(Err.str(), C.Message);
        // An empty expected message marks the normal return and status 0; each throwing case must
        // give status 2.
        EXPECT_EQ(Status, *C.Message ? 2 : 0) << C.Message;
    }
}

#endif
