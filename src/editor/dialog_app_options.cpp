// 工具 > 选项: every option of the application options file that a user sets (the window
// places and last folders are kept by the program itself).
#include <QRegularExpression>

#include "editor/dialogs.h"

namespace nuo4 {

namespace {

// Decodes the UTF-8 captions and messages.
QString U(const char* S) {
    return QString::fromUtf8(S);
}

// The lambdas hold AValue by reference, so the variable must outlive the dialog that calls them.
// Here every AValue is a member of the local copy W.
TrecNuo4DialogField ColorField(const QString& AName, const QString& ACaption, uint32_t& AValue) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkText;
    F.GetText = [&AValue] {
        // Always eight uppercase hex digits. Example: 0xFF336699 shows as "#FF336699".
        return QStringLiteral("#%1").arg(AValue, 8, 16, QLatin1Char('0')).toUpper();
    };
    // Accepts an optional "#" or "$" followed by 6 or 8 hex digits. An empty result means the text
    // is valid.
    F.CheckText = [](const QString& S) {
        static const QRegularExpression Hex(
            QStringLiteral("^[#$]?([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
        return Hex.match(S.trimmed()).hasMatch() ? QString()
                                                 : U("颜色应写成 #RRGGBB 或 #AARRGGBB（十六进制）");
    };
    F.SetText = [&AValue](const QString& S) {
        QString H = S.trimmed();
        if (H.startsWith(QLatin1Char('#')) || H.startsWith(QLatin1Char('$'))) H.remove(0, 1);
        // Six digits are given an opaque "FF" alpha. Example: "#336699" is stored as 0xFF336699.
        if (H.size() == 6) H.prepend(QStringLiteral("FF"));
        AValue = H.toUInt(nullptr, 16);
    };
    return F;
}

}  // namespace

bool Nuo4ShowApplicationOptionsDialog(QWidget* AParent, TrecNuo4ApplicationOptions& AOptions) {
    // Every edit goes into the copy W; AOptions changes only when the dialog is accepted.
    TrecNuo4ApplicationOptions W = AOptions;
    std::vector<TrecNuo4DialogField> F;
    auto Bool = [&](const char* AName, const char* ACaption, bool& AValue) {
        F.push_back(Nuo4BoolField(QString::fromLatin1(AName), U(ACaption), AValue));
    };
    Bool("bRestoreWindowPos", "启动时恢复上次的窗口位置和大小", W.bRestoreWindowPos);
    Bool("bShowQuickStart", "启动时显示“快速入门”窗口", W.bShowQuickStart);
    Bool("bShowBasicIntroduce", "启动时显示“基础操作”窗口", W.bShowBasicIntroduce);
    Bool("bTabIsDVGroupKey", "用Tab键(而不是空格键)设置音符组合", W.bTabIsDVGroupKey);
    Bool("bOldDVGroupOrder", "音符组合按旧的顺序循环", W.bOldDVGroupOrder);
    Bool("bLetterKeysFourOctaves", "字母键输入四个八度", W.bLetterKeysFourOctaves);
    Bool("bPopupMenuOnDVGroupKey", "按音符组合键时弹出菜单", W.bPopupMenuOnDVGroupKey);
    Bool("bAutoBarline", "输入音符时自动插入小节线", W.bAutoBarline);
    Bool("bExportPageNumber", "导出时插入页码", W.bExportPageNumber);
    Bool("bSoundNote", "插入或点击音符时发声", W.bSoundNote);
    F.push_back(Nuo4ChoiceField(QStringLiteral("BraceStyle"), U("缺省连谱号"), W.BraceStyle,
                                {{U("直线"), 0}, {U("花括号"), 1}, {U("花括号2"), 2}}));
    TrecNuo4DialogField Parts;
    Parts.Name = QStringLiteral("PartNames");
    Parts.Caption = U("声部名称(每行一个)");
    Parts.Kind = dfkMultiText;
    // The stored CR LF breaks are shown as plain line feeds.
    Parts.GetText = [&W] {
        QString S = W.PartNames;
        S.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return S.trimmed();
    };
    Parts.CheckText = [](const QString& S) {
        // Stored with CR LF after every name in 1000 code units.
        const QStringList L = S.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int N = 0;
        // Each trimmed name counts its characters plus 2 for its CR LF. Example: two
        // three-character names count 10.
        for (const QString& P : L) N += int(P.trimmed().size()) + 2;
        return N > TrecNuo4ApplicationOptions::PartNamesMaxLength
                   ? QStringLiteral("声部名称过长（最多%1字）！")
                         .arg(TrecNuo4ApplicationOptions::PartNamesMaxLength)
                   : QString();
    };
    Parts.SetText = [&W](const QString& S) {
        QString R;
        // Blank lines and surrounding spaces are dropped, and every name, the last one included,
        // is followed by CR LF.
        for (const QString& P : S.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!P.trimmed().isEmpty()) R += P.trimmed() + QStringLiteral("\r\n");
        W.PartNames = R;
    };
    F.push_back(Parts);
    F.push_back(ColorField(QStringLiteral("PageBkColor"), U("页面底色"), W.PageBkColor));
    F.push_back(ColorField(QStringLiteral("SymbolColor"), U("符号颜色"), W.SymbolColor));
    Bool("bUseBkImage", "使用背景图片", W.bUseBkImage);
    TrecNuo4DialogField Image;
    Image.Name = QStringLiteral("BkImageFileName");
    Image.Caption = U("背景图片文件");
    Image.Kind = dfkText;
    Image.GetText = [&W] { return W.BkImageFileName; };
    Image.CheckText = [](const QString& S) {
        return S.size() > TrecNuo4ApplicationOptions::BkImageFileMaxLength
                   ? QStringLiteral("文件名过长（最多%1字）！")
                         .arg(TrecNuo4ApplicationOptions::BkImageFileMaxLength)
                   : QString();
    };
    Image.SetText = [&W](const QString& S) { W.BkImageFileName = S.trimmed(); };
    F.push_back(Image);
    F.push_back(Nuo4ChoiceField(QStringLiteral("BkImagePlacement"), U("背景图片位置"),
                                W.BkImagePlacement,
                                {{U("左上"), 0},
                                 {U("左下"), 1},
                                 {U("右上"), 2},
                                 {U("右下"), 3},
                                 {U("左中"), 4},
                                 {U("右中"), 5},
                                 {U("上中"), 6},
                                 {U("下中"), 7},
                                 {U("居中"), 8},
                                 {U("拉伸"), 9},
                                 {U("平铺"), 10}}));
    Bool("bUseTransparency", "背景图片半透明", W.bUseTransparency);
    F.push_back(
        Nuo4NumberField(QStringLiteral("Transparency"), U("透明度(0~1)"), W.Transparency, 0, 1, 2));
    Bool("bUseTransparentColor", "使用透明色", W.bUseTransparentColor);
    F.push_back(ColorField(QStringLiteral("TransparentColor"), U("透明色"), W.TransparentColor));
    TrecNuo4DialogField Ime;
    Ime.Name = QStringLiteral("IMEMode");
    Ime.Caption = U("输入法模式(0~63)");
    Ime.Kind = dfkNumber;
    Ime.Range = {0, 63, false, 0};
    Ime.GetNumber = [&W] { return double(W.IMEMode); };
    // The conversion to int truncates any fractional part.
    Ime.SetNumber = [&W](double V) { W.IMEMode = int32_t(V); };
    F.push_back(Ime);

    // The dialog's fields hold references to W, so the dialog must not outlive this function; here
    // it is destroyed on return.
    TNuo4FieldDialog D(AParent, U("选项"), std::move(F));
    D.setObjectName(QStringLiteral("ApplicationOptionsDialog"));
    // Cancelling returns false and discards W.
    if (D.exec() != QDialog::Accepted) return false;
    AOptions = W;
    return true;
}

}  // namespace nuo4
