/*
 * Serialises a TMidiBuffer as a format 1 Standard MIDI File. The header chunk comes first, then a
 * conductor track with the title and the buffer's tempo, meter and key events, then one track per
 * channel that has notes. Ticks come from the quarter-note times, not the milliseconds, so
 * Update's speed ratio and note-end trimming do not reach the file. Every track ends at the
 * music's end tick, and each channel's note-ons are counted so that none is left without a
 * note-off.
 */
#include "playback/midi_write.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nuo4 {

namespace {

struct TTrackEvent {
    int64_t Tick = 0;
    // 0 for meta events, 1 plus the event kind for channel events.
    int32_t Order = 0;  // at one tick: meta, program, note-off, note-on
    std::string Bytes;
};

// Seven bits a byte, most significant first, with the high bit set on every byte but the last;
// e.g. 200 is written as 0x81 0x48. Five bytes hold any 32-bit value.
void PutVarLen(std::string& AOut, uint32_t AValue) {
    char Buf[5];
    int N = 0;
    Buf[N++] = char(AValue & 0x7F);
    while (AValue >>= 7) Buf[N++] = char(0x80 | (AValue & 0x7F));
    while (N > 0) AOut.push_back(Buf[--N]);
}

// The lowest ABytes bytes of the value, most significant first.
void PutBE(std::string& AOut, uint32_t AValue, int ABytes) {
    for (int I = ABytes - 1; I >= 0; --I) AOut.push_back(char((AValue >> (8 * I)) & 0xFF));
}

// Rounded to the nearest tick; negative times become tick 0.
int64_t TickOf(double AtTime_4th) {
    return std::max<int64_t>(0, std::llround(AtTime_4th * Nuo4MidiTicksPerQuarter));
}

// 0xFF, the type, the data length as a variable-length number, then the data.
std::string Meta(uint8_t AType, const std::string& AData) {
    std::string S{char(0xFF), char(AType)};
    PutVarLen(S, uint32_t(AData.size()));
    return S + AData;
}

// The track chunk: events sorted by tick (stable), then the end of track, not before AEndTick.
std::string Track(std::vector<TTrackEvent> AEvents, int64_t AEndTick) {
    // Stable, so events with the same tick and order keep the sequence they were given in.
    std::stable_sort(AEvents.begin(), AEvents.end(),
                     [](const TTrackEvent& A, const TTrackEvent& B) {
                         return A.Tick != B.Tick ? A.Tick < B.Tick : A.Order < B.Order;
                     });
    std::string Body;
    int64_t Prev = 0;
    for (const TTrackEvent& E : AEvents) {
        // Deltas are capped at 0x0FFFFFFF, the largest four-byte variable-length number.
        PutVarLen(Body, uint32_t(std::min<int64_t>(E.Tick - Prev, 0x0FFFFFFF)));
        Body += E.Bytes;
        Prev = E.Tick;
    }
    // The end of track waits until AEndTick, or comes at once if the last event is later.
    PutVarLen(Body, uint32_t(std::min<int64_t>(std::max<int64_t>(0, AEndTick - Prev), 0x0FFFFFFF)));
    Body += std::string{char(0xFF), char(0x2F), char(0x00)};
    std::string Chunk = "MTrk";
    PutBE(Chunk, uint32_t(Body.size()), 4);
    return Chunk + Body;
}

}  // namespace

// The power of two nearest the denominator, ties going to the larger; a denominator of 0 or less
// gives 2, a quarter.
int32_t TMidiWrite::DenominatorPower(int32_t AFenMu) {
    if (AFenMu <= 0) return 2;
    int32_t Best = 0;
    for (int32_t P = 1; P <= 7; ++P)  // ties go to the larger power (3 -> 4, 6 -> 8)
        if (std::abs((1 << P) - AFenMu) <= std::abs((1 << Best) - AFenMu)) Best = P;
    return Best;
}

