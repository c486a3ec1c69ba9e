// The dialogs of one symbol (note, bar line, meter, paragraph, standard text, arc, volta,
// special text, lyric verse, text box, accompaniment marker, articulation, single lyric, and
// the attachments items: dynamics, often-used mark, extend symbol, special volta, special arc,
// brace; the title block placed on a page is the title dialog's): the fields of the record, its
// checks, and a 删除 button when a symbol is being changed. On OK the record holds the result; on
// 删除 its edit type is setRemove whatever the fields hold.
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <cstdlib>

#include "editor/dialogs.h"
#include "format/attach_often.h"

namespace nuo4 {

namespace {

// Every text field binds the same AInfo.Text whatever the symbol kind, and each kind below uses at
// most one. bMultiLine picks the multi-line control, as for lyric verses and text boxes.
TrecNuo4DialogField TextField(const QString& AName, const QString& ACaption,
                              TrecNuo4FormInfo_EditSymbol& AInfo, bool bMultiLine) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = bMultiLine ? dfkMultiText : dfkText;
    F.GetText = [&AInfo] { return QString::fromStdU16String(AInfo.Text); };
    F.SetText = [&AInfo](const QString& S) { AInfo.Text = S.toStdU16String(); };
    // The record's own check on the text alone.
    F.CheckText = [&AInfo](const QString& S) {
        TrecNuo4FormInfo_EditSymbol T = AInfo;
        T.Text = S.toStdU16String();
        return Nuo4SymbolDialogCheck(T);
    };
    return F;
}

// A number field over an integer.
TrecNuo4DialogField IntField(const QString& AName, const QString& ACaption, int32_t& AValue,
                             int32_t AMin, int32_t AMax, int32_t AShown = 0) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkNumber;
    // The range is shifted by AShown like the value, so the user sees and types the shown numbers.
    F.Range = {double(AMin + AShown), double(AMax + AShown), false, 0};
    // AShown separates what is displayed from what is stored: with AShown 1 a stored 0 shows as 1,
    // and typing 3 stores 2. int32_t(V) drops any fraction toward zero.
    F.GetNumber = [&AValue, AShown] { return double(AValue + AShown); };
    F.SetNumber = [&AValue, AShown](double V) { AValue = int32_t(V) - AShown; };
    return F;
}

// Lists the usages from AFirst to ALast inclusive, captioned by their names and valued by their
// numbers. If AFirst is above ALast the list is empty.
std::vector<std::pair<QString, int>> FontUsageChoices(int AFirst, int ALast) {
    std::vector<std::pair<QString, int>> C;
    for (int U = AFirst; U <= ALast; ++U)
        C.push_back({QString::fromUtf16(ABC_FontUsageName(TNuo4FontUsage(U))), U});
    return C;
}

// The offset of an attachments item from its owner, in digit widths and heights.
void AddOffsetFields(std::vector<TrecNuo4DialogField>& F, TrecNuo4SectionItem_Attachments& A) {
    // Both fields share the 偏移 row and the names OffsetX and OffsetY, each from −100 to 100 with
    // two decimals.
    F.push_back(Nuo4NumberField(QStringLiteral("OffsetX"), QStringLiteral("X"),
                                A.Header.OffsetCoef.X, -100, 100, 2));
    F.back().RowCaption = QStringLiteral("偏移");
    F.push_back(Nuo4NumberField(QStringLiteral("OffsetY"), QStringLiteral("Y"),
                                A.Header.OffsetCoef.Y, -100, 100, 2));
    F.back().RowCaption = QStringLiteral("偏移");
}

// The width and height scales share the 缩放 row, each from 0.05 to 20. They write the transform
// passed in, so it must outlive the dialog.
void AddScaleFields(std::vector<TrecNuo4DialogField>& F, TrecNuo4SymbolTransform2& T) {
    F.push_back(Nuo4NumberField(QStringLiteral("ScaleX"), QStringLiteral("宽"), T.Sx, 0.05, 20, 2));
    F.back().RowCaption = QStringLiteral("缩放");
    F.push_back(Nuo4NumberField(QStringLiteral("ScaleY"), QStringLiteral("高"), T.Sy, 0.05, 20, 2));
    F.back().RowCaption = QStringLiteral("缩放");
}

