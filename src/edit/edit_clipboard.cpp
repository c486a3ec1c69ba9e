// The clipboards of the standard and extend modes: copies read the laid-out score into the
// caller's clipboard, pastes answer the replacements that put a clipboard back into the text.

#include "edit/edit_clipboard.h"

#include <algorithm>
#include <map>
#include <set>

#include "edit/edit_attach_items.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Both ends of the range are inclusive.
bool InRange(TKoRange R, int32_t I) {
    return I >= R.StartIndex && I <= R.EndIndex();
}

bool IsWhite(char16_t C) {
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// Every attachments item that produced a symbol, once, by item index (text order), with its
// owner.
std::map<int32_t, int32_t> AttachmentsItemOwners(const TNuo4SimpleBuffer& B) {
    // The map is keyed by item index, so iteration follows text order; emplace keeps the first
    // owner found for an item that produced more than one symbol.
    std::map<int32_t, int32_t> R;
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return R;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        const auto& Info = B.Attach_GetSymbol(A)->CalcInfo.SymbolABCTextInfo;
        if (Info.aType != spwabtSectionAttachments) continue;
        const int32_t Item = Info.AttachmentsBufIndex();
        // Items outside the section are skipped, so ItemValue can later index the buffer with any
        // key of this map.
        if (Item < 0 || Item >= ABC->Section_Attachments.GetCount()) continue;
        const int32_t Owner = B.Attach_GetBasicIndex(A);
        if (Owner >= 0) R.emplace(Item, Owner);
    }
    return R;
}

const TrecNuo4SectionItem_Attachments& ItemValue(const TNuo4SimpleBuffer& B, int32_t AItem) {
    // Callers pass only keys from AttachmentsItemOwners, which lie inside the section and come
    // from a buffer already found to exist.
    return B.GetABCBuffer()->Section_Attachments.Buffer[size_t(AItem)].Value;
}

// The voice text of the basic range without the pieces that would make no sense alone: the
// volta of every bar line in the range (it spans measures beyond the copy) and every arc mark
// of a note in the range whose arc does not lie wholly inside it: the mark of an arc with one
// end outside, and a mark that closes or opens no arc at all (pasted, either would pair with
// marks around the paste). False when the range has no text.
bool CopyVoiceText(const TNuo4SimpleBuffer& B, TKoRange ARange, std::u16string& AText) {
    const TKoRange T = GetABCTextRangeFromBasicIndexRange(B, ARange);
    if (!T.IsValid() || T.Length <= 0) return false;
    TKoRangeArray Cut;
    std::set<int32_t> Kept;  // the marks of the arcs inside, by position
    // Only arcs with both ends in the range keep their marks; the marks are identified by the text
    // position where each starts.
    for (int32_t A = 0; A < int32_t(B.ArcInfoArray.size()); ++A) {
        const TKoRange R = B.ArcInfoArray[A].BasicIndexRange;
        TKoRange S, E;
        if (InRange(ARange, R.StartIndex) && InRange(ARange, R.EndIndex()) &&
            GetABCTextRangeForArc(B, A, S, E)) {
            Kept.insert(S.StartIndex);
            Kept.insert(E.StartIndex);
        }
    }
    for (int32_t I = ARange.StartIndex; I <= ARange.EndIndex(); ++I) {
        // Of a bar line only its volta token is cut; the rest of the bar line's text stays.
        if (B.Basic_IsBarline(I)) {
            const TKoRange F = GetABCTextRangeOfTokenFromBasicIndex(B, I, ttBarline_FangZi);
            if (F.IsValid() && F.Length > 0) Cut.push_back(F);
            continue;
        }
        const TrecNuo4ABCParseInfo_Note* N = VoiceEdit_GetNoteRecord(B, I);
        if (!N) continue;
        for (const auto& M : N->ArcStartings().Value)
            if (M.TextRange.IsValid() && M.TextRange.Length > 0 &&
                !Kept.count(M.TextRange.StartIndex))
                Cut.push_back(M.TextRange);
        // An arc-endings token holds one mark per character, so each character is checked and cut
        // on its own: a token at 40 of length 2 tests positions 40 and 41.
        for (const auto& Tok : N->GetTokenItems()) {
            if (Tok.aType != ttNote_ArcEndings) continue;
            for (int32_t P = Tok.ABCTextRange.StartIndex;
                 P < Tok.ABCTextRange.StartIndex + Tok.ABCTextRange.Length; ++P)
                if (!Kept.count(P)) Cut.push_back(TKoRange(P, 1));
        }
    }
    // Cut positions are absolute in the score text, so each is shifted by T.StartIndex before
    // erasing from this copy.
    std::u16string Text(B.GetABCBuffer()->ABCText().substr(size_t(T.StartIndex), size_t(T.Length)));
    // Highest position first, so the earlier positions stay valid.
    std::sort(Cut.begin(), Cut.end(),
              [](TKoRange X, TKoRange Y) { return X.StartIndex > Y.StartIndex; });
    // Each cut lowers Limit to its own start, so with T from 10 to 30, cutting (20,2) sets Limit
    // to 20 and a later (19,3), which ends at 22, is skipped.
    int32_t Limit = T.StartIndex + T.Length;
    for (TKoRange C : Cut) {
        // Pieces outside the copied text, or overlapping one already cut, are left alone.
        if (C.StartIndex < T.StartIndex || C.StartIndex + C.Length > Limit) continue;
        Text.erase(size_t(C.StartIndex - T.StartIndex), size_t(C.Length));
        Limit = C.StartIndex;
    }
    AText = std::move(Text);
    return true;
}

