// The automatic alignment of temporary voices: every symbol of a voice under the main voice's
// note it sounds with, by beat positions within the owner's measure and the measures after it.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "layout/arc_placement.h"
#include "layout/branch_data.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"
#include "render/symbol_attach.h"

namespace nuo4 {

namespace {

// The X on the page of beat position APos inside main measure AMeasure: the note whose beat
// span holds it plus the proportional part of its advance (of the matching dash segment for a
// note with dashes); at or after the measure's sum, the last note's X plus its advance.
// AXOf gives a symbol's X: its page X once placed, the sum of the advances before it while the
// advances are still being set.
template <typename TXOf>
double BeatPosX(const TNuo4SimpleBuffer& B, int32_t AMeasure, double APos, const TXOf& AXOf) {
    const TrecNuo4MeasureInfoItem& M = B.MeasureInfoArray[size_t(AMeasure)];
    const TKoRange R = M.BasicIndexRange;
    int32_t Last = -1;
    for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I) {
        const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(I);
        if (!N) continue;
        Last = I;
        const double Before = N->BasicInfo().DV.DVSumWithinMeasure_Before;
        const double DV = N->GetDV();
        if (DV <= 0 || APos < Before - 1e-4 || APos >= Before + DV - 1e-4) continue;
        const double Frac = std::clamp((APos - Before) / DV, 0.0, 1.0);
        const double X = AXOf(I);
        const int K = N->GetRightLineCount();
        if (K <= 0) return X + N->AW() * Frac;
        // Segment boundaries: the note, each dash, the next symbol.
        std::vector<double> Bounds{X};
        for (int J = 0; J < K; ++J) Bounds.push_back(Bounds.back() + N->GetRighlineSpacing(J));
        Bounds.push_back(X + N->AW());
        const double Seg = Frac * (K + 1);
        const int S = std::min(int(Seg), K);
        return Bounds[size_t(S)] + (Bounds[size_t(S) + 1] - Bounds[size_t(S)]) * (Seg - S);
    }
    if (const TNuo4Symbol* N = B.Basic_GetSymbol(Last)) return AXOf(Last) + N->AW();
    return B.Basic_GetSymbol(R.StartIndex) ? AXOf(R.StartIndex) : 0;
}

double GetPagePosXFromBeatPos(const TNuo4SimpleBuffer& B, int32_t AMeasure, double APos) {
    return BeatPosX(B, AMeasure, APos,
                    [&](int32_t I) { return double(B.Basic_GetSymbol(I)->Pos().x()); });
}

// The X of the main voice's bar line that ends AMeasure (its end beat when it has none).
double GetPagePosXOfMeasureEnd(const TNuo4SimpleBuffer& B, int32_t AMeasure) {
    const TrecNuo4MeasureInfoItem& M = B.MeasureInfoArray[size_t(AMeasure)];
    const int32_t E = M.BasicIndexRange.EndIndex();
    if (B.Basic_IsBarline(E)) return B.Basic_GetSymbol(E)->Pos().x();
    return GetPagePosXFromBeatPos(B, AMeasure, M.DVSum);
}

}  // namespace

