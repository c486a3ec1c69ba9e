#pragma once
// Keys of an edit inside a symbol beyond moving the position: in a temporary voice Up and Down
// move the note at the position a step, the digit keys 1 ... 7 give it that degree (its
// octave kept), H hides the symbol there or shows it again, Ctrl+Left and Ctrl+Right (with Shift,
// larger) narrow or widen the spacing after the position and Delete lets the voice's own spacing
// take it again; in a note with dashes Left, Right, Home and End walk its digits and dashes and
// Ctrl+Left and Ctrl+Right change the gap after the position, Delete unlocks its spacing. Every
// change is an edit of the score, the highlight kept.

#include "editor/edit_commands.h"
#include "editor/key_table.h"

namespace nuo4 {

// True when the key was taken (also when the request was refused).
bool Nuo4WithinSymbolEditKey(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                             const TrecNuo4PhysicalKey& K);

}  // namespace nuo4
