// A scan that takes from the scan before an edit what the edit cannot have changed. The texts
// are compared from both ends: the lines wholly before the first difference and wholly after
// the last keep their text, so their comments, pieces, types and records are the previous
// scan's, those after the edit moved by the change of length. The lines between are split
// again, and those among them found unchanged (an edit may change several places far apart)
// take their types and records too. A line is typed again when it changed, or when the state
// its type depends on differs from the one it had.

#include "format/abc_scan_reuse.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace nuo4 {

namespace {

constexpr char16_t CR = u'\r';

// The lines the lyrics scan reads, by index.
std::vector<int32_t> LyricsLines(const std::vector<TNuo4ABCLineType>& ATypes) {
    std::vector<int32_t> R;
    for (int32_t L = 0; L < int32_t(ATypes.size()); ++L)
        if (Lyrics_LineCarriesLyrics(ATypes[L])) R.push_back(L);
    return R;
}

// A range moved by a mover of positions (below); false when a position cannot be moved.
template <typename TMoves>
bool MoveRange(const TMoves& AMoves, TKoRange& ARange) {
    if (!ARange.IsValid()) return true;
    int32_t S = ARange.StartIndex;
    if (ARange.Length == 0) {
        if (!AMoves.Move(S)) return false;
        ARange.StartIndex = S;
        return true;
    }
    int32_t Last = ARange.EndIndex();
    if (!AMoves.Move(S) || !AMoves.Move(Last)) return false;
    ARange = TKoRange::FromStartEnd(S, Last);
    return true;
}

// Old positions of the lyrics lines moved by the distance their line moved.
class TLineMoves {
  public:
    TLineMoves(const TKoRangeArray& AOldLines, const std::vector<int32_t>& AOld,
               const TKoRangeArray& ANewLines, const std::vector<int32_t>& ANew) {
        for (size_t K = 0; K < AOld.size(); ++K) {
            FOld.push_back(AOldLines[AOld[K]]);
            FDelta.push_back(ANewLines[ANew[K]].StartIndex - AOldLines[AOld[K]].StartIndex);
        }
    }
    // Whether the old positions AFrom..ATo all move by one distance: left to the check of each.
    bool Uniform(int32_t, int32_t, int32_t&) const { return false; }
    // False for a position outside every lyrics line.
    bool Move(int32_t& APos) const {
        // Positions come mostly in text order: the line of the last one is tried first.
        size_t K = FHint;
        if (!(K < FOld.size() && FOld[K].StartIndex <= APos &&
              (K + 1 == FOld.size() || APos < FOld[K + 1].StartIndex))) {
            const auto It =
                std::upper_bound(FOld.begin(), FOld.end(), APos,
                                 [](int32_t V, const TKoRange& R) { return V < R.StartIndex; });
            if (It == FOld.begin()) return false;
            K = size_t(It - FOld.begin()) - 1;
            FHint = K;
        }
        // An empty range may stand just after its line's last character.
        if (APos > FOld[K].StartIndex + FOld[K].Length) return false;
        APos += FDelta[K];
        return true;
    }

