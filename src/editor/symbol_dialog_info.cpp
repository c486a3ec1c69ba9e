/*
 * Supplies the data behind the symbol edit dialog: its captions for each kind and edit type, the
 * conversion of texts between the dialog's fields and their stored form, and the record the dialog
 * starts from. For a change that record is read from the buffer at an index or at the highlight,
 * and for an add it is filled with defaults. After editing, Nuo4SymbolDialogCheck validates the
 * record and returns the message to show. Nuo4CanEditSymbolFromDialog then turns the record into
 * an edit result of text replace items plus a new selection or highlight. Texts travel through the
 * record in field form and are converted to stored form only while the edit is built. The
 * attachment-item kinds share one path through Nuo4SymbolDialogItemType and ItemOf.
 */
#include "editor/symbol_dialog_info.h"

#include "edit/edit_attach.h"
#include "edit/edit_fangzi.h"
#include "edit/edit_lyrics.h"
#include "edit/edit_page.h"
#include "format/abc_buffer.h"
#include "format/symbol_text.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_text_pos.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

// Names in the enum's order; any value above sdkTitleBlock gives "?".
const char* EnumName(TNuo4SymbolDialogKind AValue) {
    static const char* const Names[] = {
        "sdkNote",    "sdkBarline",      "sdkMeter",        "sdkReturn",        "sdkText",
        "sdkArc",     "sdkFangZi",       "sdkAttachText",   "sdkLyricVerse",    "sdkMemo",
        "sdkDynamic", "sdkOften",        "sdkExtend",       "sdkSpecialFangZi", "sdkSpecialArc",
        "sdkBrace",   "sdkAccompMarker", "sdkArticulation", "sdkLyric",         "sdkTitleBlock"};
    return AValue <= sdkTitleBlock ? Names[AValue] : "?";
}

