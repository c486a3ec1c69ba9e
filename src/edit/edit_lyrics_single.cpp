// Single lyrics: their text changed, deleted, merged into the previous lyric, their skip
// markers rewritten and moved by whole notes; the highlight stepped between lyrics; the note a
// double click below a line offers a new verse for.

#include <algorithm>
#include <cmath>
#include <utility>

#include "edit/edit_attach_items.h"
#include "edit/edit_internal.h"
#include "edit/edit_lyrics.h"
#include "format/abc_buffer.h"
#include "layout/buffer_caret.h"
#include "layout/buffer_hit_test.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"

namespace nuo4 {

namespace {

// Both CR and LF count as a line end, so the scans below stop at the end of the verse's line
// whichever convention the text uses.
bool IsLineBreak(char16_t C) {
    return C == u'\r' || C == u'\n';
}

// Returns a copy of AData with trailing white characters dropped, keeping at least one character.
// The underline array is resized to the new length and the centred range is clipped so that its
// length stays at least 1: "la " centred (0,3) becomes "la" centred (0,2). Used so a word's
// separating space plays no part in comparing or merging lyrics.
TrecNuo4SymbolPureLyricData WithoutTrailingWhite(TrecNuo4SymbolPureLyricData AData) {
    AData.CheckUnderlineArray();
    while (AData.Text.size() > 1 && ABC_IsWhiteChar(AData.Text.back())) AData.Text.pop_back();
    AData.TextUnderlineCountArray.resize(AData.Text.size(), 0);
    TKoRange& C = AData.TextCenteredRange;
    C.Length = std::max(1, std::min(C.Length, int32_t(AData.Text.size()) - C.StartIndex));
    return AData;
}

// Whether AWritten, put in place of ARange, reads back as AData and leaves both neighbours as
// they were: a plain lyric could take in a following closing punctuation mark or word, or be
// taken in by the lyric before it.
bool FitsInPlace(TText AText, TKoRange ARange, const std::u16string& AWritten,
                 const TrecNuo4SymbolPureLyricData& AData) {
    // An empty text cannot read back as any lyric.
    if (AWritten.empty()) return false;
    // The rest of the verse line after the range is appended so the reader sees what will follow
    // the new text, and can show whether the new text would swallow part of the next lyric.
    const int32_t After = ARange.StartIndex + ARange.Length;
    int32_t LineEnd = After;
    while (LineEnd < int32_t(AText.size()) && !IsLineBreak(AText[LineEnd])) ++LineEnd;
    const std::u16string S = AWritten + std::u16string(AText.substr(After, LineEnd - After));
    TrecNuo4ABCParseInfo_PureLyric L;
    int32_t End = -1;
    // If the text does not read as a lyric at all, the caller falls back to the braced form.
    if (!ReadPureLyric(S, TKoRange(0, int32_t(S.size())), L, End)) return false;
    // A word takes in the space after it ("hello world" reads "hello " and "world"): that
    // space is the separator the writer puts there too.
    const TKoRange Got = L.Header.ABCTextRange;
    // The read must start at the new text and cover all of it. A shorter read means the written
    // text would split into more than one lyric.
    if (Got.StartIndex != 0 || Got.Length < int32_t(AWritten.size())) return false;
    // Anything the read took in past the written text must be white space. A taken-in punctuation
    // mark or word belongs to the next lyric, so the plain form is refused.
    for (int32_t P = int32_t(AWritten.size()); P < Got.Length; ++P)
        if (!ABC_IsWhiteChar(S[P])) return false;
    // Trailing white space is ignored on both sides, since a plain word reads back with the space
    // after it.
    if (!(WithoutTrailingWhite(L.Data) == WithoutTrailingWhite(AData))) return false;
    // At the very start of the text there is no lyric before to join.
    if (ARange.StartIndex == 0) return true;
    const char16_t Before = AText[ARange.StartIndex - 1], First = AWritten[0];
    // A white character before the range already separates the new text from the previous lyric.
    if (ABC_IsWhiteChar(Before)) return true;
    // Right after another lyric: these would join it or read as its skip marker.
    if (ABC_IsClosingPunctuation(First) || First == u'|' || First == u'/') return false;
    // A word character right after a word character, or a '-' after one, would continue the
    // previous lyric's word.
    return !(ABC_IsWordChar(Before) && (ABC_IsWordChar(First) || First == u'-'));
}

// The text that writes AData in place of ARange: plain when that reads back, else braced.
std::u16string LyricTextInPlace(TText AText, TKoRange ARange,
                                const TrecNuo4SymbolPureLyricData& AData) {
    // The plain form is tried first and kept whenever FitsInPlace accepts it; only otherwise is
    // the braced form written.
    const std::u16string Plain = AData.ToABCText();
    if (FitsInPlace(AText, ARange, Plain, AData)) return Plain;
    return AData.ToABCText_Braced();
}

// Thin alias for Lyrics_GetLyricPos; false when the attach symbol is no lyric.
bool LyricAt(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t& AVerse, int32_t& APos) {
    return Lyrics_GetLyricPos(B, AAttachIndex, AVerse, APos);
}

// R is reset before the check and set to a refusal on failure, so callers only need to return
// false.
bool HighlightedLyric(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R, int32_t& AAttach,
                      int32_t& AVerse, int32_t& APos) {
    R.SetToDefault();
    AAttach = B.InternalStatus.Highlight.AttachIndex;
    if (LyricAt(B, AAttach, AVerse, APos)) return true;
    R = TrecNuo4EditResult::Refused("the highlight is no lyric");
    return false;
}

// The skip marker of lyric (AVerse, APos) rewritten as ANew (nothing removes it).
bool RightLocationItem(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t APos,
                       const TrecNuo4HorzLocation& ANew, TNuo4ABCTextReplaceItems& AItems) {
    // A lyric index outside the verse yields no item.
    const TrecNuo4ABCParseInfo_Lyric* L = LyricsEdit_Lyric(B, AVerse, APos);
    if (!L) return false;
    // Only a relative location can be a skip marker. An invalid ANew means the marker is removed.
    if (ANew.IsValid() && !ANew.IsRelative()) return false;
    // Negative counts would point backwards and are refused.
    if (ANew.RelLocate_BarlineAndNote_BarlinesCount < 0 ||
        ANew.RelLocate_BarlineAndNote_NotesCount < 0)
        return false;
    // An invalid location writes no text, which turns the item below into a deletion.
    const std::u16string New = ANew.IsValid() ? ANew.ToABCText() : u"";
    const TText T = LyricsEdit_Text(B);
    const TKoRange Pure = L->Text.Header.ABCTextRange;
    // By default the marker goes right after the lyric's text range, which may end in a white
    // space the lyric took in.
    int32_t Start = Pure.StartIndex + Pure.Length;
    // After white space "//" would begin a comment: the marker goes right after the lyric.
    if (New.starts_with(u"//"))
        while (Start > Pure.StartIndex + 1 && ABC_IsWhiteChar(T[Start - 1])) --Start;
    TrecNuo4ABCTextReplaceItem It;
    // An existing marker is replaced from Start through its end, so white space between lyric and
    // marker is rewritten along with it. Removal deletes only the marker's own range.
    if (L->RightLocation.Header.IsValid()) {
        const TKoRange M = L->RightLocation.Header.ABCTextRange;
        if (New.empty())
            It.InitializeForDelete(M);
        else
            It.Initialize(TKoRange::FromStartEnd(Start, M.EndIndex()), New);
    } else {
        // With no marker and nothing to write there is no change, so false.
        if (New.empty()) return false;
        It.InitializeForInsert(Start, New);
    }
    VoiceEdit_AddItem(AItems, It);
    return true;
}

// Moves lyric (AVerse, APos) by ANoteOffset notes.
bool MoveLyric(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t APos, int32_t ANoteOffset,
               TNuo4ABCTextReplaceItems& AItems) {
    // A zero offset is no move and is refused, as is an index outside the verse.
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V || ANoteOffset == 0 || !LyricsEdit_Lyric(B, AVerse, APos)) return false;
    if (APos == 0) {
        // The first lyric is placed by the verse prefix, so the prefix's location moves to the
        // note ANoteOffset notes away, rests counted. Landing on a rest or past the end refuses
        // the move.
        const int32_t Note = LyricsEdit_NoteByOffset(B, V->FromBasicIndex, ANoteOffset);
        if (!B.Basic_IsNote(Note)) return false;
        TrecNuo4LyricVersePrefix Prefix = V->VersePrefix.Value;
        Prefix.HorzLocation = AttachEdit_OwnerLocation(B, Note);
        return LyricsEdit_PrefixItem(B, AVerse, Prefix, AItems);
    }
    // A later lyric stands where the marker of the one before sends it.
    const auto& Before = V->LyricsArray[APos - 1].RightLocation;
    // Only the note count changes; the bar-line count of the marker stays. Example: a marker of 0
    // bar lines and 2 notes with offset -1 becomes 1 note. With offset -2 it becomes 0 and 0,
    // which writes no marker. With offset -3 it becomes -1 and is refused.
    TrecNuo4HorzLocation L = Before.ToHorzLocation();
    L.RelLocate_BarlineAndNote_NotesCount += ANoteOffset;
    if (L.RelLocate_BarlineAndNote_NotesCount < 0) return false;
    if (L.RelLocate_BarlineAndNote_BarlinesCount == 0 && L.RelLocate_BarlineAndNote_NotesCount == 0)
        L.SetToInvalid();
    // Past the last note the lyric would be lost.
    const int32_t A = Lyrics_GetAttachIndex(B, AVerse, APos - 1);
    if (A >= 0) {
        const int32_t Prev = B.Attach_GetBasicIndex(A);
        TrecNuo4HorzLocation Next = L;
        if (!Next.IsValid()) Next.InitializeToSkipNoteCount(0);
        if (!B.Basic_IsNote(B.GetBasicIndexFromHorzLocation(Next, Prev))) return false;
    }
    // The marker rewritten belongs to the lyric before, not to the moved one.
    return RightLocationItem(B, AVerse, APos - 1, L, AItems);
}

// One lyric read from a typed text: a lyric as written in a verse when the whole text reads as
// one, else the text centred on its first character.
bool LyricDataFromText(TText AText, TrecNuo4SymbolPureLyricData& AData) {
    // Leading and trailing white space is trimmed first; a text of white space only gives no
    // lyric.
    AData.SetToDefault();
    const TKoRange R = ABC_TrimRange(AText, TKoRange(0, int32_t(AText.size())));
    if (!R.IsNonEmpty()) return false;
    TrecNuo4ABCParseInfo_PureLyric L;
    int32_t End = -1;
    // The whole trimmed text must read as exactly one lyric. "hello world" reads only "hello ", so
    // End falls short and the whole text becomes one lyric centred on 'h'.
    if (ReadPureLyric(AText, R, L, End) && End == R.EndIndex()) {
        AData = L.Data;
    } else {
        AData.Text = std::u16string(AText.substr(R.StartIndex, R.Length));
        AData.TextCenteredRange = TKoRange(0, 1);
    }
    AData.CheckUnderlineArray();
    return AData.IsValid();
}

}  // namespace

