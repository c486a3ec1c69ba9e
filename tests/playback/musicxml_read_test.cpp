// Reading MusicXML: the public test files come out as the jianpu they describe, the demo and
// test scores survive a trip through the writer with their melody and lyrics, broken input is
// refused with a reason, and a long score reads in time proportional to its length.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <chrono>
#include <map>
#include <memory>
#include <tuple>

#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "layout/arc_placement.h"
#include "layout/simple_buffer.h"
#include "playback/melody_build.h"
#include "playback/musicxml_read.h"
#include "playback/musicxml_write.h"
#include "render/music_font.h"
#include "render/note_symbol.h"
#include "render/symbol_lyric.h"

using namespace nuo4;

namespace {

const std::string Suite = NUO4_SOURCE_DIR "/tests/data/musicxml-suite/";

std::string ReadBytes(const std::string& APath) {
    QFile F(QString::fromStdString(APath));
    if (!F.open(QIODevice::ReadOnly)) return {};
    return F.readAll().toStdString();
}

std::u16string Section(const std::u16string& AText, const std::u16string& AName) {
    const size_t Start = AText.find(u"\r" + AName + u"\r");
    if (Start == std::u16string::npos) return {};
    const size_t From = Start + AName.size() + 2;
    const size_t End = AText.find(u"\r.", From);
    std::u16string S = AText.substr(From, End == std::u16string::npos ? End : End - From);
    for (char16_t& C : S)
        if (C == u'\r') C = u' ';
    while (!S.empty() && S.back() == u' ') S.pop_back();
    return S;
}

std::string Utf8(const std::u16string& S) {
    return QString::fromStdU16String(S).toStdString();
}

// What a score sounds: every struck note as (quarter-note time, key), and each note's lyrics.
struct TSounds {
    std::vector<std::pair<long, int>> Notes;
    std::vector<long> Milliseconds;  // when each note sounds, tempo changes and holds counted
    std::vector<std::pair<int, std::string>> Lyrics;  // (key of the owner, text) in note order
};

TSounds SoundsOf(const std::u16string& AText) {
    TNuo4ABCBuffer ABC(AText);
    TNuo4SimpleBuffer B(&ABC);
    TSounds S;
    TNuo4Melody Melody;
    if (Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), Melody))
        for (const TMidiEventType& E : Melody.MidiBuffer().AllEventsInTimeOrder())
            if (E.Kind == mekNoteOn && E.Channel != 9) {
                S.Notes.push_back({std::lround(E.AtTime_4th * 1000), E.Data1});
                S.Milliseconds.push_back(std::lround(E.time));
            }
    std::sort(S.Notes.begin(), S.Notes.end());
    std::sort(S.Milliseconds.begin(), S.Milliseconds.end());
    std::map<int32_t, std::vector<std::string>> ByOwner;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
        if (B.Attach_IsLyric(A))
            ByOwner[B.Attach_GetBasicIndex(A)].push_back(
                Utf8(static_cast<const TNuo4SymbolLyric*>(B.Attach_GetSymbol(A))
                         ->GetPureDataPtr()
                         ->GetLyricText()));
    for (const auto& [Owner, Texts] : ByOwner) {
        const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(Owner);
        const int Key = N && !N->BasicInfo().MidiNotes.empty() ? N->BasicInfo().MidiNotes[0] : 0;
        // MusicXML has no lyrics on rests.
        if (Key > 0)
            for (const std::string& T : Texts) S.Lyrics.push_back({Key, T});
    }
    return S;
}

TrecNuo4MusicXmlImport Import(const std::string& ABytes) {
    TrecNuo4MusicXmlImport R;
    EXPECT_TRUE(Nuo4MusicXml_Read(ABytes, R)) << R.Error;
    return R;
}

}  // namespace

