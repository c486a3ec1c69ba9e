/*
 * Shared text helpers for the score scanners: character classes, trimming and searching inside
 * ranges, bracket matching, splitting, readers and writers for numbers, booleans, colours, letter
 * flags and usage names, backslash escapes, and UTF-8/UTF-16 conversion. Most functions take the
 * whole text plus a TKoRange (start and length) and return absolute positions in that text, with
 * -1 or an invalid range meaning "not found". Readers report AEndPos as the last position they
 * consumed, so a caller reads on from AEndPos + 1. ABC_EscapeChar and ABC_GuardText write the
 * forms that ABC_ReadCharOrEscape and ABC_Unescape read back.
 */
#include "format/abc_common.h"

#include "format/utf8_encode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace nuo4 {

namespace {

// An inclusive range of code units. ABC_IsLetterChar searches LetterRanges with upper_bound on
// First, so the table must be sorted by First.
struct TCodeRange {
    char16_t First, Last;
};
constexpr TCodeRange LetterRanges[] = {
#include "format/unicode_letters.inc"
};

// A linear search; the lists passed in are a few literals.
bool InList(char16_t C, std::initializer_list<char16_t> AList) {
    return std::find(AList.begin(), AList.end(), C) != AList.end();
}

}  // namespace

// ---- Character classes -------------------------------------------------------------------

bool ABC_IsWhiteChar(char16_t C) {
    // Every code unit up to 32 counts as white, so NUL, tab, CR, LF and the other control
    // characters do too, along with 0x85 and 0xA0.
    return C <= 32 || C == 0x85 || C == 0xA0;
}
bool ABC_IsDigitChar(char16_t C) {
    return C >= u'0' && C <= u'9';
}
bool ABC_IsHexDigitChar(char16_t C) {
    return ABC_HexDigitValue(C) >= 0;
}

// The value 0..15 of a hex digit in either case, -1 for anything else; for example 'b' gives 11.
int ABC_HexDigitValue(char16_t C) {
    if (C >= u'0' && C <= u'9') return C - u'0';
    if (C >= u'a' && C <= u'f') return C - u'a' + 10;
    if (C >= u'A' && C <= u'F') return C - u'A' + 10;
    return -1;
}

// upper_bound finds the first range whose First is above C, so the range just before it is the
// only one that can hold C. With ranges {10..20} and {30..40}, C = 35 lands past the second range,
// steps back to it and 35 <= 40 holds; C = 25 steps back to {10..20} and fails because 25 > 20.
bool ABC_IsLetterChar(char16_t C) {
    auto It = std::upper_bound(std::begin(LetterRanges), std::end(LetterRanges), C,
                               [](char16_t V, const TCodeRange& R) { return V < R.First; });
    if (It == std::begin(LetterRanges)) return false;
    --It;
    return C >= It->First && C <= It->Last;
}

// Digits are not word characters. Non-ASCII code units up to 0x2FFF are word characters and
// everything above is "wide", so the two classes split the non-ASCII range at 0x2FFF with no
// overlap. Surrogates fall on the wide side.
bool ABC_IsWordChar(char16_t C) {
    return C == u'\'' || (C >= u'A' && C <= u'Z') || C == u'_' || (C >= u'a' && C <= u'z') ||
           (C >= 0x80 && C <= 0x2FFF);
}

bool ABC_IsWideChar(char16_t C) {
    return C > 0x2FFF;
}

bool ABC_IsOpeningPunctuation(char16_t C) {
    return InList(C, {u'(', 0x201C, 0x300A, 0x3010, 0xFF08});
}

bool ABC_IsClosingPunctuationWithoutBrackets(char16_t C) {
    return InList(C, {u'!', u',', u'.', u':', u';', u'?', 0x201D, 0x2026, 0x3001, 0x3002, 0xFF01,
                      0xFF0C, 0xFF1A, 0xFF1B, 0xFF1F});
}

// The closing set is the bracket-free set plus ')' and three non-ASCII closing brackets.
bool ABC_IsClosingPunctuation(char16_t C) {
    return ABC_IsClosingPunctuationWithoutBrackets(C) || InList(C, {u')', 0x300B, 0x3011, 0xFF09});
}

// ---- Characters and ranges ---------------------------------------------------------------

bool ABC_IsCR(TText AText, int32_t AIndex) {
    return ABC_CharAt(AText, AIndex) == u'\r';
}
bool ABC_IsLF(TText AText, int32_t AIndex) {
    return ABC_CharAt(AText, AIndex) == u'\n';
}
bool ABC_IsCRLF(TText AText, int32_t AIndex) {
    return ABC_IsCR(AText, AIndex) && ABC_IsLF(AText, AIndex + 1);
}
bool ABC_IsWhiteAt(TText AText, int32_t AIndex) {
    // Bounds are checked here, so an index outside the text gives false instead of a read past the
    // end.
    return AIndex >= 0 && static_cast<size_t>(AIndex) < AText.size() &&
           ABC_IsWhiteChar(AText[AIndex]);
}
bool ABC_IsLeftBraceAt(TText AText, int32_t AIndex) {
    return ABC_CharAt(AText, AIndex) == u'{';
}

namespace {
// Scans the inclusive range from the left or the right and returns the first index whose whiteness
// equals bWhite, or -1 when no index matches or the range is unusable.
int32_t FindWhiteness(TText AText, TKoRange ARange, bool bFromRight, bool bWhite) {
    if (!ABC_RangeIsUsable(AText, ARange)) return -1;
    const int32_t First = ARange.StartIndex, Last = ARange.EndIndex();
    if (bFromRight) {
        for (int32_t I = Last; I >= First; --I)
            if (ABC_IsWhiteChar(AText[I]) == bWhite) return I;
    } else {
        for (int32_t I = First; I <= Last; ++I)
            if (ABC_IsWhiteChar(AText[I]) == bWhite) return I;
    }
    return -1;
}
}  // namespace

int32_t ABC_FindFirstWhite(TText AText, TKoRange ARange, bool bFromRight) {
    return FindWhiteness(AText, ARange, bFromRight, true);
}