// ---- Text --------------------------------------------------------------------------------------

bool CanChangePureLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                        const TrecNuo4SymbolPureLyricData& AData,
                        TNuo4ABCTextReplaceItems& AItems) {
    // AItems is cleared first, so every refusal below answers an empty list.
    AItems.clear();
    int32_t V, K;
    if (!LyricAt(B, AAttachIndex, V, K) || !AData.IsValid()) return false;
    TKoRange Pure = LyricsEdit_Lyric(B, V, K)->Text.Header.ABCTextRange;
    // The space a word took in stays between it and the next lyric.
    const TText T = LyricsEdit_Text(B);
    while (Pure.Length > 1 && ABC_IsWhiteChar(T[Pure.EndIndex()])) --Pure.Length;
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(Pure, LyricTextInPlace(LyricsEdit_Text(B), Pure, AData));
    // A new text identical to the present one is no edit and answers false with no item.
    if (It.NewText == LyricsEdit_Text(B).substr(Pure.StartIndex, Pure.Length)) return false;
    VoiceEdit_AddItem(AItems, It);
    return true;
}

// The replaced lyric keeps its attach index, so the highlight is set back to A.
bool CanChangePureLyric_Highlight(const TNuo4SimpleBuffer& B, TText ALyricText,
                                  TrecNuo4EditResult& R) {
    int32_t A, V, K;
    if (!HighlightedLyric(B, R, A, V, K)) return false;
    TrecNuo4SymbolPureLyricData Data;
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = LyricDataFromText(ALyricText, Data) && CanChangePureLyric(B, A, Data, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "no new lyric in the text")) return false;
    R.WithHighlight(TrecNuo4Highlight::Attach(A));
    return true;
}

