/*
 * Builds and serves a table of pure note styles, one per main style and sub style, derived from
 * the document options' main digit, accidental and right-dot parameters. Each sub style scales or
 * italicises the base style. The table is built on first lookup or by RebuildAll. RebuildAll also
 * records the options it used, with the surface pointer cleared, as the oiNoteStyles outline
 * input. Lookups abort on an invalid index.
 */
#include "render/note_style.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/outline_cache.h"

namespace nuo4 {

namespace {

// Rows by main style, columns by sub style; RebuildAll fills every row with the same values.
TrecNuo4PureNoteStyle StyleTable[8][8];
bool bStyleTableBuilt = false;

// A lookup before any RebuildAll builds the table from the current document options.
void EnsureBuilt() {
    if (!bStyleTableBuilt) RebuildAll();
}

}  // namespace

TrecNuo4PureNoteStyle MakeBaseNoteStyle(const TrecNuo4DocOptions& O) {
    TrecNuo4PureNoteStyle S;
    S.DigitFace = O.Param_MainDigit.Face;
    S.DigitHeight = O.Param_MainDigit.Height;
    S.DigitWHRatio = O.Param_MainDigit.WHRatio;
    S.bItalic = false;
    S.AccidentalHeightCoef = O.Accidental_HeightCoef;
    S.AccidentalWHRatio = O.Accidental_WHRatio;
    S.AccidentalPosCoef = O.Accidental_PosCoef;
    S.RightDotPosCoef = O.RightDot_DefaultPosCoef;
    return S;
}

TrecNuo4PureNoteStyle TransformNoteStyle(const TrecNuo4PureNoteStyle& ABase, double ASx, double ASy,
                                         bool bItalic, bool bKeepUnderlines) {
    TrecNuo4PureNoteStyle S = ABase;
    // Non-positive factors count as 1, so that axis stays unscaled and the ratio below never
    // divides by zero.
    if (ASy <= 0) ASy = 1;
    if (ASx <= 0) ASx = 1;
    S.bItalic = bItalic;
    S.DigitHeight = float(ABase.DigitHeight * ASy);
    // Width scales by Sx and height by Sy: ratio 0.6 with Sx 0.8, Sy 1 gives 0.48.
    S.DigitWHRatio = float(ABase.DigitWHRatio * ASx / ASy);
    // Round parts scale with the geometric mean of the two factors.
    const double D = std::sqrt(ASx * ASy) / ASy;
    // These coefficients are multiplied by the digit height, so the size in mm scales by
    // sqrt(Sx*Sy). For example, Sx 0.8 and Sy 1.25 give D = 0.8, which keeps the base size.
    S.AccidentalHeightCoef = float(ABase.AccidentalHeightCoef * D);
    S.OctaveDotSizeCoef = float(ABase.OctaveDotSizeCoef * D);
    S.RightDotSizeCoef = float(ABase.RightDotSizeCoef * D);
    if (bKeepUnderlines) {
        // Dividing by Sy keeps underline thickness and gaps at the base millimetres. Without
        // bKeepUnderlines they grow or shrink with the digit.
        S.UnderLineHeightCoef = float(ABase.UnderLineHeightCoef / ASy);
        S.UnderLinesGapCoef = float(ABase.UnderLinesGapCoef / ASy);
        S.UnderLine_Digit_GapCoef = float(ABase.UnderLine_Digit_GapCoef / ASy);
        S.UnderLine_OctaveDotLow_GapCoef = float(ABase.UnderLine_OctaveDotLow_GapCoef / ASy);
    }
    return S;
}

void RebuildAll() {
    RebuildAll(Nuo4DocOptions());
}

void RebuildAll(const TrecNuo4DocOptions& O) {
    const TrecNuo4PureNoteStyle Base = MakeBaseNoteStyle(O);
    struct TSub {
        double Sx, Sy;
        bool bItalic, bKeep;
    };
    const double Small = O.SubStyleSmallSizeScaleXY, Grace = O.SubStyleGraceScaleXY;
    // Indexed by TNuo4NoteSubStyle, so the order must match that enum.
    const TSub Subs[8] = {
        {1, 1, false, false},                                         // nssNormal
        {O.SubStyleChordScaleX, O.SubStyleChordScaleY, false, true},  // nssZip
        {Small, Small, O.bSubStyleSmallSizeIsItalic, true},           // nssSmallSize
        {Grace, Grace, false, false},                                 // nssGrace
        {1, 1, true, true},                                           // nssItalicNormal
        {O.SubStyleChordScaleX, O.SubStyleChordScaleY, true, true},   // nssItalicZip
        {Small, Small, true, true},                                   // nssItalicSmallSize
        {Grace, Grace, true, false},                                  // nssItalicGrace
    };
    for (int M = 0; M < 8; ++M)
        for (int S = 0; S < 8; ++S)
            StyleTable[M][S] = S == nssNormal ? Base
                                              : TransformNoteStyle(Base, Subs[S].Sx, Subs[S].Sy,
                                                                   Subs[S].bItalic, Subs[S].bKeep);
    // The table is a function of the options it is built from (the surface aside).
    TrecNuo4DocOptions BuiltFrom;
    // The options are copied bytewise. DestGraphics is then cleared so a change of surface alone
    // does not change the recorded input.
    std::memcpy(static_cast<void*>(&BuiltFrom), &O, sizeof(O));
    BuiltFrom.DestGraphics = nullptr;
    Nuo4OutlineInputSet(oiNoteStyles, &BuiltFrom, sizeof(BuiltFrom));
    bStyleTableBuilt = true;
}

const TrecNuo4PureNoteStyle* GetPureNoteStylePtr(const TrecNuo4NoteStyleIndex& AIndex) {
    // An invalid index prints a message and aborts instead of reading outside the table.
    if (!AIndex.IsValid()) {
        std::fprintf(stderr,
                     "GetPureNoteStylePtr Assert Failure. (Nuo4.Basic.PureNoteStyle, line 232)\n");
        std::abort();
    }
    EnsureBuilt();
    return &StyleTable[AIndex.MainStyle][AIndex.SubStyle];
}

const TrecNuo4PureNoteStyle* GetPureNoteStylePtr(TNuo4NoteMainStyle AMain, TNuo4NoteSubStyle ASub) {
    return GetPureNoteStylePtr(TrecNuo4NoteStyleIndex::Create(AMain, ASub));
}

const TrecNuo4PureNoteStyle* GetPureNoteStylePtr_Chord(TNuo4NoteMainStyle AMain) {
    // The chord sub style comes from the document's chord parameters.
    return GetPureNoteStylePtr(AMain, Nuo4DocOptions().Param_Chord.NoteSubStyle);
}

QSizeF GetDigitSize(const TrecNuo4NoteStyleIndex& AIndex) {
    return GetPureNoteStylePtr(AIndex)->GetDigitSize();
}

}  // namespace nuo4
