// Key changes at a note, notes turned into percussion characters and the score moved to
// another key: the score text after each answer, and the refusals.
#include "edit/edit_apply.h"
#include "edit/edit_key_drum.h"
#include "edit_test_support.h"
#include "layout/simple_buffer.h"

using namespace nuo4;
using namespace nuo4::test;

namespace {

class KeyDrum : public EditTest {
  public:
    TNuo4SimpleBuffer& WithTitle(const std::u16string& AKeyAndMeters, const std::u16string& AVoice,
                                 const std::u16string& AAttachments = u"") {
        std::u16string T =
            u".Title\rKeyAndMeters = " + AKeyAndMeters + u"\r.Voice\r" + AVoice + u"\r";
        if (!AAttachments.empty()) T += u".Attachments\r" + AAttachments + u"\r";
        return BuildText(T);
    }
    std::string AppliedU8(const TNuo4ABCTextReplaceItems& AItems) const {
        std::string R = U8(Applied(AItems));
        for (char& C : R)
            if (C == '\r') C = '|';
        return R;
    }
};

TEST_F(KeyDrum, KeyChangeIsASpecialTextOnTheNoteWithItsRemark) {
    const struct {
        const char16_t* Title;
        int32_t Note;
        TNuo4Key17 Key;
        bool bRemark;
        int32_t Prev, Next;
        const char* Expected;  // the attachments; nullptr: refused
    } Cases[] = {
        {u"{1=C}", 2, 10, false, 0, 0,
         "Text@1,3(0.00,-2.50) = AttachText1, 转{1=G}, {}, [], $ff000000"},
        {u"{1=C}", 2, 10, true, 5, 1,
         "Text@1,3(0.00,-2.50) = AttachText1, 转{1=G}(前5=后1), {}, [], $ff000000"},
        {u"{1=bE}{3/4}", 0, 5, false, 0, 0, nullptr},  // bE sounds already
        {u"{1=bE}{3/4}", 0, 4, false, 0, 0, nullptr},  // #D is the same key
        {u"{1=C}", 1, 3, true, 8, 1, nullptr},         // no degree 8
        {u"{1=C}", 4, 3, false, 0, 0, nullptr},        // a bar line
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Note) + " " + std::to_string(C.Key));
        WithTitle(C.Title, u"1 2 3 4 | 5");
        TrecNuo4FormInfo_AddKeyChange Info;
        Info.NewKey = C.Key;
        Info.bIncludeNoteRemark = C.bRemark;
        Info.PrevNote = C.Prev;
        Info.NextNote = C.Next;
        TNuo4ABCTextReplaceItems Items;
        const bool bOk = CanAddKeyChange(*FBuf, C.Note, Info, Items);
        ASSERT_EQ(bOk, C.Expected != nullptr);
        if (!bOk) continue;
        EXPECT_EQ(Attachments(Items), C.Expected);
        // The key sounds from that note on.
        const std::u16string After = Applied(Items);
        BuildText(After);
        EXPECT_EQ(Nuo4KeyAtBasicIndex(*FBuf, C.Note), 7);
        EXPECT_EQ(Nuo4KeyAtBasicIndex(*FBuf, C.Note - 1), 0);
    }
}

TEST_F(KeyDrum, RemarkNamesTheDegreeTheOtherTonicSoundsOn) {
    const struct {
        int32_t Old;
        TNuo4Key17 New;
        int32_t Prev, Next;  // 0: no remark
    } Cases[] = {
        {0, 10, 5, 1},  // C to G: the old 5 is the new 1
        {0, 7, 4, 1},   // C to F
        {7, 0, 4, 1},   // G to C: the old 4
        {0, 5, 1, 6},   // C to bE: no degree of C, but C is the 6 of bE
        {0, 8, 0, 0},   // C to #F: neither
    };
    for (const auto& C : Cases) {
        int32_t P = 0, N = 0;
        EXPECT_EQ(Nuo4KeyChangeRemark(C.Old, C.New, P, N), C.Prev != 0) << C.Old << " " << C.New;
        if (C.Prev) {
            EXPECT_EQ(P, C.Prev);
            EXPECT_EQ(N, C.Next);
        }
    }
}

