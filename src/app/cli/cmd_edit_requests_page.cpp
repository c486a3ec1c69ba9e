// Rows of the page-symbol, whole-section and tidy requests of `nuo4-cli edit`. Page symbols are
// named by the highlight (--highlight page:I); pages count from 0, positions are millimetres.

#include <QString>
#include <cctype>
#include <cmath>

#include "app/cli/cmd_edit_requests.h"
#include "edit/edit_page.h"
#include "edit/edit_sections.h"
#include "edit/edit_tidy.h"
#include "editor/dialog_edits.h"
#include "format/abc_buffer.h"
#include "format/paper_bounds.h"
#include "layout/simple_buffer.h"

namespace nuo4::cli {

namespace {

std::u16string Text16(const TArgs& A, size_t I) {
    if (I >= A.size()) throw TEditArgError{"missing argument " + std::to_string(I + 1)};
    const QString S = QString::fromUtf8(A[I].c_str());
    // The length is S.size() in UTF-16 units, so a character outside the basic plane stays as its
    // two surrogate units.
    return std::u16string(reinterpret_cast<const char16_t*>(S.utf16()), size_t(S.size()));
}

// Matches a section name loosely. One leading dot is dropped and ASCII letters are lowered, so
// ".Voice", "VOICE" and "voice" all compare the same. Each header name is lowered the same way and
// compared without its first character. No match is an argument error that lists the names.
TNuo4ABCSectionType Section(const TArgs& A, size_t I) {
    std::string S = A.at(I);
    if (!S.empty() && S[0] == '.') S.erase(0, 1);
    for (char& C : S) C = char(std::tolower(static_cast<unsigned char>(C)));
    for (int K = 0; K < Nuo4ABCSectionTypeCount; ++K) {
        std::string Name;
        for (const char16_t* P = ABC_SectionHeaderName(TNuo4ABCSectionType(K)) + 1; *P; ++P)
            Name += char(std::tolower(int(*P)));
        if (S == Name) return TNuo4ABCSectionType(K);
    }
    throw TEditArgError{"unknown section '" + A.at(I) +
                        "' (Options, Fonts, Title, Voice, Words, Attachments, Page)"};
}

// Accepts a tidy step by its full enum name, by that name without its first two characters, or by
// its decimal index, so "2" picks step 2. The first step in enum order that matches wins.
TNuo4TidyStep Step(const TArgs& A, size_t I) {
    const std::string& S = A.at(I);
    for (int K = 0; K < Nuo4TidyStepCount; ++K) {
        const std::string Name = EnumName(TNuo4TidyStep(K));
        if (S == Name || S == Name.substr(2) || S == std::to_string(K)) return TNuo4TidyStep(K);
    }
    throw TEditArgError{"unknown step '" + S +
                        "' (RemoveVoiceComments, RemoveVoiceBlankLines, WrapVoice, Attachments, "
                        "RemoveContinueBlankLines, or 0 ... 4)"};
}

// Folds an out-of-page answer into R: accepted with the items when the check passed, otherwise
// refused. The bool is returned unchanged so the row's handler can pass it on.
bool OutOfPage(TrecNuo4EditResult& R, bool AOk, TNuo4ABCTextReplaceItems&& AItems) {
    R = AOk ? TrecNuo4EditResult::Accepted(std::move(AItems))
            : TrecNuo4EditResult::Refused("every symbol touches the paper");
    return AOk;
}

// The 设置页面 dialog's answer: the paper's sides (and margins, else the score's own), refused as
// an argument error when the paper would not lay out or print.
bool SetPaper(TNuo4SimpleBuffer& B, const TArgs& A, TrecNuo4EditResult& R) {
    // Every paper edit is made against the score text. Without one there is nothing to rewrite,
    // and the request fails as an argument error.
    const TNuo4ABCBuffer* Text = B.GetABCBuffer();
    if (!Text) throw TEditArgError{"the score has no text"};
    // New starts as a copy of Old, so only the fields written below differ, and the edit item
    // built from the two touches the paper alone.
    const TrecNuo4DocOptions Old = Nuo4DocOptionsOfText(*Text);
    TrecNuo4DocOptions New = Old;
    TrecNuo4DocOptionsParam_Paper& P = New.Param_Paper;
    // The pointers follow the argument order, so "paper 200 280" sets width and height and leaves
    // all four margins as the score had them. Arguments past the sixth are not read.
    float* Fields[6] = {&P.Width,       &P.Height,    &P.MarginLeft,
                        &P.MarginRight, &P.MarginTop, &P.MarginBottom};
    for (size_t I = 0; I < A.size() && I < 6; ++I) *Fields[I] = float(EditArg_Double(A, I));
    // Checked first on the values as given, so the message speaks of what the user typed. A value
    // that passes as typed can still fail once rounded, which is why the check is repeated below.
    if (const std::string Problem = PaperProblem(P); !Problem.empty()) throw TEditArgError{Problem};
    // The score keeps whole millimetres: what it would read back must lay out as well.
    for (float* F : Fields) *F = std::nearbyint(*F);
    if (const std::string Problem = PaperProblem(P); !Problem.empty())
        throw TEditArgError{Problem + " (once rounded to whole millimetres)"};
    // The item is limited to the paper option. An invalid item means the text would not change,
    // and that is reported as a refusal rather than an empty acceptance.
    const TrecNuo4ABCTextReplaceItem Item = Nuo4OptionsEditItem(*Text, Old, New, {soitPaper});
    if (Item.IsInvalid()) {
        R = TrecNuo4EditResult::Refused("the paper is already so");
        return false;
    }
    TNuo4ABCTextReplaceItems Items;
    Items.AddItem(Item);
    R = TrecNuo4EditResult::Accepted(std::move(Items));
    return true;
}

}  // namespace

// Each row gives the request name, its argument pattern, a description, the least and most
// argument counts, and a handler that fills R and returns whether the edit was accepted. The
// aliases only shorten the handler signatures.
std::vector<TEditRequestRow> EditRequestRows_Page() {
    using B_ = TNuo4SimpleBuffer;
    using S_ = TrecNuo4EditState;
    using R_ = TrecNuo4EditResult;
    using I_ = TNuo4ABCTextReplaceItems;
    return {
        {"memo-add", "PAGE X Y TEXT", "a text box at X, Y (mm) of page PAGE (CanEditMemo)", 4, 4,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // memo-add builds the location from the page index and two millimetre coordinates. It
             // makes a memo item there, gives it the text and submits it as an addition through
             // the highlight check.
             TrecNuo4PageLocation L;
             L.PageIndex = EditArg_Int(A, 0);
             L.PagePos = {float(EditArg_Double(A, 1)), float(EditArg_Double(A, 2))};
             TrecNuo4SectionItem_Page Item;
             Item.InitializeToMemo(L);
             Item.Memo.PrivateOptions.SetABCText(Text16(A, 3));
             return CanEditMemo_Highlight(B, setAdd, Item, R);
         }},
        {"memo-new", "PAGE TEXT", "a text box at the new-symbol position of PAGE (F5)", 2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Unlike memo-add, no position is given: the callee places the text box on PAGE
             // itself.
             return CanAddMemo_Page(B, EditArg_Int(A, 0), Text16(A, 1), R);
         }},
        {"memo-change", "TEXT", "the highlighted text box's text", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanEditMemoText_Highlight(B, Text16(A, 0), R);
         }},
        {"paper", "WIDTH HEIGHT [LEFT RIGHT TOP BOTTOM]",
         "the paper's size and margins in mm (sides above 10 and at most 5000)", 2, 6,
         [](B_& B, S_&, const TArgs& A, R_& R) { return SetPaper(B, A, R); }},
        {"title-block-add", "PAGE", "a title block with the score's title on PAGE (F6)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanAddTitleBlockAsPageSymbol_Page(B, EditArg_Int(A, 0), R);
         }},
        {"page-symbol-move", "X Y", "the highlighted page symbol to X, Y (mm) of its page", 2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanChangePageSymbolPos_Highlight(
                 B, {float(EditArg_Double(A, 0)), float(EditArg_Double(A, 1))}, R);
         }},
        {"page-symbol-delete", "", "the highlighted page symbol", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) { return CanDeletePageSymbol_Highlight(B, R); }},
        {"clear-section", "NAME", "a section down to its header (Voice, Words, Page ...)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Section(A, 0) is parsed inside the callback, so an unknown name is raised only when
             // EditAnswerItems calls it.
             return EditAnswerItems(R, [&](I_& I) { return CanClearSection(B, Section(A, 0), I); });
         }},
        {"clear-for-template", "", "the voice, words, attachments and page sections cleared", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) {
             return EditAnswerItems(R,
                                    [&](I_& I) { return CanClearSections_ForMakeTemplate(B, I); });
         }},
        {"clear-out-of-page", "[attachments|page|all]",
         "attachments and page symbols off the paper deleted (default all)", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // With no argument every kind is cleared. The kind is compared exactly, so "Page" is
             // an unknown kind.
             const std::string K = A.empty() ? "all" : A[0];
             I_ I;
             int32_t Count = 0;
             if (K == "attachments")
                 return OutOfPage(R, CanClearOutOfPage_Attachments(B, I, Count), std::move(I));
             if (K == "page")
                 return OutOfPage(R, CanClearOutOfPage_Page(B, I, Count), std::move(I));
             if (K == "all")
                 return OutOfPage(R, CanCleanupOutOfPage_All(B, I, Count), std::move(I));
             throw TEditArgError{"unknown kind '" + K + "' (attachments, page, all)"};
         }},
        {"tidy", "", "the text tidied as the editor's 格式化代码 does, as one replacement", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) {
             // The whole tidy comes back as the items FormatABCText_Tidy_Items fills, as one
             // replacement.
             return EditAnswerItems(R, [&](I_& I) { return FormatABCText_Tidy_Items(B, I); });
         }},
        {"tidy-step", "STEP", "one step of the tidy (RemoveVoiceComments ... 0 ... 4)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Only the one step chosen by Step runs, not the whole tidy.
             return EditAnswerItems(
                 R, [&](I_& I) { return FormatABCText_Tidy_Step(B, Step(A, 0), I); });
         }},
    };
}

}  // namespace nuo4::cli
