/*
 * Draws a score buffer's pages onto a TKoGraphics surface for the display, a printer, a PDF or
 * EMF. Draw_AllSymbols_Page is the hub: it draws the page symbols, the page number and the title
 * block, then for each line the bar and line numbers, the basic symbols with their beams, the
 * attachments, the lyric underlines and, on the display, the rules-check marks. The auxiliary
 * settings are one process-wide object, and five of their switches are copied into the symbol view
 * settings that the symbols read. GetPageDrawInfo gathers the error lists once per page so each
 * line only filters them. Printing runs inside TNuo4PrintDrawScope, which strips highlights and
 * auxiliary switches and restores them when it ends.
 */
#include "layout/draw_document.h"

#include <QLineF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "format/doc_options.h"
#include "format/section_title.h"
#include "layout/buffer_lyrics.h"
#include "layout/collisions.h"
#include "layout/layout_paragraphs.h"
#include "layout/layout_system.h"
#include "layout/simple_buffer.h"
#include "render/glyph_outlines.h"
#include "render/music_font.h"
#include "render/note_style.h"
#include "render/note_symbol.h"
#include "render/symbol_view.h"

namespace nuo4 {

namespace {
constexpr TGPColor Grey = 0xFF808080u, Blue = 0xFF0000FFu, Red = 0xFFFF0000u;
constexpr TGPColor Purple = 0x80800080u;  // indicators, alpha 128
constexpr TGPColor MarkColor = 0x80FF0000u;
constexpr TGPColor TitleMarkColor = 0xC0FF0000u;

// Copies exactly S.size() UTF-16 code units, so the string needs no terminator.
QString Q(const std::u16string& S) {
    return QString::fromUtf16(S.data(), qsizetype(S.size()));
}

// APath moved by AOffset, drawn as the moved copy would be; a surface that keeps text reads the
// glyphs of the path itself, once for all the places it is drawn at.
void FillPathAt(TKoGraphics& G, const QPainterPath& APath, QPointF AOffset, TGPColor AColor) {
    // With no text-keeping surface (tdNone) or an empty path, this is a plain fill, translated
    // only when the offset is non-zero.
    const TKoTextDevice D = TextDeviceOf(G.Painter());
    if (D == tdNone || APath.isEmpty())
        return G.FillPath(AOffset.isNull() ? APath : APath.translated(AOffset), AColor);
    // The helper gets the path untranslated plus the offset, so the same path object is seen for
    // every place it is drawn.
    GlyphOutlines_FillPath(*G.Painter(), D, APath, AOffset, ToQColor(AColor));
}

// An auxiliary text with its reference point; returns its bounds.
TGPRectF DrawAuxText(TKoGraphics& G, const QString& AText, TGPPointF APt, TTextRectPos APos,
                     TGPColor AColor) {
    // The text's path kept at the origin, filled where it goes: the same path for every place
    // lets the surface read its glyphs once.
    TGPRectF Bounds;
    // Bounds come back in origin coordinates, matching the path built at (0,0).
    const QPainterPath P =
        MusicFont_GetTextPath_AtPos(fuAuxInfo, AText, TGPPointF(0, 0), APos, Bounds);
    FillPathAt(G, P, APt, AColor);
    // Moved by APt so the caller gets the text's box where it was actually drawn.
    return Bounds.translated(APt);
}

bool PageOk(const TNuo4SimpleBuffer& B, int32_t APage) {
    return APage >= 0 && APage < int32_t(B.PageInfoArray.size());
}
bool LineOk(const TNuo4SimpleBuffer& B, int32_t ALine) {
    return ALine >= 0 && ALine < int32_t(B.LineInfoArray.size());
}

// What the lines of one page draw share, gathered once for the page.
struct TPageDrawInfo {
    // The marks the rules check asks for on the page: the attachments (sorted) and, in the
    // order of their lists, the bar lines and the symbols out of the page.
    std::vector<int32_t> ErrorAttaches, ErrorBarlines, ErrorOutOfPage;
};

// Returns empty lists when marks are off or the line range is empty, so callers can pass the
// result on unconditionally.
TPageDrawInfo GetPageDrawInfo(TNuo4SimpleBuffer& B, TKoRange ALines, bool bRulesMarks) {
    TPageDrawInfo I;
    if (!bRulesMarks || !ALines.IsNonEmpty()) return I;
    // The basic symbols of all the lines: what a line asks of the lists is in there.
    int32_t Lo = -1, Hi = -1;
    // Lines before 0 or past the line array are skipped rather than read.
    for (int32_t L = std::max(0, ALines.StartIndex);
         L <= ALines.EndIndex() && L < int32_t(B.LineInfoArray.size()); ++L) {
        const TKoRange R = B.LineInfoArray[size_t(L)].BasicIndexRange;
        if (!R.IsNonEmpty()) continue;
        // Basic is the union span of the lines' basic ranges; lines [10..19] and [20..34] give Lo
        // 10, Hi 34.
        Lo = Lo < 0 ? R.StartIndex : std::min(Lo, R.StartIndex);
        Hi = std::max(Hi, R.EndIndex());
    }
    // No line on the page has basic symbols, so no mark can apply.
    if (Lo < 0) return I;
    const TKoRange Basic = TKoRange::FromStartEnd(Lo, Hi);
    for (const int32_t A : B.RulesCheckResult_ErrorArray_Barline)
        if (Basic.Contains(A)) I.ErrorBarlines.push_back(A);
    for (const int32_t A : B.RulesCheckResult_ErrorArray_OutOfPage)
        if (Basic.Contains(A)) I.ErrorOutOfPage.push_back(A);
    // Only attachments owned by the page's basic symbols count; their front and back form the
    // window that every attachment list is clipped to.
    const std::vector<int32_t> Attaches = B.Attach_GetIndexesOfBasicRange(Basic);
    if (Attaches.empty()) return I;
    const int32_t First = Attaches.front(), Last = Attaches.back();
    // Each of the three attachment error lists is filtered by that window; an index named in two
    // lists is kept twice.
    for (const auto* List :
         {&B.RulesCheckResult_ErrorArray_Lyric, &B.RulesCheckResult_ErrorArray_AttachBrace,
          &B.RulesCheckResult_ErrorArray_Arc})
        for (const int32_t A : *List)
            if (A >= First && A <= Last) I.ErrorAttaches.push_back(A);
    // The collision errors come already limited to the window from the collisions module.
    const std::vector<int32_t> Collisions = Nuo4MarkCollisionErrorsIn(B, First, Last);
    I.ErrorAttaches.insert(I.ErrorAttaches.end(), Collisions.begin(), Collisions.end());
    // Sorted because DrawRulesCheckMarks_Line looks entries up with binary_search.
    std::sort(I.ErrorAttaches.begin(), I.ErrorAttaches.end());
    return I;
}

// Keeps the surface of the current drawing in the document options for the time of a call.
class TDestGraphicsScope {
  public:
    // Saves the surface in force before installing G, and the destructor puts it back, so nested
    // scopes unwind in order.
    explicit TDestGraphicsScope(TKoGraphics* G) : FOld(GetDestGraphics()) { SetDestGraphics(G); }
    ~TDestGraphicsScope() { SetDestGraphics(FOld); }

