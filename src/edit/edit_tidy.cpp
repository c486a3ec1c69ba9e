// Tidying the score text: the voice's comments, blank lines and text lines, the attachments
// items, and runs of blank lines.

#include "edit/edit_tidy.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "edit/edit_apply.h"
#include "edit/edit_attach_items.h"
#include "edit/edit_sections.h"
#include "edit/edit_voice.h"
#include "format/abc_buffer.h"
#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"
#include "render/measure_surface.h"

namespace nuo4 {

namespace {

// Only space and tab. Callers handle CR separately because it marks a line break.
bool IsBlank(char16_t C) {
    return C == u' ' || C == u'\t';
}

// Each attachments item with its owner, once (a wrapped item draws several symbols).
template <typename F>
void ForEachPlacedItem(const TNuo4SimpleBuffer& B, F AFn) {
    // Each attach symbol names its item by AttachmentsBufIndex; a negative index means it comes
    // from no item. AFn receives the owner of the first symbol seen for each item.
    std::set<int32_t> Seen;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        const int32_t Item =
            B.Attach_GetSymbol(A)->CalcInfo.SymbolABCTextInfo.AttachmentsBufIndex();
        if (Item < 0 || !Seen.insert(Item).second) continue;
        AFn(Item, B.Attach_GetBasicIndex(A));
    }
}

// The positions of the line breaks that end a line comment: joining there would turn the next
// line into comment.
std::set<int32_t> LineCommentEnds(const TNuo4ABCBuffer& ABC) {
    std::set<int32_t> R;
    const TText T = ABC.ABCText();
    for (const TKoRange& C : ABC.CommentRangeArray) {
        if (!C.IsNonEmpty()) continue;
        const bool bBlock = C.Length >= 4 && T[C.EndIndex() - 1] == u'*' && T[C.EndIndex()] == u'/';
        if (!bBlock) R.insert(C.EndIndex() + 1);
    }
    return R;
}

// The full text range of basic symbol I; invalid when it has none.
TKoRange FullRange(const TNuo4SimpleBuffer& B, int32_t I) {
    // A range of no length becomes the invalid one, so callers need to test only IsValid.
    const TKoRange R = GetABCTextRangeFromBasicIndex(B, I, true);
    return R.IsNonEmpty() ? R : TKoRange::Invalid();
}

}  // namespace

// A value outside the enumeration gives an empty string.
const char* EnumName(TNuo4TidyStep AValue) {
    switch (AValue) {
        case tsRemoveVoiceComments:
            return "tsRemoveVoiceComments";
        case tsRemoveVoiceBlankLines:
            return "tsRemoveVoiceBlankLines";
        case tsWrapVoice:
            return "tsWrapVoice";
        case tsAttachments:
            return "tsAttachments";
        case tsRemoveContinueBlankLines:
            return "tsRemoveContinueBlankLines";
    }
    return "";
}

// ---- Attachments ------------------------------------------------------------------------------

bool Attachments_CleanUpInvalidSectionItem(const TNuo4SimpleBuffer& B,
                                           TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    // Without a voice nothing is placed, and nothing can be told to be misplaced.
    if (!ABC || B.Basic_GetCount() == 0) return false;
    const auto& Buf = ABC->Section_Attachments.Buffer;
    // Placed marks the items that produced at least one attach symbol; every other item with a
    // text range is deleted.
    std::vector<bool> Placed(Buf.size(), false);
    ForEachPlacedItem(B, [&](int32_t AItem, int32_t) {
        // Guards against a symbol naming an item beyond the section buffer.
        if (AItem < int32_t(Placed.size())) Placed[AItem] = true;
    });
    for (size_t I = 0; I < Buf.size(); ++I) {
        if (Placed[I] || !Buf[I].Header.ABCTextRange.IsValid()) continue;
        TrecNuo4ABCTextReplaceItem It;
        It.InitializeForDelete(Sections_ItemDeleteRange(*ABC, Buf[I].Header.ABCTextRange));
        VoiceEdit_AddItem(AItems, It);
    }
    return !AItems.empty();
}

