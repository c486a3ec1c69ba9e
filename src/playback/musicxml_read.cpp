// The model of a MusicXML document written as a jianpu score text. Every staff voice becomes a
// lane of symbols (its first voice the melody; a further voice temporary voices under it where
// its passages fit them, else a braced part of its own); the lanes are cut into measures, notes
// into jianpu durations, and the arcs (ties, slurs, tuplets) kept only where the text's nesting
// can hold them, so that the melody sounds as written.

#include "playback/musicxml_read.h"

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <tuple>

#include "format/abc_buffer.h"
#include "format/abc_common.h"
#include "format/attach_branch.h"
#include "format/lyric_data.h"
#include "format/music_common.h"
#include "format/section_title.h"
#include "layout/arc_placement.h"
#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"
#include "playback/musicxml_read_model.h"
#include "render/music_font.h"

namespace nuo4 {

using namespace mxl;

namespace {

constexpr int64_t Q = TicksPerQuarter;
constexpr int32_t MaxLanes = 16;
constexpr int32_t Major[7] = {0, 2, 4, 5, 7, 9, 11};

std::u16string U16(const std::string& S) {
    return std::u16string(S.begin(), S.end());
}

// ---- Durations --------------------------------------------------------------------------------

struct TDurText {
    int64_t Ticks;
    const char16_t* Text;
};

// Every written jianpu duration, longest first.
constexpr TDurText Durations[] = {
    {8 * Q, u"-------"},
    {7 * Q, u"------"},
    {6 * Q, u"-----"},
    {5 * Q, u"----"},
    {4 * Q, u"---"},
    {3 * Q, u"--"},
    {2 * Q, u"-"},
    {15 * Q / 8, u"..."},
    {7 * Q / 4, u".."},
    {3 * Q / 2, u"."},
    {Q, u""},
    {15 * Q / 16, u"_..."},
    {7 * Q / 8, u"_.."},
    {3 * Q / 4, u"_."},
    {Q / 2, u"_"},
    {7 * Q / 16, u"__.."},
    {3 * Q / 8, u"__."},
    {Q / 4, u"__"},
    {3 * Q / 16, u"___."},
    {Q / 8, u"___"},
    {Q / 16, u"____"},
};

const char16_t* DurationText(int64_t ATicks) {
    for (const TDurText& D : Durations)
        if (D.Ticks == ATicks) return D.Text;
    return nullptr;
}

// The longest written duration not above ATicks (0 when even a 64th is too long).
int64_t LongestWithin(int64_t ATicks) {
    for (const TDurText& D : Durations)
        if (D.Ticks <= ATicks) return D.Ticks;
    return 0;
}

// ---- Keys and pitches -------------------------------------------------------------------------

struct TKey {
    int32_t Fifths = 0;
    int32_t Letter() const { return ((4 * Fifths) % 7 + 7) % 7; }
    TrecNuo4KeySignature Signature() const {
        TrecNuo4KeySignature K;
        K.MainKey = (Letter() + 0) % 7;
        // C D E F G A B as the key record counts them.
        static constexpr int32_t FromLetter[7] = {0, 1, 2, 3, 4, 5, 6};
        K.MainKey = FromLetter[Letter()];
        K.Accidental = Fifths >= 6 ? 1 : Fifths <= -2 ? -1 : 0;
        K.bWithOneIs = true;
        return K;
    }
    int32_t Base() const { return 60 + Signature().ToKey12(); }
    std::u16string Text() const { return u"1=" + Signature().ToABCString(false).substr(2); }
};

struct TDegree {
    int32_t Digit = 1, Octave = 0, Alter = 0;
};

// A sounding pitch as a degree of the key, spelled from its letter where that can be.
TDegree DegreeOf(int32_t AStep, int32_t AMidi, const TKey& AKey) {
    TDegree D;
    const int32_t Deg = ((AStep - AKey.Letter()) % 7 + 7) % 7;
    const int32_t Natural = AKey.Base() + Major[Deg];
    const int32_t Octave =
        int32_t(std::floor(double(AMidi - Natural) / 12.0 + 0.5));  // the nearest
    const int32_t Alter = AMidi - Natural - 12 * Octave;
    if (std::abs(Alter) <= 1) return {Deg + 1, Octave, Alter};
    // Double sharps and flats: the chromatic degree as the reader of jianpu would sing it.
    static constexpr int32_t Digit[12] = {1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7};
    static constexpr int32_t Sharp[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    const int32_t Rel = AMidi - AKey.Base();
    const int32_t Pc = ((Rel % 12) + 12) % 12;
    return {Digit[Pc], (Rel - Pc) / 12, Sharp[Pc]};
}

std::u16string PitchText(int32_t ADigit, int32_t AOctave, int32_t AAccidental /*0,1,-1,2*/) {
    std::u16string S;
    if (AAccidental == 1) S += u"#";
    if (AAccidental == -1) S += u"b";
    if (AAccidental == 2) S += u"#b";
    S += char16_t(u'0' + ADigit);
    for (int32_t I = 0; I < AOctave; ++I) S += u'g';
    for (int32_t I = 0; I > AOctave; --I) S += u'd';
    return S;
}

// ---- Lanes ------------------------------------------------------------------------------------

struct TEvent {
    int64_t Onset = 0, Dur = 0;
    bool bRest = true, bDrum = false;
    std::vector<const TNote*> Notes;  // head first, then the chord's other notes
    std::vector<const TNote*> Graces;
    int32_t Actual = 0, Normal = 0;
};

struct TLaneMeasure {
    std::vector<TEvent> Events;
};

struct TLane {
    int32_t Part = 0, Staff = 1, Voice = 1;
    std::u16string Name;
    std::vector<TLaneMeasure> Measures;
    int32_t OctaveShift = 0;
};

// A symbol of the text; arcs are recorded by symbol index and written afterwards.
struct TSym {
    std::u16string Text;  // pitch and duration, bar line, meter, text
    bool bNote = false;   // a note or rest (what lyrics and locations count)
    bool bPitched = false;
    std::vector<int32_t> Midi;  // the sounding pitches of a note
    std::u16string Grace, Articulations;
    int32_t Measure = -1;
    int32_t Lane = -1;
    const TEvent* Event = nullptr;  // the first piece of a note carries its lyrics
    int64_t Onset = 0;
    std::u16string Pitch;  // of a note or rest: its pitch text and written value
    int64_t Written = 0;
};

enum TArcKind : uint8_t { akTuplet, akTie, akSlur };

struct TArc {
    int32_t Start = 0, End = 0;
    TArcKind Kind = akSlur;
    std::u16string Open = u"(";
};

class TWriter {
  public:
    TWriter(const TScore& AScore, TrecNuo4MusicXmlImport& AResult) : S(AScore), Out(AResult) {}

    void Run() {
        for (const auto& [Name, N] : S.LeftOut) Out.LeftOut[Name] += N;
        MeasureCount = 0;
        for (const TPart& P : S.Parts)
            MeasureCount = std::max(MeasureCount, int32_t(P.Measures.size()));
        CollectMeasureFacts();
        BuildLanes();
        for (int32_t L = 0; L < int32_t(Lanes.size()); ++L) ChooseOctave(Lanes[size_t(L)]);
        PlaceBranches();
        Emit();
        Out.Text = Document();
        Out.Parts = int32_t(Lanes.size());
        Out.Measures = MeasureCount;
    }

  private:
    // A passage of a further voice written as a temporary voice on the melody of its staff.
    struct TBranch {
        int32_t Part = 0, Staff = 1, Measure = 0;
        int64_t Onset = 0;  // of its first note, where its owner is sought
        TrecNuo4SymbolAttachBranch Record;
    };

    void LeftOut(const std::string& AWhat, int32_t ACount = 1) { Out.LeftOut[AWhat] += ACount; }

    // The meter and key in force at each measure (the first part's), and each measure's length:
    // the longest any part reaches, or the meter's when the measure is empty.
    void CollectMeasureFacts() {
        Keys.assign(size_t(MeasureCount), TKey());
        Meters.assign(size_t(MeasureCount), {0, 0});
        Lengths.assign(size_t(MeasureCount), 0);
        const TPart& First = S.Parts.front();
        TKey Key;
        std::pair<int32_t, int32_t> Meter{0, 0};
        for (int32_t M = 0; M < MeasureCount; ++M) {
            if (M < int32_t(First.Measures.size())) {
                const TMeasure& Mx = First.Measures[size_t(M)];
                if (Mx.Fifths != INT_MIN) Key.Fifths = Mx.Fifths;
                if (Mx.bSenzaMisura) Meter = {0, 4};
                if (Mx.Beats > 0 && Mx.BeatType > 0) Meter = {Mx.Beats, Mx.BeatType};
            }
            Keys[size_t(M)] = Key;
            Meters[size_t(M)] = Meter;
            int64_t Len = 0;
            for (const TPart& P : S.Parts)
                if (M < int32_t(P.Measures.size()))
                    Len = std::max(Len, P.Measures[size_t(M)].Length);
            if (Len == 0 && Meter.first > 0)
                Len = int64_t(Meter.first) * 4 * Q / std::max(1, Meter.second);
            Lengths[size_t(M)] = Len;
        }
    }

    int64_t BeatTicks(int32_t AMeasure) const {
        const auto [N, D] = Meters[size_t(AMeasure)];
        if (D == 8 && (N == 3 || N == 6 || N == 9 || N == 12)) return Q * 3 / 2;
        return Q;
    }

    void BuildLanes() {
        for (int32_t P = 0; P < int32_t(S.Parts.size()); ++P) {
            const TPart& Part = S.Parts[size_t(P)];
            // Staff voices in the order they first sound; voices of rests alone are dropped.
            std::vector<std::pair<int32_t, int32_t>> Order;
            for (const TMeasure& M : Part.Measures)
                for (const TNote& N : M.Notes)
                    if (!N.bRest && std::find(Order.begin(), Order.end(),
                                              std::make_pair(N.Staff, N.Voice)) == Order.end())
                        Order.push_back({N.Staff, N.Voice});
            std::stable_sort(Order.begin(), Order.end(),
                             [](auto A, auto B) { return A.first < B.first; });
            if (Order.empty()) Order.push_back({1, Part.Measures.empty() ? 1 : FirstVoice(Part)});
            for (size_t K = 0; K < Order.size(); ++K) {
                if (int32_t(Lanes.size()) >= MaxLanes) {
                    LeftOut("extra voice");
                    continue;
                }
                TLane L;
                L.Part = P;
                L.Staff = Order[K].first;
                L.Voice = Order[K].second;
                L.Name = Part.Name;
                if (Order.size() > 1 && !L.Name.empty())
                    L.Name += u" " + U16(std::to_string(K + 1));
                FillLane(L, Part);
                Lanes.push_back(std::move(L));
            }
        }
    }

    static int32_t FirstVoice(const TPart& APart) {
        for (const TMeasure& M : APart.Measures)
            for (const TNote& N : M.Notes) return N.Voice;
        return 1;
    }

    void FillLane(TLane& L, const TPart& APart) {
        L.Measures.resize(size_t(MeasureCount));
        std::vector<const TNote*> PendingGraces;
        for (int32_t M = 0; M < MeasureCount; ++M) {
            std::vector<TEvent>& Events = L.Measures[size_t(M)].Events;
            if (M < int32_t(APart.Measures.size())) {
                for (const TNote& N : APart.Measures[size_t(M)].Notes) {
                    if (N.Voice != L.Voice || N.Staff != L.Staff) continue;
                    if (N.bGrace) {
                        if (!N.bRest && !N.bChord) PendingGraces.push_back(&N);
                        if (N.bChord) LeftOut("grace chord note");
                        continue;
                    }
                    if (N.bChord && !Events.empty() && Events.back().Onset == N.Onset) {
                        if (!N.bRest && !Events.back().bRest) Events.back().Notes.push_back(&N);
                        continue;
                    }
                    if (!Events.empty() && N.Onset < Events.back().Onset + Events.back().Dur) {
                        LeftOut("overlapping note");
                        continue;
                    }
                    if (N.Dur <= 0) continue;
                    TEvent E;
                    E.Onset = N.Onset;
                    E.Dur = N.Dur;
                    E.bRest = N.bRest;
                    E.bDrum = N.bUnpitched;
                    E.Notes.push_back(&N);
                    E.Actual = N.ActualNotes;
                    E.Normal = N.NormalNotes;
                    if (!E.bRest) {
                        E.Graces = std::move(PendingGraces);
                        PendingGraces.clear();
                    }
                    Events.push_back(std::move(E));
                }
            }
        }
        if (!PendingGraces.empty()) LeftOut("trailing grace note", int32_t(PendingGraces.size()));
    }

    // The octave that puts the fewest dots on the lane's notes, none unless it saves some.
    void ChooseOctave(TLane& L) {
        std::array<int64_t, 9> Dots{};
        for (int32_t M = 0; M < MeasureCount; ++M)
            for (const TEvent& E : L.Measures[size_t(M)].Events)
                if (!E.bRest && !E.bDrum)
                    for (const TNote* N : E.Notes) {
                        const TDegree D = DegreeOf(N->Step, N->Midi, Keys[size_t(M)]);
                        for (int32_t Shift = -4; Shift <= 4; ++Shift)
                            Dots[size_t(Shift + 4)] += std::abs(D.Octave + Shift);
                    }
        int32_t Best = 0;
        for (int32_t Shift = -4; Shift <= 4; ++Shift)
            if (Dots[size_t(Shift + 4)] < Dots[size_t(Best + 4)]) Best = Shift;
        L.OctaveShift = Best;
    }

    // ---- Further voices as temporary voices ---------------------------------------------------

    // A further voice of a staff (not the staff's first, its melody) is written as temporary
    // voices on the melody when each of its passages (the runs of consecutive measures in which
    // it sounds) fits one:
    //  - a passage is at most MaxBranchMeasures measures long: a temporary voice is laid out on
    //    one line and cannot wrap with the melody it stands under;
    //  - the meter stays the same through it and a temporary voice can state it (numerator up
    //    to 99, denominator up to 9);
    //  - its voice text and its lyrics stay within a temporary voice's 1000 characters each.
    // A voice of which any passage does not fit stays a braced part of its own, as a whole, so
    // that none of it is lost. A temporary voice starts at the eighth its first note falls in
    // (at most the 20th, the furthest it can state) and ends with its last note; its arcs,
    // tuplets and lyrics are its own, its octave dots those of the melody it stands with.
    static constexpr int32_t MaxBranchMeasures = 4;

    void PlaceBranches() {
        for (int32_t L = int32_t(Lanes.size()) - 1; L > 0; --L) {
            int32_t Melody = -1;
            for (int32_t K = 0; K < L && Melody < 0; ++K)
                if (Lanes[size_t(K)].Part == Lanes[size_t(L)].Part &&
                    Lanes[size_t(K)].Staff == Lanes[size_t(L)].Staff)
                    Melody = K;
            std::vector<TBranch> Made;
            if (Melody < 0 || !MakeBranches(L, Melody, Made)) continue;
            Branches.insert(Branches.end(), Made.begin(), Made.end());
            Lanes.erase(Lanes.begin() + L);
        }
        // The names of the parts left: numbered only where a part still has several lanes.
        for (TLane& Lane : Lanes) {
            int32_t Count = 0, Ordinal = 0;
            for (const TLane& Other : Lanes)
                if (Other.Part == Lane.Part) {
                    ++Count;
                    if (&Other == &Lane) Ordinal = Count;
                }
            Lane.Name = S.Parts[size_t(Lane.Part)].Name;
            if (Count > 1 && !Lane.Name.empty()) Lane.Name += u" " + U16(std::to_string(Ordinal));
        }
    }

    // The temporary voices of lane L, one a passage; false when a passage does not fit (what
    // writing them counted as left out is then dropped with them).
    bool MakeBranches(int32_t L, int32_t AMelody, std::vector<TBranch>& AMade) {
        TLane& Lane = Lanes[size_t(L)];
        std::vector<std::pair<int32_t, int32_t>> Passages;
        for (int32_t M = 0; M < MeasureCount; ++M) {
            const auto& Events = Lane.Measures[size_t(M)].Events;
            if (std::all_of(Events.begin(), Events.end(), [](const TEvent& E) { return E.bRest; }))
                continue;
            if (!Passages.empty() && Passages.back().second == M - 1)
                Passages.back().second = M;
            else
                Passages.push_back({M, M});
        }
        if (Passages.empty()) return false;
        for (const auto& [A, B] : Passages) {
            if (B - A + 1 > MaxBranchMeasures) return false;
            const auto [N, D] = Meters[size_t(A)];
            if (N < 0 || N > 99 || D < 0 || D > 9) return false;
            for (int32_t M = A; M <= B; ++M)
                if (Meters[size_t(M)] != Meters[size_t(A)]) return false;
        }
        // Written apart from the score's symbols, which are not begun yet.
        std::map<std::string, int32_t> Counted;
        std::swap(Counted, Out.LeftOut);
        const int32_t Shift = Lane.OctaveShift;
        Lane.OctaveShift = Lanes[size_t(AMelody)].OctaveShift;
        bool bFits = true;
        for (const auto& [A, B] : Passages) {
            Syms.clear();
            LineOf.clear();
            Arcs.clear();
            TupletDepth.clear();
            int64_t Onset = 0;
            for (const TEvent& E : Lane.Measures[size_t(A)].Events)
                if (!E.bRest) {
                    Onset = E.Onset;
                    break;
                }
            const int32_t Start = int32_t(std::min<int64_t>(Onset / (Q / 2), 20));
            int32_t OpenTie = -1, OpenTuplet = -1;
            std::vector<int32_t> OpenSlurs;
            int64_t Written = 0, First = 0;
            std::pair<int32_t, int32_t> Ratio{0, 0};
            for (int32_t M = A; M <= B; ++M) {
                WriteMeasure(L, M, OpenTie, OpenSlurs, OpenTuplet, Written, First, Ratio,
                             M == A ? Start * (Q / 2) : 0, M < B);
                if (M < B) AddSym(u"|", L, M);
            }
            TBranch Br;
            Br.Part = Lane.Part;
            Br.Staff = Lane.Staff;
            Br.Measure = A;
            Br.Onset = Onset;
            const std::u16string Voice = VoiceText(false), Words = WordsText(L);
            if (Voice.empty() || Voice.size() > 1000 || Words.size() > 1000) {
                bFits = false;
                break;
            }
            Br.Record.bAutoAlign = true;
            Br.Record.InitMeter.Initialize(Meters[size_t(A)].first, Meters[size_t(A)].second);
            Br.Record.InitBeatPos_8thCount = Start;
            Br.Record.SetABCText_Voice(Voice);
            Br.Record.SetABCText_Lyrics(Words);
            AMade.push_back(std::move(Br));
        }
        Syms.clear();
        LineOf.clear();
        Arcs.clear();
        TupletDepth.clear();
        std::swap(Counted, Out.LeftOut);
        if (!bFits) {
            Lane.OctaveShift = Shift;
            AMade.clear();
            return false;
        }
        for (const auto& [Name, Count] : Counted) Out.LeftOut[Name] += Count;
        return true;
    }

    // The temporary voices, each on the melody's first note or rest at its first note.
    std::u16string BranchesText() {
        std::u16string T;
        // In the order of the parts, staves and measures they stand in.
        std::stable_sort(Branches.begin(), Branches.end(), [](const TBranch& A, const TBranch& B) {
            return std::tie(A.Part, A.Staff, A.Measure) < std::tie(B.Part, B.Staff, B.Measure);
        });
        for (const TBranch& Br : Branches) {
            int32_t Melody = -1;
            for (int32_t K = 0; K < int32_t(Lanes.size()) && Melody < 0; ++K)
                if (Lanes[size_t(K)].Part == Br.Part && Lanes[size_t(K)].Staff == Br.Staff)
                    Melody = K;
            const int32_t Owner = Melody < 0 ? -1 : OwnerOf(Melody, Br.Measure, Br.Onset);
            if (Owner < 0) {
                LeftOut("temporary voice");
                continue;
            }
            T += U16("Branch@@" + std::to_string(Owner + 1) + "(0.00,-3.00) = ") +
                 Br.Record.ToABCText() + u"\r";
        }
        return T;
    }

    // ---- Writing the lanes --------------------------------------------------------------------

    struct TRemembered {
        int32_t Digit, Octave, Alter;
    };

    // The text of a pitch whose first note obeys the accidentals remembered in the measure, so
    // that the melody sounds AAlter as the score has it.
    std::u16string NoteText(const TDegree& D, int32_t AOctave, std::vector<TRemembered>* ARemember,
                            bool bShown) {
        int32_t Written = D.Alter == 1 ? 1 : D.Alter == -1 ? -1 : 0;
        if (ARemember) {
            int32_t Implied = 0;
            for (auto It = ARemember->rbegin(); It != ARemember->rend(); ++It)
                if (It->Digit == D.Digit && It->Octave == AOctave) {
                    Implied = It->Alter;
                    break;
                }
            if (D.Alter == 0 && Implied != 0) Written = 2;
            if (D.Alter != 0 && Implied == D.Alter && !bShown) Written = D.Alter;
            if (Written == 2) {
                for (auto It = ARemember->begin(); It != ARemember->end();)
                    It = It->Digit == D.Digit && It->Octave == AOctave ? ARemember->erase(It)
                                                                       : It + 1;
            } else if (Written != 0) {
                ARemember->push_back({D.Digit, AOctave, Written});
            }
        }
        return PitchText(D.Digit, AOctave, Written);
    }

    int32_t ClampOctave(int32_t AOctave) {
        if (AOctave > 3 || AOctave < -3) {
            LeftOut("note beyond three octave dots");
            return std::clamp(AOctave, -3, 3);
        }
        return AOctave;
    }

    std::u16string PitchesText(const TEvent& E, const TLane& L, int32_t AMeasure,
                               std::vector<TRemembered>& ARemember, std::vector<int32_t>& AMidi) {
        if (E.bRest) return u"0";
        if (E.bDrum) {
            AMidi = {127};
            return u"X\u9f13";
        }
        const TKey& Key = Keys[size_t(AMeasure)];
        std::vector<std::u16string> Pitches;
        for (size_t K = 0; K < E.Notes.size(); ++K) {
            const TNote* N = E.Notes[K];
            const TDegree D = DegreeOf(N->Step, N->Midi, Key);
            const int32_t Octave = ClampOctave(D.Octave + L.OctaveShift);
            std::u16string P = K == 0 ? NoteText(D, Octave, &ARemember, N->bAccidentalShown)
                                      : PitchText(D.Digit, Octave, D.Alter);
            AMidi.push_back(Key.Base() + Major[D.Digit - 1] + 12 * Octave + D.Alter);
            // A chord's pitch twice is one pitch.
            if (std::find(Pitches.begin(), Pitches.end(), P) == Pitches.end()) Pitches.push_back(P);
        }
        if (Pitches.size() == 1) return Pitches[0];
        std::u16string T = u"[";
        for (const auto& P : Pitches) T += P;
        return T + u"]";
    }

    std::u16string GraceText(const TEvent& E, const TLane& L, int32_t AMeasure) {
        if (E.Graces.empty()) return {};
        std::u16string T = u"{";
        const TKey& Key = Keys[size_t(AMeasure)];
        for (const TNote* G : E.Graces) {
            const TDegree D = DegreeOf(G->Step, G->Midi, Key);
            T += PitchText(D.Digit, ClampOctave(D.Octave + L.OctaveShift), D.Alter);
        }
        return T + u"}";
    }

    // Cuts [AOnset, AOnset + ADur) into written durations: a note that a jianpu duration can
    // write stays whole, anything else is cut at the beats; rests always stand beat by beat.
    std::vector<int64_t> Pieces(int64_t AOnset, int64_t ADur, int64_t ABeat, bool bRest) {
        std::vector<int64_t> R;
        if (!bRest && DurationText(ADur)) return {ADur};
        int64_t T = AOnset, Left = ADur;
        while (Left > 0 && R.size() < 4096) {
            const int64_t InBeat = T % ABeat;
            int64_t Span = InBeat ? std::min(Left, ABeat - InBeat) : Left;
            if (bRest && !InBeat) Span = std::min(Left, ABeat);
            int64_t P = DurationText(Span) ? Span : LongestWithin(Span);
            if (P == 0) {
                // Shorter than a 64th: the rest of the value is lost to the nearest one.
                LeftOut("too short note");
                if (!R.empty()) break;
                P = Q / 16;
            }
            R.push_back(P);
            T += P;
            Left -= P;
        }
        return R;
    }

    void Emit() {
        std::vector<std::vector<int32_t>> LaneSyms(Lanes.size());
        std::vector<int32_t> OpenTie(Lanes.size(), -1);
        std::vector<std::vector<int32_t>> OpenSlurs(Lanes.size());
        std::vector<int32_t> OpenTuplet(Lanes.size(), -1);
        std::vector<int64_t> TupletWritten(Lanes.size(), 0), TupletFirst(Lanes.size(), 0);
        std::vector<std::pair<int32_t, int32_t>> TupletRatio(Lanes.size(), {0, 0});
        TKey Key = Keys.empty() ? TKey() : Keys[0];
        std::pair<int32_t, int32_t> Meter = Meters.empty() ? std::make_pair(0, 0) : Meters[0];
        TupletDepth.clear();
        TempoShown = TempoCarried = 0;
        for (int32_t Sys = 0, End = 0; Sys < MeasureCount; Sys = End) {
            End = Lanes.size() > 1 ? SystemEnd(Sys) : MeasureCount;
            for (int32_t L = 0; L < int32_t(Lanes.size()); ++L) {
                TLane& Lane = Lanes[size_t(L)];
                if (Lanes.size() > 1) {
                    const std::u16string Name =
                        Lane.Name.empty() ? U16("P" + std::to_string(L + 1)) : Lane.Name;
                    AddSym(u"\"" + ABC_GuardText(Literal(Name), tgWhite | tgQuotes | tgAfterMark) +
                               u"\"",
                           L, Sys);
                }
                for (int32_t M = Sys; M < End; ++M) {
                    WriteMeasureStart(L, M, Key, Meter);
                    WriteMeasure(L, M, OpenTie[size_t(L)], OpenSlurs[size_t(L)],
                                 OpenTuplet[size_t(L)], TupletWritten[size_t(L)],
                                 TupletFirst[size_t(L)], TupletRatio[size_t(L)]);
                    AddSym(BarlineText(M), L, M);
                }
                if (Lanes.size() > 1)
                    AddSym(
                        L + 1 < int32_t(Lanes.size()) ? u"$(True,0.00,0.50)" : u"$(True,0.00,1.50)",
                        L, End - 1);
                NewLine();
            }
            if (Sys < MeasureCount) {
                Key = Keys[size_t(End - 1)];
                Meter = Meters[size_t(End - 1)];
            }
        }
        if (Lanes.size() == 1) AddSym(u"$", 0, MeasureCount - 1);
        for (size_t L = 0; L < Lanes.size(); ++L)
            if (OpenTuplet[L] >= 0) CloseTuplet(int32_t(L), OpenTuplet[L], TupletWritten[L]);
    }

    // The measure after the last of the system that starts at ASys: measures join it while every
    // part's line keeps few enough notes to stay unbroken by the page's width, four at most. Each
    // system decides for itself: one busy measure does not make every system a single measure.
    int32_t SystemEnd(int32_t ASys) const {
        constexpr int64_t MostOnLine = 16;
        auto Events = [&](size_t L, int32_t M) {
            const auto& Ms = Lanes[L].Measures;
            return M < int32_t(Ms.size()) ? int64_t(Ms[size_t(M)].Events.size()) : int64_t(0);
        };
        std::vector<int64_t> OnLine(Lanes.size(), 0);
        int32_t End = ASys + 1;
        for (int32_t M = ASys; M < MeasureCount && M < ASys + 4; ++M) {
            bool bFits = true;
            for (size_t L = 0; L < Lanes.size(); ++L)
                bFits = bFits && OnLine[L] + Events(L, M) <= MostOnLine;
            if (!bFits && M > ASys) break;
            for (size_t L = 0; L < Lanes.size(); ++L) OnLine[L] += Events(L, M);
            End = M + 1;
        }
        return End;
    }

    std::u16string BarlineText(int32_t M) const {
        const TMeasure* Mx = FirstPartMeasure(M);
        const TMeasure* Next = FirstPartMeasure(M + 1);
        const bool bBack = Mx && Mx->bRepeatBackward;
        const bool bForward = Next && Next->bRepeatForward;
        const bool bEndingStop = Mx && !Mx->EndingStop.empty();
        std::u16string T = bBack && bForward                             ? u":|:"
                           : bBack                                       ? u":|"
                           : bForward                                    ? u"|:"
                           : M + 1 == MeasureCount || (Mx && Mx->bFinal) ? u"|]"
                           : (Mx && Mx->bDouble) || bEndingStop          ? u"||"
                                                                         : u"|";
        if (Next && !Next->EndingStart.empty()) {
            std::u16string Label;
            for (char C : Next->EndingStart)
                if (C != ' ') Label += char16_t(C == ',' ? u'.' : C);
            T += u"[" + Label + u".";
        }
        return T;
    }

    const TMeasure* FirstPartMeasure(int32_t M) const {
        const TPart& P = S.Parts.front();
        return M >= 0 && M < int32_t(P.Measures.size()) ? &P.Measures[size_t(M)] : nullptr;
    }

    void WriteMeasureStart(int32_t L, int32_t M, TKey& AKey, std::pair<int32_t, int32_t>& AMeter) {
        if (M == 0) {
            if (const TMeasure* Mx = FirstPartMeasure(0); Mx && Mx->bRepeatForward)
                AddSym(u"|:", L, M);
        }
        if (M > 0 && Keys[size_t(M)].Fifths != Keys[size_t(M - 1)].Fifths)
            AddSym(u"\"{" + Keys[size_t(M)].Text() + u"}\"", L, M);
        if (M > 0 && Meters[size_t(M)] != Meters[size_t(M - 1)]) {
            const auto [N, D] = Meters[size_t(M)];
            if (N >= 0 && N <= 99 && D >= 1 && D <= 9)
                AddSym(U16(std::to_string(N) + "/" + std::to_string(D)), L, M);
            else if (L == 0)
                LeftOut("unwritable meter");
        }
        AKey = Keys[size_t(M)];
        AMeter = Meters[size_t(M)];
        if (L == 0) WriteTempoChanges(M);
    }

    // A tempo is written at a measure's start: the one heard longest in the measure, so that a
    // note held by a short slower tempo (as players write a fermata's length) changes nothing;
    // the tempo in force at the measure's end carries on into the next.
    void WriteTempoChanges(int32_t M) {
        const TMeasure* Mx = FirstPartMeasure(M);
        if (!Mx) return;
        std::vector<std::pair<int64_t, double>> Changes;
        for (const TDirection& D : Mx->Directions)
            if (D.Kind == dkTempo) Changes.push_back({D.Onset, D.Tempo});
        std::stable_sort(Changes.begin(), Changes.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
        // The first measure's first tempo is the title's.
        if (M == 0) TempoShown = TempoCarried = Changes.empty() ? 0 : Changes.front().second;
        std::map<long, int64_t> Held;  // rounded tempo -> ticks
        double Cur = TempoCarried;
        int64_t Pos = 0;
        for (const auto& [Onset, Tempo] : Changes) {
            const int64_t At = std::clamp<int64_t>(Onset, Pos, std::max(Pos, Mx->Length));
            Held[std::lround(Cur)] += At - Pos;
            Pos = At;
            Cur = Tempo;
        }
        Held[std::lround(Cur)] += std::max<int64_t>(0, Mx->Length - Pos);
        TempoCarried = Cur;
        if (M == 0) return;
        long Longest = std::lround(TempoShown);
        for (const auto& [Tempo, Ticks] : Held)
            if (Tempo > 0 && Ticks > Held[Longest]) Longest = Tempo;
        if (Longest > 0 && Longest != std::lround(TempoShown)) {
            AddSym(U16("\"{J=" + std::to_string(Longest) + "}\""), 0, M);
            TempoShown = double(Longest);
        }
    }

    void WriteMeasure(int32_t L, int32_t M, int32_t& AOpenTie, std::vector<int32_t>& AOpenSlurs,
                      int32_t& AOpenTuplet, int64_t& ATupletWritten, int64_t& ATupletFirst,
                      std::pair<int32_t, int32_t>& ARatio, int64_t AFrom = 0,
                      bool bTrailingRest = true) {
        TLane& Lane = Lanes[size_t(L)];
        const std::vector<TEvent>& Events = Lane.Measures[size_t(M)].Events;
        const int64_t Beat = BeatTicks(M);
        std::vector<TRemembered> Remember;
        int64_t Cursor = AFrom;
        auto Rest = [&](int64_t AFrom, int64_t ATo) {
            for (int64_t P : Pieces(AFrom, ATo - AFrom, Beat, true)) {
                AddSym(u"0" + std::u16string(DurationText(P)), L, M, true, AFrom);
                AFrom += P;
            }
        };
        for (const TEvent& E : Events) {
            if (E.Onset < AFrom) continue;
            if (E.Onset > Cursor) {
                if (AOpenTuplet >= 0) CloseTuplet(L, AOpenTuplet, ATupletWritten, &AOpenTie);
                Rest(Cursor, E.Onset);
            }
            Cursor = E.Onset + E.Dur;
            std::vector<int32_t> Midi;
            const std::u16string Pitch = PitchesText(E, Lane, M, Remember, Midi);
            const TNote& Head = *E.Notes.front();
            CountNestedTuplet(L, Head);
            // A tuplet: written values scaled by the time modification.
            const bool bTuplet = E.Actual > 0 && E.Normal > 0 && E.Actual != E.Normal &&
                                 (E.Dur * E.Actual) % E.Normal == 0 &&
                                 DurationText(E.Dur * E.Actual / E.Normal);
            if (E.Actual > 0 && E.Normal > 0 && E.Actual != E.Normal && !bTuplet)
                LeftOut("unwritable tuplet");
            if (AOpenTuplet >= 0 && (!bTuplet || ARatio != std::make_pair(E.Actual, E.Normal) ||
                                     (Head.bTupletStart && Lanes.size() > 0 && ATupletWritten > 0)))
                CloseTuplet(L, AOpenTuplet, ATupletWritten, &AOpenTie);
            std::vector<int64_t> Parts = bTuplet ? std::vector<int64_t>{E.Dur * E.Actual / E.Normal}
                                                 : Pieces(E.Onset, E.Dur, Beat, E.bRest);
            const int32_t First = int32_t(Syms.size());
            int64_t T = E.Onset;
            for (size_t K = 0; K < Parts.size(); ++K) {
                const int32_t I = AddSym(Pitch + DurationText(Parts[K]), L, M, true, T);
                TSym& Sym = Syms[size_t(I)];
                Sym.bPitched = !E.bRest;
                Sym.Midi = Midi;
                Sym.Pitch = Pitch;
                Sym.Written = Parts[K];
                if (K == 0) {
                    Sym.Event = &E;
                    Sym.Grace = GraceText(E, Lane, M);
                    Sym.Articulations = ArticulationText(Head);
                }
                if (K > 0 && !E.bRest) Arcs.push_back({I - 1, I, akTie});
                T += bTuplet ? E.Dur : Parts[K];
            }
            int32_t Last = int32_t(Syms.size()) - 1;
            if (bTuplet) {
                if (AOpenTuplet < 0) {
                    AOpenTuplet = First;
                    ARatio = {E.Actual, E.Normal};
                    ATupletWritten = 0;
                    ATupletFirst = Parts[0];
                }
                ATupletWritten += Parts[0];
                if (Head.bTupletStop || (!Head.bTupletStart && !Head.bTupletStop &&
                                         ATupletWritten >= ATupletFirst * E.Actual))
                    CloseTuplet(L, AOpenTuplet, ATupletWritten, &AOpenTie);
                Last = int32_t(Syms.size()) - 1;
            }
            if (E.bRest) continue;
            // Ties and slurs of the notes written before.
            if (AOpenTie >= 0) {
                if (Syms[size_t(AOpenTie)].Midi == Midi)
                    Arcs.push_back({AOpenTie, First, akTie});
                else
                    LeftOut("broken tie");
                AOpenTie = -1;
            }
            for (int32_t K = 0; K < Head.SlurStops && !AOpenSlurs.empty(); ++K) {
                if (AOpenSlurs.back() != First) Arcs.push_back({AOpenSlurs.back(), Last, akSlur});
                AOpenSlurs.pop_back();
            }
            for (int32_t K = 0; K < Head.SlurStarts; ++K) AOpenSlurs.push_back(First);
            bool bTieStart = false;
            for (const TNote* N : E.Notes) bTieStart = bTieStart || N->bTieStart;
            if (bTieStart) AOpenTie = Last;
        }
        if (AOpenTuplet >= 0 && Cursor < Lengths[size_t(M)])
            CloseTuplet(L, AOpenTuplet, ATupletWritten, &AOpenTie);
        if (Cursor < Lengths[size_t(M)] && bTrailingRest) Rest(Cursor, Lengths[size_t(M)]);
        if (AOpenTuplet >= 0) CloseTuplet(L, AOpenTuplet, ATupletWritten, &AOpenTie);
    }

    // A note takes its value from one tuplet bracket only, so a bracket inside another is
    // written with the ratio both make together, and the outer bracket is cut where its notes'
    // ratio changes: its ratio stays on each piece, the one bracket over them all is lost.
    void CountNestedTuplet(int32_t L, const TNote& AHead) {
        if (TupletDepth.size() <= size_t(L)) TupletDepth.resize(size_t(L) + 1, {0, false});
        auto& [Depth, bCounted] = TupletDepth[size_t(L)];
        if (Depth == 0 && AHead.TupletStarts > 0) bCounted = false;
        Depth = std::min(Depth + AHead.TupletStarts, 64);
        if (Depth >= 2 && !bCounted) {
            LeftOut("nested tuplet bracket");
            bCounted = true;
        }
        Depth = std::max(0, Depth - AHead.TupletStops);
    }

    // The bracket over the tuplet's notes from AOpen to the last symbol written. A bracket ends
    // on a later note than it starts, so a tuplet of one note (a piece of a bracket cut by a
    // nested one) is written as two tied halves under it.
    void CloseTuplet(int32_t /*ALane*/, int32_t& AOpen, int64_t& AWritten,
                     int32_t* AOpenTie = nullptr) {
        int32_t Last = int32_t(Syms.size()) - 1;
        const TEvent* E = Syms[size_t(AOpen)].Event;
        if (E && Last == AOpen && Syms[size_t(Last)].bNote && Syms[size_t(Last)].Written % 2 == 0 &&
            DurationText(Syms[size_t(Last)].Written / 2)) {
            TSym& One = Syms[size_t(Last)];
            One.Written /= 2;
            One.Text = One.Pitch + DurationText(One.Written);
            TSym Half = One;
            Half.Event = nullptr;
            Half.Grace.clear();
            Half.Articulations.clear();
            Half.Onset += E->Dur / 2;
            Syms.push_back(std::move(Half));
            LineOf.push_back(LineOf.back());
            for (TArc& A : Arcs)
                if (A.End == Last && A.Kind == akSlur) A.End = Last + 1;
            if (Syms[size_t(Last)].bPitched) Arcs.push_back({Last, Last + 1, akTie});
            if (AOpenTie && *AOpenTie == Last) *AOpenTie = Last + 1;
            ++Last;
        }
        if (E && Last >= AOpen) {
            char Buf[32];
            std::snprintf(Buf, sizeof Buf, "{(%d:%d}", int(E->Actual), int(E->Normal));
            std::u16string Open = U16(Buf);
            // The plain form where the default value of the tuplet number gives the same time.
            if (E->Actual == 3 && E->Normal == 2) Open = u"{(3}";
            Arcs.push_back({AOpen, Last, akTuplet, Open});
        }
        AOpen = -1;
        AWritten = 0;
    }

    static std::u16string ArticulationText(const TNote& N) {
        if (N.Articulations.empty()) return {};
        std::vector<std::string> Unique;
        for (const std::string& A : N.Articulations)
            if (std::find(Unique.begin(), Unique.end(), A) == Unique.end()) Unique.push_back(A);
        std::string T = "{";
        for (size_t K = 0; K < Unique.size(); ++K) T += (K ? "," : "") + Unique[K];
        return U16(T + "}");
    }

    int32_t AddSym(const std::u16string& AText, int32_t ALane, int32_t AMeasure, bool bNote = false,
                   int64_t AOnset = 0) {
        TSym Sym;
        Sym.Text = AText;
        Sym.bNote = bNote;
        Sym.Lane = ALane;
        Sym.Measure = AMeasure;
        Sym.Onset = AOnset;
        Syms.push_back(std::move(Sym));
        LineOf.push_back(Line);
        return int32_t(Syms.size()) - 1;
    }

    void NewLine() { ++Line; }

    // ---- Arcs ---------------------------------------------------------------------------------

    // Keeps the arcs that nest (the text matches an arc's end with the nearest open start):
    // tuplets and ties first, then slurs; a slur over exactly a kept arc's notes adds nothing.
    std::vector<TArc> NestedArcs() {
        std::vector<TArc> Sorted = Arcs;
        std::stable_sort(Sorted.begin(), Sorted.end(),
                         [](const TArc& A, const TArc& B) { return A.Kind < B.Kind; });
        std::vector<TArc> Kept;
        // Accepted intervals in a map keyed by start for crossing tests.
        std::multimap<int32_t, int32_t> ByStart;  // start -> end
        std::multimap<int32_t, int32_t> ByEnd;    // end -> start
        std::set<std::pair<int32_t, int32_t>> TupletRanges;
        for (const TArc& A : Sorted) {
            if (A.End <= A.Start) continue;
            bool bCross = false, bSame = false;
            // An accepted arc crosses A when it starts strictly inside A and ends beyond it, or
            // starts before A and ends strictly inside it.
            for (auto It = ByStart.upper_bound(A.Start); It != ByStart.end() && It->first < A.End;
                 ++It)
                if (It->second > A.End) {
                    bCross = true;
                    break;
                }
            if (!bCross)
                for (auto It = ByEnd.upper_bound(A.Start); It != ByEnd.end() && It->first < A.End;
                     ++It)
                    if (It->second < A.Start) {
                        bCross = true;
                        break;
                    }
            // A tie may share its notes with a tuplet's bracket (a tuplet of one note halved).
            auto Range = ByStart.equal_range(A.Start);
            for (auto It = Range.first; It != Range.second; ++It)
                if (It->second == A.End &&
                    !(A.Kind == akTie && TupletRanges.count({A.Start, A.End})))
                    bSame = true;
            if (bCross || bSame) {
                if (A.Kind != akSlur || bCross)
                    LeftOut(A.Kind == akSlur  ? "crossing slur"
                            : A.Kind == akTie ? "crossing tie"
                                              : "crossing tuplet");
                continue;
            }
            // A slur between two neighbouring equal notes would read as a tie.
            if (A.Kind == akSlur && Syms[size_t(A.Start)].Midi == Syms[size_t(A.End)].Midi) {
                bool bBetween = false;
                for (int32_t I = A.Start + 1; I < A.End && !bBetween; ++I)
                    bBetween = Syms[size_t(I)].bNote;
                if (!bBetween) {
                    LeftOut("same-pitch slur");
                    continue;
                }
            }
            // The nesting the text can hold: a tie's notes must stay neighbours.
            ByStart.insert({A.Start, A.End});
            ByEnd.insert({A.End, A.Start});
            if (A.Kind == akTuplet) TupletRanges.insert({A.Start, A.End});
            Kept.push_back(A);
        }
        return Kept;
    }

    // ---- The document -------------------------------------------------------------------------

    // The symbols as voice text; a temporary voice's text stays on one line (bLines false).
    std::u16string VoiceText(bool bLines = true) {
        const std::vector<TArc> Kept = NestedArcs();
        std::vector<std::vector<const TArc*>> Starts(Syms.size());
        std::vector<int32_t> Ends(Syms.size(), 0);
        for (const TArc& A : Kept) {
            Starts[size_t(A.Start)].push_back(&A);
            ++Ends[size_t(A.End)];
        }
        std::u16string T;
        int32_t CurLine = 0;
        int32_t OnLine = 0;
        for (size_t I = 0; I < Syms.size(); ++I) {
            const TSym& Sym = Syms[I];
            const bool bAfterBar = I > 0 && !Syms[I - 1].bNote && !Syms[I - 1].Text.empty() &&
                                   (Syms[I - 1].Text[0] == u'|' || Syms[I - 1].Text[0] == u':');
            if (bLines && (LineOf[I] != CurLine || (OnLine >= 16 && bAfterBar))) {
                if (!T.empty() && T.back() == u' ') T.pop_back();
                T += u"\r";
                CurLine = LineOf[I];
                OnLine = 0;
            }
            ++OnLine;
            // The longest arc first: the last mark written is the innermost.
            std::vector<const TArc*>& Open = Starts[I];
            std::stable_sort(Open.begin(), Open.end(),
                             [](const TArc* A, const TArc* B) { return A->End > B->End; });
            for (const TArc* A : Open) T += A->Open;
            T += Sym.Articulations + Sym.Grace + Sym.Text;
            T += std::u16string(size_t(Ends[I]), u')');
            T += u' ';
        }
        if (!T.empty() && T.back() == u' ') T.pop_back();
        return T;
    }

    static std::u16string LyricText(const TLyric& L) {
        std::u16string Text = L.Text;
        if (Text.empty()) return {};
        // Brackets, braces and the underscore write a lyric's parts: in the words themselves
        // they would end the verse there. Their full-width forms look the same.
        for (char16_t& C : Text)
            if (C == u'[' || C == u']' || C == u'{' || C == u'}' || C == u'_') C += 0xFEE0;
        const bool bWordLike = ABC_IsWordChar(Text.back());
        if ((L.Syllabic == "begin" || L.Syllabic == "middle") && bWordLike && Text[0] < 0x3000)
            Text += u'-';
        TrecNuo4SymbolPureLyricData D;
        D.Text = Text;
        D.TextCenteredRange = TKoRange(0, int32_t(Text.size()));
        D.TextUnderlineCountArray.assign(Text.size(), 0);
        if (L.bExtend) D.TextUnderlineCountArray.back() = 1;
        std::u16string W = D.ToABCText();
        // A written lyric must read back whole; otherwise the braced form is used.
        TrecNuo4ABCParseInfo_PureLyric Back;
        int32_t End = -1;
        if (W.empty() || !ReadPureLyric(W, TKoRange(0, int32_t(W.size())), Back, End) ||
            End != int32_t(W.size()) - 1)
            W = D.ToABCText_Braced();
        return W;
    }

    // The verses of every lane, or of lane AOnly alone as a temporary voice writes them: a
    // verse a line (escaped line breaks between them), its words on one line.
    std::u16string WordsText(int32_t AOnly = -1) {
        const bool bBranch = AOnly >= 0;
        // Every note and rest of the text in order: what the lyric skips count.
        std::u16string T;
        std::vector<int32_t> NoteOrdinal(Syms.size(), -1);
        int32_t Count = 0;
        for (size_t I = 0; I < Syms.size(); ++I)
            if (Syms[I].bNote) NoteOrdinal[I] = Count++;
        for (int32_t L = 0; L < int32_t(Lanes.size()); ++L) {
            if (bBranch && L != AOnly) continue;
            int32_t MaxVerse = 0;
            for (const TSym& Sym : Syms)
                if (Sym.Lane == L && Sym.Event && !Sym.Event->bRest)
                    for (const TLyric& Ly : Sym.Event->Notes.front()->Lyrics)
                        MaxVerse = std::max(MaxVerse, Ly.Verse);
            for (int32_t V = 1; V <= std::min(MaxVerse, 9); ++V) {
                std::u16string Verse;
                int32_t Prev = -1, PrevLine = -1, Words = 0;
                for (size_t I = 0; I < Syms.size(); ++I) {
                    const TSym& Sym = Syms[I];
                    if (Sym.Lane != L || !Sym.Event || Sym.Event->bRest) continue;
                    const TLyric* Ly = nullptr;
                    for (const TLyric& X : Sym.Event->Notes.front()->Lyrics)
                        if (X.Verse == V) Ly = &X;
                    if (!Ly) continue;
                    const std::u16string W = LyricText(*Ly);
                    if (W.empty()) continue;
                    if (Prev < 0) {
                        Verse += U16("W" + std::to_string(V) + "@@" + std::to_string(I + 1) + ":");
                    } else {
                        const int32_t Skip = NoteOrdinal[I] - NoteOrdinal[size_t(Prev)] - 1;
                        Verse += std::u16string(size_t(std::max(0, Skip)), u'/');
                        Verse +=
                            !bBranch && (LineOf[I] != PrevLine || Words % 16 == 0) ? u"\r" : u" ";
                    }
                    if (Prev < 0) Verse += bBranch ? u" " : u"\r";
                    Verse += W;
                    Prev = int32_t(I);
                    PrevLine = LineOf[I];
                    ++Words;
                }
                if (!Verse.empty()) T += (bBranch && !T.empty() ? u"\\n" : u"") + Verse;
                if (!Verse.empty() && !bBranch) T += u"\r";
            }
            if (MaxVerse > 9) LeftOut("extra lyric verse", MaxVerse - 9);
        }
        return T;
    }

    // The first note or rest of lane L at or after AOnset in measure M (else its last one).
    int32_t OwnerOf(int32_t L, int32_t M, int64_t AOnset) {
        if (NotesOf.empty()) {
            NotesOf.resize(Lanes.size() * size_t(MeasureCount));
            for (size_t I = 0; I < Syms.size(); ++I)
                if (Syms[I].bNote && Syms[I].Measure >= 0 && Syms[I].Measure < MeasureCount)
                    NotesOf[size_t(Syms[I].Lane) * size_t(MeasureCount) + size_t(Syms[I].Measure)]
                        .push_back(int32_t(I));
        }
        if (M < 0 || M >= MeasureCount) return -1;
        const std::vector<int32_t>& In = NotesOf[size_t(L) * size_t(MeasureCount) + size_t(M)];
        for (int32_t I : In)
            if (Syms[size_t(I)].Onset >= AOnset) return I;
        return In.empty() ? -1 : In.back();
    }

    // Words shown as they are: braces would open a text's elements, so their full-width forms
    // stand in for them.
    static std::u16string Literal(std::u16string AText) {
        for (char16_t& C : AText)
            if (C == u'{' || C == u'}') C += 0xFEE0;
        return AText;
    }

    // A text value of an attachment line: its commas would split the line's values, and a "//"
    // would begin a comment that ends the line.
    static std::u16string WordsValue(std::u16string AText) {
        for (char16_t& C : AText)
            if (C == u',') C = u'\uff0c';
        return ABC_GuardText(ABC_EscapeText(Literal(AText), false), tgEndWhite);
    }

    std::u16string AttachmentsText() {
        std::u16string T;
        auto Loc = [](int32_t I) { return U16("@@" + std::to_string(I + 1)); };
        // Which direction goes on which symbol, first: marks and words at one symbol are stacked.
        std::vector<std::pair<int32_t, const TDirection*>> On;
        for (int32_t L = 0; L < int32_t(Lanes.size()); ++L) {
            const TLane& Lane = Lanes[size_t(L)];
            // Directions belong to the first lane of their staff.
            bool bFirstOfStaff = true;
            for (int32_t K = 0; K < L; ++K)
                if (Lanes[size_t(K)].Part == Lane.Part && Lanes[size_t(K)].Staff == Lane.Staff)
                    bFirstOfStaff = false;
            if (!bFirstOfStaff) continue;
            const TPart& Part = S.Parts[size_t(Lane.Part)];
            for (int32_t M = 0; M < int32_t(Part.Measures.size()); ++M) {
                for (const TDirection& D : Part.Measures[size_t(M)].Directions) {
                    if (D.Staff != Lane.Staff && !(D.Kind == dkJump)) continue;
                    if (D.Kind == dkJump && L != 0) continue;
                    if (D.Kind == dkTempo) continue;
                    const int32_t Owner = OwnerOf(L, M, D.Onset);
                    if (Owner >= 0) On.push_back({Owner, &D});
                }
            }
        }
        // In the order of the music: a file may give a measure's directions in any order.
        std::stable_sort(On.begin(), On.end(),
                         [](const auto& A, const auto& B) { return A.first < B.first; });
        std::map<int32_t, int32_t> MarksAt, WordsAt;
        for (const auto& [Owner, D] : On)
            if (D->Kind == dkDynamic || D->Kind == dkJump) ++MarksAt[Owner];
        char Offset[32];
        for (const auto& [Owner, D] : On) {
            // Marks and words above the notes take their room upwards ("[U]"): in a system the
            // line above is another part, which they would otherwise cover. Words stand above
            // the marks of their note and above one another, rather than on top of them.
            if (D->Kind == dkDynamic || D->Kind == dkJump) {
                T += u"Often" + Loc(Owner) + u"(0.00,-2.50) = " + U16(D->Name) + u", {}, [U]\r";
            } else if (D->Kind == dkWords) {
                const int32_t Level = WordsAt[Owner]++ + (MarksAt.count(Owner) ? 1 : 0);
                std::snprintf(Offset, sizeof Offset, "(0.00,%.2f)", -3.0 - 1.4 * Level);
                T += u"Text" + Loc(Owner) + U16(Offset) + u" = AttachText1, " +
                     WordsValue(D->Text) + u", {}, [U], $ff000000\r";
            } else if (D->Kind == dkWedge && (D->Name == "crescendo" || D->Name == "diminuendo")) {
                T += u"Dynamic" + Loc(Owner) + u"(0.00,2.00) = 15.00, " +
                     (D->Name == "diminuendo" ? u"True" : u"False") + u", False, True\r";
            }
        }
        return T;
    }

    std::u16string Document() {
        TrecNuo4SectionTitleBuffer Title;
        auto Clean = [](std::u16string S) {
            for (char16_t& C : S)
                if (C == u'\r' || C == u'\n') C = u' ';
            return Literal(S);
        };
        Title.SetText(tbitTitle, Clean(S.Title));
        Title.SetText(tbitSubTitle, Clean(S.SubTitle));
        std::u16string KM;
        if (!Keys.empty()) KM = u"{" + Keys[0].Text() + u"}";
        if (!Meters.empty() && Meters[0].second >= 1 && Meters[0].second <= 9 &&
            Meters[0].first <= 99)
            KM += U16("{" + std::to_string(Meters[0].first) + "/" +
                      std::to_string(Meters[0].second) + "}");
        Title.SetText(tbitKeyAndMeters, KM);
        std::u16string Composer = Clean(S.Composer), Lyricist = Clean(S.Lyricist);
        std::u16string By;
        // Names in Chinese characters are spread to one width under each other; names in
        // letters would be pulled apart letter by letter, so they stand right-aligned as lines.
        auto Spreads = [](const std::u16string& AName) {
            return std::all_of(AName.begin(), AName.end(), [](char16_t C) {
                return C >= 0x2E80 || C == u' ' || C == u'\u00b7';
            });
        };
        if (!Composer.empty() && !Lyricist.empty()) {
            // A comma in a name would split the braces into more names.
            for (std::u16string* N : {&Composer, &Lyricist})
                std::replace(N->begin(), N->end(), u',', u'\uff0c');
            By = Spreads(Composer) && Spreads(Lyricist)
                     ? u"{" + Lyricist + u"," + Composer + u"}"
                     : u"{" + Lyricist + u" \u8bcd\\n" + Composer + u" \u66f2}";
        } else if (!Composer.empty())
            By = Composer + u" \u66f2";
        else if (!Lyricist.empty())
            By = Lyricist + u" \u8bcd";
        Title.SetText(tbitWordsByAndMusicBy, By);
        // A tempo only played, at the speed a score without one plays anyway, shows nothing.
        if (const TMeasure* Mx = FirstPartMeasure(0))
            for (const TDirection& D : Mx->Directions)
                if (D.Kind == dkTempo) {
                    if (!D.bSoundOnly || std::lround(D.Tempo) != 120)
                        Title.SetText(tbitExpression,
                                      U16("{J=" + std::to_string(std::lround(D.Tempo)) + "}"));
                    break;
                }
        const std::u16string Voice = VoiceText();
        std::u16string T =
            u"// ************** NUO-ABC File Ver 1.0 (for Nuoscore4.95g) **************\r"
            u"\r.Options\r\r.Fonts\r\r";
        T += Title.ToABCText(true);
        T += u"\r.Voice\r" + Voice + u"\r\r.Words\r" + WordsText() + u"\r.Attachments\r" +
             AttachmentsText() + BranchesText() + BracesText() + u"\r.Page\r";
        return T;
    }

    // One brace per system of parts, on its first symbol; the length spans the parts' lines.
    std::u16string BracesText() const {
        if (Lanes.size() < 2) return {};
        std::u16string T;
        char Buf[96];
        const double Length = 6.2 * double(Lanes.size() - 1) + 6.1;
        for (size_t I = 0; I < Syms.size(); ++I)
            if (Syms[I].Lane == 0 && (I == 0 || Syms[I - 1].Text.rfind(u"$", 0) == 0) &&
                !Syms[I].Text.empty() && Syms[I].Text[0] == u'"') {
                std::snprintf(Buf, sizeof Buf,
                              "Brace@@%d(-1.50,-1.00) = HuaKuoHao, Left, %.1f, []\r", int(I + 1),
                              Length);
                T += U16(Buf);
            }
        return T;
    }

    const TScore& S;
    TrecNuo4MusicXmlImport& Out;
    int32_t MeasureCount = 0;
    std::vector<TKey> Keys;
    std::vector<std::pair<int32_t, int32_t>> Meters;
    std::vector<int64_t> Lengths;
    std::vector<TLane> Lanes;
    std::vector<TSym> Syms;
    std::vector<int32_t> LineOf;
    int32_t Line = 0;
    std::vector<TArc> Arcs;
    std::vector<std::vector<int32_t>> NotesOf;          // note symbols by lane and measure
    std::vector<std::pair<int32_t, bool>> TupletDepth;  // by lane: brackets open, nesting counted
    std::vector<TBranch> Branches;
    double TempoShown = 0, TempoCarried = 0;  // quarters a minute, 0 before any is given
};

bool LooksLikeZip(const std::string& ABytes) {
    return ABytes.rfind("PK\x03\x04", 0) == 0;
}

// The room a temporary voice keeps above the melody's ink: a little more than marks keep from
// one another, since its own lyrics stand right over the melody's notes and slurs.
constexpr double BranchClearance = 1.0;  // mm

// Each temporary voice raised, on the laid-out score, until its ink (notes, slurs and its own
// lyrics) clears the ink of its line that stays where it is: the notes, slurs, articulations
// and voltas of the melody. The estimate of the writer knows neither the height of the
// melody's marks nor that of the voice's lyrics. The marks of the attachments section give way
// to the voice by themselves.
void FitBranches(std::u16string& AText) {
    std::vector<size_t> Items;  // the position of each item's "(" in the text
    for (size_t At = AText.find(u"\rBranch@@"); At != std::u16string::npos;
         At = AText.find(u"\rBranch@@", At + 1)) {
        const size_t Open = AText.find(u'(', At);
        if (Open != std::u16string::npos) Items.push_back(Open);
    }
    if (Items.empty()) return;
    Nuo4Render_Init();
    TNuo4ABCBuffer ABC(AText);
    TNuo4SimpleBuffer B(&ABC);
    std::vector<int32_t> Branches;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
        if (B.Attach_IsAttachBranch(A)) Branches.push_back(A);
    // Made in the order of the section: the n-th item is the n-th symbol.
    if (Branches.size() != Items.size()) return;
    const auto Touch = [](const TGPRectF& X, const TGPRectF& Y) {
        return X.left() < Y.right() + BranchClearance && Y.left() < X.right() + BranchClearance &&
               X.top() < Y.bottom() + BranchClearance && Y.top() < X.bottom() + BranchClearance;
    };
    // The ink that stays, gathered in one walk for the lines that carry a voice.
    std::vector<int32_t> LineOf(Branches.size());
    std::map<int32_t, std::vector<TGPRectF>> Fixed;
    for (size_t K = 0; K < Branches.size(); ++K) {
        LineOf[K] = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, B.Attach_GetBasicIndex(Branches[K]));
        if (LineOf[K] < 0 || Fixed.count(LineOf[K])) continue;
        std::vector<TGPRectF>& Ink = Fixed[LineOf[K]];
        const TKoRange R = B.LineInfoArray[size_t(LineOf[K])].BasicIndexRange;
        for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I)
            Ink.push_back(B.Basic_GetSymbol(I)->BlackBoxWithPos());
    }
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        if (IsAttachments(B.Attach_GetSymbolType(A))) continue;
        const int32_t L = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, B.Attach_GetBasicIndex(A));
        if (const auto It = Fixed.find(L); It != Fixed.end())
            It->second.push_back(B.Attach_GetSymbol(A)->BlackBoxWithPos());
    }
    std::u16string Out;
    size_t From = 0;
    for (size_t K = 0; K < Items.size(); ++K) {
        const TNuo4Symbol* S = B.Attach_GetSymbol(Branches[K]);
        if (LineOf[K] < 0) continue;
        std::vector<TGPRectF> Own;
        for (int E = 0; E < S->ElementsCount(); ++E)
            if (const TGPRectF Ink = S->ReadElement(E)->GetBlackBox().translated(S->Pos());
                !RectIsEmpty(Ink))
                Own.push_back(Ink);
        // Raised as one piece by the largest overlap, until nothing touches.
        double Raise = 0;
        for (int Round = 0; Round < 32; ++Round) {
            double Step = 0;
            for (const TGPRectF& O : Own)
                for (const TGPRectF& F : Fixed[LineOf[K]])
                    if (!RectIsEmpty(F) && Touch(O.translated(0, -Raise), F))
                        Step = std::max(Step, O.bottom() - Raise + BranchClearance - F.top());
            if (Step <= 1e-6) break;
            Raise += Step;
        }
        if (Raise <= 0) continue;
        // "(X,Y)": Y written anew, rounded up to the hundredth the text keeps.
        const size_t Open = Items[K], Comma = AText.find(u',', Open),
                     Close = AText.find(u')', Open);
        if (Comma == std::u16string::npos || Close == std::u16string::npos || Comma > Close)
            continue;
        std::string Written;
        for (size_t C = Comma + 1; C < Close; ++C) Written += char(AText[C]);
        const double Y = std::atof(Written.c_str()) - std::ceil(Raise * 100) / 100;
        char Buf[32];
        std::snprintf(Buf, sizeof Buf, "%.2f", Y);
        Out += AText.substr(From, Comma + 1 - From) + U16(Buf);
        From = Close;
    }
    AText = Out + AText.substr(From);
}

