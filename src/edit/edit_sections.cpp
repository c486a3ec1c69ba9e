// Whole sections: clearing them, and the symbols that lie off the paper.

#include "edit/edit_sections.h"

#include <algorithm>
#include <map>

#include "edit/edit_voice.h"
#include "format/abc_buffer.h"
#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Only space and tab count as blank; a CR after an item is allowed separately in
// Sections_ItemDeleteRange.
bool IsBlank(char16_t C) {
    return C == u' ' || C == u'\t';
}

// Edges count: a box of zero width or height that touches the paper is on it.
bool TouchesPaper(const TGPRectF& ABox) {
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    // Normalised, so boxes with negative width or height are tested by their true edges. The paper
    // is (0, 0) to (Width, Height) from the document options, all comparisons inclusive: a box
    // whose left edge equals Width still touches.
    const TGPRectF N = ABox.normalized();
    return N.left() <= P.Width && N.right() >= 0 && N.top() <= P.Height && N.bottom() >= 0;
}

bool ClearSectionItem(const TNuo4ABCBuffer& ABC, TNuo4ABCSectionType ASection,
                      TrecNuo4ABCTextReplaceItem& AItem) {
    // Set invalid first, so every false return leaves AItem invalid.
    AItem.SetToInvalid();
    const TText T = ABC.ABCText();
    std::u16string New(ABC_SectionHeaderName(ASection));
    New += u'\r';
    // Without section headers only the voice can be cleared, and only when the text holds
    // something other than white space.
    if (ABC.NoKeyWord()) {
        // A bare melody: the whole text is the voice.
        if (ASection != astVoice || ABC_RangeIsWhite(T, TKoRange(0, int32_t(T.size()))))
            return false;
        AItem.Initialize(TKoRange(0, int32_t(T.size())), New);
        return true;
    }
    // A missing or empty section gives no edit.
    const TKoRange Lines = ABC.GetLineIndexRange_Section(ASection);
    if (!Lines.IsNonEmpty()) return false;
    const int Last = ABC.GetLastNonEmptyLine_Section(ASection);
    if (Last < Lines.StartIndex) return false;
    // From the start of the section's first line (its header) to the end, line break included, of
    // its last non-empty line. Blank lines after that are outside the range and stay.
    const TKoRange R = TKoRange::FromStartEnd(ABC.LineRangeArray[Lines.StartIndex].StartIndex,
                                              ABC.LineRangeArray[Last].EndIndex());
    // A section that already reads exactly header plus CR is left as is.
    if (T.substr(size_t(R.StartIndex), size_t(R.Length)) == New) return false;
    AItem.Initialize(R, New);
    return true;
}

}  // namespace

TKoRange Sections_ItemDeleteRange(const TNuo4ABCBuffer& ABC, TKoRange AItemRange) {
    // An item start that maps to no line gives back the item's own range.
    const int L = ABC.GetLineIndexFromPos(AItemRange.StartIndex);
    if (L < 0 || L >= ABC.GetABCLinesCount()) return AItemRange;
    const TKoRange Line = ABC.LineRangeArray[L];  // with its line break
    const TText T = ABC.ABCText();
    // Any non-blank character before the item on its line keeps the deletion to the item alone.
    for (int32_t P = Line.StartIndex; P < AItemRange.StartIndex; ++P)
        if (!IsBlank(T[P])) return AItemRange;
    // The same after the item up to the line's inclusive end, where a CR is allowed: "  item" + CR
    // deletes the whole line, while "x item" + CR deletes only "item". An LF does not count as
    // allowed.
    for (int32_t P = AItemRange.StartIndex + AItemRange.Length; P <= Line.EndIndex(); ++P)
        if (!IsBlank(T[P]) && T[P] != u'\r') return AItemRange;
    return Line;
}

bool CanClearSection(const TNuo4SimpleBuffer& B, TNuo4ABCSectionType ASection,
                     TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    TrecNuo4ABCTextReplaceItem It;
    if (!ABC || !ClearSectionItem(*ABC, ASection, It)) return false;
    // Added directly, since the list holds only this one item.
    AItems.AddItem(It);
    return true;
}

