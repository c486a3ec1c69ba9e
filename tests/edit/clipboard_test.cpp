// The clipboards: what a copy keeps, what a paste writes (voice text, attachments at the pasted
// symbols, later attachments moved along), the extend mode's attachments of one symbol, and a
// property over generated scores: a pasted range brings every one of its attachments and
// lyrics once, the others stay on their symbols, and undoing or deleting the pasted symbols
// gives the score back.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "edit/edit_clipboard.h"
#include "edit/edit_lyrics.h"
#include "edit_test_support.h"

using namespace nuo4;
using namespace nuo4::test;

namespace {

class ClipBoard : public EditTest {
  public:
    std::string ClipItems(const TrecNuo4ClipBoardData_StandardMode& C) const {
        std::string R;
        for (const auto& I : C.AttachmentsInfoArray)
            R += (R.empty() ? "" : "|") + std::to_string(I.BasicIndex) + ":" +
                 U8(I.AttachmentsItem.ToABCText());
        return R;
    }
    TrecNuo4ClipBoardData_StandardMode CopyOf(int32_t AFirst, int32_t ALast) {
        TrecNuo4ClipBoardData_StandardMode C;
        TrecNuo4EditResult R;
        Select(AFirst, ALast);
        EXPECT_TRUE(ClipBoard_StandardMode_CanCopy(*FBuf, C, R)) << R.Refusal;
        return C;
    }
};

}  // namespace

TEST_F(ClipBoard, CopyKeepsTheTextOfWholeSymbolsOnly) {
    struct TCase {
        const char* Voice;
        int32_t First, Last;
        const char* Text;
    } Cases[] = {
        {"1 2 3 4", 1, 2, "2 3"},
        // A slur with one end selected loses that end's mark; a whole one stays.
        {"(1 2) 3", 0, 0, "1"},
        {"(1 2) 3", 1, 2, "2 3"},
        {"(1 2) 3", 0, 1, "(1 2)"},
        {"1 (2 (3 4) 5)", 2, 3, "(3 4)"},
        {"1 (2 (3 4) 5)", 1, 2, "2 3"},
        {"1 (2 (3 4) 5)", 1, 3, "2 (3 4)"},
        // A mark that closes or opens no arc is left behind: pasted, it would pair with others.
        {"(1) 2 3", 0, 1, "1 2"},
        {"(1) 2 3)", 0, 2, "(1 2 3)"},
        // A volta starting at a selected bar line belongs to measures beyond the copy.
        {"1 |[1. 2 :|[2. 3", 1, 2, "| 2"},
        {"1 |[1. 2 :|[2. 3", 1, 4, "| 2 :| 3"},
        // Several text lines are kept as they are.
        {"1 2\r3 4", 1, 2, "2\r3"},
    };
    for (const TCase& C : Cases) {
        Build(C.Voice);
        const TrecNuo4ClipBoardData_StandardMode Clip = CopyOf(C.First, C.Last);
        EXPECT_EQ(U8(Clip.ABCText_VoiceSection), C.Text) << C.Voice;
        EXPECT_EQ(Clip.BasicSymbolCount, C.Last - C.First + 1) << C.Voice;
    }
}

TEST_F(ClipBoard, CopyTakesTheAttachmentsOfSelectedSymbolsAndClearsTheSelection) {
    // Basic-index locations count from 1 in the text.
    Build("1 2 | 3 4",
          "Text@@2(0.50,-2.50) = AttachText1, a\rDynamic@@5(0.5,-2.5) = 15, True\r"
          "Often@2,1(0,-1.7) = ChanYin, {}\rText@@1(0,-2.5) = AttachText1, z");
    TrecNuo4ClipBoardData_StandardMode C;
    TrecNuo4EditResult R;
    Select(1, 3);
    ASSERT_TRUE(ClipBoard_StandardMode_CanCopy(*FBuf, C, R));
    EXPECT_TRUE(R.Items.empty());
    ASSERT_TRUE(R.bWithSelection);
    EXPECT_TRUE(R.NewSelection.IsEmpty());
    EXPECT_EQ(R.NewSelection.CaretPos_End, (TrecNuo4CaretPos_Index{3, true}));
    EXPECT_EQ(ClipItems(C),
              "0:Text@@2(0.50,-2.50) = AttachText1, a, {}, [], $ff000000|"
              "2:Often@2,1(0.00,-1.70) = ChanYin, {}, [UD]");

    // Nothing selected: refused, and the clipboard keeps what it held.
    Caret(1, true);
    EXPECT_FALSE(ClipBoard_StandardMode_CanCopy(*FBuf, C, R));
    EXPECT_FALSE(R.bAccepted);
    EXPECT_TRUE(R.Items.empty());
    EXPECT_EQ(C.BasicSymbolCount, 3);
}