// The first line of each brace's system: braces are written on the first symbol of their
// system ("Brace@@N"), one a line.
std::vector<int32_t> BraceFirstLines(const std::u16string& AText, const TNuo4SimpleBuffer& B) {
    std::vector<int32_t> R;
    for (size_t At = AText.find(u"\rBrace@@"); At != std::u16string::npos;
         At = AText.find(u"\rBrace@@", At + 1)) {
        int32_t Owner = 0;
        for (size_t K = At + 8; K < AText.size() && AText[K] >= u'0' && AText[K] <= u'9'; ++K)
            Owner = std::min(Owner * 10 + (AText[K] - u'0'), 1 << 24);
        --Owner;
        int32_t First = -1;
        for (int32_t L = 0; L < int32_t(B.LineInfoArray.size()) && First < 0; ++L)
            if (B.LineInfoArray[size_t(L)].BasicIndexRange.Contains(Owner)) First = L;
        R.push_back(First);
    }
    return R;
}

int32_t PageOfLine(const TNuo4SimpleBuffer& B, int32_t ALine) {
    for (int32_t P = 0; P < int32_t(B.PageInfoArray.size()); ++P)
        if (B.PageInfoArray[size_t(P)].LineIndexRange.Contains(ALine)) return P;
    return -1;
}

