// The main window's open file against edits made elsewhere: another program that changes it
// while it is open, and another running copy that has it open too. Nothing is written over a
// file that changed since it was read or saved here without the user's word.
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "editor/main_window.h"

namespace nuo4 {

void TFormNuo4Main::AttachFileGuard(bool bAskWhenClaimed) {
    if (!FFileGuard.OnChangedOnDisk)
        FFileGuard.OnChangedOnDisk = [this](bool bExists) { OnOpenFileChangedOnDisk(bExists); };
    const bool bClaimed = FFileGuard.Attach(FFileNameOpened);
    // Reset before the claim check so that a file nobody else holds always opens writable,
    // whatever the previous file was.
    bOpenedReadOnly = false;
    if (bClaimed) return;
    const QString Question =
        QStringLiteral(
            "文件 %1 已在另一个正在运行的Nuo4中打开。\n\n"
            "两处同时编辑时，一处保存会覆盖另一处的修改。本窗口以只读方式打开它"
            "（保存时另存为其他文件），还是仍然在此编辑？")
            .arg(QFileInfo(FFileNameOpened).absoluteFilePath());
    bool bEditHere = false;
    if (!bAskWhenClaimed) {
        // Without asking, only the first line of the question is shown, and bEditHere stays false,
        // so the file opens read-only.
        ShowMessage(Question.section(QLatin1Char('\n'), 0, 0));
    } else if (OpenedElsewhereSink) {
        // When a sink is installed it answers instead of the box; true means edit here despite the
        // other copy.
        bEditHere = OpenedElsewhereSink(Question);
    } else {
        QMessageBox B(QMessageBox::Warning, QStringLiteral("文件已打开"), Question,
                      QMessageBox::NoButton, this);
        QPushButton* ReadOnly = B.addButton(QStringLiteral("只读打开"), QMessageBox::AcceptRole);
        QPushButton* Edit = B.addButton(QStringLiteral("仍然编辑"), QMessageBox::DestructiveRole);
        B.setDefaultButton(ReadOnly);
        B.exec();
        // Only the edit button counts as edit here; any other way of leaving the box, read-only
        // being the default, opens the file read-only.
        bEditHere = B.clickedButton() == Edit;
    }
    bOpenedReadOnly = !bEditHere;
}

// Returns true only when the caller may write over FFileNameOpened; ASaved reports whether a
// save-as ran instead. A read-only window always goes to save-as. A file unchanged on disk, or one
// that is gone, is written without asking.
bool TFormNuo4Main::ConfirmSaveOverFile(bool& ASaved) {
    ASaved = false;
    const QString Path = QFileInfo(FFileNameOpened).absoluteFilePath();
    if (bOpenedReadOnly) {
        ShowMessage(
            QStringLiteral("文件 %1 以只读方式打开（另一个Nuo4正在编辑它），请另存为其他文件。")
                .arg(Path));
        ASaved = SaveFileAs();
        return false;
    }
    if (!FFileGuard.ChangedOnDisk()) return true;
    const bool bGone = !QFileInfo(FFileNameOpened).isFile();
    if (bGone) return true;  // nothing there to lose: the save writes it again
    const QString Question =
        QStringLiteral(
            "文件 %1 在打开或上次保存之后已被其他程序修改。\n\n"
            "覆盖它会丢失那些修改；也可以另存为其他文件，或者重新载入它（丢失本窗口的修改）。")
            .arg(Path);
    // Answer codes are 0 overwrite, 1 save as, 2 reload, and 3 or any other value cancel; a sink
    // must return these codes.
    int Answer = 3;
    if (ChangedOnDiskSink) {
        Answer = ChangedOnDiskSink(Question);
    } else {
        QMessageBox B(QMessageBox::Warning, QStringLiteral("文件已被修改"), Question,
                      QMessageBox::NoButton, this);
        QPushButton* Overwrite = B.addButton(QStringLiteral("覆盖"), QMessageBox::DestructiveRole);
        QPushButton* SaveAs = B.addButton(QStringLiteral("另存为..."), QMessageBox::AcceptRole);
        QPushButton* Reload = B.addButton(QStringLiteral("重新载入"), QMessageBox::ResetRole);
        QPushButton* Cancel = B.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        B.setDefaultButton(SaveAs);
        B.exec();
        const QAbstractButton* C = B.clickedButton();
        // A box closed without one of the first three buttons maps to 3, which cancels.
        Answer = C == Overwrite ? 0 : C == SaveAs ? 1 : C == Reload ? 2 : 3;
        (void)Cancel;
    }
    switch (Answer) {
        case 0:
            return true;
        case 1:
            ASaved = SaveFileAs();
            return false;
        case 2:
            // Reloading drops this window's edits, so nothing is written and ASaved stays false.
            LoadFile(FFileNameOpened);
            return false;
        default:
            return false;
    }
}

// bAskingAboutDisk drops notifications that arrive while the question is open or while LoadFile
// runs, so the user is not asked twice. A window with no file name ignores them.
void TFormNuo4Main::OnOpenFileChangedOnDisk(bool bExists) {
    if (bAskingAboutDisk || FFileNameOpened.isEmpty()) return;
    bAskingAboutDisk = true;
    const QString Path = QFileInfo(FFileNameOpened).absoluteFilePath();
    if (!bExists) {
        // The window's text is all that is left of it: closing must ask.
        ABCSynRichEdit->SetModified(true);
        ShowMessage(QStringLiteral("文件 %1 已被其他程序删除或移走。保存时将重新写入。").arg(Path));
    } else {
        // The unsaved state chooses both the extra warning in the question and the default answer:
        // No when edits would be lost, otherwise Yes.
        const bool bModified = ABCSynRichEdit->IsModified();
        const QString Question =
            QStringLiteral("文件 %1 已被其他程序修改。\n\n是否重新载入？%2")
                .arg(Path, bModified ? QStringLiteral("（本窗口未保存的修改将丢失）") : QString());
        bool bReload = false;
        if (ReloadQuestionSink) {
            bReload = ReloadQuestionSink(Question);
        } else {
            bReload = QMessageBox::question(this, QStringLiteral("文件已被修改"), Question,
                                            QMessageBox::Yes | QMessageBox::No,
                                            bModified ? QMessageBox::No : QMessageBox::Yes) ==
                      QMessageBox::Yes;
        }
        // Kept: a later save asks before writing over the other program's text.
        if (bReload) LoadFile(FFileNameOpened);
    }
    // Cleared only after any reload, so a change notice raised by reading the file again is
    // ignored.
    bAskingAboutDisk = false;
}

}  // namespace nuo4