TEST_F(ClipBoard, PasteInsertsTheTextAndItsAttachmentsUnderOneHeader) {
    struct TCase {
        const char* Attachments;
        int32_t Caret;  // the caret at the right of this symbol (-1: the document start)
        const char* Voice;
        const char* After;
    } Cases[] = {
        // No attachments section yet: one header for both new items.
        {"", 3, "1 2 3 4 2 3",
         "Text@@5(0.50,-2.50) = AttachText1, a, {}, [], $ff000000|Dynamic@@6(-0.50,-1.00) = 15.00, "
         "True, False, True"},
        // Owners at or after the caret move by the pasted count; earlier ones stay.
        {"Often@@1(0,-1.7) = ChanYin, {}\rOften@@3(0,-1.7) = ChanYin, {}", 0, "1 2 3 2 3 4",
         "Often@@1(0,-1.7) = ChanYin, {}|Often@@5(0,-1.7) = ChanYin, {}|"
         "Text@@2(0.50,-2.50) = AttachText1, a, {}, [], $ff000000|Dynamic@@3(-0.50,-1.00) = 15.00, "
         "True, False, True"},
        {"", -1, "2 3 1 2 3 4",
         "Text@@1(0.50,-2.50) = AttachText1, a, {}, [], $ff000000|Dynamic@@2(-0.50,-1.00) = 15.00, "
         "True, False, True"},
    };
    for (const TCase& C : Cases) {
        Build("1 2 3 4", "Text@@2(0.50,-2.50) = AttachText1, a\rDynamic@@3(-0.5,-1) = 15, True");
        const TrecNuo4ClipBoardData_StandardMode Clip = CopyOf(1, 2);
        Build("1 2 3 4", C.Attachments);
        if (C.Caret < 0)
            Caret(0, false);
        else
            Caret(C.Caret, true);
        TrecNuo4EditResult R;
        ASSERT_TRUE(ClipBoard_StandardMode_CanPaste(*FBuf, Clip, R)) << R.Refusal;
        EXPECT_EQ(Voice(R.Items), C.Voice);
        EXPECT_EQ(Attachments(R.Items), C.After);
        ASSERT_TRUE(R.bWithSelection);
        EXPECT_EQ(R.NewSelection.CaretPos_End, (TrecNuo4CaretPos_Index{C.Caret + 2, true}));
    }
}

TEST_F(ClipBoard, PasteNeedsAClipboardAndNoSelection) {
    Build("1 2 3");
    const TrecNuo4ClipBoardData_StandardMode Clip = CopyOf(0, 1);
    TrecNuo4EditResult R;
    Select(0, 1);
    EXPECT_FALSE(ClipBoard_StandardMode_CanPaste(*FBuf, Clip, R));
    EXPECT_TRUE(R.Items.empty());
    Caret(0, true);
    EXPECT_FALSE(ClipBoard_StandardMode_CanPaste(*FBuf, TrecNuo4ClipBoardData_StandardMode(), R));
    EXPECT_FALSE(R.Refusal.empty());
    // Into an empty voice.
    Build("");
    ASSERT_TRUE(ClipBoard_StandardMode_CanPaste(*FBuf, Clip, R));
    EXPECT_EQ(Voice(R.Items), "1 2");
}

