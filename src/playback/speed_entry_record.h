#pragma once
// The recorder of speed entry: timed key events (note-on, note-off, taps of the beat, the end)
// become notes on the measures of one meter, quantised on one grid, and then the voice text of
// the score. Everything works from the event list alone, so a recording can be transcribed
// again, in a test or from a file, with the result the window gave.
//
// The timeline is written whole: the first note starts where it was played (a rest before it),
// every note ends at the next note's start unless a silence of at least one beat follows its
// key-up (then a rest fills the silence), and the last measure is filled with rests.

#include <cstdint>
#include <string>
#include <vector>

#include "format/music_common.h"

namespace nuo4 {

enum TMidiRecordEventType : uint8_t {
    mretInvalid,
    mretNoteOn,
    mretNoteOff,
    mretManualTap,
    mretEnd,
};
const char* EnumName(TMidiRecordEventType AValue);

struct TrecMidiRecordEvent {
    double AtTime_ms = 0;
    double AtTime_Measure = 0;  // set by ConvertToMidiNoteBuffer
    TMidiRecordEventType AType = mretInvalid;
    uint8_t ch = 0;
    uint8_t note = 0;  // 0: the rest key
    uint8_t vel = 0;
};

struct TrecMidiNoteBufferItem {
    double AtTime_ms = 0;
    double AtTime_Measure = 0;
    int32_t ch = 0;
    int32_t NoteIndex = 0;  // 0 is a rest
    int32_t Vel = 0;
    double Duration_ms = 0;
    double Duration_Measure = 0;
};

// Manual tap: the space bar gives the beats (tap mode); metronome: the clicks do, at InitTempo.
enum TRecordMode : uint8_t { rmManualTap, rmMetronome };
const char* EnumName(TRecordMode AValue);
// The grid of the onsets: automatic (from the median beat of the recording) or fixed.
enum TResolutionMode : uint8_t { rmAuto, rm8th, rm16th, rm32th };
const char* EnumName(TResolutionMode AValue);

struct TrecManualTapItem {
    double AtTime_ms = 0;
    double AtTime_Measure = 0;
    double ms_PerMeasure = 0;  // up to the next tap; beyond the last, the last interval's
};

// The meters speed entry writes: 2/4, 3/4, 4/4, 3/8, 6/8, 9/8.
const std::vector<TrecNuo4Meter>& SpeedEntry_Meters();
// A meter as one of those: kept when it is one, otherwise the choice of the same kind (triple
// numerators to 3/4 or to the eighth meters) and nearest length; a free or invalid meter
// becomes 4/4.
TrecNuo4Meter SpeedEntry_MapMeter(const TrecNuo4Meter& AMeter);

// Why a recording gave no text.
enum TNuo4SpeedEntryFault : uint8_t {
    sefNone,
    sefTooFewTaps,         // tap mode, fewer than three taps
    sefTooFewNotes,        // fewer than three notes of the written keyboard
    sefOnlyOtherKeyboard,  // fewer than three notes of the written keyboard, enough of the other
};
const char* EnumName(TNuo4SpeedEntryFault AValue);

class TrecMidiRecordEventBuffer {
  public:
    double InitTempo = 90;  // quarter notes per minute (metronome mode)
    int32_t InitMeter_FenZi = 4;
    int32_t InitMeter_FenMu = 4;
    std::vector<TrecMidiRecordEvent> Events;
    TRecordMode RecordMode = rmManualTap;
    bool bHalfBeatPerTap = false;
    TResolutionMode ResolutionMode = rmAuto;
    // The written keyboard: channel 0 the right one (keypad), 1 the letter keys.
    int32_t WriteChannel = 0;
    std::vector<TrecManualTapItem> ManualTapItemArray;
    std::vector<TrecMidiNoteBufferItem> NoteArray_Raw;
    std::vector<TrecMidiNoteBufferItem> NoteArray_Monoed;
    // The whole timeline: notes and rests one after another from measure 0.
    std::vector<TrecMidiNoteBufferItem> NoteArray_Quantified;
    TNuo4SpeedEntryFault Fault = sefNone;

    void SetToDefault() { *this = TrecMidiRecordEventBuffer(); }
    // Empties the events and results; the settings stay.
    void Clear();
    void AddEvent(const TrecMidiRecordEvent& AEvent) { Events.push_back(AEvent); }
    void AddEvent_ManualTap(double AtTime_ms);
    void AddEvent_End(double AtTime_ms);
    void AddEvent_NoteOn(double AtTime_ms, int32_t ch, int32_t note, int32_t vel);
    void AddEvent_NoteOff(double AtTime_ms, int32_t ch, int32_t note);
    bool IsEmpty() const { return Events.empty(); }

    // The meter used: the initial one mapped to the written choices.
    TrecNuo4Meter Meter() const;
    // Thirty-second notes per measure and per beat of Meter().
    int32_t M32() const;
    int32_t B32() const;
    // Milliseconds per measure: in metronome mode from the tempo; in tap mode from the median
    // tap interval (0 before the taps are known).
    double MedianMsPerMeasure() const;
    // The grid of the recording in thirty-seconds (1, 2 or 4).
    int32_t GetResolution_32th() const;

    // The steps of Process, each from the previous one's arrays.
    bool ConvertToMidiNoteBuffer();
    void NoteArray_Mono();
    void NoteArray_Quantify();
    // The voice text of NoteArray_Quantified; a line break (CR LF) after every fourth bar line.
    std::string NoteArray_ToString() const;
    // All steps; the text, empty (with Fault set) when nothing could be written.
    std::string Process();

    // The measure position of a time (ms from the start of the recording's first beat).
    double MeasureAt(double ATime_ms) const;

  private:
    double FT0 = 0;  // the recording's first beat, in the events' clock
};

// The text of one piece of a note or rest: the pitch with its octave marks and the duration
// of ALength thirty-seconds (1 ... 8, 12, 16, 24, 32; 5 and 7 as tied notes).
std::string SpeedEntry_PitchText(int32_t ANote);

}  // namespace nuo4
