// Articulations written in a note's articulation group: added, replaced or taken out one at a
// time, the group written again from the changed list.

#include <algorithm>

#include "edit/edit_attach.h"
#include "edit/edit_internal.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

namespace {

// Stores the refusal with its reason and returns false, so a caller can return its result
// directly.
bool Refuse(TrecNuo4EditResult& R, const char* AWhy) {
    R = TrecNuo4EditResult::Refused(AWhy);
    return false;
}

// The place of articulation attach symbol A in its note's list: the note's articulations are
// added one after another in list order.
int32_t PosInNote(const TNuo4SimpleBuffer& B, int32_t A, int32_t ANote) {
    // Returns -1 when A is not an articulation of ANote. Otherwise it counts the same note's
    // articulation symbols just before A. For example, at attach index 12 with indices 10 and 11
    // on the same note, the position is 2.
    if (!B.Attach_IsArticulation(A) || B.Attach_GetBasicIndex(A) != ANote) return -1;
    int32_t Pos = 0;
    for (int32_t I = A - 1;
         I >= 0 && B.Attach_IsArticulation(I) && B.Attach_GetBasicIndex(I) == ANote; --I)
        ++Pos;
    return Pos;
}

}  // namespace

// Copies the note's parsed articulations into a list and edits the list. It answers one item: the
// note's whole group written again, or an insertion when the note has no group yet.
bool CanEditArticulation(const TNuo4SimpleBuffer& B, TNuo4SymbolEditType AEditType,
                         int32_t ANoteIndex, int32_t AAttachIndex, TNuo4Articulation AArticulation,
                         bool bRemoveDuplicateWhenAdd, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    // A change or removal takes its note from the attach symbol, so the given note index is
    // replaced.
    if (AEditType != setAdd) ANoteIndex = B.Attach_GetBasicIndex(AAttachIndex);
    const auto* N = VoiceEdit_GetNoteRecord(B, ANoteIndex);
    if (!N || int(AArticulation) >= Nuo4ArticulationCount) return false;
    TNuo4Articulations List;
    for (const auto& It : N->Articulations().Value) List.push_back(It.Articulation);
    const auto Found = std::find(List.begin(), List.end(), AArticulation);
    switch (AEditType) {
        case setAdd:
            // A duplicate add takes the articulation off when bRemoveDuplicateWhenAdd is set, and
            // is refused otherwise.
            if (Found == List.end())
                List.push_back(AArticulation);
            else if (bRemoveDuplicateWhenAdd)
                List.erase(Found);
            else
                return false;
            break;
        case setChange:
        case setRemove: {
            const int32_t Pos = PosInNote(B, AAttachIndex, ANoteIndex);
            // The symbol's place must fall inside the parsed list, whose order matches the attach
            // symbols.
            if (Pos < 0 || Pos >= int32_t(List.size())) return false;
            if (AEditType == setRemove) {
                List.erase(List.begin() + Pos);
            } else {
                // Changing to the articulation already there would leave the text the same.
                if (List[Pos] == AArticulation) return false;
                // A mark a note carries twice draws twice: the other copy goes.
                List[Pos] = AArticulation;
                // Only the first other copy goes. For example, [A, B, C] with place 0 changed to C
                // becomes [C, B, C], and then [C, B].
                for (int32_t J = 0; J < int32_t(List.size()); ++J)
                    if (J != Pos && List[J] == AArticulation) {
                        List.erase(List.begin() + J);
                        break;
                    }
            }
            break;
        }
    }
    TrecNuo4ABCTextReplaceItem It;
    const TKoRange G = GetABCTextRangeForNote_Articulations(B, ANoteIndex);
    // The group is rewritten in place only when both its text range and its parsed header are
    // valid.
    if (G.IsValid() && N->Articulations().Header.IsValid()) {
        It.Initialize(G, ToABCText_Articulations(List));
    } else {
        // No group yet: it stands after the arc starts, before the grace group and the pitches.
        TKoRange At = GetABCTextRangeForNote_Grace(B, ANoteIndex);
        if (!At.IsValid()) At = GetABCTextRangeForNote_Pitches(B, ANoteIndex);
        // Without an existing group, an empty list has nothing to insert, and a note with neither
        // a grace group nor pitches has no place for it.
        if (!At.IsValid() || List.empty()) return false;
        It.InitializeForInsert(At.StartIndex, ToABCText_Articulations(List));
    }
    VoiceEdit_AddItem(AItems, It);
    return !AItems.empty();
}

bool CanAddArticulation_Caret(const TNuo4SimpleBuffer& B, TNuo4Articulation AArticulation,
                              TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    // The caret's edit position must be a basic symbol that is a note.
    const int32_t I = VoiceEdit_CaretEditPos(B, true);
    if (I < 0 || !B.Basic_IsNote(I))
        return Refuse(AResult, "no note at the caret (or a selection or highlight)");
    TNuo4ABCTextReplaceItems Items;
    // bRemoveDuplicateWhenAdd is false here, so a repeated articulation is refused rather than
    // taken off.
    if (!CanEditArticulation(B, setAdd, I, -1, AArticulation, false, Items))
        return Refuse(AResult, "the note already has this articulation");
    AResult.Items = std::move(Items);
    // The selection is answered unchanged.
    AResult.WithSelection(B.InternalStatus.Selection);
    return VoiceEdit_Finish(AResult, true);
}

bool CanAddArticulation_Highlight(const TNuo4SimpleBuffer& B, TNuo4Articulation AArticulation,
                                  TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (!H.IsBasic() || !B.Basic_IsNote(H.BasicIndex))
        return Refuse(AResult, "no note is highlighted");
    TNuo4ABCTextReplaceItems Items;
    if (!CanEditArticulation(B, setAdd, H.BasicIndex, -1, AArticulation, false, Items))
        return Refuse(AResult, "the note already has this articulation");
    AResult.Items = std::move(Items);
    AResult.WithHighlight(H);
    return VoiceEdit_Finish(AResult, true);
}

bool CanChangeOrRemoveArticulation_Highlight(const TNuo4SimpleBuffer& B,
                                             TNuo4SymbolEditType AEditType,
                                             TNuo4Articulation AArticulation,
                                             TrecNuo4EditResult& AResult) {
    AResult.SetToDefault();
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (AEditType == setAdd || !H.IsAttach() || !B.Attach_IsArticulation(H.AttachIndex))
        return Refuse(AResult, "no articulation is highlighted");
    const int32_t Note = B.Attach_GetBasicIndex(H.AttachIndex);
    TNuo4ABCTextReplaceItems Items;
    if (!CanEditArticulation(B, AEditType, Note, H.AttachIndex, AArticulation, false, Items))
        return Refuse(AResult, "the articulation is already that one");
    AResult.Items = std::move(Items);
    // After a removal the attach index no longer names that articulation, so the owner note is
    // highlighted instead.
    AResult.WithHighlight(AEditType == setRemove ? TrecNuo4Highlight::Basic(Note) : H);
    return VoiceEdit_Finish(AResult, true);
}

}  // namespace nuo4
