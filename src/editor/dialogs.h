#pragma once
// The document dialogs: option groups, fonts, title block, application options and the
// document information. Each shows a record modally and, on OK, leaves the result in it; the
// main window turns the result into an edit (dialog_edits.h).

#include <QString>
#include <vector>

#include "editor/app_options.h"
#include "editor/dialog_edits.h"
#include "editor/dialog_fields.h"
#include "editor/symbol_dialog_info.h"

class QWidget;

namespace nuo4 {

class TNuo4SimpleBuffer;

// The fields of an option dialog over AOptions (and AEngrave, when given, for the kinds that
// show the engraving choices).
std::vector<TrecNuo4DialogField> Nuo4OptionsDialogFields(
    TNuo4OptionsDialogKind AKind, TrecNuo4DocOptions& AOptions,
    TrecNuo4DocOptionsParam_Engrave* AEngrave = nullptr);
// The check of the whole group after its fields were read: the message, empty when fine.
QString Nuo4OptionsDialogCheck(TNuo4OptionsDialogKind AKind, TrecNuo4DocOptions& AOptions);
// Modal; true on OK with AOptions holding the result.
bool Nuo4ShowOptionsDialog(QWidget* AParent, TNuo4OptionsDialogKind AKind,
                           TrecNuo4DocOptions& AOptions,
                           TrecNuo4DocOptionsParam_Engrave* AEngrave = nullptr);

// 设置文本字体: the font of every text usage.
bool Nuo4ShowTextFontsDialog(QWidget* AParent, TrecNuo4FontInfos& AFonts);

// 设置标题 (F11): the seven texts and the line positions, with quick set-ups of the key and
// meters, the words-by and music-by and the tempo.
bool Nuo4ShowTitleDialog(QWidget* AParent, TrecNuo4SectionTitleBuffer& ATitle);
// A title block placed on a page (sdkTitleBlock): the title dialog's texts and line positions
// with the block's width, and 删除 when one is changed. True on OK or 删除 (EditType setRemove).
bool Nuo4ShowTitleBlockDialog(QWidget* AParent, TrecNuo4FormInfo_EditSymbol& AInfo);
// The check of a key-and-meters field: the text as written into the title, or the message.
bool Nuo4KeyAndMetersFieldText(const QString& AInput, QString& AText, QString& AError);

// 工具 > 选项.
bool Nuo4ShowApplicationOptionsDialog(QWidget* AParent, TrecNuo4ApplicationOptions& AOptions);

// 文件 > 文档信息: counts and facts of the document, read-only.
struct TrecNuo4FormInfo_DocInfo {
    QString FileName;
    QString Title, KeyAndMeters, Tempo;
    int32_t TextLength = 0, TextLines = 0;
    int32_t Measures = 0, Pages = 0, Lines = 0, Symbols = 0;
    int32_t Notes = 0, LyricVerses = 0, Lyrics = 0, Attachments = 0, PageSymbols = 0;
    QString Paper;
};
TrecNuo4FormInfo_DocInfo Nuo4DocInfoOf(const TNuo4SimpleBuffer& B, const QString& AFileName);
void Nuo4ShowDocInfoDialog(QWidget* AParent, const TrecNuo4FormInfo_DocInfo& AInfo);

// The dialog of one symbol (symbol_dialog_info.h): modal; true on OK or 删除 with AInfo holding
// the result (EditType setRemove after 删除).
bool Nuo4ShowSymbolDialog(QWidget* AParent, TrecNuo4FormInfo_EditSymbol& AInfo);

}  // namespace nuo4
