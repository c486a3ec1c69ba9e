// The MusicXML of each demo score: well-formed and valid against the MusicXML 4.0 schema
// (tests/data/musicxml, read without the network), its struck notes are the melody's notes pitch
// for pitch, and repeats and voltas stay as written; a score with every notation the writer
// knows validates too.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <set>

#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "layout/simple_buffer.h"
#include "playback/melody_build.h"
#include "playback/musicxml_write.h"
#include "render/music_font.h"

using namespace nuo4;

namespace {

// Tallies that ReadFacts takes from one written document. Pitches are MIDI key numbers. Measures
// counts only the first part's measures, so a two-part score is not counted twice. Error stays
// empty when the document parsed to its end.
struct TXmlFacts {
    std::multiset<int> StruckPitches;  // pitched notes of the melody that start a sound, graces
    std::vector<int> StruckInOrder;    // the same, as written
    int SecondVoice = 0;               // pitched notes of temporary voices (voice 2)
    int Parts = 0, Measures = 0, Forward = 0, Backward = 0;
    std::vector<std::string> Endings;  // "number:type" in order
    std::string Error;
};

// Streams the document once. Each <note> start clears the per-note flags, its child elements set
// them, and the matching </note> end decides where the note is tallied. Repeat and ending elements
// are tallied wherever they appear. A pitch becomes (Octave + 1) * 12 + step + alter, so step C,
// octave 4 gives 60, and step B, alter -1, octave 4 gives 60 + 11 - 1 = 70.
TXmlFacts ReadFacts(const std::string& AXml) {
    TXmlFacts F;
    QXmlStreamReader R(QByteArray::fromStdString(AXml));
    bool bInNote = false, bRest = false, bTieStop = false, bPitch = false, bSecond = false;
    QString Step;
    int Alter = 0, Octave = 0;
    // Semitones above C for each step letter; Steps.at throws on any other letter.
    static const std::map<QString, int> Steps = {{"C", 0}, {"D", 2}, {"E", 4}, {"F", 5},
                                                 {"G", 7}, {"A", 9}, {"B", 11}};
    while (!R.atEnd()) {
        R.readNext();
        // Read for end elements as well as start ones, since the end of a note is matched by name
        // too.
        const QString N = R.name().toString();
        if (R.isStartElement()) {
            if (N == "part") ++F.Parts;
            // Counted only while the first part is open. Once the second <part> starts, Parts is 2
            // and its measures go uncounted.
            if (N == "measure" && F.Parts == 1) ++F.Measures;
            // Alter is cleared because a natural note writes no <alter>. Step and Octave are not
            // cleared; they are used only when a <pitch> child set bPitch, and that pitch brings
            // its own step and octave.
            if (N == "note") bInNote = true, bRest = bTieStop = bPitch = bSecond = false, Alter = 0;
            // readElementText moves the reader to the element's end, so the whole text is taken;
            // only the text 2 marks a temporary voice.
            if (bInNote && N == "voice") bSecond = R.readElementText() == u"2";
            if (bInNote && N == "rest") bRest = true;
            if (bInNote && N == "pitch") bPitch = true;
            // A note that ends a tie continues a sound already struck, so it is not struck again.
            if (bInNote && N == "tie" && R.attributes().value("type") == u"stop") bTieStop = true;
            if (bInNote && N == "step") Step = R.readElementText();
            if (bInNote && N == "alter") Alter = R.readElementText().toInt();
            if (bInNote && N == "octave") Octave = R.readElementText().toInt();
            // Any direction other than forward counts as backward.
            if (N == "repeat")
                ++(R.attributes().value("direction") == u"forward" ? F.Forward : F.Backward);
            // Kept as number:type in document order, for example 1:start then 1:stop.
            if (N == "ending")
                F.Endings.push_back(R.attributes().value("number").toString().toStdString() + ":" +
                                    R.attributes().value("type").toString().toStdString());
        } else if (R.isEndElement() && N == "note") {
            // A voice-2 note is counted here, before the tie test, so it never reaches the struck
            // lists, whatever its tie.
            if (bPitch && !bRest && bSecond) {
                ++F.SecondVoice;
            } else if (bPitch && !bRest && !bTieStop) {
                F.StruckPitches.insert((Octave + 1) * 12 + Steps.at(Step) + Alter);
                F.StruckInOrder.push_back((Octave + 1) * 12 + Steps.at(Step) + Alter);
            }
            bInNote = false;
        }
    }
    // A reader error leaves the tallies partial; the tests assert that Error is empty before
    // trusting them.
    if (R.hasError()) F.Error = R.errorString().toStdString();
    return F;
}

// The document without the white space between elements, so that a test can look for a run of
// elements whatever the indentation.
std::string Compact(const std::string& AXml) {
    // Keeps every character except spaces and newlines that run from a '>' up to the next '<'. For
    // <a>\n  <b> the result is <a><b>, while <a> x</a> keeps its space, because the run after '>'
    // ends on x, not '<'. Tabs and carriage returns are always kept.
    std::string R;
    size_t I = 0;
    while (I < AXml.size()) {
        if (AXml[I] == '>') {
            size_t J = I + 1;
            while (J < AXml.size() && (AXml[J] == ' ' || AXml[J] == '\n')) ++J;
            R += '>';
            // Skip the run only when it ends on '<'; otherwise step just past '>' and copy the
            // blanks as text.
            I = J < AXml.size() && AXml[J] == '<' ? J : I + 1;
            continue;
        }
        R += AXml[I++];
    }
    return R;
}

// Validated by xmllint against the shipped schema; neither may be missing.
void ExpectValid(const std::string& AXml, const QString& APath) {
    // NUO4_SOURCE_DIR is joined to the literal by string-literal concatenation, so the schema is
    // taken from the source tree wherever the test runs.
    const QString Schema = NUO4_SOURCE_DIR "/tests/data/musicxml/musicxml.xsd";
    // ASSERT in a void function returns early, so a missing schema or xmllint fails the test
    // rather than skipping validation.
    ASSERT_TRUE(QFile::exists(Schema));
    ASSERT_FALSE(QStandardPaths::findExecutable("xmllint").isEmpty())
        << "xmllint (libxml2-utils) is needed";
    // xmllint reads a file, so the document is written and closed, which flushes it, before the
    // process starts.
    QFile Out(APath);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(QByteArray::fromStdString(AXml));
    Out.close();
    QProcess P;
    // --noout keeps the document off stdout and --nonet stops xmllint from loading anything over
    // the network, so the schema's imports must resolve from the shipped directory.
    P.start("xmllint", {"--noout", "--nonet", "--schema", Schema, APath});
    // Waits up to 60 seconds; a process that has not finished by then fails the test.
    ASSERT_TRUE(P.waitForFinished(60000));
    const std::string Err = P.readAllStandardError().toStdString();
    // Both the exit code and xmllint's " validates" line on stderr are checked, and each failure
    // prints stderr for its messages.
    EXPECT_EQ(P.exitCode(), 0) << Err;
    EXPECT_NE(Err.find(" validates"), std::string::npos) << Err;
}

}  // namespace

