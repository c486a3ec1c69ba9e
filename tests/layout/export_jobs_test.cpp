// The editor's exports of a score of several pages, read back from the files: the PDF has the
// layout's pages at the paper's size with its text, the images carry their resolution, the
// print job draws exactly the chosen pages (told by their page numbers), and the clipboard
// picture holds both formats.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "format/abc_buffer.h"
#include "format/doc_options.h"
#include "layout/buffer_selection.h"
#include "layout/draw_document.h"
#include "layout/export_jobs.h"
#include "layout/simple_buffer.h"
#include "render/music_font.h"

using namespace nuo4;

namespace {

// Each test gets a score of 70 identical lines laid out in a buffer, default auxiliary settings
// and its own temporary folder. QTemporaryDir deletes the folder when the fixture is destroyed, so
// files written by one test never reach another.
class ExportJobs : public ::testing::Test {
  protected:
    void SetUp() override {
        // Rendering is set up and the text fonts are reset before any buffer is built, so every
        // test lays out the score with the same font state.
        Nuo4Render_Init();
        MusicFont_ResetTextFonts();
        // Lines end with a bare carriage return. The header sets the title that the PDF test later
        // looks for, both in the metadata and in the drawn text.
        std::u16string Text = u".Title\rTitle = Longsong\r\r.Voice\r";
        // Seventy lines of four measures each. The page-count assertion at the end of SetUp relies
        // on this being long enough to fill at least four pages.
        for (int I = 0; I < 70; ++I) Text += u"1 2 3 4 | 5 6 7 1 | 2 3 4 5 | 6 5 4 3 | $(True)\r";
        FABC = std::make_unique<TNuo4ABCBuffer>(Text);
        // The layout buffer is given a raw pointer to the text buffer. Members are destroyed in
        // reverse order of declaration, so FBuf is destroyed before FABC.
        FBuf = std::make_unique<TNuo4SimpleBuffer>(FABC.get());
        // The auxiliary settings are shared beyond this fixture, so they are reset here and again
        // in TearDown, which keeps one test's switches out of the next.
        Nuo4AuxInfoSettings().SetToDefault();
        ASSERT_TRUE(FDir.isValid());
        // A fatal failure in SetUp keeps the test body from running, so no test checks page
        // numbers or ranges against a score of one page.
        ASSERT_GE(Nuo4ExportPageCount(*FBuf), 4) << "the score must run over several pages";
    }
    void TearDown() override { Nuo4AuxInfoSettings().SetToDefault(); }

    // Runs a command-line tool and returns its standard output. A tool that runs past 60 seconds
    // or exits non-zero is a non-fatal failure tagged with the tool's name, and the caller still
    // gets whatever output there was, possibly none. Standard error is not read.
    static QString Run(const QString& ATool, const QStringList& AArgs) {
        QProcess P;
        P.start(ATool, AArgs);
        EXPECT_TRUE(P.waitForFinished(60000)) << ATool.toStdString();
        EXPECT_EQ(P.exitCode(), 0) << ATool.toStdString();
        return QString::fromUtf8(P.readAllStandardOutput());
    }
    static int PdfPages(const QString& APath) {
        // pdfinfo prints a line such as "Pages: 7", and the capture is that count.
        const auto M =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run("pdfinfo", {APath}));
        // Returns -1 when the line is missing, a count no export produces, so a failed run shows
        // up as a mismatch.
        return M.hasMatch() ? M.captured(1).toInt() : -1;
    }
    // The page numbers drawn, in order, as "n/N".
    static QStringList PageNumbers(const QString& APdf) {
        QStringList R;
        // pdftotext given "-" as the output name writes the text to standard output.
        const QString T = Run("pdftotext", {APdf, "-"});
        // Every run of digits, slash, digits counts, with spaces allowed around the slash, so "3 /
        // 12" becomes "3/12". Callers compare the whole ordered list, which also catches extra or
        // repeated numbers.
        for (auto It = QRegularExpression(QStringLiteral("(\\d+)\\s*/\\s*(\\d+)")).globalMatch(T);
             It.hasNext();) {
            const auto M = It.next();
            R << M.captured(1) + '/' + M.captured(2);
        }
        return R;
    }
    std::unique_ptr<TNuo4ABCBuffer> FABC;
    std::unique_ptr<TNuo4SimpleBuffer> FBuf;
    QTemporaryDir FDir;
};

// Expands to an if statement whose GTEST_SKIP returns from the test body, so it must be the first
// statement of any test that runs pdfinfo or pdftotext.
#define NEED_TOOLS()                                           \
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || \
        QStandardPaths::findExecutable("pdftotext").isEmpty()) \
    GTEST_SKIP() << "poppler-utils is not installed"

}  // namespace