  private:
    TKoGraphics* FOld;
};

// A two-point path stroked solid at width AWidth in AColor.
void StrokeLine(TKoGraphics& G, QLineF L, TGPColor AColor, double AWidth) {
    QPainterPath P;
    P.moveTo(L.p1());
    P.lineTo(L.p2());
    TKoGDIPlusPath::PathStroke_Solid(&G, P, AColor, AWidth);
}

// The switches that the symbols read live in the symbol view settings.
void ApplyToSymbolView(const TrecNuo4AuxInfoSettings& A) {
    TrecNuo4SymbolViewSettings& V = Nuo4SymbolViewSettings();
    V.bShowAuxInfo_HidedSymbol = A.bShowHidedSymbol;
    V.bShowAuxInfo_ReturnSymbol = A.bShowReturnSymbol;
    V.bShowAuxInfo_LyricVerseStart = A.bShowLyricVerseStart;
    V.bShowAuxInfo_AttachmentsBk = A.bShowAttachmentsBk;
    V.bShowAuxInfo_PageSymbolBk = A.bShowPageSymbolBk;
}

}  // namespace

// Any value outside the four listed gives an empty string.
const char* EnumName(TNuo4OutputDest AValue) {
    switch (AValue) {
        case odDisplay:
            return "odDisplay";
        case odPrinter:
            return "odPrinter";
        case odPDF:
            return "odPDF";
        case odEMF:
            return "odEMF";
    }
    return "";
}

// Clears all thirteen show flags; bPrintPageNumber, the colours and the offsets are left as they
// are.
void TrecNuo4AuxInfoSettings::SetAllOff() {
    bShowGrid = bShowHidedSymbol = bShowBarNumber = bShowLineNumber = bShowAttachIndicator =
        bShowAWCoefLockedMarker = bShowPageNumber = bShowMarginMarker = bShowReturnSymbol =
            bShowLyricVerseStart = bShowAttachmentsBk = bShowPageSymbolBk = bShowRulesCheckMark =
                false;
    // Without this the symbols would keep drawing the old auxiliary marks.
    ApplyToSymbolView(*this);
}

void TrecNuo4AuxInfoSettings::SetAllOn() {
    bShowGrid = bShowHidedSymbol = bShowBarNumber = bShowLineNumber = bShowAttachIndicator =
        bShowAWCoefLockedMarker = bShowPageNumber = bShowMarginMarker = bShowReturnSymbol =
            bShowLyricVerseStart = bShowAttachmentsBk = bShowPageSymbolBk = bShowRulesCheckMark =
                true;
    ApplyToSymbolView(*this);
}

// A function-local static: created on first call and shared by every caller for the rest of the
// process.
TrecNuo4AuxInfoSettings& Nuo4AuxInfoSettings() {
    static TrecNuo4AuxInfoSettings S;
    return S;
}

// ---- Coordinates ----------------------------------------------------------------------------

TGPPointF PagePosToViewPos(const TNuo4SimpleBuffer& B, const TrecNuo4PagePos& APos) {
    // A page index outside the view rects gives (-1,-1).
    if (APos.PageIndex < 0 || APos.PageIndex >= int32_t(B.PageRectArray_View.size()))
        return TGPPointF(-1, -1);
    return B.PageRectArray_View[APos.PageIndex].topLeft() + APos.PosAtPage;
}

TrecNuo4PagePos ViewPosToPagePos(const TNuo4SimpleBuffer& B, TGPPointF AViewPos) {
    TrecNuo4PagePos R;
    // Searched from the last page down with inclusive edges, so on a shared edge the later page
    // wins.
    for (int32_t P = int32_t(B.PageRectArray_View.size()) - 1; P >= 0; --P) {
        const TGPRectF& Rc = B.PageRectArray_View[P];
        if (AViewPos.x() >= Rc.left() && AViewPos.x() <= Rc.right() && AViewPos.y() >= Rc.top() &&
            AViewPos.y() <= Rc.bottom()) {
            R.PageIndex = P;
            R.PosAtPage = AViewPos - Rc.topLeft();
            return R;
        }
    }
    // Off every page, PageIndex keeps its default and PosAtPage holds the view position unchanged.
    R.PosAtPage = AViewPos;
    return R;
}

// ---- Pieces ---------------------------------------------------------------------------------

std::u16string GetPageNumberText(int32_t APageIndex, int32_t APageCount) {
    // Page index 0 of 3 gives "___ 1 / 3 ___"; each char is widened to one UTF-16 unit, which
    // holds for this ASCII text.
    const std::string S =
        "___ " + std::to_string(APageIndex + 1) + " / " + std::to_string(APageCount) + " ___";
    return std::u16string(S.begin(), S.end());
}

// Red when the line has a duration error or its last measure does not end on a barline; grey
// otherwise, including an invalid or empty line.
TGPColor GetLineNumberColor(TNuo4SimpleBuffer& B, int32_t ALine) {
    if (!LineOk(B, ALine)) return Grey;
    const TrecNuo4LineInfoItem& L = B.LineInfoArray[ALine];
    if (L.IsEmpty()) return Grey;
    if (LineHasDurationError(L, B.MeasureInfoArray)) return Red;
    const int32_t LastMeasure = L.MeasureIndexRange.EndIndex();
    if (LastMeasure >= 0 && LastMeasure < B.GetMeasureCount() &&
        !B.Basic_IsBarline(B.MeasureInfoArray[LastMeasure].BasicIndexRange.EndIndex()))
        return Red;
    return Grey;
}

std::vector<TrecNuo4LineMarker> GetLineMarkers(TNuo4SimpleBuffer& B, int32_t ALine) {
    std::vector<TrecNuo4LineMarker> R;
    if (!LineOk(B, ALine)) return R;
    const TrecNuo4LineInfoItem& L = B.LineInfoArray[ALine];
    const int32_t P = ParagraphIndexOfLine(B.ParagraphInfoArray, ALine);
    // A line outside every paragraph uses default options, so it gets no B in blue and no I.
    const TrecNuo4SymbolReturnPrivateOptions Opt =
        P >= 0 ? B.ParagraphInfoArray[P].Options : TrecNuo4SymbolReturnPrivateOptions();
    // B: the line ends with a return; blue when its paragraph is justified horizontally.
    if (!L.IsEmpty() && L.bWithReturn) R.push_back({u'B', Opt.bJustifyHorz ? Blue : Grey});
    // I: the paragraph has a non-zero indent beyond the tolerance.
    if (std::fabs(Opt.IndentValue) >= Nuo4OptionTolerance) R.push_back({u'I', Blue});
    const TKoRange Rg = L.GetBasicIndexRangeExcludeReturn();
    if (!L.IsEmpty() && B.Basic_CheckIndex(Rg)) {
        bool bAny = false, bAllButLast = true;
        // The last symbol's lock is ignored for bAllButLast: locked, locked, unlocked gives bAny
        // true and a blue L.
        for (int32_t I = Rg.StartIndex; I <= Rg.EndIndex(); ++I) {
            const bool bLocked = B.Basic_GetSymbol(I)->AWCoefIsLocked();
            bAny = bAny || bLocked;
            if (I < Rg.EndIndex() && !bLocked) bAllButLast = false;
        }
        if (bAny) R.push_back({u'L', bAllButLast ? Blue : Grey});
        const double Right = Nuo4DocOptions().Param_Paper.GetLayoutRight();
        TNuo4Symbol* Last = B.Basic_GetSymbol(Rg.EndIndex());
        // J: the line's last symbol reaches the layout right edge within tolerance; red when that
        // symbol is a barline whose own right falls short of the edge.
        if (std::fabs(Last->RightPos_Total() - Right) <= Nuo4LineWidthTolerance) {
            const bool bShortBar = Last->GetSymbolType() == sbstBarline &&
                                   Right - Last->RightPos_Self() > Nuo4LineWidthTolerance;
            R.push_back({u'J', bShortBar ? Red : Blue});
        }
    }
    // M: the line's system spans more than one line.
    if (const int32_t S = System_IndexOfLine(B.SystemLineInfoArray, ALine);
        S >= 0 && B.SystemLineInfoArray[size_t(S)].LineIndexRange.Length > 1)
        R.push_back({u'M', Grey});
    return R;
}

namespace {
struct TBeamRect {
    TGPRectF Rect;
    bool bScript = false;  // the note digit face is the script face
};
std::vector<TBeamRect> GetBeamRects(TNuo4SimpleBuffer& B, TKoRange ARange);
}  // namespace

std::vector<TGPRectF> GetUnderlineRects(TNuo4SimpleBuffer& B, TKoRange ARange) {
    std::vector<TGPRectF> R;
    for (const auto& Beam : GetBeamRects(B, ARange)) R.push_back(Beam.Rect);
    return R;
}

namespace {
std::vector<TBeamRect> GetBeamRects(TNuo4SimpleBuffer& B, TKoRange ARange) {
    std::vector<TBeamRect> Rects;
    if (!B.Basic_CheckIndex(ARange)) return Rects;
    std::vector<TNuo4Symbol*> Syms;
    for (int32_t I = ARange.StartIndex; I <= ARange.EndIndex(); ++I)
        Syms.push_back(B.Basic_GetSymbol(I));
    const int N = int(Syms.size());
    // Null for an index outside the range or for a symbol that is not a note.
    auto NoteAt = [&](int I) {
        return I >= 0 && I < N ? dynamic_cast<TNuo4SymbolNote*>(Syms[I]) : nullptr;
    };
    // The note a connection reaches: the next symbol, or the one after a single marker.
    auto NextNote = [&](int I) {
        int J = I + 1;
        // At most one accompaniment marker is skipped; two in a row end the connection.
        if (J < N && Syms[J]->GetSymbolType() == sbstAccompMarker) ++J;
        return NoteAt(J) ? J : -1;
    };
    std::vector<std::vector<int>> Runs;
    for (int I = 0; I < N;) {
        if (!NoteAt(I)) {
            ++I;
            continue;
        }
        std::vector<int> Run{I};
        int Cur = I;
        while (CalcUnderlineConnection(Syms, Cur)) {
            const int J = NextNote(Cur);
            if (J < 0) break;
            Run.push_back(J);
            Cur = J;
        }
        Runs.push_back(Run);
        I = Cur + 1;
    }
    // Rects come out grouped by level (0 to 3), then by run. Notes with counts 2,1,2 give one
    // level-0 rect over all three and two level-1 rects, one per outer note.
    for (int Level = 0; Level < 4; ++Level)
        for (const auto& Run : Runs) {
            TGPRectF Chain;
            const TrecNuo4PureNoteStyle* Style =
                GetPureNoteStylePtr(NoteAt(Run[0])->NoteStyleIndex());
            const bool bScript = Style && Style->IsScript();
            for (int K : Run) {
                TNuo4SymbolNote* Note = NoteAt(K);
                // The note geometry answers every level; a note has only its own count.
                const bool bHas = !Note->Hided() && Level < Note->GetUnderlineCount();
                const TGPRectF R =
                    bHas ? Note->GetBounds_Underline(Level).translated(Note->Pos()) : TGPRectF();
                // A note without this level closes the chain built so far, splitting the beam.
                if (RectIsEmpty(R)) {
                    if (!RectIsEmpty(Chain)) Rects.push_back({Chain, bScript});
                    Chain = TGPRectF();
                    continue;
                }
                Chain = RectIsEmpty(Chain) ? R : Chain.united(R);
            }
            if (!RectIsEmpty(Chain)) Rects.push_back({Chain, bScript});
        }
    return Rects;
}
}  // namespace

QLineF GetRulesCheckMarkLine(const TGPRectF& ABox, double AOffset) {
    const double C = ABox.center().x();
    // The mark is at least 3 units wide about the box centre: a box from 10 to 11 (centre 10.5)
    // gives 9 to 12.
    const double X0 = std::min(ABox.left(), C - 1.5), X1 = std::max(ABox.right(), C + 1.5);
    // AOffset moves the mark below the box bottom.
    const double Y = ABox.bottom() + AOffset;
    return QLineF(X0, Y, X1, Y);
}

// ---- Drawing --------------------------------------------------------------------------------

void Draw_Basic(TNuo4SimpleBuffer& B, TKoGraphics& G, TNuo4OutputDest ADest, TKoRange ARange) {
    if (!B.Basic_CheckIndex(ARange)) return;
    for (int32_t I = ARange.StartIndex; I <= ARange.EndIndex(); ++I) {
        TNuo4Symbol* S = B.Basic_GetSymbol(I);
        // Each symbol is updated right before it is drawn.
        S->Update(false);
        S->Draw(G);
    }
    // Beams are drawn after the notes, so they lie on top of them.
    if (Nuo4DocOptions().bAutoBeam) Draw_Underlines(B, G, ADest, ARange);
}

void Draw_Underlines(TNuo4SimpleBuffer& B, TKoGraphics& G, TNuo4OutputDest ADest, TKoRange ARange) {
    // Also checked here, because callers can reach this function without going through Draw_Basic.
    if (!Nuo4DocOptions().bAutoBeam) return;
    const TGPColor Ink = Nuo4AuxInfoSettings().InkColor;
    for (const TBeamRect& Beam : GetBeamRects(B, ARange)) {
        if (!Beam.bScript) {
            G.FillRect(Beam.Rect, Ink);
            continue;
        }
        // A script face draws its beams as a hand-drawn stroke, a little higher.
        TGPRectF R = Beam.Rect;
        // The rect is made 1.3 times taller about the same centre: height 1 becomes 1.3 and the
        // top rises by 0.15.
        const double H = R.height() * 1.3;
        R.setTop(R.center().y() - H / 2);
        R.setHeight(H);
        G.FillPath(Nuo4MusicFont().CreateScriptLine_Horz(&G, R), Ink);
    }
}

void Draw_Attach(TNuo4SimpleBuffer& B, TKoGraphics& G, TNuo4OutputDest ADest, TKoRange ARange) {
    // Attachments owned by the basic symbols in ARange, updated and drawn one by one.
    for (const int32_t A : B.Attach_GetIndexesOfBasicRange(ARange)) {
        TNuo4Symbol* S = B.Attach_GetSymbol(A);
        S->Update(false);
        S->Draw(G);
    }
}

void Draw_PageSymbol(TNuo4SimpleBuffer& B, TKoGraphics& G, TNuo4OutputDest ADest, int32_t AIndex) {
    // When the page buffer gives no symbol for AIndex, nothing is drawn.
    if (TNuo4Symbol* S = B.PageBuffer_GetSymbol(AIndex)) {
        S->Update(false);
        S->Draw(G);
    }
}

void Draw_TitleBlock(TNuo4SimpleBuffer& B, TKoGraphics& G, TNuo4OutputDest ADest) {
    const TGPColor Ink = Nuo4AuxInfoSettings().InkColor;
    // The title block is drawn from its stored paths, all in the ink colour.
    for (const auto& Item : B.TitleBlockPathes)
        for (const QPainterPath& P : Item) G.FillPath(P, Ink);
}

void DrawPageNumber(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t APage, TGPColor AColor) {
    if (!PageOk(B, APage)) return;
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    // Centred across the paper, midway down the bottom margin.
    DrawAuxText(G, Q(GetPageNumberText(APage, int32_t(B.PageInfoArray.size()))),
                TGPPointF(P.Width / 2, P.Height - P.MarginBottom / 2), rpMiddleMiddle, AColor);
}

namespace {

void DrawRulesCheckMarks_Line(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t ALine,
                              const TPageDrawInfo& AInfo) {
    // With the marks switched off, nothing is drawn even if AInfo holds errors.
    if (!LineOk(B, ALine) || !Nuo4AuxInfoSettings().bShowRulesCheckMark) return;
    const TKoRange R = B.LineInfoArray[ALine].BasicIndexRange;
    auto Mark = [&](TNuo4Symbol* S, double AOffset) {
        if (S) StrokeLine(G, GetRulesCheckMarkLine(S->BoundsWithPos(), AOffset), MarkColor, 0.5);
    };
    // The line's own attachments that one of the lists names, in attach-buffer order.
    const std::vector<int32_t>& Errors = AInfo.ErrorAttaches;
    // binary_search relies on ErrorAttaches being sorted by GetPageDrawInfo.
    if (!Errors.empty())
        for (const int32_t A : B.Attach_GetIndexesOfBasicRange(R))
            if (std::binary_search(Errors.begin(), Errors.end(), A)) Mark(B.Attach_GetSymbol(A), 0);
    // Bar line marks sit one unit lower than the others.
    for (int32_t I : AInfo.ErrorBarlines)
        if (R.Contains(I)) Mark(B.Basic_GetSymbol(I), 1);
    for (int32_t I : AInfo.ErrorOutOfPage)
        if (R.Contains(I)) Mark(B.Basic_GetSymbol(I), 0);
}

}  // namespace

void Draw_BarNumberAndLineNumber(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t ALine,
                                 bool bBarlineNumber, bool bLineNumber) {
    // With an empty basic buffer there is no measure to number.
    if (!LineOk(B, ALine) || B.Basic_GetCount() == 0) return;
    const TrecNuo4LineInfoItem& L = B.LineInfoArray[ALine];
    const TGPSizeF D = DocDigitSize();
    const TrecNuo4AuxInfoSettings& A = Nuo4AuxInfoSettings();
    if (bLineNumber) {
        TGPRectF R =
            DrawAuxText(G, QString::number(ALine + 1), TGPPointF(0, L.BaselineY - D.height() / 2),
                        rpLeftMiddle, GetLineNumberColor(B, ALine));
        for (const auto& M : GetLineMarkers(B, ALine))
            R = DrawAuxText(G, QString(QChar(M.Letter)), TGPPointF(R.right(), R.center().y()),
                            rpLeftMiddle, M.Color);
    }
    if (bBarlineNumber && !L.IsEmpty())
        for (int32_t M = L.MeasureIndexRange.StartIndex; M <= L.MeasureIndexRange.EndIndex(); ++M) {
            if (!B.CheckMeasureIndex(M)) continue;
            const TNuo4Symbol* First =
                B.Basic_GetSymbol(B.MeasureInfoArray[M].BasicIndexRange.StartIndex);
            if (!First) continue;
            const TGPPointF Pt = First->Pos() + TGPPointF(A.BarNumberOffsetCoefX * D.width(),
                                                          A.BarNumberOffsetCoefY * D.height());
            DrawAuxText(G,
                        Q(GetBarNumberOfMeasure(B.SystemLineInfoArray, B.LineInfoArray, M, ALine)),
                        Pt, rpLeftBaseline,
                        MeasureHasDurationError(B.MeasureInfoArray[M]) ? A.BarNumberErrorColor
                                                                       : A.BarNumberColor);
        }
}

void Draw_RulesCheckMarks_Line(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t ALine) {
    if (!LineOk(B, ALine) || !Nuo4AuxInfoSettings().bShowRulesCheckMark) return;
    // Builds the info for just this one line, with marks forced on since the switch was checked
    // above.
    DrawRulesCheckMarks_Line(B, G, ALine, GetPageDrawInfo(B, TKoRange(ALine, 1), true));
}

void Draw_AllSymbols_Page(TNuo4SimpleBuffer& B, TKoGraphics& G, TNuo4OutputDest ADest,
                          int32_t APageIndex, bool bBarlineNumber, bool bLineNumber,
                          bool bPageNumber, bool bFillBkGnd, const QImage* ABkGndImage) {
    // A document without lines still has its first page for the title and the page symbols.
    const bool bEmptyDoc = B.PageInfoArray.empty() && APageIndex == 0;
    if (!PageOk(B, APageIndex) && !bEmptyDoc) return;
    // The destination surface is restored on every return below.
    TDestGraphicsScope Scope(&G);
    const TrecNuo4AuxInfoSettings& A = Nuo4AuxInfoSettings();
    const TrecNuo4DocOptionsParam_Paper& Paper = Nuo4DocOptions().Param_Paper;
    // EMF output counts as display, so it also gets the rules marks and the faint page number.
    const bool bDisplay = ADest == odDisplay || ADest == odEMF;
    // Paper colour and background image are drawn only on a printer and only when asked.
    if (bFillBkGnd && ADest == odPrinter) {
        G.FillRect(TGPRectF(0, 0, Paper.Width, Paper.Height), A.PaperColor);
        if (ABkGndImage && !ABkGndImage->isNull() && G.Painter())
            G.Painter()->drawImage(QPointF(0, 0), *ABkGndImage);
    }
    for (int32_t I = 0; I < B.PageBuffer_GetCount(); ++I)
        if (B.PageBuffer_GetPageIndex(I) == APageIndex) Draw_PageSymbol(B, G, ADest, I);
    // A printed page number is drawn in full ink; otherwise the display may show it at alpha 64.
    if (A.bPrintPageNumber)
        DrawPageNumber(B, G, APageIndex, A.InkColor);
    else if (bDisplay && bPageNumber)
        DrawPageNumber(B, G, APageIndex, WithAlpha(A.InkColor, 64));
    if (APageIndex == 0 && B.bWithTitleBlock) {
        Draw_TitleBlock(B, G, ADest);
        const int32_t K = tbitKeyAndMeters;
        // The title's key and meters mark is only drawn on the display and only when the check
        // flagged it.
        if (bDisplay && A.bShowRulesCheckMark && B.RulesCheckResult_Error_TitleBlock_KeyAndMeters &&
            K < int32_t(B.TitleItemsBoundsArray.size()))
            StrokeLine(G, GetRulesCheckMarkLine(B.TitleItemsBoundsArray[K], 0), TitleMarkColor,
                       0.5);
    }
    // An empty document stops after the page-level items, as it has no page info.
    if (bEmptyDoc) return;
    const TKoRange Lines = B.PageInfoArray[APageIndex].LineIndexRange;
    // Without a view rect for the page, the origin used for culling is (0,0).
    const TGPPointF PageOrigin = APageIndex < int32_t(B.PageRectArray_View.size())
                                     ? B.PageRectArray_View[APageIndex].topLeft()
                                     : TGPPointF();
    const TPageDrawInfo Info = GetPageDrawInfo(B, Lines, bDisplay && A.bShowRulesCheckMark);
    for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L) {
        if (!LineOk(B, L)) continue;
        const TrecNuo4LineInfoItem& Line = B.LineInfoArray[L];
        // On the display, a line whose black bounds in view coordinates miss ScoreArea is skipped;
        // an empty ScoreArea draws every line.
        if (bDisplay && !RectIsEmpty(B.ScoreArea) &&
            !Line.Bounds.Black.translated(PageOrigin).intersects(B.ScoreArea))
            continue;
        Draw_BarNumberAndLineNumber(B, G, L, bBarlineNumber, bLineNumber);
        Draw_Basic(B, G, ADest, Line.BasicIndexRange);
        Draw_Attach(B, G, ADest, Line.BasicIndexRange);
        Draw_LyricUnderlines(B, G, Line.BasicIndexRange, A.InkColor);
        // The marks come last so they lie above the symbols.
        if (bDisplay) DrawRulesCheckMarks_Line(B, G, L, Info);
    }
}

