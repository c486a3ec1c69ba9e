// Rows of the lyrics requests of `nuo4-cli edit`: verses by their index in the lyrics section,
// single lyrics through the highlight (--highlight attach:I on a lyric).

#include "app/cli/cmd_edit_requests.h"
#include "edit/edit_lyrics.h"
#include "format/abc_common.h"
#include "layout/buffer_caret.h"
#include "layout/simple_buffer.h"

namespace nuo4::cli {

namespace {

// Same reader as in the attachment rows, a missing argument throws with its one-based number.
std::u16string Text(const TArgs& A, size_t I) {
    if (I >= A.size()) throw TEditArgError{"missing argument " + std::to_string(I + 1)};
    return ABC_FromUtf8(A[I]);
}

TNuo4MoveDirection LyricDirection(const TArgs& A, size_t I) {
    TNuo4MoveDirection D;
    // The name must first parse as a move direction and then be one of six allowed ones. A
    // direction that is valid elsewhere but not listed is refused with the same message as an
    // unknown name.
    if (I >= A.size() || !MoveDirectionFromName(A[I], D) ||
        (D != mdLeft && D != mdRight && D != mdUp && D != mdDown && D != mdDocStart &&
         D != mdDocEnd))
        throw TEditArgError{"argument " + std::to_string(I + 1) +
                            " is no lyric direction (Left, Right, Up, Down, DocStart, DocEnd)"};
    return D;
}

// Checks that the highlight's attach index is a lyric and returns that index. The verse and
// position outputs are not used.
int32_t HighlightedLyric(const TNuo4SimpleBuffer& B) {
    int32_t V, K;
    const int32_t A = B.InternalStatus.Highlight.AttachIndex;
    // A non-lyric highlight throws an argument error rather than giving a refused answer.
    if (!Lyrics_GetLyricPos(B, A, V, K))
        throw TEditArgError{"the highlight is no lyric (--highlight attach:I)"};
    return A;
}

}  // namespace

std::vector<TEditRequestRow> EditRequestRows_Lyrics() {
    using B_ = TNuo4SimpleBuffer;
    using S_ = TrecNuo4EditState;
    using R_ = TrecNuo4EditResult;
    using I_ = TNuo4ABCTextReplaceItems;
    return {
        {"verse-add", "FROM TEXT [VERSE] [AUTO]",
         "a verse from note FROM on verse line VERSE (from 0); AUTO (default true) sets the skip "
         "markers by the melody (CanAddLyricsVerse)",
         2, 4,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             TrecNuo4LyricVerseInfo Info;
             Info.ABCText_Lyrics = Text(A, 1);
             // Without VERSE, VerseNumber keeps the value TrecNuo4LyricVerseInfo starts with.
             if (A.size() > 2) Info.VertInfo.VerseNumber = EditArg_Int(A, 2);
             // AUTO defaults to true here, unlike verse-change where it defaults to false.
             Info.bAutoRightLocate = A.size() > 3 ? EditArg_Bool(A, 3) : true;
             return EditAnswerItems(
                 R, [&](I_& I) { return CanAddLyricsVerse(B, EditArg_Int(A, 0), Info, I); });
         }},
        {"verse-add-caret", "TEXT", "F8: a verse from the note left of the caret", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanAddLyricsVerse_Caret(B, Text(A, 0), R);
         }},
        {"verse-add-highlight", "TEXT", "a verse from the highlighted note", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanAddLyricsVerse_Highlight(B, Text(A, 0), R);
         }},
        {"verse-add-dblclick", "PAGE X Y TEXT",
         "a verse for the note a double click below a line offers "
         "(GetBasicIndexForAddLyricVerseByDblClick)",
         4, 4,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // PAGE comes first on the command line but is passed last, after the point built from
             // X and Y.
             const int32_t Note = GetBasicIndexForAddLyricVerseByDblClick(
                 B, TGPPointF(EditArg_Double(A, 1), EditArg_Double(A, 2)), EditArg_Int(A, 0));
             // A negative note index means no note matched the click, so the request is refused
             // without asking for a verse.
             if (Note < 0) {
                 R = R_::Refused("no note below which the click lies");
                 return false;
             }
             TrecNuo4LyricVerseInfo Info;
             Info.ABCText_Lyrics = Text(A, 3);
             Info.bAutoRightLocate = true;
             return EditAnswerItems(R, [&](I_& I) { return CanAddLyricsVerse(B, Note, Info, I); });
         }},
        {"verse-change", "V TEXT [AUTO]",
         "verse V rewritten with new lyrics, its prefix kept; AUTO (default false) sets the skip "
         "markers by the melody (CanEditLyricVerse_Change)",
         2, 3,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             TrecNuo4LyricVerseInfo Info;
             // The verse's current info is loaded first, so only the lyrics text and the auto flag
             // are replaced and the rest carries over into the change.
             if (!Lyrics_GetVerseInfo(B, EditArg_Int(A, 0), Info)) {
                 R = R_::Refused("no such verse");
                 return false;
             }
             Info.ABCText_Lyrics = Text(A, 1);
             // The && short-circuits, so AUTO is parsed only when it is given.
             Info.bAutoRightLocate = A.size() > 2 && EditArg_Bool(A, 2);
             return EditAnswerItems(
                 R, [&](I_& I) { return CanEditLyricVerse_Change(B, EditArg_Int(A, 0), Info, I); });
         }},
        {"verse-edit", "TEXT",
         "the highlighted lyric's verse rewritten (CanEditLyricVerse_Highlight)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanEditLyricVerse_Highlight(B, Text(A, 0), R);
         }},
        {"verse-edit-caret", "TEXT", "the verse on the note left of the caret rewritten", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanEditLyricVerse_Caret(B, Text(A, 0), R);
         }},
        {"verse-delete", "V", "verse V deleted (CanDeleteLyricsVerse)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(
                 R, [&](I_& I) { return CanDeleteLyricsVerse(B, EditArg_Int(A, 0), I); });
         }},
        {"verse-break", "V POS", "verse V split before its lyric POS (CanBreakLyricVerse)", 2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 return CanBreakLyricVerse(B, EditArg_Int(A, 0), EditArg_Int(A, 1), I);
             });
         }},
        {"verse-break-highlight", "", "the verse split before the highlighted lyric", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) { return CanBreakLyricVerse_Highlight(B, R); }},
        {"verse-move", "V NOTE",
         "verse V starts at the note NOTE (Lyrics_CanMoveVerse_FromNoteIndex)", 2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 return Lyrics_CanMoveVerse_FromNoteIndex(B, EditArg_Int(A, 0), EditArg_Int(A, 1),
                                                          I);
             });
         }},
        {"verse-move-offset", "V OFFSET", "verse V starts OFFSET notes further right (or left)", 2,
         2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 return Lyrics_CanMoveVerse_FromNoteOffset(B, EditArg_Int(A, 0), EditArg_Int(A, 1),
                                                           I);
             });
         }},
        {"lyric-change", "TEXT", "the highlighted lyric's text (CanChangePureLyric_Highlight)", 1,
         1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanChangePureLyric_Highlight(B, Text(A, 0), R);
         }},
        {"lyric-delete", "", "the highlighted lyric deleted; the next takes its place", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) { return CanDeleteLyric_Highlight(B, R); }},
        {"lyric-delete-note", "NOTE [V]", "the lyric of verse V (default: the first) on a note", 1,
         2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 // -1 is passed when V is omitted.
                 return CanDeleteLyric_FromNote(B, EditArg_Int(A, 0),
                                                A.size() > 1 ? EditArg_Int(A, 1) : -1, I);
             });
         }},
        {"lyric-merge", "", "the highlighted lyric merged into the previous one", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) { return Lyrics_CanMergeLyric_Highlight(B, R); }},
        {"lyric-skip", "BARS NOTES",
         "the highlighted lyric's skip marker: BARS bar lines and NOTES notes "
         "(Lyrics_CanChangeLyricRightLocation)",
         2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Resolving the lyric first means a wrong highlight throws before any count is
             // parsed. The counts are read in reverse order: NOTES, the second argument, feeds the
             // initializer, and BARS, the first, sets the bar-line count. "lyric-skip 1 2" means 1
             // bar line and 2 notes.
             const int32_t Lyric = HighlightedLyric(B);
             TrecNuo4HorzLocation L;
             L.InitializeToSkipNoteCount(EditArg_Int(A, 1));
             L.RelLocate_BarlineAndNote_BarlinesCount = EditArg_Int(A, 0);
             if (!EditAnswerItems(
                     R, [&](I_& I) { return Lyrics_CanChangeLyricRightLocation(B, Lyric, L, I); }))
                 return false;
             // Only on acceptance does the answer carry the buffer's current highlight. A refusal
             // returns without it.
             R.WithHighlight(B.InternalStatus.Highlight);
             return true;
         }},
        {"lyric-move", "OFFSET", "the highlighted lyric moved by whole notes", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return Lyrics_CanMoveLyrics_Highlight(B, EditArg_Int(A, 0), R);
         }},
        {"lyric-move-all", "OFFSET [AFTER]",
         "the highlighted lyric moved; AFTER true also moves the later verses of its numbers", 1, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // As in lyric-skip, the highlight must be a lyric before OFFSET is read.
             const int32_t Lyric = HighlightedLyric(B);
             if (!EditAnswerItems(R, [&](I_& I) {
                     return Lyrics_CanMoveLyrics_All_FromLyric(
                         B, Lyric, EditArg_Int(A, 0), A.size() > 1 && EditArg_Bool(A, 1), I);
                 }))
                 return false;
             // The accepted answer keeps the current highlight, as in lyric-skip.
             R.WithHighlight(B.InternalStatus.Highlight);
             return true;
         }},
        {"lyric-move-note", "NOTE OFFSET",
         "in every verse the first lyric on or after the note moved "
         "(Lyrics_CanMoveLyrics_All_FromNote)",
         2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 return Lyrics_CanMoveLyrics_All_FromNote(B, EditArg_Int(A, 0), EditArg_Int(A, 1),
                                                          I);
             });
         }},
        {"lyric-select", "DIRECTION",
         "the highlight to another lyric: Left, Right, Up, Down, DocStart, DocEnd", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Only the six directions LyricDirection allows reach the request.
             return CanSelectLyricToEdit_Highlight(B, LyricDirection(A, 0), R);
         }},
    };
}

}  // namespace nuo4::cli
