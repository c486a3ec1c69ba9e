// The rules of the voice stage and of horizontal spacing, computed on plain records.
#include "layout/layout_rules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nuo4;

namespace {

// Builds a pitch from a digit, an accidental and an octave; the call takes octave before
// accidental. As the MIDI tests show, accidental 1 sharpens, -1 flattens and 2 restores the
// natural, and octave 1 is one octave up.
TrecNuo4Pitch P(int ADigit, int AAccidental = 0, int AOctave = 0) {
    TrecNuo4Pitch R;
    R.Initialize_ToNormalPitch(ADigit, AOctave, AAccidental);
    return R;
}

// An arc over the inclusive symbols AStart to AEnd. AN is the tuplet number, with 0 making a plain
// arc such as a slur, and AM goes into the arc's Duration field.
TrecNuo4ArcInfoItem Tuplet(int32_t AStart, int32_t AEnd, int32_t AN, int32_t AM = 0) {
    TrecNuo4ArcInfoItem A;
    A.BasicIndexRange = TKoRange::FromStartEnd(AStart, AEnd);
    A.ABCInfo.TupletNumber = AN;
    A.ABCInfo.Duration = AM;
    return A;
}

// A measure symbol of the given type with duration value ADV, where 1 is a quarter note, as the
// meter tests show.
TrecNuo4MeasureSymbol M(TNuo4SymbolType AType, float ADV = 0) {
    TrecNuo4MeasureSymbol S;
    S.Type = AType;
    S.DV = ADV;
    return S;
}

}  // namespace

// ---- Durations ------------------------------------------------------------------------------

TEST(TupletDuration, TripletOfEighthsIsOneThirdEach) {
    // Each note gets the total from its table row divided by the tuplet number: three eighths
    // share 1 beat, 1 / 3 each.
    EXPECT_NEAR(Nuo4TupletNoteDV(3, 0, sd8th), 1.0 / 3, 1e-9);
    // A quarter triplet and a sixteenth triplet use the same row of the table.
    EXPECT_NEAR(Nuo4TupletNoteDV(3, 0, sd4th), 2.0 / 3, 1e-9);
    // Two sixteenths come out at their nominal 0.25 each, so the pair totals 0.5.
    EXPECT_NEAR(Nuo4TupletNoteDV(2, 0, sd16th), 0.25, 1e-9);
}

// Rows group tuplet numbers and give a total for each written value, and a note's value is that
// total over the tuplet number. For example, 3 over sixty-fourths shares 0.125 beats while 9 over
// sixty-fourths shares 0.5.
TEST(TupletDuration, TableRowsFollowTheTupletNumber) {
    EXPECT_NEAR(Nuo4TupletNoteDV(5, 0, sd16th), 1.0 / 5, 1e-9);  // 4 to 7: 2 underlines -> 1
    EXPECT_NEAR(Nuo4TupletNoteDV(7, 0, sd8th), 2.0 / 7, 1e-9);   // 1 underline -> 2
    EXPECT_NEAR(Nuo4TupletNoteDV(9, 0, sd32th), 1.0 / 9, 1e-9);  // other: 3 underlines -> 1
    EXPECT_NEAR(Nuo4TupletNoteDV(9, 0, sd64th), 0.5 / 9, 1e-9);  // 4 underlines -> 0.5
    EXPECT_NEAR(Nuo4TupletNoteDV(3, 0, sd64th), 0.125 / 3, 1e-9);
}

TEST(TupletDuration, WrittenTotalScalesTheNominalValue) {
    // "3:2" over eighths: each 0.5 x 2 / 3.
    EXPECT_NEAR(Nuo4TupletNoteDV(3, 2, sd8th), 1.0 / 3, 1e-9);
    // Five sixteenths in the time of four: 0.25 x 4 / 5 = 0.2 each. The written total replaces the
    // table's total.
    EXPECT_NEAR(Nuo4TupletNoteDV(5, 4, sd16th), 0.25 * 4 / 5, 1e-9);
}