void Draw_AllSymbols_ToDisplay(TNuo4SimpleBuffer& B, TKoGraphics& G) {
    const TrecNuo4AuxInfoSettings& A = Nuo4AuxInfoSettings();
    for (int32_t P = 0; P < int32_t(B.PageRectArray_View.size()); ++P) {
        const TGPPointF O = B.PageRectArray_View[P].topLeft();
        // Each page is drawn in page coordinates, then the shift is undone so the next page's
        // offset is not added to it.
        G.TranslateTransform(O.x(), O.y());
        Draw_AllSymbols_Page(B, G, odDisplay, P, A.bShowBarNumber, A.bShowLineNumber,
                             A.bShowPageNumber, false, nullptr);
        G.TranslateTransform(-O.x(), -O.y());
    }
}

// ---- Indicators -----------------------------------------------------------------------------

void DrawAWCoefLockedIndicator(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t APage) {
    if (!PageOk(B, APage) || !Nuo4AuxInfoSettings().bShowAWCoefLockedMarker) return;
    TDestGraphicsScope Scope(&G);
    const TKoRange R = B.PageInfoArray[APage].BasicIndexRange;
    // IsNonEmpty in the condition makes an empty range draw nothing.
    for (int32_t I = R.StartIndex; R.IsNonEmpty() && I <= R.EndIndex(); ++I) {
        TNuo4Symbol* S = B.Basic_GetSymbol(I);
        if (!S || !S->AWCoefIsLocked()) continue;
        const TGPRectF Box = S->BoundsWithPos();
        DrawAuxText(G, QStringLiteral("*"), TGPPointF(Box.right(), Box.top() - 1), rpMiddleBottom,
                    0x800000FFu);
    }
}

