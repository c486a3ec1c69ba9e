#include "playback/melody_build.h"

#include "playback/melody_dynamics.h"

#include <algorithm>
#include <cmath>

#include "format/pitches.h"
#include "format/symbol_text.h"
#include "layout/layout_system.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"
#include "render/symbol_basic.h"

namespace nuo4 {

namespace {

// A fermata holds its note twice as long, but not past this (unless it is longer already).
constexpr double FermataCap_s = 2.0;
// A grace note never lasts longer than this, so that slow tempi do not spell it out.
constexpr double GraceCap_s = 0.1;
constexpr double TrillNote_s = 1.0 / 16;
constexpr int32_t DrumChannel = 9;
constexpr int32_t DrumNote = 65;

// The notes last struck in one part: a tie from their symbol to the next note of the part
// prolongs them instead of striking that note again.
struct THeld {
    int32_t From = -1;  // basic index of the symbol they belong to, -1 when none
    int32_t Channel = 0;
    std::vector<uint8_t> Notes;
    double Start = 0;
    double Duration = 0;
    int32_t Velocity = Nuo4DefaultVelocity;
    bool bTieable = true;  // a staccato note is cut short and cannot be prolonged
};

class TMelodyWalk {
  public:
    TMelodyWalk(const TNuo4SimpleBuffer& ABuffer, TNuo4Melody& AMelody, int32_t AInitKey,
                double ATempo, const TrecNuo4NoteExpression& AExpression)
        : B(ABuffer), M(AMelody), SoundingKey(Fold12(AInitKey)), Tempo(ATempo), X(AExpression) {
        for (const TrecNuo4ArcInfoItem& A : B.ArcInfoArray)
            if (!A.WithTuplet() && A.BasicIndexRange.Length > 1)
                Arcs.push_back({A.BasicIndexRange.StartIndex, A.BasicIndexRange.EndIndex()});
        std::sort(Arcs.begin(), Arcs.end());
    }

    // Walks ARange on APart from AT; returns the end time. Meters come only from the lead
    // part so that every part does not write them again.
    double Walk(TKoRange ARange, int32_t APart, double AT, bool bLeadPart) {
        THeld& H = HeldOf(APart);
        const int32_t Channel = TNuo4Melody::GetMidiChannelFromPartIndex(APart);
        double T = AT;
        for (int32_t I = ARange.StartIndex; I <= ARange.EndIndex(); ++I) {
            const TNuo4Symbol* S = B.Basic_GetSymbol(I);
            if (!S) continue;
            switch (S->GetSymbolType()) {
                case sbstMeter:
                    if (bLeadPart)
                        M.AddTact(T, static_cast<const TNuo4SymbolMeter*>(S)->Rec().Meter.ToTact());
                    break;
                case sbstText:
                    for (const TRecNuo4TextElement& E :
                         static_cast<const TNuo4SymbolText*>(S)->Rec().GetElementArray())
                        if (E.aType == stetTempo && E.GetTempo_BPM() > 0) {
                            M.AddTempo(T, E.GetTempo_BPM());
                            Tempo = E.GetTempo_BPM();
                        }
                    break;
                case sbstNote: {
                    const auto& N = *static_cast<const TNuo4SymbolNote*>(S);
                    // A key drawn in the score sounds from its first note, with its signature.
                    if (bLeadPart && !N.IsRest() && !N.IsDrum() &&
                        !N.BasicInfo().MidiNotes.empty() &&
                        Fold12(N.BasicInfo().Key) != SoundingKey) {
                        SoundingKey = Fold12(N.BasicInfo().Key);
                        M.AddTranspose(T, SoundingKey);
                    }
                    T = Note(I, N, H, Channel, T);
                    break;
                }
                default:
                    break;
            }
        }
        return T;
    }

    void FlushAll() {
        for (THeld& H : Held) Flush(H);
    }

  private:
    THeld& HeldOf(int32_t APart) {
        if (APart >= int32_t(Held.size())) Held.resize(size_t(APart) + 1);
        return Held[size_t(APart)];
    }
    bool ArcBetween(int32_t AFrom, int32_t ATo) const {
        return std::binary_search(Arcs.begin(), Arcs.end(), std::pair{AFrom, ATo});
    }
    void Flush(THeld& H) {
        if (H.From >= 0) M.AddNotes(H.Start, H.Duration, H.Channel, H.Notes, H.Velocity, H.From);
        H = THeld();
    }