// The whole result is replaced by a refusal, and false is returned so a caller can refuse in one
// statement.
bool Refuse(TrecNuo4EditResult& R, const char* AWhy) {
    R = TrecNuo4EditResult::Refused(AWhy);
    return false;
}

// The highlighted basic symbol of the _Highlight forms; -1 (and R refused) otherwise.
int32_t HighlightedBasic(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    const TrecNuo4Highlight& H = B.InternalStatus.Highlight;
    if (H.IsEmpty()) {
        Refuse(R, "nothing is highlighted");
        return -1;
    }
    // Attach and page highlights, and a basic index that is out of range, are all refused with the
    // same reason.
    if (!H.IsBasic() || H.IsAttach() || H.IsPage() || !B.Basic_CheckIndex(H.BasicIndex)) {
        Refuse(R, "the highlight is no basic symbol");
        return -1;
    }
    return H.BasicIndex;
}

}  // namespace

// ---- Standard mode ----------------------------------------------------------------------------

bool ClipBoard_StandardMode_CanCopy(const TNuo4SimpleBuffer& B,
                                    TrecNuo4ClipBoardData_StandardMode& AClip,
                                    TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Selection& S = B.InternalStatus.Selection;
    if (B.Basic_GetCount() == 0 || S.IsEmpty()) return Refuse(R, "nothing is selected");
    const TKoRange Range = VoiceEdit_SelectionRange(S);
    if (!B.Basic_CheckIndex(Range)) return Refuse(R, "the selection is outside the score");
    // The clipboard is built locally and moved into AClip only on success, so a refusal leaves the
    // caller's clipboard as it was.
    TrecNuo4ClipBoardData_StandardMode Clip;
    if (!CopyVoiceText(B, Range, Clip.ABCText_VoiceSection))
        return Refuse(R, "the selected symbols have no text");
    // The count is used on paste to give room to the attachments and to place the caret after the
    // pasted symbols.
    Clip.BasicSymbolCount = Range.Length;
    for (const auto& [Item, Owner] : AttachmentsItemOwners(B)) {
        if (!InRange(Range, Owner)) continue;
        TrecNuo4ClipBoardData_StandardMode_AttachmentsInfoItem It;
        // Owners are stored relative to the copy's start: an owner of 12 in a range starting at 10
        // is stored as 2.
        It.BasicIndex = Owner - Range.StartIndex;
        It.AttachmentsItem = ItemValue(B, Item);
        Clip.AttachmentsInfoArray.push_back(std::move(It));
    }
    ClipBoard_CopyLyrics(B, Range, Clip);
    AClip = std::move(Clip);
    // A copy answers no text items, only the selection collapsed to its caret.
    R.WithSelection(VoiceEdit_ClearToCaret(S));
    return VoiceEdit_Finish(R, true);
}