int32_t ABC_FindFirstNonWhite(TText AText, TKoRange ARange, bool bFromRight) {
    return FindWhiteness(AText, ARange, bFromRight, false);
}

// For "  ab " with range (0,5), First is 2 and Last is 3, giving [2..3]. A range that is entirely
// white gives the invalid range.
TKoRange ABC_TrimRange(TText AText, TKoRange ARange) {
    const int32_t First = ABC_FindFirstNonWhite(AText, ARange, false);
    if (First < 0) return TKoRange::Invalid();
    const int32_t Last = ABC_FindFirstNonWhite(AText, ARange, true);
    return TKoRange::FromStartEnd(First, Last);
}

bool ABC_RangeIsWhite(TText AText, TKoRange ARange) {
    // An unusable range also counts as white, because the search returns -1 for it.
    return ABC_FindFirstNonWhite(AText, ARange, false) < 0;
}

std::u16string ABC_GetRangeText(TText AText, TKoRange ARange) {
    if (!ABC_RangeIsUsable(AText, ARange)) return {};
    return std::u16string(AText.substr(ARange.StartIndex, ARange.Length));
}

// For "  ab cd" over 0..6, First is 2 and the first white character from there is at 4, giving
// [2..3]. When no white follows, the word runs to the range end.
TKoRange ABC_FirstWordRange(TText AText, TKoRange ARange) {
    const int32_t First = ABC_FindFirstNonWhite(AText, ARange, false);
    if (First < 0) return TKoRange::Invalid();
    const int32_t White = ABC_FindFirstWhite(AText, ABC_RangeFrom(ARange, First), false);
    return TKoRange::FromStartEnd(First, White < 0 ? ARange.EndIndex() : White - 1);
}

// Keeps the end of ARange and moves its start to APos. A position outside the range gives the
// invalid range.
TKoRange ABC_RangeFrom(TKoRange ARange, int32_t APos) {
    if (!ARange.IsValid() || APos < ARange.StartIndex || APos > ARange.EndIndex())
        return TKoRange::Invalid();
    return TKoRange::FromStartEnd(APos, ARange.EndIndex());
}

// ---- Matching -----------------------------------------------------------------------------

char16_t ABC_AsciiLower(char16_t C) {
    // Only ASCII A-Z is folded. Every other character must match exactly, even in the "ignore
    // case" comparisons.
    return (C >= u'A' && C <= u'Z') ? C + 32 : C;
}

bool ABC_SameTextIgnoreCase(TText A, TText B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (ABC_AsciiLower(A[I]) != ABC_AsciiLower(B[I])) return false;
    return true;
}

namespace {
// No bounds check is made here. ABC_StartsWith checks S against the range length first, and
// ABC_FindMatchingClose checks that P + size - 1 stays within Last.
bool MatchAt(TText AText, int32_t APos, TText S, bool bIgnoreCase) {
    for (size_t I = 0; I < S.size(); ++I) {
        const char16_t A = AText[APos + I], B = S[I];
        if (bIgnoreCase ? ABC_AsciiLower(A) != ABC_AsciiLower(B) : A != B) return false;
    }
    return true;
}
}  // namespace

// With bWordEnd, the character after S must be white or lie past the range end. S = "Title" passes
// on "Title x" and on "Title", and fails on "Titles".
bool ABC_StartsWith(TText AText, TKoRange ARange, TText S, bool bWordEnd, bool bIgnoreCase) {
    if (!ABC_RangeIsUsable(AText, ARange) || S.empty()) return false;
    if (static_cast<int64_t>(S.size()) > ARange.Length) return false;
    if (!MatchAt(AText, ARange.StartIndex, S, bIgnoreCase)) return false;
    if (bWordEnd) {
        const int32_t After = ARange.StartIndex + static_cast<int32_t>(S.size());
        if (After <= ARange.EndIndex() && !ABC_IsWhiteChar(AText[After])) return false;
    }
    return true;
}

// The longest matching string wins. Only strings longer than the best so far are tried, so of two
// equal-length matches the earlier one is kept. On "SubTitle2 x" with {"Sub", "SubTitle"} and no
// word end, index 1 wins and AEndPos is start + 7; with bWordEnd, "SubTitle" fails because '2'
// follows it, and "Sub" fails too.
bool ABC_StartsWithOneOf(TText AText, TKoRange ARange, const std::vector<TText>& AList,
                         bool bWordEnd, bool bIgnoreCase, int& AIndex, int32_t& AEndPos) {
    AIndex = -1;
    AEndPos = -1;
    size_t BestLen = 0;
    for (size_t I = 0; I < AList.size(); ++I) {
        if (AList[I].size() > BestLen &&
            ABC_StartsWith(AText, ARange, AList[I], bWordEnd, bIgnoreCase)) {
            AIndex = static_cast<int>(I);
            BestLen = AList[I].size();
        }
    }
    if (AIndex < 0) return false;
    AEndPos = ARange.StartIndex + static_cast<int32_t>(BestLen) - 1;
    return true;
}

// Searches a substring view of the range and converts the hit back to an absolute text position.
int32_t ABC_Find(TText AText, TKoRange ARange, TText S) {
    if (!ABC_RangeIsUsable(AText, ARange) || S.empty()) return -1;
    if (static_cast<int64_t>(S.size()) > ARange.Length) return -1;
    const auto Hay = AText.substr(ARange.StartIndex, ARange.Length);
    const size_t Pos = Hay.find(S);
    return Pos == TText::npos ? -1 : ARange.StartIndex + static_cast<int32_t>(Pos);
}

namespace {
// The smallest position any string of the list is found at; the earlier string wins ties.
template <typename TFind>
int32_t FindEarliest(const std::vector<TText>& AList, int& AIndex, TFind AFind) {
    AIndex = -1;
    int32_t Best = -1;
    for (size_t I = 0; I < AList.size(); ++I) {
        const int32_t P = AFind(AList[I]);
        if (P >= 0 && (Best < 0 || P < Best)) {
            Best = P;
            AIndex = static_cast<int>(I);
        }
    }
    return Best;
}
}  // namespace

