/*
 * Turns a pointer drag of an attachment or a page symbol into text replacements on the ABC source.
 * CanDragAttachSymbol edits a copy of the parsed item. A move or duplicate changes its offset
 * coefficient, and a resize changes its length and, for a grabbed start, its offset. It then
 * writes back only the offset token, a new line after the item, or the whole item text.
 * CanDragPageSymbol does the same for a page-section item's page position. Both reset the result
 * first, answer false when the drag changes nothing written, and pass a filled result to
 * VoiceEdit_Finish.
 */
#include "edit/edit_attach_drag.h"

#include "edit/edit_attach.h"

#include <cmath>

#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/doc_options.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

// Debug name of a drag action; any value past adaResizeToBottom reads as "?" instead of indexing
// outside the table.
const char* EnumName(TNuo4AttachDragAction AValue) {
    static const char* const Names[] = {"adaMove",          "adaDuplicate",   "adaResizeToLeft",
                                        "adaResizeToRight", "adaResizeToTop", "adaResizeToBottom"};
    return AValue <= adaResizeToBottom ? Names[AValue] : "?";
}

namespace {

// The length a resize changes; null for kinds without one.
float* ItemLength(TrecNuo4SectionItem_Attachments& AItem) {
    switch (AItem.Header.aType) {
        case satitArc:
            return AItem.Arc.IsFull() ? &AItem.Arc.Length_Full : &AItem.Arc.Length_LeftOrRight;
        case satitFangZi:
            return &AItem.FangZi.Length;
        case satitDynamic:
            return &AItem.ADynamic.Length;
        case satitBrace:
            return &AItem.Brace.Length;
        default:
            return nullptr;
    }
}

}  // namespace

bool CanDragAttachSymbol(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                         TNuo4AttachDragAction AAction, TGPPointF AOffset,
                         TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    const auto* Found = AttachEdit_GetItem(B, AAttachIndex);
    // A missing item or a non-finite offset (NaN or infinity) refuses before any arithmetic is
    // done.
    if (!Found || !std::isfinite(AOffset.x()) || !std::isfinite(AOffset.y())) return false;
    const auto& Parsed = *Found;
    const TKoRange ItemRange = Parsed.Header.ABCTextRange;
    // Duplicates and resizes are placed by the item's own text span, so an item without a valid
    // span cannot be dragged.
    if (!ItemRange.IsValid()) return false;
    // Offsets are written in units of the digit the layout placed them with.
    const TNuo4SizeF Digit = Nuo4DocOptions().GetNormalStyleDigitSize();
    // The divisions below need a positive digit size; a zero or negative size refuses.
    if (Digit.Width <= 0 || Digit.Height <= 0) return false;
    // Edits go to a copy, so the buffer's parsed item stays untouched and Old keeps the
    // coefficient from before the drag.
    TrecNuo4SectionItem_Attachments Item = Parsed.Value;
    TNuo4PointF& Coef = Item.Header.OffsetCoef;
    const TNuo4PointF Old = Coef;
    const double Dx = AOffset.x(), Dy = AOffset.y();
    switch (AAction) {
        case adaMove:
        case adaDuplicate: {
            // Example: digit width 8, offset coefficient X 1.5, drag of 4 to the right: the new X
            // is 1.5 + 4 / 8 = 2.0.
            Coef.X = float(Old.X + Dx / Digit.Width);
            Coef.Y = float(Old.Y + Dy / Digit.Height);
            // A drag too small to change the written digits is refused rather than producing an
            // identical replacement.
            if (AttachEdit_SameWritten(Coef.X, Old.X) && AttachEdit_SameWritten(Coef.Y, Old.Y))
                return false;
            if (AAction == adaMove) {
                // A move rewrites only the first offset token, so the item's other tokens stay as
                // written; an item with no offset token refuses.
                const TKoRange Tok = Parsed.Header.TokenItems.GetRangeOfFirst(ttOffset);
                if (!Tok.IsValid()) return false;
                TrecNuo4ABCTextReplaceItem R;
                R.Initialize(Tok, ABC_FormatPoint(Coef.X, Coef.Y));
                AResult.Items.push_back(R);
            } else {
                TrecNuo4ABCTextReplaceItem R;
                // A duplicate inserts the shifted copy as a new line right after the item's text,
                // leaving the original where it was.
                R.InitializeForInsert(ItemRange.StartIndex + ItemRange.Length,
                                      u"\r" + Item.ToABCText());
                AResult.Items.push_back(R);
            }
            break;
        }
        default: {
            const float Min = AttachEdit_MinLength(Item.Header.aType);
            float* Length = ItemLength(Item);
            // Only kinds that ItemLength maps to a length (arc, fang zi, dynamic, brace) can be
            // resized; any other kind refuses.
            if (!Length) return false;
            const bool bHorz = AAction == adaResizeToLeft || AAction == adaResizeToRight;
            const bool bAtStart = AAction == adaResizeToLeft || AAction == adaResizeToTop;
            const double D = bHorz ? Dx : Dy;
            // A start handle shortens as it is dragged inward: with length 10, resize-to-left
            // dragged by -3 gives 10 + 3 = 13, and resize-to-right dragged by -3 gives 7.
            const double NewLength = *Length + (bAtStart ? -D : D);
            // Lengths below the kind's least length, and lengths that would be written the same,
            // are refused.
            if (NewLength < Min || AttachEdit_SameWritten(NewLength, *Length)) return false;
            *Length = float(NewLength);
            // The grabbed start moves with the pointer, so the far end stays.
            if (bAtStart) {
                if (bHorz)
                    Coef.X = float(Old.X + Dx / Digit.Width);
                else
                    Coef.Y = float(Old.Y + Dy / Digit.Height);
            }
            TrecNuo4ABCTextReplaceItem R;
            // A resize rewrites the whole item text, because the length and possibly the offset
            // have changed.
            R.Initialize(ItemRange, Item.ToABCText());
            AResult.Items.push_back(R);
            break;
        }
    }
    return VoiceEdit_Finish(AResult, true);
}

