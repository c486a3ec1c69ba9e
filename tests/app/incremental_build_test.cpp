// A scan handed the scan before an edit must give the very layout a scan from nothing gives:
// random edits of every kind on a generated song, and after each step the layout JSON, the
// draw list of every page and the scanned verses compared.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <random>
#include <string>

#include "app/cli/draw_list.h"
#include "app/cli/json_dump.h"
#include "app/cli/layout_document.h"
#include "format/abc_buffer.h"
#include "format/abc_scan_reuse.h"
#include "format/score_file.h"
#include "gen/repeated_song.h"
#include "layout/export_document.h"
#include "layout/simple_buffer.h"
#include "render/measure_surface.h"
#include "render/music_font.h"

namespace nuo4::cli {
// cmd_layout.cpp: the document as `nuo4-cli layout` writes it.
json LayoutToJson(TNuo4SimpleBuffer& B);
}  // namespace nuo4::cli

using namespace nuo4;
using namespace nuo4::cli;

namespace {

struct TBuilt {
    std::unique_ptr<TNuo4ABCBuffer> ABC;
    std::unique_ptr<TNuo4SimpleBuffer> B;
    TrecNuo4ScanReuseInfo Reuse;
};

TBuilt Build(const std::u16string& AText, TNuo4ABCBuffer* APrevious) {
    TBuilt R;
    R.ABC = APrevious
                ? std::make_unique<TNuo4ABCBuffer>(Nuo4ScanAfterEdit(AText, *APrevious, &R.Reuse))
                : std::make_unique<TNuo4ABCBuffer>(AText);
    TNuo4MeasureSurfaceScope Surface;
    R.B = std::make_unique<TNuo4SimpleBuffer>(R.ABC.get());
    return R;
}

json DrawLists(TNuo4SimpleBuffer& B) {
    json Pages = json::array();
    QImage Img(210, 297, QImage::Format_RGB32);
    for (int32_t P = 0; P < int32_t(B.PageInfoArray.size()); ++P) {
        QPainter Painter(&Img);
        Pages.push_back(RecordDrawList([&] { Nuo4DrawPageForExport(B, Painter, P, true); }));
    }
    return Pages;
}

// Where a section's lines are: from the line after its header to the next header.
struct TSpan {
    size_t From = 0, To = 0;
};
TSpan SectionSpan(const std::u16string& T, const std::u16string& AHeader) {
    const size_t H = T.find(u"\r" + AHeader + u"\r");
    if (H == std::u16string::npos) return {};
    const size_t From = H + AHeader.size() + 2;
    const size_t Next = T.find(u"\r.", From);
    return {From, Next == std::u16string::npos ? T.size() : Next};
}

class TEditor {
  public:
    explicit TEditor(uint32_t ASeed) : FRandom(ASeed) {}

