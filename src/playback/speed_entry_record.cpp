/*
 * Turns a list of timed key events into jianpu voice text in four steps, which Process runs in
 * order, each step reading the arrays the previous one filled. ConvertToMidiNoteBuffer sorts a
 * copy of Events by time and fixes the first beat FT0. In tap mode it also builds
 * ManualTapItemArray, a piecewise-linear map from milliseconds to measures, and it pairs note-ons
 * with releases into NoteArray_Raw. NoteArray_Mono keeps one line of notes of the written channel.
 * NoteArray_Quantify rounds that line onto a thirty-second grid as a gapless run of notes and
 * rests. NoteArray_ToString cuts that run into beat-sized pieces and writes them.
 */
#include "playback/speed_entry_record.h"

#include <algorithm>
#include <cmath>

namespace nuo4 {

const char* EnumName(TMidiRecordEventType AValue) {
    static const char* const Names[] = {"mretInvalid", "mretNoteOn", "mretNoteOff", "mretManualTap",
                                        "mretEnd"};
    // The enum value indexes the name array; values past the last name give "?".
    return AValue <= mretEnd ? Names[AValue] : "?";
}

const char* EnumName(TRecordMode AValue) {
    return AValue == rmManualTap ? "rmManualTap" : AValue == rmMetronome ? "rmMetronome" : "?";
}

const char* EnumName(TResolutionMode AValue) {
    static const char* const Names[] = {"rmAuto", "rm8th", "rm16th", "rm32th"};
    return AValue <= rm32th ? Names[AValue] : "?";
}

const char* EnumName(TNuo4SpeedEntryFault AValue) {
    static const char* const Names[] = {"sefNone", "sefTooFewTaps", "sefTooFewNotes",
                                        "sefOnlyOtherKeyboard"};
    return AValue <= sefOnlyOtherKeyboard ? Names[AValue] : "?";
}

const std::vector<TrecNuo4Meter>& SpeedEntry_Meters() {
    static const std::vector<TrecNuo4Meter> Meters = {
        TrecNuo4Meter::Create(2, 4), TrecNuo4Meter::Create(3, 4), TrecNuo4Meter::Create(4, 4),
        TrecNuo4Meter::Create(3, 8), TrecNuo4Meter::Create(6, 8), TrecNuo4Meter::Create(9, 8)};
    return Meters;
}

TrecNuo4Meter SpeedEntry_MapMeter(const TrecNuo4Meter& AMeter) {
    for (const TrecNuo4Meter& M : SpeedEntry_Meters())
        if (M == AMeter) return M;
    // Past this point the meter is not one of the six choices. Example: 5/4 has 5 quarters and no
    // triple numerator, so it becomes 4/4; 3/2 is triple but not in eighths, so it becomes 3/4.
    if (!AMeter.IsValid() || AMeter.FenZi <= 0) return TrecNuo4Meter::Create(4, 4);
    const double Quarters = AMeter.FenZi * 4.0 / AMeter.FenMu;
    const bool bTriple = AMeter.FenZi % 3 == 0;
    if (bTriple && AMeter.FenMu >= 8) {
        // 12/8 is two measures of 6/8 rather than one and a third of 9/8.
        if (AMeter.FenZi % 6 == 0 && Quarters >= 3) return TrecNuo4Meter::Create(6, 8);
        // Example: 15/16 is 3.75 quarters, triple, and not a multiple of 6, so it becomes 9/8.
        return TrecNuo4Meter::Create(Quarters <= 1.5 ? 3 : Quarters <= 3 ? 6 : 9, 8);
    }
    if (bTriple) return TrecNuo4Meter::Create(3, 4);
    return TrecNuo4Meter::Create(Quarters <= 3 ? 2 : 4, 4);  // the nearer length
}

// ---- Events ------------------------------------------------------------------------------------

void TrecMidiRecordEventBuffer::Clear() {
    Events.clear();
    ManualTapItemArray.clear();
    NoteArray_Raw.clear();
    NoteArray_Monoed.clear();
    NoteArray_Quantified.clear();
    Fault = sefNone;
    // The first beat is reset too; it is set again only by ConvertToMidiNoteBuffer.
    FT0 = 0;
}

void TrecMidiRecordEventBuffer::AddEvent_ManualTap(double AtTime_ms) {
    TrecMidiRecordEvent E;
    E.AtTime_ms = AtTime_ms;
    E.AType = mretManualTap;
    AddEvent(E);
}

void TrecMidiRecordEventBuffer::AddEvent_End(double AtTime_ms) {
    TrecMidiRecordEvent E;
    E.AtTime_ms = AtTime_ms;
    E.AType = mretEnd;
    AddEvent(E);
}

void TrecMidiRecordEventBuffer::AddEvent_NoteOn(double AtTime_ms, int32_t ch, int32_t note,
                                                int32_t vel) {
    TrecMidiRecordEvent E;
    E.AtTime_ms = AtTime_ms;
    E.AType = mretNoteOn;
    // Clamping before narrowing to uint8_t keeps out-of-range input at the edges instead of
    // wrapping: note 130 is stored as 127.
    E.ch = uint8_t(std::clamp(ch, 0, 15));
    E.note = uint8_t(std::clamp(note, 0, 127));
    E.vel = uint8_t(std::clamp(vel, 0, 127));
    AddEvent(E);
}

void TrecMidiRecordEventBuffer::AddEvent_NoteOff(double AtTime_ms, int32_t ch, int32_t note) {
    TrecMidiRecordEvent E;
    E.AtTime_ms = AtTime_ms;
    E.AType = mretNoteOff;
    E.ch = uint8_t(std::clamp(ch, 0, 15));
    E.note = uint8_t(std::clamp(note, 0, 127));
    AddEvent(E);
}

// ---- Meter and tempo ---------------------------------------------------------------------------

TrecNuo4Meter TrecMidiRecordEventBuffer::Meter() const {
    // Recomputed on every call, so changing InitMeter_FenZi or InitMeter_FenMu takes effect at
    // once.
    return SpeedEntry_MapMeter(TrecNuo4Meter::Create(InitMeter_FenZi, InitMeter_FenMu));
}

int32_t TrecMidiRecordEventBuffer::M32() const {
    const TrecNuo4Meter M = Meter();
    // Example: 3/4 gives 24 and 6/8 gives 24, while B32 gives 8 for 3/4 and 4 for 6/8.
    return M.FenZi * 32 / M.FenMu;
}

int32_t TrecMidiRecordEventBuffer::B32() const {
    return 32 / Meter().FenMu;
}

namespace {

// The vector is taken by value, so sorting leaves the caller's copy alone. Example: {3, 1, 2, 4}
// gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> AValues) {
    if (AValues.empty()) return 0;
    std::sort(AValues.begin(), AValues.end());
    const size_t N = AValues.size();
    return N % 2 ? AValues[N / 2] : (AValues[N / 2 - 1] + AValues[N / 2]) / 2;
}

}  // namespace

