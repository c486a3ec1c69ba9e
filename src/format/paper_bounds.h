#pragma once
// The paper sizes a score may ask for, and why one is refused, for the user.

#include <string>

#include "format/doc_options.h"

namespace nuo4 {

// Paper sides, in millimetres: past 5 m no printer or page format takes it (a PDF page ends near
// 5.08 m); 10 mm leaves no room for a line.
constexpr float PaperMinMm = 10;
constexpr float PaperMaxMm = 5000;

// Why a paper does not lay out (TrecNuo4DocOptionsParam_Paper::Check fails), as one sentence;
// empty when it does.
std::string PaperProblem(const TrecNuo4DocOptionsParam_Paper& APaper);

}  // namespace nuo4
