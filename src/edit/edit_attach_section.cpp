// Attachments-section items added, changed and removed, where a new one will stand, and the
// deletion of any attach symbol.

#include <cmath>

#include "edit/edit_attach.h"
#include "edit/edit_attach_items.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/section_voice.h"
#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"
#include "render/measure_surface.h"
#include "render/symbol_attach.h"

namespace nuo4 {

// ---- Shared pieces ------------------------------------------------------------------------------

const TrecNuo4SectiontItemWithParseInfo_Attachments* AttachEdit_GetItem(const TNuo4SimpleBuffer& B,
                                                                        int32_t AAttachIndex,
                                                                        int32_t* AItemIndex) {
    // The attach symbol's item in the attachments section, or null when the symbol comes from
    // somewhere else, its buffer index is out of range or the item's text range is invalid.
    // *AItemIndex is written only on success.
    const TNuo4Symbol* S = B.Attach_GetSymbol(AAttachIndex);
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!S || !ABC) return nullptr;
    const auto& Info = S->CalcInfo.SymbolABCTextInfo;
    const int32_t I = Info.AttachmentsBufIndex();
    if (Info.aType != spwabtSectionAttachments || I < 0 || I >= ABC->Section_Attachments.GetCount())
        return nullptr;
    const auto& Parsed = ABC->Section_Attachments.Buffer[I];
    if (!Parsed.Header.ABCTextRange.IsValid()) return nullptr;
    if (AItemIndex) *AItemIndex = I;
    return &Parsed;
}

// Compares two values at two decimals by rounding each times 100: 1.234 and 1.226 both give 123
// and count as the same, while 0.30 and 0.31 give 30 and 31.
bool AttachEdit_SameWritten(double A, double B) {
    return std::lround(A * 100) == std::lround(B * 100);
}

// The smallest length for each kind that has one; every other kind gives 0.
float AttachEdit_MinLength(TNuo4SectionAttachmentsItemType AType) {
    switch (AType) {
        case satitArc:
            return 3.0f;
        case satitFangZi:
            return 5.0f;
        case satitDynamic:
            return 2.0f;
        case satitBrace:
            return 4.0f;
        default:
            return 0.0f;
    }
}

// A deletion range for item AItemIndex, or an invalid item when the index or the item's range is
// bad.
TrecNuo4ABCTextReplaceItem AttachEdit_DeleteItemLine(const TNuo4SimpleBuffer& B,
                                                     int32_t AItemIndex) {
    TrecNuo4ABCTextReplaceItem It;
    It.SetToInvalid();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC || AItemIndex < 0 || AItemIndex >= ABC->Section_Attachments.GetCount()) return It;
    const TKoRange R = ABC->Section_Attachments.Buffer[AItemIndex].Header.ABCTextRange;
    if (!R.IsValid()) return It;
    const std::u16string& T = ABC->ABCText();
    const int32_t N = int32_t(T.size());
    const auto Blank = [&](int32_t I) { return T[I] == u' ' || T[I] == u'\t'; };
    int32_t S = R.StartIndex, E = R.StartIndex + R.Length;
    while (S > 0 && Blank(S - 1)) --S;
    const bool bAtLineStart = S == 0 || T[S - 1] == u'\r';
    int32_t E2 = E;
    while (E2 < N && Blank(E2)) ++E2;
    // Only a line that holds nothing but the item goes whole.
    if (bAtLineStart) {
        // Example: in "A\r  X \rB" with X at 4, S goes back to 2 and E2 stops at the '\r' at 6, so
        // indices 2 to 6 go and "A\rB" remains.
        if (E2 < N && T[E2] == u'\r') {
            E = E2 + 1;
        } else if (E2 == N) {
            // Example: in "A\rX", E2 reaches the end, so S moves back to 1 and "\rX" goes, leaving
            // "A".
            E = N;
            if (S > 0) --S;  // the last line: the break before it goes instead
        } else {
            // Something else follows on the same line, so only the item's own text goes and the
            // blanks around it stay.
            S = R.StartIndex;
        }
    } else {
        S = R.StartIndex;
    }
    // E is one past the item, so E - 1 is the last index that is deleted.
    It.InitializeForDelete(TKoRange::FromStartEnd(S, E - 1));
    return It;
}

