// Voltas on bar lines, the solid bar line through the parts of a system, part names and the
// alignment of temporary voices: exact texts after applying, and what the rebuilt score reads.
#include <gtest/gtest.h>

#include <cmath>

#include "edit/edit_branch.h"
#include "edit/edit_fangzi.h"
#include "edit/edit_system.h"
#include "edit_test_support.h"
#include "format/score_file.h"
#include "layout/branch_data.h"
#include "render/symbol_attach.h"

using namespace nuo4;
using namespace nuo4::test;

namespace {

// Measures: 0 "1 2 |", 1 "3 4 |", 2 "5 6 :|", 3 "7 1 |]".
constexpr const char* Plain = "1 2 | 3 4 | 5 6 :| 7 1 |]";
constexpr const char* WithVolta = "1 2 |[1. 3 4 | 5 6 :| 7 1 |]";

class Volta : public EditTest {
  protected:
    // The score after applying, rebuilt.
    TNuo4SimpleBuffer& Rebuilt(const TNuo4ABCTextReplaceItems& AItems) {
        return BuildText(Applied(AItems));
    }
};

TEST_F(Volta, AddByMeasuresFollowsTheRules) {
    struct TCase {
        const char* Voice;
        TKoRange Measures;
        bool bRemoveDuplicate;
        const char* Label;
        const char* Want;  // nullptr: refused
    };
    const TCase Cases[] = {
        {Plain, TKoRange(1, 2), false, "1.", WithVolta},
        // The label with a space is written coded and ends with a space before the note.
        {"1 2 |3 4 | 5 6 :| 7 1 |]", TKoRange(1, 2), false, "1. 3.",
         "1 2 |[1.\\s3. 3 4 | 5 6 :| 7 1 |]"},
        {"1 2 |3 4 | 5 6 :| 7 1 |]", TKoRange(1, 2), false, "2", "1 2 |[2 3 4 | 5 6 :| 7 1 |]"},
        // The same measures again: removed only when asked, refused otherwise.
        {WithVolta, TKoRange(1, 2), true, "2.", Plain},
        {WithVolta, TKoRange(1, 2), false, "2.", nullptr},
        // Overlapping an existing volta without equalling it.
        {WithVolta, TKoRange(2, 1), true, "2.", nullptr},
        // Measure 0 has no bar line before it.
        {"1 2 :| 3 4 | 5 6 :|", TKoRange(0, 1), false, "1.", nullptr},
        // The last measure must end with a bar line that can end a volta.
        {Plain, TKoRange(1, 1), false, "1.", nullptr},
        // ":|" inside the range would close the volta early.
        {"1 2 | 3 4 :| 5 6 :| 7 1 |]", TKoRange(1, 2), false, "1.", nullptr},
        {"1 2 | 3 4 :| 5 6 :| 7 1 |]", TKoRange(2, 1), false, "2.",
         "1 2 | 3 4 :|[2. 5 6 :| 7 1 |]"},
        {Plain, TKoRange(1, 9), false, "1.", nullptr},
    };
    for (const TCase& C : Cases) {
        Build(C.Voice);
        TNuo4ABCTextReplaceItems Items;
        const bool bOk = CanEditFangZi_MeasureRange(*FBuf, setAdd, C.Measures, C.bRemoveDuplicate,
                                                    U16(C.Label), -1, Items);
        SCOPED_TRACE(std::string(C.Voice) + " / " + C.Label);
        if (!C.Want) {
            EXPECT_FALSE(bOk);
            EXPECT_TRUE(Items.empty());
            continue;
        }
        ASSERT_TRUE(bOk);
        EXPECT_EQ(Voice(Items), C.Want);
    }
}

TEST_F(Volta, LabelWithASpaceReadsBackAndSpansItsMeasures) {
    Build("1 2 |3 4 | 5 6 :| 7 1 |]");
    TNuo4ABCTextReplaceItems Items;
    ASSERT_TRUE(
        CanEditFangZi_MeasureRange(*FBuf, setAdd, TKoRange(1, 2), false, u"1. 3.", -1, Items));
    const TNuo4SimpleBuffer& B = Rebuilt(Items);
    ASSERT_EQ(B.FangZiInfoArray.size(), 1u);
    EXPECT_EQ(B.FangZiInfoArray[0].MeasureIndexRange, TKoRange(1, 2));
    const std::u16string& L = B.FangZiInfoArray[0].Text_ABC;
    EXPECT_EQ(ABC_Unescape(L, TKoRange(0, int32_t(L.size()))), u"1. 3.");
    // The note after the label is still a note of its own.
    EXPECT_EQ(B.Basic_GetCount(), 12);
    EXPECT_TRUE(B.Basic_IsNote(3));
}

TEST_F(Volta, SymbolsAndSelectionCountTheirMeasures) {
    Build(Plain);
    TNuo4ABCTextReplaceItems Items;
    // Symbols 3 ("3") through 8 (":|"); a leading bar line that closes measure 0 does not pull
    // measure 0 in.
    ASSERT_TRUE(CanAddFangZi_BasicIndexRange(*FBuf, TKoRange(3, 6), u"1.", Items));
    EXPECT_EQ(Voice(Items), WithVolta);
    ASSERT_TRUE(CanAddFangZi_BasicIndexRange(*FBuf, TKoRange(2, 7), u"1.", Items));
    EXPECT_EQ(Voice(Items), WithVolta);

    TrecNuo4EditResult R;
    Select(3, 8);
    ASSERT_TRUE(CanAddFangZi_Selection(*FBuf, u"1.", R));
    EXPECT_EQ(Voice(R.Items), WithVolta);
    ASSERT_TRUE(R.bWithSelection);
    EXPECT_TRUE(R.NewSelection.IsEmpty());
    EXPECT_EQ(R.NewSelection.CaretPos_End, FBuf->InternalStatus.Selection.CaretPos_End);
    // Toggling: added on the plain score, removed again on the rebuilt one.
    ASSERT_TRUE(CanToggleFangZi_Selection(*FBuf, u"1.", R));
    EXPECT_EQ(Voice(R.Items), WithVolta);
    Rebuilt(R.Items);
    Select(3, 8);
    ASSERT_TRUE(CanToggleFangZi_Selection(*FBuf, u"1.", R));
    EXPECT_EQ(Voice(R.Items), Plain);
    // Nothing selected.
    Caret(3, false);
    EXPECT_FALSE(CanToggleFangZi_Selection(*FBuf, u"1.", R));
    EXPECT_FALSE(R.bAccepted);
    EXPECT_FALSE(R.Refusal.empty());
}

TEST_F(Volta, HighlightedVoltaIsChangedOrRemoved) {
    struct TCase {
        const char* Voice;
        TNuo4SymbolEditType Type;
        const char* Label;
        const char* Want;
    };
    const TCase Cases[] = {
        {WithVolta, setChange, "2.", "1 2 |[2. 3 4 | 5 6 :| 7 1 |]"},
        {WithVolta, setChange, "1. 3.", "1 2 |[1.\\s3. 3 4 | 5 6 :| 7 1 |]"},
        {WithVolta, setRemove, "", Plain},
        {"1 2 :|[2.\\s3. 3 4 |]", setRemove, "", "1 2 :| 3 4 |]"},
    };
    for (const TCase& C : Cases) {
        Build(C.Voice);
        SCOPED_TRACE(C.Voice);
        ASSERT_EQ(FBuf->FangZiInfoArray.size(), 1u);
        const int32_t A = FBuf->FangZiInfoArray[0].AttachIndex_Full;
        ASSERT_TRUE(FBuf->Attach_IsFangZi(A));
        FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Attach(A);
        TrecNuo4EditResult R;
        ASSERT_TRUE(CanChangeOrRemoveFangZi_Highlight(*FBuf, C.Type, U16(C.Label), R));
        EXPECT_EQ(Voice(R.Items), C.Want);
        ASSERT_TRUE(R.bWithHighlight);
        EXPECT_TRUE(R.NewHighlight.IsEmpty());
    }
    // A highlight that is no volta, and an add, are refused.
    Build(WithVolta);
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(2);
    TrecNuo4EditResult R;
    EXPECT_FALSE(CanChangeOrRemoveFangZi_Highlight(*FBuf, setChange, u"2.", R));
    FBuf->InternalStatus.Highlight =
        TrecNuo4Highlight::Attach(FBuf->FangZiInfoArray[0].AttachIndex_Full);
    EXPECT_FALSE(CanChangeOrRemoveFangZi_Highlight(*FBuf, setAdd, u"2.", R));
    EXPECT_TRUE(R.Items.empty());
}

// ---- Systems ---------------------------------------------------------------------------------

class System : public EditTest {
  protected:
    TNuo4SimpleBuffer& Demo() {
        std::u16string Text;
        std::string Error;
        EXPECT_TRUE(ReadScoreFile(
            std::string(NUO4_SOURCE_DIR) + "/resources/demo/liangzhilaohu.nuoabc", Text, Error))
            << Error;
        return BuildText(Text);
    }
    // The attachments of the rebuilt buffer owned by AOwner that draw a vertical solid line.
    int SolidLinesOn(int32_t AOwner) {
        int N = 0;
        for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A) {
            if (FBuf->Attach_GetBasicIndex(A) != AOwner || !FBuf->Attach_IsAttachText(A)) continue;
            bool bVert = false;
            float L = 0;
            const auto* R = static_cast<const TrecNuo4SymbolAttachText*>(
                FBuf->Attach_GetSymbol(A)->GetSymbolRecPtr());
            if (R && R->IsSolidLine(bVert, L) && bVert) ++N;
        }
        return N;
    }
    int32_t ClosingBarline(int32_t ALine, int32_t AMeasureInLine) {
        const TKoRange M = FBuf->LineInfoArray[size_t(ALine)].MeasureIndexRange;
        return FBuf->MeasureInfoArray[size_t(M.StartIndex + AMeasureInLine)]
            .BasicIndexRange.EndIndex();
    }
};

