// The voice stage: basic symbols from the voice records, their attach groups, articulations,
// accompaniment passages and hidden symbols.

#include <algorithm>

#include "format/symbol_accomp_marker.h"
#include "format/symbol_barline.h"
#include "format/symbol_meter.h"
#include "format/symbol_return.h"
#include "format/symbol_text.h"
#include "layout/fine_timer.h"
#include "layout/simple_buffer.h"
#include "render/articulation_symbol.h"
#include "render/note_geometry.h"
#include "render/note_symbol.h"
#include "render/symbol_basic.h"
#include "render/symbol_lyric.h"

namespace nuo4 {

namespace {

// The symbol of one voice record; null for a kind the basic buffer does not hold.
TNuo4SymbolPtr CreateBasicSymbol(const TrecNuo4ABCParseInfo_VoiceSymbol& R) {
    // Only notes, bar lines, accompaniment markers, returns, meters and texts get a symbol here;
    // every other kind gives null, which makes CreateAndAddBasicSymbols stop at that record.
    switch (R.Header.aType) {
        case pitNote: {
            const auto& N = static_cast<const TrecNuo4ABCParseInfo_Note&>(R);
            auto S = std::make_unique<TNuo4SymbolNote>(N.ToSymbolRecNote());
            // Only the articulations are read from the symbol (hung on it, played); the arc
            // marks are read from the record itself while the arcs are matched, so that a
            // slurred note keeps no copy of them.
            if (N.HasMarks() && !N.Articulations().Value.empty())
                S->ABCAttachmentsInfo.Mut().Articulations = N.Articulations().Value;
            return S;
        }
        case pitBarline: {
            const auto& B = static_cast<const TrecNuo4ABCParseInfo_Barline&>(R);
            auto S = std::make_unique<TNuo4SymbolBarline>(B.ToSymbolRec());
            const TrecNuo4SymbolBarline& Rec = S->Rec();
            // The volta request is copied into the attachments info when either its flag is set or
            // its text is non-empty, so a bar line with text but no flag still carries it to later
            // steps.
            if (Rec.FangZi.bWithFangZi || !Rec.FangZi.FangZiText.empty()) {
                auto& F = S->ABCAttachmentsInfo.Mut().FangZiInfo;
                F.bWithFangZi = Rec.FangZi.bWithFangZi;
                F.FangeZiText = Rec.FangZi.FangZiText;
            }
            return S;
        }
        case pitAccompMarker:
            return std::make_unique<TNuo4SymbolAccompMarker>(
                static_cast<const TrecNuo4ABCParseInfo_AccompMarker&>(R).ToSymbolRec());
        case pitReturn:
            return std::make_unique<TNuo4SymbolReturn>(
                static_cast<const TrecNuo4ABCParseInfo_Return&>(R).ToSymbolRec());
        case pitMeter:
            return std::make_unique<TNuo4SymbolMeter>(
                static_cast<const TrecNuo4ABCParseInfo_Meter&>(R).ToSymbolRec());
        case pitText:
            return std::make_unique<TNuo4SymbolText>(
                static_cast<const TrecNuo4ABCParseInfo_Text&>(R).ToSymbolRec());
        default:
            return nullptr;
    }
}

// The union is taken on a TGPRectF copy and then stored back into the TGPRectF32 destination.
void GrowBox(TGPRectF32& ADst, const TGPRectF& ASrc) {
    TGPRectF R = ADst;
    RectUnion(R, ASrc);
    ADst = R;
}

}  // namespace

// Accompaniment ranges and sub-styles are applied only when ProcessVoiceSymbols created at least
// one basic symbol.
void TNuo4SimpleBuffer::ProcesSectionVoice() {
    TKoFineTimer& T = Nuo4FineTimer();
    T.Mark(0, "Enter-SimBuf.ProcesSectionVoice");
    T.Mark(0, "Enter-SimBuf.CreateAndAddBasicSymbols");
    if (ProcessVoiceSymbols()) GetAccompMarkerRangeArray();
    T.Mark(0, "Exit-SimBuf.ProcesSectionVoice");
}

// The order matters: symbols must exist before the arc marks are matched, and the arc and duration
// results are per-symbol arrays read by basic index below. A false result (empty buffer) tells the
// caller to skip everything that follows.
bool TNuo4SimpleBuffer::ProcessVoiceSymbols() {
    TrecNuo4VoiceFacts Facts;
    CreateAndAddBasicSymbols(Facts);
    if (Basic_GetCount() == 0) return false;
    GetArcInfoArray(Facts.ArcMarks);
    const std::vector<TrecNuo4CalcInfo_Arc> Arcs = GetCalcInfo_Arc();
    const std::vector<TrecNuo4CalcInfo_DV> DV = GetMeasureInfoArray(Facts);
    // A long score's symbols lie far beyond the caches: each is reached once to take what the
    // steps above found for it and to have its articulations hung on it.
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchAhead(I);
        TrecNuo4BasicCalcInfo& C = BasicBuffer[size_t(I)]->MutBasicInfo();
        C.Arc = Arcs[size_t(I)];
        C.DV = DV[size_t(I)];
        CreateArticulations(I);
    }
    return true;
}

