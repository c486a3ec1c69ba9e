/*
 * Tests of the embedded core music font and TNuo4MusicFont. They check the font file's metrics,
 * and every glyph against the descriptor JSON in the source tree, and they check that the compiled
 * symbol table matches that JSON row by row. They also cover glyph placement and scaling, the
 * core-character and text-path caches with their size tolerance and invalidation, usage fonts with
 * default and fallback families, drum digits, and the global facade. Descriptor boxes are in
 * design units with y up and y marking the top edge; InkBox converts Qt's y-down outlines to that
 * form so FitError can compare them. Tests that change the global options or fonts reset them at
 * the end, because that state is shared.
 */
#include "render/music_font.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <map>

#include "format/abc_buffer.h"
#include "render/note_style.h"

using namespace nuo4;

namespace {

QByteArray ReadFile(const QString& APath) {
    QFile F(APath);
    // A file that cannot be opened gives an empty array. The JSON then parses to an empty object
    // and the font is invalid, which the assertions catch.
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

QJsonObject Descriptors() {
    // The static local parses the descriptor file once and reuses it for every test.
    static const QJsonObject J =
        QJsonDocument::fromJson(
            ReadFile(QStringLiteral(NUO4_SOURCE_DIR "/tools/musicfont/descriptors.json")))
            .object();
    return J;
}

QRawFont FontFile() {
    // The pixel size equals the font's 1000 units per em, so glyph outlines come out directly in
    // design units. Without hinting, the outlines are not rounded.
    return QRawFont(ReadFile(QStringLiteral(NUO4_SOURCE_DIR "/resources/fonts/Nuo4Core.ttf")), 1000,
                    QFont::PreferNoHinting);
}

// Ink box of a glyph in design units, y up: x left, y top, width, height.
QRectF InkBox(const QRawFont& AFont, char16_t AUnicode) {
    const QList<quint32> G = AFont.glyphIndexesForString(QString(QChar(AUnicode)));
    // Glyph index 0 is the missing glyph. A code point the font lacks therefore gives an empty
    // box, and the callers assert against that.
    if (G.isEmpty() || G[0] == 0) return QRectF();
    const QRectF R = AFont.pathForGlyph(G[0]).boundingRect();
    // Qt paths grow downward, so the top is negated and the height kept. A glyph spanning design y
    // 100 to 500 has path top -500, which becomes y 500 with height 400.
    return QRectF(R.left(), -R.top(), R.width(), R.height());
}

QRectF BoxOf(const QJsonObject& ABox) {
    return QRectF(ABox["x"].toDouble(), ABox["y"].toDouble(), ABox["w"].toDouble(),
                  ABox["h"].toDouble());
}

// Whether an ink box (y up, Y = top) agrees with a descriptor box under its fit mode, each
// edge within 2% of the box size.
std::string FitError(const QRectF& AInk, const QRectF& ABox, QPointF ARef, const QString& AFit) {
    // The tolerance is 2% of the box per axis. A box 226 units wide allows 4.52 units on each
    // horizontal edge.
    const double Tx = 0.02 * ABox.width(), Ty = 0.02 * ABox.height();
    const double IL = AInk.x(), IR = AInk.x() + AInk.width(), IT = AInk.y(),
                 IB = AInk.y() - AInk.height();
    const double BL = ABox.x(), BR = ABox.x() + ABox.width(), BT = ABox.y(),
                 BB = ABox.y() - ABox.height();
    auto Near = [](double A, double B, double T) { return std::fabs(A - B) <= T; };
    const bool bInsideX = IL >= BL - Tx && IR <= BR + Tx;
    const bool bInsideY = IT <= BT + Ty && IB >= BB - Ty;
    const bool bFullHeight = Near(IT, BT, Ty) && Near(IB, BB, Ty);
    bool bOk = false;
    // The fit modes work as follows. "fill" needs all four edges to match. "cell-center" and
    // "cell-left" need the full height, horizontal containment, and a matching centre or left
    // edge. "cell-ref" needs containment, the right edge on the box's right, and the vertical
    // middle at the reference point's y. Any other mode leaves bOk false and is reported.
    if (AFit == "fill")
        bOk = Near(IL, BL, Tx) && Near(IR, BR, Tx) && bFullHeight;
    else if (AFit == "cell-center")
        bOk = bInsideX && bFullHeight && Near((IL + IR) / 2, (BL + BR) / 2, Tx);
    else if (AFit == "cell-left")
        bOk = bInsideX && bFullHeight && Near(IL, BL, Tx);
    else if (AFit == "cell-ref")
        bOk = bInsideX && bInsideY && Near(IR, BR, Tx) && Near((IT + IB) / 2, ARef.y(), Ty);
    if (bOk) return "";
    // The values are printed rounded to whole units. 200 bytes hold the mode name and eight
    // numbers.
    char Buf[200];
    snprintf(Buf, sizeof Buf, "%s: ink (%.0f, %.0f, %.0f, %.0f) box (%.0f, %.0f, %.0f, %.0f)",
             qPrintable(AFit), AInk.x(), AInk.y(), AInk.width(), AInk.height(), ABox.x(), ABox.y(),
             ABox.width(), ABox.height());
    return Buf;
}

// A white image 40 x 40 mm at 10 pixels per millimetre and a millimetre surface on it.
struct TSurface {
    // 400 pixels at 10000 dots per metre is 40 mm.
    QImage Img{400, 400, QImage::Format_ARGB32};
    QPainter P;
    // Members are destroyed in reverse order. G goes first, then the painter ends its painting,
    // and only then is the image freed.
    std::unique_ptr<TKoGraphics> G;
    TSurface() {
        Img.setDotsPerMeterX(10000);
        Img.setDotsPerMeterY(10000);
        Img.fill(Qt::white);
        P.begin(&Img);
        G = std::make_unique<TKoGraphics>(&P);
        PrepareGraphics(*G, 1.0);
    }
};

void ExpectRectNear(const QRectF& A, const QRectF& B, double ATol, const char* AWhat) {
    // Each edge is checked on its own, so a failure names the edge that is off.
    EXPECT_NEAR(A.left(), B.left(), ATol) << AWhat;
    EXPECT_NEAR(A.top(), B.top(), ATol) << AWhat;
    EXPECT_NEAR(A.right(), B.right(), ATol) << AWhat;
    EXPECT_NEAR(A.bottom(), B.bottom(), ATol) << AWhat;
}

}  // namespace

// ---- The font file ------------------------------------------------------------------------

TEST(CoreFontFile, MetricsAndFamilyAsTheGlyphCodeAssumes) {
    const QRawFont F = FontFile();
    ASSERT_TRUE(F.isValid());
    EXPECT_EQ(F.unitsPerEm(), 1000);
    // At size 1000, an ascent of 500 and a descent of 0 are the design values themselves. These
    // are the values behind the 3.0 mm WinAscent checked later.
    EXPECT_NEAR(F.ascent(), 500, 1e-6);
    EXPECT_NEAR(F.descent(), 0, 1e-6);
    EXPECT_EQ(F.familyName(), "Nuo4Core");
    EXPECT_EQ(F.style(), QFont::StyleNormal);
}

TEST(CoreFontFile, EveryDescriptorGlyphFitsItsBox) {
    const QRawFont F = FontFile();
    const QJsonArray Ds = Descriptors()["descriptors"].toArray();
    // The lengths must match before each descriptor's glyph is looked up. An extra or missing JSON
    // entry fails here.
    ASSERT_EQ(Ds.size(), Nuo4CoreFontSymbolCount);
    for (const auto& V : Ds) {
        const QJsonObject D = V.toObject();
        const char16_t Code = char16_t(D["unicode"].toInt());
        const QRectF Ink = InkBox(F, Code);
        ASSERT_FALSE(Ink.isEmpty()) << qPrintable(D["shortName"].toString());
        const QJsonObject R = D["refPt"].toObject();
        EXPECT_EQ(FitError(Ink, BoxOf(D["box"].toObject()),
                           QPointF(R["x"].toDouble(), R["y"].toDouble()), D["fit"].toString()),
                  "")
            << qPrintable(D["shortName"].toString());
    }
}

TEST(CoreFontFile, EveryFamilyGlyphFitsTheBoxOfItsDescriptor) {
    const QRawFont F = FontFile();
    int Checked = 0;
    // A family is a run of "count" code points starting at "first". Each is checked against the
    // named descriptor's box and reference point from the compiled table, not from the JSON.
    for (const auto& V : Descriptors()["families"].toArray()) {
        const QJsonObject Fam = V.toObject();
        const int I = CoreFontSymbolInfo_IndexOf(Fam["descriptor"].toString().toStdU16String());
        // IndexOf returns -1 for an unknown name, so this guards the table index.
        ASSERT_GE(I, 0);
        const auto& Info = Nuo4CoreFontSymbols[I];
        for (int K = 0; K < Fam["count"].toInt(); ++K) {
            const char16_t Code = char16_t(Fam["first"].toInt() + K);
            const QRectF Ink = InkBox(F, Code);
            ASSERT_FALSE(Ink.isEmpty()) << std::hex << int(Code);
            EXPECT_EQ(FitError(Ink, Info.BlackBox, Info.RefPt, Fam["fit"].toString()), "")
                << qPrintable(Fam["name"].toString()) << " U+" << std::hex << int(Code);
            ++Checked;
        }
    }
    // 36 + 3 + 10 + 10 + 7 = 66 family glyphs. A change in any family's size in the JSON fails
    // here.
    EXPECT_EQ(Checked, 36 + 3 + 10 + 10 + 7);
}

TEST(CoreFontSymbols, TableIsTheGeneratedCopyOfTheDescriptorFile) {
    const QJsonArray Ds = Descriptors()["descriptors"].toArray();
    ASSERT_EQ(Ds.size(), Nuo4CoreFontSymbolCount);
    for (int I = 0; I < Nuo4CoreFontSymbolCount; ++I) {
        const QJsonObject D = Ds[I].toObject();
        const auto& S = Nuo4CoreFontSymbols[I];
        EXPECT_EQ(QString::fromUtf16(S.ShortName), D["shortName"].toString()) << I;
        EXPECT_EQ(int(S.Unicode), D["unicode"].toInt()) << I;
        EXPECT_EQ(S.BlackBox, BoxOf(D["box"].toObject())) << I;
        const QJsonObject R = D["refPt"].toObject();
        EXPECT_EQ(S.RefPt, QPointF(R["x"].toDouble(), R["y"].toDouble())) << I;
    }
    // A few rows as the design lists them.
    EXPECT_EQ(CoreFontSymbolInfo_IndexOf(u"BoYin-Down"), cfsBoYinDown);
    EXPECT_EQ(CoreFontSymbolInfo(cfsRit).Unicode, 0xF05E);
    EXPECT_EQ(CoreFontSymbolInfo(cfsHuaKuoHao).BlackBox, QRectF(0, 859, 141, 1000));
    EXPECT_EQ(QString::fromUtf16(CoreFontSymbolInfo(cfsTempoQuarterDot).ShortName),
              QString::fromUtf8("速度-J=(4thDot)"));
    EXPECT_EQ(CoreFontSymbolInfo_IndexOf(u"NoSuchGlyph"), -1);
    EXPECT_STREQ(EnumName(cfsRepeat_Segno23), "cfsRepeat_Segno23");
    // An enum value outside the table gives an empty name, not a crash.
    EXPECT_STREQ(EnumName(TNuo4CoreFontSymbol(200)), "");
}

TEST(CoreFontCodePoints, DigitFacesAndDrumCrosses) {
    // Face 0 digit 0 is U+0030, and DigitDrum takes slot 8 of each face's nine, which gives U+0038
    // for face 0.
    EXPECT_EQ(CoreFont_NoteDigitCode(0, dfFace0), 0x0030);
    EXPECT_EQ(CoreFont_NoteDigitCode(DigitDrum, dfFace0), 0x0038);
    // Nine code points per face: digit 5 of face 2 is U+0047 and U+0049 is its digit 7.
    EXPECT_EQ(CoreFont_NoteDigitCode(5, dfFace2), 0x0047);
    EXPECT_EQ(CoreFont_NoteDigitCode(7, dfFace2), 0x0049);
    // Face 3 starts at 0x30 + 3 × 9 = 0x4B, and its drum slot is 0x4B + 8 = 0x53.
    EXPECT_EQ(CoreFont_NoteDigitCode(DigitDrum, dfFace3), 0x0053);
    const QJsonArray Glyphs = Descriptors()["glyphs"].toArray();
    std::map<int, QString> Names;
    for (const auto& G : Glyphs)
        Names[G.toObject()["unicode"].toInt()] = G.toObject()["name"].toString();
    EXPECT_EQ(Names[0x47], "digit5.upright");
    EXPECT_EQ(Names[0x53], "drum.handwritten");
}

// ---- Glyph paths --------------------------------------------------------------------------

TEST(CoreFontGlyphs, ReferencePointLandsOnTheOriginAndTheBoxIsScaled) {
    TNuo4MusicFont F;
    // The default constructor loads the embedded core font.
    ASSERT_TRUE(F.CoreFontLoaded());
    const auto& Info = CoreFontSymbolInfo(cfsDunYin);  // box 226 x 318, RefPt (113, 182)
    TGPRectF B;
    double Sx = 0, Sy = 0;
    const QPainterPath P =
        F.CreatePath_CoreFont_Char_NoCached(nullptr, Info, TGPSizeF(2, 3), B, Sx, Sy, false);
    // At 0.006 mm per design unit, the 226-unit box is 1.356 mm wide. Asking for 2 mm gives a
    // scale of about 1.475.
    EXPECT_NEAR(Sx, 2 / (0.006 * 226), 1e-9);
    EXPECT_NEAR(Sy, 3 / (0.006 * 318), 1e-9);
    // RefPt at the box's horizontal centre and bottom: the box spans -1..1 and -3..0.
    ExpectRectNear(B, TGPRectF(-1, -3, 2, 3), 1e-9, "bounds");
    // The drawn outline agrees with the computed bounds within 2% of the 3 mm height, which is
    // 0.06 mm.
    ExpectRectNear(P.boundingRect(), B, 0.02 * 3, "ink");
    // Only calculating gives the same bounds and no path.
    TGPRectF B2;
    // With the last flag set, only the bounds are computed. The path is empty, but the bounds are
    // identical to the full call's.
    EXPECT_TRUE(F.CreatePath_CoreFont_Char_NoCached(nullptr, Info, TGPSizeF(2, 3), B2, Sx, Sy, true)
                    .isEmpty());
    EXPECT_EQ(B2, B);
}

TEST(CoreFontGlyphs, NoteDigitsFillTheDigitCellOfTheirStyle) {
    // The options are reset and the style table rebuilt, so GetPureNoteStylePtr returns the
    // default zip digit of 2.4 × 2.1 mm.
    Nuo4Render_Init();
    TrecNuo4DocOptions O;
    O.SetToDefault();
    RebuildAll(O);
    TNuo4MusicFont F;
    const TGPSizeF Zip = GetPureNoteStylePtr(0, nssZip)->GetDigitSize();
    EXPECT_NEAR(Zip.width(), 2.4, 1e-5);
    EXPECT_NEAR(Zip.height(), 2.1, 1e-5);
    for (int Face = dfFace0; Face <= dfFace3; ++Face) {
        // For each of the four faces, digit 3 spans the cell's full height with its bottom on the
        // origin, is centred at x = 0 and is no wider than the cell plus 2%.
        const QRectF R =
            F.CreatePath_NoteDigit(nullptr, 3, TNuo4DigitFace(Face), Zip).boundingRect();
        EXPECT_NEAR(R.top(), -2.1, 0.02 * 2.1) << Face;
        EXPECT_NEAR(R.bottom(), 0, 0.02 * 2.1) << Face;
        EXPECT_NEAR(R.center().x(), 0, 0.02 * 2.4) << Face;
        EXPECT_LE(R.width(), 2.4 * 1.02) << Face;
    }
    // The face-2 digit 5 is the glyph at U+0047.
    TGPRectF B;
    const QPainterPath D5 = F.CreatePath_NoteDigit(nullptr, 5, dfFace2, Zip);
    // The cfsDigit0 placement with code point 0x47 draws the same path as face 2 digit 5. The note
    // digit therefore uses digit 0's box for every code point of a face.
    const QPainterPath G47 = F.CreatePath_CoreFont_Char(
        nullptr, CoreFontSymbolInfo(cfsDigit0).WithUnicode(0x47), Zip, B, false);
    EXPECT_EQ(D5, G47);
    EXPECT_NE(D5, F.CreatePath_NoteDigit(nullptr, 7, dfFace2, Zip));
}

TEST(CoreFontGlyphs, DigitSizedFormScalesDesignUnitsByTheDigitWidth) {
    TNuo4MusicFont F;
    TGPRectF B;
    // 2.4 mm digit width: 0.006 mm per unit, twice that with scale 2.
    F.CreatePath_CoreFont_Char(nullptr, CoreFontSymbolInfo(cfsRepeat_Coda), TGPSizeF(2.4, 3), 2.0,
                               B, true);
    // The 2.4 mm width gives 0.006 mm per unit, and scale 2 doubles it to 0.012; the 3 mm height
    // does not enter. The 551 × 630 box thus becomes 6.612 × 7.56 mm, with its top at −630 × 0.012
    // above the origin.
    EXPECT_NEAR(B.width(), 551 * 0.012, 1e-9);
    EXPECT_NEAR(B.height(), 630 * 0.012, 1e-9);
    EXPECT_NEAR(B.left(), -276 * 0.012, 1e-9);
    EXPECT_NEAR(B.top(), -630 * 0.012, 1e-9);
}

TEST(CoreFontGlyphs, AccidentalsStandInTheirCellLeftOfTheReference) {
    TNuo4MusicFont F;
    // ssNone has no glyph and gives an empty path.
    EXPECT_TRUE(F.CreatePath_Accidental(nullptr, ssNone, 1.26, 3.6).isEmpty());
    // Natural box 200 x 593, RefPt (200, 204): the cell spans x -W..0, y -296/593 H .. 204/593 H.
    const double W = 1.26, H = 3.6;
    const QRectF Cell(-W, -H * 296 / 593, W, H);
    QPainterPath Prev;
    for (TNuo4Accidental A : {ssSharp, ssFlat, ssNatural}) {
        const QPainterPath P = F.CreatePath_Accidental(nullptr, A, W, H);
        ASSERT_FALSE(P.isEmpty()) << int(A);
        const QRectF R = P.boundingRect();
        EXPECT_GE(R.left(), Cell.left() - 0.02 * W);
        // Each accidental ends at x = 0, so the reference point is its right edge and the symbol
        // stands to its left.
        EXPECT_NEAR(R.right(), 0, 0.02 * W);
        EXPECT_GE(R.top(), Cell.top() - 0.02 * H);
        EXPECT_LE(R.bottom(), Cell.bottom() + 0.02 * H);
        // Comparing with the previous path shows that sharp, flat and natural each give their own
        // glyph; the first is compared with an empty path.
        EXPECT_NE(P, Prev);
        Prev = P;
    }
}

TEST(CoreFontGlyphs, ScriptStrokesFillTheRectangleAskedFor) {
    TNuo4MusicFont F;
    const TGPRectF R(1, 2, 3, 0.25);
    // Script strokes are stretched to the rectangle asked for, within 2% of its longer side.
    ExpectRectNear(F.CreateScriptLine_Horz(nullptr, R).boundingRect(), R, 0.02 * 3, "horz");
    const TGPRectF V(-1, -4, 0.3, 4);
    ExpectRectNear(F.CreateScriptLine_Vert(nullptr, V).boundingRect(), V, 0.02 * 4, "vert");
    const TGPRectF D(5, 5, 0.6, 0.7);
    ExpectRectNear(F.CreateScriptDot(nullptr, D).boundingRect(), D, 0.02, "dot");
}

TEST(CoreFontGlyphs, CodePointsOfTheEmbeddedFont) {
    TNuo4MusicFont F;
    EXPECT_TRUE(F.CodePointExsitsForCoreFont(0x0030));
    EXPECT_TRUE(F.CodePointExsitsForCoreFont(0x0020));  // the eighth-note tempo glyph
    EXPECT_TRUE(F.CodePointExsitsForCoreFont(0xF05E));
    EXPECT_TRUE(F.CodePointExsitsForCoreFont(0x266B));  // an extend symbol
    // U+4E00 and U+F7FF are not in the embedded font.
    EXPECT_FALSE(F.CodePointExsitsForCoreFont(0x4E00));
    EXPECT_FALSE(F.CodePointExsitsForCoreFont(0xF7FF));
}

TEST(CoreFontGlyphs, MissingResourceGivesEmptyGlyphsWithComputedSizes) {
    // A resource name that does not exist leaves the core font unloaded.
    TNuo4MusicFont Missing(QStringLiteral("NoSuchResource"));
    TNuo4MusicFont Loaded;
    EXPECT_FALSE(Missing.CoreFontLoaded());
    EXPECT_FALSE(Missing.GetFontInfoPtr(fuCore)->IsAssigned());
    EXPECT_TRUE(Missing.GetFontInfoPtr(fuCore)->Family.IsEmpty());
    // The millimetres per design unit are known even without the font, so sizes and bounds can
    // still be computed.
    EXPECT_NEAR(Missing.GetFontInfoPtr(fuCore)->FontSizePerDesignUnit, 0.006, 1e-12);
    EXPECT_TRUE(Loaded.GetFontInfoPtr(fuCore)->IsAssigned());
    EXPECT_EQ(Loaded.GetFontInfoPtr(fuCore)->FamilyName, "Nuo4Core");
    // A 500-unit ascent at 0.006 mm per unit is 3.0 mm.
    EXPECT_NEAR(Loaded.GetFontInfoPtr(fuCore)->WinAscent, 3.0, 1e-9);
    TGPRectF BM, BL;
    const auto& Info = CoreFontSymbolInfo(cfsYanYin);
    EXPECT_TRUE(
        Missing.CreatePath_CoreFont_Char(nullptr, Info, TGPSizeF(2, 1.2), BM, false).isEmpty());
    EXPECT_FALSE(
        Loaded.CreatePath_CoreFont_Char(nullptr, Info, TGPSizeF(2, 1.2), BL, false).isEmpty());
    // The bounds come from the descriptor alone, so they are the same whether or not the font
    // loaded.
    EXPECT_EQ(BM, BL);
    EXPECT_FALSE(Missing.CodePointExsitsForCoreFont(0x30));
    EXPECT_TRUE(Missing.CreatePath_NoteDigit(nullptr, 1, dfFace0, TGPSizeF(2.4, 3)).isEmpty());
}

// ---- Caches -------------------------------------------------------------------------------

TEST(CoreCharCache, BoxesWithinTheToleranceShareOneEntry) {
    TNuo4MusicFont F;
    const auto& Info = CoreFontSymbolInfo(cfsZhongYin);
    TGPRectF B1, B2, B3;
    const QPainterPath P1 = F.CreatePath_CoreFont_Char(nullptr, Info, TGPSizeF(2, 1.5), B1, false);
    // The first request creates the single cache entry.
    ASSERT_EQ(F.CachedCoreCharPathArray_GetItemCount(), 1);
    const QPainterPath P2 =
        F.CreatePath_CoreFont_Char(nullptr, Info, TGPSizeF(2.005, 1.505), B2, false);
    EXPECT_EQ(F.CachedCoreCharPathArray_GetItemCount(), 1);
    // A size within the tolerance returns the stored path and bounds unchanged.
    EXPECT_EQ(P2, P1);  // the earlier path, not one 0.005 mm larger
    EXPECT_EQ(B2, B1);
    // A bounds-only request is answered from the cache too.
    EXPECT_TRUE(
        F.CreatePath_CoreFont_Char(nullptr, Info, TGPSizeF(1.995, 1.5), B3, true).isEmpty());
    EXPECT_EQ(B3, B1);
    EXPECT_EQ(F.CachedCoreCharPathArray_GetItemCount(), 1);
    // Beyond the tolerance, or another code point: new entries.
    F.CreatePath_CoreFont_Char(nullptr, Info, TGPSizeF(2.02, 1.5), B3, false);
    F.CreatePath_CoreFont_Char(nullptr, Info.WithUnicode(0x24), TGPSizeF(2, 1.5), B3, false);
    // Size 2.02 and code point 0x24 each add an entry, giving 3. Together with the 2.009 lookup
    // below, this puts the size tolerance between 0.009 and 0.02 mm.
    EXPECT_EQ(F.CachedCoreCharPathArray_GetItemCount(), 3);
    EXPECT_EQ(F.CachedCoreCharPathArray_IndexOf(Info, TGPSizeF(2.009, 1.491)), 0);
    // A size of 2.5 mm matches no entry and returns -1.
    EXPECT_EQ(F.CachedCoreCharPathArray_IndexOf(Info, TGPSizeF(2.5, 1.5)), -1);
    F.CachedCoreCharPathArray_Clear();
    EXPECT_EQ(F.CachedCoreCharPathArray_GetItemCount(), 0);
    // After the clear, a lookup at the original size returns -1.
    EXPECT_EQ(F.CachedCoreCharPathArray_IndexOf(Info, TGPSizeF(2, 1.5)), -1);
}

TEST(CoreCharCache, DescriptorsSharingACodePointKeepTheirOwnPlacement) {
    TNuo4MusicFont F;
    // BoYin2 and BoYin-Down are both U+002B; their boxes differ by one design unit.
    const auto& A = CoreFontSymbolInfo(cfsBoYin2);
    const auto& B = CoreFontSymbolInfo(cfsBoYinDown);
    ASSERT_EQ(A.Unicode, B.Unicode);
    TGPRectF BA, BB;
    F.CreatePath_CoreFont_Char(nullptr, A, TGPSizeF(2.7, 1.1), 2.4, BA, false);
    F.CreatePath_CoreFont_Char(nullptr, B, TGPSizeF(2.7, 1.1), 2.4, BB, false);
    // The same code point with different descriptors gives two entries. The cache key includes the
    // descriptor's placement, as the different left edges show.
    EXPECT_EQ(F.CachedCoreCharPathArray_GetItemCount(), 2);
    EXPECT_NE(BA.left(), BB.left());
}

TEST(TextPathCache, KeysByUsageTextAndReferenceAndMovesThePathToEachPoint) {
    // Text paths need a surface; without one, nothing is cached.
    TSurface S;
    TNuo4MusicFont F;
    F.FontInfoArray_Set(fuDefault, QStringLiteral("Arial"), 3.5, 0);
    F.FontInfoArray_Set(fuLyric, QStringLiteral("微软雅黑"), 3.2, 0);
    F.FontInfoArray_Set(fuTitle, QStringLiteral("微软雅黑"), 6, 0);
    const auto SameRect = [](const TGPRectF& A, const TGPRectF& B) {
        return std::fabs(A.left() - B.left()) < 1e-9 && std::fabs(A.top() - B.top()) < 1e-9 &&
               std::fabs(A.width() - B.width()) < 1e-9 && std::fabs(A.height() - B.height()) < 1e-9;
    };
    // The same text anywhere is one entry, and each answer equals the text made at that point.
    for (const QPointF Pt : {QPointF(10, 10), QPointF(10.008, 9.995), QPointF(153.25, 241.5)}) {
        // Points near each other and far apart are tried. Each cached answer must equal a fresh
        // path made at that point.
        TGPRectF B, BN;
        const QPainterPath P = F.GetCachedTextPath_AtPos(S.G.get(), fuLyric, QStringLiteral("歌词"),
                                                         Pt, rpMiddleBaseline, B, false);
        const QPainterPath PN = F.GetTextPath_AtPos_NoCached(
            S.G.get(), fuLyric, QStringLiteral("歌词"), Pt, rpMiddleBaseline, BN, false);
        ASSERT_FALSE(P.isEmpty());
        EXPECT_TRUE(SameRect(B, BN)) << Pt.x();
        EXPECT_TRUE(SameRect(P.boundingRect(), PN.boundingRect())) << Pt.x();
        EXPECT_EQ(P.elementCount(), PN.elementCount());
        // At rpMiddleBaseline, the box is centred on the point's x.
        EXPECT_NEAR(B.center().x(), Pt.x(), 1e-9);
    }
    // Three points give one entry, so the position is not part of the cache key.
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 1);
    // Other text, reference or usage: new entries.
    TGPRectF B2;
    F.GetCachedTextPath_AtPos(S.G.get(), fuLyric, QStringLiteral("歌"), QPointF(10, 10),
                              rpMiddleBaseline, B2, false);
    F.GetCachedTextPath_AtPos(S.G.get(), fuLyric, QStringLiteral("歌词"), QPointF(10, 10),
                              rpLeftTop, B2, false);
    F.GetCachedTextPath_AtPos(S.G.get(), fuTitle, QStringLiteral("歌词"), QPointF(10, 10),
                              rpMiddleBaseline, B2, true);
    // Other text, another reference and another usage each add an entry, giving 4. The bounds-only
    // request for fuTitle is stored as well.
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 4);
    // The title entry is found even at point (70, 3), because the point plays no part in the
    // lookup.
    EXPECT_EQ(F.CachedTextPathArray_IndexOf(fuTitle, QStringLiteral("歌词"), QPointF(70, 3),
                                            rpMiddleBaseline),
              3);
    // Without a surface nothing is measured or stored.
    EXPECT_TRUE(F.GetCachedTextPath_AtPos(nullptr, fuLyric, QStringLiteral("x"), QPointF(0, 0),
                                          rpLeftTop, B2, false)
                    .isEmpty());
    // Without a surface, the bounds are left null.
    EXPECT_TRUE(B2.isNull());
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 4);
}

