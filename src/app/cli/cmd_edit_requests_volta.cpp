// Rows of `nuo4-cli edit` for voltas on bar lines, systems of several parts and the alignment
// of temporary voices.

#include "app/cli/cmd_edit_requests.h"
#include "edit/edit_branch.h"
#include "edit/edit_fangzi.h"
#include "edit/edit_system.h"
#include "format/abc_common.h"
#include "layout/simple_buffer.h"

namespace nuo4::cli {

// Each row lists a name, an argument pattern, a description, the least and most argument counts,
// and a handler that fills R. Rows that build replacement items go through EditAnswerItems; the
// selection and highlight rows fill R themselves.
std::vector<TEditRequestRow> EditRequestRows_Volta() {
    using B_ = TNuo4SimpleBuffer;
    using S_ = TrecNuo4EditState;
    using R_ = TrecNuo4EditResult;
    using I_ = TNuo4ABCTextReplaceItems;
    return {
        {"volta-add", "A,B LABEL [REMOVE_DUPLICATE]",
         "a volta over measures A through B (a volta over exactly them is removed with "
         "REMOVE_DUPLICATE)",
         2, 3,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The third argument is optional, and EditArg_Bool is reached only when it is
             // present, so two arguments mean no duplicate removal.
             const bool bDup = A.size() > 2 && EditArg_Bool(A, 2);
             return EditAnswerItems(R, [&](I_& I) {
                 // The measure range comes from "A,B" in the first argument and the label from the
                 // second, converted from UTF-8. The edit is made as an addition.
                 return CanEditFangZi_MeasureRange(B, setAdd, EditArg_Range(A, 0), bDup,
                                                   ABC_FromUtf8(A[1]), -1, I);
             });
         }},
        {"volta-add-symbols", "A,B LABEL", "a volta over the measures of basic symbols A through B",
         2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 // Here A and B index basic symbols, and the volta covers the measures those
                 // symbols fall in.
                 return CanAddFangZi_BasicIndexRange(B, EditArg_Range(A, 0), ABC_FromUtf8(A[1]), I);
             });
         }},
        {"volta-add-selection", "LABEL", "a volta over the measures of the selection", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Selection and highlight requests answer R directly instead of through
             // EditAnswerItems.
             return CanAddFangZi_Selection(B, ABC_FromUtf8(A[0]), R);
         }},
        {"volta-toggle", "LABEL",
         "the volta over exactly the selection's measures removed, else one added", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Toggling removes a volta only when it covers exactly the selection's measures;
             // otherwise one is added with LABEL.
             return CanToggleFangZi_Selection(B, ABC_FromUtf8(A[0]), R);
         }},
        {"volta-change", "LABEL", "the highlighted volta's label (--highlight attach:I)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Changing and removing share one call, told apart by setChange and setRemove.
             // Removal passes an empty label.
             return CanChangeOrRemoveFangZi_Highlight(B, setChange, ABC_FromUtf8(A[0]), R);
         }},
        {"volta-remove", "", "the highlighted volta removed (--highlight attach:I)", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) {
             return CanChangeOrRemoveFangZi_Highlight(B, setRemove, u"", R);
         }},
        {"solid-line", "MEASURE",
         "one solid bar line through every part at the end of system measure MEASURE (0-based, "
         "as the bar numbers in brackets count)",
         1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 // MEASURE counts system measures from 0.
                 return System_CanAddSolidLineToBarline_FromMeasure(B, EditArg_Int(A, 0), I);
             });
         }},
        {"solid-line-index", "MEASURE_INDEX",
         "the same for the system of measure MEASURE_INDEX (an index of any part's measures)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 // MEASURE_INDEX counts the measures of any one part, and the line goes on the
                 // system that measure belongs to.
                 return System_CanAddSolidLineToBarline_FromMeasureIndex(B, EditArg_Int(A, 0), I);
             });
         }},
        {"solid-line-brace", "MEASURE",
         "the same for measure MEASURE (0-based within the system) of the highlighted brace", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The measure counts from 0 within the system of the highlighted brace, so a brace
             // must be highlighted.
             return System_CanAddSolidLineToBarline_FromBrace_Highlight(B, EditArg_Int(A, 0), R);
         }},
        {"part-name", "NAME", "the highlighted part name rewritten (--highlight attach:I)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return System_CanChangePartName_Highlight(B, ABC_FromUtf8(A[0]), R);
         }},
        {"branch-align", "",
         "the highlighted temporary voice (or the one the highlighted symbol owns) aligned under "
         "the main voice",
         0, 0, [](B_& B, S_&, const TArgs&, R_& R) { return CanAlignBranch_Highlight(B, R); }},
        {"branch-align-caret", "", "the temporary voice owned at the caret aligned", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) { return CanAlignBranch_Caret(B, R); }},
        {"branch-transpose-pos", "POS OFFSET [SEMITONE]",
         "the highlighted voice's note at position POS (dashes counted; -1: all) transposed", 2, 3,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The highlight is copied before the edit so the same highlight can go back with the
             // answer on success. Its AttachIndex picks the voice.
             const TrecNuo4Highlight H = B.InternalStatus.Highlight;
             const bool bSemitone = A.size() > 2 && EditArg_Bool(A, 2);
             // On a failed edit, false is returned with R as EditAnswerItems left it and no
             // highlight attached.
             if (!EditAnswerItems(R, [&](I_& I) {
                     return CanEditAttachBranch_Transpose(B, H.AttachIndex, EditArg_Int(A, 0),
                                                          EditArg_Int(A, 1), bSemitone, I);
                 }))
                 return false;
             R.WithHighlight(H);
             return true;
         }},
    };
}

}  // namespace nuo4::cli