  private:
    std::vector<TKoRange> FOld;
    std::vector<int32_t> FDelta;
    mutable size_t FHint = 0;
};

// Every range of the verses that moves with its text, handed to AVisit until it answers false.
template <typename TSection, typename TVisit>
bool VisitVerseRanges(TSection& ASection, TVisit&& AVisit) {
    for (auto& V : ASection.VerseBuffer) {
        if (!AVisit(V.ABCTextRange) || !AVisit(V.VersePrefix.Header.ABCTextRange)) return false;
        for (auto& T : V.VersePrefix.Header.TokenItems)
            if (!AVisit(T.ABCTextRange)) return false;
        for (auto& L : V.LyricsArray)
            if (!AVisit(L.Header.ABCTextRange) || !AVisit(L.Text.Header.ABCTextRange) ||
                !AVisit(L.RightLocation.Header.ABCTextRange))
                return false;
    }
    return true;
}

// Every position moved by one distance.
struct TShift {
    int32_t Delta = 0;
    bool Move(int32_t& APos) const {
        APos += Delta;
        return true;
    }
};

// Takes APrevious's verses into ASection (which holds what the scanner set before the lyrics
// scan), the caller having found that the lines the lyrics scan reads are the same lines.
template <typename TMoves>
bool TakeVerses(const TMoves& AMoves, TNuo4ABCBuffer& APrevious,
                TrecNuo4ABCParseInfo_Section_Lyrics& ASection) {
    TrecNuo4ABCParseInfo_Section_Lyrics& OldSec = APrevious.Section_Lyrics;
    // The section's range runs from its header word (set already) to its last lyric.
    TKoRange All = ASection.ABCTextRange_All;
    if (All.IsValid() && !OldSec.ABCTextRange_All.IsValid() && !OldSec.VerseBuffer.empty())
        return false;
    if (All.IsValid() && OldSec.ABCTextRange_All.IsValid() &&
        OldSec.ABCTextRange_All != OldSec.ABCTextRange_SectionName) {
        int32_t End = OldSec.ABCTextRange_All.EndIndex();
        if (!AMoves.Move(End) || End < All.StartIndex) return false;
        All = TKoRange::FromStartEnd(All.StartIndex, std::max(All.EndIndex(), End));
    }
    // Mostly every verse lies in one stretch of lines that moved as a whole: then each position
    // moves by its distance unasked.
    int32_t Lo = INT32_MAX, Hi = -1, Delta = 0;
    VisitVerseRanges(std::as_const(OldSec), [&](const TKoRange& R) {
        if (R.IsValid()) {
            Lo = std::min(Lo, R.StartIndex);
            Hi = std::max({Hi, R.StartIndex, R.EndIndex()});
        }
        return true;
    });
    const bool bUniform = Hi < 0 || AMoves.Uniform(Lo, Hi, Delta);
    // Otherwise every range is checked before any record is changed: the previous scan stays
    // whole when its verses cannot be taken.
    if (!bUniform &&
        !VisitVerseRanges(std::as_const(OldSec), [&](TKoRange R) { return MoveRange(AMoves, R); }))
        return false;
    // The verses are moved, not copied: the vector keeps its records where they are. The
    // fields the layout fills get back their values as scanned.
    ASection.ABCTextRange_All = All;
    ASection.VerseBuffer = std::move(OldSec.VerseBuffer);
    OldSec.Clear();
    for (TrecNuo4ABCParseInfo_Lyrics_Verse& V : ASection.VerseBuffer) {
        V.AttachIndexRange = TKoRange::Invalid();
        V.FromBasicIndex = -1;
    }
    if (bUniform)
        VisitVerseRanges(ASection,
                         [Shift = TShift{Delta}](TKoRange& R) { return MoveRange(Shift, R); });
    else
        VisitVerseRanges(ASection, [&](TKoRange& R) { return MoveRange(AMoves, R); });
    return true;
}

// The verses of APrevious when the lines the lyrics scan reads are the same lines, each perhaps
// moved: the same number, and each with the same type, text and pieces within it as its
// counterpart. For a text scanned line by line from nothing.
bool ReuseLyrics(const TNuo4ABCScanLines& ANew, TNuo4ABCBuffer& APrevious,
                 TrecNuo4ABCParseInfo_Section_Lyrics& ASection) {
    const TText OldText = APrevious.ABCText(), NewText = ANew.Text;
    const TKoRangeArray& OldLines = APrevious.LineRangeArray;
    const auto& OldTypes = APrevious.LineTypeArray;
    const TTwoDimArrayOfTKoRange& OldPiecesAll = APrevious.NonCommentRangesArrayArray;
    if (OldTypes.size() != OldLines.size() || OldPiecesAll.size() != OldLines.size() ||
        ANew.LineTypes.size() != ANew.LineRanges.size() ||
        ANew.NonCommentRanges.size() != ANew.LineRanges.size())
        return false;
    const std::vector<int32_t> Old = LyricsLines(OldTypes), New = LyricsLines(ANew.LineTypes);
    if (Old.size() != New.size()) return false;
    for (size_t K = 0; K < Old.size(); ++K) {
        const TKoRange O = OldLines[Old[K]], N = ANew.LineRanges[New[K]];
        if (OldTypes[Old[K]] != ANew.LineTypes[New[K]] || O.Length != N.Length ||
            OldText.substr(size_t(O.StartIndex), size_t(O.Length)) !=
                NewText.substr(size_t(N.StartIndex), size_t(N.Length)))
            return false;
        // Pieces depend on comments opened on other lines.
        const TKoRangeArray& OP = OldPiecesAll[Old[K]];
        const TKoRangeArray& NP = ANew.NonCommentRanges[New[K]];
        if (OP.size() != NP.size()) return false;
        for (size_t P = 0; P < OP.size(); ++P)
            if (OP[P].IsValid() != NP[P].IsValid() || OP[P].Length != NP[P].Length ||
                (OP[P].IsValid() &&
                 OP[P].StartIndex - O.StartIndex != NP[P].StartIndex - N.StartIndex))
                return false;
    }
    return TakeVerses(TLineMoves(OldLines, Old, ANew.LineRanges, New), APrevious, ASection);
}

// The scan in progress on this thread and its previous scan: the scanner calls the lyrics
// grammar through a plain function, which finds them here.
struct TReuseContext {
    TNuo4ABCBuffer* Previous = nullptr;
    bool bLyricsReused = false;
};
thread_local TReuseContext* GReuseContext = nullptr;

void ScanLyricsReusing(const TNuo4ABCScanLines& ALines,
                       TrecNuo4ABCParseInfo_Section_Lyrics& ASection) {
    TReuseContext* C = GReuseContext;
    if (C && C->Previous && ReuseLyrics(ALines, *C->Previous, ASection)) {
        C->bLyricsReused = true;
        return;
    }
    ScanLyrics(ALines, ASection);
}

// The length of the common start of two texts, compared a block at a time.
size_t CommonPrefix(TText A, TText B) {
    const size_t N = std::min(A.size(), B.size());
    constexpr size_t Block = 256;
    size_t P = 0;
    while (P + Block <= N && std::memcmp(A.data() + P, B.data() + P, Block * sizeof(char16_t)) == 0)
        P += Block;
    while (P < N && A[P] == B[P]) ++P;
    return P;
}

// The length of the common end, at most AMax.
size_t CommonSuffix(TText A, TText B, size_t AMax) {
    constexpr size_t Block = 256;
    size_t S = 0;
    while (S + Block <= AMax &&
           std::memcmp(A.data() + A.size() - S - Block, B.data() + B.size() - S - Block,
                       Block * sizeof(char16_t)) == 0)
        S += Block;
    while (S < AMax && A[A.size() - S - 1] == B[B.size() - S - 1]) ++S;
    return S;
}

template <typename T>
void Splice(std::vector<T>& AAll, size_t AFrom, size_t ATo, std::vector<T>&& AWith) {
    const auto At =
        AAll.erase(AAll.begin() + std::ptrdiff_t(AFrom), AAll.begin() + std::ptrdiff_t(ATo));
    AAll.insert(At, std::make_move_iterator(AWith.begin()), std::make_move_iterator(AWith.end()));
}

}  // namespace

