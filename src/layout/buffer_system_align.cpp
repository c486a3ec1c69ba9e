// Braced systems: the parts share the columns of their bar lines and beats, and the brace stands
// inside the left margin. Runs on the placed lines of each system alone, after the systems are
// known; symbols move along their line only.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "format/doc_options.h"
#include "format/engrave_options.h"
#include "layout/arc_placement.h"
#include "layout/simple_buffer.h"
#include "layout/system_align.h"
#include "render/note_symbol.h"
#include "render/symbol_arc.h"
#include "render/symbol_basic.h"

namespace nuo4 {

namespace {

// A moment of the music within a line: the measure's place in the line and the beat position
// inside it. A bar line sorts after every note of its measure.
using TColumnKey = std::pair<int32_t, double>;
constexpr double BarlineBeat = 1e9;

struct TColumnAnchor {
    TColumnKey Key;
    int32_t Index;      // basic index
    int32_t Dash = -1;  // a dash of the note at Index, or the symbol itself
};

const TNuo4SymbolNote* NoteWithDashes(const TNuo4SimpleBuffer& B, int32_t I) {
    const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(I);
    return N && N->GetRightLineCount() > 0 && !N->AWCoefIsLocked() ? N : nullptr;
}

// Where an anchor stands on its line: a dash at its centre (from the digits' centre, which
// moves with the note).
double AnchorX(const TNuo4SimpleBuffer& B, const TColumnAnchor& A) {
    const double X = B.Basic_GetSymbol(A.Index)->Pos().x();
    if (A.Dash < 0) return X;
    return X + B.Basic_GetSymbolNote(A.Index)->GetRighlineOffsetX(A.Dash);
}

// Bar lines, the notes that start a beat and the dashes that do (a dash holds a beat: it
// stands in its beat's column as a note would), in line order.
std::vector<TColumnAnchor> ColumnAnchorsOf(const TNuo4SimpleBuffer& B,
                                           const TrecNuo4LineInfoItem& L) {
    std::vector<TColumnAnchor> R;
    const TKoRange M = L.MeasureIndexRange;
    // What stands between a part's name and its first note or bar line (a key change, a meter,
    // a tempo) stands in columns of its own, counted from the name, so that each part's first
    // one meets the others' first one.
    int32_t Before = 0;
    bool bMusic = false;
    for (int32_t K = 0; M.IsNonEmpty() && K < M.Length; ++K) {
        const TKoRange Syms = B.MeasureInfoArray[size_t(M.StartIndex + K)].BasicIndexRange;
        for (int32_t I = Syms.StartIndex; I <= Syms.EndIndex(); ++I) {
            const TNuo4Symbol* S = B.Basic_GetSymbol(I);
            if (!S) continue;
            if (!bMusic && !B.Basic_IsNote(I) && !B.Basic_IsBarline(I)) {
                if (I != L.BasicIndexRange.StartIndex) {
                    const TColumnKey Key{-2, double(Before++)};
                    if (R.empty() || R.back().Key < Key) R.push_back({Key, I});
                }
                continue;
            }
            bMusic = true;
            if (B.Basic_IsBarline(I)) {
                // A bar line that opens the measure belongs with the one before it.
                const TColumnKey Key{I == Syms.StartIndex ? K - 1 : K, BarlineBeat};
                if (R.empty() || R.back().Key < Key) R.push_back({Key, I});
            } else if (B.Basic_IsNote(I) && S->BasicInfo().DV.bAtFullBeat_Before) {
                const double Beat =
                    std::round(S->BasicInfo().DV.DVSumWithinMeasure_Before * 100) / 100;
                const TColumnKey Key{K, Beat};
                if (R.empty() || R.back().Key < Key) R.push_back({Key, I});
            }
            const bool bOnBeat = !R.empty() && R.back().Index == I;
            if (const TNuo4SymbolNote* N = bOnBeat ? NoteWithDashes(B, I) : nullptr) {
                const TrecNuo4CalcInfo_DV& D = S->BasicInfo().DV;
                const int32_t Dashes = N->GetRightLineCount();
                const double Step = D.DV / (Dashes + 1);
                for (int32_t J = 0; J < Dashes; ++J) {
                    const double Beat =
                        std::round((D.DVSumWithinMeasure_Before + (J + 1) * Step) * 100) / 100;
                    if (std::fabs(Beat - std::round(Beat)) > 1e-6) continue;
                    const TColumnKey Key{K, Beat};
                    if (R.empty() || R.back().Key < Key) R.push_back({Key, I, J});
                }
            }
        }
    }
    return R;
}

struct TPartLine {
    TKoRange Syms;
    std::vector<TColumnAnchor> Anchors;
    std::vector<double> NewX;                        // per symbol of Syms
    std::vector<std::pair<int32_t, double>> Dashes;  // per dash anchor: its note, its new x
};

// Each part's anchors get the x of the part that needs the most room up to them: walking the
// columns in order, a column stands where the furthest part puts it after the moves so far.
void AlignColumns(const TNuo4SimpleBuffer& B, std::vector<TPartLine>& AParts) {
    std::vector<TColumnKey> Keys;
    for (const TPartLine& P : AParts)
        for (const TColumnAnchor& A : P.Anchors) Keys.push_back(A.Key);
    std::sort(Keys.begin(), Keys.end());
    Keys.erase(std::unique(Keys.begin(), Keys.end()), Keys.end());
    auto X = [&](int32_t I) { return double(B.Basic_GetSymbol(I)->Pos().x()); };
    auto AX = [&](const TColumnAnchor& A) { return AnchorX(B, A); };
    const size_t N = AParts.size();
    std::vector<size_t> Next(N, 0);
    std::vector<double> PrevOld(N), PrevNew(N);
    for (size_t P = 0; P < N; ++P) PrevOld[P] = PrevNew[P] = X(AParts[P].Syms.StartIndex);
    std::vector<std::vector<double>> AnchorNew(N);
    for (const TColumnKey& K : Keys) {
        double Want = -1e300;
        for (size_t P = 0; P < N; ++P)
            if (Next[P] < AParts[P].Anchors.size() && AParts[P].Anchors[Next[P]].Key == K)
                Want = std::max(Want, PrevNew[P] + AX(AParts[P].Anchors[Next[P]]) - PrevOld[P]);
        for (size_t P = 0; P < N; ++P)
            if (Next[P] < AParts[P].Anchors.size() && AParts[P].Anchors[Next[P]].Key == K) {
                PrevOld[P] = AX(AParts[P].Anchors[Next[P]]);
                PrevNew[P] = Want;
                AnchorNew[P].push_back(Want);
                ++Next[P];
            }
    }
    // Between two anchors a part's symbols stretch evenly; before the first and after the last
    // they keep their distance to it. A text that opens a line (a part's name) stays where the
    // line starts: kept at its distance to the first note, names would start at different
    // places, a justified line's name far from its notes and another's against them. Texts
    // after it (a key change, a tempo) stay with the notes.
    for (size_t P = 0; P < N; ++P) {
        TPartLine& L = AParts[P];
        const int32_t Lead = L.Syms.StartIndex + (B.Basic_IsText(L.Syms.StartIndex) ? 1 : 0);
        size_t A = 0;
        for (int32_t I = L.Syms.StartIndex; I <= L.Syms.EndIndex(); ++I) {
            // A symbol that is an anchor takes its column; its dashes follow it.
            const size_t Own = A;
            while (A < L.Anchors.size() && L.Anchors[A].Index <= I) ++A;
            const double Xi = X(I);
            double New = Xi;
            if (Own < A && L.Anchors[Own].Index == I && L.Anchors[Own].Dash < 0) {
                New = AnchorNew[P][Own];
            } else if (A == 0 && !L.Anchors.empty()) {
                New = I < Lead ? Xi : Xi + AnchorNew[P][0] - AX(L.Anchors[0]);
            } else if (A > 0 && A == L.Anchors.size()) {
                New = Xi + AnchorNew[P][A - 1] - AX(L.Anchors[A - 1]);
            } else if (A > 0) {
                // Between the last anchor before the symbol and the next.
                size_t Prev = A - 1;
                while (Prev > 0 && L.Anchors[Prev].Index == I) --Prev;
                if (L.Anchors[Prev].Index == I) {
                    New = Xi + AnchorNew[P][A] - AX(L.Anchors[A]);
                } else {
                    const double X0 = AX(L.Anchors[Prev]), X1 = AX(L.Anchors[A]);
                    const double N0 = AnchorNew[P][Prev], N1 = AnchorNew[P][A];
                    New = X1 - X0 > 1e-6 ? N0 + (Xi - X0) * (N1 - N0) / (X1 - X0) : N0 + Xi - X0;
                }
            }
            L.NewX[size_t(I - L.Syms.StartIndex)] = New;
            for (size_t K = Own; K < A; ++K)
                if (L.Anchors[K].Dash >= 0) L.Dashes.push_back({I, AnchorNew[P][K]});
        }
    }
}

// The pieces of an arc or a volta broken at a line end reach from their note to the edge of their
// line: where that line's notes moved, each piece takes the length to the edge where it now is.
void FollowWrappedPieces(TNuo4SimpleBuffer& B, const std::vector<double>& ADx) {
    auto Moved = [&](int32_t I) { return B.Basic_CheckIndex(I) && ADx[size_t(I)] != 0; };
    auto LineMoved = [&](int32_t AOwner) {
        const int32_t L = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, AOwner);
        if (L < 0) return false;
        const TKoRange R = B.LineInfoArray[size_t(L)].GetBasicIndexRangeExcludeReturn();
        return Moved(AOwner) || Moved(R.StartIndex) || Moved(R.EndIndex());
    };
    for (const TrecNuo4ArcInfoItem& A : B.ArcInfoArray)
        for (const bool bLeft : {true, false}) {
            const int32_t I = bLeft ? A.AttachIndex_Left : A.AttachIndex_Right;
            auto* S = dynamic_cast<TNuo4SymbolArc*>(B.Attach_GetSymbol(I));
            if (!S || !LineMoved(B.Attach_GetBasicIndex(I))) continue;
            const double L = B.WrappedPieceLengthToLineEdge(I, bLeft, S->Pos().x());
            if (L < 0) continue;
            TrecNuo4SymbolArc R = *static_cast<const TrecNuo4SymbolArc*>(S->GetSymbolRecPtr());
            R.ArcLength_LeftOrRight = float(B.WrappedPieceLengthWithinLine(
                Nuo4LineIndexOfBasicIndex(B.LineInfoArray, B.Attach_GetBasicIndex(I)), bLeft,
                S->Pos().x(), L));
            S->SetSymbolRec(&R);
            S->Update(true);
        }
    for (const TrecNuo4FangZiInfoItem& F : B.FangZiInfoArray)
        for (const bool bLeft : {true, false}) {
            const int32_t I = bLeft ? F.AttachIndex_Left : F.AttachIndex_Right;
            auto* S = dynamic_cast<TNuo4SymbolFangZi*>(B.Attach_GetSymbol(I));
            if (!S || !LineMoved(B.Attach_GetBasicIndex(I))) continue;
            const int32_t Edge =
                bLeft ? F.BasicIndexRange_Left.EndIndex() : F.BasicIndexRange_Right.StartIndex;
            TNuo4Symbol* E = B.Basic_GetSymbol(Edge);
            if (!E) continue;
            const double X = S->Pos().x();
            const double L = bLeft ? E->Pos().x() + E->Bounds().right() - X
                                   : X - (E->Pos().x() + E->Bounds().left());
            TrecNuo4SymbolFangZi R = S->Rec();
            R.FangZiLength = float(std::max(L, 0.0));
            S->SetSymbolRec(&R);
            S->Update(true);
        }
}

}  // namespace