    // One random edit of T; Kind names it for a failure message.
    void Edit(std::u16string& T, std::string& AKind) {
        const TSpan Voice = SectionSpan(T, u".Voice"), Words = SectionSpan(T, u".Words"),
                    Attach = SectionSpan(T, u".Attachments");
        switch (Pick(10)) {
            case 0:
                // As the note request does, the attachments after it may change in the same
                // edit: two changes with the verses between them.
                AKind = "insert a note";
                if (const size_t How = Pick(3); How == 1) {
                    AKind += " and an attachment";
                    T.insert(Attach.From, u"Often@2,1(1.00,-2.50) = HuanQi, {}, []\r");
                } else if (How == 2) {
                    // Addresses renumbered here and there: many small changes, with unchanged
                    // attachment lines between them.
                    AKind += " renumbering attachments";
                    for (size_t P = T.find(u'@', Attach.From);
                         P != std::u16string::npos && P + 1 < Attach.To; P = T.find(u'@', P + 1))
                        if (T[P + 1] >= u'1' && T[P + 1] <= u'9' && Pick(2))
                            T[P + 1] = char16_t(u'1' + Pick(9));
                }
                T.insert(PosIn(T, Voice, u' '), Pick(2) ? u" 5" : u" 3_2_");
                break;
            case 1:
                AKind = "delete a character of the voice";
                if (Voice.To > Voice.From) T.erase(Voice.From + Pick(Voice.To - Voice.From), 1);
                break;
            case 2: {
                AKind = "change a note";
                const size_t P = PosIn(T, Voice, u'5');
                if (P < T.size() && T[P] == u'5') T[P] = char16_t(u'1' + Pick(7));
                break;
            }
            case 3:
                AKind = "a return";
                T.insert(PosIn(T, Voice, u'|') + 1, Pick(2) ? u" $" : u" $(True)\r");
                break;
            case 4:
                AKind = "a meter change";
                T.insert(PosIn(T, Voice, u'|') + 1, u" 3/4");
                break;
            case 5: {
                AKind = "a key change";
                const size_t P = T.find(u"{1=");
                if (P != std::u16string::npos) T[P + 3] = char16_t(u'A' + Pick(7));
                break;
            }
            case 6:
                AKind = "a lyric typed";
                T.insert(PosIn(T, Words, u'/'), Pick(2) ? u"啊" : u"/");
                break;
            case 7:
                AKind = "a lyric deleted";
                if (Words.To > Words.From) T.erase(Words.From + Pick(Words.To - Words.From), 1);
                break;
            case 8:
                AKind = "an attachment added";
                T.insert(Attach.From, u"Often@" + std::u16string(1, char16_t(u'1' + Pick(9))) +
                                          u",1(0.00,-2.50) = HuanQi, {}, []\r");
                break;
            default:
                AKind = "a comment line in the voice";
                T.insert(PosIn(T, Voice, u'\r') + 1, Pick(2) ? u"// note\r" : u"\r");
                break;
        }
    }

  private:
    std::mt19937 FRandom;

    size_t Pick(size_t N) { return std::uniform_int_distribution<size_t>(0, N - 1)(FRandom); }

