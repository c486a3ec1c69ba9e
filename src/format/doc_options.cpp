/*
 * Holds the option groups of a score: their enumeration names, the paper checks, the advance-width
 * coefficient (by power law or by a lookup table), the arc-shape choice, and the reading and
 * writing of option items in the text form "Name = v1, v2, ...". ReadOptionItem splits such a
 * line, finds the type by its name, and reads each value through ReadOptionValue into an item that
 * starts at defaults. It applies the item to the record returned by Nuo4DocOptions only when every
 * value is accepted and the call is not parse-only. ValueText and ToABCText write the values back
 * in the same order, leaving out the paper and arc values that match defaults. Applying a Digit
 * item also calls the hook set by Nuo4DocOptions_SetMainDigitChangedHook.
 */
#include "format/doc_options.h"
#include "format/paper_bounds.h"

#include <algorithm>
#include <cmath>

namespace nuo4 {

namespace {

// Looks up the name by the enum's numeric value; any value past the table, including a negative
// one that wraps to a huge size_t, gives the empty string.
template <typename T, size_t N>
const char* NameOf(const char* const (&ANames)[N], T AValue) {
    const size_t I = static_cast<size_t>(AValue);
    return I < N ? ANames[I] : "";
}

// ASep goes only between parts, so an empty vector gives an empty string and a single part comes
// back unchanged.
std::u16string Join(const std::vector<std::u16string>& AParts, TText ASep) {
    std::u16string S;
    for (size_t I = 0; I < AParts.size(); ++I) {
        if (I > 0) S += ASep;
        S += AParts[I];
    }
    return S;
}

std::u16string F(double AValue, int ADecimals) {
    return ABC_FormatFloat(AValue, ADecimals);
}

// Set and read through the two functions below; ApplyTo calls it after copying a Digit item in,
// and null means no call.
TNuo4MainDigitChangedHook GMainDigitChangedHook = nullptr;

}  // namespace

// ---- Enumeration names ------------------------------------------------------------------------

const char* EnumName(TNuo4SectionOptionItemType AValue) {
    // Listed in enum order, since NameOf indexes this table with the enum value.
    static const char* const Names[] = {"soitDigit",
                                        "soitPaper",
                                        "soitHorzSpacing_AW",
                                        "soitHorzSpacing_Gap",
                                        "soitVertSpacing",
                                        "soitFitFactor",
                                        "soitArc",
                                        "soitAccomp",
                                        "soitChord",
                                        "soitDrumPitchChar",
                                        "soitLyric"};
    return NameOf(Names, AValue);
}

const char16_t* OptionItemName(TNuo4SectionOptionItemType AValue) {
    // These are the item names in the text, and ReadOptionItem matches against them; the drum item
    // is written as "DrumChar", not after its enum name.
    static const char16_t* const Names[Nuo4SectionOptionItemTypeCount] = {
        u"Digit", u"Paper",  u"HorzSpacing_AW", u"HorzSpacing_Gap", u"VertSpacing", u"FitFactor",
        u"Arc",   u"Accomp", u"Chord",          u"DrumChar",        u"Lyric"};
    // A type past the count has no name, so it is written as empty text and no text names it.
    return AValue < Nuo4SectionOptionItemTypeCount ? Names[AValue] : u"";
}

const char* EnumName(TNuo4CaseForArcConvertToFlat AValue) {
    static const char* const Names[] = {"cfactfNever", "cfactfWrap", "cfactfWrapOrOverMeasure",
                                        "cfactfWrapOrOverLength",
                                        "cfactfWrapOrOverMeasureAndOverLength"};
    return NameOf(Names, AValue);
}

// ---- Paper
// ---------------------------------------------------------------------------------------

bool TrecNuo4DocOptionsParam_Paper::Check() const {
    // True exactly when PaperProblem finds nothing wrong, so both apply the same rules.
    return PaperProblem(*this).empty();
}

// Returns the first problem found, checking sides, then margins, then the room left, or an empty
// string when there is none. Each side must lie above PaperMinMm and at most PaperMaxMm.
std::string PaperProblem(const TrecNuo4DocOptionsParam_Paper& P) {
    // Written as negations so a NaN fails every test.
    const auto Side = [](float V) { return V > PaperMinMm && V <= PaperMaxMm; };
    if (!Side(P.Width) || !Side(P.Height))
        return "the paper's width and height must be above 10 mm and at most 5000 mm";
    if (!(P.MarginLeft >= 0) || !(P.MarginRight >= 0) || !(P.MarginTop >= 0) ||
        !(P.MarginBottom >= 0))
        return "the paper's margins must not be negative";
    // Checked last, after sides and margins have passed, so this message is only about the room
    // the margins leave.
    if (!(P.GetLayoutWidth() > 0) || !(P.GetLayoutHeight() > 0))
        return "the paper's margins leave no room to lay out";
    return {};
}

namespace {
// A default-built paper, the reference for every IsDefault_* test; the comparisons use exact float
// equality.
const TrecNuo4DocOptionsParam_Paper DefaultPaper;
}

bool TrecNuo4DocOptionsParam_Paper::IsDefault_Width() const {
    return Width == DefaultPaper.Width;
}
bool TrecNuo4DocOptionsParam_Paper::IsDefault_Height() const {
    return Height == DefaultPaper.Height;
}
bool TrecNuo4DocOptionsParam_Paper::IsDefault_MarginLeft() const {
    return MarginLeft == DefaultPaper.MarginLeft;
}
bool TrecNuo4DocOptionsParam_Paper::IsDefault_MarginRight() const {
    return MarginRight == DefaultPaper.MarginRight;
}
bool TrecNuo4DocOptionsParam_Paper::IsDefault_MarginTop() const {
    return MarginTop == DefaultPaper.MarginTop;
}
bool TrecNuo4DocOptionsParam_Paper::IsDefault_MarginBottom() const {
    return MarginBottom == DefaultPaper.MarginBottom;
}
// All four margins at their defaults; ValueText then writes only width and height.
bool TrecNuo4DocOptionsParam_Paper::IsDefault_AfterHeight() const {
    return IsDefault_MarginLeft() && IsDefault_MarginRight() && IsDefault_MarginTop() &&
           IsDefault_MarginBottom();
}
bool TrecNuo4DocOptionsParam_Paper::IsDefault_All() const {
    return IsDefault_Width() && IsDefault_Height() && IsDefault_AfterHeight();
}

// ---- Advance width
// ---------------------------------------------------------------------------------

float TrecNuo4DocOptionsParam_HorzSpacing_AWCoef::GetAWCoef(double ADV) const {
    return bUseAWCoefTable ? GetAWCoef_FromTable(ADV) : GetAWCoef_FromParams(ADV);
}

// R is the reference length in beats and B = ADV / R. At or above R the coefficient is RefAWCoef *
// B^PowerFactor; below R it runs linearly from 1 at ADV 0 up to RefAWCoef at ADV = R, so the two
// branches meet there. Example: R 0.5, RefAWCoef 2, PowerFactor 0.5. ADV 2 gives B 4 and 2 * 2 =
// 4; ADV 0.25 gives B 0.5 and (2 - 1) * 0.5 + 1 = 1.5.
float TrecNuo4DocOptionsParam_HorzSpacing_AWCoef::GetAWCoef_FromParams(double ADV) const {
    double R = Duration_Beats(RefDuration);
    // The negated test also replaces zero, negative and NaN lengths, so the division below never
    // divides by zero.
    if (!(R > 0)) R = 0.25;
    const double B = ADV / R;
    if (ADV >= R) {
        // Every symbol asks, twice, and a score has a handful of lengths: the power costs a
        // tenth of a keystroke. The last few answers are kept, per thread, keyed by every input.
        struct TSlot {
            // ADV starts at -1 so a fresh slot never matches, because this branch only runs with
            // ADV >= R > 0.
            double ADV = -1, Ref = 0;
            float Coef = 0, Power = 0;
            float Result = 0;
        };
        static constexpr size_t Slots = 8;
        // Being thread_local, each thread has its own slots and cursor, so lookups need no locking
        // between threads.
        thread_local std::array<TSlot, Slots> Kept;
        thread_local size_t Next = 0;
        // A hit needs all four inputs equal; a NaN input never compares equal, so it is always
        // recomputed.
        for (const TSlot& S : Kept)
            if (S.ADV == ADV && S.Ref == R && S.Coef == RefAWCoef && S.Power == PowerFactor)
                return S.Result;
        const float Result = static_cast<float>(RefAWCoef * std::pow(B, PowerFactor));
        Kept[Next] = TSlot{ADV, R, RefAWCoef, PowerFactor, Result};
        // The cursor wraps after eight stores and overwrites the oldest stored slot, whether or
        // not it was used recently.
        Next = (Next + 1) % Slots;
        return Result;
    }
    return static_cast<float>((RefAWCoef - 1.0) * B + 1.0);
}

// Piecewise linear through the point (0 beats, coefficient 1) and the table points. Below the
// first table beat it interpolates from that origin point; past the last beat it extends the last
// segment. It needs at least two table points with distinct, rising beats.
float TrecNuo4DocOptionsParam_HorzSpacing_AWCoef::GetAWCoef_FromTable(double ADV) const {
    const auto& X = TableBeats;
    const auto& Y = AWCoefTable;
    auto Lerp = [](double X0, double Y0, double X1, double Y1, double AX) {
        return Y0 + (Y1 - Y0) * (AX - X0) / (X1 - X0);
    };
    if (ADV <= X[0]) return static_cast<float>(Lerp(0, 1, X[0], Y[0], ADV));
    const int Last = TableSize - 1;
    if (ADV >= X[Last])
        return static_cast<float>(Lerp(X[Last - 1], Y[Last - 1], X[Last], Y[Last], ADV));
    int I = 1;
    while (I < Last && ADV > X[I]) ++I;
    return static_cast<float>(Lerp(X[I - 1], Y[I - 1], X[I], Y[I], ADV));
}

void TrecNuo4DocOptionsParam_HorzSpacing_AWCoef::AutoUpdateAWCoefTable() {
    // Samples the power law at each table beat, so table mode then matches params mode at those
    // beats and interpolates between them.
    for (int I = 0; I < TableSize; ++I) AWCoefTable[I] = GetAWCoef_FromParams(TableBeats[I]);
}

// Every entry must be at least 1 (the negated test also fails on NaN) and none may fall below the
// one before; equal neighbours pass.
bool TrecNuo4DocOptionsParam_HorzSpacing_AWCoef::CheckAWCoefTable() const {
    for (int I = 0; I < TableSize; ++I) {
        if (!(AWCoefTable[I] >= 1)) return false;
        if (I > 0 && AWCoefTable[I] < AWCoefTable[I - 1]) return false;
    }
    return true;
}

// ---- Arc
// -------------------------------------------------------------------------------------------

TNuo4SymbolArcShape TrecNuo4DocOptionsParam_Arc::GetArcShape(bool bWrap, bool bOverMeasure,
                                                             float AArcLength_Full) const {
    // Only the two ellipse shapes can turn flat; any other shape is returned as it is.
    if (DefaultShape != assEllipseFill && DefaultShape != assEllipseStroke) return DefaultShape;
    // Only strictly longer arcs count as over length.
    const bool bOverLength = AArcLength_Full > MaxLengthForConvertToFlat;
    bool bFlat = false;
    switch (CaseForConvertToFlat) {
        case cfactfNever:
            break;
        case cfactfWrap:
            bFlat = bWrap;
            break;
        case cfactfWrapOrOverMeasure:
            bFlat = bWrap || bOverMeasure;
            break;
        case cfactfWrapOrOverLength:
            bFlat = bWrap || bOverLength;
            break;
        // Wrapping alone is enough; otherwise the arc must be both over a measure and over length.
        case cfactfWrapOrOverMeasureAndOverLength:
            bFlat = bWrap || (bOverMeasure && bOverLength);
            break;
    }
    if (!bFlat) return DefaultShape;
    // Turning flat keeps the choice of fill or stroke.
    return DefaultShape == assEllipseFill ? assFlatFill : assFlatStroke;
}

// ---- Options record
// ---------------------------------------------------------------------------------

void TrecNuo4DocOptions::SetToDefault() {
    *this = TrecNuo4DocOptions();
}

// A single record for the process, made on the first call; ReadOptionItem writes accepted items
// into it.
TrecNuo4DocOptions& Nuo4DocOptions() {
    static TrecNuo4DocOptions Options;
    return Options;
}

void Nuo4DocOptions_SetMainDigitChangedHook(TNuo4MainDigitChangedHook AHook) {
    GMainDigitChangedHook = AHook;
}

TNuo4MainDigitChangedHook Nuo4DocOptions_GetMainDigitChangedHook() {
    return GMainDigitChangedHook;
}

// ---- Option items
// ------------------------------------------------------------------------------------

int OptionItem_MinValueCount(TNuo4SectionOptionItemType AType) {
    // Minimum value counts in enum order: FitFactor needs all 4 values, DrumPitchChar all 5 and
    // Lyric all 3, while the rest need 1. A type past the count asks for 1.
    static constexpr int Min[Nuo4SectionOptionItemTypeCount] = {1, 1, 1, 1, 1, 4, 1, 1, 1, 5, 3};
    return AType < Nuo4SectionOptionItemTypeCount ? Min[AType] : 1;
}

int OptionItem_MaxValueCount(TNuo4SectionOptionItemType AType) {
    // Maximum value counts in enum order. HorzSpacing_AW allows 12: four leading values, then up
    // to 8 table entries. A type past the count allows 0.
    static constexpr int Max[Nuo4SectionOptionItemTypeCount] = {3, 6, 12, 6, 4, 4, 5, 2, 6, 5, 3};
    return AType < Nuo4SectionOptionItemTypeCount ? Max[AType] : 0;
}

// Resets every field to its default, so any value the text leaves out keeps its default. It also
// marks the header as an option item.
void TrecNuo4ABCParseInfo_OptionItem::Initialize(TNuo4SectionOptionItemType AType) {
    *this = TrecNuo4ABCParseInfo_OptionItem();
    ItemType = AType;
    Header.aType = pitOption;
}

namespace {

const char16_t* RefDurationText(TNuo4Duration D) {
    if (D == sd4th) return u"4th";
    if (D == sd8th) return u"8th";
    // Any length other than 4th or 8th is written as "16th"; these three texts are the ones the
    // reader takes.
    return u"16th";
}

}  // namespace

// Writes values in the order ReadOptionValue reads them, separated by ", ". An empty result means
// there is nothing to write, and ToABCText then drops the item.
std::u16string TrecNuo4ABCParseInfo_OptionItem::ValueText() const {
    const auto B = [](bool V) { return ABC_BoolToText(V); };
    switch (ItemType) {
        case soitDigit:
            return Join({ABC_FormatInt(Param_Digit.Face), F(Param_Digit.Height, 2),
                         F(Param_Digit.WHRatio, 2)},
                        u", ");
        case soitPaper: {
            const auto& P = Param_Paper;
            // A fully default paper is left out, and one with default margins writes only width
            // and height. Reading either back leaves the missing fields at the defaults set by
            // Initialize.
            if (P.IsDefault_All()) return u"";
            if (P.IsDefault_AfterHeight()) return Join({F(P.Width, 0), F(P.Height, 0)}, u", ");
            return Join({F(P.Width, 0), F(P.Height, 0), F(P.MarginLeft, 0), F(P.MarginRight, 0),
                         F(P.MarginTop, 0), F(P.MarginBottom, 0)},
                        u", ");
        }
        case soitHorzSpacing_AW: {
            const auto& P = Param_HorzSpacing_AW;
            std::vector<std::u16string> Table;
            // Table entries are joined with "," inside a list joined with ", ". Both split on the
            // comma, so on reading they come back as values 4 onward.
            for (float V : P.AWCoefTable) Table.push_back(F(V, 2));
            return Join({RefDurationText(P.RefDuration), F(P.RefAWCoef, 2), F(P.PowerFactor, 2),
                         B(P.bUseAWCoefTable), Join(Table, u",")},
                        u", ");
        }
        case soitHorzSpacing_Gap: {
            const auto& P = Param_HorzSpacing_Gap;
            return Join(
                {F(P.Note_Note, 2), F(P.Note_Note_FullBeat, 2), F(P.Note_Note_NonFullBeat_To4th, 2),
                 F(P.Note_Barline, 2), F(P.Note_Other, 2), B(P.bNoteBarlineGapIsFixed)},
                u", ");
        }
        case soitVertSpacing: {
            const auto& P = Param_VertSpacing;
            return Join({F(P.GapCoef_TitleBlock_Score, 2), F(P.GapCoef_Score_Lyric, 2),
                         F(P.GapCoef_Lyric_Lyric, 2), F(P.GapCoef_Lyric_Score, 2)},
                        u", ");
        }
        case soitFitFactor: {
            const auto& P = Param_FitFactor;
            return Join({F(P.MaxFactorForFitWidth, 2), B(P.bFitWidthForLastLine),
                         F(P.MaxFactorForFitHeight, 2), B(P.bFitHeightForLastPage)},
                        u", ");
        }
        case soitArc: {
            const auto& P = Param_Arc;
            const TrecNuo4DocOptionsParam_Arc D;
            // Values are compared as written: one that writes as its default is left out, or
            // the line would change between the first write and the next.
            const auto Same = [](float A, float B, int ADecimals) {
                return F(A, ADecimals) == F(B, ADecimals);
            };
            const bool bGapsDefault = Same(P.GapCoefY_Arc_Underlay, D.GapCoefY_Arc_Underlay, 2) &&
                                      Same(P.GapCoefY_Arcs, D.GapCoefY_Arcs, 2);
            const bool bAfterShapeDefault =
                bGapsDefault && P.CaseForConvertToFlat == D.CaseForConvertToFlat &&
                Same(P.MaxLengthForConvertToFlat, D.MaxLengthForConvertToFlat, 1);
            // Three forms: nothing, only the shape, or shape, case and length with the two gaps
            // appended when they differ. Values left out read back as their defaults, since Arc
            // needs only 1 value.
            if (bAfterShapeDefault && P.DefaultShape == D.DefaultShape) return u"";
            if (bAfterShapeDefault) return ABC_FormatInt(P.DefaultShape);
            std::vector<std::u16string> Parts = {ABC_FormatInt(P.DefaultShape),
                                                 ABC_FormatInt(P.CaseForConvertToFlat),
                                                 F(P.MaxLengthForConvertToFlat, 1)};
            if (!bGapsDefault) {
                Parts.push_back(F(P.GapCoefY_Arc_Underlay, 2));
                Parts.push_back(F(P.GapCoefY_Arcs, 2));
            }
            return Join(Parts, u", ");
        }
        case soitAccomp:
            return Join({NoteSubStyleName(Param_Accomp.NoteSubStyle),
                         B(Param_Accomp.bAccompMarkerBreakUnderline)},
                        u", ");
        case soitChord: {
            const auto& P = Param_Chord;
            return Join({NoteSubStyleName(P.NoteSubStyle), B(P.bUseCommonRightDuration),
                         F(P.CommonRightDurationPosYCoef, 2), B(P.NoteSpacing.bGapMode),
                         F(P.NoteSpacing.SpacingCoef_GapMode, 2),
                         F(P.NoteSpacing.SpacingCoef_NonGapMode, 2)},
                        u", ");
        }
        case soitDrumPitchChar: {
            const auto& P = Param_DrumPitchChar;
            return Join({F(P.ExternalFont_OffsetCoef.X, 2), F(P.ExternalFont_OffsetCoef.Y, 2),
                         F(P.CoreFont_OffsetCoef.X, 2), F(P.CoreFont_OffsetCoef.Y, 2),
                         F(P.CoreFont_Scale, 2)},
                        u", ");
        }
        case soitLyric: {
            const auto& P = Param_Lyric;
            return Join(
                {B(P.bCompressBiaoDian), F(P.GapBetweenLyrics, 1), F(P.GapBetweenEnglishLyrics, 1)},
                u", ");
        }
    }
    return u"";
}

// Gives "Name = values", or empty when ValueText is empty, as for a fully default paper.
std::u16string TrecNuo4ABCParseInfo_OptionItem::ToABCText() const {
    const std::u16string V = ValueText();
    if (V.empty()) return u"";
    return std::u16string(OptionItemName(ItemType)) + u" = " + V;
}

// Copies only this item's group into AOptions and leaves every other group as it was.
void TrecNuo4ABCParseInfo_OptionItem::ApplyTo(TrecNuo4DocOptions& AOptions) const {
    switch (ItemType) {
        case soitDigit:
            AOptions.Param_MainDigit = Param_Digit;
            // Runs after the copy, so the hook sees the new digit values.
            if (GMainDigitChangedHook) GMainDigitChangedHook(AOptions);
            break;
        case soitPaper:
            AOptions.Param_Paper = Param_Paper;
            break;
        case soitHorzSpacing_AW:
            AOptions.Param_HorzSpacing_AW = Param_HorzSpacing_AW;
            break;
        case soitHorzSpacing_Gap:
            AOptions.Param_HorzSpacing_Gap = Param_HorzSpacing_Gap;
            break;
        case soitVertSpacing:
            AOptions.Param_VertSpacing = Param_VertSpacing;
            break;
        case soitFitFactor:
            AOptions.Param_FitFactor = Param_FitFactor;
            break;
        case soitArc:
            AOptions.Param_Arc = Param_Arc;
            break;
        case soitAccomp:
            AOptions.Param_Accomp = Param_Accomp;
            break;
        case soitChord:
            AOptions.Param_Chord = Param_Chord;
            break;
        case soitDrumPitchChar:
            AOptions.Param_DrumPitchChar = Param_DrumPitchChar;
            break;
        case soitLyric:
            AOptions.Param_Lyric = Param_Lyric;
            break;
    }
}

namespace {

// Value readers: each must take the whole (trimmed) value range.
bool ReadFloatValue(TText AText, TKoRange R, float& AValue) {
    int32_t End = -1;
    float V = 0;
    if (!R.IsNonEmpty() || !ABC_ParseFloat(AText, R, true, V, End)) return false;
    // Rejects infinities and NaN, so the range checks in the callers always compare finite
    // numbers.
    if (!std::isfinite(V)) return false;
    AValue = V;
    return true;
}

bool ReadIntValue(TText AText, TKoRange R, int32_t& AValue) {
    int32_t End = -1;
    int32_t V = 0;
    // End must reach the end of the range, so trailing text such as "3x" fails.
    if (!R.IsNonEmpty() || !ABC_ParseInt(AText, R, V, End) || End != R.EndIndex()) return false;
    AValue = V;
    return true;
}

bool ReadBoolValue(TText AText, TKoRange R, bool& AValue) {
    int32_t End = -1;
    bool V = false;
    if (!R.IsNonEmpty() || !ABC_ParseBool(AText, R, false, V, End) || End != R.EndIndex())
        return false;
    AValue = V;
    return true;
}

bool ReadSubStyleValue(TText AText, TKoRange R, TNuo4NoteSubStyle& AValue) {
    // Tries each sub-style name in enum order and takes the first that matches; no match fails and
    // leaves AValue unchanged.
    for (int I = 0; I < Nuo4NoteSubStyleCount; ++I) {
        const auto S = static_cast<TNuo4NoteSubStyle>(I);
        if (ABC_RangeEquals(AText, R, NoteSubStyleName(S), true)) {
            AValue = S;
            return true;
        }
    }
    return false;
}

// A number that must satisfy AAccept.
template <typename TAccept>
bool ReadFloatIn(TText AText, TKoRange R, float& AField, TAccept AAccept) {
    float V = 0;
    // The field is written only when the value both reads and passes AAccept; on failure it keeps
    // what it held.
    if (!ReadFloatValue(AText, R, V) || !AAccept(V)) return false;
    AField = V;
    return true;
}

bool ReadFloatAny(TText AText, TKoRange R, float& AField) {
    return ReadFloatValue(AText, R, AField);
}

bool ReadIntIn(TText AText, TKoRange R, int32_t AMin, int32_t AMax, int32_t& AValue) {
    int32_t V = 0;
    if (!ReadIntValue(AText, R, V) || V < AMin || V > AMax) return false;
    AValue = V;
    return true;
}

const auto NonNegative = [](float V) { return V >= 0; };

// Reads value AIndex of the item into its group; false when it does not read or is out of
// range.
bool ReadOptionValue(TText AText, TKoRange R, int AIndex, TrecNuo4ABCParseInfo_OptionItem& AItem) {
    switch (AItem.ItemType) {
        case soitDigit: {
            auto& P = AItem.Param_Digit;
            if (AIndex == 0) {
                int32_t Face = 0;
                // Faces read from 0 to 10, and a face at or past Nuo4DigitFaceCount becomes
                // dfFace0 rather than failing.
                if (!ReadIntIn(AText, R, 0, 10, Face)) return false;
                // Only four faces exist; a higher number would address glyphs past them.
                P.Face = Face < Nuo4DigitFaceCount ? static_cast<TNuo4DigitFace>(Face) : dfFace0;
                return true;
            }
            if (AIndex == 1) return ReadFloatIn(AText, R, P.Height, NonNegative);
            return ReadFloatIn(AText, R, P.WHRatio, NonNegative);
        }
        case soitPaper: {
            auto& P = AItem.Param_Paper;
            // Width and height have the same bounds as in PaperProblem; margins need only be
            // non-negative here, and ReadOptionItem checks the room they leave once all values are
            // read.
            const auto Above10 = [](float V) { return V > PaperMinMm && V <= PaperMaxMm; };
            float* Fields[6] = {&P.Width,       &P.Height,    &P.MarginLeft,
                                &P.MarginRight, &P.MarginTop, &P.MarginBottom};
            if (AIndex < 2) return ReadFloatIn(AText, R, *Fields[AIndex], Above10);
            return ReadFloatIn(AText, R, *Fields[AIndex], NonNegative);
        }
        case soitHorzSpacing_AW: {
            auto& P = AItem.Param_HorzSpacing_AW;
            switch (AIndex) {
                case 0:
                    // Exact case; any other text keeps the default reference.
                    if (ABC_RangeEquals(AText, R, u"4th"))
                        P.RefDuration = sd4th;
                    else if (ABC_RangeEquals(AText, R, u"8th"))
                        P.RefDuration = sd8th;
                    else if (ABC_RangeEquals(AText, R, u"16th"))
                        P.RefDuration = sd16th;
                    // Returns true for any text, so an unknown length never rejects the item.
                    return true;
                case 1:
                    return ReadFloatIn(AText, R, P.RefAWCoef,
                                       [](float V) { return V >= 1 && V <= 5; });
                case 2:
                    return ReadFloatIn(AText, R, P.PowerFactor,
                                       [](float V) { return V >= 0 && V <= 1; });
                case 3:
                    return ReadBoolValue(AText, R, P.bUseAWCoefTable);
                default:
                    // Values 4 to 11 land in table entries 0 to 7.
                    return ReadFloatIn(AText, R, P.AWCoefTable[AIndex - 4],
                                       [](float V) { return V >= 1; });
            }
        }
        case soitHorzSpacing_Gap: {
            auto& P = AItem.Param_HorzSpacing_Gap;
            float* Fields[5] = {&P.Note_Note, &P.Note_Note_FullBeat, &P.Note_Note_NonFullBeat_To4th,
                                &P.Note_Barline, &P.Note_Other};
            if (AIndex < 5) return ReadFloatIn(AText, R, *Fields[AIndex], NonNegative);
            return ReadBoolValue(AText, R, P.bNoteBarlineGapIsFixed);
        }
        case soitVertSpacing: {
            auto& P = AItem.Param_VertSpacing;
            float* Fields[4] = {&P.GapCoef_TitleBlock_Score, &P.GapCoef_Score_Lyric,
                                &P.GapCoef_Lyric_Lyric, &P.GapCoef_Lyric_Score};
            // Vertical gaps take any finite number, with no range check.
            return ReadFloatAny(AText, R, *Fields[AIndex]);
        }
        case soitFitFactor: {
            auto& P = AItem.Param_FitFactor;
            switch (AIndex) {
                case 0:
                    return ReadFloatAny(AText, R, P.MaxFactorForFitWidth);
                case 1:
                    return ReadBoolValue(AText, R, P.bFitWidthForLastLine);
                case 2:
                    return ReadFloatAny(AText, R, P.MaxFactorForFitHeight);
                default:
                    return ReadBoolValue(AText, R, P.bFitHeightForLastPage);
            }
        }
        case soitArc: {
            auto& P = AItem.Param_Arc;
            int32_t V = 0;
            switch (AIndex) {
                case 0:
                    // Shape takes 0 to 3 and the case takes 0 to 4, one for each of the five
                    // flat-conversion cases named above.
                    if (!ReadIntIn(AText, R, 0, 3, V)) return false;
                    P.DefaultShape = static_cast<TNuo4SymbolArcShape>(V);
                    return true;
                case 1:
                    if (!ReadIntIn(AText, R, 0, 4, V)) return false;
                    P.CaseForConvertToFlat = static_cast<TNuo4CaseForArcConvertToFlat>(V);
                    return true;
                case 2:
                    return ReadFloatIn(AText, R, P.MaxLengthForConvertToFlat,
                                       [](float X) { return X >= 1; });
                case 3:
                    return ReadFloatIn(AText, R, P.GapCoefY_Arc_Underlay, NonNegative);
                default:
                    return ReadFloatIn(AText, R, P.GapCoefY_Arcs, NonNegative);
            }
        }
        case soitAccomp: {
            auto& P = AItem.Param_Accomp;
            if (AIndex == 0) return ReadSubStyleValue(AText, R, P.NoteSubStyle);
            return ReadBoolValue(AText, R, P.bAccompMarkerBreakUnderline);
        }
        case soitChord: {
            auto& P = AItem.Param_Chord;
            switch (AIndex) {
                case 0:
                    return ReadSubStyleValue(AText, R, P.NoteSubStyle);
                case 1:
                    return ReadBoolValue(AText, R, P.bUseCommonRightDuration);
                case 2:
                    return ReadFloatAny(AText, R, P.CommonRightDurationPosYCoef);
                case 3:
                    return ReadBoolValue(AText, R, P.NoteSpacing.bGapMode);
                case 4:
                    return ReadFloatAny(AText, R, P.NoteSpacing.SpacingCoef_GapMode);
                default:
                    return ReadFloatAny(AText, R, P.NoteSpacing.SpacingCoef_NonGapMode);
            }
        }
        case soitDrumPitchChar: {
            auto& P = AItem.Param_DrumPitchChar;
            float* Fields[5] = {&P.ExternalFont_OffsetCoef.X, &P.ExternalFont_OffsetCoef.Y,
                                &P.CoreFont_OffsetCoef.X, &P.CoreFont_OffsetCoef.Y,
                                &P.CoreFont_Scale};
            return ReadFloatAny(AText, R, *Fields[AIndex]);
        }
        case soitLyric: {
            auto& P = AItem.Param_Lyric;
            if (AIndex == 0) return ReadBoolValue(AText, R, P.bCompressBiaoDian);
            if (AIndex == 1) return ReadFloatAny(AText, R, P.GapBetweenLyrics);
            return ReadFloatAny(AText, R, P.GapBetweenEnglishLyrics);
        }
    }
    return false;
}

}  // namespace

// Fails, with AEndPos -1 and AItem untouched, when the split fails, the name matches no type or
// there are too few values. Otherwise it returns true even if values were rejected:
// bAllValuesAccepted is then false and nothing is applied. Reading stops at the first bad value,
// keeping the values and tokens before it.
bool ReadOptionItem(TText AText, TKoRange ARange, TrecNuo4ABCParseInfo_OptionItem& AItem,
                    bool bParseOnly, int32_t& AEndPos) {
    AEndPos = -1;
    TKoRange Name;
    TKoRangeArray Values;
    int32_t SplitEnd = -1;
    if (!ABC_SplitNameValues(AText, ARange, u',', u'=', true, true, Name, Values, SplitEnd))
        return false;
    int TypeIndex = -1;
    // Stops at the first name that matches.
    for (int I = 0; I < Nuo4SectionOptionItemTypeCount && TypeIndex < 0; ++I)
        if (ABC_RangeEquals(AText, Name, OptionItemName(static_cast<TNuo4SectionOptionItemType>(I)),
                            true))
            TypeIndex = I;
    if (TypeIndex < 0) return false;
    const auto Type = static_cast<TNuo4SectionOptionItemType>(TypeIndex);
    const int Count = static_cast<int>(Values.size());
    if (Count < OptionItem_MinValueCount(Type)) return false;

    TrecNuo4ABCParseInfo_OptionItem Item;
    Item.Initialize(Type);
    Item.NameRange = Name;
    Item.ValueRanges = Values;
    Item.Header.TokenItems.AddItem(ttOpionName, Name);
    // Starts at the name's end, so if the first value fails the item's range covers only the name.
    int32_t End = Name.EndIndex();
    const int Max = OptionItem_MaxValueCount(Type);
    bool bAllRead = true;
    for (int I = 0; I < std::min(Count, Max); ++I) {
        // An empty value (",,") reads as nothing, even where any text would do.
        if (!Values[I].IsNonEmpty() || !ReadOptionValue(AText, Values[I], I, Item)) {
            bAllRead = false;
            break;
        }
        Item.Header.TokenItems.AddItem(ttOptionValue, Values[I]);
        End = Values[I].EndIndex();
    }
    // Values beyond the maximum are not read but still block acceptance. Example: a Lyric item
    // with 4 values reads its first 3, yet 4 > 3 leaves it unaccepted and unapplied.
    Item.bAllValuesAccepted = bAllRead && Count <= Max;
    // A paper whose margins leave no room would break every later layout step.
    if (Type == soitPaper && !Item.Param_Paper.Check()) Item.bAllValuesAccepted = false;
    // Spans from the name to the last value that was read, not to SplitEnd.
    Item.Header.ABCTextRange = TKoRange::FromStartEnd(Name.StartIndex, End);
    // With bParseOnly a caller gets the parsed item without changing the shared record.
    if (!bParseOnly && Item.bAllValuesAccepted) Item.ApplyTo(Nuo4DocOptions());
    AItem = std::move(Item);
    AEndPos = End;
    return true;
}

// Returns the first buffered item of the type, or -1 when there is none; any later item of the
// same type is not found.
int TrecNuo4ABCParseInfo_Section_Options::IndexOfItemType(TNuo4SectionOptionItemType AType) const {
    for (size_t I = 0; I < Buffer.size(); ++I)
        if (Buffer[I].ItemType == AType) return static_cast<int>(I);
    return -1;
}

}  // namespace nuo4