void DrawHighlightSymbolIndicator(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t APage) {
    const int32_t A = B.InternalStatus.Highlight.AttachIndex;
    // Drawn only when an attachment is highlighted, the indicator is on and the attachment lies on
    // this page.
    if (A < 0 || !Nuo4AuxInfoSettings().bShowAttachIndicator || B.Attach_GetPageIndex(A) != APage)
        return;
    const TNuo4Symbol* S = B.Attach_GetSymbol(A);
    const TNuo4Symbol* Owner = B.Basic_GetSymbol(B.Attach_GetBasicIndex(A));
    // A dashed line from the owning basic symbol to the attachment.
    if (S && Owner) TKoGDIPlusDrawing::DrawDashedLine(&G, Purple, Owner->Pos(), S->Pos());
}

void DrawPageBreakMarker(TNuo4SimpleBuffer& B, TKoGraphics& G, int32_t APage) {
    if (!PageOk(B, APage)) return;
    const int32_t Last = B.PageInfoArray[APage].LineIndexRange.EndIndex();
    const int32_t P = ParagraphIndexOfLine(B.ParagraphInfoArray, Last);
    // Drawn only when the page's last line is the last line of a paragraph with a page break.
    if (P < 0 || !B.ParagraphInfoArray[P].Options.bPageBreak ||
        B.ParagraphInfoArray[P].LineIndexRange.EndIndex() != Last)
        return;
    // At the bottom of that line's layout bounds, across the full paper width.
    const double Y = B.LineInfoArray[Last].Bounds.Layout.bottom();
    TKoGDIPlusDrawing::DrawDashedLine(&G, Purple, QPointF(0, Y),
                                      QPointF(Nuo4DocOptions().Param_Paper.Width, Y));
}

