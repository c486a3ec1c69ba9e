// The melody of small scores: the notes that sound (channel, key, start and end in quarter
// notes) in the order they sound, repeats unfolded, ties merged, grace notes, articulations and
// upbeats timed; the event buffer in milliseconds; the channels of the parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "layout/simple_buffer.h"
#include "playback/melody_build.h"
#include "playback/midi_write.h"
#include "render/music_font.h"

using namespace nuo4;

namespace {

// One sounding note as the tests compare it: MIDI channel, key, and start and end in quarter
// notes. An Off of -1 marks a note-on that no note-off closed. The defaulted == compares all four
// fields exactly, so expected times must be values the doubles hit exactly, such as 0.125 or
// 0.0625.
struct TNote {
    int Channel, Key;
    double On, Off;
    bool operator==(const TNote&) const = default;
};

// Lets gtest print a mismatching note as {channel,key,on,off} instead of raw bytes.
std::ostream& operator<<(std::ostream& O, const TNote& N) {
    return O << "{" << N.Channel << "," << N.Key << "," << N.On << "," << N.Off << "}";
}

// Note-ons paired with their note-offs, in the order they sound.
std::vector<TNote> Notes(const TMidiBuffer& B) {
    // Notes are appended in the buffer's time order, so the result follows when notes start. A
    // note-on opens an entry with Off -1.
    std::vector<TNote> R;
    for (const TMidiEventType& E : B.AllEventsInTimeOrder()) {
        if (E.Kind == mekNoteOn) R.push_back({E.Channel, E.Data1, E.AtTime_4th, -1});
        if (E.Kind != mekNoteOff) continue;
        // A note-off closes the first still-open entry with the same channel, key and start time
        // (NoteOnAt_4th). Matching on the start as well keeps two strikes of one key paired with
        // their own offs. A note-off with no open partner is dropped.
        for (TNote& N : R)
            if (N.Off < 0 && N.Channel == E.Channel && N.Key == E.Data1 && N.On == E.NoteOnAt_4th) {
                N.Off = E.AtTime_4th;
                break;
            }
    }
    return R;
}

// Fixture that builds a score buffer from text. SetUp calls Nuo4Render_Init before each test,
// ahead of any Build.
class Melody : public ::testing::Test {
  protected:
    void SetUp() override { Nuo4Render_Init(); }
    // The simple buffer is made from a raw pointer to the ABC buffer, so both are kept in members
    // and the returned reference stays usable until the next Build. A later Build replaces both,
    // so a reference from an earlier call must not be used after it.
    TNuo4SimpleBuffer& Build(const std::u16string& AText) {
        FABC = std::make_unique<TNuo4ABCBuffer>(AText);
        FBuf = std::make_unique<TNuo4SimpleBuffer>(FABC.get());
        return *FBuf;
    }
    // Wraps one voice in a C major, 4/4 score with no attachments; "\r" separates the text's
    // lines.
    TNuo4SimpleBuffer& BuildVoice(const std::u16string& AVoice) {
        return Build(u".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r" + AVoice + u"\r");
    }
    std::unique_ptr<TNuo4ABCBuffer> FABC;
    std::unique_ptr<TNuo4SimpleBuffer> FBuf;
};

// Turns a UTF-8 literal into UTF-16 through Qt, so case strings with Chinese words or music
// symbols reach the buffer intact.
std::u16string U16(const char* S) {
    return QString::fromUtf8(S).toStdU16String();
}

TEST_F(Melody, SoundsTheNotesInPlayOrder) {
    // C major: 1 = 60, 2 = 62, 3 = 64, 4 = 65, 5 = 67.
    struct TCase {
        const char* Name;
        const char* Voice;
        std::vector<TNote> Expected;
    };
    // Worked timings: at 120 a quarter is 500 ms, so a 100 ms grace note is 0.2 quarter. The
    // sixteenth 3__ lasts 0.25, so its two grace notes share half of it, 0.0625 each. In "5 | 1 2
    // 3 4 |" the single-beat first measure is an upbeat and starts at beat 3 of a 4/4 bar.
    const std::vector<TCase> Cases = {
        {"one volta ending at the end-repeat",
         "|: 1 1 1 1 |[1. 2 2 2 2 :| 3 3 3 3 |",
         {{0, 60, 0, 1},
          {0, 60, 1, 2},
          {0, 60, 2, 3},
          {0, 60, 3, 4},
          {0, 62, 4, 5},
          {0, 62, 5, 6},
          {0, 62, 6, 7},
          {0, 62, 7, 8},
          {0, 60, 8, 9},
          {0, 60, 9, 10},
          {0, 60, 10, 11},
          {0, 60, 11, 12},
          {0, 64, 12, 13},
          {0, 64, 13, 14},
          {0, 64, 14, 15},
          {0, 64, 15, 16}}},
        {"no volta: the repeat is played",
         "|: 1--- | 2--- :| 3--- |",
         {{0, 60, 0, 4}, {0, 62, 4, 8}, {0, 60, 8, 12}, {0, 62, 12, 16}, {0, 64, 16, 20}}},
        {"two voltas",
         "|: 1--- |[1. 2--- :|[2. 3--- | 4--- |",
         {{0, 60, 0, 4}, {0, 62, 4, 8}, {0, 60, 8, 12}, {0, 64, 12, 16}, {0, 65, 16, 20}}},
        {"two repeated sections with voltas",
         "1--- |[1. 2--- :|[2. 3--- |: 4--- |[1. 5--- :|[2. 1--- |]",
         {{0, 60, 0, 4},
          {0, 62, 4, 8},
          {0, 60, 8, 12},
          {0, 64, 12, 16},
          {0, 65, 16, 20},
          {0, 67, 20, 24},
          {0, 65, 24, 28},
          {0, 60, 28, 32}}},
        {"a tie into the first ending",
         "|: 1-- (2 |[1. 2---) :|[2. 3--- |",
         {{0, 60, 0, 3}, {0, 62, 3, 8}, {0, 60, 8, 11}, {0, 62, 11, 12}, {0, 64, 12, 16}}},
        {"a tie across the end-repeat",
         "|: 1--- |[1. 1-- (2 :|[2. 2---) |",
         {{0, 60, 0, 4}, {0, 60, 4, 7}, {0, 62, 7, 8}, {0, 60, 8, 12}, {0, 62, 12, 16}}},
        {"a chain of three ties sounds once", "(5 (5) 5) 1 |", {{0, 67, 0, 3}, {0, 60, 3, 4}}},
        {"a tie across a line end",
         "1 2 3 (5 | $\r5) 1 2 3 |",
         {{0, 60, 0, 1},
          {0, 62, 1, 2},
          {0, 64, 2, 3},
          {0, 67, 3, 5},
          {0, 60, 5, 6},
          {0, 62, 6, 7},
          {0, 64, 7, 8}}},
        {"two grace notes on a quarter last 100 ms each at 120",
         "{12}3 1 1 1 |",
         {{0, 60, 0, 0.2},
          {0, 62, 0.2, 0.4},
          {0, 64, 0.4, 1},
          {0, 60, 1, 2},
          {0, 60, 2, 3},
          {0, 60, 3, 4}}},
        {"three grace notes on a quarter",
         "{123}4 1 1 1 |",
         {{0, 60, 0, 0.125},
          {0, 62, 0.125, 0.25},
          {0, 64, 0.25, 0.375},
          {0, 65, 0.375, 1},
          {0, 60, 1, 2},
          {0, 60, 2, 3},
          {0, 60, 3, 4}}},
        {"grace notes too many for their note share half of it",
         "{12}3__ 1. 1 1 1__ |",
         {{0, 60, 0, 0.0625},
          {0, 62, 0.0625, 0.125},
          {0, 64, 0.125, 0.25},
          {0, 60, 0.25, 1.75},
          {0, 60, 1.75, 2.75},
          {0, 60, 2.75, 3.75},
          {0, 60, 3.75, 4}}},
        {"staccato sounds half the note",
         "{DunYin}1 2 2 2 |",
         {{0, 60, 0, 0.5}, {0, 62, 1, 2}, {0, 62, 2, 3}, {0, 62, 3, 4}}},
        {"a mordent",
         "{BoYin}3 2 2 2 |",
         {{0, 64, 0, 0.125},
          {0, 65, 0.125, 0.25},
          {0, 64, 0.25, 1},
          {0, 62, 1, 2},
          {0, 62, 2, 3},
          {0, 62, 3, 4}}},
        {"a one-beat upbeat starts at beat 3",
         "5 | 1 2 3 4 |",
         {{0, 67, 3, 4}, {0, 60, 4, 5}, {0, 62, 5, 6}, {0, 64, 6, 7}, {0, 65, 7, 8}}},
        {"a drum plays key 65 on channel 9",
         "X\xe9\xbc\x93 1 1 1 |",
         {{9, 65, 0, 1}, {0, 60, 1, 2}, {0, 60, 2, 3}, {0, 60, 3, 4}}},
    };
    // SCOPED_TRACE adds the case name to every failure. An ASSERT failing inside the loop ends the
    // whole test, not just that case.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TNuo4SimpleBuffer& B = BuildVoice(U16(C.Voice));
        TNuo4Melody M;
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
        EXPECT_EQ(Notes(M.MidiBuffer()), C.Expected);
    }
}