bool Attachments_NormalizeHorzLocation(const TNuo4SimpleBuffer& B,
                                       TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    const TText T = ABC->ABCText();
    const auto& Buf = ABC->Section_Attachments.Buffer;
    ForEachPlacedItem(B, [&](int32_t AItem, int32_t AOwner) {
        if (AItem >= int32_t(Buf.size())) return;
        // Only items owned by notes or bar lines are rewritten; other owners keep their text.
        if (!B.Basic_IsNote(AOwner) && !B.Basic_IsBarline(AOwner)) return;
        const TrecNuo4HorzLocation New = AttachEdit_OwnerLocation(B, AOwner);
        // An owner with no valid location leaves the item as it is.
        if (!New.IsValid()) return;
        // Only the basic-index form names this owner: a form the item has that already names
        // it is as good.
        if (New.aType == hltAbsLocate_BasicIndex &&
            Buf[AItem].Value.Header.HorzLocation.aType != hltAbsLocate_BasicIndex)
            return;
        // Only the item's first location token is replaced; an item without one is left.
        const TKoRange Loc = Buf[AItem].Header.TokenItems.GetRangeOfFirst(ttHorzLocation);
        if (!Loc.IsValid()) return;
        const std::u16string Text = New.ToABCText();
        // No item is made when the text already reads the same, so an already tidy text yields no
        // change.
        if (T.substr(size_t(Loc.StartIndex), size_t(Loc.Length)) == Text) return;
        TrecNuo4ABCTextReplaceItem It;
        It.Initialize(Loc, Text);
        VoiceEdit_AddItem(AItems, It);
    });
    return !AItems.empty();
}

bool Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(const TNuo4SimpleBuffer& B,
                                                            TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    TNuo4ABCTextReplaceItems More;
    // All three sets are computed on the same unchanged text, so they are gathered into one list.
    // The clean-up's own result is not needed, as AItems is tested at the end.
    Attachments_CleanUpInvalidSectionItem(B, AItems);
    if (Attachments_NormalizeHorzLocation(B, More)) VoiceEdit_AddItems(AItems, More);
    if (ABC->FormatSectionAttachments_RemoveBlankLines(More)) VoiceEdit_AddItems(AItems, More);
    return !AItems.empty();
}

// ---- The voice's text lines -------------------------------------------------------------------

bool FormatABCText_SymbolABCTextIsAtABCLineEnd(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC || !B.Basic_CheckIndex(AIndex)) return false;
    const TKoRange R = FullRange(B, AIndex);
    if (!R.IsValid()) return false;
    // Symbols with no text are skipped. The answer compares the line of this symbol's last
    // character with the line of the next textual symbol's first.
    for (int32_t N = AIndex + 1; N < B.Basic_GetCount(); ++N) {
        const TKoRange Next = FullRange(B, N);
        if (!Next.IsValid()) continue;
        return ABC->GetLineIndexFromPos(R.EndIndex()) != ABC->GetLineIndexFromPos(Next.StartIndex);
    }
    return true;  // the last symbol with a text
}