namespace {

// The three titles are in add, change, remove order and are picked by the record's EditType.
struct TrecTitles {
    const char* Form;
    const char* Titles[3];
};
// Rows follow TNuo4SymbolDialogKind's order and are indexed directly by the kind, so a new kind
// needs a row in the same place.
const TrecTitles KindTitles[] = {
    {"编辑音符", {"添加音符", "修改音符", "删除音符"}},
    {"编辑小节线", {"在光标右侧插入小节线", "修改小节线", "删除小节线"}},
    {"编辑拍号", {"在光标右侧插入拍号", "修改拍号", "删除拍号"}},
    {"编辑段落属性", {"插入段落标记", "修改段落属性", "删除段落标记"}},
    {"编辑标准文字", {"在光标右侧插入标准文字", "修改标准文字", "删除标准文字"}},
    {"编辑弧线", {"从选区两端添加弧线", "修改弧线", "删除弧线"}},
    {"编辑房子", {"添加房子", "修改房子", "删除房子"}},
    {"编辑特殊文字", {"添加特殊文字", "修改特殊文字", "删除特殊文字"}},
    {"编辑歌词段落", {"添加歌词段落", "修改歌词段落", "删除歌词段落"}},
    {"编辑文本框", {"添加文本框", "修改文本框", "删除文本框"}},
    {"编辑渐强渐弱", {"添加渐强渐弱", "修改渐强渐弱", "删除渐强渐弱"}},
    {"编辑特殊记号", {"添加特殊记号", "修改特殊记号", "删除特殊记号"}},
    {"编辑扩展符号", {"添加扩展符号", "修改扩展符号", "删除扩展符号"}},
    {"编辑特殊房子", {"添加特殊房子", "修改特殊房子", "删除特殊房子"}},
    {"编辑特殊弧线", {"添加特殊弧线", "修改特殊弧线", "删除特殊弧线"}},
    {"编辑连谱号", {"添加连谱号", "修改连谱号", "删除连谱号"}},
    {"编辑伴奏记号", {"插入伴奏记号", "修改伴奏记号", "删除伴奏记号"}},
    {"编辑技法记号", {"添加技法记号", "修改技法记号", "删除技法记号"}},
    {"编辑歌词", {"添加歌词", "修改歌词", "删除歌词"}},
    {"编辑标题框", {"添加标题框", "修改标题框", "删除标题框"}},
};

// The item as the record gives it: the kind's text written into the kind's record.
TrecNuo4SectionItem_Attachments ItemOf(const TrecNuo4FormInfo_EditSymbol& AInfo) {
    // Only the kinds that map to an item type have their header type set; for the other kinds the
    // copied type stays as it was.
    TrecNuo4SectionItem_Attachments Item = AInfo.Attach;
    Nuo4SymbolDialogItemType(AInfo.Kind, Item.Header.aType);
    // The special volta text is guarded against commas, braces and trailing white before it is
    // stored; the extend text is stored exactly as typed.
    if (AInfo.Kind == sdkSpecialFangZi)
        Item.FangZi.Text_ABC = ABC_GuardText(AInfo.Text, tgCommas | tgBraces | tgEndWhite);
    if (AInfo.Kind == sdkExtend) Item.Extend.Text_ABC = AInfo.Text;
    return Item;
}

std::u16string RangeText(const TNuo4SimpleBuffer& B, TKoRange R) {
    // Empty when the range is invalid or the buffer has no ABC buffer.
    return R.IsValid() && B.GetABCBuffer() ? ABC_GetRangeText(B.GetABCBuffer()->ABCText(), R)
                                           : std::u16string();
}

template <class TRecord>
const TRecord* Record(const TNuo4SimpleBuffer& B, int32_t AIndex, TNuo4SymbolType AType) {
    // The symbol type is checked before the cast, and dynamic_cast still gives null if the record
    // is of another class.
    if (B.Basic_GetSymbolType(AIndex) != AType) return nullptr;
    return dynamic_cast<const TRecord*>(VoiceEdit_GetRecord(B, AIndex));
}

bool IsWhiteText(const std::u16string& S) {
    return ABC_RangeIsWhite(S, TKoRange(0, int32_t(S.size())));
}

// Exactly one note, nothing before or after it.
bool IsOneNote(const std::u16string& S) {
    // End is the last position read, so for a 3-character text it must be 2; the symbol then takes
    // the whole text, and it must also be a note record.
    if (S.empty()) return false;
    TNuo4VoiceSymbolPtr Sym;
    int32_t End = -1;
    return ReadVoiceSymbol(S, TKoRange(0, int32_t(S.size())), Sym, End) &&
           End == int32_t(S.size()) - 1 &&
           dynamic_cast<const TrecNuo4ABCParseInfo_Note*>(Sym.get()) != nullptr;
}

std::u16string Trimmed(const std::u16string& S) {
    // Strips ABC white characters from both ends; an all-white text becomes empty.
    size_t A = 0, Z = S.size();
    while (A < Z && ABC_IsWhiteChar(S[A])) ++A;
    while (Z > A && ABC_IsWhiteChar(S[Z - 1])) --Z;
    return S.substr(A, Z - A);
}

// The label of the highlighted volta, as its bar line holds it (plain text).
std::u16string HighlightedFangZiLabel(const TNuo4SimpleBuffer& B) {
    // The highlighted attach is mapped to its basic symbol, which must be a bar line carrying a
    // volta.
    const auto* R = Record<TrecNuo4ABCParseInfo_Barline>(
        B, B.Attach_GetBasicIndex(B.InternalStatus.Highlight.AttachIndex), sbstBarline);
    if (!R || !R->Value.FangZi.bWithFangZi) return {};
    const std::u16string& T = R->Value.FangZi.FangZiText;
    // Unescaped and trimmed: the same form Nuo4SymbolDialogInfoForChange gives a bar line's
    // FangZiLabel.
    return Trimmed(ABC_Unescape(T, TKoRange(0, int32_t(T.size()))));
}

// The answer of an items-only request: the highlight kept as it is, cleared after a removal
// (the removed symbol's index may name another symbol afterwards).
bool Keep(const TNuo4SimpleBuffer& B, bool bOk, TrecNuo4EditResult& R,
          TNuo4SymbolEditType AType = setChange) {
    // On failure R's highlight is left untouched.
    if (!bOk) return false;
    R.bWithHighlight = true;
    R.NewHighlight = AType == setRemove ? TrecNuo4Highlight() : B.InternalStatus.Highlight;
    return true;
}

// A new arc over the notes AStart..AEnd with the record's properties written at its start.
bool AddArc(const TNuo4SimpleBuffer& B, const TrecNuo4ArcABCInfo& AInfo, int32_t AStart,
            int32_t AEnd, TNuo4ABCTextReplaceItems& AItems) {
    int32_t StartPos = -1, EndPos = -1;
    // CanAddArc yields both text positions. The start text with the arc's properties goes in at
    // StartPos and ")" at EndPos, and the start item is added first.
    if (!CanAddArc(B, AStart, AEnd, StartPos, EndPos)) return false;
    TrecNuo4ABCTextReplaceItem S, E;
    S.InitializeForInsert(StartPos, ToABCText_ArcStarting(AInfo));
    E.InitializeForInsert(EndPos, u")");
    VoiceEdit_AddItem(AItems, S);
    VoiceEdit_AddItem(AItems, E);
    return true;
}

// The first and last note of the selection.
bool SelectionNotes(const TNuo4SimpleBuffer& B, int32_t& AFirst, int32_t& ALast) {
    // Needs two different notes in the selection (ALast > AFirst), so a selection holding one note
    // fails.
    const TKoRange R = VoiceEdit_SelectionRange(B.InternalStatus.Selection);
    AFirst = ALast = -1;
    if (!R.IsNonEmpty()) return false;
    for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I)
        if (B.Basic_IsNote(I)) {
            if (AFirst < 0) AFirst = I;
            ALast = I;
        }
    return AFirst >= 0 && ALast > AFirst;
}

