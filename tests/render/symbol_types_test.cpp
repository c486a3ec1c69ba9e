/*
 * Covers the value types beneath the symbols: symbol kind groups and interface names, buffer
 * indexes, hide-level rules, calculation records and their single-precision boxes, the symbol
 * transform, path items, elements, the element list and its stored range, and the small MIDI-note
 * and attach-index lists. These are plain tests without a fixture. The one that changes a global
 * view setting restores the defaults itself, right after rendering. Expected numbers are derived
 * by hand where they appear. Dash and gap lengths in rendered images are measured by RowRuns along
 * one pixel row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "format/symbol_meter.h"
#include "render/symbol_calc_info.h"
#include "render/symbol_element.h"
#include "render/symbol_types.h"
#include "symbol_test_support.h"

using namespace nuo4;
using namespace nuo4::test;

// ---- Kinds and groups ---------------------------------------------------------------------------

TEST(SymbolTypeGroups, EveryKindWithAClassLivesInExactlyOneBuffer) {
    // Every kind value is tried. A kind with a class must be in exactly one of the basic, attach
    // and page groups; the three kinds without a class are in none.
    for (int I = 0; I < Nuo4SymbolTypeCount; ++I) {
        const auto T = TNuo4SymbolType(I);
        const int Groups = int(IsBasicSymbol(T)) + int(IsAttach(T)) + int(IsPage(T));
        const bool bNoClass = T == sbstNone || T == sbstKeySignature || T == sbstAttachLyric;
        EXPECT_EQ(Groups, bNoClass ? 0 : 1) << EnumName(T);
        // Named in the user interface exactly when it is a kind the user meets.
        EXPECT_EQ(std::u16string(GetSymbolTypeName(T)).empty(), bNoClass) << EnumName(T);
        // Attachments form a subset of the attach kinds. Arcs and lyrics are excluded from it, and
        // so are return symbols.
        if (IsAttachments(T)) {
            EXPECT_TRUE(IsAttach(T)) << EnumName(T);
        }
        // IsNoteOrBarline must agree with the two single tests for every kind.
        EXPECT_EQ(IsNoteOrBarline(T), IsNote(T) || IsBarline(T));
    }
    EXPECT_FALSE(IsAttachments(sbstAttachLyric));
    EXPECT_FALSE(IsAttachments(sbstReturn));
    EXPECT_TRUE(IsAttachments(sbstAttachBrace));
    EXPECT_FALSE(IsAttachments(sbstLyric));
    EXPECT_FALSE(IsAttachments(sbstArc));
    EXPECT_STREQ(EnumName(sbstTitleBlock), "sbstTitleBlock");
    // 20 named kinds plus the 3 unnamed ones make 23, so value 23 is past the last kind, and
    // EnumName gives an empty string there.
    EXPECT_STREQ(EnumName(TNuo4SymbolType(23)), "");
}

TEST(SymbolTypeGroups, InterfaceNamesAreDistinct) {
    std::set<std::u16string> Names;
    int Count = 0;
    for (int I = 0; I < Nuo4SymbolTypeCount; ++I) {
        const std::u16string N = GetSymbolTypeName(TNuo4SymbolType(I));
        if (N.empty()) continue;
        ++Count;
        Names.insert(N);
    }
    // 20 named kinds and 20 distinct entries in the set: no two kinds share a name.
    EXPECT_EQ(Count, 20);
    EXPECT_EQ(Names.size(), 20u);
    // The return kind's name is checked against its exact text.
    EXPECT_EQ(std::u16string(GetSymbolTypeName(sbstReturn)), u"段落标记(回车)");
}

TEST(SymbolBufferIndex, InvalidUntilGivenAnIndex) {
    // A default buffer index is invalid; InitializeToPage sets both the kind and the index.
    TrecNuo4SymbolBufferIndex B;
    EXPECT_TRUE(B.IsInvalid());
    B.InitializeToPage(3);
    EXPECT_TRUE(B.IsPage());
    EXPECT_FALSE(B.IsInvalid());
    B.SetToInvalid();
    EXPECT_TRUE(B.IsInvalid());
    // SetToInvalid drops only the index, so IsPage still answers for the kind.
    EXPECT_TRUE(B.IsPage());  // invalidating keeps the kind
}

// ---- Hide levels
// ----------------------------------------------------------------------------------

TEST(SymbolHideRules, LevelsEndingInTwoDifferOnlyForNonNoteSymbols) {
    // Each pair holds a plain level and its second form: the "2" variants, shlOther beside
    // shlNone, and shlNote beside shlAll.
    const std::pair<TNuo4SymbolHideLevel, TNuo4SymbolHideLevel> Pairs[] = {
        {shlDurationExclude, shlDurationExclude2},
        {shlDigitOnly, shlDigitOnly2},
        {shlNone, shlOther},
        {shlAll, shlNote}};
    for (auto [Plain, Two] : Pairs) {
        // A note's element mask and its whole-symbol hiding must not tell the two forms of a pair
        // apart.
        EXPECT_EQ(NoteElementHideMask(Plain), NoteElementHideMask(Two)) << EnumName(Two);
        EXPECT_EQ(SymbolHided(sbstNote, Plain, false), SymbolHided(sbstNote, Two, false));
    }
    // For a bar line the second forms hide the whole symbol, the plain ones do not.
    EXPECT_FALSE(SymbolHided(sbstBarline, shlDurationExclude, false));
    EXPECT_TRUE(SymbolHided(sbstBarline, shlDurationExclude2, false));
    EXPECT_FALSE(SymbolHided(sbstBarline, shlDigitOnly, false));
    EXPECT_TRUE(SymbolHided(sbstBarline, shlDigitOnly2, false));
    EXPECT_TRUE(SymbolHided(sbstBarline, shlOther, false));
    EXPECT_FALSE(SymbolHided(sbstBarline, shlNote, false));
    // shlNote hides notes but not bar lines, and shlOther the reverse.
    EXPECT_TRUE(SymbolHided(sbstNote, shlNote, false));
    EXPECT_FALSE(SymbolHided(sbstNote, shlOther, false));
    // Symbols without control options follow their flag alone.
    EXPECT_TRUE(SymbolHided(sbstLyric, shlNone, true));
    EXPECT_FALSE(SymbolHided(sbstLyric, shlAll, false));
}

TEST(SymbolHideRules, DurationExcludeHidesWhatDigitOnlyHidesPlusOctaveDots) {
    // Each element index is checked: digit-only hides the digit and accidental, duration-exclude
    // adds the octave dots, shlAll hides every element, and shlNone hides none.
    for (int I = 0; I < Nuo4NoteElementCount; ++I) {
        const bool bDigitOnly = NoteElementHided(shlDigitOnly, I);
        EXPECT_EQ(bDigitOnly, I == neiDigit || I == neiAccidental) << I;
        EXPECT_EQ(NoteElementHided(shlDurationExclude, I), bDigitOnly || I == neiOctaveDots) << I;
        EXPECT_TRUE(NoteElementHided(shlAll, I));
        EXPECT_FALSE(NoteElementHided(shlNone, I));
    }
    // Indexes outside 0..Nuo4NoteElementCount-1 are never reported hidden, even at shlAll.
    EXPECT_FALSE(NoteElementHided(shlAll, 7));  // no such element
    EXPECT_FALSE(NoteElementHided(shlAll, -1));
}

// ---- Calculation record
// -----------------------------------------------------------------------------

namespace {

// Uses the same rectangle for both boxes, so the order of the two members does not matter here.
TrecNuo4CalcInfo_BoundsInfo Both(TGPRectF R) {
    return {R, R};
}

}  // namespace

TEST(SymbolCalcInfo, DefaultHasNoIndexesAndNoTextOrigin) {
    TrecNuo4SymbolCalcInfo C;
    // Fill every part with something first, so the test shows SetToDefault clearing each one.
    C.SymbolBufferIndex.InitializeToBasic(4);
    C.Bounds_Self = Both(TGPRectF(0, 0, 1, 1));
    C.SymbolABCTextInfo.InitializeToLyrics(1, 2);
    C.SetToDefault();
    EXPECT_TRUE(C.SymbolBufferIndex.IsInvalid());
    EXPECT_TRUE(RectIsEmpty(C.Bounds_Self.Layout));
    EXPECT_EQ(C.SymbolABCTextInfo.aType, spwabtNone);
    // With no text origin, LyricVerseBufIndex answers -1.
    EXPECT_EQ(C.SymbolABCTextInfo.LyricVerseBufIndex(), -1);
    TrecNuo4BasicCalcInfo Basic;
    Basic.Key = 3;
    Basic.Bounds_Total = Both(TGPRectF(0, 0, 1, 1));
    Basic.SetToDefault();
    EXPECT_EQ(Basic.Key, 0);
    EXPECT_TRUE(RectIsEmpty(Basic.Bounds_Total.Layout));
    // Arc behaves as a set of arc positions: empty after the reset, and including aptEnd adds that
    // position only.
    EXPECT_TRUE(Basic.Arc.IsEmpty());
    Basic.Arc.Include(aptEnd);
    EXPECT_TRUE(Basic.Arc.Contains(aptEnd));
    EXPECT_FALSE(Basic.Arc.Contains(aptStart));
}

TEST(SymbolCalcInfo, TextOriginAnswersOnlyForItsOwnKind) {
    using TInfo = TrecNuo4CalcInfo_SymboABCTextInfo;
    // Each case initializes one kind of origin. Want lists what the five accessors should then
    // answer, with -1 for the kinds not chosen.
    struct {
        void (*Init)(TInfo&);
        // Voice item, verse, lyric position, attachments item, page item.
        int32_t Want[5];
    } Cases[] = {
        {[](TInfo& I) { I.InitializeToVoice(7); }, {7, -1, -1, -1, -1}},
        {[](TInfo& I) { I.InitializeToLyrics(2, 9); }, {-1, 2, 9, -1, -1}},
        {[](TInfo& I) { I.InitializeToAttachments(4); }, {-1, -1, -1, 4, -1}},
        {[](TInfo& I) { I.InitializeToPage(3); }, {-1, -1, -1, -1, 3}},
    };
    for (const auto& C : Cases) {
        TInfo I;
        // Starting from a lyric origin shows that each Initialize call clears the verse and lyric
        // position it leaves behind.
        I.InitializeToLyrics(5, 6);  // an earlier origin leaves nothing behind
        C.Init(I);
        const int32_t Got[5] = {I.VoiceBufIndex(), I.LyricVerseBufIndex(), I.LyricPos(),
                                I.AttachmentsBufIndex(), I.PageBufIndex()};
        for (int K = 0; K < 5; ++K) EXPECT_EQ(Got[K], C.Want[K]) << "kind " << EnumName(I.aType);
    }
}

TEST(SymbolCalcInfo, SymbolBoxesKeepTheirEdgesInSinglePrecision) {
    const TGPRectF R(-123.456789, 0.1234567, 0.3333333, 41.7);
    // TGPRectF32 keeps the edges in float. The tolerance follows the magnitude: 1e-5 for edges
    // near 123, and 1e-6 for the top near 0.12.
    const TGPRectF32 F(R);
    EXPECT_NEAR(F.left(), R.left(), 1e-5);
    EXPECT_NEAR(F.right(), R.right(), 1e-5);
    EXPECT_NEAR(F.top(), R.top(), 1e-6);
    EXPECT_NEAR(F.bottom(), R.bottom(), 1e-5);
    EXPECT_TRUE(RectIsEmpty(TGPRectF32()));
    // A width of 1e-6 still counts as a real box, so emptiness is not judged with a coarse
    // threshold.
    EXPECT_FALSE(RectIsEmpty(TGPRectF32(TGPRectF(5, 5, 1e-6, 1))));
    // Uniting and moving in single precision agree with the same work in double.
    TrecNuo4CalcInfo_SymbolBoundsInfo S = Both(R);
    TrecNuo4CalcInfo_BoundsInfo D = Both(R);
    const TrecNuo4CalcInfo_BoundsInfo Other{TGPRectF(0.7, -2.2, 1.1, 0.9),
                                            TGPRectF(-200.1, 3.3, 0.5, 50)};
    S.MyUnion(Other);
    D.MyUnion(Other);
    S.MyOffset(12.345, -6.789);
    D.MyOffset(12.345, -6.789);
    // Converting S back to double bounds allows an edge-by-edge comparison with D.
    const TrecNuo4CalcInfo_BoundsInfo Back = S;
    for (const auto& [A, B] : {std::pair{Back.Black, D.Black}, std::pair{Back.Layout, D.Layout}}) {
        EXPECT_NEAR(A.left(), B.left(), 1e-4);
        EXPECT_NEAR(A.right(), B.right(), 1e-4);
        EXPECT_NEAR(A.top(), B.top(), 1e-4);
        EXPECT_NEAR(A.bottom(), B.bottom(), 1e-4);
    }
}

TEST(SymbolCalcInfo, TotalBoundsTakeLyricsHorizontallyOnlyWhenTheyOccupy) {
    TrecNuo4BasicCalcInfo C;
    // Lyrics lie below the symbol and reach wider on both sides. The articulation box spans y
    // -5..-4 above it.
    TrecNuo4CalcInfo_SymbolBoundsInfo Self = Both(TGPRectF(-1, -3, 2, 3));  // x -1..1, y -3..0
    C.AttachmentsInfo.Lyrics.Mut().Bounds = Both(TGPRectF(-4, 2, 8, 3));    // x -4..4, y 2..5
    C.AttachmentsInfo.Articulations.Mut().Bounds = Both(TGPRectF(-0.5, -5, 1, 1));

    // With false, lyrics and articulations are united vertically only. The result spans x -1..1
    // and y -5..5 in both boxes.
    C.Update_Bounds_Total(Self, false);
    for (const TGPRectF R : {C.Bounds_Total.Layout, C.Bounds_Total.Black}) {
        EXPECT_DOUBLE_EQ(R.left(), -1);
        EXPECT_DOUBLE_EQ(R.right(), 1);
        EXPECT_DOUBLE_EQ(R.top(), -5);    // articulation on top
        EXPECT_DOUBLE_EQ(R.bottom(), 5);  // lyrics below, even without occupying
    }
    // With true, the lyrics also widen the box, to x -4..4.
    C.Update_Bounds_Total(Self, true);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Layout.left(), -4);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Layout.right(), 4);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Black.right(), 4);
    // The self boxes stay as they were.
    EXPECT_EQ(Self.Layout, TGPRectF(-1, -3, 2, 3));
}

TEST(SymbolCalcInfo, ExtraLyricRoomMovesOneEdgeOfBothBoxes) {
    TrecNuo4BasicCalcInfo C;
    TrecNuo4CalcInfo_SymbolBoundsInfo Self = Both(TGPRectF(-1, -3, 2, 3));
    // ExtraBoundsForLyric_Left moves only the left edge of both boxes: -1 - 0.5 = -1.5.
    C.ExtraBoundsForLyric_Left = 0.5f;
    C.Update_Bounds_Total(Self, false);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Layout.left(), -1.5);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Layout.right(), 1);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Black.left(), -1.5);
    C.ExtraBoundsForLyric_Left = 0;
    C.ExtraBoundsForLyric_Right = 2;
    // With only the right extra set, the left edge is back at -1 and the right edge moves to 1 + 2
    // = 3.
    C.Update_Bounds_Total(Self, false);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Layout.left(), -1);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Black.right(), 3);
    // Widening is measured from the united box, not from the self box.
    C.AttachmentsInfo.Lyrics.Mut().Bounds = Both(TGPRectF(-2, 1, 6, 1));
    C.Update_Bounds_Total(Self, true);
    EXPECT_DOUBLE_EQ(C.Bounds_Total.Layout.right(), 6);
}

TEST(SymbolCalcInfo, TopsAreTheSmallestOfTheBoxesPresent) {
    TrecNuo4BasicCalcInfo C;
    TrecNuo4CalcInfo_SymbolBoundsInfo Self = Both(TGPRectF(-1, -3, 2, 3));
    // With no articulations or arcs, both tops are the self box's top, -3.
    EXPECT_DOUBLE_EQ(C.GetArticulationsTop(Self), -3);
    EXPECT_DOUBLE_EQ(C.GetArcsTop(Self), -3);
    C.AttachmentsInfo.Articulations.Mut().Bounds = Both(TGPRectF(-1, -5, 2, 1));
    C.AttachmentsInfo.Arcs.Mut().Bounds = Both(TGPRectF(-1, -7, 4, 1));
    // Each top is the smallest top among the self box and the boxes present: -5 for the
    // articulation, and -7 for the arc.
    EXPECT_DOUBLE_EQ(C.GetArticulationsTop(Self), -5);
    EXPECT_DOUBLE_EQ(C.GetArcsTop(Self), -7);
    // A symbol hanging below the line has no phantom top at 0 from missing articulations.
    TrecNuo4BasicCalcInfo L;
    const TrecNuo4CalcInfo_SymbolBoundsInfo Below = Both(TGPRectF(-1, 4, 2, 3));
    // The self box starts at y 4. An answer of 4 rather than 0 shows that missing boxes are left
    // out of the minimum instead of entering as an empty box at the origin.
    EXPECT_DOUBLE_EQ(L.GetArticulationsTop(Below), 4);
    EXPECT_DOUBLE_EQ(L.GetArcsTop(Below), 4);
}

TEST(SymbolCalcInfo, BoundsInfoMovesAndUnitesBothBoxes) {
    TrecNuo4CalcInfo_BoundsInfo B{TGPRectF(0, 0, 1, 1), TGPRectF(0, 0, 2, 2)};
    // MyOffset moves both boxes; MyOffsetY then moves only their y.
    B.MyOffset(1, 2);
    EXPECT_EQ(B.Black.topLeft(), QPointF(1, 2));
    EXPECT_EQ(B.Layout.topLeft(), QPointF(1, 2));
    B.MyOffsetY(-2);
    EXPECT_EQ(B.Layout.topLeft(), QPointF(1, 0));
    // With these flags the union widens horizontally only. Black goes from x 1..2 to 1..6 but
    // keeps its bottom at 1, and Layout goes from 1..3 to 1..6.
    B.MyUnion(Both(TGPRectF(5, 5, 1, 1)), false, true);
    EXPECT_DOUBLE_EQ(B.Black.right(), 6);
    EXPECT_DOUBLE_EQ(B.Black.bottom(), 1);  // vertical suppressed
    EXPECT_DOUBLE_EQ(B.Layout.right(), 6);
}

// ---- Symbol transform
// -------------------------------------------------------------------------------

TEST(SymbolTransform, PointIsShearedThenScaledThenRotated) {
    TrecNuo4SymbolTransform T;
    T.Sx = 2;
    T.Sy = 3;
    T.RotateAngle = 90;
    T.bItalic = true;
    const QPointF P(1, -1);
    // By hand: shear x += -0.2 y -> (1.2, -1); scale -> (2.4, -3); rotate 90 degrees with y
    // down: (x cos - y sin, x sin + y cos) = (3, 2.4).
    const QPointF Q = T.GetMatrix().map(P);
    EXPECT_NEAR(Q.x(), 3, 1e-6);
    EXPECT_NEAR(Q.y(), 2.4, 1e-6);
    // Without italic: (1, -1) scales to (2, -3), and the 90-degree turn gives (0 + 3, 2 + 0) = (3,
    // 2).
    T.bItalic = false;
    const QPointF Q2 = T.GetMatrix().map(P);
    EXPECT_NEAR(Q2.x(), 3, 1e-6);
    EXPECT_NEAR(Q2.y(), 2, 1e-6);
}

TEST(SymbolTransform, IsSameWithinAHundredth) {
    TrecNuo4SymbolTransform T;
    EXPECT_TRUE(T.IsSame());
    // 1.005 and -0.005 are within a hundredth of identity.
    T.Sx = 1.005f;
    T.RotateAngle = -0.005f;
    EXPECT_TRUE(T.IsSame());
    // 0.98 is 0.02 away from 1, so the transform no longer counts as identity.
    T.Sy = 0.98f;
    EXPECT_FALSE(T.IsSame());
    T.Sy = 1;
    // Italic differs from identity whatever the numbers.
    T.bItalic = true;
    EXPECT_FALSE(T.IsSame());
    T.bItalic = false;
    T.RotateAngle = 0.02f;
    EXPECT_FALSE(T.IsSame());
}

TEST(SymbolTransform, MirrorNegatesTheXScaleAndTheRotationGivesTheAngle) {
    TrecNuo4SymbolTransform2 T2;
    T2.Sx = 2;
    T2.Sy = 3;
    T2.bMirror = true;
    // bMirror negates Sx, and an angle of -90 comes back normalised to 270.
    T2.Rotate.FromAngle(-90);
    const TrecNuo4SymbolTransform T = SymbolTransformFromTransform2(T2);
    EXPECT_FLOAT_EQ(T.Sx, -2);
    EXPECT_FLOAT_EQ(T.Sy, 3);
    EXPECT_FLOAT_EQ(T.RotateAngle, 270);
    EXPECT_FALSE(T.bItalic);
    // Scaling gives (-2, 0). At 270 degrees cos is 0 and sin is -1, so the point maps to (0, 2).
    const QPointF Q = T.GetMatrix().map(QPointF(1, 0));  // (-2, 0) turned by 270 degrees
    EXPECT_NEAR(Q.x(), 0, 1e-6);
    EXPECT_NEAR(Q.y(), 2, 1e-6);
    // A default Transform2 converts to the identity transform.
    EXPECT_TRUE(SymbolTransformFromTransform2(TrecNuo4SymbolTransform2()).IsSame());
}

// ---- Path items and elements
// ---------------------------------------------------------------------

TEST(SymbolPathes, AddingSkipsPathsWithoutPoints) {
    TNuo4SymbolPathes A;
    // Paths without any points add nothing, whether added as a fill or as a stroke.
    SymbolPathes_AddFill(A, QPainterPath());
    SymbolPathes_AddStroke(A, QPainterPath(), 0.2);
    EXPECT_TRUE(A.empty());
    // A path holding only a start point has one element, so it is kept.
    QPainterPath Dot(QPointF(1, 1));  // one point is not empty
    SymbolPathes_AddFill(A, Dot);
    SymbolPathes_AddStroke(A, RectPath(0, 0, 1, 1), 0.2);
    ASSERT_EQ(A.size(), 2u);
    EXPECT_FALSE(A[0].IsStroke());
    EXPECT_TRUE(A[1].IsStroke());
    EXPECT_FALSE(A[1].IsDashed());
    EXPECT_DOUBLE_EQ(A[1].PenWidth, 0.2);
}

TEST(SymbolPathes, OneItemArraysAndTheirKinds) {
    const QPainterPath P = RectPath(0, 0, 1, 1);
    const TNuo4SymbolPathes F = SymbolPathes_Fill(P);
    const TNuo4SymbolPathes S = SymbolPathes_Stroke(P, 0.3);
    // The dashed item carries the standard 1.2 and 0.9 lengths whatever the pen width.
    const TNuo4SymbolPathes D = SymbolPathes_Dashed(P, 0.3);
    ASSERT_EQ(F.size(), 1u);
    ASSERT_EQ(S.size(), 1u);
    ASSERT_EQ(D.size(), 1u);
    EXPECT_EQ(F[0].AType, spitFill);
    EXPECT_FALSE(F[0].IsDashed());
    EXPECT_TRUE(S[0].IsStroke() && !S[0].IsDashed());
    EXPECT_DOUBLE_EQ(S[0].DashPatternLength_Solid, 0);
    EXPECT_TRUE(D[0].IsDashed());
    EXPECT_DOUBLE_EQ(D[0].DashPatternLength_Solid, 1.2);
    EXPECT_DOUBLE_EQ(D[0].DashPatternLength_Gap, 0.9);
    // A fill item marked dashed is still no dashed stroke.
    TrecNuo4SymbolPathItem I = F[0];
    I.bDashed = true;
    EXPECT_FALSE(I.IsDashed());
}

TEST(SymbolPathes, TransformsActOnEveryPathAndUnionKeepsThemAll) {
    TNuo4SymbolPathes A = SymbolPathes_Fill(RectPath(0, 0, 1, 1));
    SymbolPathes_AddStroke(A, RectPath(2, 0, 1, 1), 0.1);
    // Translation and transform act on every item in the array, in place.
    SymbolPathes_Translate(A, QPointF(1, 2));
    EXPECT_EQ(A[0].APath.boundingRect(), TGPRectF(1, 2, 1, 1));
    EXPECT_EQ(A[1].APath.boundingRect(), TGPRectF(3, 2, 1, 1));
    // Scaling x by 2 turns the second square's x 3..4 into 6..8 and the first square's into 2..4.
    SymbolPathes_Transform(A, QTransform::fromScale(2, 1));
    EXPECT_EQ(A[1].APath.boundingRect(), TGPRectF(6, 2, 2, 1));
    // The union's bounding box spans 2..8, yet x 4..6 between the squares stays outside the path.
    const QPainterPath U = SymbolPathes_Union(A);
    EXPECT_EQ(U.boundingRect(), TGPRectF(2, 2, 6, 1));
    EXPECT_FALSE(U.contains(QPointF(5, 2.5)));  // the gap between them stays empty
    EXPECT_TRUE(U.contains(QPointF(3, 2.5)));
    EXPECT_TRUE(U.contains(QPointF(7, 2.5)));
}

TEST(SymbolElements, BlackBoxIsThePathBoundsWithoutPen) {
    // An empty path gives an empty black box.
    EXPECT_TRUE(RectIsEmpty(TNuo4SymbolElement::Fill(QPainterPath()).GetBlackBox()));
    const TNuo4SymbolElement F = TNuo4SymbolElement::Fill(RectPath(1, 2, 3, 4));
    EXPECT_EQ(F.GetBlackBox(), TGPRectF(1, 2, 3, 4));
    EXPECT_FALSE(F.IsStroke());
    // The stroke's black box is the bare path bounds; the 1.0 pen adds nothing to it.
    const auto S = TNuo4SymbolElement::Stroke_Solid(RectPath(1, 2, 3, 4), 1.0);
    EXPECT_EQ(S.GetBlackBox(), TGPRectF(1, 2, 3, 4));
    EXPECT_TRUE(S.IsStroke());
    EXPECT_FALSE(S.IsDashed());
    const auto D = TNuo4SymbolElement::Stroke_Dashed(RectPath(0, 0, 1, 1), 0.2);
    EXPECT_TRUE(D.IsDashed());
    EXPECT_DOUBLE_EQ(D.DashPatternLength_Solid(), 1.2);
    EXPECT_DOUBLE_EQ(D.DashPatternLength_Gap(), 0.9);
    // The element keeps its own copy of the path.
    QPainterPath P = RectPath(0, 0, 1, 1);
    const TNuo4SymbolElement C = TNuo4SymbolElement::Fill(P);
    // Moving the caller's path afterwards leaves the element's stored path where it was.
    P.translate(5, 5);
    EXPECT_EQ(C.GetBlackBox(), TGPRectF(0, 0, 1, 1));
}

namespace {

// Lengths in pixels of the inked and blank runs along one image row, inner runs only.
void RowRuns(const QImage& AImg, int AY, std::vector<int>& AInk, std::vector<int>& ABlank) {
    std::vector<std::pair<bool, int>> Runs;
    for (int X = 0; X < AImg.width(); ++X) {
        const bool bInk = qGray(AImg.pixel(X, AY)) < 128;
        if (Runs.empty() || Runs.back().first != bInk)
            Runs.emplace_back(bInk, 1);
        else
            ++Runs.back().second;
    }
    // Drop the margins and the last, possibly cut, dash.
    for (size_t I = 1; I + 2 < Runs.size(); ++I)
        (Runs[I].first ? AInk : ABlank).push_back(Runs[I].second);
}

}  // namespace

// The item asks for 3.0-long dashes and gaps, yet the element draws the standard 1.2 and 0.9.
TEST(SymbolElements, DashedItemDrawsWithStandardPatternWhateverItsOwnLengths) {
    TNuo4SymbolPathes Items(1);
    QPainterPath Line(QPointF(1, 2));
    Line.lineTo(21, 2);
    Items[0].InitializeToStroke_Dashed(Line, 0.6, 3.0, 3.0);
    TTestSymbol<TDummyRec, sbstAttachExtend> S;
    S.AddElementsFromSymbolPathes(Items);
    // Switching the attachments background off keeps the sampled row free of anything but the
    // dashes.
    Nuo4SymbolViewSettings().bShowAuxInfo_AttachmentsBk = false;
    const QImage Img = Render(S, 23, 4);
    // Without a fixture, the test restores the view settings itself right after rendering.
    Nuo4SymbolViewSettings().SetToDefault();
    std::vector<int> Ink, Blank;
    // Row 20 lies at y 2 mm at 10 px/mm, on the line.
    RowRuns(Img, 20, Ink, Blank);
    ASSERT_GE(Ink.size(), 5u);
    for (int L : Ink) EXPECT_NEAR(L, 12, 1);   // 1.2 mm at 10 px/mm
    for (int L : Blank) EXPECT_NEAR(L, 9, 1);  // 0.9 mm
    // Read back, the element describes itself with the standard lengths.
    const TNuo4SymbolPathes Back = S.GetSymbolPathes();
    ASSERT_EQ(Back.size(), 1u);
    EXPECT_TRUE(Back[0].IsDashed());
    EXPECT_DOUBLE_EQ(Back[0].DashPatternLength_Solid, 1.2);
    // The pen width comes back equal to 0.6 only at float precision.
    EXPECT_FLOAT_EQ(float(Back[0].PenWidth), 0.6f);  // kept in single precision
}

TEST(SymbolElements, SolidStrokeAndFillDrawWhereTheirPathsAre) {
    // The fill covers x 1..3 mm and the line runs from x 5 to 15, so the one blank run between
    // them is 2 mm, or 20 px.
    TNuo4SymbolPathes Items = SymbolPathes_Fill(RectPath(1, 1, 2, 2));
    QPainterPath Line(QPointF(5, 2));
    Line.lineTo(15, 2);
    SymbolPathes_AddStroke(Items, Line, 0.6);
    TTestSymbol<TrecNuo4SymbolMeter, sbstMeter> S;
    S.AddElementsFromSymbolPathes(Items);
    ASSERT_EQ(S.ElementsCount(), 2);
    const QImage Img = Render(S, 17, 4);
    EXPECT_EQ(PixelAtMm(Img, 2, 2), qRgb(0, 0, 0));
    std::vector<int> Ink, Blank;
    RowRuns(Img, 20, Ink, Blank);  // fill, gap, then one unbroken line
    ASSERT_EQ(Blank.size(), 1u);
    EXPECT_NEAR(Blank[0], 20, 1);
    // The 0.6 pen is centred on y 2, so it covers 1.7..2.3. A sample at 2.15 is inside it and one
    // at 2.45 is outside.
    EXPECT_EQ(qGray(PixelAtMm(Img, 10, 2.15)), 0);    // inside the 0.6 mm pen
    EXPECT_EQ(qGray(PixelAtMm(Img, 10, 2.45)), 255);  // outside it
}

// A list with empty fills among its slots reads back, slot by slot and as path items, exactly
// what was added, through every kind of replacement.
TEST(SymbolElementList, EmptyFillsTakeNoRoomAndEverySlotReadsBack) {
    // Each square is one unit wide and placed at X, so every non-empty fill differs by its path.
    auto Square = [](double X) {
        QPainterPath P;
        P.addRect(X, 0, 1, 1);
        return P;
    };
    const QPainterPath Empty;
    std::vector<TNuo4SymbolElement> Want = {
        TNuo4SymbolElement::Fill(Square(0)), TNuo4SymbolElement::Fill(Empty),
        TNuo4SymbolElement::Stroke_Solid(Empty, 0.5),  // an empty stroke stays stored
        TNuo4SymbolElement::Fill(Empty), TNuo4SymbolElement::Fill(Square(4))};
    // Beyond the masked slots everything is stored, empty or not.
    for (int I = 0; I < 40; ++I)
        Want.push_back(TNuo4SymbolElement::Fill(I % 3 ? Empty : Square(10 + I)));
    TNuo4SymbolElementList L;
    for (const TNuo4SymbolElement& E : Want) L.Add(E);
    // Check compares every slot with Want and counts the elements that should be stored. Empty
    // fills in slots below 32 take no room; everything else is stored.
    auto Check = [&](const char* AStep) {
        ASSERT_EQ(L.Count(), int(Want.size())) << AStep;
        int Stored = 0;
        for (int I = 0; I < L.Count(); ++I) {
            const TNuo4SymbolElement& A = L.At(I);
            EXPECT_EQ(A.IsStroke(), Want[I].IsStroke()) << AStep << " slot " << I;
            EXPECT_EQ(A.PenWidth(), Want[I].PenWidth()) << AStep << " slot " << I;
            EXPECT_EQ(A.Path(), Want[I].Path()) << AStep << " slot " << I;
            Stored += I >= 32 || !TNuo4SymbolElementList::IsEmptyFill(Want[I]);
        }
        EXPECT_EQ(L.StoredEnd() - L.StoredBegin(), Stored) << AStep;
    };
    Check("added");
    const struct {
        int Slot;
        double X;  // < 0: an empty fill
    } Steps[] = {{1, 1}, {0, -1}, {4, -1}, {3, 3}, {1, 7}, {36, -1}, {2, 2}, {0, 0}};
    for (const auto& S : Steps) {
        const TNuo4SymbolElement E = TNuo4SymbolElement::Fill(S.X < 0 ? Empty : Square(S.X));
        L.Replace(S.Slot, E);
        Want[size_t(S.Slot)] = E;
        Check(("slot " + std::to_string(S.Slot)).c_str());
    }
    // Clearing leaves no slots and an empty stored range.
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(L.StoredBegin(), L.StoredEnd());
}

// Most symbols store one element, kept in place, and grow into a block from there: a list read
// back after each step of adding and replacing (empty fills, fills, strokes) holds what was put
// in, on either side of that change.
TEST(SymbolElementList, OneStoredElementAndItsGrowthReadBack) {
    QPainterPath Square;
    Square.addRect(0, 0, 1, 1);
    QPainterPath Line(QPointF(0, 2));
    Line.lineTo(3, 2);
    const QPainterPath Empty;
    const TNuo4SymbolElement Fill = TNuo4SymbolElement::Fill(Square);
    const TNuo4SymbolElement Stroke = TNuo4SymbolElement::Stroke_Dashed(Line, 0.25);
    const TNuo4SymbolElement None = TNuo4SymbolElement::Fill(Empty);
    const struct {
        bool bAdd;  // add, or replace slot Slot
        int Slot;
        const TNuo4SymbolElement* E;
        int Stored;  // stored elements afterwards
    } Steps[] = {{true, 0, &None, 0},  {true, 0, &Fill, 1},   {false, 1, &Stroke, 1},
                 {false, 1, &None, 0}, {false, 0, &Fill, 1},  {false, 1, &Stroke, 2},
                 {true, 0, &Fill, 3},  {false, 0, &None, 2},  {false, 1, &None, 1},
                 {false, 2, &None, 0}, {false, 1, &Stroke, 1}};
    TNuo4SymbolElementList L;
    std::vector<const TNuo4SymbolElement*> Want;
    for (size_t K = 0; K < std::size(Steps); ++K) {
        const auto& S = Steps[K];
        if (S.bAdd) {
            L.Add(*S.E);
            Want.push_back(S.E);
        } else {
            L.Replace(S.Slot, *S.E);
            Want[size_t(S.Slot)] = S.E;
        }
        ASSERT_EQ(L.Count(), int(Want.size())) << "step " << K;
        EXPECT_EQ(L.StoredEnd() - L.StoredBegin(), S.Stored) << "step " << K;
        for (int I = 0; I < L.Count(); ++I) {
            EXPECT_EQ(L.At(I).Path(), Want[size_t(I)]->Path()) << "step " << K << " slot " << I;
            EXPECT_EQ(L.At(I).IsDashed(), Want[size_t(I)]->IsDashed()) << "step " << K;
            EXPECT_EQ(L.At(I).PenWidth(), Want[size_t(I)]->PenWidth()) << "step " << K;
        }
    }
    // After Clear, the list accepts elements again from slot 0.
    L.Clear();
    L.Add(Fill);
    EXPECT_EQ(L.At(0).Path(), Square);
}

// The MIDI notes and attach indexes keep a few values in place and more in a block: both
// read back, copy and compare alike on either side of that limit, and beyond what a small
// in-place count could hold.
TEST(SymbolCalcInfo, SmallListsHoldAnyCountAndCopyDeeply) {
    // The sizes cross the in-place limit, and 70000 is more than a 16-bit count can hold. The
    // uint8 MIDI values wrap past 255, identically in both lists.
    for (size_t N : {0, 1, 2, 3, 12, 13, 40, 70000}) {
        std::vector<uint8_t> Midi;
        std::vector<int32_t> Indexes;
        for (size_t I = 0; I < N; ++I) {
            Midi.push_back(uint8_t(60 + I));
            Indexes.push_back(int32_t(1000 + I));
        }
        TNuo4MidiNoteList M;
        M = Midi;
        TNuo4AttachIndexList A;
        for (int32_t X : Indexes) A.push_back(X);
        const TNuo4MidiNoteList M2 = M;
        TNuo4AttachIndexList A2;
        // Assigning over a list that already holds a value replaces its contents entirely.
        A2.push_back(7);
        A2 = A;
        // Reassigning M after the copy must leave M2 unchanged.
        M = std::vector<uint8_t>{1};  // the copies are their own
        EXPECT_EQ(M2, Midi) << N;
        EXPECT_EQ(M2.size(), N);
        EXPECT_EQ(A2, Indexes) << N;
        EXPECT_EQ(A, A2) << N;
        EXPECT_EQ(A2.size(), N);
        if (N) {
            EXPECT_EQ(M2.at(N - 1), Midi.back());
            EXPECT_EQ(A2[N - 1], Indexes.back());
        }
        // at(N) is past the end for every N, including 0, and must throw std::out_of_range.
        EXPECT_THROW(M2.at(N), std::out_of_range);
    }
}
