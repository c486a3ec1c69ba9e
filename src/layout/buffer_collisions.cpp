// Marks clear of one another: per line, a skyline of the ink that stays (notes, bar lines,
// lyrics, slurs, voltas, articulations, temporary voices) and of the marks already placed; each
// mark of the attachments section that touches it moves up (above the line) or down (below it) by
// the least distance that clears. The score text is not changed: only the laid-out positions move.

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "format/doc_options.h"
#include "format/engrave_options.h"
#include "layout/arc_placement.h"
#include "layout/collisions.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

constexpr double Clearance = 0.3;  // mm between two inks, as a printed page keeps them apart

bool IsMovable(TNuo4SymbolType T) {
    switch (T) {
        case sbstAttachText:
        case sbstAttachFangZi:
        case sbstAttachArc:
        case sbstAttachDynamic:
        case sbstAttachOften:
        case sbstAttachExtend:
            return true;
        default:
            return false;
    }
}

bool Touch(const TGPRectF& A, const TGPRectF& B, double AGap) {
    return A.left() < B.right() + AGap && B.left() < A.right() + AGap &&
           A.top() < B.bottom() + AGap && B.top() < A.bottom() + AGap;
}

TGPRectF InkOnPage(const TNuo4Symbol* S) {
    return S->BlackBoxWithPos();
}

}  // namespace

std::vector<std::pair<int32_t, int32_t>> Nuo4FindMarkCollisions(TNuo4SimpleBuffer& B) {
    // Inks are placed on their own page: marks of different pages never meet. Per page, the
    // marks by the left of their ink: a sweep meets only the boxes that reach across. (Swept
    // over the whole score, every page's marks would meet the marks of the same columns on
    // every other page.)
    struct TMark {
        int32_t Page;
        TGPRectF Ink;
        int32_t Index;
    };
    std::vector<TMark> Marks;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        if (!IsMovable(B.Attach_GetSymbolType(A))) continue;
        const TGPRectF Ink = InkOnPage(B.Attach_GetSymbol(A));
        if (!RectIsEmpty(Ink)) Marks.push_back({B.Attach_GetPageIndex(A), Ink, A});
    }
    std::stable_sort(Marks.begin(), Marks.end(), [](const TMark& X, const TMark& Y) {
        return X.Page != Y.Page ? X.Page < Y.Page : X.Ink.left() < Y.Ink.left();
    });
    std::vector<std::pair<int32_t, int32_t>> R;
    for (size_t I = 0; I < Marks.size(); ++I)
        for (size_t J = I + 1; J < Marks.size(); ++J) {
            if (Marks[J].Page != Marks[I].Page ||
                Marks[J].Ink.left() >= Marks[I].Ink.right() - 0.01)
                break;
            if (Touch(Marks[I].Ink, Marks[J].Ink, -0.01))
                R.push_back(std::minmax(Marks[I].Index, Marks[J].Index));
        }
    std::sort(R.begin(), R.end());
    return R;
}

namespace {

// The last check of each buffer; builds may run on worker threads.
std::mutex GCollisionErrorsLock;
std::map<const TNuo4SimpleBuffer*, std::vector<int32_t>> GCollisionErrors;

}  // namespace

void Nuo4RulesCheck_MarkCollisions(TNuo4SimpleBuffer& B) {
    std::vector<int32_t> E;
    for (const auto& [X, Y] : Nuo4FindMarkCollisions(B)) {
        E.push_back(X);
        E.push_back(Y);
    }
    std::sort(E.begin(), E.end());
    E.erase(std::unique(E.begin(), E.end()), E.end());
    // The pairs may outnumber the marks many times: the list kept with the buffer holds only
    // the marks.
    E.shrink_to_fit();
    const std::lock_guard<std::mutex> Lock(GCollisionErrorsLock);
    if (E.empty())
        GCollisionErrors.erase(&B);
    else
        GCollisionErrors[&B] = std::move(E);
}

void Nuo4ForgetMarkCollisions(const TNuo4SimpleBuffer& B) {
    const std::lock_guard<std::mutex> Lock(GCollisionErrorsLock);
    GCollisionErrors.erase(&B);
}

std::vector<int32_t> Nuo4MarkCollisionErrors(const TNuo4SimpleBuffer& B) {
    const std::lock_guard<std::mutex> Lock(GCollisionErrorsLock);
    const auto It = GCollisionErrors.find(&B);
    return It == GCollisionErrors.end() ? std::vector<int32_t>() : It->second;
}

std::vector<int32_t> Nuo4MarkCollisionErrorsIn(const TNuo4SimpleBuffer& B, int32_t AFirst,
                                               int32_t ALast) {
    const std::lock_guard<std::mutex> Lock(GCollisionErrorsLock);
    const auto It = GCollisionErrors.find(&B);
    if (It == GCollisionErrors.end()) return {};
    const std::vector<int32_t>& E = It->second;
    return std::vector<int32_t>(std::lower_bound(E.begin(), E.end(), AFirst),
                                std::upper_bound(E.begin(), E.end(), ALast));
}