int32_t ABC_FindEarliestOf(TText AText, TKoRange ARange, const std::vector<TText>& AList,
                           int& AIndex) {
    return FindEarliest(AList, AIndex, [&](TText S) { return ABC_Find(AText, ARange, S); });
}

// Returns the first position in the range that holds any character of AChars; AIndex is that
// character's index in AChars.
int32_t ABC_FindEarliestCharOf(TText AText, TKoRange ARange, TText AChars, int& AIndex) {
    AIndex = -1;
    if (!ABC_RangeIsUsable(AText, ARange) || AChars.empty()) return -1;
    for (int32_t P = ARange.StartIndex; P <= ARange.EndIndex(); ++P) {
        const size_t I = AChars.find(AText[P]);
        if (I != TText::npos) {
            AIndex = static_cast<int>(I);
            return P;
        }
    }
    return -1;
}

// ARange must begin with AOpen. The result is the position of the AClose that balances it,
// counting nested opens, or -1 when the range ends first.
int32_t ABC_FindMatchingClose(TText AText, TKoRange ARange, TText AOpen, TText AClose) {
    if (AOpen.empty() || AClose.empty() || !ABC_StartsWith(AText, ARange, AOpen)) return -1;
    if (AOpen.size() == 1 && AClose.size() == 1 && AOpen[0] != AClose[0]) {
        // Single-character brackets, the case of every brace group of the voice.
        const char16_t O = AOpen[0], C = AClose[0];
        // For "{a{b}c}" from 0, depth goes to 2 at 2, back to 1 at 4, and reaches 0 at 6, which is
        // returned.
        int Depth = 1;
        const int32_t Last = ARange.EndIndex();
        for (int32_t P = ARange.StartIndex + 1; P <= Last; ++P) {
            if (AText[P] == O)
                ++Depth;
            else if (AText[P] == C && --Depth == 0)
                return P;
        }
        return -1;
    }
    // When open and close are the same string, nesting cannot be told apart, so the first close
    // after the opening ends the group.
    const bool bSame = AOpen == AClose;
    int Depth = 1;
    int32_t P = ARange.StartIndex + static_cast<int32_t>(AOpen.size());
    const int32_t Last = ARange.EndIndex();
    while (P <= Last) {
        // The nearest occurrence of open or close is taken each time.
        if (!bSame && P + static_cast<int32_t>(AOpen.size()) - 1 <= Last &&
            MatchAt(AText, P, AOpen, false)) {
            ++Depth;
            P += static_cast<int32_t>(AOpen.size());
            continue;
        }
        if (P + static_cast<int32_t>(AClose.size()) - 1 <= Last &&
            MatchAt(AText, P, AClose, false)) {
            if (--Depth == 0) return P;
            P += static_cast<int32_t>(AClose.size());
            continue;
        }
        ++P;
    }
    return -1;
}

bool ABC_RangeBetween(TText AText, TKoRange ARange, TText AOpen, TText AClose,
                      TKoRange& AInnerRange, int32_t& AEndPos) {
    AInnerRange = TKoRange::Invalid();
    // When the match fails, AEndPos is left at the range end.
    AEndPos = ARange.IsValid() ? ARange.EndIndex() : -1;
    const int32_t Close = ABC_FindMatchingClose(AText, ARange, AOpen, AClose);
    if (Close < 0) return false;
    // For "[BI]" at 0, the close is at 3, so the inner range is (1,2) and AEndPos is 3.
    const int32_t InnerStart = ARange.StartIndex + static_cast<int32_t>(AOpen.size());
    AInnerRange = TKoRange(InnerStart, Close - InnerStart);
    AEndPos = Close + static_cast<int32_t>(AClose.size()) - 1;
    return true;
}

// The opening character at the start must be closed exactly at the range end. "{a}{b}" is not
// wrapped because its first brace closes at 2.
bool ABC_IsWrappedBy(TText AText, TKoRange ARange, char16_t AOpenChar, char16_t ACloseChar) {
    if (!ABC_RangeIsUsable(AText, ARange) || ARange.Length < 2) return false;
    const char16_t Open[1] = {AOpenChar}, Close[1] = {ACloseChar};
    return ABC_FindMatchingClose(AText, ARange, TText(Open, 1), TText(Close, 1)) ==
           ARange.EndIndex();
}

bool ABC_IsWrappedByBraces(TText AText, TKoRange ARange) {
    return ABC_IsWrappedBy(AText, ARange, u'{', u'}');
}

// Removes one layer only: "{{x}}" becomes "{x}".
TKoRange ABC_StripBraces(TText AText, TKoRange ARange) {
    if (!ABC_IsWrappedByBraces(AText, ARange)) return ARange;
    return TKoRange(ARange.StartIndex + 1, ARange.Length - 2);
}

std::u16string ABC_StripBracesOfString(TText S) {
    const TKoRange R = ABC_StripBraces(S, TKoRange(0, static_cast<int32_t>(S.size())));
    return std::u16string(S.substr(R.StartIndex, R.Length));
}

std::u16string ABC_GetRangeTextWithoutBraces(TText AText, TKoRange ARange) {
    return ABC_GetRangeText(AText, ABC_StripBraces(AText, ARange));
}

bool ABC_RangeEquals(TText AText, TKoRange ARange, TText S, bool bIgnoreCase) {
    // An unusable range equals only an empty S, and only when the range itself is empty.
    if (!ABC_RangeIsUsable(AText, ARange)) return S.empty() && ARange.IsEmpty();
    if (static_cast<size_t>(ARange.Length) != S.size()) return false;
    return MatchAt(AText, ARange.StartIndex, S, bIgnoreCase);
}

// ---- Splitting ----------------------------------------------------------------------------

namespace {
// Position of the "}" matching the "{" at APos, or the range end when unmatched.
int32_t SkipBraceGroup(TText AText, int32_t APos, int32_t ALast) {
    const int32_t Close =
        ABC_FindMatchingClose(AText, TKoRange::FromStartEnd(APos, ALast), u"{", u"}");
    return Close < 0 ? ALast : Close;
}
}  // namespace

