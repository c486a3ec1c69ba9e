// The document buffer built from score texts: basic symbols, arcs, durations, measures, MIDI
// notes, advance widths and justification, checked on the numbers of the layout. Default
// options: digit 3 x 2.4 mm, layout width 170 mm.
#include "layout/simple_buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/fine_timer.h"
#include "layout/layout_hooks.h"
#include "render/music_font.h"
#include "render/note_style.h"
#include "render/note_symbol.h"
#include "render/symbol_basic.h"

using namespace nuo4;

namespace {

// Each test builds its score through Build, which keeps both the text buffer and the layout buffer
// built from it. TearDown restores the document options and rebuilds, because several
// justification tests change Nuo4DocOptions() and the next test must start from the defaults.
class SimpleBuffer : public ::testing::Test {
  protected:
    // The renderer is set up before any buffer is built, since building measures glyphs and reads
    // the document options.
    void SetUp() override { Nuo4Render_Init(); }
    // Restoring the defaults alone is not enough: RebuildAll applies them again, so values a test
    // wrote into Param_FitFactor or HorzSpacing_IgnoreLockedAWCoef cannot reach later tests.
    void TearDown() override {
        Nuo4DocOptions().SetToDefault();
        RebuildAll(Nuo4DocOptions());
    }

    // A score of the given title key-and-meters text and voice text.
    TNuo4SimpleBuffer& Build(const std::u16string& AVoice,
                             const std::u16string& AKeyAndMeters = u"",
                             const std::u16string& AExtra = u"") {
        // Sections are joined with "\r" line ends. The title section is written only when a
        // key-and-meters text is given, so an empty argument yields a score without a title.
        // AExtra goes after the voice, for sections such as ".Words".
        std::u16string Text;
        if (!AKeyAndMeters.empty()) Text += u".Title\rKeyAndMeters = " + AKeyAndMeters + u"\r";
        Text += u".Voice\r" + AVoice + u"\r" + AExtra;
        // A second Build replaces both objects, so a reference returned by an earlier Build must
        // not be used after the next one.
        FABC = std::make_unique<TNuo4ABCBuffer>(Text);
        FBuf = std::make_unique<TNuo4SimpleBuffer>(FABC.get());
        return *FBuf;
    }

    // The layout buffer is built from a raw pointer to this text buffer, so both are held for as
    // long as the fixture uses the layout buffer.
    std::unique_ptr<TNuo4ABCBuffer> FABC;
    std::unique_ptr<TNuo4SimpleBuffer> FBuf;
};

// The note's MIDI list is copied into a vector so EXPECT_EQ can compare it with a literal. A rest
// answers {0} and a chord answers one number per written note.
std::vector<uint8_t> Midi(const TNuo4SimpleBuffer& B, int32_t I) {
    const TNuo4MidiNoteList& M = B.Basic_GetSymbol(I)->BasicInfo().MidiNotes;
    return {M.begin(), M.end()};
}

}  // namespace

// ---- Basic symbols --------------------------------------------------------------------------

TEST_F(SimpleBuffer, VoiceRecordsBecomeBasicSymbolsInTextOrder) {
    // Index by index: 0 "1", 1 "2", 2 "|", 3 "3/4", 4 "3", 5 "ab", 6 "(", 7 "4", 8 ")", 9 "||", 10
    // "$". That gives 11 symbols, 4 of them notes.
    auto& B = Build(u"1 2 | 3/4 3 \"ab\" ( 4 ) || $");
    ASSERT_EQ(B.Basic_GetCount(), 11);
    EXPECT_TRUE(B.Basic_IsNote(0));
    EXPECT_TRUE(B.Basic_IsBarline(2));
    EXPECT_TRUE(B.Basic_IsMeter(3));
    EXPECT_TRUE(B.Basic_IsText(5));
    EXPECT_TRUE(B.Basic_IsAccompMarker_Start(6));
    EXPECT_TRUE(B.Basic_IsAccompMarker_End(8));
    EXPECT_TRUE(B.Basic_IsReturn(10));
    for (int32_t I = 0; I < B.Basic_GetCount(); ++I) {
        const TNuo4Symbol* S = B.Basic_GetSymbol(I);
        // Here every voice record yields exactly one symbol, so the buffer index and the voice
        // record index are the same number I.
        EXPECT_EQ(S->CalcInfo.SymbolBufferIndex, TrecNuo4SymbolBufferIndex::Create(sbtBasic, I));
        EXPECT_EQ(S->CalcInfo.SymbolABCTextInfo.aType, spwabtSectionVoice);
        EXPECT_EQ(S->CalcInfo.SymbolABCTextInfo.VoiceBufIndex(), I);
    }
    // Building also computes each symbol's own boxes, so the layout box of a note is not empty.
    EXPECT_FALSE(RectIsEmpty(B.Basic_GetSymbol(0)->CalcInfo.Bounds_Self.Layout));
    const TNuo4DocInfo D = B.GetDocInfo();
    EXPECT_EQ(D.BasicSymbolCount, 11);
    EXPECT_EQ(D.NoteCount, 4);
    EXPECT_EQ(D.BarlineCount, 2);
    EXPECT_EQ(D.MeterCount, 1);
    EXPECT_EQ(D.TextCount, 1);
    EXPECT_EQ(D.AccompMarkerCount, 2);
    EXPECT_EQ(D.ReturnCount, 1);
    EXPECT_EQ(D.MeasureCount, 2);
}

