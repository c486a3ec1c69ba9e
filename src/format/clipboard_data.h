#pragma once
// The clipboards of the standard and extend modes and the byte streams they travel in to other
// programs. Attachment items are kept as records made from their text (never with a reference
// to anything laid out) and travel as that text.
//
// Streams are little-endian. A string is Int32 n (UTF-16 code units) then n units. Bodies:
//   kind 0, standard mode: Int32 BasicSymbolCount; string voice text; Int32 m;
//                          m x (Int32 relative index, string item text);
//                          Int32 n (= BasicSymbolCount); n bytes, 1 for a note, else 0;
//                          Int32 v; v x (string verse prefix; Int32 k;
//                                        k x (Int32 relative index, string lyric text))
//   kind 1, extend mode and kind 2, page mode: string text
//   kind 3, attachments of one basic symbol: Int32 m; m strings, each an item's text
// A framed stream (what the system clipboard carries) is Int32 kind, then the body.
// Streams come from outside the program: a reader checks every count against the bytes left
// and rejects the whole stream on any mismatch, never reading past its end.

#include <cstdint>
#include <string>
#include <vector>

#include "format/lyric_prefix.h"
#include "format/section_attachments.h"

namespace nuo4 {

using TNuo4ClipBoardStream = std::vector<uint8_t>;

enum TNuo4ClipBoardKind : int32_t {
    cbkStandardMode = 0,
    cbkExtendMode = 1,
    cbkPageMode = 2,
    cbkAttachmentsOfSingleBasicSymbol = 3,
};
const char* EnumName(TNuo4ClipBoardKind AValue);

// One line of item text read as an attachments item; false unless the whole text reads.
bool ClipBoard_ReadAttachmentsItemText(TText AText, TrecNuo4SectionItem_Attachments& AItem);

struct TrecNuo4ClipBoardData_StandardMode_AttachmentsInfoItem {
    int32_t BasicIndex = 0;  // the owner, relative to the first copied symbol
    TrecNuo4SectionItem_Attachments AttachmentsItem;

    // A copy of the item owned by basic symbol AFirstIndex + BasicIndex (basic-index form).
    TrecNuo4SectionItem_Attachments GetNewAttachmnetsItem(int32_t AFirstIndex) const;
};

// A lyric of a copied note: the note relative to the first copied symbol, and the lyric as
// written in its verse (one lyric, no white space around it).
struct TrecNuo4ClipBoardData_StandardMode_LyricItem {
    int32_t BasicIndex = 0;
    std::u16string LyricText;
    bool operator==(const TrecNuo4ClipBoardData_StandardMode_LyricItem&) const = default;
};

// The lyrics of one verse number on the copied notes, in note order. The prefix gives the
// verse numbers, the lyric line and the font; its location is not used.
struct TrecNuo4ClipBoardData_StandardMode_LyricsVerse {
    TrecNuo4LyricVersePrefix VersePrefix;
    std::vector<TrecNuo4ClipBoardData_StandardMode_LyricItem> Lyrics;
    bool operator==(const TrecNuo4ClipBoardData_StandardMode_LyricsVerse&) const = default;
};

// One line of text read as one lyric; false unless the whole text (white space after it
// allowed) is that lyric.
bool ClipBoard_ReadLyricText(TText AText);

struct TrecNuo4ClipBoardData_StandardMode {
    int32_t BasicSymbolCount = 0;
    std::u16string ABCText_VoiceSection;
    std::vector<TrecNuo4ClipBoardData_StandardMode_AttachmentsInfoItem> AttachmentsInfoArray;
    // Per copied symbol, 1 for a note: the skip markers of the lyrics around a paste count
    // the pasted notes. Empty when unknown (then lyrics are left as they are).
    std::vector<uint8_t> NoteFlags;
    std::vector<TrecNuo4ClipBoardData_StandardMode_LyricsVerse> LyricsVerseArray;

    void Clear() { *this = TrecNuo4ClipBoardData_StandardMode(); }
    void Initialize() { Clear(); }
    bool IsEmpty() const { return BasicSymbolCount <= 0; }
    // The body of kind 0.
    void ToMemeoryStream(TNuo4ClipBoardStream& AStream) const;
    // False (and the record cleared) for any stream that is not exactly one whole body.
    bool FromMemeoryStream(const TNuo4ClipBoardStream& AStream);
};

struct TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol {
    std::vector<TrecNuo4SectionItem_Attachments> Items;

    void AddItem(const TrecNuo4SectionItem_Attachments& AItem) { Items.push_back(AItem); }
    void Clear() { Items.clear(); }
    bool IsEmpty() const { return Items.empty(); }
    // The body of kind 3.
    void ToMemeoryStream(TNuo4ClipBoardStream& AStream) const;
    bool FromMemeoryStream(const TNuo4ClipBoardStream& AStream);
};

// Kinds 1 and 2: one text each, received and kept, read by no request.
struct TrecNuo4ClipBoardData_ExtendMode {
    std::u16string ABCText;
    void Clear() { ABCText.clear(); }
    bool IsEmpty() const { return ABCText.empty(); }
    void ToMemeoryStream(TNuo4ClipBoardStream& AStream) const;
    bool FromMemeoryStream(const TNuo4ClipBoardStream& AStream);
};
struct TrecNuo4ClipBoardData_PageMode {
    std::u16string ABCText;
    void Clear() { ABCText.clear(); }
    bool IsEmpty() const { return ABCText.empty(); }
    void ToMemeoryStream(TNuo4ClipBoardStream& AStream) const;
    bool FromMemeoryStream(const TNuo4ClipBoardStream& AStream);
};

// Int32 kind followed by the body.
TNuo4ClipBoardStream ClipBoard_FrameStream(TNuo4ClipBoardKind AKind,
                                           const TNuo4ClipBoardStream& ABody);
// The kind and body of a framed stream; false when it is shorter than its kind or names no
// kind of this program.
bool ClipBoard_UnframeStream(const TNuo4ClipBoardStream& AFramed, TNuo4ClipBoardKind& AKind,
                             TNuo4ClipBoardStream& ABody);

}  // namespace nuo4
