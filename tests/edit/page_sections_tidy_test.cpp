// Page symbols, whole sections and the tidy of the score text: exact texts after applying.

#include <functional>
#include <string>
#include <vector>

#include "edit/edit_page.h"
#include "edit/edit_sections.h"
#include "edit/edit_tidy.h"
#include "edit_test_support.h"

namespace nuo4::test {

namespace {

class PageSectionsTidy : public EditTest {
  public:
    // Returns the applied replacement text as UTF-8 so that expectations can be written as narrow
    // string literals.
    std::string AppliedU8(const TNuo4ABCTextReplaceItems& AItems) const {
        return U8(Applied(AItems));
    }
    // Converts UTF-8 to UTF-16 using the lead byte to pick the sequence length: below 0x80 one
    // byte, below 0xE0 two, otherwise three. For example, C3 A9 gives ((0x03) << 6) | 0x29 = 0xE9.
    // The input must consist of complete sequences, because continuation bytes are read without a
    // length check.
    static std::u16string T16(const std::string& S) {
        std::u16string R;
        for (size_t I = 0; I < S.size();) {  // UTF-8 of the Basic Multilingual Plane
            const unsigned char C = S[I];
            if (C < 0x80) {
                R += char16_t(C);
                I += 1;
            } else if (C < 0xE0) {
                R += char16_t(((C & 0x1F) << 6) | (S[I + 1] & 0x3F));
                I += 2;
            } else {
                R += char16_t(((C & 0x0F) << 12) | ((S[I + 1] & 0x3F) << 6) | (S[I + 2] & 0x3F));
                I += 3;
            }
        }
        return R;
    }
};

}  // namespace

// ---- Whole sections ---------------------------------------------------------------------------

TEST_F(PageSectionsTidy, ClearSectionLeavesItsHeaderAndKeepsTheNeighbours) {
    // The voice header carries a trailing comment, and a blank line separates the voice from the
    // attachments. Both matter for the expected texts below: clearing the voice drops the header
    // comment along with the body, but the blank line stays.
    const std::string Score =
        ".Title\rTitle = T\r.Voice // tune\r1 2 | 3 4\r// end\r\r.Attachments\r"
        "Text@@1(0,-2.5) = AttachText1, x\r.Page\r";
    // Each case gives a section, whether the request should be accepted, and the full expected
    // text. An empty Expected is used only for refused cases.
    struct TCase {
        TNuo4ABCSectionType Section;
        bool bOk;
        std::string Expected;
    } Cases[] = {
        {astVoice, true,
         ".Title\rTitle = T\r.Voice\r\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\r.Page\r"},
        {astAttachments, true,
         ".Title\rTitle = T\r.Voice // tune\r1 2 | 3 4\r// end\r\r.Attachments\r.Page\r"},
        {astTitle, true,
         ".Title\r.Voice // tune\r1 2 | 3 4\r// end\r\r.Attachments\r"
         "Text@@1(0,-2.5) = AttachText1, x\r.Page\r"},
        {astPage, false, ""},   // only its header
        {astWords, false, ""},  // no such section
    };
    // Every case rebuilds from the same score so that cases stay independent. A refused request
    // must leave Items empty, not merely return false.
    for (const TCase& C : Cases) {
        BuildText(T16(Score));
        TNuo4ABCTextReplaceItems Items;
        EXPECT_EQ(CanClearSection(*FBuf, C.Section, Items), C.bOk) << EnumName(C.Section);
        if (C.bOk)
            EXPECT_EQ(AppliedU8(Items), C.Expected) << EnumName(C.Section);
        else
            EXPECT_TRUE(Items.empty());
    }
    // A bare melody is all voice; a template keeps options, fonts and title.
    BuildText(u"1 2 3");
    TNuo4ABCTextReplaceItems Items;
    // Text with no section header counts as a voice section, so clearing it leaves just the voice
    // header.
    ASSERT_TRUE(CanClearSection(*FBuf, astVoice, Items));
    EXPECT_EQ(AppliedU8(Items), ".Voice\r");
    BuildText(T16(Score));
    // Clearing for a template removes the voice body and the attachment items together in one list
    // of items, while the title contents are left in place.
    ASSERT_TRUE(CanClearSections_ForMakeTemplate(*FBuf, Items));
    EXPECT_EQ(AppliedU8(Items), ".Title\rTitle = T\r.Voice\r\r.Attachments\r.Page\r");
}

TEST_F(PageSectionsTidy, OutOfPageItemsAreDeletedWithTheirCount) {
    // Of five items, the attachment with y -300, the memo at x 900 and the memo on page 7 are
    // expected to go. Only the two items marked "on" survive into Kept.
    BuildText(
        u".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, on\r"
        u"Text@@2(0,-300) = AttachText1, off\r.Page\r"
        u"Memo@1,20.00,30.00 = 60.0, Memo1, AlignLeft, False, on\r"
        u"Memo@1,900.00,30.00 = 60.0, Memo1, AlignLeft, False, right\r"
        u"Memo@7,20.00,30.00 = 60.0, Memo1, AlignLeft, False, nopage\r");
    const std::string Kept =
        ".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, on\r.Page\r"
        "Memo@1,20.00,30.00 = 60.0, Memo1, AlignLeft, False, on\r";
    TNuo4ABCTextReplaceItems Items;
    // Count starts at -1 so that each assertion shows that the call actually wrote it.
    int32_t Count = -1;
    ASSERT_TRUE(CanClearOutOfPage_Attachments(*FBuf, Items, Count));
    EXPECT_EQ(Count, 1);
    ASSERT_TRUE(CanClearOutOfPage_Page(*FBuf, Items, Count));
    EXPECT_EQ(Count, 2);
    // The combined pass counts 3 = 1 attachment + 2 page items. Its Items alone must carry every
    // deletion, because only this last list is applied.
    ASSERT_TRUE(CanCleanupOutOfPage_All(*FBuf, Items, Count));
    EXPECT_EQ(Count, 3);
    EXPECT_EQ(AppliedU8(Items), Kept);
    BuildText(T16(Kept));
    // Text that is already tidy is refused, and Count is reset to zero rather than keeping the
    // previous 3.
    EXPECT_FALSE(CanCleanupOutOfPage_All(*FBuf, Items, Count));
    EXPECT_EQ(Count, 0);
}

// ---- Page symbols -----------------------------------------------------------------------------

TEST_F(PageSectionsTidy, MemoAddChangeMoveAndDelete) {
    const std::u16string Start =
        u".Voice\r1 2 3\r.Page\rMemo@1,20.00,30.00 = 60.0, Memo1, "
        u"AlignLeft, False, $ff000000, first\r";
    BuildText(Start);
    ASSERT_EQ(FBuf->PageBuffer_GetCount(), 1);
    TrecNuo4SectionItem_Page Item;
    TrecNuo4PageLocation L;
    // Positions are written with two decimals, so (40, 50.5) appears as "40.00,50.50" in the
    // expected text.
    L.PagePos = {40, 50.5f};
    Item.InitializeToMemo(L);
    Item.Memo.PrivateOptions.SetABCText(u"second");
    TrecNuo4EditResult R;
    // Adding appends the new memo after the existing one. The new highlight is Page(1) because it
    // becomes the second page symbol, with index 1.
    ASSERT_TRUE(CanEditMemo_Highlight(*FBuf, setAdd, Item, R));
    EXPECT_EQ(R.NewHighlight, TrecNuo4Highlight::Page(1));
    EXPECT_EQ(AppliedU8(R.Items),
              ".Voice\r1 2 3\r.Page\rMemo@1,20.00,30.00 = 60.0, Memo1, AlignLeft, False, "
              "$ff000000, first\rMemo@1,40.00,50.50 = 0.0, Memo1, AlignLeft, False, $ff000000, "
              "second\r");
    // An empty text would not read back as a memo.
    Item.Memo.PrivateOptions.SetABCText(u"  ");
    // A whitespace-only memo text is refused, and the result's item list is emptied as well.
    EXPECT_FALSE(CanEditMemo_Highlight(*FBuf, setAdd, Item, R));
    EXPECT_TRUE(R.Items.empty());

    // Highlights the first memo so that the text, move and delete requests below act on it. None
    // of them rebuilds the buffer, so each case starts from Start.
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Page(0);
    const std::string Prefix = ".Voice\r1 2 3\r.Page\r";
    // Each case holds a name, the request to run against a fresh result, and the expected full
    // text.
    struct TCase {
        const char* Name;
        std::function<bool(TrecNuo4EditResult&)> Run;
        std::string Expected;
    } Cases[] = {
        {"text",
         [&](TrecNuo4EditResult& A) { return CanEditMemoText_Highlight(*FBuf, u"a\rb", A); },
         Prefix + "Memo@1,20.00,30.00 = 60.0, Memo1, AlignLeft, False, $ff000000, a\\nb\r"},
        {"move",
         [&](TrecNuo4EditResult& A) {
             // Moving rewrites only the position field: (5, 7.25) becomes "5.00,7.25", and the
             // other fields are unchanged.
             return CanChangePageSymbolPos_Highlight(*FBuf, {5, 7.25f}, A);
         },
         Prefix + "Memo@1,5.00,7.25 = 60.0, Memo1, AlignLeft, False, $ff000000, first\r"},
        {"delete", [&](TrecNuo4EditResult& A) { return CanDeletePageSymbol_Highlight(*FBuf, A); },
         Prefix},
    };
    for (const TCase& C : Cases) {
        TrecNuo4EditResult A;
        ASSERT_TRUE(C.Run(A)) << C.Name;
        EXPECT_EQ(AppliedU8(A.Items), C.Expected) << C.Name;
    }
    // A title block is no memo, and a memo no title block.
    TrecNuo4SectionItem_Page Block;
    // The title-block request refuses a change while a memo is highlighted, and it also refuses an
    // item initialised as a memo.
    Block.InitializeToTitleBlock(L);
    EXPECT_FALSE(CanEditTitleBlockAsPageSymbol_Highlight(*FBuf, setChange, Block, R));
    Block.InitializeToMemo(L);
    EXPECT_FALSE(CanEditTitleBlockAsPageSymbol_Highlight(*FBuf, setAdd, Block, R));
    // The same text, the same place, or no page symbol highlighted: nothing to do.
    EXPECT_FALSE(CanEditMemoText_Highlight(*FBuf, u"first", R));
    EXPECT_FALSE(CanChangePageSymbolPos_Highlight(*FBuf, {20, 30}, R));
    FBuf->InternalStatus.Highlight.Clear();
    // After the highlight is cleared, there is no page symbol to delete.
    EXPECT_FALSE(CanDeletePageSymbol_Highlight(*FBuf, R));
}

TEST_F(PageSectionsTidy, NewPageSymbolsGoToTheLayoutCornerAndStepAsideFromOthers) {
    BuildText(u".Voice\r1 2 3\r");
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    TrecNuo4EditResult R;
    // Page 0 is the first page. The score has no page section yet, so the memo lands at the
    // top-left layout corner (MarginLeft, MarginTop).
    ASSERT_TRUE(CanAddMemo_Page(*FBuf, 0, u"note", R));
    EXPECT_EQ(R.NewHighlight, TrecNuo4Highlight::Page(0));
    // The applied text is rebuilt so that positions can be read back from the page buffer instead
    // of from the text.
    BuildText(Applied(R.Items));
    ASSERT_EQ(FBuf->PageBuffer_GetCount(), 1);
    EXPECT_FLOAT_EQ(FBuf->PageBuffer_GetSymbol(0)->Pos().x(), P.MarginLeft);
    EXPECT_FLOAT_EQ(FBuf->PageBuffer_GetSymbol(0)->Pos().y(), P.MarginTop);
    // The next one steps aside; a title block carries the score's title.
    ASSERT_TRUE(CanAddTitleBlockAsPageSymbol_Page(*FBuf, 0, R));
    EXPECT_EQ(R.NewHighlight, TrecNuo4Highlight::Page(1));
    BuildText(Applied(R.Items));
    ASSERT_EQ(FBuf->PageBuffer_GetCount(), 2);
    EXPECT_TRUE(FBuf->PageBuffer_IsTitleBlock(1));
    // The second symbol would land on the first, so it is shifted 5 to the right of the left
    // margin.
    EXPECT_FLOAT_EQ(FBuf->PageBuffer_GetSymbol(1)->Pos().x(), P.MarginLeft + 5);
    // A three-line score has only page 0, so page index 3 is refused.
    EXPECT_FALSE(CanAddMemo_Page(*FBuf, 3, u"x", R));  // no such page
}

// ---- Tidy -------------------------------------------------------------------------------------

TEST_F(PageSectionsTidy, WrapReplacesLineBreaksInsideALineBySpaces) {
    struct TCase {
        const char* Voice;
        const char* Expected;  // the voice after the wrap
    } Cases[] = {
        // The meter stays a meter, the volta label stays "1.", the lone "(" starts no slur.
        {"2/4\r1 2", "2/4 1 2"},
        {"1 |[1.\r4 5 |", "1 |[1. 4 5 |"},
        {"1 2 (\r  3 4", "1 2 ( 3 4"},
        {"1 2\r\r\r3", "1 2 3"},
        // One text line per laid-out line.
        {"1 2 $ 3 4", "1 2 $\r3 4"},
        {"1 2 $3 4", "1 2 $\r3 4"},
    };
    // Symbol and arc counts are taken before the wrap. Rebuilding the wrapped text must reproduce
    // them, and a second wrap must find nothing to do, which shows the wrapped form is stable.
    for (const TCase& C : Cases) {
        Build(C.Voice);
        const int32_t Count = FBuf->Basic_GetCount();
        const size_t Arcs = FBuf->ArcInfoArray.size();
        TNuo4ABCTextReplaceItems Items;
        ASSERT_TRUE(FormatABCText_SectionVoice_Wrap(*FBuf, Items)) << C.Voice;
        const std::u16string After = Applied(Items);
        EXPECT_EQ(U8(After), ".Voice\r" + std::string(C.Expected) + "\r") << C.Voice;
        // The same symbols read back.
        BuildText(After);
        EXPECT_EQ(FBuf->Basic_GetCount(), Count) << C.Voice;
        EXPECT_EQ(FBuf->ArcInfoArray.size(), Arcs) << C.Voice;
        EXPECT_FALSE(FormatABCText_SectionVoice_Wrap(*FBuf, Items)) << C.Voice;
    }
    // A line break that ends a line comment stays: joining would comment out the next line;
    // a voice prefix counts only at a line start.
    for (const char* Voice : {"1 2 // c\r3 4", "1 2\rV: 3 4"}) {
        // Each voice either ends its first line in a comment or starts its second line with a
        // voice prefix, so the wrap has no break it may join and refuses.
        Build(Voice);
        TNuo4ABCTextReplaceItems Items;
        EXPECT_FALSE(FormatABCText_SectionVoice_Wrap(*FBuf, Items)) << Voice;
    }
}

TEST_F(PageSectionsTidy, AttachmentsGetTheirOwnersFormsBackAndDeadItemsGo) {
    // Owners: @@2 the note 2, @@3 the bar line closing measure 1, @@4 the note 3; @@40 nothing.
    Build("1 2 | 3 4",
          "Text@@2(0,-2.5) = AttachText1, a\r\rText@@3(0,-2.5) = AttachText1, b\r"
          "Text@@40(0,-2.5) = AttachText1, c\rText@@4(0,-2.5) = AttachText1, d");
    TNuo4ABCTextReplaceItems Items;
    // With symbols counted from 1 in "1 2 | 3 4", @@2 is note 2 (measure 1, item 2), @@3 is the
    // closing bar line ("1R"), and @@4 is note 3 (measure 2, item 1). @@40 points past the end and
    // is dropped, together with the blank line.
    ASSERT_TRUE(Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(*FBuf, Items));
    EXPECT_EQ(Attachments(Items),
              "Text@1,2(0,-2.5) = AttachText1, a|Text@1R(0,-2.5) = AttachText1, b|"
              "Text@2,1(0,-2.5) = AttachText1, d");
}

TEST_F(PageSectionsTidy, TidyAfterAnInsertionWritesTheOwnerFormAgain) {
    Build("1 2 | 3 4", "Text@2,1(0,-2.5) = AttachText1, x");
    Caret(0, false);
    TNuo4ABCTextReplaceItems Items;
    TrecNuo4MusicPureNote N;
    int32_t End = -1;
    // The note "5" is read from the range (0, 1) of its text. It is then inserted at symbol 0
    // ahead of "1".
    ASSERT_TRUE(ReadPureNote(u"5", TKoRange(0, 1), N, End));
    ASSERT_TRUE(CanInsertSymbol_PureNote(*FBuf, 0, N, Items));
    const std::u16string Inserted = Applied(Items);
    // After the insertion the attachment appears in index form: with the new note first, the old
    // first symbol of measure 2 has become symbol 5.
    EXPECT_EQ(Attachments(Items), "Text@@5(0,-2.5) = AttachText1, x");
    const std::u16string Tidy = FormatABCText_Tidy(Inserted);
    // The tidy turns @@5 back into "2,1", because note 3 is still the first symbol of measure 2.
    EXPECT_EQ(U8(Tidy), ".Voice\r51 2 | 3 4\r.Attachments\rText@2,1(0,-2.5) = AttachText1, x\r");
}

TEST_F(PageSectionsTidy, TidyRunsEveryStepInTurn) {
    // The score covers each tidy step: a run of blank lines after the title, comments in the
    // voice, a line to join, a return followed by text, and attachments that are either live (@@3)
    // or dead (@@99).
    const std::u16string Score =
        u".Title\rTitle = T\r\r\r\r\r.Voice\r// melody\r2/4\r1 2 | // bar\r\r3 4 $ 5\r\r\r"
        u".Attachments\rText@@3(0,-2.5) = AttachText1, x\rText@@99(0,-2.5) = AttachText1, y\r";
    BuildText(Score);
    EXPECT_TRUE(FormatABCText_VoiceHasComment(*FBuf));
    const std::string Tidy = U8(FormatABCText_Tidy(Score));
    // Counting from 1 with the meter as symbol 1, @@3 is note "2", the second item of measure 1,
    // hence "1,2". The comments disappear and @@99 is dropped.
    EXPECT_EQ(Tidy,
              ".Title\rTitle = T\r\r\r.Voice\r2/4 1 2 | 3 4 $\r5\r\r.Attachments\r"
              "Text@1,2(0,-2.5) = AttachText1, x\r");
    // Tidy text stays as it is.
    EXPECT_EQ(U8(FormatABCText_Tidy(FormatABCText_Tidy(Score))), Tidy);
    BuildText(FormatABCText_Tidy(Score));
    EXPECT_FALSE(FormatABCText_VoiceHasComment(*FBuf));
    TNuo4ABCTextReplaceItems Items;
    EXPECT_FALSE(FormatABCText_Tidy_Items(*FBuf, Items));
}

// A plain test without the fixture, since it works on strings only and builds no buffer.
TEST(PageSectionsTidyText, RunsOfBlankLinesShortenToTwo) {
    struct TCase {
        std::u16string Text, Expected;
    } Cases[] = {
        {u"a\r\r\r\r\r\rb", u"a\r\r\rb"},  // five blank lines become two
        {u"a\r \r\t\rb", u"a\r \r\t\rb"},
        {u"a\r\r\r\r", u"a\r\r"},  // the empty line after the last break counts
    };
    // Each text is rewritten by applying the items to its own copy. A line holding a space or a
    // tab does not count as blank, so the second case is left unchanged.
    for (const TCase& C : Cases) {
        TNuo4ABCTextReplaceItems Items;
        std::u16string T = C.Text;
        FormatABCText_RemoveContinueBlankLines(T, Items);
        ASSERT_TRUE(ApplyTextReplaceItems(T, Items));
        EXPECT_EQ(T, C.Expected);
    }
    // Identical texts yield an invalid item instead of an empty replacement.
    EXPECT_TRUE(FormatABCText_DiffItem(u"abc", u"abc").IsInvalid());
    const TrecNuo4ABCTextReplaceItem D = FormatABCText_DiffItem(u"a 1 2 b", u"a 1 b");
    // Only "2 " differs: it starts at offset 4 and has length 2, so deleting it turns "a 1 2 b"
    // into "a 1 b".
    EXPECT_EQ(D.TextRange, TKoRange(4, 2));
    EXPECT_EQ(D.NewText, u"");
}

}  // namespace nuo4::test
