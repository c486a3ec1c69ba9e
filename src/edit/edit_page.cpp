// Page symbols: text boxes and title blocks placed freely on pages.

#include "edit/edit_page.h"

#include <algorithm>
#include <cmath>

#include "edit/edit_internal.h"
#include "edit/edit_sections.h"
#include "format/abc_buffer.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Never less than 1, so the clamp and range checks below still accept page 0 when the score has no
// page info yet (zero entries give a count of 1).
int32_t PageCount(const TNuo4SimpleBuffer& B) {
    return std::max<int32_t>(1, int32_t(B.PageInfoArray.size()));  // an empty score has page 1
}

// The item's line as the writer gives it; false unless it reads back as an item of its kind,
// so that no request writes a line the scanner would drop.
bool WrittenItem(const TrecNuo4SectionItem_Page& AItem, TNuo4SectionPageItemType AType,
                 std::u16string& AText) {
    // The item must already be of the requested kind; a title block passed where a memo is asked
    // for is refused here.
    if (AItem.Header.aType != AType) return false;
    const std::u16string& Memo = AItem.Memo.PrivateOptions.ABCText;
    // A memo whose text is empty or only white space is refused before any line is written.
    if (AType == spitMemo && ABC_RangeIsWhite(Memo, TKoRange(0, int32_t(Memo.size()))))
        return false;
    // Round trip: the written line is read back with ReadPageItem over its whole length. It must
    // parse, the parse must end on its last character (End is inclusive, so a 20-character line
    // must give End 19), and it must yield the same kind. A parse that stops early would leave
    // trailing text the scanner drops.
    AText = AItem.ToABCText();
    TrecNuo4SectiontItemWithParseInfo_Page Back;
    int32_t End = -1;
    return ReadPageItem(AText, TKoRange(0, int32_t(AText.size())), Back, End) &&
           End == int32_t(AText.size()) - 1 && Back.Value.Header.aType == AType;
}

// A text as typed, its line breaks (CR, LF or both) written as the escape "\n".
std::u16string MemoText(TText AText) {
    // A CR LF pair gives one escape, and a lone CR or a lone LF gives one each: "A", CR, LF, "B"
    // becomes A\nB, while "A", CR, CR, "B" becomes A\n\nB.
    std::u16string R;
    for (size_t I = 0; I < AText.size(); ++I) {
        if (AText[I] == u'\r' || AText[I] == u'\n') {
            R += u"\\n";
            if (AText[I] == u'\r' && I + 1 < AText.size() && AText[I + 1] == u'\n') ++I;
        } else {
            R += AText[I];
        }
    }
    return R;
}

bool EditPageItem(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                  TNuo4SectionPageItemType AType, int32_t APageSymbolIndex,
                  const TrecNuo4SectionItem_Page& AItem, TNuo4ABCTextReplaceItems& AItems) {
    // Cleared first, so every refusal below leaves AItems empty; a missing ABC buffer refuses
    // every edit type.
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    std::u16string Text;
    TrecNuo4ABCTextReplaceItem It;
    switch (AEditType) {
        // Add ignores APageSymbolIndex; the written line is appended to the page section by
        // SectionPage_AddItemText, which fills It.
        case setAdd:
            if (!WrittenItem(AItem, AType, Text)) return false;
            ABC->SectionPage_AddItemText(Text, It);
            break;
        // The old item must have the same kind as the request. Only its own text range is
        // replaced, so other text on its line stays.
        case setChange: {
            const auto* Old = PageEdit_GetItem(B, APageSymbolIndex);
            if (!Old || Old->Value.Header.aType != AType || !WrittenItem(AItem, AType, Text))
                return false;
            It.Initialize(Old->Header.ABCTextRange, Text);
            break;
        }
        // AItem is not used here. The deletion takes the whole line when the item stands alone on
        // it, otherwise only the item's range.
        case setRemove: {
            const auto* Old = PageEdit_GetItem(B, APageSymbolIndex);
            if (!Old || Old->Value.Header.aType != AType) return false;
            It.InitializeForDelete(Sections_ItemDeleteRange(*ABC, Old->Header.ABCTextRange));
            break;
        }
    }
    // The answer reflects whether AItems actually holds a replacement after the add.
    VoiceEdit_AddItem(AItems, It);
    return !AItems.empty();
}

// The highlight a page-symbol edit leaves behind.
TrecNuo4Highlight HighlightAfter(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType) {
    // The highlight is computed from the buffer before the edit is applied.
    switch (AEditType) {
        case setAdd:
            // New items are appended, so the index equal to the current count is the new last
            // symbol: with 3 page symbols now, the highlight goes to index 3.
            return TrecNuo4Highlight::Page(B.PageBuffer_GetCount());
        case setChange:
            // A change keeps the symbol's index, so the current highlight stays.
            return B.InternalStatus.Highlight;
        case setRemove:
            break;
    }
    // After a removal the default highlight, i.e. none.
    return TrecNuo4Highlight();
}