// Builds the scan of a text from the previous scan, line by line.
class TNuo4ABCScanAfterEdit {
  public:
    TNuo4ABCScanAfterEdit(TNuo4ABCBuffer& APrevious, TrecNuo4ScanReuseInfo& AInfo)
        : Old(APrevious), Info(AInfo) {}

    // False, with APrevious untouched, when the lines cannot be taken.
    bool Scan(TNuo4ABCBuffer& R);

    // The previous scan's records that were not taken go now.
    static void Empty(TNuo4ABCBuffer& B) {
        B.FABCText.clear();
        B.LineRangeArray.clear();
        B.CommentRangeArray.clear();
        B.NonCommentRangesArrayArray.clear();
        B.LineTypeArray.clear();
        B.FLineHasComment.clear();
        B.Section_Options.Clear();
        B.Section_Fonts.Clear();
        B.Section_Title.Clear();
        B.Section_Voice.Clear();
        B.Section_Lyrics.Clear();
        B.Section_Attachments.Clear();
        B.Section_Page.Clear();
        for (TKoRange& L : B.FSectionLines) L.SetToInvalid();
    }

    static TNuo4ABCBuffer Unscanned(std::u16string AText) {
        return TNuo4ABCBuffer(TNuo4ABCBuffer::TUnscanned{}, std::move(AText));
    }

  private:
    TNuo4ABCBuffer& Old;
    TrecNuo4ScanReuseInfo& Info;
    std::vector<TNuo4ABCLineType> OldTypes;
    // The previous scan's lines as they were (its array is moved into the new scan).
    TKoRangeArray OldLines;
    // Lines [0, Head) are the same lines in both scans; old lines from OldTail on are the new
    // lines from NewTail on, moved by Delta. Between them, an edit that changed several places
    // (a note and the attachment addresses it renumbers) left lines as they were: MidOld gives
    // the old line each new line there is (-1 for a changed line), MidNew the other way round.
    int32_t Head = 0, OldTail = 0, NewTail = 0, Delta = 0;
    std::vector<int32_t> MidOld, MidNew;

    // The old line a new line is, -1 for an edited line.
    int32_t OldLineOf(int32_t ALine) const {
        if (ALine < Head) return ALine;
        return ALine >= NewTail ? ALine - NewTail + OldTail : MidOld[size_t(ALine - Head)];
    }
    // The new line an old line is, -1 for an edited line.
    int32_t NewLineOf(int32_t AOldLine) const {
        if (AOldLine < Head) return AOldLine;
        return AOldLine >= OldTail ? AOldLine - OldTail + NewTail : MidNew[size_t(AOldLine - Head)];
    }
    // How far a taken line moved.
    int32_t DeltaOf(const TNuo4ABCBuffer& R, int32_t ALine, int32_t AOldLine) const {
        return R.LineRangeArray[size_t(ALine)].StartIndex - OldLines[size_t(AOldLine)].StartIndex;
    }
    // Whether a new line is an old line of the same type within the old section's lines.
    int32_t SameLine(const TNuo4ABCBuffer& R, int32_t ALine, TNuo4ABCSectionType ASection) const {
        const int32_t J = OldLineOf(ALine);
        if (J < 0 || OldTypes[size_t(J)] != R.LineTypeArray[size_t(ALine)]) return -1;
        const TKoRange S = Old.FSectionLines[ASection];
        return S.IsValid() && J >= S.StartIndex && J <= S.EndIndex() ? J : -1;
    }