    // A random occurrence of C in the span (the span's start when it holds none).
    size_t PosIn(const std::u16string& T, TSpan S, char16_t C) {
        if (S.To <= S.From) return std::min(S.From, T.size());
        const size_t Start = S.From + Pick(S.To - S.From);
        size_t P = T.find(C, Start);
        if (P == std::u16string::npos || P >= S.To) P = T.find(C, S.From);
        return P == std::u16string::npos || P >= S.To ? S.From : P;
    }
};

// Every scanned fact of a buffer: lines, comments, pieces, types, section lines and every
// section's records.
json ScanToJson(const TNuo4ABCBuffer& B) {
    const TText T = B.ABCText();
    json Lines = json::array();
    for (int I = 0; I < B.GetABCLinesCount(); ++I)
        Lines.push_back(
            {RangeToJson(B.LineRangeArray[size_t(I)]), EnumName(B.LineTypeArray[size_t(I)]),
             RangesToJson(B.NonCommentRangesArrayArray[size_t(I)]), B.LineWithCommnet(I)});
    json Sections = json::array();
    for (int S = 0; S < Nuo4ABCSectionTypeCount; ++S)
        Sections.push_back(RangeToJson(B.GetLineIndexRange_Section(TNuo4ABCSectionType(S))));
    json Options = json::array();
    for (const auto& Item : B.Section_Options.Buffer) Options.push_back(OptionItemToJson(Item));
    return {{"Lines", Lines},
            {"Comments", RangesToJson(B.CommentRangeArray)},
            {"Sections", Sections},
            {"NoKeyWord", B.NoKeyWord()},
            {"Options", Options},
            {"Fonts", FontsSectionToJson(B.Section_Fonts)},
            {"Title", TitleSectionToJson(B.Section_Title)},
            {"Voice", VoiceSectionToJson(B.Section_Voice, T)},
            {"Words", LyricsSectionToJson(B.Section_Lyrics, T)},
            {"Attachments", AttachmentsSectionToJson(B.Section_Attachments, T)},
            {"Page", PageSectionToJson(B.Section_Page)}};
}

// One edit per kind, each on the same score: the scan handed the previous one equals the scan
// from nothing record for record, and takes what the edit left (at least the counts given).
TEST(ScanAfterEdit, EveryRecordEqualsAScanFromNothing) {
    const std::u16string Base =
        u"// a score\r\n.Options\r\nLyric = True, 0.5, 1.0\r\n.Title\r\nTitle = T\r\n"
        u".Voice\r\n3 3_5_ | (6_1g_) {ZhongYin}5 | \"txt\" 2/4 5- | $(True)\r\n"
        u"// between\r\n5 5 | 5 (3_5_) | 6 [2d5] |: 1 :| 1 5)) |\r\n"
        u"1_2_ 3_5_ | 5d- |] $(True)\r\n\r\n"
        u".Words\r\nW1@1,1:\r\n好一朵/美丽的/茉莉/花\r\nW2@1,1:\r\n芬芳/美丽\r\n"
        u".Attachments\r\nOften@1,1(0.00,-2.50) = Force-mp, {}, [U]\r\n"
        u"Often@4,1(5.00,-1.00) = HuanQi, {}, []\r\nText@3,2(0.00,-2.50) = AttachText1, abc\r\n"
        u".Page\r\n";
    struct TCase {
        const char* Name;
        std::u16string Find, Replace;
        bool bLines, bLyrics;  // the lines outside the edit, the verses taken
        int32_t Voice, Attachments, MaxTyped;
        // Further changes after the first, each at the first place found; the unchanged lines
        // between the changed places that are taken.
        std::vector<std::pair<std::u16string, std::u16string>> More = {};
        int32_t Between = 0;
    } Cases[] = {
        {"insert a note", u"5 5 |", u"5 5 1 |", true, true, 10, 3, 1},
        {"delete a note", u"| 6 [2d5]", u"| [2d5]", true, true, 10, 3, 1},
        {"change a line", u"1_2_ 3_5_ | 5d- |]", u"7 7 | 6 |", true, true, 10, 3, 1},
        {"join lines", u"$(True)\r\n//", u"$(True) //", true, true, 5, 3, 1},
        {"split a line", u"| 5 (3_5_)", u"|\r\n5 (3_5_)", true, true, 5, 3, 2},
        // Every voice line after it becomes a prefix line: typed again to the end.
        {"a prefix line", u"\r\n3 3_5_", u"\r\nV: 3 3_5_", true, true, 0, 3, 15},
        {"a new header", u"// between", u".Words", true, false, 5, 3, 5},
        {"the voice header", u".Voice\r\n", u".Voic\r\n", true, true, 0, 3, 7},
        {"an attachment changed", u"(5.00,-1.00)", u"(5.00,-1.50)", true, true, 10, 2, 1},
        {"the attachments header", u".Attachments", u".Attachments // x", true, true, 10, 3, 1},
        {"an attachment made wrong", u"Text@3,2", u"Text@3,2@", true, true, 10, 2, 1},
        {"a lyric", u"芬芳", u"芬", true, false, 10, 3, 1},
        // Left open, the comment takes the rest of the text, the words with it.
        {"a comment block", u"// between", u"/* between", false, false, 0, 0, 0},
        {"text appended", u".Page\r\n", u".Page\r\nMemo", true, true, 10, 3, 1},
        {"the first line", u"// a score\r\n", u"1 2 3\r\n", true, true, 10, 3, 1},
        // The verses moved by different distances; a closed comment block has every line read.
        {"a comment line between the verses", u"\r\nW2@1,1:", u"\r\n// x\r\nW2@1,1:", true, true,
         10, 3, 1},
        {"a closed comment block", u"// between", u"/* between */", false, true, 0, 0, 21},
        // A note renumbers the attachments after it: the voice lines, both verses and the
        // attachment between the changed places are taken.
        {"a note and the attachments it renumbers",
         u"5 5 |",
         u"5 5 1 |",
         true,
         true,
         10,
         1,
         3,
         {{u"Often@4,1", u"Often@5,1"}, {u"Text@3,2", u"Text@4,2"}},
         9},
        {"a line split and an attachment",
         u"| 5 (3_5_)",
         u"|\r\n5 (3_5_)",
         true,
         true,
         5,
         2,
         3,
         {{u"Often@4,1", u"Often@5,1"}},
         9},
        // The voice lines between become prefix lines: taken lines are typed again.
        {"a prefix line and an attachment",
         u"\r\n3 3_5_",
         u"\r\nV: 3 3_5_",
         true,
         true,
         0,
         2,
         16,
         {{u"Often@4,1", u"Often@5,1"}},
         11},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const size_t At = Base.find(C.Find);
        ASSERT_NE(At, std::u16string::npos);
        std::u16string After = Base;
        After.replace(At, C.Find.size(), C.Replace);
        for (const auto& [Find, Replace] : C.More) {
            const size_t AtMore = After.find(Find);
            ASSERT_NE(AtMore, std::u16string::npos);
            After.replace(AtMore, Find.size(), Replace);
        }
        TNuo4ABCBuffer Previous(Base);
        TrecNuo4ScanReuseInfo Reuse;
        const TNuo4ABCBuffer Inc = Nuo4ScanAfterEdit(After, Previous, &Reuse);
        const TNuo4ABCBuffer Full(After);
        EXPECT_EQ(Inc.ABCText(), Full.ABCText());
        EXPECT_EQ(ScanToJson(Inc).dump(1), ScanToJson(Full).dump(1));
        EXPECT_EQ(Reuse.bLinesReused, C.bLines);
        EXPECT_EQ(Reuse.bLyricsReused, C.bLyrics);
        EXPECT_GE(Reuse.VoiceSymbolsReused, C.Voice);
        EXPECT_GE(Reuse.AttachmentsReused, C.Attachments);
        EXPECT_LE(Reuse.LinesTyped, C.MaxTyped);
        EXPECT_GE(Reuse.LinesTakenBetween, C.Between);
        // The previous scan gave up what was taken.
        EXPECT_EQ(Previous.GetABCLinesCount(), 0);
    }
}

class IncrementalBuild : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        App = MakeCliGuiApp().release();
        Nuo4Render_Init();
    }
    // The music font goes before the application it was made under.
    static void TearDownTestSuite() {
        if (!App) return;
        Nuo4Render_Done();
        delete App;
        App = nullptr;
    }
    static inline QGuiApplication* App = nullptr;
};

