// The main window's side of the keys: the key handler of the score view, the questions and
// pop-up menus of the key commands and the window's own key commands.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTabWidget>

#include "edit/edit_paragraph.h"
#include "editor/key_dispatch.h"
#include "editor/main_window.h"
#include "editor/play_controller.h"

namespace nuo4 {

bool TFormNuo4Main::ScoreViewKey(QKeyEvent* E, bool bOnlyAsk) {
    // A key of the score acts on the text as typed beside it.
    if (!bOnlyAsk) FlushTextEdits();
    const TrecNuo4PhysicalKey K = Nuo4PhysicalKeyOfEvent(*E);
    const bool bText = !ScoreTabShown();
    if (E->type() == QEvent::KeyRelease) {
        Nuo4DispatchKeyUp(*this, K);
        return true;
    }
    if (bOnlyAsk) return Nuo4KeyIsTaken(*this, K, bText);
    if (Nuo4DispatchKeyDown(*this, K, bText)) return true;
    if (bText) return false;
    // A character from an input method or a CJK layout: say how texts are entered.
    const QString T = E->text();
    if (FEditMode == emStandard && !T.isEmpty() && T[0].unicode() >= 0x3000 &&
        !bHintWindowShowedAfterHanZiInputting) {
        bHintWindowShowedAfterHanZiInputting = true;
        ShowMessage(Nuo4HanZiInputHint(T.left(1)));
        bHintWindowShowedAfterHanZiInputting = false;
    }
    // Every other key of the score tab is consumed.
    return true;
}

// A menu or question turns the event loop: keys typed meanwhile (the menu's hot key closes it
// with more keys queued behind) or a reload may replace the build the asking command read, and
// free it. The answer then counts as cancelled, so the command never acts on a build that is gone.
bool TFormNuo4Main::BuildReplacedSince(uint64_t ASerial) const {
    return ABCSynRichEdit->BuildSerial() != ASerial;
}

bool TFormNuo4Main::AskOkCancel(const QString& AText) {
    const uint64_t Serial = ABCSynRichEdit->BuildSerial();
    const bool bOk = OkCancelSink ? OkCancelSink(AText)
                                  : QMessageBox::question(this, QStringLiteral("Nuo4"), AText,
                                                          QMessageBox::Ok | QMessageBox::Cancel) ==
                                        QMessageBox::Ok;
    return bOk && !BuildReplacedSince(Serial);
}

int32_t TFormNuo4Main::ChooseFromPopupMenu(const QStringList& AItems, int32_t ADefaultItem) {
    const uint64_t Serial = ABCSynRichEdit->BuildSerial();
    const int32_t Chosen =
        PopupMenuSink ? PopupMenuSink(AItems, ADefaultItem) : ExecPopupMenu(AItems, ADefaultItem);
    return BuildReplacedSince(Serial) ? -1 : Chosen;
}

int32_t TFormNuo4Main::ExecPopupMenu(const QStringList& AItems, int32_t ADefaultItem) {
    QMenu M(this);
    for (int32_t I = 0; I < AItems.size(); ++I) {
        // The hot key is the item's accelerator ("&1  ..."); the default item answers Space.
        QAction* A = M.addAction(I == ADefaultItem ? AItems[I] : QStringLiteral("&") + AItems[I]);
        A->setData(I);
        if (I == ADefaultItem) M.setDefaultAction(A);
    }
    const QPoint At =
        ScorePanel->PaintBox()->mapToGlobal(ScorePanel->GetCaretRect_Device().bottomLeft());
    QAction* Chosen = M.exec(At, M.defaultAction());
    return Chosen ? Chosen->data().toInt() : -1;
}

void TFormNuo4Main::ClipboardCommand(int32_t AOp) {
    if (!ScoreTabShown()) {
        if (AOp == 0) ABCSynRichEdit->copy();
        if (AOp == 1) ABCSynRichEdit->cut();
        if (AOp == 2) ABCSynRichEdit->paste();
        return;
    }
    TrecNuo4KeyCommand C;
    C.Command = ecClipboard;
    C.Param = AOp;
    Nuo4ExecuteCommand(*this, C);
    ScorePanel->MySetFocus();
}

bool TFormNuo4Main::AskText(const QString& ATitle, const QString& ALabel, QString& AText,
                            bool bMultiLine) {
    const uint64_t Serial = ABCSynRichEdit->BuildSerial();
    if (TextSink) return TextSink(ALabel, AText) && !BuildReplacedSince(Serial);
    bool bOk = false;
    const QString T =
        bMultiLine ? QInputDialog::getMultiLineText(this, ATitle, ALabel, AText, &bOk)
                   : QInputDialog::getText(this, ATitle, ALabel, QLineEdit::Normal, AText, &bOk);
    if (!bOk || BuildReplacedSince(Serial)) return false;
    AText = T;
    return true;
}

void TFormNuo4Main::PutScoreClipboard(QMimeData* AData) {
    // Every running copy reads the system clipboard: that is how copies exchange clips.
    QApplication::clipboard()->setMimeData(AData);
}

const QMimeData* TFormNuo4Main::GetScoreClipboard() {
    return QApplication::clipboard()->mimeData();
}

TrecNuo4KeyOptions TFormNuo4Main::KeyOptions() const {
    TrecNuo4KeyOptions O;
    O.bFourOctaves = FOptions.bLetterKeysFourOctaves;
    O.bTabIsDVGroupKey = FOptions.bTabIsDVGroupKey;
    O.bPopupOnDVGroupKey = FOptions.bPopupMenuOnDVGroupKey;
    return O;
}

bool TFormNuo4Main::RunWindowCommand(const TrecNuo4KeyCommand& C) {
    auto Trigger = [&](const char* AName) {
        if (QAction* A = Action(QString::fromLatin1(AName))) A->trigger();
        return true;
    };
    switch (C.Command) {
        case ecSwitchTab:
            if (ScoreTabShown() && !(FTextViewPlace != tvpTab && ABCSynRichEdit->hasFocus()))
                ShowTextTab();
            else
                ShowScoreTab();
            return true;
        case ecSilenceAudition:
            if (FPlay) FPlay->AuditionOff();
            return true;
        case ecZoomStep:
            ScorePanel->StepViewScale(C.Param);
            return true;
        case ecSave:
            return SaveFile();
        case ecUndo:
            Undo();
            return true;
        case ecRedo:
            Redo();
            return true;
        case ecToggleMode:
            SetEditMode(FEditMode == emStandard ? emExtend : emStandard);
            return true;
        case ecCycleMode:
            SetEditMode(TNuo4EditMode((FEditMode + 1) % Nuo4EditModeCount));
            return true;
        case ecSetMode:
            SetEditMode(TNuo4EditMode(C.Param));
            return true;
        case ecToggleAuxInfo:
            return Trigger("mnuToggleAuxInfoVisible");
        case ecToggleFloatToolWindow:
            FFloatToolWindow->setVisible(!FFloatToolWindow->isVisible());
            return true;
        case ecKeyAndTempo:
            return Trigger("mnuCalcKeyAndTempo");
        case ecSpeedEntry:
            return Trigger("mnuSpeedEntry");
        case ecSetupTitle:
            RunTitleDialog();  // cancelled or not, the key was the dialog's
            return true;
        case ecKeyChange:
            return RunKeyChangeDialog(C.Param);
        case ecDrumConvert:
            return RunDrumDialog();
        case ecEditBranch:
            return RunBranchDialog();
        case ecWithinSymbolEdit:
            return StartWithinSymbolEdit();
        case ecJustifyAll: {
            const TNuo4SimpleBuffer* B = GetSimpleBuffer();
            if (!B || B->ParagraphInfoArray.empty()) return false;
            bool bAll = true;
            for (const TrecNuo4ParagraphInfoItem& P : B->ParagraphInfoArray)
                bAll = bAll && P.Options.bJustifyHorz;
            TNuo4ABCTextReplaceItems Items;
            if (!CanChangeParagraphOptions_JustifyHorz_Range(
                    *B, TKoRange(0, int32_t(B->ParagraphInfoArray.size())), !bAll, Items))
                return false;
            return Nuo4ApplyEdit(*this, Items, nullptr, nullptr, false);
        }
        default:
            return false;
    }
}

}  // namespace nuo4