TEST(TextPathCache, ChangingAUsageFontDropsOnlyThatUsagesPaths) {
    TSurface S;
    TNuo4MusicFont F;
    F.FontInfoArray_Set(fuLyric, QStringLiteral("微软雅黑"), 3.2, 0);
    F.FontInfoArray_Set(fuTitle, QStringLiteral("微软雅黑"), 6, 0);
    TGPRectF B;
    for (const char* T : {"一", "二", "三"}) {
        F.GetCachedTextPath_AtPos(S.G.get(), fuLyric, QString::fromUtf8(T), QPointF(0, 0),
                                  rpLeftTop, B, false);
        F.GetCachedTextPath_AtPos(S.G.get(), fuTitle, QString::fromUtf8(T), QPointF(0, 0),
                                  rpLeftTop, B, false);
    }
    // Three texts in two usages give six entries, in lyric, title order.
    ASSERT_EQ(F.CachedTextPathArray_GetItemCount(), 6);
    // The same font again keeps the entries; another one drops the usage's.
    F.FontInfoArray_Set(fuLyric, QStringLiteral("微软雅黑"), 3.2, 0);
    // Setting the identical font again keeps the cache.
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 6);
    F.FontInfoArray_Set(fuLyric, QStringLiteral("楷体"), 3.2, 0);
    // A different family drops only the three lyric entries.
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 3);
    for (int I = 0; I < 3; ++I) EXPECT_EQ(F.CachedTextPathItem(I).Key.FontUsage, fuTitle);
    // The survivors are still found by their keys.
    EXPECT_EQ(
        F.CachedTextPathArray_IndexOf(fuTitle, QString::fromUtf8("三"), QPointF(0, 0), rpLeftTop),
        2);
    // A new lyric path is made with the new font.
    TGPRectF BK;
    F.GetCachedTextPath_AtPos(S.G.get(), fuLyric, QString::fromUtf8("一"), QPointF(0, 0), rpLeftTop,
                              BK, false);
    // The lyric text is made again with the new font as one new entry.
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 4);
    F.CachedTextPathArray_ClearAll();
    EXPECT_EQ(F.CachedTextPathArray_GetItemCount(), 0);
}

