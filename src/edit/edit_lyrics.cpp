// Verses of the lyrics section: lookups, skip markers from the lyric rule, adding, rewriting,
// deleting and breaking verses, and moving whole verses.

#include "edit/edit_lyrics.h"

#include <algorithm>
#include <utility>

#include "edit/edit_attach_items.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_lyrics.h"
#include "layout/simple_buffer.h"
#include "render/symbol_lyric.h"

namespace nuo4 {

// ---- Shared pieces -----------------------------------------------------------------------------

TText LyricsEdit_Text(const TNuo4SimpleBuffer& B) {
    // Without an ABC buffer the text is empty, so every later index check against its size fails.
    return B.GetABCBuffer() ? TText(B.GetABCBuffer()->ABCText()) : TText();
}

const TrecNuo4ABCParseInfo_Lyrics_Verse* LyricsEdit_Verse(const TNuo4SimpleBuffer& B,
                                                          int32_t AVerse) {
    if (!B.GetABCBuffer()) return nullptr;
    const auto& Verses = B.GetABCBuffer()->Section_Lyrics.VerseBuffer;
    // Out-of-range verse indexes give nullptr rather than an element.
    return AVerse >= 0 && AVerse < int32_t(Verses.size()) ? &Verses[AVerse] : nullptr;
}

const TrecNuo4ABCParseInfo_Lyric* LyricsEdit_Lyric(const TNuo4SimpleBuffer& B, int32_t AVerse,
                                                   int32_t APos) {
    const auto* V = LyricsEdit_Verse(B, AVerse);
    // Null is returned for a missing verse or a position outside its lyrics.
    return V && APos >= 0 && APos < int32_t(V->LyricsArray.size()) ? &V->LyricsArray[APos]
                                                                   : nullptr;
}

// The walk moves one symbol at a time in AOffset's direction and counts notes only. With notes at
// 2, 3 and 6, a start at 2 and an offset of 2, it passes 3 (one left) and skips 4 and 5, returning
// 6. An offset of 0 returns ANote. A start that is no note, or a walk that leaves the buffer,
// gives -1.
int32_t LyricsEdit_NoteByOffset(const TNuo4SimpleBuffer& B, int32_t ANote, int32_t AOffset) {
    if (!B.Basic_IsNote(ANote)) return -1;
    const int32_t Step = AOffset < 0 ? -1 : 1;
    int32_t I = ANote;
    for (int32_t Left = AOffset < 0 ? -AOffset : AOffset; Left > 0;) {
        I += Step;
        if (!B.Basic_CheckIndex(I)) return -1;
        if (B.Basic_IsNote(I)) --Left;
    }
    return I;
}

int32_t LyricsEdit_RefNoteBefore(const TNuo4SimpleBuffer& B, int32_t AVerse) {
    // As the layout resolves a relative verse: the note of the last lyric of the nearest
    // earlier verse that has lyrics on notes, else the first symbol.
    for (int32_t V = AVerse - 1; V >= 0; --V) {
        const auto* Verse = LyricsEdit_Verse(B, V);
        // The basic index returned is that of the verse's last attachment.
        if (Verse && Verse->AttachIndexRange.IsNonEmpty() && Verse->FromBasicIndex >= 0)
            return B.Attach_GetBasicIndex(Verse->AttachIndexRange.EndIndex());
    }
    return 0;
}

TKoRange LyricsEdit_VerseRange(const TNuo4SimpleBuffer& B, int32_t AVerse) {
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V || !V->IsValid()) return TKoRange::Invalid();
    const TText T = LyricsEdit_Text(B);
    const int32_t Start = V->VersePrefix.Header.ABCTextRange.StartIndex;
    // End starts at the prefix's end and moves to the last lyric's end when the verse has lyrics.
    int32_t End = V->VersePrefix.Header.ABCTextRange.EndIndex();
    if (!V->LyricsArray.empty()) End = V->LyricsArray.back().Header.ABCTextRange.EndIndex();
    // The last lyric's range holds the white space after it; the line break stays.
    while (End >= Start && End < int32_t(T.size()) && ABC_IsWhiteChar(T[End])) --End;
    if (Start < 0) return TKoRange::Invalid();
    return TKoRange(Start, End - Start + 1);
}