    double Note(int32_t I, const TNuo4SymbolNote& N, THeld& H, int32_t APartChannel, double T) {
        double D = std::max(0.0, double(N.BasicInfo().DV.DV));
        // Quarter notes per second at the tempo in force.
        const double QuartersPerSecond = (Tempo > 0 ? Tempo : 120.0) / 60.0;
        if (size_t(I) < X.Fermata.size() && X.Fermata[size_t(I)])
            D = std::max(D, std::min(2 * D, FermataCap_s * QuartersPerSecond));
        const int32_t Velocity =
            size_t(I) < X.Velocity.size() ? X.Velocity[size_t(I)] : Nuo4DefaultVelocity;
        const bool bDrum = N.IsDrum();
        const TNuo4MidiNoteList& Midi = N.BasicInfo().MidiNotes;
        // A tie: the same pitches, an arc from the held symbol, and nothing struck between.
        if (H.From >= 0 && H.bTieable && !N.IsRest() && ArcBetween(H.From, I)) {
            const TNuo4SymbolNote* Prev = B.Basic_GetSymbolNote(H.From);
            const bool bSame =
                Prev && (bDrum ? Prev->IsDrum() && N.PitchesIsSame(*Prev)
                               : !Prev->IsDrum() && Prev->BasicInfo().MidiNotes == Midi);
            if (bSame && !N.WithGrace()) {
                H.Duration += D;
                H.From = I;  // a chain goes on from here
                return T + D;
            }
        }
        Flush(H);
        if (N.IsRest()) return T + D;
        const int32_t Channel = bDrum ? DrumChannel : APartChannel;
        if (Channel < 0 || (!bDrum && Midi.empty())) return T + D;

        double At = T, E = D;
        const auto& Grace = N.GetGracePitches();
        if (!bDrum && !Grace.empty() && D > 0) {
            const double Count = double(Grace.size());
            const double Ratio = Count * 0.25 / D;
            // Grace notes never vanish: too many for the note share half of it.
            const double G = std::min(Ratio <= 0.5   ? 0.25
                                      : Ratio <= 1.0 ? 0.125
                                                     : D * 0.5 / Count,
                                      GraceCap_s * QuartersPerSecond);
            for (TNuo4MidiNote G_Note : Pitches_ToMidiNotes(Grace, N.BasicInfo().Key)) {
                if (G_Note > 0 && G_Note < 127) M.AddNote(At, G, Channel, G_Note, Velocity, I);
                At += G;
            }
            E = D - Count * G;
        }
        H.From = I;
        H.Channel = Channel;
        H.Notes =
            bDrum ? std::vector<uint8_t>{DrumNote} : std::vector<uint8_t>(Midi.begin(), Midi.end());
        H.Start = At;
        H.Duration = E;
        H.Velocity = Velocity;
        H.bTieable = true;
        if (!bDrum) Articulate(N, H, I);
        return T + D;
    }

    // Staccato sounds half the note; a mordent plays the note, its neighbour and the note; a
    // trill alternates the note with the next degree of the key, ending on the note.
    void Articulate(const TNuo4SymbolNote& N, THeld& H, int32_t I) {
        if (size_t(I) < X.Trill.size() && X.Trill[size_t(I)] && H.Notes.size() == 1) {
            Trill(N, H, I);
            return;
        }
        for (const TrecNuo4ArticulationInfoItem& A : N.ABCAttachmentsInfo.Get().Articulations) {
            if (A.Articulation == mfsaDunYin || A.Articulation == mfsaDunYin2) {
                H.Duration /= 2;
                H.bTieable = false;
                return;
            }
            if ((A.Articulation == mfsaBoYin || A.Articulation == mfsaBoYin2) &&
                H.Notes.size() == 1) {
                const double E = H.Duration;
                const double U = E > 1.01 ? 0.25 : E >= 0.5 ? 0.125 : E * 0.25;
                const TNuo4Digit Dg = N.GetDigit();
                int32_t Step;
                if (A.Articulation == mfsaBoYin)
                    Step = (Dg == Digit3 || Dg == Digit7) ? 1 : 2;
                else  // the lower mordent takes the step below
                    Step = (Dg == Digit1 || Dg == Digit4) ? -1 : -2;
                const int32_t Note = H.Notes.front();
                M.AddNote(H.Start, U, H.Channel, Note, H.Velocity, I);
                M.AddNote(H.Start + U, U, H.Channel, std::clamp(Note + Step, 0, 127), H.Velocity,
                          I);
                H.Start += 2 * U;
                H.Duration = E - 2 * U;
                return;
            }
        }
    }

