// 文件 > 文档信息: what the document holds, read from the laid-out buffer.
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/dialogs.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

// Text-derived fields (length, lines, title, key and meters, tempo, lyric verses, page symbols,
// paper) are filled only when the buffer has an ABC buffer; without one they keep the record's
// initial values, while the layout counts below are always taken.
TrecNuo4FormInfo_DocInfo Nuo4DocInfoOf(const TNuo4SimpleBuffer& B, const QString& AFileName) {
    TrecNuo4FormInfo_DocInfo I;
    I.FileName = AFileName;
    if (const TNuo4ABCBuffer* A = B.GetABCBuffer()) {
        I.TextLength = int32_t(A->ABCText().size());
        I.TextLines = A->GetABCLinesCount();
        const TrecNuo4SectionTitleBuffer& T = A->Section_Title.Buffer;
        I.Title = QString::fromStdU16String(T.GetText(tbitTitle));
        I.KeyAndMeters = QString::fromStdU16String(T.GetText(tbitKeyAndMeters));
        const TrecNuo4Meter M = T.GetInitMeter();
        // Appends the initial key and meter in brackets after the typed text, e.g. "  (1=<key
        // name>, 3/4)"; a free-beat meter shows as 自由 instead of its ABC form.
        I.KeyAndMeters +=
            QStringLiteral("  (1=%1, %2)")
                .arg(QString::fromStdU16String(Key12_DisplayName(T.GetInitKey())))
                .arg(M.IsFreeBeat() ? QStringLiteral("自由")
                                    : QString::fromStdU16String(M.ToABCString(false)));
        // Zero decimals with 'f' format, so a tempo of 120.4 shows as "120 拍/分钟".
        I.Tempo = QStringLiteral("%1 拍/分钟").arg(T.GetInitTempo(), 0, 'f', 0);
        I.LyricVerses = A->Section_Lyrics.GetCount();
        I.PageSymbols = int32_t(A->Section_Page.Buffer.size());
        // The paper comes from the options the text sets, meaning the defaults plus the accepted
        // option items, not from the layout.
        const TrecNuo4DocOptionsParam_Paper P = Nuo4DocOptionsOfText(*A).Param_Paper;
        I.Paper = QStringLiteral("%1 × %2 毫米").arg(P.Width).arg(P.Height);
    }
    I.Measures = B.GetMeasureCount();
    // The page count is at least 1, so a buffer with an empty page array still reports one page.
    I.Pages = std::max<int32_t>(1, int32_t(B.PageInfoArray.size()));
    I.Lines = int32_t(B.LineInfoArray.size());
    I.Symbols = B.Basic_GetCount();
    for (int32_t K = 0; K < B.Basic_GetCount(); ++K)
        if (B.Basic_IsNote(K)) ++I.Notes;
    // Each attached symbol counts either as a lyric or as another attachment, never both, so
    // Lyrics plus Attachments covers every attached symbol.
    for (int32_t K = 0; K < B.Attach_GetCount(); ++K) {
        if (B.Attach_IsLyric(K))
            ++I.Lyrics;
        else
            ++I.Attachments;
    }
    return I;
}

// Shows the record as a modal form of read-only labels; Row names each label after its field and
// makes its text selectable by mouse.
void Nuo4ShowDocInfoDialog(QWidget* AParent, const TrecNuo4FormInfo_DocInfo& AInfo) {
    QDialog D(AParent);
    Nuo4SetupDialog(D);
    D.setObjectName(QStringLiteral("DocInfoDialog"));
    D.setWindowTitle(QStringLiteral("文档信息"));
    QFormLayout* F = new QFormLayout(&D);
    auto Row = [&](const char* AName, const char* ACaption, const QString& AValue) {
        QLabel* L = new QLabel(AValue, &D);
        L->setObjectName(QString::fromLatin1(AName));
        L->setTextInteractionFlags(Qt::TextSelectableByMouse);
        F->addRow(QString::fromUtf8(ACaption), L);
    };
    Row("FileName", "文件", AInfo.FileName.isEmpty() ? QStringLiteral("(未保存)") : AInfo.FileName);
    Row("Title", "标题", AInfo.Title);
    Row("KeyAndMeters", "调号拍号", AInfo.KeyAndMeters);
    Row("Tempo", "速度", AInfo.Tempo);
    Row("Paper", "纸张", AInfo.Paper);
    Row("Measures", "小节数", QString::number(AInfo.Measures));
    Row("Pages", "页数", QString::number(AInfo.Pages));
    Row("Lines", "行数", QString::number(AInfo.Lines));
    Row("Symbols", "符号数", QString::number(AInfo.Symbols));
    Row("Notes", "音符数(含休止符)", QString::number(AInfo.Notes));
    Row("LyricVerses", "歌词段落", QString::number(AInfo.LyricVerses));
    Row("Lyrics", "歌词字数", QString::number(AInfo.Lyrics));
    Row("Attachments", "附属符号", QString::number(AInfo.Attachments));
    Row("PageSymbols", "页面符号", QString::number(AInfo.PageSymbols));
    Row("TextSize", "ABC代码",
        QStringLiteral("%1行, %2字").arg(AInfo.TextLines).arg(AInfo.TextLength));
    auto* B = new QDialogButtonBox(&D);
    B->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnOK"));
    QObject::connect(B, &QDialogButtonBox::accepted, &D, &QDialog::accept);
    F->addRow(B);
    // exec blocks until OK or close; the dialog lives on the stack, and the layout, labels and
    // buttons parented to it go with it.
    D.exec();
}

}  // namespace nuo4
