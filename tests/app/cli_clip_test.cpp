#ifdef NUO4_CLI_WITH_RENDER
// The clipboard through the command line: typed Ctrl+C and Ctrl+V paste the copied notes with
// their attachments and lyrics, and `edit copy FILE` writes a clipboard that `edit paste FILE`
// reads (a file of another kind is refused).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "format/abc_common.h"
#include "format/score_file.h"

namespace fs = std::filesystem;

namespace {

int RunCli(const std::string& AArgs) {
    const std::string Cmd = std::string(NUO4_CLI_PATH) + " " + AArgs + " >/dev/null 2>&1";
    const int S = std::system(Cmd.c_str());
    return WIFEXITED(S) ? WEXITSTATUS(S) : -1;
}

// The text with line breaks as LF and blank lines dropped.
std::string ReadText(const fs::path& APath) {
    std::u16string T;
    std::string Error;
    EXPECT_TRUE(nuo4::ReadScoreFile(APath.string(), T, Error)) << Error;
    std::string R, Line;
    for (char C : nuo4::ABC_ToUtf8(T) + "\n") {
        if (C != '\r' && C != '\n') {
            Line += C;
            continue;
        }
        if (!Line.empty()) R += Line + "\n";
        Line.clear();
    }
    return R;
}

class CliClip : public ::testing::Test {
  public:
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("nuo4_clip_" + std::to_string(::getpid()));
        fs::create_directories(Dir);
        std::ofstream(Dir / "s.nuoabc", std::ios::binary)
            << ".Voice\r\n1 2 | 3 4 |\r\n.Words\r\nW1@1,1:\r\n我 们 好 的\r\n.Attachments\r\n"
               "Text@@1(0.50,-2.50) = AttachText1, a\r\nDynamic@@2(0.5,-2.5) = 15, True\r\n"
               "Text@@4(0,-2.5) = AttachText1, z\r\n";
    }
    void TearDown() override { fs::remove_all(Dir); }
    std::string In() const { return (Dir / "s.nuoabc").string(); }
    fs::path Dir;
};

}  // namespace

TEST_F(CliClip, TypedCopyAndPasteBringTheNotesWithTheirAttachmentsAndLyrics) {
    const fs::path Out = Dir / "out.nuoabc";
    ASSERT_EQ(
        RunCli("type " + In() + " 'Shift+Right Shift+Right Ctrl+C End Ctrl+V' -o " + Out.string()),
        0);
    EXPECT_EQ(ReadText(Out),
              ".Voice\n1 2 | 3 4 | 1 2\n.Words\nW1@1,1:\n我 们 好 的 我 们\n.Attachments\n"
              "Text@@1(0.50,-2.50) = AttachText1, a\nDynamic@@2(0.5,-2.5) = 15, True\n"
              "Text@@4(0,-2.5) = AttachText1, z\n"
              "Text@@7(0.50,-2.50) = AttachText1, a, {}, [], $ff000000\n"
              "Dynamic@@8(0.50,-2.50) = 15.00, True, False, True\n");
}

TEST_F(CliClip, AClipboardFileCarriesACopyToALaterPaste) {
    const std::string Clip = (Dir / "c.bin").string(), Out = (Dir / "o.nuoabc").string();
    ASSERT_EQ(RunCli("edit " + In() + " copy " + Clip + " --selection 3,4"), 0);
    ASSERT_EQ(RunCli("edit " + In() + " paste " + Clip + " --caret 0 -o " + Out), 0);
    EXPECT_EQ(ReadText(Out),
              ".Voice\n3 4 1 2 | 3 4 |\n.Words\nW1@@1:\n好 的 我 们 好 的\n.Attachments\n"
              "Text@@3(0.50,-2.50) = AttachText1, a\nDynamic@@4(0.5,-2.5) = 15, True\n"
              "Text@@6(0,-2.5) = AttachText1, z\n"
              "Text@@1(0.00,-2.50) = AttachText1, z, {}, [], $ff000000\n");
    // The attachments of one symbol are another kind of clipboard.
    ASSERT_EQ(RunCli("edit " + In() + " attach-copy " + Clip + " --highlight basic:0"), 0);
    EXPECT_EQ(RunCli("edit " + In() + " paste " + Clip + " --caret 0"), 2);
}
#endif
