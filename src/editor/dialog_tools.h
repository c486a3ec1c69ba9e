#pragma once
// The tool dialogs of the score: transposition (移调…), key change (Ctrl+Alt+F5), percussion
// characters (Shift+F8) and the temporary voice (编辑临时声部). Each shows a record modally and,
// on OK, leaves the result in it; the main window turns the result into an edit request.

#include <QString>

#include "edit/edit_key_drum.h"
#include "edit/edit_voice.h"
#include "format/attach_branch.h"
#include "format/section_attachments.h"

class QWidget;

namespace nuo4 {

// 移调: the title's key (read-only) and either the new key or the steps the notes move.
bool Nuo4ShowTransposeDialog(QWidget* AParent, TrecNuo4FormInfo_Transpose& AInfo);

// 转调: the new key and the optional remark; AOldKey12 is the key sounding before the note.
// The defaults: the key a fifth up with its remark.
TrecNuo4FormInfo_AddKeyChange Nuo4DefaultKeyChange(int32_t AOldKey12);
bool Nuo4ShowKeyChangeDialog(QWidget* AParent, int32_t AOldKey12,
                             TrecNuo4FormInfo_AddKeyChange& AInfo);

// 锣鼓经转换: the characters the selected notes take in turn.
// The check of the characters: the message, empty when fine.
QString Nuo4DrumCharsCheck(const QString& AChars);
bool Nuo4ShowDrumDialog(QWidget* AParent, TrecNuo4FormInfo_ChangeNoteToDrum& AInfo);

// 设置隐藏级别: what of the selected symbols stays visible.
bool Nuo4ShowHideLevelDialog(QWidget* AParent, TNuo4SymbolHideLevel& ALevel);

// 编辑临时声部: the melody, its lyrics and its alignment; besides OK and Remove, the buttons of
// the requests on the voice that close the dialog with their action.
enum TNuo4BranchDialogAction : uint8_t {
    bdaNone,           // the record is the result (EditType setChange or setRemove)
    bdaTransposeUp,    // every note a step up
    bdaTransposeDown,  // every note a step down
    bdaAlign,          // under the main voice
    bdaWithinSymbol,   // symbol by symbol: spacing, pitches and steps with the keys
};
struct TrecNuo4FormInfo_EditBranch {
    TNuo4SymbolEditType EditType = setChange;
    TrecNuo4SectionItem_Attachments Value;  // a branch item
    TNuo4BranchDialogAction Action = bdaNone;
};
// The check of a melody text: "ABC代码不正确!" unless every symbol of it reads.
QString Nuo4BranchVoiceCheck(const QString& AVoice);
bool Nuo4ShowBranchDialog(QWidget* AParent, TrecNuo4FormInfo_EditBranch& AInfo);

}  // namespace nuo4
