// A scan that takes from the scan before an edit what the edit cannot have changed: parts read
// only from lines whose text and pieces are the same, however far the edit moved them, are the
// same records at moved positions.

#include "format/abc_scan_reuse.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nuo4 {

namespace {

// The lines the lyrics scan reads, by index.
std::vector<int32_t> LyricsLines(const std::vector<TNuo4ABCLineType>& ATypes) {
    std::vector<int32_t> R;
    for (int32_t L = 0; L < int32_t(ATypes.size()); ++L)
        if (Lyrics_LineCarriesLyrics(ATypes[L])) R.push_back(L);
    return R;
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
    // False for a position outside every lyrics line.
    bool Move(int32_t& APos) const {
        const auto It =
            std::upper_bound(FOld.begin(), FOld.end(), APos,
                             [](int32_t V, const TKoRange& R) { return V < R.StartIndex; });
        if (It == FOld.begin()) return false;
        const size_t K = size_t(It - FOld.begin()) - 1;
        // An empty range may stand just after its line's last character.
        if (APos > FOld[K].StartIndex + FOld[K].Length) return false;
        APos += FDelta[K];
        return true;
    }
    bool Move(TKoRange& ARange) const {
        if (!ARange.IsValid()) return true;
        int32_t S = ARange.StartIndex;
        if (ARange.Length == 0) {
            if (!Move(S)) return false;
            ARange.StartIndex = S;
            return true;
        }
        int32_t Last = ARange.EndIndex();
        if (!Move(S) || !Move(Last)) return false;
        ARange = TKoRange::FromStartEnd(S, Last);
        return true;
    }

  private:
    std::vector<TKoRange> FOld;
    std::vector<int32_t> FDelta;
};

// Takes APrevious's verses into ASection (which holds what the scanner set before the lyrics
// scan) when the lines the lyrics scan reads are the same lines, each perhaps moved: the same
// number, and each with the same type, text and pieces within it as its counterpart.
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
    const TLineMoves Moves(OldLines, Old, ANew.LineRanges, New);
    TrecNuo4ABCParseInfo_Section_Lyrics& OldSec = APrevious.Section_Lyrics;
    // The section's range runs from its header word (set already) to its last lyric.
    TKoRange All = ASection.ABCTextRange_All;
    if (All.IsValid() && !OldSec.ABCTextRange_All.IsValid() && !OldSec.VerseBuffer.empty())
        return false;
    if (All.IsValid() && OldSec.ABCTextRange_All.IsValid() &&
        OldSec.ABCTextRange_All != OldSec.ABCTextRange_SectionName) {
        int32_t End = OldSec.ABCTextRange_All.EndIndex();
        if (!Moves.Move(End) || End < All.StartIndex) return false;
        All = TKoRange::FromStartEnd(All.StartIndex, std::max(All.EndIndex(), End));
    }
    // Every range is checked before any record is changed: the previous scan stays whole when
    // its verses cannot be taken.
    for (const TrecNuo4ABCParseInfo_Lyrics_Verse& V : OldSec.VerseBuffer) {
        TKoRange R = V.ABCTextRange, P = V.VersePrefix.Header.ABCTextRange;
        if (!Moves.Move(R) || !Moves.Move(P)) return false;
        for (TrecNuo4ABCTokenInfoItem T : V.VersePrefix.Header.TokenItems)
            if (!Moves.Move(T.ABCTextRange)) return false;
        for (const TrecNuo4ABCParseInfo_Lyric& L : V.LyricsArray) {
            TKoRange A = L.Header.ABCTextRange, B = L.Text.Header.ABCTextRange,
                     C = L.RightLocation.Header.ABCTextRange;
            if (!Moves.Move(A) || !Moves.Move(B) || !Moves.Move(C)) return false;
        }
    }
    // The verses are moved, not copied: the vector keeps its records where they are. The
    // fields the layout fills get back their values as scanned.
    ASection.ABCTextRange_All = All;
    ASection.VerseBuffer = std::move(OldSec.VerseBuffer);
    OldSec.Clear();
    for (TrecNuo4ABCParseInfo_Lyrics_Verse& V : ASection.VerseBuffer) {
        V.AttachIndexRange = TKoRange::Invalid();
        V.FromBasicIndex = -1;
        Moves.Move(V.ABCTextRange);
        Moves.Move(V.VersePrefix.Header.ABCTextRange);
        for (TrecNuo4ABCTokenInfoItem& T : V.VersePrefix.Header.TokenItems)
            Moves.Move(T.ABCTextRange);
        for (TrecNuo4ABCParseInfo_Lyric& L : V.LyricsArray) {
            Moves.Move(L.Header.ABCTextRange);
            Moves.Move(L.Text.Header.ABCTextRange);
            Moves.Move(L.RightLocation.Header.ABCTextRange);
        }
    }
    return true;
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

}  // namespace

TNuo4ABCBuffer Nuo4ScanAfterEdit(TText AABCText, TNuo4ABCBuffer& APrevious, bool* ALyricsReused) {
    TReuseContext Context;
    Context.Previous = &APrevious;
    struct TScope {
        TReuseContext* Outer;
        ~TScope() { GReuseContext = Outer; }
    } Scope{std::exchange(GReuseContext, &Context)};
    TNuo4ABCSectionReaders Readers;
    Readers.Lyrics = &ScanLyricsReusing;
    TNuo4ABCBuffer Result(AABCText, Readers);
    if (ALyricsReused) *ALyricsReused = Context.bLyricsReused;
    return Result;
}

}  // namespace nuo4
