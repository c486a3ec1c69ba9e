/*
 * Groups laid-out lines into systems. A brace spanning lines on one page makes those lines one
 * system, and every other non-empty line is a system of its own. Each system records its non-empty
 * lines and measure ranges, a running measure numbering based on its longest line, and the meter
 * at each measure position taken from its first non-empty line. Process_System then copies that
 * meter into every part's measures as Meter_System. The later queries work on Process_System's
 * output, which holds systems in increasing line order. The duration checks compare measure sums
 * against that system meter.
 */
#include "layout/layout_system.h"

#include <algorithm>
#include <cmath>

#include "layout/layout_pages.h"

namespace nuo4 {

namespace {

// Returns the first line whose basic range holds the index, or -1.
int32_t LineOfBasic(const TNuo4LineInfoArray& ALines, int32_t ABasic) {
    for (size_t L = 0; L < ALines.size(); ++L)
        if (ALines[L].BasicIndexRange.Contains(ABasic)) return static_cast<int32_t>(L);
    return -1;
}

// The brace is attached to one of the line's symbols up to and including its first note.
bool BraceStartsAtLine(const TrecNuo4BraceLayoutInfo& ABrace, const TrecNuo4LineInfoItem& ALine,
                       const std::vector<TNuo4SymbolType>& ATypes) {
    const TKoRange R = ALine.BasicIndexRange;
    if (!R.Contains(ABrace.OwnerBasicIndex)) return false;
    // A note before the owner within the line means the brace does not start there. Indexes past
    // ATypes count as non-notes.
    for (int32_t I = R.StartIndex; I < ABrace.OwnerBasicIndex; ++I)
        if (I < static_cast<int32_t>(ATypes.size()) && IsNote(ATypes[I])) return false;
    return true;
}

}  // namespace

TKoRange GetBraceCoveredLines(const TrecNuo4BraceLayoutInfo& ABrace,
                              const TNuo4LineInfoArray& ALines, const TNuo4PageInfoArray& APages,
                              double ADigitHeight) {
    const int32_t OwnerLine = LineOfBasic(ALines, ABrace.OwnerBasicIndex);
    // Covered lines are searched only on the page of the owner's line; if there is no page, the
    // result is invalid.
    const int32_t P = PageIndexOfLine(APages, OwnerLine);
    if (P < 0) return TKoRange::Invalid();
    const TKoRange Lines = APages[P].LineIndexRange;
    int32_t First = -1, Last = -1;
    for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L)
        if (ALines[L].BaselineY > ABrace.Top - ABrace.ExtraLineLength) {
            First = L;
            break;
        }
    if (First < 0) return TKoRange::Invalid();
    // An empty first line is skipped once, unless it is the page's last line.
    if (ALines[First].IsEmpty() && First < Lines.EndIndex()) ++First;
    for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L)
        if (ALines[L].BaselineY - ADigitHeight < ABrace.Bottom) Last = L;
    if (Last < First) return TKoRange::Invalid();
    return TKoRange::FromStartEnd(First, Last);
}

