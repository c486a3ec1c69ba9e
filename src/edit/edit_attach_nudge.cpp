// Keyboard nudges of a highlighted attachment or page symbol: moves, size steps, quarter turns
// and the mirror, each written back into the item.

#include <algorithm>
#include <cmath>

#include "edit/edit_attach.h"
#include "edit/edit_attach_drag.h"
#include "edit/edit_internal.h"
#include "format/doc_options.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

// Debug name of an inline-change action; values at or past Nuo4InlineChangeActionCount read as
// "?".
const char* EnumName(TNuo4InlineChangeAction AValue) {
    static const char* const Names[] = {"aticaNone",
                                        "aticaMoveUp_Small",
                                        "aticaMoveUp_Large",
                                        "aticaMoveDown_Small",
                                        "aticaMoveDown_Large",
                                        "aticaMoveLeft_Small",
                                        "aticaMoveLeft_Large",
                                        "aticaMoveRight_Small",
                                        "aticaMoveRight_Large",
                                        "aticaSizeXY_Enlarge_Small",
                                        "aticaSizeXY_Enlarge_Large",
                                        "aticaSizeXY_Narrow_Small",
                                        "aticaSizeXY_Narrow_Large",
                                        "aticaSizeX_Enlarge_Small",
                                        "aticaSizeX_Enlarge_Large",
                                        "aticaSizeX_Narrow_Small",
                                        "aticaSizeX_Narrow_Large",
                                        "aticaSizeY_Enlarge_Small",
                                        "aticaSizeY_Enlarge_Large",
                                        "aticaSizeY_Narrow_Small",
                                        "aticaSizeY_Narrow_Large",
                                        "aticaRotate90_Clockwise",
                                        "aticaRotate90_CounterClockwise",
                                        "aticaMirror"};
    return AValue < Nuo4InlineChangeActionCount ? Names[AValue] : "?";
}