// Each file's voice (and lyrics, and summary) as jianpu writes what the file describes.
TEST(MusicXmlRead, SuiteFilesGiveTheirJianpu) {
    struct {
        const char* File;
        const char16_t* KeyAndMeters;
        const char16_t* Voice;  // a part of the voice section
        const char16_t* Words;  // a part of the lyrics section, or nullptr
        const char* Summary;    // a part of the summary, or nullptr
    } const Cases[] = {
        // Pitches: degrees with octave dots and accidentals as written.
        {"01a-Pitches-Pitches.xml", u"{1=C}{4/4}", u"5dd 6dd 7dd 1d | 2d 3d 4d 5d", nullptr,
         nullptr},
        {"01a-Pitches-Pitches.xml", u"{1=C}{4/4}", u"b5dd b6dd b7dd b1d", nullptr, nullptr},
        // Rests beat by beat, the whole-measure rest as its beats.
        {"02a-Rests-Durations.xml", u"{1=C}{2/2}", u"0 0 0 0 | 0 0 0 0", nullptr, "too short note"},
        // Durations: a breve is eight beats, longer values are tied.
        {"03a-Rhythm-Durations.xml", nullptr, u"1--- 1- 1 1_ 1__ 1___ 1____", nullptr, nullptr},
        // Tuplets keep their ratio.
        {"23a-Tuplets.xml", nullptr, u"{(3}1d 2d 3d) {(3}4d 5d 6d) {(3}7d 1 2) {(4:2}3 4 5 6)",
         nullptr, nullptr},
        // Grace notes before their note.
        {"24a-GraceNotes.xml", u"{1=C}{4/4}", u"{2}1 {32}1 {2}1 {2}1", nullptr, nullptr},
        // Repeats and endings.
        {"45b-RepeatWithAlternatives.xml", u"{1=C}{4/4}", u"1--- |[1. 1--- :|[2. 1--- ||", nullptr,
         nullptr},
        // Lyrics: every verse, hyphenated syllables, a melisma skips its notes.
        {"61b-MultipleLyrics.xml", u"{1=C}{4/4}", u"5 5 5 5 | 5 5 5 5 |]",
         u"W3@@1: {[6., 7.TRA-]} {[LA-]} {[LA,]} {[JA!_]}/ {[TRA-]}/ {[RA...]}", nullptr},
        // Two voices on a staff: the melody with its lyrics (the second voice stands under it as
        // a temporary voice).
        {"42a-MultiVoice-TwoVoicesOnStaff-Lyrics.xml", nullptr,
         u"{ZhongYin,YanYin}3- 2 7d | 0 2 (7dd. 1_) | 0 0 0 0 |]",
         u"W1@@1: This is the/ lyrics of {[Voice1]}", nullptr},
        // A compressed archive.
        {"90a-Compressed-MusicXML.mxl", nullptr, u"|]", nullptr, nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const TrecNuo4MusicXmlImport R = Import(ReadBytes(Suite + C.File));
        if (C.KeyAndMeters) {
            EXPECT_NE(R.Text.find(std::u16string(u"KeyAndMeters = ") + C.KeyAndMeters),
                      std::u16string::npos)
                << Utf8(R.Text);
        }
        EXPECT_NE(Section(R.Text, u".Voice").find(C.Voice), std::u16string::npos)
            << Utf8(Section(R.Text, u".Voice"));
        if (C.Words) {
            EXPECT_NE(Section(R.Text, u".Words").find(C.Words), std::u16string::npos)
                << Utf8(Section(R.Text, u".Words"));
        }
        if (C.Summary) {
            EXPECT_NE(Nuo4MusicXml_Summary(R).find(C.Summary), std::string::npos)
                << Nuo4MusicXml_Summary(R);
        }
    }
}

// Every file of the suite reads, and its text lays out and plays.
TEST(MusicXmlRead, EverySuiteFileReadsAndLaysOut) {
    Nuo4Render_Init();
    const QStringList Files = QDir(QString::fromStdString(Suite))
                                  .entryList({"*.xml", "*.mxl", "*.musicxml"}, QDir::Files);
    ASSERT_GE(Files.size(), 100);
    for (const QString& F : Files) {
        SCOPED_TRACE(F.toStdString());
        TrecNuo4MusicXmlImport R;
        ASSERT_TRUE(Nuo4MusicXml_ReadFile(Suite + F.toStdString(), R)) << R.Error;
        EXPECT_GT(R.Parts, 0);
        TNuo4ABCBuffer ABC(R.Text);
        TNuo4SimpleBuffer B(&ABC);
        EXPECT_GT(B.Basic_GetCount(), 0);
    }
}

// A score written as MusicXML and read back sounds the same notes at the same times, with the
// same lyrics on the same pitches.
// The marks of one kind a score shows, in order: tempos ("{J=96}"), keys ("{1=bB}").
std::vector<std::string> Marks(const std::u16string& AText, const char* APattern) {
    std::vector<std::string> Found;
    const QRegularExpression Mark(QString::fromLatin1(APattern));
    for (const QRegularExpressionMatch& M : Mark.globalMatch(QString::fromStdU16String(AText)))
        Found.push_back(M.captured().toStdString());
    return Found;
}

TEST(MusicXmlRead, ScoresSurviveTheRoundTrip) {
    Nuo4Render_Init();
    std::vector<std::pair<std::string, std::u16string>> Scores;
    // The typed folk song opens its voice with a meter the title does not give.
    for (const char* Name :
         {"/resources/demo/huanle.nuoabc", "/resources/demo/molihua.nuoabc",
          "/resources/demo/liangzhilaohu.nuoabc", "/tests/app/references/type_folk_song.nuoabc"}) {
        std::u16string Text;
        std::string Error;
        ASSERT_TRUE(ReadScoreFile(std::string(NUO4_SOURCE_DIR) + Name, Text, Error)) << Name;
        Scores.push_back({Name, Text});
    }
    // Accidentals remembered in a measure and cancelled, a chord, graces, a triplet, nested
    // slurs, a tie over a bar line, a meter change, sixteenths and a drum.
    Scores.push_back(
        {"notations",
         u".Title\rKeyAndMeters = {1=F}{4/4}\r.Voice\r5 | {12}3 [135]-- | {(3}1_2_3_) ((5 6) 7) "
         u"| 1. 2_ (5- | 5) 0 0 | 3/4 1__ 2__ 3_ 4 5 | #4 4 #b4 b7 | 1-- |]\r"
         u".Words\rW1: \u4e00 \u4e8c \u4e09 \u56db \u4e94 \u516d\r"});
    // A compound meter with a pickup and a key change.
    Scores.push_back({"six-eight",
                      u".Title\rKeyAndMeters = {1=A}{6/8}\r.Voice\r5d_ | 1. 3_ 2_ "
                      u"1_ | 5. 0. | \"{1=D}\" 1_ 2_ 3_ 4. | 5. 5. |]\r"});
    // A tuplet of seven, whose notes no division of 480 a quarter writes; fermatas, which the
    // writer holds by a slower tempo around their notes, and a tempo change of its own.
    Scores.push_back({"sevens and holds",
                      u".Title\rKeyAndMeters = {1=C}{4/4}\rExpression = {J=96}\r.Voice\r"
                      u"{(7:4}1_ 2_ 3_ 4_ 5_ 6_ 7_) 1' | {YanYin}5 3 {YanYin}1 2 | "
                      u"\"{J=60}\" 3 2 1 2 | {YanYin}3-- 0 |]\r"});
    // One key written two ways, each where it stands.
    Scores.push_back({"enharmonic keys",
                      u".Title\rKeyAndMeters = {1=bC}{2/4}\r.Voice\r1 2 | "
                      u"\"{1=B}\" 1 2 | \"{1=bC}\" 3 4 | \"{1=G}\" 5 6 |]\r"});
    for (const auto& [Name, Text] : Scores) {
        SCOPED_TRACE(Name);
        TNuo4ABCBuffer ABC(Text);
        TNuo4SimpleBuffer B(&ABC);
        const TrecNuo4MusicXmlImport R = Import(Nuo4MusicXml_Write(B));
        const TSounds Want = SoundsOf(Text), Got = SoundsOf(R.Text);
        ASSERT_FALSE(Want.Notes.empty());
        EXPECT_EQ(Got.Notes, Want.Notes) << Utf8(R.Text);
        EXPECT_EQ(Got.Milliseconds, Want.Milliseconds) << Utf8(R.Text);
        EXPECT_EQ(Got.Lyrics, Want.Lyrics) << Utf8(Section(R.Text, u".Words"));
        // Tempos and keys come back as the score shows them, and no others (a score that
        // shows no key is in 1=C, and comes back saying so).
        const char* const Tempo = "\\{J=[0-9]+\\}";
        const char* const Key = "\\{1=[^}]+\\}";
        EXPECT_EQ(Marks(R.Text, Tempo), Marks(Text, Tempo)) << Utf8(R.Text);
        if (!Marks(Text, Key).empty())
            EXPECT_EQ(Marks(R.Text, Key), Marks(Text, Key)) << Utf8(R.Text);
    }
}

// Texts holding the characters the notation writes with (brackets, braces, quotes, "//", commas)
// keep every word: a verse goes on after such a word, a part name, a direction's words and the
// creators read back whole and are written out again (braces in their full-width form). Music
// symbols that notation programs put in words as private characters are no text: a coda alone
// becomes the sign, the others are left out.
TEST(MusicXmlRead, TextsHoldingTheNotationsOwnCharactersKeepEveryWord) {
    Nuo4Render_Init();
    std::string Xml =
        "<score-partwise><work><work-title>Title {x} // c</work-title></work><identification>"
        "<creator type=\"composer\">Comp, Ser</creator>"
        "<creator type=\"lyricist\">Ly, Ric</creator></identification><part-list>"
        "<score-part id=\"P1\"><part-name>Voice \"A\" {1} // x</part-name></score-part>"
        "<score-part id=\"P2\"><part-name>B</part-name></score-part></part-list>"
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions><time>"
        "<beats>4</beats><beat-type>4</beat-type></time></attributes><direction><direction-type>"
        "<words>rit. {slow} // y</words></direction-type></direction>"
        // Signs of a music font's private area: the coda alone is the sign, others drop out.
        "<direction><direction-type><words>\xee\x81\x88</words></direction-type></direction>"
        "<direction><direction-type><words>To \xee\x81\x87 end</words></direction-type>"
        "</direction>";
    for (const char* W : {"marks [up]", "{x}", "a_b", "next"})
        Xml += std::string(
                   "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1"
                   "</duration><type>quarter</type><lyric number=\"1\"><text>") +
               W + "</text></lyric></note>";
    Xml +=
        "</measure></part><part id=\"P2\"><measure number=\"1\"><note><pitch><step>C</step>"
        "<octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>"
        "</part></score-partwise>";
    const TrecNuo4MusicXmlImport R = Import(Xml);
    TNuo4ABCBuffer ABC(R.Text);
    TNuo4SimpleBuffer B(&ABC);
    std::vector<std::string> Words;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
        if (B.Attach_IsLyric(A))
            Words.push_back(Utf8(static_cast<const TNuo4SymbolLyric*>(B.Attach_GetSymbol(A))
                                     ->GetPureDataPtr()
                                     ->GetLyricText()));
    EXPECT_EQ(Words, (std::vector<std::string>{"marks \uff3bup\uff3d", "\uff5bx\uff5d", "a\uff3fb",
                                               "next"}))
        << Utf8(Section(R.Text, u".Words"));
    // Names in letters stand as right-aligned lines rather than spread to one width.
    EXPECT_NE(R.Text.find(u"WordsByAndMusicBy = {Ly\uff0c Ric \u8bcd\\nComp\uff0c Ser \u66f2}"),
              std::u16string::npos)
        << Utf8(R.Text);
    const std::string Out = Nuo4MusicXml_Write(B);
    for (const char* Want :
         {"<part-name>Voice &quot;A&quot; \uff5b1\uff5d // x</part-name>",
          "<words>rit. \uff5bslow\uff5d // y</words>",
          "<work-title>Title \uff5bx\uff5d // c</work-title>",
          "<creator type=\"composer\">Comp\uff0c Ser</creator>",
          "<creator type=\"lyricist\">Ly\uff0c Ric</creator>", "<coda/>", "<words>To end</words>"})
        EXPECT_NE(Out.find(Want), std::string::npos) << Want << "\n" << Utf8(R.Text);
    EXPECT_EQ(Out.find("\xee\x81"), std::string::npos);
    EXPECT_EQ(R.LeftOut.count("music symbol in words"), 1u);
}

// Chord symbols read as words above their notes: the root, the kind's own text or its usual
// suffix, the bass; an offset moves the symbol to a later note. Harmony without a root
// (functional analysis) is left out and counted.
TEST(MusicXmlRead, ChordSymbolsStandAboveTheirNotes) {
    const struct {
        const char* Harmony;
        const char* Want;  // the words, or "" when left out
        int Note;          // the note (0 to 3) they stand on
    } Rows[] = {
        {"<root><root-step>C</root-step></root><kind>major</kind>", "C", 0},
        {"<root><root-step>B</root-step><root-alter>-1</root-alter></root>"
         "<kind>minor-seventh</kind>",
         "Bbm7", 0},
        {"<root><root-step>F</root-step><root-alter>1</root-alter></root>"
         "<kind text=\"mi7b5\">half-diminished</kind>",
         "F#mi7b5", 0},
        {"<root><root-step>C</root-step></root><kind>dominant</kind><bass><bass-step>E"
         "</bass-step></bass>",
         "C7/E", 0},
        {"<root><root-step>G</root-step></root><kind>suspended-fourth</kind><offset>2</offset>",
         "Gsus4", 2},
        {"<kind>none</kind>", "N.C.", 0},
        {"<root><root-step>A</root-step><root-alter>-1</root-alter></root><kind>Italian</kind>",
         "Ab It+6", 0},
        {"<numeral><numeral-root>5</numeral-root></numeral><kind>dominant</kind>", "", 0},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Harmony);
        std::string X =
            "<score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\">"
            "<measure><attributes><divisions>1</divisions></attributes><harmony>";
        X += std::string(Row.Harmony) + "</harmony>";
        for (int K = 0; K < 4; ++K)
            X += "<note><pitch><step>" + std::string(1, "CDEF"[K]) +
                 "</step><octave>4</octave></pitch><duration>1</duration></note>";
        X += "</measure></part></score-partwise>";
        const TrecNuo4MusicXmlImport R = Import(X);
        TNuo4ABCBuffer ABC(R.Text);
        TNuo4SimpleBuffer B(&ABC);
        std::vector<std::pair<std::string, int32_t>> Words;
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
            if (B.Attach_GetSymbolType(A) == sbstAttachText)
                Words.push_back(
                    {Utf8(Section(R.Text, u".Attachments")), B.Attach_GetBasicIndex(A)});
        if (*Row.Want == 0) {
            EXPECT_TRUE(Words.empty());
            EXPECT_EQ(R.LeftOut.count("chord symbol"), 1u);
            continue;
        }
        ASSERT_EQ(Words.size(), 1u);
        EXPECT_NE(Words[0].first.find(std::string(", ") + Row.Want + ", {}, [U]"),
                  std::string::npos)
            << Words[0].first;
        EXPECT_EQ(Words[0].second, Row.Note);
        EXPECT_EQ(R.LeftOut.count("chord symbol"), 0u);
    }
}