bool FormatABCText_SectionVoice_Wrap(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    const TText T = ABC->ABCText();
    const std::set<int32_t> CommentEnds = LineCommentEnds(*ABC);
    // PrevEnd is the last text position claimed by an earlier line, so a text shared by two lines
    // is handled only once.
    int32_t PrevEnd = -1;
    for (const TrecNuo4LineInfoItem& Line : B.LineInfoArray) {
        const TKoRange R = Line.BasicIndexRange;
        if (!R.IsNonEmpty()) continue;
        // S is where the line's first symbol text starts, E the furthest end over its symbols, and
        // Last the last symbol that has text.
        int32_t S = -1, E = -1, Last = -1;
        for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I) {
            const TKoRange F = FullRange(B, I);
            if (!F.IsValid()) continue;
            if (S < 0) S = F.StartIndex;
            E = std::max(E, F.EndIndex());
            Last = I;
        }
        // A parse item shared with the line before is that line's text.
        S = std::max(S, PrevEnd + 1);
        // A line with no text, or whose text was all claimed by the line before, is skipped.
        if (Last < 0 || S > E) continue;
        PrevEnd = E;
        for (int32_t P = S; P <= E; ++P) {
            if (T[P] != u'\r') continue;
            // A and Z widen the break over the blanks and breaks around it. In "a \r \r b" the
            // range from the first blank to the last one becomes one space, giving "a b".
            int32_t A = P, Z = P;
            while (A - 1 >= S && IsBlank(T[A - 1])) --A;
            while (Z + 1 <= E && (IsBlank(T[Z + 1]) || T[Z + 1] == u'\r')) ++Z;
            // The run keeps its breaks when any of them ends a line comment.
            bool bKeep = false;
            for (int32_t Q = P; Q <= Z; ++Q)
                if (T[Q] == u'\r' && CommentEnds.count(Q)) bKeep = true;
            // A voice prefix ("V:") counts only at the start of its text line.
            if (Z + 2 <= E && (T[Z + 1] == u'V' || T[Z + 1] == u'v') && T[Z + 2] == u':')
                bKeep = true;
            if (!bKeep) {
                TrecNuo4ABCTextReplaceItem It;
                It.Initialize(TKoRange::FromStartEnd(A, Z), u" ");
                VoiceEdit_AddItem(AItems, It);
            }
            // The loop resumes after the run just handled.
            P = Z;
        }
        // No break is added when the line's last symbol already ends a text line.
        if (FormatABCText_SymbolABCTextIsAtABCLineEnd(B, Last)) continue;
        // The blanks before the next line's text become the break; anything else there (a block
        // comment) follows the break.
        int32_t G = E + 1;
        while (G < int32_t(T.size()) && IsBlank(T[G])) ++G;
        // Blanks after E become the CR only when something other than a CR or the text's end
        // follows them. Otherwise, or with no blanks, a CR is inserted at E+1.
        const bool bOnlyBlanks = G > E + 1 && G < int32_t(T.size()) && T[G] != u'\r';
        TrecNuo4ABCTextReplaceItem It;
        if (bOnlyBlanks)
            It.Initialize(TKoRange::FromStartEnd(E + 1, G - 1), u"\r");
        else
            It.InitializeForInsert(E + 1, u"\r");
        VoiceEdit_AddItem(AItems, It);
    }
    return !AItems.empty();
}

// ---- Blank lines -------------------------------------------------------------------------------

bool FormatABCText_RemoveContinueBlankLines(TText T, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // Starts holds each line's first position; the text has one more line than it has CRs.
    std::vector<int32_t> Starts{0};
    for (int32_t P = 0; P < int32_t(T.size()); ++P)
        if (T[P] == u'\r') Starts.push_back(P + 1);
    const int32_t Count = int32_t(Starts.size());
    auto LineEnd = [&](int32_t L) {  // the position of the line's CR, or the text's end
        return L + 1 < Count ? Starts[L + 1] - 1 : int32_t(T.size());
    };
    auto Blank = [&](int32_t L) {
        for (int32_t P = Starts[L]; P < LineEnd(L); ++P)
            if (!IsBlank(T[P])) return false;
        return true;
    };
    // Each run of blank lines is found from its last line back to its first, then the walk
    // continues above it.
    for (int32_t L = Count - 1; L >= 0;) {
        if (!Blank(L)) {
            --L;
            continue;
        }
        int32_t First = L;
        while (First > 0 && Blank(First - 1)) --First;
        if (L - First + 1 > 2) {
            // Lines First+2 ... L go, each with the break that ends the line before it.
            const int32_t From = LineEnd(First + 1);
            TrecNuo4ABCTextReplaceItem It;
            It.InitializeForDelete(TKoRange(From, LineEnd(L) - From));
            AItems.AddItem(It);
        }
        L = First - 1;
    }
    return !AItems.empty();
}