// The articulation attach symbol AAttach: its note and the mark, read from the note's list
// (the note's marks are attached one after another in list order).
bool ArticulationOf(const TNuo4SimpleBuffer& B, int32_t AAttach, int32_t& ANote,
                    TNuo4Articulation& AValue) {
    if (!B.Attach_IsArticulation(AAttach)) return false;
    ANote = B.Attach_GetBasicIndex(AAttach);
    int32_t Pos = 0;
    // Counts the articulation attaches just before this one on the same note to get its place in
    // the note's list. Example: attaches 4, 5 and 6 are all on note 10; attach 6 gives Pos 2, the
    // third articulation.
    for (int32_t I = AAttach - 1;
         I >= 0 && B.Attach_IsArticulation(I) && B.Attach_GetBasicIndex(I) == ANote; --I)
        ++Pos;
    const auto* N = VoiceEdit_GetNoteRecord(B, ANote);
    // A place past the end of the note's list fails rather than indexing out of range.
    if (!N || Pos >= int32_t(N->Articulations().Value.size())) return false;
    AValue = N->Articulations().Value[size_t(Pos)].Articulation;
    return true;
}

// The single lyric the record describes: its text with the centred part and the extension
// lines of the fields.
TrecNuo4SymbolPureLyricData LyricOf(const TrecNuo4FormInfo_EditSymbol& AInfo) {
    TrecNuo4SymbolPureLyricData D = AInfo.Lyric;
    D.Text = AInfo.Text;
    // Every character's underline count is reset to 0, and the field's count is applied only to a
    // valid lyric.
    D.TextUnderlineCountArray.assign(D.Text.size(), 0);
    if (D.IsValid()) D.SetUnderlineCount(AInfo.LyricUnderlineCount);
    return D;
}

}  // namespace

// Only the six attachment-item kinds map to an item type; any other kind returns false and leaves
// AType as it was.
bool Nuo4SymbolDialogItemType(TNuo4SymbolDialogKind AKind, TNuo4SectionAttachmentsItemType& AType) {
    switch (AKind) {
        case sdkDynamic:
            AType = satitDynamic;
            return true;
        case sdkOften:
            AType = satitOften;
            return true;
        case sdkExtend:
            AType = satitExtend;
            return true;
        case sdkSpecialFangZi:
            AType = satitFangZi;
            return true;
        case sdkSpecialArc:
            AType = satitArc;
            return true;
        case sdkBrace:
            AType = satitBrace;
            return true;
        default:
            return false;
    }
}

QString Nuo4SymbolDialogFormCaption(TNuo4SymbolDialogKind AKind) {
    // Indexed directly by kind through the KindTitles table.
    return QString::fromUtf8(KindTitles[AKind].Form);
}

QString Nuo4SymbolDialogTitle(const TrecNuo4FormInfo_EditSymbol& AInfo) {
    // Indexed by kind, then by edit type.
    return QString::fromUtf8(KindTitles[AInfo.Kind].Titles[AInfo.EditType]);
}

// ---- Texts ------------------------------------------------------------------------------------

