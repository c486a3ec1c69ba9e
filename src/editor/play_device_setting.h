#pragma once
// The output device the user chose, kept between sessions in a small text file beside the
// application options (the user's configuration folder, never the program's): one line, the
// device's name as the device list shows it.

#include <QString>
#include <array>
#include <cstdint>

namespace nuo4 {

// The file in the folder of the options file AOptionsPath.
QString Nuo4PlayDeviceFilePath(const QString& AOptionsPath);
// The saved name; empty when there is no file or it cannot be read.
QString Nuo4LoadPlayDeviceName(const QString& AFilePath);
// Replaces the file as a whole, so an interrupted write leaves the former choice.
bool Nuo4SavePlayDeviceName(const QString& AFilePath, const QString& AName);

// The instruments chosen for a score (a General MIDI program per channel), kept in a second
// file beside the options: one line per score, the programs and the score's absolute path.
using TNuo4PlayVoices = std::array<uint8_t, 16>;
QString Nuo4PlayVoicesFilePath(const QString& AOptionsPath);
// False when the score has no line (the voices stay as they are).
bool Nuo4LoadPlayVoices(const QString& AFilePath, const QString& AScorePath,
                        TNuo4PlayVoices& AVoices);
// The score's line replaced (or added first); at most Nuo4PlayVoicesScoreCap scores are kept.
constexpr int Nuo4PlayVoicesScoreCap = 200;
bool Nuo4SavePlayVoices(const QString& AFilePath, const QString& AScorePath,
                        const TNuo4PlayVoices& AVoices);

}  // namespace nuo4