// Splits at ASep, and with bBraceGroups ignores separators inside brace groups, so "a,{b,c},d"
// gives "a", "{b,c}" and "d". A trailing separator adds no piece, so "a,b," gives two. A separator
// at the start or two in a row give an empty piece, which becomes the invalid range when bTrim is
// set.
TKoRangeArray ABC_SplitBySeparator(TText AText, TKoRange ARange, char16_t ASep, bool bBraceGroups,
                                   bool bTrim) {
    TKoRangeArray Result;
    if (!ABC_RangeIsUsable(AText, ARange)) return Result;
    const int32_t Last = ARange.EndIndex();
    int32_t PieceStart = ARange.StartIndex;
    auto Emit = [&](int32_t AEnd) {
        TKoRange Piece = TKoRange::FromStartEnd(PieceStart, AEnd);
        if (bTrim) Piece = ABC_TrimRange(AText, Piece);
        Result.push_back(Piece);
    };
    int32_t P = ARange.StartIndex;
    while (P <= Last) {
        const char16_t C = AText[P];
        if (bBraceGroups && C == u'{') {
            // An unmatched '{' jumps to the range end, so the rest of the range stays in the
            // current piece.
            P = SkipBraceGroup(AText, P, Last) + 1;
            continue;
        }
        if (C == ASep) {
            Emit(P - 1);
            PieceStart = P + 1;
        }
        ++P;
    }
    if (PieceStart <= Last) Emit(Last);
    return Result;
}

TKoRangeArray ABC_SplitByWhite(TText AText, TKoRange ARange, bool bBraceGroups) {
    TKoRangeArray Result;
    if (!ABC_RangeIsUsable(AText, ARange)) return Result;
    // With brace groups only space and tab separate tokens, so "a {b c} d" gives "a", "{b c}" and
    // "d". Without them, every white character separates.
    auto IsSeparator = [&](char16_t C) {
        return bBraceGroups ? (C == u' ' || C == u'\t') : ABC_IsWhiteChar(C);
    };
    const int32_t Last = ARange.EndIndex();
    int32_t P = ARange.StartIndex;
    while (P <= Last) {
        while (P <= Last && IsSeparator(AText[P])) ++P;
        if (P > Last) break;
        const int32_t Start = P;
        while (P <= Last && !IsSeparator(AText[P])) {
            // SkipBraceGroup returns the closing brace, and the ++P that follows steps past it.
            if (bBraceGroups && AText[P] == u'{') P = SkipBraceGroup(AText, P, Last);
            ++P;
        }
        Result.push_back(TKoRange::FromStartEnd(Start, P - 1));
    }
    return Result;
}

// The name is the trimmed text before the first ANameValueChar, found without regard to braces,
// and it must not be empty. The values are the trimmed pieces after it. For "Size = 10, 12" with
// ',' and '=', the name is "Size", the values are "10" and "12", and AEndPos is at the final '2'.
bool ABC_SplitNameValues(TText AText, TKoRange ARange, char16_t ASep, char16_t ANameValueChar,
                         bool bBraceGroups, bool bNeedValue, TKoRange& ANameRange,
                         TKoRangeArray& AValueRanges, int32_t& AEndPos) {
    ANameRange = TKoRange::Invalid();
    AValueRanges.clear();
    AEndPos = -1;
    const char16_t NV[1] = {ANameValueChar};
    const int32_t EqPos = ABC_Find(AText, ARange, TText(NV, 1));
    if (EqPos < 0) return false;
    const TKoRange Name =
        ABC_TrimRange(AText, TKoRange::FromStartEnd(ARange.StartIndex, EqPos - 1));
    if (!Name.IsNonEmpty()) return false;
    TKoRangeArray Values;
    // When the name/value character ends the range, there are no values and AEndPos stays on that
    // character.
    if (EqPos < ARange.EndIndex())
        Values = ABC_SplitBySeparator(AText, TKoRange::FromStartEnd(EqPos + 1, ARange.EndIndex()),
                                      ASep, bBraceGroups, true);
    int32_t End = EqPos;
    bool bAnyValue = false;
    for (const auto& V : Values)
        if (V.IsNonEmpty()) {
            End = V.EndIndex();
            bAnyValue = true;
        }
    if (bNeedValue && !bAnyValue) return false;
    ANameRange = Name;
    AValueRanges = std::move(Values);
    AEndPos = End;
    return true;
}

// ---- Numbers ------------------------------------------------------------------------------

bool ABC_ParseInt(TText AText, TKoRange ARange, int32_t& AValue, int32_t& AEndPos) {
    // Reads an optional '-' and then digits, stopping at the first non-digit without failing.
    // "-12x" gives -12 with AEndPos at '2'; "-", "-x" and "+1" fail.
    AValue = 0;
    AEndPos = -1;
    if (!ABC_RangeIsUsable(AText, ARange)) return false;
    int32_t P = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    const bool bNegative = AText[P] == u'-';
    if (bNegative) ++P;
    if (P > Last || !ABC_IsDigitChar(AText[P])) return false;
    uint32_t Value = 0;  // wraps on overflow, as 32-bit arithmetic does
    while (P <= Last && ABC_IsDigitChar(AText[P])) {
        Value = Value * 10u + static_cast<uint32_t>(AText[P] - u'0');
        ++P;
    }
    // The negation is done in unsigned arithmetic, so "-2147483648" comes out as the lowest int32
    // value without signed overflow.
    if (bNegative) Value = 0u - Value;
    AValue = static_cast<int32_t>(Value);
    AEndPos = P - 1;
    return true;
}

