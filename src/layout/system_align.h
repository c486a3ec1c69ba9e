#pragma once
// Braced systems after the systems are known: the parts' bar lines and beats in shared columns
// (unless the score turns it off) and the brace inside the left margin when the score sets no
// indent. Symbols move along their lines only; what hangs on them follows.

namespace nuo4 {

class TNuo4SimpleBuffer;

void Nuo4AlignBracedSystems(TNuo4SimpleBuffer& B);

}  // namespace nuo4