// The control options a marker writes: hidden or shown, and a locked advance factor.
void AddControlFields(std::vector<TrecNuo4DialogField>& F, TrecNuo4SymbolControlOptions& O) {
    TrecNuo4DialogField H;
    H.Name = QStringLiteral("Hidden");
    H.Caption = QStringLiteral("隐藏");
    H.Kind = dfkBool;
    // Any level other than shlNone shows as checked, and OK writes back only shlNone or shlAll. So
    // a level in between that stays checked becomes shlAll.
    H.GetNumber = [&O] { return O.HideLevel == shlNone ? 0.0 : 1.0; };
    H.SetNumber = [&O](double V) { O.HideLevel = V != 0 ? shlAll : shlNone; };
    F.push_back(H);
    // The range is 0 to 20 with two decimals; by its caption, 0 leaves the advance factor
    // automatic.
    F.push_back(Nuo4NumberField(QStringLiteral("AWCoef"),
                                QStringLiteral("锁定前进宽度系数(0:自动)"), O.AWCoef.AWCoef, 0, 20,
                                2));
}

// Shared by the special volta and the special arc, which both store their continue style in this
// enum.
TrecNuo4DialogField ContinueField(TNuo4LineSymbolContinueStyle& AValue) {
    return Nuo4ChoiceField(QStringLiteral("ContinueStyle"), QStringLiteral("跨行"), AValue,
                           {{QStringLiteral("完整"), lscsFull},
                            {QStringLiteral("左半(行尾)"), lscsLeft},
                            {QStringLiteral("右半(行首)"), lscsRight}});
}