std::u16string LyricsEdit_CRLFToCR(std::u16string AText) {
    // Each "\r\n" loses its "\n", so "a\r\nb" becomes "a\rb". A lone "\r" or "\n" stays.
    for (size_t P; (P = AText.find(u"\r\n")) != std::u16string::npos;) AText.erase(P + 1, 1);
    return AText;
}

bool LyricsEdit_PrefixItem(const TNuo4SimpleBuffer& B, int32_t AVerse,
                           const TrecNuo4LyricVersePrefix& APrefix,
                           TNuo4ABCTextReplaceItems& AItems) {
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V || !V->IsValid()) return false;
    const TKoRange R = V->VersePrefix.Header.ABCTextRange;
    if (!R.IsValid()) return false;
    std::u16string S = APrefix.ToABCText(true);
    // A verse written without a prefix gets one on its first line, before its lyrics.
    if (R.Length == 0) S += u' ';
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(R, std::move(S));
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool LyricsEdit_Finish(TNuo4ABCTextReplaceItems& AItems, bool bOk) {
    // Any partial list is cleared on failure, so callers see either a full answer or none.
    if (!bOk || AItems.empty()) {
        AItems.clear();
        return false;
    }
    return true;
}

bool LyricsEdit_Answer(TrecNuo4EditResult& R, bool bOk, TNuo4ABCTextReplaceItems AItems,
                       const char* AWhy) {
    if (!bOk || AItems.empty()) {
        // On failure the result is replaced by a refusal carrying AWhy. Otherwise the items are
        // moved in and the result is marked accepted.
        R = TrecNuo4EditResult::Refused(AWhy);
        return false;
    }
    R.Items = std::move(AItems);
    return VoiceEdit_Finish(R, true);
}

// ---- Lookups -----------------------------------------------------------------------------------

bool Lyrics_GetLyricPos(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t& AVerse,
                        int32_t& APos) {
    // Both outputs are set to -1 first, so a false answer still leaves them defined.
    AVerse = APos = -1;
    if (!B.Attach_IsLyric(AAttachIndex)) return false;
    const auto& Info = B.Attach_GetSymbol(AAttachIndex)->CalcInfo.SymbolABCTextInfo;
    // The symbol's stored verse and position must still name an existing lyric.
    if (!LyricsEdit_Lyric(B, Info.LyricVerseBufIndex(), Info.LyricPos())) return false;
    AVerse = Info.LyricVerseBufIndex();
    APos = Info.LyricPos();
    return true;
}

int32_t Lyrics_GetAttachIndex(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t APos) {
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V || !V->AttachIndexRange.IsNonEmpty() || APos < 0 || APos >= V->AttachIndexRange.Length)
        return -1;
    // The verse's lyrics were added one after another, so position APos is that many further.
    const int32_t A = V->AttachIndexRange.StartIndex + APos;
    int32_t Verse, Pos;
    // A reverse lookup confirms the computed attachment maps back to the same verse and position.
    // Otherwise the answer is -1.
    return Lyrics_GetLyricPos(B, A, Verse, Pos) && Verse == AVerse && Pos == APos ? A : -1;
}

bool Lyrics_GetVerseInfo(const TNuo4SimpleBuffer& B, int32_t AVerse,
                         TrecNuo4LyricVerseInfo& AInfo) {
    AInfo.SetToDefault();
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V || !V->IsValid()) return false;
    AInfo.VertInfo = V->VersePrefix.Value.VertInfo;
    AInfo.HorzLocation = V->VersePrefix.Value.HorzLocation;
    AInfo.ExtraData = V->VersePrefix.Value.ExtraInfo;
    // The lyrics text is given with CR line breaks only.
    AInfo.ABCText_Lyrics = LyricsEdit_CRLFToCR(V->ToABCText_Lyrics());
    return true;
}