// The parts of a system sound together: where a system would start at the foot of one page
// and end on the next, the return before it becomes a page break. False, the text unchanged,
// when no system divides or the return's text is not where the layout says.
bool BreakBeforeDividedSystem(std::u16string& AText, const TNuo4SimpleBuffer& B,
                              const std::vector<int32_t>& AFirsts, int32_t AParts) {
    for (const int32_t First : AFirsts) {
        const int32_t Last = First + AParts - 1, Page = PageOfLine(B, First);
        if (First < 1 || Last >= int32_t(B.LineInfoArray.size()) || PageOfLine(B, Last) == Page ||
            B.PageInfoArray[size_t(Page)].LineIndexRange.StartIndex == First)
            continue;
        const TrecNuo4LineInfoItem& Before = B.LineInfoArray[size_t(First - 1)];
        const int32_t Para = B.GetParagraphIndex_FromBasicIndex(Before.BasicIndexRange.EndIndex());
        if (!Before.bWithReturn || Para < 0) continue;
        const TKoRange Return =
            GetABCTextRangeFromBasicIndex(B, Before.BasicIndexRange.EndIndex(), false);
        if (!Return.IsNonEmpty() || size_t(Return.EndIndex()) >= AText.size() ||
            AText[size_t(Return.StartIndex)] != u'$')
            return false;
        TrecNuo4SymbolReturnPrivateOptions Options = B.ParagraphInfoArray[size_t(Para)].Options;
        Options.bPageBreak = true;
        AText.replace(size_t(Return.StartIndex), size_t(Return.Length), u"$" + Options.ToABCText());
        return true;
    }
    return false;
}