// The integer part comes from ABC_ParseInt, followed by an optional '.' and digits. The sign is
// read from the text, so "-0.5" stays negative even though the integer part is 0. "3." ends at the
// dot; "3.x" also ends there and so fails when bWholeRange is set.
bool ABC_ParseFloat(TText AText, TKoRange ARange, bool bWholeRange, float& AValue,
                    int32_t& AEndPos) {
    AValue = 0;
    AEndPos = -1;
    int32_t IntPart = 0, IntEnd = -1;
    if (!ABC_ParseInt(AText, ARange, IntPart, IntEnd)) return false;
    const bool bNegative = AText[ARange.StartIndex] == u'-';
    // The magnitude is built first and the sign is applied once at the end.
    double Value = std::fabs(static_cast<double>(IntPart));
    int32_t End = IntEnd;
    if (IntEnd < ARange.EndIndex() && AText[IntEnd + 1] == u'.') {
        End = IntEnd + 1;
        if (End < ARange.EndIndex()) {
            const TKoRange FracRange = TKoRange::FromStartEnd(End + 1, ARange.EndIndex());
            // A minus sign right after the dot rejects the whole number instead of ending it at
            // the dot.
            if (AText[End + 1] == u'-') return false;
            int32_t Frac = 0, FracEnd = -1;
            if (ABC_ParseInt(AText, FracRange, Frac, FracEnd)) {
                // The digit count comes from positions, so leading zeros count: in "3.05", Frac is
                // 5 over 2 digits, which adds 0.05.
                const int Digits = FracEnd - End;
                Value += static_cast<double>(static_cast<uint32_t>(Frac)) / std::pow(10.0, Digits);
                End = FracEnd;
            }
        }
    }
    if (bWholeRange && End != ARange.EndIndex()) return false;
    AValue = static_cast<float>(bNegative ? -Value : Value);
    AEndPos = End;
    return true;
}

// Decimals are clamped to 0..9.
std::u16string ABC_FormatFloat(double AValue, int ADecimals) {
    char Buf[64];
    // snprintf honours LC_NUMERIC; the notation always uses ".", so fix it up.
    std::snprintf(Buf, sizeof Buf, "%.*f", std::clamp(ADecimals, 0, 9), AValue);
    std::u16string Result;
    for (const char* P = Buf; *P; ++P) Result += (*P == ',') ? u'.' : static_cast<char16_t>(*P);
    // With 2 decimals, -0.004 prints "-0.00"; it has no digit from 1 to 9, so the sign is dropped
    // and the result is "0.00". "-0.50" keeps its sign.
    if (Result == u"-0" || Result.starts_with(u"-0.")) {
        // A value that rounds to zero is written without a sign.
        bool bAllZero = true;
        for (char16_t C : Result)
            if (C >= u'1' && C <= u'9') bAllZero = false;
        if (bAllZero) Result.erase(0, 1);
    }
    return Result;
}

// std::to_string output is plain ASCII, so widening each byte gives the UTF-16 text.
std::u16string ABC_FormatInt(int64_t AValue) {
    const std::string S = std::to_string(AValue);
    return std::u16string(S.begin(), S.end());
}

std::u16string ABC_FormatPoint(double AX, double AY) {
    // Each coordinate is written with two decimals: (1.5, -2) gives "(1.50,-2.00)".
    return u"(" + ABC_FormatFloat(AX, 2) + u"," + ABC_FormatFloat(AY, 2) + u")";
}

// ---- Booleans, flags, colours, usages -----------------------------------------------------

bool ABC_ParseBool(TText AText, TKoRange ARange, bool bWordEnd, bool& AValue, int32_t& AEndPos) {
    AValue = false;
    AEndPos = -1;
    // The words are matched ignoring case and the longest wins, so "TRUE" reads as true. Indexes 0
    // and 2 ("true" and "1") mean true. Without bWordEnd, "10" reads as "1".
    static const std::vector<TText> Words = {u"true", u"false", u"1", u"0"};
    int Index = -1;
    if (!ABC_StartsWithOneOf(AText, ARange, Words, bWordEnd, true, Index, AEndPos)) return false;
    AValue = Index == 0 || Index == 2;
    return true;
}

std::u16string ABC_BoolToText(bool AValue) {
    // Written capitalised; it reads back because ABC_ParseBool ignores case.
    return AValue ? u"True" : u"False";
}

namespace {
// Reads "[" letters "]" where each letter names one flag of ALetters (upper case, bit order).
bool ParseLetterSet(TText AText, TKoRange ARange, TText ALetters, uint8_t& ASet, int32_t& AEndPos) {
    ASet = 0;
    AEndPos = -1;
    TKoRange Inner;
    int32_t End = -1;
    if (!ABC_RangeBetween(AText, ARange, u"[", u"]", Inner, End)) return false;
    uint8_t Set = 0;
    // Each inner character is folded to upper case and must appear in ALetters; its index there is
    // the bit it sets. With "BIUS", "[bi]" gives bits 0 and 1, which is 3. "[]" succeeds with an
    // empty set, and a repeated letter has no further effect.
    for (int32_t P = Inner.StartIndex; P < Inner.StartIndex + Inner.Length; ++P) {
        const char16_t C = AText[P];
        const char16_t Upper = (C >= u'a' && C <= u'z') ? C - 32 : C;
        const size_t I = ALetters.find(Upper);
        if (I == TText::npos) return false;
        Set |= static_cast<uint8_t>(1u << I);
    }
    ASet = Set;
    AEndPos = End;
    return true;
}

// Letters are written in ALetters order, whatever order they were read in: bits 0 and 2 with
// "BIUS" give "[BU]".
std::u16string LetterSetToText(uint8_t ASet, TText ALetters) {
    std::u16string S = u"[";
    for (size_t I = 0; I < ALetters.size(); ++I)
        if (ASet & (1u << I)) S += ALetters[I];
    return S + u"]";
}
}  // namespace

bool ABC_ParseFontStyle(TText AText, TKoRange ARange, TNuo4FontStyles& AStyles, int32_t& AEndPos) {
    return ParseLetterSet(AText, ARange, u"BIUS", AStyles, AEndPos);
}

std::u16string ABC_FontStyleToText(TNuo4FontStyles AStyles) {
    return LetterSetToText(AStyles, u"BIUS");
}

bool ABC_ParseOcupy(TText AText, TKoRange ARange, TNuo4AttachmentsOcupyTypes& ASides,
                    int32_t& AEndPos) {
    // The same letter-set reader with the side letters: "[ud]" sets bits 0 and 1.
    return ParseLetterSet(AText, ARange, u"UDLR", ASides, AEndPos);
}