void Process_System(const TrecNuo4SystemLayoutInput& AInput, const TNuo4LineInfoArray& ALines,
                    const TNuo4PageInfoArray& APages, TNuo4MeasureInfoArray& AMeasures,
                    TKoRangeArray& ASystemLineRanges, TNuo4SystemLineInfoArray& ASystems) {
    ASystemLineRanges.clear();
    ASystems.clear();
    // Without symbol types, no brace is refused because of a note, and no meter symbol is
    // recognized.
    static const std::vector<TNuo4SymbolType> NoTypes;
    const auto& Types = AInput.Types ? *AInput.Types : NoTypes;
    const int32_t N = static_cast<int32_t>(ALines.size());

    // The brace that starts a system at each line, with its covered range.
    std::vector<int32_t> BraceAt(N, -1);
    std::vector<TKoRange> BraceLines(N);
    for (size_t B = 0; B < AInput.Braces.size(); ++B) {
        const auto& Br = AInput.Braces[B];
        const TKoRange Cov = GetBraceCoveredLines(Br, ALines, APages, AInput.DigitHeight);
        // Each start line keeps the first brace, in Braces order, that starts there; later ones
        // are dropped.
        if (!Cov.IsNonEmpty() || BraceAt[Cov.StartIndex] >= 0) continue;
        if (!BraceStartsAtLine(Br, ALines[Cov.StartIndex], Types)) continue;
        BraceAt[Cov.StartIndex] = static_cast<int32_t>(B);
        BraceLines[Cov.StartIndex] = Cov;
    }
    std::vector<int32_t> BraceIndexOfSystem;
    // A braced line takes its whole covered range into one system, including lines where other
    // braces start. Empty lines outside any brace get no system.
    for (int32_t L = 0; L < N;) {
        if (BraceAt[L] >= 0) {
            ASystemLineRanges.push_back(BraceLines[L]);
            BraceIndexOfSystem.push_back(BraceAt[L]);
            L = BraceLines[L].EndIndex() + 1;
            continue;
        }
        if (!ALines[L].IsEmpty()) {
            ASystemLineRanges.push_back(TKoRange(L, 1));
            BraceIndexOfSystem.push_back(-1);
        }
        ++L;
    }

    TrecNuo4Meter Running = AInput.InitMeter;
    int32_t SystemMeasureStart = 0;
    for (size_t S = 0; S < ASystemLineRanges.size(); ++S) {
        TrecNuo4SystemLineInfoItem Info;
        Info.LineIndexRange = ASystemLineRanges[S];
        Info.AttachIndex_Brace =
            BraceIndexOfSystem[S] >= 0 ? AInput.Braces[BraceIndexOfSystem[S]].AttachIndex : -1;
        int32_t M0 = -1, M1 = -1;
        for (int32_t L = Info.LineIndexRange.StartIndex; L <= Info.LineIndexRange.EndIndex(); ++L) {
            const TKoRange R = ALines[L].MeasureIndexRange;
            if (ALines[L].IsEmpty()) continue;
            Info.NonEmptyLineArray.push_back(L);
            Info.MaxMeasureCount_Line = std::max(Info.MaxMeasureCount_Line, R.Length);
            // Zero marks the minimum as not yet set.
            Info.MinMeasureCount_Line = Info.MinMeasureCount_Line == 0
                                            ? R.Length
                                            : std::min(Info.MinMeasureCount_Line, R.Length);
            if (M0 < 0) M0 = R.StartIndex;
            M1 = R.EndIndex();
        }
        // The range runs from the first non-empty line's first measure to the last one's last. A
        // system with only empty lines gets an empty range at 0.
        Info.MeasureIndexRange_Normal =
            M0 >= 0 ? TKoRange::FromStartEnd(M0, M1) : TKoRange(std::max(0, M1 + 1), 0);
        // Systems number measures one after another by their longest line, so maxima 4 and 3 give
        // ranges starting at 0 and 4.
        Info.MeasureIndexRange_System = TKoRange(SystemMeasureStart, Info.MaxMeasureCount_Line);
        SystemMeasureStart += Info.MaxMeasureCount_Line;

        // Meters follow the first part only: the other parts repeat its measures.
        if (!Info.NonEmptyLineArray.empty()) {
            const TKoRange R = ALines[Info.NonEmptyLineArray[0]].MeasureIndexRange;
            // Running carries over from system to system, starting at InitMeter, and each measure
            // records the meter in force at its end.
            for (int32_t M = R.StartIndex; M <= R.EndIndex(); ++M) {
                const TKoRange B = AMeasures[M].BasicIndexRange;
                for (int32_t I = B.StartIndex; I <= B.EndIndex(); ++I)
                    if (AInput.SymbolMeters && I >= 0 &&
                        I < static_cast<int32_t>(AInput.SymbolMeters->size()) &&
                        (*AInput.SymbolMeters)[I].IsValid() &&
                        I < static_cast<int32_t>(Types.size()) && IsMeter(Types[I]))
                        Running = (*AInput.SymbolMeters)[I];
                Info.MeasureMeterArray.push_back(Running);
            }
            // Positions past the first part's measures repeat its last meter, up to the longest
            // line's count.
            while (static_cast<int32_t>(Info.MeasureMeterArray.size()) < Info.MaxMeasureCount_Line)
                Info.MeasureMeterArray.push_back(Info.MeasureMeterArray.back());
        }
        ASystems.push_back(std::move(Info));
    }

    // Measures outside every system's non-empty lines keep an invalid system meter, which
    // MeasureHasDurationError treats as no error.
    for (auto& M : AMeasures) M.Meter_System.SetToInvalid();
    for (const auto& Sys : ASystems)
        for (int32_t L : Sys.NonEmptyLineArray) {
            const TKoRange R = ALines[L].MeasureIndexRange;
            for (int32_t M = R.StartIndex; M <= R.EndIndex(); ++M) {
                // Each part's measure takes the meter at its own position within its line.
                const size_t Pos = static_cast<size_t>(M - R.StartIndex);
                if (M >= 0 && M < static_cast<int32_t>(AMeasures.size()) &&
                    Pos < Sys.MeasureMeterArray.size())
                    AMeasures[M].Meter_System = Sys.MeasureMeterArray[Pos];
            }
        }
}

int32_t System_IndexOfLine(const TNuo4SystemLineInfoArray& ASystems, int32_t ALine) {
    // Systems hold increasing, disjoint line ranges.
    const auto It = std::upper_bound(ASystems.begin(), ASystems.end(), ALine,
                                     [](int32_t V, const TrecNuo4SystemLineInfoItem& S) {
                                         return V < S.LineIndexRange.StartIndex;
                                     });
    // upper_bound finds the first system that starts after the line. The one before it holds the
    // line unless the line falls between systems.
    if (It == ASystems.begin() || !std::prev(It)->LineIndexRange.Contains(ALine)) return -1;
    return int32_t(std::prev(It) - ASystems.begin());
}

