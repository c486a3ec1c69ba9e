// Reading MusicXML that jianpu writes with care: further voices of a staff as temporary voices
// where a passage fits one, grace chords and nested tuplets (kept as far as the text can hold
// them, the rest counted in the summary).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "format/abc_buffer.h"
#include "layout/branch_data.h"
#include "layout/simple_buffer.h"
#include "playback/melody_build.h"
#include "playback/musicxml_read.h"
#include "playback/musicxml_write.h"
#include "render/music_font.h"
#include "render/symbol_attach.h"

using namespace nuo4;

namespace {

std::string ReadBytes(const char* APath) {
    QFile F(QString::fromUtf8(APath));
    return F.open(QIODevice::ReadOnly) ? F.readAll().toStdString() : std::string();
}

std::string Utf8(const std::u16string& S) {
    return QString::fromStdU16String(S).toStdString();
}

// A pitched note (or a rest for a null step) of ADur eighths, divisions being 2 a quarter.
std::string Note(const char* AStep, int ADur, int AVoice, const std::string& AInside = {}) {
    std::string X = "<note>";
    X += AInside.rfind("<grace", 0) == 0 || AInside.rfind("<chord", 0) == 0 ? AInside : "";
    X += AStep ? std::string("<pitch><step>") + AStep + "</step><octave>5</octave></pitch>"
               : "<rest/>";
    if (ADur > 0) X += "<duration>" + std::to_string(ADur) + "</duration>";
    X += "<voice>" + std::to_string(AVoice) + "</voice>";
    if (AInside.rfind("<grace", 0) != 0 && AInside.rfind("<chord", 0) != 0) X += AInside;
    return X + "</note>";
}

std::string Back(int ADur) {
    return "<backup><duration>" + std::to_string(ADur) + "</duration></backup>";
}

// One part in 4/4 of the given measures' contents.
std::string Score(const std::vector<std::string>& AMeasures, int ADivisions = 2) {
    std::string X =
        "<score-partwise><part-list><score-part id=\"P1\"><part-name>Flute"
        "</part-name></score-part></part-list><part id=\"P1\">";
    for (size_t M = 0; M < AMeasures.size(); ++M) {
        X += "<measure number=\"" + std::to_string(M + 1) + "\">";
        if (M == 0)
            X += "<attributes><divisions>" + std::to_string(ADivisions) +
                 "</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                 "<beat-type>4</beat-type></time></attributes>";
        X += AMeasures[M] + "</measure>";
    }
    return X + "</part></score-partwise>";
}

// A measure of voice 1 alone: four quarters of C.
const std::string Plain = Note("C", 2, 1) + Note("C", 2, 1) + Note("C", 2, 1) + Note("C", 2, 1);

std::u16string Section(const std::u16string& AText, const std::u16string& AName) {
    const size_t Start = AText.find(u"\r" + AName + u"\r");
    if (Start == std::u16string::npos) return {};
    const size_t From = Start + AName.size() + 2;
    const size_t End = AText.find(u"\r.", From);
    return AText.substr(From, End == std::u16string::npos ? End : End - From);
}

}  // namespace