    // Old positions within taken lines, moved with their line; false for a position in an
    // edited line. The taken lines form runs that moved by one distance each (those before the
    // edit, those after it, and the unchanged stretches between changed places).
    class TMoves {
      public:
        TMoves(const TNuo4ABCScanAfterEdit& AScan, const TNuo4ABCBuffer& ANew, int32_t AOldSize) {
            const TKoRangeArray& L = AScan.OldLines;
            const int32_t Count = int32_t(L.size());
            if (AScan.Head > 0) FRuns.push_back({0, L[size_t(AScan.Head - 1)].EndIndex(), 0});
            for (int32_t J = AScan.Head; J < std::min(AScan.OldTail, Count); ++J) {
                const int32_t I = AScan.NewLineOf(J);
                if (I < 0) continue;
                Add(L[size_t(J)].StartIndex, J + 1 == Count ? AOldSize : L[size_t(J)].EndIndex(),
                    AScan.DeltaOf(ANew, I, J));
            }
            // The text's end too: an empty range may stand after its last character.
            if (AScan.OldTail < Count)
                Add(L[size_t(AScan.OldTail)].StartIndex, AOldSize, AScan.Delta);
        }
        // Whether the old positions AFrom..ATo lie in one run: ADelta its distance.
        bool Uniform(int32_t AFrom, int32_t ATo, int32_t& ADelta) const {
            int32_t P = AFrom;
            if (!Move(P)) return false;
            const TRun& R = FRuns[FHint];
            ADelta = R.Delta;
            return ATo <= R.To;
        }
        bool Move(int32_t& APos) const {
            // Positions come mostly in text order: the run of the last one and the few after
            // it are tried first.
            size_t K = FHint;
            for (int Step = 0; Step < 4 && K < FRuns.size() && FRuns[K].To < APos; ++Step) ++K;
            if (!(K < FRuns.size() && FRuns[K].From <= APos && APos <= FRuns[K].To)) {
                const auto It =
                    std::upper_bound(FRuns.begin(), FRuns.end(), APos,
                                     [](int32_t V, const TRun& R) { return V < R.From; });
                if (It == FRuns.begin()) return false;
                K = size_t(It - FRuns.begin()) - 1;
                if (APos > FRuns[K].To) return false;
            }
            FHint = K;
            APos += FRuns[K].Delta;
            return true;
        }

      private:
        struct TRun {
            int32_t From, To, Delta;  // old positions From..To, inclusive
        };
        std::vector<TRun> FRuns;
        mutable size_t FHint = 0;

        void Add(int32_t AFrom, int32_t ATo, int32_t ADelta) {
            if (!FRuns.empty() && FRuns.back().To + 1 == AFrom && FRuns.back().Delta == ADelta)
                FRuns.back().To = ATo;
            else
                FRuns.push_back({AFrom, ATo, ADelta});
        }
    };

    void MatchEditedLines(TText O, TText N, const TKoRangeArray& ANewLines);
    void TypeLines(TNuo4ABCBuffer& R);
    void ScanVoice(TNuo4ABCBuffer& R);
    void ScanLyrics(TNuo4ABCBuffer& R);
    void ScanAttachments(TNuo4ABCBuffer& R);
};