TEST_F(ClipBoard, CutCopiesThenDeletesTheSelectionWithItsAttachments) {
    Build("(1 2) 3 4", "Text@@2(0.50,-2.50) = AttachText1, a\rText@@4(0,-2.5) = AttachText1, b");
    TrecNuo4ClipBoardData_StandardMode C;
    TrecNuo4EditResult R;
    Select(1, 2);
    ASSERT_TRUE(ClipBoard_StandardMode_CanCut(*FBuf, C, R));
    EXPECT_EQ(U8(C.ABCText_VoiceSection), "2 3");
    EXPECT_EQ(ClipItems(C), "0:Text@@2(0.50,-2.50) = AttachText1, a, {}, [], $ff000000");
    EXPECT_EQ(Voice(R.Items), "1  4");
    EXPECT_EQ(Attachments(R.Items), "Text@@2(0,-2.5) = AttachText1, b");
    EXPECT_EQ(R.NewSelection.CaretPos_End, (TrecNuo4CaretPos_Index{1, false}));
}

TEST_F(ClipBoard, ExtendModeCopiesOneSymbolsAttachmentsAndPastesTheKindsThatFit) {
    Build("1 2 | 3 4",
          "Text@@1(0.50,-2.50) = AttachText1, a\rArc@@1(0,-1.6) = Full, 0, 12, 6, 3\r"
          "Branch@1,1(0,-3) = True, 4, 4, 0, {1 2 3}\rText@@2(0,-2.5) = AttachText1, b");
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol C;
    TrecNuo4EditResult R;
    EXPECT_FALSE(
        ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(*FBuf, C, R));
    EXPECT_FALSE(R.Refusal.empty());
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(0);
    ASSERT_TRUE(ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(*FBuf, C, R));
    ASSERT_EQ(C.Items.size(), 3u);
    EXPECT_TRUE(R.Items.empty());

    struct TCase {
        int32_t Target;
        const char* Added;  // the items after the four that were there
    } Cases[] = {
        // A note takes every kind, named in the bar-line-and-note form.
        {3,
         "Text@2,1(0.50,-2.50) = AttachText1, a, {}, [], $ff000000|"
         "Arc@2,1(0.00,-1.60) = Full, 0, 12.00, 6.00, 3, True, 0, True|"
         "Branch@2,1(0.00,-3.00) = True, 4, 4, 0, {1 2 3}, {}, {}, [UD], False, SubStyleNormal, "
         "Lyric"},
        // A bar line takes no arc.
        {2,
         "Text@1R(0.50,-2.50) = AttachText1, a, {}, [], $ff000000|"
         "Branch@1R(0.00,-3.00) = True, 4, 4, 0, {1 2 3}, {}, {}, [UD], False, SubStyleNormal, "
         "Lyric"},
    };
    for (const TCase& T : Cases) {
        FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(T.Target);
        ASSERT_TRUE(
            ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(*FBuf, C, R));
        const std::string A = Attachments(R.Items);
        const size_t Old = A.find("b|");
        ASSERT_NE(Old, std::string::npos) << A;
        EXPECT_EQ(A.substr(Old + 2), T.Added);
        EXPECT_EQ(R.NewHighlight.BasicIndex, T.Target);
    }

    // The cut deletes the copied items' lines only.
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(0);
    ASSERT_TRUE(ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(*FBuf, C, R));
    EXPECT_EQ(Attachments(R.Items), "Text@@2(0,-2.5) = AttachText1, b");
    // Nothing of an arc-only clipboard fits a bar line.
    C.Items.erase(C.Items.begin());
    C.Items.pop_back();
    FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Basic(2);
    EXPECT_FALSE(
        ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(*FBuf, C, R));
    EXPECT_TRUE(R.Items.empty());
}

// ---- Property over generated scores --------------------------------------------------------

