#pragma once
// Marks of the attachments section moved clear of the notes, the lyrics and one another, line by
// line, after every other placement (the document option "Engrave" can turn it off).

#include <cstdint>
#include <utility>
#include <vector>

namespace nuo4 {

class TNuo4SimpleBuffer;

void Nuo4AvoidCollisions(TNuo4SimpleBuffer& B);
// Pairs of attach indexes of such marks whose inks still overlap.
std::vector<std::pair<int32_t, int32_t>> Nuo4FindMarkCollisions(TNuo4SimpleBuffer& B);

// The rules check of the marks: the attach indexes of the collisions that remain after a build,
// sorted, kept beside the buffer until its next check (any thread).
void Nuo4RulesCheck_MarkCollisions(TNuo4SimpleBuffer& B);
std::vector<int32_t> Nuo4MarkCollisionErrors(const TNuo4SimpleBuffer& B);
// Those from AFirst to ALast (a page's attachments): what the page needs, not the score's list.
std::vector<int32_t> Nuo4MarkCollisionErrorsIn(const TNuo4SimpleBuffer& B, int32_t AFirst,
                                               int32_t ALast);
void Nuo4ForgetMarkCollisions(const TNuo4SimpleBuffer& B);

}  // namespace nuo4