// ---- Printing -------------------------------------------------------------------------------

TNuo4PrintDrawScope::TNuo4PrintDrawScope(TNuo4SimpleBuffer& B)
    : FBuffer(B),
      FHighlight(B.InternalStatus.Highlight),
      FGraphics(GetDestGraphics()),
      FAux(Nuo4AuxInfoSettings()),
      FView(Nuo4SymbolViewSettings()) {
    // Highlighted symbols print unhighlighted.
    auto Unhighlight = [&](TNuo4SymbolBuffer& Buf, TNuo4SymbolBufferType T) {
        for (int32_t I = 0; I < int32_t(Buf.size()); ++I)
            if (Buf[I] && Buf[I]->Highlighted()) {
                Buf[I]->SetHighlighted(false);
                // The buffer type goes in the top bits and the index in the low 28, so indexes
                // must stay below 2^28.
                FHighlighted.push_back((int32_t(T) << 28) | I);
            }
    };
    Unhighlight(B.BasicBuffer, sbtBasic);
    Unhighlight(B.AttachBuffer, sbtAttach);
    Unhighlight(B.PageBuffer, sbtPage);
    // The highlight status is cleared as well, since DrawHighlightSymbolIndicator reads it.
    B.InternalStatus.Highlight.Clear();
    // SetAllOff also rewrites the symbol view switches, which is why FView is saved and restored
    // too.
    Nuo4AuxInfoSettings().SetAllOff();
}