namespace {

// One or two verses on random notes (never rests), their markers counting the notes passed
// over, now and then as bar lines; the first verse starts at its note's measure and number.
std::string GenerateWords(std::mt19937& ARng, const std::vector<bool>& AIsNote,
                          const std::vector<bool>& AIsRest) {
    static const char* const Texts[] = {"我", "{们_}", "（好）", "的，", "{(女)[你]}", "他"};
    // Measure and note number of each symbol, from 1.
    std::vector<int32_t> Measure, NoteNo;
    for (int32_t I = 0, M = 1, N = 0; I < int32_t(AIsNote.size()); ++I) {
        if (AIsNote[size_t(I)]) ++N;
        Measure.push_back(M);
        NoteNo.push_back(N);
        if (!AIsNote[size_t(I)]) M += 1, N = 0;
    }
    std::string W;
    const int Verses = 1 + int(ARng() % 2);
    for (int V = 1; V <= Verses; ++V) {
        std::vector<int32_t> On;
        for (int32_t I = int32_t(ARng() % 4); I < int32_t(AIsNote.size()); ++I)
            if (AIsNote[size_t(I)] && !AIsRest[size_t(I)] && (On.empty() || ARng() % 4 != 0))
                On.push_back(I);
        if (On.empty()) continue;
        W += "W" + std::to_string(V) +
             (V == 1 ? "@" + std::to_string(Measure[size_t(On[0])]) + "," +
                           std::to_string(NoteNo[size_t(On[0])])
                     : "@@" + std::to_string(On[0] + 1)) +
             ":\r";
        for (size_t K = 0; K < On.size(); ++K) {
            W += Texts[(K + size_t(V)) % std::size(Texts)];
            if (K + 1 == On.size()) break;
            int32_t Between = 0, Bars = 0;
            for (int32_t I = On[K] + 1; I < On[K + 1]; ++I) AIsNote[size_t(I)] ? ++Between : ++Bars;
            // A bar-line marker lands on a measure's first notes: written where it says so.
            if (Bars == 1 && NoteNo[size_t(On[K + 1])] == 1 && ARng() % 2)
                W += "|";
            else
                W += std::string(size_t(Between), '/');
            W += K % 5 == 4 ? "\r" : " ";
        }
        W += "\r";
    }
    return W;
}

// A voice of notes, slurs and bar lines with attachments of several kinds on random owners.
std::u16string GenerateScore(std::mt19937& ARng, int32_t& ACount) {
    static const char* const Notes[] = {"1", "2_", "3", "5.", "6d", "1g", "0", "[13]", "4-"};
    std::string V;
    std::vector<bool> IsNote, IsRest;
    const int N = 8 + int(ARng() % 10);
    bool bOpen = false;
    for (int I = 0; I < N; ++I) {
        if (!V.empty()) V += ' ';
        if (ARng() % 5 == 0 && !bOpen) {
            V += ARng() % 2 ? "|" : "|[1.";
            IsNote.push_back(false);
            IsRest.push_back(false);
            continue;
        }
        if (!bOpen && ARng() % 4 == 0) {
            V += "(";
            bOpen = true;
        }
        const char* Note = Notes[ARng() % std::size(Notes)];
        V += Note;
        IsRest.push_back(Note[0] == '0');
        if (bOpen && ARng() % 3 == 0) {
            V += ")";
            bOpen = false;
        }
        IsNote.push_back(true);
    }
    if (bOpen) V += ")";
    ACount = int32_t(IsNote.size());
    std::string A;
    const int M = 2 + int(ARng() % 6);
    for (int I = 0; I < M; ++I) {
        const int32_t O = int32_t(ARng() % uint32_t(ACount));
        const std::string At = "@@" + std::to_string(O + 1) + "(" + std::to_string(I % 3) +
                               ".50,-" + std::to_string(1 + I % 2) + ".25) = ";
        switch (ARng() % 7) {
            case 0:
                A += "Text" + At + "AttachText1, t" + std::to_string(I);
                break;
            case 1:
                A += "Dynamic" + At + "15, True";
                break;
            case 2:
                A += "Often" + At + "ChanYin, {}";
                break;
            case 3:
                A += IsNote[size_t(O)] ? "Arc" + At + "Full, 0, 12, 6, 3" : "Often" + At + "HuanQi";
                break;
            case 4:
                A += "Extend" + At + "{\\xe123}";
                break;
            case 5:
                A += IsNote[size_t(O)] ? "Branch" + At + "True, 4, 4, 0, {1 2 3}"
                                       : "Text" + At + "AttachText1, b" + std::to_string(I);
                break;
            default:
                A += "Brace" + At + "ZhiKuoHao, Left, 20, []";
                break;
        }
        A += '\r';
    }
    const std::string W = GenerateWords(ARng, IsNote, IsRest);
    return u".Voice\r" + U16(V) + u"\r.Attachments\r" + U16(A) + u".Words\r" + FromU8(W);
}

// Every lyric by verse number, note and text.
std::multiset<std::tuple<int32_t, int32_t, std::string>> LyricsByNote(const TNuo4SimpleBuffer& B) {
    std::multiset<std::tuple<int32_t, int32_t, std::string>> R;
    const auto& Verses = B.GetABCBuffer()->Section_Lyrics.VerseBuffer;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        int32_t V, K;
        if (!Lyrics_GetLyricPos(B, A, V, K)) continue;
        std::string T = U8(Verses[size_t(V)].LyricsArray[size_t(K)].Text.Data.Text);
        while (!T.empty() && T.back() == ' ') T.pop_back();
        R.emplace(Verses[size_t(V)].VersePrefix.Value.VertInfo.VerseNumber,
                  B.Attach_GetBasicIndex(A), T);
    }
    return R;
}

