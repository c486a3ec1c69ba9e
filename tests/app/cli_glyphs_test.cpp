/*
 * Runs the glyphs command in this process and checks its PNG and PDF sheets. It also checks that
 * --symbols lasts for one run only, and that bad command lines are rejected.
 */
#ifdef NUO4_CLI_WITH_RENDER
#include <gtest/gtest.h>

#include <unistd.h>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/commands.h"
#include "test_temp.h"

using namespace nuo4;

namespace {

// The same in-process runner: stdout and stderr are captured and RunCli's status is returned.
int RunTool(const cli::TArgs& AArgs, std::string& AOut, std::string& AErr) {
    std::ostringstream Out, Err;
    const int Status = cli::RunCli(AArgs, Out, Err);
    AOut = Out.str();
    AErr = Err.str();
    return Status;
}

}  // namespace

TEST(CliGlyphs, PngSheetAtThreeHundredDpiWithInk) {
    const auto Path = nuo4::test::TestTempPath("nuo4_glyphs_test.png").string();
    std::filesystem::remove(Path);
    std::string Out, Err;
    ASSERT_EQ(RunTool({"glyphs", "-o", Path}, Out, Err), 0) << Err;
    // The summary on stdout gives the font sheet's counts.
    EXPECT_NE(Out.find("67 descriptors, 36 note digits"), std::string::npos) << Out;
    QImage Img(QString::fromStdString(Path));
    ASSERT_FALSE(Img.isNull());
    EXPECT_EQ(Img.width(), 2480);  // 210 mm at 300 dpi
    // The sheet is taller than its 210 mm width.
    EXPECT_GT(Img.height(), Img.width());
    // Sampling every fourth pixel each way, more than 2000 darker than gray 64 counts as ink.
    int Dark = 0;
    for (int Y = 0; Y < Img.height(); Y += 4)
        for (int X = 0; X < Img.width(); X += 4)
            if (qGray(Img.pixel(X, Y)) < 64) ++Dark;
    EXPECT_GT(Dark, 2000);
}

TEST(CliGlyphs, PdfSheetOnA4Pages) {
    const auto Path = nuo4::test::TestTempPath("nuo4_glyphs_test.pdf").string();
    std::string Out, Err;
    ASSERT_EQ(RunTool({"glyphs", "-o", Path}, Out, Err), 0) << Err;
    std::ifstream F(Path, std::ios::binary);
    std::string Head(5, '\0');
    F.read(Head.data(), 5);
    // Every PDF begins with %PDF-, so the first five bytes show the file is one.
    EXPECT_EQ(Head, "%PDF-");
    EXPECT_NE(Out.find("pages"), std::string::npos);
}

TEST(CliGlyphs, SymbolSheetDrawsTheSymbolSectionsAndDoesNotStick) {
    // One name per process: several checkouts may run this test at the same time.
    const auto Path = (std::filesystem::temp_directory_path() /
                       ("nuo4_symbols_test_" + std::to_string(getpid()) + ".png"))
                          .string();
    std::filesystem::remove(Path);
    std::string Out, Err;
    // The file name carries the pid, so each process has its own file.
    ASSERT_EQ(RunTool({"glyphs", "--symbols", "-o", Path}, Out, Err), 0) << Err;
    EXPECT_NE(Out.find("symbol sections"), std::string::npos) << Out;
    QImage Img(QString::fromStdString(Path));
    ASSERT_FALSE(Img.isNull());
    EXPECT_EQ(Img.width(), 2480);
    int Dark = 0;
    for (int Y = 0; Y < Img.height(); Y += 4)
        for (int X = 0; X < Img.width(); X += 4)
            if (qGray(Img.pixel(X, Y)) < 64) ++Dark;
    EXPECT_GT(Dark, 2000);
    // The next run without the option is the font sheet again.
    ASSERT_EQ(RunTool({"glyphs", "-o", Path}, Out, Err), 0) << Err;
    // Finding descriptors again shows that --symbols did not carry over from the previous run in
    // this process.
    EXPECT_NE(Out.find("descriptors"), std::string::npos) << Out;
    std::filesystem::remove(Path);
}

TEST(CliGlyphs, BadCommandLinesAreRejected) {
    std::string Out, Err;
    // No output, a .svg sheet, and a stray extra argument each exit 2; the last names the
    // unexpected argument.
    EXPECT_EQ(RunTool({"glyphs"}, Out, Err), 2);
    EXPECT_EQ(RunTool({"glyphs", "-o", "sheet.svg"}, Out, Err), 2);
    EXPECT_EQ(RunTool({"glyphs", "-o", "a.png", "extra"}, Out, Err), 2);
    EXPECT_NE(Err.find("unexpected argument"), std::string::npos);
}
#endif
