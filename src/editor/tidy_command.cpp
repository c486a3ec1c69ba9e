#include "editor/tidy_command.h"

#include "edit/edit_tidy.h"
#include "editor/main_window.h"

namespace nuo4 {

const char* EnumName(TNuo4TidyCommandResult AValue) {
    switch (AValue) {
        case tcrNotHighlighted:
            return "tcrNotHighlighted";
        case tcrCancelled:
            return "tcrCancelled";
        case tcrUnchanged:
            return "tcrUnchanged";
        case tcrChanged:
            return "tcrChanged";
    }
    return "";
}

TNuo4TidyCommandResult Nuo4RunTidyCommand(TFormNuo4Main& AMain) {
    TKoABCSynRichEdit* Edit = AMain.TextEditor();
    const TNuo4SimpleBuffer* B = AMain.GetSimpleBuffer();
    if (!AMain.GetCompiled() || !B) {
        AMain.ShowMessage(QStringLiteral("格式化ABC代码的操作必须在语法高亮状态下才能进行！"));
        return tcrNotHighlighted;
    }
    if (FormatABCText_VoiceHasComment(*B) &&
        !AMain.AskOkCancel(QStringLiteral("格式化代码将删除旋律段中的所有注释。是否继续？")))
        return tcrCancelled;
    // The steps run on copies of the text; the control gets the difference as one edit block,
    // so its own undo and the caret outside the changed part are kept.
    const std::u16string Old = Edit->GetABCText();
    const TrecNuo4ABCTextReplaceItem Item = FormatABCText_DiffItem(Old, FormatABCText_Tidy(Old));
    if (Item.IsInvalid() || !Edit->ReplaceText(Item)) {
        // The tidy laid the score out on its own: the view's buffer is built again.
        AMain.DoRedraw(true, false);
        return tcrUnchanged;
    }
    AMain.DoRedraw(true, false);
    AMain.PutUndoSnapshot();
    return tcrChanged;
}

}  // namespace nuo4
