#include "editor/file_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nuo4 {

TrecNuo4FileIdentity TrecNuo4FileIdentity::Of(const QString& AFileName) {
    TrecNuo4FileIdentity R;
    const QFileInfo I(AFileName);
    if (AFileName.isEmpty() || !I.isFile()) return R;
    R.bExists = true;
    R.Size = I.size();
    R.ModifiedMs = I.lastModified().toMSecsSinceEpoch();
    QFile F(AFileName);
    QCryptographicHash H(QCryptographicHash::Sha256);
    if (F.open(QIODevice::ReadOnly) && H.addData(&F)) R.Hash = H.result();
    return R;
}

QString Nuo4FileClaimPath(const QString& AFolder, const QString& AFileName) {
    const QByteArray Key = QCryptographicHash::hash(
        QFileInfo(AFileName).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QDir(AFolder).filePath(QStringLiteral("Open-") + QString::fromLatin1(Key.toHex()) +
                                  QStringLiteral(".lock"));
}

TNuo4FileGuard::TNuo4FileGuard() {
    QObject::connect(&FWatcher, &QFileSystemWatcher::fileChanged, &FWatcher,
                     [this](const QString&) { OnWatcherEvent(); });
    // A save by replacing (write a new file, rename it over the old) ends the watch of the
    // old file: the folder's change tells of it.
    QObject::connect(&FWatcher, &QFileSystemWatcher::directoryChanged, &FWatcher,
                     [this](const QString&) { OnWatcherEvent(); });
}

TNuo4FileGuard::~TNuo4FileGuard() {
    ReleaseClaim();
}

void TNuo4FileGuard::SetClaimFolder(const QString& AFolder) {
    FClaimFolder = AFolder;
}

void TNuo4FileGuard::ReleaseClaim() {
    if (FClaimFd < 0) return;
    ::close(FClaimFd);  // drops the lock; the file stays for the next copy to lock
    FClaimFd = -1;
}

bool TNuo4FileGuard::Attach(const QString& AFileName) {
    const bool bSame = !FFileName.isEmpty() && QFileInfo(FFileName) == QFileInfo(AFileName);
    FFileName = AFileName;
    FKnown = TrecNuo4FileIdentity::Of(AFileName);
    FLastSeen = FKnown;
    Watch();
    if (bSame && Claimed()) return true;
    ReleaseClaim();
    if (AFileName.isEmpty() || FClaimFolder.isEmpty()) return true;
    QDir().mkpath(FClaimFolder);
    const QByteArray Path = QFile::encodeName(Nuo4FileClaimPath(FClaimFolder, AFileName));
    const int Fd = ::open(Path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0) return true;  // a claim that cannot be made only costs the notice
    // Locks on separate opens exclude each other even within one process, so two windows
    // of one copy see each other too.
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(Fd);
        return false;
    }
    FClaimFd = Fd;
    return true;
}

void TNuo4FileGuard::Remember() {
    FKnown = TrecNuo4FileIdentity::Of(FFileName);
    FLastSeen = FKnown;
    Watch();
}

bool TNuo4FileGuard::ChangedOnDisk() const {
    return !FFileName.isEmpty() && !(TrecNuo4FileIdentity::Of(FFileName) == FKnown);
}

void TNuo4FileGuard::Watch() {
    if (!FWatcher.files().isEmpty()) FWatcher.removePaths(FWatcher.files());
    if (!FWatcher.directories().isEmpty()) FWatcher.removePaths(FWatcher.directories());
    if (FFileName.isEmpty()) return;
    if (QFileInfo(FFileName).isFile()) FWatcher.addPath(FFileName);
    FWatcher.addPath(QFileInfo(FFileName).absolutePath());
}

void TNuo4FileGuard::OnWatcherEvent() {
    if (FFileName.isEmpty()) return;
    // A replaced file is watched anew.
    if (QFileInfo(FFileName).isFile() && !FWatcher.files().contains(FFileName))
        FWatcher.addPath(FFileName);
    const TrecNuo4FileIdentity Now = TrecNuo4FileIdentity::Of(FFileName);
    // The folder changes for every file in it, and one save can fire several events: only a
    // new state of this file that is not the known one is news.
    if (Now == FLastSeen) return;
    FLastSeen = Now;
    if (Now == FKnown) return;
    if (OnChangedOnDisk) OnChangedOnDisk(Now.bExists);
}

}  // namespace nuo4