TNuo4PrintDrawScope::~TNuo4PrintDrawScope() {
    FBuffer.InternalStatus.Highlight = FHighlight;
    for (int32_t I : FHighlighted)
        if (TNuo4Symbol* S = FBuffer.GetSymbol(
                TrecNuo4SymbolBufferIndex::Create(TNuo4SymbolBufferType(I >> 28), I & 0x0FFFFFFF)))
            S->SetHighlighted(true);
    // The destination surface, aux settings and view settings go back to their state before the
    // scope.
    SetDestGraphics(FGraphics);
    Nuo4AuxInfoSettings() = FAux;
    Nuo4SymbolViewSettings() = FView;
}

bool Draw_AllSymbols_ToPrinter(TNuo4SimpleBuffer& B, QPrinter& APrinter, TKoRange APageRange,
                               const std::u16string& AFileName,
                               const std::function<bool(int32_t)>& AOnPage) {
    // Fails before touching the printer when the range is empty or either end is not an existing
    // page.
    if (!APageRange.IsNonEmpty() || !PageOk(B, APageRange.StartIndex) ||
        !PageOk(B, APageRange.EndIndex()))
        return false;
    TNuo4PrintDrawScope Scope(B);
    // Read from the settings saved when the scope began.
    const bool bPrintPageNumber = Scope.SavedAux().bPrintPageNumber;

    const TrecNuo4DocOptionsParam_Paper& Paper = Nuo4DocOptions().Param_Paper;
    APrinter.setDocName(QStringLiteral("NUO4 - ") + Q(AFileName));
    APrinter.setFullPage(true);
    // The paper size must match exactly in millimetres; otherwise nothing is printed and false is
    // returned.
    if (!APrinter.setPageSize(QPageSize(QSizeF(Paper.Width, Paper.Height), QPageSize::Millimeter,
                                        QString(), QPageSize::ExactMatch)))
        return false;
    APrinter.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The dialog's own range would make the printer skip pages the range already chose.
    APrinter.setPrintRange(QPrinter::AllPages);
    APrinter.setFromTo(0, 0);
    QPainter Painter;
    if (!Painter.begin(&APrinter)) return false;
    // A new sheet is started before every page except the first, and the page callback can cancel;
    // either failure aborts the job and returns false.
    for (int32_t P = APageRange.StartIndex; P <= APageRange.EndIndex(); ++P) {
        if ((P > APageRange.StartIndex && !APrinter.newPage()) || (AOnPage && !AOnPage(P))) {
            APrinter.abort();
            return false;
        }
        // Each page gets a fresh graphics wrapper, installed as the destination; the scope's
        // destructor restores the earlier one.
        TKoGraphics G(&Painter);
        PrepareGraphics(G, 1);
        SetDestGraphics(&G);
        // Bar and line numbers are never printed; the paper background is filled without an image.
        Draw_AllSymbols_Page(B, G, odPrinter, P, false, false, bPrintPageNumber, true, nullptr);
    }
    // The result of ending the painter is the job's result.
    return Painter.end();
}

bool Draw_AllSymbols_ToPrinter(TNuo4SimpleBuffer& B, TKoRange APageRange,
                               const std::u16string& AFileName, const std::string& AOutputFile) {
    QPrinter Printer(QPrinter::HighResolution);
    // With no output file, the printer's own default destination is used; otherwise it writes a
    // PDF to that file.
    if (!AOutputFile.empty()) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(QString::fromStdString(AOutputFile));
    }
    // No page callback is passed, so every page in the range is printed.
    return Draw_AllSymbols_ToPrinter(B, Printer, APageRange, AFileName);
}

}  // namespace nuo4
