#pragma once
// Pieces every request that writes attachments-section items shares: the location that names an
// owner, and the insertion of several new items in one answer.

#include <cstdint>
#include <string>
#include <vector>

#include "format/abc_tokens.h"
#include "format/horz_location.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// The location that names basic symbol AIndex from the attachments or lyrics sections:
//   a bar line: the bar-line form ("@3R" closes measure 3, "@4L" opens measure 4), because the
//   bar-line-and-note form only ever names a note;
//   a note: the bar-line-and-note form;
//   anything else: the basic-index form.
// A form is kept only when it resolves back to AIndex; otherwise the basic-index form is used.
// Invalid (hltNone) for an index outside the buffer.
TrecNuo4HorzLocation AttachEdit_OwnerLocation(const TNuo4SimpleBuffer& B, int32_t AIndex);
// The basic-index form of AIndex.
TrecNuo4HorzLocation AttachEdit_BasicIndexLocation(int32_t AIndex);

// Adds the item texts (each one line, no line break) at the end of the attachments section in
// a single insertion, writing the section's header once when the score has none: two headers
// would restart the section and only the last item would count. False when ATexts is empty.
bool AttachEdit_AddItemTexts(const TNuo4SimpleBuffer& B, const std::vector<std::u16string>& ATexts,
                             TNuo4ABCTextReplaceItems& AItems);

}  // namespace nuo4