TEST_F(ExportJobs, PdfHasTheLayoutsPagesAtThePaperSizeWithItsTextAndTitle) {
    NEED_TOOLS();
    const QString Path = FDir.filePath("score.pdf");
    // The last argument asks for page numbers on every page, which the text checks further down
    // rely on.
    const TrecNuo4ExportResult R = Nuo4ExportPdf(*FBuf, Path, true);
    ASSERT_TRUE(R.bOk) << R.Error.toStdString();
    const int32_t N = Nuo4ExportPageCount(*FBuf);
    EXPECT_EQ(PdfPages(Path), N);
    const QString Info = Run("pdfinfo", {Path});
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    const auto Size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(Info);
    ASSERT_TRUE(Size.hasMatch()) << Info.toStdString();
    // Paper sizes are in millimetres and pdfinfo reports points. For example, 210 mm gives 210 /
    // 25.4 x 72 = 595.3 pt, and the 0.5 pt tolerance absorbs rounding in either direction.
    EXPECT_NEAR(Size.captured(1).toDouble(), P.Width / 25.4 * 72, 0.5);
    EXPECT_NEAR(Size.captured(2).toDouble(), P.Height / 25.4 * 72, 0.5);
    // The score's title also becomes the document title in the PDF metadata.
    EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Title:\\s+Longsong"))));
    // The option puts every page's number on it; the title is text.
    QStringList Want;
    // The expected list runs from "1/N" to "N/N" in page order, one entry per page.
    for (int32_t I = 1; I <= N; ++I) Want << QStringLiteral("%1/%2").arg(I).arg(N);
    EXPECT_EQ(PageNumbers(Path), Want);
    EXPECT_TRUE(Run("pdftotext", {Path, "-"}).contains(QStringLiteral("Longsong")));
    // Without the option no page carries its number.
    ASSERT_TRUE(Nuo4ExportPdf(*FBuf, Path, false).bOk);
    EXPECT_TRUE(PageNumbers(Path).isEmpty());
}

TEST_F(ExportJobs, ImagesHaveTheChosenResolutionOneFilePerPage) {
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    const int32_t N = Nuo4ExportPageCount(*FBuf);
    // Each resolution maps to the dots per inch its images must carry. The JPEG and BMP cases
    // check that the low resolution's size holds for those formats too.
    struct {
        TNuo4ImageResolution Res;
        TNuo4ImageExportFormat Format;
        double Dpi;
    } const Cases[] = {{irLow, iefPng, 96},
                       {irMedium, iefPngTransparent, 200},
                       {irHigh, iefPng, 400},
                       {irLow, iefJpeg, 96},
                       {irLow, iefBmp, 96}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Dpi);
        const QString Ext = Nuo4ImageFormatExtension(C.Format);
        // The format's number goes into the base name, so cases that share an extension, like the
        // two PNG formats, never write to the same files.
        const QString Chosen = FDir.filePath(QStringLiteral("s%1.%2").arg(int(C.Format)).arg(Ext));
        // The progress callback receives the pages done and the total. The total must be the
        // layout's page count, and returning true lets the job go on.
        const TrecNuo4ExportResult R =
            Nuo4ExportImages(*FBuf, Chosen, C.Format, C.Res, false, [&](int32_t ADone, int32_t T) {
                EXPECT_EQ(T, N);
                return ADone <= T;
            });
        ASSERT_TRUE(R.bOk) << R.Error.toStdString();
        // Several pages give one numbered file per page, named as Nuo4PageFileNames names them:
        // "a.b.png" over two pages becomes "a.b-1.png" and "a.b-2.png".
        ASSERT_EQ(R.Files, Nuo4PageFileNames(Chosen, N));
        ASSERT_TRUE(R.Files.last().endsWith(QStringLiteral("-%1.%2").arg(N).arg(Ext)));
        // Only the last page is read back. On a decoding failure, QImageReader supplies the reason
        // for the message.
        QImageReader Reader(R.Files.last());
        const QImage Img = Reader.read();
        ASSERT_FALSE(Img.isNull()) << Reader.errorString().toStdString();
        // The pixel size is the paper's size in inches times the dots per inch, rounded. For
        // example, 210 mm at 200 dpi is 8.268 in x 200 = 1653.5, which qRound makes 1654.
        EXPECT_EQ(Img.width(), qRound(P.Width / 25.4 * C.Dpi));
        EXPECT_EQ(Img.height(), qRound(P.Height / 25.4 * C.Dpi));
        if (C.Format != iefJpeg) {  // the JPEG writer keeps whole dots per inch only
            // Resolution is stored per metre: 96 dpi is 96 / 0.0254 = 3779.5 dots per metre. The
            // tolerance of 1 covers storing that as a whole number.
            EXPECT_NEAR(Img.dotsPerMeterX(), C.Dpi / 0.0254, 1);
        }
        // Transparent paper, or the paper's white, in the corner; ink somewhere.
        EXPECT_EQ(qAlpha(Img.pixel(0, 0)), C.Format == iefPngTransparent ? 0 : 255);
        // Only the transparent PNG may leave the corner fully transparent; every other format must
        // paint opaque paper there.
        bool bInk = false;
        // Every second row and column is sampled, and the loops stop at the first opaque dark
        // pixel. The alpha test keeps transparent pixels from counting as ink, whatever their
        // colour values.
        for (int Y = 0; Y < Img.height() && !bInk; Y += 2)
            for (int X = 0; X < Img.width() && !bInk; X += 2)
                bInk = qAlpha(Img.pixel(X, Y)) > 128 && qGray(Img.pixel(X, Y)) < 64;
        EXPECT_TRUE(bInk);
    }
    // A cancelled job stops; a target that cannot be written is an error, not silence.
    EXPECT_TRUE(
        Nuo4ExportImages(*FBuf, FDir.filePath("c.png"), iefPng, irLow, false, [](int32_t, int32_t) {
            // Returning false at the first progress call asks the job to stop, which must set
            // bCancelled.
            return false;
        }).bCancelled);
    // The folder named in the path does not exist, so writing must fail with a message. The PDF
    // export below is held to the same rule.
    const TrecNuo4ExportResult Bad =
        Nuo4ExportImages(*FBuf, FDir.filePath("missing/x.png"), iefPng, irLow, false);
    EXPECT_FALSE(Bad.bOk);
    EXPECT_FALSE(Bad.Error.isEmpty());
    const TrecNuo4ExportResult BadPdf = Nuo4ExportPdf(*FBuf, FDir.filePath("missing/x.pdf"), false);
    EXPECT_FALSE(BadPdf.bOk);
    EXPECT_FALSE(BadPdf.Error.isEmpty());
}