std::u16string ABC_OcupyToText(TNuo4AttachmentsOcupyTypes ASides) {
    return LetterSetToText(ASides, u"UDLR");
}

// The range must be exactly "$" plus eight hex digits, read most significant nibble first, so
// "$000000ff" gives 0xFF. Trailing text makes the length wrong and fails the read, leaving the
// default colour.
bool ABC_ParseColor(TText AText, TKoRange ARange, TNuo4Color& AColor, int32_t& AEndPos) {
    AColor = Nuo4DefaultColor;
    AEndPos = -1;
    if (!ABC_RangeIsUsable(AText, ARange) || ARange.Length != 9 || AText[ARange.StartIndex] != u'$')
        return false;
    uint32_t Value = 0;
    for (int32_t P = ARange.StartIndex + 1; P <= ARange.EndIndex(); ++P) {
        const int D = ABC_HexDigitValue(AText[P]);
        if (D < 0) return false;
        Value = (Value << 4) | static_cast<uint32_t>(D);
    }
    AColor = Value;
    AEndPos = ARange.EndIndex();
    return true;
}

std::u16string ABC_ColorToText(TNuo4Color AColor) {
    char Buf[16];
    // "%.8x" zero-pads to eight lowercase hex digits; the 9 characters copied are the "$" and
    // those digits.
    std::snprintf(Buf, sizeof Buf, "$%.8x", AColor);
    return std::u16string(Buf, Buf + 9);
}

namespace {
// ABC_ParseFontUsage turns a list index straight into a TNuo4FontUsage, and ABC_FontUsageName
// indexes the list by usage, so the order here is the order of the usage values.
constexpr const char16_t* FontUsageNames[Nuo4FontUsageCount] = {u"Core",
                                                                u"Default",
                                                                u"Intro",
                                                                u"Title",
                                                                u"SubTitle",
                                                                u"SubTitle2",
                                                                u"WordsByAndMusicBy",
                                                                u"KeyAndMeters",
                                                                u"Expression",
                                                                u"Lyric",
                                                                u"LyricPrefix",
                                                                u"LyricVerseIndex",
                                                                u"DrumPitch",
                                                                u"AuxInfo",
                                                                u"Text",
                                                                u"FangZi",
                                                                u"AttachText1",
                                                                u"AttachText2",
                                                                u"AttachText3",
                                                                u"AttachText4",
                                                                u"PartName",
                                                                u"Memo1",
                                                                u"Memo2",
                                                                u"Memo3",
                                                                u"Memo4"};
constexpr const char16_t* ContinueStyleNames[3] = {u"Full", u"Left", u"Right"};
}  // namespace

const char16_t* ABC_FontUsageName(TNuo4FontUsage AUsage) {
    // A usage outside the table gives an empty name.
    return AUsage < Nuo4FontUsageCount ? FontUsageNames[AUsage] : u"";
}

bool ABC_ParseFontUsage(TText AText, TKoRange ARange, TNuo4FontUsage& AUsage, int32_t& AEndPos) {
    static const std::vector<TText> Names(std::begin(FontUsageNames), std::end(FontUsageNames));
    int Index = -1;
    AUsage = fuDefault;
    // With word end, ignored case and longest match, "title x" gives the usage at index 3 with
    // AEndPos at start + 4, and "SubTitle2" is not read as "SubTitle". When nothing matches,
    // AUsage stays fuDefault.
    if (!ABC_StartsWithOneOf(AText, ARange, Names, true, true, Index, AEndPos)) return false;
    AUsage = static_cast<TNuo4FontUsage>(Index);
    return true;
}

const char16_t* ABC_LineSymbolContinueStyleName(TNuo4LineSymbolContinueStyle AStyle) {
    return AStyle <= lscsRight ? ContinueStyleNames[AStyle] : u"";
}

bool ABC_ParseLineSymbolContinueStyle(TText AText, TKoRange ARange,
                                      TNuo4LineSymbolContinueStyle& AStyle, int32_t& AEndPos) {
    static const std::vector<TText> Names(std::begin(ContinueStyleNames),
                                          std::end(ContinueStyleNames));
    AStyle = lscsFull;
    AEndPos = -1;
    int Index = -1;
    // Unlike the other readers, this one finds the name anywhere in the range, case-sensitively
    // and without a word end, and the earliest position wins. On "x Left", the result is the style
    // at index 1 with AEndPos on the 't'.
    const int32_t P = ABC_FindEarliestOf(AText, ARange, Names, Index);
    if (P < 0) return false;
    AStyle = static_cast<TNuo4LineSymbolContinueStyle>(Index);
    AEndPos = P + static_cast<int32_t>(Names[Index].size()) - 1;
    return true;
}

// ---- Escapes ------------------------------------------------------------------------------

bool ABC_ReadCharOrEscape(TText AText, TKoRange ARange, char16_t& AChar, int32_t& AEndPos,
                          bool& bEscaped) {
    AChar = 0;
    AEndPos = -1;
    bEscaped = false;
    if (!ABC_RangeIsUsable(AText, ARange)) return false;
    const int32_t P = ARange.StartIndex, Last = ARange.EndIndex();
    AChar = AText[P];
    AEndPos = P;
    if (AChar != u'\\' || P == Last) return true;
    const char16_t N = AText[P + 1];
    auto Take = [&](char16_t C, int32_t AEnd) {
        AChar = C;
        AEndPos = AEnd;
        bEscaped = true;
        return true;
    };
    switch (N) {
        case u',':
            return Take(u',', P + 1);
        case u'n':
        case u'N':
            return Take(u'\n', P + 1);
        case u'r':
        case u'R':
            return Take(u'\r', P + 1);
        case u's':
        case u'S':
            return Take(u' ', P + 1);
        case u't':
        case u'T':
            return Take(u'\t', P + 1);
        case u'x':
        case u'X':
            // Four hex digits must fit before the range end: "\x0041" gives U+0041 with AEndPos at
            // P + 5.
            if (P + 5 <= Last) {
                uint32_t V = 0;
                bool bOk = true;
                for (int32_t I = P + 2; I <= P + 5 && bOk; ++I) {
                    const int D = ABC_HexDigitValue(AText[I]);
                    bOk = D >= 0;
                    // A bad digit stops the loop, and the value collected so far is thrown away.
                    V = (V << 4) | static_cast<uint32_t>(D < 0 ? 0 : D);
                }
                if (bOk) return Take(static_cast<char16_t>(V), P + 5);
            }
            return true;
        default:
            // The five digits run from P + 1 to P + 5. For example, "\65601" gives 65601 % 65536 =
            // 65. A non-digit among them leaves the backslash plain.
            if (ABC_IsDigitChar(N) && P + 5 <= Last) {
                uint32_t V = 0;
                for (int32_t I = P + 1; I <= P + 5; ++I) {
                    if (!ABC_IsDigitChar(AText[I])) return true;
                    V = V * 10u + static_cast<uint32_t>(AText[I] - u'0');
                }
                return Take(static_cast<char16_t>(V % 65536u), P + 5);
            }
            return true;
    }
}