// The range is the lyric's whole header range, its skip marker included.
bool CanDeleteLyric_FromLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                              TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    int32_t V, K;
    if (!LyricAt(B, AAttachIndex, V, K)) return false;
    // The lyric with its skip marker: the next lyric takes its note.
    TKoRange Range = LyricsEdit_Lyric(B, V, K)->Header.ABCTextRange;
    const TText T = LyricsEdit_Text(B);
    // The range is cut before the first line break inside it, so deleting a verse's last lyric
    // never joins its line to the next.
    for (int32_t P = Range.StartIndex; P <= Range.EndIndex(); ++P)
        if (IsLineBreak(T[P])) {
            Range = TKoRange::FromStartEnd(Range.StartIndex, P - 1);
            break;
        }
    const int32_t After = Range.StartIndex + Range.Length;
    // Neighbours that would meet are kept apart by a space.
    const bool bJoin = Range.StartIndex > 0 && !ABC_IsWhiteChar(T[Range.StartIndex - 1]) &&
                       After < int32_t(T.size()) && !ABC_IsWhiteChar(T[After]);
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(Range, bJoin ? u" " : u"");
    VoiceEdit_AddItem(AItems, It);
    return LyricsEdit_Finish(AItems, true);
}

// The attach symbols are scanned in index order, and the first lyric owned by the note that
// matches AVerse is deleted. It answers false when the note has no such lyric.
bool CanDeleteLyric_FromNote(const TNuo4SimpleBuffer& B, int32_t ABasicIndex, int32_t AVerse,
                             TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.Basic_IsNote(ABasicIndex)) return false;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        int32_t V, K;
        if (B.Attach_GetBasicIndex(A) != ABasicIndex || !LyricAt(B, A, V, K)) continue;
        if (AVerse < 0 || AVerse == V) return CanDeleteLyric_FromLyric(B, A, AItems);
    }
    return false;
}