// ---- Verses ------------------------------------------------------------------------------------

bool Lyrics_ReformatLyricsVerse(const TNuo4SimpleBuffer& B, int32_t AFromBasicIndex,
                                TrecNuo4ABCParseInfo_Lyrics_Verse& AVerse) {
    if (!B.Basic_IsNote(AFromBasicIndex)) return false;
    int32_t Note = AFromBasicIndex;
    // Each lyric in turn gets the marker for the step from the current note to the next position
    // the rule gives. A lyric is left as written once the rule finds no next position or the loop
    // stops. The answer is still true in those cases; it is false only when the start is no note.
    for (auto& Lyric : AVerse.LyricsArray) {
        const TrecNuo4NextLyricPos Next = FindNextLyricPos(B, Note);
        if (!Next.IsValid()) break;
        // Counted in notes only: a bar-line count would start again at a measure and lose
        // the notes skipped before it.
        Lyric.RightLocation.SetToInvalid();
        if (Next.NotesSkipped > 0) {
            Lyric.RightLocation.Header.aType = pitBarlinesAndNotesToSkip;
            Lyric.RightLocation.NotesCount = Next.NotesSkipped;
        }
        // The marker must send the layout where the rule does; a count it would read otherwise
        // ends the recomputation rather than misplace the rest.
        if (B.GetBasicIndexFromHorzLocation(Lyric.RightLocation.ToHorzLocation(), Note) !=
            Next.BasicIndex)
            break;
        Note = Next.BasicIndex;
    }
    return true;
}

bool Lyrics_BuildVerseText(const TNuo4SimpleBuffer& B, int32_t AFromBasicIndex,
                           const TrecNuo4LyricVerseInfo& AInfo, std::u16string& AText) {
    AText.clear();
    // The dialog text is normalised and parsed into a fresh verse. A text that does not parse
    // fails the request.
    const std::u16string Lyrics = Lyrics_NormalizeVerseDialogText(AInfo.ABCText_Lyrics);
    TrecNuo4ABCParseInfo_Lyrics_Verse Verse;
    if (!Verse.AppendToLyricsArray(Lyrics, TKoRange(0, int32_t(Lyrics.size())))) return false;
    // The section puts the line break after the verse.
    Verse.LyricsArray.back().Text.bLineBreak = false;
    TrecNuo4LyricVersePrefix Prefix;
    Prefix.Initialize(AInfo.VertInfo, AInfo.HorzLocation, AInfo.ExtraData);
    // A fixed location is replaced by the start note's owner location, while a relative one stays
    // as given.
    if (B.Basic_IsNote(AFromBasicIndex) && !AInfo.HorzLocation.IsRelative())
        Prefix.HorzLocation = AttachEdit_OwnerLocation(B, AFromBasicIndex);
    if (AInfo.bAutoRightLocate && !Lyrics_ReformatLyricsVerse(B, AFromBasicIndex, Verse))
        return false;
    // The verse text is the prefix, a CR, and then the lyrics.
    AText = Prefix.ToABCText(true) + u"\r" + LyricsEdit_CRLFToCR(Verse.ToABCText_Lyrics());
    return true;
}