TEST_F(KeyDrum, SelectedNotesTakeTheCharactersInTurn) {
    const struct {
        const char16_t* Voice;
        int32_t First, Last;
        const char16_t* Chars;
        const char16_t* Expected;  // nullptr: refused
    } Cases[] = {
        // Rests and bar lines keep, chords become one drum, durations stay.
        {u"1 0 [135]_ | 5-", 0, 4, u"\u4ED3\u624D", u"X\u4ED3 0 X\u624D_ | X\u4ED3-"},
        {u"1 2", 0, 1, u"", u"x x"},
        // A music-font character is drawn from the music font.
        {u"1", 0, 0, u"\uE101", u"x\uE101"},
        {u"X\u4ED3 0", 0, 1, u"\u4ED3", nullptr},  // nothing changes
        {u"0 | 0", 0, 2, u"\u4ED3", nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(U8(C.Voice));
        BuildText(std::u16string(u".Voice\r") + C.Voice + u"\r");
        Select(C.First, C.Last);
        TrecNuo4EditResult R;
        ASSERT_EQ(CanChangeNoteToDrum_Selection(*FBuf, C.Chars, R), C.Expected != nullptr);
        if (C.Expected) {
            EXPECT_EQ(Voice(R.Items), U8(C.Expected));
        }
    }
    // Without a selection there is nothing to convert.
    BuildText(u".Voice\r1 2\r");
    Caret(0, true);
    TrecNuo4EditResult R;
    EXPECT_FALSE(CanChangeNoteToDrum_Selection(*FBuf, u"\u4ED3", R));
}

TEST_F(KeyDrum, KeyTranspositionMovesTitleAndKeyChangesKeepingMeters) {
    const std::u16string Change =
        u"Text@1,3(0.00,-2.50) = AttachText1, \u8F6C{1=G}(\u524D5=\u540E1), {}, [], $ff000000";
    const struct {
        const char16_t* Title;
        bool bChange;  // a key change to G on the fourth note
        int32_t Offset;
        const char* KeyLine;  // nullptr: refused
        int32_t Key, KeyAtChange;
    } Cases[] = {
        {u"{1=C}{3/4}", false, 2, "KeyAndMeters = {1=D}{3/4}", 2, 2},
        // The combined group keeps its meters.
        {u"{1=F,3/4}", false, -5, "KeyAndMeters = {1=C,3/4}", 0, 0},
        // An unbraced key becomes a group of its own, the meters another.
        {u"1=D 3/4", false, 1, "KeyAndMeters = {1=bE}{3/4}", 3, 3},
        {u"", false, 7, "KeyAndMeters = {1=G}", 7, 7},
        {u"{1=C}", true, 2, "KeyAndMeters = {1=D}", 2, 9},
        {u"{1=C}", false, 12, nullptr, 0, 0},
        {u"{1=C}", false, 0, nullptr, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(U8(C.Title) + " " + std::to_string(C.Offset));
        WithTitle(C.Title, u"1 2 3 4 | 5", C.bChange ? Change : u"");
        TrecNuo4FormInfo_Transpose Info;
        Info.Offset = C.Offset;
        TrecNuo4EditResult R;
        ASSERT_EQ(CanTransposeScore(*FBuf, Info, R), C.KeyLine != nullptr);
        if (!C.KeyLine) continue;
        const std::string After = AppliedU8(R.Items);
        EXPECT_NE(After.find(std::string("|") + C.KeyLine + "|"), std::string::npos) << After;
        // The voice never changes, and the remark of a key change stays true.
        EXPECT_NE(After.find("|.Voice|1 2 3 4 | 5|"), std::string::npos) << After;
        if (C.bChange) {
            EXPECT_EQ(Attachments(R.Items),
                      "Text@1,3(0.00,-2.50) = AttachText1, 转{1=A}(前5=后1), {}, [], $ff000000");
        }
        BuildText(Applied(R.Items));
        EXPECT_EQ(Nuo4KeyAtBasicIndex(*FBuf, 0), C.Key);
        EXPECT_EQ(Nuo4KeyAtBasicIndex(*FBuf, 3), C.KeyAtChange);
    }
}

}  // namespace
