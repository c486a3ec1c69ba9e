/*
 * Plays live keyboard notes and queues metronome clicks through a FluidSynth output, and can
 * measure offline how long a SoundFont note takes to become audible. When FluidSynth is built in,
 * TImpl owns the output and F is non-null only after a successful Open. Each live method checks F
 * and does nothing while closed, so calls before Open or after a failed Open are harmless. Clicks
 * go into the output's own delayed-message queue, and CancelClicks empties it. Without FluidSynth,
 * every method is a stub: Open fails with an error, and the queries return false, 0 or -1.
 */
#include "playback/speed_entry_sound.h"

#ifdef NUO4_WITH_FLUIDSYNTH
#include <fluidsynth.h>

#include "playback/fluid_output.h"
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace nuo4 {

#ifdef NUO4_WITH_FLUIDSYNTH

namespace {

// Used only by the offline measurement, where rendered frames are turned into milliseconds at this
// rate; for example, frame 441 is 10 ms.
constexpr int SampleRate = 44100;
// Zero-based MIDI channel 9, which is the General MIDI percussion channel; clicks stay on it so
// CancelClicks can silence them without touching piano notes on other channels.
constexpr int ClickChannel = 9;

}  // namespace

// Holds the output behind the pointer so the header needs no FluidSynth include; F being set is
// what IsOpen reports.
struct TNuo4SpeedEntrySound::TImpl {
    TFluidSynthOutput Out;
};

TNuo4SpeedEntrySound::TNuo4SpeedEntrySound() = default;
TNuo4SpeedEntrySound::~TNuo4SpeedEntrySound() = default;

bool TNuo4SpeedEntrySound::Open(const std::string& ASoundFont, std::string& AError, int APeriodSize,
                                int APeriods) {
    // The old output is dropped before the new one opens, so a failed reopen leaves the object
    // closed rather than still holding the previous device.
    F.reset();
    auto I = std::make_unique<TImpl>();
    const std::string Sf = ASoundFont.empty() ? Nuo4DefaultSoundFont() : ASoundFont;
    // The buffer gets at least two periods; for example, APeriods 1 becomes 2.
    if (!I->Out.Open(Sf, AError, APeriodSize, std::max(2, APeriods))) return false;
    // The output is moved into F only after it has opened, so F is never left holding a
    // half-opened output.
    F = std::move(I);
    return true;
}

bool TNuo4SpeedEntrySound::IsOpen() const {
    return bool(F);
}

void TNuo4SpeedEntrySound::NoteOn(int ACh, int ANote, int AVel) {
    // Each field is masked to its MIDI range rather than rejected: channel 17 becomes 1, and note
    // 130 becomes 2.
    if (F)
        F->Out.PutShortMsg(uint8_t(0x90 | (ACh & 15)), uint8_t(ANote & 127), uint8_t(AVel & 127));
}

void TNuo4SpeedEntrySound::NoteOff(int ACh, int ANote) {
    if (F) F->Out.PutShortMsg(uint8_t(0x80 | (ACh & 15)), uint8_t(ANote & 127), 0);
}

void TNuo4SpeedEntrySound::ProgramChange(int ACh, int AProgram) {
    // A program change carries a single data byte; the third byte is passed as 0.
    if (F) F->Out.PutShortMsg(uint8_t(0xC0 | (ACh & 15)), uint8_t(AProgram & 127), 0);
}

void TNuo4SpeedEntrySound::AllNotesOff() {
    if (F) F->Out.MuteAllChannel_Simple();
}

void TNuo4SpeedEntrySound::ScheduleClicks(double ANow_ms, double AFirst_ms, double AInterval_ms,
                                          int ABeatsPerMeasure, int ACount) {
    // A non-positive interval schedules nothing, as does ACount of 0 or below because the loop
    // never runs.
    if (!F || AInterval_ms <= 0) return;
    for (int K = 0; K < ACount; ++K) {
        // In is the delay from now in ms; with now 1000, first 900 and interval 500, click 0 gives
        // -100 and is skipped, and click 1 is due in 400.
        const double In = AFirst_ms + K * AInterval_ms - ANow_ms;
        if (In < 0) continue;
        // The accent is counted from K, including skipped clicks, so click 0 is always a downbeat
        // and accents stay on the measure after clicks in the past are dropped; with 4 beats, K 0,
        // 4 and 8 are strong, and with 0 or fewer beats none is.
        const bool bFirst = ABeatsPerMeasure > 0 && K % ABeatsPerMeasure == 0;
        const uint8_t Note = bFirst ? 77 : 76;
        F->Out.PutShortMsgLater(In, 0x90 | ClickChannel, Note, bFirst ? 127 : 90);
        // Each click is ended 100 ms after it starts, so the percussion voice is released even if
        // nothing else stops it.
        F->Out.PutShortMsgLater(In + 100, 0x80 | ClickChannel, Note, 0);
    }
}

void TNuo4SpeedEntrySound::CancelClicks() {
    if (!F) return;
    // Pending clicks are removed first; controller 123 (All Notes Off) on the click channel then
    // stops any click already sounding, leaving keyboard notes alone.
    F->Out.CancelLater();
    F->Out.PutShortMsg(0xB0 | ClickChannel, 123, 0);
}

double TNuo4SpeedEntrySound::BufferLatency_ms() const {
    return F ? F->Out.BufferLatency_ms() : 0;
}

double TNuo4SpeedEntrySound::MeasureSynthOnset_ms(const std::string& ASoundFont, int ANote,
                                                  int APeriodSize, std::string& AError) {
    // A private synthesiser with no audio driver, rendered by hand; the destructor frees the synth
    // before its settings, so every early return below cleans up.
    struct TOffline {
        fluid_settings_t* Settings = new_fluid_settings();
        fluid_synth_t* Synth = nullptr;
        ~TOffline() {
            if (Synth) delete_fluid_synth(Synth);
            if (Settings) delete_fluid_settings(Settings);
        }
    } I;
    // The comma expression stores the message and returns -1.
    if (!I.Settings) return AError = "cannot create the synthesiser", -1;
    fluid_settings_setnum(I.Settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(I.Settings, "synth.gain", 0.6);
    if (!(I.Synth = new_fluid_synth(I.Settings)))
        return AError = "cannot create the synthesiser", -1;
    const std::string Sf = ASoundFont.empty() ? Nuo4DefaultSoundFont() : ASoundFont;
    if (Sf.empty() || fluid_synth_sfload(I.Synth, Sf.c_str(), 1) == FLUID_FAILED)
        return AError = "cannot load the SoundFont '" + Sf + "'", -1;
    const size_t N = static_cast<size_t>(APeriodSize);
    std::vector<float> L(N), R(N);
    // The discarded first block lets the synthesiser start up before the note-on, so Frame counts
    // from the note itself.
    fluid_synth_write_float(I.Synth, APeriodSize, L.data(), 0, 1, R.data(), 0, 1);  // settle
    fluid_synth_noteon(I.Synth, 0, ANote, 100);
    // Renders in blocks for about one second and looks for the first sample of either channel at
    // or above 0.01 of full scale, which is -40 dB. The result has single-sample resolution: with
    // 64-frame blocks, a hit at K 10 in the block that starts at Frame 128 gives 1000 × 138 /
    // 44100, about 3.13 ms.
    for (int Frame = 0; Frame < SampleRate; Frame += APeriodSize) {
        fluid_synth_write_float(I.Synth, APeriodSize, L.data(), 0, 1, R.data(), 0, 1);
        for (int K = 0; K < APeriodSize; ++K)
            if (std::fabs(L[size_t(K)]) >= 0.01f || std::fabs(R[size_t(K)]) >= 0.01f)
                return 1000.0 * (Frame + K) / SampleRate;
    }
    return AError = "the note stayed silent", -1;
}

#else

// Build without FluidSynth: Open always fails with a message, IsOpen is false, the live calls do
// nothing, latency is 0 and the measurement returns -1.
struct TNuo4SpeedEntrySound::TImpl {};
TNuo4SpeedEntrySound::TNuo4SpeedEntrySound() = default;
TNuo4SpeedEntrySound::~TNuo4SpeedEntrySound() = default;
bool TNuo4SpeedEntrySound::Open(const std::string&, std::string& AError, int, int) {
    return AError = "built without FluidSynth", false;
}
bool TNuo4SpeedEntrySound::IsOpen() const {
    return false;
}
void TNuo4SpeedEntrySound::NoteOn(int, int, int) {}
void TNuo4SpeedEntrySound::NoteOff(int, int) {}
void TNuo4SpeedEntrySound::ProgramChange(int, int) {}
void TNuo4SpeedEntrySound::AllNotesOff() {}
void TNuo4SpeedEntrySound::ScheduleClicks(double, double, double, int, int) {}
void TNuo4SpeedEntrySound::CancelClicks() {}
double TNuo4SpeedEntrySound::BufferLatency_ms() const {
    return 0;
}
double TNuo4SpeedEntrySound::MeasureSynthOnset_ms(const std::string&, int, int,
                                                  std::string& AError) {
    return AError = "built without FluidSynth", -1;
}

#endif

}  // namespace nuo4
