/*
 * Builds horizontal locations that name a basic symbol, and appends new attachments-section item
 * texts. AttachEdit_OwnerLocation tries the bar-line form or the bar-line-and-note form. It keeps
 * that form only if the buffer resolves it back to the same index, and otherwise falls back to
 * AttachEdit_BasicIndexLocation. AttachEdit_AddItemTexts joins its texts into one insertion that
 * the ABC buffer places in the attachments section.
 */
#include "edit/edit_attach_items.h"

#include "edit/edit_voice.h"
#include "format/abc_buffer.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

TrecNuo4HorzLocation AttachEdit_BasicIndexLocation(int32_t AIndex) {
    TrecNuo4HorzLocation L;
    L.aType = hltAbsLocate_BasicIndex;
    L.AbsLocate_BasicIndex_BasicIndex = AIndex;
    return L;
}

TrecNuo4HorzLocation AttachEdit_OwnerLocation(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    TrecNuo4HorzLocation L;
    if (!B.Basic_CheckIndex(AIndex)) {
        L.SetToInvalid();
        return L;
    }
    const int32_t M = B.GetMeasureIndex_FromBasicIndex(AIndex);
    if (B.CheckMeasureIndex(M)) {
        const TKoRange R = B.MeasureInfoArray[M].BasicIndexRange;
        if (B.Basic_IsBarline(AIndex)) {
            L.aType = hltAbsLocate_Barline;
            L.AbsLocate_Barline_MeasurePos = M;
            // bLeft is true unless AIndex is R.EndIndex(); the round trip below decides whether
            // this form is kept at all.
            L.AbsLocate_Barline_bLeft = AIndex != R.EndIndex();
            if (B.GetBasicIndexFromHorzLocation(L, 0) == AIndex) return L;
        } else if (B.Basic_IsNote(AIndex)) {
            int32_t NotePos = 0;
            // Only notes before AIndex in the measure are counted. In a measure starting at 10
            // with a note at 10, a non-note at 11 and AIndex 12, NotePos is 1.
            for (int32_t I = R.StartIndex; I < AIndex; ++I)
                if (B.Basic_IsNote(I)) ++NotePos;
            L.aType = hltAbsLocate_BarlineAndNote;
            L.AbsLocate_BarlineAndNote_BarlinePos = M;
            L.AbsLocate_BarlineAndNote_NotePos = NotePos;
            if (B.GetBasicIndexFromHorzLocation(L, 0) == AIndex) return L;
        }
    }
    return AttachEdit_BasicIndexLocation(AIndex);
}

bool AttachEdit_AddItemTexts(const TNuo4SimpleBuffer& B, const std::vector<std::u16string>& ATexts,
                             TNuo4ABCTextReplaceItems& AItems) {
    if (ATexts.empty()) return false;
    std::u16string Joined;
    for (const auto& T : ATexts) {
        // Empty texts add no blank lines; if every text is empty, nothing is inserted and the call
        // answers false.
        if (T.empty()) continue;
        if (!Joined.empty()) Joined += u'\r';
        Joined += T;
    }
    if (Joined.empty()) return false;
    TrecNuo4ABCTextReplaceItem It;
    B.GetABCBuffer()->SectionAttachments_AddItemText(Joined, It);
    // An invalid insertion from the ABC buffer leaves AItems unchanged and answers false.
    if (It.IsInvalid()) return false;
    VoiceEdit_AddItem(AItems, It);
    return true;
}

}  // namespace nuo4