// Every attachments item that produced a symbol: its owner and its text without the location
// (kind, offset and values).
std::multiset<std::pair<int32_t, std::string>> ItemsByOwner(const TNuo4SimpleBuffer& B) {
    std::map<int32_t, int32_t> Owner;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        const auto& I = B.Attach_GetSymbol(A)->CalcInfo.SymbolABCTextInfo;
        if (I.aType == spwabtSectionAttachments && I.AttachmentsBufIndex() >= 0)
            Owner.emplace(I.AttachmentsBufIndex(), B.Attach_GetBasicIndex(A));
    }
    std::multiset<std::pair<int32_t, std::string>> R;
    for (const auto& [Item, O] : Owner) {
        TrecNuo4SectionItem_Attachments V =
            B.GetABCBuffer()->Section_Attachments.Buffer[size_t(Item)].Value;
        V.Header.HorzLocation.SetToInvalid();
        R.emplace(O, U8(V.ToABCText()));
    }
    return R;
}

// The voice's tokens between white space.
std::vector<std::string> VoiceTokens(const std::u16string& AText) {
    const size_t A = AText.find(u".Voice\r") + 7, Z = AText.find(u".Attachments");
    std::vector<std::string> R(1);
    for (char16_t C : AText.substr(A, Z - A)) {
        if (C == u' ' || C == u'\r' || C == u'\t') {
            if (!R.back().empty()) R.emplace_back();
        } else {
            R.back() += char(C);
        }
    }
    if (R.back().empty()) R.pop_back();
    return R;
}

// The replacements that undo an applied answer.
TNuo4ABCTextReplaceItems Inverse(const std::u16string& AOld, TNuo4ABCTextReplaceItems AItems) {
    std::sort(AItems.begin(), AItems.end(), [](const auto& X, const auto& Y) {
        return X.TextRange.StartIndex < Y.TextRange.StartIndex;
    });
    TNuo4ABCTextReplaceItems R;
    int32_t Delta = 0;
    for (const auto& I : AItems) {
        TrecNuo4ABCTextReplaceItem Back;
        const int32_t NewLength = int32_t(I.NewText.size());
        Back.Initialize(TKoRange(I.TextRange.StartIndex + Delta, NewLength),
                        AOld.substr(size_t(I.TextRange.StartIndex), size_t(I.TextRange.Length)));
        R.push_back(Back);
        Delta += NewLength - I.TextRange.Length;
    }
    return R;
}

}  // namespace