// ---- Usage fonts --------------------------------------------------------------------------

TEST(UsageFonts, AUsageWithoutAFontDrawsWithTheDefaultFont) {
    TSurface S;
    TNuo4MusicFont F;
    F.FontInfoArray_Set(fuDefault, QStringLiteral("Arial"), 3.5, 0);
    // fuMemo3 has no font of its own, so GetFont answers with the default's family and its 3.5 mm
    // size.
    ASSERT_FALSE(F.GetFontInfoPtr(fuMemo3)->IsAssigned());
    EXPECT_EQ(F.GetFont(fuMemo3).FamilyName, F.GetFont(fuDefault).FamilyName);
    EXPECT_EQ(F.GetFont(fuMemo3).Size, 3.5);
    TGPRectF BM, BD;
    const QPainterPath PM = F.GetTextPath_AtPos_NoCached(S.G.get(), fuMemo3, QStringLiteral("Abc"),
                                                         QPointF(1, 1), rpLeftTop, BM, false);
    const QPainterPath PD = F.GetTextPath_AtPos_NoCached(
        S.G.get(), fuDefault, QStringLiteral("Abc"), QPointF(1, 1), rpLeftTop, BD, false);
    EXPECT_FALSE(PM.isEmpty());
    // The unassigned usage draws the very same path and bounds as the default.
    EXPECT_EQ(PM, PD);
    EXPECT_EQ(BM, BD);
    // The unassigned usage reports an invalid record.
    EXPECT_FALSE(F.GetFontInfos()[fuMemo3].IsValid());
}