std::vector<TrecNuo4DialogField> FieldsOf(TrecNuo4FormInfo_EditSymbol& I) {
    std::vector<TrecNuo4DialogField> F;
    switch (I.Kind) {
        case sdkNote:
            F.push_back(
                TextField(QStringLiteral("NoteText"), QStringLiteral("音符代码"), I, false));
            break;
        case sdkBarline: {
            // The choice values are the indexes 0 to Nuo4BarlineStyleCount − 1, so the captions
            // must follow the bar-line style enumeration's order.
            static const char* const Styles[Nuo4BarlineStyleCount] = {
                "普通小节线 |", "反复开始 |:", "反复结束 :|",  "终止线 |]",
                "双小节线 ||",  "虚线 ::",     "前后反复 :|:", "隐藏小节线 [|]"};
            std::vector<std::pair<QString, int>> C;
            for (int S = 0; S < Nuo4BarlineStyleCount; ++S)
                C.push_back({QString::fromUtf8(Styles[S]), S});
            F.push_back(Nuo4ChoiceField(QStringLiteral("BarlineStyle"), QStringLiteral("样式"),
                                        I.Barline.BarlineStyle, C));
            // The volta label is stored trimmed, so a label of only spaces is stored empty, which
            // the caption reads as no volta.
            TrecNuo4DialogField L;
            L.Name = QStringLiteral("FangZiLabel");
            L.Caption = QStringLiteral("房子文字(空:无房子)");
            L.Kind = dfkText;
            L.GetText = [&I] { return QString::fromStdU16String(I.FangZiLabel); };
            L.SetText = [&I](const QString& S) { I.FangZiLabel = S.trimmed().toStdU16String(); };
            F.push_back(L);
            break;
        }
        case sdkMeter:
            // Beats per bar run from 0 (free, by the caption) to 99, and the beat unit from 1 to
            // 9.
            F.push_back(IntField(QStringLiteral("FenZi"), QStringLiteral("每小节拍数(0:自由)"),
                                 I.Meter.Meter.FenZi, 0, 99));
            F.push_back(IntField(QStringLiteral("FenMu"), QStringLiteral("以几分音符为一拍"),
                                 I.Meter.Meter.FenMu, 1, 9));
            break;
        case sdkReturn: {
            // These are paragraph options. The locked indent may be negative, and its caption
            // gives 0 as not locked.
            TrecNuo4SymbolReturnPrivateOptions& O = I.Return.PrivateOptions;
            F.push_back(Nuo4BoolField(QStringLiteral("JustifyHorz"), QStringLiteral("两端对齐"),
                                      O.bJustifyHorz));
            F.push_back(Nuo4NumberField(QStringLiteral("Indent"),
                                        QStringLiteral("锁定缩进(毫米，0:不锁定)"), O.IndentValue,
                                        -100, 100, 2));
            F.push_back(Nuo4NumberField(QStringLiteral("ParagraphGap"),
                                        QStringLiteral("段后间距系数"), O.ParagraphGapCoef, 0.05,
                                        20, 2));
            F.push_back(Nuo4BoolField(QStringLiteral("PageBreak"), QStringLiteral("之后换页"),
                                      O.bPageBreak));
            F.push_back(Nuo4BoolField(QStringLiteral("JustifyVert"),
                                      QStringLiteral("本页各行垂直撑满"), O.bJustifyVert));
            break;
        }
        case sdkText:
            F.push_back(TextField(QStringLiteral("Text"), QStringLiteral("文字"), I, false));
            break;
        case sdkArc: {
            // Both integers allow 0 as off, per their captions. The vertical offset is a float
            // from −100 to 100.
            F.push_back(IntField(QStringLiteral("TupletNumber"), QStringLiteral("连音数(0:无)"),
                                 I.Arc.TupletNumber, 0, 99));
            F.push_back(IntField(QStringLiteral("ArcDuration"), QStringLiteral("总时值(0:不指定)"),
                                 I.Arc.Duration, 0, 999));
            F.push_back(Nuo4NumberField(QStringLiteral("VertOffset"),
                                        QStringLiteral("高度调整(0:自动)"), I.Arc.VertOffsetCoef,
                                        -100, 100, 2));
            F.push_back(Nuo4ChoiceField(QStringLiteral("ArrowStyle"), QStringLiteral("端点样式"),
                                        I.Arc.ArrowStyle,
                                        {{QStringLiteral("无"), aasNone},
                                         {QStringLiteral("箭头"), aasArrow},
                                         {QStringLiteral("圆点"), aasDot},
                                         {QStringLiteral("箭头和圆点"), aasArrowAndDot},
                                         {QStringLiteral("横线"), aasHorzLine}}));
            break;
        }
        case sdkFangZi:
            F.push_back(TextField(QStringLiteral("FangZiText"), QStringLiteral("房子文字(如 1.)"),
                                  I, false));
            break;
        // Builds the scale and offset rows inline over the text's own transform, with the same
        // names and ranges as the shared helpers.
        case sdkAttachText: {
            TrecNuo4SectionItem_Attachments& A = I.Attach;
            F.push_back(TextField(QStringLiteral("Text"), QStringLiteral("文字"), I, false));
            F.push_back(Nuo4ChoiceField(QStringLiteral("FontUsage"), QStringLiteral("字体"),
                                        A.Text.FontUsage, FontUsageChoices(fuDefault, fuMemo4)));
            F.push_back(Nuo4NumberField(QStringLiteral("ScaleX"), QStringLiteral("宽"),
                                        A.Text.Transform.Sx, 0.05, 20, 2));
            F.back().RowCaption = QStringLiteral("缩放");
            F.push_back(Nuo4NumberField(QStringLiteral("ScaleY"), QStringLiteral("高"),
                                        A.Text.Transform.Sy, 0.05, 20, 2));
            F.back().RowCaption = QStringLiteral("缩放");
            F.push_back(Nuo4NumberField(QStringLiteral("OffsetX"), QStringLiteral("X"),
                                        A.Header.OffsetCoef.X, -100, 100, 2));
            F.back().RowCaption = QStringLiteral("偏移");
            F.push_back(Nuo4NumberField(QStringLiteral("OffsetY"), QStringLiteral("Y"),
                                        A.Header.OffsetCoef.Y, -100, 100, 2));
            F.back().RowCaption = QStringLiteral("偏移");
            break;
        }
        case sdkLyricVerse: {
            TrecNuo4LyricVerseInfo& V = I.Verse;
            F.push_back(TextField(QStringLiteral("Lyrics"), QStringLiteral("歌词"), I, true));
            // The verse number is stored from 0 and shown from 1, so stored 0 to 98 appears as 1
            // to 99.
            F.push_back(IntField(QStringLiteral("VerseNumber"), QStringLiteral("第几段"),
                                 V.VertInfo.VerseNumber, 0, 98, 1));
            F.push_back(Nuo4BoolField(QStringLiteral("ShowVerseIndex"),
                                      QStringLiteral("显示段落序号"), V.VertInfo.bShowVerseIndex));
            F.push_back(Nuo4BoolField(QStringLiteral("LockVertLocation"),
                                      QStringLiteral("锁定歌词行"), V.VertInfo.bLockVertLocation));
            // The locked line is a float read with one decimal; by the caption, 0 is the first
            // lyric line.
            F.push_back(Nuo4NumberField(QStringLiteral("LockedLine"),
                                        QStringLiteral("锁定的歌词行(0为第一行)"),
                                        V.VertInfo.VertLocation_Locked, 0, 99, 1));
            F.push_back(Nuo4BoolField(QStringLiteral("Ocupy"), QStringLiteral("歌词参与横向排版"),
                                      V.ExtraData.bOcupy));
            F.push_back(Nuo4ChoiceField(QStringLiteral("LyricFont"), QStringLiteral("字体"),
                                        V.ExtraData.FontUsage,
                                        FontUsageChoices(fuDefault, fuMemo4)));
            // The lyric scale runs from 0.05 to 20, like the attachment scales.
            F.push_back(Nuo4NumberField(QStringLiteral("LyricScale"), QStringLiteral("字号缩放"),
                                        V.ExtraData.Scale, 0.05, 20, 2));
            F.push_back(Nuo4BoolField(QStringLiteral("AutoRightLocate"),
                                      QStringLiteral("按旋律自动对齐每个字"), V.bAutoRightLocate));
            break;
        }
        case sdkMemo: {
            TrecNuo4SymbolMemoPrivateOptions& M = I.Page.Memo.PrivateOptions;
            F.push_back(TextField(QStringLiteral("MemoText"), QStringLiteral("文字"), I, true));
            // The width runs from 0 to 2000 mm, with 0 meaning no wrapping by the caption. Text
            // boxes may only choose the memo usages fuMemo1 to fuMemo4.
            F.push_back(Nuo4NumberField(QStringLiteral("LayoutWidth"),
                                        QStringLiteral("宽度(毫米，0:不换行)"), M.LayoutWidth, 0,
                                        2000, 1));
            F.push_back(Nuo4ChoiceField(QStringLiteral("MemoFont"), QStringLiteral("字体"),
                                        M.FontUsage, FontUsageChoices(fuMemo1, fuMemo4)));
            F.push_back(Nuo4ChoiceField(QStringLiteral("Align"), QStringLiteral("对齐"), M.Align,
                                        {{QStringLiteral("左对齐"), matNear},
                                         {QStringLiteral("居中"), matCenter},
                                         {QStringLiteral("右对齐"), matFar}}));
            F.push_back(
                Nuo4BoolField(QStringLiteral("WithFrame"), QStringLiteral("加边框"), M.bWithFrame));
            break;
        }
        case sdkDynamic: {
            TrecNuo4SymbolAttachDynamic& D = I.Attach.ADynamic;
            // The hairpin length must be at least 0.5 mm. The switch reads checked as diminuendo
            // and unchecked as crescendo.
            F.push_back(Nuo4BoolField(QStringLiteral("JianRuo"), QStringLiteral("渐弱(否则渐强)"),
                                      D.bJianRuo));
            F.push_back(Nuo4NumberField(QStringLiteral("DynamicLength"),
                                        QStringLiteral("长度(毫米)"), D.Length, 0.5, 500, 2));
            F.push_back(
                Nuo4BoolField(QStringLiteral("Partial"), QStringLiteral("窄端开口"), D.bPartial));
            F.push_back(
                Nuo4BoolField(QStringLiteral("DynamicOcupy"), QStringLiteral("占位"), D.bOcupy));
            // In every attachment dialog the offset rows come last.
            AddOffsetFields(F, I.Attach);
            break;
        }
        case sdkOften: {
            // There is one choice per often-used mark, valued by its index and captioned by
            // AttachOftenName.
            std::vector<std::pair<QString, int>> C;
            for (int K = 0; K < Nuo4AttachOftenCount; ++K)
                C.push_back(
                    {QString::fromUtf16(AttachOftenName(TNuo4AttachmentsGroupItemType_Often(K))),
                     K});
            F.push_back(Nuo4ChoiceField(QStringLiteral("OftenType"), QStringLiteral("记号"),
                                        I.Attach.Often.ItemType, C));
            AddScaleFields(F, I.Attach.Often.Transform);
            AddOffsetFields(F, I.Attach);
            break;
        }
        case sdkExtend:
            // The extend symbol is given as code text in the shared text field, then scaled and
            // offset like the other attachments.
            F.push_back(TextField(QStringLiteral("ExtendText"),
                                  QStringLiteral("符号代码(如 {\\xf00c})"), I, false));
            AddScaleFields(F, I.Attach.Extend.Transform);
            AddOffsetFields(F, I.Attach);
            break;
        case sdkSpecialFangZi: {
            TrecNuo4SymbolAttachFangZi& Z = I.Attach.FangZi;
            // The volta type choices store enum values directly, and its text goes into the shared
            // Text.
            F.push_back(Nuo4ChoiceField(QStringLiteral("FangZiType"), QStringLiteral("样式"),
                                        Z.FangZiType,
                                        {{QStringLiteral("房子"), afztFangZi},
                                         {QStringLiteral("不计次数的反复"), afztRepeatNoCount},
                                         {QStringLiteral("虚线"), afztDashedLine},
                                         {QStringLiteral("实线"), afztLine},
                                         {QStringLiteral("波浪线"), afztWaveLine}}));
            F.push_back(ContinueField(Z.ContinueStyle));
            F.push_back(
                TextField(QStringLiteral("SpecialFangZiText"), QStringLiteral("文字"), I, false));
            F.push_back(Nuo4NumberField(QStringLiteral("FangZiLength"),
                                        QStringLiteral("长度(毫米)"), Z.Length, 0.5, 2000, 2));
            F.push_back(
                Nuo4BoolField(QStringLiteral("FangZiOcupy"), QStringLiteral("占位"), Z.bOcupy));
            F.push_back(Nuo4BoolField(QStringLiteral("FangZiAutoAlign"),
                                      QStringLiteral("自动对齐到音符"), Z.bAutoAlign));
            AddOffsetFields(F, I.Attach);
            break;
        }
        case sdkSpecialArc: {
            TrecNuo4SymbolAttachArc& A = I.Attach.Arc;
            F.push_back(ContinueField(A.ContinueStyle));
            F.push_back(Nuo4ChoiceField(QStringLiteral("ArcShape"), QStringLiteral("形状"), A.Shape,
                                        {{QStringLiteral("圆顶尖头"), assEllipseFill},
                                         {QStringLiteral("圆顶粗头"), assEllipseStroke},
                                         {QStringLiteral("平顶尖头"), assFlatFill},
                                         {QStringLiteral("平顶粗头"), assFlatStroke}}));
            // The full and half lengths are both on the form whatever ContinueStyle holds, each
            // from 0.5 to 2000 mm.
            F.push_back(Nuo4NumberField(QStringLiteral("ArcLengthFull"),
                                        QStringLiteral("完整长度(毫米)"), A.Length_Full, 0.5, 2000,
                                        2));
            F.push_back(Nuo4NumberField(QStringLiteral("ArcLengthPart"),
                                        QStringLiteral("半边长度(毫米)"), A.Length_LeftOrRight, 0.5,
                                        2000, 2));
            F.push_back(IntField(QStringLiteral("ArcTuplet"), QStringLiteral("连音数(0:无)"),
                                 A.TupletNumber, 0, 99));
            F.push_back(Nuo4ChoiceField(QStringLiteral("ArcArrow"), QStringLiteral("端点样式"),
                                        A.ArrowStyle,
                                        {{QStringLiteral("无"), aasNone},
                                         {QStringLiteral("箭头"), aasArrow},
                                         {QStringLiteral("圆点"), aasDot},
                                         {QStringLiteral("箭头和圆点"), aasArrowAndDot},
                                         {QStringLiteral("横线"), aasHorzLine}}));
            F.push_back(
                Nuo4BoolField(QStringLiteral("ArcOcupy"), QStringLiteral("占位"), A.bOcupy));
            F.push_back(Nuo4BoolField(QStringLiteral("ArcAutoAlign"),
                                      QStringLiteral("自动对齐到音符"), A.bAutoAlign));
            AddOffsetFields(F, I.Attach);
            break;
        }
        case sdkBrace: {
            TrecNuo4SymbolAttachBrace& Br = I.Attach.Brace;
            F.push_back(Nuo4ChoiceField(QStringLiteral("BraceStyle"), QStringLiteral("样式"),
                                        Br.Style,
                                        {{QStringLiteral("直括号"), absZhiKuoHao},
                                         {QStringLiteral("花括号"), absHuaKuoHao},
                                         {QStringLiteral("花括号2"), absHuaKuoHao2}}));
            F.push_back(Nuo4ChoiceField(QStringLiteral("BraceDirection"),
                                        QStringLiteral("开口方向"), Br.Direction,
                                        {{QStringLiteral("上"), abdUp},
                                         {QStringLiteral("下"), abdDown},
                                         {QStringLiteral("左"), abdLeft},
                                         {QStringLiteral("右"), abdRight}}));
            // The brace length has one decimal and a 0.5 mm minimum. The extra line may be 0,
            // which its caption gives as none.
            F.push_back(Nuo4NumberField(QStringLiteral("BraceLength"), QStringLiteral("长度(毫米)"),
                                        Br.Length, 0.5, 2000, 1));
            F.push_back(Nuo4NumberField(QStringLiteral("BraceExtraLine"),
                                        QStringLiteral("延长线(毫米，0:无)"), Br.Length_ExtraLine,
                                        0, 2000, 2));
            AddOffsetFields(F, I.Attach);
            break;
        }
        case sdkAccompMarker:
            // The marker is only a start or an end. AddControlFields adds its hide switch and
            // locked advance factor.
            F.push_back(Nuo4ChoiceField(QStringLiteral("AccompType"), QStringLiteral("类型"),
                                        I.AccompMarker.aType,
                                        {{QStringLiteral("伴奏开始 ("), sctStart},
                                         {QStringLiteral("伴奏结束 )"), sctEnd}}));
            AddControlFields(F, I.AccompMarker.ControlOptions);
            break;
        case sdkArticulation: {
            // The values are the indexes, so the captions must follow the articulation
            // enumeration's order.
            static const char* const Names[Nuo4ArticulationCount] = {
                "顿音", "重音", "保持音", "延长音", "波音", "顿音2", "波音2", "颤音"};
            std::vector<std::pair<QString, int>> C;
            for (int A = 0; A < Nuo4ArticulationCount; ++A)
                C.push_back({QString::fromUtf8(Names[A]), A});
            F.push_back(Nuo4ChoiceField(QStringLiteral("Articulation"), QStringLiteral("技法记号"),
                                        I.Articulation, C));
            break;
        }
        case sdkLyric: {
            // The text alone can only be empty; whether the centred part fits is the whole
            // record's check, with the counts read.
            F.push_back(
                TextField(QStringLiteral("LyricText"), QStringLiteral("歌词文本"), I, false));
            // Replaces the record check that TextField installs: here only a whitespace-only text
            // is refused. Whether the prefix and centred counts fit the text is left to CheckAll,
            // which sees the counts after they were read.
            F.back().CheckText = [](const QString& S) {
                return S.trimmed().isEmpty() ? QStringLiteral("歌词文本不能是空的！") : QString();
            };
            F.push_back(IntField(QStringLiteral("LyricPrefix"),
                                 QStringLiteral("前置字符数(不居中)"),
                                 I.Lyric.TextCenteredRange.StartIndex, 0, 99));
            // At least one character is centred, while the prefix may be 0.
            F.push_back(IntField(QStringLiteral("LyricCentered"), QStringLiteral("居中字符数"),
                                 I.Lyric.TextCenteredRange.Length, 1, 99));
            F.push_back(IntField(QStringLiteral("LyricUnderline"),
                                 QStringLiteral("延长线数量(每字)"), I.LyricUnderlineCount, 0, 9));
            break;
        }
        case sdkTitleBlock:
            // Nuo4ShowSymbolDialog routes title blocks elsewhere before calling this, so this case
            // is not reached from there.
            break;
    }
    return F;
}