TEST_F(System, SolidLineJoinsTheBarLinesOfAllParts) {
    Demo();
    ASSERT_GE(FBuf->SystemLineInfoArray.size(), 2u);
    const auto& Lines = FBuf->SystemLineInfoArray[0].NonEmptyLineArray;
    ASSERT_EQ(Lines.size(), 2u);
    const int32_t Top = ClosingBarline(Lines[0], 1), Bottom = ClosingBarline(Lines[1], 1);
    const double Y0 = FBuf->Basic_GetSymbol(Top)->Pos().y();
    const double Y1 = FBuf->Basic_GetSymbol(Bottom)->Pos().y();
    TNuo4ABCTextReplaceItems Items;
    ASSERT_TRUE(System_CanAddSolidLineToBarline_FromMeasure(*FBuf, 1, Items));
    TNuo4ABCTextReplaceItems Same;
    ASSERT_TRUE(System_CanAddSolidLineToBarline_FromMeasureIndex(
        *FBuf, FBuf->GetMeasureIndex_FromBasicIndex(Bottom), Same));
    EXPECT_EQ(Applied(Same), Applied(Items));
    BuildText(Applied(Items));
    // One line from the first part's bar line top to the last part's bar line bottom, owned
    // by the first part's bar line; both bar lines hidden.
    EXPECT_EQ(SolidLinesOn(Top), 1);
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const double H = O.GetNormalStyleDigitSize().Height;
    const double Want = Y1 - Y0 + (O.BarlineHeightCoef_Top + O.BarlineHeightCoef_Bottom) * H;
    for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A)
        if (FBuf->Attach_GetBasicIndex(A) == Top && FBuf->Attach_IsAttachText(A)) {
            const TGPRectF R = FBuf->Attach_GetSymbol(A)->Bounds();
            EXPECT_NEAR(R.height(), Want, 0.06);
            EXPECT_NEAR(FBuf->Attach_GetSymbol(A)->AttachInfo().AttachPos.y() + R.top(),
                        -O.BarlineHeightCoef_Top * H, 0.06);
        }
    for (int32_t Bar : {Top, Bottom})
        EXPECT_EQ(VoiceEdit_GetControlOptions(*FBuf, Bar).HideLevel, shlAll);

    // Asked again, the earlier line is replaced, not doubled.
    ASSERT_TRUE(System_CanAddSolidLineToBarline_FromMeasure(*FBuf, 1, Items));
    BuildText(Applied(Items));
    EXPECT_EQ(SolidLinesOn(Top), 1);
}

