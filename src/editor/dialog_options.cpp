// The option dialogs of the 设置 menu: one per parameter group (two for the horizontal
// spacing), each field with its range.
#include "editor/dialogs.h"

namespace nuo4 {

namespace {

// Every caption literal here is UTF-8 source text, and this helper turns it into a QString.
QString U(const char* S) {
    return QString::fromUtf8(S);
}

// Ranges shared by many fields.
constexpr double OffsetLimit = 100;  // offsets and factors that may be negative: within ±100
// This is the lower bound of the scale and ratio fields, so such a factor is never read as 0 or
// below.
constexpr double ScaleMin = 0.05;    // scales: at least 0.05

// The choice values are the positions 0 to Nuo4NoteSubStyleCount − 1, so the captions must follow
// the sub-style enumeration's order. A fresh list is built on every call.
std::vector<std::pair<QString, int>> SubStyleChoices() {
    static const char* const Names[Nuo4NoteSubStyleCount] = {
        "普通", "压缩", "小号", "倚音", "斜体普通", "斜体压缩", "斜体小号", "斜体倚音"};
    std::vector<std::pair<QString, int>> C;
    for (int I = 0; I < Nuo4NoteSubStyleCount; ++I) C.emplace_back(U(Names[I]), I);
    return C;
}

}  // namespace

// Builds one option group's fields, each bound by reference to a member of O or of AEngrave, so
// both must outlive the dialog. A kind with no case yields no fields.
std::vector<TrecNuo4DialogField> Nuo4OptionsDialogFields(
    TNuo4OptionsDialogKind AKind, TrecNuo4DocOptions& O,
    TrecNuo4DocOptionsParam_Engrave* AEngrave) {
    std::vector<TrecNuo4DialogField> F;
    // Num and Bool append to F through the captured reference. With bMinExclusive the lower bound
    // itself is refused, as for the paper sides.
    auto Num = [&](const char* AName, const char* ACaption, float& AValue, double AMin, double AMax,
                   int ADecimals, bool bMinExclusive = false) {
        F.push_back(Nuo4NumberField(QString::fromLatin1(AName), U(ACaption), AValue, AMin, AMax,
                                    ADecimals, bMinExclusive));
    };
    auto Bool = [&](const char* AName, const char* ACaption, bool& AValue) {
        F.push_back(Nuo4BoolField(QString::fromLatin1(AName), U(ACaption), AValue));
    };
    switch (AKind) {
        case odkPaper: {
            // Paper sides must exceed 10 and margins range from 0 to 1000, all in whole
            // millimetres. Whether the margins leave room is judged only in
            // Nuo4OptionsDialogCheck.
            TrecNuo4DocOptionsParam_Paper& P = O.Param_Paper;
            // Written as whole millimetres; sides above 10 mm.
            Num("Width", "纸张宽度(毫米)", P.Width, 10, 2000, 0, true);
            Num("Height", "纸张高度(毫米)", P.Height, 10, 2000, 0, true);
            Num("MarginLeft", "左边距(毫米)", P.MarginLeft, 0, 1000, 0);
            Num("MarginRight", "右边距(毫米)", P.MarginRight, 0, 1000, 0);
            Num("MarginTop", "上边距(毫米)", P.MarginTop, 0, 1000, 0);
            Num("MarginBottom", "下边距(毫米)", P.MarginBottom, 0, 1000, 0);
            break;
        }
        case odkHorzSpacing: {
            TrecNuo4DocOptionsParam_HorzSpacing_AWCoef& A = O.Param_HorzSpacing_AW;
            // Only three durations are offered. The stored enum is shown as a double and goes back
            // through int on OK.
            F.push_back(Nuo4ChoiceField(
                QStringLiteral("RefDuration"), U("参考时值"), A.RefDuration,
                {{U("十六分音符"), sd16th}, {U("八分音符"), sd8th}, {U("四分音符"), sd4th}}));
            Num("RefAWCoef", "参考前进宽度", A.RefAWCoef, 1, 5, 2);
            Num("PowerFactor", "幂指数", A.PowerFactor, 0, 1, 2);
            Bool("bUseAWCoefTable", "使用前进宽度表格", A.bUseAWCoefTable);
            static const char* const Durations[8] = {"16分",    "8分", "附点8分", "4分",
                                                     "附点4分", "2分", "附点2分", "全音符"};
            // There are eight table entries, one per listed duration from the sixteenth to the
            // whole note, all in one grid row and each from 1 to 100. Their order and growth are
            // judged only by the whole-group check.
            for (int I = 0; I < 8; ++I) {
                F.push_back(Nuo4NumberField(QStringLiteral("AWCoefTable%1").arg(I), U(Durations[I]),
                                            A.AWCoefTable[I], 1, OffsetLimit, 2));
                F.back().RowCaption = U("前进宽度表格");
            }
            TrecNuo4DocOptionsParam_HorzSpacing_MinGapCoef& G = O.Param_HorzSpacing_Gap;
            // These minimum gaps cannot go below 0, while the vertical gaps may go down to −100.
            Num("Note_Note", "音符之间最小间隙", G.Note_Note, 0, OffsetLimit, 2);
            Num("Note_Note_FullBeat", "满拍音符之后", G.Note_Note_FullBeat, 0, OffsetLimit, 2);
            Num("Note_Note_NonFullBeat_To4th", "不满拍音符到四分音符",
                G.Note_Note_NonFullBeat_To4th, 0, OffsetLimit, 2);
            Num("Note_Barline", "音符与小节线", G.Note_Barline, 0, OffsetLimit, 2);
            Num("Note_Other", "音符与其他符号", G.Note_Other, 0, OffsetLimit, 2);
            Bool("bNoteBarlineGapIsFixed", "音符与小节线的间隙固定", G.bNoteBarlineGapIsFixed);
            break;
        }
        case odkVertSpacing: {
            TrecNuo4DocOptionsParam_VertSpacing& V = O.Param_VertSpacing;
            Num("GapCoef_TitleBlock_Score", "标题与乐谱", V.GapCoef_TitleBlock_Score, -OffsetLimit,
                OffsetLimit, 2);
            Num("GapCoef_Score_Lyric", "乐谱与歌词", V.GapCoef_Score_Lyric, -OffsetLimit,
                OffsetLimit, 2);
            Num("GapCoef_Lyric_Lyric", "歌词与歌词", V.GapCoef_Lyric_Lyric, -OffsetLimit,
                OffsetLimit, 2);
            Num("GapCoef_Lyric_Score", "歌词与下一行乐谱", V.GapCoef_Lyric_Score, -OffsetLimit,
                OffsetLimit, 2);
            break;
        }
        case odkArc: {
            TrecNuo4DocOptionsParam_Arc& A = O.Param_Arc;
            F.push_back(Nuo4ChoiceField(QStringLiteral("DefaultShape"), U("缺省形状"),
                                        A.DefaultShape,
                                        {{U("圆顶尖头"), assEllipseFill},
                                         {U("圆顶粗头"), assEllipseStroke},
                                         {U("平顶尖头"), assFlatFill},
                                         {U("平顶粗头"), assFlatStroke}}));
            F.push_back(Nuo4ChoiceField(
                QStringLiteral("CaseForConvertToFlat"), U("何时变为平顶"), A.CaseForConvertToFlat,
                {{U("从不"), cfactfNever},
                 {U("跨行"), cfactfWrap},
                 {U("跨行或跨小节"), cfactfWrapOrOverMeasure},
                 {U("跨行或超长"), cfactfWrapOrOverLength},
                 {U("跨行或跨小节且超长"), cfactfWrapOrOverMeasureAndOverLength}}));
            // The over-length limit is in millimetres with one decimal, from 1 to 1000. The shape
            // and conversion choices store their enum values directly.
            Num("MaxLengthForConvertToFlat", "超长界限(毫米)", A.MaxLengthForConvertToFlat, 1, 1000,
                1);
            Num("GapCoefY_Arc_Underlay", "弧线与音符间隙", A.GapCoefY_Arc_Underlay, 0, OffsetLimit,
                2);
            Num("GapCoefY_Arcs", "弧线与弧线间隙", A.GapCoefY_Arcs, 0, OffsetLimit, 2);
            break;
        }
        case odkChord: {
            TrecNuo4DocOptionsParam_Chord& C = O.Param_Chord;
            F.push_back(Nuo4ChoiceField(QStringLiteral("NoteSubStyle"), U("和弦音符样式"),
                                        C.NoteSubStyle, SubStyleChoices()));
            Bool("bUseCommonRightDuration", "和弦音符共用附点和增时线", C.bUseCommonRightDuration);
            Num("CommonRightDurationPosYCoef", "共用时值的垂直位置", C.CommonRightDurationPosYCoef,
                -OffsetLimit, OffsetLimit, 2);
            // Both spacing coefficients are shown and handed over whatever bGapMode holds, and
            // each must be above 0.
            Bool("bGapMode", "音符之间保持固定间隙(否则固定距离)", C.NoteSpacing.bGapMode);
            Num("SpacingCoef_GapMode", "固定间隙", C.NoteSpacing.SpacingCoef_GapMode, 0,
                OffsetLimit, 2, true);
            Num("SpacingCoef_NonGapMode", "固定距离", C.NoteSpacing.SpacingCoef_NonGapMode, 0,
                OffsetLimit, 2, true);
            break;
        }
        case odkAccomp: {
            TrecNuo4DocOptionsParam_Accomp& A = O.Param_Accomp;
            F.push_back(Nuo4ChoiceField(QStringLiteral("NoteSubStyle"), U("伴奏音符样式"),
                                        A.NoteSubStyle, SubStyleChoices()));
            Bool("bAccompMarkerBreakUnderline", "伴奏括号断开减时线",
                 A.bAccompMarkerBreakUnderline);
            break;
        }
        case odkDrumPitchChar: {
            TrecNuo4DocOptionsParam_DrumPitchChar& D = O.Param_DrumPitchChar;
            Num("ExternalFont_OffsetX", "外部字体水平偏移", D.ExternalFont_OffsetCoef.X,
                -OffsetLimit, OffsetLimit, 2);
            Num("ExternalFont_OffsetY", "外部字体垂直偏移", D.ExternalFont_OffsetCoef.Y,
                -OffsetLimit, OffsetLimit, 2);
            Num("CoreFont_OffsetX", "内置字体水平偏移", D.CoreFont_OffsetCoef.X, -OffsetLimit,
                OffsetLimit, 2);
            Num("CoreFont_OffsetY", "内置字体垂直偏移", D.CoreFont_OffsetCoef.Y, -OffsetLimit,
                OffsetLimit, 2);
            // The core font's scale may not go below ScaleMin, while the offsets of both fonts
            // span ±100.
            Num("CoreFont_Scale", "内置字体缩放", D.CoreFont_Scale, ScaleMin, OffsetLimit, 2);
            break;
        }
        case odkLyric: {
            TrecNuo4DocOptionsParam_Lyric& L = O.Param_Lyric;
            Bool("bCompressBiaoDian", "压缩标点符号", L.bCompressBiaoDian);
            // The lyric gaps are in millimetres with one decimal and may be negative.
            Num("GapBetweenLyrics", "歌词间距(毫米)", L.GapBetweenLyrics, -OffsetLimit, OffsetLimit,
                1);
            Num("GapBetweenEnglishLyrics", "英文歌词间距(毫米)", L.GapBetweenEnglishLyrics,
                -OffsetLimit, OffsetLimit, 1);
            break;
        }
        case odkFitFactor: {
            TrecNuo4DocOptionsParam_FitFactor& P = O.Param_FitFactor;
            Num("MaxFactorForFitWidth", "水平撑满最大倍数", P.MaxFactorForFitWidth, ScaleMin,
                OffsetLimit, 2);
            Bool("bFitWidthForLastLine", "最后一行也水平撑满", P.bFitWidthForLastLine);
            Num("MaxFactorForFitHeight", "垂直撑满最大倍数", P.MaxFactorForFitHeight, ScaleMin,
                OffsetLimit, 2);
            Bool("bFitHeightForLastPage", "最后一页也垂直撑满", P.bFitHeightForLastPage);
            // The two engrave switches appear only when the caller passed an engrave record.
            // Otherwise this group shows just the fit factors.
            if (AEngrave) {
                Bool("bAlignBracedParts", "花括号内各声部对齐", AEngrave->bAlignBracedParts);
                Bool("bAvoidCollisions", "自动避让重叠的标记", AEngrave->bAvoidCollisions);
            }
            break;
        }
        case odkNoteFonts: {
            TrecNuo4DocOptionsParam_Digit& D = O.Param_MainDigit;
            F.push_back(Nuo4ChoiceField(QStringLiteral("Face"), U("数字字体"), D.Face,
                                        {{U("标准"), dfFace0},
                                         {U("优雅"), dfFace1},
                                         {U("直立"), dfFace2},
                                         {U("手写"), dfFace3}}));
            // The digit height must be above 0, and the width-to-height ratio runs from 0.05 to
            // 10.
            Num("Height", "数字高度(毫米)", D.Height, 0, OffsetLimit, 2, true);
            Num("WHRatio", "宽高比", D.WHRatio, ScaleMin, 10, 2);
            break;
        }
    }
    return F;
}

// Runs as the dialog's CheckAll, after every field was handed to O; an empty result lets the
// dialog close. Only paper and horizontal spacing have checks, and O is not const because
// horizontal spacing may rewrite its table.
QString Nuo4OptionsDialogCheck(TNuo4OptionsDialogKind AKind, TrecNuo4DocOptions& O) {
    switch (AKind) {
        case odkPaper:
            // The margins are judged together with the paper size here, not in their own fields.
            if (!O.Param_Paper.Check()) return U("页边距太大，页面上没有排版的空间！");
            return QString();
        case odkHorzSpacing: {
            TrecNuo4DocOptionsParam_HorzSpacing_AWCoef& A = O.Param_HorzSpacing_AW;
            // Without the table the table follows the parameters, as the layout computes them.
            if (!A.bUseAWCoefTable) A.AutoUpdateAWCoefTable();
            // One message covers the whole table. The dialog stays open, and the next OK hands
            // every field over again before this runs anew.
            if (!A.CheckAWCoefTable())
                return U("前进宽度表格的数值设定不合理！要求每项数值>=1.0, 并且逐步递增.");
            return QString();
        }
        default:
            return QString();
    }
}

// Edits a working copy of the options and, when given, of the engrave record. The caller's values
// change only if the dialog is accepted.
bool Nuo4ShowOptionsDialog(QWidget* AParent, TNuo4OptionsDialogKind AKind,
                           TrecNuo4DocOptions& AOptions,
                           TrecNuo4DocOptionsParam_Engrave* AEngrave) {
    TrecNuo4DocOptions Work = AOptions;
    // Without an engrave record a default one is made so there is a target. Its fields are not
    // built and it is never copied out.
    TrecNuo4DocOptionsParam_Engrave WorkEngrave =
        AEngrave ? *AEngrave : TrecNuo4DocOptionsParam_Engrave();
    TNuo4FieldDialog D(AParent, Nuo4OptionsDialogCaption(AKind),
                       Nuo4OptionsDialogFields(AKind, Work, AEngrave ? &WorkEngrave : nullptr));
    D.setObjectName(QStringLiteral("OptionsDialog"));
    // Captures Work by reference, so the check sees the values the setters just wrote, including a
    // regenerated table.
    D.CheckAll = [&] { return Nuo4OptionsDialogCheck(AKind, Work); };
    if (D.exec() != QDialog::Accepted) return false;
    // Cancel has already returned false. On OK both working copies replace the caller's records
    // whole.
    AOptions = Work;
    if (AEngrave) *AEngrave = WorkEngrave;
    return true;
}

}  // namespace nuo4