double TrecMidiRecordEventBuffer::MedianMsPerMeasure() const {
    const TrecNuo4Meter M = Meter();
    if (RecordMode == rmMetronome) {
        // A tempo of 1 or less falls back to 90. Example: 4/4 at 90 gives 4 × 60000 / 90 ≈ 2666.7
        // ms.
        const double Tempo = InitTempo > 1 ? InitTempo : 90;
        return M.FenZi * 4.0 / M.FenMu * 60000.0 / Tempo;
    }
    // The real intervals: the last item only repeats the one before it.
    std::vector<double> Intervals;
    // After a successful conversion there are at least three items, so at least two intervals;
    // before one, the list is empty and the median is 0.
    for (size_t I = 0; I + 1 < ManualTapItemArray.size(); ++I)
        Intervals.push_back(ManualTapItemArray[I].ms_PerMeasure);
    return Median(Intervals);
}

int32_t TrecMidiRecordEventBuffer::GetResolution_32th() const {
    switch (ResolutionMode) {
        case rm8th:
            return 4;
        case rm16th:
            return 2;
        case rm32th:
            return 1;
        default:
            break;
    }
    // Milliseconds per thirty-second. Example: 4/4 at 90 gives 2666.7 / 32 ≈ 83.3, a sixteenth
    // grid (2); 4/4 at 120 gives 62.5, an eighth grid (4). The max keeps the divisor at least 1.
    const double Ms32 = MedianMsPerMeasure() / std::max(1, M32());
    if (Ms32 >= 150) return 1;
    if (Ms32 >= 75) return 2;
    return 4;
}