TrecNuo4SystemMeasureInfo System_GetMeasureInfoFromMeasureIndex(
    const TNuo4SystemLineInfoArray& ASystems, const TNuo4LineInfoArray& ALines,
    int32_t AMeasureIndex, int32_t ALine) {
    TrecNuo4SystemMeasureInfo R;
    const auto Answer = [&](size_t S, int32_t L) {
        R.SystemIndex = static_cast<int32_t>(S);
        // Example: a system starting at 7 in the all-systems numbering, with a line holding
        // measures 20 to 23, puts measure 22 at 2 within the system and 9 across all systems.
        R.IndexWithinSystem = AMeasureIndex - ALines[L].MeasureIndexRange.StartIndex;
        R.IndexWithinAllSystems =
            ASystems[S].MeasureIndexRange_System.StartIndex + R.IndexWithinSystem;
        return R;
    };
    if (ALine >= 0 && ALine < int32_t(ALines.size()) &&
        ALines[ALine].MeasureIndexRange.Contains(AMeasureIndex)) {
        // The line answers when no line before it holds the measure (one split by a return may
        // begin on the line before): lines hold increasing measures, so the nearest line with
        // measures tells.
        bool bFirst = true;
        // Only the nearest earlier line with measures is checked.
        for (int32_t L = ALine - 1; L >= 0; --L) {
            const TrecNuo4LineInfoItem& Prev = ALines[size_t(L)];
            if (Prev.IsEmpty() || Prev.MeasureIndexRange.Length <= 0) continue;
            bFirst = !Prev.MeasureIndexRange.Contains(AMeasureIndex) &&
                     Prev.MeasureIndexRange.EndIndex() < AMeasureIndex;
            break;
        }
        const int32_t S = System_IndexOfLine(ASystems, ALine);
        // The line must also be one of its system's non-empty lines; otherwise the full search
        // below decides.
        if (bFirst && S >= 0) {
            const auto& Lines = ASystems[size_t(S)].NonEmptyLineArray;
            if (std::find(Lines.begin(), Lines.end(), ALine) != Lines.end())
                return Answer(size_t(S), ALine);
        }
    }
    // The fallback takes the first system, and the first of its non-empty lines, that holds the
    // measure. If none does, R is returned as default-constructed.
    for (size_t S = 0; S < ASystems.size(); ++S)
        for (int32_t L : ASystems[S].NonEmptyLineArray)
            if (ALines[L].MeasureIndexRange.Contains(AMeasureIndex)) return Answer(S, L);
    return R;
}

bool IsMultiParts(const TNuo4SystemLineInfoArray& ASystems) {
    // The line range is what counts, so a brace over one non-empty line and one empty line still
    // makes the score multi-part.
    for (const auto& S : ASystems)
        if (S.LineIndexRange.Length > 1) return true;
    return false;
}

std::u16string GetBarNumberOfMeasure(const TNuo4SystemLineInfoArray& ASystems,
                                     const TNuo4LineInfoArray& ALines, int32_t AMeasureIndex,
                                     int32_t ALine) {
    // Bar numbers start at 1. With several parts, the position across all systems follows in
    // parentheses, as in "5(3)". The characters are ASCII, so copying each byte into a char16_t is
    // exact.
    std::string S = std::to_string(AMeasureIndex + 1);
    if (IsMultiParts(ASystems)) {
        const auto Info =
            System_GetMeasureInfoFromMeasureIndex(ASystems, ALines, AMeasureIndex, ALine);
        S += "(" + std::to_string(Info.IndexWithinAllSystems + 1) + ")";
    }
    return std::u16string(S.begin(), S.end());
}

bool MeasureHasDurationError(const TrecNuo4MeasureInfoItem& AMeasure) {
    const TrecNuo4Meter& M = AMeasure.Meter_System;
    if (!M.IsValid() || M.IsFreeBeat()) return false;
    // The 1e-6 slack lets a difference of 0.01 still count after float rounding: a DVSum of 3.99f
    // against a full value of 4 differs by about 0.0099999.
    return std::fabs(AMeasure.DVSum - M.GetFullDV()) >= 0.01 - 1e-6;
}

bool LineHasDurationError(const TrecNuo4LineInfoItem& ALine,
                          const TNuo4MeasureInfoArray& AMeasures) {
    const TKoRange R = ALine.MeasureIndexRange;
    // Measure indexes outside AMeasures are skipped, and a line with no measures has no error.
    for (int32_t M = R.StartIndex; R.Length > 0 && M <= R.EndIndex(); ++M)
        if (M >= 0 && M < static_cast<int32_t>(AMeasures.size()) &&
            MeasureHasDurationError(AMeasures[M]))
            return true;
    return false;
}

}  // namespace nuo4