std::u16string Nuo4StandardTextFromField(const std::u16string& AField) {
    // Every white character becomes an escape ("\s" for a space), quotes too: the text stays
    // one token of the voice.
    std::u16string R;
    for (char16_t C : ABC_GuardText(AField, tgWhite | tgAllWhite | tgQuotes)) R += C;
    return R;
}

// Undoes only the "\s" escape: "a\sb" becomes "a b". Other escapes and a trailing lone backslash
// stay as they are.
std::u16string Nuo4StandardTextToField(const std::u16string& AText) {
    std::u16string R;
    for (size_t I = 0; I < AText.size(); ++I) {
        if (AText[I] == u'\\' && I + 1 < AText.size() && AText[I + 1] == u's') {
            R += u' ';
            ++I;
        } else {
            R += AText[I];
        }
    }
    return R;
}

std::u16string Nuo4ItemTextFromField(const std::u16string& AField) {
    // The same guard that ItemOf applies to a special volta's text.
    return ABC_GuardText(AField, tgCommas | tgBraces | tgEndWhite);
}

std::u16string Nuo4MemoTextFromField(const std::u16string& AField) {
    // Line breaks become escapes; Nuo4MemoTextToField turns only the "\n" escapes back.
    return ABC_LineBreaksToEscapes(AField);
}

std::u16string Nuo4MemoTextToField(const std::u16string& AText) {
    std::u16string R;
    for (size_t I = 0; I < AText.size(); ++I) {
        // The two characters "\n" become one line break; a trailing lone backslash is kept.
        if (AText[I] == u'\\' && I + 1 < AText.size() && AText[I + 1] == u'n') {
            R += u'\n';
            ++I;
        } else {
            R += AText[I];
        }
    }
    return R;
}

// ---- Records ----------------------------------------------------------------------------------

