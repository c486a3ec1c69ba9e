// Lyrics with the standard clipboard: a paste writes the copied lyrics into the verse of their
// number at the caret (or as a verse of their own), a cut takes them out, and every skip marker
// or verse start after the edited place stays on its note.
#include <string>

#include "edit/edit_clipboard.h"
#include "edit/edit_lyrics.h"
#include "edit_test_support.h"

using namespace nuo4;
using namespace nuo4::test;

namespace {

class ClipBoardLyrics : public EditTest {
  public:
    void Score(const std::string& AVoice, const std::string& AWords) {
        std::u16string T = u".Voice\r" + FromU8(AVoice) + u"\r";
        if (!AWords.empty()) T += u".Words\r" + FromU8(AWords) + u"\r";
        BuildText(T);
    }
    // The lines after the lyrics header, joined with "|".
    std::string Words(const TNuo4ABCTextReplaceItems& AItems) const {
        const std::u16string T = Applied(AItems);
        const size_t S = T.find(u".Words\r");
        if (S == std::u16string::npos) return "(none)";
        std::string R = U8(T.substr(S + 7));
        while (!R.empty() && R.back() == '\r') R.pop_back();
        for (char& C : R)
            if (C == '\r') C = '|';
        return R;
    }
    // Per verse, the lyric texts and their notes after rebuilding from AItems.
    std::string Placed(const TNuo4ABCTextReplaceItems& AItems) {
        BuildText(Applied(AItems));
        std::string R;
        const int32_t N = int32_t(FABC->Section_Lyrics.VerseBuffer.size());
        for (int32_t V = 0; V < N; ++V) {
            if (V > 0) R += " | ";
            for (int32_t K = 0;; ++K) {
                const int32_t A = Lyrics_GetAttachIndex(*FBuf, V, K);
                if (A < 0) break;
                const auto* L = LyricsEdit_Lyric(*FBuf, V, K);
                std::string T = U8(L->Text.Data.Text);
                while (!T.empty() && T.back() == ' ') T.pop_back();
                R += (K ? " " : "") + T + "@" + std::to_string(FBuf->Attach_GetBasicIndex(A));
            }
        }
        return R;
    }
};

const char* const kVoice = "1 2 3 4 | 5 6 5 3";
const char* const kVerse = "W1@1,1:|我 们 好 的 你 他 她 它";

std::string Lines(std::string S) {
    for (char& C : S)
        if (C == '|') C = '\r';
    return S;
}

}  // namespace

TEST_F(ClipBoardLyrics, PasteWritesTheLyricsIntoTheVerseOfTheirNumberAtTheCaret) {
    struct TCase {
        const char* Name;
        const char* Words;  // the score pasted into (its voice is kVoice)
        int32_t Caret;      // at the right of this symbol
        const char* After;
        const char* Placed;
    } Cases[] = {
        {"inside the verse", kVerse, 3, "W1@1,1:|我 们 好 的 们 好 你 他 她 它",
         "我@0 们@1 好@2 的@3 们@4 好@5 你@7 他@8 她@9 它@10"},
        // A marker over the caret counts the pasted notes; so do the pasted lyrics' own.
        {"a marker over the caret", "W1@1,1:|我 们// 她 它", 1, "W1@1,1:|我 们 们 好// 她 它",
         "我@0 们@1 们@2 好@3 她@7 它@8"},
        // A verse of another number passes over the pasted notes.
        {"another verse number", "W2@1,1:|a b c d e", 2, "W2@1,1:|a b c// d e|W1@@4: 们 好",
         "a@0 b@1 c@2 d@5 e@7 | 们@3 好@4"},
        // A verse that ends before the caret with no note left for a lyric goes on.
        {"at the verse's end", "W1@1,1:|我 们", 1, "W1@1,1:|我 们 们 好", "我@0 们@1 们@2 好@3"},
        // With a note left for its next lyric, it does not: the lyrics make a verse of their own.
        {"a note left without a lyric", "W1@1,1:|我", 1, "W1@1,1:|我|W1@@3: 们 好",
         "我@0 | 们@2 好@3"},
        // A verse beginning on the first note after the caret takes them in front.
        {"before the verse", "W1@1,3:|x y", 1, "W1@@3:|们 好 x y", "们@2 好@3 x@4 y@5"},
        // A later verse of another number keeps its first note.
        {"a later verse moves along", "W2@2,1:|p q", 1, "W2@@8:|p q|W1@@3: 们 好",
         "p@7 q@8 | 们@2 好@3"},
        {"no lyrics section", "", 8, "W1@@10: 们 好", "们@9 好@10"},
    };
    for (const TCase& C : Cases) {
        Score(kVoice, Lines(kVerse));
        TrecNuo4ClipBoardData_StandardMode Clip;
        TrecNuo4EditResult R;
        Select(1, 2);
        ASSERT_TRUE(ClipBoard_StandardMode_CanCopy(*FBuf, Clip, R));
        Score(kVoice, Lines(C.Words));
        Caret(C.Caret, true);
        ASSERT_TRUE(ClipBoard_StandardMode_CanPaste(*FBuf, Clip, R)) << C.Name << R.Refusal;
        EXPECT_EQ(Words(R.Items), C.After) << C.Name;
        EXPECT_EQ(Placed(R.Items), C.Placed) << C.Name;
    }
}

