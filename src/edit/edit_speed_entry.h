#pragma once
// Inserting a played transcription (voice text in one meter) at the caret, like a paste: one
// answer, the attachments after the caret moved by the number of symbols the text holds, and
// the meter in force at the caret written again after the text when music follows it.

#include "edit/edit_result.h"
#include "format/abc_tokens.h"
#include "format/music_common.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// The meter in force at the caret (the title's first meter in an empty voice).
TrecNuo4Meter VoiceEdit_CaretMeter(const TNuo4SimpleBuffer& B);
// The number of voice symbols in a voice text; -1 when some of it does not read.
int32_t VoiceEdit_CountVoiceSymbols(TText AVoiceText);

// AText in AMeter at the caret (empty selection, no highlight). When AMeter is not the caret's,
// the text is preceded by AMeter and, when a note follows the caret, followed by the caret's
// meter. Refused for an empty or unreadable text.
bool CanInsertVoiceText_Caret(const TNuo4SimpleBuffer& B, TText AText, const TrecNuo4Meter& AMeter,
                              TrecNuo4EditResult& AAnswer);

}  // namespace nuo4
