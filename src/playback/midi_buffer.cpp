/*
 * Stores a melody's MIDI events: note and program events in one list per channel, and meta events
 * (transpose, meter, tempo) in a separate list, all stamped in quarter notes. Callers InitBuffer
 * first, add events, then call Update, which builds the tempo map, fills in the millisecond times,
 * trims note ends, sorts and merges each channel, and recounts. Time conversions use the map of
 * the last Update, or the initial tempo when there is none. At the event cap, adding stops and the
 * capped flag is set, instead of failing outright.
 */
#include "playback/midi_buffer.h"

#include <algorithm>
#include <cmath>

namespace nuo4 {

namespace {
// A note ends this much before its written end so that the next note on the same key is
// struck anew, but never more than half of its length.
constexpr double NoteOffGap_ms = 5.0;
// Even a note of no length sounds this long, so that its end follows its start.
constexpr double MinNoteLength_ms = 1.0;
}  // namespace

void TMidiBufferInitStatus::SetToVoiceGroup(int32_t AGroupIndex) {
    static constexpr uint8_t Programs[5] = {0, 40, 48, 56, 68};
    // A group outside 0..4 puts program 0 on every channel.
    Voices.fill(AGroupIndex >= 0 && AGroupIndex < 5 ? Programs[AGroupIndex] : 0);
}

// The kind goes in the high nibble and the channel in the low one; e.g. a note-on on channel 2
// gives 0x92.
uint8_t TMidiEventType::Status() const {
    switch (Kind) {
        case mekProgramChange:
            return uint8_t(0xC0 | Channel);
        case mekNoteOff:
            return uint8_t(0x80 | Channel);
        case mekNoteOn:
            return uint8_t(0x90 | Channel);
    }
    return 0;
}

// Returns to a fresh buffer, including the initial status; the speed ratio stays as the last
// Update left it.
void TMidiBuffer::Clear() {
    for (auto& C : FChannels) C.clear();
    FMeta.clear();
    FEventCount = 0;
    FCapped = false;
    FTotalTime = FTotalTime_4th = FEndTime_4th = 0;
    FTempoMap.clear();
    FInit = TMidiBufferInitStatus();
}

void TMidiBuffer::InitBuffer(const TMidiBufferInitStatus& AInitStatus) {
    Clear();
    FInit = AInitStatus;
    // A tempo that is zero, negative or NaN falls back to 120.
    if (!(FInit.Tempo > 0)) FInit.Tempo = 120.0;
    TMidiMetaEvent E;
    E.Kind = mmkTranspose;
    E.Transpose = FInit.Transpose;
    FMeta.push_back(E);
    E.Kind = mmkTact;
    E.Tact = FInit.Tact;
    FMeta.push_back(E);
    // The starting tempo is also written as a meta event, so the meta list, and any track made
    // from it, states it.
    AddTempo(0, FInit.Tempo);
    for (int32_t C = 0; C < 16; ++C)
        if (C != 9) AddProgramChange(0, C, FInit.Voices[size_t(C)]);
    // Gives the fresh buffer its millisecond times at speed ratio 1.
    Update();
}

// Room for a note's two events; a refusal marks the buffer as capped.
bool TMidiBuffer::Room() {
    if (FEventCount + 2 > Nuo4MidiEventCap) {
        FCapped = true;
        return false;
    }
    return true;
}

bool TMidiBuffer::AddNote(double AtTime_4th, double Duration_4th, int32_t AChannel,
                          int32_t ANoteIndex, int32_t AVelocity, int32_t ABasicIndex) {
    // An out-of-range channel or key, or a non-finite time, is refused without marking the buffer
    // capped.
    if (AChannel < 0 || AChannel > 15 || ANoteIndex < 0 || ANoteIndex > 127) return false;
    if (!std::isfinite(AtTime_4th) || !std::isfinite(Duration_4th) || !Room()) return false;
    TMidiEventType On;
    // Negative starts move to 0 and negative lengths become 0, so in quarter notes the note-off
    // never comes before its note-on.
    On.AtTime_4th = std::max(0.0, AtTime_4th);
    On.Kind = mekNoteOn;
    On.Channel = uint8_t(AChannel);
    On.Data1 = uint8_t(ANoteIndex);
    On.Data2 = uint8_t(std::clamp(AVelocity, 1, 127));
    // The note-on carries the score's basic index; the note-off carries -1 and the note-on time
    // instead, which Update needs to keep the end after the start.
    On.Reserved = ABasicIndex;
    TMidiEventType Off = On;
    Off.AtTime_4th = On.AtTime_4th + std::max(0.0, Duration_4th);
    Off.Kind = mekNoteOff;
    Off.Data2 = 64;
    Off.Reserved = -1;
    Off.NoteOnAt_4th = On.AtTime_4th;
    FChannels[size_t(AChannel)].push_back(On);
    FChannels[size_t(AChannel)].push_back(Off);
    FEventCount += 2;
    return true;
}

void TMidiBuffer::AddTact(double AtTime_4th, TTact ATact) {
    if (FEventCount + 1 > Nuo4MidiEventCap) return void(FCapped = true);
    TMidiMetaEvent E;
    E.AtTime_4th = std::max(0.0, AtTime_4th);
    E.Kind = mmkTact;
    E.Tact = ATact;
    FMeta.push_back(E);
    ++FEventCount;
}

void TMidiBuffer::AddTempo(double AtTime_4th, double ATempo) {
    // Non-positive or non-finite tempi are dropped silently, so none can reach the tempo map.
    if (!(ATempo > 0) || !std::isfinite(ATempo)) return;
    if (FEventCount + 1 > Nuo4MidiEventCap) return void(FCapped = true);
    TMidiMetaEvent E;
    E.AtTime_4th = std::max(0.0, AtTime_4th);
    E.Kind = mmkTempo;
    E.Tempo = ATempo;
    FMeta.push_back(E);
    ++FEventCount;
}

void TMidiBuffer::AddTranspose(double AtTime_4th, int32_t ASemitones) {
    if (FEventCount + 1 > Nuo4MidiEventCap) return void(FCapped = true);
    TMidiMetaEvent E;
    E.AtTime_4th = std::max(0.0, AtTime_4th);
    E.Kind = mmkTranspose;
    E.Transpose = ASemitones;
    FMeta.push_back(E);
    ++FEventCount;
}

void TMidiBuffer::AddProgramChange(double AtTime_4th, int32_t AChannel, int32_t AProgram) {
    if (AChannel < 0 || AChannel > 15 || AProgram < 0 || AProgram > 127) return;
    TMidiEventType E;
    E.AtTime_4th = std::max(0.0, AtTime_4th);
    E.Kind = mekProgramChange;
    E.Channel = uint8_t(AChannel);
    E.Data1 = uint8_t(AProgram);
    FChannels[size_t(AChannel)].push_back(E);
    ++FEventCount;
}

// 60000 divided by the tempo, e.g. 500 ms at 120; a non-positive tempo counts as 120.
double TMidiBuffer::GetMsPer4th(double ATempo) {
    return 60000.0 / (ATempo > 0 ? ATempo : 120.0);
}

std::array<uint8_t, 3> TMidiBuffer::GetTempoDataFromTempo(double ATempo) {
    // Microseconds per quarter, rounded and kept within 1..0xFFFFFF so they fit three big-endian
    // bytes; e.g. 120 gives 500000, bytes 0x07 0xA1 0x20.
    const long Us =
        std::clamp(std::lround(60'000'000.0 / (ATempo > 0 ? ATempo : 120.0)), 1L, 0xFFFFFFL);
    return {uint8_t(Us >> 16), uint8_t(Us >> 8), uint8_t(Us)};
}

double TMidiBuffer::GetTempoFromTempoData(const std::array<uint8_t, 3>& AData) {
    const double Us = AData[0] * 65536.0 + AData[1] * 256.0 + AData[2];
    // Zero data gives tempo 0 rather than a division by zero.
    return Us > 0 ? 60'000'000.0 / Us : 0;
}

double TMidiBuffer::ConvertAtTime_4th_To_ms(double AtTime_4th) const {
    // With no map, the initial tempo holds throughout.
    if (FTempoMap.empty()) return AtTime_4th * GetMsPer4th(FInit.Tempo) / FSpeedRatio;
    // The last tempo point at or before the time.
    auto It = std::upper_bound(FTempoMap.begin(), FTempoMap.end(), AtTime_4th,
                               [](double T, const TTempoPoint& P) { return T < P.At_4th; });
    // The first point is at 0, so only negative times fall before it; they use that first point.
    const TTempoPoint& P = It == FTempoMap.begin() ? FTempoMap.front() : *(It - 1);
    // E.g. with points {0, 120, 0 ms} and {8, 60, 4000 ms}, time 10 gives 4000 + 2 × 1000 = 6000
    // ms at ratio 1; the map's ms already include the ratio, so ratio 2 halves the whole result.
    return P.At_ms + (AtTime_4th - P.At_4th) * GetMsPer4th(P.Tempo) / FSpeedRatio;
}

void TMidiBuffer::Update(double ASpeedRatio) {
    FSpeedRatio = ASpeedRatio > 0 && std::isfinite(ASpeedRatio) ? ASpeedRatio : 1.0;
    // The stable sort keeps tempo events at one time in the order they were written, which lets
    // the last one win below.
    std::stable_sort(FMeta.begin(), FMeta.end(),
                     [](const TMidiMetaEvent& A, const TMidiMetaEvent& B) {
                         return A.AtTime_4th < B.AtTime_4th;
                     });
    // The tempo map: at one time the last tempo written wins.
    FTempoMap.clear();
    // The first point always starts at the initial tempo; a tempo event at time 0 then overwrites
    // it.
    FTempoMap.push_back({0, FInit.Tempo, 0});
    for (const TMidiMetaEvent& E : FMeta) {
        if (E.Kind != mmkTempo) continue;
        TTempoPoint& Last = FTempoMap.back();
        // After the sort, only an event at the same time as the last point reaches here; it
        // replaces that point's tempo instead of adding one.
        if (E.AtTime_4th <= Last.At_4th) {
            Last.Tempo = E.Tempo;
            continue;
        }
        const double Ms =
            Last.At_ms + (E.AtTime_4th - Last.At_4th) * GetMsPer4th(Last.Tempo) / FSpeedRatio;
        FTempoMap.push_back({E.AtTime_4th, E.Tempo, Ms});
    }
    for (TMidiMetaEvent& E : FMeta) E.time = ConvertAtTime_4th_To_ms(E.AtTime_4th);

    FTotalTime = FTotalTime_4th = 0;
    for (auto& List : FChannels) {
        for (TMidiEventType& E : List) {
            E.time = ConvertAtTime_4th_To_ms(E.AtTime_4th);
            if (E.Kind != mekNoteOff) continue;
            // Never before its own note-on, whatever the length.
            const double On = ConvertAtTime_4th_To_ms(E.NoteOnAt_4th);
            const double Length = E.time - On;
            // An end comes NoteOffGap_ms early, but never by more than half the note's length, and
            // always at least MinNoteLength_ms after its start; e.g. a 500 ms note ends at 495, a
            // 6 ms note after 3, a zero-length note 1 ms after its start.
            E.time = std::max(On + MinNoteLength_ms,
                              E.time - std::min(NoteOffGap_ms, std::max(0.0, Length) / 2));
        }
        // At equal times, the kind's order puts program changes first, then note-offs, then
        // note-ons.
        std::stable_sort(List.begin(), List.end(),
                         [](const TMidiEventType& A, const TMidiEventType& B) {
                             if (A.time != B.time) return A.time < B.time;
                             return A.Kind < B.Kind;
                         });
        // Identical events at one time sound once.
        auto Same = [](const TMidiEventType& A, const TMidiEventType& B) {
            return A.time == B.time && A.Kind == B.Kind && A.Data1 == B.Data1 && A.Data2 == B.Data2;
        };
        // std::unique removes only neighbours, so only duplicates adjacent after the sort are
        // merged; Reserved is not compared, and the first of the merged note-ons keeps its basic
        // index.
        List.erase(std::unique(List.begin(), List.end(), Same), List.end());
        // The totals are the latest ms and quarter time of any channel event; meta events do not
        // extend them.
        for (const TMidiEventType& E : List) {
            FTotalTime = std::max(FTotalTime, E.time);
            FTotalTime_4th = std::max(FTotalTime_4th, E.AtTime_4th);
        }
    }
    // The count is recomputed from the events that survived the merge.
    FEventCount = FMeta.size();
    for (const auto& List : FChannels) FEventCount += List.size();
}

double TMidiBuffer::EndTime() const {
    // The end of the music, after its trailing rests, can lie past the last event.
    return std::max(FTotalTime, ConvertAtTime_4th_To_ms(FEndTime_4th));
}

// All channels merged and re-sorted in Update's order; meta events are not included.
std::vector<TMidiEventType> TMidiBuffer::AllEventsInTimeOrder() const {
    std::vector<TMidiEventType> R;
    for (const auto& List : FChannels) R.insert(R.end(), List.begin(), List.end());
    std::stable_sort(R.begin(), R.end(), [](const TMidiEventType& A, const TMidiEventType& B) {
        if (A.time != B.time) return A.time < B.time;
        return A.Kind < B.Kind;
    });
    return R;
}

int32_t TMidiBuffer::NoteOnCount(int32_t AChannel) const {
    if (AChannel < 0 || AChannel > 15) return 0;
    return int32_t(std::count_if(FChannels[size_t(AChannel)].begin(),
                                 FChannels[size_t(AChannel)].end(),
                                 [](const TMidiEventType& E) { return E.Kind == mekNoteOn; }));
}

// True when no channel has a note-on; a buffer holding only program changes counts as empty.
bool TMidiBuffer::FullEmpty() const {
    for (int32_t C = 0; C < 16; ++C)
        if (NoteOnCount(C) > 0) return false;
    return true;
}

}  // namespace nuo4
