// Engraving details measured on the built layout: closing punctuation set against its syllable,
// a tie continued from the line before leaving the line's first note where it stands and its
// piece out of the margin, the pieces of a wrapped tie reaching their lines' edges after the
// columns move, marks clear of one another and a breath mark kept out of the margin.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "format/doc_options.h"
#include "layout/arc_placement.h"
#include "layout/collisions.h"
#include "layout/simple_buffer.h"
#include "render/music_font.h"
#include "render/symbol_arc.h"
#include "render/symbol_lyric.h"

using namespace nuo4;

namespace {

class Engraving : public ::testing::Test {
  protected:
    void SetUp() override { Nuo4Render_Init(); }
    void TearDown() override { Nuo4DocOptions().SetToDefault(); }
    TNuo4SimpleBuffer& Build(const std::u16string& AText) {
        FBuf.reset();
        FABC = std::make_unique<TNuo4ABCBuffer>(AText);
        FBuf = std::make_unique<TNuo4SimpleBuffer>(FABC.get());
        return *FBuf;
    }
    // The ink outlines of the I-th lyric, one box per contour, on the page.
    std::vector<QRectF> LyricContours(int32_t AIndex) const {
        int32_t Seen = 0;
        for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A) {
            if (!FBuf->Attach_IsLyric(A) || Seen++ != AIndex) continue;
            auto* L = static_cast<TNuo4SymbolLyric*>(FBuf->Attach_GetSymbol(A));
            QPainterPath P = CreatePath_Lyric(nullptr, L->SymbolRec, false);
            P.translate(L->Pos());
            std::vector<QRectF> R;
            for (const QPolygonF& C : P.toSubpathPolygons()) R.push_back(C.boundingRect());
            return R;
        }
        return {};
    }
    static double Right(const std::vector<QRectF>& ABoxes) {
        double R = -1e9;
        for (const QRectF& B : ABoxes) R = std::max(R, B.right());
        return R;
    }
    static double Left(const std::vector<QRectF>& ABoxes) {
        double R = 1e9;
        for (const QRectF& B : ABoxes) R = std::min(R, B.left());
        return R;
    }
    std::unique_ptr<TNuo4ABCBuffer> FABC;
    std::unique_ptr<TNuo4SimpleBuffer> FBuf;
};

TEST_F(Engraving, ClosingPunctuationJoinsItsSyllable) {
    for (const char16_t* Mark : {u"，", u"。", u"！"}) {
        SCOPED_TRACE(std::string(QString::fromStdU16String(Mark).toStdString()));
        // The syllable's own ink, and the gap between plain syllables.
        Build(u".Voice\r1 2 3 4 |\r.Words\rW1: 花 好 月 圆\r");
        const auto Plain0 = LyricContours(0), Plain1 = LyricContours(1);
        const double OwnRight = Right(Plain0) - FBuf->Basic_GetSymbol(0)->Pos().x();
        const double PlainGap = Left(Plain1) - Right(Plain0);

        Build(u".Voice\r1 2 3 4 |\r.Words\rW1: 花" + std::u16string(Mark) + u" 好 月 圆\r");
        const double X0 = FBuf->Basic_GetSymbol(0)->Pos().x();
        std::vector<QRectF> Mk;
        for (const QRectF& B : LyricContours(0))
            if (B.left() > X0 + OwnRight - 0.01) Mk.push_back(B);
        ASSERT_FALSE(Mk.empty());
        const double Before = Left(Mk) - (X0 + OwnRight);
        const double After = Left(LyricContours(1)) - Right(Mk);
        EXPECT_GT(Before, 0.0);
        EXPECT_LT(Before, 0.25) << "no gap before the mark";
        EXPECT_GE(After, PlainGap - 0.05) << "the full gap after it";
    }
}

