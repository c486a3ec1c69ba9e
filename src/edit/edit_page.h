#pragma once
// Requests on the symbols placed freely on pages (the ".Page" section): text boxes (memos) and
// title blocks. A page symbol's index is its place in the page buffer, which follows the order
// of the section's items, so a new item (always appended) becomes the last page symbol.

#include <cstdint>

#include "edit/edit_result.h"
#include "edit/edit_voice.h"
#include "format/section_page.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// Where a new page symbol goes on page APageIndex: the top-left corner of the layout area,
// moved down and right by 5 mm while another symbol of that page already starts there.
TrecNuo4PageLocation PageMode_GetNewSymbolPos(const TNuo4SimpleBuffer& B, int32_t APageIndex);

// setAdd appends AItem (a memo) to the section; setChange replaces the item of page symbol
// APageSymbolIndex, which must be a memo; setRemove deletes it. Refused when the written item
// would not read back as a memo (an empty text, say).
bool CanEditMemo(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                 int32_t APageSymbolIndex, const TrecNuo4SectionItem_Page& AItem,
                 TNuo4ABCTextReplaceItems& AItems);
// The same for a title block placed as a page symbol.
bool CanEditTitleBlockAsPageSymbol(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                   int32_t APageSymbolIndex, const TrecNuo4SectionItem_Page& AItem,
                                   TNuo4ABCTextReplaceItems& AItems);
// On the highlighted page symbol; setAdd ignores the highlight. The new highlight is the added
// or changed symbol; after a removal the highlight is cleared.
bool CanEditMemo_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                           const TrecNuo4SectionItem_Page& AItem, TrecNuo4EditResult& R);
bool CanEditTitleBlockAsPageSymbol_Highlight(const TNuo4SimpleBuffer& B,
                                             TNuo4SymbolEditType AEditType,
                                             const TrecNuo4SectionItem_Page& AItem,
                                             TrecNuo4EditResult& R);

// A default memo holding AText (line breaks written as "\n") at the new-symbol position of
// page APageIndex; the new memo is highlighted.
bool CanAddMemo_Page(const TNuo4SimpleBuffer& B, int32_t APageIndex, TText AText,
                     TrecNuo4EditResult& R);
// A title block with the score's own title texts at the new-symbol position of the page.
bool CanAddTitleBlockAsPageSymbol_Page(const TNuo4SimpleBuffer& B, int32_t APageIndex,
                                       TrecNuo4EditResult& R);
// The highlighted memo's text replaced, everything else kept.
bool CanEditMemoText_Highlight(const TNuo4SimpleBuffer& B, TText AText, TrecNuo4EditResult& R);

// The location of a page symbol's item rewritten: the new position in mm on its own page, or a
// whole new location (another page).
bool CanChangePageSymbolPos(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                            TNuo4PagePoint APagePos, TNuo4ABCTextReplaceItems& AItems);
bool CanChangePageSymbolPos(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                            const TrecNuo4PageLocation& ALocation,
                            TNuo4ABCTextReplaceItems& AItems);
bool CanChangePageSymbolPos_Highlight(const TNuo4SimpleBuffer& B, TNuo4PagePoint APagePos,
                                      TrecNuo4EditResult& R);
// The page symbol's item deleted (its line, when it stands alone on it).
bool CanDeletePageSymbol(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                         TNuo4ABCTextReplaceItems& AItems);
bool CanDeletePageSymbol_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R);

// The page item a page symbol was made from; null when none.
const TrecNuo4SectiontItemWithParseInfo_Page* PageEdit_GetItem(const TNuo4SimpleBuffer& B,
                                                               int32_t APageSymbolIndex);

}  // namespace nuo4
