/*
 * Reads and writes bar line symbols of a voice: a style mark, optional control options and an
 * optional "[" label. ReadBarline matches the mark against the style texts and reads control
 * options after it. It then takes a label running to the next white character. It fills a pure
 * record for the mark with its options, and a full record whose tokens are the pure range, the
 * pure tokens and the label. ToABCText writes the same three parts in that order.
 */
#include "format/symbol_barline.h"

#include <algorithm>
#include <vector>

#include "format/voice_symbol_parts.h"

namespace nuo4 {

const char* EnumName(TNuo4BarlineStyle AValue) {
    switch (AValue) {
        case blsNormal:
            return "blsNormal";
        case blsRepeatStart:
            return "blsRepeatStart";
        case blsRepeatEnd:
            return "blsRepeatEnd";
        case blsFinal:
            return "blsFinal";
        case blsDouble:
            return "blsDouble";
        case blsDashed:
            return "blsDashed";
        case blsRepeatBoth:
            return "blsRepeatBoth";
        case blsInvisible:
            return "blsInvisible";
    }
    return "?";
}

// The reader turns a matched index back into a style, so these texts must stay in the order of the
// enum values from 0 to Nuo4BarlineStyleCount - 1.
const char16_t* BarlineStyleText(TNuo4BarlineStyle AValue) {
    switch (AValue) {
        case blsNormal:
            return u"|";
        case blsRepeatStart:
            return u"|:";
        case blsRepeatEnd:
            return u":|";
        case blsFinal:
            return u"|]";
        case blsDouble:
            return u"||";
        case blsDashed:
            return u"::";
        case blsRepeatBoth:
            return u":|:";
        case blsInvisible:
            return u"[|]";
    }
    return u"";
}

bool ReadBarlineStyle(TText AText, TKoRange ARange, TNuo4BarlineStyle& AStyle, int32_t& AEndPos) {
    // Built once, in enum order, so the Index that ABC_StartsWithOneOf reports casts straight back
    // to the style.
    static const std::vector<TText> Styles = [] {
        std::vector<TText> L;
        for (int I = 0; I < Nuo4BarlineStyleCount; ++I)
            L.emplace_back(BarlineStyleText(static_cast<TNuo4BarlineStyle>(I)));
        return L;
    }();
    AStyle = blsNormal;
    AEndPos = -1;
    int Index = -1;
    if (!ABC_StartsWithOneOf(AText, ARange, Styles, false, false, Index, AEndPos)) return false;
    AStyle = static_cast<TNuo4BarlineStyle>(Index);
    return true;
}

namespace {
// The label ends at white space; a comment opener or a lone "{" would hide what follows.
constexpr uint8_t FangZiGuards = tgAllWhite | tgOpenBraces | tgAfterMark;
}  // namespace

// Guarding can make the text longer, so the guarded length is checked after the cut and the raw
// text trimmed by the excess until it fits. With capacity 8 and a guarded length of 10, two raw
// characters go, and the loop then checks again.
void TrecNuo4BarlineAttachments_FangZi::SetFangZiText(std::u16string AText) {
    FangZiText = ABC_CutToCapacity(std::move(AText), Nuo4CharArray1Capacity);
    // Each pass drops at least what the guarded text is over, so this ends.
    for (size_t Written = ABC_GuardText(FangZiText, FangZiGuards).size();
         Written > Nuo4CharArray1Capacity; Written = ABC_GuardText(FangZiText, FangZiGuards).size())
        FangZiText.resize(FangZiText.size() -
                          std::min(FangZiText.size(), Written - Nuo4CharArray1Capacity));
}

std::u16string TrecNuo4BarlineAttachments_FangZi::ToABCText() const {
    return bWithFangZi ? u"[" + ABC_GuardText(FangZiText, FangZiGuards) : u"";
}

// Only these five styles answer true; the normal, dashed and invisible bar lines do not.
bool TrecNuo4SymbolBarline::CanEndWithFangZi() const {
    switch (BarlineStyle) {
        case blsRepeatStart:
        case blsRepeatEnd:
        case blsFinal:
        case blsDouble:
        case blsRepeatBoth:
            return true;
        default:
            return false;
    }
}

std::u16string TrecNuo4SymbolBarline::ToABCText(bool bPadWithSpace) const {
    std::u16string S = PadWithSpace(
        BarlineStyleText(BarlineStyle) + ControlOptions.ToABCText() + FangZi.ToABCText(),
        bPadWithSpace);
    // A label runs to the next white character: without one, a note written after the bar line
    // would be read as part of the label ("|[1." + "5" is the label "1.5").
    if (FangZi.bWithFangZi && !bPadWithSpace) S += u' ';
    return S;
}

// The copy always has Scale 1.0, whatever Value holds.
TrecNuo4SymbolBarline TrecNuo4ABCParseInfo_Barline::ToSymbolRec() const {
    TrecNuo4SymbolBarline R = Value;
    R.Scale = 1.0f;
    return R;
}

bool ReadBarline(TText AText, TKoRange ARange, TrecNuo4ABCParseInfo_Barline& ABarline,
                 int32_t& AEndPos) {
    ABarline.SetToInvalid();
    AEndPos = -1;
    TNuo4BarlineStyle Style = blsNormal;
    int32_t End = -1;
    // End is the last index of the mark, inclusive, as FromStartEnd takes it.
    if (!ReadBarlineStyle(AText, ARange, Style, End)) return false;

    TrecNuo4ABCParseInfo_Barline B;
    const int32_t Start = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    B.Value.BarlineStyle = Style;
    B.Pure.Style = Style;
    B.Pure.Header.aType = pitBarline_Pure;
    TNuo4ABCTokenInfoItems PureTokens;
    PureTokens.AddItem(ttBarline_Pure_Barline, TKoRange::FromStartEnd(Start, End));
    // Options are looked for right after the mark; when they read, End moves to their last index
    // and their tokens join PureTokens.
    ReadOptionalControlOptions(AText, ARange, End + 1, B.Value.ControlOptions, PureTokens, End);
    B.Pure.Header.ABCTextRange = TKoRange::FromStartEnd(Start, End);

    B.Header.aType = pitBarline;
    B.TokenItems.AddItem(ttBarline_Pure, B.Pure.Header.ABCTextRange);
    B.TokenItems.AddItems(PureTokens);

    // End < Last makes sure a character follows before it is indexed. For "|:[2" at 0..3: the mark
    // ends at 1, "[" is at 2, and the label starts at 3. With no white after it, the label runs to
    // Last, so it is "2" and its token covers 2..3.
    if (End < Last && AText[End + 1] == u'[') {
        // The label runs raw from the first non-white character after "[" to the next white
        // character or the end of the token; "[" alone gives an empty label.
        const int32_t Open = End + 1;
        int32_t LabelEnd = Open;
        const int32_t LabelStart = ABC_FindFirstNonWhite(AText, ABC_RangeFrom(ARange, Open + 1));
        // When only white characters or nothing follow "[", LabelEnd stays at Open. The token then
        // covers "[" alone and the label stays empty, but bWithFangZi is still set.
        if (LabelStart >= 0) {
            const int32_t White = ABC_FindFirstWhite(AText, ABC_RangeFrom(ARange, LabelStart));
            LabelEnd = White >= 0 ? White - 1 : Last;
            B.Value.FangZi.SetFangZiText(
                ABC_GetRangeText(AText, TKoRange::FromStartEnd(LabelStart, LabelEnd)));
        }
        B.Value.FangZi.bWithFangZi = true;
        B.TokenItems.AddItem(ttBarline_FangZi, TKoRange::FromStartEnd(Open, LabelEnd));
        End = LabelEnd;
    }
    // The full range ends after the label when there is one, otherwise after the options or the
    // mark.
    B.Header.ABCTextRange = TKoRange::FromStartEnd(Start, End);
    ABarline = std::move(B);
    AEndPos = End;
    return true;
}

}  // namespace nuo4