// "1 2" has two symbols and no attachments. Indexes -1, 2 and 7 fall outside, and so does
// TKoRange(1, 2), which would reach index 2. Each accessor then answers its null value: nullptr,
// sbstNone, false or -1.
TEST_F(SimpleBuffer, AccessorsAnswerNothingOutsideTheirBuffers) {
    auto& B = Build(u"1 2");
    EXPECT_EQ(B.Basic_GetSymbol(-1), nullptr);
    EXPECT_EQ(B.Basic_GetSymbol(2), nullptr);
    EXPECT_EQ(B.Basic_GetSymbolType(7), sbstNone);
    EXPECT_FALSE(B.Basic_IsNote(2));
    EXPECT_FALSE(B.Basic_CheckIndex(TKoRange(1, 2)));
    EXPECT_TRUE(B.Basic_CheckIndex(TKoRange(0, 2)));
    EXPECT_EQ(B.Attach_GetSymbol(0), nullptr);
    EXPECT_EQ(B.Attach_GetBasicIndex(0), -1);
    EXPECT_EQ(B.PageBuffer_GetSymbol(0), nullptr);
    EXPECT_EQ(B.GetMeasureIndex_FromBasicIndex(9), -1);
}

// Searches read the kinds and owners kept beside the symbols: they must agree with the symbols
// of every buffer, lyrics, arcs and articulations included, and go with them when cleared.
TEST_F(SimpleBuffer, KindsAndOwnersBesideTheSymbolsAgreeWithThem) {
    // {DunYin} hangs one articulation on the first note, "(2 3)" is a slur, "( 6 )" with spaces is
    // an accompaniment passage, and the two verses add lyrics. Together they fill the attach
    // buffer with every kind of attachment counted below.
    auto& B = Build(u"{DunYin}1 (2 3) | 3/4 4_ 5_ ( 6 ) || $ 7", u"",
                    u".Words\rW1: la la la la la la\rW2: a b c\r");
    ASSERT_GT(B.Attach_GetCount(), 8);
    int32_t Lyrics = 0, Arcs = 0, Articulations = 0;
    // The kind stored per index must match what the symbol itself reports.
    for (int32_t I = 0; I < B.Basic_GetCount(); ++I)
        EXPECT_EQ(B.Basic_GetSymbolType(I), B.Basic_GetSymbol(I)->GetSymbolType()) << I;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        const TNuo4Symbol* S = B.Attach_GetSymbol(A);
        EXPECT_EQ(B.Attach_GetSymbolType(A), S->GetSymbolType()) << A;
        // The stored owner must equal the SourceIndex of the symbol itself.
        EXPECT_EQ(B.Attach_GetBasicIndex(A), S->AttachInfo().SourceIndex) << A;
        Lyrics += B.Attach_IsLyric(A);
        Arcs += B.Attach_IsArc(A);
        Articulations += B.Attach_IsArticulation(A);
    }
    // Verse 1 alone places six "la", so there are at least six lyrics. The slur gives at least one
    // arc, and DunYin is the only articulation.
    EXPECT_GE(Lyrics, 6);
    EXPECT_GE(Arcs, 1);
    EXPECT_EQ(Articulations, 1);
    // After both clears, index 0 is out of range again. This shows the kinds and owners stored
    // beside the symbols were emptied with them.
    B.Basic_Clear();
    B.Attach_Clear();
    EXPECT_EQ(B.Basic_GetSymbolType(0), sbstNone);
    EXPECT_EQ(B.Attach_GetSymbolType(0), sbstNone);
    EXPECT_EQ(B.Attach_GetBasicIndex(0), -1);
}

TEST_F(SimpleBuffer, EmptyVoiceBuildsNoMeasures) {
    auto& B = Build(u"");
    EXPECT_EQ(B.Basic_GetCount(), 0);
    EXPECT_EQ(B.GetMeasureCount(), 0);
    EXPECT_EQ(B.GetDocInfo().MeasureCount, 0);
    // Without title the first line starts at the top margin plus the title gap (1.0 x 3 mm).
    EXPECT_FLOAT_EQ(B.FirstLineTop_Min, 23.0f);
    EXPECT_FALSE(B.bWithTitleBlock);
}