    void Trill(const TNuo4SymbolNote& N, THeld& H, int32_t I) {
        const TrecNuo4Pitch P = N.GetMainNotePitch();
        if (!P.IsNormalDegree() || H.Duration <= 0) return;
        TrecNuo4Pitch Up;
        const bool bWrap = P.Digit == Digit7;
        Up.Initialize_ToNormalPitch(bWrap ? 1 : int32_t(P.Digit) + 1, P.Octave + (bWrap ? 1 : 0),
                                    0);
        TNuo4Pitches Ps, Us;
        Ps.push_back(P);
        Us.push_back(Up);
        const std::vector<TNuo4MidiNote> Main = Pitches_ToMidiNotes(Ps, N.BasicInfo().Key);
        const std::vector<TNuo4MidiNote> Next = Pitches_ToMidiNotes(Us, N.BasicInfo().Key);
        if (Main.empty() || Next.empty() || Next[0] <= Main[0]) return;
        const int32_t Note = H.Notes.front();
        const int32_t Upper = std::clamp(Note + int32_t(Next[0]) - int32_t(Main[0]), 0, 127);
        // Thirty-seconds, but at least 16 notes a second; the last note takes what is left.
        const double U = std::min(0.125, TrillNote_s * (Tempo > 0 ? Tempo : 120.0) / 60.0);
        int32_t Count = std::max(1, int32_t(std::floor(H.Duration / U + 1e-9)));
        if (Count % 2 == 0) --Count;  // so that it ends on the note
        for (int32_t K = 0; K + 1 < Count; ++K)
            M.AddNote(H.Start + K * U, U, H.Channel, K % 2 ? Upper : Note, H.Velocity, I);
        H.Start += (Count - 1) * U;
        H.Duration -= (Count - 1) * U;
        H.bTieable = false;
    }

    static int32_t Fold12(int32_t AKey) { return ((AKey % 12) + 12) % 12; }

