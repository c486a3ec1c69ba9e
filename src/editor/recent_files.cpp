/*
 * Keeps a bounded list of recently opened files and shows it as menu items. TNuo4RecentFileRing
 * stores full paths in a fixed-size vector used as a ring. FilesBuffer_HeaderIndex is the slot the
 * next new name goes to, and FMenuItemCount is how many slots hold names. TMyRecentFilesMenu loads
 * the ring from NuoRecentFiles.ini in its constructor and rebuilds its actions in the parent menu
 * from the ring, newest first. It rewrites the file after each new name, and no menu items exist
 * until SetParentMenu is called.
 */
#include "editor/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "editor/file_names.h"
#include "format/score_file_save.h"

namespace nuo4 {

// Example with a maximum of 3: five distinct lines keep the first three, with count 3 and index 0,
// so the next Add overwrites the first line's slot; two lines give count 2 and index 2.
void TNuo4RecentFileRing::SetFromLines(const QStringList& ALines) {
    FilesBuffer.clear();
    for (const QString& L : ALines) {
        // A relative name stored by an older run names no file for sure; a second entry for
        // one file is dropped.
        if (L.isEmpty() || QFileInfo(L).isRelative()) continue;
        // Names are compared after cleanPath, so "/a/./b" and "/a/b" count as one file.
        if (std::find(FilesBuffer.begin(), FilesBuffer.end(), QDir::cleanPath(L)) !=
            FilesBuffer.end())
            continue;
        if (int32_t(FilesBuffer.size()) >= FMaxMenuItemCount) break;
        FilesBuffer.push_back(QDir::cleanPath(L));
    }
    FMenuItemCount = int32_t(FilesBuffer.size());
    FilesBuffer_HeaderIndex = FMenuItemCount >= FMaxMenuItemCount ? 0 : FMenuItemCount;
    // The vector is padded to the full size so that Add and OldestFirst can index any slot.
    FilesBuffer.resize(size_t(FMaxMenuItemCount));
}

bool TNuo4RecentFileRing::Add(const QString& AGivenName) {
    // One entry per file, whatever folder the name was given from.
    const QString AFileName = Nuo4AbsoluteFileName(AGivenName);
    if (AFileName.isEmpty()) return false;
    for (int32_t I = 0; I < FMenuItemCount; ++I)
        if (FilesBuffer[size_t(I)] == AFileName) return false;
    // Covers a ring made by the constructor alone, whose vector is still empty.
    FilesBuffer.resize(size_t(FMaxMenuItemCount));
    // Example with maximum 3: for a full ring holding A, B, C in slots 0..2 with index 0, adding D
    // writes slot 0, the index becomes 1, and OldestFirst then gives B, C, D.
    FilesBuffer[size_t(FilesBuffer_HeaderIndex)] = AFileName;
    FilesBuffer_HeaderIndex = (FilesBuffer_HeaderIndex + 1) % FMaxMenuItemCount;
    if (FMenuItemCount < FMaxMenuItemCount) ++FMenuItemCount;
    return true;
}

QStringList TNuo4RecentFileRing::OldestFirst() const {
    QStringList R;
    // While the ring is not full its slots run from 0; once full the oldest is at the index.
    const int32_t First = FMenuItemCount < FMaxMenuItemCount ? 0 : FilesBuffer_HeaderIndex;
    // The modulo wraps the walk: with First 1 and maximum 3, slots 1, 2, 0 are read.
    for (int32_t I = 0; I < FMenuItemCount; ++I)
        R << FilesBuffer[size_t((First + I) % FMaxMenuItemCount)];
    return R;
}

QStringList TNuo4RecentFileRing::NewestFirst() const {
    QStringList R = OldestFirst();
    std::reverse(R.begin(), R.end());
    return R;
}

QString Nuo4ShortenFolder(const QString& AFolder) {
    return AFolder.size() > 40 ? AFolder.left(37) + QStringLiteral("...") : AFolder;
}

QString Nuo4RecentFileCaption(int32_t APosition, const QString& AFullPath) {
    const QFileInfo F(AFullPath);
    return QStringLiteral("%1#: %2 (%3)")
        .arg(APosition)
        .arg(F.fileName(), Nuo4ShortenFolder(QDir::toNativeSeparators(F.path())));
}

TMyRecentFilesMenu::TMyRecentFilesMenu(QObject* AOwner, const QString& AWorkPath)
    : FOwner(AOwner), FWorkPath(AWorkPath) {
    // A missing or unreadable file leaves the ring empty.
    QFile F(FilePath());
    if (F.open(QIODevice::ReadOnly)) {
        QStringList Lines;
        // Splitting on '\n' and dropping '\r' also reads CRLF files; the empty piece after the
        // last line break is dropped by SetFromLines.
        for (const QByteArray& L : F.readAll().split('\n'))
            Lines << QString::fromUtf8(L).remove(QLatin1Char('\r'));
        FRing.SetFromLines(Lines);
    }
}

QString TMyRecentFilesMenu::FilePath() const {
    return QDir(FWorkPath).filePath(QStringLiteral("NuoRecentFiles.ini"));
}

void TMyRecentFilesMenu::SetMaxMenuItemCount(int32_t ACount) {
    // Kept is oldest first, so mid keeps the tail: five names with ACount 3 give mid(2), the three
    // newest, which SetFromLines stores oldest first with index 0.
    const QStringList Kept = FRing.OldestFirst();
    FRing = TNuo4RecentFileRing(ACount);
    // The newest ones stay when the ring shrinks.
    FRing.SetFromLines(Kept.mid(std::max<qsizetype>(0, Kept.size() - ACount)));
    Rebuild();
}

void TMyRecentFilesMenu::SetParentMenu(QMenu* AMenu) {
    FParentMenu = AMenu;
    Rebuild();
}

bool TMyRecentFilesMenu::Add(const QString& AFileName) {
    // A name already listed only moves the check mark, nothing is written and true is returned;
    // indexOf gives -1 when the absolute spelling is not in the list, which clears every mark.
    if (!FRing.Add(AFileName)) {
        const QStringList N = FRing.NewestFirst();
        CheckedMenuItemFromMenuItemIndex(int32_t(N.indexOf(Nuo4AbsoluteFileName(AFileName))));
        return true;
    }
    Rebuild();
    // After Rebuild the newest name is item 0.
    CheckedMenuItemFromMenuItemIndex(0);
    QByteArray Bytes;
    // Written oldest first, one per line, the order SetFromLines reads back.
    for (const QString& L : FRing.OldestFirst()) Bytes += L.toUtf8() + '\n';
    std::string Error;
    // Creates the work folder on a first run; the result of mkpath is not checked.
    QDir().mkpath(FWorkPath);
    return WriteFileAtomic(QFile::encodeName(FilePath()).toStdString(), Bytes.toStdString(), Error);
}

void TMyRecentFilesMenu::CheckedMenuItemFromMenuItemIndex(int32_t AMenuItemIndex) {
    // Only checkable items are touched, so the disabled placeholder shown for an empty ring never
    // gets a mark.
    for (size_t I = 0; I < FMenuItems.size(); ++I)
        if (FMenuItems[I]->isCheckable()) FMenuItems[I]->setChecked(int32_t(I) == AMenuItemIndex);
}

void TMyRecentFilesMenu::Rebuild() {
    // Without a parent menu nothing is built; SetParentMenu calls back here once one is set.
    if (!FParentMenu) return;
    // The actions are parented to FOwner, so they are deleted here; otherwise every rebuild would
    // leave the old ones alive under the owner.
    for (QAction* A : FMenuItems) {
        FParentMenu->removeAction(A);
        delete A;
    }
    FMenuItems.clear();
    const QStringList N = FRing.NewestFirst();
    // An empty ring shows one disabled placeholder item instead of an empty menu.
    if (N.isEmpty()) {
        QAction* A = new QAction(QStringLiteral("空"), FOwner);
        A->setEnabled(false);
        FParentMenu->addAction(A);
        FMenuItems.push_back(A);
        return;
    }
    for (int32_t I = 0; I < int32_t(N.size()); ++I) {
        QAction* A = new QAction(Nuo4RecentFileCaption(I + 1, N[I]), FOwner);
        A->setCheckable(true);
        A->setData(N[I]);
        // The path is captured by value, so a click reports the name its item was built for even
        // after the ring changes; FOwner as the context ends the connection with the owner.
        const QString Name = N[I];
        QObject::connect(A, &QAction::triggered, FOwner, [this, Name] {
            if (FOnRecentMenuItemClick) FOnRecentMenuItemClick(Name);
        });
        FParentMenu->addAction(A);
        FMenuItems.push_back(A);
    }
}

}  // namespace nuo4