// A second voice that sounds in a passage of a few measures stands under the melody as a
// temporary voice on the melody's note where it starts; one that does not fit stays a part.
TEST(MusicXmlVoices, FurtherVoicesBecomeTemporaryVoicesWhereTheyFit) {
    const std::string TwoVoices = Note("E", 2, 1) + Note("E", 2, 1) + Note("E", 4, 1) + Back(8) +
                                  Note(nullptr, 2, 2) + Note("G", 1, 2) + Note("A", 1, 2) +
                                  Note("B", 4, 2, "<lyric><text>la</text></lyric>");
    const std::string LongVoice = Note("E", 8, 1) + Back(8) + Note("G", 4, 2) + Note("G", 4, 2);
    struct {
        const char* Name;
        std::vector<std::string> Measures;
        int32_t Parts;
        const char16_t* Voice;   // the melody's voice section, from its start
        const char16_t* Branch;  // the attachment line, or nullptr for none
    } const Cases[] = {
        {"a passage in the second measure, after a rest",
         {Plain, TwoVoices, Plain},
         1,
         u"1 1 1 1 | 3 3 3- | 1 1 1 1 |]",
         u"Branch@@7(0.00,-3.00) = True, 4, 4, 2, {5_ 6_ 7-}, {W1@@3: la}"},
        {"a passage over a bar line keeps its tie",
         {Plain,
          Note("C", 8, 1) + Back(8) + Note(nullptr, 4, 2) +
              Note("G", 4, 2, "<notations><tied type=\"start\"/></notations>"),
          Note("C", 8, 1) + Back(8) +
              Note("G", 8, 2, "<notations><tied type=\"stop\"/></notations>")},
         1,
         u"1 1 1 1 | 1--- | 1--- |]",
         u"= True, 4, 4, 4, {(5- | 5---)}"},
        {"two voices with lyrics of their own (suite file 42a)",
         {},
         1,
         u"{ZhongYin,YanYin}3- 2 7d | 0 2 (7dd. 1_) | 0 0 0 0 |]",
         u"Branch@@1(0.00,-3.00) = True, 4, 4, 0, {{ZhongYin,YanYin}1- 7d 5d | 0 7d (5dd. 6d_)}, "
         u"{W1@@1: This is the/ lyrics of {[Voice2]}}"},
        {"a voice longer than a line stays a part",
         {LongVoice, LongVoice, LongVoice, LongVoice, LongVoice},
         2,
         u"\"Flute\\s1\" 3--- |",
         nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TrecNuo4MusicXmlImport R;
        const std::string Bytes = C.Measures.empty()
                                      ? ReadBytes(NUO4_SOURCE_DIR
                                                  "/tests/data/musicxml-suite/"
                                                  "42a-MultiVoice-TwoVoicesOnStaff-Lyrics.xml")
                                      : Score(C.Measures);
        ASSERT_TRUE(Nuo4MusicXml_Read(Bytes, R, false)) << R.Error;
        EXPECT_EQ(R.Parts, C.Parts);
        EXPECT_EQ(Section(R.Text, u".Voice").rfind(C.Voice, 0), 0u)
            << Utf8(Section(R.Text, u".Voice"));
        const std::u16string Attachments = Section(R.Text, u".Attachments");
        if (C.Branch)
            EXPECT_NE(Attachments.find(C.Branch), std::u16string::npos) << Utf8(Attachments);
        else
            EXPECT_EQ(Attachments.find(u"Branch@@"), std::u16string::npos) << Utf8(Attachments);
    }
}

// The temporary voice written for a passage reads back as one, with its notes and lyrics, and
// its first note is aligned under the melody's note of the same beat.
TEST(MusicXmlVoices, TemporaryVoiceReadsBackUnderItsBeat) {
    Nuo4Render_Init();
    const std::string TwoVoices = Note("E", 2, 1) + Note("E", 2, 1) + Note("E", 4, 1) + Back(8) +
                                  Note(nullptr, 2, 2) + Note("G", 1, 2) + Note("A", 1, 2) +
                                  Note("B", 4, 2, "<lyric><text>la</text></lyric>");
    TrecNuo4MusicXmlImport R;
    ASSERT_TRUE(Nuo4MusicXml_Read(Score({Plain, TwoVoices}), R)) << R.Error;
    TNuo4ABCBuffer ABC(R.Text);
    TNuo4SimpleBuffer B(&ABC);
    int32_t Found = -1;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
        if (B.Attach_IsAttachBranch(A)) Found = A;
    ASSERT_GE(Found, 0) << Utf8(R.Text);
    auto* Br = static_cast<TNuo4SymbolAttachBranch*>(B.Attach_GetSymbol(Found));
    const auto* D = dynamic_cast<const TrecNuo4AttachBranchData*>(Br->GetDataPtr());
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Basic_GetCount(), 3);
    int32_t Lyrics = 0;
    for (int32_t A = 0; A < D->Buffer().Attach_GetCount(); ++A)
        Lyrics += D->Buffer().Attach_IsLyric(A);
    EXPECT_EQ(Lyrics, 1);
    // Owned by the melody's second note of the measure, which sounds at beat 2 where the voice
    // begins: the voice's first note stands at the owner.
    EXPECT_EQ(B.Attach_GetBasicIndex(Found), 6);
    EXPECT_NEAR(Br->AttachInfo().AttachPos.x(), 0.0, 0.5);
}