void Nuo4AvoidCollisions(TNuo4SimpleBuffer& B) {
    if (!Nuo4EngraveOptions().bAvoidCollisions) return;
    const int32_t NA = B.Attach_GetCount();
    if (NA == 0) return;
    // The lines that carry a mark that may move: only their ink is gathered.
    std::vector<uint8_t> WithMark(B.LineInfoArray.size(), 0);
    bool bAny = false;
    for (int32_t A = 0; A < NA; ++A) {
        if (!IsMovable(B.Attach_GetSymbolType(A))) continue;
        const int32_t L = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, B.Attach_GetBasicIndex(A));
        if (L >= 0) WithMark[size_t(L)] = 1, bAny = true;
    }
    if (!bAny) return;
    // The attach symbols of each such line, by their owners.
    std::vector<std::vector<int32_t>> ByLine(B.LineInfoArray.size());
    for (int32_t A = 0; A < NA; ++A) {
        const TNuo4SymbolType T = B.Attach_GetSymbolType(A);
        // A temporary voice stays where its beats are, and the marks clear its notes.
        if (T == sbstAttachBrace) continue;
        const int32_t L = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, B.Attach_GetBasicIndex(A));
        if (L >= 0 && WithMark[size_t(L)]) ByLine[size_t(L)].push_back(A);
    }
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const double AreaLeft = O.Param_Paper.MarginLeft, AreaRight = AreaLeft + O.GetLayoutWidth();
    for (size_t L = 0; L < B.LineInfoArray.size(); ++L) {
        const TKoRange R = B.LineInfoArray[L].BasicIndexRange;
        if (!R.IsNonEmpty()) continue;
        // What hangs on a bar line joins the parts (solid lines, repeat dots): it stays.
        const auto Moves = [&](int32_t A) {
            return IsMovable(B.Attach_GetSymbolType(A)) &&
                   !B.Basic_IsBarline(B.Attach_GetBasicIndex(A));
        };
        std::vector<int32_t> Marks;
        for (int32_t A : ByLine[L])
            if (Moves(A)) Marks.push_back(A);
        // Most lines carry no mark: their ink is not gathered.
        if (Marks.empty()) continue;
        std::vector<TGPRectF> Sky;
        for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I) {
            const TGPRectF Ink = InkOnPage(B.Basic_GetSymbol(I));
            if (!RectIsEmpty(Ink)) Sky.push_back(Ink);
        }
        for (int32_t A : ByLine[L]) {
            if (Moves(A)) continue;
            const TGPRectF Ink = InkOnPage(B.Attach_GetSymbol(A));
            if (!RectIsEmpty(Ink)) Sky.push_back(Ink);
        }
        // A sign beside a note (a breath mark after the line's last note, a dynamic under the
        // first) stays inside the page's text area: it moves in along the line before it gives
        // way vertically. Texts keep their place: a label may stand in the margin on purpose.
        for (int32_t A : Marks) {
            if (B.Attach_GetSymbolType(A) != sbstAttachOften) continue;
            TNuo4Symbol* S = B.Attach_GetSymbol(A);
            const TGPRectF Ink = InkOnPage(S);
            if (RectIsEmpty(Ink) || Ink.width() > AreaRight - AreaLeft) continue;
            const double Dx = Ink.right() > AreaRight ? AreaRight - Ink.right()
                              : Ink.left() < AreaLeft ? AreaLeft - Ink.left()
                                                      : 0.0;
            if (Dx == 0) continue;
            S->MutAttachInfo().AttachPos.rx() += Dx;
            S->SetPos(S->Pos() + TGPPointF(Dx, 0));
        }
        // Left to right, as a reader meets them.
        std::stable_sort(Marks.begin(), Marks.end(), [&](int32_t X, int32_t Y) {
            return B.Attach_GetSymbol(X)->Pos().x() < B.Attach_GetSymbol(Y)->Pos().x();
        });
        const double Baseline = B.LineInfoArray[L].BaselineY;
        const double Digit = B.Basic_GetSymbol(R.StartIndex)->DigitSize().height();
        for (int32_t A : Marks) {
            TNuo4Symbol* S = B.Attach_GetSymbol(A);
            TGPRectF Ink = InkOnPage(S);
            if (RectIsEmpty(Ink)) continue;
            // Above the digits' middle a mark gives way upwards, else downwards.
            const bool bUp = Ink.center().y() < Baseline - Digit / 2;
            double Moved = 0;
            for (int Round = 0; Round < 64; ++Round) {
                double Step = 0;
                for (const TGPRectF& K : Sky)
                    if (Touch(Ink, K, Clearance - 1e-6)) {
                        const double D = bUp ? K.top() - Clearance - Ink.bottom()
                                             : K.bottom() + Clearance - Ink.top();
                        Step = bUp ? std::min(Step, D) : std::max(Step, D);
                    }
                if (Step == 0) break;
                Ink.translate(0, Step);
                Moved += Step;
            }
            if (Moved != 0) {
                S->MutAttachInfo().AttachPos.ry() += Moved;
                S->SetPos(S->Pos() + TGPPointF(0, Moved));
            }
            Sky.push_back(Ink);
        }
    }
}

}  // namespace nuo4