// Pairs the edited old lines [Head, OldTail) with the new ones (ANewLines) of the same text,
// in order: where a line differs, the nearest line from which both agree again is sought along
// the lines as they stand (lines changed in place) and past the lines the edit added or
// removed, whichever comes first. A line paired by chance with an equal one elsewhere is still
// that line's text: only the work saved suffers.
void TNuo4ABCScanAfterEdit::MatchEditedLines(TText O, TText N, const TKoRangeArray& ANewLines) {
    const int32_t OldCount = OldTail - Head, NewCount = int32_t(ANewLines.size());
    MidOld.assign(size_t(NewCount), -1);
    MidNew.assign(size_t(OldCount), -1);
    const auto Same = [&](int32_t AOld, int32_t ANew) {
        const TKoRange A = OldLines[size_t(Head + AOld)], B = ANewLines[size_t(ANew)];
        return A.Length == B.Length && std::memcmp(O.data() + A.StartIndex, N.data() + B.StartIndex,
                                                   size_t(A.Length) * sizeof(char16_t)) == 0;
    };
    int32_t I = 0, K = 0;
    while (I < OldCount && K < NewCount) {
        if (Same(I, K)) {
            MidOld[size_t(K)] = Head + I;
            MidNew[size_t(I)] = Head + K;
            ++I, ++K;
            ++Info.LinesTakenBetween;
            continue;
        }
        const int32_t Shift = (NewCount - K) - (OldCount - I);
        const int32_t SkipOld = std::max(-Shift, 0), SkipNew = std::max(Shift, 0);
        bool bFound = false;
        for (int32_t D = 0; !bFound; ++D) {
            const bool bPast =
                Shift != 0 && I + D + SkipOld < OldCount && K + D + SkipNew < NewCount;
            const bool bAlong = I + D + 1 < OldCount && K + D + 1 < NewCount;
            if (!bPast && !bAlong) break;
            if (bPast && Same(I + D + SkipOld, K + D + SkipNew)) {
                I += D + SkipOld, K += D + SkipNew;
                bFound = true;
            } else if (bAlong && Same(I + D + 1, K + D + 1)) {
                I += D + 1, K += D + 1;
                bFound = true;
            }
        }
        if (!bFound) break;
    }
}