TEST_F(SimpleBuffer, BuildRecordsItsTimingMarksInOrder) {
    // Only the latest build's marks are kept: an earlier build leaves none behind.
    Build(u"1 2");
    Build(u"1 2 3");
    const auto& Marks = Nuo4FineTimer().Marks(0);
    // The first and last marks bracket the whole build. Marks of the sub-steps fall in between, so
    // only a lower bound is checked here.
    ASSERT_GE(Marks.size(), 11u);
    EXPECT_EQ(Marks.front().Hint, "Enter-SimBuf.Process");
    EXPECT_EQ(Marks.back().Hint, "Exit-SimBuf.Process");
    // Only the top-level marks contain "SimBuf.Process". There must be exactly 11, in the order
    // given by Nuo4SimBufProcessMarks.
    std::vector<std::string> Main;
    for (const auto& M : Marks)
        if (M.Hint.find("SimBuf.Process") != std::string::npos) Main.push_back(M.Hint);
    ASSERT_EQ(Main.size(), 11u);
    for (int I = 0; I < 11; ++I) EXPECT_EQ(Main[I], Nuo4SimBufProcessMarks[I]);
    // The text form also lists nested marks, such as the one for creating the basic symbols.
    const std::string Text = Nuo4FineTimer().ToText(0);
    EXPECT_NE(Text.find("Enter-SimBuf.CreateAndAddBasicSymbols"), std::string::npos);
}

// ---- Arcs and durations -----------------------------------------------------------------------

TEST_F(SimpleBuffer, TripletOfEighthsGivesOneThirdEach) {
    // Each eighth is 0.5 beat, and a triplet fits three into the time of two: 0.5 x 2 / 3 = 1/3.
    // The three notes add up to 1, so the third one ends on a full beat.
    auto& B = Build(u"{(3}1_2_3_) 4");
    ASSERT_EQ(B.ArcInfoArray.size(), 1u);
    EXPECT_EQ(B.ArcInfoArray[0].BasicIndexRange, TKoRange(0, 3));
    EXPECT_EQ(B.ArcInfoArray[0].ABCInfo.TupletNumber, 3);
    EXPECT_FALSE(B.ArcInfoArray[0].bTie);
    for (int I = 0; I < 3; ++I) EXPECT_NEAR(B.Basic_GetSymbol(I)->GetDV(), 1.0 / 3, 1e-6);
    EXPECT_EQ(B.Basic_GetSymbol(3)->GetDV(), 1.0f);
    EXPECT_TRUE(B.Basic_GetSymbol(2)->BasicInfo().DV.bAtFullBeat_After);
    // The arc state of each note marks it as start, inside or end of the arc; the quarter after
    // the arc has none.
    EXPECT_TRUE(B.Basic_GetSymbol(0)->BasicInfo().Arc.Contains(aptStart));
    EXPECT_TRUE(B.Basic_GetSymbol(1)->BasicInfo().Arc.Contains(aptPass));
    EXPECT_TRUE(B.Basic_GetSymbol(2)->BasicInfo().Arc.Contains(aptEnd));
    EXPECT_TRUE(B.Basic_GetSymbol(3)->BasicInfo().Arc.IsEmpty());
}

TEST_F(SimpleBuffer, NestedArcMarksTakeTheirInfoByDepth) {
    // The inner (last written) mark is the triplet; the outer one a plain slur.
    auto& B = Build(u"({(3}1_2_3_) 4)");
    // The triplet, which closes first, is listed first; the outer slur follows and covers all four
    // notes.
    ASSERT_EQ(B.ArcInfoArray.size(), 2u);
    EXPECT_EQ(B.ArcInfoArray[0].BasicIndexRange, TKoRange(0, 3));
    EXPECT_EQ(B.ArcInfoArray[0].ABCInfo.TupletNumber, 3);
    EXPECT_EQ(B.ArcInfoArray[1].BasicIndexRange, TKoRange(0, 4));
    EXPECT_EQ(B.ArcInfoArray[1].ABCInfo.TupletNumber, 0);
    EXPECT_EQ(B.ArcInfoArray[1].Depth_Start, 1);
    EXPECT_NEAR(B.Basic_GetSymbol(1)->GetDV(), 1.0 / 3, 1e-6);
}

TEST_F(SimpleBuffer, SlurredNotesKeepNoCopyOfTheirMarksButKeepTheirArticulations) {
    // Arc properties come from the notes' records; a long song has a slur on every other
    // note, and a copy on each would cost a heap block per note.
    auto& B = Build(u"({(3}{BoYin}1_2_3_) {(5,0.50}4 5)) 6");
    // Three arcs: the triplet (0, 3), the marked pair {(5,0.50} over notes 3 and 4 with tuplet
    // number 5 and offset coefficient 0.5, and the outer slur (0, 5) with default settings.
    ASSERT_EQ(B.ArcInfoArray.size(), 3u);
    EXPECT_EQ(B.ArcInfoArray[0].BasicIndexRange, TKoRange(0, 3));
    EXPECT_EQ(B.ArcInfoArray[0].ABCInfo.TupletNumber, 3);
    EXPECT_EQ(B.ArcInfoArray[1].BasicIndexRange, TKoRange(3, 2));
    EXPECT_EQ(B.ArcInfoArray[1].ABCInfo.TupletNumber, 5);
    EXPECT_FLOAT_EQ(B.ArcInfoArray[1].ABCInfo.VertOffsetCoef, 0.5f);
    EXPECT_EQ(B.ArcInfoArray[2].BasicIndexRange, TKoRange(0, 5));
    EXPECT_TRUE(B.ArcInfoArray[2].ABCInfo.IsDefault());
    // The first note still keeps its written attachments because of BoYin, but no arc starts are
    // stored with them.
    const auto& First = B.Basic_GetSymbol(0)->ABCAttachmentsInfo;
    ASSERT_TRUE(First.IsPresent());
    ASSERT_EQ(First.Get().Articulations.size(), 1u);
    EXPECT_EQ(First.Get().Articulations[0].Articulation, mfsaBoYin);
    EXPECT_TRUE(First.Get().ArcInfo.ArcStartings.empty());
    // The articulation is hung as one attach symbol owned by note 0.
    const auto& Hung = B.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.Articulations.Get();
    EXPECT_EQ(Hung.AttachIndexArray.size(), 1u);
    // Note 3 carries the {(5,0.50} mark, yet like every other note it keeps no written
    // attachments: arc marks alone leave nothing on the note.
    for (int32_t I = 1; I < B.Basic_GetCount(); ++I)
        EXPECT_FALSE(B.Basic_GetSymbol(I)->ABCAttachmentsInfo.IsPresent()) << I;
}

