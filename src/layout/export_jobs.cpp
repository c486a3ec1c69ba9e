/*
 * Runs the export jobs (image files, PDF, SVG, printing and the clipboard picture) on top of the
 * page drawing in export_document. Each job sets the print settings through TExportScope for its
 * duration, asks AProgress before each page through Tell (a false answer cancels), and reports
 * through a TrecNuo4ExportResult that carries bOk, bCancelled, Error and the written Files. Image
 * and SVG exports of several pages go through TPageFiles, which writes every page under a
 * temporary name first and renames them all only after the last one is written.
 */
#include "layout/export_jobs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "format/doc_options.h"
#include "layout/buffer_caret.h"
#include "layout/buffer_selection.h"
#include "layout/draw_document.h"
#include "layout/export_document.h"
#include "layout/simple_buffer.h"
#include "render/svg_device.h"

namespace nuo4 {

namespace {

// Resolution of the clipboard PNG; the pieces are measured in millimetres and converted with it
// through PixelsOf.
constexpr double ClipboardDpi = 200;
constexpr double PieceMargin = 1.0;  // mm around a selection's piece

// The printer's state for the time of a job, with page numbers as the caller chose.
struct TExportScope {
    // Constructed before the body runs, so the body's settings override whatever the scope sets,
    // while Print.SavedAux() still holds the values from before; the image fills read the paper
    // colour from there.
    TNuo4PrintDrawScope Print;
    TExportScope(TNuo4SimpleBuffer& B, bool bPageNumber, bool bTransparent = false) : Print(B) {
        Nuo4AuxInfoSettings().bPrintPageNumber = bPageNumber;
        // A paper colour of 0 leaves the surface unpainted, so the transparent fill of the image
        // shows through.
        if (bTransparent) Nuo4AuxInfoSettings().PaperColor = 0;
    }
};

bool WriteFile(const QString& AName, const QByteArray& AData, QString& AError) {
    // QSaveFile writes to a temporary file and replaces AName only on commit, so a failed write
    // leaves any existing file as it was.
    QSaveFile F(AName);
    if (!F.open(QIODevice::WriteOnly) || F.write(AData) != AData.size() || !F.commit()) {
        AError = QStringLiteral("无法写入文件“%1”：%2").arg(AName, F.errorString());
        return false;
    }
    return true;
}

// The pages of a many-file export are written under temporary names and take their own names
// only once every page is written: a job that fails or is cancelled on a later page leaves
// none of its pages, and the files of an earlier export stay as they were.
class TPageFiles {
  public:
    // Removes every temporary that has not been renamed yet: all of them after a failed or
    // cancelled job, none after a complete Commit.
    ~TPageFiles() {
        for (const auto& [Temp, Name] : FPending) QFile::remove(Temp);
    }
    bool Write(const QString& AName, const QByteArray& AData, QString& AError) {
        const QFileInfo I(AName);
        // Found now, not when the pages take their names.
        if (I.isDir()) {
            AError = QStringLiteral("无法写入文件“%1”：同名的文件夹已存在").arg(AName);
            return false;
        }
        // A hidden file beside the target, for example "song-2.png" becomes
        // ".song-2.png.nuo4part", so the rename stays within one directory.
        const QString Temp =
            I.dir().filePath(QStringLiteral(".") + I.fileName() + QStringLiteral(".nuo4part"));
        if (!WriteFile(Temp, AData, AError)) {
            // The message names the file the user chose, not the temporary.
            AError.replace(Temp, AName);
            return false;
        }
        FPending.push_back({Temp, AName});
        return true;
    }
    bool Commit(QStringList& AFiles, QString& AError) {
        while (!FPending.empty()) {
            const auto [Temp, Name] = FPending.front();
            // Works from the front and drops an entry only after its rename succeeds, so on a
            // failure the destructor removes only the temporaries still pending.
            if (std::rename(QFile::encodeName(Temp).constData(),
                            QFile::encodeName(Name).constData()) != 0) {
                AError = QStringLiteral("无法写入文件“%1”：%2")
                             .arg(Name, QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            FPending.erase(FPending.begin());
            AFiles << Name;
        }
        return true;
    }

  private:
    std::vector<std::pair<QString, QString>> FPending;
};

// Without a callback the job always continues; a callback returning false means the user
// cancelled.
bool Tell(const TNuo4ExportProgress& AProgress, int32_t ADone, int32_t ATotal) {
    return !AProgress || AProgress(ADone, ATotal);
}

TrecNuo4ExportResult Cancelled() {
    TrecNuo4ExportResult R;
    R.bCancelled = true;
    return R;
}

TrecNuo4ExportResult Failed(const QString& AError) {
    TrecNuo4ExportResult R;
    R.Error = AError;
    return R;
}

// In millimetres, from the document's paper options.
QSizeF PaperSize() {
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    return QSizeF(P.Width, P.Height);
}

// Draws every piece clipped to its own band, so a page's ink outside its piece (the lines above
// and below the selection) never runs into its neighbours. ADpi maps millimetres to the device.
template <typename TClip>
void DrawPieces(TNuo4SimpleBuffer& B, QPainter& P,
                const std::vector<TrecNuo4ClipboardPiece>& APieces, double ADpi, TClip AClip) {
    for (const TrecNuo4ClipboardPiece& C : APieces) {
        // Millimetres to device units: at 200 dpi K is about 7.874, so a band that starts at 30 mm
        // begins at about 236 pixels.
        const double K = ADpi / 25.4;
        const QRectF Band(0, C.Top * K, C.Area.width() * K, C.Area.height() * K);
        P.save();
        AClip(Band);
        // The origin shifts the page so that its y of Area.top() lands at C.Top; a piece at 50 mm
        // drawn at Top 30 gets the origin (left, 20).
        Nuo4DrawPageForExport(B, P, C.Page, false, QPointF(C.Area.left(), C.Area.top() - C.Top));
        P.restore();
    }
}

QSize PixelsOf(QSizeF AMm, double ADpi) {
    // At least one pixel each way; 210 mm at 96 dpi gives 793.7, rounded to 794.
    return QSize(std::max(1, qRound(AMm.width() / 25.4 * ADpi)),
                 std::max(1, qRound(AMm.height() / 25.4 * ADpi)));
}

// The pieces as SVG at 96 dpi.
bool PiecesToSvg(TNuo4SimpleBuffer& B, const std::vector<TrecNuo4ClipboardPiece>& APieces,
                 QSizeF ASize, QByteArray& AOut) {
    constexpr double Dpi = 96;
    TKoSvgDevice Svg(PixelsOf(ASize, Dpi), Dpi);
    Svg.SetTitle(Nuo4ExportTitle(B));
    QPainter P;
    if (!P.begin(&Svg)) return false;
    // The clip callback runs before each piece is drawn, so it closes the previous piece's group
    // and opens the next; the last group is closed after the loop.
    bool bOpen = false;
    DrawPieces(B, P, APieces, Dpi, [&](const QRectF& ABand) {
        if (bOpen) Svg.EndClipGroup();
        Svg.BeginClipGroup(ABand);
        bOpen = true;
    });
    if (bOpen) Svg.EndClipGroup();
    if (!P.end()) return false;
    AOut = Svg.Data();
    // An empty SVG counts as a failure.
    return !AOut.isEmpty();
}

}  // namespace

double Nuo4ImageResolutionDpi(TNuo4ImageResolution AResolution) {
    switch (AResolution) {
        case irLow:
            return 96;
        case irMedium:
            return 200;
        case irHigh:
            return 400;
    }
    // Reached only for a value outside the enumeration.
    return 96;
}

QByteArray Nuo4ImageFormatWriterName(TNuo4ImageExportFormat AFormat) {
    switch (AFormat) {
        case iefPng:
        case iefPngTransparent:
            return "png";
        case iefGif:
            return "gif";
        case iefJpeg:
            return "jpeg";
        case iefBmp:
            return "bmp";
    }
    return "png";
}

QString Nuo4ImageFormatExtension(TNuo4ImageExportFormat AFormat) {
    // Only JPEG takes an extension that differs from its writer name.
    return AFormat == iefJpeg ? QStringLiteral("jpg")
                              : QString::fromLatin1(Nuo4ImageFormatWriterName(AFormat));
}

bool Nuo4ImageFormatWritable(TNuo4ImageExportFormat AFormat) {
    // Asks the Qt build at run time, since image format plugins may be absent.
    return QImageWriter::supportedImageFormats().contains(Nuo4ImageFormatWriterName(AFormat));
}

bool Nuo4AllParagraphsJustified(const TNuo4SimpleBuffer& B) {
    // A buffer without paragraphs counts as justified.
    return std::all_of(B.ParagraphInfoArray.begin(), B.ParagraphInfoArray.end(),
                       [](const TrecNuo4ParagraphInfoItem& P) { return P.Options.bJustifyHorz; });
}

QString Nuo4ProposedExportName(const QString& AFileName, const QString& ATitle) {
    // The document's file name wins; the title is used only for a document that has never been
    // saved.
    if (!AFileName.isEmpty()) return QFileInfo(AFileName).completeBaseName();
    QString T;
    for (const QChar C : ATitle.simplified())
        if (C.unicode() >= 0x20 && !QStringLiteral("/\\:*?\"<>|").contains(C)) T += C;
    T = T.trimmed();
    while (T.startsWith(QLatin1Char('.'))) T.remove(0, 1);
    return T.isEmpty() ? QStringLiteral("新建文档") : T;
}

QStringList Nuo4PageFileNames(const QString& AChosen, int32_t APageCount) {
    if (APageCount <= 1) return {AChosen};
    const QFileInfo F(AChosen);
    // Only the last suffix counts: "a.tar.gz" with two pages gives "a.tar-1.gz" and "a.tar-2.gz";
    // a name without suffix gives "a-1", "a-2".
    const QString Suffix = F.suffix().isEmpty() ? QString() : QLatin1Char('.') + F.suffix();
    const QString Stem = AChosen.left(AChosen.size() - Suffix.size());
    QStringList R;
    for (int32_t I = 1; I <= APageCount; ++I)
        R << Stem + QLatin1Char('-') + QString::number(I) + Suffix;
    return R;
}

int32_t Nuo4ExportPageCount(const TNuo4SimpleBuffer& B) {
    // At least one page, because a text without lines still has its first page.
    return std::max<int32_t>(1, int32_t(B.PageInfoArray.size()));
}

int32_t Nuo4CaretPageIndex(const TNuo4SimpleBuffer& B) {
    const int32_t P = GetPageIndexOfCaret(B, Selection_GetCaretPos(B));
    // The caret may report no page or one beyond the last; the result is always a valid page
    // index.
    return std::clamp<int32_t>(P, 0, Nuo4ExportPageCount(B) - 1);
}

QImage Nuo4RenderPageImage(TNuo4SimpleBuffer& B, int32_t APage, double ADpi, bool bTransparent,
                           bool bPageNumber, const QRectF& APiece) {
    // An empty piece means the whole page.
    const QRectF Area = APiece.isEmpty() ? QRectF(QPointF(), PaperSize()) : APiece;
    const QSize Px(std::max(1, qRound(Area.width() / 25.4 * ADpi)),
                   std::max(1, qRound(Area.height() / 25.4 * ADpi)));
    QImage Img(Px, bTransparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (Img.isNull()) return Img;
    // The surface's millimetres come from the image's resolution.
    Img.setDotsPerMeterX(qRound(ADpi / 0.0254));
    Img.setDotsPerMeterY(qRound(ADpi / 0.0254));
    // The scope is created before the fill so that SavedAux gives the paper colour from before the
    // transparency setting.
    TExportScope Scope(B, bPageNumber, bTransparent);
    // The stored colour's alpha byte is forced to opaque.
    Img.fill(bTransparent ? QColor(Qt::transparent)
                          : QColor::fromRgba(Scope.Print.SavedAux().PaperColor | 0xFF000000u));
    QPainter P(&Img);
    Nuo4DrawPageForExport(B, P, APage, false, Area.topLeft());
    return Img;
}

TrecNuo4ExportResult Nuo4ExportImages(TNuo4SimpleBuffer& B, const QString& AChosen,
                                      TNuo4ImageExportFormat AFormat,
                                      TNuo4ImageResolution AResolution, bool bPageNumber,
                                      const TNuo4ExportProgress& AProgress) {
    const QByteArray Writer = Nuo4ImageFormatWriterName(AFormat);
    // Checked before any page is drawn or written.
    if (!Nuo4ImageFormatWritable(AFormat))
        return Failed(
            QStringLiteral("本系统无法写入%1格式的图像文件。").arg(QString::fromLatin1(Writer)));
    const int32_t Count = Nuo4ExportPageCount(B);
    const QStringList Names = Nuo4PageFileNames(AChosen, Count);
    const double Dpi = Nuo4ImageResolutionDpi(AResolution);
    TrecNuo4ExportResult R;
    TPageFiles Pages;
    for (int32_t Pg = 0; Pg < Count; ++Pg) {
        // Returning here lets the TPageFiles destructor remove the pages written so far.
        if (!Tell(AProgress, Pg, Count)) return Cancelled();
        const QImage Img =
            Nuo4RenderPageImage(B, Pg, Dpi, AFormat == iefPngTransparent, bPageNumber);
        if (Img.isNull())
            return Failed(QStringLiteral("内存不足，无法生成第%1页的图像。").arg(Pg + 1));
        QBuffer Bytes;
        Bytes.open(QIODevice::WriteOnly);
        QImageWriter W(&Bytes, Writer);
        // JPEG is the only lossy format; the other writers keep their defaults.
        if (AFormat == iefJpeg) W.setQuality(95);
        if (!W.write(Img)) return Failed(QStringLiteral("无法生成图像：%1").arg(W.errorString()));
        // Write puts its message in R.Error, so R is returned as it stands.
        if (!Pages.Write(Names[Pg], Bytes.data(), R.Error)) return R;
    }
    if (!Pages.Commit(R.Files, R.Error)) return R;
    // The answer to the final report is ignored; the files are already in place.
    Tell(AProgress, Count, Count);
    R.bOk = true;
    return R;
}

TrecNuo4ExportResult Nuo4ExportPdf(TNuo4SimpleBuffer& B, const QString& AFileName, bool bPageNumber,
                                   const TNuo4ExportProgress& AProgress) {
    const int32_t Count = Nuo4ExportPageCount(B);
    QBuffer Bytes;
    Bytes.open(QIODevice::WriteOnly);
    bool bCancelled = false, bOk = false;
    {
        // Closed in its own block so the settings come back before the file is written.
        TExportScope Scope(B, bPageNumber);
        // A cancelled job draws no further pages and writes nothing.
        const TNuo4PageDrawHook Hook = [&](int32_t APage, const std::function<void()>& ADraw) {
            if (bCancelled || !Tell(AProgress, APage, Count)) {
                bCancelled = true;
                return;
            }
            ADraw();
        };
        // The range is a start and a length: all pages from 0.
        bOk = Nuo4ExportPagesToPdf(B, Bytes, TKoRange(0, Count), false, Hook);
    }
    if (bCancelled) return Cancelled();
    if (!bOk || Bytes.data().isEmpty()) return Failed(QStringLiteral("无法生成PDF文档。"));
    TrecNuo4ExportResult R;
    // One file for the whole document, so TPageFiles is not needed.
    if (!WriteFile(AFileName, Bytes.data(), R.Error)) return R;
    Tell(AProgress, Count, Count);
    R.Files << AFileName;
    R.bOk = true;
    return R;
}

TrecNuo4ExportResult Nuo4ExportSvg(TNuo4SimpleBuffer& B, const QString& AChosen, bool bPageNumber,
                                   const TNuo4ExportProgress& AProgress) {
    const int32_t Count = Nuo4ExportPageCount(B);
    const QStringList Names = Nuo4PageFileNames(AChosen, Count);
    TrecNuo4ExportResult R;
    TExportScope Scope(B, bPageNumber);
    TPageFiles Pages;
    for (int32_t Pg = 0; Pg < Count; ++Pg) {
        if (!Tell(AProgress, Pg, Count)) return Cancelled();
        QBuffer Bytes;
        Bytes.open(QIODevice::WriteOnly);
        // No hook: progress and cancelling are handled by this loop.
        if (!Nuo4ExportPageToSvg(B, Bytes, Pg, false))
            return Failed(QStringLiteral("无法生成第%1页的SVG。").arg(Pg + 1));
        if (!Pages.Write(Names[Pg], Bytes.data(), R.Error)) return R;
    }
    if (!Pages.Commit(R.Files, R.Error)) return R;
    Tell(AProgress, Count, Count);
    R.bOk = true;
    return R;
}

TKoRange Nuo4PrintPageRange(const TNuo4SimpleBuffer& B, TNuo4PrintChoice AChoice, int AFrom,
                            int ATo) {
    const int32_t Count = Nuo4ExportPageCount(B);
    switch (AChoice) {
        case pcAllPages:
            return TKoRange(0, Count);
        case pcSelection:
            return TKoRange(Nuo4CaretPageIndex(B), 1);
        case pcPageRange: {
            // The dialog gives 0 for "to" when only "from" was set.
            const int32_t F = std::max(1, AFrom),
                          T = std::min<int32_t>(ATo < F ? Count : ATo, Count);
            if (F > T) return TKoRange::Invalid();
            return TKoRange::FromStartEnd(F - 1, T - 1);
        }
    }
    return TKoRange::Invalid();
}

TrecNuo4ExportResult Nuo4PrintPages(TNuo4SimpleBuffer& B, QPrinter& APrinter, TKoRange APages,
                                    const QString& ADocFileName, bool bPageNumber,
                                    const TNuo4ExportProgress& AProgress) {
    if (!APages.IsNonEmpty()) return Failed(QStringLiteral("无法完成打印作业。"));
    bool bCancelled = false;
    bool bOk;
    {
        // The printer's own scope turns the switches off; page numbers are set before it.
        const bool bOld = Nuo4AuxInfoSettings().bPrintPageNumber;
        Nuo4AuxInfoSettings().bPrintPageNumber = bPageNumber;
        bOk = Draw_AllSymbols_ToPrinter(
            B, APrinter, APages, ADocFileName.toStdU16String(), [&](int32_t APage) {
                // Progress counts from the range's first page, not from the document's.
                bCancelled = !Tell(AProgress, APage - APages.StartIndex, APages.Length);
                return !bCancelled;
            });
        Nuo4AuxInfoSettings().bPrintPageNumber = bOld;
    }
    if (bCancelled) return Cancelled();
    if (!bOk) return Failed(QStringLiteral("无法完成打印作业。"));
    Tell(AProgress, APages.Length, APages.Length);
    TrecNuo4ExportResult R;
    R.bOk = true;
    return R;
}

QRectF Nuo4SelectionPieceOnPage(const TNuo4SimpleBuffer& B, int32_t APage) {
    QRectF Piece;
    // Every selection rectangle on this page is stretched up and down to the full ink and layout
    // bounds of its line, so a selected note keeps the whole height of its line.
    for (const TrecNuo4SelectionRect& S : GetSelectionRectArray(B, Selection_Get(B))) {
        if (S.PageIndex != APage || S.LineIndex < 0 ||
            S.LineIndex >= int32_t(B.LineInfoArray.size()))
            continue;
        const TrecNuo4CalcInfo_BoundsInfo& L = B.LineInfoArray[S.LineIndex].Bounds;
        const QRectF Lines = L.Black.united(L.Layout);
        Piece = Piece.united(QRectF(
            S.Rect.left(), std::min(Lines.top(), S.Rect.top()), S.Rect.width(),
            std::max(Lines.bottom(), S.Rect.bottom()) - std::min(Lines.top(), S.Rect.top())));
    }
    if (Piece.isEmpty()) return QRectF();
    // One millimetre of margin, cut back to the paper.
    return Piece.adjusted(-PieceMargin, -PieceMargin, PieceMargin, PieceMargin)
        .intersected(QRectF(QPointF(), PaperSize()));
}

std::vector<TrecNuo4ClipboardPiece> Nuo4ClipboardPieces(const TNuo4SimpleBuffer& B, QSizeF& ASize) {
    std::vector<TrecNuo4ClipboardPiece> R;
    // The pieces run from the first to the last page that the selection touches; pages without a
    // piece are left out.
    if (!Selection_IsEmpty(B)) {
        int32_t First = -1, Last = -1;
        for (const TrecNuo4SelectionRect& S : GetSelectionRectArray(B, Selection_Get(B))) {
            if (S.PageIndex < 0) continue;
            First = First < 0 ? S.PageIndex : std::min(First, S.PageIndex);
            Last = std::max(Last, S.PageIndex);
        }
        double Left = 0, Right = 0;
        // First stays -1 when no rectangle has a page, and then no page is visited.
        for (int32_t Pg = First; Pg >= 0 && Pg <= Last; ++Pg) {
            const QRectF Piece = Nuo4SelectionPieceOnPage(B, Pg);
            if (Piece.isEmpty()) continue;
            // Left and right are the widest of all pieces.
            Left = R.empty() ? Piece.left() : std::min(Left, Piece.left());
            Right = R.empty() ? Piece.right() : std::max(Right, Piece.right());
            R.push_back({Pg, Piece, 0});
        }
        // One left edge for all: the lines keep their places across the page breaks.
        double Top = 0;
        // The pieces are stacked from the top: heights of 40 and 25 mm give tops of 0 and 40 and a
        // total height of 65.
        for (TrecNuo4ClipboardPiece& C : R) {
            C.Area = QRectF(Left, C.Area.top(), Right - Left, C.Area.height());
            C.Top = Top;
            Top += C.Area.height();
        }
        ASize = QSizeF(Right - Left, Top);
    }
    if (R.empty()) {
        // Without a selection, or with one that yields no piece, the whole caret page is used.
        R.push_back({Nuo4CaretPageIndex(B), QRectF(QPointF(), PaperSize()), 0});
        ASize = PaperSize();
    }
    return R;
}

QMimeData* Nuo4MakeClipboardPicture(TNuo4SimpleBuffer& B, bool bPageNumber) {
    QSizeF Size;
    const std::vector<TrecNuo4ClipboardPiece> Pieces = Nuo4ClipboardPieces(B, Size);
    QByteArray Png, Svg;
    // One image for all the pieces, in the paper's colour.
    QImage Img(PixelsOf(Size, ClipboardDpi), QImage::Format_RGB32);
    if (Img.isNull()) return nullptr;
    {
        // The scope covers both the PNG drawing and the SVG, so both use the same page number
        // setting.
        TExportScope Scope(B, bPageNumber);
        Img.setDotsPerMeterX(qRound(ClipboardDpi / 0.0254));
        Img.setDotsPerMeterY(qRound(ClipboardDpi / 0.0254));
        Img.fill(QColor::fromRgba(Scope.Print.SavedAux().PaperColor | 0xFF000000u));
        QPainter P(&Img);
        DrawPieces(B, P, Pieces, ClipboardDpi, [&](const QRectF& ABand) { P.setClipRect(ABand); });
        // Ended before the image is copied and saved.
        P.end();
        if (!PiecesToSvg(B, Pieces, Size, Svg)) return nullptr;
    }
    {
        QBuffer Bytes(&Png);
        Bytes.open(QIODevice::WriteOnly);
        if (!Img.save(&Bytes, "PNG")) return nullptr;
    }
    // The caller owns the returned object; it carries the image, its PNG bytes and the SVG, and
    // nullptr stands for any failure.
    auto* M = new QMimeData;
    M->setImageData(Img);
    M->setData(QStringLiteral("image/png"), Png);
    M->setData(QStringLiteral("image/svg+xml"), Svg);
    return M;
}

}  // namespace nuo4