// Symbols pair a note flag with a written duration. A non-note gets 0 whatever its duration.
TEST(Durations, NotesOutsideTupletsTakeTheirNominalValueOthersZero) {
    std::vector<TrecNuo4DVSymbol> S = {
        {true, sd8th}, {true, sd8th}, {true, sd8th}, {false, sdNone}, {true, sd1thPlus4}};
    // The triplet covers symbols 0 to 2 inclusive. The bar-like symbol at 3 and the whole note at
    // 4 lie outside it.
    const std::vector<float> DV = Nuo4CalcDV(S, {Tuplet(0, 2, 3)});
    EXPECT_NEAR(DV[0], 1.0 / 3, 1e-6);
    EXPECT_NEAR(DV[2], 1.0 / 3, 1e-6);
    EXPECT_EQ(DV[3], 0);
    EXPECT_EQ(DV[4], 8);  // a whole with four added beats
}

TEST(Durations, PlainArcsAndBrokenRangesDoNotChangeDurations) {
    std::vector<TrecNuo4DVSymbol> S = {{true, sd8th}, {true, sd8th}};
    TrecNuo4ArcInfoItem Slur = Tuplet(0, 1, 0);
    // A tuplet number of 0 leaves the notes alone. A tuplet reaching symbol 5 in a voice of two
    // symbols is ignored too, so both eighths stay at 0.5.
    const std::vector<float> DV = Nuo4CalcDV(S, {Slur, Tuplet(0, 5, 3)});
    EXPECT_EQ(DV[0], 0.5f);
    EXPECT_EQ(DV[1], 0.5f);
}

// Nested and overlapping tuplets over six eighths (symbol 2 of the last rows is a bar line):
// in a voice the tuplet listed last decides, in a temporary voice the first that holds the note.
TEST(Durations, NestedTupletsDecideByArcOrder) {
    constexpr double T3 = 1.0 / 3, T5 = 0.4, T7 = 2.0 / 7, T16 = 0.25, E = 0.5;
    // Voice holds the values Nuo4CalcDV must give and Branch those of Nuo4CalcDV_AttachBranch, one
    // per symbol.
    struct Case {
        const char* Name;
        bool bBarAt2;
        std::vector<TrecNuo4ArcInfoItem> Arcs;
        std::vector<double> Voice, Branch;
    };
    // In the first case, notes 1 to 3 lie in both tuplets. The voice takes the quintuplet listed
    // last, 0.4 each, while the temporary voice takes the triplet listed first, 1 / 3 each.
    const Case Cases[] = {
        {"inner listed first",
         false,
         {Tuplet(1, 3, 3), Tuplet(0, 5, 5)},
         {T5, T5, T5, T5, T5, T5},
         {T5, T3, T3, T3, T5, T5}},
        {"outer listed first",
         false,
         {Tuplet(0, 5, 5), Tuplet(1, 3, 3)},
         {T5, T3, T3, T3, T5, T5},
         {T5, T5, T5, T5, T5, T5}},
        {"three deep, middle last",
         false,
         {Tuplet(2, 3, 3), Tuplet(0, 5, 7), Tuplet(1, 4, 5)},
         {T7, T5, T5, T5, T5, T7},
         {T7, T7, T3, T3, T7, T7}},
        {"one running past the end",
         false,
         {Tuplet(3, 9, 5), Tuplet(0, 1, 3)},
         {T3, T3, E, E, E, E},
         {T3, T3, E, T5, T5, T5}},
        {"out-of-table number, plain arc, bar line",
         true,
         {Tuplet(2, 3, 16), Tuplet(0, 5, 0), Tuplet(0, 5, 3)},
         {T3, T3, 0, T3, T3, T3},
         {T3, T3, 0, 0, T3, T3}},
        {"out-of-table number listed last",
         false,
         {Tuplet(0, 5, 3), Tuplet(2, 3, 16)},
         {T3, T3, T16, T16, T3, T3},
         {T3, T3, T3, T3, T3, T3}},
    };
    // In "one running past the end", the voice ignores the tuplet 3 to 9, leaving eighths, while
    // the temporary voice applies it to notes 3 to 5. A tuplet number outside the table gives 0.25
    // where it decides in the voice and 0 where it decides in the temporary voice.
    for (const Case& C : Cases) {
        std::vector<TrecNuo4DVSymbol> S(6, {true, sd8th});
        // Symbol 2 becomes a non-note, which gets 0 in both results.
        if (C.bBarAt2) S[2] = {false, sdNone};
        const std::vector<float> V = Nuo4CalcDV(S, C.Arcs);
        const std::vector<float> B = Nuo4CalcDV_AttachBranch(S, C.Arcs);
        for (size_t I = 0; I < S.size(); ++I) {
            EXPECT_FLOAT_EQ(V[I], float(C.Voice[I])) << C.Name << " voice " << I;
            EXPECT_FLOAT_EQ(B[I], float(C.Branch[I])) << C.Name << " branch " << I;
        }
    }
    // 200 tuplets nested inside each other over 400 notes, outermost listed first.
    constexpr int32_t N = 400;
    std::vector<TrecNuo4DVSymbol> S(N, {true, sd16th});
    std::vector<TrecNuo4ArcInfoItem> Arcs;
    // Arc K spans K to 399 - K, with tuplet numbers cycling from 3 to 15.
    for (int32_t K = 0; K < N / 2; ++K) Arcs.push_back(Tuplet(K, N - 1 - K, 3 + K % 13));
    const std::vector<float> V = Nuo4CalcDV(S, Arcs);
    const std::vector<float> B = Nuo4CalcDV_AttachBranch(S, Arcs);
    for (int32_t I = 0; I < N; ++I) {
        const int32_t Innermost = std::min(I, N - 1 - I);
        EXPECT_FLOAT_EQ(V[I], float(Nuo4TupletNoteDV(3 + Innermost % 13, 0, sd16th))) << I;
        EXPECT_FLOAT_EQ(B[I], float(Nuo4TupletNoteDV(3, 0, sd16th))) << I;
    }
}