TEST_F(SimpleBuffer, TieJoinsEqualPitchesWithNoNoteBetween) {
    // "(5 | 5)" joins equal pitches with only a bar line between them, so it is a tie. "(5 6)" has
    // different pitches. "(1 2 1)" has equal ends but a note between them, so it stays a slur.
    auto& B = Build(u"(5 | 5) (5 6) (1 2 1)");
    ASSERT_EQ(B.ArcInfoArray.size(), 3u);
    EXPECT_TRUE(B.ArcInfoArray[0].bTie);
    EXPECT_FALSE(B.ArcInfoArray[1].bTie);
    EXPECT_FALSE(B.ArcInfoArray[2].bTie);
}

// ---- Measures and beats -----------------------------------------------------------------------

TEST_F(SimpleBuffer, SixEightFullBeatsFromTheTitleMeter) {
    // In quarter units the notes are 1.5, 0.5, 1 and 1.5, which sums to 4.5. In 6/8 a full beat
    // falls every 1.5, so the comments give each note's running sum.
    auto& B = Build(u"1. 2_ 3 4. |", u"{1=C,6/8}");
    ASSERT_EQ(B.GetMeasureCount(), 1);
    EXPECT_EQ(B.MeasureInfoArray[0].Meter, TrecNuo4Meter::Create(6, 8));
    EXPECT_FLOAT_EQ(B.MeasureInfoArray[0].DVSum, 4.5f);
    const auto DV = [&](int32_t I) { return B.Basic_GetSymbol(I)->BasicInfo().DV; };
    EXPECT_TRUE(DV(0).bAtFullBeat_Before);  // 0
    EXPECT_TRUE(DV(0).bAtFullBeat_After);   // 1.5
    EXPECT_FALSE(DV(1).bAtFullBeat_After);  // 2
    EXPECT_TRUE(DV(2).bAtFullBeat_After);   // 3
    EXPECT_TRUE(DV(3).bAtFullBeat_After);   // 4.5
    EXPECT_FLOAT_EQ(DV(3).DVSumWithinMeasure_Before, 3.0f);
    // In 4/4 the same 1.5 is no full beat.
    auto& B44 = Build(u"1. 2_ |", u"{1=C,4/4}");
    EXPECT_FALSE(B44.Basic_GetSymbol(0)->BasicInfo().DV.bAtFullBeat_After);
    EXPECT_TRUE(B44.Basic_GetSymbol(1)->BasicInfo().DV.bAtFullBeat_After);
}

TEST_F(SimpleBuffer, MeasuresOfBarlinesAndReturns) {
    auto& B = Build(u"| 1 2 || 3 | $ 4");
    // "|" opens measure 0; "||" closes it; "|" closes the next; the return belongs to none.
    ASSERT_EQ(B.GetMeasureCount(), 3);
    // Index by index: 0 "|", 1 "1", 2 "2", 3 "||", 4 "3", 5 "|", 6 "$", 7 "4". A measure includes
    // the bar lines that open and close it, and the last measure ends at the end of the voice
    // without a bar line.
    EXPECT_EQ(B.MeasureInfoArray[0].BasicIndexRange, TKoRange(0, 4));
    EXPECT_EQ(B.MeasureInfoArray[1].BasicIndexRange, TKoRange(4, 2));
    EXPECT_EQ(B.MeasureInfoArray[2].BasicIndexRange, TKoRange(7, 1));
    EXPECT_EQ(B.GetMeasureIndex_FromBasicIndex(6), -1);
    EXPECT_EQ(B.GetMeasureIndex_FromBasicIndex(5), 1);
    EXPECT_EQ(B.GetMeasureIndex_FromBasicIndex(7), 2);
}

// ---- MIDI notes -----------------------------------------------------------------------------

TEST_F(SimpleBuffer, AccidentalsCarryWithinTheMeasureOnly) {
    // In C, "1" is 60. The sharp on the first 1 carries to the next 1 of the same octave (61) but
    // not to "1g" (72 = 60 + 12). The bar line at index 3 clears it.
    auto& B = Build(u"#1 1 1g | 1 #2 #b2 2", u"{1=C,4/4}");
    EXPECT_EQ(Midi(B, 0), std::vector<uint8_t>{61});
    EXPECT_EQ(Midi(B, 1), std::vector<uint8_t>{61});
    EXPECT_EQ(Midi(B, 2), std::vector<uint8_t>{72});  // another octave
    EXPECT_EQ(Midi(B, 4), std::vector<uint8_t>{60});  // cleared at the bar line
    EXPECT_EQ(Midi(B, 5), std::vector<uint8_t>{63});
    EXPECT_EQ(Midi(B, 6), std::vector<uint8_t>{62});
    EXPECT_EQ(Midi(B, 7), std::vector<uint8_t>{62});  // the natural cancelled it
}