bool Nuo4SymbolDialogInfoForChange(const TNuo4SimpleBuffer& B, TNuo4SymbolDialogKind AKind,
                                   int32_t AIndex, TrecNuo4FormInfo_EditSymbol& AInfo) {
    // The record is reset first so that no field from an earlier use carries over; false means
    // there is nothing to edit.
    AInfo = TrecNuo4FormInfo_EditSymbol();
    AInfo.Kind = AKind;
    AInfo.EditType = setChange;
    AInfo.Index = AIndex;
    const TrecNuo4Highlight& Hl = B.InternalStatus.Highlight;
    switch (AKind) {
        case sdkNote:
            if (!B.Basic_IsNote(AIndex)) return false;
            // The note's field is its own ABC source text; empty counts as failure.
            AInfo.Text = RangeText(B, GetABCTextRangeFromBasicIndex(B, AIndex, true));
            return !AInfo.Text.empty();
        case sdkBarline: {
            const auto* R = Record<TrecNuo4ABCParseInfo_Barline>(B, AIndex, sbstBarline);
            if (!R) return false;
            AInfo.Barline = R->Value;
            // The label is filled only when the bar line carries a volta.
            if (R->Value.FangZi.bWithFangZi) {
                const std::u16string& T = R->Value.FangZi.FangZiText;
                AInfo.FangZiLabel = Trimmed(ABC_Unescape(T, TKoRange(0, int32_t(T.size()))));
            }
            return true;
        }
        case sdkMeter: {
            const auto* R = Record<TrecNuo4ABCParseInfo_Meter>(B, AIndex, sbstMeter);
            if (!R) return false;
            AInfo.Meter = R->Value;
            return true;
        }
        case sdkReturn: {
            const auto* R = Record<TrecNuo4ABCParseInfo_Return>(B, AIndex, sbstReturn);
            if (!R) return false;
            AInfo.Return = R->Value;
            return true;
        }
        case sdkText: {
            const auto* R = Record<TrecNuo4ABCParseInfo_Text>(B, AIndex, sbstText);
            if (!R) return false;
            AInfo.Text = Nuo4StandardTextToField(R->Value.Text_ABC);
            return true;
        }
        case sdkArc: {
            // The attach index is mapped to its arc, and the arc's index is range-checked against
            // ArcInfoArray.
            const int32_t Arc = VoiceEdit_ArcIndexFromAttachIndex(B, AIndex);
            if (Arc < 0 || Arc >= int32_t(B.ArcInfoArray.size())) return false;
            AInfo.Arc = B.ArcInfoArray[size_t(Arc)].ABCInfo;
            return true;
        }
        case sdkFangZi:
            // A volta is found through the highlight; AIndex is not used.
            if (!Hl.IsAttach() || !B.Attach_IsFangZi(Hl.AttachIndex)) return false;
            AInfo.Text = HighlightedFangZiLabel(B);
            return !AInfo.Text.empty();
        case sdkAttachText: {
            if (!Hl.IsAttach()) return false;
            const auto* It = AttachEdit_GetItem(B, Hl.AttachIndex);
            if (!It || !It->Value.IsText()) return false;
            AInfo.Attach = It->Value;
            AInfo.Text = It->Value.Text.Text_ABC;
            return true;
        }
        case sdkLyricVerse: {
            // A non-negative AIndex names the verse directly; otherwise the verse comes from the
            // highlighted lyric, and Index is replaced by the verse number.
            int32_t Verse = AIndex, Pos = -1;
            if (Verse < 0 && !(Hl.IsAttach() && Lyrics_GetLyricPos(B, Hl.AttachIndex, Verse, Pos)))
                return false;
            if (!Lyrics_GetVerseInfo(B, Verse, AInfo.Verse)) return false;
            AInfo.Index = Verse;
            AInfo.Text = AInfo.Verse.ABCText_Lyrics;
            return true;
        }
        case sdkMemo: {
            if (!Hl.IsPage()) return false;
            const auto* It = PageEdit_GetItem(B, Hl.PageSymbolIndex);
            if (!It || !It->Value.IsMemo()) return false;
            AInfo.Page = It->Value;
            AInfo.Text = Nuo4MemoTextToField(It->Value.Memo.PrivateOptions.ABCText);
            return true;
        }
        case sdkAccompMarker: {
            const auto* R = Record<TrecNuo4ABCParseInfo_AccompMarker>(B, AIndex, sbstAccompMarker);
            if (!R) return false;
            AInfo.AccompMarker = R->Value;
            return true;
        }
        case sdkArticulation:
            // Index is set to the articulation's note, not to the attach.
            return Hl.IsAttach() &&
                   ArticulationOf(B, Hl.AttachIndex, AInfo.Index, AInfo.Articulation);
        case sdkLyric: {
            // An explicit attach index wins over the highlight, and Index is set to that attach.
            const int32_t A = AIndex >= 0 ? AIndex : (Hl.IsAttach() ? Hl.AttachIndex : -1);
            int32_t Verse = -1, Pos = -1;
            if (A < 0 || !Lyrics_GetLyricPos(B, A, Verse, Pos)) return false;
            const TrecNuo4ABCParseInfo_Lyric* L = LyricsEdit_Lyric(B, Verse, Pos);
            if (!L || !L->Text.Data.IsValid()) return false;
            AInfo.Index = A;
            AInfo.Lyric = L->Text.Data;
            AInfo.Text = L->Text.Data.Text;
            // The single field holds the largest underline count, and LyricOf writes it back
            // through SetUnderlineCount.
            AInfo.LyricUnderlineCount = L->Text.Data.GetUnderlineMaxCount();
            return true;
        }
        case sdkTitleBlock: {
            if (!Hl.IsPage()) return false;
            const auto* It = PageEdit_GetItem(B, Hl.PageSymbolIndex);
            if (!It || !It->Value.IsTitleBlock()) return false;
            AInfo.Page = It->Value;
            return true;
        }
        case sdkDynamic:
        case sdkOften:
        case sdkExtend:
        case sdkSpecialFangZi:
        case sdkSpecialArc:
        case sdkBrace: {
            // The expected item type is taken from the kind, so an item of another type, such as a
            // dynamic opened as sdkOften, fails.
            TNuo4SectionAttachmentsItemType Type = satitText;
            Nuo4SymbolDialogItemType(AKind, Type);
            if (!Hl.IsAttach()) return false;
            const auto* It = AttachEdit_GetItem(B, Hl.AttachIndex);
            if (!It || It->Value.Header.aType != Type) return false;
            AInfo.Attach = It->Value;
            // Only the special volta text is unescaped for its field; the extend text is shown as
            // stored.
            if (AKind == sdkSpecialFangZi) {
                const std::u16string& T = It->Value.FangZi.Text_ABC;
                AInfo.Text = ABC_Unescape(T, TKoRange(0, int32_t(T.size())));
            }
            if (AKind == sdkExtend) AInfo.Text = It->Value.Extend.Text_ABC;
            return true;
        }
    }
    return false;
}