bool CanClearSection_Attachments(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems) {
    return CanClearSection(B, astAttachments, AItems);
}
bool CanClearSection_Lyric(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems) {
    return CanClearSection(B, astWords, AItems);
}
bool CanClearSection_Page(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems) {
    return CanClearSection(B, astPage, AItems);
}

bool CanClearSections_ForMakeTemplate(const TNuo4SimpleBuffer& B,
                                      TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    // A bare melody is all voice: one item for the whole text.
    if (ABC->NoKeyWord()) return CanClearSection(B, astVoice, AItems);
    // Each section that is missing or already bare is skipped; the answer is true if any section
    // gave an edit.
    for (TNuo4ABCSectionType S : {astVoice, astWords, astAttachments, astPage}) {
        TrecNuo4ABCTextReplaceItem It;
        if (ClearSectionItem(*ABC, S, It)) VoiceEdit_AddItem(AItems, It);
    }
    return !AItems.empty();
}

bool CanClearOutOfPage_Attachments(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems,
                                   int32_t& ACount) {
    AItems.clear();
    ACount = 0;
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    // Per item: whether it has a symbol on a page, and whether one of those touches the paper
    // (a wrapped item draws several symbols; it stays while any piece is visible).
    struct TState {
        bool bOnPage = false;
        bool bVisible = false;
    };
    // Keyed by item index, so each item gets at most one deletion however many symbols it draws,
    // and deletions come out in ascending item order.
    std::map<int32_t, TState> Items;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        TNuo4Symbol* S = B.Attach_GetSymbol(A);
        const int32_t Item = S->CalcInfo.SymbolABCTextInfo.AttachmentsBufIndex();
        // Symbols with no item, and those not placed on any page, are skipped, so items never
        // placed are never deleted.
        if (Item < 0 || B.Attach_GetPageIndex(A) < 0) continue;
        TState& St = Items[Item];
        St.bOnPage = true;
        // One touching piece keeps the item: an item drawn as two symbols, one far left of the
        // paper and one on it, stays.
        if (TouchesPaper(S->BoundsWithPos())) St.bVisible = true;
    }
    const auto& Buf = ABC->Section_Attachments.Buffer;
    for (const auto& [Item, St] : Items) {
        // An index beyond the attachments buffer is skipped.
        if (!St.bOnPage || St.bVisible || Item >= int32_t(Buf.size())) continue;
        TrecNuo4ABCTextReplaceItem It;
        It.InitializeForDelete(Sections_ItemDeleteRange(*ABC, Buf[Item].Header.ABCTextRange));
        VoiceEdit_AddItem(AItems, It);
        ++ACount;
    }
    return ACount > 0;
}

bool CanClearOutOfPage_Page(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems,
                            int32_t& ACount) {
    AItems.clear();
    ACount = 0;
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    // An empty score still shows its first page.
    const int32_t Pages = std::max<int32_t>(1, int32_t(B.PageInfoArray.size()));
    // One deletion per page symbol; a symbol on a page index outside 0 to Pages - 1 is off
    // regardless of its box.
    for (int32_t I = 0; I < B.PageBuffer_GetCount(); ++I) {
        const int32_t Page = B.PageBuffer_GetPageIndex(I);
        const bool bOff =
            Page < 0 || Page >= Pages || !TouchesPaper(B.PageBuffer_GetSymbol(I)->BoundsWithPos());
        const TKoRange R = GetABCTextRangeFromPageSymbolIndex(B, I);
        // A symbol without a valid text range is skipped.
        if (!bOff || !R.IsValid()) continue;
        TrecNuo4ABCTextReplaceItem It;
        It.InitializeForDelete(Sections_ItemDeleteRange(*ABC, R));
        VoiceEdit_AddItem(AItems, It);
        ++ACount;
    }
    return ACount > 0;
}

bool CanCleanupOutOfPage_All(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems,
                             int32_t& ACount) {
    TNuo4ABCTextReplaceItems Page;
    int32_t PageCount = 0;
    // Attachments go straight into AItems and ACount, which that call resets; the page items are
    // built in their own list and merged, and their count is added.
    CanClearOutOfPage_Attachments(B, AItems, ACount);
    CanClearOutOfPage_Page(B, Page, PageCount);
    VoiceEdit_AddItems(AItems, Page);
    ACount += PageCount;
    return ACount > 0;
}

}  // namespace nuo4