TEST(UsageFonts, MappedPlatformFamiliesAreObtainedAndMissingOnesFallBack) {
    TNuo4MusicFont F;
    F.FontInfoArray_Set(fuTitle, QStringLiteral("微软雅黑"), 6, 0);
    const auto* T = F.GetFontInfoPtr(fuTitle);
    // A Windows family name counts as found. FamilyName keeps the name asked for, while Family is
    // an installed family with another name.
    EXPECT_TRUE(T->Check());
    EXPECT_EQ(T->FamilyName, QStringLiteral("微软雅黑"));
    EXPECT_FALSE(T->Family.IsEmpty());
    EXPECT_NE(T->Family.Name, QStringLiteral("微软雅黑"));  // drawn with an installed family
    EXPECT_GT(T->WinAscent, 0);
    EXPECT_GT(T->FontSizePerDesignUnit, 0);
    F.FontInfoArray_Set(fuLyric, QStringLiteral("NoSuchFamily"), 3, FontStyleBold);
    const auto* L = F.GetFontInfoPtr(fuLyric);
    // An unknown family fails Check. The request survives in FamilyName_Init, FamilyName falls
    // back to Arial, and the bold style is kept.
    EXPECT_FALSE(L->Check());
    EXPECT_EQ(L->FamilyName_Init, QStringLiteral("NoSuchFamily"));
    EXPECT_EQ(L->FamilyName, QStringLiteral("Arial"));
    EXPECT_EQ(L->Font.Style, FontStyleBold);
    const TrecNuo4FontInfos Infos = F.GetFontInfos();
    EXPECT_EQ(Infos[fuTitle], (TrecNuo4FontInfo{u"微软雅黑", 6.0f, 0}));
    // GetFontInfos reports the family actually used, so the lyric entry reads Arial.
    EXPECT_EQ(Infos[fuLyric], (TrecNuo4FontInfo{u"Arial", 3.0f, fsBold}));
    EXPECT_EQ(Infos[fuCore].FamilyName, u"Nuo4Core");
}

