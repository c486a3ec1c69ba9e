// The key commands: caret moves, highlight steps, the edits of the voice that keys make and the
// pop-up menus of the duration and beam-group keys.
#include "edit/edit_brace.h"
#include "edit/edit_voice.h"
#include "editor/edit_commands.h"
#include "editor/key_dispatch.h"
#include "layout/buffer_caret.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_selection.h"

namespace nuo4 {

namespace {

// Moves only the caret's end, to where CanMoveCaret sends it (the remembered column X is passed
// along). Without bExtend the start follows, so the selection collapses. A refused move leaves the
// selection as it was and returns false.
bool MoveCaret(INuo4EditorHost& H, TNuo4SimpleBuffer& B, const TrecNuo4KeyCommand& C) {
    TrecNuo4Selection& S = B.InternalStatus.Selection;
    TrecNuo4CaretPos_Index New;
    if (!CanMoveCaret(B, S.CaretPos_End, TNuo4MoveDirection(C.Param),
                      Nuo4EditorEditState().RememberedCaretColumnX, New))
        return false;
    S.CaretPos_End = New;
    if (!C.bExtend) S.CaretPos_Start = New;
    H.Redraw_Fast(true);
    return true;
}

// Left/right highlight steps go one basic symbol back (-1 for mdLeft) or forward (+1 for any other
// direction). The toggle key switches between page symbols in page mode, and between basic and
// attached symbols in any other mode.
bool StepHighlight(INuo4EditorHost& H, TNuo4SimpleBuffer& B, const TrecNuo4KeyCommand& C) {
    TrecNuo4Highlight New;
    const TrecNuo4Highlight Cur = B.InternalStatus.Highlight;
    constexpr int32_t Left = mdLeft;
    bool bOk = false;
    if (C.Command == ecMoveHighlight)
        bOk = CanMoveHighlight_BasicSymbol(B, Cur, C.Param == Left ? -1 : 1, New);
    else if (H.GetEditMode() == emPage)
        bOk = CanToggleHighlight_PageSymbol(B, Cur, New);
    else
        bOk = CanToggleHighlight_BasicAndAttach(B, Cur, New);
    // "No change" answers still put a first highlight in place.
    if (!bOk && !(Cur.IsEmpty() && !New.IsEmpty())) return false;
    Highlight_Set(B, New);
    H.Redraw_Fast(false);
    return true;
}

// Takes the editor's shared edit state and lays the host's current barline and beam-group order
// options over it, so each key sees the settings of the moment.
TrecNuo4EditState KeyState(const INuo4EditorHost& H) {
    TrecNuo4EditState S = Nuo4EditorEditState();
    S.bAutoInsertBarline = H.AutoInsertBarline();
    S.bUseOldDVGroupOrder = H.OldDVGroupOrder();
    return S;
}

// Selection and highlight are handed on only when the result says it carries them; otherwise null
// goes in their place. Scrolling is on unless the caller turns it off.
bool Apply(INuo4EditorHost& H, const TrecNuo4EditResult& A, bool bScroll = true) {
    return Nuo4ApplyEdit(H, A.Items, A.bWithSelection ? &A.NewSelection : nullptr,
                         A.bWithHighlight ? &A.NewHighlight : nullptr, bScroll);
}

// Runs a caret or selection request and applies its answer.
template <class F>
bool Run(INuo4EditorHost& H, F&& ARequest) {
    TrecNuo4EditResult A;
    // The result is applied only when the request accepts; a refused request leaves the score as
    // it was and returns false.
    return ARequest(A) && Apply(H, A);
}

bool HasSelection(const TNuo4SimpleBuffer& B) {
    return !B.InternalStatus.Selection.IsEmpty();
}

TrecNuo4Pitch PitchOf(const TrecNuo4KeyCommand& C) {
    TrecNuo4Pitch P;
    // Param 8 is taken as the drum key and gets the drum pitch; any other value goes with Param2
    // to a normal pitch.
    if (C.Param == 8)
        P.Initialize_ToDrumPitch(0, true);
    else
        P.Initialize_ToNormalPitch(C.Param, C.Param2, 0);
    return P;
}

// The note read is the one the duration request writes: the caret's edit position.
bool DurationStep(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, int32_t AStep) {
    // A caret that is not on a note gives null, and the key does nothing.
    const TrecNuo4ABCParseInfo_Note* N = VoiceEdit_GetNoteRecord(B, GetCaretEditPos(B));
    if (!N) return false;
    const TNuo4Duration D = N->DurationValue();
    const TNuo4Duration New =
        AStep < 0 ? Duration_StepShorter(D, false) : Duration_StepLonger(D, false);
    // At the shortest or longest duration the step gives the same value back, and no edit is made.
    if (New == D) return false;
    return Run(H,
               [&](TrecNuo4EditResult& A) { return CanChangeNote_SetDuration_Caret(B, New, A); });
}

// The durations the duration menu offers, shortest first; the note's own is the default item.
constexpr TNuo4Duration MenuDurations[] = {sd32th, sd16th,   sd16thDot, sd8th,    sd8thDot,
                                           sd4th,  sd4thDot, sd2th,     sd2thDot, sd1th};

bool DurationMenu(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    const TrecNuo4ABCParseInfo_Note* N = VoiceEdit_GetNoteRecord(B, GetCaretEditPos(B));
    if (!N) return false;
    QStringList Items;
    int32_t Default = -1;
    // Default ends as the menu index of the note's own duration, or stays -1 when that duration is
    // not one of the ten listed.
    for (TNuo4Duration D : MenuDurations) {
        if (D == N->DurationValue()) Default = int32_t(Items.size());
        Items << QString::fromUtf16(Duration_ToABCText(D).c_str());
    }
    // Items whose index has a hot key get it as a prefix followed by two spaces; the default index
    // is passed along to the helper.
    for (int32_t I = 0; I < Items.size(); ++I) {
        const QString Key = GetHotKeyStringFromMenuItemIndex(I, Default);
        if (!Key.isEmpty()) Items[I] = Key + QStringLiteral("  ") + Items[I];
    }
    const int32_t Chosen = H.ChooseFromPopupMenu(Items, Default);
    // A negative answer (the menu dismissed) or an index past the list does nothing. Since the
    // menu has one item per entry of MenuDurations, the index maps straight back to a duration.
    if (Chosen < 0 || Chosen >= int32_t(std::size(MenuDurations))) return false;
    const TNuo4Duration New = MenuDurations[Chosen];
    return Run(H,
               [&](TrecNuo4EditResult& A) { return CanChangeNote_SetDuration_Caret(B, New, A); });
}

// With the pop-up option on, the patterns for the caret or selection are offered as a menu. With
// it off, the key toggles the pattern on the selection, or at the caret when nothing is selected.
bool DVGroupKey(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    const TrecNuo4EditState State = KeyState(H);
    bool bDone = false;
    if (H.KeyOptions().bPopupOnDVGroupKey) {
        std::vector<std::u16string> Texts;
        TNuo4DVGroupType Start = dvg_None, End = dvg_None;
        int32_t Current = -1;
        // The menu lists the patterns of the very run the chosen pattern is set on.
        if (GetABCTextArrayForDVGroup_CaretOrSelection(B, State, true, true, Texts, Start, End,
                                                       Current) &&
            !Texts.empty()) {
            QStringList Items;
            for (size_t I = 0; I < Texts.size(); ++I) {
                const QString Key = GetHotKeyStringFromMenuItemIndex(int32_t(I), Current);
                Items << (Key.isEmpty() ? QString() : Key + QStringLiteral("  ")) +
                             QString::fromUtf16(Texts[I].c_str());
            }
            const int32_t Chosen = H.ChooseFromPopupMenu(Items, Current);
            if (Chosen >= 0 && Chosen < int32_t(Texts.size()))
                bDone = Run(H, [&](TrecNuo4EditResult& A) {
                    return CanSetDVGroup_CaretOrSelection(B, State,
                                                          TNuo4DVGroupType(Start + Chosen), A);
                });
        }
    } else {
        bDone = Run(H, [&](TrecNuo4EditResult& A) {
            return HasSelection(B) ? CanToggleDVGroup_Selection(B, State, A)
                                   : CanToggleDVGroup_Caret(B, State, A);
        });
    }
    // The run of consecutive notes is reset whether or not the edit went through.
    Nuo4ConsecutiveNoteCount() = 0;
    return bDone;
}

bool Return(INuo4EditorHost& H, const TNuo4SimpleBuffer& B) {
    // Only a return that would split a measure asks first; Cancel ends the key with no edit.
    if (Nuo4ReturnSplitsMeasure(B) && !H.AskOkCancel(QString::fromUtf16(Nuo4ReturnSplitQuestion)))
        return false;
    return Run(H, [&](TrecNuo4EditResult& A) { return CanInsertSymbol_Return_Caret(B, A); });
}

// Layout mode: Backspace and Delete remove only a paragraph return.
bool DeleteReturn(INuo4EditorHost& H, const TNuo4SimpleBuffer& B, bool bRight) {
    const TrecNuo4CaretPos_Index C = B.InternalStatus.Selection.CaretPos_End;
    // The symbol on the side being deleted must be a return: right of the caret for Delete, left
    // of it for Backspace. Any other symbol leaves the key unused.
    if (!B.Basic_IsReturn(bRight ? C.GetRightPos() : C.GetLeftPos())) return false;
    // The second argument is true for Backspace, so it is the negation of bRight.
    return Run(H, [&](TrecNuo4EditResult& A) { return CanDeleteBasicSymbol_Caret(B, !bRight, A); });
}

bool StandardKey(INuo4EditorHost& H, TNuo4SimpleBuffer& B, const TrecNuo4KeyCommand& C) {
    // The edit state is built once here and shared by the cases that need it.
    const TrecNuo4EditState State = KeyState(H);
    switch (C.Command) {
        case ecInsertNote:
            // With a selection, 0 first turns the selected notes into rests.
            if (C.Param == 0 && HasSelection(B) && Run(H, [&](TrecNuo4EditResult& A) {
                    return CanChangeNote_Digit_Selection(B, 0, A);
                }))
                return true;
            return Nuo4ExecuteVoiceEdit(H, B, C);
        case ecChordPitch:
            // Param 0 adds no chord pitch, so the key is refused.
            if (C.Param == 0) return false;
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanChangeNote_AddOrRemoveChordPitch_Caret(B, PitchOf(C), A);
            });
        case ecReturn:
            return Return(H, B);
        case ecPageBreak:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanInsertSymbol_PageBreak_Caret(B, false, A);
            });
        case ecSelectAll: {
            // An empty voice has nothing to select.
            if (B.Basic_GetCount() == 0) return false;
            // The closing return stays out: deleting everything leaves the voice's last line.
            const int32_t Last = B.Basic_GetLast();
            // Ending on the left side of a final return keeps that return out; with any other last
            // symbol, the selection runs past it.
            const TrecNuo4CaretPos_Index End = B.Basic_IsReturn(Last)
                                                   ? TrecNuo4CaretPos_Index::Create(Last, false)
                                                   : TrecNuo4CaretPos_Index::Create(Last, true);
            if (End.GetRightPos() == 0) return false;
            // Only the selection changes and no edit is applied, so a fast redraw follows.
            B.InternalStatus.Selection =
                TrecNuo4Selection::Create(TrecNuo4CaretPos_Index::Create(0, false), End);
            H.Redraw_Fast(false);
            return true;
        }
        case ecToggleDash:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanChangeNote_ToggleRightLine_Caret(B, A);
            });
        case ecToggleUnderline:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return HasSelection(B) ? CanToggleUnderline_Selection(B, A)
                                       : CanChangeNote_ToggleUnderline_Caret(B, A);
            });
        case ecToggleDot:
            return Run(
                H, [&](TrecNuo4EditResult& A) { return CanChangeNote_ToggleRightDot_Caret(B, A); });
        case ecOctave:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return HasSelection(B) ? CanChangeNote_Octave_Selection(B, C.Param == 1, A)
                                       : CanChangeNote_Octave_Caret(B, C.Param == 1, A);
            });
        case ecTranspose:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanTranspose_SelectionOrCaret(B, C.Param, false, false, A);
            });
        case ecDurationStep:
            return DurationStep(H, B, C.Param);
        case ecChordAdd3rd:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanChangeChord_AddNote_Natural3th_Caret(B, A);
            });
        case ecChordDeleteHighest:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanChangeChord_DeleteHighestNote_Caret(B, A);
            });
        case ecChordAdjustHighest:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanChangeChord_AdjustHighestNote_Caret(B, C.Param == 1, A);
            });
        case ecAccompMarker: {
            bool bBarline = false;
            if (!Run(H, [&](TrecNuo4EditResult& A) {
                    // Only a marker that went in resets the note run; a refused request leaves the
                    // count alone.
                    return CanInsertSymbol_AccompMarker_Caret(B, State, C.Param == 1, A, &bBarline);
                }))
                return false;
            Nuo4ConsecutiveNoteCount() = 0;
            return true;
        }
        case ecMeter: {
            const TrecNuo4Meter M = TrecNuo4Meter::Create(C.Param, C.Param2);
            if (!Run(H, [&](TrecNuo4EditResult& A) {
                    // An existing meter at the caret is changed first; only when that is refused
                    // is a new meter inserted.
                    return CanChangeMeter_Caret(B, M, A) || CanInsertSymbol_Meter_Caret(B, M, A);
                }))
                return false;
            Nuo4ConsecutiveNoteCount() = 0;
            return true;
        }
        case ecToggleArc:
            return Run(H,
                       [&](TrecNuo4EditResult& A) { return CanToggleArc_Selection(B, false, A); });
        case ecToggleArticulation:
            return Run(H, [&](TrecNuo4EditResult& A) {
                return CanChangeNote_ToggleArticulation_Caret(B, A);
            });
        case ecDurationMenu:
            return DurationMenu(H, B);
        case ecDVGroupKey:
            return DVGroupKey(H, B);
        case ecSpaceKey:
            // Space makes no edit: it only ends the run of consecutive notes and counts as
            // handled.
            Nuo4ConsecutiveNoteCount() = 0;
            return true;
        case ecTuplet:
            return Run(H,
                       [&](TrecNuo4EditResult& A) { return CanAddTupletArc_Caret(B, State, A); });
        default:
            // Keys not listed here, such as deletes and bar lines, go to the voice edit, which
            // handles them or refuses.
            return Nuo4ExecuteVoiceEdit(H, B, C);
    }
}

}  // namespace