TEST_F(Engraving, ContinuedTieLeavesTheFirstNoteInPlaceAndStaysInTheTextArea) {
    struct TCase {
        const char16_t* Tied;
        const char16_t* Plain;
        double Indent;
    };
    const TCase Cases[] = {
        {u".Voice\r1 2 3 (4 | $\r4) 5 6 7 |\r", u".Voice\r1 2 3 4 | $\r4 5 6 7 |\r", 0},
        {u".Voice\r1 2 3 (4 | $\r4_) 5_ 6 7 |\r", u".Voice\r1 2 3 4 | $\r4_ 5_ 6 7 |\r", 0},
        // A slur, and a line that ends on the slur's first note.
        {u".Voice\r1 2 3 (4 $\r5) 6 7 1' |\r", u".Voice\r1 2 3 4 $\r5 6 7 1' |\r", 0},
        // An indent leaves the piece the room before the note.
        {u".Voice\r1 2 3 (4 | $(False,12.00)\r4) 5 6 7 | $(False,12.00)\r",
         u".Voice\r1 2 3 4 | $(False,12.00)\r4 5 6 7 | $(False,12.00)\r", 12},
    };
    const double Left = Nuo4DocOptions().Param_Paper.MarginLeft;
    const double Right = Left + Nuo4DocOptions().GetLayoutWidth();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(QString::fromStdU16String(C.Tied).toStdString());
        Build(C.Plain);
        ASSERT_EQ(FBuf->LineInfoArray.size(), 2u);
        const int32_t First = FBuf->LineInfoArray[1].BasicIndexRange.StartIndex;
        const double Want = FBuf->Basic_GetSymbol(First)->Pos().x();
        Build(C.Tied);
        ASSERT_EQ(FBuf->ArcInfoArray.size(), 1u);
        const TrecNuo4ArcInfoItem& A = FBuf->ArcInfoArray[0];
        ASSERT_TRUE(A.bWrap);
        TNuo4Symbol* Note = FBuf->Basic_GetSymbol(First);
        EXPECT_NEAR(Note->Pos().x(), Want, 0.01);
        // The continued piece starts inside the margin and before its note; with an indent it
        // keeps the arc's usual least length.
        const TGPRectF Ink = FBuf->Attach_GetSymbol(A.AttachIndex_Right)->BlackBoxWithPos();
        EXPECT_GE(Ink.left(), Left - 0.01);
        EXPECT_LE(Ink.left(), Note->Pos().x() + Note->Bounds().left() + 0.01);
        if (C.Indent > 0) {
            EXPECT_GE(Ink.width(), Nuo4ArcMinLayoutLength - 0.3);
        }
        EXPECT_LE(FBuf->Attach_GetSymbol(A.AttachIndex_Left)->BlackBoxWithPos().right(),
                  Right + 0.01);
    }
}

TEST_F(Engraving, MarksMoveClearOfNotesLyricsAndEachOther) {
    const std::u16string Dense =
        u".Voice\r(1 2 3 4) | 5 6 7 1' |\r.Words\rW1: 春 眠 不 觉 晓 处 处 闻\r.Attachments\r"
        u"Text@@2(0.00,-2.50) = AttachText1, rit.\r"
        u"Dynamic@@2(0.00,-2.50) = 15, True\r"
        u"Often@@3(0.00,-2.50) = HuanQi, {}, []\r"
        u"Often@@3(0.00,-2.50) = Force-mf, {}, []\r"
        u"Often@@4(0.00,-1.00) = Force-p, {}, []\r"
        u"Text@@7(0.00,0.50) = AttachText1, 渐慢\r"
        u"FangZi@@6(0,-2.89) = Full, 7, 1.\r";
    Build(Dense);
    EXPECT_TRUE(Nuo4FindMarkCollisions(*FBuf).empty());
    EXPECT_TRUE(Nuo4MarkCollisionErrors(*FBuf).empty());
    // No mark on a note, a lyric, a slur or a volta.
    int Marks = 0;
    for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A) {
        const TNuo4SymbolType T = FBuf->Attach_GetSymbolType(A);
        if (T != sbstAttachText && T != sbstAttachDynamic && T != sbstAttachOften) continue;
        ++Marks;
        const TGPRectF M = FBuf->Attach_GetSymbol(A)->BlackBoxWithPos();
        std::vector<TGPRectF> Others;
        for (int32_t I = 0; I < FBuf->Basic_GetCount(); ++I)
            Others.push_back(FBuf->Basic_GetSymbol(I)->BlackBoxWithPos());
        for (int32_t C = 0; C < FBuf->Attach_GetCount(); ++C)
            if (FBuf->Attach_IsLyric(C) || FBuf->Attach_IsArc(C) || FBuf->Attach_IsFangZi(C))
                Others.push_back(FBuf->Attach_GetSymbol(C)->BlackBoxWithPos());
        for (const TGPRectF& O : Others)
            if (!O.isEmpty()) {
                EXPECT_FALSE(M.intersects(O)) << "mark " << A;
            }
    }
    EXPECT_EQ(Marks, 6);
    // Without the avoidance the marks lie on one another.
    Build(Dense + u".Options\rEngrave = True, False\r");
    const auto Pairs = Nuo4FindMarkCollisions(*FBuf);
    EXPECT_FALSE(Pairs.empty());
    // The rules check names both marks of every overlap that remains, and nothing else.
    std::vector<int32_t> Named;
    for (const auto& [X, Y] : Pairs) {
        Named.push_back(X);
        Named.push_back(Y);
        EXPECT_TRUE(FBuf->Attach_GetSymbol(X)->BlackBoxWithPos().intersects(
            FBuf->Attach_GetSymbol(Y)->BlackBoxWithPos()));
    }
    std::sort(Named.begin(), Named.end());
    Named.erase(std::unique(Named.begin(), Named.end()), Named.end());
    EXPECT_EQ(Nuo4MarkCollisionErrors(*FBuf), Named);

    // Marks at the same place of two pages lie on different sheets: they do not collide.
    Build(
        u".Voice\r1 2 3 4 | $(False,0.00,1.00,True,True)\r1 2 3 4 | $(False,0.00,1.00,True,True)\r"
        u".Attachments\r"
        u"Often@@2(0.00,-2.50) = Force-mf, {}, []\r"
        u"Often@@8(0.00,-2.50) = Force-mf, {}, []\r.Options\rEngrave = True, False\r");
    ASSERT_GE(FBuf->PageInfoArray.size(), 2u);
    std::vector<TGPRectF> Inks;
    for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A)
        if (FBuf->Attach_IsAttachOften(A))
            Inks.push_back(FBuf->Attach_GetSymbol(A)->BlackBoxWithPos());
    ASSERT_EQ(Inks.size(), 2u);
    EXPECT_TRUE(Inks[0].intersects(Inks[1])) << "the same place on each page";
    EXPECT_TRUE(Nuo4FindMarkCollisions(*FBuf).empty());
    EXPECT_TRUE(Nuo4MarkCollisionErrors(*FBuf).empty());
}

