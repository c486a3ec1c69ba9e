// Lyrics travelling with the standard clipboard. A copy takes, per verse number, the lyrics on
// the copied notes; a cut takes them out of their verses; a paste writes them into the verse of
// the same number that runs through the caret (or ends or begins right there), else as a verse
// of their own. Every skip marker that passes over the edited place is written again as a count
// of notes, so the lyrics after it stay on their notes.

#include <algorithm>
#include <set>

#include "edit/edit_attach_items.h"
#include "edit/edit_clipboard.h"
#include "edit/edit_internal.h"
#include "edit/edit_lyrics.h"
#include "format/abc_buffer.h"
#include "layout/buffer_lyrics.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

using TClipVerse = TrecNuo4ClipBoardData_StandardMode_LyricsVerse;

// A lyric of a verse that has a symbol: its position in the verse and its note.
struct TPlaced {
    int32_t Pos;
    int32_t Note;
};

std::vector<TPlaced> PlacedLyrics(const TNuo4SimpleBuffer& B, int32_t AVerse) {
    std::vector<TPlaced> R;
    for (int32_t J = 0;; ++J) {
        const int32_t A = Lyrics_GetAttachIndex(B, AVerse, J);
        if (A < 0) break;
        R.push_back({J, B.Attach_GetBasicIndex(A)});
    }
    return R;
}

int32_t VerseCount(const TNuo4SimpleBuffer& B) {
    return B.GetABCBuffer() ? int32_t(B.GetABCBuffer()->Section_Lyrics.VerseBuffer.size()) : 0;
}

bool IsWhite(char16_t C) {
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// Notes of the score with basic index in [AFrom, ATo).
int32_t NotesOld(const TNuo4SimpleBuffer& B, int32_t AFrom, int32_t ATo) {
    int32_t N = 0;
    for (int32_t I = std::max(AFrom, 0); I < ATo && I < B.Basic_GetCount(); ++I)
        if (B.Basic_IsNote(I)) ++N;
    return N;
}

int32_t NotesClip(const TrecNuo4ClipBoardData_StandardMode& C, int32_t AFrom, int32_t ATo) {
    int32_t N = 0;
    for (int32_t I = std::max(AFrom, 0); I < ATo && I < int32_t(C.NoteFlags.size()); ++I)
        if (C.NoteFlags[size_t(I)]) ++N;
    return N;
}

std::u16string Marker(int32_t ANotes) {
    return std::u16string(size_t(std::max(ANotes, 0)), u'/');
}

// Where a lyric's own characters end (white space after them excluded).
int32_t TextEnd(TText T, const TrecNuo4ABCParseInfo_Lyric& L) {
    const TKoRange R = L.Text.Header.ABCTextRange;
    int32_t E = R.StartIndex + R.Length;
    while (E > R.StartIndex + 1 && IsWhite(T[size_t(E) - 1])) --E;
    return E;
}

// Where a lyric with its skip marker ends.
int32_t ContentEnd(TText T, const TrecNuo4ABCParseInfo_Lyric& L) {
    if (!L.RightLocation.Header.IsValid()) return TextEnd(T, L);
    const TKoRange M = L.RightLocation.Header.ABCTextRange;
    int32_t E = M.StartIndex + M.Length;
    while (E > M.StartIndex + 1 && IsWhite(T[size_t(E) - 1])) --E;
    return E;
}

// Replaces what follows lyric AFrom's text up to the end of lyric ATo (its marker included) by
// ANew; a space keeps ANew apart from a lyric that follows directly.
void ReplaceAfterLyric(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t AFrom, int32_t ATo,
                       std::u16string ANew, TNuo4ABCTextReplaceItems& AItems) {
    const TText T = LyricsEdit_Text(B);
    const auto* From = LyricsEdit_Lyric(B, AVerse, AFrom);
    const auto* To = LyricsEdit_Lyric(B, AVerse, ATo);
    if (!From || !To) return;
    const int32_t S = TextEnd(T, *From), E = ContentEnd(T, *To);
    if (E < S) return;
    if (!ANew.empty() && E < int32_t(T.size()) && !IsWhite(T[size_t(E)])) ANew += u' ';
    if (E == S && ANew.empty()) return;
    // Unchanged text needs no item.
    if (T.substr(size_t(S), size_t(E - S)) == ANew) return;
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(TKoRange(S, E - S), std::move(ANew));
    VoiceEdit_AddItem(AItems, It);
}

// The verse's prefix naming basic index ANote.
void MovePrefix(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t ANote,
                TNuo4ABCTextReplaceItems& AItems) {
    const auto* V = LyricsEdit_Verse(B, AVerse);
    if (!V) return;
    TrecNuo4LyricVersePrefix P = V->VersePrefix.Value;
    P.HorzLocation = AttachEdit_BasicIndexLocation(ANote);
    LyricsEdit_PrefixItem(B, AVerse, P, AItems);
}

// The verse's prefix naming ANote, and ALength characters from its first lyric replaced by
// ANew; a verse written without a prefix gets one in the same item.
bool MovePrefixAndReplaceFirst(const TNuo4SimpleBuffer& B, int32_t AVerse, int32_t ANote,
                               int32_t ALength, const std::u16string& ANew,
                               TNuo4ABCTextReplaceItems& AItems) {
    const auto* V = LyricsEdit_Verse(B, AVerse);
    const auto* First = LyricsEdit_Lyric(B, AVerse, 0);
    if (!V || !First) return false;
    const int32_t From = First->Header.ABCTextRange.StartIndex;
    TrecNuo4ABCTextReplaceItem It;
    if (V->VersePrefix.Header.ABCTextRange.Length > 0) {
        MovePrefix(B, AVerse, ANote, AItems);
        It.Initialize(TKoRange(From, ALength), ANew);
    } else {
        TrecNuo4LyricVersePrefix P = V->VersePrefix.Value;
        P.HorzLocation = AttachEdit_BasicIndexLocation(ANote);
        It.Initialize(TKoRange(From, ALength), P.ToABCText(true) + u" " + ANew);
    }
    VoiceEdit_AddItem(AItems, It);
    return true;
}

// The clipboard verse's lyrics as they are written at the pasted notes, the last one followed by
// a marker of ATail notes.
std::u16string Run(const TrecNuo4ClipBoardData_StandardMode& C, const TClipVerse& V,
                   int32_t ATail) {
    std::u16string R;
    for (size_t I = 0; I < V.Lyrics.size(); ++I) {
        if (I > 0) R += u' ';
        R += V.Lyrics[I].LyricText;
        const int32_t B = V.Lyrics[I].BasicIndex;
        R += I + 1 < V.Lyrics.size() ? Marker(NotesClip(C, B + 1, V.Lyrics[I + 1].BasicIndex))
                                     : Marker(ATail);
    }
    return R;
}

// The lyric's text as written, white space around it removed.
std::u16string WrittenLyric(const TNuo4SimpleBuffer& B, const TrecNuo4ABCParseInfo_Lyric& L) {
    const TText T = LyricsEdit_Text(B);
    const int32_t S = L.Text.Header.ABCTextRange.StartIndex;
    return std::u16string(T.substr(size_t(S), size_t(TextEnd(T, L) - S)));
}

}  // namespace