// Appends one character or escape per step, so "a\sb" becomes "a b". Each step ends at or after
// its start, so the loop always advances.
std::u16string ABC_Unescape(TText AText, TKoRange ARange) {
    std::u16string Result;
    if (!ABC_RangeIsUsable(AText, ARange)) return Result;
    int32_t P = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    Result.reserve(ARange.Length);
    while (P <= Last) {
        char16_t C;
        int32_t End;
        bool bEscaped;
        ABC_ReadCharOrEscape(AText, TKoRange::FromStartEnd(P, Last), C, End, bEscaped);
        Result += C;
        P = End + 1;
    }
    return Result;
}

// The coded forms, "\" with five decimal digits or "\x" with four lowercase hex digits, are the
// ones ABC_ReadCharOrEscape reads back. Printable ASCII from 0x21 to 0x7E and code units 0x3000 to
// 0x9FFF pass through unchanged; tab, LF and CR get letter escapes; space stays plain unless
// bSpaceAsEscape; everything else is coded, so 0xA0 becomes "\x00a0".
std::u16string ABC_EscapeChar(char16_t C, bool bSpaceAsEscape, bool bForceEscape, bool bDecimal) {
    auto Coded = [&]() {
        char Buf[16];
        if (bDecimal)
            std::snprintf(Buf, sizeof Buf, "\\%.5d", static_cast<int>(C));
        else
            std::snprintf(Buf, sizeof Buf, "\\x%.4x", static_cast<unsigned>(C));
        return std::u16string(Buf, Buf + std::char_traits<char>::length(Buf));
    };
    if (bForceEscape) return Coded();
    // A backslash written as itself would read back as the start of an escape ("\n" typed by
    // the user would come back as a line break), so it is always written coded.
    if (C == u'\\') return Coded();
    if ((C >= 0x21 && C <= 0x7E) || (C >= 0x3000 && C <= 0x9FFF)) return std::u16string(1, C);
    switch (C) {
        case u'\t':
            return u"\\t";
        case u'\n':
            return u"\\n";
        case u'\r':
            return u"\\r";
        case u' ':
            return bSpaceAsEscape ? u"\\s" : u" ";
        default:
            return Coded();
    }
}

std::u16string ABC_EscapeText(TText S, bool bSpaceAsEscape, bool bForceEscape, bool bDecimal) {
    std::u16string Result;
    Result.reserve(S.size());
    for (char16_t C : S) Result += ABC_EscapeChar(C, bSpaceAsEscape, bForceEscape, bDecimal);
    return Result;
}

// Counts characters after unescaping, not code units, so "\s\sx" counts 2 and "\x0020y" counts 1.
int32_t ABC_CountLeadingWhite(TText AText, TKoRange ARange) {
    if (!ABC_RangeIsUsable(AText, ARange)) return 0;
    int32_t Count = 0, P = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    while (P <= Last) {
        char16_t C;
        int32_t End;
        bool bEscaped;
        ABC_ReadCharOrEscape(AText, TKoRange::FromStartEnd(P, Last), C, End, bEscaped);
        if (!ABC_IsWhiteChar(C)) break;
        ++Count;
        P = End + 1;
    }
    return Count;
}

int32_t ABC_FindEscaped(TText AText, TKoRange ARange, TText S) {
    // Only a single white character is searched escape-aware, so an escape like "\s" or "\t"
    // matches it and its start is returned. Any other S is a plain substring search.
    if (S.size() != 1 || !ABC_IsWhiteChar(S[0])) return ABC_Find(AText, ARange, S);
    if (!ABC_RangeIsUsable(AText, ARange)) return -1;
    int32_t P = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    while (P <= Last) {
        char16_t C;
        int32_t End;
        bool bEscaped;
        ABC_ReadCharOrEscape(AText, TKoRange::FromStartEnd(P, Last), C, End, bEscaped);
        if (C == S[0]) return P;
        P = End + 1;
    }
    return -1;
}

int32_t ABC_FindEarliestEscaped(TText AText, TKoRange ARange, const std::vector<TText>& AList,
                                int& AIndex) {
    return FindEarliest(AList, AIndex, [&](TText S) { return ABC_FindEscaped(AText, ARange, S); });
}

