#pragma once
// The sound of speed entry: the keyboard piano and the metronome's clicks through the FluidSynth
// output (fluid_output.h) with a small audio buffer, so that a key sounds without a delay a
// player notices. The clicks are queued in the synthesiser's own sequencer at their times (ms of
// the caller's monotonic clock), not sent by a user-interface timer. Without FluidSynth, or
// without an audio device, nothing opens and every call does nothing.

#include <memory>
#include <string>

namespace nuo4 {

class TNuo4SpeedEntrySound {
  public:
    TNuo4SpeedEntrySound();
    ~TNuo4SpeedEntrySound();
    // APeriodSize frames per audio period, APeriods periods in the buffer; an empty SoundFont
    // is the installed General MIDI one.
    bool Open(const std::string& ASoundFont, std::string& AError, int APeriodSize = 64,
              int APeriods = 2);
    bool IsOpen() const;
    void NoteOn(int ACh, int ANote, int AVel);
    void NoteOff(int ACh, int ANote);
    void ProgramChange(int ACh, int AProgram);
    void AllNotesOff();
    // ACount clicks from AFirst_ms every AInterval_ms, the first of every ABeatsPerMeasure
    // stronger; ANow_ms is the clock's time now.
    void ScheduleClicks(double ANow_ms, double AFirst_ms, double AInterval_ms, int ABeatsPerMeasure,
                        int ACount);
    void CancelClicks();
    // The audio buffer's length in ms (the delay it adds to every note); 0 when not open.
    double BufferLatency_ms() const;

    // Offline: ms from a note-on until its sound first reaches -40 dB of full scale (the
    // SoundFont's attack; empty: the installed one), rendered in periods of APeriodSize frames; -1
    // when the SoundFont cannot be loaded or the note stays silent for a second.
    static double MeasureSynthOnset_ms(const std::string& ASoundFont, int ANote, int APeriodSize,
                                       std::string& AError);

  private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

}  // namespace nuo4