TrecNuo4AttachBranchAutoAlignInfo Nuo4AttachBranchAlignment(const TNuo4SimpleBuffer& B,
                                                            int32_t AOwner,
                                                            TrecNuo4AttachBranchData& AData,
                                                            double AScaleX, double& AOffsetX) {
    TrecNuo4AttachBranchAutoAlignInfo Info;
    AOffsetX = 0;
    const int32_t M0 = B.GetMeasureIndex_FromBasicIndex(AOwner);
    const int32_t Line = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, AOwner);
    const int32_t Count = AData.Basic_GetCount();
    if (M0 < 0 || Line < 0 || Count == 0 || AScaleX <= 0) return Info;
    // The voice cannot wrap: measures past its line's end keep the voice's own spacing.
    const int32_t LastMeasure = B.LineInfoArray[size_t(Line)].MeasureIndexRange.EndIndex();
    std::vector<double> X(size_t(Count) + 1, 0.0);
    std::vector<bool> bAligned(size_t(Count) + 1, false);
    int32_t Measure = 0;
    auto MainMeasure = [&](int32_t I) {
        const int32_t M = AData.GetMeasureIndexFromBasicIndex(I);
        if (M >= 0) Measure = M;
        return M0 + Measure;
    };
    auto Own = [&](int32_t I) { return AData.Basic_GetSymbol(I); };
    for (int32_t I = 0; I < Count; ++I) {
        const int32_t MM = MainMeasure(I);
        if (MM <= LastMeasure && B.CheckMeasureIndex(MM)) {
            X[size_t(I)] = Own(I)->GetSymbolType() == sbstBarline
                               ? GetPagePosXOfMeasureEnd(B, MM)
                               : GetPagePosXFromBeatPos(B, MM, AData.GetBeatPos_Before(I));
            bAligned[size_t(I)] = true;
        } else {
            X[size_t(I)] = I == 0 ? 0 : X[size_t(I) - 1] + Own(I - 1)->AW() * AScaleX;
        }
    }
    // The end of the last symbol: its end beat, or left open for a note without dot or dash
    // (a dash stands at its beat's column, so a note with dashes ends at its end beat).
    const TNuo4Symbol* LastSym = Own(Count - 1);
    const auto* LastNote = dynamic_cast<const TNuo4SymbolNote*>(LastSym);
    const bool bLastOpen =
        !LastNote || (!LastSym->WithRightDot() && LastNote->GetRightLineCount() <= 0);
    {
        const int32_t MM = MainMeasure(Count - 1);
        const double After = LastSym->BasicInfo().DV.DVSumWithinMeasure_After;
        if (!bLastOpen && bAligned[size_t(Count) - 1] && B.CheckMeasureIndex(MM))
            X[size_t(Count)] = GetPagePosXFromBeatPos(B, MM, After);
        else
            X[size_t(Count)] = X[size_t(Count) - 1] + LastSym->AW() * AScaleX;
    }
    const int32_t N = std::min(Count, TrecNuo4AttachBranchAutoAlignInfo::Capacity);
    for (int32_t I = 0; I < N; ++I) {
        const TNuo4Symbol* S = Own(I);
        const double Dw = S->DigitSize().width() * AScaleX;
        TrecNuo4SymbolControlOptions_AWCoef E;
        if (Dw > 0 && !(I == Count - 1 && bLastOpen))
            E.AWCoef = float(std::max(0.01, (X[size_t(I) + 1] - X[size_t(I)]) / Dw));
        const auto* Note = dynamic_cast<const TNuo4SymbolNote*>(S);
        const int K = Note ? Note->GetRightLineCount() : 0;
        if (K > 0 && E.AWCoef > 0 && bAligned[size_t(I)]) {
            const int32_t MM = MainMeasure(I);
            const double Before = AData.GetBeatPos_Before(I), Step = S->GetDV() / (K + 1);
            double Prev = X[size_t(I)];
            for (int J = 1; J <= K && J <= Nuo4RightLineSpacingCoefCount; ++J) {
                const double DX = GetPagePosXFromBeatPos(B, MM, Before + J * Step);
                E.RightLineSpacingCoefArray[size_t(J) - 1] =
                    float(std::max(0.01, (DX - Prev) / Dw));
                Prev = DX;
            }
        }
        Info.SetItem(I, E);
    }
    if (const TNuo4Symbol* O = B.Basic_GetSymbol(AOwner)) AOffsetX = X[0] - O->Pos().x();
    return Info;
}

