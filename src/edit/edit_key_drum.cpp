// Key changes, percussion characters and the score moved to another key.

#include "edit/edit_key_drum.h"

#include "edit/edit_attach.h"
#include "edit/edit_internal.h"
#include "format/abc_buffer.h"
#include "format/section_attachments.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Semitones above the tonic of degrees 1 ... 7.
constexpr int32_t DegreeSemitones[7] = {0, 2, 4, 5, 7, 9, 11};

// Finds the major-scale degree (1 ... 7) whose distance above the tonic equals ASemitones by
// searching the table. A distance off the scale (1, 3, 6, 8 or 10) returns 0, which callers test
// as false. For example, 7 matches index 4 and gives degree 5.
int32_t DegreeOfSemitones(int32_t ASemitones) {
    for (int32_t D = 0; D < 7; ++D)
        if (DegreeSemitones[D] == ASemitones) return D + 1;
    return 0;
}

// In C++ the inner % keeps the sign of a negative A, so adding 12 and taking % again brings every
// result into 0 ... 11. For example, -5 becomes 7.
int32_t Mod12(int32_t A) {
    return ((A % 12) + 12) % 12;
}

}  // namespace

// ---- Key change ------------------------------------------------------------------------------

std::u16string Nuo4KeyChangeText(const TrecNuo4FormInfo_AddKeyChange& AInfo) {
    // Each remark degree is written as a single digit character by adding it to '0'.
    // CanAddKeyChange checks that both degrees are within 1 ... 7 before it calls this.
    std::u16string T = u"\u8F6C{1=" + Key17_Name(AInfo.NewKey) + u"}";
    if (AInfo.bIncludeNoteRemark)
        T += u"(\u524D" + std::u16string(1, char16_t(u'0' + AInfo.PrevNote)) + u"=\u540E" +
             std::u16string(1, char16_t(u'0' + AInfo.NextNote)) + u")";
    return T;
}

bool Nuo4KeyChangeRemark(int32_t AOldKey12, TNuo4Key17 ANewKey, int32_t& APrevNote,
                         int32_t& ANextNote) {
    const TrecNuo4KeySignature New = Key17_ToKeySignature(ANewKey);
    if (!New.IsValid()) return false;
    // Up is how far the new tonic lies above the old one, in 0 ... 11. For example, C (0) to G (7)
    // gives Up 7, which is degree 5 of the old key, so the remark reads "前5=后1".
    const int32_t Up = Mod12(New.ToKey12() - AOldKey12);
    if (const int32_t D = DegreeOfSemitones(Up)) {
        APrevNote = D;
        ANextNote = 1;
        return true;
    }
    // This branch measures the old tonic above the new one. For example, C to #C gives Up 1, which
    // is no degree; 11 is degree 7 of the new key, so the remark reads "前1=后7". C to #F gives 6
    // both ways, which is no degree, so the answer is false.
    if (const int32_t D = DegreeOfSemitones(Mod12(-Up))) {
        APrevNote = 1;
        ANextNote = D;
        return true;
    }
    return false;
}

// Every key change whose FromIndex is at or before the index replaces Key. The one found last in
// the array's order wins, and the title's key stands when none applies.
int32_t Nuo4KeyAtBasicIndex(const TNuo4SimpleBuffer& B, int32_t ABasicIndex) {
    int32_t Key = B.GetInitKey();
    for (const TrecNuo4KeyChange& C : B.GetKeyChangeArray())
        if (C.FromIndex <= ABasicIndex) Key = C.Key;
    return Mod12(Key);
}

bool CanAddKeyChange(const TNuo4SimpleBuffer& B, int32_t ABasicIndex,
                     const TrecNuo4FormInfo_AddKeyChange& AInfo, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // The key change is attached to a note, so any other symbol is refused.
    if (!B.Basic_CheckIndex(ABasicIndex) || !B.Basic_IsNote(ABasicIndex)) return false;
    const TrecNuo4KeySignature New = Key17_ToKeySignature(AInfo.NewKey);
    if (!New.IsValid()) return false;
    if (AInfo.bIncludeNoteRemark &&
        (AInfo.PrevNote < 1 || AInfo.PrevNote > 7 || AInfo.NextNote < 1 || AInfo.NextNote > 7))
        return false;
    // The key sounding up to this note: a change to it changes nothing.
    const int32_t Before =
        ABasicIndex > 0 ? Nuo4KeyAtBasicIndex(B, ABasicIndex - 1) : Mod12(B.GetInitKey());
    // Both sides are compared in 0 ... 11. A new key whose ToKey12 value matches the sounding key
    // modulo 12 is therefore refused, whatever its spelling.
    if (Mod12(New.ToKey12()) == Before) return false;
    TrecNuo4SectionItem_Attachments Item;
    Item.SetToDefaultForText();
    Item.Text.SetABCText(Nuo4KeyChangeText(AInfo));
    // A new text attachment holds the key change text. CanEditAttachmentsItem turns adding it to
    // the note into the replacement items.
    return CanEditAttachmentsItem(B, setAdd, ABasicIndex, Item, -1, AItems);
}

