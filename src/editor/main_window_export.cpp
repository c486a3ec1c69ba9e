// The main window's ways out for the score: printing, image, PDF and SVG files and the
// clipboard picture. The work is done by export_jobs; here are the dialogs, the remembered
// folders, the progress and the messages.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <memory>

#include "editor/chinese_messages.h"
#include "editor/file_names.h"
#include "editor/main_window.h"
#include "layout/export_document.h"

namespace nuo4 {

namespace {

// Shown once a job takes longer than a moment; Cancel stops it between pages.
class TExportProgress {
  public:
    // The range stays 0 to 1 until the first callback gives the real total, and the box appears
    // only if the job is still running after 400 ms.
    TExportProgress(QWidget* AParent, const QString& ALabel)
        : FDialog(ALabel, QStringLiteral("取消"), 0, 1, AParent) {
        FDialog.setWindowModality(Qt::WindowModal);
        FDialog.setMinimumDuration(400);
        FDialog.setValue(0);
    }
    TNuo4ExportProgress Callback() {
        // The lambda captures this, so it must not be called after the TExportProgress is
        // destroyed; each job below runs inside its own block for that reason. It returns false
        // once Cancel is pressed, which tells the job to stop.
        return [this](int32_t ADone, int32_t ATotal) {
            // The maximum is kept at least 1: a total of 0 gives a 0 to 1 range rather than 0 to
            // 0.
            FDialog.setMaximum(std::max(1, ATotal));
            FDialog.setValue(ADone);
            // Lets the box paint and its Cancel button be clicked while the job holds the main
            // thread.
            QCoreApplication::processEvents();
            return !FDialog.wasCanceled();
        };
    }

  private:
    QProgressDialog FDialog;
};

// The chosen name, the dialog's filter entry and its folder.
struct TSaveChoice {
    QString FileName;
    // This is the position of the chosen filter in the list passed in; it is 0 when none matches.
    int FilterIndex = 0;
};

// An empty FileName in the result means the user cancelled. The first filter is preselected, and
// overwriting an existing file asks first.
TSaveChoice AskSaveName(QWidget* AParent, const QString& ATitle, const QString& AFolder,
                        const QString& AProposed, const QStringList& AFilters,
                        const QString& ASuffix) {
    QFileDialog D(AParent, ATitle, QDir(AFolder).filePath(AProposed));
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setNameFilters(AFilters);
    D.selectNameFilter(AFilters.first());
    D.setDefaultSuffix(ASuffix);
    D.setOption(QFileDialog::DontConfirmOverwrite, false);
    D.setSizeGripEnabled(true);
    TSaveChoice C;
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) return C;
    C.FileName = D.selectedFiles().first();
    // indexOf gives -1 for an unknown filter; this turns it into 0.
    C.FilterIndex = std::max(0, int(AFilters.indexOf(D.selectedNameFilter())));
    return C;
}

}  // namespace

// Returns true to go on with the export. With no buffer, or when every paragraph is justified, it
// does not ask. Otherwise the sink or a box decides, with Ok as the default.
bool TFormNuo4Main::ExportJustificationCheck() {
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || Nuo4AllParagraphsJustified(*B)) return true;
    if (JustifyQuestionSink) return JustifyQuestionSink();
    return QMessageBox::question(
               this, QStringLiteral("Nuo4"),
               QStringLiteral(
                   "发现“两端对齐”按钮(排版工具栏，快捷键F10)处在松开状态，"
                   "这意味着乐谱的右侧没有对齐到排版右边界。\r\n"
                   "\r\n是否继续？\r\n\r\n注意：平常的编辑操作多数时候在“两端对齐”按钮松开状态下"
                   "进行；在最终输出和打印时，通常需要“两端对齐”按钮按下。"),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

void TFormNuo4Main::ExportPrint() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !ExportJustificationCheck()) return;
    // The page count bounds the dialog's range and fills the default from and to pages, for
    // example 1 to 5 for five pages.
    const int Count = Nuo4ExportPageCount(*B);
    QPrinter Printer(QPrinter::HighResolution);
    QPrintDialog D(&Printer, this);
    D.setOption(QAbstractPrintDialog::PrintPageRange, true);
    D.setOption(QAbstractPrintDialog::PrintSelection, true);
    D.setMinMax(1, Count);
    D.setFromTo(1, Count);
    if (D.exec() != QDialog::Accepted) return;
    // Maps the dialog's range kind to a choice, which Nuo4PrintPageRange turns into pages together
    // with the from and to values.
    const TNuo4PrintChoice Choice = D.printRange() == QAbstractPrintDialog::Selection ? pcSelection
                                    : D.printRange() == QAbstractPrintDialog::PageRange
                                        ? pcPageRange
                                        : pcAllPages;
    const TKoRange Pages = Nuo4PrintPageRange(*B, Choice, D.fromPage(), D.toPage());
    // Score panel painting is off during printing and comes back after the progress box is
    // destroyed at the end of the block.
    ScorePanel->setUpdatesEnabled(false);
    TrecNuo4ExportResult R;
    {
        TExportProgress Progress(this, QStringLiteral("正在打印…"));
        R = Nuo4PrintPages(*B, Printer, Pages, FFileNameOpened, FOptions.bExportPageNumber,
                           Progress.Callback());
    }
    ScorePanel->setUpdatesEnabled(true);
    // A cancelled job shows no message.
    if (!R.bOk && !R.bCancelled) ShowMessage(QStringLiteral("无法完成打印作业。"));
}

