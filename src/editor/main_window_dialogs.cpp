// The main window's side of the document dialogs: the record read from the score text, the
// dialog, and the result applied as one edit.
#include "editor/dialogs.h"
#include "editor/main_window.h"

namespace nuo4 {

bool TFormNuo4Main::ApplyDialogEdit(const TrecNuo4ABCTextReplaceItem& AItem) {
    if (AItem.IsInvalid()) return false;
    TNuo4ABCTextReplaceItems Items;
    Items.AddItem(AItem);
    return Nuo4ApplyEdit(*this, Items, nullptr, nullptr, false);
}

bool TFormNuo4Main::RunOptionsDialog(TNuo4OptionsDialogKind AKind) {
    // The text as it stands (the text tab may hold edits not laid out yet).
    RecordTextTabEdits();
    const TNuo4ABCBuffer B(ABCSynRichEdit->GetABCText());
    const TrecNuo4DocOptions Old = Nuo4DocOptionsOfText(B);
    TrecNuo4DocOptions New = Old;
    // The engraving choices are an item of their own, shown in some dialogs only.
    const bool bEngrave = Nuo4OptionsDialogHasEngrave(AKind);
    const TrecNuo4DocOptionsParam_Engrave OldEngrave = Nuo4EngraveOptionsOfText(B);
    TrecNuo4DocOptionsParam_Engrave NewEngrave = OldEngrave;
    if (!Nuo4ShowOptionsDialog(this, AKind, New, bEngrave ? &NewEngrave : nullptr)) return false;
    return ApplyDialogEdit(
        Nuo4OptionsEditItem(B, Old, New, Nuo4OptionsDialogItems(AKind), &OldEngrave, &NewEngrave));
}

bool TFormNuo4Main::RunTextFontsDialog() {
    RecordTextTabEdits();
    const TNuo4ABCBuffer B(ABCSynRichEdit->GetABCText());
    const TrecNuo4FontInfos Old = Nuo4FontInfosOfText(B);
    TrecNuo4FontInfos New = Old;
    if (!Nuo4ShowTextFontsDialog(this, New)) return false;
    return ApplyDialogEdit(Nuo4FontsEditItem(B, Old, New));
}

bool TFormNuo4Main::RunTitleDialog() {
    RecordTextTabEdits();
    const TNuo4ABCBuffer B(ABCSynRichEdit->GetABCText());
    TrecNuo4SectionTitleBuffer Title = B.Section_Title.Buffer;
    if (!Nuo4ShowTitleDialog(this, Title)) return false;
    return ApplyDialogEdit(Nuo4TitleEditItem(B, Title));
}

bool TFormNuo4Main::RunApplicationOptionsDialog() {
    TrecNuo4ApplicationOptions O = FOptions;
    if (!Nuo4ShowApplicationOptionsDialog(this, O)) return false;
    FOptions = O;
    SaveOptions();
    ApplyOptionsToView();
    Redraw(false);
    return true;
}

INuo4EditorHost::TSymbolDialogAnswer TFormNuo4Main::ShowSymbolDialog(
    TrecNuo4FormInfo_EditSymbol& AInfo) {
    // Words answered by a script or test go through its text questions instead.
    if (TextSink) return sdaNoDialog;
    const uint64_t Serial = ABCSynRichEdit->BuildSerial();
    return Nuo4ShowSymbolDialog(this, AInfo) && !BuildReplacedSince(Serial) ? sdaOK : sdaCancel;
}

void TFormNuo4Main::RunDocInfoDialog() {
    RecordTextTabEdits();
    if (const TNuo4SimpleBuffer* B = GetSimpleBuffer())
        Nuo4ShowDocInfoDialog(this, Nuo4DocInfoOf(*B, FFileNameOpened));
}

}  // namespace nuo4