TEST_F(ExportJobs, AManyFileExportThatFailsOnALaterPageLeavesNoPageBehind) {
    const int32_t N = Nuo4ExportPageCount(*FBuf);
    // The same sequence runs once for an SVG export and once for a PNG export, each with its own
    // file names.
    for (const bool bSvg : {false, true}) {
        const QString Ext = bSvg ? QStringLiteral("svg") : QStringLiteral("png");
        const QString Chosen = FDir.filePath(QStringLiteral("f.") + Ext);
        const QStringList Names = Nuo4PageFileNames(Chosen, N);
        // An earlier export's first page, and a folder where the third page must go.
        QFile Old(Names[0]);
        // A file at the first page's name stands for an earlier export. A directory at the third
        // page's name makes that page fail after two pages could already have been written.
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        Old.write("earlier");
        Old.close();
        ASSERT_TRUE(QDir().mkpath(Names[2]));
        const TrecNuo4ExportResult R = bSvg ? Nuo4ExportSvg(*FBuf, Chosen, false)
                                            : Nuo4ExportImages(*FBuf, Chosen, iefPng, irLow, false);
        EXPECT_FALSE(R.bOk) << Ext.toStdString();
        // A failed export lists no files, and its message must name the path that blocked it.
        EXPECT_TRUE(R.Files.isEmpty()) << Ext.toStdString();
        EXPECT_TRUE(R.Error.contains(Names[2])) << R.Error.toStdString();
        QFile Kept(Names[0]);
        ASSERT_TRUE(Kept.open(QIODevice::ReadOnly));
        // The earlier first page keeps its bytes and no second page appears, so nothing written
        // before the failure is left at a final name.
        EXPECT_EQ(Kept.readAll(), QByteArray("earlier")) << Ext.toStdString();
        EXPECT_FALSE(QFile::exists(Names[1])) << Ext.toStdString();
        // No temporary page is left either.
        EXPECT_EQ(QDir(FDir.path())
                      .entryList(QDir::Hidden | QDir::Files)
                      .filter(QStringLiteral(".nuo4part")),
                  QStringList());
        // Removes this pass's setup so the next format starts from an empty folder.
        QDir(Names[2]).removeRecursively();
        QFile::remove(Names[0]);
    }
}

