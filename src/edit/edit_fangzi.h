#pragma once
// Voltas written on bar lines: a volta opens at the bar line before its first measure (the
// label written there as "[" label) and closes at the first bar line after it that can end
// one. These requests add, toggle, change and remove such voltas by measures, by basic symbols,
// by the selection and by the highlighted volta.
//
// Labels are given as plain text: a space in a label is written "\s" and the written label
// always ends with a space, so that whatever follows stays a symbol of its own.

#include <cstdint>

#include "edit/edit_result.h"
#include "edit/edit_voice.h"
#include "format/abc_tokens.h"
#include "format/ko_range.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// setAdd: a volta over AMeasureRange (measure indexes), labelled AText. The range must not
// start at measure 0, its last measure must end with a bar line that can end a volta and no
// earlier measure of it may (the volta would close there). A volta over exactly these measures
// is removed when bRemoveDuplicateWhenAdd, else the add is refused; any other volta that
// shares a measure refuses it.
// setChange / setRemove: the volta drawn by attach symbol AAttachIndex gets the label AText,
// or loses its mark. AMeasureRange and bRemoveDuplicateWhenAdd are not used then.
bool CanEditFangZi_MeasureRange(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                TKoRange AMeasureRange, bool bRemoveDuplicateWhenAdd, TText AText,
                                int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems);

// The measures of basic symbols ARange (a leading bar line that closes the measure before the
// range counts with the range's next measure), added without removing duplicates.
bool CanAddFangZi_BasicIndexRange(const TNuo4SimpleBuffer& B, TKoRange ARange, TText AText,
                                  TNuo4ABCTextReplaceItems& AItems);
// The measures of the selection; the selection is cleared to its caret.
bool CanAddFangZi_Selection(const TNuo4SimpleBuffer& B, TText ALabel, TrecNuo4EditResult& R);
// The measures of the selection: a volta over exactly them is removed, else one is added; the
// selection is cleared to its caret.
bool CanToggleFangZi_Selection(const TNuo4SimpleBuffer& B, TText ALabel, TrecNuo4EditResult& R);
// The highlighted volta (an attach symbol drawn from a bar line's mark) changed to ALabel or
// removed (setChange / setRemove); the highlight is cleared.
bool CanChangeOrRemoveFangZi_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                       TText ALabel, TrecNuo4EditResult& R);

// The measures (indexes) covered by basic symbols ARange as the volta requests count them;
// invalid when the range holds no measure.
TKoRange FangZi_MeasureRangeFromBasicIndexRange(const TNuo4SimpleBuffer& B, TKoRange ARange);
// The bar line whose mark opens a volta at measure AMeasure: the measure's first symbol when
// it is a bar line, else the last symbol of the measure before; -1 when neither is one.
int32_t FangZi_OpeningBarline(const TNuo4SimpleBuffer& B, int32_t AMeasure);
// The volta (FangZiInfoArray index) drawn by attach symbol AAttachIndex; -1 when none.
int32_t FangZi_InfoIndexFromAttachIndex(const TNuo4SimpleBuffer& B, int32_t AAttachIndex);

}  // namespace nuo4
