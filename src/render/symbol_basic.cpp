/*
 * Builds the drawing items and the bounds of the basic symbols: bar lines, accompaniment markers,
 * meters, paragraph marks, standard texts and volta brackets. Each CalcBounds runs the symbol's
 * path builder in measuring mode, and each CreateElements runs it in building mode and adds the
 * resulting items. Bar lines and paragraph marks keep one built outline per kind, style and
 * drawing surface in a cache of 1024 entries, so bounds and elements come from a single build.
 * Paths of the other shapes are replaced by shared copies. A volta bracket keeps the bounds of its
 * last build until its record is replaced.
 */
#include "render/symbol_basic.h"

#include <memory>

#include "format/doc_options.h"
#include "render/music_font.h"
#include "render/note_glyphs.h"
#include "render/note_style.h"
#include "render/outline_cache.h"

namespace nuo4 {

namespace {

// Bar lines, meters, texts and marks of one kind look the same wherever they stand (their
// paths are symbol-local), so a long score shares one copy of each shape.
TNuo4SymbolPathes SharedPathes(TNuo4SymbolPathes AItems) {
    // The items are taken by value, and each path is swapped for its shared copy before they are
    // returned.
    for (TrecNuo4SymbolPathItem& I : AItems) I.APath = SharedGlyphPath(I.APath);
    return AItems;
}

// The script face of the document's main digit draws bar lines with pen strokes.
bool DocIsScript() {
    return Nuo4DocOptions().Param_MainDigit.Face == dfFace3;
}

// What the outline of a bar line or a paragraph mark is made from: the kind, the bar line's
// style, the note style and the surface's unit (the options and fonts are in the cache's
// stamp).
struct TBasicOutlineKey {
    TNuo4SymbolType Kind = sbstNone;
    TNuo4BarlineStyle Barline = blsNormal;
    TrecNuo4NoteStyleIndex Style;
    uint8_t Surface = 0;
    bool operator==(const TBasicOutlineKey&) const = default;
};

struct TBasicOutlineKeyHash {
    size_t operator()(const TBasicOutlineKey& K) const {
        // Each field is shifted into its own byte position. Keys that hash alike are still told
        // apart by operator==.
        return size_t(K.Kind) | size_t(K.Barline) << 8 | size_t(K.Style.MainStyle) << 16 |
               size_t(K.Style.SubStyle) << 24 | size_t(K.Surface) << 32;
    }
};

struct TBasicOutline {
    TNuo4SymbolPathes Items;
    TGPRectF Bounds;  // as the builder measures them without building
};

template <class TMake>
std::shared_ptr<const TBasicOutline> KeptBasicOutline(const TBasicOutlineKey& AKey, TMake&& AMake) {
    // A function-local static gives one cache for every caller. AMake fills a new outline only
    // inside the factory handed to Get. The outline is shared as const, so every holder sees the
    // same items and bounds.
    static TNuo4OutlineCache<TBasicOutlineKey, std::shared_ptr<const TBasicOutline>,
                             TBasicOutlineKeyHash>
        Cache(1024);
    return Cache.Get(AKey, [&] {
        auto O = std::make_shared<TBasicOutline>();
        AMake(*O);
        return std::shared_ptr<const TBasicOutline>(std::move(O));
    });
}

std::shared_ptr<const TBasicOutline> KeptBarlineOutline(const TrecNuo4SymbolBarline& ARec) {
    const TBasicOutlineKey Key{sbstBarline, ARec.BarlineStyle, ARec.NoteStyleIndex,
                               Nuo4OutlineSurfaceKey(GetDestGraphics())};
    return KeptBasicOutline(Key, [&](TBasicOutline& O) {
        TGPRectF B;
        // The items are drawn with the script flag, and B is discarded. The bounds are then
        // measured separately in calc mode with the script flag off, so they follow the plain bar
        // line.
        O.Items = SharedPathes(CreatePath_Barline(ARec, B, false, DocIsScript()));
        CreatePath_Barline(ARec, O.Bounds, true, false);
    });
}

std::shared_ptr<const TBasicOutline> KeptReturnOutline(const TrecNuo4NoteStyleIndex& AStyle) {
    const TBasicOutlineKey Key{sbstReturn, blsNormal, AStyle,
                               Nuo4OutlineSurfaceKey(GetDestGraphics())};
    return KeptBasicOutline(Key, [&](TBasicOutline& O) {
        TGPRectF B;
        // Items from a full build; the bounds come from a separate calc-only pass.
        O.Items = SharedPathes(CreatePath_Return(AStyle, B, false));
        CreatePath_Return(AStyle, O.Bounds, true);
    });
}

}  // namespace

// ---- Bar line -------------------------------------------------------------------------------

void TNuo4SymbolBarline::CalcBounds(TGPRectF& ARect) {
    // Bounds and elements come from one cached outline, so a bar line of a given key is built once
    // for both.
    ARect = KeptBarlineOutline(FRec)->Bounds;
}

void TNuo4SymbolBarline::CreateElements() {
    AddElementsFromSymbolPathes(KeptBarlineOutline(FRec)->Items);
}

// ---- Accompaniment marker -------------------------------------------------------------------

void TNuo4SymbolAccompMarker::CalcBounds(TGPRectF& ARect) {
    // Calc mode: only the bounds are filled, and no path items are kept.
    CreatePath_AccompMarker(FRec, ARect, true);
}

void TNuo4SymbolAccompMarker::CreateElements() {
    TGPRectF B;
    AddElementsFromSymbolPathes(SharedPathes(CreatePath_AccompMarker(FRec, B, false)));
}

// ---- Meter ----------------------------------------------------------------------------------

void TNuo4SymbolMeter::CalcBounds(TGPRectF& ARect) {
    double Cy = 0;
    // The builder also reports Cy, which is not needed here.
    CreatePath_Meter(FRec, ARect, Cy, true);
}

void TNuo4SymbolMeter::CreateElements() {
    TGPRectF B;
    double Cy = 0;
    AddElementsFromSymbolPathes(SharedPathes(CreatePath_Meter(FRec, B, Cy, false)));
}

// ---- Paragraph mark -------------------------------------------------------------------------

void TNuo4SymbolReturn::CalcBounds(TGPRectF& ARect) {
    ARect = KeptReturnOutline(FRec.NoteStyleIndex)->Bounds;
}

void TNuo4SymbolReturn::CreateElements() {
    AddElementsFromSymbolPathes(KeptReturnOutline(FRec.NoteStyleIndex)->Items);
}

// ---- Standard text --------------------------------------------------------------------------

TNuo4SymbolPathes TNuo4SymbolText::CreatePath(TGPRectF& ABounds, bool bOnlyCalc) const {
    // A record whose style index is invalid is drawn with a default-constructed index.
    const TrecNuo4NoteStyleIndex SI =
        FRec.NoteStyleIndex.IsValid() ? FRec.NoteStyleIndex : TrecNuo4NoteStyleIndex();
    const double H = GetPureNoteStylePtr(SI)->GetDigitHeight();
    // The text starts half a digit height above the origin, y down. For example, a digit height of
    // 4 puts the start at y = -2.
    return CreatePath_Text_FromElementArray(FRec.GetElementArray(), FRec.FontUsage, SI,
                                            TGPPointF(0, -H / 2), ABounds, bOnlyCalc);
}

void TNuo4SymbolText::CalcBounds(TGPRectF& ARect) {
    CreatePath(ARect, true);
}

void TNuo4SymbolText::CreateElements() {
    TGPRectF B;
    AddElementsFromSymbolPathes(SharedPathes(CreatePath(B, false)));
}

// ---- Volta bracket --------------------------------------------------------------------------

TNuo4SymbolFangZi::TNuo4SymbolFangZi(const TrecNuo4SymbolFangZi& ARec) {
    // The record is stored first; its style is applied to the symbol only when its index is valid.
    Create(&ARec);
    if (FRec.NoteStyleIndex.IsValid()) SetNoteStyleIndex(FRec.NoteStyleIndex);
}

void TNuo4SymbolFangZi::SetSymbolRec(const void* ASource) {
    FRec = *static_cast<const TrecNuo4SymbolFangZi*>(ASource);
    // Emptying the kept bounds makes the next CalcBounds measure the new record again instead of
    // returning stale bounds.
    FFangZiBounds = TGPRectF();
    SetNeedUpdate();
}

namespace {

std::unique_ptr<TNuo4SymbolFangZi> MakeFangZi(TNuo4LineSymbolContinueStyle AStyle, double ALength,
                                              TText AText, double AHeight) {
    TrecNuo4SymbolFangZi R;
    R.ContinueStyle = AStyle;
    R.FangZiLength = float(ALength);
    R.FangZiHeight = float(AHeight);
    // The text is cut to the record's character capacity before it is stored.
    R.Text_ABC = ABC_CutToCapacity(std::u16string(AText), Nuo4CharArray1Capacity);
    return std::make_unique<TNuo4SymbolFangZi>(R);
}

}  // namespace

std::unique_ptr<TNuo4SymbolFangZi> TNuo4SymbolFangZi::Create_Full(double ALength, TText AText,
                                                                  double AHeight) {
    return MakeFangZi(lscsFull, ALength, AText, AHeight);
}

std::unique_ptr<TNuo4SymbolFangZi> TNuo4SymbolFangZi::Create_Left(double ALength, TText AText,
                                                                  double AHeight) {
    return MakeFangZi(lscsLeft, ALength, AText, AHeight);
}

std::unique_ptr<TNuo4SymbolFangZi> TNuo4SymbolFangZi::Create_Right(double ALength, double AHeight) {
    // A right piece is given an empty text.
    return MakeFangZi(lscsRight, ALength, u"", AHeight);
}

void TNuo4SymbolFangZi::CalcBounds(TGPRectF& ARect) {
    // The bounds of the last build; before any build, those the builder would give.
    if (RectIsEmpty(FFangZiBounds)) CreatePath_FangZi(FRec, FFangZiBounds, true);
    ARect = FFangZiBounds;
}

void TNuo4SymbolFangZi::CreateElements() {
    // The build writes its bounds into FFangZiBounds, which CalcBounds then returns without
    // measuring.
    AddElementsFromSymbolPathes(CreatePath_FangZi(FRec, FFangZiBounds, false));
}

}  // namespace nuo4