// Each demo score goes through the same chain: read the file, build the buffers, write the
// MusicXML with its stats, and tally the document. The result is then compared with the expected
// counts and with the notes the player strikes.
TEST(MusicXml, DemoScoresAreWellFormedAndStrikeTheMelodysNotes) {
    Nuo4Render_Init();
    // Holds the files that xmllint reads; they are removed when Dir goes out of scope.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    struct {
        const char* Name;
        int Parts, Forward, Backward;
        std::vector<std::string> Endings;
        int SecondVoice;  // the notes of its temporary voices, which the melody does not play
    } const Cases[] = {
        {"huanle", 1, 1, 1, {"1:start", "1:stop", "2:start", "2:discontinue"}, 0},
        {"molihua", 1, 0, 0, {}, 0},
        {"liangzhilaohu", 2, 0, 0, {}, 19},
    };
    // huanle has one repeat with a first and a second ending. liangzhilaohu has two parts and 19
    // voice-2 notes that the score shows but the melody does not strike.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::u16string Text;
        std::string Error;
        ASSERT_TRUE(ReadScoreFile(
            std::string(NUO4_SOURCE_DIR "/resources/demo/") + C.Name + ".nuoabc", Text, Error));
        // ABC is declared before B, which is given its address, so ABC is destroyed after B.
        TNuo4ABCBuffer ABC(Text);
        TNuo4SimpleBuffer B(&ABC);
        TrecNuo4MusicXmlStats Stats;
        // The writer fills Stats, which is checked against the tallies read back from the
        // document.
        const std::string Xml = Nuo4MusicXml_Write(B, &Stats);
        const TXmlFacts F = ReadFacts(Xml);
        ASSERT_EQ(F.Error, "");
        EXPECT_EQ(F.Parts, C.Parts);
        EXPECT_EQ(Stats.Parts, C.Parts);
        EXPECT_EQ(F.Forward, C.Forward);
        EXPECT_EQ(F.Backward, C.Backward);
        EXPECT_EQ(F.Endings, C.Endings);
        EXPECT_EQ(F.SecondVoice, C.SecondVoice);

        // The melody strikes each (symbol, pitch) once per pass; the score writes it once.
        TNuo4Melody Melody;
        // Built with default play settings.
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), Melody));
        // A set of channel, Reserved and key. A note struck again on a repeat pass gives the same
        // triple and is kept once, like the single written note.
        std::set<std::tuple<int, int, int>> Struck;
        // All 16 MIDI channels but 9, the General MIDI drum channel, whose notes are unpitched in
        // the document and so absent from StruckPitches.
        for (int Ch = 0; Ch < 16; ++Ch)
            if (Ch != 9)
                for (const TMidiEventType& E : Melody.MidiBuffer().ChannelEvents(Ch))
                    if (E.Kind == mekNoteOn) Struck.insert({Ch, E.Reserved, E.Data1});
        std::multiset<int> Want;
        // Only the keys remain, in a multiset, so two different notes of the same pitch each
        // count, as they do in StruckPitches.
        for (const auto& [Ch, I, Key] : Struck) Want.insert(Key);
        EXPECT_EQ(F.StruckPitches, Want);
        // The writer's own count of struck notes must equal the number of distinct strikes.
        EXPECT_EQ(Stats.StruckNotes, int(Want.size()));

        ExpectValid(Xml, Dir.filePath(QString::fromUtf8(C.Name) + ".musicxml"));
    }
}

