// Braced systems in the built layout: the parts' bar lines and beats in shared columns whatever
// the parts hold and whether or not they are justified, the option that turns it off, and the
// brace kept inside the left margin without an indent, and the dashes of long notes in the
// columns of the beats they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "format/doc_options.h"
#include "format/engrave_options.h"
#include "layout/simple_buffer.h"
#include "render/music_font.h"
#include "render/note_symbol.h"

using namespace nuo4;

namespace {

class BracedSystem : public ::testing::Test {
  protected:
    void SetUp() override { Nuo4Render_Init(); }
    void TearDown() override { Nuo4DocOptions().SetToDefault(); }
    TNuo4SimpleBuffer& Build(const std::u16string& AText) {
        FBuf.reset();
        FABC = std::make_unique<TNuo4ABCBuffer>(AText);
        FBuf = std::make_unique<TNuo4SimpleBuffer>(FABC.get());
        return *FBuf;
    }
    // (measure in line, beat) -> x of every bar line and beat-starting note of a line.
    std::map<std::pair<int32_t, double>, double> Columns(int32_t ALine) const {
        std::map<std::pair<int32_t, double>, double> R;
        const auto& L = FBuf->LineInfoArray[ALine];
        for (int32_t K = 0; K < L.MeasureIndexRange.Length; ++K) {
            const TKoRange M =
                FBuf->MeasureInfoArray[L.MeasureIndexRange.StartIndex + K].BasicIndexRange;
            for (int32_t I = M.StartIndex; I <= M.EndIndex(); ++I) {
                const TNuo4Symbol* S = FBuf->Basic_GetSymbol(I);
                const double Beat = std::round(S->BasicInfo().DV.DVSumWithinMeasure_Before * 100);
                if (FBuf->Basic_IsBarline(I) && I != M.StartIndex)
                    R[{K, 1e9}] = S->Pos().x();
                else if (FBuf->Basic_IsNote(I) && S->BasicInfo().DV.bAtFullBeat_Before &&
                         !R.count({K, Beat}))
                    R[{K, Beat}] = S->Pos().x();
            }
        }
        return R;
    }
    // The largest distance between columns the system's first line shares with another line,
    // and how many shared columns there are.
    std::pair<double, int> Spread() const {
        const auto& Sys = FBuf->SystemLineInfoArray.at(0);
        const auto First = Columns(Sys.NonEmptyLineArray.at(0));
        double Worst = 0;
        int Shared = 0;
        for (size_t P = 1; P < Sys.NonEmptyLineArray.size(); ++P)
            for (const auto& [Key, X] : Columns(Sys.NonEmptyLineArray[P]))
                if (First.count(Key)) {
                    ++Shared;
                    Worst = std::max(Worst, std::fabs(First.at(Key) - X));
                }
        return {Worst, Shared};
    }
    std::unique_ptr<TNuo4ABCBuffer> FABC;
    std::unique_ptr<TNuo4SimpleBuffer> FBuf;
};

std::u16string U(const std::string& S) {
    return QString::fromStdString(S).toStdU16String();
}

// A system of the given voice lines under one brace long enough for all of them.
std::u16string Score(const std::string& AVoice, const std::string& AMore = "") {
    return U(".Voice\r" + AVoice + "\r.Words\rW1: 春 眠 不 觉 晓 处 处 闻 啼 鸟\r" +
             ".Attachments\rBrace@@1(-1.50,-0.50) = HuaKuoHao, Right, 70.0, []\r" + AMore);
}

TEST_F(BracedSystem, PartsShareTheirColumns) {
    struct TCase {
        const char* Name;
        std::string Voice;
        std::string More;
    };
    const TCase Cases[] = {
        {"two parts, mixed durations",
         "1 2_3_ 4 5 | 6- 5_4_3_2_ | $\r1_1_ 2 3_4_5_6_ | 7 1' 2' 3' | $", ""},
        {"three parts, grace and dots",
         "{12}3 4. 5_ 6 | 1 2 3 4 | $\r1- 2- | 3_3_3_3_ 4- | $\r0 0 5 5 | 6 6 6 6 | $", ""},
        {"four parts, justified",
         "1 2 3 4 | 5 6 7 1' | $(True)\r1- 3- | 5- 1'- | $(True)\r"
         "1_2_3_4_5_6_7_1'_ | 1 1 1 1 | $(True)\r3 - 5 - | 1 2 3 4 | $(True)",
         ""},
        {"two parts, one justified", "1 2 3 4 | 5 6 7 1' | $(True)\r5_6_5_4_ 3 1 | 1 5, 1- | $",
         ""},
        {"temporary voice", "1 2 3 1 | 1 2 3 1 | $\r3 4 5- | 3 4 5- | $",
         "Branch@1,1(0,-3.5) = True, 4, 4, 0, {3_1_ 4_2_ 5 3}, {啦 啦 啦 啦 啦 啦}\r"},
        {"temporary voice wider than its beats", "1 2 3 1 | 1 2 3 1 | $\r3 4 5- | 3 4 5- | $",
         "Branch@2,1(0,-3) = True, 4, 4, 0, {{(3}5_ 4_ 3_) 2 3-}, {}\r"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Build(Score(C.Voice, C.More));
        ASSERT_FALSE(FBuf->SystemLineInfoArray.empty());
        ASSERT_GE(FBuf->SystemLineInfoArray[0].AttachIndex_Brace, 0);
        ASSERT_GE(FBuf->SystemLineInfoArray[0].NonEmptyLineArray.size(), 2u);
        const auto [Worst, Shared] = Spread();
        EXPECT_GE(Shared, 4);
        EXPECT_LT(Worst, 0.1);
        // Within the page on the right.
        const double Right =
            Nuo4DocOptions().Param_Paper.MarginLeft + Nuo4DocOptions().GetLayoutWidth();
        for (int32_t L : FBuf->SystemLineInfoArray[0].NonEmptyLineArray) {
            const TKoRange R = FBuf->LineInfoArray[L].GetBasicIndexRangeExcludeReturn();
            EXPECT_LE(FBuf->Basic_GetSymbol(R.EndIndex())->Pos().x(), Right + 0.1);
        }
    }
}

TEST_F(BracedSystem, OptionOffLeavesThePartsTheirOwnSpacing) {
    const std::string Voice = "1_1_ 2 3_4_5_6_ | 7 1' 2' 3' | $\r1 2_3_ 4 5 | 6- 5_4_3_2_ | $";
    Build(Score(Voice));
    EXPECT_LT(Spread().first, 0.1);
    Build(Score(Voice) + u".Options\rEngrave = False\r");
    EXPECT_FALSE(Nuo4EngraveOptions().bAlignBracedParts);
    EXPECT_TRUE(Nuo4EngraveOptions().bAvoidCollisions);
    EXPECT_GT(Spread().first, 1.0);
}

TEST_F(BracedSystem, BraceStaysInsideTheLeftMargin) {
    const double Left = Nuo4DocOptions().Param_Paper.MarginLeft;
    // Without an indent the parts move right for the brace; with one, the indent stands.
    Build(Score("1 2 3 4 | $\r5 6 7 1' | $"));
    const int32_t Brace = FBuf->SystemLineInfoArray.at(0).AttachIndex_Brace;
    ASSERT_GE(Brace, 0);
    EXPECT_GE(FBuf->Attach_GetSymbol(Brace)->BoundsWithPos().left(), Left - 0.01);
    EXPECT_LE(FBuf->Attach_GetSymbol(Brace)->BoundsWithPos().left(), Left + 0.5);

    const std::string Indented = "1 2 3 4 | $(False,15.00)\r5 6 7 1' | $(False,15.00)";
    Build(U(".Voice\r" + Indented + "\r"));
    const double Unbraced = FBuf->Basic_GetSymbol(0)->Pos().x();
    Build(Score(Indented));
    EXPECT_NEAR(FBuf->Basic_GetSymbol(0)->Pos().x(), Unbraced, 0.01);
}

// Names of different lengths before the parts' first notes all start where their lines start,
// left of the notes' shared column, justified line or not; the brace stands left of every
// part's first symbol, inside the margin.
TEST_F(BracedSystem, BraceStandsLeftOfEveryPartsName) {
    const double Left = Nuo4DocOptions().Param_Paper.MarginLeft;
    const char* const Voices[] = {
        "\"Sop\" 4--- | 1 2 3 4 | $\r\"A\\slong\\sname\" 7--- | 5 6 7 1 | $",
        "\"A\\slong\\sname\" 7--- | 5 6 7 1 | $\r\"Sop\" 4--- | 1 2 3 4 | $",
        "\"Sop\" 4--- | 1 2 3 4 | $(True)\r\"A\\slong\\sname\" 7--- | 5 6 7 1 | $(True)",
        "\"S\" 1 2 | $\r\"Alto\" 3 4 | $\r\"Tenor\\sand\\sbass\" 5 6 | $",
        "\"Piano\\s1\" 0_ 5__ 6__ 7__ 6__ 5_ | 3 3 3 5 | $(True)\r\"Piano\\s2\" 0 0 | 2 1_ 7_ 2 1 "
        "| "
        "$(True)",
        "1 2 | $\r\"Alto\" 3 4 | $",
        // A key change after the name stands with the notes, in the same column in each part.
        "\"Sop\" \"{1=D}\" 1_ 2_ 3_ 4_ 5_ 6_ 7_ 1'_ | 1 2 3 4 | $(True)\r"
        "\"Alto\" \"{1=D}\" 5- 6- | 7- 1- | $(True)",
        "\"Sop\" 3/4 \"{J=92}\" 1_ 2_ 3_ 4_ 5_ 6_ | 1 2 3 | $(True)\r"
        "\"Alto\" 3/4 5-- | 7-- | $(True)",
    };
    for (const char* V : Voices) {
        SCOPED_TRACE(V);
        Build(Score(V));
        const auto& Sys = FBuf->SystemLineInfoArray.at(0);
        ASSERT_GE(Sys.AttachIndex_Brace, 0);
        const TGPRectF Brace = FBuf->Attach_GetSymbol(Sys.AttachIndex_Brace)->BlackBoxWithPos();
        EXPECT_GE(Brace.left(), Left - 0.01);
        std::vector<double> NameLefts;
        for (int32_t L : Sys.NonEmptyLineArray) {
            const int32_t First = FBuf->LineInfoArray[L].BasicIndexRange.StartIndex;
            const TNuo4Symbol* S = FBuf->Basic_GetSymbol(First);
            EXPECT_LE(Brace.right(), S->BlackBoxWithPos().left());
            if (!FBuf->Basic_IsText(First)) continue;
            NameLefts.push_back(S->Pos().x());
            // Room between the name and its first note.
            EXPECT_GE(FBuf->Basic_GetSymbol(First + 1)->BlackBoxWithPos().left() -
                          S->BlackBoxWithPos().right(),
                      1.5);
        }
        for (double X : NameLefts) EXPECT_NEAR(X, NameLefts.front(), 0.01);
        // A key change or meter after the name stands in one column in every part.
        std::vector<double> Seconds;
        for (int32_t L : Sys.NonEmptyLineArray) {
            const int32_t Second = FBuf->LineInfoArray[L].BasicIndexRange.StartIndex + 1;
            if (!FBuf->Basic_IsNote(Second) && !FBuf->Basic_IsBarline(Second))
                Seconds.push_back(FBuf->Basic_GetSymbol(Second)->Pos().x());
        }
        for (double X : Seconds) EXPECT_NEAR(X, Seconds.front(), 0.01);
    }
}

TEST_F(BracedSystem, DashesStandInTheirBeatsColumns) {
    // Half, dotted half and whole notes over quarters and eighths, and the other way round.
    Build(
        Score("1 2 3- | 5--- | 1-- 2 | $\r1_1_1_1_ 2 3 4 | 5 6 7 1' | 1 2_3_ 4 5 | $\r"
              "1- 3 3_3_ | 2 2 2 2 | 6-- 7 | $"));
    const auto& Sys = FBuf->SystemLineInfoArray.at(0);
    ASSERT_EQ(Sys.NonEmptyLineArray.size(), 3u);
    // (measure in line, beat) -> x of every note and dash that starts a beat, per line.
    auto Beats = [&](int32_t ALine) {
        std::map<std::pair<int32_t, double>, std::pair<double, bool>> R;  // x, a dash
        const auto& L = FBuf->LineInfoArray[ALine];
        for (int32_t K = 0; K < L.MeasureIndexRange.Length; ++K) {
            const TKoRange M =
                FBuf->MeasureInfoArray[L.MeasureIndexRange.StartIndex + K].BasicIndexRange;
            for (int32_t I = M.StartIndex; I <= M.EndIndex(); ++I) {
                const TNuo4SymbolNote* N = FBuf->Basic_GetSymbolNote(I);
                if (!N || !N->BasicInfo().DV.bAtFullBeat_Before) continue;
                const double Beat = N->BasicInfo().DV.DVSumWithinMeasure_Before;
                R.insert({{K, Beat}, {N->Pos().x(), false}});
                for (int J = 0; J < N->GetRightLineCount(); ++J)
                    R.insert({{K, Beat + J + 1}, {N->Pos().x() + N->GetRighlineOffsetX(J), true}});
            }
        }
        return R;
    };
    int Dashes = 0;
    std::map<std::pair<int32_t, double>, std::pair<double, bool>> Seen;
    for (int32_t L : Sys.NonEmptyLineArray)
        for (const auto& [Key, X] : Beats(L)) {
            if (!Seen.count(Key)) {
                Seen[Key] = X;
                continue;
            }
            Dashes += X.second || Seen.at(Key).second;
            EXPECT_NEAR(X.first, Seen.at(Key).first, 0.1)
                << "line " << L << " measure " << Key.first << " beat " << Key.second;
        }
    EXPECT_GE(Dashes, 10);
}

}  // namespace