bool TNuo4ABCScanAfterEdit::Scan(TNuo4ABCBuffer& R) {
    const TText O = Old.FABCText, N = R.FABCText;
    const int32_t OldLineCount = int32_t(Old.LineRangeArray.size());
    if (Old.FHasBlockComment || Old.LineTypeArray.size() != size_t(OldLineCount) ||
        Old.NonCommentRangesArrayArray.size() != size_t(OldLineCount) ||
        Old.FLineHasComment.size() != size_t(OldLineCount))
        return false;
    const size_t P = CommonPrefix(O, N);
    const size_t S = CommonSuffix(O, N, std::min(O.size(), N.size()) - P);
    const int32_t OldEnd = int32_t(O.size() - S), NewEnd = int32_t(N.size() - S);
    Delta = int32_t(N.size()) - int32_t(O.size());
    // Without a block comment, a comment ends on its line: the lines outside the edit keep
    // their comments and pieces. A "/*" in the new text lies across the edited characters.
    {
        const size_t From = P > 0 ? P - 1 : 0, To = std::min(size_t(NewEnd) + 1, N.size());
        if (To > From && N.substr(From, To - From).find(u"/*") != TText::npos) return false;
    }

    // The lines wholly before the first difference (ending with their line break) and those
    // whose line break before them lies after the last difference.
    const TKoRangeArray& OL = Old.LineRangeArray;
    Head =
        int32_t(std::partition_point(OL.begin(), OL.end(),
                                     [&](const TKoRange& L) { return L.EndIndex() < int32_t(P); }) -
                OL.begin());
    if (Head > 0 && O[size_t(OL[size_t(Head - 1)].EndIndex())] != CR) --Head;
    OldTail =
        int32_t(std::partition_point(OL.begin(), OL.end(),
                                     [&](const TKoRange& L) { return L.StartIndex <= OldEnd; }) -
                OL.begin());
    const int32_t MidStart = Head > 0 ? OL[size_t(Head - 1)].EndIndex() + 1 : 0;
    const int32_t OldMidEnd =
        OldTail < OldLineCount ? OL[size_t(OldTail)].StartIndex : int32_t(O.size());
    const int32_t NewMidEnd = OldTail < OldLineCount ? OldMidEnd + Delta : int32_t(N.size());
    if (MidStart > NewMidEnd || Head > OldTail) return false;

    // The lines between, split as the whole text would be; those found unchanged keep their
    // comments and pieces, moved with them (a comment ends on its line), and each stretch of
    // changed lines is read.
    TKoRangeArray MidLines =
        ABC_Scan_GetLineRangeArray(N.substr(size_t(MidStart), size_t(NewMidEnd - MidStart)), true);
    for (TKoRange& L : MidLines) L.MoveBy(MidStart);
    const int32_t MidCount = int32_t(MidLines.size());
    NewTail = Head + MidCount;
    Info.bLinesReused = true;
    OldLines = Old.LineRangeArray;
    MatchEditedLines(O, N, MidLines);
    TKoRangeArray MidComments;
    TTwoDimArrayOfTKoRange MidPieces(static_cast<size_t>(MidCount));
    std::vector<bool> MidHasComment(static_cast<size_t>(MidCount));
    {
        const TKoRangeArray& OC = Old.CommentRangeArray;
        size_t C = size_t(
            std::partition_point(OC.begin(), OC.end(),
                                 [&](const TKoRange& X) { return X.StartIndex < MidStart; }) -
            OC.begin());
        for (int32_t K = 0; K < MidCount;) {
            if (const int32_t J = MidOld[size_t(K)]; J >= 0) {
                const TKoRange L = OldLines[size_t(J)];
                const int32_t D = MidLines[size_t(K)].StartIndex - L.StartIndex;
                MidPieces[size_t(K)] = std::move(Old.NonCommentRangesArrayArray[size_t(J)]);
                for (TKoRange& Piece : MidPieces[size_t(K)]) Piece.MoveBy(D);
                MidHasComment[size_t(K)] = Old.FLineHasComment[size_t(J)];
                while (C < OC.size() && OC[C].StartIndex < L.StartIndex) ++C;
                for (; C < OC.size() && OC[C].StartIndex <= L.EndIndex(); ++C) {
                    MidComments.push_back(OC[C]);
                    MidComments.back().MoveBy(D);
                }
                ++K;
                continue;
            }
            int32_t E = K + 1;
            while (E < MidCount && MidOld[size_t(E)] < 0) ++E;
            const int32_t From = MidLines[size_t(K)].StartIndex;
            const int32_t To = MidLines[size_t(E - 1)].EndIndex() + 1;
            TKoRangeArray Comments =
                ABC_Scan_GetCommentRangeArray(N.substr(size_t(From), size_t(To - From)));
            for (TKoRange& X : Comments) X.MoveBy(From);
            const TKoRangeArray Lines(MidLines.begin() + K, MidLines.begin() + E);
            std::vector<bool> Has;
            TTwoDimArrayOfTKoRange Pieces =
                ABC_Scan_GetNonCommentRangeArray(Lines, Comments, N, &Has);
            for (int32_t I = K; I < E; ++I) {
                MidPieces[size_t(I)] = std::move(Pieces[size_t(I - K)]);
                MidHasComment[size_t(I)] = Has[size_t(I - K)];
            }
            MidComments.insert(MidComments.end(), Comments.begin(), Comments.end());
            K = E;
        }
    }

    // The previous scan's lines, moved into the new one around the edited lines.
    R.LineRangeArray = std::move(Old.LineRangeArray);
    Splice(R.LineRangeArray, size_t(Head), size_t(OldTail), std::move(MidLines));
    R.NonCommentRangesArrayArray = std::move(Old.NonCommentRangesArrayArray);
    Splice(R.NonCommentRangesArrayArray, size_t(Head), size_t(OldTail), std::move(MidPieces));
    R.FLineHasComment = std::move(Old.FLineHasComment);
    Splice(R.FLineHasComment, size_t(Head), size_t(OldTail), std::move(MidHasComment));
    {
        TKoRangeArray& C = R.CommentRangeArray;
        C = std::move(Old.CommentRangeArray);
        const auto ByStart = [&](int32_t APos) {
            return size_t(
                std::partition_point(C.begin(), C.end(),
                                     [&](const TKoRange& X) { return X.StartIndex < APos; }) -
                C.begin());
        };
        const size_t From = ByStart(MidStart), To = ByStart(OldMidEnd);
        for (size_t K = To; K < C.size() && Delta != 0; ++K) C[K].MoveBy(Delta);
        Splice(C, From, To, std::move(MidComments));
    }
    const int32_t NewLines = int32_t(R.LineRangeArray.size());
    if (Delta != 0)
        for (int32_t I = NewTail; I < NewLines; ++I) {
            R.LineRangeArray[size_t(I)].MoveBy(Delta);
            for (TKoRange& Piece : R.NonCommentRangesArrayArray[size_t(I)]) Piece.MoveBy(Delta);
        }

    OldTypes = std::move(Old.LineTypeArray);
    TypeLines(R);
    R.FHasBlockComment = false;
    R.CalcSectionLineRanges();

    // The small sections are read again; the voice, the lyrics and the attachments take what
    // the unchanged lines had.
    R.ScanSection_Options();
    R.ScanSection_Fonts();
    R.ScanSection_Title();
    ScanVoice(R);
    ScanLyrics(R);
    ScanAttachments(R);
    R.ScanSection_Page();
    return true;
}

