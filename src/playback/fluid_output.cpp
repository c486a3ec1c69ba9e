/*
 * Drives the FluidSynth synthesiser in two ways: offline rendering of a MIDI buffer to an
 * in-memory WAV image, and live output to an audio device. TSynth owns the settings and
 * synthesiser pair that both paths use, and Send turns a short MIDI message into the matching
 * synthesiser call. RenderMelodyToWav renders audio up to each event's frame before sending that
 * event, so audio is computed in time order, then normalises the samples and writes them as 16-bit
 * PCM. TFluidSynthOutput keeps a TSynth, an audio driver and a lazily created sequencer in TImpl.
 * Open must succeed before the messages make a sound.
 */
#include "playback/fluid_output.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace nuo4 {

namespace {

struct TSynth {
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    // The synthesiser is deleted before the settings it was created from, and either may be null
    // after a failed Create.
    ~TSynth() {
        if (Synth) delete_fluid_synth(Synth);
        if (Settings) delete_fluid_settings(Settings);
    }
    bool Create(const std::string& ASoundFont, double ARate, std::string& AError) {
        Settings = new_fluid_settings();
        // The comma operator stores the message and returns false. Anything already created is
        // freed by the destructor.
        if (!Settings) return AError = "cannot create the synthesiser settings", false;
        fluid_settings_setnum(Settings, "synth.sample-rate", ARate);
        fluid_settings_setnum(Settings, "synth.gain", 0.6);
        Synth = new_fluid_synth(Settings);
        if (!Synth) return AError = "cannot create the synthesiser", false;
        if (ASoundFont.empty()) return AError = "no General MIDI SoundFont is installed", false;
        if (fluid_synth_sfload(Synth, ASoundFont.c_str(), 1) == FLUID_FAILED)
            return AError = "cannot load the SoundFont '" + ASoundFont + "'", false;
        return true;
    }
};

// The channel is the status byte's low nibble. A note-on with velocity 0 falls through to
// note-off, and statuses other than note, program and controller messages are ignored.
void Send(fluid_synth_t* S, uint8_t AStatus, uint8_t AData1, uint8_t AData2) {
    const int Ch = AStatus & 0x0F;
    switch (AStatus & 0xF0) {
        case 0x90:
            if (AData2 > 0) {
                fluid_synth_noteon(S, Ch, AData1, AData2);
                break;
            }
            [[fallthrough]];
        case 0x80:
            fluid_synth_noteoff(S, Ch, AData1);
            break;
        case 0xC0:
            fluid_synth_program_change(S, Ch, AData1);
            break;
        case 0xB0:
            fluid_synth_cc(S, Ch, AData1, AData2);
            break;
        default:
            break;
    }
}

// Appends ABytes bytes, lowest first; for example, 0x1234 with 2 bytes appends 0x34 then 0x12.
void PutLE(std::string& AOut, uint32_t AValue, int ABytes) {
    for (int I = 0; I < ABytes; ++I) AOut.push_back(char((AValue >> (8 * I)) & 0xFF));
}

}  // namespace