bool CanDragPageSymbol(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex, bool bDuplicate,
                       TGPPointF AOffset, TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    // The symbol must exist, the score must have an ABC buffer, and the offset must be finite.
    const TNuo4Symbol* S = B.PageBuffer_GetSymbol(APageSymbolIndex);
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!S || !ABC || !std::isfinite(AOffset.x()) || !std::isfinite(AOffset.y())) return false;
    const auto& Info = S->CalcInfo.SymbolABCTextInfo;
    const int32_t ItemIndex = Info.PageBufIndex();
    // Only symbols written in the page section are handled, and their index must lie inside that
    // section's parsed buffer.
    if (Info.aType != spwabtSectionPage || ItemIndex < 0 ||
        ItemIndex >= int32_t(ABC->Section_Page.Buffer.size()))
        return false;
    const auto& Parsed = ABC->Section_Page.Buffer[ItemIndex];
    TrecNuo4SectionItem_Page Item = Parsed.Value;
    TNuo4PagePoint& Pos = Item.Header.Location.PagePos;
    const TNuo4PagePoint Old = Pos;
    // Page positions take the offset as it is, with no division by a digit size.
    Pos.X = float(Old.X + AOffset.x());
    Pos.Y = float(Old.Y + AOffset.y());
    if (AttachEdit_SameWritten(Pos.X, Old.X) && AttachEdit_SameWritten(Pos.Y, Old.Y)) return false;
    TrecNuo4ABCTextReplaceItem R;
    if (bDuplicate) {
        const TKoRange ItemRange = Parsed.Header.ABCTextRange;
        if (!ItemRange.IsValid()) return false;
        // A duplicate inserts the moved copy as a new line after the original item.
        R.InitializeForInsert(ItemRange.StartIndex + ItemRange.Length, u"\r" + Item.ToABCText());
    } else {
        const TKoRange Tok = Parsed.Header.TokenItems.GetRangeOfFirst(ttPageLocation);
        if (!Tok.IsValid()) return false;
        // A move rewrites only the first page-location token, using the location's own text.
        R.Initialize(Tok, Item.Header.Location.ToABCText());
    }
    AResult.Items.push_back(R);
    return VoiceEdit_Finish(AResult, true);
}

}  // namespace nuo4