// Each system on one page, then each brace as long as its system's lines, measured on the
// laid-out score: the lines it reaches decide which parts sound together. Each page break moves
// the pages after it, so the score is laid out again after each; a long score stops breaking
// after a number of them, and its braces keep their estimate where a system still divides.
void FitBraces(std::u16string& AText, int32_t AParts) {
    Nuo4Render_Init();
    constexpr int MaxBreaks = 64;
    for (int Breaks = 0;; ++Breaks) {
        TNuo4ABCBuffer ABC(AText);
        TNuo4SimpleBuffer B(&ABC);
        const std::vector<int32_t> Firsts = BraceFirstLines(AText, B);
        if (Breaks < MaxBreaks && BreakBeforeDividedSystem(AText, B, Firsts, AParts)) continue;
        const double H = Nuo4DocOptions().GetNormalStyleDigitSize().Height;
        std::u16string Out;
        size_t From = 0, Brace = 0;
        for (size_t At = AText.find(u"\rBrace@@"); At != std::u16string::npos;
             At = AText.find(u"\rBrace@@", At + 1), ++Brace) {
            const size_t Num = At + 8, Eol = AText.find(u'\r', Num);
            if (Eol == std::u16string::npos) continue;
            const size_t Comma = AText.rfind(u", ", AText.rfind(u", ", Eol) - 1);
            if (Comma == std::u16string::npos || Comma < Num) continue;
            const int32_t First = Brace < Firsts.size() ? Firsts[Brace] : -1;
            const int32_t Last = First + AParts - 1;
            if (First < 0 || Last >= int32_t(B.LineInfoArray.size())) continue;
            // Lines on two pages have no length between them.
            if (PageOfLine(B, First) != PageOfLine(B, Last)) continue;
            char Buf[32];
            std::snprintf(Buf, sizeof Buf, ", %.1f, []",
                          B.LineInfoArray[size_t(Last)].BaselineY -
                              B.LineInfoArray[size_t(First)].BaselineY + H);
            Out += AText.substr(From, Comma - From) + U16(Buf);
            From = Eol;
        }
        AText = Out + AText.substr(From);
        return;
    }
}

}  // namespace