// The format's backward repeat goes back to the latest forward one, so a repeat inside another
// is written out twice without its bar lines; the outer repeat and repeats side by side stay.
TEST(MusicXml, NestedRepeatsAreWrittenOut) {
    Nuo4Render_Init();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // A title block with key 1=C and 4/4, then the voice, with lines ending in \r. With 1=C, note
    // 1 is key 60 and 1' is 72, which fixes the expected Struck lists.
    const std::u16string Head = u".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r";
    struct {
        const char* Name;
        std::u16string Voice;
        int Measures, Forward, Backward;
        std::vector<int> Struck;
    } const Cases[] = {
        {"one inside another",
         u"|: 1 2 3 4 |: 5 6 5 6 :| 7 1' 7 6 :| 5--- |]",
         5,
         1,
         1,
         {60, 62, 64, 65, 67, 69, 67, 69, 67, 69, 67, 69, 71, 72, 71, 69, 67}},
        {"three deep",
         u"|: 1--- |: 2--- |: 3--- :| 4--- :| 5--- :| 6--- |]",
         11,
         1,
         1,
         {60, 62, 64, 64, 65, 62, 64, 64, 65, 67, 69}},
        {"side by side", u"|: 1--- :| |: 2--- :| 3--- |]", 3, 2, 2, {60, 62, 64}},
    };
    // Measures are counted as written out. In "one inside another" four measures are written and
    // five come out, because the inner measure is repeated; its 17 strikes are 1 2 3 4, then 5 6 5
    // 6 twice, then 7 1' 7 6, then 5. "side by side" keeps both repeats as bar lines, so each
    // pitch is struck once.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TNuo4ABCBuffer ABC(Head + C.Voice + u"\r");
        TNuo4SimpleBuffer B(&ABC);
        TrecNuo4MusicXmlStats Stats;
        const std::string Xml = Nuo4MusicXml_Write(B, &Stats);
        const TXmlFacts F = ReadFacts(Xml);
        ASSERT_EQ(F.Error, "");
        // The measures counted in the document and in Stats must both match; with a single part,
        // ReadFacts counts them all.
        EXPECT_EQ(F.Measures, C.Measures);
        EXPECT_EQ(Stats.Measures, C.Measures);
        EXPECT_EQ(F.Forward, C.Forward);
        EXPECT_EQ(F.Backward, C.Backward);
        // StruckInOrder, unlike the multiset, also checks where the written-out measures fall.
        EXPECT_EQ(F.StruckInOrder, C.Struck);
        // Spaces become underscores in the file name.
        ExpectValid(Xml, Dir.filePath(QString::fromUtf8(C.Name).replace(' ', '_') + ".musicxml"));
    }
}