TEST_F(SimpleBuffer, TitleKeyTransposesAndRestsStayZero) {
    // With 1 = D every degree moves up by 2: 1 gives 62, the chord [135] gives 62, 66 and 69, and
    // 6 gives 62 + 9 = 71.
    auto& B = Build(u"1 0 [135] 6", u"{1=D,4/4}");
    EXPECT_EQ(Midi(B, 0), std::vector<uint8_t>{62});
    EXPECT_EQ(B.Basic_GetSymbol(0)->BasicInfo().Key, 2);
    EXPECT_EQ(Midi(B, 1), std::vector<uint8_t>{0});
    EXPECT_EQ(Midi(B, 2), (std::vector<uint8_t>{62, 66, 69}));
    EXPECT_EQ(Midi(B, 3), std::vector<uint8_t>{71});
    // A key below C is folded into 0 ... 11 in the note's information.
    auto& B2 = Build(u"1", u"{1=bB,4/4}");
    // bB lies 2 below C, so 1 sounds 58. The stored key is folded into range as -2 + 12 = 10.
    EXPECT_EQ(Midi(B2, 0), std::vector<uint8_t>{58});
    EXPECT_EQ(B2.Basic_GetSymbol(0)->BasicInfo().Key, 10);
}

TEST(KeyChangeText, ReadsTheKeyOfAWrittenKeyChange) {
    // The key is read from the "{1=...}" group, even when a meter group comes before it. Text with
    // only a meter, an unclosed group or nothing at all is not a key change.
    int32_t Key = -1;
    EXPECT_TRUE(Nuo4AttachTextKeyChange(u"\u8F6C{1=F}", Key));
    EXPECT_EQ(Key, 5);
    EXPECT_TRUE(Nuo4AttachTextKeyChange(u"\u8F6C{3/4}{1=G}", Key));
    EXPECT_EQ(Key, 7);
    EXPECT_TRUE(Nuo4AttachTextKeyChange(u"{1=F}", Key));  // drawn without "转" it still holds
    EXPECT_FALSE(Nuo4AttachTextKeyChange(u"{3/4}", Key));
    EXPECT_FALSE(Nuo4AttachTextKeyChange(u"\u8F6C{1=F", Key));
    EXPECT_FALSE(Nuo4AttachTextKeyChange(u"", Key));
}

// ---- Attach symbols ---------------------------------------------------------------------------

TEST_F(SimpleBuffer, ArticulationsStackUpwardFromTheDigits) {
    // Two articulations on the same note must stack. Their vertical places are checked against the
    // digit's top and against each other's heights.
    auto& B = Build(u"{DunYin,ZhongYin}5 1");
    const auto& G = B.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.Articulations.Get();
    ASSERT_EQ(G.AttachIndexArray.size(), 2u);
    TNuo4Symbol* A0 = B.Attach_GetSymbol(G.AttachIndexArray[0]);
    const TNuo4Symbol* A1 = B.Attach_GetSymbol(G.AttachIndexArray[1]);
    ASSERT_TRUE(A0 && A1);
    EXPECT_TRUE(B.Attach_IsArticulation(G.AttachIndexArray[0]));
    EXPECT_EQ(B.Attach_GetBasicIndex(G.AttachIndexArray[1]), 0);
    const double Y0 = A0->AttachInfo().AttachPos.y();
    const double Y1 = A1->AttachInfo().AttachPos.y();
    // Digit top -3 (H 3 above the reference line) - 0.3 x 3; then up by the first's height
    // and 0.9 more.
    EXPECT_NEAR(Y0, -3.0 - 0.9, 0.05);
    EXPECT_NEAR(Y1, Y0 - A0->BlackBox().height() - 0.9, 1e-4);
    // The document info counts each articulation symbol, not each note that carries one.
    EXPECT_EQ(B.GetDocInfo().ArticulationCount, 2);
    // The owner's total box reaches up to the articulations.
    EXPECT_LT(B.Basic_GetSymbol(0)->BasicInfo().Bounds_Total.Black.top(),
              B.Basic_GetSymbol(0)->CalcInfo.Bounds_Self.Black.top());
}