// The lines before the edit keep their types; every later line that was taken keeps its type
// when the state entering it is the one it had, and the others are typed. Past the last edited
// line, the first such line ends the work: every line after it is taken in order.
void TNuo4ABCScanAfterEdit::TypeLines(TNuo4ABCBuffer& R) {
    const int32_t NewLines = int32_t(R.LineRangeArray.size());
    TNuo4ABCBuffer::TLineTypeState State;
    for (int32_t I = 0; I < Head; ++I) State.Pass(OldTypes[size_t(I)]);
    // The state entering old line OldAt.
    TNuo4ABCBuffer::TLineTypeState OldState = State;
    int32_t OldAt = Head;
    std::vector<TNuo4ABCLineType>& Types = R.LineTypeArray;
    Types.resize(size_t(NewLines));
    std::copy(OldTypes.begin(), OldTypes.begin() + Head, Types.begin());
    for (int32_t I = Head; I < NewLines; ++I) {
        const int32_t J = OldLineOf(I);
        if (J >= 0) {
            for (; OldAt < J; ++OldAt) OldState.Pass(OldTypes[size_t(OldAt)]);
            if (State == OldState) {
                if (I >= NewTail) {
                    std::copy(OldTypes.begin() + J, OldTypes.end(), Types.begin() + I);
                    break;
                }
                Types[size_t(I)] = OldTypes[size_t(J)];
                State.Pass(Types[size_t(I)]);
                continue;
            }
        }
        Types[size_t(I)] = R.LineTypeOf(I, State);
        ++Info.LinesTyped;
    }
}

void TNuo4ABCScanAfterEdit::ScanVoice(TNuo4ABCBuffer& R) {
    auto& Sec = R.Section_Voice;
    Sec.Clear();
    Sec.ABCTextRange_Line = R.FSectionLines[astVoice];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    const TText T = R.FABCText;
    std::vector<TNuo4VoiceSymbolPtr>& OldBuf = Old.Section_Voice.Buffer;
    size_t Cursor = 0;
    Sec.Buffer.reserve(OldBuf.size() + size_t(std::max(Delta, 0) / 4 + 1));
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        const TNuo4ABCLineType Type = R.LineTypeArray[size_t(I)];
        if (Type == altSectionVoice_Start) {
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = R.FirstPiece(I);
            continue;
        }
        if (Type != altSectionVoice_Continue && Type != altSectionVoice_Prefix_Start &&
            Type != altSectionVoice_Prefix_Continue)
            continue;
        const int32_t J = SameLine(R, I, astVoice);
        const TKoRangeArray& Pieces = R.NonCommentRangesArrayArray[size_t(I)];
        for (size_t K = 0; K < Pieces.size(); ++K) {
            TKoRange Piece = Pieces[K];
            if (!Piece.IsNonEmpty()) continue;
            if (K == 0 && Type == altSectionVoice_Prefix_Start) {
                // The prefix is no symbol: the content starts after it.
                Sec.PrefixRange = TKoRange(Piece.StartIndex, 2);
                if (Sec.ABCTextRange_All.IsValid() &&
                    Sec.PrefixRange.EndIndex() > Sec.ABCTextRange_All.EndIndex())
                    Sec.ABCTextRange_All = TKoRange::FromStartEnd(Sec.ABCTextRange_All.StartIndex,
                                                                  Sec.PrefixRange.EndIndex());
                Piece = ABC_RangeFrom(Piece, Piece.StartIndex + 2);
                if (!Piece.IsNonEmpty()) continue;
            }
            if (J >= 0) continue;  // the line's symbols are taken below
            const int32_t End =
                ABC_Scan_ReadVoicePiece(T, Piece, R.FReaders.VoiceSymbol, Sec.Buffer);
            if (Sec.ABCTextRange_All.IsValid() && End > Sec.ABCTextRange_All.EndIndex())
                Sec.ABCTextRange_All = TKoRange::FromStartEnd(Sec.ABCTextRange_All.StartIndex, End);
        }
        if (J < 0) continue;
        // The symbols the same line had: records in text order, each within its line.
        const TKoRange L = OldLines[size_t(J)];
        const int32_t D = DeltaOf(R, I, J);
        while (Cursor < OldBuf.size() && OldBuf[Cursor] &&
               OldBuf[Cursor]->Header.ABCTextRange.StartIndex < L.StartIndex)
            ++Cursor;
        for (; Cursor < OldBuf.size() && OldBuf[Cursor] &&
               OldBuf[Cursor]->Header.ABCTextRange.StartIndex <= L.EndIndex();
             ++Cursor) {
            TNuo4VoiceSymbolPtr Symbol = std::move(OldBuf[Cursor]);
            if (D != 0) Symbol->MoveBy(D);
            const int32_t End = Symbol->Header.ABCTextRange.EndIndex();
            if (Sec.ABCTextRange_All.IsValid() && End > Sec.ABCTextRange_All.EndIndex())
                Sec.ABCTextRange_All = TKoRange::FromStartEnd(Sec.ABCTextRange_All.StartIndex, End);
            Sec.Buffer.push_back(std::move(Symbol));
            ++Info.VoiceSymbolsReused;
        }
    }
    Sec.Buffer.shrink_to_fit();
}