TEST(UsageFonts, SameFamilyStyleAndSizeShareTheItemOfTheFirstUsage) {
    TNuo4MusicFont F;
    F.FontInfoArray_Set(fuMemo1, QStringLiteral("楷体"), 4.0, 0);
    EXPECT_EQ(F.FontInfoArray_IndexOf(QStringLiteral("楷体"), 4.005, 0), fuMemo1);
    // Matching needs the same family and style, with the size within a tolerance: 4.005 matches
    // 4.0, but 4.02 and italic do not.
    EXPECT_EQ(F.FontInfoArray_IndexOf(QStringLiteral("楷体"), 4.02, 0), -1);
    EXPECT_EQ(F.FontInfoArray_IndexOf(QStringLiteral("楷体"), 4.0, FontStyleItalic), -1);
    F.FontInfoArray_Set(fuMemo2, QStringLiteral("楷体"), 4.005, 0);
    // fuMemo2 shares fuMemo1's item, so it reads 4.0 and not its own 4.005.
    EXPECT_EQ(F.GetFontInfoPtr(fuMemo2)->Font.Size, 4.0);  // the shared item's size
    const TKoFontFamily Family = F.GetFontInfoPtr(fuMemo1)->Family;
    EXPECT_EQ(F.FontInfoArray_IndexOf(Family, 4.0, 0), fuMemo1);
    F.FontInfoArray_Set(fuMemo3, Family, 4.0, 0);
    EXPECT_EQ(F.GetFontInfoPtr(fuMemo3)->Font.FamilyName, Family.Name);
    // Set through the family object, fuMemo3 takes the shared item's requested name, "楷体".
    EXPECT_EQ(F.GetFontInfoPtr(fuMemo3)->FamilyName, QStringLiteral("楷体"));
    // Sharing with an item whose request fell back does not inherit its failed request.
    F.FontInfoArray_Set(fuMemo4, QStringLiteral("NoSuchFamily"), 3, 0);
    F.FontInfoArray_Set(fuText, QStringLiteral("Arial"), 3, 0);
    // Arial resolves to the family that fuMemo4 fell back to, so the two usages share an item.
    // fuText still passes Check.
    EXPECT_EQ(F.GetFontInfoPtr(fuText)->Font.FamilyName,
              F.GetFontInfoPtr(fuMemo4)->Font.FamilyName);
    EXPECT_TRUE(F.GetFontInfoPtr(fuText)->Check());
    F.FontInfoArray_Clear();
    // Clearing leaves every usage unassigned.
    for (int U = 0; U < Nuo4FontUsageCount; ++U)
        EXPECT_FALSE(F.GetFontInfoPtr(TNuo4FontUsage(U))->IsAssigned());
}

