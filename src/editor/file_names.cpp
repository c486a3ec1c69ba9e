/*
 * Derives the names, captions and folders the main window shows or proposes, from plain paths,
 * score text and clipboard data, so none of it needs a window. A score's title is read through the
 * score file reader and the ABC buffer. Save-as proposals pass a title through
 * Nuo4FileNameFromText, and Nuo4DialogFolder falls back on Nuo4SaveAsFolder. The functions keep no
 * state, so they can be called in any order.
 */
#include "editor/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include "format/abc_buffer.h"
#include "format/score_file.h"

namespace nuo4 {

QString Nuo4AbsoluteFileName(const QString& AFileName) {
    // An empty name means no file and is returned unchanged. Otherwise cleanPath removes "." and
    // ".." parts of the absolute path, so "a/./b/../c" becomes "a/c" under the current folder.
    if (AFileName.isEmpty()) return AFileName;
    return QDir::cleanPath(QFileInfo(AFileName).absoluteFilePath());
}

QString Nuo4WindowCaption(const QString& AFileNameOpened) {
    // Only the last path component is shown, so "/x/y/song.nuoabc" gives "song.nuoabc[*] - Nuo4".
    const QString Name = AFileNameOpened.isEmpty() ? QStringLiteral("未命名")
                                                   : QFileInfo(AFileNameOpened).fileName();
    return Name + QStringLiteral("[*] - Nuo4");
}

QString Nuo4ScoreTitleOfFile(const QString& APath) {
    std::u16string Text;
    std::string Error;
    // If the file can't be read, or its title is empty after simplified() collapses white space,
    // the name without its last extension is used instead: "a.b.nuoabc" gives "a.b".
    if (ReadScoreFile(APath.toStdString(), Text, Error)) {
        const TNuo4ABCBuffer B(Text);
        const QString T =
            QString::fromStdU16String(B.Section_Title.Buffer.GetTitleText()).simplified();
        if (!T.isEmpty()) return T;
    }
    return QFileInfo(APath).completeBaseName();
}

QString Nuo4SaveAsFolder(const QString& AProposedName) {
    const QFileInfo P(AProposedName);
    // A relative name, or one whose folder no longer exists, falls through to the documents
    // folder. writableLocation may return an empty string, hence the check.
    if (P.isAbsolute() && P.dir().exists()) return P.absolutePath();
    const QString Docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!Docs.isEmpty() && QDir(Docs).exists()) return Docs;
    return QDir::homePath();
}

QString Nuo4DialogFolder(const QString& ALastFolder, const QString& AFileNameOpened) {
    // The remembered folder counts only when it is absolute and exists, so a relative one is never
    // resolved against the working folder.
    if (!ALastFolder.isEmpty() && QFileInfo(ALastFolder).isAbsolute() && QDir(ALastFolder).exists())
        return ALastFolder;
    return Nuo4SaveAsFolder(AFileNameOpened);
}

QString Nuo4FileNameFromText(const QString& AText) {
    QString S;
    for (QChar C : AText) {
        const char16_t U = C.unicode();
        // Each control character, DEL and each of the nine reserved characters becomes one "_", so
        // "a/b:c" gives "a_b_c".
        const bool bBad = U < 0x20 || U == 0x7F || QStringView(u"/\\:*?\"<>|").contains(C);
        S += bBad ? QChar(u'_') : C;
    }
    S = S.trimmed();
    // "." and ".." name folders; a leading dot would hide the file.
    while (S.startsWith(QLatin1Char('.'))) S.remove(0, 1);
    // sizeof counts the terminating zero, hence the -1: 255 minus the 7 bytes of ".nuoabc" leaves
    // 248 UTF-8 bytes for the name.
    const int MaxBytes = 255 - int(sizeof(".nuoabc") - 1);
    // Cuts one UTF-16 unit at a time until the UTF-8 form fits. A lone high surrogate left at the
    // end goes too, so a character outside the BMP is never split. A CJK character takes 3 bytes,
    // so at most 82 of them fit.
    while (!S.isEmpty() && S.toUtf8().size() > MaxBytes) {
        S.chop(1);
        if (!S.isEmpty() && S.back().isHighSurrogate()) S.chop(1);
    }
    // Trimmed again because the cut may leave a space at the end.
    return S.trimmed();
}

QString Nuo4ProposedSaveName(const QString& AFileNameOpened, const QString& ATitleText) {
    if (!AFileNameOpened.isEmpty()) {
        const QFileInfo F(AFileNameOpened);
        // With a stored name the proposal keeps its folder and drops only the last extension:
        // "/d/song.nuoabc" gives "/d/song".
        return F.dir().filePath(F.completeBaseName());
    }
    const QString T = Nuo4FileNameFromText(ATitleText);
    return T.isEmpty() ? QStringLiteral("新建文档") : T;
}

QString Nuo4ScoreFileFromMimeData(const QMimeData* AData) {
    if (!AData) return QString();
    QString First;
    // A URL list takes precedence. The desktops' copied-files formats are tried only when there
    // are no URLs. Their first line is a verb, which is not a local file URL and is skipped.
    if (AData->hasUrls()) {
        for (const QUrl& U : AData->urls())
            if (U.isLocalFile()) {
                First = U.toLocalFile();
                break;
            }
    } else {
        for (const char* Format :
             {"x-special/gnome-copied-files", "application/x-kde-cutselection"}) {
            const QList<QByteArray> Lines = AData->data(QString::fromLatin1(Format)).split('\n');
            for (const QByteArray& L : Lines) {
                const QUrl U(QString::fromUtf8(L.trimmed()));
                if (U.isLocalFile()) {
                    First = U.toLocalFile();
                    break;
                }
            }
            if (!First.isEmpty()) break;
        }
    }
    // The extension is compared exactly, as the command line does.
    return First.endsWith(QStringLiteral(".nuoabc")) ? First : QString();
}

}  // namespace nuo4