// The note dialog's quick set-up: digit, accidental, octave and duration put together as a
// note's text in the text field.
void AddNoteQuickRow(TNuo4FieldDialog& D) {
    // The row is parented to the dialog, so it is destroyed with it. AddExtraRow at the end places
    // it under the fields.
    QWidget* Row = new QWidget(&D);
    QHBoxLayout* H = new QHBoxLayout(Row);
    H->setContentsMargins(0, 0, 0, 0);
    // Adds a combo of caption and value pairs and selects the item whose value equals ADefault. If
    // no value matches, the first item stays selected.
    auto Combo = [&](const char* AName, std::vector<std::pair<QString, int>> AItems, int ADefault) {
        QComboBox* C = new QComboBox(Row);
        C->setObjectName(QString::fromLatin1(AName));
        for (const auto& [Caption, V] : AItems) {
            C->addItem(Caption, V);
            if (V == ADefault) C->setCurrentIndex(C->count() - 1);
        }
        H->addWidget(C);
        return C;
    };
    std::vector<std::pair<QString, int>> Digits, Octaves, Durations;
    for (int I = 0; I <= 7; ++I) Digits.push_back({QString::number(I), I});
    // Octaves run from −3 to 3: 0 is the middle octave, positive values are high and negative ones
    // low, with the distance as the count.
    for (int O = -3; O <= 3; ++O)
        Octaves.push_back({O == 0 ? QStringLiteral("中音")
                                  : QStringLiteral("%1%2组")
                                        .arg(O > 0 ? QStringLiteral("高") : QStringLiteral("低"))
                                        .arg(std::abs(O)),
                           O});
    const std::pair<const char*, TNuo4Duration> DurationNames[] = {
        {"三十二分", sd32th},   {"十六分", sd16th}, {"附点十六分", sd16thDot}, {"八分", sd8th},
        {"附点八分", sd8thDot}, {"四分", sd4th},    {"附点四分", sd4thDot},    {"二分", sd2th},
        {"附点二分", sd2thDot}, {"全音符", sd1th}};
    for (const auto& [Name, Du] : DurationNames) Durations.push_back({QString::fromUtf8(Name), Du});
    // The defaults are digit 1, no accidental, the middle octave and a quarter note.
    QComboBox* Digit = Combo("QuickDigit", Digits, 1);
    // The accidental values 0, 1, −1 and 2 go unchanged into Initialize_ToNormalPitch together
    // with the digit and octave.
    QComboBox* Acc = Combo("QuickAccidental",
                           {{QStringLiteral("无"), 0},
                            {QStringLiteral("#"), 1},
                            {QStringLiteral("b"), -1},
                            {QStringLiteral("还原"), 2}},
                           0);
    QComboBox* Octave = Combo("QuickOctave", Octaves, 0);
    QComboBox* Dur = Combo("QuickDuration", Durations, sd4th);
    QPushButton* Set = new QPushButton(QStringLiteral("填入"), Row);
    Set->setObjectName(QStringLiteral("QuickNoteSet"));
    // Keeps this button from becoming the default when focused, so Enter still goes to OK.
    Set->setAutoDefault(false);
    H->addWidget(Set);
    H->addStretch();
    // Builds a pure note from the four combos and puts its text into NoteText as if typed,
    // replacing what was there. Nothing reaches the record until OK reads that field.
    QObject::connect(Set, &QPushButton::clicked, &D, [&D, Digit, Acc, Octave, Dur] {
        TrecNuo4MusicPureNote N;
        N.Pitch.Initialize_ToNormalPitch(Digit->currentData().toInt(),
                                         Octave->currentData().toInt(), Acc->currentData().toInt());
        N.Duration = TNuo4Duration(Dur->currentData().toInt());
        D.SetFieldText(QStringLiteral("NoteText"), QString::fromStdU16String(ToABCText_NewNote(N)));
    });
    D.AddExtraRow(QStringLiteral("音高与时值"), Row);
}

}  // namespace