// ---- Drum digits --------------------------------------------------------------------------

TEST(DrumDigit, CrossCoreCharacterOrTextCharacter) {
    // This test uses the global font and options, so it resets them first and again at the end.
    Nuo4Render_Init();
    Nuo4DocOptions().SetToDefault();
    RebuildAll();
    TSurface S;
    TNuo4MusicFont& F = Nuo4MusicFont();
    const TGPSizeF D(2.4, 3);
    // No character: the drum cross of the standard face, whatever face is asked elsewhere.
    TrecNuo4DrumPitch None;
    // With no character, the result is face 0's drum cross.
    EXPECT_EQ(F.CreatePath_NoteDigit_Drum(S.G.get(), None, D),
              F.CreatePath_NoteDigit(S.G.get(), DigitDrum, dfFace0, D));
    // A music-font character: centred on its advance with the baseline at the origin, at the
    // fuCore size, then scaled and moved by the document options.
    TrecNuo4DrumPitch Core;
    Core.Initiallize(u'一', true);  // not in the music font
    // A code point missing from the music font gives an empty path.
    EXPECT_TRUE(F.CreatePath_NoteDigit_Drum(S.G.get(), Core, D).isEmpty());
    Core.Initiallize(0x0054, true);  // general digit 0: design y 100 ... 500
    const QRectF R1 = F.CreatePath_NoteDigit_Drum(S.G.get(), Core, D).boundingRect();
    // Design y 100 to 500 at 0.006 mm per unit puts the bottom at −0.6 mm and the top at −3.0 mm
    // above the baseline.
    EXPECT_NEAR(R1.bottom(), -100 * 0.006, 0.02);
    EXPECT_NEAR(R1.top(), -500 * 0.006, 0.02);
    EXPECT_NEAR(R1.center().x(), 0, 0.05);
    Nuo4DocOptions().Param_DrumPitchChar.CoreFont_Scale = 2;
    Nuo4DocOptions().Param_DrumPitchChar.CoreFont_OffsetCoef = {0.5f, -1};
    const QRectF R2 = F.CreatePath_NoteDigit_Drum(S.G.get(), Core, D).boundingRect();
    EXPECT_NEAR(R2.height(), 2 * R1.height(), 1e-6);
    EXPECT_NEAR(R2.center().x(), 0.5 * 2.4, 1e-6);
    // Scale 2 doubles the height. The x offset of 0.5 × 2.4 moves the centre to 1.2. The y offset
    // of −1 × 3 mm moves the bottom to 2 × −0.6 − 3 = −4.2.
    EXPECT_NEAR(R2.bottom(), 2 * R1.bottom() - 3, 1e-6);
    // A text character in the fuDrumPitch font, placed at the offset and scaled by the digit
    // size over the document digit size.
    TrecNuo4DrumPitch Text;
    Text.Initiallize(u'x', false);
    const QRectF T1 = F.CreatePath_NoteDigit_Drum(S.G.get(), Text, D).boundingRect();
    ASSERT_FALSE(T1.isEmpty());
    // The text character is centred horizontally, and it stands above the digit bottom.
    EXPECT_NEAR(T1.center().x(), 0, 0.1);
    EXPECT_LT(T1.bottom(), 0);  // the baseline is 0.1 H above the digit bottom
    const QRectF T2 = F.CreatePath_NoteDigit_Drum(S.G.get(), Text, TGPSizeF(4.8, 3)).boundingRect();
    // Doubling the digit width doubles the character's width and leaves its height unchanged, so
    // each axis scales on its own.
    EXPECT_NEAR(T2.width(), 2 * T1.width(), 1e-6);
    EXPECT_NEAR(T2.height(), T1.height(), 1e-6);
    Nuo4DocOptions().SetToDefault();
}