// The highlight is computed from the buffer before the edit. If the verse has a next lyric, that
// lyric takes over index A. If the deleted lyric was last, the highlight goes to A - 1, and for a
// verse's only lyric to the owner note.
bool CanDeleteLyric_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    int32_t A, V, K;
    if (!HighlightedLyric(B, R, A, V, K)) return false;
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = CanDeleteLyric_FromLyric(B, A, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "the lyric's text is not found")) return false;
    // The next lyric of the verse moves into the deleted one's place, and so into its index.
    if (Lyrics_GetAttachIndex(B, V, K + 1) >= 0)
        R.WithHighlight(TrecNuo4Highlight::Attach(A));
    else if (K > 0)
        R.WithHighlight(TrecNuo4Highlight::Attach(A - 1));
    else
        R.WithHighlight(TrecNuo4Highlight::Basic(B.Attach_GetBasicIndex(A)));
    return true;
}

// The first lyric of a verse has nothing before it to merge into, so K == 0 is refused.
bool Lyrics_CanMergeLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                          TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    int32_t V, K;
    if (!LyricAt(B, AAttachIndex, V, K) || K == 0) return false;
    // The number of extension lines depends on the previous lyric's note, so that lyric must have
    // a symbol on a note.
    const int32_t PrevAttach = Lyrics_GetAttachIndex(B, V, K - 1);
    const TNuo4SymbolNote* Note =
        PrevAttach >= 0 ? B.Basic_GetSymbolNote(B.Attach_GetBasicIndex(PrevAttach)) : nullptr;
    if (!Note) return false;
    // One extension line per beam of the previous note, and one more.
    const int32_t Lines = std::clamp(Note->GetUnderlineCount() + 1, 1, 3);
    const auto& Prev = *LyricsEdit_Lyric(B, V, K - 1);
    const auto& This = *LyricsEdit_Lyric(B, V, K);
    TrecNuo4SymbolPureLyricData Data = Prev.Text.Data;
    Data.Merge(&This.Text.Data, Lines);
    // A word's separating space is no part of the merged lyric.
    Data = WithoutTrailingWhite(Data);
    if (!Data.IsValid()) return false;
    // The replaced range runs from the previous lyric's text to the end of this lyric's text.
    // Everything between them is replaced by the merged lyric, and this lyric's own skip marker
    // after it stays.
    TKoRange Range = TKoRange::FromStartEnd(Prev.Text.Header.ABCTextRange.StartIndex,
                                            This.Text.Header.ABCTextRange.EndIndex());
    // The space a word took in stays before the next lyric.
    const TText T = LyricsEdit_Text(B);
    while (Range.Length > 1 && ABC_IsWhiteChar(T[Range.EndIndex()])) --Range.Length;
    TrecNuo4ABCTextReplaceItem It;
    // Written plain when that reads back unchanged in place, else braced.
    It.Initialize(Range, LyricTextInPlace(T, Range, Data));
    VoiceEdit_AddItem(AItems, It);
    return true;
}

