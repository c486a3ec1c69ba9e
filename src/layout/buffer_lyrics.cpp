/*
 * Builds lyric symbols from the parsed verses and attaches them to notes, places them on each
 * line's lyric lines, and derives underline rectangles for drawing. Lyric_CreateAll walks each
 * verse from note to note by its location rules, giving every attach item a vertical offset of the
 * verse's line times the lyric line spacing. AdjustLyricsVertPos, or VertPlaceLinesAndLyrics line
 * by line, then adds each line's first-lyric-line offset, centres unlocked compound verses among
 * the separate verses, and rebuilds the owners' lyric group bounds. FindNextLyricPos finds the
 * note a following lyric belongs to, and GetLyricUnderlineRects merges underlines across
 * consecutive lyrics of a verse.
 */
#include "layout/buffer_lyrics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "format/doc_options.h"
#include "layout/layout_vertical.h"
#include "layout/simple_buffer.h"
#include "layout/symbol_prefetch.h"
#include "render/music_font.h"
#include "render/note_symbol.h"
#include "render/symbol_lyric.h"

namespace nuo4 {

namespace {

// Null when the attach item is not a lyric or its symbol is not of the lyric class.
TNuo4SymbolLyric* LyricAt(const TNuo4SimpleBuffer& B, int32_t A) {
    return B.Attach_IsLyric(A) ? dynamic_cast<TNuo4SymbolLyric*>(B.Attach_GetSymbol(A)) : nullptr;
}

// Linear in the number of accompaniment ranges and called for each candidate note.
bool InAccompPassage(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    for (const TKoRange& R : B.AccompMarkerRangeArray)
        if (R.Contains(AIndex)) return true;
    return false;
}

// -1 when no note follows AIndex.
int32_t NextNoteAfter(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    for (int32_t I = AIndex + 1; I < B.Basic_GetCount(); ++I)
        if (B.Basic_IsNote(I)) return I;
    return -1;
}

bool IsRestAt(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(AIndex);
    return N && N->IsRest();
}

// The Lyrics group of a note from its lyric symbols: every lyric inks it, the occupying ones
// also give it room.
void Lyric_UpdateGroupBounds(const TNuo4SimpleBuffer& B, TNuo4Symbol& AOwner) {
    // The bounds are rebuilt from empty on each call. Boxes are offset by AttachPos, so the group
    // stays relative to its owner note; a non-occupying lyric adds only to the black box.
    if (!AOwner.BasicInfo().AttachmentsInfo.Lyrics.IsPresent()) return;
    TrecNuo4CalcInfo_AttachmentsInfoItem& G = AOwner.MutBasicInfo().AttachmentsInfo.Lyrics.Mut();
    TrecNuo4CalcInfo_BoundsInfo Bounds;
    for (int32_t A : G.AttachIndexArray) {
        TNuo4Symbol* S = B.Attach_GetSymbol(A);
        if (!S) continue;
        const TGPPointF At = S->AttachInfo().AttachPos;
        const TGPRectF Box = S->BlackBox().translated(At);
        RectUnion(Bounds.Black, Box);
        auto* L = dynamic_cast<TNuo4SymbolLyric*>(S);
        if (!L)
            RectUnion(Bounds.Layout, Box);
        else if (L->IsOcupy())
            RectUnion(Bounds.Layout, L->SpacingBox().translated(At));
    }
    G.Bounds = Bounds;
}

// Null for an index outside the verse buffer.
const TrecNuo4ABCParseInfo_Lyrics_Verse* VerseAt(const TNuo4SimpleBuffer& B, int32_t V) {
    const auto& Verses = B.GetABCBuffer()->Section_Lyrics.VerseBuffer;
    return V >= 0 && V < int32_t(Verses.size()) ? &Verses[V] : nullptr;
}

// True only for a verse that Lyric_CreateAll anchored to a note and gave at least one lyric.
bool VerseHasLyrics(const TrecNuo4ABCParseInfo_Lyrics_Verse& V) {
    return V.IsValid() && V.AttachIndexRange.IsNonEmpty() && V.FromBasicIndex >= 0;
}

// Needs a non-empty range: the owner note of the verse's last attached lyric.
int32_t VerseLastNote(const TNuo4SimpleBuffer& B, const TrecNuo4ABCParseInfo_Lyrics_Verse& V) {
    return B.Attach_GetBasicIndex(V.AttachIndexRange.EndIndex());
}

}  // namespace

// Scales within 1% of 1 count as exactly 1, e.g. 1.005 → 1 but 1.02 stays.
double Lyric_GetLineSpacing(TNuo4FontUsage AUsage, double AScale) {
    const double S = std::fabs(AScale - 1.0) > 0.01 ? AScale : 1.0;
    return Nuo4DocOptions().GetLyricTextLineTotalSpacing(
        float(MusicFont_GetFontInfoItem(AUsage).LineSpacing * S));
}

void Lyric_CreateAll(TNuo4SimpleBuffer& B) {
    if (!B.GetABCBuffer() || B.Basic_GetCount() == 0) return;
    auto& Verses = B.GetABCBuffer()->Section_Lyrics.VerseBuffer;
    // The note of the previous verse's last lyric anchors a relative verse location.
    int32_t Ref = 0;
    for (int32_t V = 0; V < int32_t(Verses.size()); ++V) {
        TrecNuo4ABCParseInfo_Lyrics_Verse& Verse = Verses[V];
        // Every verse is reset first, so one skipped below keeps an invalid range and
        // FromBasicIndex -1, which VerseHasLyrics rejects.
        Verse.AttachIndexRange = TKoRange::Invalid();
        Verse.FromBasicIndex = -1;
        if (!Verse.IsValid() || Verse.IsEmpty()) continue;
        const TrecNuo4LyricVersePrefix& Prefix = Verse.VersePrefix.Value;
        // A relative location needs a valid anchor; before any verse has been placed the anchor is
        // basic index 0.
        if (Prefix.HorzLocation.IsRelative() && !B.Basic_CheckIndex(Ref)) continue;
        int32_t Note = B.GetBasicIndexFromHorzLocation(Prefix.HorzLocation, Ref);
        if (!B.Basic_IsNote(Note)) continue;
        Verse.FromBasicIndex = Note;
        const double Spacing =
            Lyric_GetLineSpacing(Prefix.ExtraInfo.FontUsage, Prefix.ExtraInfo.Scale);
        // Offset from the first lyric line: vertical location 2 with a spacing of 5 gives 10.
        const double Y = Prefix.GetRealVertLocation() * Spacing;
        int32_t Last = -1;
        for (int32_t K = 0; K < int32_t(Verse.LyricsArray.size()); ++K) {
            const TrecNuo4ABCParseInfo_Lyric& Lyric = Verse.LyricsArray[K];
            // The owners follow one another through the voice.
            B.Basic_PrefetchAhead(Note);
            TNuo4Symbol* Owner = B.Basic_GetSymbol(Note);
            TrecNuo4SymbolLyric Rec;
            Rec.NoteStyleIndex = Owner->NoteStyleIndex();
            // The scanned buffer outlives this layout: the lyric refers to its scanned data.
            Rec.Data.Refer(Lyric.Text.Data);
            Rec.ExtraData = Prefix.ExtraInfo;
            // Only the verse's first lyric carries the verse number text.
            if (K == 0) Rec.VerseIndexText = Verse.GetVerseIndexText();
            auto S = std::make_unique<TNuo4SymbolLyric>(std::move(Rec));
            S->Update(true);
            S->CalcInfo.SymbolABCTextInfo.InitializeToLyrics(V, K);
            S->SetLyricVerseStart(K == 0);
            TrecNuo4AttachBufferItem Item;
            Item.Symbol = std::move(S);
            Item.SourceIndex = Item.SourceIndex2 = Note;
            Item.AttachOffset = TGPPointF(0, Y);
            // A negative index means the item was not added; the verse ends there and keeps the
            // lyrics added so far.
            const int32_t A = B.Attach_AddItem(std::move(Item));
            if (A < 0) break;
            // The range runs from the verse's first attach index to the newest, which assumes the
            // indexes added for one verse rise.
            Verse.AttachIndexRange =
                Verse.AttachIndexRange.IsValid()
                    ? TKoRange::FromStartEnd(Verse.AttachIndexRange.StartIndex, A)
                    : TKoRange(A, 1);
            Last = Note;
            // The next lyric's note is found from this one by the lyric's right location; if it is
            // not a note, the verse ends.
            Note = B.GetBasicIndexFromHorzLocation(Lyric.RightLocation.ToHorzLocation(), Note);
            if (!B.Basic_IsNote(Note)) break;
        }
        // Every verse of a temporary voice resolves a relative location from its first symbol.
        if (Last >= 0 && !B.IsAttachBranch()) Ref = Last;
    }
}

// The result stays default when ANote is not a note or no suitable note follows.
TrecNuo4NextLyricPos FindNextLyricPos(const TNuo4SimpleBuffer& B, int32_t ANote, bool bFollowSlurs,
                                      bool bSkipRests, bool bSkipAccomp) {
    TrecNuo4NextLyricPos R;
    if (!B.Basic_IsNote(ANote)) return R;
    int32_t End = ANote;
    // Along slurs: the farthest end of the arcs that start here, again from there.
    for (bool bMoved = bFollowSlurs; bMoved;) {
        bMoved = false;
        int32_t Far = End;
        // The per-start table keeps this linear over a score; a buffer whose arcs were not
        // gathered has no table and is searched in full.
        if (B.SlurFarEndArray.size() == size_t(B.Basic_GetCount()))
            Far = std::max(Far, B.SlurFarEndArray[size_t(End)]);
        else
            for (const auto& Arc : B.ArcInfoArray)
                if (!Arc.WithTuplet() && Arc.BasicIndexRange.StartIndex == End)
                    Far = std::max(Far, Arc.BasicIndexRange.EndIndex());
        if (Far > End) {
            End = Far;
            bMoved = true;
        }
    }
    int32_t N = NextNoteAfter(B, End);
    // Both skips rerun until neither moves, since skipping rests can land in an accompaniment
    // passage and the reverse.
    for (bool bChanged = true; bChanged && N >= 0;) {
        bChanged = false;
        while (bSkipAccomp && N >= 0 && InAccompPassage(B, N)) {
            N = NextNoteAfter(B, N);
            bChanged = true;
        }
        while (bSkipRests && N >= 0 && IsRestAt(B, N)) {
            N = NextNoteAfter(B, N);
            bChanged = true;
        }
    }
    if (N < 0) return R;
    R.BasicIndex = N;
    // Counts the notes strictly between ANote and the result, including those under the followed
    // slurs and the skipped ones.
    for (int32_t I = ANote + 1; I < N; ++I)
        if (B.Basic_IsNote(I)) ++R.NotesSkipped;
    return R;
}

namespace {

// A compound verse to centre among the separate verses, with the direction it is met in: split
// (separate verses follow) or join (separate verses come before).
struct TRelocatedVerse {
    int32_t Verse;
    // bSplit is set when a separate verse starts after the compound verse's last note, bJoin when
    // one ends before its first note.
    bool bSplit, bJoin;
    // Half of (total verses - 1) line spacings, the middle of the verse lines: 3 verses give one
    // spacing.
    double Y;  // offset from the first lyric line
};

// Skips compound verses without lyrics or locked vertically; the others are matched only against
// separate verses whose number lies in their number range.
std::vector<TRelocatedVerse> RelocatedVerses(const TNuo4SimpleBuffer& B) {
    const auto& Section = B.GetABCBuffer()->Section_Lyrics;
    const int32_t Total = Section.CalcInfo.TotalVerseCount;
    std::vector<TRelocatedVerse> Relocated;
    for (int32_t C : Section.CalcInfo.CompoundVerseArray) {
        const auto* CV = VerseAt(B, C);
        if (!CV || !VerseHasLyrics(*CV) || CV->GetVertInfoPtr()->bLockVertLocation) continue;
        const TKoRange Numbers = CV->GetVertInfoPtr()->GetVerseNumberRange();
        const int32_t First = CV->FromBasicIndex, Last = VerseLastNote(B, *CV);
        // The separate verses starting first after the compound one, and those ending last
        // before it.
        int32_t SplitAt = -1, JoinAt = -1;
        std::vector<const TrecNuo4ABCParseInfo_Lyrics_Verse*> Others;
        for (int32_t V = 0; V < Section.GetCount(); ++V) {
            const auto* OV = VerseAt(B, V);
            if (V == C || !OV || !VerseHasLyrics(*OV) || OV->IsCompound() ||
                !Numbers.Contains(OV->GetVertInfoPtr()->VerseNumber))
                continue;
            Others.push_back(OV);
            if (OV->FromBasicIndex > Last && (SplitAt < 0 || OV->FromBasicIndex < SplitAt))
                SplitAt = OV->FromBasicIndex;
            const int32_t OLast = VerseLastNote(B, *OV);
            // JoinAt keeps the latest last note among verses that end before the compound verse
            // starts.
            if (OLast < First && OLast > JoinAt) JoinAt = OLast;
        }
        // If a nearest separate verse on either side is locked vertically, the compound verse
        // keeps its place.
        bool bLocked = false;
        for (const auto* OV : Others)
            if ((OV->FromBasicIndex == SplitAt || VerseLastNote(B, *OV) == JoinAt) &&
                OV->GetVertInfoPtr()->bLockVertLocation)
                bLocked = true;
        // A compound verse with no separate verse before or after it stays where written.
        if (bLocked || (SplitAt < 0 && JoinAt < 0)) continue;
        const auto& Extra = CV->VersePrefix.Value.ExtraInfo;
        Relocated.push_back(
            {C, SplitAt >= 0, JoinAt >= 0,
             Lyric_GetLineSpacing(Extra.FontUsage, Extra.Scale) * (std::max(Total, 1) - 1) / 2.0});
    }
    return Relocated;
}

// The lyrics of basic symbol AIndex onto the lyric lines of its line.
void AdjustLyricsOf(TNuo4SimpleBuffer& B, int32_t AIndex, TrecNuo4LineInfoItem& ALine,
                    const std::vector<TRelocatedVerse>& ARelocated) {
    // Only symbols with lyrics are touched; their lyric groups are prefetched before their
    // positions are changed.
    TNuo4Symbol* S = B.Basic_GetSymbol(AIndex);
    if (!S || !S->WithLyric()) return;
    Nuo4PrefetchNextLyrics(B.AttachBuffer, S);
    const auto& Lyrics = S->BasicInfo().AttachmentsInfo.Lyrics.Get().AttachIndexArray;
    for (int32_t A : Lyrics) {
        TNuo4Symbol* L = B.Attach_GetSymbol(A);
        TGPPointF& Pos = L->MutAttachInfo().AttachPos;
        const int32_t V = L->CalcInfo.SymbolABCTextInfo.LyricVerseBufIndex();
        const auto It = std::find_if(ARelocated.begin(), ARelocated.end(),
                                     [V](const TRelocatedVerse& X) { return X.Verse == V; });
        // Only a note with a single lyric is relocated; with several, each keeps its own line and
        // is shifted.
        if (It != ARelocated.end() && Lyrics.size() == 1) {
            // A relocated lyric's Y is replaced, the others get the offset added, so one pass per
            // layout is needed: a second would shift them again.
            Pos.setY(ALine.VertOffset_FirstLyricLine + It->Y);
            // Records the verse index once per line, whatever the number of its notes.
            auto Note = [&](std::vector<int32_t>& AList) {
                if (std::find(AList.begin(), AList.end(), V) == AList.end()) AList.push_back(V);
            };
            if (It->bSplit)
                Note(ALine.LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit);
            if (It->bJoin) Note(ALine.LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound);
        } else {
            Pos.setY(Pos.y() + ALine.VertOffset_FirstLyricLine);
        }
    }
    // The group bounds are rebuilt after the moves, so line bounds computed later include the new
    // places.
    Lyric_UpdateGroupBounds(B, *S);
}

// The relocation lists are cleared before each placement pass, as AdjustLyricsOf only appends to
// them.
void ClearRelocatedVerses(TNuo4LineInfoArray& ALines) {
    for (auto& L : ALines) {
        L.LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit.clear();
        L.LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound.clear();
    }
}

}  // namespace

// Does nothing without a parsed buffer; the relocations are computed once for the whole score.
void TNuo4SimpleBuffer::AdjustLyricsVertPos() {
    if (!FABCBuffer) return;
    ClearRelocatedVerses(LineInfoArray);
    const std::vector<TRelocatedVerse> Relocated = RelocatedVerses(*this);
    for (TrecNuo4LineInfoItem& Line : LineInfoArray) {
        const TKoRange R = Line.BasicIndexRange;
        for (int32_t I = R.StartIndex; R.IsNonEmpty() && I <= R.EndIndex(); ++I) {
            Basic_PrefetchAhead(I);
            AdjustLyricsOf(*this, I, Line, Relocated);
        }
    }
}

void TNuo4SimpleBuffer::VertPlaceLinesAndLyrics() {
    // When lines do not rise separately, the three full passes run one after another.
    if (!Nuo4LinesRiseSeparately(LineInfoArray)) {
        LineInfoArray_GetVertOffsets();
        AdjustLyricsVertPos();
        UpdateAllBasicSymbolsBoundsTotal_LineBounds();
        return;
    }
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const double Gap = O.Param_VertSpacing.GapCoef_Score_Lyric * O.GetNormalStyleDigitSize().Height;
    std::vector<TRelocatedVerse> Relocated;
    if (FABCBuffer) {
        ClearRelocatedVerses(LineInfoArray);
        Relocated = RelocatedVerses(*this);
    }
    // A long score's symbols lie far beyond the caches: a line's few dozen are brought in once
    // for its extent, its lyrics and the total bounds, in the order the three passes take.
    const int32_t N = Basic_GetCount();
    // Every symbol below Next has had its total bounds updated; TotalTo catches up the ones
    // between line ranges, so each symbol is updated once.
    int32_t Next = 0;  // the first symbol whose total bounds are not yet updated
    auto TotalTo = [&](int32_t ALast) {
        for (; Next <= ALast && Next < N; ++Next) {
            Basic_PrefetchAhead(Next);
            BasicBuffer[size_t(Next)]->Update_Bounds_Total(true);
        }
    };
    for (TrecNuo4LineInfoItem& Line : LineInfoArray) {
        const TKoRange R = Line.BasicIndexRange;
        const int32_t First = std::max(R.StartIndex, 0), Last = std::min(R.EndIndex(), N - 1);
        // Symbols before this line's first one, in no line range, are updated here.
        TotalTo(First - 1);
        double Top = 0, Bottom = 0;
        for (int32_t I = First; I <= Last; ++I) {
            Basic_PrefetchOwnAhead(I);
            GrowVertExtent(Top, Bottom, BasicBuffer[size_t(I)]->Bounds());
        }
        // The line's vertical extent comes from own bounds, before its lyrics are placed.
        LineInfo_SetVertOffsets(Line, Top, Bottom, Gap, O.bFirstLineLyricGapYIsRelToBaseline);
        Line.Bounds.SetToEmpty();
        for (int32_t I = First; I <= Last; ++I) {
            // The line's symbols came in above; their groups are asked for here.
            if (I + Nuo4PrefetchNear <= Last)
                Nuo4PrefetchGroups(BasicBuffer[size_t(I + Nuo4PrefetchNear)].get());
            // Lyrics move before the total bounds are recomputed, so the line's bounds include
            // them.
            if (FABCBuffer) AdjustLyricsOf(*this, I, Line, Relocated);
            TNuo4Symbol* S = BasicBuffer[size_t(I)].get();
            S->Update_Bounds_Total(true);
            TrecNuo4CalcInfo_BoundsInfo Bx = S->BasicInfo().Bounds_Total;
            Bx.MyOffset(S->Pos());
            Line.Bounds.MyUnion(Bx);
        }
        // std::max keeps Next from going back if line ranges overlap.
        Next = std::max(Next, Last + 1);
    }
    // Symbols after the last line get their total bounds here.
    TotalTo(N - 1);
}

// ---- Underlines -----------------------------------------------------------------------------

std::vector<TGPRectF> GetLyricUnderlineRects(const TNuo4SimpleBuffer& B, TKoRange ARange) {
    // Empty for an invalid range or a buffer without parsed text.
    std::vector<TGPRectF> Out;
    if (!B.Basic_CheckIndex(ARange) || !B.GetABCBuffer()) return Out;
    // The verses' lyrics in verse order.
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> Verses;
    for (const int32_t A : B.Attach_GetIndexesOfBasicRange(ARange))
        if (LyricAt(B, A)) {
            const auto& T = B.Attach_GetSymbol(A)->CalcInfo.SymbolABCTextInfo;
            Verses[T.LyricVerseBufIndex()].push_back({T.LyricPos(), A});
        }
    for (auto& [V, Items] : Verses) {
        std::sort(Items.begin(), Items.end());
        std::vector<int32_t> Open;  // per depth: the rectangle a next lyric may continue
        const TNuo4SymbolLyric* Prev = nullptr;
        const TNuo4Symbol* PrevOwner = nullptr;
        int32_t PrevPos = -2;
        for (const auto& [Pos, A] : Items) {
            const TNuo4SymbolLyric* L = LyricAt(B, A);
            const TNuo4Symbol* Owner = B.Basic_GetSymbol(B.Attach_GetBasicIndex(A));
            // Only consecutive lyrics of one verse, underlined at the ends that meet and not split
            // by a full beat, continue an underline: positions 4 and 5 may join, 4 and 6 never.
            const bool bJoin = Prev && Pos == PrevPos + 1 &&
                               Prev->Underline_LastCharIsWithUnderline() &&
                               L->Underline_FirstCharIsWithUnderline() &&
                               !PrevOwner->BasicInfo().DV.bAtFullBeat_After &&
                               !Owner->BasicInfo().DV.bAtFullBeat_Before;
            if (!bJoin) Open.clear();
            const auto Ranges = L->Underline_GeConnectRangeInfoArray();
            const auto Rects = Underline_GetRects(Ranges, L->Underline_GetCommonParams());
            const int32_t Last = L->GetPureDataPtr()->GetLyricTextCharCount() - 1;
            std::vector<int32_t> NextOpen;
            for (size_t K = 0; K < Ranges.size(); ++K) {
                const int32_t D = Ranges[K].Deepth;
                const TGPRectF Rect = Rects[K].translated(L->Pos());
                int32_t Index;
                // A range starting at the first character extends the rectangle left open at its
                // depth, so a run across several lyrics is one rectangle.
                if (Ranges[K].CharIndexRange.StartIndex == 0 && D < int32_t(Open.size()) &&
                    Open[D] >= 0) {
                    Index = Open[D];
                    Out[Index] = Out[Index].united(Rect);
                } else {
                    Index = int32_t(Out.size());
                    Out.push_back(Rect);
                }
                // Only a range reaching the last character stays open for the next lyric at its
                // depth.
                if (Ranges[K].CharIndexRange.EndIndex() == Last) {
                    if (int32_t(NextOpen.size()) <= D) NextOpen.resize(D + 1, -1);
                    NextOpen[D] = Index;
                }
            }
            // Ranges that did not reach the end close here.
            Open = NextOpen;
            Prev = L;
            PrevOwner = Owner;
            PrevPos = Pos;
        }
    }
    return Out;
}

void Draw_LyricUnderlines(const TNuo4SimpleBuffer& B, TKoGraphics& G, TKoRange ARange,
                          TGPColor AColor) {
    // Fills every rectangle in the one color given.
    for (const TGPRectF& R : GetLyricUnderlineRects(B, ARange)) G.FillRect(R, AColor);
}

}  // namespace nuo4