void TFormNuo4Main::ExportImage(TNuo4ImageResolution AResolution) {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !ExportJustificationCheck()) return;
    // The filter's position is cast to TNuo4ImageExportFormat below, so the order of this list
    // must follow the enum's order.
    const QStringList Filters = {
        QStringLiteral("png文件 (*.png)"), QStringLiteral("透明png文件 (*.png)"),
        QStringLiteral("gif文件 (*.gif)"), QStringLiteral("jpg文件 (*.jpg)"),
        QStringLiteral("bmp文件 (*.bmp)")};
    const TSaveChoice C =
        AskSaveName(this, QStringLiteral("输出到图像文件"),
                    Nuo4DialogFolder(FOptions.LastFolders[lfkImage], FFileNameOpened),
                    Nuo4ProposedExportName(FFileNameOpened, Nuo4ExportTitle(*B)), Filters,
                    QStringLiteral("png"));
    if (C.FileName.isEmpty()) return;
    SetLastFolder(lfkImage, QFileInfo(C.FileName).absolutePath());
    // The clamp keeps an index past iefBmp in range; for example, picking the third entry (index
    // 2) gives format value 2.
    const auto Format = TNuo4ImageExportFormat(std::clamp(C.FilterIndex, 0, int(iefBmp)));
    // The filter chooses the format; a name without its extension gets it.
    QString Name = C.FileName;
    const QString Ext = Nuo4ImageFormatExtension(Format);
    const QString Suffix = QFileInfo(Name).suffix().toLower();
    // The suffix is compared in lower case. A jpeg name is kept for the jpg format, and a name
    // whose suffix differs from the format's gets the extension added, so "a.png" saved under
    // another format becomes "a.png." plus that format's extension.
    if (Suffix != Ext && !(Format == iefJpeg && Suffix == QStringLiteral("jpeg")))
        Name += QLatin1Char('.') + Ext;
    TrecNuo4ExportResult R;
    {
        TExportProgress Progress(this, QStringLiteral("正在输出图像文件…"));
        R = Nuo4ExportImages(*B, Name, Format, AResolution, FOptions.bExportPageNumber,
                             Progress.Callback());
    }
    if (!R.bOk && !R.bCancelled) ShowMessage(Nuo4ChineseReason(R.Error));
}

void TFormNuo4Main::ExportPdf() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !ExportJustificationCheck()) return;
    const TSaveChoice C = AskSaveName(
        this, QStringLiteral("输出到PDF文件"),
        Nuo4DialogFolder(FOptions.LastFolders[lfkPDF], FFileNameOpened),
        Nuo4ProposedExportName(FFileNameOpened, Nuo4ExportTitle(*B)) + QStringLiteral(".pdf"),
        {QStringLiteral("pdf文件(*.pdf)")}, QStringLiteral(".pdf"));
    if (C.FileName.isEmpty()) return;
    SetLastFolder(lfkPDF, QFileInfo(C.FileName).absolutePath());
    TrecNuo4ExportResult R;
    {
        TExportProgress Progress(this, QStringLiteral("正在输出PDF文件…"));
        R = Nuo4ExportPdf(*B, C.FileName, FOptions.bExportPageNumber, Progress.Callback());
    }
    if (!R.bOk && !R.bCancelled) ShowMessage(Nuo4ChineseReason(R.Error));
}

void TFormNuo4Main::ExportSvg() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !ExportJustificationCheck()) return;
    // SVG pages are pictures: they share the images' folder.
    const TSaveChoice C = AskSaveName(
        this, QStringLiteral("输出到SVG文件"),
        Nuo4DialogFolder(FOptions.LastFolders[lfkImage], FFileNameOpened),
        Nuo4ProposedExportName(FFileNameOpened, Nuo4ExportTitle(*B)) + QStringLiteral(".svg"),
        {QStringLiteral("svg文件(*.svg)")}, QStringLiteral("svg"));
    if (C.FileName.isEmpty()) return;
    // This updates the image folder, not a separate SVG one.
    SetLastFolder(lfkImage, QFileInfo(C.FileName).absolutePath());
    TrecNuo4ExportResult R;
    {
        TExportProgress Progress(this, QStringLiteral("正在输出SVG文件…"));
        R = Nuo4ExportSvg(*B, C.FileName, FOptions.bExportPageNumber, Progress.Callback());
    }
    if (!R.bOk && !R.bCancelled) ShowMessage(Nuo4ChineseReason(R.Error));
}

void TFormNuo4Main::ExportToClipboard() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !ExportJustificationCheck()) return;
    // A null result means no picture could be made. A non-null one is handed to the clipboard,
    // which takes ownership of it in Qt.
    QMimeData* M = Nuo4MakeClipboardPicture(*B, FOptions.bExportPageNumber);
    if (!M) return ShowMessage(QStringLiteral("无法生成剪贴板图像。"));
    QApplication::clipboard()->setMimeData(M);
}

}  // namespace nuo4