TEST_F(ExportJobs, PrintingDrawsExactlyTheChosenPages) {
    NEED_TOOLS();
    const int32_t N = Nuo4ExportPageCount(*FBuf);
    // The caret on the first symbol of page 2.
    Selection_Set(*FBuf, TrecNuo4Selection::CreateEmpty(TrecNuo4CaretPos_Index::Create(
                             FBuf->PageInfoArray[1].BasicIndexRange.StartIndex, false)));
    // Each case gives a choice, a first and last page counted from 1 (used only by pcPageRange)
    // and the page numbers the PDF must show. For pcAllPages the list is built inside the loop.
    struct {
        TNuo4PrintChoice Choice;
        int From, To;
        QStringList Pages;
    } const Cases[] = {
        {pcAllPages, 0, 0, {}},
        {pcSelection, 0, 0, {QStringLiteral("2/%1").arg(N)}},
        {pcPageRange, 2, 3, {QStringLiteral("2/%1").arg(N), QStringLiteral("3/%1").arg(N)}},
        {pcPageRange, N, N + 5, {QStringLiteral("%1/%1").arg(N)}},
    };
    for (const auto& C : Cases) {
        // Choice times 100 plus From tells the two page-range cases apart in failure messages.
        SCOPED_TRACE(int(C.Choice) * 100 + C.From);
        const QString Path = FDir.filePath("print.pdf");
        // The old file is removed first, so a job that writes nothing cannot pass on the previous
        // case's pages.
        QFile::remove(Path);
        // A Qt printer set to PDF output writes the print job to a file that pdfinfo and pdftotext
        // can read back.
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Path);
        // The choice is first turned into a page range. For pcSelection that is the caret's page,
        // here page 2, and N to N + 5 is cut back to page N alone.
        const TKoRange Pages = Nuo4PrintPageRange(*FBuf, C.Choice, C.From, C.To);
        // With true as the last argument the pages carry "n/N" numbers, which the checks below use
        // to tell which pages were drawn.
        ASSERT_TRUE(Nuo4PrintPages(*FBuf, Printer, Pages, "score.nuoabc", true).bOk);
        QStringList Want = C.Pages;
        if (C.Choice == pcAllPages)
            for (int32_t I = 1; I <= N; ++I) Want << QStringLiteral("%1/%2").arg(I).arg(N);
        EXPECT_EQ(PdfPages(Path), Want.size());
        EXPECT_EQ(PageNumbers(Path), Want);
    }
    // A range that starts after the last page gives no valid range, unlike N to N + 5, which is
    // cut back.
    EXPECT_FALSE(Nuo4PrintPageRange(*FBuf, pcPageRange, N + 1, N + 2).IsValid());
    // The editor's switches come back after the job.
    EXPECT_TRUE(Nuo4AuxInfoSettings().bShowLineNumber);
    // bPrintPageNumber is off again, even though every job above printed page numbers.
    EXPECT_FALSE(Nuo4AuxInfoSettings().bPrintPageNumber);
}

// Dark pixels in a band of rows: the ink of that part of a picture.
static int InkIn(const QImage& AImg, int ATop, int ABottom) {
    int N = 0;
    // Rows are clamped to the image, and the band is half-open, with the top row included and the
    // bottom one excluded. Any pixel with gray below 128 counts, and alpha is not looked at.
    for (int Y = std::max(0, ATop); Y < std::min(ABottom, AImg.height()); ++Y)
        for (int X = 0; X < AImg.width(); ++X) N += qGray(AImg.pixel(X, Y)) < 128;
    return N;
}