namespace {

// The note a verse of location ALocation starts at when it stands at index AVerseIndex.
int32_t ResolveStart(const TNuo4SimpleBuffer& B, const TrecNuo4HorzLocation& ALocation,
                     int32_t AVerseIndex) {
    // The location is resolved against the reference note of the verses before AVerseIndex. Any
    // result that is no note gives -1.
    const int32_t I =
        B.GetBasicIndexFromHorzLocation(ALocation, LyricsEdit_RefNoteBefore(B, AVerseIndex));
    return B.Basic_IsNote(I) ? I : -1;
}

int32_t VerseCount(const TNuo4SimpleBuffer& B) {
    return B.GetABCBuffer() ? B.GetABCBuffer()->Section_Lyrics.GetCount() : 0;
}

// The first verse line no verse uses at the note.
int32_t FreeVerseNumberAt(const TNuo4SimpleBuffer& B, int32_t ANote) {
    int32_t Free = 0;
    for (int32_t V = 0; V < VerseCount(B); ++V) {
        const auto* Verse = LyricsEdit_Verse(B, V);
        if (!Verse->AttachIndexRange.IsNonEmpty()) continue;
        for (int32_t A = Verse->AttachIndexRange.StartIndex;
             A <= Verse->AttachIndexRange.EndIndex(); ++A)
            if (B.Attach_GetBasicIndex(A) == ANote) {
                const auto& VI = Verse->VersePrefix.Value.VertInfo;
                // The next free line follows each verse on the note, counting at least one line
                // per verse. For example, verse number 0 with count 2 gives 2, and number 2 with
                // count 0 gives 3; the larger of these wins.
                Free = std::max(Free, VI.VerseNumber + std::max(1, VI.VerseCount));
                break;
            }
    }
    return Free;
}

// Where the new verse's first lyric will stand after the rebuild: the lyrics follow the
// articulations, verse by verse, and the new verse is the last.
int32_t NewVerseFirstAttachIndex(const TNuo4SimpleBuffer& B) {
    int32_t R = 0;
    // R ends just past the last lyric or articulation.
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
        if (B.Attach_IsLyric(A) || B.Attach_IsArticulation(A)) R = A + 1;
    return R;
}

bool AddFromNote(const TNuo4SimpleBuffer& B, int32_t ANote, TText AVerseText,
                 TNuo4ABCTextReplaceItems& AItems) {
    if (!B.Basic_IsNote(ANote)) return false;
    TrecNuo4LyricVerseInfo Info;
    // The new verse takes the first line free at the note, and its lyrics are placed by the lyric
    // rule.
    Info.VertInfo.VerseNumber = FreeVerseNumberAt(B, ANote);
    Info.bAutoRightLocate = true;
    Info.ABCText_Lyrics = std::u16string(AVerseText);
    return CanAddLyricsVerse(B, ANote, Info, AItems);
}

// The first verse with a lyric on the note.
int32_t VerseOnNote(const TNuo4SimpleBuffer& B, int32_t ANote) {
    for (int32_t V = 0; V < VerseCount(B); ++V) {
        const auto* Verse = LyricsEdit_Verse(B, V);
        if (!Verse->AttachIndexRange.IsNonEmpty()) continue;
        for (int32_t A = Verse->AttachIndexRange.StartIndex;
             A <= Verse->AttachIndexRange.EndIndex(); ++A)
            if (B.Attach_GetBasicIndex(A) == ANote) return V;
    }
    return -1;
}

// The verse rewritten from new lyrics text with its prefix kept as written.
bool RewriteVerseText(const TNuo4SimpleBuffer& B, int32_t AVerse, TText AVerseText,
                      TNuo4ABCTextReplaceItems& AItems) {
    TrecNuo4LyricVerseInfo Info;
    if (!Lyrics_GetVerseInfo(B, AVerse, Info)) return false;
    Info.ABCText_Lyrics = std::u16string(AVerseText);
    const auto* V = LyricsEdit_Verse(B, AVerse);
    const TKoRange Range = LyricsEdit_VerseRange(B, AVerse);
    std::u16string Text;
    // The text is built with -1 as the start, so the stored location is not replaced by a note's.
    if (!Range.IsValid() || !Lyrics_BuildVerseText(B, -1, Info, Text)) return false;
    // The prefix as it stands (a verse written without one keeps having none).
    const TKoRange P = V->VersePrefix.Header.ABCTextRange;
    // The built text always contains the CR written after the prefix, so Cut marks where the
    // lyrics begin.
    const size_t Cut = Text.find(u'\r');
    const TText T = LyricsEdit_Text(B);
    std::u16string Lyrics = Text.substr(Cut + 1);
    std::u16string New = std::u16string(T.substr(P.StartIndex, P.Length));
    // With no written prefix, the lyrics alone replace the verse, so it stays without a prefix.
    New += P.Length > 0 ? u"\r" + Lyrics : Lyrics;
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(Range, std::move(New));
    VoiceEdit_AddItem(AItems, It);
    return true;
}

}  // namespace