void ClipBoard_CopyLyrics(const TNuo4SimpleBuffer& B, TKoRange ARange,
                          TrecNuo4ClipBoardData_StandardMode& AClip) {
    AClip.NoteFlags.clear();
    AClip.LyricsVerseArray.clear();
    for (int32_t I = ARange.StartIndex; I <= ARange.EndIndex(); ++I)
        AClip.NoteFlags.push_back(B.Basic_IsNote(I) ? 1 : 0);
    for (int32_t V = 0; V < VerseCount(B); ++V) {
        const auto* Verse = LyricsEdit_Verse(B, V);
        if (!Verse || !Verse->IsValid()) continue;
        std::vector<TrecNuo4ClipBoardData_StandardMode_LyricItem> Got;
        bool bFirst = false;
        for (const TPlaced& P : PlacedLyrics(B, V)) {
            if (P.Note < ARange.StartIndex || P.Note > ARange.EndIndex()) continue;
            const auto* L = LyricsEdit_Lyric(B, V, P.Pos);
            if (!L) continue;
            TrecNuo4ClipBoardData_StandardMode_LyricItem It{P.Note - ARange.StartIndex,
                                                            WrittenLyric(B, *L)};
            // Only what reads back alone travels.
            if (!ClipBoard_ReadLyricText(It.LyricText)) continue;
            bFirst = bFirst || P.Pos == 0;
            Got.push_back(std::move(It));
        }
        if (Got.empty()) continue;
        // Verses of one number (a verse broken in two) travel as one.
        const auto& VI = Verse->VersePrefix.Value.VertInfo;
        auto It = std::find_if(AClip.LyricsVerseArray.begin(), AClip.LyricsVerseArray.end(),
                               [&](const TClipVerse& C) {
                                   return C.VersePrefix.VertInfo.VerseNumber == VI.VerseNumber &&
                                          C.VersePrefix.VertInfo.VerseCount == VI.VerseCount;
                               });
        if (It == AClip.LyricsVerseArray.end()) {
            TClipVerse C;
            C.VersePrefix = Verse->VersePrefix.Value;
            C.VersePrefix.HorzLocation.SetToDefault();  // the paste names the note
            // The verse index belongs before the verse's first lyric only.
            C.VersePrefix.VertInfo.bShowVerseIndex = VI.bShowVerseIndex && bFirst;
            AClip.LyricsVerseArray.push_back(std::move(C));
            It = std::prev(AClip.LyricsVerseArray.end());
        }
        for (auto& L : Got) {
            auto& Ls = It->Lyrics;
            auto At = std::lower_bound(Ls.begin(), Ls.end(), L.BasicIndex,
                                       [](const auto& X, int32_t I) { return X.BasicIndex < I; });
            if (At != Ls.end() && At->BasicIndex == L.BasicIndex) continue;
            Ls.insert(At, std::move(L));
        }
    }
}