// A replace item that writes AItem over the parsed item's text. It is invalid when the range is
// invalid, when the values are the same, or when the new text already stands there.
TrecNuo4ABCTextReplaceItem AttachEdit_RewriteItem(
    const TNuo4SimpleBuffer& B, const TrecNuo4SectiontItemWithParseInfo_Attachments& AParsed,
    const TrecNuo4SectionItem_Attachments& AItem) {
    TrecNuo4ABCTextReplaceItem It;
    It.SetToInvalid();
    const TKoRange R = AParsed.Header.ABCTextRange;
    const std::u16string Text = AItem.ToABCText();
    // Equal values written differently ("3" and "3.00") are no change either.
    if (!R.IsValid() || AItem.SameAs(AParsed.Value) ||
        B.GetABCBuffer()->ABCText().compare(R.StartIndex, R.Length, Text) == 0)
        return It;
    It.Initialize(R, Text);
    return It;
}

// Both answers start from a reset result. On success the items are moved out of AItems and the
// current highlight is kept as it is.
bool AttachEdit_AnswerKeepingHighlight(const TNuo4SimpleBuffer& B, bool bOk,
                                       TNuo4ABCTextReplaceItems& AItems, const char* AWhy,
                                       TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    if (!bOk) {
        AResult = TrecNuo4EditResult::Refused(AWhy);
        return false;
    }
    AResult.Items = std::move(AItems);
    AResult.WithHighlight(B.InternalStatus.Highlight);
    return VoiceEdit_Finish(AResult, true);
}

// Where a newly added section item will stand among the attach symbols: one past the last section
// item, else one past the last lyric, else one past the last articulation, else 0. For example,
// with an articulation at 0 and lyrics at 1 and 2 it gives 3.
int32_t Attach_GetNewPosForAddAttachments(const TNuo4SimpleBuffer& B) {
    int32_t LastSection = -1, LastLyric = -1, LastArticulation = -1;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        const TNuo4Symbol* S = B.Attach_GetSymbol(A);
        // Only the last index of each group matters, so later matches simply overwrite earlier
        // ones.
        if (!S) continue;
        if (S->CalcInfo.SymbolABCTextInfo.aType == spwabtSectionAttachments)
            LastSection = A;
        else if (B.Attach_IsLyric(A))
            LastLyric = A;
        else if (B.Attach_IsArticulation(A))
            LastArticulation = A;
    }
    if (LastSection >= 0) return LastSection + 1;
    if (LastLyric >= 0) return LastLyric + 1;
    if (LastArticulation >= 0) return LastArticulation + 1;
    return 0;
}

TrecNuo4Highlight GetNewHighlightForAddAttachments(const TNuo4SimpleBuffer& B) {
    return TrecNuo4Highlight::Attach(Attach_GetNewPosForAddAttachments(B));
}

// ---- Items --------------------------------------------------------------------------------------

namespace {

bool Refuse(TrecNuo4EditResult& R, const char* AWhy) {
    R = TrecNuo4EditResult::Refused(AWhy);
    return false;
}

// Whether the kind may hang on basic symbol AIndex.
bool OwnerFits(const TNuo4SimpleBuffer& B, int32_t AIndex,
               const TrecNuo4SectionItem_Attachments& AItem) {
    if (!B.Basic_CheckIndex(AIndex)) return false;
    switch (AItem.Header.aType) {
        case satitArc:
            return B.Basic_IsNote(AIndex);
        case satitBranch:
            return B.Basic_IsNote(AIndex) || B.Basic_IsBarline(AIndex);
        case satitText: {
            // The layout builds an empty text too, but nothing would show it.
            TNuo4MeasureSurfaceScope Surface;
            // The surface scope object stays alive only for the duration of this path check.
            return !TNuo4SymbolAttachText::PathIsEmpty(AItem.Text.Text_ABC, AItem.Text.FontUsage);
        }
        default:
            return true;
    }
}

bool EditOfKind(const TNuo4SimpleBuffer& B, TNuo4SectionAttachmentsItemType AKind,
                TNuo4SymbolEditType AEditType, int32_t ABasicIndex,
                const TrecNuo4SectionItem_Attachments& AItem, int32_t AAttachIndex,
                TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // On remove the new value is not written, so only its kind is skipped. On add there is no
    // existing item to compare, so the second check is skipped.
    if (AEditType != setRemove && AItem.Header.aType != AKind) return false;
    if (AEditType != setAdd) {
        const auto* P = AttachEdit_GetItem(B, AAttachIndex);
        if (!P || P->Value.Header.aType != AKind) return false;
    }
    return CanEditAttachmentsItem(B, AEditType, ABasicIndex, AItem, AAttachIndex, AItems);
}

}  // namespace

