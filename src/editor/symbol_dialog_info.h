#pragma once
// The records the symbol dialogs edit, apart from any widget: read from the laid-out score for
// a change (or filled with the kind's defaults for an add), checked as a whole, and turned into
// the edit request of the kind. A dialog only ever changes the record; the request's answer is
// applied like any other edit.

#include <QString>
#include <string>

#include "edit/edit_result.h"
#include "edit/edit_voice.h"
#include "format/lyric_data.h"
#include "format/lyric_prefix.h"
#include "format/section_attachments.h"
#include "format/section_page.h"
#include "format/symbol_accomp_marker.h"
#include "format/symbol_barline.h"
#include "format/symbol_meter.h"
#include "format/symbol_note.h"
#include "format/symbol_return.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

enum TNuo4SymbolDialogKind : uint8_t {
    sdkNote,        // a note given as its text
    sdkBarline,     // style and the volta label it opens
    sdkMeter,       // numerator and denominator
    sdkReturn,      // the paragraph's options
    sdkText,        // a standard text among the notes
    sdkArc,         // an arc written in the voice
    sdkFangZi,      // the label of a volta opened by a bar line
    sdkAttachText,  // a special text: content, font usage, size, offset
    sdkLyricVerse,  // a verse: lyrics and prefix
    sdkMemo,        // a text box on a page
    // Items of the attachments section, one kind each: the record is Attach, a text the kind
    // holds (the special volta's label, the extend symbol's item list) is Text.
    sdkDynamic,        // crescendo or diminuendo
    sdkOften,          // an often-used mark
    sdkExtend,         // an extend symbol
    sdkSpecialFangZi,  // a special volta or line
    sdkSpecialArc,     // a special arc
    sdkBrace,          // a brace
    sdkAccompMarker,   // "(" or ")" among the notes, with its size
    sdkArticulation,   // one mark of a note's articulation list
    sdkLyric,          // one lyric of a verse: text, centred part, extension lines
    sdkTitleBlock,     // a title block placed on a page
};
// The attachments item type of an item kind (sdkDynamic...sdkBrace).
bool Nuo4SymbolDialogItemType(TNuo4SymbolDialogKind AKind, TNuo4SectionAttachmentsItemType& AType);
const char* EnumName(TNuo4SymbolDialogKind AValue);

// One record for every kind: EditType and the value of the record's kind. Index is what the
// kind's request names:
// - sdkNote, sdkBarline, sdkMeter, sdkReturn, sdkText: the basic symbol (an add inserts there);
// - sdkArc: the attach index of the arc (an add takes the selection's two ends instead);
// - sdkFangZi, sdkAttachText (change), sdkMemo (change): the highlighted symbol is the one
//   edited, Index is unused;
// - sdkAttachText (add), sdkLyricVerse (add): the owner note;
// - sdkLyricVerse (change, remove): the verse;
// - sdkMemo (add): the page;
// - the attachments items: the owner (add); the highlighted item is the one changed;
// - sdkAccompMarker: the basic symbol, as for the voice kinds;
// - sdkArticulation: the owner note (add); the highlighted mark is the one changed;
// - sdkLyric: the lyric's attach index (a lyric is only changed or removed);
// - sdkTitleBlock: the page (add); the highlighted page symbol is the one changed.
struct TrecNuo4FormInfo_EditSymbol {
    TNuo4SymbolDialogKind Kind = sdkNote;
    TNuo4SymbolEditType EditType = setAdd;
    int32_t Index = -1;
    // The text the user edits, as the field shows it: the note's text; the standard text with
    // its "\s" shown as spaces; the volta label or special text as written; the verse's
    // lyrics; the text box's text with real line breaks.
    std::u16string Text;
    TrecNuo4SymbolBarline Barline;
    std::u16string FangZiLabel;  // sdkBarline: the volta label, empty for none
    TrecNuo4SymbolMeter Meter;
    TrecNuo4SymbolReturn Return;
    TrecNuo4ArcABCInfo Arc;
    TrecNuo4SectionItem_Attachments Attach;  // sdkAttachText: everything but the text
    TrecNuo4LyricVerseInfo Verse;            // sdkLyricVerse: everything but the lyrics
    TrecNuo4SectionItem_Page Page;           // sdkMemo: everything but the text; sdkTitleBlock
    TrecNuo4SymbolAccompMarker AccompMarker;
    TNuo4Articulation Articulation = mfsaDunYin;
    TrecNuo4SymbolPureLyricData Lyric;  // sdkLyric: its Text is the record's Text
    int32_t LyricUnderlineCount = 0;    // sdkLyric: extension lines after each centred character
};

// The dialog's window caption ("编辑音符", ...) and title by edit type ("添加音符", ...).
QString Nuo4SymbolDialogFormCaption(TNuo4SymbolDialogKind AKind);
QString Nuo4SymbolDialogTitle(const TrecNuo4FormInfo_EditSymbol& AInfo);

// The record of the symbol to change: the basic symbol AIndex for the voice kinds, the
// highlighted symbol for the others (a lyric: its verse). False when it is not of the kind.
bool Nuo4SymbolDialogInfoForChange(const TNuo4SimpleBuffer& B, TNuo4SymbolDialogKind AKind,
                                   int32_t AIndex, TrecNuo4FormInfo_EditSymbol& AInfo);
// The record of a new symbol of the kind, with the kind's defaults, at AIndex (see Index).
TrecNuo4FormInfo_EditSymbol Nuo4SymbolDialogInfoForAdd(const TNuo4SimpleBuffer& B,
                                                       TNuo4SymbolDialogKind AKind, int32_t AIndex);

// The whole record's check before it is confirmed: the message, empty when fine. A removal is
// never checked.
QString Nuo4SymbolDialogCheck(const TrecNuo4FormInfo_EditSymbol& AInfo);

// The edit request of the record (Check passed or a removal). The answer keeps the highlight
// where the kind's request gives one.
bool Nuo4CanEditSymbolFromDialog(const TNuo4SimpleBuffer& B,
                                 const TrecNuo4FormInfo_EditSymbol& AInfo, TrecNuo4EditResult& R);

// Texts as the items hold them.
// A standard text typed in the field: spaces, tabs, double quotes and line breaks written as
// escapes; its "\s" shown as spaces when read back.
std::u16string Nuo4StandardTextFromField(const std::u16string& AField);
std::u16string Nuo4StandardTextToField(const std::u16string& AText);
// A one-line item's text (special texts): line breaks as "\n", lone braces and commas coded.
std::u16string Nuo4ItemTextFromField(const std::u16string& AField);
// A text box's text as stored: line breaks as "\n".
std::u16string Nuo4MemoTextFromField(const std::u16string& AField);
std::u16string Nuo4MemoTextToField(const std::u16string& AText);

}  // namespace nuo4