bool ClipBoard_CutLyrics(const TNuo4SimpleBuffer& B, TKoRange ARange,
                         TNuo4ABCTextReplaceItems& AItems) {
    const int32_t S = ARange.StartIndex, E = ARange.EndIndex(), N = ARange.Length;
    for (int32_t V = 0; V < VerseCount(B); ++V) {
        const std::vector<TPlaced> Ps = PlacedLyrics(B, V);
        if (Ps.empty()) continue;
        int32_t Before = -1, After = -1, InFirst = -1, InLast = -1;
        for (int32_t K = 0; K < int32_t(Ps.size()); ++K) {
            const int32_t Note = Ps[size_t(K)].Note;
            if (Note < S) Before = K;
            if (Note >= S && Note <= E) {
                if (InFirst < 0) InFirst = K;
                InLast = K;
            }
            if (Note > E && After < 0) After = K;
        }
        // After the cut the next lyric is this many notes further than the one before it.
        auto Gap = [&] {
            return NotesOld(B, Ps[size_t(Before)].Note + 1, S) +
                   NotesOld(B, E + 1, Ps[size_t(After)].Note);
        };
        if (InFirst < 0) {
            if (Before >= 0 && After >= 0)
                ReplaceAfterLyric(B, V, Before, Before, Marker(Gap()), AItems);
            else if (Before < 0)
                MovePrefix(B, V, Ps.front().Note - N, AItems);
            continue;
        }
        if (Before >= 0) {
            ReplaceAfterLyric(B, V, Before, InLast, After >= 0 ? Marker(Gap()) : u"", AItems);
        } else if (After < 0) {
            TNuo4ABCTextReplaceItems Del;
            if (CanDeleteLyricsVerse(B, V, Del)) VoiceEdit_AddItems(AItems, Del);
        } else {
            const auto* First = LyricsEdit_Lyric(B, V, 0);
            const auto* Next = LyricsEdit_Lyric(B, V, After);
            if (!First || !Next) return false;
            const int32_t From = First->Header.ABCTextRange.StartIndex;
            if (!MovePrefixAndReplaceFirst(B, V, Ps[size_t(After)].Note - N,
                                           Next->Header.ABCTextRange.StartIndex - From, u"",
                                           AItems))
                return false;
        }
    }
    return true;
}