// Escapes the characters that would change how the text reads back once written into an item:
// comment starts and line breaks always, and by the AGuards bits, unpaired braces, commas and
// white outside brace groups, quotes, all white, or white at either end.
std::u16string ABC_GuardText(TText S, uint8_t AGuards) {
    const size_t N = S.size();
    // Braces that belong to a balanced pair, found once; the others are unmatched. Depth of
    // brace groups per position decides whether a comma or white splits there.
    std::vector<uint8_t> Paired;
    std::vector<int32_t> Open;
    const bool bNeedPairs = (AGuards & (tgCommas | tgBraces | tgWhite)) != 0;
    if (bNeedPairs) {
        Paired.assign(N, 0);
        // Braces are paired with a stack, each '}' taking the latest unpaired '{'. In "}{a}", the
        // first '}' stays unpaired and the other two are paired.
        for (size_t I = 0; I < N; ++I) {
            if (S[I] == u'{') {
                Open.push_back(static_cast<int32_t>(I));
            } else if (S[I] == u'}' && !Open.empty()) {
                Paired[static_cast<size_t>(Open.back())] = 1;
                Paired[I] = 1;
                Open.pop_back();
            }
        }
    }
    auto Coded = [](char16_t C) { return ABC_EscapeChar(C, false, true); };
    std::u16string R;
    R.reserve(N);
    int32_t Depth = 0;
    for (size_t I = 0; I < N; ++I) {
        const char16_t C = S[I];
        const char16_t Next = I + 1 < N ? S[I + 1] : u'\0';
        // Before the first character, tgAfterMark treats the text as if it followed a '{', so a
        // leading "//" is left alone. Otherwise it is treated as following a space, so a leading
        // "//" is escaped, matching the line-comment rule of ABC_Scan_GetCommentRangeArray.
        const char16_t Prev = I > 0 ? S[I - 1] : (AGuards & tgAfterMark) ? u'{' : u' ';
        if (C == u'/' &&
            (Next == u'*' || (Next == u'/' && (Prev == u' ' || Prev == u'\r' || Prev == u'\n')))) {
            R += Coded(C);
        } else if (C == u'\r' || C == u'\n') {
            // Line breaks become "\r" and "\n", so the item stays on one line.
            R += ABC_EscapeChar(C, false);
        } else if (C == u'{' || C == u'}') {
            const bool bPaired = bNeedPairs && Paired[I];
            if (!bPaired && (AGuards & (C == u'{' ? tgOpenBraces : tgCloseBraces)))
                R += Coded(C);
            else
                R += C;
            // Only paired braces change the depth, so an unmatched brace does not shift which
            // commas or white characters count as top level.
            if (bPaired) Depth += C == u'{' ? 1 : -1;
        } else if (C == u',' && (AGuards & tgCommas) && Depth == 0) {
            // "\," is itself an escape for the comma, and still splits: it becomes one code.
            if (I > 0 && S[I - 1] == u'\\') R.pop_back();
            R += Coded(C);
        } else if (C == u'"' && (AGuards & tgQuotes)) {
            R += Coded(C);
        } else if ((((AGuards & tgWhite) && Depth == 0) || (AGuards & tgAllWhite)) &&
                   ABC_IsWhiteChar(C)) {
            // At top level, a space becomes "\s" and a tab "\t"; every other white character is
            // forced into its coded form.
            R += ABC_EscapeChar(C, true, C != u' ' && C != u'\t');
        } else if ((AGuards & tgEndWhite) && (I == 0 || I + 1 == N) && ABC_IsWhiteChar(C)) {
            // At the ends, a space becomes "\s" and anything else, tab included, is coded.
            R += ABC_EscapeChar(C, true, C != u' ');
        } else {
            R += C;
        }
    }
    return R;
}

// CR LF and a lone LF each become "\n"; a lone CR is kept as it is.
std::u16string ABC_LineBreaksToEscapes(TText S) {
    std::u16string Result;
    Result.reserve(S.size());
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n') {
            Result += u"\\n";
            ++I;
        } else if (S[I] == u'\n') {
            Result += u"\\n";
        } else {
            Result += S[I];
        }
    }
    return Result;
}

std::u16string ABC_CutToCapacity(std::u16string S, size_t ACapacity) {
    // Cuts to at most ACapacity UTF-16 code units.
    if (S.size() > ACapacity) S.resize(ACapacity);
    return S;
}

// ---- UTF-8 conversions ---------------------------------------------------------------------

std::u16string ABC_FromUtf8(std::string_view S) {
    std::u16string Out;
    Out.reserve(S.size());
    size_t I = 0;
    while (I < S.size()) {
        const unsigned char B0 = static_cast<unsigned char>(S[I]);
        uint32_t Cp = 0xFFFD;
        size_t Len = 1;
        // Bounds-checked, so a sequence cut off at the end of the input falls to U+FFFD.
        auto Cont = [&](size_t K) {
            return I + K < S.size() && (static_cast<unsigned char>(S[I + K]) & 0xC0) == 0x80;
        };
        if (B0 < 0x80) {
            Cp = B0;
        } else if (B0 >= 0xC2 && B0 < 0xE0 && Cont(1)) {
            Cp = ((B0 & 0x1Fu) << 6) | (S[I + 1] & 0x3Fu);
            Len = 2;
        } else if (B0 >= 0xE0 && B0 < 0xF0 && Cont(1) && Cont(2)) {
            Cp = ((B0 & 0x0Fu) << 12) | ((S[I + 1] & 0x3Fu) << 6) | (S[I + 2] & 0x3Fu);
            Len = 3;
            if (Cp < 0x800 || (Cp >= 0xD800 && Cp <= 0xDFFF)) Cp = 0xFFFD;
        } else if (B0 >= 0xF0 && B0 < 0xF5 && Cont(1) && Cont(2) && Cont(3)) {
            Cp = ((B0 & 0x07u) << 18) | ((S[I + 1] & 0x3Fu) << 12) | ((S[I + 2] & 0x3Fu) << 6) |
                 (S[I + 3] & 0x3Fu);
            Len = 4;
            if (Cp < 0x10000 || Cp > 0x10FFFF) Cp = 0xFFFD;
        }
        // Code points above the BMP become surrogate pairs: U+1F600 less 0x10000 is 0xF600, giving
        // 0xD83D and then 0xDE00.
        if (Cp >= 0x10000) {
            Cp -= 0x10000;
            Out += static_cast<char16_t>(0xD800 + (Cp >> 10));
            Out += static_cast<char16_t>(0xDC00 + (Cp & 0x3FF));
        } else {
            Out += static_cast<char16_t>(Cp);
        }
        I += Len;
    }
    return Out;
}

std::string ABC_ToUtf8(std::u16string_view S) {
    std::string Out;
    Out.reserve(S.size());
    for (size_t I = 0; I < S.size();) {
        char U[4];
        Out.append(U, Utf8EncodeNext(S, I, U));
    }
    return Out;
}

}  // namespace nuo4
