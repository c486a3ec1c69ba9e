/*
 * Keeps the process-wide engraving choices and converts them to and from the text of the "Engrave"
 * item. ReadEngraveItem fills a fresh default record and copies it into AOptions only after every
 * value has parsed, so a rejected line leaves the caller's options as they were.
 */
#include "format/engrave_options.h"

#include "format/abc_common.h"

namespace nuo4 {

std::u16string TrecNuo4DocOptionsParam_Engrave::ValueText() const {
    if (*this == TrecNuo4DocOptionsParam_Engrave()) return u"";
    return ABC_BoolToText(bAlignBracedParts) + u", " + ABC_BoolToText(bAvoidCollisions);
}

TrecNuo4DocOptionsParam_Engrave& Nuo4EngraveOptions() {
    static TrecNuo4DocOptionsParam_Engrave Options;
    return Options;
}

bool ReadEngraveItem(TText AText, TKoRange ARange, TrecNuo4DocOptionsParam_Engrave& AOptions) {
    TKoRange Name;
    TKoRangeArray Values;
    int32_t End = -1;
    if (!ABC_SplitNameValues(AText, ARange, u',', u'=', true, true, Name, Values, End) ||
        !ABC_RangeEquals(AText, Name, Nuo4EngraveItemName, true) || Values.size() > 2)
        return false;
    TrecNuo4DocOptionsParam_Engrave R;
    bool* Fields[2] = {&R.bAlignBracedParts, &R.bAvoidCollisions};
    for (size_t I = 0; I < Values.size(); ++I) {
        int32_t E = -1;
        if (!Values[I].IsNonEmpty() || !ABC_ParseBool(AText, Values[I], true, *Fields[I], E) ||
            E != Values[I].EndIndex())
            return false;
    }
    AOptions = R;
    return true;
}

}  // namespace nuo4