// ---- Percussion characters -------------------------------------------------------------------

bool CanChangeNoteToDrum_Range(const TNuo4SimpleBuffer& B, TKoRange ARange, TText AChars,
                               TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    if (!B.Basic_CheckIndex(ARange)) return false;
    // Next advances only when a note gets a character, so skipped symbols use none. With AChars
    // "ab" and the symbols note, rest, note, note, the notes get a, b and a.
    size_t Next = 0;
    for (int32_t I = ARange.StartIndex; I <= ARange.EndIndex(); ++I) {
        const auto* N = VoiceEdit_GetNoteRecord(B, I);
        // Only the first pitch is checked for a rest, and a chord is replaced by one drum pitch.
        if (!N || N->PitchesValue().empty() || N->PitchesValue().front().IsRest()) continue;
        TrecNuo4Pitch P;
        if (AChars.empty()) {
            P.Initialize_ToDrumPitch(0, true);
        } else {
            const char16_t C = AChars[Next++ % AChars.size()];
            // A character in the private-use range U+E000 ... U+F8FF is flagged for the music
            // font.
            P.Initialize_ToDrumPitch(C, C >= 0xE000 && C <= 0xF8FF);
        }
        // Drums all compare equal as pitches: their written forms tell them apart.
        const TNuo4Pitches& Old = N->PitchesValue();
        // A note that is already this single drum adds no item, so a request that changes nothing
        // answers false.
        if (Old.size() == 1 && Old.front().ToABCText() == P.ToABCText()) continue;
        const TrecNuo4ABCTextReplaceItem It = VoiceEdit_PitchesItem(B, I, TNuo4Pitches{P});
        if (!It.IsInvalid()) VoiceEdit_AddItem(AItems, It);
    }
    return !AItems.empty();
}

bool CanChangeNoteToDrum_Selection(const TNuo4SimpleBuffer& B, TText AChars,
                                   TrecNuo4EditResult& AAnswer) {
    // The lambda runs first, and its result goes to VoiceEdit_Finish. That call clears AAnswer on
    // false and marks it accepted on true.
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        const TrecNuo4Selection& S = B.InternalStatus.Selection;
        // The request is refused when a highlight is set or the selection is empty.
        if (!B.InternalStatus.Highlight.IsEmpty() || S.IsEmpty()) return false;
        if (!CanChangeNoteToDrum_Range(B, VoiceEdit_SelectionRange(S), AChars, AAnswer.Items))
            return false;
        AAnswer.WithSelection(S);
        return true;
    }());
}

// ---- Transposing the score -------------------------------------------------------------------

bool Nuo4TransposeKeyGroups(TText AText, int32_t AOffset, std::u16string& AResult) {
    AResult.clear();
    bool bAny = false;
    // Done is how far AText has been copied into AResult. For each readable group, the text up to
    // the key (just after "{1=") is copied, then the moved key, and copying resumes after End. A
    // group whose key cannot be read is copied unchanged.
    size_t Done = 0;
    for (size_t Open = AText.find(u"{1="); Open != TText::npos;
         Open = AText.find(u"{1=", Open + 1)) {
        TrecNuo4KeySignature K;
        int32_t End = -1;
        const int32_t From = int32_t(Open) + 3;
        // The key is read from just after "{1=" to the end of the text. End receives the index of
        // the key's last character.
        if (!ReadKeySignature(AText, TKoRange(From, int32_t(AText.size()) - From), K, End))
            continue;
        TrecNuo4KeySignature New;
        New.FromKey12(K.ToKey12() + AOffset);
        AResult.append(AText.substr(Done, size_t(From) - Done));
        AResult += New.ToABCString(false);
        Done = size_t(End) + 1;
        bAny = true;
    }
    AResult.append(AText.substr(Done));
    return bAny;
}

