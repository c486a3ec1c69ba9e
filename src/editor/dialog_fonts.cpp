// 设置文本字体: family, size (millimetres) and style of every text usage, one row each.
#include <QCompleter>
#include <QFontDatabase>
#include <QLineEdit>

#include "editor/dialogs.h"

namespace nuo4 {

namespace {

// Row captions, indexed by the usage's number: the loops read UsageCaptions[I] for usage I, so the
// table must follow the usage enumeration's order.
const char* const UsageCaptions[Nuo4FontUsageCount] = {
    "音符",     "缺省",     "引语",      "标题",      "副标题",    "副标题2",   "词曲作者",
    "调号拍号", "速度表情", "歌词",      "歌词前缀",  "段落序号",  "锣鼓经",    "辅助信息",
    "文字",     "房子文字", "附属文字1", "附属文字2", "附属文字3", "附属文字4", "声部名称",
    "文本框1",  "文本框2",  "文本框3",   "文本框4"};

// A family name goes raw into a value list: a comma or a brace would split or swallow it.
QString CheckFamily(const QString& AName) {
    // A name made only of spaces counts as empty. The setter trims what it stores, so outer spaces
    // are dropped.
    if (AName.trimmed().isEmpty()) return QStringLiteral("字体名称不能是空的！");
    // Besides the comma and the braces, '/' and '=' are refused too. The first such character
    // found is quoted, so "Sim,Hei" reports the comma.
    for (const QChar C : AName)
        if (C == QLatin1Char(',') || C == QLatin1Char('{') || C == QLatin1Char('}') ||
            C == QLatin1Char('/') || C == QLatin1Char('='))
            return QStringLiteral("字体名称不能包含“%1”！").arg(C);
    return QString();
}

}  // namespace

bool Nuo4ShowTextFontsDialog(QWidget* AParent, TrecNuo4FontInfos& AFonts) {
    TrecNuo4FontInfos Work = AFonts;
    std::vector<TrecNuo4DialogField> Fields;
    // Usages before fuDefault get no row. Each remaining usage fills one grid row: its family, its
    // size and four style switches share its RowCaption.
    for (int I = fuDefault; I < Nuo4FontUsageCount; ++I) {
        TrecNuo4FontInfo& F = Work[TNuo4FontUsage(I)];
        const QString Row = QString::fromUtf8(UsageCaptions[I]);
        const QString Name = QString::fromStdU16String(ABC_FontUsageName(TNuo4FontUsage(I)));
        TrecNuo4DialogField Family;
        Family.Name = Name + QStringLiteral("_Family");
        Family.Kind = dfkText;
        Family.RowCaption = Row;
        // The getters and setters hold references into Work, not into AFonts. Nothing handed over
        // reaches the caller until Work is copied back.
        Family.GetText = [&F] { return QString::fromStdU16String(F.FamilyName); };
        Family.SetText = [&F](const QString& T) { F.FamilyName = T.trimmed().toStdU16String(); };
        Family.CheckText = CheckFamily;
        Fields.push_back(Family);
        // The size must be above 0 and at most 200, with two decimals: 0 is refused and 0.01 is
        // read.
        Fields.push_back(Nuo4NumberField(Name + QStringLiteral("_Size"), QStringLiteral("大小"),
                                         F.Size, 0, 200, 2, true));
        Fields.back().RowCaption = Row;
        const std::pair<const char*, TNuo4FontStyleFlag> Styles[] = {
            {"粗体", fsBold}, {"斜体", fsItalic}, {"下划线", fsUnderline}, {"删除线", fsStrikeOut}};
        for (const auto& [Caption, Flag] : Styles) {
            TrecNuo4DialogField S;
            S.Name = Name + QStringLiteral("_Style%1").arg(int(Flag));
            S.Caption = QString::fromUtf8(Caption);
            S.Kind = dfkBool;
            S.RowCaption = Row;
            // Before C++20 a lambda cannot capture a structured binding, so the flag is first
            // copied into a plain local.
            const TNuo4FontStyleFlag Fl = Flag;
            S.GetNumber = [&F, Fl] { return (F.Style & Fl) ? 1.0 : 0.0; };
            S.SetNumber = [&F, Fl](double V) {
                // Only this flag's bit is set or cleared: bold plus italic with the italic switch
                // off leaves bold.
                F.Style = V != 0 ? TNuo4FontStyles(F.Style | Fl) : TNuo4FontStyles(F.Style & ~Fl);
            };
            Fields.push_back(S);
        }
    }
    TNuo4FieldDialog D(AParent, QStringLiteral("设置文本字体"), std::move(Fields));
    D.setObjectName(QStringLiteral("TextFontsDialog"));
    auto* Families = new QCompleter(QFontDatabase::families(), &D);
    Families->setCaseSensitivity(Qt::CaseInsensitive);
    for (int I = fuDefault; I < Nuo4FontUsageCount; ++I) {
        // The name is rebuilt exactly as for the Family field, so FieldWidget finds that row's
        // edit. A widget that is not a QLineEdit is skipped.
        const QString Name = QString::fromStdU16String(ABC_FontUsageName(TNuo4FontUsage(I)));
        if (auto* E = qobject_cast<QLineEdit*>(D.FieldWidget(Name + QStringLiteral("_Family"))))
            E->setCompleter(Families);
    }
    // On Cancel no setter ran and AFonts keeps its value. On OK the whole working copy replaces
    // it.
    if (D.exec() != QDialog::Accepted) return false;
    AFonts = Work;
    return true;
}

}  // namespace nuo4