// ---- Facade -------------------------------------------------------------------------------

TEST(MusicFontFacade, SurfaceFontsAndDigitSize) {
    Nuo4Render_Init();
    Nuo4DocOptions().SetToDefault();
    TSurface S;
    // The facade draws on the global surface. It is set back to nullptr at the end, because S is
    // destroyed with the test.
    SetDestGraphics(S.G.get());
    EXPECT_EQ(GetDestGraphics(), S.G.get());
    // Resetting loads the default text fonts: lyric at 3.2 and subtitle in 仿宋.
    MusicFont_ResetTextFonts();
    EXPECT_EQ(MusicFont_GetFontSize(fuLyric), 3.2f);
    EXPECT_EQ(MusicFont_GetFontInfoItem(fuSubTitle).FamilyName, QStringLiteral("仿宋"));
    MusicFont_SetFont(fuLyric, QStringLiteral("楷体"), 4, FontStyleItalic);
    // Changing the size keeps the family and the italic style that were set just before.
    MusicFont_SetFontSize(fuLyric, 5);
    EXPECT_EQ(MusicFont_GetFontInfoItem(fuLyric).FamilyName, QStringLiteral("楷体"));
    EXPECT_EQ(MusicFont_GetFont(fuLyric).Size, 5);
    EXPECT_EQ(MusicFont_GetFont(fuLyric).Style, FontStyleItalic);
    EXPECT_EQ(MusicFont_GetFontFamily(fuLyric), MusicFont_GetFontInfoItem(fuLyric).Family);
    TGPRectF B;
    EXPECT_FALSE(
        MusicFont_GetTextPath_AtPos(fuLyric, QStringLiteral("la"), QPointF(0, 0), rpLeftTop, B)
            .isEmpty());
    TGPRectF GB;
    Nuo4MusicFont().CreatePath_CoreFont_Char(nullptr, CoreFontSymbolInfo(cfsRing), TGPSizeF(1, 1),
                                             GB, false);
    // The text-path call above filled the text cache.
    EXPECT_GT(Nuo4MusicFont().CachedTextPathArray_GetItemCount(), 0);
    // One call empties both the text and the core-character caches.
    MusicFont_ClearAllCaches();  // as after loading a file
    EXPECT_EQ(Nuo4MusicFont().CachedTextPathArray_GetItemCount(), 0);
    EXPECT_EQ(Nuo4MusicFont().CachedCoreCharPathArray_GetItemCount(), 0);
    MusicFont_ResetTextFonts();
    EXPECT_EQ(MusicFont_GetFont(fuLyric).Size, 3.2f);
    // Resetting the text fonts leaves the core font's usage as it was.
    EXPECT_EQ(MusicFont_GetFont(fuCore).FamilyName, QStringLiteral("Nuo4Core"));  // untouched
    // The document digit: 3 mm high, 0.8 wide.
    EXPECT_NEAR(DocDigitSize().width(), 2.4, 1e-6);
    // The document digit is 3 mm high with a 0.8 width ratio, so 2.4 mm wide. A coefficient of 0.5
    // is 1.2 mm across and 1.5 mm down, and the inverse functions return 0.5.
    EXPECT_NEAR(DocDigitCoefToMM_W(0.5), 1.2, 1e-6);
    EXPECT_NEAR(DocDigitCoefToMM_H(0.5), 1.5, 1e-6);
    EXPECT_NEAR(DocDigitMMToCoef_W(1.2), 0.5, 1e-6);
    EXPECT_NEAR(DocDigitMMToCoef_H(1.5), 0.5, 1e-6);
    SetDestGraphics(nullptr);
}

