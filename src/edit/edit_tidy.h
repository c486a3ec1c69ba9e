#pragma once
// Tidying the score text ("格式化代码"): comments and blank lines of the voice go, the voice
// gets one text line per laid-out line, attachments items that place nothing go and the others
// name their owners in the stable owner forms, and runs of blank lines are shortened. Each step
// is a request on the buffer; the steps must be applied one after another with the text laid
// out again in between, which FormatABCText_Tidy does on a plain text.

#include <cstdint>
#include <string>

#include "format/abc_common.h"
#include "format/abc_tokens.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

// Attachments items that produced no attach symbol (their location names nothing) deleted.
bool Attachments_CleanUpInvalidSectionItem(const TNuo4SimpleBuffer& B,
                                           TNuo4ABCTextReplaceItems& AItems);
// Every attachments item owned by a note or a bar line given its owner's location
// (AttachEdit_OwnerLocation: the bar-line form for a bar line, the bar-line-and-note form for
// a note), kept only when it resolves back to the same symbol; an item whose owner allows only
// the basic-index form keeps the form it has. Other owners keep their locations.
bool Attachments_NormalizeHorzLocation(const TNuo4SimpleBuffer& B,
                                       TNuo4ABCTextReplaceItems& AItems);
// Both, then the blank lines of the attachments section removed.
bool Attachments_CleanUpInvalidItemAndNormalizeHorzLocation(const TNuo4SimpleBuffer& B,
                                                            TNuo4ABCTextReplaceItems& AItems);

// Whether basic symbol AIndex is the last one, or the next symbol's text starts on another text
// line than this symbol's text ends on.
bool FormatABCText_SymbolABCTextIsAtABCLineEnd(const TNuo4SimpleBuffer& B, int32_t AIndex);
// One text line per laid-out line: inside the text of a line's symbols every run of blanks that
// holds line breaks becomes one space (deleting the breaks would glue neighbouring symbols into
// other ones: "2/4" + "1" would read "2/41"), and after every line but the last a line break
// ends the text unless the line's last symbol already ends a text line. Breaks that end a line
// comment stay, as joining would comment out the next line, and so do breaks before a voice
// prefix ("V:"), which counts only at a line start.
bool FormatABCText_SectionVoice_Wrap(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems);

// Runs of more than two blank (empty or white) lines shortened to two.
bool FormatABCText_RemoveContinueBlankLines(TText AText, TNuo4ABCTextReplaceItems& AItems);

// The steps of the tidy, in order.
enum TNuo4TidyStep : uint8_t {
    tsRemoveVoiceComments,
    tsRemoveVoiceBlankLines,
    tsWrapVoice,
    tsAttachments,
    tsRemoveContinueBlankLines,
};
constexpr int Nuo4TidyStepCount = 5;
const char* EnumName(TNuo4TidyStep AValue);
// Step AStep on the buffer; false when it has nothing to do (or AStep is no step).
bool FormatABCText_Tidy_Step(const TNuo4SimpleBuffer& B, int AStep,
                             TNuo4ABCTextReplaceItems& AItems);

// Whether the voice section holds comments (the tidy deletes them; the editor asks first).
bool FormatABCText_VoiceHasComment(const TNuo4SimpleBuffer& B);

// Every step on AText, each applied and the text laid out again before the next; the final
// text (line breaks CR). Needs what any layout needs: a GUI application and the music font.
std::u16string FormatABCText_Tidy(TText AText);
// The tidy of B's text as one replacement of the part that changes; false when nothing does.
bool FormatABCText_Tidy_Items(const TNuo4SimpleBuffer& B, TNuo4ABCTextReplaceItems& AItems);
// The single item that turns AOld into ANew (the common start and end kept); invalid when
// they are equal.
TrecNuo4ABCTextReplaceItem FormatABCText_DiffItem(TText AOld, TText ANew);

}  // namespace nuo4