// ---- Beats and measures -----------------------------------------------------------------------

TEST(FullBeat, SixEightCountsDottedQuarters) {
    // In 6/8 a full beat is a dotted quarter, 1.5, so full beats fall on multiples of 1.5.
    const TrecNuo4Meter M68 = TrecNuo4Meter::Create(6, 8);
    for (double Pos : {0.0, 1.5, 3.0, 4.5}) EXPECT_TRUE(Nuo4IsAtFullBeat(Pos, M68)) << Pos;
    for (double Pos : {0.5, 1.0, 2.0, 4.0}) EXPECT_FALSE(Nuo4IsAtFullBeat(Pos, M68)) << Pos;
    EXPECT_TRUE(Nuo4IsAtFullBeat(1.509, M68));  // within 0.01
    EXPECT_FALSE(Nuo4IsAtFullBeat(1.52, M68));
}

TEST(FullBeat, FourFourCountsEveryWholeNumberAndNeverANegative) {
    const TrecNuo4Meter M44 = TrecNuo4Meter::Create(4, 4);
    for (double Pos : {0.0, 1.0, 2.0, 3.0, 4.0}) EXPECT_TRUE(Nuo4IsAtFullBeat(Pos, M44));
    EXPECT_FALSE(Nuo4IsAtFullBeat(0.5, M44));
    // Negative positions are never full beats, even whole ones.
    EXPECT_FALSE(Nuo4IsAtFullBeat(-1.0, M44));
    // Three eighths make one beat unit of 1.5, and two eighths one of 1.0.
    EXPECT_EQ(Nuo4BeatUnit(TrecNuo4Meter::Create(3, 8)), 1.5);
    EXPECT_EQ(Nuo4BeatUnit(TrecNuo4Meter::Create(2, 8)), 1.0);
}

TEST(Measures, BarlineAtStartOpensTheFirstMeasure) {
    std::vector<TrecNuo4CalcInfo_DV> DV;
    // Ranges are start and length. The first measure holds the opening bar line, the note and the
    // closing bar line, (0, 3), and the next starts at 3.
    auto R = Nuo4CalcMeasures({M(sbstBarline), M(sbstNote, 1), M(sbstBarline), M(sbstNote, 1)},
                              TrecNuo4Meter(), DV);
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].BasicIndexRange, TKoRange(0, 3));
    EXPECT_EQ(R[1].BasicIndexRange, TKoRange(3, 1));
}

TEST(Measures, TwoBarlinesInARowCloseAtTheFirstAndStartWithTheSecond) {
    std::vector<TrecNuo4CalcInfo_DV> DV;
    // The first bar line closes the first measure at (0, 2). The second bar line opens the next
    // measure, (2, 3), which runs through the final bar line and sums only the note's 2.
    auto R = Nuo4CalcMeasures(
        {M(sbstNote, 1), M(sbstBarline), M(sbstBarline), M(sbstNote, 2), M(sbstBarline)},
        TrecNuo4Meter(), DV);
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].BasicIndexRange, TKoRange(0, 2));
    EXPECT_EQ(R[1].BasicIndexRange, TKoRange(2, 3));
    EXPECT_EQ(R[1].DVSum, 2);
}