bool ClipBoard_StandardMode_CanCut(const TNuo4SimpleBuffer& B,
                                   TrecNuo4ClipBoardData_StandardMode& AClip,
                                   TrecNuo4EditResult& R) {
    TrecNuo4ClipBoardData_StandardMode Clip;
    // The copy must succeed first; the deletion then answers into R and the lyrics items are
    // appended to it, and AClip is set only when all three steps succeed.
    if (!ClipBoard_StandardMode_CanCopy(B, Clip, R)) return false;
    if (!CanDeleteBasicSymbol_Selection(B, R)) return Refuse(R, "the selection cannot be deleted");
    TNuo4ABCTextReplaceItems Lyrics;
    // B is unchanged at this point, so the selection still gives the same range that was copied.
    if (!ClipBoard_CutLyrics(B, VoiceEdit_SelectionRange(B.InternalStatus.Selection), Lyrics))
        return Refuse(R, "the lyrics of the selection cannot be taken out");
    VoiceEdit_AddItems(R.Items, Lyrics);
    AClip = std::move(Clip);
    return true;
}

bool ClipBoard_StandardMode_CanPaste(const TNuo4SimpleBuffer& B,
                                     const TrecNuo4ClipBoardData_StandardMode& AClip,
                                     TrecNuo4EditResult& R) {
    R.SetToDefault();
    const TrecNuo4Selection& S = B.InternalStatus.Selection;
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return Refuse(R, "no score");
    if (AClip.IsEmpty() || AClip.ABCText_VoiceSection.empty())
        return Refuse(R, "the clipboard is empty");
    if (!S.IsEmpty()) return Refuse(R, "a paste needs an empty selection");
    // The basic index the paste goes before: the caret's right position, or 0 in an empty score.
    const int32_t P = B.Basic_GetCount() == 0 ? 0 : S.CaretPos_End.GetRightPos();
    if (P < 0 || P > B.Basic_GetCount()) return Refuse(R, "the caret is outside the score");

    TrecNuo4ABCTextReplaceItem Voice;
    // In an empty score there is no basic index to map to a text position, so the text is appended
    // to the voice section.
    if (B.Basic_GetCount() == 0) {
        ABC->SectionVoice_AppendSymbol(AClip.ABCText_VoiceSection, Voice);
    } else {
        const int32_t Pos = GetABCTextInsertPosFromBasicIndex(B, P);
        const std::u16string& T = ABC->ABCText();
        if (Pos < 0 || Pos > int32_t(T.size())) return Refuse(R, "no text position at the caret");
        // The pasted symbols stand apart from their neighbours; a space is added only where
        // the text does not already separate them.
        std::u16string S16;
        if (Pos > 0 && !IsWhite(T[size_t(Pos) - 1])) S16 += u' ';
        S16 += AClip.ABCText_VoiceSection;
        if (Pos < int32_t(T.size()) && !IsWhite(T[size_t(Pos)])) S16 += u' ';
        Voice.InitializeForInsert(Pos, std::move(S16));
    }
    // This check also covers the append branch, which sets Voice without any range check of its
    // own.
    if (Voice.IsInvalid()) return Refuse(R, "no text position at the caret");
    VoiceEdit_AddItem(R.Items, Voice);

    TNuo4ABCTextReplaceItems More;
    // The attachments' answer for BasicSymbolCount basic symbols inserted at P.
    Attachments_CanInsertBasicSymbol(B, P, AClip.BasicSymbolCount, More);
    VoiceEdit_AddItems(R.Items, More);
    std::vector<std::u16string> Texts;
    for (const auto& I : AClip.AttachmentsInfoArray)
        Texts.push_back(I.GetNewAttachmnetsItem(P).ToABCText());
    if (!Texts.empty()) {
        TNuo4ABCTextReplaceItems Added;
        // One refused attachment refuses the whole paste, discarding the items gathered so far.
        if (!AttachEdit_AddItemTexts(B, Texts, Added))
            return Refuse(R, "the attachments cannot be added");
        VoiceEdit_AddItems(R.Items, Added);
    }
    TNuo4ABCTextReplaceItems Lyrics;
    if (!ClipBoard_PasteLyrics(B, P, AClip, Lyrics))
        return Refuse(R, "the lyrics cannot be pasted");
    VoiceEdit_AddItems(R.Items, Lyrics);
    R.WithSelection(VoiceEdit_CaretAfter(P - 1, AClip.BasicSymbolCount));
    return VoiceEdit_Finish(R, true);
}