    const TNuo4SimpleBuffer& B;
    TNuo4Melody& M;
    int32_t SoundingKey;
    double Tempo;  // quarter notes per minute in force
    const TrecNuo4NoteExpression& X;
    std::vector<std::pair<int32_t, int32_t>> Arcs;
    std::vector<THeld> Held;
};

int32_t FirstNoteAtOrAfter(const TNuo4SimpleBuffer& B, int32_t AFrom, int32_t ALast) {
    for (int32_t I = std::max(0, AFrom); I <= ALast; ++I)
        if (B.Basic_IsNote(I)) return I;
    return -1;
}

// Where the first note of a range sounds: an incomplete first measure (an upbeat) ends on its
// bar line, and a range that starts inside a measure keeps the note's place in it.
double StartOffset(const TNuo4SimpleBuffer& B, int32_t ARangeStart, int32_t AFirstNote) {
    const int32_t MI = B.GetMeasureIndex_FromBasicIndex(AFirstNote);
    if (!B.CheckMeasureIndex(MI)) return 0;
    const TrecNuo4MeasureInfoItem& Measure = B.MeasureInfoArray[size_t(MI)];
    const double L = Measure.Meter.GetFullDV();
    if (L <= 0) return 0;
    double Before = 0;
    for (int32_t I = Measure.BasicIndexRange.StartIndex; I < ARangeStart; ++I)
        if (const TNuo4Symbol* S = B.Basic_GetSymbol(I)) Before += S->BasicInfo().DV.DV;
    const double Offset = (L - Measure.DVSum) + Before;
    return Offset > 0.01 ? Offset : 0;
}

TTact MeterAt(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    const int32_t MI = B.GetMeasureIndex_FromBasicIndex(AIndex);
    if (B.CheckMeasureIndex(MI)) return B.MeasureInfoArray[size_t(MI)].Meter.ToTact();
    return B.GetInitMeter().ToTact();
}

// The system line holding a basic index, -1 when none.
int32_t SystemLineOf(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    for (int32_t S = 0; S < int32_t(B.SystemLineInfoArray.size()); ++S) {
        const TKoRange Lines = B.SystemLineInfoArray[size_t(S)].LineIndexRange;
        for (int32_t L = Lines.StartIndex; Lines.IsNonEmpty() && L <= Lines.EndIndex(); ++L)
            if (L < int32_t(B.LineInfoArray.size()) &&
                B.LineInfoArray[size_t(L)].BasicIndexRange.Contains(AIndex))
                return S;
    }
    return -1;
}

// A range that starts or ends inside a braced system line takes the whole system line: its
// parts sound together.
TKoRange WholeSystemLines(const TNuo4SimpleBuffer& B, TKoRange ARange) {
    int32_t Lo = ARange.StartIndex, Hi = ARange.EndIndex();
    auto Span = [&](int32_t AIndex, bool bStart) {
        const int32_t S = SystemLineOf(B, AIndex);
        if (S < 0 || B.SystemLineInfoArray[size_t(S)].AttachIndex_Brace < 0) return AIndex;
        const TKoRange Lines = B.SystemLineInfoArray[size_t(S)].LineIndexRange;
        return bStart ? B.LineInfoArray[size_t(Lines.StartIndex)].BasicIndexRange.StartIndex
                      : B.LineInfoArray[size_t(Lines.EndIndex())].BasicIndexRange.EndIndex();
    };
    Lo = Span(Lo, true);
    Hi = Span(Hi, false);
    return TKoRange::FromStartEnd(Lo, Hi);
}

}  // namespace

TKoRange Melody_SelectionRange(const TNuo4SimpleBuffer& B) {
    const TrecNuo4Selection& Sel = B.InternalStatus.Selection;
    if (Sel.IsEmpty()) return TKoRange::Invalid();
    const int32_t A = Sel.CaretPos_Start.GetRightPos(), E = Sel.CaretPos_End.GetRightPos();
    const int32_t Lo = std::clamp(std::min(A, E), 0, B.Basic_GetCount());
    const int32_t Hi = std::clamp(std::max(A, E), 0, B.Basic_GetCount());
    if (Hi <= Lo) return TKoRange::Invalid();
    return TKoRange::FromStartEnd(Lo, Hi - 1);
}

bool Melody_MakeBuffer(const TNuo4SimpleBuffer& B, const TrecNuo4Melody_PlayInfo& APlayInfo,
                       TNuo4Melody& AMelody, double ASpeedRatio) {
    AMelody.MidiBuffer().Clear();
    const int32_t Last = B.Basic_GetLast();
    if (Last < 0) return false;
    TKoRange Range = TKoRange::FromStartEnd(0, Last);
    if (APlayInfo.PlayRange == mprFromCaret) {
        const int32_t C = std::clamp(B.InternalStatus.Selection.CaretPos_End.GetEditPos(), 0, Last);
        Range = TKoRange::FromStartEnd(C, Last);
    } else if (APlayInfo.PlayRange == mprSelection) {
        Range = Melody_SelectionRange(B);
        if (!Range.IsNonEmpty()) return false;
    }
    const int32_t FirstNote = FirstNoteAtOrAfter(B, Range.StartIndex, Range.EndIndex());
    if (FirstNote < 0) return false;

    TMidiBufferInitStatus Init = APlayInfo.InitStatus;
    TrecNuo4Meter InitMeter;
    double Tempo = 120;
    B.GetMelodyInfo_FromTitleBlock(InitMeter, Init.Transpose, Tempo);
    Init.Tempo = Tempo;
    Init.Tact = MeterAt(B, FirstNote);
    AMelody.InitBuffer(Init);

    const TrecNuo4RepeatInfo Info = GetRepeatInfo(B);
    const TrecNuo4NoteExpression Expression = Nuo4NoteExpression(B, Info);
    TMelodyWalk Walk(B, AMelody, Init.Transpose, Tempo, Expression);
    double T = StartOffset(B, Range.StartIndex, FirstNote);
    // The columns in the order they sound, from the first one that holds the range start; a
    // column wholly after the range end ends the play.
    const TKoRange Play = WholeSystemLines(B, Range);
    bool bStarted = false;
    for (int32_t C : Info.PlayOrder()) {
        const TrecNuo4PlayColumn& Col = Info.Columns[size_t(C)];
        bool bHolds = false, bAfter = true;
        for (const TKoRange& P : Col.PartRanges) {
            if (!P.IsNonEmpty()) continue;
            bHolds = bHolds ||
                     (P.StartIndex <= Play.StartIndex && Play.StartIndex <= P.EndIndex()) ||
                     P.StartIndex >= Play.StartIndex;
            bAfter = bAfter && P.StartIndex > Play.EndIndex();
        }
        if (!bStarted && !bHolds) continue;
        if (bStarted && bAfter) break;
        bStarted = true;
        // Every part of the column starts together; the column ends with its longest part.
        double End = T;
        for (int32_t Part = 0; Part < int32_t(Col.PartRanges.size()); ++Part) {
            const TKoRange P = Col.PartRanges[size_t(Part)];
            if (!P.IsNonEmpty() || TNuo4Melody::GetMidiChannelFromPartIndex(Part) < 0) continue;
            const int32_t Lo = std::max(P.StartIndex, Play.StartIndex);
            const int32_t Hi = std::min(P.EndIndex(), Play.EndIndex());
            if (Hi < Lo) continue;
            End = std::max(End, Walk.Walk(TKoRange::FromStartEnd(Lo, Hi), Part, T, Part == 0));
        }
        T = End;
        if (AMelody.MidiBuffer().Capped()) break;
    }
    Walk.FlushAll();
    AMelody.MidiBuffer().SetEndTime_4th(T);
    AMelody.UpdateBuffer(ASpeedRatio);
    if (AMelody.MidiBuffer().FullEmpty()) {
        AMelody.MidiBuffer().Clear();
        return false;
    }
    return true;
}

}  // namespace nuo4