std::string Nuo4DefaultSoundFont() {
    static const char* const Paths[] = {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2"};
    std::error_code E;
    for (const char* P : Paths)
        if (std::filesystem::is_regular_file(P, E)) return P;
    return std::string();
}

bool RenderMelodyToWav(const TMidiBuffer& ABuffer, const std::string& ASoundFont, std::string& AWav,
                       std::string& AError, int ARate) {
    TSynth S;
    if (!S.Create(ASoundFont, ARate, AError)) return false;
    std::vector<float> Frames;  // interleaved left, right
    int64_t Done = 0;
    // Appends the frames from Done up to AFrame, with left and right interleaved at offsets 0 and
    // 1 and stride 2. A frame at or before Done renders nothing.
    auto RenderTo = [&](int64_t AFrame) {
        if (AFrame <= Done) return;
        const size_t Base = Frames.size();
        Frames.resize(Base + size_t(AFrame - Done) * 2);
        fluid_synth_write_float(S.Synth, int(AFrame - Done), Frames.data() + Base, 0, 2,
                                Frames.data() + Base, 1, 2);
        Done = AFrame;
    };
    const int64_t MaxFrames = int64_t(ARate) * 60 * 60;  // an hour at most
    for (const TMidiEventType& E : ABuffer.AllEventsInTimeOrder()) {
        // Each event's frame is rounded from its own time; for example, 1000 ms at 44100 gives
        // frame 44100.
        const int64_t Frame = std::llround(E.time * ARate / 1000.0);
        if (Frame > MaxFrames) break;
        RenderTo(Frame);
        Send(S.Synth, E.Status(), E.Data1, E.Data2);
    }
    // The final rests, then the release of the last notes until it dies away (at least half
    // a second, at most five).
    RenderTo(std::min(MaxFrames,
                      std::max<int64_t>(Done, std::llround(ABuffer.EndTime() * ARate / 1000.0))));
    // Each block is a tenth of a second, so the 50 blocks allow at most 5 s. Breaking only from K
    // = 4 guarantees at least 5 blocks (0.5 s) before silence below 1e-4 stops the tail.
    const int64_t Block = ARate / 10;
    for (int K = 0; K < 50; ++K) {
        const size_t Base = Frames.size();
        RenderTo(Done + Block);
        float Peak = 0;
        for (size_t I = Base; I < Frames.size(); ++I) Peak = std::max(Peak, std::fabs(Frames[I]));
        if (K >= 4 && Peak < 1e-4f) break;
    }
    // The level: the loudest sample at -3 dBFS, so that typical scores peak between -6 and -1
    // dBFS and nothing clips; a very quiet rendering is raised at most 30 times.
    float Peak = 0;
    for (float V : Frames) Peak = std::max(Peak, std::fabs(V));
    // 0.7079 is -3 dBFS. A peak of 0.35 gives a gain of about 2.02, while a peak of 0.01 would
    // give 70.8 and is capped at 30. All-silent audio keeps a gain of 1.
    const float Gain = Peak > 0 ? std::min(0.7079f / Peak, 30.0f) : 1.0f;
    // Frames already counts both channels, so each float becomes one 2-byte sample.
    const uint32_t DataBytes = uint32_t(Frames.size() * 2);
    AWav = "RIFF";
    // This is the RIFF chunk size: the 36 header bytes after this field plus the data.
    PutLE(AWav, 36 + DataBytes, 4);
    AWav += "WAVEfmt ";
    PutLE(AWav, 16, 4);
    PutLE(AWav, 1, 2);  // PCM
    PutLE(AWav, 2, 2);  // stereo
    PutLE(AWav, uint32_t(ARate), 4);
    // The byte rate is rate × 2 channels × 2 bytes, and the block align that follows is 4.
    PutLE(AWav, uint32_t(ARate) * 4, 4);
    PutLE(AWav, 4, 2);
    PutLE(AWav, 16, 2);
    AWav += "data";
    PutLE(AWav, DataBytes, 4);
    AWav.reserve(AWav.size() + DataBytes);
    for (float V : Frames) {
        // The clamp is symmetric, so -32768 is never written.
        const long I = std::clamp(std::lround(double(V) * Gain * 32767.0), -32767L, 32767L);
        PutLE(AWav, uint16_t(int16_t(I)), 2);
    }
    return true;
}

struct TFluidSynthOutput::TImpl {
    TSynth Synth;
    fluid_audio_driver_t* Driver = nullptr;
    fluid_sequencer_t* Seq = nullptr;
    fluid_seq_id_t SynthId = -1;
    double Latency_ms = 0;
    ~TImpl() {
        if (Seq) delete_fluid_sequencer(Seq);
        if (Driver) delete_fluid_audio_driver(Driver);
    }
};

TFluidSynthOutput::TFluidSynthOutput() : F(std::make_unique<TImpl>()) {}
TFluidSynthOutput::~TFluidSynthOutput() = default;

bool TFluidSynthOutput::Open(const std::string& ASoundFont, std::string& AError, int APeriodSize,
                             int APeriods) {
    // Replacing F closes any previously opened driver, sequencer and synthesiser first.
    F = std::make_unique<TImpl>();
    if (!F->Synth.Create(ASoundFont, 44100, AError)) return false;
    // These settings must be set before the driver is created, because the driver reads them.
    if (APeriodSize > 0) fluid_settings_setint(F->Synth.Settings, "audio.period-size", APeriodSize);
    if (APeriods > 0) fluid_settings_setint(F->Synth.Settings, "audio.periods", APeriods);
    F->Driver = new_fluid_audio_driver(F->Synth.Settings, F->Synth.Synth);
    if (!F->Driver) return AError = "no audio device", false;
    int Size = 0, Count = 0;
    fluid_settings_getint(F->Synth.Settings, "audio.period-size", &Size);
    fluid_settings_getint(F->Synth.Settings, "audio.periods", &Count);
    // For example, 64 frames × 16 periods = 1024 frames, about 23.2 ms at the fixed 44100 Hz rate
    // that Create was given.
    F->Latency_ms = 1000.0 * Size * Count / 44100;
    return true;
}

void TFluidSynthOutput::PutShortMsg(uint8_t AStatus, uint8_t AData1, uint8_t AData2) {
    if (F->Synth.Synth) Send(F->Synth.Synth, AStatus, AData1, AData2);
}

void TFluidSynthOutput::PutShortMsgLater(double ADelay_ms, uint8_t AStatus, uint8_t AData1,
                                         uint8_t AData2) {
    // Without a driver there is no audio clock to queue against.
    if (!F->Driver) return;
    if (!F->Seq) {
        // Ticks counted in the synthesiser's samples: queued messages keep time with the audio.
        F->Seq = new_fluid_sequencer2(0);
        if (!F->Seq) return;
        // Registering the synthesiser gives the sequencer a destination id that every event
        // targets.
        F->SynthId = fluid_sequencer_register_fluidsynth(F->Seq, F->Synth.Synth);
    }
    fluid_event_t* E = new_fluid_event();
    if (!E) return;
    fluid_event_set_source(E, -1);
    fluid_event_set_dest(E, F->SynthId);
    const int Ch = AStatus & 0x0F;
    switch (AStatus & 0xF0) {
        case 0x90:
            if (AData2 > 0)
                fluid_event_noteon(E, Ch, AData1, AData2);
            else
                fluid_event_noteoff(E, Ch, AData1);
            break;
        case 0x80:
            fluid_event_noteoff(E, Ch, AData1);
            break;
        case 0xC0:
            fluid_event_program_change(E, Ch, AData1);
            break;
        case 0xB0:
            fluid_event_control_change(E, Ch, AData1, AData2);
            break;
        default:
            delete_fluid_event(E);
            return;
    }
    // Negative delays become 0 and the delay is rounded to whole milliseconds. The final 0 makes
    // the time relative to now.
    fluid_sequencer_send_at(F->Seq, E, unsigned(std::lround(std::max(0.0, ADelay_ms))), 0);
    delete_fluid_event(E);
}

void TFluidSynthOutput::CancelLater() {
    // The -1 wildcards for source and type remove every queued event addressed to the synthesiser.
    if (F->Seq) fluid_sequencer_remove_events(F->Seq, -1, F->SynthId, -1);
}

double TFluidSynthOutput::BufferLatency_ms() const {
    return F->Driver ? F->Latency_ms : 0;
}

}  // namespace nuo4