TrecNuo4FormInfo_EditSymbol Nuo4SymbolDialogInfoForAdd(const TNuo4SimpleBuffer& B,
                                                       TNuo4SymbolDialogKind AKind,
                                                       int32_t AIndex) {
    TrecNuo4FormInfo_EditSymbol I;
    I.Kind = AKind;
    I.EditType = setAdd;
    I.Index = AIndex;
    switch (AKind) {
        case sdkMeter:
            // A new meter starts as 4/4.
            I.Meter.Meter = TrecNuo4Meter::Create(4, 4);
            break;
        case sdkFangZi:
            I.Text = u"1.";
            break;
        case sdkAttachText:
            I.Attach.SetToDefaultForText();
            break;
        case sdkLyricVerse:
            I.Verse.bAutoRightLocate = true;
            break;
        case sdkMemo:
            I.Page.InitializeToMemo(PageMode_GetNewSymbolPos(B, AIndex));
            break;
        case sdkDynamic:
            I.Attach.SetToDefaultForDynamic();
            break;
        case sdkOften:
            I.Attach.SetToDefaultForOften(agitoHuanQi);
            break;
        case sdkExtend:
            // A single character to start from (the plain line); the list is shown as written
            // so any item list can be typed.
            I.Attach.SetToDefaultForExtend();
            I.Attach.Extend.Initialize(char16_t(0xF00C), 1, 1, 0);
            // The field starts from the item's own text, so the check and ItemOf read the same
            // code.
            I.Text = I.Attach.Extend.Text_ABC;
            break;
        case sdkSpecialFangZi:
            I.Attach.SetToDefaultForFangZi(afztFangZi, lscsFull, false);
            I.Text = I.Attach.FangZi.Text_ABC;
            break;
        case sdkSpecialArc:
            I.Attach.SetToDefaultForArc(lscsFull, false);
            break;
        case sdkBrace:
            I.Attach.SetToDefaultForBrace();
            break;
        case sdkTitleBlock:
            // The score's own title texts to start from.
            I.Page.InitializeToTitleBlock(PageMode_GetNewSymbolPos(B, AIndex));
            // The title texts are copied only when the buffer has an ABC buffer.
            if (B.GetABCBuffer())
                I.Page.TitleBlock.TitleBuffer = B.GetABCBuffer()->Section_Title.Buffer;
            break;
        default:
            break;
    }
    return I;
}