// Whole notes of C major in the order they sound: "1213" is 1, 2, 1, 3 at beats 0, 4, 8, 12.
std::vector<TNote> WholeNotes(const char* ADigits, int AChannel = 0) {
    // Maps digits 1 to 7 to the C major keys 60 to 71; slot 0 is never read by the cases. For
    // example, "35" gives {0,64,0,4} and {0,67,4,8}.
    static constexpr int Key[8] = {0, 60, 62, 64, 65, 67, 69, 71};
    std::vector<TNote> R;
    for (int I = 0; ADigits[I]; ++I)
        R.push_back({AChannel, Key[ADigits[I] - '0'], 4.0 * I, 4.0 * I + 4});
    return R;
}

// Each expected string lists whole notes in play order. For example, in "D.S. al Coda" the melody
// plays 1 2 3 4, jumps back to the segno before 2, plays 2 3, takes the coda sign at 3 and ends on
// 5, which gives "1234235".
TEST_F(Melody, RepeatsAndJumpsPlayAsWritten) {
    struct TCase {
        const char* Name;
        const char* Voice;
        const char* Attachments;  // lines of the attachments section
        const char* Expected;
    };
    // Attachment lines are sections of score text. They show that the same jumps, endings and
    // voltas are followed whether written as voice text, marks or special text.
    const std::vector<TCase> Cases = {
        {"a repeat without volta", "|: 1--- | 2--- :| 3--- |]", "", "12123"},
        {"an end-repeat without start goes back to the beginning", "1--- | 2--- :| 3--- |]", "",
         "12123"},
        {"after a repeat, the next one goes back to the music after it",
         "|: 1--- :| 2--- | 3--- :| 4--- |]", "", "1123234"},
        {"a double repeat bar line", "|: 1--- :|: 2--- :| 3--- |]", "", "11223"},
        {"two voltas", "|: 1--- |[1. 2--- :|[2. 3--- | 4--- |]", "", "12134"},
        {"a first ending without its end-repeat still leads back", "|: 1--- |[1. 2--- |[2. 3--- |]",
         "", "1213"},
        {"an ending for two passes", "|: 1--- |[1.2. 2--- :|[3. 3--- |]", "", "121213"},
        {"an ending for a range of passes", "|: 1--- |[1-3. 2--- :|[4. 3--- |]", "", "12121213"},
        {"a repeat nested in a repeat", "|: 1--- |: 2--- :| 3--- :| 4--- |]", "", "122312234"},
        {"D.C.", "1--- | 2--- | 3--- \"D.C.\" |]", "", "123123"},
        {"D.C. al Fine", "1--- | 2--- \"Fine\" | 3--- \"D.C.\\sal\\sFine\" |]", "", "12312"},
        {"D.C. and Fine in Chinese", "1--- | 2--- \"结束\" | 3--- \"从头反复\" |]", "", "12312"},
        {"D.S. to the segno", "1--- | \"𝄋\" 2--- | 3--- \"D.S.\" |]", "", "12323"},
        {"D.S. in Chinese", "1--- | \"𝄋\" 2--- | 3--- \"从𝄋反复\" |]", "", "12323"},
        {"D.S. al Coda", "1--- | \"𝄋\" 2--- | 3--- \"到𝄌\" | 4--- \"D.S.\" | \"𝄌\" 5--- |]", "",
         "1234235"},
        {"repeats are not taken again after D.S.", "\"𝄋\" 1--- |: 2--- :| 3--- \"D.S.\" |]", "",
         "1223123"},
        {"unless written con rep.", "\"𝄋\" 1--- |: 2--- :| 3--- \"D.S.\\scon\\srep.\" |]", "",
         "12231223"},
        {"after D.C. the last ending is played", "|: 1--- |[1. 2--- :|[2. 3--- | 4--- \"D.C.\" |]",
         "", "12134134"},
        {"D.C. and Fine as marks", "1--- | 2--- | 3--- |]",
         "Often@@4(0.00,-2.00) = Repeat-Fine, {}, []\rOften@@6(0.00,-2.00) = Repeat-DC, {}, []\r",
         "12312"},
        {"segno and two coda signs as marks", "1--- | 2--- | 3--- | 4--- |]",
         "Often@@3(0.00,-2.00) = Repeat-Segno, {}, []\rOften@@4(0.00,-2.00) = Repeat-Coda, {}, []\r"
         "Often@@6(0.00,-2.00) = Repeat-DS, {}, []\rOften@@7(0.00,-2.00) = Repeat-Coda, {}, []\r",
         "12324"},
        {"voltas drawn as attachments", "|: 1--- | 2--- :| 3--- | 4--- |]",
         "FangZi@@4(0.00,-2.89) = Full, 12.00, 1., True, True\r"
         "FangZi@@6(0.00,-2.89) = Full, 12.00, 2., True, True\r",
         "12134"},
        {"a jump written as a special text", "1--- | 2--- | 3--- |]",
         "Text@@6(0.00,-2.50) = AttachText1, D.C.\r", "123123"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The text is joined as UTF-8 and converted once, because voices hold Chinese words and
        // symbols. The Attachments header is written even when the section is empty.
        TNuo4SimpleBuffer& B =
            Build(U16((std::string(".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r") + C.Voice +
                       "\r.Attachments\r" + C.Attachments)
                          .c_str()));
        TNuo4Melody M;
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
        EXPECT_EQ(Notes(M.MidiBuffer()), WholeNotes(C.Expected));
    }
}

// Two lines joined by a brace form one system of two parts. Each part unfolds its own repeat and
// voltas on its own channel, and both keep the same beat times.
TEST_F(Melody, BracedPartsUnfoldTogether) {
    // Both parts repeat with their voltas, each on its own channel, at the same times.
    TNuo4SimpleBuffer& B = Build(
        u".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r|: 1--- |[1. 2--- :|[2. 3--- |] $\r"
        u"|: 5--- |[1. 6--- :|[2. 7--- |] $\r.Attachments\r"
        u"Brace@@1(-1.50,-0.50) = HuaKuoHao, Left, 22.0, []\r");
    TNuo4Melody M;
    ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
    std::vector<TNote> Part0, Part1;
    // Splits the sounding notes by channel: 0 is the first part, anything else the second.
    for (const TNote& N : Notes(M.MidiBuffer())) (N.Channel == 0 ? Part0 : Part1).push_back(N);
    EXPECT_EQ(Part0, WholeNotes("1213"));
    EXPECT_EQ(Part1, WholeNotes("5657", 1));

    // A D.C. written in both parts is taken once.
    TNuo4SimpleBuffer& DC = Build(
        u".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r1--- | 2--- \"D.C.\" |] $\r"
        u"5--- | 6--- \"D.C.\" |] $\r.Attachments\r"
        u"Brace@@1(-1.50,-0.50) = HuaKuoHao, Left, 22.0, []\r");
    // The second score reuses M, and Part0 and Part1 are cleared before refilling. A D.C. taken
    // twice would make each part longer than 1212 or 5656.
    ASSERT_TRUE(Melody_MakeBuffer(DC, TrecNuo4Melody_PlayInfo(), M));
    Part0.clear();
    Part1.clear();
    for (const TNote& N : Notes(M.MidiBuffer())) (N.Channel == 0 ? Part0 : Part1).push_back(N);
    EXPECT_EQ(Part0, WholeNotes("1212"));
    EXPECT_EQ(Part1, WholeNotes("5656", 1));
}

// Each case writes the change to D major in a different form, and every form must take effect from
// the second measure.
TEST_F(Melody, AKeyDrawnInTheScoreChangesTheSoundingKey) {
    struct TCase {
        const char* Name;
        const char* Voice;
        const char* Attachments;
    };
    // C major, then D major from the second measure: 1 sounds as 62.
    const std::vector<TCase> Cases = {
        {"a voice text", "1 1 1 1 | \"{1=D}\" 1 1 1 1 |]", ""},
        {"a voice text with 转", "1 1 1 1 | \"转{1=D}\" 1 1 1 1 |]", ""},
        {"a special text without 转", "1 1 1 1 | 1 1 1 1 |]",
         "Text@@6(0.00,-2.50) = AttachText1, {1=D}\r"},
        {"a key in plain words", "1 1 1 1 | \"1=D\" 1 1 1 1 |]", ""},
        {"a key in plain words with 转", "1 1 1 1 | 1 1 1 1 |]",
         "Text@@6(0.00,-2.50) = AttachText1, 转1=D\r"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TNuo4SimpleBuffer& B =
            Build(U16((std::string(".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r") + C.Voice +
                       "\r.Attachments\r" + C.Attachments)
                          .c_str()));
        TNuo4Melody M;
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
        std::vector<int> Keys;
        for (const TNote& N : Notes(M.MidiBuffer())) Keys.push_back(N.Key);
        EXPECT_EQ(Keys, (std::vector<int>{60, 60, 60, 60, 62, 62, 62, 62}));
        // The key signature of D major (two sharps) at beat 4, in the buffer and the file.
        std::vector<std::pair<double, int>> Signatures;
        // Collects the key-signature meta events. {0,0} is the opening C major, and {4,2} is two
        // sharps at beat 4, where the second measure begins.
        for (const TMidiMetaEvent& E : M.MidiBuffer().MetaEvents())
            if (E.Kind == mmkTranspose) Signatures.push_back({E.AtTime_4th, E.Transpose});
        EXPECT_EQ(Signatures, (std::vector<std::pair<double, int>>{{0, 0}, {4, 2}}));
        // The written file must carry the D major signature as a key-signature meta event, not
        // only the in-memory buffer.
        const std::string File = TMidiWrite(M.MidiBuffer()).ToBytes();
        EXPECT_NE(File.find(std::string("\xFF\x59\x02\x02\x00", 5)), std::string::npos);
    }
}

// Velocities of the note-ons in order. For example, the crescendo from p (49) to f (96) over four
// steps adds 11.75 per note: 60.75, 72.5 and 84.25 round to 61, 73 and 84. An accent under p adds
// 20, giving 69.
TEST_F(Melody, DynamicsAndAccentsSetTheVelocity) {
    struct TCase {
        const char* Name;
        const char* Voice;
        const char* Attachments;
        std::vector<int> Velocities;
    };
    const std::vector<TCase> Cases = {
        {"no dynamic", "1 1 1 1 |]", "", {100, 100, 100, 100}},
        {"marks p and f",
         "1 1 1 1 |]",
         "Often@@1(0.00,-2.00) = Force-p, {}, []\rOften@@3(0.00,-2.00) = Force-f, {}, []\r",
         {49, 49, 96, 96}},
        {"a voice text mf", "\"mf\" 1 1 1 1 |]", "", {80, 80, 80, 80}},
        {"sf strikes one note",
         "1 1 1 1 |]",
         "Text@@2(0.00,-2.50) = AttachText1, sf\r",
         {100, 115, 100, 100}},
        {"fp strikes loud and goes on soft",
         "1 1 1 1 |]",
         "Text@@1(0.00,-2.50) = AttachText1, fp\r",
         {96, 49, 49, 49}},
        {"accents raise the level",
         "{ZhongYin}1 1 1 {ZhongYin}1 |]",
         "Often@@1(0.00,-2.00) = Force-p, {}, []\r",
         {69, 49, 49, 69}},
        {"a crescendo ramps to the next dynamic",
         "1 1 1 1 | 1 |]",
         "Often@@1(0.00,-2.00) = Force-p, {}, []\rDynamic@@1(0.50,-2.50) = 500, False\r"
         "Often@@6(0.00,-2.00) = Force-f, {}, []\r",
         {49, 61, 73, 84, 96}},
        {"a diminuendo without a dynamic after it falls one step",
         "1 1 1 1 |]",
         "Dynamic@@1(0.50,-2.50) = 500, True\r",
         {100, 94, 88, 82}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TNuo4SimpleBuffer& B =
            Build(U16((std::string(".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r") + C.Voice +
                       "\r.Attachments\r" + C.Attachments)
                          .c_str()));
        TNuo4Melody M;
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
        std::vector<int> V;
        // Data2 of a note-on event carries its velocity.
        for (const TMidiEventType& E : M.MidiBuffer().AllEventsInTimeOrder())
            if (E.Kind == mekNoteOn) V.push_back(E.Data2);
        EXPECT_EQ(V, C.Velocities);
    }
}

// At 120 a quarter is 500 ms. A fermata on a quarter doubles it to 1000 ms, or 2 quarters. On a
// half note, doubling reaches the 2 s cap, 4 quarters. A whole note already lasts 2 s and is left
// as written.
TEST_F(Melody, FermatasHoldAndGraceNotesStayShort) {
    struct TCase {
        const char* Name;
        const char* Title;
        const char* Voice;
        std::vector<TNote> Expected;
    };
    // The trill at 120 uses thirty-seconds of 0.125 quarter, and the last stroke on the note takes
    // what is left of it. At 60, sixteen notes a second are 0.0625 quarter each; in D, 7 sounds 73
    // and the next 1 sounds 74.
    const std::vector<TCase> Cases = {
        {"a fermata doubles a quarter",
         "{1=C}{4/4}",
         "{YanYin}1 2 2 2 |",
         {{0, 60, 0, 2}, {0, 62, 2, 3}, {0, 62, 3, 4}, {0, 62, 4, 5}}},
        {"but holds no longer than 2 s",
         "{1=C}{4/4}",
         "{YanYin}1- 2 2 |",
         {{0, 60, 0, 4}, {0, 62, 4, 5}, {0, 62, 5, 6}}},
        {"nor shortens a long note",
         "{1=C}{4/4}",
         "{YanYin}1--- | 2--- |",
         {{0, 60, 0, 4}, {0, 62, 4, 8}}},
        {"a trill at 120 alternates thirty-seconds with the next degree, ending on the note",
         "{1=C}{4/4}",
         "{ChanYin}3 7 1 1 |",
         {{0, 64, 0, 0.125},
          {0, 65, 0.125, 0.25},
          {0, 64, 0.25, 0.375},
          {0, 65, 0.375, 0.5},
          {0, 64, 0.5, 0.625},
          {0, 65, 0.625, 0.75},
          {0, 64, 0.75, 1},
          {0, 71, 1, 2},
          {0, 60, 2, 3},
          {0, 60, 3, 4}}},
        {"in D a trilled 7 goes up to the next 1; at 60 sixteen notes a second",
         "{1=D}{4/4}",
         "\"{J=60}\" {ChanYin}7- 1'- |",
         {{0, 73, 0, 0.0625},     {0, 74, 0.0625, 0.125}, {0, 73, 0.125, 0.1875},
          {0, 74, 0.1875, 0.25},  {0, 73, 0.25, 0.3125},  {0, 74, 0.3125, 0.375},
          {0, 73, 0.375, 0.4375}, {0, 74, 0.4375, 0.5},   {0, 73, 0.5, 0.5625},
          {0, 74, 0.5625, 0.625}, {0, 73, 0.625, 0.6875}, {0, 74, 0.6875, 0.75},
          {0, 73, 0.75, 0.8125},  {0, 74, 0.8125, 0.875}, {0, 73, 0.875, 0.9375},
          {0, 74, 0.9375, 1},     {0, 73, 1, 1.0625},     {0, 74, 1.0625, 1.125},
          {0, 73, 1.125, 1.1875}, {0, 74, 1.1875, 1.25},  {0, 73, 1.25, 1.3125},
          {0, 74, 1.3125, 1.375}, {0, 73, 1.375, 1.4375}, {0, 74, 1.4375, 1.5},
          {0, 73, 1.5, 1.5625},   {0, 74, 1.5625, 1.625}, {0, 73, 1.625, 1.6875},
          {0, 74, 1.6875, 1.75},  {0, 73, 1.75, 1.8125},  {0, 74, 1.8125, 1.875},
          {0, 73, 1.875, 2},      {0, 74, 2, 4}}},
        {"a grace note at 60 lasts 100 ms",
         "{1=C}{4/4}",
         "1--- | \"{J=60}\" {1}2--- |",
         {{0, 60, 0, 4}, {0, 60, 4, 4.1}, {0, 62, 4.1, 8}}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case supplies its own key and meter in the title line.
        TNuo4SimpleBuffer& B = Build(
            U16((std::string(".Title\rKeyAndMeters = ") + C.Title + "\r.Voice\r" + C.Voice + "\r")
                    .c_str()));
        TNuo4Melody M;
        ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
        EXPECT_EQ(Notes(M.MidiBuffer()), C.Expected);
    }
}

// The same M and Info are reused for each range, and each call rebuilds the melody from the
// current selection.
TEST_F(Melody, PlayRangesStartAtTheCaretOrCoverTheSelection) {
    TNuo4SimpleBuffer& B = BuildVoice(u"1 2 3 4 | 5 1 2 3 |");
    TrecNuo4Melody_PlayInfo Info;
    TNuo4Melody M;
    // From the caret on the "2" of the second measure: it keeps its beat in the measure.
    Info.PlayRange = mprFromCaret;
    // With the caret on the "2" of "5 1 2 3", playback starts at beat 2 rather than 0. The measure
    // offset is dropped but the beat within the measure is kept.
    B.InternalStatus.Selection.CaretPos_End = {7, false};
    ASSERT_TRUE(Melody_MakeBuffer(B, Info, M));
    EXPECT_EQ(Notes(M.MidiBuffer()), (std::vector<TNote>{{0, 62, 2, 3}, {0, 64, 3, 4}}));
    // The selection of "3 4".
    Info.PlayRange = mprSelection;
    B.InternalStatus.Selection.CaretPos_Start = {2, false};
    B.InternalStatus.Selection.CaretPos_End = {3, true};
    ASSERT_TRUE(Melody_MakeBuffer(B, Info, M));
    EXPECT_EQ(Notes(M.MidiBuffer()), (std::vector<TNote>{{0, 64, 2, 3}, {0, 65, 3, 4}}));
    // An empty selection and a range of rests play nothing.
    B.InternalStatus.Selection.CaretPos_Start = B.InternalStatus.Selection.CaretPos_End;
    // Melody_MakeBuffer returns false when nothing would sound, both for an empty selection and
    // for a score of rests only.
    EXPECT_FALSE(Melody_MakeBuffer(B, Info, M));
    TNuo4SimpleBuffer& Rests = BuildVoice(u"0 0 0 0 |");
    EXPECT_FALSE(Melody_MakeBuffer(Rests, TrecNuo4Melody_PlayInfo(), M));
}

// Four quarters at 120 start every 500 ms (0 to 1500). From beat 4 the tempo is 60, so quarters
// start at 2000, 3000 and 4000, and the third measure starts at 5000.
TEST_F(Melody, TempoAndMeterChangesMoveTheFollowingEvents) {
    TNuo4SimpleBuffer& B = BuildVoice(u"1 1 1 1 | 3/4 \"{J=60}\" 2 2 2 | 3 |");
    TNuo4Melody M;
    ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
    const TMidiBuffer& Buf = M.MidiBuffer();
    std::vector<double> OnMs;
    for (const TMidiEventType& E : Buf.ChannelEvents(0))
        if (E.Kind == mekNoteOn) OnMs.push_back(E.time);
    // Four quarters at 120, then quarters of 1000 ms.
    EXPECT_EQ(OnMs, (std::vector<double>{0, 500, 1000, 1500, 2000, 3000, 4000, 5000}));
    bool bMeter = false;
    // bMeter keeps the result of the last meter event found at beat 4; the 3/4 change written in
    // the second measure must be that event.
    for (const TMidiMetaEvent& E : Buf.MetaEvents())
        if (E.Kind == mmkTact && E.AtTime_4th == 4) bMeter = E.Tact == TTact{3, 4};
    EXPECT_TRUE(bMeter);
}

// Notes are added with a start and length in quarters, then a channel, key and velocity. Update
// turns quarter times into milliseconds.
TEST(MidiBuffer, TimesInMillisecondsEndEveryNoteAfterItsStart) {
    TMidiBuffer B;
    TMidiBufferInitStatus Init;  // tempo 120
    B.InitBuffer(Init);
    B.AddNote(1, 1, 0, 60, 100, 7);
    B.AddNote(2, 1, 0, 60, 100, 8);  // struck again where the first ends
    B.AddNote(3, 0, 0, 62, 100, 9);  // no length at all
    B.AddNote(4, 0.001, 0, 64, 100, 10);
    B.Update();
    std::vector<std::tuple<int, int, double>> R;
    for (const TMidiEventType& E : B.ChannelEvents(0))
        if (E.Kind != mekProgramChange) R.push_back({E.Kind, E.Data1, E.time});
    // Worked times: a 1-quarter note starting at 500 ms ends at 995, 5 ms early, so the re-strike
    // at 1000 follows its note-off. The zero-length note and the 0.001-quarter note (0.5 ms) both
    // end 1 ms after they start.
    const std::vector<std::tuple<int, int, double>> Expected = {
        {mekNoteOn, 60, 500},   {mekNoteOff, 60, 995}, {mekNoteOn, 60, 1000},
        {mekNoteOff, 60, 1495}, {mekNoteOn, 62, 1500}, {mekNoteOff, 62, 1501},
        {mekNoteOn, 64, 2000},  {mekNoteOff, 64, 2001}};
    EXPECT_EQ(R, Expected);
    EXPECT_EQ(B.ChannelEvents(0)[0].Kind, mekProgramChange);  // the instrument comes first
    // Tempo 120 is 500,000 microseconds per quarter; the speed ratio scales every time.
    EXPECT_EQ(TMidiBuffer::GetTempoDataFromTempo(120), (std::array<uint8_t, 3>{0x07, 0xA1, 0x20}));
    EXPECT_DOUBLE_EQ(TMidiBuffer::GetTempoFromTempoData({0x07, 0xA1, 0x20}), 120);
    // A speed ratio of 2 halves every time: quarter 1, which is 500 ms at 120, falls at 250 ms.
    B.Update(2.0);
    EXPECT_DOUBLE_EQ(B.ConvertAtTime_4th_To_ms(1), 250);
    // Channels outside 0 to 15 are refused.
    EXPECT_FALSE(B.AddNote(0, 1, 16, 60, 100, 0));
}

// Parts 0 to 8 keep their index as channel. Part 9 moves to channel 10, leaving channel 9 to drums
// as in the drum case above, so part 14 ends on 15. Part 15 and negative parts get -1, meaning no
// channel.
TEST_F(Melody, PartsPlayOnTheirChannels) {
    const std::vector<std::pair<int32_t, int32_t>> Channels = {{0, 0},   {8, 8},   {9, 10},
                                                               {14, 15}, {15, -1}, {-1, -1}};
    for (auto [Part, Channel] : Channels)
        EXPECT_EQ(TNuo4Melody::GetMidiChannelFromPartIndex(Part), Channel) << Part;

    // The round: the second part enters after two measures of rests on its own channel;
    // the second system starts for both parts at 16.
    std::u16string Text;
    std::string Error;
    // NUO4_SOURCE_DIR points at the source tree, so the demo round is read from its resources.
    ASSERT_TRUE(ReadScoreFile(NUO4_SOURCE_DIR "/resources/demo/liangzhilaohu.nuoabc", Text, Error));
    TNuo4SimpleBuffer& B = Build(Text);
    TNuo4Melody M;
    ASSERT_TRUE(Melody_MakeBuffer(B, TrecNuo4Melody_PlayInfo(), M));
    std::vector<TNote> Part1;
    for (const TNote& N : Notes(M.MidiBuffer()))
        if (N.Channel == 1) Part1.push_back(N);
    // The second part's first note starts at 8, after two 4/4 measures of rests, and its ninth
    // note is the "3" starting the second system at 16.
    ASSERT_GE(Part1.size(), 9u);
    EXPECT_EQ(Part1[0], (TNote{1, 60, 8, 9}));
    EXPECT_EQ(Part1[8], (TNote{1, 64, 16, 17}));  // "3" of the second system
    EXPECT_EQ(M.MidiBuffer().NoteOnCount(0), 32);
    EXPECT_EQ(M.MidiBuffer().NoteOnCount(1), 26);
    // Only channels 0 and 1 carry notes; channels 2 to 15 must stay silent.
    for (int C = 2; C < 16; ++C) EXPECT_FALSE(M.MidiBuffer().ChannelHasNotes(C)) << C;

    // A short first measure in a later system starts on time: no silence mid-piece.
    TNuo4SimpleBuffer& Short = Build(
        u".Title\rKeyAndMeters = {1=C}{4/4}\r.Voice\r1 2 3 4 | $\r5 6 7 1 | $\r3 4 | 5 6 7 1 | "
        u"$\r1 2 | 3 4 5 6 | $\r.Attachments\rBrace@@1(-1.50,-0.50) = HuaKuoHao, Left, 22.0, "
        u"[]\rBrace@@13(-1.50,-0.50) = HuaKuoHao, Left, 22.0, []\r");
    ASSERT_TRUE(Melody_MakeBuffer(Short, TrecNuo4Melody_PlayInfo(), M));
    const std::vector<TNote> All = Notes(M.MidiBuffer());
    // The count is 4+4 notes in the first system, 2+4 in the second and 2+4 in the third, 20 in
    // all. Indices 8 and 9 are the first notes of the second system, both at beat 4 right after
    // the first system.
    ASSERT_EQ(All.size(), 20u);
    EXPECT_EQ(All[8], (TNote{0, 64, 4, 5}));
    EXPECT_EQ(All[9], (TNote{1, 60, 4, 5}));
}

}  // namespace