// Input that is no score, or a broken one, is refused with its reason and gives no text.
TEST(MusicXmlRead, BrokenInputIsRefusedWithItsReason) {
    const std::string Head =
        "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"><part-name>A"
        "</part-name></score-part></part-list>";
    const std::string Note =
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>";
    std::string ManyParts = "<?xml version=\"1.0\"?><score-partwise><part-list>";
    for (int I = 0; I < 10000; ++I) ManyParts += "<score-part id=\"P" + std::to_string(I) + "\"/>";
    ManyParts += "</part-list></score-partwise>";
    const std::string Xml =
        Head + "<part id=\"P1\"><measure>" + Note + "</measure></part>" + "</score-partwise>";
    const std::string Zip = ReadBytes(Suite + "90a-Compressed-MusicXML.mxl");
    struct {
        const char* Name;
        std::string Bytes;
        const char* Error;
    } const Cases[] = {
        {"empty", "", "not XML"},
        {"plain text", "1 2 3 | 4 5 6", "not XML"},
        {"other XML", "<html><body/></html>", "not a MusicXML score"},
        {"truncated", Xml.substr(0, Xml.size() / 2), "broken XML"},
        {"zero divisions",
         Head + "<part id=\"P1\"><measure><attributes><divisions>0</divisions></attributes>" +
             Note + "</measure></part></score-partwise>",
         "divisions"},
        {"negative divisions",
         Head + "<part id=\"P1\"><measure><attributes><divisions>-4</divisions></attributes>" +
             Note + "</measure></part></score-partwise>",
         "divisions"},
        {"10 000 parts", ManyParts, "more than 100 parts"},
        {"undefined part",
         Head + "<part id=\"X9\"><measure>" + Note + "</measure></part>" + "</score-partwise>",
         "no part of the part list"},
        {"broken archive", Zip.substr(0, Zip.size() / 3), "archive"},
        {"endless note",
         Head + "<part id=\"P1\"><measure><note><rest/><duration>99999999</duration></note>" +
             "</measure></part></score-partwise>",
         "too long"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TrecNuo4MusicXmlImport R;
        EXPECT_FALSE(Nuo4MusicXml_Read(C.Bytes, R));
        EXPECT_NE(R.Error.find(C.Error), std::string::npos) << R.Error;
        EXPECT_TRUE(R.Text.empty());
    }
}

// Four times the measures take about four times as long, not sixteen.
TEST(MusicXmlRead, ReadingTimeGrowsWithTheScoreLinearly) {
    auto Score = [](int AMeasures) {
        std::string X =
            "<score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\">";
        for (int M = 0; M < AMeasures; ++M) {
            X += "<measure><attributes><divisions>2</divisions></attributes>";
            for (int K = 0; K < 8; ++K)
                X += "<note><pitch><step>" + std::string(1, "CDEFGAB"[(M + K) % 7]) +
                     "</step><octave>5</octave></pitch><duration>1</duration>" +
                     (K == 0   ? "<notations><slur type=\"start\"/></notations>"
                      : K == 1 ? "<notations><slur type=\"stop\"/></notations>"
                               : "") +
                     "<lyric><text>la</text></lyric></note>";
            X += "</measure>";
        }
        return X + "</part></score-partwise>";
    };
    auto Seconds = [&](int AMeasures) {
        const std::string X = Score(AMeasures);
        const auto T0 = std::chrono::steady_clock::now();
        TrecNuo4MusicXmlImport R;
        EXPECT_TRUE(Nuo4MusicXml_Read(X, R));
        EXPECT_EQ(R.Measures, AMeasures);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    };
    const double Small = Seconds(500), Large = Seconds(2000);
    EXPECT_LT(Large, 8 * Small + 0.05)
        << Small << " s for 500 measures, " << Large << " s for 2000";
}

// A system of parts is never divided between two pages: the return before a system that would
// start at the foot of a page becomes a page break, and every brace spans its own page's lines.
// The parts' dynamics and words above their notes stay clear of the part above, and each system
// holds as many measures as fit its lines.
TEST(MusicXmlRead, SystemsOfPartsStayOnOnePageClearOfOneAnother) {
    for (const int Parts : {2, 4}) {
        SCOPED_TRACE(Parts);
        std::string X = "<score-partwise><work><work-title>T</work-title></work><part-list>";
        for (int P = 1; P <= Parts; ++P)
            X += "<score-part id=\"P" + std::to_string(P) + "\"><part-name>V" + std::to_string(P) +
                 "</part-name></score-part>";
        X += "</part-list>";
        for (int P = 1; P <= Parts; ++P) {
            X += "<part id=\"P" + std::to_string(P) + "\">";
            for (int M = 0; M < 96; ++M) {
                X += "<measure>";
                if (M == 0)
                    X += "<attributes><divisions>4</divisions></"
                         "attributes><direction><direction-type>"
                         "<metronome><beat-unit>quarter</beat-unit><per-minute>90</per-minute>"
                         "</metronome></direction-type></direction>";
                if (M % 3 == 0)
                    X += "<direction placement=\"above\"><direction-type><dynamics><mf/></dynamics>"
                         "</direction-type></direction><direction><direction-type><words>dolce"
                         "</words></direction-type></direction>";
                // One busy measure of sixteenths in the first part; eighths elsewhere.
                const bool bBusy = P == 1 && M == 5;
                for (int K = 0; K < (bBusy ? 16 : 8); ++K)
                    X += "<note><pitch><step>" + std::string(1, "CDEFGAB"[(M + K + P) % 7]) +
                         "</step><octave>4</octave></pitch><duration>" + (bBusy ? "1" : "2") +
                         "</duration></note>";
                X += "</measure>";
            }
            X += "</part>";
        }
        X += "</score-partwise>";
        const TrecNuo4MusicXmlImport R = Import(X);
        TNuo4ABCBuffer ABC(R.Text);
        TNuo4SimpleBuffer B(&ABC);
        ASSERT_GT(B.PageInfoArray.size(), 2u);
        auto PageOf = [&](int32_t L) {
            for (size_t P = 0; P < B.PageInfoArray.size(); ++P)
                if (B.PageInfoArray[P].LineIndexRange.Contains(L)) return int(P);
            return -1;
        };
        int Systems = 0;
        for (const TrecNuo4SystemLineInfoItem& S : B.SystemLineInfoArray) {
            if (S.AttachIndex_Brace < 0) continue;
            ++Systems;
            EXPECT_EQ(int(S.NonEmptyLineArray.size()), Parts);
            for (const int32_t L : S.NonEmptyLineArray)
                EXPECT_EQ(PageOf(L), PageOf(S.NonEmptyLineArray.front())) << L;
            const TGPRectF Brace = B.Attach_GetSymbol(S.AttachIndex_Brace)->BlackBoxWithPos();
            EXPECT_GT(Brace.height(), 0);
            EXPECT_LT(Brace.height(), 20.0 * Parts);
        }
        EXPECT_EQ(Systems * Parts, int(B.LineInfoArray.size()));
        // Two measures of eighths a line: the busy measure keeps its own system to itself.
        EXPECT_LE(Systems, 96 / 2 + 1);
        int Marks = 0;
        std::map<int32_t, std::vector<TGPRectF>> InksAt;
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
            const TNuo4SymbolType T = B.Attach_GetSymbolType(A);
            if (T != sbstAttachOften && T != sbstAttachText) continue;
            ++Marks;
            const TGPRectF Ink = B.Attach_GetSymbol(A)->BlackBoxWithPos();
            if (B.Attach_GetPageIndex(A) == 0)
                EXPECT_FALSE(Ink.intersects(B.TitleBlockBounds)) << A;
            // The mark and the words of one note stand one above the other.
            for (const TGPRectF& Other : InksAt[B.Attach_GetBasicIndex(A)])
                EXPECT_FALSE(Ink.intersects(Other)) << A;
            InksAt[B.Attach_GetBasicIndex(A)].push_back(Ink);
            const int32_t Own =
                Nuo4LineIndexOfBasicIndex(B.LineInfoArray, B.Attach_GetBasicIndex(A));
            ASSERT_GT(Own, -1);
            if (Own == 0 || PageOf(Own - 1) != PageOf(Own)) continue;
            const TKoRange Above = B.LineInfoArray[size_t(Own - 1)].BasicIndexRange;
            for (int32_t I = Above.StartIndex; I <= Above.EndIndex(); ++I)
                EXPECT_FALSE(Ink.intersects(B.Basic_GetSymbol(I)->BlackBoxWithPos()))
                    << A << " " << I;
        }
        EXPECT_GE(Marks, 2 * 96 / 3 * Parts);
    }
}