double TrecMidiRecordEventBuffer::MeasureAt(double ATime_ms) const {
    // Times at or before the first beat map to measure 0.
    if (ATime_ms <= 0) return 0;
    if (RecordMode == rmMetronome) {
        const double Mpm = MedianMsPerMeasure();
        return Mpm > 0 ? ATime_ms / Mpm : 0;
    }
    if (ManualTapItemArray.empty()) return 0;
    // J ends at the last tap at or before the time. Past the last tap, the last item's rate
    // extrapolates.
    size_t J = 0;
    while (J + 1 < ManualTapItemArray.size() && ManualTapItemArray[J + 1].AtTime_ms <= ATime_ms)
        ++J;
    const TrecManualTapItem& T = ManualTapItemArray[J];
    // Example: taps at 0, 600 and 1200 ms in 4/4 give measures 0, 0.25 and 0.5 at 2400 ms per
    // measure, so 900 ms maps to 0.25 + 300 / 2400 = 0.375.
    return T.AtTime_Measure + (ATime_ms - T.AtTime_ms) / T.ms_PerMeasure;
}

// ---- Conversion --------------------------------------------------------------------------------

bool TrecMidiRecordEventBuffer::ConvertToMidiNoteBuffer() {
    // The mono and quantified arrays are left as they are; Process clears them.
    ManualTapItemArray.clear();
    NoteArray_Raw.clear();
    Fault = sefNone;
    // The sorted copy leaves Events in the order they were recorded, so a second conversion gives
    // the same result.
    std::vector<TrecMidiRecordEvent> E = Events;
    // A stable sort keeps events with equal times in the order they were added.
    std::stable_sort(E.begin(), E.end(),
                     [](const auto& A, const auto& B) { return A.AtTime_ms < B.AtTime_ms; });
    const TrecNuo4Meter M = Meter();

    // The first beat: the first tap; in metronome mode the clock's zero (the end of the
    // count-in), so that a stray Space press changes nothing.
    FT0 = 0;
    if (RecordMode == rmManualTap) {
        std::vector<double> Taps;
        for (const TrecMidiRecordEvent& Ev : E)
            if (Ev.AType == mretManualTap) Taps.push_back(Ev.AtTime_ms);
        // Three taps give the two intervals needed before the last item can copy one.
        if (Taps.size() < 3) {
            Fault = sefTooFewTaps;
            return false;
        }
        FT0 = Taps[0];
        // The measure fraction of one tap: 1/4 in 4/4, 1/6 in 6/8, and half that with
        // bHalfBeatPerTap.
        const double PerTap = (bHalfBeatPerTap ? 0.5 : 1.0) / M.FenZi;
        for (size_t J = 0; J < Taps.size(); ++J) {
            TrecManualTapItem T;
            T.AtTime_ms = Taps[J] - FT0;
            T.AtTime_Measure = double(J) * PerTap;
            ManualTapItemArray.push_back(T);
        }
        // Each tap's tempo up to the next; the last keeps the last interval's, so whatever is
        // played after the last tap goes on at that tempo. Taps closer than 1 ms (a double
        // event) take the tempo before them.
        for (size_t J = 0; J + 1 < Taps.size(); ++J) {
            const double Dt = Taps[J + 1] - Taps[J];
            // Example: 600 ms between taps in 4/4 gives 600 / 0.25 = 2400 ms per measure.
            ManualTapItemArray[J].ms_PerMeasure =
                Dt >= 1 ? Dt / PerTap : (J > 0 ? ManualTapItemArray[J - 1].ms_PerMeasure : 0);
        }
        // Only a near-zero first interval leaves 0 here; it takes 500 ms per tap, which is 2000 ms
        // per measure in 4/4.
        for (size_t J = 0; J + 1 < Taps.size(); ++J)
            if (ManualTapItemArray[J].ms_PerMeasure <= 0)
                ManualTapItemArray[J].ms_PerMeasure = 500 / PerTap;
        // Safe because at least three items exist, so size - 2 is a real interval.
        ManualTapItemArray.back().ms_PerMeasure =
            ManualTapItemArray[ManualTapItemArray.size() - 2].ms_PerMeasure;
    }

    // The end is the last event, unless an end event exists; the loop then keeps the last one
    // found.
    double EndTime = E.empty() ? 0 : E.back().AtTime_ms;
    for (const TrecMidiRecordEvent& Ev : E)
        if (Ev.AType == mretEnd) EndTime = Ev.AtTime_ms;

    // Per-channel counts of notes on channels 0 and 1, used only to choose the fault; notes on
    // other channels still enter NoteArray_Raw.
    int32_t Counts[2] = {0, 0};
    for (size_t I = 0; I < E.size(); ++I) {
        if (E[I].AType != mretNoteOn) continue;
        double T = E[I].AtTime_ms - FT0;
        // Notes more than 100 ms early are dropped; later ones up to the first beat are pulled to
        // 0.
        if (T < -100) continue;  // played before the first beat
        T = std::max(T, 0.0);
        double Up = EndTime - FT0;  // a key still held ends at Stop
        // The release is the first later end event, or a note-off of the same channel and note.
        // Because the events are sorted, that is the nearest one.
        for (size_t J = I + 1; J < E.size(); ++J) {
            if (E[J].AType == mretEnd ||
                (E[J].AType == mretNoteOff && E[J].ch == E[I].ch && E[J].note == E[I].note)) {
                Up = E[J].AtTime_ms - FT0;
                break;
            }
        }
        // A release that lies before the clamped start would give a negative length.
        Up = std::max(Up, T);
        TrecMidiNoteBufferItem N;
        N.AtTime_ms = T;
        N.AtTime_Measure = MeasureAt(T);
        N.ch = E[I].ch;
        N.NoteIndex = E[I].note;
        N.Vel = E[I].vel;
        N.Duration_ms = Up - T;
        N.Duration_Measure = MeasureAt(Up) - N.AtTime_Measure;
        if (N.ch <= 1) ++Counts[N.ch];
        NoteArray_Raw.push_back(N);
    }
    const int32_t W = std::clamp(WriteChannel, 0, 1);
    // Example: two notes on the written channel and five on the other give sefOnlyOtherKeyboard.
    if (Counts[W] < 3) {
        Fault = Counts[1 - W] >= 3 ? sefOnlyOtherKeyboard : sefTooFewNotes;
        return false;
    }
    return true;
}