bool EditPageItem_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                            TNuo4SectionPageItemType AType, const TrecNuo4SectionItem_Page& AItem,
                            TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Highlight& H = B.InternalStatus.Highlight;
    // Only add may run without a highlighted page symbol; for add the highlight's index is passed
    // but not used.
    if (AEditType != setAdd && !H.IsPage()) {
        R.Refusal = "no page symbol is highlighted";
        return false;
    }
    if (!EditPageItem(B, AEditType, AType, H.PageSymbolIndex, AItem, R.Items)) {
        // R is reset again so no half-built items survive a refusal.
        R.SetToDefault();
        R.Refusal = "the page symbol cannot be edited so";
        return false;
    }
    R.WithHighlight(HighlightAfter(B, AEditType));
    return VoiceEdit_Finish(R, true);
}

}  // namespace

const TrecNuo4SectiontItemWithParseInfo_Page* PageEdit_GetItem(const TNuo4SimpleBuffer& B,
                                                               int32_t APageSymbolIndex) {
    // The symbol's calculated info holds the index of its item in the page section buffer. A
    // missing symbol, a missing ABC buffer or an out-of-range index all give null.
    const TNuo4Symbol* S = B.PageBuffer_GetSymbol(APageSymbolIndex);
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!S || !ABC) return nullptr;
    const int32_t I = S->CalcInfo.SymbolABCTextInfo.PageBufIndex();
    // The returned pointer refers into the ABC buffer's page section.
    const auto& Items = ABC->Section_Page.Buffer;
    if (I < 0 || I >= int32_t(Items.size())) return nullptr;
    return &Items[I];
}

TrecNuo4PageLocation PageMode_GetNewSymbolPos(const TNuo4SimpleBuffer& B, int32_t APageIndex) {
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    TrecNuo4PageLocation L;
    // An out-of-range page is clamped, not refused: -2 gives page 0, and 9 on a 3-page score gives
    // page 2. Callers that must refuse check the page first.
    L.PageIndex = std::clamp(APageIndex, 0, PageCount(B) - 1);
    L.PagePos = {P.MarginLeft, P.MarginTop};
    // A position counts as taken when a symbol on the same page starts within 1 unit on both axes.
    auto Taken = [&](TNuo4PagePoint APos) {
        for (int32_t I = 0; I < B.PageBuffer_GetCount(); ++I) {
            if (B.PageBuffer_GetPageIndex(I) != L.PageIndex) continue;
            const TGPPointF Q = B.PageBuffer_GetSymbol(I)->Pos();
            if (std::abs(Q.x() - APos.X) < 1 && std::abs(Q.y() - APos.Y) < 1) return true;
        }
        return false;
    };
    // Bounded: a page full of symbols at every step still gets a position.
    for (int K = 0; K < 40 && Taken(L.PagePos); ++K) {
        L.PagePos.X += 5;
        L.PagePos.Y += 5;
    }
    return L;
}

bool CanEditMemo(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                 int32_t APageSymbolIndex, const TrecNuo4SectionItem_Page& AItem,
                 TNuo4ABCTextReplaceItems& AItems) {
    // A thin wrapper that fixes the kind to memo; the title-block wrapper below does the same for
    // title blocks.
    return EditPageItem(B, AEditType, spitMemo, APageSymbolIndex, AItem, AItems);
}

bool CanEditTitleBlockAsPageSymbol(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                   int32_t APageSymbolIndex, const TrecNuo4SectionItem_Page& AItem,
                                   TNuo4ABCTextReplaceItems& AItems) {
    return EditPageItem(B, AEditType, spitTitleBlock, APageSymbolIndex, AItem, AItems);
}

bool CanEditMemo_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                           const TrecNuo4SectionItem_Page& AItem, TrecNuo4EditResult& R) {
    return EditPageItem_Highlight(B, AEditType, spitMemo, AItem, R);
}

bool CanEditTitleBlockAsPageSymbol_Highlight(const TNuo4SimpleBuffer& B,
                                             TNuo4SymbolEditType AEditType,
                                             const TrecNuo4SectionItem_Page& AItem,
                                             TrecNuo4EditResult& R) {
    return EditPageItem_Highlight(B, AEditType, spitTitleBlock, AItem, R);
}

bool CanAddMemo_Page(const TNuo4SimpleBuffer& B, int32_t APageIndex, TText AText,
                     TrecNuo4EditResult& R) {
    R.SetToDefault();
    // Checked here because PageMode_GetNewSymbolPos would otherwise clamp a bad page onto an
    // existing one.
    if (APageIndex < 0 || APageIndex >= PageCount(B)) {
        R.Refusal = "no such page";
        return false;
    }
    TrecNuo4SectionItem_Page Item;
    Item.InitializeToMemo(PageMode_GetNewSymbolPos(B, APageIndex));
    Item.Memo.PrivateOptions.SetABCText(MemoText(AText));
    // -1 because add ignores the page symbol index.
    if (!CanEditMemo(B, setAdd, -1, Item, R.Items)) {
        R.SetToDefault();
        R.Refusal = "a text box needs a text";
        return false;
    }
    R.WithHighlight(HighlightAfter(B, setAdd));
    return VoiceEdit_Finish(R, true);
}