TEST(Measures, ReturnBelongsToNoMeasure) {
    std::vector<TrecNuo4CalcInfo_DV> DV;
    // The return at 2 sits between the measures, and the trailing returns start no measure, so
    // only two are made.
    auto R = Nuo4CalcMeasures({M(sbstNote, 1), M(sbstBarline), M(sbstReturn), M(sbstNote, 1),
                               M(sbstReturn), M(sbstReturn)},
                              TrecNuo4Meter(), DV);
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].BasicIndexRange, TKoRange(0, 2));
    EXPECT_EQ(R[1].BasicIndexRange, TKoRange(3, 1));  // ends before the return
}

TEST(Measures, BeatPositionsRestartAfterEveryMeasureAndFollowMeterChanges) {
    std::vector<TrecNuo4CalcInfo_DV> DV;
    // A meter symbol placed after the bar line switches the second measure to 6/8.
    TrecNuo4MeasureSymbol Meter = M(sbstMeter);
    Meter.Meter = TrecNuo4Meter::Create(6, 8);
    auto R = Nuo4CalcMeasures(
        {M(sbstNote, 1), M(sbstBarline), Meter, M(sbstNote, 1.5f), M(sbstNote, 0.5f)},
        TrecNuo4Meter::Create(2, 4), DV);
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].Meter, TrecNuo4Meter::Create(2, 4));
    EXPECT_EQ(R[1].Meter, TrecNuo4Meter::Create(6, 8));
    EXPECT_EQ(R[1].DVSum, 2.0f);
    // The per-symbol values follow the input's indices. Positions restart at 0 after the bar line,
    // so the note after the meter change starts at 0.
    EXPECT_EQ(DV[3].DVSumWithinMeasure_Before, 0);
    EXPECT_EQ(DV[3].DVSumWithinMeasure_After, 1.5f);
    EXPECT_TRUE(DV[3].bAtFullBeat_After);   // 1.5 in 6/8
    EXPECT_FALSE(DV[4].bAtFullBeat_After);  // 2.0 in 6/8
    EXPECT_TRUE(DV[0].bAtFullBeat_After);   // 1 in 2/4
}

TEST(Measures, InvalidInitialMeterFallsBackToTheDefault) {
    std::vector<TrecNuo4CalcInfo_DV> DV;
    TrecNuo4Meter Bad;
    Bad.SetToInvalid();
    auto R = Nuo4CalcMeasures({M(sbstNote, 1)}, Bad, DV);
    ASSERT_EQ(R.size(), 1u);
    EXPECT_EQ(R[0].Meter, TrecNuo4Meter::Create(4, 4));
}

// ---- MIDI notes -----------------------------------------------------------------------------

namespace {

TrecNuo4MidiSymbol Note(TrecNuo4Pitch AP) {
    TrecNuo4MidiSymbol S;
    S.bNote = true;
    S.Pitches = {AP};
    return S;
}
// A default symbol is not a note; it stands for a bar line and gets no MIDI notes.
TrecNuo4MidiSymbol Bar() {
    return TrecNuo4MidiSymbol();
}
// A measure over the inclusive symbols AStart to AEnd.
TrecNuo4MeasureInfoItem Measure(int32_t AStart, int32_t AEnd) {
    TrecNuo4MeasureInfoItem M;
    M.BasicIndexRange = TKoRange::FromStartEnd(AStart, AEnd);
    return M;
}

}  // namespace

TEST(MidiNotes, SharpCarriesWithinTheMeasureAndIsClearedAtTheBarline) {
    // #1 1 | 1
    auto R = Nuo4CalcMidiNotes({Note(P(1, 1)), Note(P(1)), Bar(), Note(P(1))},
                               {Measure(0, 2), Measure(3, 3)}, {{0, 0}});
    // Digit 1 in key 0 is MIDI 60. The sharp raises both 1s of the first measure to 61, and the
    // measure after the bar line at index 2 starts clear.
    EXPECT_EQ(R[0].MidiNotes, std::vector<uint8_t>{61});
    EXPECT_EQ(R[1].MidiNotes, std::vector<uint8_t>{61});
    EXPECT_EQ(R[3].MidiNotes, std::vector<uint8_t>{60});
    EXPECT_TRUE(R[2].MidiNotes.empty());
}