void TrecMidiRecordEventBuffer::NoteArray_Mono() {
    NoteArray_Monoed.clear();
    std::vector<TrecMidiNoteBufferItem> Notes;
    for (const TrecMidiNoteBufferItem& N : NoteArray_Raw)
        if (N.ch == WriteChannel) Notes.push_back(N);
    // Within 80 ms of the last kept onset a note is dropped. Onsets 0, 50 and 120 ms keep 0 and
    // 120.
    std::stable_sort(Notes.begin(), Notes.end(),
                     [](const auto& A, const auto& B) { return A.AtTime_ms < B.AtTime_ms; });
    // Chords and overlapping presses keep their first note.
    for (const TrecMidiNoteBufferItem& N : Notes)
        if (NoteArray_Monoed.empty() || N.AtTime_ms >= NoteArray_Monoed.back().AtTime_ms + 80)
            NoteArray_Monoed.push_back(N);
}

void TrecMidiRecordEventBuffer::NoteArray_Quantify() {
    NoteArray_Quantified.clear();
    const int32_t M = M32();
    const int32_t K = GetResolution_32th();
    const int32_t B = B32();
    // The grid for key-ups, at least an eighth of a beat: 4/4 at K = 2 gives max(2, 4) = 4.
    const int32_t EndGrid = std::max(K, B / 2);
    struct TOnset {
        int32_t On;    // thirty-seconds from the start
        int32_t Up;    // the key-up on the grid, at least one step after On
        double UpRaw;  // the key-up, unrounded (thirty-seconds)
        double OnRaw;
        int32_t Note;
        int32_t Vel;
    };
    std::vector<TOnset> Onsets;
    for (const TrecMidiNoteBufferItem& N : NoteArray_Monoed) {
        const double OnRaw = N.AtTime_Measure * M;
        const double UpRaw = (N.AtTime_Measure + N.Duration_Measure) * M;
        // Each onset is rounded once, on the one grid of the recording (halves to even).
        const int32_t On = int32_t(std::nearbyint(OnRaw / K)) * K;
        // Onsets rise strictly, which keeps every later rest length at 0 or more.
        if (!Onsets.empty() && On <= Onsets.back().On) continue;  // two notes on one step
        // Players let keys go early: a key-up that ends a note (before a silence, or the last
        // note) counts on half beats, so a staccato quarter stays a quarter and a rest.
        const int32_t Up = std::max(On + K, int32_t(std::nearbyint(UpRaw / EndGrid)) * EndGrid);
        Onsets.push_back({On, Up, UpRaw, OnRaw, N.NoteIndex, N.Vel});
    }
    auto Add = [&](int32_t AStart, int32_t ALength, int32_t ANote, int32_t AVel) {
        // Empty pieces are skipped.
        if (ALength <= 0) return;
        if (ANote == 0 && !NoteArray_Quantified.empty() &&
            NoteArray_Quantified.back().NoteIndex == 0) {  // rests run together
            NoteArray_Quantified.back().Duration_Measure += double(ALength) / M;
            return;
        }
        TrecMidiNoteBufferItem It;
        It.ch = WriteChannel;
        It.NoteIndex = ANote;
        It.Vel = AVel;
        It.AtTime_Measure = double(AStart) / M;
        It.Duration_Measure = double(ALength) / M;
        NoteArray_Quantified.push_back(It);
    };
    // Cur is the end of the timeline written so far; each gap up to the next onset becomes a rest.
    int32_t Cur = 0;
    for (size_t I = 0; I < Onsets.size(); ++I) {
        const TOnset& O = Onsets[I];
        Add(Cur, O.On - Cur, 0, 0);
        int32_t End = O.Up;
        if (I + 1 < Onsets.size()) {
            const TOnset& Next = Onsets[I + 1];
            // Legato up to the next note, unless the key was up for a beat or more.
            const bool bSilence = Next.OnRaw - O.UpRaw >= B && O.Up < Next.On;
            End = bSilence ? O.Up : Next.On;
        }
        Add(O.On, End - O.On, O.Note, O.Vel);
        Cur = End;
    }
    // Pads the last measure: M = 32 and Cur = 40 add a 24-step rest.
    if (Cur > 0 && Cur % M) Add(Cur, M - Cur % M, 0, 0);
    // The milliseconds of the written timeline, through the recording's beats.
    for (TrecMidiNoteBufferItem& It : NoteArray_Quantified) {
        auto TimeAt = [&](double AMeasure) {
            // The reverse of MeasureAt: a measure position back to milliseconds through the tap
            // map, or the median rate in metronome mode.
            if (RecordMode == rmMetronome || ManualTapItemArray.empty())
                return AMeasure * MedianMsPerMeasure();
            size_t J = 0;
            while (J + 1 < ManualTapItemArray.size() &&
                   ManualTapItemArray[J + 1].AtTime_Measure <= AMeasure)
                ++J;
            const TrecManualTapItem& T = ManualTapItemArray[J];
            return T.AtTime_ms + (AMeasure - T.AtTime_Measure) * T.ms_PerMeasure;
        };
        It.AtTime_ms = TimeAt(It.AtTime_Measure);
        It.Duration_ms = TimeAt(It.AtTime_Measure + It.Duration_Measure) - It.AtTime_ms;
    }
}

