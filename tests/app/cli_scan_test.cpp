/*
 * Runs the command-line tool in process through cli::RunCli with string streams and checks the
 * JSON that "scan" prints. It checks per-line ranges, types and non-comment pieces, the comment
 * ranges, the listed sections and the NoKeyWord flag. Bad arguments and a missing file must exit
 * with status 2. Each test first writes its score with TempScore into the per-process temporary
 * folder and removes the file at its end. The "empty" command's output is compared with the
 * buffer's new document, which is then scanned.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <sstream>

#include "app/cli/commands.h"
#include "app/cli/json_dump.h"
#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "format/score_file_save.h"
#include "test_temp.h"

using namespace nuo4;
using nuo4::cli::json;

namespace {

// Exit status of one run, with everything written to standard output and standard error.
struct TRun {
    int Status;
    std::string Out, Err;
};

// No process is started, so both streams come back as strings the tests can parse or count.
TRun RunTool(const cli::TArgs& AArgs) {
    std::ostringstream Out, Err;
    const int Status = cli::RunCli(AArgs, Out, Err);
    return {Status, Out.str(), Err.str()};
}

// A failed save is reported as a test failure with its error, but the path is still returned, so
// the scan that follows fails on its own.
std::string TempScore(const std::string& AName, std::u16string_view AText) {
    const auto Path = nuo4::test::TestTempPath(AName);
    std::string Error;
    EXPECT_TRUE(SaveScoreFileAtomic(Path.string(), AText, Error)) << Error;
    return Path.string();
}

}  // namespace

TEST(CliScan, LinesCommentsSectionsAsJson) {
    // Written with CR LF, as every score file; the scan sees single CRs.
    const std::string Path = TempScore("nuo4_cli_scan_a.nuoabc", u".Voice\r1 2 // c\r.Lyrics\rx\r");
    const TRun R = RunTool({"scan", Path});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const json J = json::parse(R.Out);
    ASSERT_EQ(J["lines"].size(), 4u);
    EXPECT_EQ(J["lines"][0]["type"], "altSectionVoice_Start");
    // Ranges are start and length: ".Voice" and its CR fill 0 to 6, so the note line starts at 7
    // and its eight characters plus the CR give 9; the piece "1 2" is 7 with length 3.
    EXPECT_EQ(J["lines"][1]["range"], json::array({7, 9}));
    EXPECT_EQ(J["lines"][1]["pieces"], json::array({json::array({7, 3})}));
    EXPECT_EQ(J["lines"][2]["type"], "altSectionUnknown_Start");
    EXPECT_EQ(J["lines"][3]["type"], "altSectionUnknown_Continue");
    // From 11, after "1 2 ", the four characters "// c" are the only comment.
    EXPECT_EQ(J["comments"], json::array({json::array({11, 4})}));
    EXPECT_EQ(J["sections"].size(), 1u);  // the unknown section ends the voice and is not listed
    EXPECT_EQ(J["sections"]["astVoice"]["ABCTextRange_SectionName"], json::array({0, 6}));
    EXPECT_EQ(J["sections"]["astVoice"]["ABCTextRange_Line"], json::array({0, 2}));
    EXPECT_EQ(J["NoKeyWord"], false);
    std::filesystem::remove(Path);
}

TEST(CliScan, CommentOnlyLineHasNoPieces) {
    const std::string Path = TempScore("nuo4_cli_scan_b.nuoabc", u"/* c */\r1");
    const TRun R = RunTool({"scan", Path});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const json J = json::parse(R.Out);
    // A line holding only a block comment has no pieces; the next line, with no header above it,
    // is typed as outside every section, and NoKeyWord is then true.
    EXPECT_TRUE(J["lines"][0]["pieces"].empty());
    EXPECT_EQ(J["lines"][1]["type"], "altSectionNone_PrefixNone");
    EXPECT_EQ(J["NoKeyWord"], true);
    std::filesystem::remove(Path);
}

TEST(CliScan, MissingFileOrBadArgumentsExitWithTwo) {
    const TRun Missing = RunTool({"scan", "/nonexistent/dir/x.nuoabc"});
    EXPECT_EQ(Missing.Status, 2);
    EXPECT_TRUE(Missing.Out.empty());
    // A missing file prints nothing to standard output and exactly one line of error.
    EXPECT_EQ(std::count(Missing.Err.begin(), Missing.Err.end(), '\n'), 1);
    // Too few or too many arguments, and "empty" given an argument, are all status 2.
    EXPECT_EQ(RunTool({"scan"}).Status, 2);
    EXPECT_EQ(RunTool({"scan", "a", "b"}).Status, 2);
    EXPECT_EQ(RunTool({"empty", "x"}).Status, 2);
}

TEST(CliEmpty, PrintsTheNewDocumentAndItScansToAllSections) {
    const TRun R = RunTool({"empty"});
    ASSERT_EQ(R.Status, 0);
    EXPECT_EQ(R.Out, ABC_ToUtf8(TNuo4ABCBuffer::CreateEmptyDoc()));
    const std::string Path = TempScore("nuo4_cli_scan_c.nuoabc", TNuo4ABCBuffer::CreateEmptyDoc());
    const json J = json::parse(RunTool({"scan", Path}).Out);
    EXPECT_EQ(J["sections"].size(), 7u);
    EXPECT_EQ(J["sections"]["astPage"]["ABCTextRange_Line"], json::array({29, 3}));
    std::filesystem::remove(Path);
}
