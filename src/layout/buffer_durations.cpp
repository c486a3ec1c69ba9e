// Durations with tuplets, measures and full beats.

#include "format/symbol_meter.h"
#include "layout/layout_rules.h"
#include "layout/simple_buffer.h"
#include "render/symbol_basic.h"

namespace nuo4 {

// Sets each measure symbol's duration value, then splits the symbols into measures.
// MeasureInfoArray receives the measures, and the per-measure duration info filled by
// Nuo4CalcMeasures is returned.
std::vector<TrecNuo4CalcInfo_DV> TNuo4SimpleBuffer::GetMeasureInfoArray(
    TrecNuo4VoiceFacts& AFacts) {
    // A temporary-voice buffer uses the attach-branch duration calculation. Both read
    // ArcInfoArray, where tuplets are found.
    const std::vector<float> DV = IsAttachBranch()
                                      ? Nuo4CalcDV_AttachBranch(AFacts.DVSymbols, ArcInfoArray)
                                      : Nuo4CalcDV(AFacts.DVSymbols, ArcInfoArray);
    std::vector<TrecNuo4MeasureSymbol>& Symbols = AFacts.MeasureSymbols;
    // Stops at the shorter list, so symbols beyond the computed values keep their old DV.
    for (size_t I = 0; I < Symbols.size() && I < DV.size(); ++I) Symbols[I].DV = DV[I];
    std::vector<TrecNuo4CalcInfo_DV> Result;
    // The branch's start is counted in eighths; halving gives quarter beats, e.g. 3 eighths → 1.5.
    if (FBranch)  // eighths to quarter-note beats
        MeasureInfoArray = Nuo4CalcMeasures(Symbols, FBranch->InitMeter, Result,
                                            FBranch->InitBeatPos_8thCount * 0.5);
    else
        MeasureInfoArray = Nuo4CalcMeasures(Symbols, GetInitMeter(), Result);
    return Result;
}

}  // namespace nuo4