TEST_F(System, SolidLineRefusals) {
    Demo();
    TNuo4ABCTextReplaceItems Items;
    EXPECT_FALSE(System_CanAddSolidLineToBarline_FromMeasure(*FBuf, 99, Items));
    EXPECT_FALSE(System_CanAddSolidLineToBarline_FromMeasureIndex(*FBuf, -1, Items));
    EXPECT_FALSE(System_CanAddSolidLineToBarline_FromSystemLineIndex(*FBuf, 0, 9, Items));
    EXPECT_TRUE(Items.empty());
    // A single-part score has no system to join.
    Build("1 2 | 3 4 |]");
    EXPECT_FALSE(System_CanAddSolidLineToBarline_FromMeasureIndex(*FBuf, 0, Items));
    // The highlighted brace picks its system.
    Demo();
    const int32_t Brace = FBuf->SystemLineInfoArray[1].AttachIndex_Brace;
    ASSERT_GE(Brace, 0);
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Attach(Brace);
    TrecNuo4EditResult R;
    ASSERT_TRUE(System_CanAddSolidLineToBarline_FromBrace_Highlight(*FBuf, 0, R));
    EXPECT_EQ(R.NewHighlight, FBuf->InternalStatus.Highlight);
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(0);
    EXPECT_FALSE(System_CanAddSolidLineToBarline_FromBrace_Highlight(*FBuf, 0, R));
}