// Edits a working copy; AInfo changes only on OK or removal, and false means Cancel with AInfo
// untouched.
bool Nuo4ShowSymbolDialog(QWidget* AParent, TrecNuo4FormInfo_EditSymbol& AInfo) {
    if (AInfo.Kind == sdkTitleBlock) return Nuo4ShowTitleBlockDialog(AParent, AInfo);
    TrecNuo4FormInfo_EditSymbol Work = AInfo;
    // The fields bind Work's members, and Work outlives the dialog.
    TNuo4FieldDialog D(AParent, Nuo4SymbolDialogTitle(AInfo), FieldsOf(Work));
    D.setObjectName(QStringLiteral("SymbolDialog_") + QString::fromLatin1(EnumName(AInfo.Kind)));
    D.CheckAll = [&Work] { return Nuo4SymbolDialogCheck(Work); };
    // The quick row is added only to the note dialog, whose text field is named NoteText.
    if (AInfo.Kind == sdkNote) AddNoteQuickRow(D);
    // Only a symbol being changed, not one being added, can be removed.
    if (AInfo.EditType != setAdd) D.AddRemoveButton();
    if (D.exec() != QDialog::Accepted) return false;
    // Removal closes the dialog without reading any field. Only the edit type changes, and Work
    // with any typed values is dropped.
    if (D.Removed()) {
        AInfo.EditType = setRemove;
        return true;
    }
    // AInfo leaves with the edit type it came with, whatever Work holds. Every other member comes
    // from Work.
    Work.EditType = AInfo.EditType;
    AInfo = Work;
    return true;
}

}  // namespace nuo4