bool CanAddLyricsVerse(const TNuo4SimpleBuffer& B, int32_t AFromBasicIndex,
                       const TrecNuo4LyricVerseInfo& AInfo, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.GetABCBuffer()) return false;
    TrecNuo4LyricVerseInfo Info = AInfo;
    int32_t From = AFromBasicIndex;
    // An explicit start note replaces the dialog's location with that note's owner location.
    // Otherwise the dialog's location is resolved as if the verse stood after all existing ones,
    // where it will be appended.
    if (From >= 0) {
        if (!B.Basic_IsNote(From)) return false;
        Info.HorzLocation = AttachEdit_OwnerLocation(B, From);
    } else {
        From = ResolveStart(B, Info.HorzLocation, VerseCount(B));
    }
    std::u16string Text;
    if (!Lyrics_BuildVerseText(B, From, Info, Text)) return false;
    TrecNuo4ABCTextReplaceItem It;
    // The section appends the verse text. An invalid item means the text was not accepted.
    B.GetABCBuffer()->SectionLyrics_AppendLyricsVerse(Text, It);
    if (It.IsInvalid()) return false;
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanAddLyricsVerse_Caret(const TNuo4SimpleBuffer& B, TText AVerseText, TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Selection& S = B.InternalStatus.Selection;
    // Adding at the caret needs an empty selection, and the note is the one left of the caret.
    if (!S.IsEmpty()) {
        R = TrecNuo4EditResult::Refused("a selection is made");
        return false;
    }
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = AddFromNote(B, S.GetCaretLeftPos(), AVerseText, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "no note left of the caret, or no lyric"))
        return false;
    R.WithSelection(S);
    return true;
}

bool CanAddLyricsVerse_Highlight(const TNuo4SimpleBuffer& B, TText AVerseText,
                                 TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Highlight& H = B.InternalStatus.Highlight;
    if (!H.IsBasic() || !B.Basic_IsNote(H.BasicIndex)) {
        R = TrecNuo4EditResult::Refused("the highlight is no note");
        return false;
    }
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = AddFromNote(B, H.BasicIndex, AVerseText, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "the text holds no lyric")) return false;
    // The highlight index is computed from the current attachments, where the new verse's first
    // lyric will land after the rebuild.
    R.WithHighlight(TrecNuo4Highlight::Attach(NewVerseFirstAttachIndex(B)));
    return true;
}