// ---- Text --------------------------------------------------------------------------------------

std::string SpeedEntry_PitchText(int32_t ANote) {
    // Rests and negative values print as 0. Higher notes are folded by octaves into 24 ... 107.
    if (ANote <= 0) return "0";
    int32_t N = ANote;
    while (N < 24) N += 12;
    while (N > 107) N -= 12;
    static const char* const Degrees[12] = {"1",  "#1", "2",  "#2", "3",  "4",
                                            "#4", "5",  "#5", "6",  "#6", "7"};
    std::string S = Degrees[N % 12];
    // Example: 60 gives octave 0, "1"; 48 gives "1,"; 30 gives "#4,,,".
    const int32_t Octave = N / 12 - 5;
    for (int32_t I = 0; I < -Octave; ++I) S += ",";
    for (int32_t I = 0; I < Octave; ++I) S += "'";
    return S;
}

namespace {

// Length in thirty-seconds to its jianpu duration mark. 8 (a quarter) has no mark, and nullptr
// means there is none, so only the pitch is written.
const char* DurationText(int32_t ALength) {
    switch (ALength) {
        case 1:
            return "___";
        case 2:
            return "__";
        case 3:
            return "__.";
        case 4:
            return "_";
        case 6:
            return "_.";
        case 8:
            return "";
        case 12:
            return ".";
        case 16:
            return "-";
        case 24:
            return "--";
        case 32:
            return "---";
        default:
            return nullptr;
    }
}

// A piece as notes that have a text: 5 and 7 thirty-seconds are tied notes.
std::vector<int32_t> SubPieces(int32_t ALength) {
    // 5 and 7 have no single mark, so they are split into lengths that do.
    if (ALength == 5) return {4, 1};
    if (ALength == 7) return {4, 2, 1};
    return {ALength};
}

}  // namespace

