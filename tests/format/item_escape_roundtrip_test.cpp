// Awkward plain texts written into attachment item lines and volta labels read back as the same
// texts: separators, braces, white and control characters are written as escapes, and what
// follows them in the line (the colour, the next symbol) is kept.
#include <gtest/gtest.h>

#include "format/section_attachments.h"
#include "format/symbol_barline.h"
#include "test_util.h"

using namespace nuo4;
using nuo4::test::All;

namespace {

const std::u16string Awkward[] = {
    u"Allegro, ma non troppo",
    u"a{b",
    u"}x",
    u"{a}",
    u"{bny:05}",
    u" lead",
    u"trail ",
    u"tab\there",
    u"ctl\x01\x1f",
    u"\xfffd",
    u"//x",
    u"a //b",
    u"/*c*/",
    u"\\,",
    u"x\\sy",
    u"\\x0041",
    u"\\00065",
    u"line\rbreak\n",
    u"中文，逗号",
    u"=",
};

std::u16string Decoded(const std::u16string& S) {
    return ABC_Unescape(S, TKoRange(0, int32_t(S.size())));
}

}  // namespace

TEST(ItemTextEscapes, PlainTextsReadBackWithTheValuesAfterThem) {
    for (const std::u16string& Plain : Awkward) {
        TrecNuo4SectionItem_Attachments I;
        I.InitializeToText(Plain, fuAttachText2, 0.5f, -2.5f, 1, 1, 1 << atotUp);
        I.Text.Color = 0xff336699;
        const std::u16string Line = I.ToABCText();
        SCOPED_TRACE(test::Utf8(Line));
        EXPECT_EQ(Line.find(u'\r'), std::u16string::npos);
        EXPECT_EQ(Line.find(u'\n'), std::u16string::npos);
        TrecNuo4SectiontItemWithParseInfo_Attachments Back;
        int32_t End = -1;
        ASSERT_TRUE(ReadAttachmentItem(Line, All(Line), Back, End));
        EXPECT_EQ(End, int32_t(Line.size()) - 1);
        EXPECT_EQ(Decoded(Back.Value.Text.Text_ABC), Plain);
        EXPECT_EQ(Back.Value.Text.Color, 0xff336699u);
        EXPECT_EQ(Back.Value.Text.Ocupy, 1 << atotUp);
        EXPECT_EQ(Back.Value.Text.FontUsage, fuAttachText2);
        // Written again, the line stays the same.
        EXPECT_EQ(Back.Value.ToABCText(), Line);
    }
}

TEST(ItemTextEscapes, BracesCommasAndWhiteOfAPlainTextAreCoded) {
    TrecNuo4SymbolAttachText T;
    T.SetABCTextFromRealText(u" a,{b} c\\s");
    EXPECT_EQ(T.Text_ABC,
              u"\\s"
              u"a\\x002c\\x007bb\\x007d c\\x005cs");
    TrecNuo4SectionItem_Attachments I;
    I.InitializeToText(u"Allegro, ma non troppo", fuAttachText1, 0, -2.5f, 1, 1, 0);
    EXPECT_EQ(
        I.ToABCText(),
        u"Text@1,1(0.00,-2.50) = AttachText1, Allegro\\x002c ma non troppo, {}, [], $ff000000");
}

TEST(ItemTextEscapes, VoltaItemTextsReadBack) {
    for (const std::u16string& Plain : Awkward) {
        TrecNuo4SectionItem_Attachments I;
        I.SetToDefaultForFangZi(afztFangZi, lscsFull, true);
        I.FangZi.Text_ABC = Plain;
        const std::u16string Line = I.ToABCText();
        SCOPED_TRACE(test::Utf8(Line));
        TrecNuo4SectiontItemWithParseInfo_Attachments Back;
        int32_t End = -1;
        ASSERT_TRUE(ReadAttachmentItem(Line, All(Line), Back, End));
        EXPECT_EQ(Decoded(Back.Value.FangZi.Text_ABC), Decoded(Plain));
        EXPECT_TRUE(Back.Value.FangZi.bAutoAlign);
        EXPECT_EQ(Back.Value.ToABCText(), Line);
    }
}

TEST(BarlineLabelEscapes, LabelsEndWithASpaceAndReadBackBeforeTheNextSymbol) {
    const std::pair<std::u16string, std::u16string> Cases[] = {
        {u"1. 3.", u"|[1.\\s3. "}, {u"1.", u"|[1. "},      {u"", u"|[ "},
        {u" 2", u"|[\\s2 "},       {u"a\tb", u"|[a\\tb "},
    };
    for (const auto& [Label, Written] : Cases) {
        TrecNuo4SymbolBarline B;
        B.FangZi.bWithFangZi = true;
        B.FangZi.SetFangZiText(Label);
        EXPECT_EQ(B.ToABCText(false), Written);
        if (Label.empty()) continue;  // in a voice the token ends at the space
        // In a voice a note may follow directly: the label stops at the written space.
        const std::u16string Voice = Written + u"5";
        TrecNuo4ABCParseInfo_Barline R;
        int32_t End = -1;
        ASSERT_TRUE(ReadBarline(Voice, All(Voice), R, End));
        EXPECT_EQ(Decoded(R.Value.FangZi.FangZiText), Label) << test::Utf8(Written);
        EXPECT_EQ(End, int32_t(Written.size()) - 2);
    }
    // Without a volta nothing is added.
    TrecNuo4SymbolBarline Plain;
    Plain.BarlineStyle = blsRepeatEnd;
    EXPECT_EQ(Plain.ToABCText(false), u":|");
    Plain.FangZi.bWithFangZi = true;
    Plain.FangZi.SetFangZiText(u"2.");
    EXPECT_EQ(Plain.ToABCText(true), u" :|[2. ");
}
