#pragma once
// Requests on systems of several parts (lines joined by a brace): one solid bar line drawn
// through all parts of a measure, and the part names.

#include <cstdint>

#include "edit/edit_result.h"
#include "format/abc_tokens.h"
#include "format/ko_range.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// The bar line that closes measure AMeasureIndex (an index of MeasureInfoArray, in any part)
// drawn as one line through every part of its system: the system has more than one part, the
// measure is in every part and closed by a bar line there, and the first part's bar line has a
// style from "|" to "||". Vertical solid-line texts are added to the first part's bar line (a
// second one for the thick or second line of the other styles), repeat dots at every part for
// "|:" and ":|", and every part's bar line is hidden (the lines take its place). Solid lines and
// repeat dots added to that bar line before are deleted.
bool System_CanAddSolidLineToBarline_FromMeasureIndex(const TNuo4SimpleBuffer& B,
                                                      int32_t AMeasureIndex,
                                                      TNuo4ABCTextReplaceItems& AItems);
// AMeasure: the measure counted over the systems, as the bar numbers of a multi-part score
// count them (0-based: the measure numbered "(1)" is 0).
bool System_CanAddSolidLineToBarline_FromMeasure(const TNuo4SimpleBuffer& B, int32_t AMeasure,
                                                 TNuo4ABCTextReplaceItems& AItems);
// AMeasureWithinSystem: 0-based position of the measure in the lines of system ASystemLineIndex.
bool System_CanAddSolidLineToBarline_FromSystemLineIndex(const TNuo4SimpleBuffer& B,
                                                         int32_t ASystemLineIndex,
                                                         int32_t AMeasureWithinSystem,
                                                         TNuo4ABCTextReplaceItems& AItems);
// The system the brace (attach index) joins.
bool System_CanAddSolidLineToBarline_FromBrace(const TNuo4SimpleBuffer& B,
                                               int32_t ABraceAttachIndex,
                                               int32_t AMeasureWithinSystem,
                                               TNuo4ABCTextReplaceItems& AItems);
// The system of the highlighted brace; the highlight stays.
bool System_CanAddSolidLineToBarline_FromBrace_Highlight(const TNuo4SimpleBuffer& B,
                                                         int32_t AMeasureWithinSystem,
                                                         TrecNuo4EditResult& R);

// The part-name text (a normal text in the part-name font) of attach symbol AAttachIndex
// rewritten with the non-empty name AName (plain text).
bool System_CanChangePartName(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, TText AName,
                              TNuo4ABCTextReplaceItems& AItems);
// The highlighted part name; the highlight stays on it.
bool System_CanChangePartName_Highlight(const TNuo4SimpleBuffer& B, TText AName,
                                        TrecNuo4EditResult& R);

}  // namespace nuo4