std::string TrecMidiRecordEventBuffer::NoteArray_ToString() const {
    const int32_t M = M32();
    const int32_t B = B32();
    std::string Out;
    for (const TrecMidiNoteBufferItem& N : NoteArray_Quantified) {
        // Note numbers of 128 and above are not written.
        if (N.NoteIndex >= 128) continue;
        // Rounded back to grid steps, so small floating errors vanish.
        const int32_t S = int32_t(std::lround(N.AtTime_Measure * M));
        const int32_t L = int32_t(std::lround(N.Duration_Measure * M));
        if (L <= 0 || S < 0) continue;
        // The pieces: within a measure, cut at beats unless a long note stands on a beat.
        struct TPiece {
            int32_t Length;
            const char* Sep;
        };
        std::vector<TPiece> Pieces;
        int32_t C = S;
        const int32_t E = S + L;
        while (C < E) {
            const int32_t MStart = C / M * M;
            const int32_t Off = C - MStart;
            int32_t P = std::min(MStart + M, E) - C;
            // Example, 4/4 (M = 32, B = 8): a note at 2 of length 10 becomes pieces 6 and 4, cut
            // at the beat. A 12 starting at step 4 stays whole, and a note at 0 of length 40 gives
            // 32 and then 8.
            if (P < 16 || Off % B != 0) {
                if (!((P == 12 || P == 8) && Off % 4 == 0))
                    P = std::min(MStart + (Off / B + 1) * B, E) - C;
            } else {
                P = P >= 32 ? 32 : P < 24 ? 16 : 24;
            }
            C += P;
            // A bar line follows a piece that ends a measure, two spaces follow one that ends a
            // beat, and nothing follows other pieces.
            Pieces.push_back({P, C % M == 0 ? "  |  " : (C - MStart) % B == 0 ? "  " : ""});
        }
        const bool bRest = N.NoteIndex == 0;
        const std::string Pitch = SpeedEntry_PitchText(N.NoteIndex);
        std::vector<std::pair<int32_t, const char*>> Notes;  // sub-piece length, separator after
        for (const TPiece& P : Pieces) {
            const std::vector<int32_t> Sub = SubPieces(P.Length);
            for (size_t I = 0; I < Sub.size(); ++I)
                Notes.push_back({Sub[I], I + 1 == Sub.size() ? P.Sep : ""});
        }
        for (size_t I = 0; I < Notes.size(); ++I) {
            const int32_t Len = Notes[I].first;
            if (bRest && Len >= 16) {
                // Long rests are written as one 0 per quarter: 16 gives two, 24 three, and 32
                // four.
                Out += Len == 16 ? "0 0" : Len == 24 ? "0 0 0" : "0 0 0 0";
            } else {
                // Every piece but the last opens a parenthesis and every piece but the first
                // closes one, so each tie joins two neighbouring pieces.
                if (!bRest && I + 1 < Notes.size()) Out += "(";
                Out += Pitch;
                if (const char* D = DurationText(Len)) Out += D;
                if (!bRest && I > 0) Out += ")";
            }
            Out += Notes[I].second;
        }
    }
    // A line after every fourth bar line; no spaces at the ends of lines.
    std::string Lines;
    int32_t Bars = 0;
    for (size_t I = 0; I < Out.size(); ++I) {
        Lines += Out[I];
        // After every fourth bar line the spaces that follow are skipped. CR LF is added only when
        // text remains after them.
        if (Out[I] == '|' && ++Bars % 4 == 0) {
            while (I + 1 < Out.size() && Out[I + 1] == ' ') ++I;
            if (I + 1 < Out.size()) Lines += "\r\n";
        }
    }
    while (!Lines.empty() && Lines.back() == ' ') Lines.pop_back();
    return Lines;
}

std::string TrecMidiRecordEventBuffer::Process() {
    NoteArray_Monoed.clear();
    NoteArray_Quantified.clear();
    // On a fault the text is empty and the mono and quantified arrays stay cleared.
    if (!ConvertToMidiNoteBuffer()) return std::string();
    NoteArray_Mono();
    NoteArray_Quantify();
    return NoteArray_ToString();
}

}  // namespace nuo4
