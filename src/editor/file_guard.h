#pragma once
// Guards the open score file against edits made elsewhere: remembers the file's identity (size,
// modification time, content hash) when it is opened and saved, watches it for changes by other
// programs, and claims it for this window so that a second running copy that opens the same
// file learns so. The claim is an exclusive lock on a small file in the state folder named by
// the score's path; the system drops it when the process ends, however it ends.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QString>
#include <functional>

namespace nuo4 {

struct TrecNuo4FileIdentity {
    bool bExists = false;
    qint64 Size = -1;
    qint64 ModifiedMs = 0;
    QByteArray Hash;  // SHA-256 of the bytes

    static TrecNuo4FileIdentity Of(const QString& AFileName);
    // Size and time first: a rewrite within the time's resolution still changes the hash.
    bool operator==(const TrecNuo4FileIdentity&) const = default;
};

class TNuo4FileGuard {
  public:
    TNuo4FileGuard();
    ~TNuo4FileGuard();
    TNuo4FileGuard(const TNuo4FileGuard&) = delete;
    TNuo4FileGuard& operator=(const TNuo4FileGuard&) = delete;

    // Where the claims of open files are kept ("" claims nothing).
    void SetClaimFolder(const QString& AFolder);
    // The window now shows AFileName ("" for none): its identity is remembered, it is watched,
    // and it is claimed. False when another running copy (or window) holds its claim; the file
    // is then watched but not claimed.
    bool Attach(const QString& AFileName);
    // The window's text was written to the file: its identity now is the known one.
    void Remember();
    // Whether the file on disk is no longer what was opened or last saved.
    bool ChangedOnDisk() const;
    QString FileName() const { return FFileName; }
    bool Claimed() const { return FClaimFd >= 0; }
    // Called once for each change by another program that the watcher sees (not for this
    // window's own saves), with the file still existing or not.
    std::function<void(bool bExists)> OnChangedOnDisk;

  private:
    void ReleaseClaim();
    void Watch();
    void OnWatcherEvent();
    QString FFileName;
    TrecNuo4FileIdentity FKnown;
    TrecNuo4FileIdentity FLastSeen;  // the change already reported
    QString FClaimFolder;
    int FClaimFd = -1;
    QFileSystemWatcher FWatcher;
};

// The claim file of a score path inside AFolder.
QString Nuo4FileClaimPath(const QString& AFolder, const QString& AFileName);

}  // namespace nuo4