// Creation stops at the first null record or the first record of a kind without a basic symbol, so
// records after it are never turned into symbols.
void TNuo4SimpleBuffer::CreateAndAddBasicSymbols(TrecNuo4VoiceFacts& AFacts) {
    const auto& Items = FABCBuffer->Section_Voice.Buffer;
    for (int32_t I = 0; I < int32_t(Items.size()); ++I) {
        if (!Items[I]) break;
        TNuo4SymbolPtr S = CreateBasicSymbol(*Items[I]);
        if (!S) break;  // creation stops at the first record of any other kind
        // Both flags are set before the style is reset to default and the symbol updated, so the
        // default it takes can depend on the temporary voice.
        S->bWithinAttachBranch = IsAttachBranch();
        S->bWithinAttachBranchAndForceSubStyle = FBranch && FBranch->bForceUseSubStyle;
        S->UpdateColorAndStyleToDefault();
        S->Update(true);
        TNuo4Symbol* P = S.get();
        // Bounds_Self is computed once the symbol is in the buffer, and Bounds_Total starts equal
        // to it; attachments added later widen these boxes.
        const int32_t B = Basic_AddItem(std::move(S));
        Basic_UpdateBoundsSelf(B);
        P->MutBasicInfo().Bounds_Total = P->CalcInfo.Bounds_Self;
        P->CalcInfo.SymbolABCTextInfo.InitializeToVoice(I);
        // What the steps after read of the symbol, taken while it is at hand.
        if (Items[I]->Header.aType == pitNote) {
            const auto& N = static_cast<const TrecNuo4ABCParseInfo_Note&>(*Items[I]);
            // Starts count the arc starts listed on the note, while the endings field is already a
            // count; a note with neither records nothing, so ArcMarks holds only notes that touch
            // an arc.
            const int32_t Starts = int32_t(N.ArcStartings().Value.size());
            const int32_t Ends = N.ArcEndings().Value;
            if (Starts > 0 || Ends > 0) AFacts.ArcMarks.push_back({B, Starts, Ends});
        }
        const TNuo4SymbolType Type = Basic_GetSymbolType(B);
        // One DVSymbols entry and one MeasureSymbols entry are pushed per created symbol, in
        // buffer order, so the measure step sees every symbol; only meters carry their meter
        // value.
        AFacts.DVSymbols.push_back({Type == sbstNote, P->GetDuration()});
        TrecNuo4MeasureSymbol M;
        M.Type = Type;
        if (Type == sbstMeter) M.Meter = static_cast<const TNuo4SymbolMeter*>(P)->Rec().Meter;
        AFacts.MeasureSymbols.push_back(M);
    }
}

// A null symbol yields -1; an invalid AOther is replaced by the owner inside Attach_AddItem.
int32_t TNuo4SimpleBuffer::Attach_AddPlacedSymbol(std::unique_ptr<TNuo4Symbol> ASymbol,
                                                  int32_t AOwner, int32_t AOther,
                                                  TGPPointF AOffset) {
    if (!ASymbol) return -1;
    ASymbol->UpdateColorToDefault();
    ASymbol->Update(true);
    TrecNuo4AttachBufferItem Item;
    Item.Symbol = std::move(ASymbol);
    Item.SourceIndex = AOwner;
    Item.SourceIndex2 = AOther;
    Item.AttachOffset = AOffset;
    return Attach_AddItem(std::move(Item));
}