QString Nuo4SymbolDialogCheck(const TrecNuo4FormInfo_EditSymbol& AInfo) {
    // A removal is never validated.
    if (AInfo.EditType == setRemove) return {};
    switch (AInfo.Kind) {
        case sdkNote:
            // The text must parse as exactly one note, with nothing before or after it.
            if (!IsOneNote(AInfo.Text))
                return QStringLiteral("ABC代码存在语法错误！注意通常应使用英文半角字符！");
            break;
        case sdkMeter:
            if (!AInfo.Meter.Meter.IsValid()) return QStringLiteral("存在非法数值！");
            break;
        case sdkText:
            if (AInfo.Text.empty()) return QStringLiteral("文字不能是空的！");
            break;
        case sdkFangZi:
            if (IsWhiteText(AInfo.Text)) return QStringLiteral("房子的文字不能是空的！");
            break;
        case sdkAttachText:
            if (IsWhiteText(AInfo.Text)) return QStringLiteral("文字不能是空的！");
            break;
        case sdkLyricVerse:
            if (IsWhiteText(AInfo.Text))
                return AInfo.EditType == setAdd
                           ? QStringLiteral(
                                 "正在添加歌词段落，歌词内容不能是空的。\r\n\r\n"
                                 "如果您不想添加歌词段落，应当点击“取消”按钮。")
                           : QStringLiteral(
                                 "正在修改歌词段落。歌词内容不能是空的。\r\n\r\n"
                                 "如果您想删除歌词段落，应当点击“删除”按钮。");
            break;
        case sdkMemo: {
            if (IsWhiteText(AInfo.Text)) return QStringLiteral("文本框的文字不能是空的！");
            // The stored form counts: a line break takes two characters there.
            const size_t N = Nuo4MemoTextFromField(AInfo.Text).size();
            // Example: the field "ab", line break, "cd" is 5 characters but 6 once stored, and the
            // stored length is the one compared with the capacity.
            if (N > Nuo4CharArray2Capacity)
                return QStringLiteral("文字字数过多，超过了%1字(目前是%2字)。")
                    .arg(Nuo4CharArray2Capacity)
                    .arg(N);
            break;
        }
        case sdkSpecialFangZi:
            // The 200 limit applies to the field's length, before guarding.
            if (AInfo.Text.size() > 200)
                return QStringLiteral("文字字数过多，超过了%1字(目前是%2字)。")
                    .arg(200)
                    .arg(AInfo.Text.size());
            break;
        case sdkLyric: {
            if (IsWhiteText(AInfo.Text)) return QStringLiteral("歌词文本不能是空的！");
            const TKoRange C = AInfo.Lyric.TextCenteredRange;
            // The centred range must be non-empty and inside the text: for a 3-character text,
            // start 1 with length 2 ends at 2 and passes, while length 3 ends at 3 and fails.
            if (C.StartIndex < 0 || C.Length < 1 || C.EndIndex() >= int32_t(AInfo.Text.size()))
                return QStringLiteral("居中字符数量超出范围！");
            // The underline count must lie in 0..9.
            if (AInfo.LyricUnderlineCount < 0 || AInfo.LyricUnderlineCount > 9)
                return QStringLiteral("存在非法数值！");
            break;
        }
        case sdkTitleBlock:
            if (AInfo.Page.TitleBlock.TitleBuffer.IsEmpty())
                return QStringLiteral("标题框的文字不能都是空的！");
            break;
        case sdkExtend: {
            if (IsWhiteText(AInfo.Text)) return QStringLiteral("扩展符号的代码不能是空的！");
            TrecNuo4SymbolAttachExtend E;
            E.Text_ABC = AInfo.Text;
            TrecNuo4AttachExtendData D;
            // Text over 1000 characters, or text the extend parser rejects, gets the syntax
            // message.
            if (AInfo.Text.size() > 1000 || !E.GetData(D))
                return QStringLiteral("ABC代码存在语法错误！注意通常应使用英文半角字符！");
            break;
        }
        default:
            break;
    }
    return {};
}