TEST_F(System, RepeatBarLineGetsItsThickLineAndDotsInEveryPart) {
    Demo();
    const auto& Lines = FBuf->SystemLineInfoArray[1].NonEmptyLineArray;
    ASSERT_EQ(Lines.size(), 2u);
    // The last measure of the second system ends with "|]" in both parts.
    const int32_t Last = FBuf->SystemLineInfoArray[1].MeasureIndexRange_System.EndIndex();
    TNuo4ABCTextReplaceItems Items;
    ASSERT_TRUE(System_CanAddSolidLineToBarline_FromMeasure(*FBuf, Last, Items));
    const std::string A = Attachments(Items);
    // A thin and a thick line (scaled three times the thin one's width).
    EXPECT_NE(A.find("{slv:"), std::string::npos) << A;
    EXPECT_NE(A.find(", {3.00, 1.00}, [], $"), std::string::npos) << A;
    EXPECT_EQ(A.find("Extend"), std::string::npos) << A;  // "|]" has no dots
}

TEST_F(System, PartNameIsRewritten) {
    Build("1 2 | 3 4 |]",
          "Text@@1(-3.00,0.00) = PartName, Sop, {}, [], $ff000000\r"
          "Text@@2(0.00,-2.50) = AttachText1, rit, {}, [], $ff000000");
    auto Highlight = [&](int32_t A) {
        FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Attach(A);
    };
    int32_t Name = -1, Other = -1;
    for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A)
        if (FBuf->Attach_IsAttachText(A)) (Name < 0 ? Name : Other) = A;
    ASSERT_GE(Other, 0);
    Highlight(Name);
    TrecNuo4EditResult R;
    ASSERT_TRUE(System_CanChangePartName_Highlight(*FBuf, u"Alt,1", R));
    EXPECT_EQ(Attachments(R.Items),
              "Text@@1(-3.00,0.00) = PartName, Alt\\x002c1, {}, [], $ff000000|"
              "Text@@2(0.00,-2.50) = AttachText1, rit, {}, [], $ff000000");
    EXPECT_EQ(R.NewHighlight, TrecNuo4Highlight::Attach(Name));
    EXPECT_FALSE(System_CanChangePartName_Highlight(*FBuf, u"", R));
    Highlight(Other);
    EXPECT_FALSE(System_CanChangePartName_Highlight(*FBuf, u"Alt", R));
    EXPECT_TRUE(R.Items.empty());
}