TEST_F(ClipBoardLyrics, CopyKeepsSkipsInsideTheRangeAndCutTakesTheLyricsOut) {
    struct TCase {
        const char* Words;
        int32_t First, Last;
        const char* After;   // the lyrics after the cut
        const char* Placed;  // and where they stand
        const char* Pasted;  // the cut range pasted back at its place
    } Cases[] = {
        {kVerse, 1, 2, "W1@1,1:|我 的 你 他 她 它", "我@0 的@1 你@3 他@4 她@5 它@6",
         "W1@1,1:|我 们 好 的 你 他 她 它"},
        // A note without a lyric inside the range: the marker travels with the lyrics.
        {"W1@1,1:|我 们/ 的 你", 1, 3, "W1@1,1:|我 你", "我@0 你@2", "W1@1,1:|我 们/ 的 你"},
        // The verse starts inside the range: it starts at its first lyric after the range.
        {"W1@1,2:|们 好 的 你", 1, 2, "W1@@2:|的 你", "的@1 你@3", "W1@@2:|们 好 的 你"},
        // A verse wholly inside goes; a marker over the range counts the notes left.
        {"W1@1,1:|我 们 好 的|W2@1,2:|x y|W3@1,1:|a/// b", 1, 2, "W1@1,1:|我 的|W3@1,1:|a/ b",
         "我@0 的@1 | a@0 b@3", "W1@1,1:|我 们 好 的|W3@1,1:|a/// b|W2@@2: x y"},
    };
    for (const TCase& C : Cases) {
        Score(kVoice, Lines(C.Words));
        TrecNuo4ClipBoardData_StandardMode Clip;
        TrecNuo4EditResult R;
        Select(C.First, C.Last);
        ASSERT_TRUE(ClipBoard_StandardMode_CanCut(*FBuf, Clip, R)) << C.Words;
        EXPECT_EQ(Words(R.Items), C.After) << C.Words;
        EXPECT_EQ(Placed(R.Items), C.Placed) << C.Words;
        // The clipboard survives its stream.
        TNuo4ClipBoardStream S;
        Clip.ToMemeoryStream(S);
        TrecNuo4ClipBoardData_StandardMode Back;
        ASSERT_TRUE(Back.FromMemeoryStream(S)) << C.Words;
        EXPECT_EQ(Back.LyricsVerseArray, Clip.LyricsVerseArray);
        Caret(C.First - 1, true);
        ASSERT_TRUE(ClipBoard_StandardMode_CanPaste(*FBuf, Back, R)) << C.Words << R.Refusal;
        EXPECT_EQ(Words(R.Items), C.Pasted) << C.Words;
    }
}
