/*
 * Keeps the program's music font and the text font of each usage, and turns texts, note digits,
 * drum characters, accidentals and core-font symbols into painter paths in millimetres. One global
 * instance owns the font items and two caches. The first is text paths keyed by usage, text and
 * anchor. The second is core-character paths keyed by character, box size and descriptor. Each
 * cache is a vector with hash buckets holding indexes into it, so any erase must rebuild the
 * buckets. Setting a usage's font clears that usage's text paths, and reports the new font state
 * to the outline caches, only when family, size, style or unit differ. Core characters are read
 * from a raw font of the embedded file; when the font database gives a copy with the same glyph
 * indexes, every glyph made is noted so devices that keep text can draw it as text. The instance
 * is made on first use and destroyed by Nuo4Render_Done.
 */
#include "render/music_font.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <cmath>
#include <memory>

#include "format/doc_options.h"
#include "render/glyph_outlines.h"
#include "render/note_style.h"
#include "render/outline_cache.h"

// Resources of a static library are registered explicitly; the initializer lives in the
// global namespace.
static void InitNuo4FontResources() {
#ifdef NUO4_HAVE_FONT_RESOURCES
    Q_INIT_RESOURCE(fonts);
#endif
}

namespace nuo4 {

namespace {
// The embedded font from the font database, for devices that keep text: they can embed that
// copy. Its glyph indexes are those of the raw font; it goes with the music font. Never
// destroyed: static destruction follows the application, which a font may not outlive.
QRawFont& CoreDrawRaw() {
    static QRawFont* F = new QRawFont;
    return *F;
}
}  // namespace

namespace {

constexpr double CoreFontSize = 6.0;  // mm: 0.006 mm per design unit
// Twice the tolerance, so two values that Near accepts as equal land in the same bucket or in
// neighbouring ones; the lookup therefore needs to probe only the bucket on each side.
constexpr double BucketSize = 2 * Nuo4CacheTolerance;

// floor rather than truncation keeps bucket edges evenly spaced across zero: -0.1 of a bucket
// falls in bucket -1, not in bucket 0 together with +0.1.
int64_t Bucket(double AValue) {
    return static_cast<int64_t>(std::floor(AValue / BucketSize));
}

// Hash combine that feeds the running hash back through shifts, so the order of the mixed values
// matters; used only to pick buckets, and every hit is then compared field by field.
uint64_t Mix(uint64_t H, uint64_t V) {
    return H ^ (V + 0x9E3779B97F4A7C15ull + (H << 6) + (H >> 2));
}

// Box sizes enter as bucket numbers, not raw doubles, so near-equal sizes share a hash.
uint64_t CoreCharHash(char16_t AUnicode, int64_t ABw, int64_t ABh) {
    return Mix(Mix(Mix(0, AUnicode), uint64_t(ABw)), uint64_t(ABh));
}

// The anchor position is part of the key, but the point itself is not, because cached text is made
// at the origin.
uint64_t TextHash(TNuo4FontUsage AUsage, size_t ATextHash, TTextRectPos APtPos) {
    return Mix(Mix(Mix(0, AUsage), ATextHash), APtPos);
}

// Equality used for cached box sizes; it must stay at most half of BucketSize for the neighbour
// search to find every match.
bool Near(double A, double B) {
    return std::fabs(A - B) <= Nuo4CacheTolerance;
}

// Sizes within 0.01 count as the same, so an item can be shared between usages despite rounding;
// an unassigned item never matches.
bool SameStyleAndSize(const TrecNuo4CachedFontInfoItem& AItem, double ASize, TGPFontStyle AStyle) {
    return AItem.IsAssigned() && AItem.Font.Style == AStyle &&
           std::fabs(AItem.Font.Size - ASize) <= 0.01;
}

// The obtained family named as the caller asked: the request itself when it resolves to the
// font's family, "Arial" when the font is the Arial fallback, else the installed name.
QString ObtainedFamilyName(const QString& AInit, const TKoFont& AFont) {
    if (!AFont.IsValid()) return QString();
    if (!AInit.isEmpty()) {
        const QString R = TKoGDIPlusFont::ResolveFamily(AInit);
        if (!R.isEmpty() && R.compare(AFont.FamilyName, Qt::CaseInsensitive) == 0) return AInit;
    }
    // The Arial fallback is reported under the plain name, so a family the caller never asked for
    // does not show up as an installed alias.
    const QString Arial = TKoGDIPlusFont::ResolveFamily(QStringLiteral("Arial"));
    if (!Arial.isEmpty() && Arial.compare(AFont.FamilyName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Arial");
    return AFont.FamilyName;
}

QString ToQString(std::u16string_view S) {
    // The view's length is passed explicitly, so the data needs no terminating zero.
    return QString::fromUtf16(S.data(), qsizetype(S.size()));
}

}  // namespace

// ---- Descriptors ----------------------------------------------------------------------------

const TrecNuo4CoreFontSymbolInfoItem& CoreFontSymbolInfo(TNuo4CoreFontSymbol ASymbol) {
    // An out-of-range symbol gets descriptor 0 instead of reading past the table.
    return Nuo4CoreFontSymbols[ASymbol < Nuo4CoreFontSymbolCount ? ASymbol : 0];
}

// Linear search by exact short name; returns the first match, or -1 when no descriptor has that
// name.
int CoreFontSymbolInfo_IndexOf(std::u16string_view AShortName) {
    for (int I = 0; I < Nuo4CoreFontSymbolCount; ++I)
        if (AShortName == Nuo4CoreFontSymbols[I].ShortName) return I;
    return -1;
}

char16_t CoreFont_NoteDigitCode(int ADigit, TNuo4DigitFace AFace) {
    // An out-of-range face or digit falls back to 0. The code is First + Stride × face + digit, so
    // digit 3 of face 1 is CoreFont_FirstNoteDigit + Stride + 3.
    const int Face = AFace < CoreFont_NoteDigitFaceCount ? AFace : 0;
    const int Digit = ADigit >= 0 && ADigit < CoreFont_NoteDigitFaceStride ? ADigit : 0;
    return char16_t(CoreFont_FirstNoteDigit + CoreFont_NoteDigitFaceStride * Face + Digit);
}

// Tells the outline caches which fonts are now in force: family, size, style and unit of every
// usage, as outlines read them.
static void NoteFontsState(const TNuo4MusicFont& AFont) {
    // Serialises every usage into one byte string: name length, style and unit, then size, then
    // the name's UTF-16 units. The length prefix keeps two different lists of names from producing
    // the same bytes.
    QByteArray State;
    for (int U = 0; U < Nuo4FontUsageCount; ++U) {
        const TKoFont& F = AFont.GetFontInfoPtr(TNuo4FontUsage(U))->Font;
        const int32_t Head[3] = {int32_t(F.FamilyName.size()), int32_t(F.Style), int32_t(F.Unit)};
        const double Size = F.Size;
        State.append(reinterpret_cast<const char*>(Head), sizeof(Head));
        State.append(reinterpret_cast<const char*>(&Size), sizeof(Size));
        State.append(reinterpret_cast<const char*>(F.FamilyName.utf16()),
                     F.FamilyName.size() * qsizetype(sizeof(char16_t)));
    }
    // The outline caches compare this state with the one they were built under, so any change of
    // family, size, style or unit of any usage makes them stale.
    Nuo4OutlineInputSet(oiTextFonts, State.constData(), size_t(State.size()));
}

// An item that was never named counts as consistent; otherwise the obtained family must equal the
// requested one, ignoring case.
bool TrecNuo4CachedFontInfoItem::Check() const {
    if (FamilyName.isEmpty() && FamilyName_Init.isEmpty()) return true;
    return FamilyName.compare(FamilyName_Init, Qt::CaseInsensitive) == 0;
}

// ---- Construction ---------------------------------------------------------------------------

QString TNuo4MusicFont::ResourcePath(const QString& AResourceName) {
    // "CoreTTF" is an alias for the core font file; any other name is taken as a file under the
    // fonts resource folder.
    if (AResourceName == QLatin1String("CoreTTF")) return QStringLiteral(":/fonts/Nuo4Core.ttf");
    return QStringLiteral(":/fonts/") + AResourceName;
}

TNuo4MusicFont::TNuo4MusicFont(const QString& ACoreResourceName) {
    // A function-local static, so the resources are registered once per process however many fonts
    // are made.
    static const bool bResources = (InitNuo4FontResources(), true);
    (void)bResources;
    // Index of the loaded file in the private collection; GetFontInfoItem below gives null when
    // the load failed, and the core item then keeps only the descriptor metrics.
    const int Index = FPrivateFontCollection.AddResouceFile(ResourcePath(ACoreResourceName));
    TrecNuo4CachedFontInfoItem Core;
    Core.FamilyName_Init = QString::fromUtf16(CoreFont_FamilyName);
    Core.Font.Size = CoreFontSize;
    Core.Font.Unit = kuMillimeter;
    // Sizes are computed from the descriptors even when the font is missing.
    Core.FontSizePerDesignUnit = CoreFontSize / CoreFont_UnitsPerEm;
    // Descriptor ascent and descent scaled to millimetres, e.g. an ascent of 800 units × 0.006 =
    // 4.8 mm.
    Core.WinAscent = CoreFont_Ascent * Core.FontSizePerDesignUnit;
    Core.WinDescent = CoreFont_Descent * Core.FontSizePerDesignUnit;
    Core.LineSpacing = Core.WinAscent + Core.WinDescent;
    if (const auto* Item = FPrivateFontCollection.GetFontInfoItem(Index)) {
        // Built from the file's bytes at one pixel per nominal unit, without hinting, so outlines
        // come back in design units.
        FCoreRaw = QRawFont(Item->Data, CoreFont_UnitsPerEm, QFont::PreferNoHinting);
        // One raw pixel per design unit, whatever the font's grid.
        if (FCoreRaw.isValid() && FCoreRaw.unitsPerEm() > 0 &&
            FCoreRaw.unitsPerEm() != CoreFont_UnitsPerEm)
            FCoreRaw.setPixelSize(FCoreRaw.unitsPerEm());
        if (FCoreRaw.isValid()) {
            // A font-database copy of the same family and pixel size, which a PDF or SVG device
            // can embed by family.
            QFont F(Item->FamilyName);
            F.setPixelSize(qRound(FCoreRaw.pixelSize()));
            F.setHintingPreference(QFont::PreferNoHinting);
            const QRawFont Draw = QRawFont::fromFont(F);
            // The copy is kept only if its family matches and a probe digit maps to the same glyph
            // index, because glyphs are later noted by FCoreRaw's indexes and drawn with this
            // copy.
            const QString Probe = QString(QChar(CoreFont_NoteDigitCode(1, dfFace0)));
            if (Draw.isValid() && Draw.familyName() == FCoreRaw.familyName() &&
                Draw.glyphIndexesForString(Probe) == FCoreRaw.glyphIndexesForString(Probe))
                CoreDrawRaw() = Draw;
        }
        // Every name field takes the loaded family, so lookups by family match the core font.
        Core.Font.FamilyName = Item->FamilyName;
        Core.Family.Name = Item->FamilyName;
        Core.FamilyName = Item->FamilyName;
        if (FCoreRaw.isValid() && FCoreRaw.unitsPerEm() > 0) {
            // Metrics are recomputed from the raw font once it is valid, replacing the descriptor
            // values; line spacing here also includes the leading.
            const double K = CoreFontSize / FCoreRaw.unitsPerEm();  // mm per raw pixel
            Core.FontSizePerDesignUnit = CoreFontSize / FCoreRaw.unitsPerEm();
            Core.WinAscent = FCoreRaw.ascent() * K;
            Core.WinDescent = FCoreRaw.descent() * K;
            Core.LineSpacing = (FCoreRaw.ascent() + FCoreRaw.descent() + FCoreRaw.leading()) * K;
        }
    }
    // Only the core usage is set here; the text usages are filled by MusicFont_ResetTextFonts.
    FontInfoArray[fuCore] = Core;
    // A new music font: nothing kept from another one may serve it.
    Nuo4OutlineInputsChanged();
}

TNuo4MusicFont::~TNuo4MusicFont() {
    // Clearing the items also reports an empty font state to the outline caches.
    FontInfoArray_Clear();
    // Noted glyphs and the drawing copy are dropped before the application fonts are removed
    // below, because they refer to those fonts.
    GlyphOutlines_Clear();
    CoreDrawRaw() = QRawFont();
    // The collection's fonts leave the font database with it (only while the application
    // that holds the database is alive).
    if (QCoreApplication::instance())
        for (int I = 0; I < FPrivateFontCollection.Count(); ++I)
            QFontDatabase::removeApplicationFont(FPrivateFontCollection.GetFontInfoItem(I)->FontId);
}

double TNuo4MusicFont::CoreSizePerDesignUnit() const {
    const double S = FontInfoArray[fuCore].FontSizePerDesignUnit;
    // Falls back to the descriptor ratio when the core item was cleared or has no size.
    return S > 0 ? S : CoreFontSize / CoreFont_UnitsPerEm;
}

// ---- Usage fonts ----------------------------------------------------------------------------

TKoFont TNuo4MusicFont::GetFont(TNuo4FontUsage AUsage) const {
    // An unknown or unassigned usage falls back to the default usage's font.
    if (AUsage < Nuo4FontUsageCount && FontInfoArray[AUsage].IsAssigned())
        return FontInfoArray[AUsage].Font;
    return FontInfoArray[fuDefault].Font;
}

// Null for an out-of-range usage; callers must check the result.
TrecNuo4CachedFontInfoItem* TNuo4MusicFont::GetFontInfoPtr(TNuo4FontUsage AUsage) {
    return AUsage < Nuo4FontUsageCount ? &FontInfoArray[AUsage] : nullptr;
}

const TrecNuo4CachedFontInfoItem* TNuo4MusicFont::GetFontInfoPtr(TNuo4FontUsage AUsage) const {
    return AUsage < Nuo4FontUsageCount ? &FontInfoArray[AUsage] : nullptr;
}

void TNuo4MusicFont::SetItem(TNuo4FontUsage AUsage, const TrecNuo4CachedFontInfoItem& AItem) {
    if (AUsage >= Nuo4FontUsageCount) return;
    TrecNuo4CachedFontInfoItem& Old = FontInfoArray[AUsage];
    // Only these four fields count as a change; metrics or requested-name changes alone keep the
    // cached paths.
    const bool bChanged = Old.Font.FamilyName != AItem.Font.FamilyName ||
                          Old.Font.Size != AItem.Font.Size || Old.Font.Style != AItem.Font.Style ||
                          Old.Font.Unit != AItem.Font.Unit;
    // The item is replaced even when unchanged, so new metrics and requested names are always
    // stored.
    Old = AItem;
    if (bChanged) {
        CachedTextPathArray_Clear(AUsage);
        NoteFontsState(*this);
    }
}

void TNuo4MusicFont::FontInfoArray_Set(TNuo4FontUsage AUsage, const TKoFont& AFont,
                                       const QString& AFamilyName_Init) {
    TrecNuo4CachedFontInfoItem Item;
    Item.FamilyName_Init = AFamilyName_Init;
    Item.Font = AFont;
    Item.Family.Name = AFont.FamilyName;
    // The name reported to callers follows the request where the resolved family agrees; see
    // ObtainedFamilyName.
    Item.FamilyName = ObtainedFamilyName(AFamilyName_Init, AFont);
    // Metrics come from the created font, so they match the outlines that font will make.
    const TKoFontMetrics M = TKoGDIPlusFont::GetFontMetrics(AFont);
    Item.WinAscent = M.WinAscent;
    Item.WinDescent = M.WinDescent;
    Item.LineSpacing = M.LineSpacing;
    Item.FontSizePerDesignUnit = M.FontSizePerDesignUnit;
    SetItem(AUsage, Item);
}

void TNuo4MusicFont::FontInfoArray_Set(TNuo4FontUsage AUsage, const TKoFontFamily& AFamily,
                                       double ASize, TGPFontStyle AStyle) {
    // Reuses the item of any usage that already has this family, style and size, which avoids
    // creating and measuring the font again.
    const int Index = FontInfoArray_IndexOf(AFamily, ASize, AStyle);
    if (Index >= 0) {
        TrecNuo4CachedFontInfoItem Item = FontInfoArray[Index];
        // The copy keeps the other usage's font and metrics but records this request's name.
        Item.FamilyName_Init = AFamily.Name;
        SetItem(AUsage, Item);
        return;
    }
    FontInfoArray_Set(AUsage, TKoGDIPlusFont::CreateFont(AFamily.Name, ASize, AStyle),
                      AFamily.Name);
}

void TNuo4MusicFont::FontInfoArray_Set(TNuo4FontUsage AUsage, const QString& AFamilyName,
                                       double ASize, TGPFontStyle AStyle) {
    const int Index = FontInfoArray_IndexOf(AFamilyName, ASize, AStyle);
    if (Index >= 0) {
        // The shared item was obtained under this very name, so it is asked for as such.
        TrecNuo4CachedFontInfoItem Item = FontInfoArray[Index];
        Item.FamilyName_Init = AFamilyName;
        SetItem(AUsage, Item);
        return;
    }
    // No usage has this font yet: create it and measure it.
    FontInfoArray_Set(AUsage, TKoGDIPlusFont::CreateFont(AFamilyName, ASize, AStyle), AFamilyName);
}

void TNuo4MusicFont::FontInfoArray_Set(TNuo4FontUsage AUsage, const TrecNuo4FontInfo& AFontInfo) {
    // The stored family name is UTF-16 and is converted before lookup.
    FontInfoArray_Set(AUsage, ToQString(AFontInfo.FamilyName), AFontInfo.Size, AFontInfo.Style);
}

int TNuo4MusicFont::FontInfoArray_IndexOf(const TKoFontFamily& AFamily, double ASize,
                                          TGPFontStyle AStyle) const {
    // An empty family never matches, so unnamed items are not shared.
    if (AFamily.IsEmpty()) return -1;
    for (int U = 0; U < Nuo4FontUsageCount; ++U)
        if (FontInfoArray[U].Family == AFamily && SameStyleAndSize(FontInfoArray[U], ASize, AStyle))
            return U;
    return -1;
}

int TNuo4MusicFont::FontInfoArray_IndexOf(const QString& AFamilyName, double ASize,
                                          TGPFontStyle AStyle) const {
    if (AFamilyName.isEmpty()) return -1;
    // Matches by obtained name, which for a shared item is the name it was requested under.
    for (int U = 0; U < Nuo4FontUsageCount; ++U)
        if (FontInfoArray[U].FamilyName == AFamilyName &&
            SameStyleAndSize(FontInfoArray[U], ASize, AStyle))
            return U;
    return -1;
}

void TNuo4MusicFont::FontInfoArray_Clear() {
    for (auto& Item : FontInfoArray) Item.Clear();
    // Every text path was made with a font that is now gone, so all of them go.
    CachedTextPathArray_ClearAll();
    NoteFontsState(*this);
}

TrecNuo4FontInfos TNuo4MusicFont::GetFontInfos() const {
    TrecNuo4FontInfos R;
    for (int U = 0; U < Nuo4FontUsageCount; ++U) {
        const auto& Item = FontInfoArray[U];
        if (!Item.IsAssigned()) {
            R.Items[U].SetToInvalid();
            continue;
        }
        // Only the low four style bits are passed on; unassigned usages are marked invalid rather
        // than omitted, so indexes stay aligned with usages.
        R.Items[U].Initialize(Item.FamilyName.toStdU16String(), float(Item.Font.Size),
                              TNuo4FontStyles(Item.Font.Style & 0x0F));
    }
    return R;
}

// ---- Text paths -----------------------------------------------------------------------------

QPainterPath TNuo4MusicFont::GetTextPath_AtPos_NoCached(const TKoGraphics* G, TNuo4FontUsage AUsage,
                                                        const QString& AText, TGPPointF APt,
                                                        TTextRectPos APtPos, TGPRectF& ABounds,
                                                        bool bOnlyCalc) const {
    // Bounds are reset first, so a null graphics leaves an empty rectangle, not stale values.
    ABounds = TGPRectF();
    if (!G) return QPainterPath();
    const TKoFont Font = GetFont(AUsage);
    // Bounds come from measuring at the anchor; the path is then laid out from the measured
    // top-left, so path and bounds agree.
    ABounds = TKoGDIPlusText::MeasureStringAtPos(G, AText, Font, APt, APtPos);
    if (bOnlyCalc) return QPainterPath();
    return TKoGDIPlusPath::CreateTextPath_AtLT(Font, AText, ABounds.topLeft());
}

QPainterPath TNuo4MusicFont::GetCachedTextPath_AtPos(const TKoGraphics* G, TNuo4FontUsage AUsage,
                                                     const QString& AText, TGPPointF APt,
                                                     TTextRectPos APtPos, TGPRectF& ABounds,
                                                     bool bOnlyCalc) {
    ABounds = TGPRectF();
    if (!G) return QPainterPath();
    // Stored once per text, made at the origin and moved to each place asked for: bar numbers
    // and other texts drawn at ever new places would otherwise each be shaped anew and kept.
    int Index = CachedTextPathArray_IndexOf(AUsage, AText, APt, APtPos);
    // A miss builds the path at the origin; each hit only translates it.
    if (Index < 0) {
        TrecCachedTextPathItem Item;
        Item.Key.FontUsage = AUsage;
        Item.Key.Text = AText;
        Item.Key.PtPos = APtPos;
        // Built at (0,0), so the stored bounds are relative to the anchor and one entry serves
        // every place.
        Item.Value.Path = GetTextPath_AtPos_NoCached(G, AUsage, AText, TGPPointF(0, 0), APtPos,
                                                     Item.Value.Bounds, false);
        Index = int(FTextCache.size());
        FTextCache.push_back(std::move(Item));
        // Index into FTextCache; the vector only grows here, so indexes stay valid until an erase,
        // which rebuilds the buckets.
        FTextBuckets[TextHash(AUsage, qHash(AText), APtPos)].push_back(Index);
    }
    const auto& Value = FTextCache[Index].Value;
    // The stored bounds are moved to the asked point even when only bounds are wanted.
    ABounds = Value.Bounds.translated(APt);
    if (bOnlyCalc) return QPainterPath();
    // At the origin the stored path is returned as it is, saving a translation.
    return APt.isNull() ? Value.Path : Value.Path.translated(APt);
}

int TNuo4MusicFont::CachedTextPathArray_IndexOf(TNuo4FontUsage AUsage, const QString& AText,
                                                TGPPointF /*APt*/, TTextRectPos APtPos) const {
    // The point is ignored because entries are made at the origin.
    const auto It = FTextBuckets.find(TextHash(AUsage, qHash(AText), APtPos));
    if (It == FTextBuckets.end()) return -1;
    for (const int I : It->second) {
        const auto& K = FTextCache[I].Key;
        // Full comparison, because different texts can share a bucket.
        if (K.FontUsage == AUsage && K.PtPos == APtPos && K.Text == AText) return I;
    }
    return -1;
}

// Bucket lists hold vector indexes, so they are rebuilt from scratch whenever entries are erased
// and the indexes shift.
void TNuo4MusicFont::RebuildTextBuckets() {
    FTextBuckets.clear();
    for (int I = 0; I < int(FTextCache.size()); ++I) {
        const auto& K = FTextCache[I].Key;
        FTextBuckets[TextHash(K.FontUsage, qHash(K.Text), K.PtPos)].push_back(I);
    }
}

void TNuo4MusicFont::CachedTextPathArray_Clear(TNuo4FontUsage AUsage) {
    const auto Old = FTextCache.size();
    // Erases only this usage's entries; other usages' paths keep their fonts.
    std::erase_if(FTextCache,
                  [AUsage](const TrecCachedTextPathItem& I) { return I.Key.FontUsage == AUsage; });
    // Nothing erased means no index moved, so the buckets are kept.
    if (FTextCache.size() != Old) RebuildTextBuckets();
}

void TNuo4MusicFont::CachedTextPathArray_ClearAll() {
    FTextCache.clear();
    FTextBuckets.clear();
}

// ---- Glyphs ---------------------------------------------------------------------------------

QPainterPath TNuo4MusicFont::CoreGlyphOutline(char16_t AUnicode) const {
    // Empty path when the core font did not load.
    if (!FCoreRaw.isValid()) return QPainterPath();
    const QList<quint32> Glyphs = FCoreRaw.glyphIndexesForString(QString(QChar(AUnicode)));
    // Glyph index 0 is the font's missing glyph, so an unsupported character yields an empty path,
    // not that glyph's box.
    if (Glyphs.isEmpty() || Glyphs[0] == 0) return QPainterPath();
    return FCoreRaw.pathForGlyph(Glyphs[0]);
}

bool TNuo4MusicFont::CodePointExsitsForCoreFont(char16_t AUnicode) const {
    // A character exists only if the font claims it and it has a non-empty outline, so blank
    // glyphs count as missing.
    return FCoreRaw.isValid() && FCoreRaw.supportsCharacter(QChar(AUnicode)) &&
           !CoreGlyphOutline(AUnicode).isEmpty();
}

QPainterPath TNuo4MusicFont::CreatePath_CoreFont_Char_NoCached(
    const TKoGraphics* G, const TrecNuo4CoreFontSymbolInfoItem& AInfo, TGPSizeF ABlackBoxSize,
    TGPRectF& ABounds, double& AScaleX, double& AScaleY, bool bOnlyCalc) const {
    const double S = CoreSizePerDesignUnit();
    const TGPRectF& Box = AInfo.BlackBox;
    // Scale so the descriptor's black box fills the asked size: a 500-unit box at 0.006 mm is 3
    // mm, so a width of 1.5 mm gives 0.5. An empty box keeps scale 1.
    AScaleX = Box.width() > 0 ? ABlackBoxSize.width() / (S * Box.width()) : 1.0;
    AScaleY = Box.height() > 0 ? ABlackBoxSize.height() / (S * Box.height()) : 1.0;
    // Bounds use the same transform as the path: the box corner relative to the reference point,
    // with y negated, in millimetres.
    ABounds = TGPRectF((Box.x() - AInfo.RefPt.x()) * S * AScaleX,
                       -(Box.y() - AInfo.RefPt.y()) * S * AScaleY, ABlackBoxSize.width(),
                       ABlackBoxSize.height());
    if (bOnlyCalc) return QPainterPath();
    QPainterPath P = CoreGlyphOutline(AInfo.Unicode);
    // A missing glyph still returns the computed bounds with an empty path.
    if (P.isEmpty()) return P;
    // Raw outlines are design units with y down and the baseline at 0: move the reference
    // point to the origin, then scale to millimetres and to the box.
    const double Kx = S * AScaleX, Ky = S * AScaleY;
    // Maps x to Kx·(x − RefPt.x) and y to Ky·(y + RefPt.y).
    const QTransform M(Kx, 0, 0, Ky, -AInfo.RefPt.x() * Kx, AInfo.RefPt.y() * Ky);
    // Glyphs are noted only when the database copy matched the raw font, so the noted index draws
    // the same glyph on a text device.
    if (CoreDrawRaw().isValid()) {
        const QList<quint32> Glyphs = FCoreRaw.glyphIndexesForString(QString(QChar(AInfo.Unicode)));
        if (!Glyphs.isEmpty())
            GlyphOutlines_NoteGlyph(CoreDrawRaw(), Glyphs[0], P, M, QString(QChar(AInfo.Unicode)));
    }
    P = M.map(P);
    // Winding fill, so overlapping contours of a glyph stay filled.
    P.setFillRule(Qt::WindingFill);
    return P;
}

int TNuo4MusicFont::CachedCoreCharPathArray_IndexOf(const TrecNuo4CoreFontSymbolInfoItem& AInfo,
                                                    TGPSizeF ABlackBoxSize) const {
    // Probes the 3×3 neighbouring buckets, because a size within tolerance can sit across a bucket
    // edge.
    const int64_t Bw = Bucket(ABlackBoxSize.width()), Bh = Bucket(ABlackBoxSize.height());
    int Best = -1;
    for (int64_t Dw = -1; Dw <= 1; ++Dw)
        for (int64_t Dh = -1; Dh <= 1; ++Dh) {
            const auto It = FCoreCharBuckets.find(CoreCharHash(AInfo.Unicode, Bw + Dw, Bh + Dh));
            if (It == FCoreCharBuckets.end()) continue;
            for (const int I : It->second) {
                const auto& K = FCoreCharCache[I].Key;
                // Descriptor box and reference point are compared too, because one character can
                // be asked for with another symbol's descriptor through WithUnicode. The lowest
                // index wins, so the first entry made is returned whatever order the buckets are
                // visited in.
                if (K.Unicode == AInfo.Unicode &&
                    Near(K.BlackBoxSize.width(), ABlackBoxSize.width()) &&
                    Near(K.BlackBoxSize.height(), ABlackBoxSize.height()) &&
                    K.InfoBox == AInfo.BlackBox && K.InfoRefPt == AInfo.RefPt &&
                    (Best < 0 || I < Best))
                    Best = I;
            }
        }
    return Best;
}

QPainterPath TNuo4MusicFont::CreatePath_CoreFont_Char(const TKoGraphics* G,
                                                      const TrecNuo4CoreFontSymbolInfoItem& AInfo,
                                                      TGPSizeF ABlackBoxSize, TGPRectF& ABounds,
                                                      bool bOnlyCalc) {
    // Sizes within tolerance share the first path made; the bounds returned are those of that
    // entry.
    int Index = CachedCoreCharPathArray_IndexOf(AInfo, ABlackBoxSize);
    if (Index < 0) {
        TrecCachedCoreCharPathItem Item;
        Item.Key.Unicode = AInfo.Unicode;
        Item.Key.BlackBoxSize = ABlackBoxSize;
        Item.Key.InfoBox = AInfo.BlackBox;
        Item.Key.InfoRefPt = AInfo.RefPt;
        double Sx = 1, Sy = 1;
        // The scales are computed but not stored; the cached path and bounds already include them.
        Item.Value.Path = CreatePath_CoreFont_Char_NoCached(G, AInfo, ABlackBoxSize,
                                                            Item.Value.Bounds, Sx, Sy, false);
        Index = int(FCoreCharCache.size());
        FCoreCharCache.push_back(std::move(Item));
        // Stored under its own bucket only; lookups reach it from the neighbouring buckets.
        FCoreCharBuckets[CoreCharHash(AInfo.Unicode, Bucket(ABlackBoxSize.width()),
                                      Bucket(ABlackBoxSize.height()))]
            .push_back(Index);
    }
    const auto& Value = FCoreCharCache[Index].Value;
    ABounds = Value.Bounds;
    // Bounds are always filled, and the path only when bOnlyCalc is false.
    return bOnlyCalc ? QPainterPath() : Value.Path;
}

QPainterPath TNuo4MusicFont::CreatePath_CoreFont_Char(const TKoGraphics* G,
                                                      const TrecNuo4CoreFontSymbolInfoItem& AInfo,
                                                      TGPSizeF ADigitSize, double AScale,
                                                      TGPRectF& ABounds, bool bOnlyCalc) {
    // Box size scales with the digit width: for width 2 mm and scale 1, F is 0.005, so a
    // 400-unit-wide box becomes 2 mm.
    const double F = ADigitSize.width() / 400.0 * AScale;
    return CreatePath_CoreFont_Char(
        G, AInfo, TGPSizeF(AInfo.BlackBox.width() * F, AInfo.BlackBox.height() * F), ABounds,
        bOnlyCalc);
}

void TNuo4MusicFont::CachedCoreCharPathArray_Clear() {
    // Clears only core characters; noted glyphs are kept.
    FCoreCharCache.clear();
    FCoreCharBuckets.clear();
}

QPainterPath TNuo4MusicFont::CreatePath_NoteDigit(const TKoGraphics* G, int ADigit,
                                                  TNuo4DigitFace AFace, TGPSizeF ADigitSize) {
    TGPRectF Bounds;
    return CreatePath_CoreFont_Char(
        G, CoreFontSymbolInfo(cfsDigit0).WithUnicode(CoreFont_NoteDigitCode(ADigit, AFace)),
        ADigitSize, Bounds, false);
}

QPainterPath TNuo4MusicFont::CreatePath_NoteDigit_Drum(const TKoGraphics* G,
                                                       const TrecNuo4DrumPitch& ADrum,
                                                       TGPSizeF ADigitSize) {
    const double W = ADigitSize.width(), H = ADigitSize.height();
    const auto& Options = Nuo4DocOptions().Param_DrumPitchChar;
    // A drum with no character shows the drum digit in face 0.
    if (ADrum.DrumChar == 0) return CreatePath_NoteDigit(G, DigitDrum, dfFace0, ADigitSize);
    if (ADrum.bUseCoreFont) {
        // Drawn directly from the raw font without the character cache or glyph noting, so it is
        // always filled as an outline.
        QPainterPath P = CoreGlyphOutline(ADrum.DrumChar);
        if (P.isEmpty()) return P;
        // The character at the fuCore size, centred on its advance, baseline at the origin.
        const QList<quint32> Glyphs =
            FCoreRaw.glyphIndexesForString(QString(QChar(ADrum.DrumChar)));
        const QList<QPointF> Advances = FCoreRaw.advancesForGlyphIndexes(Glyphs);
        const double Advance = Advances.isEmpty() ? 0 : Advances[0].x();
        const double S = CoreSizePerDesignUnit();
        // Centres the glyph horizontally in design units before scaling; a glyph with no advance
        // is not moved.
        P.translate(-Advance / 2, 0);
        TKoGDIPlusPath::PathScale(P, S, S);
        // The options' scale and offset apply after conversion to millimetres, the offset as
        // fractions of the digit size.
        TKoGDIPlusPath::PathScale(P, Options.CoreFont_Scale, Options.CoreFont_Scale);
        TKoGDIPlusPath::PathTranslate(P, Options.CoreFont_OffsetCoef.X * W,
                                      Options.CoreFont_OffsetCoef.Y * H);
        P.setFillRule(Qt::WindingFill);
        return P;
    }
    TGPRectF Bounds;
    const TGPPointF Pt(Options.ExternalFont_OffsetCoef.X * W,
                       Options.ExternalFont_OffsetCoef.Y * H);
    // Other drum characters use the drum-pitch text font, placed at the option's offset and
    // anchored on the middle of the baseline.
    QPainterPath P = GetCachedTextPath_AtPos(G, fuDrumPitch, QString(QChar(ADrum.DrumChar)), Pt,
                                             rpMiddleBaseline, Bounds, false);
    // Scaled by the ratio of the asked digit size to the document's normal digit size; the offset
    // point is scaled with the path. A zero document size leaves the path unscaled.
    const TGPSizeF D0 = DocDigitSize();
    if (D0.width() > 0 && D0.height() > 0)
        TKoGDIPlusPath::PathScale(P, W / D0.width(), H / D0.height());
    return P;
}

QPainterPath TNuo4MusicFont::CreatePath_Accidental(const TKoGraphics* G,
                                                   TNuo4Accidental AAccidental, double AWidth,
                                                   double AHeight) {
    // Sharp, flat and natural are consecutive codes after the first accidental; any other
    // accidental gives an empty path.
    char16_t Code = 0;
    switch (AAccidental) {
        case ssSharp:
            Code = CoreFont_FirstAccidental + 1;
            break;
        case ssFlat:
            Code = CoreFont_FirstAccidental + 2;
            break;
        case ssNatural:
            Code = CoreFont_FirstAccidental;
            break;
        default:
            return QPainterPath();
    }
    TGPRectF Bounds;
    // All three use the natural's descriptor box and reference point, with only the character
    // changed.
    return CreatePath_CoreFont_Char(G, CoreFontSymbolInfo(cfsNatural).WithUnicode(Code),
                                    TGPSizeF(AWidth, AHeight), Bounds, false);
}

namespace {
// Makes the symbol at the rectangle's size, then moves it so its box's top-left lands on the
// rectangle's top-left.
QPainterPath ScriptStroke(TNuo4MusicFont& AFont, const TKoGraphics* G, TNuo4CoreFontSymbol ASymbol,
                          const TGPRectF& ABounds) {
    TGPRectF Box;
    QPainterPath P =
        AFont.CreatePath_CoreFont_Char(G, CoreFontSymbolInfo(ASymbol), ABounds.size(), Box, false);
    TKoGDIPlusPath::PathTranslate(P, ABounds.x() - Box.x(), ABounds.y() - Box.y());
    return P;
}
}  // namespace

QPainterPath TNuo4MusicFont::CreateScriptLine_Vert(const TKoGraphics* G, const TGPRectF& ABounds) {
    return ScriptStroke(*this, G, cfsScriptVert, ABounds);
}
QPainterPath TNuo4MusicFont::CreateScriptLine_Horz(const TKoGraphics* G, const TGPRectF& ABounds) {
    return ScriptStroke(*this, G, cfsScriptHorz, ABounds);
}
QPainterPath TNuo4MusicFont::CreateScriptDot(const TKoGraphics* G, const TGPRectF& ABounds) {
    return ScriptStroke(*this, G, cfsScriptDot, ABounds);
}

// ---- Global instance and facade -------------------------------------------------------------

namespace {

// Created on first use and destroyed by Nuo4Render_Done; Nuo4MusicFont recreates it if it is used
// again.
std::unique_ptr<TNuo4MusicFont> GMusicFont;

// The format layer's view of the font table.
class TMusicFontTable final : public INuo4FontTable {
  public:
    void ResetTextFonts() override { MusicFont_ResetTextFonts(); }
    // Returns the family name actually obtained, which can differ from the one asked for when the
    // font falls back.
    std::u16string SetFont(TNuo4FontUsage AUsage, const TrecNuo4FontInfo& AInfo) override {
        MusicFont_SetFont(AUsage, AInfo);
        const auto* Item = Nuo4MusicFont().GetFontInfoPtr(AUsage);
        return Item ? Item->FamilyName.toStdU16String() : std::u16string();
    }
    TrecNuo4FontInfo GetFontInfo(TNuo4FontUsage AUsage) const override {
        const TrecNuo4FontInfos Infos = Nuo4MusicFont().GetFontInfos();
        // An out-of-range usage gives a default-constructed info.
        return AUsage < Nuo4FontUsageCount ? Infos[AUsage] : TrecNuo4FontInfo();
    }
};
TMusicFontTable GFontTable;

void OnMainDigitChanged(const TrecNuo4DocOptions& AOptions) {
    // Only the process-wide options drive the style table.
    if (&AOptions == &Nuo4DocOptions()) RebuildAll(AOptions);
}

}  // namespace

void Nuo4Render_Init() {
    // Repeated calls do nothing while the instance exists.
    if (GMusicFont) return;
    GMusicFont = std::make_unique<TNuo4MusicFont>();
    // The text fonts must be set before the style table is rebuilt from them.
    MusicFont_ResetTextFonts();
    RebuildAll();
    // The table and hook are registered last, so neither can reach a half-made font.
    Nuo4SetFontTable(&GFontTable);
    Nuo4DocOptions_SetMainDigitChangedHook(&OnMainDigitChanged);
}

void Nuo4Render_Done() {
    // Unregisters only what this module installed, so another table or hook is left in place.
    if (Nuo4GetFontTable() == &GFontTable) Nuo4SetFontTable(nullptr);
    if (Nuo4DocOptions_GetMainDigitChangedHook() == &OnMainDigitChanged)
        Nuo4DocOptions_SetMainDigitChangedHook(nullptr);
    // Kept text layouts hold Qt font engines, which must go while the application still exists.
    TKoGDIPlusText::ClearLayoutCache();
    GlyphOutlines_Clear();
    GMusicFont.reset();
}

TNuo4MusicFont& Nuo4MusicFont() {
    // Lazily initialises the whole render state, including the table and hook, not just the font.
    if (!GMusicFont) Nuo4Render_Init();
    return *GMusicFont;
}

TKoGraphics* GetDestGraphics() {
    return static_cast<TKoGraphics*>(Nuo4DocOptions().DestGraphics);
}

void SetDestGraphics(TKoGraphics* G) {
    Nuo4DocOptions().DestGraphics = G;
}

const TrecNuo4CachedFontInfoItem& MusicFont_GetFontInfoItem(TNuo4FontUsage AUsage) {
    const TNuo4MusicFont& F = Nuo4MusicFont();
    const auto* Item = F.GetFontInfoPtr(AUsage);
    // Unassigned or unknown usages fall back to the default usage's item, which is assumed to
    // exist.
    if (Item && Item->IsAssigned()) return *Item;
    return *F.GetFontInfoPtr(fuDefault);
}

TKoFont MusicFont_GetFont(TNuo4FontUsage AUsage) {
    return MusicFont_GetFontInfoItem(AUsage).Font;
}

TKoFontFamily MusicFont_GetFontFamily(TNuo4FontUsage AUsage) {
    return MusicFont_GetFontInfoItem(AUsage).Family;
}

double MusicFont_GetFontSize(TNuo4FontUsage AUsage) {
    return MusicFont_GetFontInfoItem(AUsage).Font.Size;
}

void MusicFont_SetFont(TNuo4FontUsage AUsage, const QString& AFamilyName, double ASize,
                       TGPFontStyle AStyle) {
    // Setting the font drops the usage's cached text paths when the font changes; entries
    // of an unchanged font stay valid, so a rebuild that sets the same fonts keeps them.
    Nuo4MusicFont().FontInfoArray_Set(AUsage, AFamilyName, ASize, AStyle);
}

void MusicFont_SetFont(TNuo4FontUsage AUsage, const TrecNuo4FontInfo& AFontInfo) {
    MusicFont_SetFont(AUsage, ToQString(AFontInfo.FamilyName), AFontInfo.Size, AFontInfo.Style);
}

void MusicFont_SetFontSize(TNuo4FontUsage AUsage, double ASize) {
    const auto* Item = Nuo4MusicFont().GetFontInfoPtr(AUsage);
    if (!Item || !Item->IsAssigned()) return;
    // The requested name is preferred, so resolving it again and sharing items both match how the
    // font was first asked for.
    const QString Name = Item->FamilyName_Init.isEmpty() ? Item->FamilyName : Item->FamilyName_Init;
    MusicFont_SetFont(AUsage, Name, ASize, Item->Font.Style);
}

void MusicFont_ResetTextFonts() {
    const TrecNuo4FontInfos Defaults = [] {
        TrecNuo4FontInfos D;
        D.SetToDefault_Init();
        return D;
    }();
    // Resets each usage from fuDefault upward to its default info.
    for (int U = fuDefault; U < Nuo4FontUsageCount; ++U)
        MusicFont_SetFont(static_cast<TNuo4FontUsage>(U), Defaults.Items[U]);
}

QPainterPath MusicFont_GetTextPath_AtPos(TNuo4FontUsage AUsage, const QString& AText, TGPPointF APt,
                                         TTextRectPos APtPos, TGPRectF& ABounds, bool bOnlyCalc) {
    // Paths are measured against the destination graphics in the document options; with none set,
    // empty paths and bounds come back.
    return Nuo4MusicFont().GetCachedTextPath_AtPos(GetDestGraphics(), AUsage, AText, APt, APtPos,
                                                   ABounds, bOnlyCalc);
}

QPainterPath MusicFont_GetTextPath_AtPos_NoCached(TNuo4FontUsage AUsage, const QString& AText,
                                                  TGPPointF APt, TTextRectPos APtPos,
                                                  TGPRectF& ABounds, bool bOnlyCalc) {
    return Nuo4MusicFont().GetTextPath_AtPos_NoCached(GetDestGraphics(), AUsage, AText, APt, APtPos,
                                                      ABounds, bOnlyCalc);
}

void MusicFont_ClearAllCaches() {
    Nuo4MusicFont().CachedTextPathArray_ClearAll();
    // The layout cache is cleared between the two font caches; all three are cleared, but noted
    // glyphs are not.
    TKoGDIPlusText::ClearLayoutCache();
    Nuo4MusicFont().CachedCoreCharPathArray_Clear();
}

TGPSizeF DocDigitSize() {
    // The normal style's digit size, in millimetres, is the unit for all digit coefficients.
    const auto D = Nuo4DocOptions().GetNormalStyleDigitSize();
    return TGPSizeF(D.Width, D.Height);
}

double DocDigitCoefToMM_W(double ACoef) {
    return ACoef * DocDigitSize().width();
}
double DocDigitCoefToMM_H(double ACoef) {
    return ACoef * DocDigitSize().height();
}
double DocDigitMMToCoef_W(double AMM) {
    const double W = DocDigitSize().width();
    // A zero digit size gives 0 instead of dividing by zero.
    return W > 0 ? AMM / W : 0;
}
double DocDigitMMToCoef_H(double AMM) {
    const double H = DocDigitSize().height();
    // A zero digit height gives 0 in the same way.
    return H > 0 ? AMM / H : 0;
}

}  // namespace nuo4
