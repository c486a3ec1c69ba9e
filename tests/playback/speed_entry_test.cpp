// Speed entry from recorded event lists: the keyboard piano's tables, quantisation and the
// written voice text of performances played early and late, with speeding taps, held across
// bar lines and with silences; the key finder and the tempo from taps.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "playback/speed_entry_analysis.h"
#include "playback/speed_entry_keys.h"
#include "playback/speed_entry_record.h"
#include "playback/speed_entry_sound.h"

using namespace nuo4;

namespace {

struct TPlayed {
    double Down, Up;  // ms
    int32_t Note;
    int32_t Channel = 0;
};

struct TTake {
    const char* Name;
    int32_t FenZi, FenMu;
    double Tempo;              // metronome mode when > 0
    std::vector<double> Taps;  // tap mode otherwise
    std::vector<TPlayed> Notes;
    TResolutionMode Resolution;
    const char* Text;
};

std::string Transcribe(const TTake& T, TrecMidiRecordEventBuffer& R) {
    R.InitMeter_FenZi = T.FenZi;
    R.InitMeter_FenMu = T.FenMu;
    R.ResolutionMode = T.Resolution;
    R.RecordMode = T.Tempo > 0 ? rmMetronome : rmManualTap;
    R.InitTempo = T.Tempo;
    for (double Tap : T.Taps) R.AddEvent_ManualTap(Tap);
    double End = 0;
    for (const TPlayed& N : T.Notes) {
        R.AddEvent_NoteOn(N.Down, N.Channel, N.Note, 100);
        R.AddEvent_NoteOff(N.Up, N.Channel, N.Note);
        End = std::max(End, N.Up);
    }
    R.AddEvent_End(End + 300);
    return R.Process();
}

// Beats of a steady tempo, each moved by a few milliseconds.
std::vector<TPlayed> Played(double AMsPerBeat,
                            const std::vector<std::tuple<double, double, int32_t, double>>& A) {
    std::vector<TPlayed> R;
    for (const auto& [Beat, Beats, Note, Off] : A)
        R.push_back({Beat * AMsPerBeat + Off, (Beat + Beats) * AMsPerBeat - 60, Note});
    return R;
}

const double Q90 = 60000.0 / 90;

TEST(SpeedEntryTranscribe, PerformancesBecomeTheWrittenRhythm) {
    // Accelerating taps: every tap is a beat, the last interval goes on after the last tap.
    std::vector<double> Taps = {0};
    for (double D : {800, 760, 720, 680, 640, 600, 560, 520}) Taps.push_back(Taps.back() + D);
    std::vector<TPlayed> Speeding;
    const int32_t Scale[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (size_t I = 0; I < 8; ++I)
        Speeding.push_back({Taps[I] + (I % 2 ? 25 : -20), Taps[I + 1] - 40, Scale[I]});
    Speeding.push_back({Taps[8] + 10, Taps[8] + 2 * 520 - 50, 72});  // a half note, untapped

    // Taps near 100 a minute, alternately a little slow and fast (a thirty-second of 73.75 and
    // 76.25 ms, either side of the 75 ms that decides the grid): the sixteenths of a fast beat
    // stay on the recording's one sixteenth grid.
    std::vector<double> Near100 = {0};
    for (int I = 0; I < 8; ++I) Near100.push_back(Near100.back() + (I % 2 ? 610 : 590));
    std::vector<TPlayed> Eighths;
    for (int J = 0; J < 16; ++J) {
        const double Beat = Near100[size_t(J / 2) + 1] - Near100[size_t(J / 2)];
        // The third beat of each measure (a fast one) is a sixteenth and a dotted eighth.
        const bool bDotted = J % 8 == 4 || J % 8 == 5;
        const double At = Near100[size_t(J / 2)] + (J % 2) * Beat / (bDotted ? 4 : 2);
        Eighths.push_back({At, Near100[size_t(J / 2)] + (J % 2 + 1) * Beat / 2 - 30, Scale[J % 8]});
    }

    const std::vector<TTake> Takes = {
        {"early and late at 90 a minute",
         2,
         4,
         90,
         {},
         Played(Q90, {{0, 0.5, 60, 30},
                      {0.5, 0.5, 62, -35},
                      {1, 1, 64, 25},
                      {2, 1, 67, -30},
                      {3, 1, 67, 40},
                      {4, 2, 65, -20}}),
         rmAuto,
         "1_2_  3  |  5  5  |  4-  |"},
        {"accelerating taps followed, held last note at the last tempo", 4, 4, 0, Taps, Speeding,
         rmAuto, "1  2  3  4  |  5  6  7  1'  |  1'-  0 0  |"},
        {"a note held across the bar line is tied",
         3,
         4,
         120,
         {},
         Played(500, {{0, 1, 60, 0}, {1, 1, 62, 20}, {2, 2, 67, -20}, {4, 1, 64, 10}}),
         rmAuto,
         "1  2  (5  |  5)  3  0  |"},
        {"silences become rests, the first note late",
         4,
         4,
         90,
         {},
         {{1 * Q90 + 20, 1.8 * Q90, 60},
          {3 * Q90 - 30, 3.8 * Q90, 62},
          {8 * Q90, 8.8 * Q90, 64},
          {9 * Q90 + 15, 11.8 * Q90, 67}},
         rmAuto,
         "0  1  0  2  |  0 0 0 0  |  3  5--  |"},
        {"five and seven thirty-seconds are tied notes",
         4,
         4,
         60,
         {},
         {{0, 615, 67}, {625, 990, 64}, {1000, 1865, 69}, {1875, 1990, 60}},
         rm32th,
         "(5_5___)3__.  (6_(6__)6___)1___  0 0  |"},
        {"6/8 near 100 eighths a minute keeps one grid",
         6,
         8,
         50,
         {},
         {{0, 590, 67},
          {620, 890, 69},
          {880, 1190, 67},
          {1215, 2330, 64},
          {2385, 2990, 62},
          {3000, 3590, 60},
          {3600, 4700, 62}},
         rmAuto,
         "5_  6__5__  3  2_  1_  |  2  0 0  |"},
        {"one grid for a tempo either side of the grid's limit", 4, 4, 0, Near100, Eighths, rmAuto,
         "1_2_  3_4_  5__6_.  7_1'_  |  1_2_  3_4_  5__6_.  7_1'_  |"},
        {"more than four measures break the line",
         2,
         4,
         120,
         {},
         Played(500, {{0, 2, 60, 0}, {2, 2, 62, 0}, {4, 2, 64, 0}, {6, 2, 65, 0}, {8, 2, 67, 0}}),
         rmAuto,
         "1-  |  2-  |  3-  |  4-  |\r\n5-  |"},
    };
    for (const TTake& T : Takes) {
        TrecMidiRecordEventBuffer R;
        EXPECT_EQ(Transcribe(T, R), T.Text) << T.Name;
        EXPECT_EQ(R.Fault, sefNone) << T.Name;
    }
}

TEST(SpeedEntryTranscribe, OnlyTheBeatsAndTheWrittenKeyboardCount) {
    const std::vector<TPlayed> Tune = {{0, 480, 60}, {500, 980, 62}, {1000, 1480, 64}};
    struct TCase {
        const char* Name;
        std::vector<double> Taps;
        double Tempo;
        std::vector<TPlayed> Extra;
        int32_t Channel;
        int32_t WriteChannel;
        const char* Text;
        TNuo4SpeedEntryFault Fault;
    };
    const std::vector<TCase> Cases = {
        {"two taps are too few", {0, 500}, 0, {}, 0, 0, "", sefTooFewTaps},
        {"the letter keys alone write nothing and say so",
         {},
         120,
         {},
         1,
         0,
         "",
         sefOnlyOtherKeyboard},
        {"or are written when asked", {}, 120, {}, 1, 1, "1  2  |  3  0  |", sefNone},
        {"a stray Space in metronome mode changes nothing",
         {700},
         120,
         {},
         0,
         0,
         "1  2  |  3  0  |",
         sefNone},
        {"a note 150 ms before the first tap is dropped, one 50 ms before is kept",
         {0, 500, 1000, 1500},
         0,
         {{-150, -100, 72}, {-50, 400, 60}},
         0,
         0,
         "1  2  |  3  0  |",
         sefNone},
        {"two notes within 80 ms keep the first",
         {},
         120,
         {{30, 480, 67}},
         0,
         0,
         "1  2  |  3  0  |",
         sefNone},
    };
    for (const TCase& C : Cases) {
        TTake T{C.Name, 2, 4, C.Tempo, C.Taps, {}, rmAuto, ""};
        for (TPlayed N : Tune) {
            N.Channel = C.Channel;
            T.Notes.push_back(N);
        }
        // The kept note of the pair 50 ms before the first tap replaces the tune's first.
        if (!C.Extra.empty() && C.Extra.size() == 2) T.Notes.erase(T.Notes.begin());
        for (const TPlayed& N : C.Extra) T.Notes.push_back(N);
        TrecMidiRecordEventBuffer R;
        R.WriteChannel = C.WriteChannel;
        EXPECT_EQ(Transcribe(T, R), C.Text) << C.Name;
        EXPECT_EQ(R.Fault, C.Fault) << C.Name;
    }
}

TEST(SpeedEntryMeter, MetersOutsideTheChoicesAreMapped) {
    const std::vector<std::pair<TrecNuo4Meter, TrecNuo4Meter>> Cases = {
        {TrecNuo4Meter::Create(3, 8), TrecNuo4Meter::Create(3, 8)},
        {TrecNuo4Meter::Create(0, 4), TrecNuo4Meter::Create(4, 4)},
        {TrecNuo4Meter::Create(2, 2), TrecNuo4Meter::Create(4, 4)},
        {TrecNuo4Meter::Create(1, 4), TrecNuo4Meter::Create(2, 4)},
        {TrecNuo4Meter::Create(5, 4), TrecNuo4Meter::Create(4, 4)},
        {TrecNuo4Meter::Create(6, 4), TrecNuo4Meter::Create(3, 4)},
        {TrecNuo4Meter::Create(12, 8), TrecNuo4Meter::Create(6, 8)},
        {TrecNuo4Meter::Create(5, 8), TrecNuo4Meter::Create(2, 4)},
        {TrecNuo4Meter::Create(0, 0), TrecNuo4Meter::Create(4, 4)},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(SpeedEntry_MapMeter(In), Out) << In.FenZi << "/" << In.FenMu;
    // A free meter transcribes in 4/4 instead of dividing by zero.
    TrecMidiRecordEventBuffer R;
    TTake T{"free", 0, 4, 120, {}, {{0, 480, 60}, {500, 980, 62}, {1000, 1980, 64}}, rmAuto, ""};
    EXPECT_EQ(Transcribe(T, R), "1  2  3-  |");
}

TEST(SpeedEntryKeys, TablesOctaveShiftAndKeyState) {
    TMerrowKey K;
    std::vector<std::tuple<int32_t, uint16_t, bool, bool>> Got;  // note, key, left, down
    std::vector<uint16_t> Other;
    K.FOnSoundKeyDown = [&](int32_t N, uint16_t Key, bool bLeft) {
        Got.emplace_back(N, Key, bLeft, true);
    };
    K.FOnSoundKeyUp = [&](int32_t N, uint16_t Key, bool bLeft) {
        Got.emplace_back(N, Key, bLeft, false);
    };
    K.FOnOtherKey = [&](uint16_t Key) { Other.push_back(Key); };
    EXPECT_FALSE(K.KeyDown(pkZ));  // disabled
    K.SetEnabled(true);
    for (uint16_t Key : {uint16_t(pkZ), uint16_t(pkSlash), uint16_t(pkA), uint16_t(pkApostrophe),
                         uint16_t(pkQ), uint16_t(pkRightBrace), uint16_t(pk1), uint16_t(pkEqual),
                         uint16_t(pkKp5), uint16_t(pkNumLock), uint16_t(pkKpMinus),
                         uint16_t(pkKpEnter), uint16_t(pkLeft), uint16_t(pkDown)})
        EXPECT_TRUE(K.KeyDown(Key));
    K.KeyDown(pkZ);  // a second press of a held key is no new note
    K.KeyDown(pkSpace);
    K.KeyUp(pkZ);
    K.KeyUp(pkZ);  // nor a second release
    const std::vector<std::tuple<int32_t, uint16_t, bool, bool>> Want = {
        {36, pkZ, true, true},        {52, pkSlash, true, true},
        {48, pkA, true, true},        {65, pkApostrophe, true, true},
        {60, pkQ, true, true},        {80, pkRightBrace, true, true},
        {72, pk1, true, true},        {91, pkEqual, true, true},
        {67, pkKp5, false, true},     {77, pkNumLock, false, true},
        {83, pkKpMinus, false, true}, {59, pkKpEnter, false, true},
        {0, pkLeft, false, true},     {50, pkDown, false, true},
        {36, pkZ, true, false}};
    EXPECT_EQ(Got, Want);
    EXPECT_EQ(Other, std::vector<uint16_t>{pkSpace});
    EXPECT_TRUE(K.KeyStatus_FindKeyDown_RightKB());
    int32_t Held = 0;
    K.ForEachKeyDown([&](int32_t, bool) { ++Held; });
    EXPECT_EQ(Held, 13);
    K.KeyStatus_Clear_All();
    Got.clear();
    K.SetOctaveShift(1);
    K.KeyDown(pkZ);
    K.KeyDown(pkLeft);  // the rest stays a rest
    K.SetOctaveShift(-9);
    EXPECT_EQ(K.GetOctaveShift(), -3);
    K.KeyDown(pkKp1);
    EXPECT_EQ(Got, (std::vector<std::tuple<int32_t, uint16_t, bool, bool>>{
                       {48, pkZ, true, true}, {0, pkLeft, false, true}, {24, pkKp1, false, true}}));
    EXPECT_EQ(TMerrowKey::FindKey_LeftKB(pkSpace), -1);
    EXPECT_EQ(TMerrowKey::GetNoteIndexFromKeyIndex_RightKB(21), -1);
}

TEST(SpeedEntryAnalysis, KeyOfScalesAndTempoOfTaps) {
    struct TCase {
        std::vector<int32_t> Notes;
        std::vector<double> Durations;  // empty: all 1
        const char* Text;
    };
    const std::vector<TCase> Cases = {
        {{60, 62, 64, 65, 67, 69, 71, 72, 67, 64, 60}, {}, "1=C (C大调)"},
        {{67, 69, 71, 72, 74, 76, 78, 79, 74, 71, 67}, {}, "1=G (G大调)"},
        {{63, 65, 67, 68, 70, 72, 74, 75, 70, 67, 63}, {}, "1=bE (bE大调)"},
        // A harmonic minor, its tonic and dominant held long.
        {{57, 59, 60, 62, 64, 65, 68, 69, 64, 57}, {4, 1, 2, 1, 3, 1, 1, 4, 2, 4}, "1=C (a小调)"},
    };
    for (const TCase& C : Cases) {
        TNuo4KeyFinder F;
        for (size_t I = 0; I < C.Notes.size(); ++I)
            F.AddNote(C.Notes[I], C.Durations.empty() ? 1.0 : C.Durations[I]);
        F.AddNote(0, 10);  // rests do not count
        EXPECT_EQ(F.Estimate().Text(), C.Text);
    }
    EXPECT_FALSE(TNuo4KeyFinder().Estimate().bValid);
    // The median interval: one late tap does not move the tempo.
    EXPECT_DOUBLE_EQ(SpeedEntry_TempoFromTaps({0, 500, 1000, 1700, 2000, 2500}), 120.0);
    EXPECT_DOUBLE_EQ(SpeedEntry_TempoFromTaps({1000}), 0.0);
}

}  // namespace

#ifdef NUO4_WITH_FLUIDSYNTH
// What a key adds before it is heard, besides the audio buffer (64 frames in 2 periods, 2.9 ms
// at 44.1 kHz): the synthesiser's own onset, rendered offline in 64-frame periods.
TEST(SpeedEntrySound, PianoOnsetIsWithinAFewPeriods) {
    std::string Error;
    const double Onset = TNuo4SpeedEntrySound::MeasureSynthOnset_ms(std::string(), 60, 64, Error);
    if (Onset < 0 && Error.find("SoundFont") != std::string::npos)
        GTEST_SKIP() << "no General MIDI SoundFont: " << Error;
    ASSERT_GE(Onset, 0) << Error;
    EXPECT_LT(Onset, 10.0);
    RecordProperty("OnsetMs", std::to_string(Onset));
    std::cout << "synthesiser onset of the piano's middle C: " << Onset << " ms\n";
}
#endif