TEST(MidiNotes, FlatCarriesOnlyToTheSameDigitAndOctave) {
    // The flat on 7 gives 71 - 1 = 70 and is remembered only for digit 7 at the middle octave: the
    // high 7 stays 71 + 12 = 83 and the 6 is untouched.
    auto R = Nuo4CalcMidiNotes({Note(P(7, -1)), Note(P(7, 0, 1)), Note(P(7)), Note(P(6))},
                               {Measure(0, 3)}, {{0, 0}});
    EXPECT_EQ(R[1].MidiNotes[0], 83);  // high 7 unchanged
    EXPECT_EQ(R[2].MidiNotes[0], 70);  // 7 flattened
    EXPECT_EQ(R[3].MidiNotes[0], 69);
}

TEST(MidiNotes, NaturalCancelsTheRememberedAccidental) {
    // Accidental 2 restores the natural: the sharp 4 is 66, the natural 65, and the plain 4 after
    // it stays 65 because the natural replaced the remembered sharp.
    auto R =
        Nuo4CalcMidiNotes({Note(P(4, 1)), Note(P(4, 2)), Note(P(4))}, {Measure(0, 2)}, {{0, 0}});
    EXPECT_EQ(R[0].MidiNotes[0], 66);
    EXPECT_EQ(R[1].MidiNotes[0], 65);
    EXPECT_EQ(R[2].MidiNotes[0], 65);
}

TEST(MidiNotes, KeyChangesApplyFromTheirIndex) {
    // 1=D from the start, 1=F from index 2.
    const std::vector<TrecNuo4KeyChange> Keys = {{0, 2}, {2, 5}};
    auto R =
        Nuo4CalcMidiNotes({Note(P(1)), Note(P(1)), Note(P(1)), Note(P(5))}, {Measure(0, 3)}, Keys);
    EXPECT_EQ(R[0].MidiNotes[0], 62);
    EXPECT_EQ(R[0].Key, 2);
    EXPECT_EQ(R[1].MidiNotes[0], 62);
    EXPECT_EQ(R[2].MidiNotes[0], 65);
    EXPECT_EQ(R[3].Key, 5);
    EXPECT_EQ(R[3].MidiNotes[0], 72);
}

TEST(MidiNotes, KeyInForceBeforeEveryEntryIsTheFirstEntry) {
    // Index 1 lies before the first entry at 3, so that entry's key 7 applies. An entry applies
    // from its own index on, and an empty list gives key 0.
    EXPECT_EQ(Nuo4KeyInForce({{3, 7}, {5, 2}}, 1), 7);
    EXPECT_EQ(Nuo4KeyInForce({{3, 7}, {5, 2}}, 5), 2);
    EXPECT_EQ(Nuo4KeyInForce({}, 5), 0);
}

TEST(MidiNotes, AccidentalInAKeyMovesTheSoundingPitch) {
    // In D, #4 sounds G# and carries to the next 4.
    auto R = Nuo4CalcMidiNotes({Note(P(4, 1)), Note(P(4))}, {Measure(0, 1)}, {{0, 2}});
    EXPECT_EQ(R[0].MidiNotes[0], 68);
    EXPECT_EQ(R[1].MidiNotes[0], 68);
}

// ---- Arcs -----------------------------------------------------------------------------------

TEST(ArcMarks, EndsMatchTheNearestEarlierStart) {
    // ((1 2) 3): index 0 has two starts, 1 one end, 2 one end.
    auto R = Nuo4MatchArcMarks({{0, 2, 0}, {1, 0, 1}, {2, 0, 1}});
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0], TKoRange::FromStartEnd(0, 1));
    EXPECT_EQ(R[1], TKoRange::FromStartEnd(0, 2));
}

