// One value of an attachments item stepped or set: a one-character text, a note held in a text,
// a bar number, an extend symbol's character, a special arc's tuplet number, the header and
// the X offset.

#include <QChar>
#include <string>

#include "edit/edit_attach.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/abc_common.h"
#include "format/text_element.h"
#include "layout/simple_buffer.h"
#include "render/music_font.h"

namespace nuo4 {

namespace {

// The item of attach symbol A when it is of kind AKind; null otherwise.
const TrecNuo4SectiontItemWithParseInfo_Attachments* ItemOf(const TNuo4SimpleBuffer& B, int32_t A,
                                                            TNuo4SectionAttachmentsItemType AKind) {
    // Null both when the index names no section item and when the item is of another kind.
    const auto* P = AttachEdit_GetItem(B, A);
    return P && P->Value.Header.aType == AKind ? P : nullptr;
}

// False when the rewrite would change nothing, so a step that gives the same text is refused.
bool Write(const TNuo4SimpleBuffer& B, const TrecNuo4SectiontItemWithParseInfo_Attachments& P,
           const TrecNuo4SectionItem_Attachments& ANew, TNuo4ABCTextReplaceItems& AItems) {
    const TrecNuo4ABCTextReplaceItem It = AttachEdit_RewriteItem(B, P, ANew);
    if (It.IsInvalid()) return false;
    VoiceEdit_AddItem(AItems, It);
    return true;
}

// Lone surrogate halves are refused because they cannot stand as a one-character text. Whitespace
// is printable to QChar but refused too, so a step never lands on a blank.
bool Printable(char32_t C) {
    if (C >= 0xD800 && C <= 0xDFFF) return false;
    return QChar(char16_t(C)).isPrint() && !QChar(char16_t(C)).isSpace();
}

// The next code point (ADelta -1 or +1) for which AOk holds; -1 when none.
template <typename F>
int32_t NextCode(int32_t AFrom, int ADelta, F AOk) {
    // Only codes from 1 to 0xFFFF are tried. For example, stepping down from 0x21 tries 0x20, a
    // space that Printable rejects, then stops before 0 and gives -1.
    for (int32_t C = AFrom + ADelta; C > 0 && C <= 0xFFFF; C += ADelta)
        if (AOk(C)) return C;
    return -1;
}

}  // namespace

bool CanChangeAttachText_NormalText_ChangeFirstChar(const TNuo4SimpleBuffer& B,
                                                    int32_t AAttachIndex, bool bDecrease,
                                                    TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = ItemOf(B, AAttachIndex, satitText);
    std::u16string T;
    // Only a normal text of exactly one character can be stepped.
    if (!P || !P->Value.Text.IsNormalText(T) || T.size() != 1) return false;
    const int32_t C = NextCode(T[0], bDecrease ? -1 : 1, Printable);
    if (C < 0) return false;
    TrecNuo4SectionItem_Attachments New = P->Value;
    // The new character goes in as real text and is converted to the written form by
    // SetABCTextFromRealText.
    New.Text.SetABCTextFromRealText(std::u16string(1, char16_t(C)));
    return Write(B, *P, New, AItems);
}

bool CanChangeAttachText_PureNote(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, bool bDecrease,
                                  TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = ItemOf(B, AAttachIndex, satitText);
    TrecNuo4MusicPureNote N;
    if (!P || !P->Value.Text.IsPureNote(N)) return false;
    // The note moves one natural step; the adjust call gives false at the end of its range, and so
    // does this function.
    if (!(bDecrease ? N.Pitch.Adjust_Natural_1th_Down() : N.Pitch.Adjust_Natural_1th_Up()))
        return false;
    TrecNuo4SectionItem_Attachments New = P->Value;
    New.Text.SetABCText(GetABCText_PureNote(N));
    return Write(B, *P, New, AItems);
}

bool CanChangeAttachText_BarNumber(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, bool bDecrease,
                                   TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = ItemOf(B, AAttachIndex, satitText);
    std::u16string T;
    // At most nine digits, so N stays under 1,000,000,000 and adding 1 cannot overflow int32_t.
    if (!P || !P->Value.Text.IsBarNumber(T) || T.empty() || T.size() > 9) return false;
    int32_t N = 0;
    for (char16_t C : T) {
        if (C < u'0' || C > u'9') return false;  // a written label has no next number
        N = N * 10 + (C - u'0');
    }
    N += bDecrease ? -1 : 1;
    // Stepping "0" down would give -1, so it is refused; "10" down gives 9.
    if (N < 0) return false;
    TrecNuo4SectionItem_Attachments New = P->Value;
    New.Text.SetABCText(GetABCText_BarNumber(N));
    return Write(B, *P, New, AItems);
}

bool CanEditAttachExtend_ChangeFirstChar(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                         bool bPrevChar, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = ItemOf(B, AAttachIndex, satitExtend);
    TrecNuo4AttachExtendData D;
    if (!P || !P->Value.Extend.GetData(D) || D.Items.empty()) return false;
    const std::u16string& Raw = D.Items[0].Text_ABC;
    // Only the first item's first character is stepped, after unescaping; the rest of that item is
    // kept as it was.
    std::u16string Decoded = ABC_Unescape(Raw, TKoRange(0, int32_t(Raw.size())));
    if (Decoded.empty()) return false;
    // Through the characters the music font draws, skipping the gaps between its families.
    const TNuo4MusicFont& Font = Nuo4MusicFont();
    const int32_t C = NextCode(Decoded[0], bPrevChar ? -1 : 1, [&](int32_t ACode) {
        return Font.CodePointExsitsForCoreFont(char16_t(ACode));
    });
    if (C < 0) return false;
    Decoded[0] = char16_t(C);
    // The changed text is escaped again and the whole extend text is rebuilt from D, so the other
    // items are written back too.
    D.Items[0].Text_ABC = ABC_EscapeText(Decoded, false, true);
    TrecNuo4SectionItem_Attachments New = P->Value;
    New.Extend.Text_ABC = D.ToABCText(true);
    return Write(B, *P, New, AItems);
}

bool CanChangeAttachArc_TupletNumber(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                     int32_t ANumber, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = ItemOf(B, AAttachIndex, satitArc);
    // Only a whole arc takes a tuplet number, from 0 to 99; the same number as before gives no
    // change and false.
    if (!P || !P->Value.Arc.IsFull() || ANumber < 0 || ANumber > 99) return false;
    TrecNuo4SectionItem_Attachments New = P->Value;
    New.Arc.TupletNumber = ANumber;
    return Write(B, *P, New, AItems);
}

// Only the header token's range is replaced, not the whole item. The kind must stay the same and
// the location must be valid.
bool CanChangeAttachmentsHeader(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,
                                const TrecNuo4SectionItem_Attachments_Header& AHeader,
                                TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = AttachEdit_GetItem(B, AAttachIndex);
    if (!P || P->Value.Header.aType != AHeader.aType || !AHeader.HorzLocation.IsValid())
        return false;
    const TKoRange Tok = P->Header.TokenItems.GetRangeOfFirst(ttSectionAttachmentsItemHeader);
    if (!Tok.IsNonEmpty()) return false;
    const std::u16string Text = AHeader.ToABCText();
    // A header that would be written exactly as it stands already is refused.
    if (B.GetABCBuffer()->ABCText().compare(Tok.StartIndex, Tok.Length, Text) == 0) return false;
    TrecNuo4ABCTextReplaceItem It;
    It.Initialize(Tok, Text);
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool CanChangeAttachmentsOffsetCoefX(const TNuo4SimpleBuffer& B, int32_t AAttachIndex, float AX,
                                     TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = AttachEdit_GetItem(B, AAttachIndex);
    if (!P) return false;
    TrecNuo4SectionItem_Attachments_Header H = P->Value.Header;
    // A new X that rounds to the same hundredths is refused, for example 0.3 after 0.301;
    // otherwise the header path does the writing and checking.
    if (AttachEdit_SameWritten(H.OffsetCoef.X, AX)) return false;
    H.OffsetCoef.X = AX;
    return CanChangeAttachmentsHeader(B, AAttachIndex, H, AItems);
}

// ---- Highlight forms ----------------------------------------------------------------------------

#define NUO4_STEP_HIGHLIGHT(NAME, ARGTYPE, ARG, WHY)                                              \
    bool NAME##_Highlight(const TNuo4SimpleBuffer& B, ARGTYPE ARG, TrecNuo4EditResult& AResult) { \
        TNuo4ABCTextReplaceItems Items;                                                           \
        const bool bOk = NAME(B, B.InternalStatus.Highlight.AttachIndex, ARG, Items);             \
        return AttachEdit_AnswerKeepingHighlight(B, bOk, Items, WHY, AResult);                    \
    }

// Each highlight form passes the highlight's attach index unchecked; the wrapped function refuses
// when that index names no fitting item, and the highlight stays on success.
NUO4_STEP_HIGHLIGHT(CanChangeAttachText_NormalText_ChangeFirstChar, bool, bDecrease,
                    "the highlight is no one-character text, or no character lies that way")
NUO4_STEP_HIGHLIGHT(CanChangeAttachText_PureNote, bool, bDecrease,
                    "the highlight is no text holding a note, or the note cannot move")
NUO4_STEP_HIGHLIGHT(CanChangeAttachText_BarNumber, bool, bDecrease,
                    "the highlight is no bar number, or it cannot go lower")
NUO4_STEP_HIGHLIGHT(CanEditAttachExtend_ChangeFirstChar, bool, bPrevChar,
                    "the highlight is no extend symbol, or the font has no character that way")
NUO4_STEP_HIGHLIGHT(CanChangeAttachArc_TupletNumber, int32_t, ANumber,
                    "the highlight is no whole special arc, or the number is the same")
NUO4_STEP_HIGHLIGHT(CanChangeAttachmentsHeader, const TrecNuo4SectionItem_Attachments_Header&,
                    AHeader, "the highlight is no attachment of that kind, or nothing changes")
NUO4_STEP_HIGHLIGHT(CanChangeAttachmentsOffsetCoefX, float, AX,
                    "the highlight is no attachment, or the offset is the same")
#undef NUO4_STEP_HIGHLIGHT

bool CanStepAttachValue_Highlight(const TNuo4SimpleBuffer& B, bool bDecrease,
                                  TrecNuo4EditResult& AResult) {
    // Picks the step by kind: an extend item steps its character. A text is tried as a bar number
    // first, then as a note, else as a one-character text. Every other kind is refused.
    const int32_t A = B.InternalStatus.Highlight.AttachIndex;
    const auto* P = AttachEdit_GetItem(B, A);
    if (!P) {
        AResult = TrecNuo4EditResult::Refused("no attachment is highlighted");
        return false;
    }
    TNuo4ABCTextReplaceItems Items;
    bool bOk = false;
    if (P->Value.Header.aType == satitExtend) {
        bOk = CanEditAttachExtend_ChangeFirstChar(B, A, bDecrease, Items);
    } else if (P->Value.Header.aType == satitText) {
        std::u16string T;
        TrecNuo4MusicPureNote N;
        if (P->Value.Text.IsBarNumber(T))
            bOk = CanChangeAttachText_BarNumber(B, A, bDecrease, Items);
        else if (P->Value.Text.IsPureNote(N))
            bOk = CanChangeAttachText_PureNote(B, A, bDecrease, Items);
        else
            bOk = CanChangeAttachText_NormalText_ChangeFirstChar(B, A, bDecrease, Items);
    }
    return AttachEdit_AnswerKeepingHighlight(
        B, bOk, Items, "the highlighted attachment has no value to step", AResult);
}

}  // namespace nuo4