// Every temporary voice of the suite's files stands clear of its melody: none of its ink (notes,
// slurs, its own lyrics) comes within a millimetre of the notes, slurs, articulations and voltas
// of its line. Two voices with lyrics and marks (file 42a) met that way only once raised.
TEST(MusicXmlVoices, TemporaryVoicesStandClearOfTheirMelody) {
    Nuo4Render_Init();
    const QString Dir = QStringLiteral(NUO4_SOURCE_DIR "/tests/data/musicxml-suite/");
    int32_t Voices = 0;
    for (const QString& F : QDir(Dir).entryList({"*.xml", "*.mxl"}, QDir::Files)) {
        SCOPED_TRACE(F.toStdString());
        TrecNuo4MusicXmlImport R;
        ASSERT_TRUE(Nuo4MusicXml_ReadFile((Dir + F).toStdString(), R)) << R.Error;
        TNuo4ABCBuffer ABC(R.Text);
        TNuo4SimpleBuffer B(&ABC);
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
            if (!B.Attach_IsAttachBranch(A)) continue;
            ++Voices;
            const TNuo4Symbol* S = B.Attach_GetSymbol(A);
            const int32_t Owner = B.Attach_GetBasicIndex(A);
            const TrecNuo4LineInfoItem* Line = nullptr;
            for (const TrecNuo4LineInfoItem& L : B.LineInfoArray)
                if (L.BasicIndexRange.Contains(Owner)) Line = &L;
            ASSERT_NE(Line, nullptr);
            std::vector<TGPRectF> Melody;
            for (int32_t I = Line->BasicIndexRange.StartIndex;
                 I <= Line->BasicIndexRange.EndIndex(); ++I)
                Melody.push_back(B.Basic_GetSymbol(I)->BlackBoxWithPos());
            for (int32_t M = 0; M < B.Attach_GetCount(); ++M)
                if (!IsAttachments(B.Attach_GetSymbolType(M)) &&
                    Line->BasicIndexRange.Contains(B.Attach_GetBasicIndex(M)))
                    Melody.push_back(B.Attach_GetSymbol(M)->BlackBoxWithPos());
            for (int E = 0; E < S->ElementsCount(); ++E) {
                const TGPRectF V = S->ReadElement(E)->GetBlackBox().translated(S->Pos());
                for (const TGPRectF& K : Melody) {
                    if (RectIsEmpty(V) || RectIsEmpty(K)) continue;
                    const bool bSide = V.right() + 1 <= K.left() || K.right() + 1 <= V.left();
                    EXPECT_TRUE(bSide || V.bottom() + 1 <= K.top() + 1e-3 ||
                                K.bottom() + 1 <= V.top() + 1e-3)
                        << "voice ink " << V.left() << "," << V.top() << " " << V.width() << "x"
                        << V.height() << " meets " << K.left() << "," << K.top() << " " << K.width()
                        << "x" << K.height();
                }
            }
        }
    }
    EXPECT_GE(Voices, 10);
}

// Written out, a temporary voice is the measure's second voice from the beat it starts on: read
// back it is the same voice on the same note, with its words, articulations, slurs and tuplets
// (chords come back in pitch order).
TEST(MusicXmlVoices, TemporaryVoicesAreWrittenAsASecondVoice) {
    Nuo4Render_Init();
    const QString Dir = QStringLiteral(NUO4_SOURCE_DIR "/tests/data/musicxml-suite/");
    auto Branches = [](const std::u16string& AText) {
        std::vector<std::u16string> Lines;
        const std::u16string A = Section(AText, u".Attachments");
        for (size_t At = A.find(u"Branch@@"); At != std::u16string::npos;
             At = A.find(u"Branch@@", At + 1)) {
            std::u16string L = A.substr(At, A.find(u'\r', At) - At);
            // A chord's notes in pitch order, as written out (their order draws the same).
            QString Q = QString::fromStdU16String(L);
            static const QRegularExpression Chord(QStringLiteral("\\[([^\\]]*)\\]"));
            static const QRegularExpression Pitch(QStringLiteral("[#bn]*[0-7][gd',]*"));
            for (const QRegularExpressionMatch& M : Chord.globalMatch(Q)) {
                QStringList P;
                for (const QRegularExpressionMatch& N : Pitch.globalMatch(M.captured(1)))
                    P << N.captured();
                P.sort();
                Q.replace(M.captured(), QStringLiteral("[") + P.join(QString()) + "]");
            }
            Lines.push_back(Q.toStdU16String());
        }
        return Lines;
    };
    int32_t Voices = 0;
    for (const QString& F : QDir(Dir).entryList({"*.xml", "*.mxl"}, QDir::Files)) {
        SCOPED_TRACE(F.toStdString());
        TrecNuo4MusicXmlImport R;
        ASSERT_TRUE(Nuo4MusicXml_ReadFile((Dir + F).toStdString(), R)) << R.Error;
        const std::vector<std::u16string> Want = Branches(R.Text);
        if (Want.empty()) continue;
        Voices += int32_t(Want.size());
        TNuo4ABCBuffer ABC(R.Text);
        TNuo4SimpleBuffer B(&ABC);
        TrecNuo4MusicXmlImport Back;
        ASSERT_TRUE(Nuo4MusicXml_Read(Nuo4MusicXml_Write(B), Back)) << Back.Error;
        const std::vector<std::u16string> Got = Branches(Back.Text);
        ASSERT_EQ(Got.size(), Want.size());
        for (size_t K = 0; K < Want.size(); ++K) EXPECT_EQ(Utf8(Got[K]), Utf8(Want[K]));
    }
    EXPECT_GE(Voices, 10);
}

