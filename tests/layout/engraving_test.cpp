// Engraving details measured on the built layout: closing punctuation set against its syllable,
// and a tie continued from the line before leaving the line's first note where it stands.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <memory>
#include <string>

#include "format/doc_options.h"
#include "layout/collisions.h"
#include "layout/simple_buffer.h"
#include "render/music_font.h"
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

TEST_F(Engraving, ContinuedTieLeavesTheFirstNoteInPlace) {
    struct TCase {
        const char16_t* Tied;
        const char16_t* Plain;
    };
    const TCase Cases[] = {
        {u".Voice\r1 2 3 (4 | $\r4) 5 6 7 |\r", u".Voice\r1 2 3 4 | $\r4 5 6 7 |\r"},
        {u".Voice\r1 2 3 (4 | $\r4_) 5_ 6 7 |\r", u".Voice\r1 2 3 4 | $\r4_ 5_ 6 7 |\r"},
    };
    for (const TCase& C : Cases) {
        Build(C.Plain);
        ASSERT_EQ(FBuf->LineInfoArray.size(), 2u);
        const int32_t First = FBuf->LineInfoArray[1].BasicIndexRange.StartIndex;
        const double Want = FBuf->Basic_GetSymbol(First)->Pos().x();
        Build(C.Tied);
        ASSERT_EQ(FBuf->ArcInfoArray.size(), 1u);
        ASSERT_TRUE(FBuf->ArcInfoArray[0].bWrap);
        EXPECT_NEAR(FBuf->Basic_GetSymbol(First)->Pos().x(), Want, 0.01);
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
            if (!O.isEmpty()) EXPECT_FALSE(M.intersects(O)) << "mark " << A;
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
}

}  // namespace