// The highlight index is taken from the buffer before the merge, where lyric K - 1 is the lyric
// that receives the merge.
bool Lyrics_CanMergeLyric_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    int32_t A, V, K;
    if (!HighlightedLyric(B, R, A, V, K)) return false;
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = Lyrics_CanMergeLyric(B, A, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items),
                           "the first lyric of a verse has none before it to merge into"))
        return false;
    R.WithHighlight(TrecNuo4Highlight::Attach(Lyrics_GetAttachIndex(B, V, K - 1)));
    return true;
}

// ---- Places ------------------------------------------------------------------------------------

bool Lyrics_CanChangeLyricRightLocation(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                        const TrecNuo4HorzLocation& ALocation,
                                        TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    int32_t V, K;
    if (!LyricAt(B, AAttachIndex, V, K)) return false;
    // A relative location of 0 bar lines and 0 notes means the very next note, which is written as
    // no marker at all.
    TrecNuo4HorzLocation L = ALocation;
    if (L.IsRelative() && L.RelLocate_BarlineAndNote_BarlinesCount == 0 &&
        L.RelLocate_BarlineAndNote_NotesCount == 0)
        L.SetToInvalid();
    // A location equal to the present marker is no edit.
    if (L == LyricsEdit_Lyric(B, V, K)->RightLocation.ToHorzLocation()) return false;
    return LyricsEdit_Finish(AItems, RightLocationItem(B, V, K, L, AItems));
}

// Resolves the attach index to its verse and position, then moves the lyric there by ANoteOffset
// notes.
bool Lyrics_CanMoveLyrics(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t ANoteOffset,
                          TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    int32_t V, K;
    if (!LyricAt(B, AAttachIndex, V, K)) return false;
    return LyricsEdit_Finish(AItems, MoveLyric(B, V, K, ANoteOffset, AItems));
}

// Moving changes only the marker or prefix text, so the lyric keeps its attach index and the
// highlight stays on A.
bool Lyrics_CanMoveLyrics_Highlight(const TNuo4SimpleBuffer& B, int32_t ANoteOffset,
                                    TrecNuo4EditResult& R) {
    int32_t A, V, K;
    if (!HighlightedLyric(B, R, A, V, K)) return false;
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = Lyrics_CanMoveLyrics(B, A, ANoteOffset, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "the lyric cannot move that far")) return false;
    R.WithHighlight(TrecNuo4Highlight::Attach(A));
    return true;
}