namespace {

// What a decoded action changes; skNone marks actions that Nudge and CanInlineEditPageSymbol
// refuse.
enum TStepKind : uint8_t {
    skNone,
    skMove,
    skSizeXY,
    skSizeX,
    skSizeY,
    skRotCW,
    skRotCCW,
    skMirror
};

// An action taken apart: what it changes, in which direction, small or large.
struct TStep {
    TStepKind Kind = skNone;
    double Dx = 0, Dy = 0;  // moves: -1, 0, 1
    int Sign = 0;           // sizes: -1 narrower, +1 larger
    bool bLarge = false;
};

// Relies on the enum order: from aticaMoveUp_Small to aticaSizeY_Narrow_Large the actions come in
// small/large pairs, grouped as up, down, left, right, XY larger, XY narrower, X larger, X
// narrower, Y larger and Y narrower.
TStep Decode(TNuo4InlineChangeAction A) {
    TStep S;
    if (A >= aticaMoveUp_Small && A <= aticaSizeY_Narrow_Large) {
        // Example: aticaMoveLeft_Large is K = 5; K % 2 = 1 makes it large, and K / 2 = 2 makes it
        // a move with Dx -1.
        const int K = A - aticaMoveUp_Small;  // pairs of small and large
        S.bLarge = K % 2 == 1;
        switch (K / 2) {
            case 0:
                // Each case rebuilds S whole and carries over the bLarge worked out above.
                S = {skMove, 0, -1, 0, S.bLarge};
                break;
            case 1:
                S = {skMove, 0, 1, 0, S.bLarge};
                break;
            case 2:
                S = {skMove, -1, 0, 0, S.bLarge};
                break;
            case 3:
                S = {skMove, 1, 0, 0, S.bLarge};
                break;
            case 4:
                S = {skSizeXY, 0, 0, 1, S.bLarge};
                break;
            case 5:
                S = {skSizeXY, 0, 0, -1, S.bLarge};
                break;
            case 6:
                S = {skSizeX, 0, 0, 1, S.bLarge};
                break;
            case 7:
                S = {skSizeX, 0, 0, -1, S.bLarge};
                break;
            case 8:
                S = {skSizeY, 0, 0, 1, S.bLarge};
                break;
            default:
                S = {skSizeY, 0, 0, -1, S.bLarge};
                break;
        }
    } else if (A == aticaRotate90_Clockwise) {
        S.Kind = skRotCW;
    } else if (A == aticaRotate90_CounterClockwise) {
        S.Kind = skRotCCW;
    } else if (A == aticaMirror) {
        S.Kind = skMirror;
    }
    return S;
}

// A length stepped by ADelta: a step below the least length stops at it (a length already
// below it does not grow by narrowing).
float StepLength(float ALength, double ADelta, float AMin) {
    // Example: length 3 and least length 2: a step of -1.5 would give 1.5, so 2 is returned; a
    // step of +1.5 gives 4.5 with no check.
    const double New = ALength + ADelta;
    if (ADelta < 0 && New < AMin) return std::max(AMin, std::min(ALength, AMin));
    return float(New);
}

// The scale steps, quarter turns and mirror of a transform; false when refused.
bool StepTransform(TrecNuo4SymbolTransform2& T, const TStep& S) {
    // Scale steps are 0.1 when small and 1.0 when large, signed by the direction.
    const double D = S.Sign * (S.bLarge ? 1.0 : 0.1);
    const auto Scale = [&](float& AValue) {
        const double New = AValue + D;
        // Example: a scale of 0.1 narrowed by 0.1 gives 0, which is refused and leaves the value
        // unchanged.
        if (std::fabs(New) < 0.01 + 1e-6) return false;  // a vanishing or flipping scale
        AValue = float(New);
        return true;
    };
    switch (S.Kind) {
        case skSizeXY:
            // Both axes must succeed. If Sx steps but Sy is refused, the action is refused, and
            // Nudge discards its edited copy.
            return Scale(T.Sx) && Scale(T.Sy);
        case skSizeX:
            return Scale(T.Sx);
        case skSizeY:
            return Scale(T.Sy);
        case skRotCW:
            T.Rotate.Increase90();
            return true;
        case skRotCCW:
            T.Rotate.Decrease90();
            return true;
        case skMirror:
            T.bMirror = !T.bMirror;
            return true;
        default:
            return false;
    }
}

// Applies one action to attachment A of kind AKind and fills AItems with the replacement. AItems
// is cleared first, so it is empty whenever the answer is false.
bool Nudge(const TNuo4SimpleBuffer& B, int32_t A, TNuo4SectionAttachmentsItemType AKind,
           TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const auto* P = AttachEdit_GetItem(B, A);
    // The kind check makes each per-kind entry point refuse an attachment of another kind.
    if (!P || P->Value.Header.aType != AKind) return false;
    const TStep S = Decode(AAction);
    if (S.Kind == skNone) return false;
    if (S.Kind == skMove) {
        // A move is a drag by a tenth or a whole of the digit the offset is counted in.
        const TNuo4SizeF Digit = Nuo4DocOptions().GetNormalStyleDigitSize();
        const double Step = S.bLarge ? 1.0 : 0.1;
        TrecNuo4EditResult R;
        // Moves reuse the drag path. Example: digit 8 × 12 with a large move down gives an offset
        // of (0, 12), which becomes +1.0 on the Y coefficient.
        if (!CanDragAttachSymbol(
                B, A, adaMove, TGPPointF(S.Dx * Step * Digit.Width, S.Dy * Step * Digit.Height), R))
            return false;
        AItems = std::move(R.Items);
        return true;
    }
    TrecNuo4SectionItem_Attachments New = P->Value;
    const float Min = AttachEdit_MinLength(AKind);
    switch (AKind) {
        case satitArc:
        case satitFangZi:
        case satitDynamic: {
            // Arcs, fang zi and dynamics take only the horizontal size step; every other step is
            // refused.
            if (S.Kind != skSizeX) return false;
            const double Unit = AKind == satitDynamic ? 1.0 : 0.5;
            // Example: a large narrowing of an arc steps by -0.5 × 10 = -5, and a small widening
            // of a dynamic steps by +1.
            const double D = S.Sign * Unit * (S.bLarge ? 10 : 1);
            if (AKind == satitArc) {
                // Both arc lengths are stepped, whichever of them IsFull selects for writing.
                New.Arc.Length_Full = StepLength(New.Arc.Length_Full, D, Min);
                New.Arc.Length_LeftOrRight = StepLength(New.Arc.Length_LeftOrRight, D, Min);
            } else if (AKind == satitFangZi) {
                New.FangZi.Length = StepLength(New.FangZi.Length, D, Min);
            } else {
                New.ADynamic.Length = StepLength(New.ADynamic.Length, D, Min);
            }
            break;
        }
        case satitBrace: {
            // The straight and first curly braces stand upright and grow across; the second
            // curly style lies and grows downwards.
            const bool bAlongY = New.Brace.Style >= absHuaKuoHao2;
            if (S.Kind != (bAlongY ? skSizeY : skSizeX)) return false;
            // Brace steps are 0.5 when small and 5 when large. Unlike StepLength, falling below
            // the least length refuses instead of stopping at it.
            const double L = New.Brace.Length + S.Sign * (S.bLarge ? 5.0 : 0.5);
            if (L < Min) return false;
            New.Brace.Length = float(L);
            break;
        }
        // Text, often, extend and branch attachments change through their transform (scale steps,
        // quarter turns or mirror), and StepTransform refuses any other step.
        case satitText:
            if (!StepTransform(New.Text.Transform, S)) return false;
            break;
        case satitOften:
            if (!StepTransform(New.Often.Transform, S)) return false;
            break;
        case satitExtend:
            if (!StepTransform(New.Extend.Transform, S)) return false;
            break;
        case satitBranch:
            if (!StepTransform(New.Branch.Transform, S)) return false;
            break;
    }
    // The changed copy is written back as one replacement, and an invalid replacement refuses.
    const TrecNuo4ABCTextReplaceItem It = AttachEdit_RewriteItem(B, *P, New);
    if (It.IsInvalid()) return false;
    VoiceEdit_AddItem(AItems, It);
    return true;
}

bool Refuse(TrecNuo4EditResult& R, const char* AWhy) {
    R = TrecNuo4EditResult::Refused(AWhy);
    return false;
}

}  // namespace