TEST(ArcMarks, UnmatchedEndsAndStartsAreDropped) {
    // The end at 0 has nothing open and is dropped. At 2 the first end closes the start at 1 and
    // the second finds nothing, and the start at 3 is never closed.
    auto R = Nuo4MatchArcMarks({{0, 0, 1}, {1, 1, 0}, {2, 0, 2}, {3, 1, 0}});
    ASSERT_EQ(R.size(), 1u);
    EXPECT_EQ(R[0], TKoRange::FromStartEnd(1, 2));
}

TEST(ArcMarks, AnEndNeverMatchesAStartOnTheSameNote) {
    // 1( 2)( 3): the middle note ends one arc and starts the next.
    auto R = Nuo4MatchArcMarks({{0, 1, 0}, {1, 1, 1}, {2, 0, 1}});
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0], TKoRange::FromStartEnd(0, 1));
    EXPECT_EQ(R[1], TKoRange::FromStartEnd(1, 2));
}

TEST(ArcDepth, SharedStartsAndEndsCountOutward) {
    TNuo4ArcInfoArray A(3);
    A[0].BasicIndexRange = TKoRange::FromStartEnd(0, 4);
    A[1].BasicIndexRange = TKoRange::FromStartEnd(0, 2);
    A[2].BasicIndexRange = TKoRange::FromStartEnd(2, 4);
    // Sorts the array in place before setting the depths, so the indices checked below refer to
    // the sorted order.
    Nuo4ArcInfoArray_GetArcDepth(A);
    // Sorted by end, ties by start descending: (0,2), (2,4), (0,4).
    ASSERT_EQ(A[0].BasicIndexRange, TKoRange::FromStartEnd(0, 2));
    EXPECT_EQ(A[0].Depth_Start, 0);
    EXPECT_EQ(A[0].Depth_End, 0);
    ASSERT_EQ(A[1].BasicIndexRange, TKoRange::FromStartEnd(2, 4));
    EXPECT_EQ(A[1].Depth_Start, 0);
    EXPECT_EQ(A[1].Depth_End, 0);
    // (0, 4) shares its start with (0, 2) and its end with (2, 4), so it sits one level out at
    // both ends, while the two inner arcs stay at 0.
    ASSERT_EQ(A[2].BasicIndexRange, TKoRange::FromStartEnd(0, 4));
    EXPECT_EQ(A[2].Depth_Start, 1);
    EXPECT_EQ(A[2].Depth_End, 1);
}

// ---- Automatic advance widths -----------------------------------------------------------------

namespace {

// Two notes of the default style: W = 2.4 mm.
TrecNuo4HorzSpacingInfoForGetAW NotePair(TNuo4Duration AThis, TNuo4Duration ANext, bool bFullBeat) {
    // Widths are in millimetres and the coefficients are in digit widths, so the two halves of 1.2
    // mm give N = 2.4 / 2.4 = 1.
    TrecNuo4HorzSpacingInfoForGetAW A;
    A.ThisSymbol_Type = A.NextSymbol_Type = sbstNote;
    A.ThisSymbol_Duration = AThis;
    A.NextSymbol_Duration = ANext;
    A.ThisSymbol_DV = float(Duration_Beats(AThis));
    A.NextSymbol_DV = float(Duration_Beats(ANext));
    A.ThisSymbol_RightWidth = 1.2;
    A.NextSymbol_LeftWidth = 1.2;
    A.ThisSymbol_DigitWidth = 2.4;
    A.ThisSymbol_RightLineWidth = 1.92;
    A.ThisSymbol_bAtFullBeat_After = bFullBeat;
    return A;
}

// Default document options; expected coefficients below, such as 2.987 for a quarter, come from
// these defaults.
TrecNuo4DocOptions Defaults() {
    TrecNuo4DocOptions O;
    O.SetToDefault();
    return O;
}

}  // namespace

TEST(AutoAWCoef, QuarterFollowedByQuarterTakesItsDurationCoefficient) {
    const TrecNuo4DocOptions O = Defaults();
    // N = 1, D = 2.987 > N + 1.0.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(NotePair(sd4th, sd4th, true), O), 2.987, 0.001);
    // Wide digits: N = 2.5, so N + the full-beat gap wins.
    auto Wide = NotePair(sd4th, sd4th, true);
    Wide.ThisSymbol_RightWidth = Wide.NextSymbol_LeftWidth = 3.0;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(Wide, O), 3.5, 1e-5);
}

