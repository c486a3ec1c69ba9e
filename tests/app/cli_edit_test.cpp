/*
 * Drives the edit command in this process through cli::RunCli, parsing its stdout as a JSON
 * document of answers and searching its stderr for messages. Each test writes a small score with
 * WriteScore, runs one request or several joined by --then, and checks the answers and the text
 * ReadScoreFile gets back from the -o file. A refused request exits 1 and writes nothing.
 * Unreadable input, malformed requests and out-of-range values exit 2 before any request runs.
 */
#ifdef NUO4_CLI_WITH_RENDER
// nuo4-cli edit: answers as JSON, chained requests on the rebuilt score, the saved text, and
// the exit codes of refusals and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli/commands.h"
#include "format/score_file.h"
#include "test_temp.h"

using namespace nuo4;

namespace {

// String streams stand in for stdout and stderr, so the JSON answer and any message can be parsed
// or searched afterwards; RunCli's exit status is returned unchanged.
int RunTool(const cli::TArgs& AArgs, std::string& AOut, std::string& AErr) {
    std::ostringstream Out, Err;
    const int Status = cli::RunCli(AArgs, Out, Err);
    AOut = Out.str();
    AErr = Err.str();
    return Status;
}

// Binary mode keeps the CR LF exactly as given. The temporary stream closes at the end of the
// statement, before the returned path is used.
std::string WriteScore(const char* AName, const std::string& AText) {
    const auto P = nuo4::test::TestTempPath(AName).string();
    std::ofstream(P, std::ios::binary) << AText;
    return P;
}

TEST(CliEdit, ChainedRequestsAreAskedOfTheRebuiltScore) {
    const std::string In = WriteScore("nuo4_edit_in.nuoabc", ".Voice\r\n1 2 3 | 4 $\r\n5 6 |\r\n");
    const std::string Out = nuo4::test::TestTempPath("nuo4_edit_out.nuoabc").string();
    // Removing an earlier output means the later read can only succeed if this run wrote the file.
    std::filesystem::remove(Out);
    std::string J, Err;
    // The three requests run in order on the score as each leaves it: move the caret right from
    // position 0, set item 0 to the value 2, then indent the paragraph range 0,1 by 10.
    ASSERT_EQ(RunTool({"edit", In, "move", "Right", "--caret", "0", "--then", "change-aw", "0",
                       "SetToValue", "2", "--then", "paragraph-indent", "10", "0,1", "-o", Out},
                      J, Err),
              0)
        << Err;
    const auto Doc = nlohmann::json::parse(J);
    // There is one answer per request, in request order.
    ASSERT_EQ(Doc["Answers"].size(), 3u);
    EXPECT_EQ(Doc["Answers"][0]["NewSelection"]["CaretPos_End"]["bRight"], true);
    // The first text change of the second answer is checked by its range and replacement text; the
    // saved text below shows it placed right after the first note.
    EXPECT_EQ(Doc["Answers"][1]["Items"][0]["TextRange"], nlohmann::json::array({8, 0}));
    EXPECT_EQ(Doc["Answers"][1]["Items"][0]["NewText"], "{C:2.000}");
    std::u16string Saved;
    ASSERT_TRUE(ReadScoreFile(Out, Saved, Err)) << Err;
    // All three edits are saved: {C:2.000} after the first note, the existing $ mark rewritten as
    // $(False,10.00) and a new $(False,10.00) ending the last line.
    EXPECT_EQ(Saved, u".Voice\r\n1{C:2.000} 2 3 | 4 $(False,10.00)\r\n5 6 | $(False,10.00)\r\n");
}

TEST(CliEdit, RefusalsBadInputAndHelp) {
    const std::string In = WriteScore("nuo4_edit_in2.nuoabc", ".Voice\r\n1 2\r\n");
    const std::string Out = nuo4::test::TestTempPath("nuo4_edit_out2.nuoabc").string();
    std::filesystem::remove(Out);
    std::string J, Err;
    // Exit status 1 marks a refused request, which still answers with Accepted false.
    EXPECT_EQ(RunTool({"edit", In, "unlock-aw", "0", "-o", Out}, J, Err), 1) << "nothing to unlock";
    EXPECT_EQ(nlohmann::json::parse(J)["Answers"][0]["Accepted"], false);
    EXPECT_FALSE(std::filesystem::exists(Out)) << "a refused edit writes nothing";
    // Exit status 2 covers input the tool cannot act on: a file that cannot be read, an unknown
    // direction, an unknown request and a request with too few arguments.
    EXPECT_EQ(RunTool({"edit", "/nonexistent/x.nuoabc", "move", "Left"}, J, Err), 2);
    EXPECT_EQ(RunTool({"edit", In, "move", "Sideways"}, J, Err), 2);
    EXPECT_EQ(RunTool({"edit", In, "no-such-request"}, J, Err), 2);
    EXPECT_EQ(RunTool({"edit", In, "change-aw", "0"}, J, Err), 2) << "too few arguments";
    // Help exits 0 and lists the requests on stdout; a few of their names are checked.
    ASSERT_EQ(RunTool({"edit", "--help"}, J, Err), 0);
    for (const char* Name : {"move DIRECTION", "lock-aw-grid", "paragraph-justify", "brace"})
        EXPECT_NE(J.find(Name), std::string::npos) << Name;
}

TEST(CliEdit, TemporaryVoiceRequestsWriteInsideTheVoiceBraces) {
    // The Branch attachment carries its own voice text {5 6-- 7}. With --highlight attach:0 the
    // requests edit the text inside those braces rather than the main voice.
    const std::string In = WriteScore("nuo4_edit_branch.nuoabc",
                                      ".Voice\r\n1 2 3 4 |\r\n.Attachments\r\n"
                                      "Branch@1,2(0,-3) = False, 4, 4, 0, {5 6-- 7}, {}\r\n");
    const std::string Out = nuo4::test::TestTempPath("nuo4_edit_branch_out.nuoabc").string();
    std::filesystem::remove(Out);
    std::string J, Err;
    // Chained: each asks the rebuilt score, whose voice now holds the earlier change.
    ASSERT_EQ(RunTool({"edit", In, "branch-set-aw", "0", "1.5", "--highlight", "attach:0", "--then",
                       "branch-transpose", "1", "false", "0,1", "--then", "branch-aw", "0", "Zoom",
                       "2", "-o", Out},
                      J, Err),
              0)
        << Err;
    // The third answer keeps the highlight on attachment 0.
    EXPECT_EQ(nlohmann::json::parse(J)["Answers"][2]["NewHighlight"]["AttachIndex"], 0);
    std::u16string Saved;
    ASSERT_TRUE(ReadScoreFile(Out, Saved, Err)) << Err;
    // The first pair of braces holds the result of all three chained requests, and the second,
    // empty pair is left as it was.
    EXPECT_NE(Saved.find(u"{6{C:3.000} 7-- 7}, {}"), std::u16string::npos);
    // Without a temporary voice highlighted the requests are refused.
    EXPECT_EQ(RunTool({"edit", In, "branch-transpose", "1", "--highlight", "basic:0"}, J, Err), 1);
}

// Values that would be written as "inf", as digits no reader takes back, or as a paper no
// page format holds are refused before any request runs: exit 2, nothing written.
TEST(CliEdit, OverflowingValuesAndPaperOutOfRangeExit2) {
    const std::string In =
        WriteScore("nuo4_edit_overflow.nuoabc", ".Voice\r\n1 2 | 3 4 $\r\n5 6 |\r\n");
    const std::string Out = nuo4::test::TestTempPath("nuo4_edit_overflow_out.nuoabc").string();
    // Each case pairs one request's arguments with a piece of the message expected on stderr.
    const struct {
        cli::TArgs Request;
        const char* Message;
    } Cases[] = {
        {{"paragraph-indent", "1e308", "0,1"}, "argument 1 is out of range"},
        {{"paragraph-indent", "-1000001", "0,1"}, "argument 1 is out of range"},
        {{"paragraph-indent", "inf", "0,1"}, "argument 1 is out of range"},
        {{"paragraph-indent", "nan", "0,1"}, "argument 1 is not a number"},
        {{"change-aw", "0", "SetToValue", "1e39"}, "argument 3 is out of range"},
        {{"paragraph-indent", "10", "0,99999999999"}, "argument 2 is not a range"},
        {{"paper", "100000", "100000"}, "at most 5000 mm"},
        {{"paper", "210", "5000.5"}, "at most 5000 mm"},
        {{"paper", "10", "297"}, "above 10 mm"},
        {{"paper", "210", "10.4", "0", "0", "0", "0"}, "once rounded to whole millimetres"},
        {{"paper", "210", "297", "-1", "20", "20", "20"}, "margins must not be negative"},
        {{"paper", "210", "297", "100", "110", "20", "20"}, "leave no room"},
    };
    // Every case gets --caret 0 and -o appended, and must exit 2, give its reason on stderr and
    // leave no output file.
    for (const auto& C : Cases) {
        // Removing the output first means the existence check sees only this case's run.
        std::filesystem::remove(Out);
        cli::TArgs Args = {"edit", In};
        Args.insert(Args.end(), C.Request.begin(), C.Request.end());
        Args.insert(Args.end(), {"--caret", "0", "-o", Out});
        std::string J, Err;
        EXPECT_EQ(RunTool(Args, J, Err), 2) << C.Request[0] << " " << C.Request[1];
        EXPECT_NE(Err.find(C.Message), std::string::npos) << Err;
        EXPECT_FALSE(std::filesystem::exists(Out)) << C.Request[0] << " " << C.Request[1];
    }
    // The bounds themselves are taken, and written where the score reads them back.
    std::string J, Err;
    // Width 5000 is the largest accepted, and height 10.6 rounds to 11, which is above 10 mm.
    // Compare 10.4, which rounds to 10 and is refused above. The saved line holds the rounded
    // whole millimetres.
    ASSERT_EQ(RunTool({"edit", In, "paper", "5000", "10.6", "1", "1", "1", "1", "-o", Out}, J, Err),
              0)
        << Err;
    std::u16string Saved;
    ASSERT_TRUE(ReadScoreFile(Out, Saved, Err)) << Err;
    EXPECT_NE(Saved.find(u"Paper = 5000, 11, 1, 1, 1, 1\r\n"), std::u16string::npos);
}

}  // namespace
#endif
