// Rows of the attachment requests of `nuo4-cli edit`: attachments-section items (added,
// changed, removed, presets, stepped, nudged), articulations and the deletion of any attach
// symbol. Most act on the highlight given with --highlight.

#include <string>

#include "app/cli/cmd_edit_requests.h"
#include "edit/edit_attach.h"
#include "format/abc_common.h"
#include "format/music_common.h"
#include "layout/simple_buffer.h"

namespace nuo4::cli {

namespace {

const std::string& Arg(const TArgs& A, size_t I) {
    if (I >= A.size()) throw TEditArgError{"missing argument " + std::to_string(I + 1)};
    return A[I];
}

// Converts the UTF-8 argument to UTF-16 for the edit functions. A missing argument throws through
// Arg.
std::u16string Text(const TArgs& A, size_t I) {
    return ABC_FromUtf8(Arg(A, I));
}

// Only the three exact lowercase words match. "Add" or "delete" throws, and the message lists the
// accepted words.
TNuo4SymbolEditType EditType(const TArgs& A, size_t I) {
    const std::string& S = Arg(A, I);
    if (S == "add") return setAdd;
    if (S == "change") return setChange;
    if (S == "remove") return setRemove;
    throw TEditArgError{"unknown edit type '" + S + "' (add, change, remove)"};
}

// True selects the downward step (PgDn) and false the upward one. "prev" is taken like "down" and
// "next" like "up".
bool Down(const TArgs& A, size_t I) {
    const std::string& S = Arg(A, I);
    if (S == "down" || S == "prev") return true;
    if (S == "up" || S == "next") return false;
    throw TEditArgError{"unknown step '" + S + "' (up, down)"};
}

// Matches the argument against the enum's names by trying each value in turn.
TNuo4InlineChangeAction Action(const TArgs& A, size_t I) {
    const std::string& S = Arg(A, I);
    // The loop starts at 1, so enum value 0 can never be chosen by name.
    for (int K = 1; K < Nuo4InlineChangeActionCount; ++K) {
        const std::string Name = EnumName(TNuo4InlineChangeAction(K));
        // Accepts either the full EnumName text or that text with its first five characters cut
        // off, since the substr start is the length of "atica". The first value that matches wins.
        if (S == Name || S == Name.substr(std::string("atica").size()))
            return TNuo4InlineChangeAction(K);
    }
    throw TEditArgError{"unknown action '" + S +
                        "' (MoveUp_Small, MoveUp_Large, ..., SizeXY_Enlarge_Small, ..., "
                        "SizeX_Narrow_Large, SizeY_..., Rotate90_Clockwise, "
                        "Rotate90_CounterClockwise, Mirror)"};
}

// The text is converted to UTF-16 first, because ArticulationName is compared as a u16string.
// Every value from 0 up to Nuo4ArticulationCount is tried.
TNuo4Articulation Articulation(const TArgs& A, size_t I) {
    const std::u16string S = Text(A, I);
    for (int K = 0; K < Nuo4ArticulationCount; ++K)
        if (S == ArticulationName(TNuo4Articulation(K))) return TNuo4Articulation(K);
    // The message quotes the raw UTF-8 argument rather than the converted text.
    throw TEditArgError{"unknown articulation '" + Arg(A, I) +
                        "' (DunYin, ZhongYin, BaoChiYin, YanYin, BoYin, DunYin2, BoYin2, "
                        "ChanYin)"};
}

// The style argument is optional and is read without Arg. An absent index gives lscsFull, so
// "attach-add-arc 5" asks for a full arc on note 5.
TNuo4LineSymbolContinueStyle Continue(const TArgs& A, size_t I) {
    if (I >= A.size()) return lscsFull;
    const std::string& S = A[I];
    if (S == "full") return lscsFull;
    if (S == "left") return lscsLeft;
    if (S == "right") return lscsRight;
    throw TEditArgError{"unknown continue style '" + S + "' (full, left, right)"};
}

// An item line as written in the attachments section ("Text@@1(0,-2.5) = AttachText1, x").
TrecNuo4SectionItem_Attachments Item(const TArgs& A, size_t I) {
    // The whole argument is parsed as one item over the range 0 to its length. Only the parser's
    // success flag decides, and P.Value is the result; End and the rest of P are dropped.
    const std::u16string T = Text(A, I);
    TrecNuo4SectiontItemWithParseInfo_Attachments P;
    int32_t End = -1;
    if (!ReadAttachmentItem(T, TKoRange(0, int32_t(T.size())), P, End))
        throw TEditArgError{"not an attachments item: '" + Arg(A, I) + "'"};
    return P.Value;
}

// Parsed like Item, but as a header only. The collected tokens and End are discarded.
TrecNuo4SectionItem_Attachments_Header Header(const TArgs& A, size_t I) {
    const std::u16string T = Text(A, I);
    TrecNuo4SectionItem_Attachments_Header H;
    TNuo4ABCTokenInfoItems Tokens;
    int32_t End = -1;
    if (!ReadAttachmentItemHeader(T, TKoRange(0, int32_t(T.size())), H, Tokens, End))
        throw TEditArgError{"not an attachments item header: '" + Arg(A, I) + "'"};
    return H;
}

}  // namespace

std::vector<TEditRequestRow> EditRequestRows_Attach() {
    using B_ = TNuo4SimpleBuffer;
    using S_ = TrecNuo4EditState;
    using R_ = TrecNuo4EditResult;
    using I_ = TNuo4ABCTextReplaceItems;
    // Each Run is a lambda without captures, which is what lets it convert to the row's plain
    // function pointer. A lambda that captured anything would not compile here.
    return {
        {"attach-delete", "",
         "the highlighted attach symbol (arc marks, lyric, articulation, "
         "volta token or attachments item)",
         0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) { return CanDeleteAttachSymbol_Highlight(B, R); }},
        {"attach-edit", "add|change|remove [ITEM]",
         "an attachments item on the highlighted basic symbol (add) or the highlighted item", 1, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // For remove, It stays default-constructed and argument 2 is never read. "attach-edit
             // remove X" therefore ignores X.
             const TNuo4SymbolEditType T = EditType(A, 0);
             TrecNuo4SectionItem_Attachments It;
             if (T != setRemove) It = Item(A, 1);
             return CanEditAttachmentsItem_Highlight(B, T, It, R);
         }},
        {"attach-add-item", "INDEX ITEM", "an attachments item on basic symbol INDEX", 2, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // INDEX and ITEM are parsed inside the request lambda. A bad argument throws out of
             // EditAnswerItems before R is assigned, so R keeps its earlier value.
             return EditAnswerItems(R, [&](I_& I) {
                 return CanEditAttachmentsItem(B, setAdd, EditArg_Int(A, 0), Item(A, 1), -1, I);
             });
         }},
        {"attach-nudge", "ACTION", "the highlighted attachment (or page symbol) nudged", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // A page highlight goes to the page-symbol nudge and any other highlight to the
             // attachment nudge. ACTION is parsed in whichever branch runs.
             if (B.InternalStatus.Highlight.IsPage())
                 return CanInlineEditPageSymbol_Highlight(B, Action(A, 0), R);
             return CanInlineEditAttach_Highlight(B, Action(A, 0), R);
         }},
        {"attach-step", "up|down", "steps the highlighted attachment's value (PgUp / PgDn)", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanStepAttachValue_Highlight(B, Down(A, 0), R);
         }},
        {"attach-tuplet", "N", "the tuplet number of the highlighted special arc", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanChangeAttachArc_TupletNumber_Highlight(B, EditArg_Int(A, 0), R);
         }},
        {"attach-offset-x", "X", "the X offset coefficient of the highlighted attachment", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The double is narrowed to float for the offset coefficient.
             return CanChangeAttachmentsOffsetCoefX_Highlight(B, float(EditArg_Double(A, 0)), R);
         }},
        {"attach-header", "HEADER", "the header of the highlighted attachment (Kind@LOC(X,Y))", 1,
         1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanChangeAttachmentsHeader_Highlight(B, Header(A, 0), R);
         }},
        {"attach-add-text", "[INDEX] TEXT",
         "a special text on basic symbol INDEX, or on the highlighted one", 1, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The argument count decides the form. With one argument it is TEXT on the highlight,
             // even when it looks like a number; with two the first is INDEX and the second TEXT.
             if (A.size() == 1) return CanAddAttachText_Highlight(B, Text(A, 0), R);
             return EditAnswerItems(R, [&](I_& I) {
                 return CanAddAttachText_BasicIndex(B, EditArg_Int(A, 0), Text(A, 1), I);
             });
         }},
        {"attach-add-extend", "[INDEX] TEXT",
         "an extend symbol (one character or an item list) on INDEX or the highlight", 1, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // Same split as attach-add-text. One argument means the highlight, two mean INDEX
             // then TEXT.
             if (A.size() == 1) return CanAddAttachExtend_Highlight(B, Text(A, 0), R);
             return EditAnswerItems(R, [&](I_& I) {
                 return CanAddAttachExtend_BasicIndex(B, EditArg_Int(A, 0), Text(A, 1), I);
             });
         }},
        {"attach-add-arc", "[INDEX [full|left|right]]",
         "a special arc on note INDEX, or a full one on the highlighted note", 0, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // With no arguments the highlighted note gets the arc. Otherwise INDEX is read and
             // Continue takes the optional style from position 1.
             if (A.empty()) return CanAddAttachArc_Highlight(B, R);
             return EditAnswerItems(R, [&](I_& I) {
                 return CanAddAttachArc(B, EditArg_Int(A, 0), Continue(A, 1), I);
             });
         }},
        {"attach-add-fangzi", "INDEX [full|left|right]",
         "a special volta on note or bar line INDEX", 1, 2,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(R, [&](I_& I) {
                 // The continue style defaults to full when only INDEX is given.
                 return CanAddAttachFangZi(B, EditArg_Int(A, 0), Continue(A, 1), I);
             });
         }},
        {"attach-add-brace", "INDEX", "a curly brace on basic symbol INDEX", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return EditAnswerItems(
                 R, [&](I_& I) { return CanAddAttachBrace_HuaKuoHao(B, EditArg_Int(A, 0), I); });
         }},
        {"bar-number", "[caret|highlight|index:I|measure:M]",
         "a bar number (default: at the caret)", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // With no argument the word defaults to "caret". It is matched case-sensitively.
             const std::string W = A.empty() ? "caret" : A[0];
             if (W == "caret") return CanAddBarNumber_Caret(B, R);
             if (W == "highlight") return CanAddBarNumber_Highlight(B, R);
             // Num parses the text after a prefix by wrapping it in a one-element TArgs, so
             // EditArg_Int's error reporting applies. Its message then names argument 1. For
             // "measure:12", Num(8) parses "12", 8 being the length of "measure:"; 6 is the length
             // of "index:".
             const auto Num = [&](size_t AFrom) { return EditArg_Int(TArgs{W.substr(AFrom)}, 0); };
             // rfind with position 0 tests that the word starts with the prefix.
             if (W.rfind("index:", 0) == 0)
                 return EditAnswerItems(
                     R, [&](I_& I) { return CanAddBarNumber_FromBasicIndex(B, Num(6), I); });
             if (W.rfind("measure:", 0) == 0)
                 return EditAnswerItems(
                     R, [&](I_& I) { return CanAddBarNumber_FromMeasure(B, Num(8), I); });
             // Any other word, a bare number included, is rejected with the accepted forms.
             throw TEditArgError{"bar-number takes caret, highlight, index:I or measure:M"};
         }},
        {"vert-waveline", "[INDEX]", "a vertical wavy line before chord INDEX or the highlight", 0,
         1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             if (A.empty()) return CanAddVertWaveline_Highlight(B, R);
             return EditAnswerItems(
                 R, [&](I_& I) { return CanAddVertWaveline(B, EditArg_Int(A, 0), I); });
         }},
        {"articulation-add", "NAME",
         "an articulation on the highlighted note, or on the note at the caret", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // An empty highlight means the caret variant and any highlight the highlight variant.
             // NAME is parsed in either branch.
             if (B.InternalStatus.Highlight.IsEmpty())
                 return CanAddArticulation_Caret(B, Articulation(A, 0), R);
             return CanAddArticulation_Highlight(B, Articulation(A, 0), R);
         }},
        {"articulation-change", "NAME", "the highlighted articulation replaced", 1, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             return CanChangeOrRemoveArticulation_Highlight(B, setChange, Articulation(A, 0), R);
         }},
        {"articulation-remove", "", "the highlighted articulation taken out", 0, 0,
         [](B_& B, S_&, const TArgs&, R_& R) {
             return CanChangeOrRemoveArticulation_Highlight(B, setRemove, mfsaDunYin, R);
         }},
    };
}

}  // namespace nuo4::cli