TEST(AutoAWCoef, NonFullBeatBeforeANoteWithoutUnderlineKeepsItsMinimumGap) {
    const TrecNuo4DocOptions O = Defaults();
    auto A = NotePair(sd16th, sd4th, false);
    A.ThisSymbol_RightWidth = A.NextSymbol_LeftWidth = 1.8;  // N = 1.5
    // A sixteenth off the beat before a quarter: N = 3.6 / 2.4 = 1.5, plus the 0.7 gap before a
    // note without an underline.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 1.5 + 0.7, 1e-5);
    // Before an underlined note the gap is Note_Note only: max(N + 0, D = 1.3).
    auto B = NotePair(sd16th, sd8th, false);
    B.ThisSymbol_RightWidth = B.NextSymbol_LeftWidth = 1.8;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(B, O), 1.5, 1e-5);
}

TEST(AutoAWCoef, AccidentalKeepsAQuarterDigitFromTheNoteOrDashBefore) {
    const TrecNuo4DocOptions O = Defaults();
    // Sixteenth to eighth may touch (Note_Note 0): N = 1.5, D = 1.3.
    auto A = NotePair(sd16th, sd8th, false);
    A.ThisSymbol_RightWidth = A.NextSymbol_LeftWidth = 1.8;
    A.NextSymbol_bWithLeftExtra = true;
    // NextSymbol_bWithLeftExtra adds a quarter of a digit, 0.25, to N = 1.5.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 1.5 + 0.25, 1e-5);
    // A half note's dash: two segments of (0.25 x 2.4 + 1.92 / 2 + 1.8) / 2.4.
    auto B = NotePair(sd2th, sd8th, false);
    B.ThisSymbol_RightWidth = B.NextSymbol_LeftWidth = 1.8;
    B.ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked = true;
    B.NextSymbol_bWithLeftExtra = true;
    // Each segment is 3.36 mm, or 1.4 digits, so the two segments come to 2.8.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(B, O), 2 * (0.6 + 0.96 + 1.8) / 2.4, 1e-5);
}

TEST(AutoAWCoef, GapsShrinkToSixTenthsBeforeANoteWithLeftExtra) {
    const TrecNuo4DocOptions O = Defaults();
    auto A = NotePair(sd4th, sd4th, true);
    A.ThisSymbol_RightWidth = A.NextSymbol_LeftWidth = 3.0;  // N = 2.5
    A.NextSymbol_bWithLeftExtra = true;
    // A quarter on the beat: the full-beat gap of 1.0 shrinks to 0.6, giving 2.5 + 0.6 = 3.1.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 2.5 + 0.6, 1e-5);
    // Bar line to a grace-led note.
    TrecNuo4HorzSpacingInfoForGetAW B = A;
    B.ThisSymbol_Type = sbstBarline;
    // A bar line before the note gets the same 0.6, and gets the full 1.0 once the next note has
    // no left extra.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(B, O), 2.5 + 0.6, 1e-5);
    B.NextSymbol_bWithLeftExtra = false;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(B, O), 2.5 + 1.0, 1e-5);
}

TEST(AutoAWCoef, LastSymbolBeforeAReturnGetsNoGap) {
    const TrecNuo4DocOptions O = Defaults();
    auto A = NotePair(sd4th, sdNone, true);
    A.NextSymbol_Type = sbstReturn;
    A.ThisSymbol_RightWidth = 4.8;  // N = 2 (the next left width is ignored)
    // max(N = 2, 2.987) keeps the duration coefficient, while a right width of 9.6 mm makes N = 4,
    // which takes over.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 2.987, 0.001);
    A.ThisSymbol_RightWidth = 9.6;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 4.0, 1e-5);
    A.ThisSymbol_Type = sbstBarline;
    A.ThisSymbol_RightWidth = 1.2;
    // A bar line before a return takes only its own right width, 1.2 / 2.4 = 0.5. A return, and a
    // default-constructed record, take 0.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 0.5, 1e-5);
    A.ThisSymbol_Type = sbstReturn;
    EXPECT_EQ(Nuo4AutoGetAWCoef(A, O), 0);
    EXPECT_EQ(Nuo4AutoGetAWCoef(TrecNuo4HorzSpacingInfoForGetAW(), O), 0);
}