void TNuo4ABCScanAfterEdit::ScanLyrics(TNuo4ABCBuffer& R) {
    auto& Sec = R.Section_Lyrics;
    Sec.Clear();
    Sec.ABCTextRange_Line = R.FSectionLines[astWords];
    if (Sec.ABCTextRange_Line.IsValid())
        Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All =
            R.FirstPiece(Sec.ABCTextRange_Line.StartIndex);
    // The verses are taken when every line the lyrics scan reads is an unchanged line of the
    // same type, and the previous scan read the same lines.
    const std::vector<int32_t> OldL = LyricsLines(OldTypes), NewL = LyricsLines(R.LineTypeArray);
    bool bSame = OldL.size() == NewL.size();
    for (size_t K = 0; bSame && K < NewL.size(); ++K)
        bSame = OldLineOf(NewL[K]) == OldL[K] &&
                OldTypes[size_t(OldL[K])] == R.LineTypeArray[size_t(NewL[K])];
    if (bSame && TakeVerses(TMoves(*this, R, int32_t(Old.FABCText.size())), Old, Sec)) {
        Info.bLyricsReused = true;
        return;
    }
    nuo4::ScanLyrics(R.ScanLines(), Sec);
}

void TNuo4ABCScanAfterEdit::ScanAttachments(TNuo4ABCBuffer& R) {
    auto& Sec = R.Section_Attachments;
    Sec.Clear();
    Sec.ABCTextRange_Line = R.FSectionLines[astAttachments];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    auto& OldBuf = Old.Section_Attachments.Buffer;
    size_t Cursor = 0;
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        const TNuo4ABCLineType Type = R.LineTypeArray[size_t(I)];
        if (Type == altSectionAttachments_Start) {
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = R.FirstPiece(I);
            continue;
        }
        if (Type != altSectionAttachments_Item) continue;
        int32_t EndPos = -1;
        const int32_t J = SameLine(R, I, astAttachments);
        if (J >= 0) {
            const TKoRange L = OldLines[size_t(J)];
            while (Cursor < OldBuf.size() &&
                   OldBuf[Cursor].Header.ABCTextRange.StartIndex < L.StartIndex)
                ++Cursor;
            if (Cursor < OldBuf.size() &&
                OldBuf[Cursor].Header.ABCTextRange.StartIndex <= L.EndIndex()) {
                TrecNuo4SectiontItemWithParseInfo_Attachments& Item = OldBuf[Cursor++];
                const int32_t D = DeltaOf(R, I, J);
                Item.Header.ABCTextRange.MoveBy(D);
                Item.Header.TokenItems.MoveBy(D);
                EndPos = Item.Header.ABCTextRange.EndIndex();
                Sec.Buffer.push_back(std::move(Item));
                ++Info.AttachmentsReused;
            }
        }
        if (EndPos < 0) {
            TrecNuo4SectiontItemWithParseInfo_Attachments Item;
            if (!R.FReaders.AttachmentItem(R.FABCText, R.FirstPiece(I), Item, EndPos)) continue;
            Sec.Buffer.push_back(std::move(Item));
        }
        if (Sec.ABCTextRange_All.IsValid() && EndPos > Sec.ABCTextRange_All.EndIndex())
            Sec.ABCTextRange_All = TKoRange::FromStartEnd(Sec.ABCTextRange_All.StartIndex, EndPos);
    }
    Sec.Buffer.shrink_to_fit();
}

TNuo4ABCBuffer Nuo4ScanAfterEdit(TText AABCText, TNuo4ABCBuffer& APrevious,
                                 TrecNuo4ScanReuseInfo* AInfo) {
    TrecNuo4ScanReuseInfo Info;
    TNuo4ABCBuffer Result = TNuo4ABCScanAfterEdit::Unscanned(ABC_AdjustLineBreak(AABCText));
    TNuo4ABCScanAfterEdit Scanner(APrevious, Info);
    if (!Scanner.Scan(Result)) {
        // Every line is read; the verses may still be taken.
        TReuseContext Context;
        Context.Previous = &APrevious;
        struct TScope {
            TReuseContext* Outer;
            ~TScope() { GReuseContext = Outer; }
        } Scope{std::exchange(GReuseContext, &Context)};
        TNuo4ABCSectionReaders Readers;
        Readers.Lyrics = &ScanLyricsReusing;
        Result = TNuo4ABCBuffer(Result.ABCText(), Readers);
        Info.bLyricsReused = Context.bLyricsReused;
    }
    TNuo4ABCScanAfterEdit::Empty(APrevious);
    if (AInfo) *AInfo = Info;
    return Result;
}

}  // namespace nuo4