// ---- Extend mode ------------------------------------------------------------------------------

bool ClipBoard_AttachmentsItemFits(const TNuo4SimpleBuffer& B, int32_t AIndex,
                                   TNuo4SectionAttachmentsItemType AType) {
    if (!B.Basic_CheckIndex(AIndex)) return false;
    // A temporary voice fits only a note or a bar line, an arc only a note; every other type fits
    // any valid basic symbol.
    switch (AType) {
        case satitBranch:
            return B.Basic_IsNote(AIndex) || B.Basic_IsBarline(AIndex);
        case satitArc:
            return B.Basic_IsNote(AIndex);
        default:
            return true;
    }
}

bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(
    const TNuo4SimpleBuffer& B, int32_t AIndex,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip) {
    if (!B.Basic_CheckIndex(AIndex)) return false;
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol Clip;
    for (const auto& [Item, Owner] : AttachmentsItemOwners(B))
        if (Owner == AIndex) Clip.AddItem(ItemValue(B, Item));
    // A symbol with no attachments gives false and leaves AClip unchanged.
    if (Clip.IsEmpty()) return false;
    AClip = std::move(Clip);
    return true;
}

bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(
    const TNuo4SimpleBuffer& B, int32_t AIndex,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol Clip;
    if (!ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(B, AIndex, Clip)) return false;
    // The remap sends owner AIndex to -1 and every other owner to itself, so only the attachments
    // of AIndex are affected.
    if (!VoiceEdit_RemapAttachments(
            B, [&](int32_t O) { return O == AIndex ? -1 : O; }, AItems))
        return false;
    AClip = std::move(Clip);
    return true;
}

bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(
    const TNuo4SimpleBuffer& B, int32_t AIndex,
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.Basic_CheckIndex(AIndex)) return false;
    // Each pasted item gets this location in place of its own, so it attaches to AIndex whatever
    // symbol it was copied from.
    const TrecNuo4HorzLocation Loc = AttachEdit_OwnerLocation(B, AIndex);
    if (!Loc.IsValid()) return false;
    std::vector<std::u16string> Texts;
    for (const auto& I : AClip.Items) {
        // Items that do not fit are skipped silently; the paste fails only when none fits or
        // adding them fails.
        if (!ClipBoard_AttachmentsItemFits(B, AIndex, I.Header.aType)) continue;
        TrecNuo4SectionItem_Attachments New = I;
        New.Header.HorzLocation = Loc;
        Texts.push_back(New.ToABCText());
    }
    return !Texts.empty() && AttachEdit_AddItemTexts(B, Texts, AItems);
}

bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(
    const TNuo4SimpleBuffer& B,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip, TrecNuo4EditResult& R) {
    R.SetToDefault();
    const int32_t I = HighlightedBasic(B, R);
    // HighlightedBasic has already written the refusal into R.
    if (I < 0) return false;
    if (!ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy(B, I, AClip))
        return Refuse(R, "the highlighted symbol has no attachments");
    // The highlight stays on the same symbol after the request.
    R.WithHighlight(B.InternalStatus.Highlight);
    return VoiceEdit_Finish(R, true);
}

bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(
    const TNuo4SimpleBuffer& B,
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip, TrecNuo4EditResult& R) {
    R.SetToDefault();
    const int32_t I = HighlightedBasic(B, R);
    if (I < 0) return false;
    if (!ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut(B, I, AClip, R.Items))
        return Refuse(R, "the highlighted symbol has no attachments");
    R.WithHighlight(B.InternalStatus.Highlight);
    return VoiceEdit_Finish(R, true);
}

bool ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(
    const TNuo4SimpleBuffer& B,
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    TrecNuo4EditResult& R) {
    R.SetToDefault();
    // An empty clipboard is refused before the highlight is looked at.
    if (AClip.IsEmpty()) return Refuse(R, "the clipboard is empty");
    const int32_t I = HighlightedBasic(B, R);
    if (I < 0) return false;
    if (!ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste(B, I, AClip, R.Items))
        return Refuse(R, "no attachment of the clipboard fits the highlighted symbol");
    R.WithHighlight(B.InternalStatus.Highlight);
    return VoiceEdit_Finish(R, true);
}

}  // namespace nuo4