TEST_F(ExportJobs, ClipboardPictureCoversTheWholeSelectionOrThePage) {
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    // The whole page in pixels at 200 dpi, the size the picture must have when nothing is
    // selected.
    const QSize PagePx(qRound(P.Width / 25.4 * 200), qRound(P.Height / 25.4 * 200));
    ASSERT_GE(FBuf->PageInfoArray.size(), 2u);
    // The last line on page 1, taken from that page's line range, so LastOfFirstPage + 1 is the
    // first line of page 2.
    const int32_t LastOfFirstPage = FBuf->PageInfoArray[0].LineIndexRange.EndIndex();
    // No selection: the caret's page; the first line: a strip of it; the last line of page 1
    // with the first of page 2: both lines, one above the other.
    const struct {
        int32_t FromLine, ToLine;  // -1: no selection
        // The pages the clipboard pieces must come from, in order, counted from 0.
        std::vector<int32_t> Pages;
    } Cases[] = {{-1, -1, {0}}, {0, 0, {0}}, {LastOfFirstPage, LastOfFirstPage + 1, {0, 1}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.FromLine);
        Selection_Clear(*FBuf);
        if (C.FromLine >= 0) {
            // Each line's symbol range without its return. The selection runs from the first
            // line's start through the second line's last symbol, so a start of 10 and an end of
            // 19 give a length of 10.
            const TKoRange From = FBuf->LineInfoArray[C.FromLine].GetBasicIndexRangeExcludeReturn();
            const TKoRange To = FBuf->LineInfoArray[C.ToLine].GetBasicIndexRangeExcludeReturn();
            Selection_Set(
                *FBuf, GetSelectionForBasicIndexRange(
                           *FBuf, TKoRange(From.StartIndex, To.EndIndex() - From.StartIndex + 1)));
        }
        QSizeF Size;
        // Size receives the whole picture's size in millimetres. Each piece names its page, its
        // area on that page and its Top within the picture.
        const std::vector<TrecNuo4ClipboardPiece> Pieces = Nuo4ClipboardPieces(*FBuf, Size);
        std::vector<int32_t> Pages;
        double Height = 0;
        // Pieces are stacked without gaps: each Top equals the sum of the heights above it,
        // starting at 0, and the picture's height is the sum of all of them.
        for (const TrecNuo4ClipboardPiece& Pc : Pieces) {
            Pages.push_back(Pc.Page);
            EXPECT_DOUBLE_EQ(Pc.Top, Height);
            Height += Pc.Area.height();
        }
        EXPECT_EQ(Pages, C.Pages);
        EXPECT_DOUBLE_EQ(Size.height(), Height);

        // The caller owns the returned data, held here by unique_ptr, and reads the PNG and SVG
        // forms under their MIME types.
        std::unique_ptr<QMimeData> M(Nuo4MakeClipboardPicture(*FBuf, false));
        ASSERT_TRUE(M);
        const QImage Png = QImage::fromData(M->data("image/png"), "PNG");
        ASSERT_FALSE(Png.isNull());
        const QByteArray Svg = M->data("image/svg+xml");
        EXPECT_EQ(Svg.count("<clipPath"), qsizetype(Pieces.size()));
        if (C.FromLine < 0) {
            // Without a selection the picture is the caret's whole page at 200 dpi.
            EXPECT_EQ(Png.size(), PagePx);
            continue;
        }
        // With a selection the height follows the pieces, converted as millimetres / 25.4 x 200,
        // and the width must exceed half the page.
        EXPECT_EQ(Png.height(), qRound(Height / 25.4 * 200));
        EXPECT_GT(Png.width(), PagePx.width() / 2);
        // Each band carries the ink of its own page's piece, and no more.
        for (const TrecNuo4ClipboardPiece& Pc : Pieces) {
            // Each piece is rendered alone at 200 dpi, and its ink is compared, within a tenth,
            // with the ink in the band of rows that piece occupies in the picture. Requiring more
            // than 100 dark pixels keeps the check from passing on a blank piece.
            const QImage Alone = Nuo4RenderPageImage(*FBuf, Pc.Page, 200, false, false, Pc.Area);
            const int Want = InkIn(Alone, 0, Alone.height());
            const int Got = InkIn(Png, qRound(Pc.Top / 25.4 * 200),
                                  qRound((Pc.Top + Pc.Area.height()) / 25.4 * 200));
            EXPECT_GT(Want, 100);
            EXPECT_NEAR(Got, Want, Want / 10) << "page " << Pc.Page;
        }
    }
}

TEST(ExportNames, ProposedNamesAndPageFiles) {
    // The suggestion is the file name without its folder and last extension, so song.v2.nuoabc
    // gives song.v2. The title is used only when there is no file name.
    EXPECT_EQ(Nuo4ProposedExportName("/a/b/song.v2.nuoabc", "T"), "song.v2");
    // From a title, the slash, colon, quotes and question mark are dropped and the space is kept,
    // giving "ACDC 1".
    EXPECT_EQ(Nuo4ProposedExportName("", QStringLiteral("AC/DC: \"1?\"")), "ACDC 1");
    // A title with nothing left after dropping characters falls back to the fixed default name.
    EXPECT_EQ(Nuo4ProposedExportName("", "/"), QStringLiteral("新建文档"));
    // One page keeps the chosen name. With more pages, "-k" goes before the last extension only.
    EXPECT_EQ(Nuo4PageFileNames("/t/a.png", 1), QStringList{"/t/a.png"});
    EXPECT_EQ(Nuo4PageFileNames("/t/a.b.png", 2), (QStringList{"/t/a.b-1.png", "/t/a.b-2.png"}));
}
