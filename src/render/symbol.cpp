/*
 * Gives every symbol type its shared behaviour: creation from a record, building and caching
 * elements and bounds, advance width with the note's dot and dash spacing, hiding, highlight, note
 * style, access to the record's control options, and drawing. Update is the hub: it either lets
 * the subclass patch its elements after an advance-width change, or clears them and rebuilds
 * through CreateElements, then caches the box through Bounds and CalcBounds. Subclass hooks are
 * reached virtually: SetSymbolRec, GetSymbolRecPtr, CalcBounds, the Note_ spacing hooks and the
 * SetRec style setters. Most setters end in SetNeedUpdate, so the next Update rebuilds. A
 * process-wide draw observer, when set, is told each symbol's transform as it is drawn.
 */
#include "render/symbol.h"

#include "format/attach_symbols.h"
#include "format/doc_options.h"
#include "format/section_page.h"
#include "format/symbol_accomp_marker.h"
#include "format/symbol_barline.h"
#include "format/symbol_meter.h"
#include "format/symbol_note_rec.h"
#include "format/symbol_return.h"
#include "format/symbol_text.h"
#include "render/note_style.h"

namespace nuo4 {

const TrecNuo4BasicCalcInfo Nuo4EmptyBasicInfo;
const TrecNuo4CalcInfo_WhenAsAttachSymbol Nuo4EmptyAttachInfo;

// Per-thread scratch, reset on every call; a reference kept from an earlier call on the same
// thread is reset as well.
TrecNuo4BasicCalcInfo& Nuo4ScratchBasicInfo() {
    static thread_local TrecNuo4BasicCalcInfo Scratch;
    Scratch.SetToDefault();
    return Scratch;
}

// Reset on every call, just as the basic scratch is.
TrecNuo4CalcInfo_WhenAsAttachSymbol& Nuo4ScratchAttachInfo() {
    static thread_local TrecNuo4CalcInfo_WhenAsAttachSymbol Scratch;
    Scratch = TrecNuo4CalcInfo_WhenAsAttachSymbol();
    return Scratch;
}

// ---- Creation -----------------------------------------------------------------------------------

void TNuo4Symbol::Create(const void* APSymbolRec) {
    FElementList.Clear();
    ABCAttachmentsInfo.Reset();
    CalcInfo.SetToDefault();
    FLyricVerseStart = false;
    if (HasBasicInfo()) MutBasicInfo().SetToDefault();
    if (HasAttachInfo()) MutAttachInfo() = TrecNuo4CalcInfo_WhenAsAttachSymbol();
    FColor = Nuo4DefaultSymbolColor();
    // Marked before the record is taken, so a new symbol always builds on its first Update.
    SetNeedUpdate();
    // The record is copied after the reset, so what SetSymbolRec derives (style, chord spacing) is
    // not wiped.
    if (APSymbolRec) SetSymbolRec(APSymbolRec);

    // Read back through the virtual accessor, so even with a null source the symbol's own record
    // is used.
    const void* Rec = GetSymbolRecPtr();
    const TNuo4SymbolType T = GetSymbolType();
    if (Rec) {
        if (T == sbstMemo)
            FColor = static_cast<const TrecNuo4SymbolMemo*>(Rec)->PrivateOptions.Color;
        else if (T == sbstTitleBlock)
            FColor = static_cast<const TrecNuo4SymbolTitleBlock*>(Rec)->Color;
        else if (T == sbstAttachText)
            FColor = static_cast<const TrecNuo4SymbolAttachText*>(Rec)->Color;
    }

    if (!IsBasicSymbol(T)) return;
    const TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr();
    // A locked advance width in the record wins. Otherwise a note takes the document's width for
    // its beat count, and any other basic symbol keeps its width.
    if (O && O->AWCoefIsLocked())
        SetAWCoef(O->AWCoef.AWCoef);
    else if (T == sbstNote)
        SetAWCoef(Nuo4DocOptions().Param_HorzSpacing_AW.GetAWCoef(Duration_Beats(GetDuration())));
    // Runs after SetAWCoef, so a locked spacing is copied in last and is the one that stays.
    CopyLockedRightLineSpacing();
}

void TNuo4Symbol::CopyLockedRightLineSpacing() {
    if (GetSymbolType() != sbstNote) return;
    const TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr();
    if (O && O->RightLineSpacingCoefIsLocked())
        Note_SetRightLineSpacingCoefArray(O->AWCoef.RightLineSpacingCoefArray);
}

// ---- Elements -----------------------------------------------------------------------------------

void TNuo4Symbol::Update(bool bForce) {
    if (!bForce && !FNeedUpdate) return;
    // Justification changes the advance widths of whole lines of symbols after they were
    // built; most of their elements do not depend on it.
    if (!bForce && FOnlyAWChanged) {
        // Cleared first: a symbol that updates for the advance width may keep the box of its new
        // elements, as building them does.
        FBounds = TGPRectF32();
        // When the subclass cannot patch its elements, control falls through to a full rebuild
        // with FBounds already cleared.
        if (UpdateElementsForAW()) {
            // Recomputes the box through CalcBounds unless the patch left one non-empty.
            Bounds();
            FNeedUpdate = false;
            FOnlyAWChanged = false;
            return;
        }
    }
    // Also sets FNeedUpdate and clears FOnlyAWChanged, so both flags are right even when the
    // return below builds nothing.
    ClearElements();
    // A hidden symbol of a temporary voice takes no room there, so it builds nothing; a note
    // still builds, since its hidden parts are suppressed element by element.
    if (bWithinAttachBranch && GetSymbolType() != sbstNote && Hided()) return;
    CreateElements();
    Bounds();
    FNeedUpdate = false;
}

void TNuo4Symbol::ClearElements() {
    FElementList.Clear();
    FBounds = TGPRectF32();
    // A cleared symbol is rebuilt on the next Update.
    FNeedUpdate = true;
    FOnlyAWChanged = false;
}

void TNuo4Symbol::ReplaceElement(int AIndex, TNuo4SymbolElement AElement) {
    // Unlike AddElement, replacing does not mark the symbol for an update; UpdateElementsForAW
    // relies on that.
    FElementList.Replace(AIndex, std::move(AElement));
}

void TNuo4Symbol::AddElement(TNuo4SymbolElement AElement) {
    FElementList.Add(std::move(AElement));
    // Update clears this flag again after CreateElements returns.
    SetNeedUpdate();
}

void TNuo4Symbol::AddElement_FillPath(const QPainterPath& APath) {
    AddElement(TNuo4SymbolElement::Fill(APath));
}

void TNuo4Symbol::AddElementsFromSymbolPathes(const TNuo4SymbolPathes& AItems) {
    for (const TrecNuo4SymbolPathItem& I : AItems) {
        // A fill takes no pen width; a stroke goes in dashed or solid with the item's pen width.
        if (!I.IsStroke())
            AddElement_FillPath(I.APath);
        else if (I.IsDashed())
            AddElement(TNuo4SymbolElement::Stroke_Dashed(I.APath, I.PenWidth));
        else
            AddElement(TNuo4SymbolElement::Stroke_Solid(I.APath, I.PenWidth));
    }
}

TNuo4SymbolPathes TNuo4Symbol::GetSymbolPathes() const {
    TNuo4SymbolPathes R;
    // Reserves one entry per element, though AddToSymbolPathes decides what each element adds.
    R.reserve(size_t(FElementList.Count()));
    for (int I = 0; I < FElementList.Count(); ++I) FElementList.At(I).AddToSymbolPathes(R);
    return R;
}

const TNuo4SymbolElement* TNuo4Symbol::ReadElement(int AIndex) const {
    // An index out of range gives null rather than an element.
    if (AIndex < 0 || AIndex >= ElementsCount()) return nullptr;
    return &FElementList.At(AIndex);
}

// ---- Geometry -----------------------------------------------------------------------------------

TGPRectF TNuo4Symbol::Bounds() {
    // An empty box counts as not computed, so a symbol whose true box is empty calls CalcBounds on
    // every call.
    if (!RectIsEmpty(FBounds)) return FBounds;
    TGPRectF R;
    CalcBounds(R);
    // What is returned is what is kept, so that every later call reads the same box.
    FBounds = R;
    return FBounds;
}

TGPRectF TNuo4Symbol::BlackBox() const {
    TGPRectF R;
    // An unstored empty fill has no ink.
    for (auto* E = FElementList.StoredBegin(); E != FElementList.StoredEnd(); ++E)
        RectUnion(R, E->GetBlackBox());
    return R;
}

// ---- Advance width
// --------------------------------------------------------------------------------

TGPSizeF TNuo4Symbol::DigitSize() const {
    // The digit size of the symbol's own style; it is the unit of all advance-width coefficients.
    return GetDigitSize(FNoteStyleIndex);
}

void TNuo4Symbol::SetAW(double AValue) {
    const double W = DigitSize().width();
    // A zero or negative digit width leaves the coefficient unchanged; otherwise, for example, 6
    // mm on a 2 mm digit sets the coefficient to 3.
    if (W > 0) SetAWCoef(float(AValue / W));
}

void TNuo4Symbol::SetAWCoef(float AValue) {
    FAWCoef = AValue;
    if (GetSymbolType() == sbstNote) {
        const TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr();
        // A locked spacing is left as it is; only the coefficient changes.
        if (!(O && O->RightLineSpacingCoefIsLocked())) {
            // Dashes come first: a note with both dashes and dots gets only the dash spacing set.
            if (WithRightline())
                Note_AutoSetRightLineSpacing(FAWCoef);
            else if (WithRightDot())
                Note_AutoSetRightDotSpacing(FAWCoef);
        }
    }
    // Lets the next Update try the cheaper path of patching the elements for the new advance
    // width.
    MarkAWChanged();
}

void TNuo4Symbol::ZoomAWCoef(float AFactor) {
    // For example, a factor of 1.5 turns a coefficient of 2 into 3.
    FAWCoef *= AFactor;
    if (GetSymbolType() == sbstNote) {
        // Dash spacing scales by the same factor, while dot spacing is worked out again from the
        // new coefficient.
        if (WithRightline())
            Note_ZoomRightLineSpacing(AFactor);
        else if (WithRightDot())
            Note_AutoSetRightDotSpacing(FAWCoef);
    }
    MarkAWChanged();
}

bool TNuo4Symbol::AWCoefIsLocked() const {
    const TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr();
    return O && O->AWCoefIsLocked();
}

void TNuo4Symbol::SetAWCoefIsLocked(bool bLocked) {
    if (TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr()) {
        // Locking stores the current coefficient in the record; then any locked spacing there is
        // copied into the note.
        if (bLocked)
            O->InitializeToLock(FAWCoef);
        else
            O->Unlock();
        CopyLockedRightLineSpacing();
    }
    // The symbol is marked for an update even when it has no control options.
    SetNeedUpdate();
}

// ---- Hiding, highlight, styles
// --------------------------------------------------------------------

TNuo4SymbolHideLevel TNuo4Symbol::HideLevel() const {
    if (IsBasicSymbol(GetSymbolType())) {
        const TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr();
        // A basic symbol without control options counts as not hidden.
        return O ? O->HideLevel : shlNone;
    }
    // A non-basic symbol knows only two states: hidden fully, or not at all.
    return FHideForNonBasicSymbol ? shlAll : shlNone;
}

void TNuo4Symbol::SetHideLevel(TNuo4SymbolHideLevel ALevel) {
    // Setting the current level changes nothing and marks no update.
    if (ALevel == HideLevel()) return;
    if (IsBasicSymbol(GetSymbolType())) {
        if (TrecNuo4SymbolControlOptions* O = GetControlOptionsPtr()) O->HideLevel = ALevel;
    } else {
        // Any level other than shlAll clears the flag, so a partial level on a non-basic symbol
        // reads back as shlNone.
        FHideForNonBasicSymbol = ALevel == shlAll;
    }
    SetNeedUpdate();
}

bool TNuo4Symbol::Hided() const {
    return SymbolHided(GetSymbolType(), HideLevel(), FHideForNonBasicSymbol);
}

void TNuo4Symbol::SetHighlighted(bool bValue) {
    // An unchanged value does not trigger a rebuild.
    if (FHighlighted == bValue) return;
    FHighlighted = bValue;
    SetNeedUpdate();
}

// The style index and the record's copy describe one style; each setter keeps both in step.
void TNuo4Symbol::SetMainStyle(TNuo4NoteMainStyle AStyle) {
    FNoteStyleIndex.MainStyle = AStyle;
    SetRecMainStyle(AStyle);
    SetNeedUpdate();
}

void TNuo4Symbol::SetSubStyle(TNuo4NoteSubStyle AStyle) {
    FNoteStyleIndex.SubStyle = AStyle;
    SetRecSubStyle(AStyle);
    SetNeedUpdate();
}

void TNuo4Symbol::SetNoteStyleIndex(const TrecNuo4NoteStyleIndex& AIndex) {
    FNoteStyleIndex = AIndex;
    SetRecNoteStyleIndex(AIndex);
    SetNeedUpdate();
}

void TNuo4Symbol::UpdateStyleToDefault() {
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    SetMainStyle(O.NoteMainStyle_Default);
    SetSubStyle(O.NoteSubStyle_Default);
}

// ---- Record queries
// -------------------------------------------------------------------------------

TrecNuo4SymbolControlOptions* TNuo4Symbol::GetControlOptionsPtr() {
    // Only these six record types carry control options; any other type, or a null record, gives
    // null.
    void* Rec = GetSymbolRecPtr();
    if (!Rec) return nullptr;
    switch (GetSymbolType()) {
        case sbstNote:
            return &static_cast<TrecNuo4SymbolNote*>(Rec)->ControlOptions;
        case sbstBarline:
            return &static_cast<TrecNuo4SymbolBarline*>(Rec)->ControlOptions;
        case sbstAccompMarker:
            return &static_cast<TrecNuo4SymbolAccompMarker*>(Rec)->ControlOptions;
        case sbstMeter:
            return &static_cast<TrecNuo4SymbolMeter*>(Rec)->ControlOptions;
        case sbstText:
            return &static_cast<TrecNuo4SymbolText*>(Rec)->ControlOptions;
        case sbstReturn:
            return &static_cast<TrecNuo4SymbolReturn*>(Rec)->ControlOptions;
        default:
            return nullptr;
    }
}

const TrecNuo4SymbolControlOptions* TNuo4Symbol::GetControlOptionsPtr() const {
    // Shares the lookup of the non-const version; the result is handed back read-only.
    return const_cast<TNuo4Symbol*>(this)->GetControlOptionsPtr();
}

TNuo4Duration TNuo4Symbol::GetDuration() const {
    // Any symbol that is not a note, or that has no record, has no duration.
    if (GetSymbolType() != sbstNote) return sdNone;
    const void* Rec = GetSymbolRecPtr();
    return Rec ? static_cast<const TrecNuo4SymbolNote*>(Rec)->GetDuration() : sdNone;
}

bool TNuo4Symbol::WithRightDot() const {
    return Duration_DotCount(GetDuration()) > 0;
}
bool TNuo4Symbol::WithRightline() const {
    return Duration_RightLineCount(GetDuration()) > 0;
}
bool TNuo4Symbol::WithUnderline() const {
    return Duration_UnderlineCount(GetDuration()) > 0;
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace {
// One observer for the whole process; setting another replaces the first, context included.
TNuo4SymbolDrawObserver GDrawObserver = nullptr;
void* GDrawObserverContext = nullptr;
}  // namespace

void Nuo4SetSymbolDrawObserver(TNuo4SymbolDrawObserver AObserver, void* AContext) {
    GDrawObserver = AObserver;
    GDrawObserverContext = AContext;
}

void TNuo4Symbol::Draw(TKoGraphics& G) {
    // Without a painter, nothing is drawn and the transform is left alone.
    if (!G.Painter()) return;
    const TNuo4SymbolType T = GetSymbolType();
    const TrecNuo4SymbolViewSettings& V = Nuo4SymbolViewSettings();
    if (T == sbstReturn && !V.bShowAuxInfo_ReturnSymbol) return;

    // Saved and translated so that element paths, kept in symbol-local coordinates, land at FPos;
    // Restore at the end undoes both.
    G.Save();
    G.TranslateTransform(FPos.x(), FPos.y());
    // The observer gets the transform after the translation to the symbol's position.
    if (GDrawObserver) GDrawObserver(*this, G.WorldTransform(), GDrawObserverContext);

    TGPColor Fore = FColor;
    TGPColor Back = 0;  // transparent
    // Highlight overrides every other colour; a note that is not highlighted keeps FColor and gets
    // no background.
    if (FHighlighted) {
        Fore = V.HighlightColor;
        Back = V.HighlightBkColor;
    } else if (T != sbstNote) {
        if (T == sbstReturn) Fore = Nuo4ReturnSymbolColor;
        if (T == sbstLyric && FLyricVerseStart && V.bShowAuxInfo_LyricVerseStart)
            Back = V.LyricVerseStartBkColor;
        else if (IsAttachments(T) && V.bShowAuxInfo_AttachmentsBk)
            Back = V.AttachmentsBkColor;
        else if (IsPage(T) && V.bShowAuxInfo_PageSymbolBk)
            Back = V.PageSymbolBkColor;
    }
    const uint8_t Ghost = V.GhostAlpha();

    // Alpha sits in the top byte, so the default 0 skips the fill. Bounds may compute and cache
    // the box at this point.
    if ((Back >> 24) != 0) G.FillRect(Bounds(), Back);

    if (T == sbstNote) {
        const TNuo4SymbolHideLevel Level = HideLevel();
        // Built from FColor, not Fore, so hidden parts of a highlighted note still draw in the
        // symbol's own colour, faded.
        const TGPColor GhostColor = WithAlpha(FColor, Ghost);
        // An empty fill draws nothing: only the stored elements are visited.
        for (int I = 0; I < ElementsCount(); ++I) {
            const TNuo4SymbolElement& E = FElementList.At(I);
            // Each slot asks the hide table on its own, so one note can mix faded and full parts.
            if (!TNuo4SymbolElementList::IsEmptyFill(E))
                E.Draw(G, NoteElementHided(Level, I) ? GhostColor : Fore);
        }
    } else {
        // The whole symbol fades, highlight colour included, when it is hidden.
        if (Hided()) Fore = WithAlpha(Fore, Ghost);
        for (auto* E = FElementList.StoredBegin(); E != FElementList.StoredEnd(); ++E)
            E->Draw(G, Fore);
    }

    G.Restore();
}

}  // namespace nuo4