// The reader's fuzz corpus, whole and cut short at many places: each input is read or refused
// with a reason, never half.
TEST(MusicXmlRead, FuzzCorpusAndItsTruncationsReadOrAreRefused) {
    const QDir Corpus(QStringLiteral(NUO4_SOURCE_DIR "/tools/fuzz/corpus/musicxml"));
    const QStringList Files = Corpus.entryList(QDir::Files);
    ASSERT_FALSE(Files.isEmpty());
    // The fuzzer names what it keeps by its hash; the named seeds are whole scores that read.
    static const QRegularExpression FuzzerGrown(QStringLiteral("^[0-9a-f]{40}$"));
    int Read = 0, Refused = 0;
    for (const QString& F : Files) {
        const std::string Bytes = ReadBytes(Corpus.filePath(F).toStdString());
        const bool bSeed = !FuzzerGrown.match(F).hasMatch();
        for (size_t Cut = Bytes.size(); Cut > 0; Cut = Cut > 64 ? Cut - Cut / 7 - 1 : 0) {
            TrecNuo4MusicXmlImport R;
            const bool bRead = Nuo4MusicXml_Read(Bytes.substr(0, Cut), R, false);
            if (Cut == Bytes.size() && bSeed) {
                EXPECT_TRUE(bRead) << F.toStdString() << ": " << R.Error;
            }
            if (bRead) {
                ++Read;
                EXPECT_GT(R.Parts, 0);
                EXPECT_NE(R.Text.find(u"\r.Voice\r"), std::u16string::npos);
            } else {
                ++Refused;
                EXPECT_TRUE(R.Text.empty());
                EXPECT_FALSE(R.Error.empty());
            }
        }
    }
    EXPECT_GT(Read, 0);
    EXPECT_GT(Refused, 0);
}
