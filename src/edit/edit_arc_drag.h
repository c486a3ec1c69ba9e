#pragma once
// Stretching an arc written in the voice by dragging one of its ends.

#include <cstdint>

#include "edit/edit_result.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// The arc drawn by attach symbol AAttachIndex gets a new start (bEnd false) or end note: the
// note of the same line nearest to where the end was dropped, ADx millimetres from its note.
// Refused when that is the same note, would turn the arc round, or would cross another arc.
bool CanDragVoiceArcEnd(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, bool bEnd, double ADx,
                        TrecNuo4EditResult& AAnswer);

}  // namespace nuo4