bool Nuo4CanEditSymbolFromDialog(const TNuo4SimpleBuffer& B,
                                 const TrecNuo4FormInfo_EditSymbol& AInfo, TrecNuo4EditResult& R) {
    R = TrecNuo4EditResult();
    // The check is repeated here, so a record that skipped the dialog's check still fails;
    // removals skip it.
    if (AInfo.EditType != setRemove && !Nuo4SymbolDialogCheck(AInfo).isEmpty()) return false;
    const TNuo4SymbolEditType T = AInfo.EditType;
    const int32_t I = AInfo.Index;
    // A voice symbol added: the caret goes right of it.
    if (T == setAdd && (AInfo.Kind <= sdkText || AInfo.Kind == sdkAccompMarker) && I >= 0) {
        R.bWithSelection = true;
        const TrecNuo4CaretPos_Index After = TrecNuo4CaretPos_Index::Create(I, true);
        R.NewSelection = TrecNuo4Selection::Create(After, After);
    }
    switch (AInfo.Kind) {
        case sdkNote:
            // T is passed on, so a removal clears the highlight while a change keeps it.
            return Keep(B, CanEditNote(B, T, I, AInfo.Text, R.Items), R, T);
        case sdkBarline: {
            TrecNuo4SymbolBarline V = AInfo.Barline;
            // The volta is rebuilt from the trimmed label alone, so an empty label removes the
            // volta from the bar line.
            V.FangZi.SetToDefault();
            const std::u16string Label = Trimmed(AInfo.FangZiLabel);
            if (!Label.empty()) {
                V.FangZi.bWithFangZi = true;
                V.FangZi.SetFangZiText(Label);
            }
            return Keep(B, CanEditSymbol_Barline(B, T, I, V, 0, R.Items), R, T);
        }
        case sdkMeter:
            return Keep(B, CanEditSymbol_Meter(B, T, I, AInfo.Meter, R.Items), R, T);
        case sdkReturn:
            return Keep(B, CanEditSymbol_Return(B, T, I, AInfo.Return, R.Items), R, T);
        case sdkText: {
            TrecNuo4SymbolText V;
            // A change keeps the old text symbol's other properties; an add starts from defaults.
            if (const auto* Old = Record<TrecNuo4ABCParseInfo_Text>(B, I, sbstText)) V = Old->Value;
            V.Text_ABC = Nuo4StandardTextFromField(AInfo.Text);
            return Keep(B, CanEditSymbol_Text(B, T, I, V, R.Items), R, T);
        }
        case sdkArc: {
            if (T == setAdd) {
                int32_t First = -1, Last = -1;
                // An added arc does not go through Keep, so no highlight is set.
                return SelectionNotes(B, First, Last) && AddArc(B, AInfo.Arc, First, Last, R.Items);
            }
            if (T == setRemove) return Keep(B, CanDeleteAttachSymbol(B, I, R.Items), R, T);
            const int32_t Arc = VoiceEdit_ArcIndexFromAttachIndex(B, I);
            // Keep gets no type here, so it takes setChange and keeps the highlight.
            return Arc >= 0 && Keep(B, CanSetArcABCInfo(B, Arc, AInfo.Arc, R.Items), R);
        }
        case sdkFangZi: {
            const std::u16string Label = Trimmed(AInfo.Text);
            // A volta is added from the selection and changed or removed through the highlight;
            // both calls fill R themselves.
            if (T == setAdd) return CanAddFangZi_Selection(B, Label, R);
            return CanChangeOrRemoveFangZi_Highlight(B, T, Label, R);
        }
        case sdkAttachText: {
            TrecNuo4SectionItem_Attachments Item = AInfo.Attach;
            Item.Header.aType = satitText;
            // The text is trimmed first and then guarded for storage.
            Item.Text.SetABCText(Nuo4ItemTextFromField(Trimmed(AInfo.Text)));
            if (T == setAdd) return CanEditAttachmentsItem(B, setAdd, I, Item, -1, R.Items);
            return CanEditAttachText_Highlight(B, T, Item, R);
        }
        case sdkLyricVerse: {
            TrecNuo4LyricVerseInfo V = AInfo.Verse;
            V.ABCText_Lyrics = AInfo.Text;
            // Adding a verse sets no highlight; changing or removing one goes through Keep.
            if (T == setAdd) return CanAddLyricsVerse(B, I, V, R.Items);
            return Keep(B, CanEditLyricVerse(B, T, I, V, R.Items), R, T);
        }
        case sdkMemo: {
            TrecNuo4SectionItem_Page Item = AInfo.Page;
            Item.Header.aType = spitMemo;
            Item.Memo.PrivateOptions.ABCText = Nuo4MemoTextFromField(AInfo.Text);
            if (T == setAdd) {
                // A new memo is added with index -1.
                if (!CanEditMemo(B, setAdd, -1, Item, R.Items)) return false;
                return true;
            }
            return CanEditMemo_Highlight(B, T, Item, R);
        }
        case sdkDynamic:
        case sdkOften:
        case sdkExtend:
        case sdkSpecialFangZi:
        case sdkSpecialArc:
        case sdkBrace: {
            const TrecNuo4SectionItem_Attachments Item = ItemOf(AInfo);
            if (T == setAdd) return CanEditAttachmentsItem(B, setAdd, I, Item, -1, R.Items);
            return CanEditAttachmentsItem_Highlight(B, T, Item, R);
        }
        case sdkAccompMarker:
            return Keep(B, CanEditSymbol_AccompMarker(B, T, I, AInfo.AccompMarker, R.Items), R, T);
        case sdkArticulation:
            if (T == setAdd)
                return CanEditArticulation(B, setAdd, I, -1, AInfo.Articulation, false, R.Items);
            return CanChangeOrRemoveArticulation_Highlight(B, T, AInfo.Articulation, R);
        case sdkLyric:
            // Lyrics cannot be added from this dialog.
            if (T == setAdd) return false;
            if (T == setRemove) return Keep(B, CanDeleteLyric_FromLyric(B, I, R.Items), R, T);
            return Keep(B, CanChangePureLyric(B, I, LyricOf(AInfo), R.Items), R);
        case sdkTitleBlock: {
            TrecNuo4SectionItem_Page Item = AInfo.Page;
            Item.Header.aType = spitTitleBlock;
            // The title block always goes through the highlight, whatever the edit type.
            return CanEditTitleBlockAsPageSymbol_Highlight(B, T, Item, R);
        }
    }
    return false;
}

}  // namespace nuo4
