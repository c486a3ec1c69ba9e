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

constexpr int SampleRate = 44100;
constexpr int ClickChannel = 9;

fluid_settings_t* NewSettings(int APeriodSize, int APeriods) {
    fluid_settings_t* S = new_fluid_settings();
    if (!S) return nullptr;
    fluid_settings_setnum(S, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(S, "synth.gain", 0.6);
    fluid_settings_setint(S, "audio.period-size", APeriodSize);
    fluid_settings_setint(S, "audio.periods", std::max(2, APeriods));
    return S;
}

}  // namespace

struct TNuo4SpeedEntrySound::TImpl {
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    fluid_audio_driver_t* Driver = nullptr;
    fluid_sequencer_t* Seq = nullptr;
    fluid_seq_id_t SynthId = -1;
    int PeriodSize = 64, Periods = 2;
    ~TImpl() {
        if (Seq) delete_fluid_sequencer(Seq);
        if (Driver) delete_fluid_audio_driver(Driver);
        if (Synth) delete_fluid_synth(Synth);
        if (Settings) delete_fluid_settings(Settings);
    }
};

TNuo4SpeedEntrySound::TNuo4SpeedEntrySound() = default;
TNuo4SpeedEntrySound::~TNuo4SpeedEntrySound() = default;

bool TNuo4SpeedEntrySound::Open(const std::string& ASoundFontGiven, std::string& AError,
                                int APeriodSize, int APeriods) {
    F.reset();
    const std::string ASoundFont =
        ASoundFontGiven.empty() ? Nuo4DefaultSoundFont() : ASoundFontGiven;
    auto I = std::make_unique<TImpl>();
    I->PeriodSize = APeriodSize;
    I->Periods = std::max(2, APeriods);
    if (ASoundFont.empty()) return AError = "no General MIDI SoundFont is installed", false;
    I->Settings = NewSettings(APeriodSize, APeriods);
    if (!I->Settings) return AError = "cannot create the synthesiser settings", false;
    I->Synth = new_fluid_synth(I->Settings);
    if (!I->Synth) return AError = "cannot create the synthesiser", false;
    if (fluid_synth_sfload(I->Synth, ASoundFont.c_str(), 1) == FLUID_FAILED)
        return AError = "cannot load the SoundFont '" + ASoundFont + "'", false;
    I->Driver = new_fluid_audio_driver(I->Settings, I->Synth);
    if (!I->Driver) return AError = "no audio device", false;
    // Ticks counted in the synthesiser's samples, so the clicks keep time with the audio.
    I->Seq = new_fluid_sequencer2(0);
    if (I->Seq) I->SynthId = fluid_sequencer_register_fluidsynth(I->Seq, I->Synth);
    F = std::move(I);
    return true;
}

bool TNuo4SpeedEntrySound::IsOpen() const {
    return F && F->Synth;
}

void TNuo4SpeedEntrySound::NoteOn(int ACh, int ANote, int AVel) {
    if (IsOpen()) fluid_synth_noteon(F->Synth, ACh, ANote, AVel);
}

void TNuo4SpeedEntrySound::NoteOff(int ACh, int ANote) {
    if (IsOpen()) fluid_synth_noteoff(F->Synth, ACh, ANote);
}

void TNuo4SpeedEntrySound::ProgramChange(int ACh, int AProgram) {
    if (IsOpen()) fluid_synth_program_change(F->Synth, ACh, AProgram);
}

void TNuo4SpeedEntrySound::AllNotesOff() {
    if (IsOpen())
        for (int C = 0; C < 16; ++C) fluid_synth_all_notes_off(F->Synth, C);
}

void TNuo4SpeedEntrySound::ScheduleClicks(double ANow_ms, double AFirst_ms, double AInterval_ms,
                                          int ABeatsPerMeasure, int ACount) {
    if (!IsOpen() || !F->Seq || F->SynthId < 0 || AInterval_ms <= 0) return;
    const double Tick0 = fluid_sequencer_get_tick(F->Seq);
    fluid_event_t* E = new_fluid_event();
    if (!E) return;
    fluid_event_set_source(E, -1);
    fluid_event_set_dest(E, F->SynthId);
    for (int K = 0; K < ACount; ++K) {
        const double At = Tick0 + AFirst_ms + K * AInterval_ms - ANow_ms;
        if (At < Tick0) continue;
        const bool bFirst = ABeatsPerMeasure > 0 && K % ABeatsPerMeasure == 0;
        fluid_event_noteon(E, ClickChannel, bFirst ? 77 : 76, bFirst ? 127 : 90);
        fluid_sequencer_send_at(F->Seq, E, unsigned(std::lround(At)), 1);
        fluid_event_noteoff(E, ClickChannel, bFirst ? 77 : 76);
        fluid_sequencer_send_at(F->Seq, E, unsigned(std::lround(At + 100)), 1);
    }
    delete_fluid_event(E);
}

void TNuo4SpeedEntrySound::CancelClicks() {
    if (IsOpen() && F->Seq) fluid_sequencer_remove_events(F->Seq, -1, F->SynthId, -1);
    if (IsOpen()) fluid_synth_all_notes_off(F->Synth, ClickChannel);
}

double TNuo4SpeedEntrySound::BufferLatency_ms() const {
    return IsOpen() ? 1000.0 * F->PeriodSize * F->Periods / SampleRate : 0;
}

double TNuo4SpeedEntrySound::MeasureSynthOnset_ms(const std::string& ASoundFont, int ANote,
                                                  int APeriodSize, std::string& AError) {
    TImpl I;
    I.Settings = NewSettings(APeriodSize, 2);
    if (!I.Settings || !(I.Synth = new_fluid_synth(I.Settings)))
        return AError = "cannot create the synthesiser", -1;
    const std::string Sf = ASoundFont.empty() ? Nuo4DefaultSoundFont() : ASoundFont;
    if (Sf.empty() || fluid_synth_sfload(I.Synth, Sf.c_str(), 1) == FLUID_FAILED)
        return AError = "cannot load the SoundFont '" + ASoundFont + "'", -1;
    const size_t N = static_cast<size_t>(APeriodSize);
    std::vector<float> L(N), R(N);
    fluid_synth_write_float(I.Synth, APeriodSize, L.data(), 0, 1, R.data(), 0, 1);  // settle
    fluid_synth_noteon(I.Synth, 0, ANote, 100);
    for (int Frame = 0; Frame < SampleRate; Frame += APeriodSize) {
        fluid_synth_write_float(I.Synth, APeriodSize, L.data(), 0, 1, R.data(), 0, 1);
        for (int K = 0; K < APeriodSize; ++K)
            if (std::fabs(L[size_t(K)]) >= 0.01f || std::fabs(R[size_t(K)]) >= 0.01f)
                return 1000.0 * (Frame + K) / SampleRate;
    }
    return AError = "the note stayed silent", -1;
}

#else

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
