#pragma once
// What the document dialogs change, apart from any widget: the records they edit, read from the
// scanned text, and the text replacements that write a confirmed record back (option items,
// font items, the title section). A dialog never changes the score itself; these answers are
// applied like any other edit, in one undo step.

#include <QString>
#include <functional>
#include <vector>

#include "format/abc_buffer.h"
#include "format/doc_options.h"
#include "format/engrave_options.h"
#include "format/font_table.h"
#include "format/section_title.h"

namespace nuo4 {

// The option dialogs of the 设置 menu; each edits one or two parameter groups.
enum TNuo4OptionsDialogKind : uint8_t {
    odkPaper,
    odkHorzSpacing,  // advance widths and gaps
    odkVertSpacing,
    odkArc,
    odkChord,
    odkAccomp,
    odkDrumPitchChar,
    odkLyric,
    odkFitFactor,
    odkNoteFonts,  // the digit group
};
constexpr int Nuo4OptionsDialogKindCount = 10;
// The window caption of the dialog ("设置页面", ...).
QString Nuo4OptionsDialogCaption(TNuo4OptionsDialogKind AKind);
// The option items a dialog writes.
std::vector<TNuo4SectionOptionItemType> Nuo4OptionsDialogItems(TNuo4OptionsDialogKind AKind);

// The options the text sets: the defaults with every fully accepted option item of the text
// applied in order (nothing global is touched).
TrecNuo4DocOptions Nuo4DocOptionsOfText(const TNuo4ABCBuffer& ABuffer);

// Several section edits computed one after another, each on the text the one before left, and
// answered as the one replacement that turns the old text into the final one (invalid when
// nothing changes). Edits of one section that would insert at the same place or each create
// the section cannot collide this way.
using TNuo4SectionEditStep =
    std::function<void(const TNuo4ABCBuffer& ABuffer, TNuo4ABCTextReplaceItems& AItems)>;
TrecNuo4ABCTextReplaceItem Nuo4ChainSectionEdits(const TNuo4ABCBuffer& ABuffer,
                                                 const std::vector<TNuo4SectionEditStep>& ASteps);

// One option item per group of AItems that differs between AOld and ANew; later lines of the
// same item, which would override it, are deleted. With AOldEngrave and ANewEngrave the
// "Engrave" item is written the same way when they differ (its line goes when ANewEngrave is
// back at the defaults).
TrecNuo4ABCTextReplaceItem Nuo4OptionsEditItem(
    const TNuo4ABCBuffer& ABuffer, const TrecNuo4DocOptions& AOld, const TrecNuo4DocOptions& ANew,
    const std::vector<TNuo4SectionOptionItemType>& AItems,
    const TrecNuo4DocOptionsParam_Engrave* AOldEngrave = nullptr,
    const TrecNuo4DocOptionsParam_Engrave* ANewEngrave = nullptr);

// The engraving choices the text sets: the last "Engrave" line that reads, else the defaults.
TrecNuo4DocOptionsParam_Engrave Nuo4EngraveOptionsOfText(const TNuo4ABCBuffer& ABuffer);
// Whether the dialog of AKind also shows the engraving choices.
bool Nuo4OptionsDialogHasEngrave(TNuo4OptionsDialogKind AKind);

// The text fonts by usage (fuDefault ... fuMemo4): the text's item of a usage, else its default.
TrecNuo4FontInfos Nuo4FontInfosOfText(const TNuo4ABCBuffer& ABuffer);
// One font item per usage whose font differs between AOld and ANew (later lines of the usage
// deleted).
TrecNuo4ABCTextReplaceItem Nuo4FontsEditItem(const TNuo4ABCBuffer& ABuffer,
                                             const TrecNuo4FontInfos& AOld,
                                             const TrecNuo4FontInfos& ANew);

// The title section rewritten from ATitle; invalid when it would not change.
TrecNuo4ABCTextReplaceItem Nuo4TitleEditItem(const TNuo4ABCBuffer& ABuffer,
                                             const TrecNuo4SectionTitleBuffer& ATitle);

// A key and meters as a user types them ("1=D 3/4", "1=bE, 6/8", "D 3/4", "Eb 6/8",
// "{1=F,3/4}") written as the title's key-and-meters text with key and meters in separate brace
// groups ("{1=D}{3/4}", "{1=bE}{6/8}"). An empty input gives an empty text. False, with AError
// saying what was not read, for anything else.
bool Nuo4KeyAndMetersFromInput(const QString& AInput, QString& AText, QString& AError);

// A title text as the one-line item holds it: line breaks written as "\n". AError is set (and
// false answered) when its braces are not balanced: a lone "{" would swallow the rest of the
// item.
bool Nuo4TitleTextFromInput(const QString& AInput, QString& AText, QString& AError);

// ---- Numbers in dialog fields ---------------------------------------------------------------

// The range of a numeric field. Numbers are read and shown with "." as the decimal point
// whatever the locale.
struct TrecNuo4NumberRange {
    double Min = 0, Max = 0;
    bool bMinExclusive = false;  // "above Min" (lengths, paper sides)
    int Decimals = 2;            // shown digits; 0 also refuses fractions
};
QString Nuo4FormatDialogNumber(double AValue, int ADecimals);
// The number in the field, or the message for the field ("存在非法数值！…").
bool Nuo4ReadDialogNumber(const QString& AText, const TrecNuo4NumberRange& ARange, double& AValue,
                          QString& AError);

}  // namespace nuo4