// Each part names the instrument and channel the MIDI export plays it with, from the same play
// settings; the metronome's channel is no part.
TEST(MusicXml, PartsCarryThePlaySettingsInstruments) {
    Nuo4Render_Init();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    std::u16string Text;
    std::string Error;
    ASSERT_TRUE(ReadScoreFile(NUO4_SOURCE_DIR "/resources/demo/liangzhilaohu.nuoabc", Text, Error));
    TNuo4ABCBuffer ABC(Text);
    TNuo4SimpleBuffer B(&ABC);
    // Voices is indexed by MIDI channel and holds 0-based programs. The document writes channel
    // index 0 as midi-channel 1 and program 40 as midi-program 41.
    TrecNuo4Melody_PlayInfo Info;
    Info.InitStatus.Voices[0] = 40;   // violin
    Info.InitStatus.Voices[1] = 109;  // bagpipe, 110 as the play window numbers it
    // Channel 9 is set too, to show that the channel the document would number 10 still gives no
    // part.
    Info.InitStatus.Voices[9] = 5;
    // Compacted so that Part can match a whole run of elements; Set uses these settings, and Unset
    // uses the writer's defaults.
    const std::string Set = Compact(Nuo4MusicXml_Write(B, nullptr, &Info.InitStatus));
    const std::string Unset = Compact(Nuo4MusicXml_Write(B, nullptr));
    // The exact compacted run for one part, with ids P<n>-I1; for example, Part(1, name, 1, 41) is
    // the first channel with program 40.
    auto Part = [](int AId, const char* AName, int AChannel, int AProgram) {
        return "<score-instrument id=\"P" + std::to_string(AId) + "-I1\"><instrument-name>" +
               AName + "</instrument-name></score-instrument><midi-instrument id=\"P" +
               std::to_string(AId) + "-I1\"><midi-channel>" + std::to_string(AChannel) +
               "</midi-channel><midi-program>" + std::to_string(AProgram) +
               "</midi-program></midi-instrument>";
    };
    EXPECT_NE(Set.find(Part(1, "\u5c0f\u63d0\u7434", 1, 41)), std::string::npos) << Set;
    EXPECT_NE(Set.find(Part(2, "\u98ce\u7b1b", 2, 110)), std::string::npos);
    // Without settings, part 2 falls back to program 1 and that program's instrument name.
    EXPECT_NE(Unset.find(Part(2, "\u5927\u94a2\u7434", 2, 1)), std::string::npos);
    // No part uses channel 10 and no third part exists, even though Voices[9] was set.
    EXPECT_EQ(Set.find("<midi-channel>10</midi-channel>"), std::string::npos);
    EXPECT_EQ(Set.find("P3-I1"), std::string::npos);

    // The MIDI export strikes each part with the program its score-part names.
    TNuo4Melody Melody;
    ASSERT_TRUE(Melody_MakeBuffer(B, Info, Melody));
    // Channels 0 and 1 carry parts 1 and 2. The last program change on each must equal the 0-based
    // setting: 40 on channel 0, where the document wrote 41.
    for (int Ch : {0, 1}) {
        SCOPED_TRACE(Ch);
        int Program = -1;
        for (const TMidiEventType& E : Melody.MidiBuffer().ChannelEvents(Ch))
            if (E.Kind == mekProgramChange) Program = E.Data1;
        EXPECT_EQ(Program, Info.InitStatus.Voices[size_t(Ch)]);
        // Each part also strikes at least one note.
        EXPECT_GT(Melody.MidiBuffer().NoteOnCount(Ch), 0);
    }
    // The document with the settings is validated exactly as the writer produced it.
    ExpectValid(Nuo4MusicXml_Write(B, nullptr, &Info.InitStatus),
                Dir.filePath("instruments.musicxml"));
}