// A missing symbol or an invalid owner index yields -1 before anything is stored. Otherwise the
// symbol, its occupancy, type and owner are pushed into four arrays that share one attach index,
// so they must always grow together.
int32_t TNuo4SimpleBuffer::Attach_AddItem(TrecNuo4AttachBufferItem AItem) {
    if (!AItem.Symbol || !Basic_CheckIndex(AItem.SourceIndex)) return -1;
    TNuo4Symbol* Owner = Basic_GetSymbol(AItem.SourceIndex);
    TNuo4Symbol* S = AItem.Symbol.get();
    const TNuo4SymbolType T = S->GetSymbolType();
    AttachBuffer.push_back(std::move(AItem.Symbol));
    // Occupancy is kept only for attachment types; every other kind stores 0 and never grows the
    // owner's layout box.
    FAttachOcupy.push_back(IsAttachments(T) ? AItem.Ocupy : 0);
    FAttachTypes.push_back(T);
    FAttachOwners.push_back(AItem.SourceIndex);
    const int32_t I = Attach_GetLast();
    S->CalcInfo.SymbolBufferIndex.InitializeToAttach(I);
    TrecNuo4CalcInfo_WhenAsAttachSymbol& A = S->MutAttachInfo();
    A.SourceIndex = AItem.SourceIndex;
    A.SourceIndex2 = Basic_CheckIndex(AItem.SourceIndex2) ? AItem.SourceIndex2 : AItem.SourceIndex;
    A.AttachPos = AItem.AttachOffset;

    // The black box is moved by the attach offset so that it is in the owner's coordinates, like
    // the group bounds it joins.
    const TGPRectF Black = S->BlackBox().translated(AItem.AttachOffset);
    TrecNuo4CalcInfo_AttachmentsInfo& G = Owner->MutBasicInfo().AttachmentsInfo;
    TNuo4CalcInfo_AttachmentsGroup* Group = nullptr;
    bool bGrowsLayout = true;
    TGPRectF LayoutBox = Black;
    // A type that matches none of these branches is still stored and indexed but joins no group of
    // the owner.
    if (T == sbstArc)
        Group = &G.Arcs;
    else if (T == sbstLyric || T == sbstAttachLyric) {
        Group = &G.Lyrics;
        // A lyric that does not occupy space leaves the owner's layout box as it is.
        if (auto* L = dynamic_cast<TNuo4SymbolLyric*>(S)) {
            bGrowsLayout = L->IsOcupy();
            LayoutBox = L->SpacingBox().translated(AItem.AttachOffset);
        } else
            bGrowsLayout = !RectIsEmpty(S->Bounds());
    } else if (T == sbstArticulation)
        Group = &G.Articulations;
    else if (T == sbstFangZi)
        Group = &G.FangZis;
    else if (IsAttachments(T)) {
        Group = &G.Attachments;
        // Attachments take room only on the sides their occupancy names (below).
        bGrowsLayout = false;
    }
    // The black box of the group always grows; the layout box grows only when the branch above
    // allowed it.
    if (Group) {
        TrecNuo4CalcInfo_AttachmentsInfoItem& Item = Group->Mut();
        Item.AttachIndexArray.push_back(I);
        GrowBox(Item.Bounds.Black, Black);
        if (bGrowsLayout) GrowBox(Item.Bounds.Layout, LayoutBox);
    }
    // The owner's own layout box grows only on the sides named by the occupancy, and its total
    // bounds are then recomputed; Basic_UpdateBoundsSelf repeats the same growth from
    // FAttachOcupy, so the result survives a later rebuild.
    if (IsAttachments(T) && AItem.Ocupy != 0) {
        TGPRectF Layout = Owner->CalcInfo.Bounds_Self.Layout;
        Nuo4GrowByOcupy(Layout, Black, AItem.Ocupy);
        Owner->CalcInfo.Bounds_Self.Layout = Layout;
        Owner->Update_Bounds_Total(true);
    }
    return I;
}

// Each occupancy bit widens one side of the layout box only. For example, with the up bit set, a
// layout top of -10 and a box top of -25, the top becomes -25, while the other three sides stay as
// they were. An empty box changes nothing.
void Nuo4GrowByOcupy(TGPRectF& ALayout, const TGPRectF& ABox, TNuo4AttachmentsOcupyTypes AOcupy) {
    if (RectIsEmpty(ABox)) return;
    if (RectIsEmpty(ALayout)) {
        // An empty box grows from the owner's reference point.
        ALayout = TGPRectF(0, 0, 0, 0);
    }
    if (AOcupy & (1 << atotUp)) ALayout.setTop(std::min(ALayout.top(), ABox.top()));
    if (AOcupy & (1 << atotDown)) ALayout.setBottom(std::max(ALayout.bottom(), ABox.bottom()));
    if (AOcupy & (1 << atotLeft)) ALayout.setLeft(std::min(ALayout.left(), ABox.left()));
    if (AOcupy & (1 << atotRight)) ALayout.setRight(std::max(ALayout.right(), ABox.right()));
}

// Rebuilds Bounds_Self from the symbol's own black box and bounds, then re-grows the layout by
// every attachment whose stored occupancy is non-zero, placed at its attach position. Bounds_Total
// is not touched here.
void TNuo4SimpleBuffer::Basic_UpdateBoundsSelf(int32_t AIndex) {
    TNuo4Symbol* S = Basic_GetSymbol(AIndex);
    if (!S) return;
    TrecNuo4CalcInfo_BoundsInfo B{S->BlackBox(), S->Bounds()};
    for (int32_t A : S->BasicInfo().AttachmentsInfo.Attachments.Get().AttachIndexArray) {
        TNuo4Symbol* P = Attach_GetSymbol(A);
        if (P && FAttachOcupy[A] != 0)
            Nuo4GrowByOcupy(B.Layout, P->BlackBox().translated(P->AttachInfo().AttachPos),
                            FAttachOcupy[A]);
    }
    S->CalcInfo.Bounds_Self = B;
}

