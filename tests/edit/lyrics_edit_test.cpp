// Lyrics requests: verses added, rewritten, deleted and broken; single lyrics changed, deleted,
// merged and moved; the highlight stepped between lyrics. Each case checks the lyrics section
// after applying the answer and, where the request moves it, the new highlight.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/edit_lyrics.h"
#include "edit_test_support.h"
#include "layout/buffer_lyrics.h"
#include "render/symbol.h"

namespace nuo4::test {
namespace {

// Fixture for lyrics requests: each helper works on the fixture's buffer FBuf, which every Score,
// Build or Rebuild call replaces with a newly built score.
class LyricsEdit : public EditTest {
  public:
    // Sections are separated by '\r'. The voice comes first, then the lyrics section, so attach
    // indices of lyrics follow the order of the verse lines in AWords.
    TNuo4SimpleBuffer& Score(const std::u16string& AVoice, const std::u16string& AWords) {
        return BuildText(u".Voice\r" + AVoice + u"\r.Words\r" + AWords + u"\r");
    }
    // The text after the lyrics section's header, without the final line break.
    std::u16string Words(const TNuo4ABCTextReplaceItems& AItems) const {
        // The answer is applied to the current text and not to FBuf, so the buffer itself is left
        // unchanged.
        std::u16string T = Applied(AItems);
        const size_t S = T.find(u".Words\r");
        // This marker string equals no expected text, so a lost section shows up as a failed
        // comparison rather than a crash.
        if (S == std::u16string::npos) return u"(no section)";
        // 7 is the length of ".Words\r" (six characters and the line break), so the result starts
        // at the first verse line.
        T = T.substr(S + 7);
        while (!T.empty() && T.back() == u'\r') T.pop_back();
        // With trailing breaks trimmed, expected strings end at their last lyric, e.g. "W1@1,1:\r我
        // 们 好 的".
        return T;
    }
    void HighlightLyric(int32_t A) {
        // The _Highlight requests read the lyric to act on from this field, so it is set after
        // Score has built the score.
        FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Attach(A);
    }
    // Rebuilds from the applied text.
    TNuo4SimpleBuffer& Rebuild(const TNuo4ABCTextReplaceItems& AItems) {
        // Later queries such as Owners or Attach_GetSymbol then see the edited score.
        return BuildText(Applied(AItems));
    }
    // The owners of the lyrics of verse AVerse, in order.
    std::vector<int32_t> Owners(int32_t AVerse) const {
        std::vector<int32_t> R;
        // The loop has no bound of its own and ends at the first K for which Lyrics_GetAttachIndex
        // gives a negative index.
        for (int32_t K = 0;; ++K) {
            const int32_t A = Lyrics_GetAttachIndex(*FBuf, AVerse, K);
            if (A < 0) return R;
            // Maps the lyric's attach index to the basic index of the note that owns it, e.g. {1,
            // 2} for two lyrics written under notes 1 and 2.
            R.push_back(FBuf->Attach_GetBasicIndex(A));
        }
    }
};

// Basic indices 0..3 are the first measure, 4 is the bar line and 5..8 the second measure. So note
// 5 is written "@2,1" and note 6 "@2,2" in a verse prefix.
const std::u16string Voice4 = u"1 2 3 4 | 5 6 5 3";
// One verse line whose prefix puts it at measure 1, note 1, with four space-separated lyrics under
// notes 0..3.
const std::u16string Verse4 = u"W1@1,1:\r我 们 好 的";

TEST_F(LyricsEdit, VersesAreAddedRewrittenDeletedAndBroken) {
    struct Case {
        const char* Name;
        std::u16string Words;
        std::function<bool(const TNuo4SimpleBuffer&, TNuo4ABCTextReplaceItems&)> Request;
        std::u16string Expected;  // empty: refused
    };
    // Builds the verse request: lyric text, verse number and whether skip markers are computed
    // from the melody.
    auto Info = [](std::u16string AText, int32_t ANumber, bool bAuto) {
        TrecNuo4LyricVerseInfo I;
        I.ABCText_Lyrics = std::move(AText);
        I.VertInfo.VerseNumber = ANumber;
        I.bAutoRightLocate = bAuto;
        return I;
    };
    const std::vector<Case> Cases = {
        {"add at a note of the second measure", Verse4,
         [&](const auto& B, auto& I) {
             // Spaces typed between the lyrics are not written, so "春 天" becomes "春天".
             return CanAddLyricsVerse(B, 5, Info(u"春 天", 1, false), I);
         },
         Verse4 + u"\rW2@2,1:\r春天"},
        {"add keeps the lines of the dialog text", Verse4,
         [&](const auto& B, auto& I) {
             // Blank lines and spaces around lyrics are dropped, but the break between the two
             // non-empty lines stays, and note 6 gives "@2,2".
             return CanAddLyricsVerse(B, 6, Info(u"\r  \r 春 天 \r  来了\r", 1, false), I);
         },
         Verse4 + u"\rW2@2,2:\r春天\r来了"},
        {"add at a bar line is refused", Verse4,
         [&](const auto& B, auto& I) { return CanAddLyricsVerse(B, 4, Info(u"春", 1, false), I); },
         u""},
        {"add without a lyric is refused", Verse4,
         [&](const auto& B, auto& I) {
             // Text of only spaces and line breaks holds no lyric, so the request is refused.
             return CanAddLyricsVerse(B, 0, Info(u" \r ", 1, false), I);
         },
         u""},
        {"change keeps the prefix", u"W2(True)@1,2:\r我 们 好 的",
         [&](const auto& B, auto& I) {
             // The existing verse info is read first, so the "(True)" prefix and position are
             // kept. Only the text is replaced, with its skip marker "/" kept.
             TrecNuo4LyricVerseInfo VI;
             EXPECT_TRUE(Lyrics_GetVerseInfo(B, 0, VI));
             VI.ABCText_Lyrics = u"春 天/ 来";
             return CanEditLyricVerse_Change(B, 0, VI, I);
         },
         u"W2(True)@1,2:\r春天/来"},
        {"delete takes the verse's lines", Verse4 + u"\rW2@1,1:\r春 天",
         [&](const auto& B, auto& I) { return CanDeleteLyricsVerse(B, 0, I); }, u"W2@1,1:\r春 天"},
        {"break before the third lyric", Verse4,
         [&](const auto& B, auto& I) { return CanBreakLyricVerse(B, 0, 2, I); },
         u"W1@1,1:\r我 们\rW1@1,3: 好 的"},
        {"break drops the verse index", u"W1(True)@1,1:\r我 们 好 的",
         [&](const auto& B, auto& I) { return CanBreakLyricVerse(B, 0, 1, I); },
         u"W1(True)@1,1:\r我\rW1@1,2: 们 好 的"},
        {"break of a line's first lyric needs no line break", u"W1@1,1:\r我 们\r好 的",
         [&](const auto& B, auto& I) { return CanBreakLyricVerse(B, 0, 2, I); },
         u"W1@1,1:\r我 们\rW1@1,3: 好 的"},
        {"break at 0 is refused", Verse4,
         [&](const auto& B, auto& I) { return CanBreakLyricVerse(B, 0, 0, I); }, u""},
        {"break at the lyric count is refused", Verse4,
         [&](const auto& B, auto& I) { return CanBreakLyricVerse(B, 0, 4, I); }, u""},
        {"break past the lyric count is refused", Verse4,
         [&](const auto& B, auto& I) { return CanBreakLyricVerse(B, 0, 5, I); }, u""},
        {"verse moved to a note", Verse4,
         [&](const auto& B, auto& I) { return Lyrics_CanMoveVerse_FromNoteIndex(B, 0, 6, I); },
         u"W1@2,2:\r我 们 好 的"},
        {"verse moved by notes across the bar line", Verse4,
         [&](const auto& B, auto& I) { return Lyrics_CanMoveVerse_FromNoteOffset(B, 0, 5, I); },
         u"W1@2,2:\r我 们 好 的"},
        {"a verse without a prefix gets one", u"我 们 好 的",
         [&](const auto& B, auto& I) { return Lyrics_CanMoveVerse_FromNoteOffset(B, 0, 1, I); },
         u"W1@1,2: 我 们 好 的"},
        {"verse moved before the first note is refused", Verse4,
         [&](const auto& B, auto& I) { return Lyrics_CanMoveVerse_FromNoteOffset(B, 0, -1, I); },
         u""},
    };
    // Every case builds its own score, so no case sees the edits of another.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TNuo4SimpleBuffer& B = Score(Voice4, C.Words);
        TNuo4ABCTextReplaceItems Items;
        // The request fills Items with the text replacements; nothing is applied to FBuf here.
        const bool Ok = C.Request(B, Items);
        // An empty Expected stands for a refusal, so the result and the expectation must agree
        // before the text is compared.
        EXPECT_EQ(Ok, !C.Expected.empty());
        if (Ok) {
            EXPECT_EQ(Words(Items), C.Expected);
        }
        if (!Ok) {
            // Items starts empty in each case, so a refused request must not have added any
            // replacement.
            EXPECT_TRUE(Items.empty());
        }
    }
}

// The score has no lyrics section, so the answer must create the section header as well as the
// verse.
TEST_F(LyricsEdit, AddingToAScoreWithoutLyricsWritesTheSection) {
    Build("1 2 3");
    TrecNuo4LyricVerseInfo Info;
    Info.ABCText_Lyrics = u"我 们";
    TNuo4ABCTextReplaceItems Items;
    ASSERT_TRUE(CanAddLyricsVerse(*FBuf, 1, Info, Items));
    // Adding at note 1 gives the prefix "@1,2", and the typed space between lyrics is dropped.
    EXPECT_EQ(Words(Items), u"W1@1,2:\r我们");
    Rebuild(Items);
    // After rebuilding, the two lyrics land under notes 1 and 2.
    EXPECT_EQ(Owners(0), (std::vector<int32_t>{1, 2}));
}

// Skip markers recomputed from the melody: a slur takes one lyric, rests take none, a tuplet's
// notes take one each; the markers, read back by the layout, put each lyric where the rule
// says.
TEST_F(LyricsEdit, RecomputedSkipMarkersResolveBackToTheRule) {
    const std::u16string Voice = u"(1 2 3) 0 4 | {(3}5_ 6_ 5_) 3 0 0 2";
    Score(Voice, Verse4);
    std::vector<int32_t> Rule{0};
    // Starting at note 0, each step asks for the next note that takes a lyric, until there are
    // positions for all seven lyrics.
    while (Rule.size() < 7) {
        const TrecNuo4NextLyricPos N = FindNextLyricPos(*FBuf, Rule.back());
        ASSERT_TRUE(N.IsValid());
        Rule.push_back(N.BasicIndex);
    }
    EXPECT_EQ(Rule, (std::vector<int32_t>{0, 4, 6, 7, 8, 9, 12}));
    TrecNuo4LyricVerseInfo Info;
    Info.ABCText_Lyrics = u"啊 呀 哦 噢 喔 嗯 唉";
    Info.VertInfo.VerseNumber = 1;
    Info.bAutoRightLocate = true;
    TNuo4ABCTextReplaceItems Items;
    // bAutoRightLocate asks for skip markers computed from the rule above, starting at note 0.
    ASSERT_TRUE(CanAddLyricsVerse(*FBuf, 0, Info, Items));
    // Each '/' skips one basic index that is not a bar line. Between 0 and 4 there are indices 1,
    // 2 and 3, giving "///"; 4 to 6 crosses only the bar line, giving none; between 9 and 12 there
    // are 10 and 11, giving "//".
    EXPECT_EQ(Words(Items), Verse4 + u"\rW2@1,1:\r啊///呀哦噢喔嗯//唉");
    Rebuild(Items);
    // The layout reading those markers back must reach the same owners as FindNextLyricPos.
    EXPECT_EQ(Owners(1), Rule);

    // A rewritten verse is recomputed from its own first note.
    TrecNuo4LyricVerseInfo Again;
    // Verse 1 is the verse just added, since the buffer was rebuilt from the applied text.
    ASSERT_TRUE(Lyrics_GetVerseInfo(*FBuf, 1, Again));
    Again.ABCText_Lyrics = u"啊 呀 哦";
    Again.bAutoRightLocate = true;
    ASSERT_TRUE(CanEditLyricVerse_Change(*FBuf, 1, Again, Items));
    // Three lyrics from note 0 go to notes 0, 4 and 6, so only the first gap needs markers.
    EXPECT_EQ(Words(Items), Verse4 + u"\rW2@1,1:\r啊///呀哦");
}

TEST_F(LyricsEdit, BreakingALockedVerseKeepsItsLyricLine) {
    // The first verse has a prefix with three values, the second none; only the first verse is
    // broken.
    Score(Voice4, u"W1(True,True,3.0)@1,1:\r我 们 好 的\rW2@1,1:\r春 天 来 了");
    TNuo4ABCTextReplaceItems Items;
    ASSERT_TRUE(CanBreakLyricVerse(*FBuf, 0, 2, Items));
    // The new second part keeps the later two prefix values and writes the first as False.
    EXPECT_EQ(
        Words(Items),
        u"W1(True,True,3.0)@1,1:\r我 们\rW1(False,True,3.0)@1,3: 好 的\rW2@1,1:\r春 天 来 了");
    // The vertical position of verse 0's first lyric is read before Rebuild replaces the buffer.
    const double Y = FBuf->Attach_GetSymbol(0)->AttachInfo().AttachPos.y();
    Rebuild(Items);
    // After the break the second part is verse 1, owning notes 2 and 3.
    EXPECT_EQ(Owners(1), (std::vector<int32_t>{2, 3}));
    // Both lyrics of the new part must sit at the height the original verse had, so the break does
    // not move them vertically.
    for (int32_t K = 0; K < 2; ++K)
        EXPECT_DOUBLE_EQ(
            FBuf->Attach_GetSymbol(Lyrics_GetAttachIndex(*FBuf, 1, K))->AttachInfo().AttachPos.y(),
            Y);
}

TEST_F(LyricsEdit, SingleLyricRequestsWithTheHighlight) {
    struct Case {
        const char* Name;
        std::u16string Voice, Words;
        int32_t Highlight;  // attach index of a lyric
        std::function<bool(const TNuo4SimpleBuffer&, TrecNuo4EditResult&)> Request;
        std::u16string Expected;  // empty: refused
        TrecNuo4Highlight NewHighlight;
    };
    using H = TrecNuo4Highlight;
    // In the merges, the number of extension underscores after each lyric of the group follows the
    // duration of the note before the highlighted lyric. A quarter gives one, a dotted eighth two
    // and a sixteenth three, and the highlight moves to the group.
    const std::vector<Case> Cases = {
        {"delete the second lyric: the third takes its index", Voice4, Verse4, 1,
         [](const auto& B, auto& R) { return CanDeleteLyric_Highlight(B, R); },
         u"W1@1,1:\r我 好 的", H::Attach(1)},
        {"delete the last lyric: the one before", Voice4, Verse4, 3,
         [](const auto& B, auto& R) { return CanDeleteLyric_Highlight(B, R); },
         u"W1@1,1:\r我 们 好 ", H::Attach(2)},
        {"delete between lyrics written together", Voice4, u"W1@1,1:\r我们好的", 1,
         [](const auto& B, auto& R) { return CanDeleteLyric_Highlight(B, R); }, u"W1@1,1:\r我 好的",
         H::Attach(1)},
        {"merge after a quarter: one extension line", Voice4, Verse4, 1,
         [](const auto& B, auto& R) { return Lyrics_CanMergeLyric_Highlight(B, R); },
         u"W1@1,1:\r{我_们_} 好 的", H::Attach(0)},
        {"merge after a dotted 8th: two extension lines", u"1 2_. 3_ 4", Verse4, 2,
         [](const auto& B, auto& R) { return Lyrics_CanMergeLyric_Highlight(B, R); },
         u"W1@1,1:\r我 {们__好__} 的", H::Attach(1)},
        {"merge after a 16th: three extension lines", u"1 2__ 3 4", Verse4, 2,
         [](const auto& B, auto& R) { return Lyrics_CanMergeLyric_Highlight(B, R); },
         u"W1@1,1:\r我 {们___好___} 的", H::Attach(1)},
        {"merge of words keeps the space before the next", Voice4, u"W1@1,1:\rhel- lo world", 1,
         [](const auto& B, auto& R) { return Lyrics_CanMergeLyric_Highlight(B, R); },
         u"W1@1,1:\r{[h_e_l_]-_l_o_} world", H::Attach(0)},
        {"merge the first lyric is refused", Voice4, Verse4, 0,
         [](const auto& B, auto& R) { return Lyrics_CanMergeLyric_Highlight(B, R); }, u"", H()},
        {"change to punctuation that would join the lyric before", Voice4, u"W1@1,1:\r我们好的", 1,
         [](const auto& B, auto& R) { return CanChangePureLyric_Highlight(B, u"，", R); },
         u"W1@1,1:\r我{，}好的", H::Attach(1)},
        {"change to a lyric with a postfix", Voice4, Verse4, 1,
         [](const auto& B, auto& R) { return CanChangePureLyric_Highlight(B, u"你，", R); },
         u"W1@1,1:\r我 你， 好 的", H::Attach(1)},
        {"move a later lyric right: a marker before it", Voice4, Verse4, 2,
         [](const auto& B, auto& R) { return Lyrics_CanMoveLyrics_Highlight(B, 1, R); },
         u"W1@1,1:\r我 们/ 好 的", H::Attach(2)},
        {"move a later lyric left: the marker shrinks", Voice4, u"W1@1,1:\r我 们// 好 的", 2,
         [](const auto& B, auto& R) { return Lyrics_CanMoveLyrics_Highlight(B, -1, R); },
         u"W1@1,1:\r我 们/ 好 的", H::Attach(2)},
        {"move left past the lyric before is refused", Voice4, Verse4, 2,
         [](const auto& B, auto& R) { return Lyrics_CanMoveLyrics_Highlight(B, -1, R); }, u"", H()},
        {"move the first lyric: the prefix moves", Voice4, Verse4, 0,
         [](const auto& B, auto& R) { return Lyrics_CanMoveLyrics_Highlight(B, 2, R); },
         u"W1@1,3:\r我 们 好 的", H::Attach(0)},
        {"break before the highlighted lyric", Voice4, Verse4, 3,
         [](const auto& B, auto& R) { return CanBreakLyricVerse_Highlight(B, R); },
         u"W1@1,1:\r我 们 好\rW1@1,4: 的", H::Attach(3)},
        {"rewrite the verse: the highlight stays in it", Voice4, Verse4, 3,
         [](const auto& B, auto& R) { return CanEditLyricVerse_Highlight(B, u"春 天", R); },
         u"W1@1,1:\r春天", H::Attach(1)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Score(C.Voice, C.Words);
        HighlightLyric(C.Highlight);
        TrecNuo4EditResult R;
        // The request reads the highlighted lyric from the buffer and writes items, acceptance,
        // refusal text and new highlight into R.
        const bool Ok = C.Request(*FBuf, R);
        EXPECT_EQ(Ok, !C.Expected.empty()) << R.Refusal;
        // bAccepted must agree with the returned value in both cases.
        EXPECT_EQ(R.bAccepted, Ok);
        if (!Ok) {
            EXPECT_TRUE(R.Items.empty());
            // A refusal must carry a reason, and that reason is also printed when the first check
            // fails.
            EXPECT_FALSE(R.Refusal.empty());
            continue;
        }
        EXPECT_EQ(Words(R.Items), C.Expected);
        // Each accepted single-lyric request also sets a new highlight, which must name the lyric
        // that the expected text places at that index.
        EXPECT_TRUE(R.bWithHighlight);
        EXPECT_EQ(R.NewHighlight, C.NewHighlight);
    }
}

// A changed lyric reads back as typed and leaves its neighbours as they were, whatever it
// stands between: words that would join, punctuation that would be taken in, markers.
TEST_F(LyricsEdit, AChangedLyricReadsBackAndLeavesItsNeighbours) {
    struct Case {
        std::u16string Lyrics;
        int32_t Lyric;
        std::u16string Typed, Expected;
    };
    // Between words the spaces stay; in unspaced text "a" is written straight in. Punctuation that
    // would attach to the lyric before is wrapped in braces, as in "我{，}好的".
    const std::vector<Case> Cases = {
        {u"hello world again", 1, u"big", u"hello big again"},
        {u"hello world again", 1, u"你", u"hello 你 again"},
        {u"hello world again", 0, u"，", u"， world again"},
        {u"我们好的", 2, u"a", u"我们a的"},
        {u"我们好的", 1, u"，", u"我{，}好的"},
        {u"我们/好的", 1, u"hi", u"我hi/好的"},
        {u"我 们 好 的", 2, u"（他）", u"我 们 （他） 的"},
        {u"我 们 好 的", 2, u"{我_}", u"我 们 {我_} 的"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(U8(C.Lyrics) + " / " + U8(C.Typed));
        Score(Voice4, u"W1@1,1:\r" + C.Lyrics);
        // The parsed data of every lyric before the change, taken from the layout's verse 0.
        std::vector<TrecNuo4SymbolPureLyricData> Want;
        for (const auto& L : LyricsEdit_Verse(*FBuf, 0)->LyricsArray) Want.push_back(L.Text.Data);
        HighlightLyric(C.Lyric);
        TrecNuo4EditResult R;
        ASSERT_TRUE(CanChangePureLyric_Highlight(*FBuf, C.Typed, R)) << R.Refusal;
        EXPECT_EQ(Words(R.Items), u"W1@1,1:\r" + C.Expected);
        TrecNuo4ABCParseInfo_PureLyric Typed;
        int32_t End;
        // The typed text is parsed over its whole length, giving what the changed lyric itself
        // must read back as.
        ASSERT_TRUE(ReadPureLyric(C.Typed, TKoRange(0, int32_t(C.Typed.size())), Typed, End));
        Want[C.Lyric] = Typed.Data;
        Rebuild(R.Items);
        const auto& Got = LyricsEdit_Verse(*FBuf, 0)->LyricsArray;
        // A change that joined or split lyrics would change the count, so the count is checked
        // before comparing each lyric.
        ASSERT_EQ(Got.size(), Want.size());
        for (size_t K = 0; K < Got.size(); ++K) {
            // A word keeps the space that separates it from the next lyric.
            std::u16string G = Got[K].Text.Data.Text, W = Want[K].Text;
            while (!G.empty() && G.back() == u' ') G.pop_back();
            while (!W.empty() && W.back() == u' ') W.pop_back();
            // The text is compared with trailing spaces trimmed, because a word keeps the space
            // that separates it from the next lyric.
            EXPECT_EQ(G, W) << K;
            // The start of the centred part must match too, so braces or punctuation do not shift
            // where the lyric is centred.
            EXPECT_EQ(Got[K].Text.Data.TextCenteredRange.StartIndex,
                      Want[K].TextCenteredRange.StartIndex)
                << K;
        }
    }
}

TEST_F(LyricsEdit, SkipMarkersAreWrittenAfterTheLyric) {
    struct Case {
        std::u16string Words;
        int32_t Lyric, Bars, Notes;
        std::u16string Expected;  // empty: refused
    };
    // Two notes are written "//" and one bar line "|". An existing " /" is replaced. A zero
    // location removes a marker, and is refused where there is none to remove, since nothing would
    // change.
    const std::vector<Case> Cases = {
        {Verse4, 1, 0, 2, u"W1@1,1:\r我 们// 好 的"},
        {Verse4, 1, 1, 0, u"W1@1,1:\r我 们| 好 的"},
        {u"W1@1,1:\r我 们 / 好 的", 1, 0, 2, u"W1@1,1:\r我 们// 好 的"},
        {u"W1@1,1:\r我 们 / 好 的", 1, 0, 0, u"W1@1,1:\r我 们  好 的"},
        {Verse4, 1, 0, 0, u""},
    };
    for (const Case& C : Cases) {
        Score(Voice4, C.Words);
        TrecNuo4HorzLocation L;
        // The location to write after lyric C.Lyric: C.Notes notes to skip, then the bar-line
        // count set on the next line.
        L.InitializeToSkipNoteCount(C.Notes);
        L.RelLocate_BarlineAndNote_BarlinesCount = C.Bars;
        TNuo4ABCTextReplaceItems Items;
        const bool Ok = Lyrics_CanChangeLyricRightLocation(*FBuf, C.Lyric, L, Items);
        EXPECT_EQ(Ok, !C.Expected.empty());
        if (Ok) {
            EXPECT_EQ(Words(Items), C.Expected);
        }
    }
}

TEST_F(LyricsEdit, MovingLyricsOfSeveralVerses) {
    const std::u16string Words = u"W1@1,1:\r我 们\rW1@2,1:\r好 的\rW2@1,2:\r春 天";
    // Verse 0 and verse 1 share the number 1 on two lines; verse 2 starts at note 2.
    Score(Voice4, Words);
    TNuo4ABCTextReplaceItems Items;
    // The verse's own first lyric, and the later verse of the same number with it.
    ASSERT_TRUE(Lyrics_CanMoveLyrics_All_FromLyric(*FBuf, 0, 1, true, Items));
    // Moving by one note shifts both "W1" prefixes from note 1 to note 2.
    EXPECT_EQ(this->Words(Items), u"W1@1,2:\r我 们\rW1@2,2:\r好 的\rW2@1,2:\r春 天");
    // With false only verse 0 moves; the later line of the same number keeps "@2,1".
    ASSERT_TRUE(Lyrics_CanMoveLyrics_All_FromLyric(*FBuf, 0, 1, false, Items));
    EXPECT_EQ(this->Words(Items), u"W1@1,2:\r我 们\rW1@2,1:\r好 的\rW2@1,2:\r春 天");
    // From note 1: verse 0's second lyric, the first lyrics of verses 1 and 2.
    ASSERT_TRUE(Lyrics_CanMoveLyrics_All_FromNote(*FBuf, 1, 1, Items));
    // Verse 0's lyric at note 1 is not a verse's first lyric, so it gets a skip marker; the other
    // lines move their prefixes instead.
    EXPECT_EQ(this->Words(Items), u"W1@1,1:\r我/ 们\rW1@2,2:\r好 的\rW2@1,3:\r春 天");
    // Removes the lyric of verse 2 that sits at note 1, leaving "天" in that line, whose prefix is
    // unchanged.
    ASSERT_TRUE(CanDeleteLyric_FromNote(*FBuf, 1, 2, Items));
    EXPECT_EQ(this->Words(Items), u"W1@1,1:\r我 们\rW1@2,1:\r好 的\rW2@1,2:\r天");
}

TEST_F(LyricsEdit, TheHighlightStepsBetweenLyrics) {
    // Verse 0 on line 1 under notes 0..3, verse 1 on line 2 under notes 1..2.
    Score(Voice4, u"W1@1,1:\r我 们 好 的\rW2@1,2:\r春 天");
    struct Case {
        int32_t From;
        TNuo4MoveDirection Dir;
        int32_t To;  // -1: refused
    };
    // Verse 0 holds attach indices 0..3 under notes 0..3, verse 1 holds 4 and 5 under notes 1 and
    // 2. Down from 3 finds 5, the lyric of the line below nearest to note 3. Moves past the first
    // or last lyric, or above the first line or below the last, are refused.
    const std::vector<Case> Cases = {
        {1, mdLeft, 0},   {1, mdRight, 2}, {3, mdRight, -1}, {0, mdLeft, -1}, {2, mdDocStart, 0},
        {1, mdDocEnd, 3}, {1, mdDown, 4},  {2, mdDown, 5},   {3, mdDown, 5},  {5, mdUp, 2},
        {4, mdUp, 1},     {0, mdUp, -1},   {4, mdDown, -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.From) + " " + EnumName(C.Dir));
        HighlightLyric(C.From);
        TrecNuo4EditResult R;
        const bool Ok = CanSelectLyricToEdit_Highlight(*FBuf, C.Dir, R);
        EXPECT_EQ(Ok, C.To >= 0);
        if (Ok) {
            EXPECT_EQ(R.NewHighlight, TrecNuo4Highlight::Attach(C.To));
        }
    }
}

TEST_F(LyricsEdit, CaretAndHighlightAddAVerseOnTheNextFreeLine) {
    Score(Voice4, Verse4);
    Caret(1, true);
    TrecNuo4EditResult R;
    ASSERT_TRUE(CanAddLyricsVerse_Caret(*FBuf, u"春 天 来", R));
    EXPECT_EQ(Words(R.Items), Verse4 + u"\rW2@1,2:\r春天来");
    EXPECT_TRUE(R.bWithSelection);
    // Basic index 4 is the bar line, where no verse can start.
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(4);
    EXPECT_FALSE(CanAddLyricsVerse_Highlight(*FBuf, u"春", R));
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(5);
    ASSERT_TRUE(CanAddLyricsVerse_Highlight(*FBuf, u"春", R));
    EXPECT_EQ(Words(R.Items), Verse4 + u"\rW1@2,1:\r春");
    // After the four lyrics of the first verse.
    EXPECT_EQ(R.NewHighlight, TrecNuo4Highlight::Attach(4));
}

TEST_F(LyricsEdit, DoubleClickBelowALineOffersItsNearestNote) {
    Build("1 2 3 4 | 5 6 5 3");
    const TNuo4Symbol* Note = FBuf->Basic_GetSymbol(2);
    const TGPRectF Box = Note->BlackBoxWithPos();
    const int32_t Page = 0;
    // The point is a little to the right of note 2 and 12 units below its black box, which offers
    // note 2.
    EXPECT_EQ(GetBasicIndexForAddLyricVerseByDblClick(
                  *FBuf, TGPPointF(Note->Pos().x() + 0.2, Box.bottom() + 12), Page),
              2);
    // On the note itself no verse is offered.
    EXPECT_EQ(GetBasicIndexForAddLyricVerseByDblClick(*FBuf, Box.center(), Page), -1);
}

}  // namespace
}  // namespace nuo4::test
