#pragma once
// The score text beside the score: where the text view stands (its own tab, beside the score or
// below it), kept between sessions in a small file beside the application options, and how a
// text position and a basic symbol find each other.

#include <QString>

#include "layout/layout_info.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

enum TNuo4TextViewPlace : uint8_t { tvpTab, tvpBeside, tvpBelow };

// The file in the folder of the options file AOptionsPath.
QString Nuo4TextViewFilePath(const QString& AOptionsPath);
// The saved place; tvpTab when there is no file or it says nothing known.
TNuo4TextViewPlace Nuo4LoadTextViewPlace(const QString& AFilePath);
bool Nuo4SaveTextViewPlace(const QString& AFilePath, TNuo4TextViewPlace APlace);

// The caret for a text position (UTF-16, line breaks single): before the first basic symbol
// whose text reaches past the position, else after the last one.
TrecNuo4CaretPos_Index Nuo4CaretAtTextPos(const TNuo4SimpleBuffer& B, int32_t ATextPos);

}  // namespace nuo4