// Add writes a new line for the item, with its owner taken from ABasicIndex. Change rewrites the
// existing item in place, and remove deletes its line. ABasicIndex matters only for add, and
// AAttachIndex only for change and remove.
bool CanEditAttachmentsItem(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                            int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem,
                            int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (AEditType == setAdd) {
        if (!OwnerFits(B, ABasicIndex, AItem)) return false;
        TrecNuo4SectionItem_Attachments New = AItem;
        // Any location on the given item is replaced by the owner's location; an owner without a
        // valid location refuses the add.
        New.Header.HorzLocation = AttachEdit_OwnerLocation(B, ABasicIndex);
        if (!New.Header.HorzLocation.IsValid()) return false;
        return AttachEdit_AddItemTexts(B, {New.ToABCText()}, AItems);
    }
    int32_t ItemIndex = -1;
    const auto* P = AttachEdit_GetItem(B, AAttachIndex, &ItemIndex);
    if (!P) return false;
    TrecNuo4ABCTextReplaceItem It;
    if (AEditType == setRemove) {
        It = AttachEdit_DeleteItemLine(B, ItemIndex);
    } else {
        if (AItem.Header.aType != P->Value.Header.aType) return false;
        TrecNuo4SectionItem_Attachments New = AItem;
        New.Header.HorzLocation = P->Value.Header.HorzLocation;  // the owner stays
        It = AttachEdit_RewriteItem(B, *P, New);
    }
    // Also covers a change that would write nothing new, since AttachEdit_RewriteItem then gives
    // an invalid item.
    if (It.IsInvalid()) return false;
    VoiceEdit_AddItem(AItems, It);
    return true;
}

// Each use defines an index form that goes through EditOfKind and a highlight form that checks the
// kinds before calling CanEditAttachmentsItem_Highlight. On add, the highlighted attach item is
// not consulted.
#define NUO4_ATTACH_KIND(NAME, KIND)                                                            \
    bool CanEditAttach##NAME(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,         \
                             int32_t ABasicIndex, const TrecNuo4SectionItem_Attachments& AItem, \
                             int32_t AAttachIndex, TNuo4ABCTextReplaceItems& AItems) {          \
        return EditOfKind(B, KIND, AEditType, ABasicIndex, AItem, AAttachIndex, AItems);        \
    }                                                                                           \
    bool CanEditAttach##NAME##_Highlight(                                                       \
        const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,                              \
        const TrecNuo4SectionItem_Attachments& AItem, TrecNuo4EditResult& AResult) {            \
        const auto* P = AttachEdit_GetItem(B, B.InternalStatus.Highlight.AttachIndex);          \
        if (AEditType != setAdd && (!P || P->Value.Header.aType != KIND))                       \
            return Refuse(AResult, "the highlight is no attachment of this kind");              \
        if (AEditType != setRemove && AItem.Header.aType != KIND)                               \
            return Refuse(AResult, "the new value is of another kind");                         \
        return CanEditAttachmentsItem_Highlight(B, AEditType, AItem, AResult);                  \
    }

// Eight kinds get both forms; the highlight forms refuse with their own reasons before the general
// checks.
NUO4_ATTACH_KIND(Text, satitText)
NUO4_ATTACH_KIND(FangZi, satitFangZi)
NUO4_ATTACH_KIND(Arc, satitArc)
NUO4_ATTACH_KIND(Dynamic, satitDynamic)
NUO4_ATTACH_KIND(Often, satitOften)
NUO4_ATTACH_KIND(Extend, satitExtend)
NUO4_ATTACH_KIND(Branch, satitBranch)
NUO4_ATTACH_KIND(Brace, satitBrace)
#undef NUO4_ATTACH_KIND

bool CanEditAttachmentsItem_Highlight(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                                      const TrecNuo4SectionItem_Attachments& AItem,
                                      TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    TNuo4ABCTextReplaceItems Items;
    // After an add, the highlight moves to the position the new item will take.
    if (AEditType == setAdd) {
        if (!H.IsBasic()) return Refuse(AResult, "no basic symbol is highlighted");
        if (!CanEditAttachmentsItem(B, setAdd, H.BasicIndex, AItem, -1, Items))
            return Refuse(AResult, "the attachment cannot hang on the highlighted symbol");
        AResult.Items = std::move(Items);
        AResult.WithHighlight(GetNewHighlightForAddAttachments(B));
        return VoiceEdit_Finish(AResult, true);
    }
    if (!H.IsAttach() || !AttachEdit_GetItem(B, H.AttachIndex))
        return Refuse(AResult, "no attachment of the attachments section is highlighted");
    if (!CanEditAttachmentsItem(B, AEditType, -1, AItem, H.AttachIndex, Items))
        return Refuse(AResult, AEditType == setChange ? "the new value changes nothing or is of "
                                                        "another kind"
                                                      : "the item cannot be deleted");
    AResult.Items = std::move(Items);
    TrecNuo4Highlight New = H;
    // A removed item leaves the highlight cleared, while a changed item keeps it.
    if (AEditType == setRemove) New.Clear();
    AResult.WithHighlight(New);
    return VoiceEdit_Finish(AResult, true);
}