bool Nuo4MusicXml_Read(const std::string& ABytes, TrecNuo4MusicXmlImport& AResult,
                       bool bFitToLayout) {
    AResult = TrecNuo4MusicXmlImport();
    std::string Xml;
    const std::string* Doc = &ABytes;
    if (LooksLikeZip(ABytes)) {
        if (!UnzipRootFile(ABytes, Xml, AResult.Error)) return false;
        Doc = &Xml;
    }
    TScore Score;
    if (!ParseScore(*Doc, Score, AResult.Error)) return false;
    TWriter(Score, AResult).Run();
    // Fonts, and so a layout, need a GUI application; without one the temporary voices and the
    // braces keep their estimate. The voices first: raising one makes its line taller.
    if (bFitToLayout && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        FitBranches(AResult.Text);
        if (AResult.Parts > 1) FitBraces(AResult.Text, AResult.Parts);
    }
    for (const TPart& P : Score.Parts)
        for (const TMeasure& M : P.Measures)
            for (const TNote& N : M.Notes)
                if (!N.bRest && !N.bChord) ++AResult.Notes;
    return true;
}

bool Nuo4MusicXml_ReadFile(const std::string& APath, TrecNuo4MusicXmlImport& AResult) {
    AResult = TrecNuo4MusicXmlImport();
    std::ifstream F(APath, std::ios::binary);
    if (!F) {
        AResult.Error = "cannot open " + APath;
        return false;
    }
    std::ostringstream Buf;
    Buf << F.rdbuf();
    if (F.bad()) {
        AResult.Error = "cannot read " + APath;
        return false;
    }
    return Nuo4MusicXml_Read(Buf.str(), AResult);
}

std::string Nuo4MusicXml_Summary(const TrecNuo4MusicXmlImport& AResult) {
    std::string S;
    for (const auto& [Name, N] : AResult.LeftOut) {
        if (!S.empty()) S += ", ";
        S += std::to_string(N) + " " + Name +
             (N == 1                                ? ""
              : !Name.empty() && Name.back() == 's' ? "es"
                                                    : "s");
    }
    return S.empty() ? S : S + " left out";
}

bool Nuo4MusicXml_IsFileName(const std::string& APath) {
    std::string L = APath;
    for (char& C : L) C = char(std::tolower(static_cast<unsigned char>(C)));
    auto Ends = [&](const char* E) {
        const std::string X(E);
        return L.size() >= X.size() && L.compare(L.size() - X.size(), X.size(), X) == 0;
    };
    return Ends(".musicxml") || Ends(".xml") || Ends(".mxl");
}

}  // namespace nuo4
