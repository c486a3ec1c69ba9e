/*
 * Keeps two small text files in the folder of the options file: the name of the chosen output
 * device, and per score the sixteen General MIDI programs. Every save writes through QSaveFile,
 * which replaces the file only on commit, and every load turns a missing or unreadable file into
 * an empty name or a false result. The voices file holds lines of "programs, tab, absolute score
 * path" with the newest score first, and each save keeps at most Nuo4PlayVoicesScoreCap lines.
 */
#include "editor/play_device_setting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace nuo4 {

QString Nuo4PlayDeviceFilePath(const QString& AOptionsPath) {
    // Uses the folder of AOptionsPath, whether or not that file exists yet.
    return QDir(QFileInfo(AOptionsPath).absolutePath()).filePath(QStringLiteral("PlayDevice.txt"));
}

QString Nuo4LoadPlayDeviceName(const QString& AFilePath) {
    QFile F(AFilePath);
    if (!F.open(QIODevice::ReadOnly)) return QString();
    // A name is one line; anything longer than a name could be is not one.
    const QByteArray Line = F.readLine(4096);
    return QString::fromUtf8(Line).trimmed();
}

bool Nuo4SavePlayDeviceName(const QString& AFilePath, const QString& AName) {
    // Creates the folder so the very first save can open the file; if this fails, the open below
    // fails and the result is false.
    QDir().mkpath(QFileInfo(AFilePath).absolutePath());
    QSaveFile F(AFilePath);
    if (!F.open(QIODevice::WriteOnly)) return false;
    const QByteArray Bytes = AName.trimmed().toUtf8() + '\n';
    // True only when every byte was written and the commit replaced the file.
    return F.write(Bytes) == Bytes.size() && F.commit();
}

QString Nuo4PlayVoicesFilePath(const QString& AOptionsPath) {
    return QDir(QFileInfo(AOptionsPath).absolutePath()).filePath(QStringLiteral("PlayVoices.txt"));
}

namespace {
// Lines "p0,p1,...,p15<TAB>path", the most recent first.
QStringList VoiceLines(const QString& AFilePath) {
    QFile F(AFilePath);
    // A file over 1 MiB is read as having no lines, so the next save rewrites it with only the new
    // line.
    if (!F.open(QIODevice::ReadOnly) || F.size() > 1 << 20) return {};
    return QString::fromUtf8(F.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
}  // namespace

bool Nuo4LoadPlayVoices(const QString& AFilePath, const QString& AScorePath,
                        TNuo4PlayVoices& AVoices) {
    // Makes a relative and an absolute path to the same score match the same line.
    const QString Path = QFileInfo(AScorePath).absoluteFilePath();
    for (const QString& L : VoiceLines(AFilePath)) {
        const qsizetype Tab = L.indexOf(u'\t');
        if (Tab < 0 || L.mid(Tab + 1) != Path) continue;
        const QStringList N = L.left(Tab).split(u',');
        // A matching line that does not hold exactly sixteen numbers, each from 0 to 127, gives
        // false at once; V is only assigned to AVoices once all sixteen have been checked.
        if (N.size() != 16) return false;
        TNuo4PlayVoices V{};
        for (int I = 0; I < 16; ++I) {
            bool bOk = false;
            const int P = N[I].toInt(&bOk);
            if (!bOk || P < 0 || P > 127) return false;
            V[size_t(I)] = uint8_t(P);
        }
        AVoices = V;
        return true;
    }
    return false;
}

bool Nuo4SavePlayVoices(const QString& AFilePath, const QString& AScorePath,
                        const TNuo4PlayVoices& AVoices) {
    const QString Path = QFileInfo(AScorePath).absoluteFilePath();
    QStringList Numbers;
    // Masking keeps each number within 0..127; 200 would be stored as 72.
    for (uint8_t P : AVoices) Numbers << QString::number(P & 0x7F);
    QStringList Lines{Numbers.join(u',') + u'\t' + Path};
    // The other scores' lines follow the new one in their old order, and the new line counts
    // toward the cap.
    for (const QString& L : VoiceLines(AFilePath))
        if (L.mid(L.indexOf(u'\t') + 1) != Path && Lines.size() < Nuo4PlayVoicesScoreCap)
            Lines << L;
    QDir().mkpath(QFileInfo(AFilePath).absolutePath());
    QSaveFile F(AFilePath);
    if (!F.open(QIODevice::WriteOnly)) return false;
    const QByteArray Bytes = Lines.join(u'\n').toUtf8() + '\n';
    return F.write(Bytes) == Bytes.size() && F.commit();
}

}  // namespace nuo4
