/*
 * Tests of ReadBarline and the barline records. Each case reads a string through a helper that
 * returns success, the filled parse record and the inclusive index of the last character read. It
 * then checks the matched style, the volta label after "[", an optional control-option group,
 * token ranges and what ToABCText writes. The last cases turn the parse record into a
 * TrecNuo4SymbolBarline and check its repeat and volta-end predicates.
 */
#include "format/symbol_barline.h"

#include <gtest/gtest.h>

#include "test_util.h"

using namespace nuo4;
using nuo4::test::All;
using nuo4::test::U;

namespace {

// Holds one read's outcome; End starts at -1, and a failed read is expected to leave it there.
struct TRead {
    bool bOk = false;
    TrecNuo4ABCParseInfo_Barline B;
    int32_t End = -1;
};

// The range is the whole string, so each read sees the string as one voice token with nothing
// after it.
TRead Read(std::u16string_view S) {
    TRead R;
    R.bOk = ReadBarline(S, All(S), R.B, R.End);
    return R;
}

}  // namespace

// Every style text must be read to its last character and written back unchanged. Where one style
// is a prefix of another ("|" of "||", ":|" of ":|:"), the longer match has to be taken.
TEST(BarlineStyle, LongestStyleTextWins) {
    const std::pair<const char*, TNuo4BarlineStyle> Cases[] = {
        {"|", blsNormal},  {"|:", blsRepeatStart}, {":|", blsRepeatEnd},   {"|]", blsFinal},
        {"||", blsDouble}, {"::", blsDashed},      {":|:", blsRepeatBoth}, {"[|]", blsInvisible}};
    for (const auto& [Text, Style] : Cases) {
        const auto S = U(Text);
        const TRead R = Read(S);
        ASSERT_TRUE(R.bOk) << Text;
        EXPECT_EQ(R.B.Value.BarlineStyle, Style) << Text;
        // End is inclusive: for "|:", of size 2, it must be 1.
        EXPECT_EQ(R.End, static_cast<int32_t>(S.size()) - 1) << Text;
        EXPECT_EQ(R.B.Value.ToABCText(false), S);
    }
}

// With ":|:5" the reader ends at index 2 with the combined style rather than stopping at ":|" and
// leaving a lone ":", and the "5" stays for the next symbol.
TEST(BarlineStyle, RepeatBothIsNotRepeatEndAndColon) {
    const TRead R = Read(u":|:5");
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.B.Value.BarlineStyle, blsRepeatBoth);
    EXPECT_EQ(R.End, 2);
}

TEST(BarlineStyle, StopsAfterTheStyleAndNeedsOne) {
    // Nothing after the style is consumed. A string that does not open with a style text fails,
    // including a bracket form and a single colon.
    const TRead R = Read(u"|5");
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.End, 0);
    EXPECT_FALSE(Read(u"5|").bOk);
    EXPECT_FALSE(Read(u"[1]").bOk);
    EXPECT_FALSE(Read(u":").bOk);
    // A failed read leaves the header invalid and End at -1.
    const TRead Bad = Read(u"x");
    EXPECT_FALSE(Bad.B.IsValid());
    EXPECT_EQ(Bad.End, -1);
}

TEST(BarlineVolta, LabelRunsRawToTheTokenEnd) {
    // TKoRange takes a start and a length here: the volta token (2,6) starts at the "[" and runs
    // to the last character, while the label keeps the escape "\\s" as two raw characters.
    const TRead R = Read(u":|[2.\\s5");
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.B.Value.BarlineStyle, blsRepeatEnd);
    EXPECT_TRUE(R.B.Value.FangZi.bWithFangZi);
    EXPECT_EQ(R.B.Value.FangZi.FangZiText, u"2.\\s5");  // escapes are not decoded
    EXPECT_EQ(R.End, 7);
    EXPECT_EQ(R.B.TokenItems.GetRangeOfFirst(ttBarline_FangZi), TKoRange(2, 6));
}

TEST(BarlineVolta, LabelMayHoldWhatLooksLikeNotes) {
    // Once "[" is seen, nothing in the rest is read as a note: "1.5" stays label text and End
    // reaches the token end.
    const TRead R = Read(u"|[1.5");
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.B.Value.FangZi.FangZiText, u"1.5");
    EXPECT_EQ(R.End, 4);
}

TEST(BarlineVolta, BracketAtTheTokenEndGivesAnEmptyLabel) {
    // The empty label still marks the bar line as having a volta, and the writer closes the label
    // with a space, giving "|[ ".
    const TRead R = Read(u"|[");
    ASSERT_TRUE(R.bOk);
    EXPECT_TRUE(R.B.Value.FangZi.bWithFangZi);
    EXPECT_EQ(R.B.Value.FangZi.FangZiText, u"");
    EXPECT_EQ(R.End, 1);
    EXPECT_EQ(R.B.Value.ToABCText(false), u"|[ ");
}

TEST(BarlineVolta, LabelEndsAtWhiteInsideTheRange) {
    // Outside a voice token the range may hold white: the label stops before it.
    const std::u16string S = u"|[ 2. x";
    TrecNuo4ABCParseInfo_Barline B;
    int32_t End = -1;
    ASSERT_TRUE(ReadBarline(S, All(S), B, End));
    EXPECT_EQ(B.Value.FangZi.FangZiText, u"2.");
    EXPECT_EQ(End, 4);
}