void TNuo4SimpleBuffer::CreateArticulations(int32_t B) {
    TNuo4SymbolNote* N = Basic_GetSymbolNote(B);
    if (!N) return;
    // The note's articulation group is cleared first, so its index list holds only the marks added
    // below.
    N->MutBasicInfo().AttachmentsInfo.Articulations.Reset();
    const TNuo4ArticulationInfoItems& Items = N->ABCAttachmentsInfo.Get().Articulations;
    if (Items.empty()) return;
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    // The gaps are coefficients of the document's normal digit, whatever the note's style.
    const double Dh = O.GetNormalStyleDigitSize().Height;
    // From the digits: the marks stand over them, not over the sharp or flat beside them.
    // A temporary voice stacks them from the top of the note's own box.
    const QRectF Digits = IsAttachBranch() ? QRectF() : GetBounds_MainAndChord_Basic(N->SymbolRec);
    // Marks stack from Y: each one is placed at Y, then Y moves by minus its height plus the gap
    // again. With a gap term of -3 and marks 8 high, the first sits at -3 and the second at -14.
    double Y =
        (RectIsEmpty(Digits) ? N->Bounds().top() : Digits.top()) + O.ArticulationPosCoefY * Dh;
    for (const TrecNuo4ArticulationInfoItem& It : Items) {
        auto A = TNuo4SymbolArticulation::CreateFromDocument(It.Articulation);
        A->SetNoteStyleIndex(N->NoteStyleIndex());
        A->Update(true);
        const double H = A->BlackBox().height();
        TrecNuo4AttachBufferItem Item;
        Item.Symbol = std::move(A);
        Item.SourceIndex = Item.SourceIndex2 = B;
        Item.AttachOffset = TGPPointF(0, Y);
        Attach_AddItem(std::move(Item));
        Y = Y - H + O.ArticulationPosCoefY * Dh;
    }
}

// Each end closes the most recent open start: starts at 1 and 4 and an end at 7 give one range, 4
// to 7. An end with no open start, or a start never closed, makes no range.
void TNuo4SimpleBuffer::GetAccompMarkerRangeArray() {
    AccompMarkerRangeArray.clear();
    int32_t Open = -1;
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        if (Basic_IsAccompMarker_Start(I))
            Open = I;  // a second start replaces the open one
        else if (Basic_IsAccompMarker_End(I) && Open >= 0) {
            AccompMarkerRangeArray.push_back(TKoRange::FromStartEnd(Open, I));
            Open = -1;
        }
    }
    // A temporary voice that forces its sub-style gives it to every symbol.
    if (FBranch && FBranch->bForceUseSubStyle) {
        for (int32_t I = 0; I < Basic_GetCount(); ++I) {
            TNuo4Symbol* S = Basic_GetSymbol(I);
            S->SetSubStyle(FBranch->SubStyleToForceUse);
            S->Update(true);
            Basic_UpdateBoundsSelf(I);
        }
        return;
    }
    const TNuo4NoteSubStyle Sub = Nuo4DocOptions().Param_Accomp.NoteSubStyle;
    for (const TKoRange& R : AccompMarkerRangeArray)
        for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I) {
            TNuo4Symbol* S = Basic_GetSymbol(I);
            // Markers at both ends of a range take the sub-style too; each symbol is updated and
            // its bounds rebuilt, since the style can change its size.
            S->SetSubStyle(Sub);
            S->Update(true);
            Basic_UpdateBoundsSelf(I);
        }
}

// A hidden basic symbol hides its articulations and arcs completely; its lyrics, volta pieces and
// other attachments keep their own hide level.
void TNuo4SimpleBuffer::Process_HiddenSymbols() {
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchOwnAhead(I);
        const TNuo4Symbol* S = BasicBuffer[I].get();
        if (!S->Hided()) continue;
        const TrecNuo4CalcInfo_AttachmentsInfo& G = S->BasicInfo().AttachmentsInfo;
        for (int32_t A : G.Articulations.Get().AttachIndexArray)
            if (TNuo4Symbol* P = Attach_GetSymbol(A)) P->SetHideLevel(shlAll);
        for (int32_t A : G.Arcs.Get().AttachIndexArray)
            if (TNuo4Symbol* P = Attach_GetSymbol(A)) P->SetHideLevel(shlAll);
    }
}

}  // namespace nuo4