int32_t TMidiWrite::KeySharps(int32_t ASemitones) {
    static constexpr int32_t Sharps[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    // The double modulo wraps any semitone count into 0..11, so -5 and 7 read the same entry.
    return Sharps[((ASemitones % 12) + 12) % 12];
}

std::string TMidiWrite::ToBytes(const std::string& ASongTitle) const {
    std::vector<std::string> Tracks;
    // Every track lasts to the end of the music, so that its final rests are heard.
    const int64_t EndTick = TickOf(MidiBuffer.EndTime_4th());
    // The conductor track.
    std::vector<TTrackEvent> Conductor;
    // The title, when there is one, leads the conductor track at tick 0.
    if (!ASongTitle.empty()) Conductor.push_back({0, 0, Meta(0x03, ASongTitle)});
    for (const TMidiMetaEvent& E : MidiBuffer.MetaEvents()) {
        const int64_t Tick = TickOf(E.AtTime_4th);
        std::string D;
        switch (E.Kind) {
            case mmkTempo: {
                const auto T = TMidiBuffer::GetTempoDataFromTempo(E.Tempo);
                D = Meta(0x51, std::string{char(T[0]), char(T[1]), char(T[2])});
                break;
            }
            case mmkTact: {
                // A numerator of 0 or less is written as 1; larger ones are clamped to 255, the
                // most one byte holds.
                const int32_t Num = std::clamp(E.Tact.FenZi > 0 ? E.Tact.FenZi : 1, 1, 255);
                D = Meta(0x58, std::string{char(Num), char(DenominatorPower(E.Tact.FenMu)),
                                           char(24), char(8)});
                break;
            }
            case mmkTranspose:
                D = Meta(0x59, std::string{char(int8_t(KeySharps(E.Transpose))), char(0)});
                break;
        }
        // Every meta event has order 0, so events at one tick keep the order Update's stable sort
        // gave them.
        Conductor.push_back({Tick, 0, D});
    }
    Tracks.push_back(Track(std::move(Conductor), EndTick));

    for (int32_t C = 0; C < 16; ++C) {
        // A channel with no note-on gets no track, even when it has a program change.
        if (!MidiBuffer.ChannelHasNotes(C)) continue;
        std::vector<TTrackEvent> Events;
        for (const TMidiEventType& E : MidiBuffer.ChannelEvents(C)) {
            int64_t Tick = TickOf(E.AtTime_4th);
            std::string Msg{char(E.Status()), char(E.Data1)};
            if (E.Kind != mekProgramChange) Msg.push_back(char(E.Data2));
            // A note-off never falls on or before the tick of its own note-on, where it would
            // be sorted first and leave the note sounding.
            if (E.Kind == mekNoteOff) Tick = std::max(Tick, TickOf(E.NoteOnAt_4th) + 1);
            // Order 1 plus the kind puts program changes, then note-offs, then note-ons at one
            // tick.
            Events.push_back({Tick, 1 + int32_t(E.Kind), Msg});
        }
        // Every note-on closed: count them per key in tick order.
        std::vector<TTrackEvent> Sorted = Events;
        std::stable_sort(Sorted.begin(), Sorted.end(),
                         [](const TTrackEvent& A, const TTrackEvent& B) {
                             return A.Tick != B.Tick ? A.Tick < B.Tick : A.Order < B.Order;
                         });
        // Counts per key: each note-on opens one and each note-off closes one if any is open;
        // notes still open at the end get a note-off at the channel's latest tick.
        int32_t Open[128] = {};
        int64_t LastTick = 0;
        for (const TTrackEvent& E : Sorted) {
            LastTick = std::max(LastTick, E.Tick);
            // For note events the second byte is the key; program changes have order 1 and match
            // neither test.
            const uint8_t Key = uint8_t(E.Bytes[1]) & 0x7F;
            if (E.Order == 1 + mekNoteOn) ++Open[Key];
            if (E.Order == 1 + mekNoteOff && Open[Key] > 0) --Open[Key];
        }
        for (int32_t K = 0; K < 128; ++K)
            for (; Open[K] > 0; --Open[K])
                Events.push_back(
                    {LastTick, 1 + mekNoteOff, std::string{char(0x80 | C), char(K), char(64)}});
        Tracks.push_back(Track(std::move(Events), EndTick));
    }

    // The header chunk: length 6, format 1, the track count, and the ticks per quarter.
    std::string Out = "MThd";
    PutBE(Out, 6, 4);
    PutBE(Out, 1, 2);
    PutBE(Out, uint32_t(Tracks.size()), 2);
    PutBE(Out, uint32_t(Nuo4MidiTicksPerQuarter), 2);
    for (const std::string& T : Tracks) Out += T;
    return Out;
}

}  // namespace nuo4