TEST_F(IncrementalBuild, EveryStepEqualsARebuildFromNothing) {
    std::u16string Demo;
    std::string Error;
    ASSERT_TRUE(
        ReadScoreFile(NUO4_SOURCE_DIR "/resources/demo/molihua.nuoabc", Demo, Error, nullptr))
        << Error;
    int32_t Reused = 0, VoiceReused = 0, Steps = 0;
    for (uint32_t Seed = 1; Seed <= 2; ++Seed) {
        std::u16string T = gen::RepeatSong(Demo, 2);
        TBuilt Previous = Build(T, nullptr);
        TEditor Editor(Seed);
        for (int Step = 0; Step < 12; ++Step, ++Steps) {
            std::string Kind;
            Editor.Edit(T, Kind);
            TBuilt Inc = Build(T, Previous.ABC.get());
            Reused += Inc.Reuse.bLyricsReused ? 1 : 0;
            VoiceReused += Inc.Reuse.VoiceSymbolsReused > 0 ? 1 : 0;
            // The previous layout goes before its scan, as the editor drops them.
            Previous.B.reset();
            Previous.ABC.reset();
            const TBuilt Full = Build(T, nullptr);
            const std::string At = "seed " + std::to_string(Seed) + ", step " +
                                   std::to_string(Step) + " (" + Kind + ")";
            ASSERT_TRUE(LyricsSectionToJson(Inc.ABC->Section_Lyrics, Inc.ABC->ABCText()) ==
                        LyricsSectionToJson(Full.ABC->Section_Lyrics, Full.ABC->ABCText()))
                << At;
            ASSERT_TRUE(LayoutToJson(*Inc.B) == LayoutToJson(*Full.B)) << At;
            ASSERT_TRUE(DrawLists(*Inc.B) == DrawLists(*Full.B)) << At;
            Previous = std::move(Inc);
        }
    }
    // Most edits leave the verses and most voice lines alone: the reuse is what is under test.
    EXPECT_GT(Reused, Steps / 2);
    EXPECT_GT(VoiceReused, Steps / 2);
}

}  // namespace