TEST_F(SimpleBuffer, AttachmentsLieOnThePageOfTheirOwner) {
    std::u16string Voice, Words = u".Words\rW1:";
    // Sixty lines of eight notes with eight words each give 480 lyrics, enough to fill at least
    // three pages.
    for (int L = 0; L < 60; ++L) {
        Voice += u"1 2 3 4 | 5 6 7 1 | $\r";
        Words += u" 甲 乙 丙 丁 戊 己 庚 辛";
    }
    auto& B = Build(Voice, u"", Words + u"\r");
    ASSERT_GE(B.PageInfoArray.size(), 3u);
    ASSERT_GT(B.Attach_GetCount(), 400);
    int32_t LastPage = 0;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        int32_t Expected = -1;
        // The expected page is the one whose basic range holds the attachment's owner, or -1 if no
        // page does.
        for (int32_t P = 0; P < int32_t(B.PageInfoArray.size()); ++P)
            if (B.PageInfoArray[P].BasicIndexRange.Contains(B.Attach_GetBasicIndex(A)))
                Expected = P;
        EXPECT_EQ(B.Attach_GetPageIndex(A), Expected) << "attachment " << A;
        LastPage = std::max(LastPage, B.Attach_GetPageIndex(A));
    }
    // Attachments reach the last page too, and an index outside the buffer answers -1.
    EXPECT_EQ(LastPage, int32_t(B.PageInfoArray.size()) - 1);
    EXPECT_EQ(B.Attach_GetPageIndex(-1), -1);
}

TEST_F(SimpleBuffer, AttachAddItemRefusesItemsWithoutSymbolOrOwner) {
    // An item without a symbol is refused. So is one whose owner index, 5, lies past the two basic
    // symbols. Both calls answer -1 and leave the attach buffer empty.
    auto& B = Build(u"1 2");
    TrecNuo4AttachBufferItem NoSymbol;
    NoSymbol.SourceIndex = 0;
    EXPECT_EQ(B.Attach_AddItem(std::move(NoSymbol)), -1);
    TrecNuo4AttachBufferItem BadOwner;
    BadOwner.Symbol = std::make_unique<TNuo4SymbolBarline>();
    BadOwner.SourceIndex = 5;
    EXPECT_EQ(B.Attach_AddItem(std::move(BadOwner)), -1);
    EXPECT_EQ(B.Attach_GetCount(), 0);
}

TEST_F(SimpleBuffer, HiddenNoteHidesItsArticulations) {
    // The first note is checked to be hidden before its one articulation is checked: hiding the
    // owner hides what hangs on it.
    auto& B = Build(u"{DunYin}5{C:0,None} 1");
    ASSERT_TRUE(B.Basic_GetSymbol(0)->Hided());
    const auto& G = B.Basic_GetSymbol(0)->BasicInfo().AttachmentsInfo.Articulations.Get();
    ASSERT_EQ(G.AttachIndexArray.size(), 1u);
    EXPECT_TRUE(B.Attach_GetSymbol(G.AttachIndexArray[0])->Hided());
}

// ---- Accompaniment ----------------------------------------------------------------------------

TEST_F(SimpleBuffer, AccompanimentPassagesTakeTheAccompanimentSubStyle) {
    // Index by index: 0 "1", 1 "(", 2 "(", 3 "2", 4 "3", 5 ")", 6 "4", 7 ")", 8 "5". The passage
    // runs from the second start, at 2, to the first end, at 5. Note 3 lies inside it; notes 0 and
    // 6 lie outside.
    auto& B = Build(u"1 ( ( 2 3 ) 4 ) 5");
    // The second start replaces the first; the stray end is ignored.
    ASSERT_EQ(B.AccompMarkerRangeArray.size(), 1u);
    EXPECT_EQ(B.AccompMarkerRangeArray[0], TKoRange::FromStartEnd(2, 5));
    const TNuo4NoteSubStyle Sub = Nuo4DocOptions().Param_Accomp.NoteSubStyle;
    EXPECT_EQ(B.Basic_GetSymbol(3)->SubStyle(), Sub);
    EXPECT_EQ(B.Basic_GetSymbol(0)->SubStyle(), nssNormal);
    EXPECT_EQ(B.Basic_GetSymbol(6)->SubStyle(), nssNormal);
}

// ---- Horizontal locations -----------------------------------------------------------------

TEST_F(SimpleBuffer, HorizontalLocationsNameBasicSymbols) {
    auto& B = Build(u"| 1 2 | 3 4 |");
    TrecNuo4HorzLocation L;
    L.aType = hltAbsLocate_BarlineAndNote;
    L.AbsLocate_BarlineAndNote_BarlinePos = 1;
    L.AbsLocate_BarlineAndNote_NotePos = 1;
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 0), 5);
    L.AbsLocate_BarlineAndNote_NotePos = 5;  // runs out of notes
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 0), -1);
    L.aType = hltAbsLocate_Barline;
    L.AbsLocate_Barline_MeasurePos = 0;
    L.AbsLocate_Barline_bLeft = true;
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 0), 0);
    L.AbsLocate_Barline_bLeft = false;
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 0), 3);
    // Relative places count from the index passed as the second argument. From note 1 the next
    // note is 2, from the bar line at 3 it is 4, and passing one bar line from note 1 also lands
    // on 4.
    L.aType = hltRelLocate_BarlineAndNote;
    L.RelLocate_BarlineAndNote_BarlinesCount = 0;
    L.RelLocate_BarlineAndNote_NotesCount = 0;
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 1), 2);  // a note skips itself
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 3), 4);  // a bar line does not
    L.RelLocate_BarlineAndNote_BarlinesCount = 1;
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 1), 4);
    L.aType = hltNone;
    EXPECT_EQ(B.GetBasicIndexFromHorzLocation(L, 1), -1);
}

