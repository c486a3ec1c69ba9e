// The fonts, options, title, lyrics, attachments and page stages of the build, and the
// resolution of horizontal locations.

#include <algorithm>

#include "format/engrave_options.h"
#include "layout/buffer_lyrics.h"
#include "layout/layout_hooks.h"
#include "layout/simple_buffer.h"
#include "render/measure_surface.h"
#include "render/note_glyphs.h"
#include "render/note_style.h"
#include "render/symbol_attach.h"
#include "render/symbol_page.h"

namespace nuo4 {

// Runs the build stages that turn the score sections into symbols: fonts, options, title block,
// lyric verse counts, attachments and page items, then maps a horizontal location to a basic
// index. All stages share the global document options. The options stage resets and refills them,
// and the title and attachment stages then read paper, spacing and digit sizes from them.
// Attachments find their owner through GetBasicIndexFromHorzLocation and are built by the
// Attachments hook when one is set, otherwise by CreateAttachmentsSymbol. Every location lookup
// returns -1 when it cannot be resolved, and callers skip the item.
TNuo4AttachmentsOcupyTypes Nuo4AttachmentsItemOcupy(const TrecNuo4SectionItem_Attachments& AItem) {
    if (const auto* R = AItem.IsText()) return R->Ocupy;
    if (const auto* R = AItem.IsFangZi()) return R->Ocupy();
    if (const auto* R = AItem.IsArc()) return R->Ocupy();
    if (const auto* R = AItem.IsAttachDynamic()) return R->Ocupy();
    if (const auto* R = AItem.IsOften()) return R->Ocupy;
    if (const auto* R = AItem.IsExtend()) return R->Ocupy;
    if (const auto* R = AItem.IsBranch()) return R->Ocupy;
    if (const auto* R = AItem.IsBrace()) return R->Ocupy;
    return 0;
}

// One function-local static set of builders serves every buffer; it is created on the first call,
// and ProcessSection_Attachments reads its Attachments hook.
TNuo4LayoutSymbolBuilders& Nuo4LayoutSymbolBuilders() {
    static TNuo4LayoutSymbolBuilders Builders;
    return Builders;
}

void TNuo4SimpleBuffer::ProcessSection_Fonts() {
    FABCBuffer->UpdateFonts();
}

void TNuo4SimpleBuffer::ProcessSection_Options() {
    // The options own the pointer to the current surface but not the surface: a reset must
    // not drop it, or texts built after this stage would measure and draw nothing.
    void* const Dest = Nuo4DocOptions().DestGraphics;
    Nuo4DocOptions().SetToDefault();
    Nuo4DocOptions().DestGraphics = Dest;
    FABCBuffer->UpdateOptions();
    // The engraving item beside the option groups (a line the groups do not read); the last
    // one read counts.
    Nuo4EngraveOptions().SetToDefault();
    const TKoRange Lines = FABCBuffer->Section_Options.ABCTextRange_Line;
    // An invalid section range reads no line. Only continuation lines of the options section are
    // parsed as engraving items.
    for (int32_t I = Lines.StartIndex; Lines.IsValid() && I <= Lines.EndIndex(); ++I)
        if (FABCBuffer->LineTypeArray[size_t(I)] == altSectionOptions_Continue)
            ReadEngraveItem(FABCBuffer->ABCText(), FABCBuffer->FirstPiece(I), Nuo4EngraveOptions());
    // The handler runs after the options are read and before RebuildAll, so whatever it changes in
    // the document options is what gets rebuilt.
    if (FEventHandler_RequestHMIDocOptions) FEventHandler_RequestHMIDocOptions(this);
    RebuildAll(Nuo4DocOptions());
}

void TNuo4SimpleBuffer::ProcessSection_Title() {
    // Cleared first, so an empty title block leaves empty bounds and bWithTitleBlock becomes
    // false.
    TitleBlockPathes.clear();
    TitleBlockBounds = TGPRectF();
    TitleItemsBoundsArray.clear();
    {
        TNuo4MeasureSurfaceScope Surface;
        const TNuo4RectF R = Nuo4DocOptions().Param_Paper.GetLayoutRect();
        TrecNuo4TitleBlockPathes T = Nuo4TitleBlock_GetPathes(TGPRectF(R.X, R.Y, R.Width, R.Height),
                                                              FABCBuffer->Section_Title.Buffer,
                                                              TrecNuo4NoteStyleIndex(), false);
        TitleBlockPathes = std::move(T.ItemPathes);
        // The title's outlines are the same in every build of a score: one kept copy serves
        // the build being edited and the next.
        for (std::vector<QPainterPath>& Item : TitleBlockPathes)
            for (QPainterPath& P : Item) P = SharedGlyphPath(P);
        TitleItemsBoundsArray = std::move(T.ItemBounds);
        TitleBlockBounds = T.Bounds;
    }
    bWithTitleBlock = !RectIsEmpty(TitleBlockBounds);
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const float MarginTop = O.Param_Paper.MarginTop;
    double T = 0;
    // A non-zero layout height overrides the measured block. Example: MarginTop 20, no override,
    // block bottom 80 gives T = 60; with a gap coefficient of 1.5 and a digit height of 10,
    // FirstLineTop_Min = 20 + 60 + 15 = 95.
    if (O.TitleBlock_HeightForLayout != 0)
        T = O.TitleBlock_HeightForLayout;
    else if (bWithTitleBlock)
        T = TitleBlockBounds.bottom() - MarginTop;
    // The title gap stays even without a title block.
    FirstLineTop_Min =
        float(MarginTop + T +
              O.Param_VertSpacing.GapCoef_TitleBlock_Score * O.GetNormalStyleDigitSize().Height);
}

void TNuo4SimpleBuffer::ProcessSection_Lyrics() {
    Lyric_CreateAll(*this);
    auto& Section = FABCBuffer->Section_Lyrics;
    int32_t Total = 0;
    Section.CalcInfo.CompoundVerseArray.clear();
    for (int32_t V = 0; V < int32_t(Section.VerseBuffer.size()); ++V) {
        const auto& Verse = Section.VerseBuffer[V];
        if (!Verse.IsValid()) continue;
        const auto& VI = Verse.VersePrefix.Value.VertInfo;
        // A verse reaches up to its number plus its count, and a count below 1 counts as 1. Verse
        // number 2 with count 0 gives 3; with count 2 it gives 4. The largest value over all valid
        // verses is the total.
        Total = std::max(Total, VI.VerseNumber + std::max(VI.VerseCount, 1));
        if (Verse.IsCompound()) Section.CalcInfo.CompoundVerseArray.push_back(V);
    }
    Section.CalcInfo.TotalVerseCount = Total;
}

void TNuo4SimpleBuffer::ProcessSection_Attachments() {
    // With no basic symbols, no attachment could find an owner.
    if (Basic_GetCount() == 0) return;
    TNuo4MeasureSurfaceScope Surface;
    const auto& Hook = Nuo4LayoutSymbolBuilders().Attachments;
    const auto Build = [&](const TrecNuo4SectionItem_Attachments& AItem) {
        return Hook ? Hook(AItem) : CreateAttachmentsSymbol(AItem);
    };
    const auto& Items = FABCBuffer->Section_Attachments.Buffer;
    const TNuo4SizeF Digit = Nuo4DocOptions().GetNormalStyleDigitSize();
    for (int32_t I = 0; I < int32_t(Items.size()); ++I) {
        const TrecNuo4SectionItem_Attachments& Item = Items[I].Value;
        // Relative locations count from index 0. An attachment whose location resolves to nothing
        // is dropped.
        const int32_t Owner = GetBasicIndexFromHorzLocation(Item.Header.HorzLocation, 0);
        if (Owner < 0) continue;
        TNuo4SymbolPtr S = Build(Item);
        // A builder may return no symbol; that item is skipped.
        if (!S) continue;
        S->Update(true);
        S->CalcInfo.SymbolABCTextInfo.InitializeToAttachments(I);
        TrecNuo4AttachBufferItem A;
        A.Symbol = std::move(S);
        A.SourceIndex = A.SourceIndex2 = Owner;
        // The offset is stored in digit units. A coefficient of (0.5, -1) with a digit of 8 by 12
        // gives (4, -12).
        A.AttachOffset = TGPPointF(Item.Header.OffsetCoef.X * Digit.Width,
                                   Item.Header.OffsetCoef.Y * Digit.Height);
        A.Ocupy = Nuo4AttachmentsItemOcupy(Item);
        Attach_AddItem(std::move(A));
    }
}

void TNuo4SimpleBuffer::ProcessSection_Page() {
    TNuo4MeasureSurfaceScope Surface;
    const auto& Items = FABCBuffer->Section_Page.Buffer;
    for (int32_t I = 0; I < int32_t(Items.size()); ++I) {
        const TrecNuo4SectionItem_Page& Item = Items[I].Value;
        // Only memos and title blocks become page symbols; other page items are skipped.
        if (!Item.IsMemo() && !Item.IsTitleBlock()) continue;
        TNuo4SymbolPtr S;
        if (Item.IsMemo())
            S = std::make_unique<TNuo4SymbolMemo>(Item.Memo);
        else
            S = std::make_unique<TNuo4SymbolTitleBlock>(Item.TitleBlock);
        S->Update(true);
        // At the item's position on its page; the drawing pass adds the page's origin.
        S->SetPos(TGPPointF(Item.Header.Location.PagePos.X, Item.Header.Location.PagePos.Y));
        S->CalcInfo.SymbolABCTextInfo.InitializeToPage(I);
        PageBuffer_AddItem(std::move(S));
    }
}

// ---- Horizontal locations -----------------------------------------------------------------

int32_t TNuo4SimpleBuffer::Basic_FindNote(int32_t AFrom, int32_t ANth) const {
    // ANth is one-based, so 1 returns the first note at or after AFrom. A negative start, such as
    // MeasureStart's -1 for a missing measure, returns -1.
    if (AFrom < 0 || ANth < 1) return -1;
    for (int32_t I = AFrom; I < Basic_GetCount(); ++I)
        if (Basic_IsNote(I) && --ANth == 0) return I;
    return -1;
}

int32_t TNuo4SimpleBuffer::GetBasicIndexFromHorzLocation(const TrecNuo4HorzLocation& ALocation,
                                                         int32_t ARefIndex) const {
    auto MeasureStart = [&](int32_t M) {
        return CheckMeasureIndex(M) ? MeasureInfoArray[M].BasicIndexRange.StartIndex : -1;
    };
    switch (ALocation.aType) {
        case hltAbsLocate_Barline: {
            const int32_t M = ALocation.AbsLocate_Barline_MeasurePos;
            if (!CheckMeasureIndex(M)) return -1;
            const TKoRange R = MeasureInfoArray[M].BasicIndexRange;
            // A left position counts only when the measure's first symbol is a barline; a right
            // position returns the measure's last index without that check.
            if (ALocation.AbsLocate_Barline_bLeft)
                return Basic_IsBarline(R.StartIndex) ? R.StartIndex : -1;
            return R.EndIndex();
        }
        case hltAbsLocate_BarlineAndNote:
            // NotePos is zero-based, so 0 asks for the first note of the measure.
            return Basic_FindNote(MeasureStart(ALocation.AbsLocate_BarlineAndNote_BarlinePos),
                                  ALocation.AbsLocate_BarlineAndNote_NotePos + 1);
        case hltAbsLocate_BasicIndex:
            return Basic_CheckIndex(ALocation.AbsLocate_BasicIndex_BasicIndex)
                       ? ALocation.AbsLocate_BasicIndex_BasicIndex
                       : -1;
        case hltRelLocate_BarlineAndNote: {
            if (!Basic_CheckIndex(ARefIndex)) return -1;
            const int32_t K = ALocation.RelLocate_BarlineAndNote_BarlinesCount;
            const int32_t N = ALocation.RelLocate_BarlineAndNote_NotesCount;
            // With no barlines to cross, counting starts after the reference when it is a note and
            // at the reference otherwise. So NotesCount 0 gives the next note after a note, or the
            // first note at or after a non-note.
            if (K == 0)
                return Basic_FindNote(Basic_IsNote(ARefIndex) ? ARefIndex + 1 : ARefIndex, N + 1);
            const int32_t M = GetMeasureIndex_FromBasicIndex(ARefIndex);
            if (M < 0) return -1;
            // The target measure is K measures from the reference's measure, and a negative K
            // counts back. A measure outside the score gives -1.
            return Basic_FindNote(MeasureStart(M + K), N + 1);
        }
        default:
            return -1;
    }
}

}  // namespace nuo4
