// A slur or tie written in the voice, stretched by dragging one of its ends: the end's mark
// moves to the note nearest to where the end was dropped. The mark keeps its text, so a
// tuplet number or a height written in it stays with the arc.

#include <cmath>
#include <string>

#include "edit/edit_arc_drag.h"
#include "edit/edit_internal.h"
#include "layout/simple_buffer.h"
#include "render/symbol.h"

namespace nuo4 {

namespace {

// The note of ALine's line whose x is nearest to AX; -1 when the line has none.
int32_t NearestNoteOnLine(const TNuo4SimpleBuffer& B, int32_t AOf, double AX) {
    TKoRange Line = TKoRange::Invalid();
    for (const auto& L : B.LineInfoArray)
        if (L.BasicIndexRange.Contains(AOf)) Line = L.BasicIndexRange;
    if (!Line.IsValid()) return -1;
    int32_t Best = -1;
    double BestDist = 0;
    for (int32_t I = Line.StartIndex; I <= Line.EndIndex(); ++I) {
        if (!B.Basic_IsNote(I)) continue;
        const double D = std::abs(B.Basic_GetSymbol(I)->Pos().x() - AX);
        if (Best < 0 || D < BestDist) {
            Best = I;
            BestDist = D;
        }
    }
    return Best;
}

// No other arc may cross the stretched one (nesting and shared ends are fine).
bool CrossesOthers(const TNuo4SimpleBuffer& B, int32_t ASelf, int32_t AStart, int32_t AEnd) {
    for (int32_t I = 0; I < int32_t(B.ArcInfoArray.size()); ++I) {
        if (I == ASelf) continue;
        const TKoRange R = B.ArcInfoArray[I].BasicIndexRange;
        const int32_t S = R.StartIndex, E = R.EndIndex();
        if (S == AStart && E == AEnd) return true;  // the same arc twice
        if (S < AStart && AStart < E && AEnd > E) return true;
        if (AStart < S && S < AEnd && E > AEnd) return true;
    }
    return false;
}

// Where a start mark of an arc ending at AEnd goes on note ANote: before the first mark whose
// arc is shorter (marks open the longer arcs first), else after all of them, else before the
// note.
int32_t StartMarkPos(const TNuo4SimpleBuffer& B, int32_t ASelf, int32_t ANote, int32_t AEnd) {
    const auto* N = VoiceEdit_GetNoteRecord(B, ANote);
    if (!N) return -1;
    for (const auto& M : N->ArcStartings().Value) {
        for (int32_t I = 0; I < int32_t(B.ArcInfoArray.size()); ++I) {
            const auto& A = B.ArcInfoArray[I];
            if (I == ASelf || A.BasicIndexRange.StartIndex != ANote || A.Depth_Start != M.Depth)
                continue;
            if (A.BasicIndexRange.EndIndex() < AEnd) return M.TextRange.StartIndex;
        }
    }
    const TKoRange T = GetABCTextRangeForNote_ArcStartings(B, ANote);
    if (T.IsValid()) return T.StartIndex + T.Length;
    const TKoRange Core = GetABCTextRangeFromBasicIndex(B, ANote, false);
    return Core.IsValid() ? Core.StartIndex : -1;
}

int32_t EndMarkPos(const TNuo4SimpleBuffer& B, int32_t ANote) {
    const TKoRange Ends = GetABCTextRangeForNote_ArcEndings(B, ANote);
    if (Ends.IsValid()) return Ends.StartIndex;
    const TKoRange Core = GetABCTextRangeFromBasicIndex(B, ANote, false);
    return Core.IsValid() ? Core.StartIndex + Core.Length : -1;
}

}  // namespace

bool CanDragVoiceArcEnd(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, bool bEnd, double ADx,
                        TrecNuo4EditResult& AAnswer) {
    AAnswer.SetToDefault();
    const int32_t Arc = VoiceEdit_ArcIndexFromAttachIndex(B, AAttachIndex);
    TKoRange StartMark, EndMark;
    if (Arc < 0 || !GetABCTextRangeForArc(B, Arc, StartMark, EndMark)) return false;
    const TKoRange R = B.ArcInfoArray[Arc].BasicIndexRange;
    int32_t S = R.StartIndex, E = R.EndIndex();
    const int32_t Moved = bEnd ? E : S;
    const TNuo4Symbol* M = B.Basic_GetSymbol(Moved);
    if (!M) return false;
    const int32_t To = NearestNoteOnLine(B, Moved, M->Pos().x() + ADx);
    if (To < 0 || To == Moved) return false;
    (bEnd ? E : S) = To;
    if (S >= E || CrossesOthers(B, Arc, S, E)) return false;

    const std::u16string& Text = B.GetABCBuffer()->ABCText();
    TrecNuo4ABCTextReplaceItem It;
    if (bEnd) {
        const int32_t P = EndMarkPos(B, E);
        if (P < 0) return false;
        It.InitializeForDelete(EndMark);
        VoiceEdit_AddItem(AAnswer.Items, It);
        It.InitializeForInsert(P, Text.substr(size_t(EndMark.StartIndex), size_t(EndMark.Length)));
        VoiceEdit_AddItem(AAnswer.Items, It);
    } else {
        const int32_t P = StartMarkPos(B, Arc, S, E);
        if (P < 0) return false;
        It.InitializeForDelete(StartMark);
        VoiceEdit_AddItem(AAnswer.Items, It);
        It.InitializeForInsert(P,
                               Text.substr(size_t(StartMark.StartIndex), size_t(StartMark.Length)));
        VoiceEdit_AddItem(AAnswer.Items, It);
    }
    return VoiceEdit_Finish(AAnswer, true);
}

}  // namespace nuo4
