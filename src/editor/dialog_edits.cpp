/*
 * Reads dialog records from the scanned ABC text and turns confirmed records back into one text
 * replacement. Reading starts from defaults and applies the option, font or "Engrave" items found
 * in the text, in text order. Writing builds a list of section edit steps that
 * Nuo4ChainSectionEdits runs one after another, rescanning the text after any step that changed
 * it. For each changed option or font group, one step deletes later items of that kind and a
 * second step rewrites the first. The rest parses typed key, meter, title and number input,
 * mapping full-width characters to ASCII first.
 */
#include "editor/dialog_edits.h"

#include <QRegularExpression>
#include <cmath>

#include "edit/edit_apply.h"
#include "edit/edit_tidy.h"
#include "format/abc_lines.h"
#include "format/section_fonts.h"

namespace nuo4 {

QString Nuo4OptionsDialogCaption(TNuo4OptionsDialogKind AKind) {
    static const char* const Captions[Nuo4OptionsDialogKindCount] = {
        "设置页面", "设置水平定位", "设置垂直定位", "设置弧线",     "设置和弦",
        "设置伴奏", "设置锣鼓经",   "设置歌词",     "设置撑满算法", "设置音符字体"};
    // A kind outside the table gives an empty caption instead of reading past the array.
    return AKind < Nuo4OptionsDialogKindCount ? QString::fromUtf8(Captions[AKind]) : QString();
}

// odkHorzSpacing is the only kind that writes two groups; a kind not listed in the switch gives an
// empty list.
std::vector<TNuo4SectionOptionItemType> Nuo4OptionsDialogItems(TNuo4OptionsDialogKind AKind) {
    switch (AKind) {
        case odkPaper:
            return {soitPaper};
        case odkHorzSpacing:
            return {soitHorzSpacing_AW, soitHorzSpacing_Gap};
        case odkVertSpacing:
            return {soitVertSpacing};
        case odkArc:
            return {soitArc};
        case odkChord:
            return {soitChord};
        case odkAccomp:
            return {soitAccomp};
        case odkDrumPitchChar:
            return {soitDrumPitchChar};
        case odkLyric:
            return {soitLyric};
        case odkFitFactor:
            return {soitFitFactor};
        case odkNoteFonts:
            return {soitDigit};
    }
    return {};
}

namespace {

// The group of AType copied from an item into options, or between two option records.
void CopyGroup(TNuo4SectionOptionItemType AType, const TrecNuo4ABCParseInfo_OptionItem& AItem,
               TrecNuo4DocOptions& AOptions) {
    // Only the group named by AType is copied; the item's other parameter fields are ignored, so
    // an item of one type never overwrites another group, and a type not listed leaves AOptions
    // unchanged.
    switch (AType) {
        case soitDigit:
            AOptions.Param_MainDigit = AItem.Param_Digit;
            break;
        case soitPaper:
            AOptions.Param_Paper = AItem.Param_Paper;
            break;
        case soitHorzSpacing_AW:
            AOptions.Param_HorzSpacing_AW = AItem.Param_HorzSpacing_AW;
            break;
        case soitHorzSpacing_Gap:
            AOptions.Param_HorzSpacing_Gap = AItem.Param_HorzSpacing_Gap;
            break;
        case soitVertSpacing:
            AOptions.Param_VertSpacing = AItem.Param_VertSpacing;
            break;
        case soitFitFactor:
            AOptions.Param_FitFactor = AItem.Param_FitFactor;
            break;
        case soitArc:
            AOptions.Param_Arc = AItem.Param_Arc;
            break;
        case soitAccomp:
            AOptions.Param_Accomp = AItem.Param_Accomp;
            break;
        case soitChord:
            AOptions.Param_Chord = AItem.Param_Chord;
            break;
        case soitDrumPitchChar:
            AOptions.Param_DrumPitchChar = AItem.Param_DrumPitchChar;
            break;
        case soitLyric:
            AOptions.Param_Lyric = AItem.Param_Lyric;
            break;
    }
}

// Every group of O is copied whatever AType is; callers compare the ToABCText of two such items to
// learn whether one group's written form changed.
TrecNuo4ABCParseInfo_OptionItem ItemOfGroup(TNuo4SectionOptionItemType AType,
                                            const TrecNuo4DocOptions& O) {
    TrecNuo4ABCParseInfo_OptionItem I;
    I.Initialize(AType);
    I.Param_Digit = O.Param_MainDigit;
    I.Param_Paper = O.Param_Paper;
    I.Param_HorzSpacing_AW = O.Param_HorzSpacing_AW;
    I.Param_HorzSpacing_Gap = O.Param_HorzSpacing_Gap;
    I.Param_VertSpacing = O.Param_VertSpacing;
    I.Param_FitFactor = O.Param_FitFactor;
    I.Param_Arc = O.Param_Arc;
    I.Param_Accomp = O.Param_Accomp;
    I.Param_Chord = O.Param_Chord;
    I.Param_DrumPitchChar = O.Param_DrumPitchChar;
    I.Param_Lyric = O.Param_Lyric;
    return I;
}

// The line of an item to delete: the whole line with its break when the item stands alone on
// it, else the item's own range.
TKoRange ItemLineRange(const TNuo4ABCBuffer& B, TKoRange AItemRange) {
    const int L = B.GetLineIndexFromPos(AItemRange.StartIndex);
    // An out-of-range line, or one for which LineWithCommnet holds, keeps only the item's own
    // range, so the rest of that line stays.
    if (L < 0 || L >= B.GetABCLinesCount() || B.LineWithCommnet(L)) return AItemRange;
    // The item owns the line when the line's trimmed range equals the item range exactly; then the
    // whole line range, break included, is deleted so no blank line is left behind.
    return ABC_TrimRange(B.ABCText(), B.LineRangeArray[L]) == AItemRange ? B.LineRangeArray[L]
                                                                         : AItemRange;
}

// Every item after the first of its kind goes: the edits rewrite the first one, and a later
// line would win over it when the text is read.
template <typename TItems, typename TSame>
void DeleteLaterItems(const TNuo4ABCBuffer& B, const TItems& AItems, TSame bSame,
                      TNuo4ABCTextReplaceItems& AResult) {
    // The first matching item with a valid range is kept. Items without a valid text range are
    // neither counted as first nor deleted. For example, matching items on three lines each get a
    // delete edit except the first.
    bool bFirst = true;
    for (const auto& I : AItems) {
        if (!bSame(I) || !I.Header.ABCTextRange.IsValid()) continue;
        if (bFirst) {
            bFirst = false;
            continue;
        }
        TrecNuo4ABCTextReplaceItem D;
        D.InitializeForDelete(ItemLineRange(B, I.Header.ABCTextRange));
        AResult.AddItem(D);
    }
}

constexpr char16_t CR = u'\r';

// The pieces of the option lines named "Engrave", in text order (whether or not their values
// read: a line the reader refuses is still the one to rewrite).
std::vector<TKoRange> EngraveItemRanges(const TNuo4ABCBuffer& B) {
    std::vector<TKoRange> R;
    const TKoRange Lines = B.Section_Options.ABCTextRange_Line;
    // Testing Lines.IsValid() in the loop condition makes an options section without a line range
    // give an empty list.
    for (int32_t L = Lines.StartIndex; Lines.IsValid() && L <= Lines.EndIndex(); ++L) {
        // Only continuation lines of the options section are searched; the section name line and
        // other line types are skipped.
        if (B.LineTypeArray[size_t(L)] != altSectionOptions_Continue) continue;
        const TKoRange Piece = ABC_TrimRange(B.ABCText(), B.FirstPiece(L));
        TKoRange Name;
        TKoRangeArray Values;
        int32_t End = -1;
        // Only the first piece of each line is tested: it must split into a name and values, and
        // the name must match Nuo4EngraveItemName.
        if (Piece.IsNonEmpty() &&
            ABC_SplitNameValues(B.ABCText(), Piece, u',', u'=', true, true, Name, Values, End) &&
            ABC_RangeEquals(B.ABCText(), Name, Nuo4EngraveItemName, true))
            R.push_back(Piece);
    }
    return R;
}

// The "Engrave" item rewritten: the first line takes the new values (or goes at the defaults),
// later lines go, and a missing line is added at the end of the options.
void EditEngraveItem(const TNuo4ABCBuffer& B, const TrecNuo4DocOptionsParam_Engrave& ANew,
                     TNuo4ABCTextReplaceItems& AResult) {
    // An empty value text means there is nothing to write, so Line stays empty and every existing
    // Engrave line is deleted.
    const std::u16string Values = ANew.ValueText();
    const std::u16string Line =
        Values.empty() ? std::u16string() : std::u16string(Nuo4EngraveItemName) + u" = " + Values;
    const std::vector<TKoRange> Ranges = EngraveItemRanges(B);
    // With two Engrave lines and new values, the first piece is replaced in place by the new line
    // and the second line is deleted; with empty values both are deleted.
    for (size_t I = 0; I < Ranges.size(); ++I) {
        TrecNuo4ABCTextReplaceItem E;
        if (I == 0 && !Line.empty())
            E.Initialize(Ranges[I], Line);
        else
            E.InitializeForDelete(ItemLineRange(B, Ranges[I]));
        AResult.AddItem(E);
    }
    // A line is inserted only when the text had no Engrave line and there is something to write.
    if (!Ranges.empty() || Line.empty()) return;
    TrecNuo4ABCTextReplaceItem E;
    const std::u16string& Text = B.ABCText();
    // Without a usable options section header, a break, a new header and the line are appended at
    // the end of the text, each followed by CR.
    if (B.NoKeyWord() || !B.Section_Options.ABCTextRange_SectionName.IsValid()) {
        E.InitializeForInsert(
            int32_t(Text.size()),
            std::u16string(1, CR) + ABC_SectionHeaderName(astOptions) + CR + Line + CR);
    } else {
        // Otherwise the line goes right after the last non-empty line of the options section: at
        // the start of the following line, or at the end of the text, with a break added first
        // when the text does not end with one.
        const int L = B.GetLastNonEmptyLine_SectionOptions();
        if (L + 1 < B.GetABCLinesCount())
            E.InitializeForInsert(B.LineRangeArray[size_t(L + 1)].StartIndex, Line + CR);
        else
            E.InitializeForInsert(
                int32_t(Text.size()),
                (!Text.empty() && Text.back() != CR ? std::u16string(1, CR) : std::u16string()) +
                    Line + CR);
    }
    AResult.AddItem(E);
}

}  // namespace

bool Nuo4OptionsDialogHasEngrave(TNuo4OptionsDialogKind AKind) {
    return AKind == odkFitFactor;
}

TrecNuo4DocOptionsParam_Engrave Nuo4EngraveOptionsOfText(const TNuo4ABCBuffer& ABuffer) {
    TrecNuo4DocOptionsParam_Engrave E;
    // Each Engrave line is read in text order into the same record, which starts at its defaults,
    // so a later line is read over an earlier one.
    for (const TKoRange R : EngraveItemRanges(ABuffer)) ReadEngraveItem(ABuffer.ABCText(), R, E);
    return E;
}

TrecNuo4DocOptions Nuo4DocOptionsOfText(const TNuo4ABCBuffer& ABuffer) {
    TrecNuo4DocOptions O;
    O.SetToDefault();
    for (const TrecNuo4ABCParseInfo_OptionItem& I : ABuffer.Section_Options.Buffer)
        if (I.bAllValuesAccepted) CopyGroup(I.ItemType, I, O);
    return O;
}

TrecNuo4ABCTextReplaceItem Nuo4ChainSectionEdits(const TNuo4ABCBuffer& ABuffer,
                                                 const std::vector<TNuo4SectionEditStep>& ASteps) {
    // The untouched text is kept so the final text can be diffed against it.
    const std::u16string Old = ABuffer.ABCText();
    std::u16string Text = Old;
    bool bChanged = false;
    for (const TNuo4SectionEditStep& Step : ASteps) {
        TNuo4ABCTextReplaceItems Items;
        // Until a step changes the text, steps run on the caller's scanned buffer. After that,
        // each step gets a buffer scanned from the current text, so the ranges it produces refer
        // to the text it edits.
        if (!bChanged) {
            Step(ABuffer, Items);
        } else {
            const TNuo4ABCBuffer B(Text);
            Step(B, Items);
        }
        // A step whose items are empty or fail to apply leaves Text unchanged, and it does not
        // force a rescan for the next step.
        if (!Items.empty() && ApplyTextReplaceItems(Text, Items)) bChanged = true;
    }
    // Every step collapses into one diff replacement between the original and the final text.
    return FormatABCText_DiffItem(Old, Text);
}

TrecNuo4ABCTextReplaceItem Nuo4OptionsEditItem(
    const TNuo4ABCBuffer& ABuffer, const TrecNuo4DocOptions& AOld, const TrecNuo4DocOptions& ANew,
    const std::vector<TNuo4SectionOptionItemType>& AItems,
    const TrecNuo4DocOptionsParam_Engrave* AOldEngrave,
    const TrecNuo4DocOptionsParam_Engrave* ANewEngrave) {
    std::vector<TNuo4SectionEditStep> Steps;
    // A group counts as changed only when its written ABC form differs, not when the records
    // merely differ.
    for (const TNuo4SectionOptionItemType T : AItems) {
        const TrecNuo4ABCParseInfo_OptionItem OldItem = ItemOfGroup(T, AOld);
        const TrecNuo4ABCParseInfo_OptionItem NewItem = ItemOfGroup(T, ANew);
        if (OldItem.ToABCText() == NewItem.ToABCText()) continue;
        // Deleting later duplicates runs before the rewrite, so the rewrite step then sees text
        // with at most one item of this type.
        Steps.push_back([T](const TNuo4ABCBuffer& B, TNuo4ABCTextReplaceItems& R) {
            DeleteLaterItems(
                B, B.Section_Options.Buffer,
                [T](const TrecNuo4ABCParseInfo_OptionItem& I) { return I.ItemType == T; }, R);
        });
        Steps.push_back([NewItem](const TNuo4ABCBuffer& B, TNuo4ABCTextReplaceItems& R) {
            TrecNuo4ABCTextReplaceItem I;
            B.SectionOptions_EditItem(NewItem, I);
            R.AddItem(I);
        });
    }
    // The Engrave step runs only when both pointers are given and differ, and it runs after every
    // group step.
    if (AOldEngrave && ANewEngrave && !(*AOldEngrave == *ANewEngrave)) {
        const TrecNuo4DocOptionsParam_Engrave New = *ANewEngrave;
        Steps.push_back([New](const TNuo4ABCBuffer& B, TNuo4ABCTextReplaceItems& R) {
            EditEngraveItem(B, New, R);
        });
    }
    return Nuo4ChainSectionEdits(ABuffer, Steps);
}

TrecNuo4FontInfos Nuo4FontInfosOfText(const TNuo4ABCBuffer& ABuffer) {
    TrecNuo4FontInfos F;
    F.SetToDefault_Init();
    for (const TrecNuo4ABCParseInfo_FontInfo& I : ABuffer.Section_Fonts.Buffer)
        if (I.FontUsage != fuCore && I.FontInfo.IsValid()) F[I.FontUsage] = I.FontInfo;
    return F;
}

TrecNuo4ABCTextReplaceItem Nuo4FontsEditItem(const TNuo4ABCBuffer& ABuffer,
                                             const TrecNuo4FontInfos& AOld,
                                             const TrecNuo4FontInfos& ANew) {
    std::vector<TNuo4SectionEditStep> Steps;
    // Every usage from fuDefault up to the count is checked; an invalid new font is never written,
    // even when it differs from the old one.
    for (int U = fuDefault; U < Nuo4FontUsageCount; ++U) {
        const TNuo4FontUsage Usage = TNuo4FontUsage(U);
        if (AOld[Usage].ToABCText() == ANew[Usage].ToABCText() || !ANew[Usage].IsValid()) continue;
        TrecNuo4ABCParseInfo_FontInfo Item;
        Item.FontUsage = Usage;
        Item.FontInfo = ANew[Usage];
        Steps.push_back([Usage](const TNuo4ABCBuffer& B, TNuo4ABCTextReplaceItems& R) {
            DeleteLaterItems(
                B, B.Section_Fonts.Buffer,
                [Usage](const TrecNuo4ABCParseInfo_FontInfo& I) { return I.FontUsage == Usage; },
                R);
        });
        Steps.push_back([Item](const TNuo4ABCBuffer& B, TNuo4ABCTextReplaceItems& R) {
            TrecNuo4ABCTextReplaceItem I;
            B.SectionFonts_EditItem(Item, I);
            R.AddItem(I);
        });
    }
    return Nuo4ChainSectionEdits(ABuffer, Steps);
}

TrecNuo4ABCTextReplaceItem Nuo4TitleEditItem(const TNuo4ABCBuffer& ABuffer,
                                             const TrecNuo4SectionTitleBuffer& ATitle) {
    return Nuo4ChainSectionEdits(ABuffer,
                                 {[&ATitle](const TNuo4ABCBuffer& B, TNuo4ABCTextReplaceItems& R) {
                                     TrecNuo4ABCTextReplaceItem I;
                                     B.SectionTitle_EditTitleBlock(ATitle, I);
                                     R.AddItem(I);
                                 }});
}

// ---- Key and meters typed by a user ---------------------------------------------------------

namespace {

// Full-width forms a Chinese input method gives for the characters of a key or meter.
QString Halfwidth(QString S) {
    // Maps the full-width ASCII forms U+FF01 to U+FF5E down by 0xFEE0 (for example U+FF11 becomes
    // '1'), the ideographic space to a space, and the flat and sharp signs to 'b' and '#'.
    for (QChar& C : S) {
        const char16_t U = C.unicode();
        if (U >= 0xFF01 && U <= 0xFF5E) C = QChar(char16_t(U - 0xFEE0));
        if (U == 0x3000) C = QLatin1Char(' ');
        if (U == 0x266D) C = QLatin1Char('b');  // ♭
        if (U == 0x266F) C = QLatin1Char('#');  // ♯
    }
    return S;
}

}  // namespace

bool Nuo4KeyAndMetersFromInput(const QString& AInput, QString& AText, QString& AError) {
    AText.clear();
    AError.clear();
    // The input is normalized before splitting, so full-width commas and semicolons become ASCII
    // and are treated as separators; 、 is listed in the pattern because it lies outside the mapped
    // range.
    const QString S = Halfwidth(AInput).trimmed();
    if (S.isEmpty()) return true;
    // Pieces between white space, commas, semicolons and braces.
    static const QRegularExpression Sep(QStringLiteral("[\\s,;、{}]+"));
    const QStringList Pieces = S.split(Sep, Qt::SkipEmptyParts);
    // A key is an optional "1=", then an optional accidental before or after the letter; for
    // example "Eb" captures "", "E", "b" and gives "1=bE".
    static const QRegularExpression KeyPrefix(QStringLiteral("^(?:1=)?([#b]?)([A-Ga-g])([#b]?)$"));
    static const QRegularExpression Meter(QStringLiteral("^(\\d{1,2})/(\\d)$"));
    QString Key;
    QStringList Meters;
    for (const QString& P : Pieces) {
        // "b" alone is the key B, not a flat without its letter.
        const QRegularExpressionMatch K = KeyPrefix.match(P);
        // A piece with accidentals on both sides is not taken as a key; it falls through to the
        // meter test and then to the unrecognized error.
        if (K.hasMatch() && !(K.captured(1).size() && K.captured(3).size())) {
            if (!Key.isEmpty()) {
                AError = QStringLiteral("只能有一个调号：“%1”").arg(P);
                return false;
            }
            if (!Meters.isEmpty()) {
                AError = QStringLiteral("调号应写在拍号前面：“%1”").arg(P);
                return false;
            }
            const QString Acc = K.captured(1) + K.captured(3);
            // The accidental always goes before the upper-case letter, so "d#" becomes "1=#D".
            Key = QStringLiteral("1=") + Acc + K.captured(2).toUpper();
            continue;
        }
        const QRegularExpressionMatch M = Meter.match(P);
        if (M.hasMatch()) {
            // The numerator has one or two digits and the denominator one digit; "3/16" fails the
            // pattern and reaches the unrecognized message, while "3/3" matches but is refused
            // here.
            const int D = M.captured(2).toInt();
            if (D != 1 && D != 2 && D != 4 && D != 8) {
                AError = QStringLiteral("拍号的分母应为1、2、4或8：“%1”").arg(P);
                return false;
            }
            // toInt drops leading zeros, so "03/4" is written as "3/4".
            Meters << QString::number(M.captured(1).toInt()) + QLatin1Char('/') +
                          QString::number(D);
            continue;
        }
        AError = QStringLiteral("无法识别“%1”（调号如 1=D、1=bE，拍号如 3/4）").arg(P);
        return false;
    }
    // For example "D 3/4, 6/8" gives "{1=D}{3/4,6/8}".
    if (!Key.isEmpty()) AText += QLatin1Char('{') + Key + QLatin1Char('}');
    if (!Meters.isEmpty())
        AText += QLatin1Char('{') + Meters.join(QLatin1Char(',')) + QLatin1Char('}');
    return true;
}

bool Nuo4TitleTextFromInput(const QString& AInput, QString& AText, QString& AError) {
    AError.clear();
    QString S = AInput;
    // "\r\n" is replaced first so a Windows break becomes a single "\n" and not two.
    S.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    S.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    S.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    int Depth = 0;
    for (int I = 0; I < S.size(); ++I) {
        // An escaped brace ("\{") is text, not a group.
        if (S[I] == QLatin1Char('\\')) {
            ++I;
            continue;
        }
        if (S[I] == QLatin1Char('{')) ++Depth;
        // A "}" before its "{" drives Depth below zero and stops the scan, so "}{" ends at -1 and
        // is reported as unbalanced.
        if (S[I] == QLatin1Char('}') && --Depth < 0) break;
    }
    if (Depth != 0) {
        AError = QStringLiteral("花括号不配对！");
        return false;
    }
    // The length is checked after each line break became two characters, so every break costs 2 of
    // the capacity; AText is left unchanged on any failure.
    if (S.size() > int(Nuo4CharArray1Capacity)) {
        AError = QStringLiteral("文字过长，最多%1字（目前是%2字）！")
                     .arg(int(Nuo4CharArray1Capacity))
                     .arg(S.size());
        return false;
    }
    AText = S;
    return true;
}

// ---- Numbers ----------------------------------------------------------------------------------

QString Nuo4FormatDialogNumber(double AValue, int ADecimals) {
    // QString::number ignores the locale: "." always.
    return QString::number(AValue, 'f', ADecimals);
}

bool Nuo4ReadDialogNumber(const QString& AText, const TrecNuo4NumberRange& ARange, double& AValue,
                          QString& AError) {
    AError.clear();
    const QString T = Halfwidth(AText).trimmed();
    // Accepts an optional sign and digits with at most one point, such as "3.", ".5" or "-12.25";
    // exponents, thousands separators and a comma as the decimal point are refused.
    static const QRegularExpression Number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    auto RangeText = [&] {
        const QString Lo = Nuo4FormatDialogNumber(ARange.Min, ARange.Decimals);
        const QString Hi = Nuo4FormatDialogNumber(ARange.Max, ARange.Decimals);
        return ARange.bMinExclusive ? QStringLiteral("应大于%1且不大于%2").arg(Lo, Hi)
                                    : QStringLiteral("应在%1到%2之间").arg(Lo, Hi);
    };
    if (!Number.match(T).hasMatch()) {
        AError = QStringLiteral("存在非法数值！(小数点请用“.”)");
        return false;
    }
    const double V = T.toDouble();
    // The maximum is inclusive and the minimum is inclusive unless bMinExclusive is set; with Min
    // 0 exclusive, "0" is refused. isfinite catches digit strings too long for a double.
    if (!std::isfinite(V) || V > ARange.Max || V < ARange.Min ||
        (ARange.bMinExclusive && V <= ARange.Min)) {
        AError = QStringLiteral("存在非法数值！") + RangeText();
        return false;
    }
    // With zero decimals, "2.0" passes because it is whole, but "2.5" is refused.
    if (ARange.Decimals == 0 && V != std::floor(V)) {
        AError = QStringLiteral("存在非法数值！应为整数");
        return false;
    }
    AValue = V;
    return true;
}

}  // namespace nuo4