TEST(BarlineVolta, LabelIsCutToTheShortTextCapacity) {
    // The 300-character label is cut to Nuo4CharArray1Capacity, yet End still reaches the last
    // character, so the part past the capacity is consumed and not left for a following symbol.
    const std::u16string S = u"|[" + std::u16string(300, u'a');
    const TRead R = Read(S);
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.B.Value.FangZi.FangZiText.size(), Nuo4CharArray1Capacity);
    EXPECT_EQ(R.End, static_cast<int32_t>(S.size()) - 1);
}

// A cut that parts a brace from its partner leaves a brace written as a code of several
// characters: the label is cut further, so that what is written reads back whole and writes
// the same again.
TEST(BarlineVolta, CutLabelFitsTheCapacityAsWritten) {
    // The single brace becomes a six-character code on writing, which leaves room for 194 of the
    // 250 letters. Reading Written back must give a record that writes Written again.
    const std::u16string S = u"|[{" + std::u16string(250, u'a') + u"}";
    const TRead R = Read(S);
    ASSERT_TRUE(R.bOk);
    const std::u16string Written = R.B.Value.ToABCText(false);
    EXPECT_EQ(Written, u"|[\\x007b" + std::u16string(194, u'a') + u" ");
    const TRead Back = Read(Written);
    ASSERT_TRUE(Back.bOk);
    EXPECT_EQ(Back.B.Value.ToABCText(false), Written);
}

TEST(BarlineControlOptions, GroupFollowsTheStyleBeforeTheVolta) {
    // The group sits between the style and the volta, and its factor is written with three
    // decimals. Tokens run: whole pure part (0,9), style (0,2), group (2,7), volta. The header
    // (0,12) spans all twelve characters, and the pure sub-record shares the (0,9) range.
    const TRead R = Read(u"||{C:1.5}[1.");
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.B.Value.BarlineStyle, blsDouble);
    EXPECT_FLOAT_EQ(R.B.Value.ControlOptions.AWCoef.AWCoef, 1.5f);
    EXPECT_EQ(R.B.Value.FangZi.FangZiText, u"1.");
    EXPECT_EQ(R.B.Value.ToABCText(false), u"||{C:1.500}[1. ");
    EXPECT_EQ(R.B.Value.ToABCText(true), u" ||{C:1.500}[1. ");
    const auto& T = R.B.TokenItems;
    ASSERT_EQ(T.size(), 4u);
    EXPECT_EQ(T[0].aType, ttBarline_Pure);
    EXPECT_EQ(T[0].ABCTextRange, TKoRange(0, 9));
    EXPECT_EQ(T[1].aType, ttBarline_Pure_Barline);
    EXPECT_EQ(T[1].ABCTextRange, TKoRange(0, 2));
    EXPECT_EQ(T[2].aType, ttControlOptions);
    EXPECT_EQ(T[2].ABCTextRange, TKoRange(2, 7));
    EXPECT_EQ(T[3].aType, ttBarline_FangZi);
    EXPECT_EQ(R.B.Header.ABCTextRange, TKoRange(0, 12));
    EXPECT_EQ(R.B.Pure.Header.aType, pitBarline_Pure);
    EXPECT_EQ(R.B.Pure.Header.ABCTextRange, TKoRange(0, 9));
}

TEST(BarlineControlOptions, UnreadableGroupEndsTheBarline) {
    // A group that does not read is not consumed: the bar line ends at its style, the options stay
    // at their defaults and no control-options token is recorded.
    const TRead R = Read(u"|{C:-1}");
    ASSERT_TRUE(R.bOk);
    EXPECT_EQ(R.End, 0);
    EXPECT_TRUE(R.B.Value.ControlOptions.IsDefault_All());
    EXPECT_EQ(R.B.TokenItems.FindFirst(ttControlOptions), -1);
}

TEST(BarlineSymbol, ConversionKeepsTheRecordWithScaleOne) {
    // ToSymbolRec sets Scale to 1 whatever the parse record held (3 here), while the style and the
    // label carry over.
    TRead R = Read(u":|[2.");
    R.B.Value.Scale = 3;
    const TrecNuo4SymbolBarline S = R.B.ToSymbolRec();
    EXPECT_FLOAT_EQ(S.Scale, 1.0f);
    EXPECT_EQ(S.BarlineStyle, blsRepeatEnd);
    EXPECT_EQ(S.FangZi.FangZiText, u"2.");
}

TEST(BarlineSymbol, RepeatAndVoltaEndPredicates) {
    // A default record cannot end with a volta. Of the styles checked, repeat start, final, double
    // and repeat-both can, and normal, dashed and invisible cannot.
    TrecNuo4SymbolBarline B;
    EXPECT_FALSE(B.CanEndWithFangZi());
    B.BarlineStyle = blsRepeatStart;
    EXPECT_TRUE(B.IsLeftRepeat());
    EXPECT_TRUE(B.CanEndWithFangZi());
    B.BarlineStyle = blsRepeatEnd;
    EXPECT_TRUE(B.IsRightRepeat());
    for (auto S : {blsFinal, blsDouble, blsRepeatBoth}) {
        B.BarlineStyle = S;
        EXPECT_TRUE(B.CanEndWithFangZi()) << EnumName(S);
    }
    for (auto S : {blsNormal, blsDashed, blsInvisible}) {
        B.BarlineStyle = S;
        EXPECT_FALSE(B.CanEndWithFangZi()) << EnumName(S);
    }
}
