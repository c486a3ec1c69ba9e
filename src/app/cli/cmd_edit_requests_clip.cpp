// Rows of the clipboard requests of `nuo4-cli edit`. The clipboards live for the run, so a copy
// and a paste chain with --then; a FILE argument writes the copied clipboard as the stream the
// system clipboard carries (kind first), or reads the clipboard to paste from such a file.

#include <fstream>
#include <iterator>

#include "app/cli/cmd_edit_requests.h"
#include "edit/edit_clipboard.h"
#include "layout/simple_buffer.h"

namespace nuo4::cli {

namespace {

// A function-local static holds one standard-mode clipboard for the whole process, created on
// first use. A copy in one --then step is therefore still there for a paste in a later step.
TrecNuo4ClipBoardData_StandardMode& StandardClip() {
    static TrecNuo4ClipBoardData_StandardMode C;
    return C;
}
// The attachments clipboard is a separate static, so standard copies and attachment copies never
// overwrite each other.
TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AttachmentsClip() {
    static TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol C;
    return C;
}

void WriteStream(const std::string& AFile, TNuo4ClipBoardKind AKind,
                 const TNuo4ClipBoardStream& ABody) {
    // The body is framed with its kind before writing. That lets ReadStream check on load that the
    // file holds the expected clipboard kind.
    const TNuo4ClipBoardStream S = ClipBoard_FrameStream(AKind, ABody);
    // trunc replaces any existing file of that name.
    std::ofstream F(AFile, std::ios::binary | std::ios::trunc);
    F.write(reinterpret_cast<const char*>(S.data()), std::streamsize(S.size()));
    // Checked after the write, so a file that failed to open also ends here, since the write
    // leaves the stream failed.
    if (!F) throw TEditArgError{"cannot write the clipboard file " + AFile};
}

TNuo4ClipBoardStream ReadStream(const std::string& AFile, TNuo4ClipBoardKind AKind) {
    std::ifstream F(AFile, std::ios::binary);
    if (!F) throw TEditArgError{"cannot read the clipboard file " + AFile};
    // Reads every byte of the file. The extra parentheses keep the declaration from being parsed
    // as a function declaration.
    const TNuo4ClipBoardStream S((std::istreambuf_iterator<char>(F)),
                                 std::istreambuf_iterator<char>());
    TNuo4ClipBoardKind Kind;
    TNuo4ClipBoardStream Body;
    // Both a frame that does not unpack and a frame of another kind throw. The kind appears in the
    // message as its integer value.
    if (!ClipBoard_UnframeStream(S, Kind, Body) || Kind != AKind)
        throw TEditArgError{AFile + " holds no clipboard of kind " + std::to_string(int(AKind))};
    return Body;
}

template <class TClip>
void SaveClip(const TArgs& A, TNuo4ClipBoardKind AKind, const TClip& AClip) {
    // Without FILE only the in-memory clipboard is updated and nothing is written.
    if (A.empty()) return;
    TNuo4ClipBoardStream Body;
    AClip.ToMemeoryStream(Body);
    WriteStream(A[0], AKind, Body);
}

template <class TClip>
void LoadClip(const TArgs& A, TNuo4ClipBoardKind AKind, TClip& AClip) {
    // Without FILE the paste uses whatever the static clipboard already holds, for example from an
    // earlier copy in the same run.
    if (A.empty()) return;
    if (!AClip.FromMemeoryStream(ReadStream(A[0], AKind)))
        throw TEditArgError{A[0] + ": the clipboard stream is damaged"};
}

}  // namespace

std::vector<TEditRequestRow> EditRequestRows_Clip() {
    using B_ = TNuo4SimpleBuffer;
    using S_ = TrecNuo4EditState;
    using R_ = TrecNuo4EditResult;
    return {
        {"copy", "[FILE]",
         "copies the selection (with its attachments) to the clipboard; FILE: also saved there", 0,
         1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The file is written only after the copy is accepted, so a refused copy leaves any
             // existing FILE untouched.
             if (!ClipBoard_StandardMode_CanCopy(B, StandardClip(), R)) return false;
             SaveClip(A, cbkStandardMode, StandardClip());
             return true;
         }},
        {"cut", "[FILE]", "copies the selection to the clipboard and deletes it", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             if (!ClipBoard_StandardMode_CanCut(B, StandardClip(), R)) return false;
             SaveClip(A, cbkStandardMode, StandardClip());
             return true;
         }},
        {"paste", "[FILE]",
         "pastes the clipboard (or the one saved in FILE) at the caret, attachments included", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // The clipboard is loaded before the buffer is asked. An unreadable or damaged file
             // throws and no paste is attempted.
             LoadClip(A, cbkStandardMode, StandardClip());
             return ClipBoard_StandardMode_CanPaste(B, StandardClip(), R);
         }},
        {"attach-copy", "[FILE]",
         "copies the attachments of the highlighted basic symbol (--highlight basic:I)", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             if (!ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCopy_Highlight(
                     B, AttachmentsClip(), R))
                 return false;
             SaveClip(A, cbkAttachmentsOfSingleBasicSymbol, AttachmentsClip());
             return true;
         }},
        {"attach-cut", "[FILE]", "copies and deletes the attachments of the highlighted symbol", 0,
         1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             if (!ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanCut_Highlight(
                     B, AttachmentsClip(), R))
                 return false;
             SaveClip(A, cbkAttachmentsOfSingleBasicSymbol, AttachmentsClip());
             return true;
         }},
        {"attach-paste", "[FILE]",
         "adds the copied attachments that fit to the highlighted basic symbol", 0, 1,
         [](B_& B, S_&, const TArgs& A, R_& R) {
             // As with paste, FILE replaces the attachments clipboard's contents before the
             // request runs.
             LoadClip(A, cbkAttachmentsOfSingleBasicSymbol, AttachmentsClip());
             return ClipBoard_ExtendMode_AttachmentsOfSingleBasicSymbol_CanPaste_Highlight(
                 B, AttachmentsClip(), R);
         }},
    };
}

}  // namespace nuo4::cli