bool Lyrics_CanMoveLyrics_All_FromLyric(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                        int32_t ANoteOffset, bool bMoveAllOfAfter,
                                        TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    int32_t V, K;
    // If the dragged lyric itself cannot move, nothing moves, and any partial item is dropped.
    if (!LyricAt(B, AAttachIndex, V, K) || !MoveLyric(B, V, K, ANoteOffset, AItems)) {
        AItems.clear();
        return false;
    }
    if (bMoveAllOfAfter) {
        // Verse number ranges are compared as inclusive intervals. Numbers 1..2 and 2..3 overlap
        // and count as the same verse numbers.
        const TKoRange Numbers = LyricsEdit_Verse(B, V)->GetVertInfoPtr()->GetVerseNumberRange();
        for (int32_t W = V + 1; LyricsEdit_Verse(B, W); ++W) {
            const auto* Verse = LyricsEdit_Verse(B, W);
            const TKoRange N = Verse->GetVertInfoPtr()->GetVerseNumberRange();
            const bool bSameNumbers =
                N.StartIndex <= Numbers.EndIndex() && Numbers.StartIndex <= N.EndIndex();
            // A relative verse follows the lyrics before it by itself.
            if (!bSameNumbers || Verse->VersePrefix.Value.HorzLocation.IsRelative() ||
                Verse->FromBasicIndex < 0 || Verse->IsEmpty())
                continue;
            TNuo4ABCTextReplaceItems More;
            // A later verse that cannot move is skipped without refusing the whole edit.
            if (MoveLyric(B, W, 0, ANoteOffset, More)) VoiceEdit_AddItems(AItems, More);
        }
    }
    // The dragged lyric's item is already in AItems, so this answers true.
    return LyricsEdit_Finish(AItems, true);
}

// Each verse contributes at most one item, for its first lyric whose note is at or after
// ABasicIndex.
bool Lyrics_CanMoveLyrics_All_FromNote(const TNuo4SimpleBuffer& B, int32_t ABasicIndex,
                                       int32_t ANoteOffset, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.Basic_IsNote(ABasicIndex) || ANoteOffset == 0) return false;
    for (int32_t V = 0; LyricsEdit_Verse(B, V); ++V) {
        const auto* Verse = LyricsEdit_Verse(B, V);
        // Verses without attach symbols have no lyric to move.
        if (!Verse->AttachIndexRange.IsNonEmpty()) continue;
        for (int32_t K = 0; K < Verse->AttachIndexRange.Length; ++K) {
            const int32_t A = Lyrics_GetAttachIndex(B, V, K);
            if (A < 0 || B.Attach_GetBasicIndex(A) < ABasicIndex) continue;
            TNuo4ABCTextReplaceItems More;
            if (MoveLyric(B, V, K, ANoteOffset, More)) VoiceEdit_AddItems(AItems, More);
            // The scan of a verse stops at its first lyric on or after the note, whether or not
            // that lyric could move.
            break;
        }
    }
    // Answers false when no verse had a lyric that could move.
    return LyricsEdit_Finish(AItems, true);
}

// ---- Highlight ---------------------------------------------------------------------------------

