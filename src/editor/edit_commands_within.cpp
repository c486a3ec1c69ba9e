/*
 * Handles keys while an edit inside one symbol is active, either a branch in a temporary voice or
 * a note with dashes. Nuo4WithinSymbolEditKey checks that the edit is valid and hands the key to
 * the branch or note handler. Any text replacements the handler builds are applied as one score
 * edit, with no scrolling and the current highlight kept. Both handlers share SpacingAction for
 * Ctrl and Ctrl+Shift arrows. The note handler moves its position by writing it straight into the
 * buffer's status, with no edit.
 */
#include "editor/edit_commands_within.h"

#include "edit/edit_branch.h"
#include "edit/edit_spacing.h"
#include "layout/branch_data.h"
#include "layout/buffer_highlight.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"

namespace nuo4 {

namespace {

// The spacing action of Ctrl(+Shift)+Left/Right; false for other keys.
bool SpacingAction(const TrecNuo4PhysicalKey& K, TNuo4InlineChangeAction_AWCoef& AAction,
                   double& ADelta) {
    // Ctrl+Shift gives the large step and Ctrl alone the small one; any other modifiers are
    // refused. Ctrl+Shift+Left, for example, gives nicaAWCoef_Decrease_Large and a delta of -0.5,
    // while Ctrl+Right gives nicaAWCoef_Increase_Small and 0.1.
    const bool bLarge = K.Modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!bLarge && K.Modifiers != Qt::ControlModifier) return false;
    if (K.Key != Qt::Key_Left && K.Key != Qt::Key_Right) return false;
    const bool bWider = K.Key == Qt::Key_Right;
    AAction = bWider ? (bLarge ? nicaAWCoef_Increase_Large : nicaAWCoef_Increase_Small)
                     : (bLarge ? nicaAWCoef_Decrease_Large : nicaAWCoef_Decrease_Small);
    ADelta = (bLarge ? 0.5 : 0.1) * (bWider ? 1 : -1);
    return true;
}

bool BranchKey(const TNuo4SimpleBuffer& B, const TrecNuo4PhysicalKey& K, bool& bTaken,
               TNuo4ABCTextReplaceItems& AItems) {
    const TrecNuo4WithinSymbolEditStatusInfo& W = B.InternalStatus.WithinSymbolEditStatusInfo;
    const int32_t A = W.BufferIndex_Branch.BufferInex;
    const int32_t Pos = W.WithinSymbolPos_Branch;
    TNuo4InlineChangeAction_AWCoef Action;
    double Delta = 0;
    // The key counts as taken from here on; only other modifiers and unhandled keys clear it.
    bTaken = true;
    if (SpacingAction(K, Action, Delta))
        return CanEditAttachBranch_AdjustSymbolSpacing(B, A, Pos, Action, 0, AItems);
    if (K.Modifiers != Qt::NoModifier) {
        bTaken = false;
        return false;
    }
    if (K.Key == Qt::Key_Up || K.Key == Qt::Key_Down)
        return CanEditAttachBranch_Transpose(B, A, Pos, K.Key == Qt::Key_Up ? 1 : -1, false,
                                             AItems);
    if (K.Key == Qt::Key_Delete)
        return CanEditAttachBranch_AdjustSymbolSpacing(B, A, Pos, nicaAWCoef_Unlock, 0, AItems);
    // Qt::Key_1 to Qt::Key_7 are consecutive, so K.Key - Qt::Key_0 is the digit itself: Key_5
    // gives degree 5.
    const bool bPitch = K.Key >= Qt::Key_1 && K.Key <= Qt::Key_7;
    if (bPitch || K.Key == Qt::Key_H) {
        const TrecNuo4AttachBranchData* D = Branch_GetData(B, A);
        TrecNuo4NormalIndexAndRightlineIndex At;
        // A position that maps to no symbol refuses the edit, while the key still counts as taken.
        if (!D || !D->Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(Pos, At))
            return false;
        TNuo4ABCTextReplaceItems Voice;
        if (!bPitch) {
            // H hides the symbol at the position, or shows it again.
            const TNuo4Symbol* S = D->Basic_GetSymbol(At.ASymbolIndex);
            const TrecNuo4SymbolControlOptions* Old = S ? S->GetControlOptionsPtr() : nullptr;
            if (!Old) return false;
            TrecNuo4SymbolControlOptions O = *Old;
            // Any hide level other than none turns into none, so a symbol hidden at any level is
            // shown again.
            O.HideLevel = O.HideLevel == shlNone ? shlAll : shlNone;
            // The change is made in the branch's own voice, then carried into the score's text.
            return CanChangeControlOptions(*D, At.ASymbolIndex, O, Voice) &&
                   Branch_ItemsToScoreText(B, A, Voice, AItems);
        }
        const auto* N = dynamic_cast<const TNuo4SymbolNote*>(D->Basic_GetSymbol(At.ASymbolIndex));
        if (!N || N->IsDrum()) return false;
        TrecNuo4Pitch P;
        P.Initialize_ToNormalPitch(int32_t(K.Key - Qt::Key_0), N->GetMainNotePitch().Octave, 0);
        return CanChangeNote_Pitch(*D, At.ASymbolIndex, P, Voice) &&
               Branch_ItemsToScoreText(B, A, Voice, AItems);
    }
    bTaken = false;
    return false;
}

bool NoteKey(TNuo4SimpleBuffer& B, const TrecNuo4PhysicalKey& K, bool& bTaken, bool& bMoved,
             TNuo4ABCTextReplaceItems& AItems) {
    TrecNuo4WithinSymbolEditStatusInfo& W = B.InternalStatus.WithinSymbolEditStatusInfo;
    const int32_t I = W.BufferIndex_NoteWithRighline.BufferInex;
    const auto* N = dynamic_cast<const TNuo4SymbolNote*>(WithinSymbolEdit_GetSymbol(B));
    // Without a note there is nothing to edit, and the key is not taken.
    if (!N) return false;
    // Position k is the gap after element k (0: the digits, k: the k-th dash); the last one is
    // the advance past the dashes.
    const int32_t Last = N->GetRightLineCount();
    TNuo4InlineChangeAction_AWCoef Action;
    double Delta = 0;
    bTaken = true;
    if (SpacingAction(K, Action, Delta))
        return CanAdjustRightlineSpacingCoef(B, I, W.WithinSymbolPos_Note, Delta, false, AItems);
    if (K.Modifiers == Qt::NoModifier && K.Key == Qt::Key_Delete)
        return CanUnlockAWCoef(B, I, true, AItems);
    int32_t New = W.WithinSymbolPos_Note;
    if (K.Modifiers != Qt::NoModifier) {
        bTaken = false;
    } else if (K.Key == Qt::Key_Home) {
        New = 0;
    } else if (K.Key == Qt::Key_End) {
        New = Last;
    } else if (K.Key == Qt::Key_Left || K.Key == Qt::Key_Right) {
        // Arrows step one position and stop at the ends: Left at 0 stays at 0, and Right at Last
        // stays at Last.
        New = std::clamp(New + (K.Key == Qt::Key_Right ? 1 : -1), 0, Last);
    } else {
        bTaken = false;
    }
    bMoved = bTaken && New != W.WithinSymbolPos_Note;
    W.WithinSymbolPos_Note = New;
    // Moving the position is not a score edit, so this path returns false; only the spacing and
    // Delete requests above can return true.
    return false;
}

}  // namespace

bool Nuo4WithinSymbolEditKey(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                             const TrecNuo4PhysicalKey& K) {
    if (!WithinSymbolEdit_IsValid(B)) return false;
    bool bTaken = false, bMoved = false;
    TNuo4ABCTextReplaceItems Items;
    const bool bOk = WithinSymbolEdit_IsBranch(B) ? BranchKey(B, K, bTaken, Items)
                                                  : NoteKey(B, K, bTaken, bMoved, Items);
    // The overlay is redrawn only when the position really changed.
    if (bMoved) H.UpdateOverlay();
    if (bOk) {
        // The highlight is copied before the edit so it can be passed back unchanged; scrolling is
        // off.
        const TrecNuo4Highlight Keep = B.InternalStatus.Highlight;
        Nuo4ApplyEdit(H, Items, nullptr, &Keep, false);
    }
    return bTaken;
}

}  // namespace nuo4