// ---- Temporary voices ----------------------------------------------------------------------

TEST_F(System, BranchAlignmentIsWrittenIntoTheVoiceAndKeepsItsPlace) {
    // The same voice aligned automatically and not: writing the alignment into the second
    // puts its symbols where the automatic one stands under the main voice's beats.
    const std::string Voice = "1 2 3 4 | 5 6 7 1' |]";
    const std::string Auto = "Branch@1,1(0,-3) = True, 4, 4, 0, {3_1_ 4 5-}, {}";
    const std::string Fixed = "Branch@1,1(0,-3) = False, 4, 4, 0, {3_1_ 4 5-}, {}";
    auto BranchXs = [&]() {
        std::vector<double> X;
        for (int32_t A = 0; A < FBuf->Attach_GetCount(); ++A) {
            const TrecNuo4AttachBranchData* D = Branch_GetData(*FBuf, A);
            if (!D) continue;
            const double X0 = FBuf->Attach_GetPagePos(A).x();
            for (int32_t I = 0; I < D->Basic_GetCount(); ++I)
                X.push_back(X0 + D->Basic_GetSymbol(I)->Pos().x());
        }
        return X;
    };
    // The main voice as the written alignment leaves it: an automatic voice widens the beats
    // its eighths need, a written one does not.
    Build(Voice, Fixed);
    const double X0 = FBuf->Basic_GetSymbol(0)->Pos().x(), X1 = FBuf->Basic_GetSymbol(1)->Pos().x();
    const std::vector<double> Want{X0, (X0 + X1) / 2, X1, FBuf->Basic_GetSymbol(2)->Pos().x()};
    Build(Voice, Auto);
    ASSERT_EQ(BranchXs().size(), 4u);
    EXPECT_GT(FBuf->Basic_GetSymbol(1)->Pos().x() - FBuf->Basic_GetSymbol(0)->Pos().x(),
              X1 - X0 + 0.5);
    Build(Voice, Fixed);
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(0);
    TrecNuo4EditResult R;
    ASSERT_TRUE(CanAlignBranch_Highlight(*FBuf, R));
    const std::string Text = Attachments(R.Items);
    EXPECT_NE(Text.find("{C:"), std::string::npos) << Text;
    BuildText(Applied(R.Items));
    const std::vector<double> Got = BranchXs();
    ASSERT_EQ(Got.size(), Want.size());
    // The last symbol leads off with its own advance: only the first three are placed.
    for (size_t I = 0; I + 1 < Got.size(); ++I) EXPECT_NEAR(Got[I], Want[I], 0.05) << I;

    // The caret form finds the voice of the symbol at the caret; none at the second note.
    Build(Voice, Fixed);
    Caret(0, false);
    EXPECT_TRUE(CanAlignBranch_Caret(*FBuf, R));
    Caret(2, true);
    EXPECT_FALSE(CanAlignBranch_Caret(*FBuf, R));
}

TEST_F(System, BranchTransposeOneNoteOrAll) {
    Build("1 2 3 4 |]", "Branch@1,1(0,-3) = False, 4, 4, 0, {3_1_ 4 5-}, {}");
    int32_t A = -1;
    for (int32_t I = 0; I < FBuf->Attach_GetCount(); ++I)
        if (FBuf->Attach_IsAttachBranch(I)) A = I;
    ASSERT_GE(A, 0);
    TNuo4ABCTextReplaceItems Items;
    ASSERT_TRUE(CanEditAttachBranch_Transpose(*FBuf, A, 1, 1, false, Items));
    EXPECT_EQ(Attachments(Items), "Branch@1,1(0,-3) = False, 4, 4, 0, {3_2_ 4 5-}, {}");
    ASSERT_TRUE(CanEditAttachBranch_Transpose(*FBuf, A, -1, 1, false, Items));
    EXPECT_EQ(Attachments(Items), "Branch@1,1(0,-3) = False, 4, 4, 0, {4_2_ 5 6-}, {}");
    EXPECT_FALSE(CanEditAttachBranch_Transpose(*FBuf, A, 99, 1, false, Items));
}

}  // namespace