TEST(AutoAWCoef, NoteBeforeABarlineUsesTheFixedGapUnlessItHasDashes) {
    TrecNuo4DocOptions O = Defaults();
    auto A = NotePair(sd4th, sdNone, true);
    A.NextSymbol_Type = sbstBarline;  // N = 1
    // With the fixed gap to a bar line, N = 1 plus 1.0 gives 2.0 instead of the quarter's 2.987.
    // The 2.987 comes back once the gap is not fixed.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 2.0, 1e-5);
    O.Param_HorzSpacing_Gap.bNoteBarlineGapIsFixed = false;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 2.987, 0.001);
    O.Param_HorzSpacing_Gap.bNoteBarlineGapIsFixed = true;
    A.ThisSymbol_Duration = sd2th;
    A.ThisSymbol_DV = 2;
    // A half note has dashes, so the fixed gap no longer applies, and the result is 4.527.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 4.527, 0.001);
}

TEST(AutoAWCoef, UnlockedDashesSpreadOverTheirSlots) {
    const TrecNuo4DocOptions O = Defaults();
    auto A = NotePair(sd2thDot, sd4th, true);
    A.ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked = true;
    // k = 2: 3 x (0 + 0.96 + 1.2) / 2.4 = 2.7; then at least N + 1.0 = 2.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 2.7, 1e-5);
    A.ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked = false;
    // Locked dashes fall back to the coefficient for the dotted half's 3 beats.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), O.Param_HorzSpacing_AW.GetAWCoef(3), 1e-5);
}

TEST(AutoAWCoef, NoteBeforeOtherSymbols) {
    const TrecNuo4DocOptions O = Defaults();
    auto A = NotePair(sd4th, sdNone, true);
    A.NextSymbol_Type = sbstText;
    // Before text the note takes 1.5, and before an accompaniment marker it takes its duration
    // coefficient. A meter symbol before the marker takes 1.5.
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 1.5, 1e-5);
    A.NextSymbol_Type = sbstAccompMarker;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 2.987, 0.001);
    A.ThisSymbol_Type = sbstMeter;
    EXPECT_NEAR(Nuo4AutoGetAWCoef(A, O), 1.5, 1e-5);
}

TEST(AccompEndMarker, NoteKeepsItsRightWidthAndMarkerTakesTheRest) {
    float Note = 2.987f, Marker = 1.5f;
    // The note drops to 1.0 and the marker gets the rest less 0.5: 2.987 + 1.5 - 1.0 - 0.5 =
    // 2.987. The pair shrinks from 4.487 to 3.987.
    Nuo4AdjustAccompEndMarker(Note, Marker, 1.2, 2.4);
    EXPECT_NEAR(Note, 1.0, 1e-6);
    EXPECT_NEAR(Marker, 2.987 + 1.5 - 1.0 - 0.5, 1e-5);
}

// ---- Justification ----------------------------------------------------------------------------

TEST(FitFactor, StretchesUpToTheMaximumOnly) {
    double F = 0;
    // The factor works out as (170 - 10) / (90 - 10) = 2. With 60 in place of 90 it would be 160 /
    // 50 = 3.2, over the maximum of 3.
    ASSERT_TRUE(Nuo4GetFitFactor(170, 10, 90, 3, F));
    EXPECT_NEAR(F, 2.0, 1e-9);
    EXPECT_FALSE(Nuo4GetFitFactor(170, 10, 60, 3, F));     // factor 3.2
    EXPECT_FALSE(Nuo4GetFitFactor(170, 10, 63.35, 3, F));  // within 0.01 of the maximum
    // After a refusal F holds 1, the factor that changes nothing.
    EXPECT_EQ(F, 1);
    ASSERT_TRUE(Nuo4GetFitFactor(170, 10, 63.7, 3, F));
}

TEST(FitFactor, CompressesAnOverlongLineAndRefusesDegenerateWidths) {
    double F = 0;
    // A line that is too long gets a factor below 1: 160 / (330 - 10) = 0.5.
    ASSERT_TRUE(Nuo4GetFitFactor(170, 10, 330, 3, F));
    EXPECT_NEAR(F, 0.5, 1e-9);
    EXPECT_FALSE(Nuo4GetFitFactor(170, 10, 10, 3, F));  // nothing to stretch
    EXPECT_FALSE(Nuo4GetFitFactor(5, 10, 50, 3, F));    // the fixed part alone overflows
}