// Each use defines two entry points for one kind. One takes an index and returns bare replacement
// items. The _Highlight one nudges the highlighted attachment and answers through
// AttachEdit_AnswerKeepingHighlight, with a message for when the nudge fails.
#define NUO4_NUDGE(NAME, KIND)                                                                   \
    bool CanInlineEditAttach##NAME(const TNuo4SimpleBuffer& B, int32_t AAttachIndex,             \
                                   TNuo4InlineChangeAction AAction,                              \
                                   TNuo4ABCTextReplaceItems& AItems) {                           \
        return Nudge(B, AAttachIndex, KIND, AAction, AItems);                                    \
    }                                                                                            \
    bool CanInlineEditAttach##NAME##_Highlight(const TNuo4SimpleBuffer& B,                       \
                                               TNuo4InlineChangeAction AAction,                  \
                                               TrecNuo4EditResult& AResult) {                    \
        TNuo4ABCTextReplaceItems Items;                                                          \
        const bool bOk = Nudge(B, B.InternalStatus.Highlight.AttachIndex, KIND, AAction, Items); \
        return AttachEdit_AnswerKeepingHighlight(                                                \
            B, bOk, Items, "no such attachment highlighted, or the action does not apply",       \
            AResult);                                                                            \
    }

NUO4_NUDGE(Arc, satitArc)
NUO4_NUDGE(Dynamic, satitDynamic)
NUO4_NUDGE(FangZi, satitFangZi)
NUO4_NUDGE(Often, satitOften)
NUO4_NUDGE(Text, satitText)
NUO4_NUDGE(Extend, satitExtend)
NUO4_NUDGE(Branch, satitBranch)
NUO4_NUDGE(Brace, satitBrace)
#undef NUO4_NUDGE

bool CanInlineEditAttach_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                   TrecNuo4EditResult& AResult) {
    // The kind is taken from the highlighted item itself, so Nudge's kind check always passes and
    // any attachment kind is handled.
    const int32_t A = B.InternalStatus.Highlight.AttachIndex;
    const auto* P = AttachEdit_GetItem(B, A);
    if (!P) return Refuse(AResult, "no attachment of the attachments section is highlighted");
    TNuo4ABCTextReplaceItems Items;
    const bool bOk = Nudge(B, A, P->Value.Header.aType, AAction, Items);
    return AttachEdit_AnswerKeepingHighlight(
        B, bOk, Items, "the action does not apply to this attachment, or changes nothing", AResult);
}

bool CanInlineEditPageSymbol(const TNuo4SimpleBuffer& B, int32_t APageSymbolIndex,
                             TNuo4InlineChangeAction AAction, TNuo4ABCTextReplaceItems& AItems) {
    AItems.clear();
    const TStep S = Decode(AAction);
    // Page symbols only move; size, turn and mirror actions refuse.
    if (S.Kind != skMove) return false;
    // Example: a small left move shifts the page position by -0.5, and a large one by -2.5.
    const double Step = S.bLarge ? 2.5 : 0.5;  // millimetres of the page
    TrecNuo4EditResult R;
    // Uses the drag path with duplicate false, which rewrites only the page-location token.
    if (!CanDragPageSymbol(B, APageSymbolIndex, false, TGPPointF(S.Dx * Step, S.Dy * Step), R))
        return false;
    AItems = std::move(R.Items);
    return true;
}

bool CanInlineEditPageSymbol_Highlight(const TNuo4SimpleBuffer& B, TNuo4InlineChangeAction AAction,
                                       TrecNuo4EditResult& AResult) {
    const TrecNuo4Highlight H = B.InternalStatus.Highlight;
    if (!H.IsPage()) return Refuse(AResult, "no page symbol is highlighted");
    TNuo4ABCTextReplaceItems Items;
    const bool bOk = CanInlineEditPageSymbol(B, H.PageSymbolIndex, AAction, Items);
    return AttachEdit_AnswerKeepingHighlight(B, bOk, Items, "a page symbol only moves", AResult);
}

}  // namespace nuo4
