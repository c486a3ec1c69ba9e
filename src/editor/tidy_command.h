#pragma once
// The text tab's "格式化代码": the score text tidied (edit/edit_tidy.h) as one edit of the text
// control and one undo snapshot. Only while the text is highlighted, as the tidy reads the
// laid-out score; the voice's comments are deleted only when the user agrees.

#include <cstdint>

namespace nuo4 {

class TFormNuo4Main;

enum TNuo4TidyCommandResult : uint8_t {
    tcrNotHighlighted,  // said to the user; nothing done
    tcrCancelled,       // the user kept the comments
    tcrUnchanged,       // the text is tidy already
    tcrChanged,
};
const char* EnumName(TNuo4TidyCommandResult AValue);

TNuo4TidyCommandResult Nuo4RunTidyCommand(TFormNuo4Main& AMain);

}  // namespace nuo4