TEST_F(ClipBoard, PastedRangeBringsEachOfItsAttachmentsOnceAndDeletingItRestoresTheScore) {
    int Checked = 0, LyricsCopied = 0;
    std::set<std::string> KindsCopied;
    for (uint32_t Seed = 1; Seed <= 40; ++Seed) {
        std::mt19937 Rng{Seed};
        int32_t N;
        const std::u16string Text = GenerateScore(Rng, N);
        BuildText(Text);
        ASSERT_EQ(FBuf->Basic_GetCount(), N) << U8(Text);
        const auto Before = ItemsByOwner(*FBuf);
        const auto LyricsBefore = LyricsByNote(*FBuf);
        const int32_t First = int32_t(Rng() % uint32_t(N));
        const int32_t Last = First + int32_t(Rng() % uint32_t(std::min(4, N - First)));
        const int32_t Len = Last - First + 1;
        const TrecNuo4ClipBoardData_StandardMode Clip = CopyOf(First, Last);
        ASSERT_EQ(Clip.BasicSymbolCount, Len);
        // The copied text alone makes as many symbols (what a received clipboard is checked by).
        BuildText(u".Voice\r" + Clip.ABCText_VoiceSection + u"\r");
        EXPECT_EQ(FBuf->Basic_GetCount(), Len) << U8(Clip.ABCText_VoiceSection);
        BuildText(Text);
        const int32_t P = int32_t(Rng() % uint32_t(N + 1));  // the caret's right position
        if (P == 0)
            Caret(0, false);
        else
            Caret(P - 1, true);
        TrecNuo4EditResult R;
        ASSERT_TRUE(ClipBoard_StandardMode_CanPaste(*FBuf, Clip, R)) << R.Refusal;
        std::u16string Pasted = Text;
        ASSERT_TRUE(ApplyTextReplaceItems(Pasted, R.Items));

        // Every attachment owned in the range is there once more at the pasted symbols, with
        // its kind, offset and values; the others moved with their owners.
        std::multiset<std::pair<int32_t, std::string>> Expected;
        for (const auto& [O, T] : Before) {
            Expected.emplace(O >= P ? O + Len : O, T);
            if (O < First || O > Last) continue;
            Expected.emplace(P + O - First, T);
            KindsCopied.insert(T.substr(0, T.find('(')));
        }
        BuildText(Pasted);
        ASSERT_EQ(FBuf->Basic_GetCount(), N + Len) << U8(Pasted);
        EXPECT_EQ(ItemsByOwner(*FBuf), Expected) << "seed " << Seed << "\n" << U8(Pasted);
        // So is every lyric of the range, in a verse of its number; the others stay on their
        // notes.
        std::multiset<std::tuple<int32_t, int32_t, std::string>> ExpectedLyrics;
        for (const auto& [V, O, T] : LyricsBefore) {
            ExpectedLyrics.emplace(V, O >= P ? O + Len : O, T);
            if (O < First || O > Last) continue;
            ExpectedLyrics.emplace(V, P + O - First, T);
            ++LyricsCopied;
        }
        EXPECT_EQ(LyricsByNote(*FBuf), ExpectedLyrics)
            << "seed " << Seed << " " << First << ".." << Last << " at " << P << "\n"
            << U8(Text) << "\n"
            << U8(Pasted);

        // The answer undone gives the text back exactly; deleting the pasted symbols gives
        // back every symbol and attachment (the voice's tokens, and owners by index).
        std::u16string Undone = Pasted;
        ASSERT_TRUE(ApplyTextReplaceItems(Undone, Inverse(Text, R.Items)));
        EXPECT_EQ(U8(Undone), U8(Text));
        TNuo4ABCTextReplaceItems Del;
        ASSERT_TRUE(CanDeleteBasicSymbol_Range(*FBuf, TKoRange(P, Len), Del));
        ASSERT_TRUE(ApplyTextReplaceItems(Pasted, Del));
        BuildText(Pasted);
        EXPECT_EQ(FBuf->Basic_GetCount(), N);
        EXPECT_EQ(VoiceTokens(Pasted), VoiceTokens(Text))
            << "seed " << Seed << " " << First << ".." << Last << " at " << P << "\n"
            << U8(Text) << "\n"
            << U8(Pasted);
        EXPECT_EQ(ItemsByOwner(*FBuf), Before) << "seed " << Seed << "\n" << U8(Pasted);
        ++Checked;
    }
    EXPECT_EQ(Checked, 40);
    EXPECT_GT(LyricsCopied, 20);
    // Every kind the generator writes was carried at least once.
    EXPECT_EQ(KindsCopied, (std::set<std::string>{"Arc", "Brace", "Branch", "Dynamic", "Extend",
                                                  "Often", "Text"}));
}