// ---- Advance widths -------------------------------------------------------------------------

TEST_F(SimpleBuffer, QuarterFollowedByQuarterGetsItsDurationCoefficient) {
    // The coefficient of a quarter followed by a quarter is the larger of 2.987 and its no-gap
    // coefficient plus 1.0.
    auto& B = Build(u"1 2 3 4 |");
    const TNuo4Symbol* S = B.Basic_GetSymbol(0);
    const auto Info = B.GetHorzSpacingInfoForGetAW(0);
    EXPECT_TRUE(Info.bAtFullBeat());
    const double N = Info.GetAWCoefForNoGap();
    EXPECT_NEAR(S->AWCoef(), std::max(2.987, N + 1.0), 0.001);
    // The next reference point lies AW further right.
    // (Lines move to the page afterwards, so this holds between the two reference points.)
    EXPECT_NEAR(B.Basic_GetSymbol(1)->Pos().x() - S->Pos().x(), S->AW(), 1e-4);
    // Advance width is the coefficient times the digit width of 2.4 mm.
    EXPECT_NEAR(S->AW(), S->AWCoef() * 2.4, 1e-4);
}

TEST_F(SimpleBuffer, LockedCoefficientIsKeptAndNeighboursStayAutomatic) {
    // "{C:1.200}" locks the first note's coefficient at 1.2. The next note still gets the
    // automatic value 2.987.
    auto& B = Build(u"1{C:1.200} 2 3");
    EXPECT_TRUE(B.Basic_GetSymbol(0)->AWCoefIsLocked());
    EXPECT_FLOAT_EQ(B.Basic_GetSymbol(0)->AWCoef(), 1.2f);
    EXPECT_FALSE(B.Basic_GetSymbol(1)->AWCoefIsLocked());
    EXPECT_NEAR(B.Basic_GetSymbol(1)->AWCoef(), 2.987, 0.001);
}

TEST_F(SimpleBuffer, OwnBoxesFollowTheDashesSpreadByTheAdvanceWidth) {
    // A note with dashes has its boxes brought up to date during the build. Its total box reaches
    // at least as far right as its own box.
    auto& B = Build(u"1-- 2 3 |");
    TNuo4Symbol* S = B.Basic_GetSymbol(0);
    EXPECT_FALSE(S->NeedUpdate());
    EXPECT_EQ(S->CalcInfo.Bounds_Self.Layout, S->Bounds());
    EXPECT_EQ(S->CalcInfo.Bounds_Self.Black,
              TGPRectF32(S->BlackBox()));  // kept in single precision
    EXPECT_GE(S->BasicInfo().Bounds_Total.Layout.right(), S->Bounds().right());
}

TEST_F(SimpleBuffer, LastNoteBeforeAReturnGetsNoGap) {
    // Before a return no gap is added. The coefficient is the larger of 2.987 and the note's right
    // width divided by 2.4. The return itself gets 0.
    auto& B = Build(u"1 2 $ 3");
    const TNuo4Symbol* S = B.Basic_GetSymbol(1);
    EXPECT_NEAR(S->AWCoef(), std::max(2.987, S->RightWidth() / 2.4), 0.001);
    EXPECT_EQ(B.Basic_GetSymbol(2)->AWCoef(), 0);  // the return itself
}

TEST_F(SimpleBuffer, AccompanimentEndMarkerTakesTheSpaceOfTheNoteBeforeIt) {
    // Index by index: 0 "(", 1 "1", 2 "2", 3 ")", 4 "3". The note before the end marker gets its
    // right width plus 0.5 digit. The marker gets what remains of the two automatic coefficients,
    // less that 0.5.
    auto& B = Build(u"( 1 2 ) 3");
    const TNuo4Symbol* Note = B.Basic_GetSymbol(2);
    const TNuo4Symbol* Marker = B.Basic_GetSymbol(3);
    const double W = Note->DigitSize().width();
    EXPECT_NEAR(Note->AWCoef(), Note->RightWidth() / W + 0.5, 1e-4);
    // The note alone would have had its quarter coefficient; the marker got the rest.
    EXPECT_NEAR(Note->AWCoef() + Marker->AWCoef() + 0.5, B._AutoGetAWCoef(2) + B._AutoGetAWCoef(3),
                1e-3);
    // An end marker that closes no passage leaves the note before it alone, and every passage
    // after it still gives its end marker the room of its last note.
    auto& B2 = Build(u"1 2 ) 3 ( 4 5 ) 6 7 ) 1 ( 2 3 ) 4");
    EXPECT_NEAR(B2.Basic_GetSymbol(1)->AWCoef(), B2._AutoGetAWCoef(1), 1e-5);
    EXPECT_NEAR(B2.Basic_GetSymbol(9)->AWCoef(), B2._AutoGetAWCoef(9), 1e-5);
    for (const int32_t End : {7, 15}) {
        ASSERT_TRUE(B2.Basic_IsAccompMarker_End(End)) << End;
        const TNuo4Symbol* Before = B2.Basic_GetSymbol(End - 1);
        EXPECT_NEAR(Before->AWCoef(), Before->RightWidth() / Before->DigitSize().width() + 0.5,
                    1e-4)
            << End;
    }
}