// Pending commands only show a notice. Commands from ecSwitchTab on belong to the window. Those
// from ecClipboard on go to the attach commands, except deleting a return and brace-and-align. The
// rest need a buffer and the right edit mode before they reach the key handlers. All of this
// relies on the order of the command values.
bool Nuo4ExecuteCommand(INuo4EditorHost& H, const TrecNuo4KeyCommand& C) {
    if (C.Command == ecPending) {
        // A null Pending name leaves only the fixed notice.
        H.ShowMessage(QString::fromUtf8(C.Pending ? C.Pending : "") +
                      QStringLiteral("：此功能尚未提供。"));
        return false;
    }
    // Window commands run even without a buffer, since this check comes first.
    if (C.Command >= ecSwitchTab) return H.RunWindowCommand(C);
    TNuo4SimpleBuffer* B = H.GetSimpleBuffer();
    if (!B) return false;
    if (C.Command >= ecClipboard && C.Command != ecDeleteReturn && C.Command != ecBraceAndAlign)
        return Nuo4ExecuteAttachCommand(H, *B, C);
    switch (C.Command) {
        case ecMoveCaret:
            // A nudge takes the arrow key first; the caret moves only when the nudge declines.
            if (Nuo4NudgeInsteadOfCaretMove(H, *B, C)) return true;
            return MoveCaret(H, *B, C);
        case ecMoveHighlight:
            // Lyric highlights are stepped first; other highlights fall through to the general
            // step.
            if (Nuo4StepLyricHighlight(H, *B, C)) return true;
            return StepHighlight(H, *B, C);
        case ecToggleHighlight:
            return StepHighlight(H, *B, C);
        case ecDeleteReturn:
            // Outside layout mode the key does nothing.
            return H.GetEditMode() == emLayout && DeleteReturn(H, *B, C.Param == 1);
        case ecBraceAndAlign:
            return H.GetEditMode() == emLayout && Run(H, [&](TrecNuo4EditResult& A) {
                       return CanBraceAndAlign_Caret(*B, A.Items);
                   });
        case ecReturn:
        case ecPageBreak:
            // Return and page break work in standard and layout mode; every other key below needs
            // standard mode.
            if (H.GetEditMode() != emStandard && H.GetEditMode() != emLayout) return false;
            return StandardKey(H, *B, C);
        default:
            if (H.GetEditMode() != emStandard) return false;
            return StandardKey(H, *B, C);
    }
}

}  // namespace nuo4
