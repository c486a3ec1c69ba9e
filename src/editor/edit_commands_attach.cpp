// The key commands of attachments, lyrics and page symbols: the extend and page modes' keys on
// the highlighted symbol, the function keys that add texts, verses, voltas, braces and bar
// numbers, and the clipboards of every mode. Where a key needs words from the user it asks
// through the host (a line of text); everything else goes through the edit requests.
#include <QMimeData>
#include <cmath>
#include <functional>

#include "edit/edit_attach.h"
#include "edit/edit_brace.h"
#include "edit/edit_branch.h"
#include "edit/edit_clipboard.h"
#include "edit/edit_fangzi.h"
#include "edit/edit_lyrics.h"
#include "edit/edit_page.h"
#include "edit/edit_spacing.h"
#include "edit/edit_system.h"
#include "edit/edit_voice.h"
#include "editor/edit_commands.h"
#include "editor/system_clipboard.h"
#include "format/abc_buffer.h"
#include "format/abc_common.h"
#include "format/clipboard_data.h"
#include "format/section_attachments.h"
#include "format/section_page.h"
#include "format/section_voice.h"
#include "layout/buffer_caret.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_text_pos.h"
#include "render/music_font.h"

namespace nuo4 {

namespace {

// Passes the result's selection and highlight on only when the request set their flags. With null
// the edit leaves them to the compile. It never scrolls to the caret, so an edit on a highlighted
// symbol keeps the view where it is.
bool Apply(INuo4EditorHost& H, const TrecNuo4EditResult& A) {
    return Nuo4ApplyEdit(H, A.Items, A.bWithSelection ? &A.NewSelection : nullptr,
                         A.bWithHighlight ? &A.NewHighlight : nullptr, false);
}

// Each request gets a fresh, default result to fill. Because of the short-circuit, a request that
// answers false applies nothing: no redraw, no snapshot and no message. The caller's false then
// means the score did not change.
template <class F>
bool Run(INuo4EditorHost& H, F&& ARequest) {
    TrecNuo4EditResult A;
    return ARequest(A) && Apply(H, A);
}

// Runs a request of the items-only form.
template <class F>
bool RunItems(INuo4EditorHost& H, F&& ARequest) {
    // The same pattern for requests that produce only replacement items. No selection or highlight
    // is passed to the edit.
    TNuo4ABCTextReplaceItems Items;
    return ARequest(Items) && Nuo4ApplyEdit(H, Items, nullptr, nullptr, false);
}

// Converts between the buffer's UTF-16 strings and Qt strings. The size is cast to Qt's qsizetype
// for fromUtf16.
QString Q(const std::u16string& S) {
    return QString::fromUtf16(S.data(), qsizetype(S.size()));
}
std::u16string U(const QString& S) {
    return S.toStdU16String();
}

// The text of a range of the scanned score.
std::u16string RangeText(const TNuo4SimpleBuffer& B, TKoRange R) {
    // An invalid range, such as when nothing is highlighted, gives an empty string. Several
    // callers treat that empty string as "nothing to edit".
    return R.IsValid() ? ABC_GetRangeText(B.GetABCBuffer()->ABCText(), R) : std::u16string();
}

// Asks for a text; false when the user cancels or leaves it empty.
bool Ask(INuo4EditorHost& H, const QString& ATitle, const QString& ALabel, std::u16string& AText,
         bool bMultiLine = false) {
    // AText goes in as the proposal. It changes only when true is returned.
    QString T = Q(AText);
    if (!H.AskText(ATitle, ALabel, T, bMultiLine)) return false;
    // Surrounding blanks are dropped, and an answer left empty counts as a cancel. With the
    // default AskText, an empty proposal is already refused, so a windowless host never adds an
    // empty text.
    T = T.trimmed();
    if (T.isEmpty()) return false;
    AText = U(T);
    return true;
}

// This is a reference into the current buffer. ReplaceText and Redraw put a new buffer in its
// place, so each caller that must keep the highlight copies it into a local (Keep) before
// applying.
const TrecNuo4Highlight& HL(const TNuo4SimpleBuffer& B) {
    return B.InternalStatus.Highlight;
}

// The dialog of the record, then the record's request. -1: this host shows no dialog (the
// command asks for the symbol's words instead); 1 when the edit was made, 0 otherwise.
int32_t SymbolDialog(
    INuo4EditorHost& H, TrecNuo4FormInfo_EditSymbol AInfo,
    const std::function<bool(const TNuo4SimpleBuffer&, const TrecNuo4FormInfo_EditSymbol&,
                             TrecNuo4EditResult&)>& AAdd = nullptr,
    const QString& AWhy = QString()) {
    // AInfo is taken by value, so the dialog fills this copy and the caller's record stays as it
    // was.
    const INuo4EditorHost::TSymbolDialogAnswer Answer = H.ShowSymbolDialog(AInfo);
    if (Answer == INuo4EditorHost::sdaNoDialog) return -1;
    // The buffer is fetched again after the modal dialog returns. A cancelled dialog or a missing
    // buffer answers 0 without a message.
    const TNuo4SimpleBuffer* B = H.GetSimpleBuffer();
    if (Answer != INuo4EditorHost::sdaOK || !B) return 0;
    // The whole record is checked first. A non-empty message is shown and stops the edit before
    // any request runs.
    if (const QString Why = Nuo4SymbolDialogCheck(AInfo); !Why.isEmpty()) {
        H.ShowMessage(Why);
        return 0;
    }
    TrecNuo4EditResult R;
    // This parses as (EditType == setAdd && AAdd) ? AAdd : generic. A caller's add function is
    // used only for additions. Changes, removals and additions without AAdd all go through
    // Nuo4CanEditSymbolFromDialog.
    const bool bOk = AInfo.EditType == setAdd && AAdd ? AAdd(*B, AInfo, R)
                                                      : Nuo4CanEditSymbolFromDialog(*B, AInfo, R);
    if (!bOk) {
        // AWhy lets a caller give the reason that fits its kind. An example is the volta's rule
        // about bar lines.
        H.ShowMessage(AWhy.isEmpty() ? QStringLiteral("无法这样修改，乐谱没有改变。") : AWhy);
        return 0;
    }
    // 1 only when the items fitted the text and were applied. A request that succeeded but whose
    // items did not fit still answers 0.
    return Apply(H, R) ? 1 : 0;
}

// The dialog of a symbol being changed, when it can be read as the kind's record.
int32_t ChangeDialog(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, TNuo4SymbolDialogKind AKind,
                     int32_t AIndex) {
    TrecNuo4FormInfo_EditSymbol I;
    // -1 here has the same meaning as "no dialog" to the callers. When the highlight is not of
    // AKind, they go on to try the next kind or their own question.
    if (!Nuo4SymbolDialogInfoForChange(B, AKind, AIndex, I)) return -1;
    return SymbolDialog(H, I);
}

// The basic symbol a text or lyric key acts on in standard mode: the note left of the caret.
int32_t NoteLeftOfCaret(const TNuo4SimpleBuffer& B) {
    // The index left of the caret counts only when it is a note. A bar line or text there gives
    // -1.
    const int32_t I = GetCaretLeftPos(B);
    return B.Basic_IsNote(I) ? I : -1;
}

// The memo text of the highlighted text box, as written.
std::u16string MemoText(const TNuo4SimpleBuffer& B) {
    // The highlighted line is parsed again on its own, from 0 to its length, as a page item.
    // Anything but a memo gives the empty proposal.
    const std::u16string T = RangeText(B, Highlight_GetABCTextRange(B));
    TrecNuo4SectiontItemWithParseInfo_Page P;
    int32_t End = -1;
    if (!ReadPageItem(T, TKoRange(0, int32_t(T.size())), P, End) || !P.Value.IsMemo()) return {};
    return P.Value.Memo.PrivateOptions.ABCText;
}

// The name of the highlighted part-name text.
std::u16string PartName(const TNuo4SimpleBuffer& B) {
    // The name is returned only when the highlighted line reads as an attachments item whose text
    // is a part name. Otherwise the question starts empty.
    const std::u16string T = RangeText(B, Highlight_GetABCTextRange(B));
    TrecNuo4SectiontItemWithParseInfo_Attachments A;
    int32_t End = -1;
    std::u16string Name;
    if (!ReadAttachmentItem(T, TKoRange(0, int32_t(T.size())), A, End) || !A.Value.IsText() ||
        !A.Value.Text.IsPartName(Name))
        return {};
    return Name;
}

// The label of the highlighted volta, as its bar line holds it.
std::u16string FangZiLabel(const TNuo4SimpleBuffer& B) {
    TrecNuo4FormInfo_EditSymbol I;
    // The volta dialog's reader is reused here just for its Text field. Index -1 means the
    // highlighted volta.
    return Nuo4SymbolDialogInfoForChange(B, sdkFangZi, -1, I) ? I.Text : std::u16string();
}

// ---- Enter: the highlighted symbol's own words --------------------------------------------------

// An attachments or page item line edited as its text: kept only when it still reads as one
// item, so a slip of the keyboard cannot turn the line into something else.
bool EditItemLine(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, bool bPage) {
    // This range is the one that will be replaced. It is read again after the question so that an
    // unchanged answer can be recognised.
    const TKoRange R = Highlight_GetABCTextRange(B);
    std::u16string T = RangeText(B, R);
    // An empty range means nothing was highlighted, so no question is asked.
    if (T.empty() || !Ask(H, QStringLiteral("编辑符号"), QStringLiteral("符号的代码："), T))
        return false;
    // An answer identical to the old line changes nothing and records no undo snapshot.
    if (T == RangeText(B, R)) return false;
    int32_t End = -1;
    const TKoRange All(0, int32_t(T.size()));
    bool bOk = false;
    if (bPage) {
        TrecNuo4SectiontItemWithParseInfo_Page P;
        bOk = ReadPageItem(T, All, P, End);
    } else {
        TrecNuo4SectiontItemWithParseInfo_Attachments A;
        bOk = ReadAttachmentItem(T, All, A, End);
    }
    // End is the index of the last character the reader took. Everything after it must be blank.
    // For example, with 12 characters and End 9, characters 10 and 11 must be white, so "item
    // extra" is refused.
    if (!bOk || !ABC_RangeIsWhite(T, TKoRange::FromStartEnd(End + 1, int32_t(T.size()) - 1))) {
        H.ShowMessage(QStringLiteral("代码有误，没有修改：") + Q(T));
        return false;
    }
    TrecNuo4ABCTextReplaceItem It;
    // One item replaces the whole highlighted range with the new line.
    It.Initialize(R, T);
    TNuo4ABCTextReplaceItems Items;
    Items.AddItem(It);
    // The highlight is copied before the edit, because HL refers into the buffer that the edit
    // replaces.
    const TrecNuo4Highlight Keep = HL(B);
    return Nuo4ApplyEdit(H, Items, nullptr, &Keep, false);
}

bool EditBasicSymbol(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, int32_t AIndex) {
    int32_t Shown = -1;
    // Each symbol type with a dialog kind is tried as a change. Other types, and hosts without
    // dialogs, leave Shown at -1.
    switch (B.Basic_GetSymbolType(AIndex)) {
        case sbstNote:
            Shown = ChangeDialog(H, B, sdkNote, AIndex);
            break;
        case sbstBarline:
            Shown = ChangeDialog(H, B, sdkBarline, AIndex);
            break;
        case sbstMeter:
            Shown = ChangeDialog(H, B, sdkMeter, AIndex);
            break;
        case sbstReturn:
            Shown = ChangeDialog(H, B, sdkReturn, AIndex);
            break;
        case sbstText:
            Shown = ChangeDialog(H, B, sdkText, AIndex);
            break;
        case sbstAccompMarker:
            Shown = ChangeDialog(H, B, sdkAccompMarker, AIndex);
            break;
        default:
            break;
    }
    // A dialog was shown, so its outcome (1 for an edit made) is the answer, and the text question
    // is skipped.
    if (Shown >= 0) return Shown == 1;
    // The fallback edits the symbol's own code as text, with the old text as the proposal.
    const TKoRange R = GetABCTextRangeFromBasicIndex(B, AIndex, true);
    std::u16string T = RangeText(B, R);
    const std::u16string Old = T;
    if (T.empty() || !Ask(H, QStringLiteral("编辑符号"), QStringLiteral("符号的代码："), T) ||
        T == Old)
        return false;
    // One symbol stays one symbol: more or fewer would move every attachment after it.
    TNuo4VoiceSymbolPtr Sym;
    int32_t End = -1;
    // The answer must read as exactly one voice symbol that ends at the last character. "5 6"
    // reads "5" with End 0, not 2, and is refused.
    const bool bOne = ReadVoiceSymbol(T, TKoRange(0, int32_t(T.size())), Sym, End) &&
                      End == int32_t(T.size()) - 1;
    TNuo4ABCTextReplaceItems Items;
    // _CanEditSymbol builds the items that replace symbol AIndex. A refusal there shows the same
    // message as a code that does not read.
    if (!bOne || !_CanEditSymbol(B, setChange, AIndex, T, Items)) {
        H.ShowMessage(QStringLiteral("代码有误，没有修改：") + Q(T));
        return false;
    }
    const TrecNuo4Highlight Keep = HL(B);
    return Nuo4ApplyEdit(H, Items, nullptr, &Keep, false);
}

// ASingle: a lyric opens the dialog of that one lyric instead of its verse's (a double click).
bool EditHighlight(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, bool bSingle = false) {
    // The checks run in order: page symbols, a basic symbol, then attachments by kind. The first
    // kind that answers decides the outcome.
    const TrecNuo4Highlight& Hl = HL(B);
    if (Hl.IsPage()) {
        // On a page, a title block is tried before a memo. Any other page symbol is edited as its
        // item line.
        if (const int32_t D = ChangeDialog(H, B, sdkTitleBlock, -1); D >= 0) return D == 1;
        if (Highlight_IsMemo(B)) {
            if (const int32_t D = ChangeDialog(H, B, sdkMemo, -1); D >= 0) return D == 1;
            std::u16string T = MemoText(B);
            if (!Ask(H, QStringLiteral("文本框"), QStringLiteral("文本框的文字："), T, true))
                return false;
            return Run(H,
                       [&](TrecNuo4EditResult& A) { return CanEditMemoText_Highlight(B, T, A); });
        }
        return EditItemLine(H, B, true);
    }
    // Notes, bar lines and other basic symbols go to their own dialog or code question.
    if (Hl.IsBasic()) return EditBasicSymbol(H, B, Hl.BasicIndex);
    if (!Hl.IsAttach()) {
        H.ShowMessage(QStringLiteral("请先点击选中要编辑的符号。"));
        return false;
    }
    const int32_t I = Hl.AttachIndex;
    // With bSingle (a double click), the one-lyric dialog comes first. When it is not shown, the
    // verse dialog follows, then the verse's text question.
    if (B.Attach_IsLyric(I)) {
        if (bSingle)
            if (const int32_t D = ChangeDialog(H, B, sdkLyric, I); D >= 0) return D == 1;
        if (const int32_t D = ChangeDialog(H, B, sdkLyricVerse, -1); D >= 0) return D == 1;
        // The whole verse of the lyric, as the verse was typed.
        int32_t Verse = -1, Pos = -1;
        TrecNuo4LyricVerseInfo Info;
        // The verse is found through the lyric's position. A lyric outside any known verse gives
        // false with no message.
        if (!Lyrics_GetLyricPos(B, I, Verse, Pos) || !Lyrics_GetVerseInfo(B, Verse, Info))
            return false;
        std::u16string T = Info.ABCText_Lyrics;
        if (!Ask(H, QStringLiteral("歌词"), QStringLiteral("这一段歌词："), T, true)) return false;
        return Run(H, [&](TrecNuo4EditResult& A) { return CanEditLyricVerse_Highlight(B, T, A); });
    }
    if (B.Attach_IsFangZi(I)) {
        if (const int32_t D = ChangeDialog(H, B, sdkFangZi, -1); D >= 0) return D == 1;
        std::u16string T = FangZiLabel(B);
        if (!Ask(H, QStringLiteral("房子"), QStringLiteral("房子的文字（如 1. 或 2.）："), T))
            return false;
        return Run(H, [&](TrecNuo4EditResult& A) {
            return CanChangeOrRemoveFangZi_Highlight(B, setChange, T, A);
        });
    }
    if (Highlight_Is_AttachText_PartName(B)) {
        std::u16string Name = PartName(B);
        if (!Ask(H, QStringLiteral("声部名称"), QStringLiteral("声部的名称："), Name)) return false;
        return Run(H, [&](TrecNuo4EditResult& A) {
            return System_CanChangePartName_Highlight(B, Name, A);
        });
    }
    // The temporary voice has its own dialog in the window, so the window's command is run
    // instead.
    if (B.Attach_IsAttachBranch(I)) {
        TrecNuo4KeyCommand C;
        C.Command = ecEditBranch;
        return H.RunWindowCommand(C);
    }
    if (Highlight_IsAttachText(B))
        if (const int32_t D = ChangeDialog(H, B, sdkAttachText, -1); D >= 0) return D == 1;
    // Each kind is tried in turn. The first one the highlight reads as, whose dialog the host
    // shows, ends the search.
    for (TNuo4SymbolDialogKind K :
         {sdkDynamic, sdkOften, sdkExtend, sdkSpecialFangZi, sdkSpecialArc, sdkBrace})
        if (const int32_t D = ChangeDialog(H, B, K, -1); D >= 0) return D == 1;
    if (B.Attach_IsArticulation(I))
        if (const int32_t D = ChangeDialog(H, B, sdkArticulation, -1); D >= 0) return D == 1;
    // Attachments items of no dialog kind are edited as their code line.
    if (B.Attach_IsAttachments(I)) return EditItemLine(H, B, false);
    if (B.Attach_IsArc(I)) {
        if (const int32_t D = ChangeDialog(H, B, sdkArc, I); D >= 0) return D == 1;
        // Arcs have no words to edit, so without a dialog the message points to their keys.
        H.ShowMessage(QStringLiteral("弧线：上下方向键调整高度，数字键设定连音数。"));
        return false;
    }
    H.ShowMessage(QStringLiteral("这个符号没有可以编辑的文字；按Delete删除它。"));
    return false;
}

// ---- Extend mode: arrows on the highlight --------------------------------------------------

bool ArcHeight(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, int32_t ADelta) {
    // The highlighted attachment is mapped to the arc table, and an index outside the table gives
    // false with nothing done.
    const int32_t Arc = VoiceEdit_ArcIndexFromAttachIndex(B, HL(B).AttachIndex);
    if (Arc < 0 || Arc >= int32_t(B.ArcInfoArray.size())) return false;
    TrecNuo4ArcABCInfo Info = B.ArcInfoArray[Arc].ABCInfo;
    // Each step moves the coefficient by 0.1, rounded to hundredths so that repeated steps do not
    // pile up float error. For example, 0.35 with ADelta -1 gives round(25.0)/100 = 0.25.
    Info.VertOffsetCoef = float(std::round((Info.VertOffsetCoef + 0.1 * ADelta) * 100) / 100);
    return Run(H, [&](TrecNuo4EditResult& A) { return CanSetArcABCInfo_Highlight(B, Info, A); });
}

// An items answer applied with the highlight kept where it is.
template <class F>
bool RunItemsKeep(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, F&& ARequest) {
    TNuo4ABCTextReplaceItems Items;
    const TrecNuo4Highlight Keep = HL(B);
    return ARequest(Items) && Nuo4ApplyEdit(H, Items, nullptr, &Keep, false);
}

// The checks run in order: arc height, temporary voice, lyric, then the general small nudge.
bool HighlightUpDown(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, int32_t ADelta) {
    const TrecNuo4Highlight& Hl = HL(B);
    if (!Hl.IsAttach()) return false;
    if (B.Attach_IsArc(Hl.AttachIndex)) return ArcHeight(H, B, ADelta);
    // A temporary voice is a melody: Up and Down move all its notes a step (Ctrl moves it).
    if (Highlight_IsAttachBranch(B))
        return RunItemsKeep(H, B, [&](TNuo4ABCTextReplaceItems& I) {
            // A negative ADelta (Up) moves the notes one step up (+1), and Down moves them one
            // step down. The highlight is kept on the voice.
            return CanEditAttachBranch_Transpose(B, Hl.AttachIndex, -1, ADelta < 0 ? 1 : -1, false,
                                                 I);
        });
    if (B.Attach_IsLyric(Hl.AttachIndex))
        return Run(H, [&](TrecNuo4EditResult& A) {
            // On a lyric, Up and Down change which lyric is highlighted rather than moving the
            // lyric.
            return CanSelectLyricToEdit_Highlight(B, ADelta < 0 ? mdUp : mdDown, A);
        });
    // Any other attachment is nudged by the small amount in the pressed direction.
    return Run(H, [&](TrecNuo4EditResult& A) {
        return CanInlineEditAttach_Highlight(
            B, ADelta < 0 ? aticaMoveUp_Small : aticaMoveDown_Small, A);
    });
}

// ---- Extend mode: digits and the second words of the highlight --------------------------------

// A digit on the highlight: the tuplet number of an arc written in the voice or of a special
// arc (0 none), or how many notes a lyric's skip marker passes over (0 removes it).
bool HighlightDigit(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, int32_t ADigit) {
    const TrecNuo4Highlight& Hl = HL(B);
    const int32_t I = Hl.IsAttach() ? Hl.AttachIndex : -1;
    if (I >= 0 && B.Attach_IsArc(I)) {
        const int32_t Arc = VoiceEdit_ArcIndexFromAttachIndex(B, I);
        if (Arc < 0 || Arc >= int32_t(B.ArcInfoArray.size())) return false;
        TrecNuo4ArcABCInfo Info = B.ArcInfoArray[Arc].ABCInfo;
        // The digit is written as the tuplet number directly, so 0 clears it and 3 makes a
        // triplet.
        Info.TupletNumber = ADigit;
        return Run(H,
                   [&](TrecNuo4EditResult& A) { return CanSetArcABCInfo_Highlight(B, Info, A); });
    }
    if (I >= 0 && B.Attach_IsAttachArc(I))
        return Run(H, [&](TrecNuo4EditResult& A) {
            return CanChangeAttachArc_TupletNumber_Highlight(B, ADigit, A);
        });
    if (I >= 0 && B.Attach_IsLyric(I)) {
        TrecNuo4HorzLocation L;
        // An invalid location stands for no skip marker and is used when the digit is 0. A digit
        // of 3 sets a marker passing over three notes.
        L.SetToInvalid();
        if (ADigit > 0) L.InitializeToSkipNoteCount(ADigit);
        return RunItemsKeep(H, B, [&](TNuo4ABCTextReplaceItems& Items) {
            return Lyrics_CanChangeLyricRightLocation(B, I, L, Items);
        });
    }
    H.ShowMessage(
        QStringLiteral("数字键：选中弧线时设定连音数，选中歌词时设定它后面跳过的音符数。"));
    return false;
}

// The notes of the score counted from 1 (rests too), as a verse start is asked for.
int32_t NoteNumberOf(const TNuo4SimpleBuffer& B, int32_t ABasicIndex) {
    // Notes are counted from index 0 through ABasicIndex inclusive. With notes at 0, 2 and 5 and a
    // bar line at 1, index 5 gives 3. A negative index gives 0.
    int32_t N = 0;
    for (int32_t I = 0; I <= ABasicIndex && I < B.Basic_GetCount(); ++I)
        if (B.Basic_IsNote(I)) ++N;
    return N;
}
// This is the inverse of NoteNumberOf: number 3 gives basic index 5 in that example. Numbers 0 or
// below, and numbers past the last note, give -1.
int32_t BasicIndexOfNoteNumber(const TNuo4SimpleBuffer& B, int32_t ANumber) {
    for (int32_t I = 0, N = 0; I < B.Basic_GetCount(); ++I)
        if (B.Basic_IsNote(I) && ++N == ANumber) return I;
    return -1;
}

// The highlighted attachments item's header as written ("Text@@2(0.50,-2.50)").
bool ItemHeader(const TNuo4SimpleBuffer& B, TrecNuo4SectionItem_Attachments_Header& AHeader) {
    // The header comes from the highlighted line as parsed, not from the drawn symbol. A line that
    // does not read gives false.
    const std::u16string T = RangeText(B, Highlight_GetABCTextRange(B));
    TrecNuo4SectiontItemWithParseInfo_Attachments A;
    int32_t End = -1;
    if (T.empty() || !ReadAttachmentItem(T, TKoRange(0, int32_t(T.size())), A, End)) return false;
    AHeader = A.Value.Header;
    return true;
}

// Shift+Enter: on a lyric, the note its verse starts at; on an attachment, its header (kind,
// location and offsets).
bool HighlightDetails(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    // With no attachment highlighted, or with a temporary voice, the key goes to the window's
    // within-symbol edit.
    const int32_t I = HL(B).IsAttach() ? HL(B).AttachIndex : -1;
    if (I < 0 || B.Attach_IsAttachBranch(I)) {
        TrecNuo4KeyCommand C;
        C.Command = ecWithinSymbolEdit;
        return H.RunWindowCommand(C);
    }
    int32_t Verse = -1, Pos = -1;
    if (I >= 0 && Lyrics_GetLyricPos(B, I, Verse, Pos)) {
        const auto* V = LyricsEdit_Verse(B, Verse);
        if (!V) return false;
        // The proposal is the current start, as a note number counted the way the question
        // explains.
        std::u16string T = QString::number(NoteNumberOf(B, V->FromBasicIndex)).toStdU16String();
        if (!Ask(H, QStringLiteral("歌词段的位置"),
                 QStringLiteral("这一段歌词从第几个音符开始（休止符也算，从1数起）："), T))
            return false;
        bool bOk = false;
        // Text that is not a number leaves bOk false. A number past the last note gives -1. Both
        // are refused with the same message.
        const int32_t Note = BasicIndexOfNoteNumber(B, Q(T).toInt(&bOk));
        if (!bOk || Note < 0) {
            H.ShowMessage(QStringLiteral("没有这个音符：") + Q(T));
            return false;
        }
        return RunItemsKeep(H, B, [&](TNuo4ABCTextReplaceItems& Items) {
            return Lyrics_CanMoveVerse_FromNoteIndex(B, Verse, Note, Items);
        });
    }
    TrecNuo4SectionItem_Attachments_Header Old;
    if (I < 0 || !B.Attach_IsAttachments(I) || !ItemHeader(B, Old)) {
        H.ShowMessage(
            QStringLiteral("Shift+Enter：选中歌词时设定歌词段从哪个音符开始，"
                           "选中附属符号时修改它的位置与偏移。"));
        return false;
    }
    // The current header, written out, is the proposal.
    std::u16string T = Old.ToABCText();
    if (!Ask(H, QStringLiteral("附属符号的位置"), QStringLiteral("类型@位置(横向偏移,纵向偏移)："),
             T))
        return false;
    TrecNuo4SectionItem_Attachments_Header New;
    TNuo4ABCTokenInfoItems Tokens;
    int32_t End = -1;
    // The answer must be only a header, ending at its last character, and of the same kind. This
    // can change the location and offsets but never turn the item into another type.
    if (!ReadAttachmentItemHeader(T, TKoRange(0, int32_t(T.size())), New, Tokens, End) ||
        End != int32_t(T.size()) - 1 || New.aType != Old.aType) {
        H.ShowMessage(QStringLiteral("代码有误，没有修改：") + Q(T));
        return false;
    }
    return Run(
        H, [&](TrecNuo4EditResult& A) { return CanChangeAttachmentsHeader_Highlight(B, New, A); });
}

// Ctrl+Enter: the highlighted attachment's X offset, in digit widths.
bool HighlightOffsetX(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    TrecNuo4SectionItem_Attachments_Header Old;
    if (!Highlight_IsAttachments(B) || !ItemHeader(B, Old)) {
        H.ShowMessage(QStringLiteral("请先按Tab键选中一个附属符号。"));
        return false;
    }
    // The proposal shows two decimals, so 1.5 is asked as "1.50".
    std::u16string T = QString::number(Old.OffsetCoef.X, 'f', 2).toStdU16String();
    if (!Ask(H, QStringLiteral("横向偏移"), QStringLiteral("横向偏移（以数字宽度计）："), T))
        return false;
    bool bOk = false;
    const float X = Q(T).toFloat(&bOk);
    // A non-finite number is refused along with text that does not convert.
    if (!bOk || !std::isfinite(X)) {
        H.ShowMessage(QStringLiteral("不是数字：") + Q(T));
        return false;
    }
    return Run(H, [&](TrecNuo4EditResult& A) {
        return CanChangeAttachmentsOffsetCoefX_Highlight(B, X, A);
    });
}

// Ctrl+Left/Right on a lyric move it (and the lyrics after it in its verse) by a note;
// Ctrl+Shift also moves the later verses of its numbers. Other nudges do not apply to lyrics.
bool LyricMove(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, int32_t AAction) {
    int32_t Offset = 0;
    bool bAll = false;
    // Small moves shift by one note within the verse. Large moves also carry the later verses. Any
    // other action answers false so that the caller's general nudge runs.
    switch (TNuo4InlineChangeAction(AAction)) {
        case aticaMoveLeft_Small:
            Offset = -1;
            break;
        case aticaMoveRight_Small:
            Offset = 1;
            break;
        case aticaMoveLeft_Large:
            Offset = -1, bAll = true;
            break;
        case aticaMoveRight_Large:
            Offset = 1, bAll = true;
            break;
        default:
            return false;
    }
    if (!bAll)
        return Run(
            H, [&](TrecNuo4EditResult& A) { return Lyrics_CanMoveLyrics_Highlight(B, Offset, A); });
    // The large move's final true asks the request to include the later verses. The highlight is
    // kept.
    return RunItemsKeep(H, B, [&](TNuo4ABCTextReplaceItems& I) {
        return Lyrics_CanMoveLyrics_All_FromLyric(B, HL(B).AttachIndex, Offset, true, I);
    });
}

// ---- Adding ----------------------------------------------------------------------------------

bool SpecialText(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, TNuo4EditMode AMode) {
    int32_t Owner = -1;
    // Extend mode attaches the text to the highlighted basic symbol. Other modes use the note left
    // of the caret, which must exist.
    if (AMode == emExtend) {
        if (!HL(B).IsBasic()) {
            H.ShowMessage(QStringLiteral("欲给某个音符添加特殊文字，应当先点击选中这个音符."));
            return false;
        }
    } else {
        Owner = NoteLeftOfCaret(B);
        if (Owner < 0) {
            H.ShowMessage(QStringLiteral("欲给某个音符添加特殊文字，应当先点击选中这个音符."));
            return false;
        }
    }
    const int32_t D = SymbolDialog(
        H,
        Nuo4SymbolDialogInfoForAdd(B, sdkAttachText, AMode == emExtend ? HL(B).BasicIndex : Owner),
        [AMode](const TNuo4SimpleBuffer& N, const TrecNuo4FormInfo_EditSymbol& I,
                TrecNuo4EditResult& R) {
            if (!Nuo4CanEditSymbolFromDialog(N, I, R)) return false;
            // In extend mode the new text becomes the highlight, as the key's own add does.
            R.bWithHighlight = AMode == emExtend;
            if (R.bWithHighlight) R.NewHighlight = GetNewHighlightForAddAttachments(N);
            return true;
        });
    // Without a dialog, the words are asked for and added through the highlight or the caret
    // request, matching the mode.
    if (D >= 0) return D == 1;
    std::u16string T;
    if (!Ask(H, QStringLiteral("特殊文字"), QStringLiteral("音符上方的文字（如“稍快”）："), T))
        return false;
    if (AMode == emExtend)
        return Run(H, [&](TrecNuo4EditResult& A) { return CanAddAttachText_Highlight(B, T, A); });
    return RunItems(H, [&](TNuo4ABCTextReplaceItems& I) {
        return CanAddAttachText_BasicIndex(B, Owner, T, I);
    });
}

bool KeyChange(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    // The owner note's index travels in Param, so the window's dialog knows where the change goes.
    const int32_t Owner = NoteLeftOfCaret(B);
    if (Owner < 0) {
        H.ShowMessage(QStringLiteral("请把光标放在要转调的音符右边。"));
        return false;
    }
    // The key-change dialog is the window's; it answers with CanAddKeyChange.
    TrecNuo4KeyCommand C;
    C.Command = ecKeyChange;
    C.Param = Owner;
    return H.RunWindowCommand(C);
}

// The first character the music font draws: a new extend symbol starts there, and PgUp and
// PgDn step through the others.
std::u16string FirstMusicFontChar() {
    // The font is scanned across the Unicode Private Use Area, U+E000 to U+F8FF. The result is
    // empty when the font draws none of it.
    const TNuo4MusicFont& Font = Nuo4MusicFont();
    for (int32_t C = 0xE000; C <= 0xF8FF; ++C)
        if (Font.CodePointExsitsForCoreFont(char16_t(C))) return std::u16string(1, char16_t(C));
    return {};
}

bool LyricVerse(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, TNuo4EditMode AMode) {
    // Extend mode needs a highlighted note, and the other modes need a note left of the caret.
    // Each case has its own hint.
    if (AMode == emExtend && !Highlight_IsNote(B)) {
        H.ShowMessage(QStringLiteral("欲添加歌词，应当先点击选中第一个字所在的音符."));
        return false;
    }
    if (AMode != emExtend && NoteLeftOfCaret(B) < 0) {
        H.ShowMessage(QStringLiteral("欲添加歌词，应当先把光标放在第一个字所在音符的右边."));
        return false;
    }
    const int32_t Note = AMode == emExtend ? HL(B).BasicIndex : NoteLeftOfCaret(B);
    // The defaults are kept so that the dialog's answer can be compared with them.
    const TrecNuo4FormInfo_EditSymbol Default = Nuo4SymbolDialogInfoForAdd(B, sdkLyricVerse, Note);
    const int32_t D = SymbolDialog(
        H, Default,
        [AMode, &Default](const TNuo4SimpleBuffer& N, const TrecNuo4FormInfo_EditSymbol& I,
                          TrecNuo4EditResult& R) {
            // Left as they were, the verse goes on the first verse line free at the note;
            // otherwise the prefix is the dialog's.
            TrecNuo4LyricVerseInfo Plain = I.Verse, Was = Default.Verse;
            // The lyric texts are blanked on both copies, so only the verse prefix and the
            // auto-locate flag are compared.
            Plain.ABCText_Lyrics = Was.ABCText_Lyrics = u"";
            if (Plain.ToABCText_VersePrefix(false) == Was.ToABCText_VersePrefix(false) &&
                Plain.bAutoRightLocate == Was.bAutoRightLocate)
                return AMode == emExtend ? CanAddLyricsVerse_Highlight(N, I.Text, R)
                                         : CanAddLyricsVerse_Caret(N, I.Text, R);
            return Nuo4CanEditSymbolFromDialog(N, I, R);
        });
    if (D >= 0) return D == 1;
    std::u16string T;
    if (!Ask(H, QStringLiteral("歌词"), QStringLiteral("一段歌词（字与字之间可以不加空格）："), T,
             true))
        return false;
    if (AMode == emExtend)
        return Run(H, [&](TrecNuo4EditResult& A) { return CanAddLyricsVerse_Highlight(B, T, A); });
    return Run(H, [&](TrecNuo4EditResult& A) { return CanAddLyricsVerse_Caret(B, T, A); });
}

bool VoiceText(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, bool bEdit) {
    // Adding inserts new text at the caret. Editing reuses the basic symbol's change path on the
    // text left of the caret.
    if (!bEdit) {
        const int32_t D = SymbolDialog(
            H, Nuo4SymbolDialogInfoForAdd(B, sdkText, -1),
            [](const TNuo4SimpleBuffer& N, const TrecNuo4FormInfo_EditSymbol& I,
               TrecNuo4EditResult& R) {
                // The dialog field is converted by Nuo4StandardTextFromField before it is
                // inserted.
                return CanInsertSymbol_Text_Caret(N, Nuo4StandardTextFromField(I.Text), R);
            });
        if (D >= 0) return D == 1;
        std::u16string T;
        if (!Ask(H, QStringLiteral("文字"), QStringLiteral("与音符同一行的文字："), T))
            return false;
        return Run(H, [&](TrecNuo4EditResult& A) { return CanInsertSymbol_Text_Caret(B, T, A); });
    }
    const int32_t I = GetCaretLeftPos(B);
    const TrecNuo4ABCParseInfo_VoiceSymbol* R = VoiceEdit_GetRecord(B, I);
    // Both a parse record and the text type are required. A note or a missing record shows the
    // hint.
    if (!R || B.Basic_GetSymbolType(I) != sbstText) {
        H.ShowMessage(QStringLiteral("光标左边不是文字。"));
        return false;
    }
    return EditBasicSymbol(H, B, I);
}

// This message is shared by the dialog's failed add and the toggle's refusal, because both fail
// for the same rule.
constexpr const char16_t* NoFangZiHere =
    u"这些小节上不能加房子：最后一小节须以能结束房子的小节线结尾，且不能与别的房子交叉。";

bool ToggleFangZi(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    if (B.InternalStatus.Selection.IsEmpty()) {
        H.ShowMessage(QStringLiteral("请先选中房子所跨的小节。"));
        return false;
    }
    // A volta over exactly these measures goes; otherwise a new one needs its label.
    const TKoRange M = FangZi_MeasureRangeFromBasicIndexRange(
        B, VoiceEdit_SelectionRange(B.InternalStatus.Selection));
    bool bExists = false;
    // bExists is set when any volta spans exactly M. Overlapping but different ranges count as
    // new.
    for (const auto& F : B.FangZiInfoArray) bExists |= M.IsValid() && F.MeasureIndexRange == M;
    // When a volta is removed, this label is passed unchanged and no question is asked.
    std::u16string T = u"1.";
    if (!bExists) {
        const int32_t D = SymbolDialog(H, Nuo4SymbolDialogInfoForAdd(B, sdkFangZi, -1), nullptr,
                                       QString::fromUtf16(NoFangZiHere));
        if (D >= 0) return D == 1;
        if (!Ask(H, QStringLiteral("房子"), QStringLiteral("房子的文字（如 1. 或 2.）："), T))
            return false;
    }
    // The toggle removes the matching volta or adds one labelled T. A refusal shows the rule about
    // bar lines and crossing voltas.
    if (Run(H, [&](TrecNuo4EditResult& A) { return CanToggleFangZi_Selection(B, T, A); }))
        return true;
    H.ShowMessage(QString::fromUtf16(NoFangZiHere));
    return false;
}

bool AddBrace(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    const QStringList Items = {QStringLiteral("1  添加花括号"),
                               QStringLiteral("2  缩进、添加花括号并对齐（Shift+F4）")};
    // Item 0 adds a brace at the start of the caret's line. Item 1 braces, indents and aligns. -1
    // (no menu, or nothing chosen) and any other value do nothing.
    const int32_t C = H.ChooseFromPopupMenu(Items, 0);
    if (C == 1)
        return RunItems(H,
                        [&](TNuo4ABCTextReplaceItems& I) { return CanBraceAndAlign_Caret(B, I); });
    if (C != 0) return false;
    // The caret's end decides the line. An index outside the line table gives false.
    const int32_t Line = GetLineIndexOfCaret(B, B.InternalStatus.Selection.CaretPos_End);
    if (Line < 0 || Line >= int32_t(B.LineInfoArray.size())) return false;
    return RunItems(H, [&](TNuo4ABCTextReplaceItems& I) {
        return CanAddAttachBrace_HuaKuoHao(B, B.LineInfoArray[Line].BasicIndexRange.StartIndex, I);
    });
}

// Alt+Enter: the return that ends the caret's line, or a new one at the end of the line when
// it has none (a paragraph mark never splits the line it is asked for).
bool ParagraphDialog(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, TNuo4EditMode AMode) {
    // Only standard and layout modes have the paragraph dialog. Other modes give false with no
    // message.
    if (AMode != emStandard && AMode != emLayout) return false;
    const TrecNuo4CaretPos_Index C = B.InternalStatus.Selection.CaretPos_End;
    const int32_t Line = GetLineIndexOfCaret(B, C);
    // Without a line, the new return goes right of the caret.
    int32_t Return = -1, End = C.GetRightPos();
    if (Line >= 0 && Line < int32_t(B.LineInfoArray.size())) {
        const TrecNuo4LineInfoItem& L = B.LineInfoArray[size_t(Line)];
        // For a line starting at 10 with length 5, EndIndex is 14, so a new return goes at 15.
        if (L.BasicIndexRange.Length > 0) End = L.BasicIndexRange.EndIndex() + 1;
        // An existing return is the last symbol of a line that has one. Only then is the change
        // dialog tried.
        if (L.bWithReturn && L.BasicIndexRange.Length > 0) Return = L.BasicIndexRange.EndIndex();
    }
    TrecNuo4FormInfo_EditSymbol I;
    // When the return cannot be read for a change, the add dialog is used at End instead.
    if (Return < 0 || !Nuo4SymbolDialogInfoForChange(B, sdkReturn, Return, I))
        I = Nuo4SymbolDialogInfoForAdd(B, sdkReturn, End);
    const int32_t D = SymbolDialog(H, I);
    if (D < 0) H.ShowMessage(QStringLiteral("段落属性对话框需要在编辑窗口中打开。"));
    return D == 1;
}

// The add dialogs of the menus: a voice symbol at the caret (standard mode, no selection), an
// arc over the selection's first and last note.
bool AddSymbolDialog(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, TNuo4EditMode AMode,
                     TNuo4SymbolDialogKind AKind) {
    // An attachments item goes on the highlighted basic symbol (extend mode) or the note left
    // of the caret, and becomes the highlight in extend mode.
    if (TNuo4SectionAttachmentsItemType Type; Nuo4SymbolDialogItemType(AKind, Type)) {
        // Page mode, and any mode other than extend or standard, gives -1 and the hint.
        const int32_t Owner = AMode == emExtend ? (HL(B).IsBasic() ? HL(B).BasicIndex : -1)
                                                : (AMode == emStandard ? NoteLeftOfCaret(B) : -1);
        if (Owner < 0) {
            H.ShowMessage(QStringLiteral("请先点击选中这个符号要附着的音符。"));
            return false;
        }
        const int32_t D =
            SymbolDialog(H, Nuo4SymbolDialogInfoForAdd(B, AKind, Owner),
                         [AMode](const TNuo4SimpleBuffer& N, const TrecNuo4FormInfo_EditSymbol& I,
                                 TrecNuo4EditResult& R) {
                             if (!Nuo4CanEditSymbolFromDialog(N, I, R)) return false;
                             // In extend mode the new item becomes the highlight, as the
                             // function-key adds do.
                             R.bWithHighlight = AMode == emExtend;
                             if (R.bWithHighlight)
                                 R.NewHighlight = GetNewHighlightForAddAttachments(N);
                             return true;
                         });
        // Without a dialog this command has no fallback question, so it only explains why nothing
        // happened.
        if (D < 0) H.ShowMessage(QStringLiteral("这个对话框需要在编辑窗口中打开。"));
        return D == 1;
    }
    // An articulation goes on the highlighted note (it stays highlighted) or the note left of
    // the caret.
    if (AKind == sdkArticulation) {
        const bool bExtend = AMode == emExtend;
        // Extend mode needs a highlighted note, not just any basic symbol.
        const int32_t Owner = bExtend ? (Highlight_IsNote(B) ? HL(B).BasicIndex : -1)
                                      : (AMode == emStandard ? NoteLeftOfCaret(B) : -1);
        if (Owner < 0) {
            H.ShowMessage(QStringLiteral("请先点击选中要加技法记号的音符。"));
            return false;
        }
        const int32_t D = SymbolDialog(
            H, Nuo4SymbolDialogInfoForAdd(B, AKind, Owner),
            [bExtend](const TNuo4SimpleBuffer& N, const TrecNuo4FormInfo_EditSymbol& I,
                      TrecNuo4EditResult& R) {
                // In extend mode the highlight request keeps the note highlighted. AWhy covers the
                // refusal for an articulation the note already has.
                return bExtend ? CanAddArticulation_Highlight(N, I.Articulation, R)
                               : Nuo4CanEditSymbolFromDialog(N, I, R);
            },
            QStringLiteral("这个音符已经有这个技法记号了。"));
        if (D < 0) H.ShowMessage(QStringLiteral("这个对话框需要在编辑窗口中打开。"));
        return D == 1;
    }
    // The remaining kinds are voice symbols and arcs, which are edited only in standard mode.
    if (AMode != emStandard) {
        H.ShowMessage(QStringLiteral("请先切换到标准模式（F1）。"));
        return false;
    }
    const TrecNuo4Selection& S = B.InternalStatus.Selection;
    int32_t Index = -1;
    if (AKind == sdkArc) {
        // An arc needs at least two notes in the selection. For example, note, bar line, note
        // counts 2. An empty selection counts 0.
        const TKoRange R = VoiceEdit_SelectionRange(S);
        int32_t Notes = 0;
        for (int32_t I = R.StartIndex; R.IsNonEmpty() && I <= R.EndIndex(); ++I)
            Notes += B.Basic_IsNote(I);
        if (Notes < 2) {
            H.ShowMessage(QStringLiteral("请先选中弧线所跨的音符（至少两个）。"));
            return false;
        }
    } else if (!S.IsEmpty()) {
        H.ShowMessage(QStringLiteral("插入前请先取消选区（按方向键）。"));
        return false;
    } else {
        // A voice symbol is inserted right of the caret, which is only defined without a
        // selection. For an arc, Index stays -1.
        Index = S.GetCaretRightPos();
    }
    const int32_t D = SymbolDialog(H, Nuo4SymbolDialogInfoForAdd(B, AKind, Index));
    if (D < 0) H.ShowMessage(QStringLiteral("这个对话框需要在编辑窗口中打开。"));
    return D == 1;
}

int32_t PageOfPageMode(const TNuo4SimpleBuffer& B) {
    // Page mode's own page comes first. Without one, the page of the caret's end is used.
    const int32_t P = B.InternalStatus.CurrPageIndexForPageMode;
    return P >= 0 ? P : GetPageIndexOfCaret(B, B.InternalStatus.Selection.CaretPos_End);
}

// ---- Clipboards ------------------------------------------------------------------------------

// A page symbol travels as its item line (kind 2).
void PutPageItem(INuo4EditorHost& H, const std::u16string& AItem) {
    // The item line is framed as kind cbkPageMode in the score's own MIME format. It is also set
    // as plain text so that other programs receive the line.
    TrecNuo4ClipBoardData_PageMode Clip;
    Clip.ABCText = AItem;
    TNuo4ClipBoardStream Body;
    Clip.ToMemeoryStream(Body);
    const TNuo4ClipBoardStream F = ClipBoard_FrameStream(cbkPageMode, Body);
    // The MIME data is created here and handed to the host, which takes it over.
    auto* M = new QMimeData;
    M->setData(QString::fromLatin1(Nuo4ClipboardMimeType),
               QByteArray(reinterpret_cast<const char*>(F.data()), qsizetype(F.size())));
    M->setText(Q(AItem));
    H.PutScoreClipboard(M);
}

bool GetPageItem(INuo4EditorHost& H, std::u16string& AItem, QString& AWhy) {
    // The clipboard's own format is read first. Plain text is tried only when that format is
    // missing or does not unframe as a page item.
    const QMimeData* M = H.GetScoreClipboard();
    const QString Type = QString::fromLatin1(Nuo4ClipboardMimeType);
    TNuo4ClipBoardKind Kind;
    TNuo4ClipBoardStream Body;
    TrecNuo4ClipBoardData_PageMode Clip;
    if (M && M->hasFormat(Type)) {
        const QByteArray D = M->data(Type);
        const TNuo4ClipBoardStream F(D.begin(), D.end());
        // The frame must unframe, be of the page kind and read as page data. Other kinds in the
        // same format fall through to the text.
        if (ClipBoard_UnframeStream(F, Kind, Body) && Kind == cbkPageMode &&
            Clip.FromMemeoryStream(Body)) {
            AItem = Clip.ABCText;
            return true;
        }
    }
    // Text from elsewhere: taken when it reads as one page item line.
    if (M && M->hasText()) {
        // Text from elsewhere is trimmed and accepted when it reads as a page item line.
        const std::u16string T = U(M->text().trimmed());
        TrecNuo4SectiontItemWithParseInfo_Page P;
        int32_t End = -1;
        if (!T.empty() && ReadPageItem(T, TKoRange(0, int32_t(T.size())), P, End)) {
            AItem = T;
            return true;
        }
    }
    AWhy = QStringLiteral("剪贴板里没有文本框或标题块。");
    return false;
}

bool Clipboard(INuo4EditorHost& H, TNuo4SimpleBuffer& B, TNuo4EditMode AMode, int32_t AOp) {
    // AOp 2 pastes, 1 cuts, and any other value copies.
    const bool bPaste = AOp == 2, bCut = AOp == 1;
    if (AMode == emExtend) {
        // Extend mode's clipboard carries the attachments of one basic symbol, so a basic
        // highlight is required for every operation.
        if (!HL(B).IsBasic()) {
            H.ShowMessage(
                QStringLiteral("请先点击选中一个音符或小节线，再复制、剪切或粘贴它的附属符号。"));
            return false;
        }
        if (bPaste) {
            TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol Clip;
            QString Why;
            if (!Nuo4Clipboard_ReadMimeData(H.GetScoreClipboard(), Clip, Why)) {
                H.ShowMessage(Why);
                return false;
            }
            return Run(H, [&](TrecNuo4EditResult& A) {
                return ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(
                    B, Clip, A);
            });
        }
        // Copy and cut build the same clipboard data. Only cut also applies the request's edit.
        TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol Clip;
        TrecNuo4EditResult A;
        const bool bOk =
            bCut
                ? ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(B, Clip, A)
                : ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(B, Clip, A);
        if (!bOk) {
            H.ShowMessage(QStringLiteral("这个符号没有附属符号。"));
            return false;
        }
        // The clipboard is filled before a cut's edit is applied. If the edit then fails, the data
        // is still on the clipboard.
        H.PutScoreClipboard(Nuo4Clipboard_MakeMimeData(Clip));
        return !bCut || Apply(H, A);
    }
    if (AMode == emPage) {
        if (bPaste) {
            std::u16string Item;
            QString Why;
            if (!GetPageItem(H, Item, Why)) {
                H.ShowMessage(Why);
                return false;
            }
            TrecNuo4ABCTextReplaceItem It;
            // The pasted line becomes a new page item. The buffer's SectionPage_AddItemText gives
            // the single replacement.
            B.GetABCBuffer()->SectionPage_AddItemText(Item, It);
            TNuo4ABCTextReplaceItems Items;
            Items.AddItem(It);
            return !Items.empty() && Nuo4ApplyEdit(H, Items, nullptr, nullptr, false);
        }
        if (!HL(B).IsPage()) {
            H.ShowMessage(QStringLiteral("请先点击选中一个文本框或标题块。"));
            return false;
        }
        // The highlighted page symbol's item line is what is copied. A cut then deletes the same
        // symbol.
        PutPageItem(H, RangeText(B, Highlight_GetABCTextRange(B)));
        return !bCut ||
               Run(H, [&](TrecNuo4EditResult& A) { return CanDeletePageSymbol_Highlight(B, A); });
    }
    if (bPaste) {
        // Standard paste inserts at the caret, so a selection must be cleared first.
        if (!B.InternalStatus.Selection.IsEmpty()) {
            H.ShowMessage(QStringLiteral("粘贴前请先取消选区（按方向键）。"));
            return false;
        }
        TrecNuo4ClipBoardData_StandardMode Clip;
        QString Why;
        if (!Nuo4Clipboard_ReadMimeData(H.GetScoreClipboard(), Clip, Why)) {
            H.ShowMessage(Why);
            return false;
        }
        return Run(
            H, [&](TrecNuo4EditResult& A) { return ClipBoard_StandardMode_CanPaste(B, Clip, A); });
    }
    if (B.InternalStatus.Selection.IsEmpty()) {
        H.ShowMessage(QStringLiteral("请先选中要复制或剪切的符号。"));
        return false;
    }
    TrecNuo4ClipBoardData_StandardMode Clip;
    TrecNuo4EditResult A;
    // A refused copy or cut shows no message and leaves the clipboard as it was.
    if (!(bCut ? ClipBoard_StandardMode_CanCut(B, Clip, A)
               : ClipBoard_StandardMode_CanCopy(B, Clip, A)))
        return false;
    H.PutScoreClipboard(Nuo4Clipboard_MakeMimeData(Clip));
    // A cut applies its edit, which redraws and records a snapshot.
    if (bCut) return Apply(H, A);
    // A copy changes no text: only the selection goes back to its caret.
    if (A.bWithSelection) B.InternalStatus.Selection = A.NewSelection;
    H.Redraw_Fast(false);
    return true;
}

}  // namespace

bool Nuo4ExecuteAttachCommand(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                              const TrecNuo4KeyCommand& C) {
    // The mode is read once, and every handler below gets it. Commands not in this switch give
    // false.
    const TNuo4EditMode M = H.GetEditMode();
    switch (C.Command) {
        case ecClipboard:
            return Clipboard(H, B, M, C.Param);
        case ecDeleteHighlight:
            // In page mode the highlighted page symbol is deleted. Elsewhere an attachment
            // highlight is required.
            if (M == emPage)
                return Run(
                    H, [&](TrecNuo4EditResult& A) { return CanDeletePageSymbol_Highlight(B, A); });
            if (!HL(B).IsAttach()) {
                H.ShowMessage(QStringLiteral("请先按Tab键选中要删除的附属符号。"));
                return false;
            }
            return Run(
                H, [&](TrecNuo4EditResult& A) { return CanDeleteAttachSymbol_Highlight(B, A); });
        case ecEditHighlight:
            // Param 1 marks a double click and opens the single-lyric dialog.
            return EditHighlight(H, B, C.Param == 1);
        case ecHighlightArc:
            // An arc starts from a highlighted note. Without one the key gives false with no
            // message.
            return Highlight_IsNote(B) &&
                   Run(H, [&](TrecNuo4EditResult& A) { return CanAddArc_From_Highlight(B, A); });
        case ecSpecialText:
            return SpecialText(H, B, M);
        case ecExtendSymbol:
            // A new extend symbol starts at the font's first character. Its value can then be
            // stepped to others.
            if (!HL(B).IsBasic()) {
                H.ShowMessage(QStringLiteral("请先点击选中要加扩展符号的音符或小节线。"));
                return false;
            }
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanAddAttachExtend_Highlight(B, FirstMusicFontChar(), A);
            });
        case ecLyricVerse:
            return LyricVerse(H, B, M);
        case ecHighlightUpDown:
            return HighlightUpDown(H, B, C.Param);
        case ecHighlightEnds:
            // A non-zero Param jumps to the document's last lyric, and 0 to the first.
            return Highlight_IsLyric(B) && Run(H, [&](TrecNuo4EditResult& A) {
                       return CanSelectLyricToEdit_Highlight(B, C.Param ? mdDocEnd : mdDocStart, A);
                   });
        case ecStepValue:
            return Run(H, [&](TrecNuo4EditResult& A) {
                // Param 1 and every other value step the highlighted attachment's value in the two
                // opposite directions.
                return CanStepAttachValue_Highlight(B, C.Param == 1, A);
            });
        case ecInlineChange:
            // On a highlighted lyric in extend mode, the lyric move is tried first. Actions it
            // does not take fall through to the general inline change.
            if (M == emExtend && Highlight_IsLyric(B) && LyricMove(H, B, C.Param)) return true;
            if (M == emPage)
                return Run(H, [&](TrecNuo4EditResult& A) {
                    return CanInlineEditPageSymbol_Highlight(B, TNuo4InlineChangeAction(C.Param),
                                                             A);
                });
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanInlineEditAttach_Highlight(B, TNuo4InlineChangeAction(C.Param), A);
            });
        case ecVoiceText:
            return VoiceText(H, B, false);
        case ecEditVoiceText:
            return VoiceText(H, B, true);
        case ecKeyChange:
            return KeyChange(H, B);
        case ecToggleFangZi:
            return ToggleFangZi(H, B);
        case ecAddBrace:
            return AddBrace(H, B);
        case ecBarNumber:
            return Run(H, [&](TrecNuo4EditResult& A) { return CanAddBarNumber_Caret(B, A); });
        case ecAddMemo: {
            // The memo goes on the page-mode page. Without a dialog its text is asked for, with
            // several lines allowed.
            if (const int32_t D =
                    SymbolDialog(H, Nuo4SymbolDialogInfoForAdd(B, sdkMemo, PageOfPageMode(B)));
                D >= 0)
                return D == 1;
            std::u16string T;
            if (!Ask(H, QStringLiteral("文本框"), QStringLiteral("文本框的文字："), T, true))
                return false;
            const int32_t P = PageOfPageMode(B);
            return Run(H, [&](TrecNuo4EditResult& A) { return CanAddMemo_Page(B, P, T, A); });
        }
        case ecAddPageTitleBlock: {
            const int32_t P = PageOfPageMode(B);
            // Without a dialog, the title block is added on the page directly, with no question.
            if (const int32_t D = SymbolDialog(H, Nuo4SymbolDialogInfoForAdd(B, sdkTitleBlock, P));
                D >= 0)
                return D == 1;
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanAddTitleBlockAsPageSymbol_Page(B, P, A);
            });
        }
        case ecHighlightDigit:
            return HighlightDigit(H, B, C.Param);
        case ecHighlightDetails:
            return HighlightDetails(H, B);
        case ecHighlightOffsetX:
            return HighlightOffsetX(H, B);
        case ecParagraphDialog:
            return ParagraphDialog(H, B, M);
        case ecAddSymbolDialog:
            return AddSymbolDialog(H, B, M, TNuo4SymbolDialogKind(C.Param));
        case ecToggleLineLock: {
            // Locked lines keep their spacing through later edits; F8 again frees them.
            TNuo4ABCTextReplaceItems Items;
            // Unlocking is tried first, so selected lines that can be unlocked are freed.
            // Otherwise the lines are locked, which makes the key a toggle.
            if (CanUnlockAWCoef_SelectedLines(B, Items) || CanLockAWCoef_SelectedLines(B, Items))
                return Nuo4ApplyEdit(H, Items, nullptr, nullptr, false);
            return false;
        }
        default:
            return false;
    }
}