void Nuo4AlignBracedSystems(TNuo4SimpleBuffer& B) {
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const double Left = O.Param_Paper.MarginLeft, Right = Left + O.GetLayoutWidth();
    std::vector<std::pair<int32_t, double>> Moves;  // basic index, x move
    for (const TrecNuo4SystemLineInfoItem& Sys : B.SystemLineInfoArray) {
        if (Sys.AttachIndex_Brace < 0 || Sys.NonEmptyLineArray.empty()) continue;
        std::vector<TPartLine> Parts;
        bool bNoIndent = true;
        for (int32_t L : Sys.NonEmptyLineArray) {
            TPartLine P;
            P.Syms = B.LineInfoArray[size_t(L)].GetBasicIndexRangeExcludeReturn();
            if (!P.Syms.IsNonEmpty()) continue;
            P.Anchors = ColumnAnchorsOf(B, B.LineInfoArray[size_t(L)]);
            for (int32_t I = P.Syms.StartIndex; I <= P.Syms.EndIndex(); ++I)
                P.NewX.push_back(B.Basic_GetSymbol(I)->Pos().x());
            bNoIndent =
                bNoIndent &&
                B.GetParagraphIndent(B.GetParagraphIndex_FromBasicIndex(P.Syms.StartIndex)) < 0.01;
            Parts.push_back(std::move(P));
        }
        if (Parts.empty()) continue;
        if (Nuo4EngraveOptions().bAlignBracedParts && Parts.size() > 1) AlignColumns(B, Parts);

        auto NewXOf = [&](int32_t I, double AOld) {
            for (const TPartLine& P : Parts)
                if (P.Syms.Contains(I)) return P.NewX[size_t(I - P.Syms.StartIndex)];
            return AOld;
        };
        TNuo4Symbol* Br = B.Attach_GetSymbol(Sys.AttachIndex_Brace);
        const int32_t Owner = B.Attach_GetBasicIndex(Sys.AttachIndex_Brace);
        TNuo4Symbol* OS = B.Basic_GetSymbol(Owner);
        const double Moved = OS ? NewXOf(Owner, OS->Pos().x()) - OS->Pos().x() : 0;
        // A brace on the first symbol of its system stands left of every part's first symbol:
        // a first part that opens with a note moves to its column, right of a name that opens
        // another part where the line starts, which the brace would cross. It moves left by as
        // much, on the page only (its text keeps its offset).
        const bool bBraceOnFirst = Br && OS && Owner == Parts.front().Syms.StartIndex;
        auto BraceDxOf = [&]() {
            double Dx = 0;
            const double OwnerLeft = NewXOf(Owner, OS->Pos().x()) + OS->Bounds().left();
            for (const TPartLine& P : Parts)
                Dx = std::min(Dx, P.NewX.front() +
                                      B.Basic_GetSymbol(P.Syms.StartIndex)->Bounds().left() -
                                      OwnerLeft);
            return Dx;
        };
        // The brace inside the margin when the score sets no indent: every part moves right by
        // what the brace would hang out, so the columns stay shared.
        double Shift = 0;
        if (bNoIndent && Br)
            Shift = std::max(0.0, Left - (Br->BoundsWithPos().left() + Moved +
                                          (bBraceOnFirst ? BraceDxOf() : 0.0)));
        // Wider than the page: the parts shrink together from their first column.
        double First = 1e300, End = -1e300;
        for (TPartLine& P : Parts) {
            for (double& X : P.NewX) X += Shift;
            for (auto& D : P.Dashes) D.second += Shift;
            First = std::min(First, P.NewX.front());
            const TNuo4Symbol* Last = B.Basic_GetSymbol(P.Syms.EndIndex());
            End = std::max(End, P.NewX.back() + Last->RightWidth());
        }
        if (End > Right + 0.05 && End > First) {
            const double K = std::max(0.0, Right - First) / (End - First);
            for (TPartLine& P : Parts) {
                for (double& X : P.NewX) X = First + (X - First) * K;
                for (auto& D : P.Dashes) D.second = First + (D.second - First) * K;
            }
        }
        // Measured where the parts finally stand: shrinking moves the owner too.
        if (const double Dx = bBraceOnFirst ? BraceDxOf() : 0.0; Dx < 0) {
            Br->MutAttachInfo().AttachPos.rx() += Dx;
            Br->SetPos(Br->Pos() + TGPPointF(Dx, 0));
        }
        for (const TPartLine& P : Parts)
            for (int32_t I = P.Syms.StartIndex; I <= P.Syms.EndIndex(); ++I) {
                const double D =
                    P.NewX[size_t(I - P.Syms.StartIndex)] - B.Basic_GetSymbol(I)->Pos().x();
                if (std::fabs(D) > 1e-6) Moves.push_back({I, D});
            }
        // New advances: a note spaces its dashes anew from its advance.
        for (const TPartLine& P : Parts)
            for (int32_t I = P.Syms.StartIndex; I < P.Syms.EndIndex(); ++I) {
                TNuo4Symbol* S = B.Basic_GetSymbol(I);
                const size_t J = size_t(I - P.Syms.StartIndex);
                const double AW = P.NewX[J + 1] - P.NewX[J];
                if (std::fabs(AW - S->AW()) < 1e-4) continue;
                S->SetAW(AW);
                if (S->NeedUpdate()) {
                    S->Update(false);
                    B.Basic_UpdateBoundsSelf(I);
                }
            }
        // Dashes in their beats' columns.
        for (const TPartLine& P : Parts)
            for (size_t K = 0; K < P.Dashes.size();) {
                const int32_t I = P.Dashes[K].first;
                auto* N = static_cast<TNuo4SymbolNote*>(B.Basic_GetSymbol(I));
                const double X = P.NewX[size_t(I - P.Syms.StartIndex)];
                const double W = N->DigitSize().width();
                TRightLineSpacingCoefArray C = N->GetRightLineSpacingCoefArray();
                double Before = 0;
                int32_t J = 0;
                for (; K < P.Dashes.size() && P.Dashes[K].first == I; ++K, ++J) {
                    const double Offset = P.Dashes[K].second - X;
                    if (J < Nuo4RightLineSpacingCoefCount && W > 0 && Offset > Before)
                        C[size_t(J)] = float((Offset - Before) / W);
                    Before = Offset;
                }
                N->SetRightLineSpacingCoefArray(C);
                if (N->NeedUpdate()) {
                    N->Update(false);
                    B.Basic_UpdateBoundsSelf(I);
                }
            }
    }
    if (Moves.empty()) return;

    std::vector<double> Dx(size_t(B.Basic_GetCount()), 0.0);
    for (const auto& [I, D] : Moves) {
        Dx[size_t(I)] = D;
        TNuo4Symbol* S = B.Basic_GetSymbol(I);
        S->SetPos(S->Pos() + TGPPointF(D, 0));
    }
    // Arcs and voltas over one line reach their moved ends.
    auto Stretch = [&](int32_t AAttach, int32_t AFrom, int32_t ATo) {
        TNuo4Symbol* S = B.Attach_GetSymbol(AAttach);
        if (!S || !B.Basic_CheckIndex(AFrom) || !B.Basic_CheckIndex(ATo)) return;
        const double D = Dx[size_t(ATo)] - Dx[size_t(AFrom)];
        if (std::fabs(D) < 1e-6) return;
        if (auto* A = dynamic_cast<TNuo4SymbolArc*>(S)) {
            // The height stays the one the line's vertical layout planned for.
            TrecNuo4SymbolArc R = *static_cast<const TrecNuo4SymbolArc*>(A->GetSymbolRecPtr());
            R.ArcLength_Full = float(std::max(0.0, R.ArcLength_Full + D));
            A->SetSymbolRec(&R);
        } else if (auto* F = dynamic_cast<TNuo4SymbolFangZi*>(S)) {
            TrecNuo4SymbolFangZi R = F->Rec();
            R.FangZiLength = float(std::max(0.0, R.FangZiLength + D));
            F->SetSymbolRec(&R);
        } else
            return;
        S->Update(true);
    };
    for (const TrecNuo4ArcInfoItem& A : B.ArcInfoArray)
        if (A.AttachIndex_Full >= 0)
            Stretch(A.AttachIndex_Full, A.BasicIndexRange.StartIndex, A.BasicIndexRange.EndIndex());
    for (const TrecNuo4FangZiInfoItem& F : B.FangZiInfoArray)
        if (F.AttachIndex_Full >= 0)
            Stretch(F.AttachIndex_Full, F.BasicIndexRange_Full.StartIndex,
                    F.BasicIndexRange_Full.EndIndex());
    B.AttachBranch_AutoAlign();
    B.UpdateAllAttachSymbolsPos();
    FollowWrappedPieces(B, Dx);
    B.AutoAlign_WrappedSpecialArcsAndFangZis();
    B.UpdateAllBasicSymbolsBoundsTotal_LineBounds();
    B.GetPageInfoArray();
}

}  // namespace nuo4