TEST(MusicFontFacade, ApplyingAFontsSectionReportsMissingButNotMappedFamilies) {
    Nuo4Render_Init();
    TNuo4ABCBuffer B(QString::fromUtf8(".Fonts\rTitle = 微软雅黑, 7\rLyric = NoSuchFamily, 3\r"
                                       "SubTitle = 仿宋, 4\rMemo1 = arial, 3\r"
                                       "WordsByAndMusicBy = 楷体, 4\r")
                         .toStdU16String());
    B.UpdateFonts();
    // Of the five families, only NoSuchFamily is reported. The Windows names and the lower-case
    // "arial" all resolve.
    ASSERT_EQ(B.FontsCheckInfoArray.size(), 1u);
    EXPECT_EQ(B.FontsCheckInfoArray[0].FontUsage, fuLyric);
    EXPECT_EQ(B.FontsCheckInfoArray[0].FamilyName, u"NoSuchFamily");
    EXPECT_EQ(MusicFont_GetFont(fuTitle).Size, 7);
    // UpdateFonts applies the section to the global font, where the unknown lyric family has
    // fallen back to Arial.
    EXPECT_EQ(MusicFont_GetFontInfoItem(fuLyric).FamilyName, QStringLiteral("Arial"));
    // The title-block edits carry the table's fonts.
    TNuo4ABCTextReplaceItems Items;
    B.SectionFonts_UpdateAllTitleBlockFonts(Items);
    ASSERT_FALSE(Items.empty());
    // The rewritten title line prints the size with two decimals.
    EXPECT_EQ(QString::fromStdU16String(Items[0].NewText),
              QString::fromUtf8("Title = 微软雅黑, 7.00"));
    // The global text fonts are restored for later tests.
    MusicFont_ResetTextFonts();
}

TEST(MusicFontFacade, MainDigitOptionRebuildsTheStyleTable) {
    Nuo4Render_Init();
    Nuo4DocOptions().SetToDefault();
    RebuildAll();
    TNuo4ABCBuffer B(u".Options\rDigit = 0, 4.00, 0.80\r");
    // UpdateOptions writes the section into the global options and rebuilds the style table, so
    // the normal digit becomes 4 mm high.
    B.UpdateOptions();
    EXPECT_NEAR(Nuo4DocOptions().Param_MainDigit.Height, 4.0, 1e-6);
    EXPECT_NEAR(GetPureNoteStylePtr(0, nssNormal)->GetDigitHeight(), 4.0, 1e-6);
    // Options parsed into another record leave the table alone.
    TrecNuo4DocOptions Local;
    TrecNuo4ABCParseInfo_OptionItem Item;
    Item.ItemType = soitDigit;
    Item.Param_Digit.Height = 5;
    // Applying the item to a separate record leaves the global style table at 4 mm.
    Item.ApplyTo(Local);
    EXPECT_NEAR(GetPureNoteStylePtr(0, nssNormal)->GetDigitHeight(), 4.0, 1e-6);
    // The defaults are restored and the table rebuilt for later tests.
    Nuo4DocOptions().SetToDefault();
    RebuildAll();
}