// ---- The whole tidy ----------------------------------------------------------------------------

bool FormatABCText_Tidy_Step(const TNuo4SimpleBuffer& B, int AStep,
                             TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    // An AStep outside the enumeration reaches the default and does nothing.
    switch (AStep) {
        case tsRemoveVoiceComments:
            return ABC->FormatSectionVoice_RemoveComment(AItems);
        case tsRemoveVoiceBlankLines:
            return ABC->FormatSectionVoice_RemoveBlankLines(AItems);
        case tsWrapVoice:
            return FormatABCText_SectionVoice_Wrap(B, AItems);
        case tsAttachments:
            return Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(B, AItems);
        case tsRemoveContinueBlankLines:
            return FormatABCText_RemoveContinueBlankLines(ABC->ABCText(), AItems);
        default:
            return false;
    }
}

bool FormatABCText_VoiceHasComment(const TNuo4SimpleBuffer& B) {
    // The remove-comments step's items are made and thrown away; any item means the voice holds a
    // comment.
    TNuo4ABCTextReplaceItems Items;
    return B.GetABCBuffer() && B.GetABCBuffer()->FormatSectionVoice_RemoveComment(Items);
}

std::u16string FormatABCText_Tidy(TText AText) {
    // Line breaks are adjusted first, as later steps look for CR.
    std::u16string Text = ABC_AdjustLineBreak(AText);
    for (int Step = 0; Step < Nuo4TidyStepCount; ++Step) {
        // Each step parses and lays out the current text again, because its positions must refer
        // to the text as the previous step left it.
        TNuo4ABCBuffer ABC(Text);
        std::unique_ptr<TNuo4SimpleBuffer> B;
        {
            // The buffer is built, with its layout, inside the measure-surface scope and is used
            // after the scope ends.
            TNuo4MeasureSurfaceScope Surface;
            B = std::make_unique<TNuo4SimpleBuffer>(&ABC);
        }
        TNuo4ABCTextReplaceItems Items;
        // A step with nothing to do leaves the text unchanged.
        if (FormatABCText_Tidy_Step(*B, Step, Items)) ApplyTextReplaceItems(Text, Items);
    }
    return Text;
}

TrecNuo4ABCTextReplaceItem FormatABCText_DiffItem(TText AOld, TText ANew) {
    TrecNuo4ABCTextReplaceItem It;
    It.SetToInvalid();
    if (AOld == ANew) return It;
    size_t Head = 0;
    while (Head < AOld.size() && Head < ANew.size() && AOld[Head] == ANew[Head]) ++Head;
    size_t Tail = 0;
    // Tail is bounded by what remains after Head in both texts, so the common start and end never
    // overlap. "abc" to "abxc" gives Head 2, Tail 1, and range (2,0) replaced by "x".
    while (Tail < AOld.size() - Head && Tail < ANew.size() - Head &&
           AOld[AOld.size() - 1 - Tail] == ANew[ANew.size() - 1 - Tail])
        ++Tail;
    It.Initialize(TKoRange(int32_t(Head), int32_t(AOld.size() - Head - Tail)),
                  std::u16string(ANew.substr(Head, ANew.size() - Head - Tail)));
    return It;
}

bool FormatABCText_Tidy_Items(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* ABC = B.GetABCBuffer();
    if (!ABC) return false;
    const TText Old = ABC->ABCText();
    const TrecNuo4ABCTextReplaceItem It = FormatABCText_DiffItem(Old, FormatABCText_Tidy(Old));
    AItems.AddItem(It);
    return !AItems.empty();
}

}  // namespace nuo4
