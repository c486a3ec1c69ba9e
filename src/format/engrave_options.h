#pragma once
// Engraving choices of the document, read from the ".Options" item "Engrave": the parts of a
// braced system in common columns, and marks moved clear of one another.

#include <string>

#include "format/abc_common.h"

namespace nuo4 {

struct TrecNuo4DocOptionsParam_Engrave {
    bool bAlignBracedParts = true;
    bool bAvoidCollisions = true;

    void SetToDefault() { *this = TrecNuo4DocOptionsParam_Engrave(); }
    bool operator==(const TrecNuo4DocOptionsParam_Engrave&) const = default;
    // "True, True"; empty when both are default (the item needs no line).
    std::u16string ValueText() const;
};

// The process-wide current choices (user-interface thread only), reset with each build.
TrecNuo4DocOptionsParam_Engrave& Nuo4EngraveOptions();

// The item name, "Engrave".
inline constexpr char16_t Nuo4EngraveItemName[] = u"Engrave";

// Reads the values of an "Engrave" item line (ARange: the whole line): "Engrave = bool[, bool]".
// True when the name matches and every value reads; AOptions is then set.
bool ReadEngraveItem(TText AText, TKoRange ARange, TrecNuo4DocOptionsParam_Engrave& AOptions);

}  // namespace nuo4