// Layout mode's arrows nudge a highlighted attachment instead of moving the caret.
bool Nuo4NudgeInsteadOfCaretMove(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                                 const TrecNuo4KeyCommand& C) {
    // Only layout mode with an attachment highlighted takes the arrow. Otherwise the caller moves
    // the caret as usual.
    if (H.GetEditMode() != emLayout || !HL(B).IsAttach()) return false;
    // The command's extend flag chooses the large nudge over the small one.
    const bool bLarge = C.bExtend;
    TNuo4InlineChangeAction A = aticaNone;
    switch (TNuo4MoveDirection(C.Param)) {
        case mdUp:
            A = bLarge ? aticaMoveUp_Large : aticaMoveUp_Small;
            break;
        case mdDown:
            A = bLarge ? aticaMoveDown_Large : aticaMoveDown_Small;
            break;
        case mdLeft:
            A = bLarge ? aticaMoveLeft_Large : aticaMoveLeft_Small;
            break;
        case mdRight:
            A = bLarge ? aticaMoveRight_Large : aticaMoveRight_Small;
            break;
        default:
            return false;
    }
    // The key command is copied and turned into an inline change. This action then takes the path
    // that layout-mode inline changes take.
    TrecNuo4KeyCommand N = C;
    N.Command = ecInlineChange;
    N.Param = A;
    // The answer is ignored and true is returned. The key counts as taken even when the nudge was
    // refused, so the caret does not move instead.
    Nuo4ExecuteAttachCommand(H, B, N);
    return true;
}

// Extend mode's Left and Right walk between lyrics when a lyric is highlighted.
bool Nuo4StepLyricHighlight(INuo4EditorHost& H, TNuo4SimpleBuffer& B, const TrecNuo4KeyCommand& C) {
    if (!Highlight_IsLyric(B)) return false;
    // The step's result is ignored. With a lyric highlighted, Left and Right never fall back to
    // moving the caret.
    Run(H, [&](TrecNuo4EditResult& A) {
        return CanSelectLyricToEdit_Highlight(B, TNuo4MoveDirection(C.Param), A);
    });
    return true;
}

}  // namespace nuo4