bool ClipBoard_PasteLyrics(const TNuo4SimpleBuffer& B, int32_t AAt,
                           const TrecNuo4ClipBoardData_StandardMode& AClip,
                           TNuo4ABCTextReplaceItems& AItems) {
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    // Without the pasted notes' flags no marker can be counted: the lyrics stay as they are.
    if (int32_t(AClip.NoteFlags.size()) != AClip.BasicSymbolCount) return true;
    const int32_t P = AAt, N = AClip.BasicSymbolCount, PastedNotes = NotesClip(AClip, 0, N);

    struct TTarget {
        std::vector<TPlaced> Ps;
        int32_t Before = -1;  // the last placed lyric on a note before the caret
        int32_t Clip = -1;    // the clipboard verse written into this one
        bool bPrepend = false;
    };
    std::vector<TTarget> Ts(size_t(VerseCount(B)));
    for (int32_t V = 0; V < int32_t(Ts.size()); ++V) {
        const auto* Verse = LyricsEdit_Verse(B, V);
        if (!Verse || !Verse->IsValid()) continue;
        TTarget& T = Ts[size_t(V)];
        T.Ps = PlacedLyrics(B, V);
        for (int32_t K = 0; K < int32_t(T.Ps.size()); ++K)
            if (T.Ps[size_t(K)].Note < P) T.Before = K;
    }
    auto VerseNumber = [&](int32_t V) {
        return LyricsEdit_Verse(B, V)->VersePrefix.Value.VertInfo.VerseNumber;
    };
    // Each clipboard verse goes into the nearest verse of its number that runs through the
    // caret, or ends before it with no note left for a lyric before the caret, or begins on
    // the first note after it; else it becomes a verse of its own.
    std::vector<std::u16string> NewVerses;
    for (int32_t C = 0; C < int32_t(AClip.LyricsVerseArray.size()); ++C) {
        const TClipVerse& CV = AClip.LyricsVerseArray[size_t(C)];
        if (CV.Lyrics.empty()) continue;
        int32_t Best = -1, BestNote = -1;
        for (int32_t V = 0; V < int32_t(Ts.size()); ++V) {
            const TTarget& T = Ts[size_t(V)];
            if (T.Ps.empty() || T.Clip >= 0 || T.Before < 0 ||
                VerseNumber(V) != CV.VersePrefix.VertInfo.VerseNumber)
                continue;
            const int32_t Note = T.Ps[size_t(T.Before)].Note;
            if (T.Before + 1 == int32_t(T.Ps.size())) {
                const TrecNuo4NextLyricPos Next = FindNextLyricPos(B, Note);
                if (Next.IsValid() && Next.BasicIndex < P) continue;
            }
            if (Note >= BestNote) {
                Best = V;
                BestNote = Note;
            }
        }
        if (Best < 0)
            for (int32_t V = 0; V < int32_t(Ts.size()); ++V) {
                TTarget& T = Ts[size_t(V)];
                if (!T.Ps.empty() && T.Clip < 0 && T.Before < 0 &&
                    VerseNumber(V) == CV.VersePrefix.VertInfo.VerseNumber &&
                    NotesOld(B, P, T.Ps.front().Note) == 0) {
                    Best = V;
                    T.bPrepend = true;
                    break;
                }
            }
        if (Best >= 0) {
            Ts[size_t(Best)].Clip = C;
            continue;
        }
        TrecNuo4LyricVersePrefix Prefix = CV.VersePrefix;
        Prefix.HorzLocation = AttachEdit_BasicIndexLocation(P + CV.Lyrics.front().BasicIndex);
        NewVerses.push_back(Prefix.ToABCText(true) + u" " + Run(AClip, CV, 0));
    }

    for (int32_t V = 0; V < int32_t(Ts.size()); ++V) {
        const TTarget& T = Ts[size_t(V)];
        if (T.Ps.empty()) continue;
        const TClipVerse* CV = T.Clip >= 0 ? &AClip.LyricsVerseArray[size_t(T.Clip)] : nullptr;
        if (T.Before < 0) {
            // The verse begins after the caret: its first note moves along.
            if (!CV) {
                MovePrefix(B, V, T.Ps.front().Note + N, AItems);
                continue;
            }
            const int32_t Tail = NotesClip(AClip, CV->Lyrics.back().BasicIndex + 1, N) +
                                 NotesOld(B, P, T.Ps.front().Note);
            if (!MovePrefixAndReplaceFirst(B, V, P + CV->Lyrics.front().BasicIndex, 0,
                                           Run(AClip, *CV, Tail) + u" ", AItems))
                return false;
            continue;
        }
        const int32_t Note = T.Ps[size_t(T.Before)].Note;
        const bool bAfter = T.Before + 1 < int32_t(T.Ps.size());
        const int32_t NextNote = bAfter ? T.Ps[size_t(T.Before) + 1].Note : -1;
        if (!CV) {
            // A marker that passes over the caret counts the pasted notes too.
            if (bAfter)
                ReplaceAfterLyric(B, V, T.Before, T.Before,
                                  Marker(NotesOld(B, Note + 1, NextNote) + PastedNotes), AItems);
            continue;
        }
        const int32_t Lead =
            NotesOld(B, Note + 1, P) + NotesClip(AClip, 0, CV->Lyrics.front().BasicIndex);
        const int32_t Tail = bAfter ? NotesClip(AClip, CV->Lyrics.back().BasicIndex + 1, N) +
                                          NotesOld(B, P, NextNote)
                                    : 0;
        ReplaceAfterLyric(B, V, T.Before, T.Before, Marker(Lead) + u" " + Run(AClip, *CV, Tail),
                          AItems);
    }
    if (!NewVerses.empty()) {
        std::u16string Text;
        for (const auto& S : NewVerses) Text += (Text.empty() ? u"" : u"\r") + S;
        TrecNuo4ABCTextReplaceItem It;
        ABC->SectionLyrics_AppendLyricsVerse(Text, It);
        if (It.IsInvalid()) return false;
        VoiceEdit_AddItem(AItems, It);
    }
    return true;
}

}  // namespace nuo4