bool CanAddTitleBlockAsPageSymbol_Page(const TNuo4SimpleBuffer& B, int32_t APageIndex,
                                       TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC || APageIndex < 0 || APageIndex >= PageCount(B)) {
        R.Refusal = "no such page";
        return false;
    }
    TrecNuo4SectionItem_Page Item;
    Item.InitializeToTitleBlock(PageMode_GetNewSymbolPos(B, APageIndex));
    // The title block carries a copy of the title section's current items.
    Item.TitleBlock.TitleBuffer = ABC->Section_Title.Buffer;
    if (!CanEditTitleBlockAsPageSymbol(B, setAdd, -1, Item, R.Items)) {
        R.SetToDefault();
        R.Refusal = "the title block cannot be written";
        return false;
    }
    R.WithHighlight(HighlightAfter(B, setAdd));
    return VoiceEdit_Finish(R, true);
}

bool CanEditMemoText_Highlight(const TNuo4SimpleBuffer& B, TText AText, TrecNuo4EditResult& R) {
    R.SetToDefault();
    // The highlighted index is used even when the highlight is not a page highlight;
    // PageEdit_GetItem returns null for an index it cannot resolve.
    const auto* Old = PageEdit_GetItem(B, B.InternalStatus.Highlight.PageSymbolIndex);
    if (!Old || !Old->Value.IsMemo()) {
        R.Refusal = "no text box is highlighted";
        return false;
    }
    TrecNuo4SectionItem_Page Item = Old->Value;
    Item.Memo.PrivateOptions.SetABCText(MemoText(AText));
    // The whole item is compared, so a text that writes the same escapes as before is refused
    // before any edit is built.
    if (Item == Old->Value) {
        R.Refusal = "the text is the same";
        return false;
    }
    // The highlight path looks the item up again and checks that it is still a memo.
    return CanEditMemo_Highlight(B, setChange, Item, R);
}

bool CanChangePageSymbolPos(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                            const TrecNuo4PageLocation& ALocation,
                            TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* Old = PageEdit_GetItem(B, APageSymbolIndex);
    // A non-null item implies a non-null ABC buffer, which the dereference below relies on. A
    // negative page index is refused.
    if (!Old || ALocation.PageIndex < 0) return false;
    // Only the first location token of the item is rewritten; the rest of the item's text is
    // untouched.
    const TKoRange Loc = Old->Header.TokenItems.GetRangeOfFirst(ttPageLocation);
    if (!Loc.IsValid()) return false;
    const std::u16string New = ALocation.ToABCText();
    const TText T = B.GetABCBuffer()->ABCText();
    // Refused when the new location writes exactly the text already there, so a move to the same
    // place gives no edit.
    if (T.substr(size_t(Loc.StartIndex), size_t(Loc.Length)) == New) return false;
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(Loc, New);
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanChangePageSymbolPos(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                            TNuo4PagePoint APagePos, TNuo4ABCTextReplaceItems& AItems) {
    const auto* Old = PageEdit_GetItem(B, APageSymbolIndex);
    if (!Old) {
        AItems.clear();
        return false;
    }
    // The old page and any other location fields are kept; only the position changes.
    TrecNuo4PageLocation L = Old->Value.Header.Location;
    L.PagePos = APagePos;
    return CanChangePageSymbolPos(B, APageSymbolIndex, L, AItems);
}

bool CanChangePageSymbolPos_Highlight(const TNuo4SimpleBuffer& B, TNuo4PagePoint APagePos,
                                      TrecNuo4EditResult& R) {
    R.SetToDefault();
    // A copy, and kept unchanged as the highlight after the move.
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (!H.IsPage() || !CanChangePageSymbolPos(B, H.PageSymbolIndex, APagePos, R.Items)) {
        R.SetToDefault();
        R.Refusal = "no page symbol is highlighted, or it is already there";
        return false;
    }
    R.WithHighlight(H);
    return VoiceEdit_Finish(R, true);
}

bool CanDeletePageSymbol(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                         TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // Deletes regardless of kind; the ABC buffer is non-null whenever an item is found.
    const auto* Old = PageEdit_GetItem(B, APageSymbolIndex);
    if (!Old) return false;
    TrecNuo4ABCTextReplaceItem It;
    It.InitializeForDelete(Sections_ItemDeleteRange(*B.GetABCBuffer(), Old->Header.ABCTextRange));
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanDeletePageSymbol_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (!H.IsPage() || !CanDeletePageSymbol(B, H.PageSymbolIndex, R.Items)) {
        R.SetToDefault();
        R.Refusal = "no page symbol is highlighted";
        return false;
    }
    // A deleted symbol can no longer be highlighted, so the highlight is cleared.
    R.WithHighlight(TrecNuo4Highlight());
    return VoiceEdit_Finish(R, true);
}

}  // namespace nuo4