bool CanEditLyricVerse_Change(const TNuo4SimpleBuffer& B, int32_t AVerse,
                              const TrecNuo4LyricVerseInfo& AInfo,
                              TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TKoRange Range = LyricsEdit_VerseRange(B, AVerse);
    if (!Range.IsValid()) return false;
    // The start is resolved at the verse's own index, so a relative location is measured from the
    // verses before it.
    const int32_t From = ResolveStart(B, AInfo.HorzLocation, AVerse);
    std::u16string Text;
    if (!Lyrics_BuildVerseText(B, From, AInfo, Text)) return false;
    TrecNuo4ABCTextReplaceItem It;
    // The whole verse, prefix included, is replaced by the rebuilt text.
    It.Initialize(Range, std::move(Text));
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanEditLyricVerse(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType, int32_t AVerse,
                       const TrecNuo4LyricVerseInfo& AInfo, TNuo4ABCTextReplaceItems& AItems) {
    switch (AEditType) {
        case setAdd:
            // Adding ignores AVerse and appends a verse.
            return CanAddLyricsVerse(B, -1, AInfo, AItems);
        case setChange:
            return CanEditLyricVerse_Change(B, AVerse, AInfo, AItems);
        case setRemove:
            return CanDeleteLyricsVerse(B, AVerse, AItems);
    }
    // An edit type outside the three gives no items and false.
    AItems.clear();
    return false;
}

bool CanEditLyricVerse_Caret(const TNuo4SimpleBuffer& B, TText AVerseText, TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Selection& S = B.InternalStatus.Selection;
    // Without an empty selection, Note is -1 and no verse is found.
    const int32_t Note = S.IsEmpty() ? S.GetCaretLeftPos() : -1;
    TNuo4ABCTextReplaceItems Items;
    const int32_t V = B.Basic_IsNote(Note) ? VerseOnNote(B, Note) : -1;
    const bool Ok = V >= 0 && RewriteVerseText(B, V, AVerseText, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "no verse on the note left of the caret"))
        return false;
    R.WithSelection(S);
    return true;
}

bool CanEditLyricVerse_Highlight(const TNuo4SimpleBuffer& B, TText AVerseText,
                                 TrecNuo4EditResult& R) {
    R.SetToDefault();
    int32_t V, K;
    const int32_t A = B.InternalStatus.Highlight.AttachIndex;
    if (!Lyrics_GetLyricPos(B, A, V, K)) {
        R = TrecNuo4EditResult::Refused("the highlight is no lyric");
        return false;
    }
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = RewriteVerseText(B, V, AVerseText, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "the text holds no lyric")) return false;
    // The same position when the verse still reaches it, else its last lyric.
    TrecNuo4ABCParseInfo_Lyrics_Verse New;
    const std::u16string Lyrics = Lyrics_NormalizeVerseDialogText(AVerseText);
    // The new text is parsed again only to count its lyrics. For example, a highlight at position
    // 5 in a verse now holding 3 lyrics moves to First + 2.
    New.AppendToLyricsArray(Lyrics, TKoRange(0, int32_t(Lyrics.size())));
    const int32_t First = LyricsEdit_Verse(B, V)->AttachIndexRange.StartIndex;
    R.WithHighlight(
        TrecNuo4Highlight::Attach(First + std::min(K, int32_t(New.LyricsArray.size()) - 1)));
    return true;
}