// ---- Deleting any attach symbol -----------------------------------------------------------------

bool CanDeleteAttachSymbol(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                           TNuo4ABCTextReplaceItems& AItems) {
    // Tries each source of an attach symbol in turn: a line in the attachments section, an arc's
    // two ranges, an articulation, a lyric and a FangZi token. Any other symbol gives false.
    AItems.clear();
    if (!B.Attach_CheckIndex(AAttachIndex)) return false;
    int32_t ItemIndex = -1;
    if (AttachEdit_GetItem(B, AAttachIndex, &ItemIndex)) {
        const TrecNuo4ABCTextReplaceItem It = AttachEdit_DeleteItemLine(B, ItemIndex);
        if (It.IsInvalid()) return false;
        VoiceEdit_AddItem(AItems, It);
        return true;
    }
    if (B.Attach_IsArc(AAttachIndex)) {
        TKoRange S, E;
        // Both ranges from the arc lookup are deleted in the same edit.
        if (!GetABCTextRangeForArc_FromAttachIndex(B, AAttachIndex, S, E)) return false;
        TrecNuo4ABCTextReplaceItem It;
        It.InitializeForDelete(S);
        VoiceEdit_AddItem(AItems, It);
        It.InitializeForDelete(E);
        VoiceEdit_AddItem(AItems, It);
        return true;
    }
    if (B.Attach_IsArticulation(AAttachIndex))
        return CanEditArticulation(B, setRemove, B.Attach_GetBasicIndex(AAttachIndex), AAttachIndex,
                                   mfsaDunYin, false, AItems);
    if (B.Attach_IsLyric(AAttachIndex)) {
        const TKoRange R = GetABCTextRangeFromAttachIndex(B, AAttachIndex);
        if (!R.IsNonEmpty()) return false;
        TrecNuo4ABCTextReplaceItem It;
        It.InitializeForDelete(R);
        VoiceEdit_AddItem(AItems, It);
        return true;
    }
    if (B.Attach_IsFangZi(AAttachIndex)) {
        // The bar line that opens the volta carries its token: the first symbol of the first
        // measure when that is a bar line, else the last one of the measure before.
        for (const TrecNuo4FangZiInfoItem& F : B.FangZiInfoArray) {
            if (F.AttachIndex_Full != AAttachIndex && F.AttachIndex_Left != AAttachIndex &&
                F.AttachIndex_Right != AAttachIndex)
                continue;
            const int32_t M = F.MeasureIndexRange.StartIndex;
            // The measure before must exist too, so a FangZi starting in measure 0 is refused even
            // when that measure opens with a bar line.
            if (!B.CheckMeasureIndex(M) || !B.CheckMeasureIndex(M - 1)) return false;
            int32_t Bar = B.MeasureInfoArray[M].BasicIndexRange.StartIndex;
            if (!B.Basic_IsBarline(Bar)) Bar = B.MeasureInfoArray[M - 1].BasicIndexRange.EndIndex();
            const auto* Rec = VoiceEdit_GetRecord(B, Bar);
            if (!Rec || !B.Basic_IsBarline(Bar)) return false;
            // Only the first FangZi token of the bar line is deleted.
            const TKoRange Tok = Rec->GetTokenItems().GetRangeOfFirst(ttBarline_FangZi);
            if (!Tok.IsNonEmpty()) return false;
            TrecNuo4ABCTextReplaceItem It;
            It.InitializeForDelete(Tok);
            VoiceEdit_AddItem(AItems, It);
            // The first info entry naming this attach index decides; when none does, the loop ends
            // and the call falls through to false.
            return true;
        }
    }
    return false;
}

bool CanDeleteAttachSymbol_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (!H.IsAttach() || !B.Attach_CheckIndex(H.AttachIndex))
        return Refuse(AResult, "no attach symbol is highlighted");
    TNuo4ABCTextReplaceItems Items;
    // Any attach index in range reaches here, whatever its source.
    if (!CanDeleteAttachSymbol(B, H.AttachIndex, Items))
        return Refuse(AResult, "the highlighted symbol has no text to delete");
    AResult.Items = std::move(Items);
    // The next lyric moves into the deleted one's place after the rebuild.
    if (B.Attach_IsLyric(H.AttachIndex) && B.Attach_IsLyric(H.AttachIndex + 1))
        AResult.WithHighlight(H);
    else
        AResult.WithHighlight(TrecNuo4Highlight::Basic(B.Attach_GetBasicIndex(H.AttachIndex)));
    // The owner's basic index is read from the buffer as it is before the delete.
    return VoiceEdit_Finish(AResult, true);
}

}  // namespace nuo4