TEST_F(Engraving, WrappedSlurPiecesReachTheirLinesEdgesAfterTheColumnsMove) {
    // Two braced systems; the lower part's slur wraps from the first into the second, whose
    // columns the upper part's eighths move.
    const std::u16string Voice =
        u".Voice\r1_1_1_1_ 1_1_1_1_ | 1 2 3 4_4_4_4_ | $\r1 - - - | 1 2 3 (4 | $\r"
        u"4 5) 6 7 | 1 2 3 4 | $\r1_1_1_1_ 1_1_1_1_ | 1 2 3 4_4_4_4_ | $\r";
    Build(Voice);
    ASSERT_EQ(FBuf->LineInfoArray.size(), 4u);
    const std::u16string Braces =
        u".Attachments\rBrace@@1(-1.50,-0.50) = HuaKuoHao, Right, 12.3, []\rBrace@@" +
        QString::number(FBuf->LineInfoArray[2].BasicIndexRange.StartIndex + 1).toStdU16String() +
        u"(-1.50,-0.50) = HuaKuoHao, Right, 12.3, []\r";
    auto Edges = [&](double& ALeftEnd, double& ARightEnd) {
        ASSERT_EQ(FBuf->ArcInfoArray.size(), 1u);
        const TrecNuo4ArcInfoItem& A = FBuf->ArcInfoArray[0];
        ASSERT_TRUE(A.bWrap);
        ASSERT_FALSE(A.bTie);
        for (const bool bLeft : {true, false}) {
            auto* S = FBuf->Attach_GetSymbol(bLeft ? A.AttachIndex_Left : A.AttachIndex_Right);
            ASSERT_NE(S, nullptr);
            const auto* R = static_cast<const TrecNuo4SymbolArc*>(S->GetSymbolRecPtr());
            const TKoRange L = FBuf->LineInfoArray[bLeft ? 1 : 2].GetBasicIndexRangeExcludeReturn();
            TNuo4Symbol* E = FBuf->Basic_GetSymbol(bLeft ? L.EndIndex() : L.StartIndex);
            const double Edge = E->Pos().x() + (bLeft ? E->Bounds().right() : E->Bounds().left());
            const double Dir = bLeft ? 1 : -1;
            const double End = S->Pos().x() + Dir * R->ArcLength_LeftOrRight;
            // A piece is never shorter than an arc can be drawn, but a continued one starts no
            // further left than its line (no indent here).
            const double Least = bLeft ? Nuo4ArcMinLayoutLength : 0.0;
            const double Want = S->Pos().x() + Dir * std::max(Dir * (Edge - S->Pos().x()), Least);
            EXPECT_NEAR(End, Want, 0.01) << (bLeft ? "first piece" : "second piece");
            (bLeft ? ALeftEnd : ARightEnd) = End;
        }
    };
    double OwnLeft = 0, OwnRight = 0, AlignedLeft = 0, AlignedRight = 0;
    Build(Voice + Braces + u".Options\rEngrave = False\r");
    Edges(OwnLeft, OwnRight);
    Build(Voice + Braces);
    ASSERT_EQ(FBuf->SystemLineInfoArray.size(), 2u);
    Edges(AlignedLeft, AlignedRight);
    // The shared columns moved both lines' notes under the pieces.
    EXPECT_GT(std::abs(AlignedLeft - OwnLeft) + std::abs(AlignedRight - OwnRight), 0.5);
}

