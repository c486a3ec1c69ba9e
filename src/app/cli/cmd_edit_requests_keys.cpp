// Rows of `nuo4-cli edit` for key changes, percussion characters and the score moved to another
// key.

#include "app/cli/cmd_edit_requests.h"
#include "edit/edit_key_drum.h"
#include "format/abc_common.h"
#include "layout/simple_buffer.h"

namespace nuo4::cli {

namespace {

// Strips an optional "1=" prefix, so "1=D" and "D" name the same key. The rest is compared in
// UTF-16 with Key17_Name for each key from 0 upward.
TNuo4Key17 KeyArg(const TArgs& A, size_t I) {
    std::string S = A[I];
    if (S.rfind("1=", 0) == 0) S = S.substr(2);
    for (TNuo4Key17 K = 0; K < Nuo4Key17Count; ++K)
        if (ABC_FromUtf8(S) == Key17_Name(K)) return K;
    // The message quotes the argument as given, prefix included.
    throw TEditArgError{"argument " + std::to_string(I + 1) + ": no key \"" + A[I] +
                        "\" (C, #C, bD, ... B)"};
}

}  // namespace

std::vector<TEditRequestRow> EditRequestRows_Keys() {
    using B_ = TNuo4SimpleBuffer;
    using S_ = TrecNuo4EditState;
    using R_ = TrecNuo4EditResult;
    return {
        {"key-change", "I KEY [PREV NEXT]",
         "a key change (\"1=D\") on note I, with the remark PREV=NEXT when given", 2, 4,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             TrecNuo4FormInfo_AddKeyChange Info;
             // KEY is the second argument; the first is the note index read below.
             Info.NewKey = KeyArg(A, 1);
             // The remark needs all four arguments. With exactly three, PREV is silently ignored
             // because NEXT is missing.
             Info.bIncludeNoteRemark = A.size() > 3;
             if (Info.bIncludeNoteRemark) {
                 Info.PrevNote = EditArg_Int(A, 2);
                 Info.NextNote = EditArg_Int(A, 3);
             }
             return EditAnswerItems(R, [&](TNuo4ABCTextReplaceItems& I) {
                 return CanAddKeyChange(B, EditArg_Int(A, 0), Info, I);
             });
         }},
        {"drum", "[CHARS]", "the selected notes as drums taking the characters in turn", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanChangeNoteToDrum_Selection(B, A.empty() ? u"" : ABC_FromUtf8(A[0]), R);
         }},
        {"transpose-score", "MODE OFFSET",
         "key: title key and key changes by OFFSET semitones; semitone / natural: the notes of "
         "the selection, or of the whole score",
         2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             TrecNuo4FormInfo_Transpose Info;
             // OFFSET is parsed before MODE is checked. A bad OFFSET is therefore reported even
             // when MODE is also wrong.
             Info.Offset = EditArg_Int(A, 1);
             if (A[0] == "key")
                 Info.Mode = tpmKey;
             else if (A[0] == "semitone")
                 Info.Mode = tpmSemitone;
             else if (A[0] == "natural")
                 Info.Mode = tpmNatural;
             else
                 throw TEditArgError{"argument 1: key, semitone or natural"};
             return CanTransposeScore(B, Info, R);
         }},
    };
}

}  // namespace nuo4::cli