// ---- Justification ----------------------------------------------------------------------------

namespace {

// One paragraph of one line over the whole buffer, closed by the return at its end.
void OneJustifiedLine(TNuo4SimpleBuffer& B, bool bJustify) {
    // The line and paragraph arrays are replaced outright, so a later call can switch a paragraph
    // between justified and not justified. A return closing the buffer marks the line as ending
    // with one.
    const int32_t N = B.Basic_GetCount();
    TrecNuo4LineInfoItem Line;
    Line.BasicIndexRange = TKoRange(0, N);
    Line.MeasureIndexRange = TKoRange(0, B.GetMeasureCount());
    Line.bWithReturn = B.Basic_IsReturn(N - 1);
    B.LineInfoArray = {Line};
    TrecNuo4ParagraphInfoItem Par;
    Par.BasicIndexRange = TKoRange(0, N);
    Par.LineIndexRange = TKoRange(0, 1);
    Par.Options.bJustifyHorz = bJustify;
    B.ParagraphInfoArray = {Par};
}

// The width is summed over the line's symbols, with the return left out, so it can be compared
// with the 170 mm layout width.
double LineWidth(TNuo4SimpleBuffer& B) {
    const TKoRange R = B.LineInfoArray[0].GetBasicIndexRangeExcludeReturn();
    return B._GetTotalWidth_Range(R, 0);
}

}  // namespace

TEST_F(SimpleBuffer, JustifiedLineReachesTheLayoutWidth) {
    // Five measures fall short of 170 mm by a factor small enough to stretch, and after
    // justification they reach 170 mm.
    auto& B = Build(u"1 2 3 4 | 5 6 7 1g | 1 2 3 4 | 5 6 7 1g | 1 2 3 4 | $");
    OneJustifiedLine(B, true);
    const double Before = LineWidth(B);
    ASSERT_LT(Before, 170);
    ASSERT_GT(170 / Before, 1.0);
    B.AdjustAWCoefToFitLayoutWidth();
    EXPECT_NEAR(LineWidth(B), 170, 1e-3);
}

// "1 2 | $" would need more than a threefold stretch, beyond the default maximum, so justification
// leaves the line as it is.
TEST_F(SimpleBuffer, JustificationLeavesLinesThatNeedMoreThanTheMaximumStretch) {
    auto& B = Build(u"1 2 | $");
    OneJustifiedLine(B, true);
    const double Before = LineWidth(B);
    ASSERT_GT(170 / Before, 3.0);
    B.AdjustAWCoefToFitLayoutWidth();
    EXPECT_NEAR(LineWidth(B), Before, 1e-6);
    // With a larger maximum the same line is stretched.
    Nuo4DocOptions().Param_FitFactor.MaxFactorForFitWidth = 100;
    B.AdjustAWCoefToFitLayoutWidth();
    EXPECT_NEAR(LineWidth(B), 170, 1e-3);
}

// The single line is also the last line, so turning off fitting of the last line leaves it
// unstretched.
TEST_F(SimpleBuffer, JustificationSkipsTheLastLineWhenAsked) {
    auto& B = Build(u"1 2 3 4 | 5 6 7 1g | 1 2 3 4 | $");
    OneJustifiedLine(B, true);
    const double Before = LineWidth(B);
    Nuo4DocOptions().Param_FitFactor.bFitWidthForLastLine = false;
    B.AdjustAWCoefToFitLayoutWidth();
    EXPECT_NEAR(LineWidth(B), Before, 1e-6);
    // A paragraph that is not justified is never stretched.
    Nuo4DocOptions().Param_FitFactor.bFitWidthForLastLine = true;
    OneJustifiedLine(B, false);
    B.AdjustAWCoefToFitLayoutWidth();
    EXPECT_NEAR(LineWidth(B), Before, 1e-6);
}

TEST_F(SimpleBuffer, SingleSymbolLineFillsTheLayoutWidth) {
    // With one note the whole stretch goes to its advance, so its left width plus its advance
    // fills 170 mm.
    auto& B = Build(u"1 $");
    OneJustifiedLine(B, true);
    B.AdjustAWCoefToFitLayoutWidth();
    const TNuo4Symbol* S = B.Basic_GetSymbol(0);
    EXPECT_NEAR(S->AW(), 170 - S->LeftWidth(), 1e-3);
}

TEST_F(SimpleBuffer, LockedSymbolsStayFixedWhenTheyAreNotIgnored) {
    // When locked coefficients are not ignored, the locked 2.0 stays and the other symbols take
    // the whole stretch, so the line still reaches 170 mm.
    auto& B = Build(u"1{C:2.000} 2 3 4 | 5 6 7 1g | 1 2 3 4 | $");
    Nuo4DocOptions().HorzSpacing_IgnoreLockedAWCoef = false;
    OneJustifiedLine(B, true);
    B.AdjustAWCoefToFitLayoutWidth();
    EXPECT_FLOAT_EQ(B.Basic_GetSymbol(0)->AWCoef(), 2.0f);
    EXPECT_NEAR(LineWidth(B), 170, 1e-3);
}