// One voice with the notations listed below, then a Words section. The checks look only for each
// element's presence and then validate the whole document.
TEST(MusicXml, EveryNotationTheWriterKnowsValidates) {
    Nuo4Render_Init();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Grace notes, chords, a tuplet, nested slurs, ties (across a bar line too), a drum, a
    // staccato, dots, an upbeat, a meter and a tempo change, rests, slurs nested deeper than the
    // format numbers them, a key change drawn in the score, a final bar line, lyrics.
    const std::u16string Text =
        u".Title\rKeyAndMeters = {1=F}{4/4}\r.Voice\r5 | {12}3 [135]-- | {(3}1_2_3_) ((5 6) 7) "
        u"| {DunYin}1. 2_ (5- | 5) X\u9f13 0 0 | 3/4 \"{J=60}\" 1__ 2__ 3_ 4 5 | \"{1=G}\" "
        u"((((((((((((((((((1 2 3)))))))))))))))))) |] \r"
        u".Words\rW1: \u4e00 \u4e8c \u4e09 \u56db \u4e94 \u516d\r";
    TNuo4ABCBuffer ABC(Text);
    TNuo4SimpleBuffer B(&ABC);
    // Compacted so that the key check can match <attributes><key>... as one run.
    const std::string Xml = Compact(Nuo4MusicXml_Write(B, nullptr));
    EXPECT_NE(Xml.find("<grace"), std::string::npos);
    EXPECT_NE(Xml.find("<chord/>"), std::string::npos);
    EXPECT_NE(Xml.find("<time-modification>"), std::string::npos);
    EXPECT_NE(Xml.find("<unpitched>"), std::string::npos);
    // Number 2 marks a slur opened while another is still open.
    EXPECT_NE(Xml.find("<slur type=\"start\" number=\"2\"/>"), std::string::npos);
    EXPECT_NE(Xml.find("<tied type=\"start\"/>"), std::string::npos);
    // The drawn key change {1=G} gives one sharp, fifths 1, in its own attributes element.
    EXPECT_NE(Xml.find("<attributes><key><fifths>1</fifths></key></attributes>"),
              std::string::npos);
    ExpectValid(Xml, Dir.filePath("notations.musicxml"));
}

