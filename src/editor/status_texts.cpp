/*
 * Builds the status bar's panel texts, and the hover help for line labels and rule-check marks,
 * from a TNuo4SimpleBuffer and the view's coordinates. The caret and symbol texts work from a
 * basic index. Nuo4LineOfBasicIndex finds its line by a binary search over LineInfoArray, and
 * Nuo4PageOfLine then finds that line's page by a scan over PageInfoArray. A -1 at any step gives
 * the dashed form of the text. Nuo4BasicIndexAtPagePos hit-tests the symbols of one page to tell
 * which symbol a page point lies on.
 */
#include "editor/status_texts.h"

#include <algorithm>

#include "layout/draw_document.h"
#include "render/symbol_types.h"

namespace nuo4 {

// One width per panel in panel order; the count is fixed by Nuo4StatusPanelCount, so adding a
// panel means changing both.
const int Nuo4StatusPanelWidths[Nuo4StatusPanelCount] = {50, 80, 50, 220, 220, 500, 380, 220};

QString Nuo4StatusText_Scale(double AScale) {
    // AScale is a fraction, and %.0f rounds it: 1.25 gives "125%".
    return QString::asprintf("%.0f%%", AScale * 100);
}

int32_t Nuo4LineOfBasicIndex(const TNuo4SimpleBuffer& B, int32_t ABasicIndex) {
    const auto& L = B.LineInfoArray;
    // Lines hold consecutive basic ranges: the last line starting at or before the index.
    auto It = std::upper_bound(L.begin(), L.end(), ABasicIndex,
                               [](int32_t I, const TrecNuo4LineInfoItem& Line) {
                                   return I < Line.BasicIndexRange.StartIndex;
                               });
    // Reached for an empty array or an index before the first line's start.
    if (It == L.begin()) return -1;
    --It;
    // The found line may end before the index, for example an index past the last line, so
    // containment is checked again.
    return It->BasicIndexRange.Contains(ABasicIndex) ? int32_t(It - L.begin()) : -1;
}

int32_t Nuo4PageOfLine(const TNuo4SimpleBuffer& B, int32_t ALine) {
    // A linear scan that returns the first page whose line range holds the line.
    for (int32_t P = 0; P < int32_t(B.PageInfoArray.size()); ++P)
        if (B.PageInfoArray[P].LineIndexRange.Contains(ALine)) return P;
    return -1;
}

QString Nuo4StatusText_Caret(const TNuo4SimpleBuffer* B) {
    if (B && B->Basic_GetCount() > 0) {
        const TrecNuo4CaretPos_Index C = B->InternalStatus.Selection.CaretPos_End;
        // Clamped into 0..last so that a caret after the last symbol reports the last symbol: with
        // 10 symbols, edit position 10 becomes 9.
        const int32_t I = std::clamp(C.GetEditPos(), 0, B->Basic_GetLast());
        const int32_t Line = Nuo4LineOfBasicIndex(*B, I);
        const int32_t Page = Nuo4PageOfLine(*B, Line);
        const int32_t Measure = B->GetMeasureIndex_FromBasicIndex(I);
        // A missing measure still shows as "-", but a missing line or page falls through to the
        // all-dashed text.
        if (Line >= 0 && Page >= 0) {
            // Counted from 1 within the line: for a line starting at basic index 5 and I = 7, the
            // column is 3.
            const int32_t Col = I - B->LineInfoArray[Line].BasicIndexRange.StartIndex + 1;
            const QString M = Measure >= 0 ? QString::number(Measure + 1) : QStringLiteral("-");
            return QStringLiteral("第%1小节, 第%2页,第%3行,第%4列")
                .arg(M)
                .arg(Page + 1)
                .arg(Line + 1)
                .arg(Col);
        }
    }
    return QStringLiteral("第-小节, 第-页,第-行,第-列");
}

QString Nuo4StatusText_Totals(const TNuo4SimpleBuffer* B) {
    // A voice of returns alone (the new document's one empty line) holds nothing yet.
    bool bEmpty = true;
    // Stops at the first symbol that is not a return; a null buffer leaves bEmpty true, so the
    // zero totals are returned without touching B.
    for (int32_t I = 0; B && bEmpty && I < B->Basic_GetCount(); ++I) bEmpty = B->Basic_IsReturn(I);
    if (bEmpty) return QStringLiteral("共0小节,1页,0行,0个符号");
    return QStringLiteral("共%1小节,%2页,%3行,%4个符号")
        .arg(B->GetMeasureCount())
        .arg(std::max<int>(1, int(B->PageInfoArray.size())))
        .arg(int(B->LineInfoArray.size()))
        .arg(B->Basic_GetCount());
}

QString Nuo4StatusText_Symbol(const TNuo4SimpleBuffer* B, int32_t I) {
    // A null buffer and any out-of-range index, -1 included, both give the dashed text.
    if (!B || !B->Basic_CheckIndex(I)) return QStringLiteral("符号: -, 位置=-,-mm, 范围=-,-,-,-");
    TNuo4Symbol* S = B->Basic_GetSymbol(I);
    const QPointF P = S->Pos();
    const QRectF R = S->BoundsWithPos();
    // The kind in the user's words and the symbol's place in the score, from 1.
    const char16_t* Name = GetSymbolTypeName(S->GetSymbolType());
    const QString Kind = Name && *Name ? QString::fromUtf16(Name) : QStringLiteral("符号");
    return QStringLiteral("符号: %1(第%2个), ").arg(Kind).arg(I + 1) +
           QString::asprintf("位置=%.1f,%.1fmm, 范围=%.1f,%.1f,%.1f,%.1f", P.x(), P.y(), R.left(),
                             R.top(), R.width(), R.height());
}

QString Nuo4StatusText_Pointer(QPointF APage, QPointF AView, QPoint ADevice) {
    return QString::asprintf("页面=%.1f,%.1fmm, 视图=%.1f,%.1fmm, 屏幕=%d,%d", APage.x(), APage.y(),
                             AView.x(), AView.y(), ADevice.x(), ADevice.y());
}

QString Nuo4StatusText_Text(int ALine, int AColumn, int ASelStart, int ASelLength, int ALength) {
    return QStringLiteral("代码: %1行,%2列,选区=%3,%4,长度=%5")
        .arg(ALine)
        .arg(AColumn)
        .arg(ASelStart)
        .arg(ASelLength)
        .arg(ALength);
}

QString Nuo4LineLabelHelp(TNuo4SimpleBuffer& B, int32_t ALine) {
    if (ALine < 0 || ALine >= int32_t(B.LineInfoArray.size())) return QString();
    QStringList L;
    L << QStringLiteral("第%1行").arg(ALine + 1);
    // The colour of line -1 serves as the normal colour; any other colour for this line adds the
    // explanation of the red number.
    if (GetLineNumberColor(B, ALine) != GetLineNumberColor(B, -1))
        L << QStringLiteral("行号为红色：本行有时值不对的小节，或最后一小节没有以小节线结束");
    // One help line per marker, in the order the markers come; letters not listed add nothing.
    for (const TrecNuo4LineMarker& M : GetLineMarkers(B, ALine)) switch (M.Letter) {
            case u'B':
                L << QStringLiteral(
                    "B：本行以回车结束，是一个段落的末行(蓝色：段落两端对齐；"
                    "灰色：不对齐)");
                break;
            case u'I':
                L << QStringLiteral("I：本段落有缩进");
                break;
            case u'L':
                L << QStringLiteral(
                    "L：本行有锁定了前进宽度的符号(蓝色：整行锁定；灰色：部分锁定)，"
                    "排版模式下按F8切换");
                break;
            case u'J':
                L << QStringLiteral("J：本行右端对齐到排版右边界(红色：行末小节线没有到达边界)");
                break;
            case u'M':
                L << QStringLiteral("M：本行属于多声部的一组行(声部括号)");
                break;
            default:
                break;
        }
    return L.join(QLatin1Char('\n'));
}

QString Nuo4RuleMarkHelp(const TNuo4SimpleBuffer& B, int32_t ABasicIndex) {
    auto In = [&](const std::vector<int32_t>& AList) {
        return std::find(AList.begin(), AList.end(), ABasicIndex) != AList.end();
    };
    if (ABasicIndex < 0) return QString();
    // The bar line list is checked first, so a symbol in both lists gets only the bar line text.
    if (In(B.RulesCheckResult_ErrorArray_Barline))
        return QStringLiteral(
            "红色标记(规则检查)：这条小节线的位置不合适：紧跟着另一条小节线、"
            "反复开始记号在行末、反复结束记号在行首，或者太窄");
    if (In(B.RulesCheckResult_ErrorArray_OutOfPage))
        return QStringLiteral("红色标记(规则检查)：这个符号超出了页面，排不下");
    return QString();
}

int32_t Nuo4BasicIndexAtPagePos(const TNuo4SimpleBuffer& B, int32_t APage, QPointF APagePos) {
    if (APage < 0 || APage >= int32_t(B.PageInfoArray.size())) return -1;
    const TKoRange R = B.PageInfoArray[APage].BasicIndexRange;
    // Symbols are tested in index order, so where boxes overlap the lowest index wins; null
    // symbols are skipped, and the IsNonEmpty guard keeps an empty page range from being scanned.
    for (int32_t I = R.StartIndex; R.IsNonEmpty() && I <= R.EndIndex(); ++I)
        if (TNuo4Symbol* S = B.Basic_GetSymbol(I))
            if (S->BoundsWithPos().contains(APagePos)) return I;
    return -1;
}

}  // namespace nuo4
