// Temporary voices aligned under the main voice: the alignment the layout computes for an
// automatically aligned voice, written into the voice text as locked advances so that it
// stays when the voice is no longer aligned automatically (or is edited by hand afterwards).

#include <cmath>

#include "edit/edit_branch.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/doc_options.h"
#include "layout/branch_data.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"
#include "render/symbol_attach.h"

namespace nuo4 {

namespace {

// The attachments-section item the attach symbol was parsed from, found only when the symbol is a
// temporary voice; null when the symbol or the text buffer is missing, or when its text record
// does not point into that section.
const TrecNuo4SectiontItemWithParseInfo_Attachments* BranchItem(const TNuo4SimpleBuffer& B,
                                                                int32_t AAttachIndex) {
    const TNuo4Symbol* S = B.Attach_GetSymbol(AAttachIndex);
    const TNuo4ABCBuffer* T = B.GetABCBuffer();
    if (!S || !T || !B.Attach_IsAttachBranch(AAttachIndex)) return nullptr;
    const auto& Info = S->CalcInfo.SymbolABCTextInfo;
    const auto& Items = T->Section_Attachments.Buffer;
    // Both the section type and the index bound are checked, so the returned pointer always
    // addresses an existing element of Items.
    if (Info.aType != spwabtSectionAttachments || Info.AttachmentsBufIndex() < 0 ||
        Info.AttachmentsBufIndex() >= int32_t(Items.size()))
        return nullptr;
    return &Items[size_t(Info.AttachmentsBufIndex())];
}

// The first temporary voice owned by basic symbol AOwner; -1 when none.
int32_t BranchOwnedBy(const TNuo4SimpleBuffer& B, int32_t AOwner) {
    // An invalid owner answers -1 without scanning; the scan runs in attach index order, so the
    // lowest matching index wins.
    if (!B.Basic_CheckIndex(AOwner)) return -1;
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A)
        if (B.Attach_IsAttachBranch(A) && B.Attach_GetBasicIndex(A) == AOwner) return A;
    return -1;
}

// The shared ending of the caret and highlight forms: a negative index or a refused alignment
// finishes R as refused with AWhy, and a success keeps AKeep as the highlight when one is given.
bool Answer(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, const TrecNuo4Highlight* AKeep,
            TrecNuo4EditResult& R, const char* AWhy) {
    R.SetToDefault();
    if (AAttachIndex < 0 || !CanAlignBranch(B, AAttachIndex, R.Items)) {
        VoiceEdit_Finish(R, false);
        R.Refusal = AWhy;
        return false;
    }
    if (AKeep) R.WithHighlight(*AKeep);
    return VoiceEdit_Finish(R, true);
}

}  // namespace

