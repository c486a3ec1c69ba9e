// The main window's side of the tool dialogs: the context checked before the dialog is shown
// (the dialog's values are the dialog's to check), the dialog, and its record answered by an
// edit request whose replacements are applied as one edit.
#include <QStatusBar>

#include "edit/edit_attach.h"
#include "edit/edit_branch.h"
#include "edit/edit_key_drum.h"
#include "editor/dialog_tools.h"
#include "editor/main_window.h"
#include "layout/buffer_highlight.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Turns an answer-form result into one applied edit. The new selection and highlight are passed
// only when the result's flags mark them as set; otherwise null is passed in their place.
bool ApplyResult(INuo4EditorHost& H, const TrecNuo4EditResult& R) {
    return Nuo4ApplyEdit(H, R.Items, R.bWithSelection ? &R.NewSelection : nullptr,
                         R.bWithHighlight ? &R.NewHighlight : nullptr, false);
}

}  // namespace

// Text typed in the text tab is first recorded as its own undo step, so the transpose becomes a
// separate step after it. The old key is read at index -1, ahead of every basic symbol.
bool TFormNuo4Main::RunTransposeDialog() {
    RecordTextTabEdits();
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return false;
    TrecNuo4FormInfo_Transpose Info;
    Info.OldKey = Nuo4KeyAtBasicIndex(*B, -1);
    if (!Nuo4ShowTransposeDialog(this, Info)) return false;
    TrecNuo4EditResult R;
    // The refusal message depends on the mode chosen in the dialog. Key mode reports that no key
    // signature can change; any other mode reports that no note can move.
    if (!CanTransposeScore(*B, Info, R)) {
        ShowMessage(
            Info.Mode == tpmKey
                ? QStringLiteral("没有可以改变的调号。")
                : QStringLiteral("没有可以移调的音符（休止符、锣鼓和超出音域的音符不移动）。"));
        return false;
    }
    return ApplyResult(*this, R);
}

// AOwner must be a valid basic index. The old key is read one index earlier, so it is the key in
// force just before the owner: for AOwner 10, the key at 9. The dialog starts from defaults
// derived from that key.
bool TFormNuo4Main::RunKeyChangeDialog(int32_t AOwner) {
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !B->Basic_CheckIndex(AOwner)) return false;
    const int32_t Old = Nuo4KeyAtBasicIndex(*B, AOwner - 1);
    TrecNuo4FormInfo_AddKeyChange Info = Nuo4DefaultKeyChange(Old);
    if (!Nuo4ShowKeyChangeDialog(this, Old, Info)) return false;
    TNuo4ABCTextReplaceItems Items;
    if (!CanAddKeyChange(*B, AOwner, Info, Items)) {
        ShowMessage(QStringLiteral("无法在这里转调。"));
        return false;
    }
    // Only text items are applied; selection and highlight are passed as null.
    return Nuo4ApplyEdit(*this, Items, nullptr, nullptr, false);
}

// The mode and selection are checked before the dialog opens, so the user is never asked for a
// value that has nothing to apply to.
bool TFormNuo4Main::RunDrumDialog() {
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return false;
    if (FEditMode != emStandard || B->InternalStatus.Selection.IsEmpty()) {
        ShowMessage(QStringLiteral("请先在标准模式下选中要转换为锣鼓经的音符。"));
        return false;
    }
    TrecNuo4FormInfo_ChangeNoteToDrum Info;
    if (!Nuo4ShowDrumDialog(this, Info)) return false;
    TrecNuo4EditResult R;
    if (!CanChangeNoteToDrum_Selection(*B, Info.Value, R)) {
        ShowMessage(QStringLiteral("选区当中没有需要转换的音符。"));
        return false;
    }
    return ApplyResult(*this, R);
}

// The highlight must be an attached branch. Its item is fetched again and must hold a branch
// value, and the dialog opens in change mode with that value.
bool TFormNuo4Main::RunBranchDialog() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !Highlight_IsAttachBranch(*B)) return false;
    const int32_t A = B->InternalStatus.Highlight.AttachIndex;
    const TrecNuo4SectiontItemWithParseInfo_Attachments* P = AttachEdit_GetItem(*B, A);
    if (!P || !P->Value.IsBranch()) return false;
    TrecNuo4FormInfo_EditBranch Info;
    Info.EditType = setChange;
    Info.Value = P->Value;
    if (!Nuo4ShowBranchDialog(this, Info)) return false;
    // The highlight is copied before any edit, so that the transpose path can hand it back with
    // its items and keep the branch highlighted.
    const TrecNuo4Highlight Keep = B->InternalStatus.Highlight;
    TrecNuo4EditResult R;
    TNuo4ABCTextReplaceItems Items;
    switch (Info.Action) {
        case bdaNone:
            return CanEditAttachBranch_Highlight(*B, Info.EditType, Info.Value, R) &&
                   ApplyResult(*this, R);
        case bdaTransposeUp:
        case bdaTransposeDown:
            // The step is +1 for up and -1 for down.
            if (!CanEditAttachBranch_Transpose(*B, A, -1, Info.Action == bdaTransposeUp ? 1 : -1,
                                               false, Items)) {
                ShowMessage(QStringLiteral("临时声部当中没有可以移动的音符。"));
                return false;
            }
            return Nuo4ApplyEdit(*this, Items, nullptr, &Keep, false);
        case bdaAlign:
            if (!CanAlignBranch_Highlight(*B, R)) {
                ShowMessage(QStringLiteral("临时声部无法对齐。"));
                return false;
            }
            return ApplyResult(*this, R);
        // No edit is made here; the per-symbol adjusting mode starts instead.
        case bdaWithinSymbol:
            return StartWithinSymbolEdit();
    }
    // Reached only for an Action outside the listed cases.
    return false;
}

// Runs only in extend or layout mode. The key help shown in the status bar for 8000 ms differs for
// a branch and for an extension line. The overlay is repainted rather than the score being
// redrawn.
bool TFormNuo4Main::StartWithinSymbolEdit() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || (FEditMode != emExtend && FEditMode != emLayout)) return false;
    if (!WithinSymbolEdit_Enable(*B)) {
        ShowMessage(QStringLiteral("请先在扩展模式下选中一个临时声部或带有延长线的音符。"));
        return false;
    }
    statusBar()->showMessage(
        WithinSymbolEdit_IsBranch(*B)
            ? QStringLiteral("逐个调整：左右键选择位置，Ctrl+左右键调整间距（Delete恢复自动），"
                             "上下键移调，数字键改音高，H隐藏或显示，Esc结束。")
            : QStringLiteral("逐个调整：左右键选择延长线，Ctrl+左右键调整间距，Esc结束。"),
        8000);
    UpdateOverlay();
    return true;
}

}  // namespace nuo4