bool CanTransposeKey(const TNuo4SimpleBuffer& B, int32_t AOffset,
                     TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TNuo4ABCBuffer* A = B.GetABCBuffer();
    // Without an ABC buffer, or with an offset that is a multiple of 12, nothing would change, so
    // the request is refused.
    if (!A || Mod12(AOffset) == 0) return false;
    // The title: an unbraced or missing key is written as its own group before the rest, so
    // the meters that follow it keep reading.
    TrecNuo4SectionTitleBuffer Title = A->Section_Title.Buffer;
    // A copy of the title is edited here. SectionTitle_EditTitleBlock then turns it into a single
    // replacement item.
    const std::u16string Old = Title.GetText(tbitKeyAndMeters);
    std::u16string New;
    if (Old.starts_with(u"{1=") && Nuo4TransposeKeyGroups(Old, AOffset, New)) {
        Title.SetText(tbitKeyAndMeters, New);
    } else {
        TrecNuo4KeyAndMeters KM;
        int32_t End = -1;
        std::u16string Rest = Old;
        // The key starts as the title's initial key, so a text that names no key is transposed
        // from that key.
        KM.Key.FromKey12(Title.GetInitKey());
        // "1=D 3/4" or "1=D,3/4": the key read off, the meters kept in a group of their own.
        if (!Old.empty() && ReadKeySignature(Old, TKoRange(0, int32_t(Old.size())), KM.Key, End)) {
            // For example, with "1=D 3/4" and offset 2, Rest becomes "3/4" once the spaces and
            // commas are stripped. It is then wrapped as "{3/4}" and written after "{1=" plus the
            // moved key and "}".
            Rest = Old.substr(size_t(End) + 1);
            while (!Rest.empty() && (Rest.front() == u',' || Rest.front() == u' '))
                Rest.erase(0, 1);
            if (!Rest.empty() && Rest.front() != u'{') Rest = u"{" + Rest + u"}";
        }
        TrecNuo4KeySignature Key;
        Key.FromKey12(KM.Key.ToKey12() + AOffset);
        Title.SetText(tbitKeyAndMeters, u"{1=" + Key.ToABCString(false) + u"}" + Rest);
    }
    TrecNuo4ABCTextReplaceItem TitleItem;
    A->SectionTitle_EditTitleBlock(Title, TitleItem);
    if (!TitleItem.IsInvalid()) AItems.AddItem(TitleItem);
    // Every key change of the attachments moves with it.
    for (int32_t I = 0; I < B.Attach_GetCount(); ++I) {
        if (!B.Attach_IsAttachText(I)) continue;
        const TrecNuo4SectiontItemWithParseInfo_Attachments* P = AttachEdit_GetItem(B, I);
        const TrecNuo4SymbolAttachText* T = P ? P->Value.IsText() : nullptr;
        int32_t K = 0;
        // Only attachment texts recognised as key changes are rewritten, and only when they
        // contain a readable "{1=" group.
        if (!T || !Nuo4AttachTextKeyChange(T->Text_ABC, K)) continue;
        std::u16string Moved;
        if (!Nuo4TransposeKeyGroups(T->Text_ABC, AOffset, Moved)) continue;
        TrecNuo4SectionItem_Attachments Item = P->Value;
        Item.Text.SetABCText(Moved);
        const TrecNuo4ABCTextReplaceItem It = AttachEdit_RewriteItem(B, *P, Item);
        if (!It.IsInvalid()) AItems.AddItem(It);
    }
    return !AItems.empty();
}

bool CanTransposeScore(const TNuo4SimpleBuffer& B, const TrecNuo4FormInfo_Transpose& AInfo,
                       TrecNuo4EditResult& AAnswer) {
    // The other modes move the notes instead. tpmSemitone passes true as the semitone flag, and
    // tpmNatural passes false.
    if (AInfo.Mode != tpmKey)
        return CanTranspose_SelectionOrCaret(B, AInfo.Offset, AInfo.Mode == tpmSemitone, true,
                                             AAnswer);
    AAnswer.SetToDefault();
    TNuo4ABCTextReplaceItems Items;
    if (!CanTransposeKey(B, AInfo.Offset, Items)) return false;
    // The items are wrapped as an accepted result, and the current selection is kept.
    AAnswer = TrecNuo4EditResult::Accepted(std::move(Items));
    AAnswer.WithSelection(B.InternalStatus.Selection);
    return true;
}

}  // namespace nuo4