// What other programs need to show and play a score as written, one row per notation: each
// expected run of elements is in the (compacted) document, each unwanted one is not, and the
// document stays valid.
TEST(MusicXml, ExportKeepsTheMusicAsWritten) {
    // Some worked numbers from the cases. A 4/4 measure lasts 1920 at 480 per quarter, so the 1440
    // forward skips three beats and the temporary voice starts on the fourth. The sound dynamics
    // 88.89 and 36.67 are 80 and 33 as percentages of 90. The held fermata note plays at tempo 60,
    // and the tempo then returns to 120.
    Nuo4Render_Init();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::u16string Head = u".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r";
    // Want runs must each be found and Unwanted runs must not; a case with an empty Text reads the
    // two-part demo score instead.
    struct {
        const char* Name;
        std::u16string Text;
        std::vector<std::string> Want, Unwanted;
    } const Cases[] = {
        {"pickup",
         Head + u"5 | 1 2 3 4 |]\r",
         {"<measure number=\"0\" implicit=\"yes\">", "<measure number=\"1\"><note>"}},
        {"title and creators without braces",
         u".Title\rTitle = \u5c0f\u6cb3\rSubTitle = \u6c11\u6b4c {J=60}\rKeyAndMeters = "
         u"{1=bE}{3/4}\rWordsByAndMusicBy = \u5f20\u4e09 \u8bcd \u674e\u56db "
         u"\u66f2\r.Voice\r1 2 3 |]\r",
         {"<work><work-title>\u5c0f\u6cb3</work-title></work>",
          "<creator type=\"composer\">\u674e\u56db</creator><creator "
          "type=\"lyricist\">\u5f20\u4e09</creator>",
          "<credit-type>subtitle</credit-type><credit-words>\u6c11\u6b4c</credit-words>",
          "<key><fifths>-3</fifths></key>"},
         {"{", "J="}},
        {"creators in braces",
         u".Title\rWordsByAndMusicBy = {\u5f20\u4e09,\u674e\u56db}\r.Voice\r1 2 3 |]\r"
         u"\r.Words\r\r.Attachments\r",
         {"<creator type=\"composer\">\u674e\u56db</creator><creator "
          "type=\"lyricist\">\u5f20\u4e09</creator>"},
         {"{"}},
        {"creators as lines in braces",
         u".Title\rWordsByAndMusicBy = {Ly Ric \u8bcd\\nComp Ser \u66f2}\r.Voice\r1 2 3 |]\r",
         {"<creator type=\"composer\">Comp Ser</creator><creator "
          "type=\"lyricist\">Ly Ric</creator>"},
         {"{", "\u8bcd", "\u66f2"}},
        {"labelled creators in braces",
         u".Title\rWordsByAndMusicBy = {{\u5f20\u4e09,\u5e97\u5c0f\u4e8c}\u4f5c\u8bcd,{\u738b"
         u"\u4e8c}\u7f16\u66f2}\r.Voice\r1 2 3 |]\r",
         {"<creator type=\"lyricist\">\u5f20\u4e09\u3001\u5e97\u5c0f\u4e8c</creator>"
          "<creator type=\"arranger\">\u738b\u4e8c</creator>"},
         {"{", "composer"}},
        {"no tempo or meter shown, none written; the tempo played is given for playback",
         u".Voice\r1 2 3 4 |]\r",
         {"</attributes><sound tempo=\"120\"/><note>"},
         {"<metronome>", "<time>"}},
        {"a temporary voice from its beat, on into the next measure",
         Head + u"1 2 3 4 | 5 6 7 1' |]\r.Attachments\rBranch@@4(0.00,-3.00) = True, 4, 4, 6, "
                u"{5 6 7}, {}, {}, [UD], False, SubStyleNormal, Lyric\r",
         {"<backup><duration>1920</duration></backup><forward><duration>1440</duration><voice>2"
          "</voice></forward><note><pitch><step>G</step><octave>4</octave></pitch><duration>480"
          "</duration><voice>2</voice>",
          "<backup><duration>1920</duration></backup><note><pitch><step>A</step><octave>4</octave>"
          "</pitch><duration>480</duration><voice>2</voice><type>quarter</type></note><note><pitch>"
          "<step>B</step>"}},
        {"a verse keeps its number on a note that has no word in the verse before",
         Head + u"1 2 3 4 |]\r.Words\rW1: a b c d\rW2: e/ f g\rW3: h i j k\r",
         {"<text>b</text></lyric><lyric number=\"3\"><syllabic>single</syllabic><text>i</text>"}},
        {"written flats and sharps keep their letters",
         Head + u"b7 #4 b3 #5 |]\r",
         {"<step>B</step><alter>-1</alter>", "<step>F</step><alter>1</alter>",
          "<step>E</step><alter>-1</alter>", "<step>G</step><alter>1</alter>"},
         {"<step>A</step>", "<step>D</step>"}},
        {"articulations, ornaments, fermata, breath",
         Head + u"{DunYin}1 {ZhongYin}2 {BaoChiYin}3 {YanYin}4 | {ChanYin}5 {BoYin}6 1 2 "
                u"|]\r.Attachments\rOften@@9(0.00,-2.50) = HuanQi, {}, []\r"
                u"Often@@8(0.00,-2.50) = BoYin-down, {}, []\r",
         {"<articulations><staccato/></articulations>", "<articulations><accent/></articulations>",
          "<articulations><tenuto/></articulations>", "<fermata type=\"upright\"/>",
          "<ornaments><trill-mark/></ornaments>", "<ornaments><inverted-mordent/></ornaments>",
          "<articulations><breath-mark/></articulations>", "<ornaments><mordent/></ornaments>"}},
        {"dynamics and a hairpin to its last note",
         Head + u"1 2 3 4 | \"pp\" 5 6 7 1' |]\r.Attachments\rOften@@1(0.00,2.50) = Force-mf, "
                u"{}, []\rDynamic@@1(0.5,2.5) = 15, True\r",
         {"<dynamics><mf/></dynamics></direction-type><sound dynamics=\"88.89\"/>",
          "<wedge type=\"diminuendo\"/>",
          "<dynamics><pp/></dynamics></direction-type><sound dynamics=\"36.67\"/>"},
         {"<words>pp</words>"}},
        {"tempo marks as written",
         u".Title\rKeyAndMeters = {1=C}{6/8}\rExpression = \u7a0d\u5feb {J.=80}\r.Voice\r1 2 3 4 "
         u"5 6 | \"{J_=90}\" 1 2 3 4 5 6 |]\r",
         {"<words>\u7a0d\u5feb</words>",
          "<metronome><beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>80</per-minute>"
          "</metronome></direction-type><sound tempo=\"120\"/>",
          "<metronome><beat-unit>eighth</beat-unit><per-minute>90</per-minute></metronome>"}},
        {"beams from the underlines",
         Head + u"1_2_ 3__4__5_ 6 7 |]\r",
         {"<beam number=\"1\">begin</beam>", "<type>eighth</type><beam number=\"1\">end</beam>",
          "<beam number=\"1\">begin</beam><beam number=\"2\">begin</beam>",
          "<beam number=\"1\">continue</beam><beam number=\"2\">end</beam>"}},
        {"an ending played twice repeats three times",
         Head + u"|: 1 2 3 4 |[1.2. 5 6 7 1' :|[3. 1 1 1 1 |]\r",
         {"<ending number=\"1, 2\" type=\"start\">1.2.</ending>",
          "<ending number=\"1, 2\" type=\"stop\"/><repeat direction=\"backward\" "
          "times=\"3\"/>",
          "<ending number=\"3\" type=\"start\">3.</ending>"}},
        {"segno, D.S., coda, Fine",
         Head + u"1 2 3 4 | 5 6 \"Fine\" 7 1' | 1 2 3 4 |]\r.Attachments\rOften@@6(0.00,-2.50) = "
                u"Repeat-Segno, {}, []\rOften@@16(0.00,-2.50) = Repeat-DS, {}, []\r",
         {"<segno/></direction-type><sound segno=\"segno\"/>",
          "<words>Fine</words></direction-type><sound fine=\"yes\"/>",
          "<words>D.S. al Fine</words></direction-type><sound dalsegno=\"segno\"/>"}},
        {"a jump in Chinese keeps its words beside the usual ones",
         Head + u"1 2 3 4 | 5 6 \"\u7ed3\u675f\" 7 1' | 1 2 3 4 \"\u4ece\u5934\u53cd\u590d\" |]\r",
         {"<words>\u7ed3\u675f</words></direction-type></direction>",
          "<words>Fine</words></direction-type><sound fine=\"yes\"/>",
          "<words>\u4ece\u5934\u53cd\u590d</words></direction-type></direction>",
          "<words>D.C. al Fine</words></direction-type><sound dacapo=\"yes\"/>"}},
        {"an end-repeat after an end-repeat goes back to the music after it",
         Head + u"|: 1 2 3 4 :| 5 6 7 1' | 7 6 5 4 :| 3 2 1- |]\r",
         {"<measure number=\"2\"><barline location=\"left\"><bar-style>heavy-light</bar-style>"
          "<repeat direction=\"forward\"/>"}},
        {"a fermata holds its note as it is played",
         Head + u"{YanYin}1 2 3 4 |]\r",
         {"<sound tempo=\"60\"/><note><pitch><step>C</step>",
          "<fermata type=\"upright\"/></notations></note><sound tempo=\"120\"/>"}},
        {"lyrics with syllables and extenders",
         Head + u"1 2 3 4 |]\r.Words\rW1: hel- lo {\u6211_} \u4eec\r",
         {"<syllabic>begin</syllabic><text>hel</text>", "<syllabic>end</syllabic><text>lo</text>",
          "<syllabic>single</syllabic><text>\u6211</text><extend/>"}},
        {"part names and their brace",
         u"",
         {"<part-group type=\"start\" number=\"1\"><group-symbol>brace</group-symbol>",
          "<part-name>\u7532</part-name>", "<part-name>\u4e59</part-name>",
          "<part-group type=\"stop\" number=\"1\"/>"},
         {"<words>\u7532</words>"}},
        {"a key drawn in the score",
         Head + u"1 2 3 4 | \"{1=bB}\" 1 2 3 4 |]\r",
         {"<attributes><key><fifths>-2</fifths></key></attributes><note><pitch><step>B</"
          "step><alter>-1</alter>"}},
        {"a key in plain words",
         Head + u"1 2 3 4 | \"\u8f6c1=D\" 1 2 3 4 |]\r",
         {"<attributes><key><fifths>2</fifths></key></attributes><note><pitch><step>D</step>"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::u16string Text = C.Text;
        // Only the part-names case leaves Text empty; it needs the demo's two named parts and
        // their brace.
        if (Text.empty()) {
            std::string Error;
            ASSERT_TRUE(
                ReadScoreFile(NUO4_SOURCE_DIR "/resources/demo/liangzhilaohu.nuoabc", Text, Error));
        }
        TNuo4ABCBuffer ABC(Text);
        TNuo4SimpleBuffer B(&ABC);
        const std::string Raw = Nuo4MusicXml_Write(B, nullptr);
        // Searches run on the compacted text, while validation below uses Raw.
        const std::string Xml = Compact(Raw);
        for (const std::string& Want : C.Want) EXPECT_NE(Xml.find(Want), std::string::npos) << Want;
        // Body starts at <part-list>, which leaves out the work, creator and credit header, so an
        // unwanted run there does not count. Cases whose name starts with t are searched in full,
        // so "title and creators without braces" must also keep { and J= out of the title and
        // credits.
        const std::string Body = Xml.substr(Xml.find("<part-list>"));
        for (const std::string& Not : C.Unwanted)
            EXPECT_EQ((C.Name[0] == 't' ? Xml : Body).find(Not), std::string::npos) << Not;
        // The raw, uncompacted output is what xmllint checks, once per case.
        ExpectValid(Raw, Dir.filePath(QString::fromUtf8(C.Name).replace(' ', '_') + ".musicxml"));
    }
}
