// Opening MusicXML: the file read into a jianpu score that opens as a new, unsaved document,
// from 文件 > 打开 or dropped on the window.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include "editor/chinese_messages.h"
#include "editor/main_window.h"
#include "playback/musicxml_read.h"

namespace nuo4 {

namespace {

// The local file of a drop that the window opens, else empty.
QString DroppedScore(const QMimeData* AData) {
    if (!AData || !AData->hasUrls() || AData->urls().size() != 1) return QString();
    const QString F = AData->urls().first().toLocalFile();
    if (F.isEmpty() || !QFileInfo(F).isFile()) return QString();
    if (F.endsWith(QStringLiteral(".nuoabc"), Qt::CaseInsensitive) ||
        Nuo4MusicXml_IsFileName(QFile::encodeName(F).toStdString()))
        return F;
    return QString();
}

}  // namespace

bool TFormNuo4Main::ImportMusicXmlFile(const QString& AFileName) {
    TrecNuo4MusicXmlImport R;
    if (!Nuo4MusicXml_ReadFile(QFile::encodeName(AFileName).toStdString(), R)) {
        ShowMessage(QStringLiteral("打开MusicXML文件失败!\n") + Nuo4ChineseMusicXmlError(R.Error));
        return false;
    }
    // A new document, then the score as one edit of it: the document counts as modified, and
    // an undo returns to the empty document.
    LoadFile(QString());
    const std::u16string Empty = ABCSynRichEdit->GetABCText();
    TrecNuo4ABCTextReplaceItem Item;
    Item.Initialize(TKoRange(0, int32_t(Empty.size())), R.Text);
    TNuo4ABCTextReplaceItems Items;
    Items.AddItem(Item);
    if (ABCSynRichEdit->ReplaceText(Items)) {
        DoRedraw(!ScoreTabShown(), false);
        PutUndoSnapshot();
    }
    SetLastFolder(lfkScore, QFileInfo(AFileName).absolutePath());
    UpdateCaption();
    if (!R.LeftOut.empty())
        ShowMessage(QStringLiteral("简谱无法表示的内容已略去：\n") + Nuo4ChineseLeftOut(R.LeftOut));
    return true;
}

void TFormNuo4Main::dragEnterEvent(QDragEnterEvent* AEvent) {
    if (!DroppedScore(AEvent->mimeData()).isEmpty()) AEvent->acceptProposedAction();
}

void TFormNuo4Main::dropEvent(QDropEvent* AEvent) {
    const QString F = DroppedScore(AEvent->mimeData());
    if (F.isEmpty()) return;
    AEvent->acceptProposedAction();
    if (AskToSave()) LoadFile(F);
}

}  // namespace nuo4
