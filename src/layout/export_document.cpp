#include "layout/export_document.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "format/doc_options.h"
#include "format/section_title.h"
#include "format/text_element.h"
#include "layout/draw_document.h"
#include "layout/simple_buffer.h"
#include "render/basic_glyphs.h"
#include "render/music_font.h"
#include "render/svg_device.h"
#include "render/symbol_basic.h"

namespace nuo4 {

namespace {

// A text without lines still has its first page (title, page symbols).
int32_t PageCount(const TNuo4SimpleBuffer& B) {
    return std::max<int32_t>(1, int32_t(B.PageInfoArray.size()));
}

QString TitleText(const TNuo4SimpleBuffer& B, TNuo4SectionTitleItemType AType) {
    if (!B.GetABCBuffer()) return QString();
    const std::u16string& S = B.GetABCBuffer()->Section_Title.Buffer.GetText(AType);
    return QString::fromUtf16(S.data(), qsizetype(S.size())).simplified();
}

QString XmlEscaped(const QString& S) {
    return S.toHtmlEscaped();
}

// Title and author as XMP, the document metadata every PDF reader shows.
QByteArray XmpMetadata(const QString& ATitle, const QString& AAuthor) {
    QString X = QStringLiteral(
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n");
    X += QStringLiteral(
             "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt>"
             "</dc:title>\n")
             .arg(XmlEscaped(ATitle));
    if (!AAuthor.isEmpty())
        X += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                 .arg(XmlEscaped(AAuthor));
    X += QStringLiteral(
        "<pdf:Producer>Nuo4</pdf:Producer>\n<xmp:CreatorTool>Nuo4</xmp:CreatorTool>\n"
        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return X.toUtf8();
}

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray PdfTextString(const QString& S) {
    QByteArray B("<FEFF");
    for (const QChar C : S) B += QByteArray::number(C.unicode() + 0x10000, 16).mid(1).toUpper();
    return B + '>';
}

// The character a glyph's text should read as: the writer takes the first code point that the
// font maps to a glyph, and a CJK font shares the glyphs of its radicals with the ideographs, so
// "二" would read as the radical "⼆". A radical becomes the ideograph it is equivalent to.
char16_t ScoreCharacterOf(char16_t AUnicode) {
    const bool bRadical =
        (AUnicode >= 0x2E80 && AUnicode <= 0x2EFF) || (AUnicode >= 0x2F00 && AUnicode <= 0x2FDF);
    if (!bRadical) return AUnicode;
    const QString N = QString(QChar(AUnicode)).normalized(QString::NormalizationForm_KC);
    return N.size() == 1 ? char16_t(N[0].unicode()) : AUnicode;
}

// Rewrites the characters of the fonts' glyph-to-text maps in place (each is four hexadecimal
// digits, so no offset of the file changes). Ranges that map to consecutive characters are
// left as they are.
void MapPdfTextToScoreCharacters(QByteArray& APdf) {
    static const QRegularExpression Section(
        QStringLiteral("beginbf(char|range)\\n(.*?)endbf(char|range)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Hex(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    const QString Text = QString::fromLatin1(APdf);
    for (auto It = Section.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        const bool bRange = M.captured(1) == QLatin1String("range");
        const QStringList Lines = M.captured(2).split(u'\n');
        qsizetype Pos = M.capturedStart(2);
        for (const QString& Line : Lines) {
            // Sources first (one for a char, two for a range), then the characters.
            int Skip = bRange ? 2 : 1;
            const bool bArray = Line.contains(u'[');
            // "<a> <b> <u>": a run of characters from u, left alone.
            if (bRange && !bArray) Skip = 3;
            for (auto H = Hex.globalMatch(Line); H.hasNext();) {
                const QRegularExpressionMatch G = H.next();
                if (Skip > 0) {
                    --Skip;
                    continue;
                }
                const char16_t U = char16_t(G.captured(1).toUInt(nullptr, 16));
                const char16_t V = ScoreCharacterOf(U);
                if (V == U) continue;
                const QByteArray New = QByteArray::number(0x10000 + V, 16).mid(1).toUpper();
                APdf.replace(Pos + G.capturedStart(1), 4, New);
            }
            Pos += Line.size() + 1;
        }
    }
}

// The readable text of a music-font character: digits, key and tempo marks, dynamics and
// repeat words; empty for a glyph that is no text.
QString ReadableMusicFontText(char16_t C) {
    if (C >= 0x31 && C <= 0x37) return QString(QChar(C));  // note digits
    // The general digits (meters, tuplet numbers) read through the meters' own text instead:
    // stacked, they would read as two lines.
    if (C >= 0x5E && C <= 0x67) return QString(QChar(u'0' + (C - 0x5E)));     // second digits
    if (C >= 0x68 && C <= 0x6E) return QString(QChar(u"CDEFGAB"[C - 0x68]));  // key letters
    static const QHash<char16_t, QString> Marks = {
        {0x7D, QStringLiteral("1=")},      {0x7E, QStringLiteral("\u2669=")},
        {0x20, QStringLiteral("\u266A=")}, {0xB6, QStringLiteral("\u2669.=")},
        {0x75, QStringLiteral("ppp")},     {0x76, QStringLiteral("pp")},
        {0x77, QStringLiteral("p")},       {0x78, QStringLiteral("mp")},
        {0x79, QStringLiteral("mf")},      {0x7A, QStringLiteral("f")},
        {0x7B, QStringLiteral("ff")},      {0x7C, QStringLiteral("fff")},
        {0x70, QStringLiteral("D.S.")},    {0x71, QStringLiteral("D.C.")},
        {0x72, QStringLiteral("Fine")},    {0x2F, QStringLiteral("/")},
    };
    return Marks.value(C);
}

// The glyph-to-text map of the music font again, every glyph with its readable text, as the
// stream object ANumber (the writer's own map gives the font's private codes).
QByteArray ReadableMusicFontMap(const QString& AOldMap) {
    static const QRegularExpression Hex(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    static const QRegularExpression Lines(
        QStringLiteral("beginbf(char|range)\\n(.*?)endbf(?:char|range)"),
        QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::pair<uint32_t, char16_t>> Map;  // glyph, character
    for (auto It = Lines.globalMatch(AOldMap); It.hasNext();) {
        const auto M = It.next();
        const bool bRange = M.captured(1) == QLatin1String("range");
        for (const QString& Line : M.captured(2).split(u'\n')) {
            std::vector<uint32_t> V;
            for (auto H = Hex.globalMatch(Line); H.hasNext();)
                V.push_back(H.next().captured(1).toUInt(nullptr, 16));
            if (!bRange && V.size() == 2) Map.push_back({V[0], char16_t(V[1])});
            if (bRange && V.size() >= 3) {
                const bool bArray = Line.contains(u'[');
                for (uint32_t G = V[0]; G <= V[1]; ++G) {
                    const size_t K = bArray ? 2 + (G - V[0]) : 2;
                    if (K >= V.size()) break;
                    Map.push_back({G, char16_t(bArray ? V[K] : V[2] + (G - V[0]))});
                }
            }
        }
    }
    auto Hex4 = [](uint32_t V) { return QByteArray::number(0x10000 + V, 16).mid(1).toUpper(); };
    QByteArray Body;
    std::vector<QByteArray> Entries;
    for (const auto& [G, C] : Map) {
        const QString T = ReadableMusicFontText(C);
        if (T.isEmpty()) continue;
        QByteArray E = "<" + Hex4(G) + "> <";
        for (const QChar Ch : T) E += Hex4(Ch.unicode());
        Entries.push_back(E + ">\n");
    }
    Body +=
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t I = 0; I < Entries.size(); I += 100) {
        const size_t N = std::min<size_t>(100, Entries.size() - I);
        Body += QByteArray::number(qulonglong(N)) + " beginbfchar\n";
        for (size_t J = I; J < I + N; ++J) Body += Entries[J];
        Body += "endbfchar\n";
    }
    Body += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return "<< /Length " + QByteArray::number(Body.size()) + " >>\nstream\n" + Body +
           "\nendstream\nendobj\n";
}

// Appends an incremental update to the writer's file: document information that names the title
// and the author (the writer has no author of its own), and the font dictionaries again with
// the subset tag their descriptors already carry, so that readers see the fonts as the subsets
// they are. The update is the new objects, their cross-reference section and a trailer that
// points back to the writer's. The file is left as it is when its trailer cannot be read.
void AddPdfUpdate(QByteArray& APdf, const QString& ATitle, const QString& AAuthor) {
    const qsizetype T = APdf.lastIndexOf("trailer"), X = APdf.lastIndexOf("startxref");
    if (T < 0 || X < T) return;
    const QString TrailerText = QString::fromLatin1(APdf.mid(T, X - T));
    const QRegularExpression SizeRe(QStringLiteral("/Size\\s+(\\d+)")),
        RootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")),
        IdRe(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])"));
    const auto Size = SizeRe.match(TrailerText), Root = RootRe.match(TrailerText),
               Id = IdRe.match(TrailerText);
    bool bOk = false;
    const qint64 PrevXref =
        QString::fromLatin1(APdf.mid(X + 9, 32)).simplified().section(' ', 0, 0).toLongLong(&bOk);
    if (!Size.hasMatch() || !Root.hasMatch() || !bOk) return;
    const int Info = Size.captured(1).toInt();
    // Font names by their tagged names.
    const QString Text = QString::fromLatin1(APdf.left(T));
    QHash<QString, QString> Tagged;
    const QRegularExpression TagRe(QStringLiteral("/FontName /([A-Z]{6})\\+([^\\s/<>\\[\\]()]+)"));
    for (auto It = TagRe.globalMatch(Text); It.hasNext();) {
        const auto M = It.next();
        Tagged.insert(M.captured(2), M.captured(1) + '+' + M.captured(2));
    }
    const QRegularExpression FontRe(QStringLiteral(
        "(?:^|\\n)(\\d+) 0 obj\\n(<< /Type /Font\\n/Subtype /(?:Type0|CIDFontType2)\\n/BaseFont "
        "/)([^\\s/]+)([^e]*(?:e(?!ndobj)[^e]*)*)endobj"));
    std::vector<std::pair<int, QByteArray>> Objects;
    for (auto It = FontRe.globalMatch(Text); It.hasNext();) {
        const auto M = It.next();
        const auto Name = Tagged.constFind(M.captured(3));
        if (Name == Tagged.constEnd()) continue;
        Objects.push_back({M.captured(1).toInt(),
                           (M.captured(2) + *Name + M.captured(4)).toLatin1() + "endobj\n"});
    }
    // The music font's texts read as what they show ("1=F", "2/4").
    static const QRegularExpression MusicRe(
        QStringLiteral("/BaseFont /(?:[A-Z]{6}\\+)?Nuo4Core\\b[^>]*?/ToUnicode (\\d+) 0 R"));
    for (auto It = MusicRe.globalMatch(Text); It.hasNext();) {
        const int Number = It.next().captured(1).toInt();
        const qsizetype At = Text.indexOf(QStringLiteral("\n%1 0 obj\n").arg(Number));
        const qsizetype End = At < 0 ? -1 : Text.indexOf(QStringLiteral("endstream"), At);
        if (End > At) Objects.push_back({Number, ReadableMusicFontMap(Text.mid(At, End - At))});
    }
    QByteArray InfoObject = "<<\n/Title " + PdfTextString(ATitle);
    if (!AAuthor.isEmpty()) InfoObject += "\n/Author " + PdfTextString(AAuthor);
    InfoObject += "\n/Creator (Nuo4)\n/Producer (Nuo4)\n>>\nendobj\n";
    Objects.push_back({Info, InfoObject});
    if (!APdf.endsWith('\n')) APdf += '\n';
    QByteArray Xref = "xref\n";
    for (const auto& [Number, Body] : Objects) {
        Xref += QByteArray::number(Number) + " 1\n" +
                QByteArray::number(APdf.size()).rightJustified(10, '0') + " 00000 n \n";
        APdf += QByteArray::number(Number) + " 0 obj\n" + Body;
    }
    const qsizetype XrefPos = APdf.size();
    APdf += Xref;
    APdf += "trailer\n<<\n/Size " + QByteArray::number(Info + 1) + "\n/Root " +
            Root.captured(1).toLatin1() + "\n/Info " + QByteArray::number(Info) + " 0 R\n";
    if (Id.hasMatch()) APdf += "/ID " + Id.captured(1).toLatin1() + "\n";
    APdf += "/Prev " + QByteArray::number(PrevXref) + "\n>>\nstartxref\n" +
            QByteArray::number(XrefPos) + "\n%%EOF\n";
}

// The meters of a page as the text they stand for ("2/4"), in a text font fully transparent
// over each meter: the music font stacks a meter's digits, which carry no text of their own.
void DrawMeterTexts(TNuo4SimpleBuffer& B, QPainter& APainter, int32_t APage) {
    struct TMeterAt {
        TGPPointF At;  // the left of its digits, on their middle
        double Room;   // to what follows it
        TrecNuo4Meter Meter;
    };
    std::vector<TMeterAt> Meters;
    auto Width = [](const TrecNuo4Meter& M) {
        TrecNuo4SymbolMeter R;
        R.Meter = M;
        TGPRectF Bounds;
        double Cy = 0;
        CreatePath_Meter(R, Bounds, Cy, true);
        return RectIsEmpty(Bounds) ? 0.0 : Bounds.width();
    };
    // The title's meters close its key-and-meters item, one digit width apart.
    const int32_t K = tbitKeyAndMeters;
    if (APage == 0 && B.bWithTitleBlock && K < int32_t(B.TitleItemsBoundsArray.size()) &&
        B.GetABCBuffer()) {
        const TGPRectF Box = B.TitleItemsBoundsArray[size_t(K)];
        std::vector<TrecNuo4Meter> Title;
        for (const TRecNuo4TextElement& E : GetElementArray_FromABCText(
                 B.GetABCBuffer()->Section_Title.Buffer.GetText(TNuo4SectionTitleItemType(K))))
            if (E.aType == stetKeyAndMeters)
                Title.insert(Title.end(), E.KeyAndMeters.Meters.begin(),
                             E.KeyAndMeters.Meters.end());
        // The last has the room of a few digits; nothing follows it on its line.
        const double W0 = DocDigitSize().width();
        double Right = Box.right(), Room = 4 * W0;
        for (auto It = Title.rbegin(); !RectIsEmpty(Box) && It != Title.rend(); ++It) {
            const double W = Width(*It);
            Meters.push_back({TGPPointF(Right - W, Box.center().y()), std::max(Room, W), *It});
            Right -= W + W0;
            Room = W + W0;
        }
    }
    if (APage >= 0 && APage < int32_t(B.PageInfoArray.size())) {
        const TKoRange R = B.PageInfoArray[size_t(APage)].BasicIndexRange;
        for (int32_t I = R.StartIndex; R.IsNonEmpty() && I <= R.EndIndex(); ++I)
            if (B.Basic_GetSymbolType(I) == sbstMeter) {
                auto* S = static_cast<TNuo4SymbolMeter*>(B.Basic_GetSymbol(I));
                const TGPRectF Box = S->BoundsWithPos();
                if (!S->Hided() && !RectIsEmpty(Box))
                    Meters.push_back(
                        {TGPPointF(Box.left(), Box.center().y()), Box.width(), S->Rec().Meter});
            }
    }
    if (Meters.empty()) return;
    TKoGraphics G(&APainter);
    PrepareGraphics(G, 1.0);
    // Each text on the baseline of the digits beside it (the key's, the notes'), with their
    // line height where there is room, a little right of its meter's left edge (which the key
    // letter's advance reaches), so that it reads as a word of its own on their line.
    const QFont F = MusicFont_GetFont(fuKeyAndMeters).ToReferenceQFont();
    const QFontMetricsF Fm(F);
    const double H = DocDigitSize().height();
    APainter.save();
    APainter.setFont(F);
    APainter.setPen(QColor(0, 0, 0, 0));
    const QTransform World = APainter.worldTransform();
    for (const TMeterAt& M : Meters) {
        if (M.Meter.FenZi <= 0) continue;  // a free meter shows no digits
        const QString T = QStringLiteral("%1/%2").arg(M.Meter.FenZi).arg(M.Meter.FenMu);
        const double Advance = Fm.horizontalAdvance(T);
        if (Advance <= 0 || Fm.height() <= 0) continue;
        const double Inset = 0.15 * M.Room;
        const double K = std::min(1.4 * H / Fm.height(), (M.Room - 2 * Inset) / Advance);
        APainter.setWorldTransform(QTransform::fromTranslate(M.At.x() + Inset, M.At.y() + H / 2) *
                                   World);
        APainter.scale(K, K);
        APainter.drawText(QPointF(0, 0), T);
    }
    APainter.restore();
}

void DrawThrough(const TNuo4PageDrawHook& AHook, int32_t APage, const std::function<void()>& F) {
    if (AHook)
        AHook(APage, F);
    else
        F();
}

}  // namespace

void Nuo4DrawPageForExport(TNuo4SimpleBuffer& B, QPainter& APainter, int32_t APage, bool bAux,
                           QPointF AOrigin) {
    TKoGraphics G(&APainter);
    PrepareGraphics(G, 1.0);
    if (!AOrigin.isNull()) G.TranslateTransform(-AOrigin.x(), -AOrigin.y());
    TKoGraphics* Old = GetDestGraphics();
    SetDestGraphics(&G);
    const TrecNuo4AuxInfoSettings& A = Nuo4AuxInfoSettings();
    if (bAux) {
        Draw_AllSymbols_Page(B, G, odDisplay, APage, A.bShowBarNumber, A.bShowLineNumber,
                             A.bShowPageNumber, false, nullptr);
        DrawAWCoefLockedIndicator(B, G, APage);
        DrawPageBreakMarker(B, G, APage);
    } else {
        Draw_AllSymbols_Page(B, G, odPrinter, APage, false, false, false, true, nullptr);
    }
    SetDestGraphics(Old);
}

QString Nuo4ExportTitle(const TNuo4SimpleBuffer& B) {
    return TitleText(B, tbitTitle);
}

QString Nuo4ExportAuthor(const TNuo4SimpleBuffer& B) {
    return TitleText(B, tbitWordsByAndMusicBy);
}

bool Nuo4ExportPagesToPdf(TNuo4SimpleBuffer& B, QIODevice& ADevice, TKoRange APages, bool bAux,
                          const TNuo4PageDrawHook& AHook) {
    if (!APages.IsNonEmpty() || APages.StartIndex < 0 || APages.EndIndex() >= PageCount(B))
        return false;
    const TrecNuo4DocOptionsParam_Paper Paper = Nuo4DocOptions().Param_Paper;
    // Written whole first: the document information goes on at its end.
    QBuffer Bytes;
    Bytes.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Bytes);
    if (!Writer.setPageSize(QPageSize(QSizeF(Paper.Width, Paper.Height), QPageSize::Millimeter,
                                      QString(), QPageSize::ExactMatch)))
        return false;
    Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    Writer.setResolution(1200);
    const QString Title = Nuo4ExportTitle(B), Author = Nuo4ExportAuthor(B);
    Writer.setTitle(Title);
    Writer.setCreator(QStringLiteral("Nuo4"));
    Writer.setDocumentXmpMetadata(XmpMetadata(Title, Author));
    QPainter P;
    if (!P.begin(&Writer)) return false;
    for (int32_t Pg = APages.StartIndex; Pg <= APages.EndIndex(); ++Pg) {
        if (Pg > APages.StartIndex && !Writer.newPage()) {
            P.end();
            return false;
        }
        DrawThrough(AHook, Pg, [&] { Nuo4DrawPageForExport(B, P, Pg, bAux); });
        DrawMeterTexts(B, P, Pg);
    }
    if (!P.end()) return false;
    QByteArray Pdf = Bytes.data();
    MapPdfTextToScoreCharacters(Pdf);
    AddPdfUpdate(Pdf, Title, Author);
    return ADevice.write(Pdf) == Pdf.size();
}

bool Nuo4ExportPageToSvg(TNuo4SimpleBuffer& B, QIODevice& ADevice, int32_t APage, bool bAux,
                         const TNuo4PageDrawHook& AHook) {
    if (APage < 0 || APage >= PageCount(B)) return false;
    const TrecNuo4DocOptionsParam_Paper Paper = Nuo4DocOptions().Param_Paper;
    constexpr double SvgDpi = 96;
    const QSize Px(qRound(Paper.Width / 25.4 * SvgDpi), qRound(Paper.Height / 25.4 * SvgDpi));
    TKoSvgDevice Svg(Px, SvgDpi);
    Svg.SetTitle(Nuo4ExportTitle(B));
    Svg.SetDescription(Nuo4ExportAuthor(B));
    QPainter P;
    if (!P.begin(&Svg)) return false;
    // The aids of the view have no paper of their own.
    if (bAux) P.fillRect(QRect(QPoint(0, 0), Px), Qt::white);
    DrawThrough(AHook, APage, [&] { Nuo4DrawPageForExport(B, P, APage, bAux); });
    return P.end() && ADevice.write(Svg.Data()) == Svg.Data().size();
}

}  // namespace nuo4
