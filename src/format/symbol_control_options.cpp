/*
 * Writes and reads the control options group `{C:...}` that voice symbols carry. The group holds
 * an advance factor, optional right-line factors in parentheses, and then optional hide-level and
 * underline-connect names. ToABCText builds the text from the record and leaves out trailing parts
 * that are at their defaults. ReadSymbolControlOptions finds the matching braces and passes the
 * inner text to ReadSymbolControlOptionsInner, which other readers also call when they have
 * already found the braces. The name tables are indexed by enum value, and every lookup checks the
 * count before it indexes.
 */
#include "format/symbol_control_options.h"

#include <cmath>
#include <vector>

namespace nuo4 {

namespace {

// Indexed by the hide-level enum value; EnumName checks Nuo4SymbolHideLevelCount first.
const char* const HideLevelEnumNames[] = {"shlNone",
                                          "shlAll",
                                          "shlDurationExclude",
                                          "shlDigitOnly",
                                          "shlDurationExclude2",
                                          "shlDigitOnly2",
                                          "shlNote",
                                          "shlOther"};
// The names written into the group and matched when reading: a name's position here is the enum
// value the reader stores.
const char16_t* const HideLevelTexts[] = {
    u"All",           u"None",  u"UnderlineOnly", u"DigitExclude", u"UnderlineOnly2",
    u"DigitExclude2", u"Other", u"Note"};
// Indexed by the connect-type enum value, with the same count check as the hide-level names.
const char* const ConnectEnumNames[] = {"ulctAuto", "ulctAlwaysConnect", "ulctAlwaysUnconnect"};
const char16_t* const ConnectTexts[] = {u"Auto", u"Connect", u"Unconnect"};

// A factor is written with three decimals; a nonzero one never as zero, which would read back
// as automatic and lose the lock: it keeps the smallest written step instead.
std::u16string LockedFactorText(float AValue) {
    // Example: 1.2345 becomes 1234.5, rounds to 1235 and is written 1.235. 0.0004 rounds to 0, so
    // it is written 0.001 with the input's sign.
    const double Rounded = std::round(static_cast<double>(AValue) * 1000) / 1000;
    return ABC_FormatFloat(Rounded != 0 ? Rounded : std::copysign(0.001, AValue), 3);
}

// A factor is written "0" when zero so that unlocked slots stay short.
std::u16string FactorText(float AValue) {
    return AValue == 0 ? std::u16string(u"0") : LockedFactorText(AValue);
}

// Fails on an empty piece, on text that does not parse, and on a negative value; the caller stops
// taking slots at the first failure.
bool ReadNonNegativeNumber(TText AText, TKoRange APiece, float& AValue) {
    int32_t End = -1;
    if (!APiece.IsNonEmpty() || !ABC_ParseFloat(AText, APiece, true, AValue, End)) return false;
    return AValue >= 0;
}

// The name list matched at the start of a piece, ignoring case; the longest name wins so that
// "UnderlineOnly2" is not read as "UnderlineOnly".
template <size_t N>
int MatchNameAtStart(TText AText, TKoRange APiece, const char16_t* const (&ANames)[N]) {
    // An empty piece matches no name and gives -1.
    if (!APiece.IsNonEmpty()) return -1;
    std::vector<TText> List;
    for (const char16_t* Name : ANames) List.emplace_back(Name);
    int Index = -1;
    int32_t End = -1;
    // Index is the position in ANames of the matched name, so it converts straight to the enum.
    if (!ABC_StartsWithOneOf(AText, APiece, List, false, true, Index, End)) return -1;
    return Index;
}

}  // namespace

// Out-of-range values give "?" rather than reading past the table.
const char* EnumName(TNuo4SymbolHideLevel AValue) {
    return AValue < Nuo4SymbolHideLevelCount ? HideLevelEnumNames[AValue] : "?";
}

// Out-of-range values give an empty name.
const char16_t* SymbolHideLevelName(TNuo4SymbolHideLevel AValue) {
    return AValue < Nuo4SymbolHideLevelCount ? HideLevelTexts[AValue] : u"";
}

const char* EnumName(TNuo4UnderlineConnectType AValue) {
    return AValue < Nuo4UnderlineConnectTypeCount ? ConnectEnumNames[AValue] : "?";
}

const char16_t* UnderlineConnectTypeName(TNuo4UnderlineConnectType AValue) {
    return AValue < Nuo4UnderlineConnectTypeCount ? ConnectTexts[AValue] : u"";
}

// A zero factor means automatic, so it goes to Unlock instead of being stored.
void TrecNuo4SymbolControlOptions_AWCoef::ChangeAWCoef(float AValue) {
    if (AValue == 0) {
        Unlock();
        return;
    }
    // Example: with AWCoef 1.0, locked right factors 0.5 and 0.8, and a new value 1.5, the ratio
    // 1.5 turns them into 0.75 and 1.2.
    if (AWCoefIsLocked()) {
        if (RightLineSpacingCoefIsLocked()) {
            // Locked right-line factors keep their proportion to the advance factor.
            const float Ratio = AValue / AWCoef;
            for (float& F : RightLineSpacingCoefArray) F *= Ratio;
        }
        AWCoef = AValue;
        return;
    }
    // From the unlocked state there is no earlier factor to scale from, so the right-line factors
    // are unlocked instead.
    AWCoef = AValue;
    UnlockRightLineSpacing();
}

std::u16string TrecNuo4SymbolControlOptions_AWCoef::ToABCText() const {
    // The default writes "0", and the reader stores that as a zero factor.
    if (IsDefault()) return u"0";
    std::u16string S = AWCoefIsLocked() ? LockedFactorText(AWCoef) : ABC_FormatFloat(AWCoef, 3);
    // Parentheses appear only when the right-line factors are locked. All
    // Nuo4RightLineSpacingCoefCount slots are then written in order, and zero slots are written as
    // "0".
    if (!RightLineSpacingCoefIsLocked()) return S;
    S += u'(';
    for (int I = 0; I < Nuo4RightLineSpacingCoefCount; ++I) {
        if (I > 0) S += u',';
        S += FactorText(RightLineSpacingCoefArray[I]);
    }
    S += u')';
    return S;
}

std::u16string TrecNuo4SymbolControlOptions::ToABCText() const {
    // Options that are all default write nothing, so symbols without options keep their plain
    // text.
    if (IsDefault_All()) return u"";
    std::u16string S = u"{C:" + AWCoef.ToABCText();
    // The names are positional: the connect type can only follow a hide level, so the hide level
    // is written whenever either one is not default.
    if (!IsDefault_DisplayElement_UnderlineConnect()) {
        S += u',';
        S += SymbolHideLevelName(HideLevel);
        if (!IsDefault_UnderlineConnect()) {
            S += u',';
            S += UnderlineConnectTypeName(UnderlineConnectType);
        }
    }
    S += u'}';
    return S;
}

bool ReadSymbolControlOptionsInner(TText AText, TKoRange AInner,
                                   TrecNuo4SymbolControlOptions& AOptions) {
    // AOptions is defaulted first and only takes Result at the end, so any failure leaves it at
    // defaults.
    AOptions.SetToDefault();
    if (!ABC_RangeIsUsable(AText, AInner) || !ABC_StartsWith(AText, AInner, u"C:")) return false;
    const int32_t Last = AInner.EndIndex();
    // P skips "C:"; a group holding only "C:" fails.
    int32_t P = AInner.StartIndex + 2;
    if (P > Last) return false;

    TrecNuo4SymbolControlOptions Result;
    float AW = 0;
    int32_t NumEnd = -1;
    // NumEnd is the last character of the number, which must follow "C:" directly.
    if (!ABC_ParseFloat(AText, TKoRange::FromStartEnd(P, Last), false, AW, NumEnd)) return false;
    if (AW < -0.01f) return false;
    // The tolerance admits rounding noise around zero; what lies within it is kept as written,
    // so that the factor reads back and writes out unchanged.
    Result.AWCoef.AWCoef = AW;
    P = NumEnd + 1;

    // An opening "(" without its ")" fails the whole group.
    if (P <= Last && AText[P] == u'(') {
        const int32_t Close =
            ABC_FindMatchingClose(AText, TKoRange::FromStartEnd(P, Last), u"(", u")");
        if (Close < 0) return false;
        // "()" leaves every slot at its default.
        if (Close > P + 1) {
            const TKoRangeArray Pieces = ABC_SplitBySeparator(
                AText, TKoRange::FromStartEnd(P + 1, Close - 1), u',', true, true);
            // Pieces beyond the slot count are ignored, and the first bad piece stops the loop.
            // Example: "(0.5,x,0.7)" sets only slot 0.
            for (size_t I = 0; I < Pieces.size() && I < Nuo4RightLineSpacingCoefCount; ++I) {
                float F = 0;
                if (!ReadNonNegativeNumber(AText, Pieces[I], F)) break;
                Result.AWCoef.RightLineSpacingCoefArray[I] = F;
            }
        }
        P = Close + 1;
    }

    // Anything after the factors must start with ",". An unmatched name keeps its default rather
    // than failing, and names after the second are ignored.
    if (P <= Last) {
        if (AText[P] != u',') return false;
        const TKoRangeArray Names =
            P + 1 <= Last
                ? ABC_SplitBySeparator(AText, TKoRange::FromStartEnd(P + 1, Last), u',', true, true)
                : TKoRangeArray();
        if (Names.size() > 0) {
            const int I = MatchNameAtStart(AText, Names[0], HideLevelTexts);
            if (I >= 0) Result.HideLevel = static_cast<TNuo4SymbolHideLevel>(I);
        }
        if (Names.size() > 1) {
            const int I = MatchNameAtStart(AText, Names[1], ConnectTexts);
            if (I >= 0) Result.UnderlineConnectType = static_cast<TNuo4UnderlineConnectType>(I);
        }
    }
    AOptions = Result;
    return true;
}

bool ReadSymbolControlOptions(TText AText, TKoRange ARange,
                              TrecNuo4ABCParseInfo_SymbolControlOptions& AOptions,
                              int32_t& AEndPos) {
    AOptions.SetToInvalid();
    AEndPos = -1;
    // The closing brace comes from ABC_FindMatchingClose, so braces nested inside the group are
    // skipped over.
    if (!ABC_RangeIsUsable(AText, ARange) || !ABC_StartsWith(AText, ARange, u"{C:")) return false;
    const int32_t Close = ABC_FindMatchingClose(AText, ARange, u"{", u"}");
    if (Close < 0) return false;
    // Inner runs from the "C" up to the character before "}".
    const TKoRange Inner = TKoRange::FromStartEnd(ARange.StartIndex + 1, Close - 1);
    TrecNuo4SymbolControlOptions Value;
    if (!ReadSymbolControlOptionsInner(AText, Inner, Value)) return false;
    const TKoRange Group = TKoRange::FromStartEnd(ARange.StartIndex, Close);
    AOptions.Value = Value;
    AOptions.Header.aType = pitSymbolControlOptions;
    AOptions.Header.ABCTextRange = Group;
    // The whole group is one ttControlOptions token.
    AOptions.Header.TokenItems.AddItem(ttControlOptions, Group);
    // AEndPos is the index of "}", the last character consumed, not the position after it.
    AEndPos = Close;
    return true;
}

}  // namespace nuo4
