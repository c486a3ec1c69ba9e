#pragma once
// Requests on whole sections: clearing a section down to its header, and deleting the
// attachments and page symbols that lie off the paper. Each answers text replacements of the
// buffer's scanned text and never changes the buffer.

#include <cstdint>

#include "format/abc_lines.h"
#include "format/abc_tokens.h"
#include "format/ko_range.h"

namespace nuo4 {

class TNuo4ABCBuffer;
class TNuo4SimpleBuffer;

// The section's text, from its header line to the end of its last line with content (its line
// break included), replaced by the header and CR (".Voice" + CR). Comments inside go too;
// blank lines after the last content stay, so the next section keeps its distance. Without
// any section header the whole text is the voice: clearing the voice leaves ".Voice" + CR.
// False when the section is missing or already holds nothing but its header.
bool CanClearSection(const TNuo4SimpleBuffer& B, TNuo4ABCSectionType ASection,
                     TNuo4ABCTextReplaceItems& AItems);
bool CanClearSection_Attachments(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems);
bool CanClearSection_Lyric(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems);
bool CanClearSection_Page(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems);
// The voice, words, attachments and page sections cleared; options, fonts and title kept.
bool CanClearSections_ForMakeTemplate(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems);

// Attachments-section items placed on a page none of whose symbols touches the paper
// (0, 0, paper width, paper height) are deleted; ACount is the number of items deleted.
bool CanClearOutOfPage_Attachments(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems,
                                   int32_t& ACount);
// Page symbols whose box does not touch the paper, and those on a page the score does not
// have (they are drawn nowhere), are deleted; ACount is the number deleted.
bool CanClearOutOfPage_Page(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems,
                            int32_t& ACount);
// Both, with the counts added.
bool CanCleanupOutOfPage_All(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems,
                             int32_t& ACount);

// The range that deletes a section item: its whole line with the line break when nothing but
// blanks stands beside it on the line, else the item's own range.
TKoRange Sections_ItemDeleteRange(const TNuo4ABCBuffer& ABC, TKoRange AItemRange);

}  // namespace nuo4
