/*
 * Built only when NUO4_CLI_WITH_RENDER is defined. Transcribe writes the JSON to a temporary input
 * and deletes any old output, then runs "transcribe In -o Out". It reads the written score back as
 * ASCII text, with LF dropped and other non-ASCII characters as '?', so expected strings use CR
 * between lines. A table of bad inputs pairs each one with its exit status and a phrase the error
 * text must contain.
 */
#ifdef NUO4_CLI_WITH_RENDER
// nuo4-cli transcribe: a played event list written as a score that reads back with the voice,
// and the exit codes of bad input and of a performance that gives nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/commands.h"
#include "format/score_file.h"
#include "test_temp.h"

using namespace nuo4;

namespace {

std::string TempPath(const char* AName) {
    return nuo4::test::TestTempPath(AName).string();
}

// AText stays empty unless the run returns 0 and the written score can be read back.
int Transcribe(const std::string& AJson, std::string& AText, std::string& AErr) {
    const std::string In = TempPath("nuo4_transcribe.json"),
                      Out = TempPath("nuo4_transcribe.nuoabc");
    std::ofstream(In, std::ios::binary) << AJson;
    // Removed first so a score left by an earlier call can never be read as this call's result.
    std::filesystem::remove(Out);
    std::ostringstream O, E;
    const int Status = cli::RunCli({"transcribe", In, "-o", Out}, O, E);
    AErr = E.str();
    AText.clear();
    std::u16string T;
    std::string Error;
    if (Status == 0 && ReadScoreFile(Out, T, Error))
        for (char16_t C : T)
            if (C != u'\n') AText += C < 0x80 ? char(C) : '?';  // lines end in CR
    return Status;
}

// At tempo 120 a beat is 500 ms and a 3/4 bar 1500 ms: MIDI 60, 62, 67, 64 are 1, 2, 5, 3 in C.
// The 5 held from 980 to 1940 crosses the bar at 1500, so it is written on both sides of the
// barline inside parentheses, and the empty third beat of bar two becomes 0.
TEST(CliTranscribe, PlayedNotesBecomeTheVoiceOfANewScore) {
    std::string Text, Err;
    ASSERT_EQ(Transcribe(R"({"meter": "3/4", "tempo": 120, "notes": [[0, 440, 60],
                  [520, 940, 62], [980, 1940, 67], [2010, 2440, 64]]})",
                         Text, Err),
              0)
        << Err;
    EXPECT_NE(Text.find("KeyAndMeters = {1=C}{3/4}"), std::string::npos) << Text;
    EXPECT_NE(Text.find(".Voice\r1  2  (5  |  5)  3  0  | $"), std::string::npos) << Text;
    // Taps in 2/2, written in 4/4; the fourth column names the keyboard.
    ASSERT_EQ(Transcribe(R"({"meter": "2/2", "taps": [0, 600, 1200, 1800],
                  "notes": [[0, 560, 72, 0], [600, 1160, 74, 0], [1200, 2350, 76, 0]]})",
                         Text, Err),
              0)
        << Err;
    // MIDI 72, 74, 76 are one octave up, hence the marks; the last note lasts 1150 ms, about two
    // 600 ms taps, hence "3'-".
    EXPECT_NE(Text.find(".Voice\r1'  2'  3'-  |"), std::string::npos) << Text;

    // Status 2 rows are input that cannot be read; status 1 rows are well-formed but give no
    // score, with every note on keyboard 1 or only two taps.
    struct {
        const char* Json;
        int Status;
        const char* Said;
    } const Bad[] = {
        {R"({"meter": "3-4", "tempo": 90, "notes": []})", 2, "\"meter\""},
        {R"({"meter": "2/4", "notes": []})", 2, "\"taps\" or \"tempo\""},
        {R"({"meter": "2/4", "tempo": 90, "notes": [[100, 50, 60]]})", 2, "ends before"},
        {R"([1, 2])", 2, "JSON object"},
        {"{", 2, "not valid JSON"},
        {R"({"meter": "2/4", "tempo": 90, "notes": [[0, 300, 60, 1], [400, 700, 62, 1],
            [800, 1200, 64, 1]]})",
         1, "\"channel\": 1"},
        {R"({"meter": "2/4", "taps": [0, 500], "notes": [[0, 300, 60], [400, 700, 62],
            [800, 1200, 64]]})",
         1, "fewer than three taps"},
    };
    // Each row must give its status, and the error text must contain its phrase.
    for (const auto& B : Bad) {
        EXPECT_EQ(Transcribe(B.Json, Text, Err), B.Status) << B.Json;
        EXPECT_NE(Err.find(B.Said), std::string::npos) << Err;
    }
}

}  // namespace
#endif
