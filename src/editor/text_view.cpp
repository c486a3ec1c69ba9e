/*
 * Keeps the text view's place in a one-line file next to the options file, and maps a text
 * position to a caret over the basic symbols by binary search over their text ranges.
 */
#include "editor/text_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {
// Indexed by the TNuo4TextViewPlace value, so their order must match the enum's order.
const char* const PlaceNames[] = {"tab", "beside", "below"};
}

QString Nuo4TextViewFilePath(const QString& AOptionsPath) {
    return QDir(QFileInfo(AOptionsPath).absolutePath()).filePath(QStringLiteral("TextView.txt"));
}

TNuo4TextViewPlace Nuo4LoadTextViewPlace(const QString& AFilePath) {
    QFile F(AFilePath);
    if (!F.open(QIODevice::ReadOnly)) return tvpTab;
    // Only the first line is read, bounded in length; trimming removes its line break and
    // surrounding white space before the names are compared.
    const QByteArray Line = F.readLine(64).trimmed();
    for (int I = 0; I < 3; ++I)
        if (Line == PlaceNames[I]) return TNuo4TextViewPlace(I);
    return tvpTab;
}

bool Nuo4SaveTextViewPlace(const QString& AFilePath, TNuo4TextViewPlace APlace) {
    // QSaveFile writes to a temporary file, and commit replaces the old file only when all bytes
    // were written.
    QDir().mkpath(QFileInfo(AFilePath).absolutePath());
    QSaveFile F(AFilePath);
    if (!F.open(QIODevice::WriteOnly)) return false;
    const QByteArray Bytes = QByteArray(PlaceNames[APlace]) + '\n';
    return F.write(Bytes) == Bytes.size() && F.commit();
}

TrecNuo4CaretPos_Index Nuo4CaretAtTextPos(const TNuo4SimpleBuffer& B, int32_t ATextPos) {
    const int32_t N = B.Basic_GetCount();
    if (N == 0) return TrecNuo4CaretPos_Index();
    // The symbols' texts follow one another: the first whose text ends after the position.
    int32_t Lo = 0, Hi = N;
    // This needs the symbols' text ranges to ascend. A symbol without a valid range counts as
    // ending at -1, so the search moves past it.
    while (Lo < Hi) {
        const int32_t Mid = (Lo + Hi) / 2;
        const TKoRange R = GetABCTextRangeFromBasicIndex(B, Mid, true);
        const int32_t End = R.IsValid() ? R.StartIndex + R.Length : -1;
        if (End <= ATextPos)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    // When the position lies past every symbol's text, the caret goes to the last symbol; the flag
    // is set only when that symbol is not a return.
    if (Lo >= N) return TrecNuo4CaretPos_Index::Create(N - 1, !B.Basic_IsReturn(N - 1));
    return TrecNuo4CaretPos_Index::Create(Lo, false);
}

}  // namespace nuo4