// A grace chord keeps its first note (a grace group holds single pitches only); the others are
// counted. Graces of single notes stay whole.
TEST(MusicXmlVoices, GraceChordsKeepTheirFirstNoteAndCountTheRest) {
    const std::string G = "<grace/>";
    const std::string GC = "<grace/><chord/>";
    struct {
        const char* Name;
        std::string Measure;
        const char16_t* Voice;
        const char* Summary;
    } const Cases[] = {
        {"a two-note grace chord", Note("D", 0, 1, G) + Note("F", 0, 1, GC) + Note("C", 8, 1),
         u"{2}1---", "1 grace chord note left out"},
        {"a three-note grace chord after a single grace",
         Note("B", 0, 1, G) + Note("D", 0, 1, G) + Note("F", 0, 1, GC) + Note("A", 0, 1, GC) +
             Note("C", 8, 1),
         u"{72}1---", "2 grace chord notes left out"},
        {"single graces", Note("D", 0, 1, G) + Note("E", 0, 1, G) + Note("C", 8, 1), u"{23}1---",
         ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TrecNuo4MusicXmlImport R;
        ASSERT_TRUE(Nuo4MusicXml_Read(Score({C.Measure}), R, false)) << R.Error;
        EXPECT_EQ(Section(R.Text, u".Voice").rfind(C.Voice, 0), 0u)
            << Utf8(Section(R.Text, u".Voice"));
        EXPECT_EQ(Nuo4MusicXml_Summary(R), C.Summary);
    }
}

// A tuplet inside another: its notes carry the ratio both make together, so they sound in
// time; the outer bracket's own notes keep its ratio (one note alone as two tied halves, a
// bracket needing two), and the one bracket over both is counted.
TEST(MusicXmlVoices, NestedTupletsSoundInTimeAndCountTheOuterBracket) {
    Nuo4Render_Init();
    auto Tup = [](int A, int N, const std::string& Brackets) {
        return "<time-modification><actual-notes>" + std::to_string(A) +
               "</actual-notes><normal-notes>" + std::to_string(N) +
               "</normal-notes></time-modification>" + Brackets;
    };
    const std::string Start1 = "<notations><tuplet number=\"1\" type=\"start\"/></notations>";
    const std::string Stop1 = "<notations><tuplet number=\"1\" type=\"stop\"/></notations>";
    const std::string Start2 = "<notations><tuplet number=\"2\" type=\"start\"/></notations>";
    const std::string Stop2 = "<notations><tuplet number=\"2\" type=\"stop\"/></notations>";
    const std::string Both =
        "<notations><tuplet number=\"1\" type=\"start\"/>"
        "<tuplet number=\"2\" type=\"start\"/></notations>";
    // Divisions 18: a triplet eighth is 6, an eighth of a triplet inside it 4 (3 in 6 * 2).
    const std::string InsideMiddle =
        Note("C", 12, 1, Tup(3, 2, Start1)) + Note("D", 4, 1, Tup(9, 4, Start2)) +
        Note("E", 4, 1, Tup(9, 4, "")) + Note("F", 4, 1, Tup(9, 4, Stop2)) +
        Note("G", 12, 1, Tup(3, 2, Stop1)) + Note("C", 36, 1);
    const std::string InsideFirst =
        Note("D", 4, 1, Tup(9, 4, Both)) + Note("E", 4, 1, Tup(9, 4, "")) +
        Note("F", 4, 1, Tup(9, 4, Stop2)) + Note("G", 24, 1, Tup(3, 2, Stop1)) + Note("C", 36, 1);
    struct {
        const char* Name;
        std::string Measure;
        const char16_t* Voice;
        std::vector<long> Onsets;  // in thousandths of a quarter
    } const Cases[] = {
        {"a triplet in the middle of a triplet",
         InsideMiddle,
         u"{(3}(1_ 1_)) {(9:4}2_ 3_ 4_) {(3}(5_ 5_))",
         {0, 667, 889, 1111, 1333, 2000}},
        {"a triplet opening a triplet",
         InsideFirst,
         u"{(9:4}2_ 3_ 4_) {(3}(5 5))",
         {0, 222, 444, 667, 2000}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TrecNuo4MusicXmlImport R;
        ASSERT_TRUE(Nuo4MusicXml_Read(Score({C.Measure}, 18), R, false)) << R.Error;
        const std::u16string Voice = Section(R.Text, u".Voice");
        EXPECT_NE(Voice.find(C.Voice), std::u16string::npos) << Utf8(Voice);
        EXPECT_EQ(Nuo4MusicXml_Summary(R), "1 nested tuplet bracket left out");
        TNuo4ABCBuffer ABC(R.Text);
        TNuo4SimpleBuffer B(&ABC);
        TNuo4Melody Melody;
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), Melody));
        std::vector<long> Onsets;
        for (const TMidiEventType& E : Melody.MidiBuffer().AllEventsInTimeOrder())
            if (E.Kind == mekNoteOn) Onsets.push_back(std::lround(E.AtTime_4th * 1000));
        EXPECT_EQ(Onsets, C.Onsets);
    }
}