TEST_F(Engraving, BreathMarkAtTheLineEndStaysInsideTheTextArea) {
    const double Right =
        Nuo4DocOptions().Param_Paper.MarginLeft + Nuo4DocOptions().GetLayoutWidth();
    // One paragraph that wraps: its first line is justified to the right edge.
    std::u16string Voice = u".Voice\r";
    for (int M = 0; M < 12; ++M) Voice += u"1 2 3 4 | 5_6_ 7 1' 2' |";
    Voice += u" $(True)\r";
    Build(Voice);
    // After the first line's last note.
    const TKoRange L = FBuf->LineInfoArray.at(0).GetBasicIndexRangeExcludeReturn();
    int32_t Last = L.EndIndex();
    while (Last > L.StartIndex && !FBuf->Basic_IsNote(Last)) --Last;
    const std::u16string Breath = u".Attachments\rOften@@" +
                                  QString::number(Last + 1).toStdU16String() +
                                  u"(2.00,-2.50) = HuanQi, {}, []\r";
    auto Ink = [&] {
        for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A)
            if (FBuf->Attach_GetSymbolType(A) == sbstAttachOften)
                return FBuf->Attach_GetSymbol(A)->BlackBoxWithPos();
        ADD_FAILURE() << "no breath mark";
        return TGPRectF();
    };
    Build(Voice + Breath + u".Options\rEngrave = True, False\r");
    EXPECT_GT(Ink().right(), Right + 0.5) << "placed as written, it hangs in the margin";
    Build(Voice + Breath);
    const TGPRectF Mark = Ink();
    EXPECT_LE(Mark.right(), Right + 0.01);
    EXPECT_TRUE(Nuo4FindMarkCollisions(*FBuf).empty());
    for (int32_t I = L.StartIndex; I <= L.EndIndex(); ++I)
        EXPECT_FALSE(Mark.intersects(FBuf->Basic_GetSymbol(I)->BlackBoxWithPos())) << I;
}

TEST_F(Engraving, MarksClearATemporaryVoice) {
    const std::u16string Score =
        u".Voice\r1 2 3 1 | 1 2 3 1 |\r.Attachments\r"
        u"Branch@1,1(0,-3) = True, 4, 4, 0, {3 2_1_ 3 2}, {}\r"
        u"Often@@2(0.00,-2.50) = HuanQi, {}, []\rOften@@3(0.00,-3.00) = Force-mf, {}, []\r";
    // The marks' boxes against the temporary voice's.
    auto Overlaps = [&] {
        TGPRectF Voice;
        std::vector<TGPRectF> Marks;
        for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A) {
            const TNuo4SymbolType T = FBuf->Attach_GetSymbolType(A);
            if (T == sbstAttachBranch) Voice = FBuf->Attach_GetSymbol(A)->BlackBoxWithPos();
            if (T == sbstAttachOften) Marks.push_back(FBuf->Attach_GetSymbol(A)->BlackBoxWithPos());
        }
        EXPECT_FALSE(Voice.isEmpty());
        EXPECT_EQ(Marks.size(), 2u);
        int N = 0;
        for (const TGPRectF& M : Marks) N += M.intersects(Voice);
        return N;
    };
    Build(Score + u".Options\rEngrave = True, False\r");
    EXPECT_GT(Overlaps(), 0) << "placed as written, the marks lie on the temporary voice";
    Build(Score);
    EXPECT_EQ(Overlaps(), 0);
}

}  // namespace
