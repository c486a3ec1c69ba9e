/*
 * Qt-based drawing helpers for a page-unit and world-transform model. TKoGraphics wraps a QPainter
 * and keeps the painter's transform equal to the world matrix followed by a page matrix that turns
 * page units into device pixels; every setter reapplies this. Fonts are laid out at a fixed
 * reference pixel size, kept in bounded caches keyed by family, size, style and text, and scaled
 * by Size divided by that reference size when measured or turned into outlines. The path helpers
 * build, combine and transform QPainterPaths, then fill or stroke them through TKoGraphics. Adding
 * a private font clears both caches so texts can resolve to the new face.
 */
#include "render/draw_utils.h"

#include "render/glyph_outlines.h"
#include "render/outline_cache.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <optional>

namespace nuo4 {

// TGPColor is packed as 0xAARRGGBB; for example, 0x80FF0000 is red with alpha 128.
QColor ToQColor(TGPColor C) {
    return QColor((C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF, C >> 24);
}

// Keeps the RGB bytes and replaces only the alpha byte.
TGPColor WithAlpha(TGPColor C, uint8_t AAlpha) {
    return (C & 0x00FFFFFFu) | (uint32_t(AAlpha) << 24);
}

// Grows ADst to cover ASrc on each axis that is not suppressed; an empty source, or both axes
// suppressed, leaves ADst unchanged. Because of that early return, at most one of the two
// collapsing branches below can run.
void RectUnion(TGPRectF& ADst, const TGPRectF& ASrc, bool bNoHorz, bool bNoVert) {
    if (RectIsEmpty(ASrc) || (bNoHorz && bNoVert)) return;
    if (RectIsEmpty(ADst)) {
        ADst = ASrc;
        // A suppressed axis collapses to the source's centre with a token extent.
        if (bNoHorz) ADst = TGPRectF(ASrc.center().x() - 0.005, ASrc.y(), 0.01, ASrc.height());
        if (bNoVert) ADst = TGPRectF(ASrc.x(), ASrc.center().y() - 0.005, ASrc.width(), 0.01);
        return;
    }
    // Both new edges are computed before either is set, so setLeft cannot disturb the right edge
    // that is read next.
    if (!bNoHorz) {
        const double L = std::min(ADst.left(), ASrc.left()),
                     R = std::max(ADst.right(), ASrc.right());
        ADst.setLeft(L);
        ADst.setRight(R);
    }
    if (!bNoVert) {
        const double T = std::min(ADst.top(), ASrc.top()),
                     B = std::max(ADst.bottom(), ASrc.bottom());
        ADst.setTop(T);
        ADst.setBottom(B);
    }
}

// The table's order must match TTextRectPos: three columns (left, middle, right) per row, with
// rows top, middle, bottom, baseline and descent. MeasureStringAtPos relies on the same order
// through % 3 and / 3. Out-of-range values give "".
const char* EnumName(TTextRectPos AValue) {
    static constexpr const char* Names[] = {"rpLeftTop",      "rpMiddleTop",      "rpRightTop",
                                            "rpLeftMiddle",   "rpMiddleMiddle",   "rpRightMiddle",
                                            "rpLeftBottom",   "rpMiddleBottom",   "rpRightBottom",
                                            "rpLeftBaseline", "rpMiddleBaseline", "rpRightBaseline",
                                            "rpLeftDescent",  "rpMiddleDescent",  "rpRightDescent"};
    return AValue < std::size(Names) ? Names[AValue] : "";
}

// ---- Surface ------------------------------------------------------------------------------

TKoGraphics::TKoGraphics(QPainter* APainter) : FPainter(APainter) {
    // Applying at once makes the painter's transform match the stored world and page state from
    // the start.
    Apply();
}

double TKoGraphics::DpiX() const {
    // Falls back to 96 dpi when there is no painter or device, so the page ratios stay defined.
    return FPainter && FPainter->device() ? FPainter->device()->logicalDpiX() : 96.0;
}
double TKoGraphics::DpiY() const {
    return FPainter && FPainter->device() ? FPainter->device()->logicalDpiY() : 96.0;
}

// Each setter reapplies, so the painter always carries FWorld times PageTransform and never a
// stale mix.
void TKoGraphics::SetPageUnit(TKoUnit AUnit) {
    FPageUnit = AUnit;
    Apply();
}
void TKoGraphics::SetPageScale(double AScale) {
    FPageScale = AScale;
    Apply();
}
void TKoGraphics::SetWorldTransform(const QTransform& AWorld) {
    FWorld = AWorld;
    Apply();
}
void TKoGraphics::TranslateTransform(double ADx, double ADy) {
    // QTransform::translate and scale act on points before the existing world transform, so these
    // calls work in the current world coordinates.
    FWorld.translate(ADx, ADy);
    Apply();
}
void TKoGraphics::ScaleTransform(double ASx, double ASy) {
    FWorld.scale(ASx, ASy);
    Apply();
}

QTransform TKoGraphics::PageTransform() const {
    // One page unit in pixels, times the page scale; millimetres at 96 dpi with scale 1 give 96 /
    // 25.4, about 3.78 px per mm.
    const double Rx = TKoGDIPlusCommon::GetUnitConverRatio(FPageUnit, kuPixel, DpiX()) * FPageScale;
    const double Ry = TKoGDIPlusCommon::GetUnitConverRatio(FPageUnit, kuPixel, DpiY()) * FPageScale;
    return QTransform::fromScale(Rx, Ry);
}

void TKoGraphics::Apply() {
    // In Qt's row-vector order, points go through the world matrix first and the page matrix
    // second. This replaces any transform that was set on the painter directly.
    if (FPainter) FPainter->setTransform(FWorld * PageTransform());
}

void TKoGraphics::Save() {
    if (FPainter) FPainter->save();
    // The world and page stacks are pushed together with the painter's own save, so Restore pops
    // all three in step.
    FSavedWorld.push_back(FWorld);
    FSavedPage.emplace_back(FPageUnit, FPageScale);
}

void TKoGraphics::Restore() {
    // A Restore with nothing saved does nothing, and the painter's stack is left alone too.
    if (FSavedWorld.empty()) return;
    FWorld = FSavedWorld.back();
    FSavedWorld.pop_back();
    std::tie(FPageUnit, FPageScale) = FSavedPage.back();
    FSavedPage.pop_back();
    if (FPainter) FPainter->restore();
    // Re-derives the painter's transform from the restored fields, so the two always agree.
    Apply();
}

void TKoGraphics::FillPath(const QPainterPath& APath, TGPColor AColor) {
    if (!FPainter || APath.isEmpty()) return;
    // Devices that keep text take the glyphs in the path as text.
    if (const TKoTextDevice D = TextDeviceOf(FPainter); D != tdNone)
        return GlyphOutlines_FillPath(*FPainter, D, APath, ToQColor(AColor));
    // The winding rule is set on a copy, so the caller's path keeps its own rule, and overlapping
    // glyph contours fill solid instead of leaving holes.
    QPainterPath P = APath;
    P.setFillRule(Qt::WindingFill);
    FPainter->fillPath(P, ToQColor(AColor));
}

void TKoGraphics::StrokePath(const QPainterPath& APath, const QPen& APen) {
    if (!FPainter || APath.isEmpty()) return;
    FPainter->strokePath(APath, APen);
}

void TKoGraphics::FillRect(const TGPRectF& ARect, TGPColor AColor) {
    if (FPainter) FPainter->fillRect(ARect, ToQColor(AColor));
}

// Sets up a millimetre page scaled by AScale; AScale 2 at 96 dpi makes 1 mm about 7.56 px. Each
// setter reapplies the transform along the way.
void PrepareGraphics(TKoGraphics& G, double AScale) {
    if (QPainter* P = G.Painter()) {
        P->setRenderHint(QPainter::Antialiasing, true);
        P->setRenderHint(QPainter::TextAntialiasing, true);
    }
    G.SetPageUnit(kuMillimeter);
    G.SetPageScale(AScale);
    G.ResetTransform();
}

// ---- Units, colours, transforms -----------------------------------------------------------

double TKoGDIPlusCommon::GetUnitConverRatio(TKoUnit AOld, TKoUnit ANew, double ADpi) {
    // Returns the factor that turns a value in AOld into ANew; 10 mm at 96 dpi is 10 × 96 / 25.4,
    // about 37.8 px. The fixed ratios are 25.4/72 and 72/25.4. Any other pair, including identical
    // units, gives 1.
    if (AOld == kuPixel && ANew == kuPoint) return 72.0 / ADpi;
    if (AOld == kuPixel && ANew == kuMillimeter) return 25.4 / ADpi;
    if (AOld == kuPoint && ANew == kuPixel) return ADpi / 72.0;
    if (AOld == kuPoint && ANew == kuMillimeter) return 0.35277778;
    if (AOld == kuMillimeter && ANew == kuPixel) return ADpi / 25.4;
    if (AOld == kuMillimeter && ANew == kuPoint) return 2.8346457;
    return 1.0;
}

uint32_t TKoGDIPlusCommon::GPColorToColorRef(TGPColor C) {
    // Swaps the red and blue bytes and drops alpha: 0xFF112233 becomes 0x00332211.
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

TGPColor TKoGDIPlusCommon::ColorRefToGPColor(uint32_t R) {
    // The reverse swap, with alpha forced to opaque; the high byte of R is ignored.
    return 0xFF000000u | ((R & 0xFF) << 16) | (R & 0xFF00) | ((R >> 16) & 0xFF);
}

void TKoGDIPlusTransform::SetPageTransform(TKoGraphics& G, TKoUnit AUnit, double AScale) {
    G.SetPageUnit(AUnit);
    G.SetPageScale(AScale);
}

void TKoGDIPlusTransform::SetWorldTransform(TKoGraphics& G, double ASx, double ASy, double ADx,
                                            double ADy) {
    // Scaling and then translating a QTransform makes points move first and scale second: with
    // scale 2 and offset (5, 0), the point (1, 0) maps to (12, 0).
    QTransform M;
    M.scale(ASx, ASy);
    M.translate(ADx, ADy);  // points are translated first, then scaled
    G.SetWorldTransform(M);
}

void TKoGDIPlusTransform::GetInfoFromMatrix(const QTransform& M, double& AScaleX, double& AScaleY,
                                            double& AOffsetX, double& AOffsetY) {
    // Reads only the diagonal and the translation, ignoring rotation or shear. The offset is
    // divided back into pre-scale units, undoing SetWorldTransform: scale 2 with offset 5 stores
    // dx 10, which reads back as 5. A zero scale gives offset 0.
    AScaleX = M.m11();
    AScaleY = M.m22();
    AOffsetX = AScaleX != 0 ? M.dx() / AScaleX : 0;
    AOffsetY = AScaleY != 0 ? M.dy() / AScaleY : 0;
}

void TKoGDIPlusTransform::GetWorldTransformInfo(const TKoGraphics& G, double& AScaleX,
                                                double& AScaleY, double& AOffsetX,
                                                double& AOffsetY) {
    GetInfoFromMatrix(G.WorldTransform(), AScaleX, AScaleY, AOffsetX, AOffsetY);
}

QTransform TKoGDIPlusTransform::GetMatrix_ScaleAt(TGPPointF C, double AZx, double AZy) {
    // Points are moved by -C, scaled, then moved back, so C stays fixed: with C (10, 10) and zoom
    // 2, (10, 10) stays put and (11, 10) goes to (12, 10).
    QTransform M;
    M.translate(C.x(), C.y());
    M.scale(AZx, AZy);
    M.translate(-C.x(), -C.y());
    return M;
}

namespace {
QTransform DeviceMatrix(const TKoGraphics& G) {
    // The same product that Apply gives the painter, so these conversions agree with what is
    // drawn.
    return G.WorldTransform() * G.PageTransform();
}
}  // namespace

QPointF TKoGDIPlusTransform::WorldToDevice_Point(const TKoGraphics& G, QPointF P) {
    return DeviceMatrix(G).map(P);
}
QSizeF TKoGDIPlusTransform::WorldToDevice_Size(const TKoGraphics& G, QSizeF S) {
    const QTransform M = DeviceMatrix(G);
    // Uses only the diagonal, so translation is ignored; a mirrored axis gives a negative extent.
    return QSizeF(S.width() * M.m11(), S.height() * M.m22());
}
QRectF TKoGDIPlusTransform::WorldToDevice_Rect_GP(const TKoGraphics& G, const QRectF& R) {
    return DeviceMatrix(G).mapRect(R);
}
QRect TKoGDIPlusTransform::WorldToDevice_Rect_Int(const TKoGraphics& G, const QRectF& R) {
    const QRectF D = WorldToDevice_Rect_GP(G, R);
    // Each of x, y, width and height is rounded on its own, so the right edge can be a pixel off
    // from rounding the right edge directly.
    return QRect(qRound(D.x()), qRound(D.y()), qRound(D.width()), qRound(D.height()));
}
double TKoGDIPlusTransform::WorldToDevice_Height(const TKoGraphics& G, double H) {
    return H * DeviceMatrix(G).m22();
}
QPointF TKoGDIPlusTransform::DeviceToWorld_Point(const TKoGraphics& G, QPointF P) {
    return DeviceMatrix(G).inverted().map(P);
}
QSizeF TKoGDIPlusTransform::DeviceToWorld_Size(const TKoGraphics& G, QSizeF S) {
    const QTransform M = DeviceMatrix(G);
    // A zero scale on an axis gives 0 instead of dividing by zero.
    return QSizeF(M.m11() ? S.width() / M.m11() : 0, M.m22() ? S.height() / M.m22() : 0);
}
QRectF TKoGDIPlusTransform::DeviceToWorld_Rect(const TKoGraphics& G, const QRectF& R) {
    return DeviceMatrix(G).inverted().mapRect(R);
}
double TKoGDIPlusTransform::DeviceToWorld_Width(const TKoGraphics& G, double W) {
    const QTransform M = DeviceMatrix(G);
    return M.m11() ? W / M.m11() : 0;
}

// ---- Fonts --------------------------------------------------------------------------------

QFont TKoFont::ToReferenceQFont() const {
    // Every font is built at the same reference pixel size, without hinting, so layouts do not
    // depend on the requested size and scale linearly by Size divided by the reference size. Size
    // and Unit are not used here.
    QFont F(FamilyName);
    F.setPixelSize(Nuo4ReferencePixelSize);
    F.setBold(Style & FontStyleBold);
    F.setItalic(Style & FontStyleItalic);
    F.setUnderline(Style & FontStyleUnderline);
    F.setStrikeOut(Style & FontStyleStrikeout);
    F.setHintingPreference(QFont::PreferNoHinting);
    F.setKerning(true);
    return F;
}

// Compares without regard to case against every family in the font database; an empty name is
// never installed.
bool TKoGDIPlusFont::FamilyInstalled(const QString& AFamilyName) {
    if (AFamilyName.isEmpty()) return false;
    const QStringList Families = QFontDatabase::families();
    for (const QString& F : Families)
        if (F.compare(AFamilyName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// An installed name is returned unchanged. Otherwise its lowercase form is looked up below and the
// first installed candidate wins; if none is found, the result is empty. The Latin keys must be
// lowercase for the lookup to find them.
QString TKoGDIPlusFont::ResolveFamily(const QString& AFamilyName) {
    if (FamilyInstalled(AFamilyName)) return AFamilyName;
    // Windows family names that scores and defaults use, with their Debian equivalents in order
    // of preference.
    static const QHash<QString, QStringList> Map = {
        {QStringLiteral("微软雅黑"),
         {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}},
        {QStringLiteral("microsoft yahei"), {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
        {QStringLiteral("黑体"), {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
        {QStringLiteral("simhei"), {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
        // No mainland FangSong is packaged; the UMing faces centre "。" in its cell as Taiwan
        // does, so the mainland Song (and then Kai) stands in.
        {QStringLiteral("仿宋"), {"Noto Serif CJK SC", "AR PL KaitiM GB"}},
        {QStringLiteral("仿宋_gb2312"), {"Noto Serif CJK SC", "AR PL KaitiM GB"}},
        {QStringLiteral("fangsong"), {"Noto Serif CJK SC", "AR PL KaitiM GB"}},
        // The mainland Kai sets "。" and "，" low at the left of the cell; every face of the
        // UKai collection, its CN face too, centres them as Taiwan does.
        {QStringLiteral("楷体"), {"AR PL KaitiM GB", "Noto Serif CJK SC"}},
        {QStringLiteral("楷体_gb2312"), {"AR PL KaitiM GB", "Noto Serif CJK SC"}},
        {QStringLiteral("kaiti"), {"AR PL KaitiM GB", "Noto Serif CJK SC"}},
        {QStringLiteral("宋体"), {"Noto Serif CJK SC", "AR PL KaitiM GB"}},
        {QStringLiteral("simsun"), {"Noto Serif CJK SC", "AR PL KaitiM GB"}},
        {QStringLiteral("新宋体"), {"Noto Serif CJK SC", "AR PL KaitiM GB"}},
        {QStringLiteral("arial"), {"Liberation Sans", "DejaVu Sans"}},
        {QStringLiteral("times new roman"), {"Liberation Serif", "DejaVu Serif"}},
        {QStringLiteral("courier new"), {"Liberation Mono", "DejaVu Sans Mono"}},
        {QStringLiteral("tahoma"), {"DejaVu Sans", "Liberation Sans"}},
        {QStringLiteral("verdana"), {"DejaVu Sans", "Liberation Sans"}},
    };
    // For example, an uninstalled "Arial" looks up "arial" and yields Liberation Sans, or DejaVu
    // Sans if only that is installed.
    const auto It = Map.constFind(AFamilyName.toLower());
    if (It != Map.constEnd())
        for (const QString& Candidate : *It)
            if (FamilyInstalled(Candidate)) return Candidate;
    return QString();
}

TKoFont TKoGDIPlusFont::CreateFont(const QString& AFamilyName, double ASize, TGPFontStyle AStyle,
                                   TKoUnit AUnit) {
    TKoFont F;
    F.Size = ASize;
    F.Style = AStyle;
    F.Unit = AUnit;
    // The fallback chain runs from the requested family, to a substitute for Arial, to the
    // system's general font.
    F.FamilyName = ResolveFamily(AFamilyName);
    if (F.FamilyName.isEmpty()) F.FamilyName = ResolveFamily(QStringLiteral("Arial"));
    if (F.FamilyName.isEmpty())
        F.FamilyName = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return F;
}

// A character counts only if the face maps it to a glyph other than index 0, which is the
// missing-glyph slot in TrueType and OpenType, and that glyph has an outline; blank glyphs such as
// a space therefore report false.
bool TKoGDIPlusFont::CodePointExists(const TKoFont& AFont, char16_t AUnicode) {
    if (!AFont.IsValid()) return false;
    const QRawFont Raw = QRawFont::fromFont(AFont.ToReferenceQFont());
    if (!Raw.isValid() || !Raw.supportsCharacter(QChar(AUnicode))) return false;
    const QList<quint32> Glyphs = Raw.glyphIndexesForString(QString(QChar(AUnicode)));
    return !Glyphs.isEmpty() && Glyphs[0] != 0 && !Raw.pathForGlyph(Glyphs[0]).isEmpty();
}

namespace {

// A font and a text, as the key of kept layouts and metrics (the text empty for metrics).
struct TTextKey {
    // Keys compare Size as an exact double, and the font's Unit is not part of the key.
    QString FamilyName;
    double Size = 0;
    TGPFontStyle Style = 0;
    QString Text;
    bool operator==(const TTextKey& O) const {
        return Size == O.Size && Style == O.Style && FamilyName == O.FamilyName && Text == O.Text;
    }
};

// Hashes exactly the fields that operator== compares, so equal keys always hash alike; QHash finds
// this overload through argument-dependent lookup.
size_t qHash(const TTextKey& K, size_t ASeed = 0) {
    return qHashMulti(ASeed, K.FamilyName, K.Size, K.Style, K.Text);
}

// An empty text makes the metrics key for a font.
TTextKey FontKey(const TKoFont& AFont, const QString& AText = QString()) {
    return TTextKey{AFont.FamilyName, AFont.Size, AFont.Style, AText};
}

// Kept laid-out lines and font metrics are bounded; see LayOutLine.
constexpr int MaxLaidOutLines = 4096;

QHash<TTextKey, TKoFontMetrics>& FontMetricsCache() {
    static QHash<TTextKey, TKoFontMetrics> Cache;
    return Cache;
}

}  // namespace

TKoFontMetrics TKoGDIPlusFont::GetFontMetrics(const TKoFont& AFont) {
    TKoFontMetrics M;
    // An invalid font returns default metrics and is not cached.
    if (!AFont.IsValid()) return M;
    const TTextKey Key = FontKey(AFont);
    auto& Cache = FontMetricsCache();
    if (auto It = Cache.constFind(Key); It != Cache.constEnd()) return It.value();
    const QRawFont Raw = QRawFont::fromFont(AFont.ToReferenceQFont());
    // Reference-size metrics are scaled to the requested size: an ascent of 0.9 of the reference
    // size becomes 0.9 × Size.
    const double K = AFont.Size / Nuo4ReferencePixelSize;
    if (Raw.isValid()) {
        // UnitsPerEm and FontSizePerDesignUnit are set only here; the QFontMetricsF fallback
        // leaves them at their defaults.
        M.UnitsPerEm = static_cast<int>(Raw.unitsPerEm());
        M.WinAscent = Raw.ascent() * K;
        M.WinDescent = Raw.descent() * K;
        // LineSpacing includes leading, but the text boxes below use only ascent plus descent.
        M.LineSpacing = (Raw.ascent() + Raw.descent() + Raw.leading()) * K;
        M.FontSizePerDesignUnit = M.UnitsPerEm > 0 ? AFont.Size / M.UnitsPerEm : 0;
    } else {
        const QFontMetricsF FM(AFont.ToReferenceQFont());
        M.WinAscent = FM.ascent() * K;
        M.WinDescent = FM.descent() * K;
        M.LineSpacing = FM.lineSpacing() * K;
    }
    // A full cache is emptied as a whole rather than evicting single entries.
    if (Cache.size() >= MaxLaidOutLines) Cache.clear();
    Cache.insert(Key, M);
    return M;
}

// ---- Text ---------------------------------------------------------------------------------

namespace {

// A laid-out single line at the reference size; positions are reference pixels.
struct TLaidOut {
    // The layout stays owned by the cached entry, so outlines and cursor positions can be taken
    // from it later.
    std::unique_ptr<QTextLayout> Layout;
    // In reference pixels. Ascent and Descent come from the font's metrics, not from the laid-out
    // line, so every text in one font gets the same box height.
    double Width = 0, Ascent = 0, Descent = 0;
    // The outline at the reference size, the baseline on the font's own ascent; built on first
    // use, since most texts are only measured.
    std::optional<QPainterPath> Path;
    // The shift applied when Path was built; CreateTextPath_AtLT reuses it when noting glyphs.
    double BaselineShift = 0;
    // The scales at which the glyphs were noted for devices that keep text.
    std::vector<double> NotedScales;
};

// Laying out and shaping dominate the cost of lyrics and texts, and a score repeats the same few
// syllables in the same few fonts, so laid-out lines are kept. A layout is a pure function of
// the text and the font, and the callers scale and move its reference-size results exactly as
// they would a fresh one, so kept lines give the same outlines and boxes. The cache is bounded
// and is dropped whenever the installed fonts change.
QHash<TTextKey, std::shared_ptr<TLaidOut>>& LaidOutLines() {
    // A function-local static, built on first use and shared by every caller.
    static QHash<TTextKey, std::shared_ptr<TLaidOut>> Cache;
    return Cache;
}

// Returns the cached line for this exact text and font, or lays it out once at the reference size.
// The key uses the text as passed, before newlines are replaced.
std::shared_ptr<TLaidOut> LayOutLine(const QString& AText, const TKoFont& AFont) {
    const TTextKey Key = FontKey(AFont, AText);
    auto& Cache = LaidOutLines();
    if (auto It = Cache.constFind(Key); It != Cache.constEnd()) return It.value();
    auto L = std::make_shared<TLaidOut>();
    QString Text = AText;
    // QTextLayout breaks lines at the Unicode line separator, not at "\n".
    Text.replace(QChar('\n'), QChar::LineSeparator);
    L->Layout = std::make_unique<QTextLayout>(Text, AFont.ToReferenceQFont());
    QTextOption Opt;
    Opt.setWrapMode(QTextOption::NoWrap);
    Opt.setUseDesignMetrics(true);
    L->Layout->setTextOption(Opt);
    L->Layout->beginLayout();
    QTextLine Line = L->Layout->createLine();
    if (Line.isValid()) {
        // NoWrap and a huge width keep the text on one line; position (0, 0) puts the glyph
        // positions relative to the line's own origin.
        Line.setLineWidth(1e9);
        Line.setPosition(QPointF(0, 0));
    }
    L->Layout->endLayout();
    const TKoFontMetrics M = TKoGDIPlusFont::GetFontMetrics(AFont);
    const double K = AFont.Size / Nuo4ReferencePixelSize;
    // Metrics come back at the requested size, so dividing by K returns them to reference pixels,
    // matching Width.
    L->Ascent = M.WinAscent / K;
    L->Descent = M.WinDescent / K;
    if (Line.isValid()) L->Width = Line.naturalTextWidth();
    // Callers hold shared_ptrs, so an entry stays alive for them even after the cache is cleared.
    if (Cache.size() >= MaxLaidOutLines) Cache.clear();
    Cache.insert(Key, L);
    return L;
}

// Each run uses its own raw font, so fallback faces chosen by Qt are drawn too; every glyph is
// shifted down by ABaselineShift.
QPainterPath GlyphRunsToPath(const QTextLayout& ALayout, double ABaselineShift) {
    QPainterPath Path;
    for (const QGlyphRun& Run : ALayout.glyphRuns()) {
        const QRawFont Raw = Run.rawFont();
        const QList<quint32> Indexes = Run.glyphIndexes();
        const QList<QPointF> Positions = Run.positions();
        for (int I = 0; I < Indexes.size(); ++I) {
            QPainterPath G = Raw.pathForGlyph(Indexes[I]);
            G.translate(Positions[I].x(), Positions[I].y() + ABaselineShift);
            Path.addPath(G);
        }
    }
    return Path;
}

bool UnitsMatch(const TKoGraphics* G, const TKoFont& AFont) {
    // A null graphics skips the check, and a world page unit accepts any font unit; otherwise a
    // mismatch makes the measuring calls return an empty rectangle.
    return G == nullptr || G->PageUnit() == AFont.Unit || G->PageUnit() == kuWorld;
}

}  // namespace

void TKoGDIPlusText::ClearLayoutCache() {
    // Metrics are keyed by family too, so both caches must go together or a stale face could be
    // measured.
    LaidOutLines().clear();
    FontMetricsCache().clear();
    // The installed fonts changed: texts may now resolve to other faces.
    Nuo4OutlineInputsChanged();
}

TGPRectF TKoGDIPlusText::MeasureStringAtLT(const TKoGraphics* G, const QString& AText,
                                           const TKoFont& AFont, TGPPointF APt) {
    if (!AFont.IsValid() || !UnitsMatch(G, AFont)) return TGPRectF();
    const std::shared_ptr<TLaidOut> L = LayOutLine(AText, AFont);
    // Width is the natural width and height is ascent plus descent, both scaled by K; 200
    // reference pixels at K 0.05 give a width of 10.
    const double K = AFont.Size / Nuo4ReferencePixelSize;
    return TGPRectF(APt.x(), APt.y(), L->Width * K, (L->Ascent + L->Descent) * K);
}

TGPRectF TKoGDIPlusText::MeasureStringAtPos(const TKoGraphics* G, const QString& AText,
                                            const TKoFont& AFont, TGPPointF ARefPt,
                                            TTextRectPos ARefPtPos) {
    TGPRectF R = MeasureStringAtLT(G, AText, AFont, ARefPt);
    // A failed measurement is returned unmoved. Empty text still has a height, so it gets
    // positioned.
    if (R.isNull() && R.width() == 0 && R.height() == 0) return R;
    const TKoFontMetrics M = TKoGDIPlusFont::GetFontMetrics(AFont);
    // The position's index splits into a column and a row. rpMiddleBaseline is index 10, giving
    // column 1 and row 3, so the box moves left by half its width and up by the ascent, putting
    // the point on the baseline at the centre. Row 4 moves up by ascent plus descent, the same as
    // row 2.
    const int Col = ARefPtPos % 3, Row = ARefPtPos / 3;
    const double Dx = Col == 0 ? 0 : Col == 1 ? -R.width() / 2 : -R.width();
    double Dy = 0;
    switch (Row) {
        case 0:
            Dy = 0;
            break;
        case 1:
            Dy = -R.height() / 2;
            break;
        case 2:
            Dy = -R.height();
            break;
        case 3:
            Dy = -M.WinAscent;
            break;
        default:
            Dy = -(M.WinAscent + M.WinDescent);
            break;
    }
    R.translate(Dx, Dy);
    return R;
}

TGPRectF TKoGDIPlusText::MeasureStringRange(const TKoGraphics* G, const QString& AText,
                                            const TKoFont& AFont, TGPPointF APtLT, int AStart,
                                            int ALength) {
    // AStart must index an existing character; AStart equal to the length gives an empty
    // rectangle.
    if (AText.isEmpty() || AStart >= AText.size() || AStart < 0 || !AFont.IsValid() ||
        !UnitsMatch(G, AFont))
        return TGPRectF();
    const std::shared_ptr<TLaidOut> L = LayOutLine(AText, AFont);
    const QTextLine Line = L->Layout->lineAt(0);
    if (!Line.isValid()) return TGPRectF();
    const double K = AFont.Size / Nuo4ReferencePixelSize;
    // The end is clamped to the text, and a negative length gives zero width at AStart; "abcd"
    // with start 1 and length 10 ends at 4.
    const int End = std::min<int>(AText.size(), AStart + std::max(0, ALength));
    // Taking the minimum and the absolute difference covers right-to-left runs, where X1 can lie
    // left of X0.
    const double X0 = Line.cursorToX(AStart), X1 = Line.cursorToX(End);
    return TGPRectF(APtLT.x() + std::min(X0, X1) * K, APtLT.y(), std::fabs(X1 - X0) * K,
                    (L->Ascent + L->Descent) * K);
}

double TKoGDIPlusText::GetStringWidth(const TKoGraphics* G, const QString& AText,
                                      const TKoFont& AFont) {
    return MeasureStringAtLT(G, AText, AFont, QPointF(0, 0)).width();
}

// ---- Paths --------------------------------------------------------------------------------

QPainterPath TKoGDIPlusPath::CreateTextPath_AtLT(const TKoFont& AFont, const QString& AText,
                                                 TGPPointF APtLT) {
    if (!AFont.IsValid() || AText.isEmpty()) return QPainterPath();
    const std::shared_ptr<TLaidOut> L = LayOutLine(AText, AFont);
    // The outline is built once per cached line at the reference size; each call only scales and
    // moves it.
    if (!L->Path) {
        // Glyph positions have their baseline at the line's ascent; the font's own ascent
        // decides where the left-top of the text box is.
        const QTextLine Line = L->Layout->lineAt(0);
        // Moves the baseline from the line's own ascent down to the font's ascent, so the
        // outline's top matches the box that the measuring calls return.
        L->BaselineShift = Line.isValid() ? L->Ascent - Line.ascent() : 0;
        L->Path = GlyphRunsToPath(*L->Layout, L->BaselineShift);
    }
    const QPainterPath& P = *L->Path;
    const double K = AFont.Size / Nuo4ReferencePixelSize;
    // Glyphs are noted once per distinct scale for each cached line. The transform holds the shift
    // and the scale, not APtLT. After a cache clear, a fresh entry notes again.
    if (std::find(L->NotedScales.begin(), L->NotedScales.end(), K) == L->NotedScales.end()) {
        L->NotedScales.push_back(K);
        GlyphOutlines_NoteRuns(
            L->Layout->glyphRuns(), L->Layout->text(),
            QTransform::fromTranslate(0, L->BaselineShift) * QTransform::fromScale(K, K));
    }
    // Translating and then scaling a QTransform makes points scale first and move second: K 0.1, a
    // reference point (100, 50) and APtLT (3, 4) give (13, 9).
    QTransform M;
    M.translate(APtLT.x(), APtLT.y());
    M.scale(K, K);
    return M.map(P);
}

QPainterPath TKoGDIPlusPath::CreateTextPath(const TKoGraphics* G, const TKoFont& AFont,
                                            const QString& AText, TGPPointF APt,
                                            TTextRectPos APtPos) {
    // The text is measured at the reference point and then drawn at the resulting top-left. An
    // empty box, which also results from an invalid font or mismatched units, gives an empty path.
    const TGPRectF R = TKoGDIPlusText::MeasureStringAtPos(G, AText, AFont, APt, APtPos);
    if (R.width() == 0 && R.height() == 0) return QPainterPath();
    return CreateTextPath_AtLT(AFont, AText, R.topLeft());
}

QPainterPath TKoGDIPlusPath::CreateTextPath_MultiLines(const TKoGraphics* G, const TKoFont& AFont,
                                                       const QString& AText, TGPPointF APtLT,
                                                       double ALayoutWidth,
                                                       TKoStringAlignment AAlignment,
                                                       TGPRectF& ABounds, bool bOnlyCalc) {
    // Bounds are reset first, so any failure leaves them empty.
    ABounds = TGPRectF();
    if (!AFont.IsValid() || !UnitsMatch(G, AFont)) return QPainterPath();
    const double K = AFont.Size / Nuo4ReferencePixelSize;
    QString Text = AText;
    // "\r\n" is replaced before its parts, so it becomes one separator, not two.
    Text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    Text.replace(QChar('\n'), QChar::LineSeparator);
    Text.replace(QChar('\r'), QChar::LineSeparator);
    QTextLayout Layout(Text, AFont.ToReferenceQFont());
    QTextOption Opt;
    Opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Opt.setUseDesignMetrics(true);
    // Lines are aligned below within the measured box; Qt's own alignment within the line
    // width would shift them a second time (and by half of 1e9 without a layout width).
    Opt.setAlignment(Qt::AlignLeft);
    Layout.setTextOption(Opt);
    // The layout width is given in reference pixels; 0 or less means no wrapping width.
    const double Width = ALayoutWidth > 0 ? ALayoutWidth / K : 1e9;
    const TKoFontMetrics M = TKoGDIPlusFont::GetFontMetrics(AFont);
    // Lines are stacked at ascent plus descent, not LineSpacing: three lines are 3 × (ascent +
    // descent) tall before scaling.
    const double LineHeight = (M.WinAscent + M.WinDescent) / K;
    Layout.beginLayout();
    double Y = 0, MaxW = 0;
    for (QTextLine Line = Layout.createLine(); Line.isValid(); Line = Layout.createLine()) {
        Line.setLineWidth(Width);
        Line.setPosition(QPointF(0, Y));
        MaxW = std::max(MaxW, Line.naturalTextWidth());
        Y += LineHeight;
    }
    Layout.endLayout();
    const double BoxW = ALayoutWidth > 0 ? Width : MaxW;
    // In either branch the bounds' width is the widest line's natural width, so text narrower than
    // ALayoutWidth does not fill it.
    ABounds = TGPRectF(APtLT.x(), APtLT.y(), (ALayoutWidth > 0 ? MaxW : BoxW) * K, Y * K);
    if (bOnlyCalc) return QPainterPath();
    QPainterPath P;
    for (int I = 0; I < Layout.lineCount(); ++I) {
        const QTextLine Line = Layout.lineAt(I);
        // Alignment inside the measured box, as the platform lays strings out in the bounds.
        double Dx = 0;
        // Free space is taken against the widest line: with a widest line of 300 and a line of
        // 200, centring moves the line by 50 and far alignment by 100.
        const double Free = (ALayoutWidth > 0 ? MaxW : BoxW) - Line.naturalTextWidth();
        if (AAlignment == saCenter) Dx = Free / 2;
        if (AAlignment == saFar) Dx = Free;
        const QList<QGlyphRun> Runs = Line.glyphRuns();
        const QString LineText = Text.mid(Line.textStart(), Line.textLength());
        for (const QGlyphRun& Run : Runs) {
            const QRawFont Raw = Run.rawFont();
            const QList<quint32> Indexes = Run.glyphIndexes();
            const QList<QPointF> Positions = Run.positions();
            // Characters go with glyphs where the line is one run of a glyph per character.
            const bool bChars = Runs.size() == 1 && Indexes.size() == LineText.size() &&
                                Raw.glyphIndexesForString(LineText) == Indexes;
            for (int J = 0; J < Indexes.size(); ++J) {
                QPainterPath G2 = Raw.pathForGlyph(Indexes[J]);
                // x is measured from the line's start plus the alignment shift. y moves each
                // glyph's baseline from the line's ascent to the font's ascent inside the line's
                // slot: a line at 2 × LineHeight has its baseline at 2 × LineHeight + WinAscent /
                // K.
                const QPointF At(
                    Positions[J].x() - Line.x() + Dx,
                    Line.y() + M.WinAscent / K + (Positions[J].y() - Line.y() - Line.ascent()));
                G2.translate(At);
                P.addPath(G2);
                // The noted transform holds the glyph's place and the scale K, but not APtLT.
                GlyphOutlines_NoteGlyph(
                    Raw, Indexes[J], QPainterPath(),
                    QTransform::fromTranslate(At.x(), At.y()) * QTransform::fromScale(K, K),
                    bChars ? LineText.mid(J, 1) : QString());
            }
        }
    }
    // Scales to the requested size and then moves to APtLT, as CreateTextPath_AtLT does.
    QTransform T;
    T.translate(APtLT.x(), APtLT.y());
    T.scale(K, K);
    return T.map(P);
}

QPainterPath TKoGDIPlusPath::CreateRoundedRect(const TGPRectF& R, double ARadius) {
    QPainterPath P;
    const double D = 2 * ARadius;
    // Corners clockwise in a y-down system; Qt counts angles counter-clockwise, so negate.
    P.arcMoveTo(R.left(), R.top(), D, D, -180);
    P.arcTo(R.left(), R.top(), D, D, -180, -90);
    P.arcTo(R.right() - D, R.top(), D, D, -270, -90);
    P.arcTo(R.right() - D, R.bottom() - D, D, D, 0, -90);
    P.arcTo(R.left(), R.bottom() - D, D, D, -90, -90);
    P.closeSubpath();
    return P;
}

QPainterPath TKoGDIPlusPath::CreateRoundedRectWithThickness(const TGPRectF& R, double ARadius,
                                                            double T) {
    // The outer rectangle grows by half the thickness and its radius by the same amount; the inner
    // one shrinks, with its radius clamped at 0. For R of 10×10 and T of 2, that gives 12×12 and
    // 8×8.
    QPainterPath Outer =
        CreateRoundedRect(R.adjusted(-T / 2, -T / 2, T / 2, T / 2), ARadius + T / 2);
    QPainterPath Inner =
        CreateRoundedRect(R.adjusted(T / 2, T / 2, -T / 2, -T / 2), std::max(0.0, ARadius - T / 2));
    // The inner outline is reversed, so under the winding rule its area cancels, leaving a ring of
    // width T centred on R's edge.
    Outer.addPath(Inner.toReversed());
    Outer.setFillRule(Qt::WindingFill);
    return Outer;
}

TGPRectF TKoGDIPlusPath::GetNewBoundsAfterTransform(const TGPRectF& AOld, const QTransform& M) {
    if (RectIsEmpty(AOld)) return TGPRectF();
    // Maps the four corners and returns their axis-aligned box, which is larger than the rectangle
    // itself under rotation.
    return M.map(QPolygonF(AOld)).boundingRect();
}

void TKoGDIPlusPath::PathAdd(QPainterPath& ADst, const QPainterPath& ASrc, bool bConnect,
                             bool bAlternate) {
    // An empty source changes nothing, not even the fill rule; an empty destination simply takes a
    // copy.
    if (PathIsEmpty(ASrc)) return;
    if (PathIsEmpty(ADst)) {
        ADst = ASrc;
    } else if (bConnect) {
        ADst.connectPath(ASrc);
    } else {
        ADst.addPath(ASrc);
    }
    // The rule applies to the whole destination path, so the last call decides it for everything
    // added before.
    ADst.setFillRule(bAlternate ? Qt::OddEvenFill : Qt::WindingFill);
}

void TKoGDIPlusPath::Path_ReverseAndAddAndClose(QPainterPath& ADst, const QPainterPath& ASrc,
                                                bool bConnect) {
    const QPainterPath R = ASrc.toReversed();
    // connectPath joins the destination's last point to the start of the reversed source with a
    // line; otherwise the source starts a new subpath.
    if (bConnect && !PathIsEmpty(ADst))
        ADst.connectPath(R);
    else
        ADst.addPath(R);
    ADst.closeSubpath();
}

void TKoGDIPlusPath::PathTranslate(QPainterPath& P, double ADx, double ADy) {
    if (!PathIsEmpty(P)) P.translate(ADx, ADy);
}
void TKoGDIPlusPath::PathTransform(QPainterPath& P, const QTransform& M) {
    if (!PathIsEmpty(P)) P = M.map(P);
}
void TKoGDIPlusPath::PathScale(QPainterPath& P, double ASx, double ASy) {
    PathTransform(P, QTransform::fromScale(ASx, ASy));
}
void TKoGDIPlusPath::PathScaleAt(QPainterPath& P, double ASx, double ASy, TGPPointF C) {
    PathTransform(P, TKoGDIPlusTransform::GetMatrix_ScaleAt(C, ASx, ASy));
}
void TKoGDIPlusPath::PathRotate(QPainterPath& P, double ADegrees) {
    // Clockwise on the page (y down) for positive angles, as the platform rotates.
    QTransform M;
    M.rotate(ADegrees);
    PathTransform(P, M);
}
void TKoGDIPlusPath::PathItalic(QPainterPath& P, double AAngleDeg) {
    // Shears with x' = x - tan(angle) × y; at 45°, (0, -10) goes to (10, -10), so points above the
    // baseline lean right.
    PathTransform(P, QTransform(1, 0, -std::tan(AAngleDeg * M_PI / 180.0), 1, 0, 0));
}
void TKoGDIPlusPath::PathMirrorY(QPainterPath& P, double AAxleX) {
    // Reflects across the vertical line x = AAxleX using x' = 2 × AAxleX - x; with an axis at 5, x
    // 3 goes to 7.
    PathTransform(P, QTransform(-1, 0, 0, 1, 2 * AAxleX, 0));
}

void TKoGDIPlusPath::PathFill(TKoGraphics* G, const QPainterPath& P, TGPColor AColor) {
    if (G) G->FillPath(P, AColor);
}
void TKoGDIPlusPath::PathFill_Rectangle(TKoGraphics* G, const TGPRectF& R, TGPColor AColor) {
    QPainterPath P;
    // The rectangle is filled as a path, so it goes through FillPath's text-device check.
    P.addRect(R);
    PathFill(G, P, AColor);
}
void TKoGDIPlusPath::PathStroke_Solid(TKoGraphics* G, const QPainterPath& P, TGPColor AColor,
                                      double AWidth) {
    if (!G) return;
    QPen Pen(ToQColor(AColor), AWidth);
    // Flat caps end lines exactly at their endpoints, and miter joins keep rectangle corners
    // sharp.
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::MiterJoin);
    G->StrokePath(P, Pen);
}
void TKoGDIPlusPath::PathStroke_Rectangle(TKoGraphics* G, const TGPRectF& R, TGPColor AColor,
                                          double AWidth) {
    QPainterPath P;
    P.addRect(R);
    PathStroke_Solid(G, P, AColor, AWidth);
}
void TKoGDIPlusPath::PathStroke_Dashed(TKoGraphics* G, const QPainterPath& P, TGPColor AColor,
                                       double AWidth, double ASolid, double AGap) {
    if (G) G->StrokePath(P, TKoGDIPlusDrawing::CreateDashPen(AWidth, AColor, ASolid, AGap));
}

QPen TKoGDIPlusDrawing::CreateDashPen(double AWidth, TGPColor AColor, double ASolid, double AGap) {
    QPen Pen(ToQColor(AColor), AWidth);
    Pen.setCapStyle(Qt::FlatCap);
    // Qt measures dash patterns in pen widths; the lengths asked for are millimetres.
    const double W = AWidth > 0 ? AWidth : 1.0;
    // Each length is divided by the pen width: a width of 0.2 with a solid of 1 and a gap of 0.5
    // gives {5, 2.5}. A zero width divides by 1, and entries are never below 0.01.
    Pen.setDashPattern({std::max(ASolid / W, 0.01), std::max(AGap / W, 0.01)});
    return Pen;
}

namespace {
QPen HairDashPen(TGPColor AColor) {
    // A cosmetic pen keeps its one-pixel width and its 3-on, 3-off dashes whatever the transform.
    QPen Pen(ToQColor(AColor), 0);  // cosmetic: one device pixel wide
    Pen.setCosmetic(true);
    Pen.setDashPattern({3, 3});
    return Pen;
}
}  // namespace

void TKoGDIPlusDrawing::DrawDashedLine(TKoGraphics* G, TGPColor AColor, QPointF A, QPointF B) {
    if (!G || !G->Painter()) return;
    QPainterPath P(A);
    P.lineTo(B);
    G->StrokePath(P, HairDashPen(AColor));
}

void TKoGDIPlusDrawing::DrawCrossDashedLine(TKoGraphics* G, TGPColor AColor, QPointF C) {
    // Each line spans a fixed ±1000 world units through C.
    DrawDashedLine(G, AColor, QPointF(-1000, C.y()), QPointF(1000, C.y()));
    DrawDashedLine(G, AColor, QPointF(C.x(), -1000), QPointF(C.x(), 1000));
}

void TKoGDIPlusDrawing::DrawRectangle_Dashed_Hair(TKoGraphics* G, TGPColor AColor,
                                                  const TGPRectF& R) {
    if (!G || !G->Painter()) return;
    QPainterPath P;
    P.addRect(R);
    G->StrokePath(P, HairDashPen(AColor));
}

void TKoGDIPlusDrawing::DrawGrid(TKoGraphics* G, const TGPRectF& R, double ASmall,
                                 int ACountPerLarge, bool bSemiTrans) {
    // A non-positive cell size or count draws nothing.
    if (!G || !G->Painter() || ASmall <= 0 || ACountPerLarge <= 0) return;
    QPainter* P = G->Painter();
    const bool bAA = P->testRenderHint(QPainter::Antialiasing);
    // Antialiasing is off while the hairlines are drawn and restored afterwards.
    P->setRenderHint(QPainter::Antialiasing, false);
    const uint8_t Alpha = bSemiTrans ? 64 : 255;
    auto LineAt = [&](double APos, bool bVert) {
        // N is the position in large cells. Being within 0.01 of a whole number marks a large
        // line: with cell 1 and 5 per large cell, 10 gives N 2 (large) and 11 gives 2.2 (small).
        const double N = APos / ASmall / ACountPerLarge;
        const bool bLarge = std::fabs(N - std::round(N)) < 0.01;
        QPen Pen(ToQColor(WithAlpha(bLarge ? 0xFF808080u : 0xFFE0E0E0u, Alpha)), 0.001);
        QPainterPath L;
        if (bVert) {
            L.moveTo(APos, R.top());
            L.lineTo(APos, R.bottom());
        } else {
            L.moveTo(R.left(), APos);
            L.lineTo(R.right(), APos);
        }
        G->StrokePath(L, Pen);
    };
    // Starts at the first multiple of ASmall at or just below the left edge, within 0.01 of a
    // cell, and includes the right edge within 0.01: a left edge of 2.3 with cell 1 starts at 3.
    for (double X = std::ceil(R.left() / ASmall - 0.01) * ASmall; X <= R.right() + 0.01;
         X += ASmall)
        LineAt(X, true);
    for (double Y = std::ceil(R.top() / ASmall - 0.01) * ASmall; Y <= R.bottom() + 0.01;
         Y += ASmall)
        LineAt(Y, false);
    P->setRenderHint(QPainter::Antialiasing, bAA);
}

// ---- Private font collection --------------------------------------------------------------

int TKoGDIPlusPrivateFontCollection::AddResouceFile(const QString& AResourceID) {
    // QFile also opens Qt resource paths; a file that cannot be opened returns -1.
    QFile F(AResourceID);
    if (!F.open(QIODevice::ReadOnly)) return -1;
    return AddFontData(AResourceID, F.readAll());
}

int TKoGDIPlusPrivateFontCollection::AddFontData(const QString& AName, const QByteArray& AData) {
    if (AData.isEmpty()) return -1;
    const int Id = QFontDatabase::addApplicationFontFromData(AData);
    if (Id < 0) return -1;
    const QStringList Families = QFontDatabase::applicationFontFamilies(Id);
    if (Families.isEmpty()) return -1;
    // The item records the last family the data provides, while every family is noted for outlines
    // below.
    FItems.push_back({AName, Families.last(), Id, AData});
    for (const QString& F : Families) GlyphOutlines_NoteProgramFamily(F);
    // A family that was missing may now resolve to the new font.
    TKoGDIPlusText::ClearLayoutCache();
    // Returns the item's index in this collection, not Qt's application font id.
    return static_cast<int>(FItems.size()) - 1;
}

const TKoGDIPlusPrivateFontCollection::TFontInfoItem*
TKoGDIPlusPrivateFontCollection::GetFontInfoItem(int AIndex) const {
    // Returns null for any index outside 0 to Count() - 1.
    return AIndex >= 0 && AIndex < Count() ? &FItems[AIndex] : nullptr;
}

}  // namespace nuo4