bool CanAlignBranch(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                    TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* Item = BranchItem(B, AAttachIndex);
    const TrecNuo4AttachBranchData* D = Branch_GetData(B, AAttachIndex);
    const auto* Sym =
        dynamic_cast<const TNuo4SymbolAttachBranch*>(B.Attach_GetSymbol(AAttachIndex));
    // The item, the laid-out voice and the symbol as a temporary voice are all needed, and a voice
    // with no basic symbols has nothing to align.
    if (!Item || !D || !Sym || D->Basic_GetCount() == 0) return false;
    // The absolute value of the horizontal scale of the voice's transform, so a mirrored voice
    // still passes a positive scale to the alignment.
    const double Sx = std::fabs(Sym->GetTransformMatrix().m11());
    double OffsetX = 0;
    // The computation only reads the voice; it takes it by reference for the layout's own use.
    const TrecNuo4AttachBranchAutoAlignInfo Info =
        Nuo4AttachBranchAlignment(B, B.Attach_GetBasicIndex(AAttachIndex),
                                  const_cast<TrecNuo4AttachBranchData&>(*D), Sx, OffsetX);
    const int32_t N = Info.GetValidCount();
    if (N == 0) return false;

    TNuo4ABCTextReplaceItems Voice;
    for (int32_t I = 0; I < N; ++I) {
        const TrecNuo4SymbolControlOptions_AWCoef& E = Info.Symbols[size_t(I)];
        // The negated test also skips a NaN coefficient, not only 0 or a negative one.
        if (!(E.AWCoef > 0)) continue;  // left open: its advance stays automatic
        const auto* Note = D->Buffer().Basic_GetSymbolNote(I);
        TNuo4ABCTextReplaceItems One;
        // A note with dashes gets its whole dash spacing written along with the advance; a symbol
        // whose request fails is skipped and keeps its present advance while the others are still
        // written.
        const bool bOk = Note && Note->GetRightLineCount() > 0
                             ? CanChangeAWCoefAndRightlineSpacingCoef(
                                   *D, I, E.AWCoef, E.RightLineSpacingCoefArray, One)
                             : CanChangeAWCoef(*D, I, double(E.AWCoef), One);
        if (bOk) VoiceEdit_AddItems(Voice, One);
    }
    // When no symbol got a locked advance, the answer can hold only the offset item below.
    if (!Voice.empty() && !Branch_ItemsToScoreText(B, AAttachIndex, Voice, AItems)) return false;

    // The X offset puts the first symbol at its beat (offsets count normal digit widths).
    const TKoRange Offset = Item->Header.TokenItems.GetRangeOfFirst(ttOffset);
    const double Dw = Nuo4DocOptions().GetNormalStyleDigitSize().Width;
    // Dw > 0 guards the division; for example an OffsetX of 3.0 mm with Dw of 2.0 writes
    // "(1.50,Y)", with Y kept from the header.
    if (Offset.IsValid() && Dw > 0) {
        const std::u16string Text = u"(" + ABC_FormatFloat(OffsetX / Dw, 2) + u"," +
                                    ABC_FormatFloat(Item->Value.Header.OffsetCoef.Y, 2) + u")";
        // An offset that already reads the same is not rewritten, so a voice aligned before can
        // answer no items at all.
        if (Text != ABC_GetRangeText(B.GetABCBuffer()->ABCText(), Offset)) {
            TrecNuo4ABCTextReplaceItem It;
            It.Initialize(Offset, Text);
            VoiceEdit_AddItem(AItems, It);
        }
    }
    // True only when at least one item was answered.
    return !AItems.empty();
}

bool CanAlignBranch_Caret(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    const int32_t Pos = VoiceEdit_CaretEditPos(B, true);
    int32_t A = BranchOwnedBy(B, Pos);
    // The symbol left of the caret is tried only when the caret gives a valid position.
    if (A < 0 && Pos >= 0) A = BranchOwnedBy(B, B.InternalStatus.Selection.GetCaretLeftPos());
    return Answer(B, A, nullptr, R, "no temporary voice at the caret, or nothing to align");
}

bool CanAlignBranch_Highlight(const TNuo4SimpleBuffer& B, TrecNuo4EditResult& R) {
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    int32_t A = -1;
    // A highlighted temporary voice is used directly; a highlighted basic symbol gives its first
    // owned voice.
    if (H.IsAttach() && B.Attach_IsAttachBranch(H.AttachIndex))
        A = H.AttachIndex;
    else if (H.IsBasic())
        A = BranchOwnedBy(B, H.BasicIndex);
    return Answer(B, A, &H, R, "the highlight holds no temporary voice, or nothing to align");
}

bool CanEditAttachBranch_Transpose(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, int32_t APos,
                                   int32_t AOffset, bool bSemitone,
                                   TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TrecNuo4AttachBranchData* D = Branch_GetData(B, AAttachIndex);
    // A zero offset would change nothing, so it is refused.
    if (!D || AOffset == 0) return false;
    TNuo4ABCTextReplaceItems Voice;
    bool bOk = false;
    if (APos < 0) {
        // A negative position transposes every basic symbol of the voice.
        bOk = CanTranspose_Range(*D, TKoRange(0, D->Basic_GetCount()), AOffset, bSemitone, Voice);
    } else {
        TrecNuo4NormalIndexAndRightlineIndex P;
        // APos counts each dash as a position, so it is turned into a symbol index first; a
        // position that does not map fails.
        bOk = D->Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(APos, P) &&
              CanTranspose(*D, P.ASymbolIndex, AOffset, bSemitone, Voice);
    }
    return bOk && Branch_ItemsToScoreText(B, AAttachIndex, Voice, AItems);
}

}  // namespace nuo4
