// A scan that takes from the scan before an edit what the edit cannot have changed. An edit is
// seen as one changed span of the text (the longest common start and end of the two texts kept
// apart); parts read only from lines outside it are the same records at moved positions.

#include "format/abc_scan_reuse.h"

#include <algorithm>
#include <utility>

namespace nuo4 {

namespace {

// The changed span: [Start, OldEnd) of the old text became [Start, OldEnd + Delta) of the new.
struct TEditSpan {
    int32_t Start = 0;
    int32_t OldEnd = 0;
    int32_t Delta = 0;
};

TEditSpan FindEditSpan(TText AOld, TText ANew) {
    const size_t Min = std::min(AOld.size(), ANew.size());
    size_t P = 0;
    while (P < Min && AOld[P] == ANew[P]) ++P;
    size_t S = 0;
    while (S < Min - P && AOld[AOld.size() - 1 - S] == ANew[ANew.size() - 1 - S]) ++S;
    TEditSpan E;
    E.Start = int32_t(P);
    E.OldEnd = int32_t(AOld.size() - S);
    E.Delta = int32_t(ANew.size()) - int32_t(AOld.size());
    return E;
}

// A position of the old text in the new; false inside the changed span.
bool MovePos(int32_t& APos, const TEditSpan& E) {
    if (APos < E.Start) return true;
    if (APos < E.OldEnd) return false;
    APos += E.Delta;
    return true;
}

// A range moved by its ends (an empty one by its start); invalid ranges stay as they are.
bool MoveRange(TKoRange& ARange, const TEditSpan& E) {
    if (!ARange.IsValid()) return true;
    int32_t S = ARange.StartIndex;
    if (ARange.Length == 0) {
        if (!MovePos(S, E)) return false;
        ARange.StartIndex = S;
        return true;
    }
    int32_t Last = ARange.EndIndex();
    if (!MovePos(S, E) || !MovePos(Last, E)) return false;
    ARange = TKoRange::FromStartEnd(S, Last);
    return true;
}

bool MovedEquals(TKoRange AOld, TKoRange ANew, const TEditSpan& E) {
    return MoveRange(AOld, E) && AOld == ANew;
}

// The lines of ALines that the changed span [AStart, AEnd] (one character either side
// included, so that a joined or split line counts) meets; Last < First when none.
void TouchedLines(const TKoRangeArray& ALines, int32_t AStart, int32_t AEnd, int32_t& AFirst,
                  int32_t& ALast) {
    AFirst = 0;
    ALast = -1;
    const int32_t N = int32_t(ALines.size());
    if (N == 0) return;
    const int32_t From = std::max(0, AStart - 1), To = AEnd;
    auto LineOf = [&](int32_t APos) {
        // The last line starting at or before APos.
        const auto It =
            std::upper_bound(ALines.begin(), ALines.end(), APos,
                             [](int32_t V, const TKoRange& R) { return V < R.StartIndex; });
        return std::max(0, int32_t(It - ALines.begin()) - 1);
    };
    AFirst = LineOf(From);
    ALast = std::min(N - 1, LineOf(To));
}

// Takes APrevious's verses into ASection (which holds what the scanner set before the lyrics
// scan) when the edit between the two texts left them as they were.
bool ReuseLyrics(const TNuo4ABCScanLines& ANew, TNuo4ABCBuffer& APrevious,
                 TrecNuo4ABCParseInfo_Section_Lyrics& ASection) {
    const TEditSpan E = FindEditSpan(APrevious.ABCText(), ANew.Text);
    const TKoRangeArray& OldLines = APrevious.LineRangeArray;
    const auto& OldTypes = APrevious.LineTypeArray;
    const TTwoDimArrayOfTKoRange& OldPiecesAll = APrevious.NonCommentRangesArrayArray;
    int32_t OldFirst, OldLast, NewFirst, NewLast;
    TouchedLines(OldLines, E.Start, E.OldEnd, OldFirst, OldLast);
    TouchedLines(ANew.LineRanges, E.Start, E.OldEnd + E.Delta, NewFirst, NewLast);
    const int32_t OldCount = int32_t(OldLines.size()), NewCount = int32_t(ANew.LineRanges.size());
    if (OldCount == 0 || NewCount == 0 || int32_t(OldTypes.size()) != OldCount ||
        int32_t(OldPiecesAll.size()) != OldCount || int32_t(ANew.LineTypes.size()) != NewCount ||
        int32_t(ANew.NonCommentRanges.size()) != NewCount || OldFirst != NewFirst ||
        OldCount - OldLast != NewCount - NewLast)
        return false;
    for (int32_t L = OldFirst; L <= OldLast; ++L)
        if (Lyrics_LineCarriesLyrics(OldTypes[L])) return false;
    for (int32_t L = NewFirst; L <= NewLast; ++L)
        if (Lyrics_LineCarriesLyrics(ANew.LineTypes[L])) return false;
    // Every other line must read as before: a comment opened or closed by the edit changes the
    // pieces of lines far from it, and a new header the types of the lines after it.
    const int32_t LineDelta = NewCount - OldCount;
    for (int32_t L = 0; L < OldCount; ++L) {
        if (L >= OldFirst && L <= OldLast) continue;
        const int32_t N = L < OldFirst ? L : L + LineDelta;
        if (OldTypes[L] != ANew.LineTypes[N] || !MovedEquals(OldLines[L], ANew.LineRanges[N], E))
            return false;
        const TKoRangeArray& OldPieces = OldPiecesAll[L];
        const TKoRangeArray& NewPieces = ANew.NonCommentRanges[N];
        if (OldPieces.size() != NewPieces.size()) return false;
        for (size_t K = 0; K < OldPieces.size(); ++K)
            if (!MovedEquals(OldPieces[K], NewPieces[K], E)) return false;
    }
    TrecNuo4ABCParseInfo_Section_Lyrics& Old = APrevious.Section_Lyrics;
    TKoRange OldName = Old.ABCTextRange_SectionName, All = Old.ABCTextRange_All;
    if (!MoveRange(OldName, E) || OldName != ASection.ABCTextRange_SectionName ||
        !MoveRange(All, E))
        return false;
    // Every range is checked before any record is changed: the previous scan stays whole when
    // its verses cannot be taken.
    for (const TrecNuo4ABCParseInfo_Lyrics_Verse& V : Old.VerseBuffer) {
        TKoRange R = V.ABCTextRange, P = V.VersePrefix.Header.ABCTextRange;
        if (!MoveRange(R, E) || !MoveRange(P, E)) return false;
        for (TrecNuo4ABCTokenInfoItem T : V.VersePrefix.Header.TokenItems)
            if (!MoveRange(T.ABCTextRange, E)) return false;
        for (const TrecNuo4ABCParseInfo_Lyric& L : V.LyricsArray) {
            TKoRange A = L.Header.ABCTextRange, B = L.Text.Header.ABCTextRange,
                     C = L.RightLocation.Header.ABCTextRange;
            if (!MoveRange(A, E) || !MoveRange(B, E) || !MoveRange(C, E)) return false;
        }
    }
    // The verses are moved, not copied: the vector keeps its records where they are. The
    // fields the layout fills get back their values as scanned.
    ASection.ABCTextRange_All = All;
    ASection.VerseBuffer = std::move(Old.VerseBuffer);
    Old.Clear();
    for (TrecNuo4ABCParseInfo_Lyrics_Verse& V : ASection.VerseBuffer) {
        V.AttachIndexRange = TKoRange::Invalid();
        V.FromBasicIndex = -1;
        MoveRange(V.ABCTextRange, E);
        MoveRange(V.VersePrefix.Header.ABCTextRange, E);
        for (TrecNuo4ABCTokenInfoItem& T : V.VersePrefix.Header.TokenItems)
            MoveRange(T.ABCTextRange, E);
        for (TrecNuo4ABCParseInfo_Lyric& L : V.LyricsArray) {
            MoveRange(L.Header.ABCTextRange, E);
            MoveRange(L.Text.Header.ABCTextRange, E);
            MoveRange(L.RightLocation.Header.ABCTextRange, E);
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