namespace {

// The advance of every symbol of a temporary voice as its own spacing sets it (its rule and its
// lyrics), in the main voice's millimetres: the room its notes keep when nothing aligns them.
std::vector<double> OwnAdvances(TNuo4SymbolAttachBranch& ABranch, TrecNuo4AttachBranchData& AData,
                                double AScaleX) {
    TrecNuo4AttachBranchData* D = &AData;
    std::unique_ptr<TrecNuo4AttachBranchData> Fresh;
    if (ABranch.Rec().AutoAlignInfo.GetValidCount() > 0) {
        // Already aligned: the advances come from a layout of the voice alone.
        TrecNuo4SymbolAttachBranch R = ABranch.Rec();
        R.AutoAlignInfo.SetToDefault();
        Fresh = TrecNuo4AttachBranchData::Create(R);
        if (!Fresh) return {};
        D = Fresh.get();
    }
    std::vector<double> W;
    for (int32_t I = 0; I < D->Basic_GetCount(); ++I)
        W.push_back(D->Basic_GetSymbol(I)->AW() * AScaleX);
    return W;
}

// Widens the main voice in measure AMeasure until beat positions AFrom and ATo stand at least
// ANeed apart: the note that sounds at ATo grows (or the one ending there), as the symbol before
// a lyric grows for it; a locked note keeps its advance. Widening never brings two positions
// closer, so needs met earlier stay met.
void WidenBeats(TNuo4SimpleBuffer& B, int32_t AMeasure, double AFrom, double ATo, double ANeed) {
    const TKoRange R = B.MeasureInfoArray[size_t(AMeasure)].BasicIndexRange;
    std::vector<double> X(size_t(R.Length), 0.0);
    auto XOf = [&](int32_t I) { return X[size_t(I - R.StartIndex)]; };
    for (int Pass = 0; Pass < 8; ++Pass) {
        for (int32_t I = R.StartIndex + 1; I <= R.EndIndex(); ++I)
            X[size_t(I - R.StartIndex)] = XOf(I - 1) + B.Basic_GetSymbol(I - 1)->AW();
        const double Lack =
            ANeed - (BeatPosX(B, AMeasure, ATo, XOf) - BeatPosX(B, AMeasure, AFrom, XOf));
        if (Lack <= 0.005) return;
        // The last note that starts before ATo.
        TNuo4SymbolNote* N = nullptr;
        for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I)
            if (TNuo4SymbolNote* C = B.Basic_GetSymbolNote(I);
                C && C->BasicInfo().DV.DVSumWithinMeasure_Before < ATo - 1e-4)
                N = C;
        if (!N || N->AWCoefIsLocked()) return;
        const double Before = N->BasicInfo().DV.DVSumWithinMeasure_Before, DV = N->GetDV();
        // Of the note's advance, the share that lies between the two positions.
        const double Share =
            DV > 0 ? (std::min(ATo, Before + DV) - std::max(AFrom, Before)) / DV : 1.0;
        if (Share <= 1e-3) return;
        N->SetAW(N->AW() + Lack / Share);
    }
}

}  // namespace

void TNuo4SimpleBuffer::AttachBranch_CheckAllOcupy() {
    for (int32_t A = 0; A < Attach_GetCount(); ++A) {
        if (!Attach_IsAttachBranch(A)) continue;
        auto* Br = static_cast<TNuo4SymbolAttachBranch*>(Attach_GetSymbol(A));
        if (!Br->AutoAlign()) continue;
        auto* D = dynamic_cast<TrecNuo4AttachBranchData*>(Br->GetDataPtr());
        const int32_t M0 = GetMeasureIndex_FromBasicIndex(Attach_GetBasicIndex(A));
        if (!D || D->Basic_GetCount() == 0 || M0 < 0) continue;
        const double Sx = std::fabs(Br->GetTransformMatrix().m11());
        const std::vector<double> W = OwnAdvances(*Br, *D, Sx);
        const int32_t Count = std::min<int32_t>(D->Basic_GetCount(), int32_t(W.size()));
        int32_t Measure = 0;
        for (int32_t I = 0; I < Count; ++I) {
            if (const int32_t M = D->GetMeasureIndexFromBasicIndex(I); M >= 0) Measure = M;
            const auto* N = dynamic_cast<const TNuo4SymbolNote*>(D->Basic_GetSymbol(I));
            // The last note without dot or dash is left open by the alignment.
            if (!N || N->GetDV() <= 0 ||
                (I == Count - 1 && !N->WithRightDot() && N->GetRightLineCount() <= 0))
                continue;
            if (!CheckMeasureIndex(M0 + Measure)) break;
            const double From = D->GetBeatPos_Before(I);
            WidenBeats(*this, M0 + Measure, From, From + N->GetDV(), W[size_t(I)]);
        }
    }
}

void TNuo4SimpleBuffer::AttachBranch_AutoAlign() {
    for (int32_t A = 0; A < Attach_GetCount(); ++A) {
        if (!Attach_IsAttachBranch(A)) continue;
        auto* Br = static_cast<TNuo4SymbolAttachBranch*>(Attach_GetSymbol(A));
        if (!Br->AutoAlign()) continue;
        auto* D = dynamic_cast<TrecNuo4AttachBranchData*>(Br->GetDataPtr());
        if (!D || D->Basic_GetCount() == 0) continue;
        const double Sx = std::fabs(Br->GetTransformMatrix().m11());
        double OffsetX = 0;
        const TrecNuo4AttachBranchAutoAlignInfo Info =
            Nuo4AttachBranchAlignment(*this, Attach_GetBasicIndex(A), *D, Sx, OffsetX);
        if (Info.GetValidCount() == 0) continue;
        Br->UpdateAutoAlignInfo(Info);
        Br->Update(true);
        Br->MutAttachInfo().AttachPos.setX(OffsetX);
    }
}

}  // namespace nuo4
