// The colours of the score text made again for the lines an edit touched only, equal to a
// colouring of the whole text, and the buffers a compile replaces freed after the paint.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextLayout>
#include <tuple>

#include "editor/abc_syn_rich_edit.h"
#include "editor/syntax_tokens.h"
#include "format/score_file.h"

namespace nuo4 {
namespace {

std::u16string Demo(const char* AName) {
    std::u16string S;
    std::string Error;
    EXPECT_TRUE(ReadScoreFile(std::string(NUO4_SOURCE_DIR "/resources/demo/") + AName, S, Error))
        << Error;
    return S;
}

// Every section, a block comment over lines, line comments and verses.
const std::u16string Handmade =
    u".Options\rPaper = A4\r.Title\rTitle = 歌\rKeyAndMeters = {1=C}{4/4}\r.Voice\r"
    u"1 2 3 4 | 5 6 7 1' | /* a comment\rover lines */ 1 2 | 3 4 // note\r"
    u"5_ 6_ 5 - | 1 (2 3) 4 |]\r.Words\rW1@1,1:\r一 闪 一 闪 亮 晶 晶\r"
    u".Attachments\rOften@1,1(0.00,-2.50) = Force-mf, {}, []\r";

std::vector<std::tuple<int32_t, int32_t, uint32_t, bool, bool>> Flat(
    const std::vector<TrecNuo4SyntaxSpan>& A) {
    std::vector<std::tuple<int32_t, int32_t, uint32_t, bool, bool>> R;
    for (const TrecNuo4SyntaxSpan& S : A)
        R.emplace_back(S.Start, S.Length, S.Style.Color, S.Style.bBold, S.Style.bItalic);
    return R;
}

TEST(SyntaxColours, SpansOfARangeEqualThoseOfTheWholeText) {
    for (const std::u16string& Text :
         {Demo("molihua.nuoabc"), Demo("huanle.nuoabc"), Demo("liangzhilaohu.nuoabc"), Handmade}) {
        const TNuo4ABCBuffer B(Text);
        const TrecNuo4SyntaxSpans Whole = Nuo4CollectSyntaxSpans(B);
        ASSERT_FALSE(Whole.Tokens.empty());
        // Every line, every pair of lines and the whole text.
        std::vector<int32_t> Starts{0};
        for (size_t I = 0; I < Text.size(); ++I)
            if (Text[I] == u'\r') Starts.push_back(int32_t(I) + 1);
        Starts.push_back(int32_t(Text.size()) + 1);
        for (size_t L = 0; L + 1 < Starts.size(); ++L)
            for (size_t N : {size_t(1), size_t(2), Starts.size()}) {
                const int32_t S = Starts[L], E = Starts[std::min(L + N, Starts.size() - 1)];
                const TrecNuo4SyntaxSpans Part = Nuo4CollectSyntaxSpansIn(B, S, E - S);
                EXPECT_EQ(Flat(Nuo4SyntaxSpansIn(Part, S, E - S)),
                          Flat(Nuo4SyntaxSpansIn(Whole, S, E - S)))
                    << "lines from " << L << ", " << N;
            }
    }
}

using TBlockColours = std::vector<std::tuple<int, int, int, uint32_t, bool, bool>>;

// The colours each line of the control carries.
TBlockColours ColoursOf(TKoABCSynRichEdit& E) {
    TBlockColours R;
    for (QTextBlock B = E.document()->begin(); B.isValid(); B = B.next())
        for (const QTextLayout::FormatRange& F : B.layout()->formats())
            R.emplace_back(B.blockNumber(), F.start, F.length,
                           uint32_t(F.format.foreground().color().rgb() & 0xFFFFFF),
                           F.format.fontWeight() == QFont::Bold, F.format.fontItalic());
    return R;
}

TrecNuo4ABCTextReplaceItem Item(int32_t AStart, int32_t ALength, std::u16string AText) {
    TrecNuo4ABCTextReplaceItem I;
    I.Initialize(TKoRange(AStart, ALength), std::move(AText));
    return I;
}

using TList = std::vector<TrecNuo4ABCTextReplaceItem>;

TEST(SyntaxColours, EditsColourTheirLinesAsAWholeColouringDoes) {
    const std::u16string Song = Demo("molihua.nuoabc");
    std::u16string Text;
    for (int I = 0; I < 6; ++I) Text += Song + u"\r";
    Text += Handmade;
    auto At = [&](const std::u16string& T, std::u16string_view A) { return int32_t(T.find(A)); };
    // Each edit finds its place in the text as it is then; bAll: it changes the colours of
    // lines it does not touch (a comment mark, a section header).
    struct TCase {
        const char* Name;
        std::function<TList(const std::u16string&)> Items;
        bool bAll;
    };
    const TCase Cases[] = {
        {"a note into a bar",
         [&](const std::u16string& T) { return TList{Item(At(T, u"5 5 | 5 (3_5_)"), 0, u"1 ")}; },
         false},
        {"a bar line and a slur in two places",
         [&](const std::u16string& T) {
             return TList{Item(At(T, u"6 6 | 5- |"), 0, u"(1 2) | "),
                          Item(At(T, u"芬芳美丽"), 1, u"星")};
         },
         false},
        {"a line break into the voice",
         [&](const std::u16string& T) {
             return TList{Item(At(T, u"5 (3_2_) | 1 (1_2_)"), 0, u"\r")};
         },
         false},
        {"two lines joined",
         [&](const std::u16string& T) {
             return TList{Item(At(T, u"\r3 (2_3_) | 5 (3_2_) | 1-"), 1, u" ")};
         },
         false},
        {"a line taken away",
         [&](const std::u16string& T) {
             const std::u16string_view Line = u"Often@4,1(5.00,-1.00) = HuanQi, {}, []\r";
             return TList{Item(At(T, Line), int32_t(Line.size()), u"")};
         },
         false},
        {"a block comment opened",
         [&](const std::u16string& T) { return TList{Item(At(T, u"1 (2 3)"), 0, u"/* ")}; }, true},
        {"the comment closed again",
         [&](const std::u16string& T) { return TList{Item(At(T, u"/* 1 (2 3)"), 3, u"")}; }, true},
        {"a section header",
         [&](const std::u16string& T) { return TList{Item(At(T, u"一 闪"), 0, u".Page\r")}; },
         true},
        {"a verse's lyric changed",
         [&](const std::u16string& T) { return TList{Item(At(T, u"亮 晶"), 1, u"明")}; }, false},
    };
    TKoABCSynRichEdit E(nullptr, {});
    E.LoadText(Text);
    E.SetCompiled(true);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TList List = C.Items(E.GetABCText());
        TNuo4ABCTextReplaceItems Items;
        Items.insert(Items.end(), List.begin(), List.end());
        for (const auto& I : Items) ASSERT_GE(I.TextRange.StartIndex, 0);
        ASSERT_TRUE(E.ReplaceText(Items));
        const int64_t Before = E.ColouredBlockCount();
        E.SetCompiled(true);
        const int64_t Coloured = E.ColouredBlockCount() - Before;
        // A colouring left for later by the control would come here.
        QCoreApplication::processEvents();
        TKoABCSynRichEdit Whole(nullptr, {});
        Whole.LoadText(E.GetABCText());
        Whole.SetCompiled(true);
        EXPECT_EQ(ColoursOf(E), ColoursOf(Whole));
        EXPECT_FALSE(ColoursOf(E).empty());
        const int Lines = E.document()->blockCount();
        if (C.bAll)
            EXPECT_EQ(Coloured, Lines);
        else
            EXPECT_LE(Coloured, 3 * int64_t(Items.size()) + 1) << "of " << Lines << " lines";
    }
    // Plain while the score is edited, coloured whole when shown again.
    E.SetCompiled(false);
    EXPECT_TRUE(ColoursOf(E).empty());
    ASSERT_TRUE(E.ReplaceText(Item(At(E.GetABCText(), u"5 6 7"), 0, u"/* */ ")));
    E.SetCompiled(true);
    TKoABCSynRichEdit Whole(nullptr, {});
    Whole.LoadText(E.GetABCText());
    Whole.SetCompiled(true);
    EXPECT_EQ(ColoursOf(E), ColoursOf(Whole));
}

TEST(CompileBuffers, ReplacedBuffersAreFreedAfterThePaint) {
    TKoABCSynRichEdit E(nullptr, {});
    E.LoadText(Demo("molihua.nuoabc"));
    E.SetCompiled(false);
    const TNuo4SimpleBuffer* First = E.SimpleBuffer();
    ASSERT_TRUE(E.ReplaceText(Item(0, 0, u" ")));
    E.SetCompiled(false);
    ASSERT_TRUE(E.ReplaceText(Item(0, 1, u"")));
    E.SetCompiled(false);
    EXPECT_NE(E.SimpleBuffer(), First);
    // Two keys before a paint: both old builds wait; the new one is whole.
    EXPECT_EQ(E.RetiredBufferCount(), 2);
    // More keys before a paint never keep more than two: builds do not pile up.
    for (int I = 0; I < 3; ++I) {
        const bool bInsert = I % 2 == 0;
        ASSERT_TRUE(E.ReplaceText(Item(0, bInsert ? 0 : 1, bInsert ? u" " : u"")));
        E.SetCompiled(false);
        EXPECT_EQ(E.RetiredBufferCount(), 2);
    }
    EXPECT_GT(E.SimpleBuffer()->Basic_GetCount(), 0);
    E.AfterPaint();
    // One part per turn of the event loop, the scanned text after its layout.
    for (int I = 0; I < 10 && E.RetiredBufferCount() > 0; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(E.RetiredBufferCount(), 0);
    // Without a paint they go after a pause, and at once when the buffers are freed.
    E.SetCompiled(false);
    EXPECT_EQ(E.RetiredBufferCount(), 1);
    E.FreeBuffers();
    EXPECT_EQ(E.RetiredBufferCount(), 0);
    EXPECT_EQ(E.SimpleBuffer(), nullptr);
}

}  // namespace
}  // namespace nuo4