bool CanDeleteLyricsVerse(const TNuo4SimpleBuffer& B, int32_t AVerse,
                          TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TKoRange Range = LyricsEdit_VerseRange(B, AVerse);
    // An empty verse range is refused.
    if (!Range.IsValid() || Range.Length == 0) return false;
    const TText T = LyricsEdit_Text(B);
    // The rest of the line goes with it when it is only white space.
    int32_t End = Range.EndIndex();
    int32_t P = End + 1;
    while (P < int32_t(T.size()) && (T[P] == u' ' || T[P] == u'\t')) ++P;
    if (P < int32_t(T.size()) && (T[P] == u'\r' || T[P] == u'\n')) End = P;
    TrecNuo4ABCTextReplaceItem It;
    It.InitializeForDelete(TKoRange::FromStartEnd(Range.StartIndex, End));
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanBreakLyricVerse(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t APos,
                        TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* V = LyricsEdit_Verse(B, AVerse);
    // A break needs a lyric before and after it, so position 0 and any position past the end are
    // refused.
    if (!V || !V->IsValid() || APos <= 0 || APos >= int32_t(V->LyricsArray.size())) return false;
    const int32_t A = Lyrics_GetAttachIndex(B, AVerse, APos);
    if (A < 0) return false;
    TrecNuo4LyricVersePrefix Prefix = V->VersePrefix.Value;
    // The second part's prefix is copied from the verse and placed at the note of the lyric where
    // it starts.
    Prefix.HorzLocation = AttachEdit_OwnerLocation(B, B.Attach_GetBasicIndex(A));
    // The second part goes on the same lyric line: only the index is the first part's alone.
    Prefix.VertInfo.bShowVerseIndex = false;
    const int32_t At = V->LyricsArray[APos].Header.ABCTextRange.StartIndex;
    const TText T = LyricsEdit_Text(B);
    // The white space between the two lyrics gives way to the line break; a lyric that starts
    // its line needs none.
    const auto& Before = V->LyricsArray[APos - 1];
    int32_t Gap = Before.Text.Header.ABCTextRange.EndIndex() + 1;
    // The gap begins after the previous lyric's text, or after its right-location marker when it
    // has one. The gap is clamped to 0 ... At.
    if (Before.RightLocation.Header.IsValid())
        Gap = Before.RightLocation.Header.ABCTextRange.EndIndex() + 1;
    Gap = std::clamp(Gap, 0, At);
    bool bLineStart = At == 0;
    for (int32_t P = Gap; P < At; ++P)
        if (T[P] == u'\r' || T[P] == u'\n') bLineStart = true;
    TrecNuo4ABCTextReplaceItem It;
    // When a line break already separates the two lyrics, only the prefix is inserted. Otherwise
    // the gap is replaced by a CR, the prefix and a space, so "la  li" becomes "la", a new line,
    // the prefix and " li".
    if (bLineStart)
        It.InitializeForInsert(At, Prefix.ToABCText(true) + u" ");
    else
        It.Initialize(TKoRange(Gap, At - Gap), u"\r" + Prefix.ToABCText(true) + u" ");
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanBreakLyricVerse_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    R.SetToDefault();
    int32_t V, K;
    if (!Lyrics_GetLyricPos(B, B.InternalStatus.Highlight.AttachIndex, V, K)) {
        R = TrecNuo4EditResult::Refused("the highlight is no lyric");
        return false;
    }
    TNuo4ABCTextReplaceItems Items;
    const bool Ok = CanBreakLyricVerse(B, V, K, Items);
    if (!LyricsEdit_Answer(R, Ok, std::move(Items), "the first lyric of a verse cannot start one"))
        return false;
    // The highlight stays on the same lyric attachment index.
    R.WithHighlight(B.InternalStatus.Highlight);
    return true;
}

bool Lyrics_CanMoveVerse_FromNoteIndex(const TNuo4SimpleBuffer& B, int32_t AVerse,
                                       int32_t ANoteIndex, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V || !V->IsValid() || !B.Basic_IsNote(ANoteIndex)) return false;
    // Moving a verse to the note where it already starts changes nothing, so it is refused.
    if (V->FromBasicIndex == ANoteIndex) return false;
    TrecNuo4LyricVersePrefix Prefix = V->VersePrefix.Value;
    Prefix.HorzLocation = AttachEdit_OwnerLocation(B, ANoteIndex);
    // Only the prefix's location is rewritten; the lyrics text stays.
    return LyricsEdit_Finish(AItems, LyricsEdit_PrefixItem(B, AVerse, Prefix, AItems));
}

bool Lyrics_CanMoveVerse_FromNoteOffset(const TNuo4SimpleBuffer& B, int32_t AVerse,
                                        int32_t ANoteOffset, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* V = LyricsEdit_Verse(B, AVerse);
    // An offset of 0 is refused.
    if (!V || ANoteOffset == 0) return false;
    // Notes are counted from the verse's current start. A walk that leaves the buffer gives -1,
    // which the note-index form refuses as no note.
    return Lyrics_CanMoveVerse_FromNoteIndex(
        B, AVerse, LyricsEdit_NoteByOffset(B, V->FromBasicIndex, ANoteOffset), AItems);
}

}  // namespace nuo4