bool CanSelectLyricToEdit_Highlight(const TNuo4SimpleBuffer& B, TNuo4MoveDirection ADir,
                                    TrecNuo4EditResult& R) {
    int32_t A, V, K;
    if (!HighlightedLyric(B, R, A, V, K)) return false;
    // The verse's attach index range gives its first and last lyric for mdDocStart and mdDocEnd.
    const TKoRange Verse = LyricsEdit_Verse(B, V)->AttachIndexRange;
    int32_t To = -1;
    switch (ADir) {
        case mdLeft:
            To = Lyrics_GetAttachIndex(B, V, K - 1);
            break;
        case mdRight:
            To = Lyrics_GetAttachIndex(B, V, K + 1);
            break;
        case mdDocStart:
            To = Verse.StartIndex;
            break;
        case mdDocEnd:
            To = Verse.EndIndex();
            break;
        case mdUp:
        case mdDown: {
            // The nearest lyric line above or below within the owner's layout line, and on it
            // the lyric nearest horizontally.
            const int32_t Line = GetLineIndexFromBasicIndex(B, B.Attach_GetBasicIndex(A));
            const TGPPointF At = B.Attach_GetPagePos(A);
            // Sign turns the vertical distance positive in the chosen direction, so one comparison
            // serves both mdUp and mdDown.
            const double Sign = ADir == mdUp ? -1 : 1;
            double BestDy = 0, BestDx = 0;
            for (int32_t C = 0; C < B.Attach_GetCount(); ++C) {
                if (!B.Attach_IsLyric(C) || C == A ||
                    GetLineIndexFromBasicIndex(B, B.Attach_GetBasicIndex(C)) != Line)
                    continue;
                const TGPPointF P = B.Attach_GetPagePos(C);
                const double Dy = (P.y() - At.y()) * Sign, Dx = std::fabs(P.x() - At.x());
                // Lyrics at the same height, within 0.01, or on the other side are skipped.
                if (Dy < 0.01) continue;
                // A line more than 0.01 closer wins outright. Within 0.01 of the best it counts as
                // the same lyric line, where the smaller horizontal distance wins. For example, Dy
                // 12.0 with Dx 30 loses to Dy 12.005 with Dx 5.
                const bool bCloserLine = To < 0 || Dy < BestDy - 0.01;
                const bool bSameLine = To >= 0 && std::fabs(Dy - BestDy) <= 0.01;
                if (bCloserLine || (bSameLine && Dx < BestDx)) {
                    To = C;
                    BestDy = Dy;
                    BestDx = Dx;
                }
            }
            break;
        }
        default:
            break;
    }
    // Also refused when the move lands on the highlighted lyric itself, as mdDocStart does on a
    // verse's first lyric.
    if (To < 0 || To == A || !B.Attach_IsLyric(To)) {
        R = TrecNuo4EditResult::Refused("no lyric that way");
        return false;
    }
    R.WithHighlight(TrecNuo4Highlight::Attach(To));
    return VoiceEdit_Finish(R, true);
}

// A click on an attach symbol, a page symbol or the title block is no click on empty space and
// gives -1.
int32_t GetBasicIndexForAddLyricVerseByDblClick(const TNuo4SimpleBuffer& B, TGPPointF APagePos,
                                                int32_t APageIndex) {
    const TrecNuo4BufferPos Hit = PagePosToBufferPos(B, APageIndex, APagePos);
    if (Hit.AttachIndex >= 0 || Hit.PageSymbolIndex >= 0 || Hit.bAtTitleBlock) return -1;
    const int32_t Line = GetLineIndexFromPagePos(B, APageIndex, APagePos);
    if (Line < 0) return -1;
    // The line's range without its return symbol, so only symbols of the line itself are searched.
    const TKoRange Syms = B.LineInfoArray[Line].GetBasicIndexRangeExcludeReturn();
    if (!B.Basic_CheckIndex(Syms)) return -1;
    // The note nearest the click horizontally.
    int32_t Best = -1;
    double BestDx = 0;
    for (int32_t I = Syms.StartIndex; I <= Syms.EndIndex(); ++I) {
        if (!B.Basic_IsNote(I)) continue;
        const double Dx = std::fabs(B.Basic_GetSymbol(I)->Pos().x() - APagePos.x());
        // On equal distances the earlier note is kept.
        if (Best < 0 || Dx < BestDx) {
            Best = I;
            BestDx = Dx;
        }
    }
    if (Best < 0) return -1;
    // Below the notes, not on them.
    return APagePos.y() > B.Basic_GetSymbol(Best)->BlackBoxWithPos().bottom() ? Best : -1;
}

}  // namespace nuo4
