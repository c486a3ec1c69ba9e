// 设置标题 (F11): the seven texts of the title block and their line positions, with quick
// set-ups that write the key and meters, the words-by and music-by and the tempo in the forms
// the title reads.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogs.h"

namespace nuo4 {

bool Nuo4KeyAndMetersFieldText(const QString& AInput, QString& AText, QString& AError) {
    if (Nuo4KeyAndMetersFromInput(AInput, AText, AError)) return true;
    // A text of the title's own grammar that holds more than a key and meters ("{1=D}{3/4}
    // 稍快") stays as written when it reads as a key and meter text.
    TrecNuo4SectionTitleBuffer T;
    T.SetText(tbitKeyAndMeters, AInput.trimmed().toStdU16String());
    // Without a brace the input cannot be in the title's grammar, so it fails here with AError
    // still holding the message from the quick form.
    if (AInput.contains(QLatin1Char('{')) && T.CheckForKeyAndMeters()) {
        // A separate error string lets AError keep the quick form's message unless this parse
        // fails too.
        QString E;
        if (!Nuo4TitleTextFromInput(AInput.trimmed(), AText, E)) {
            AError = E;
            return false;
        }
        // Clears the message the failed quick-form attempt left behind.
        AError.clear();
        return true;
    }
    return false;
}

namespace {

// The title's texts and line positions; with ALayoutWidth the width of a title block placed on a
// page too, and with ARemoved a 删除 button.
bool RunTitleDialog(QWidget* AParent, const QString& ACaption, const QString& AObjectName,
                    TrecNuo4SectionTitleBuffer& ATitle, float* ALayoutWidth, bool* ARemoved) {
    // The fields edit this copy, and ATitle is assigned only after an accepted, non-removed close,
    // so Cancel leaves the caller's title as it was.
    TrecNuo4SectionTitleBuffer Work = ATitle;
    // Width is bound to the width field, so it has to exist even when there is no layout width to
    // edit.
    float Width = ALayoutWidth ? *ALayoutWidth : 0;
    // One caption per text item in item-type order; the same captions label the line-position rows
    // further down.
    static const char* const Captions[Nuo4TitleTextItemCount] = {
        "引语", "标题", "副标题", "副标题2", "调号拍号", "词曲作者", "速度表情"};
    std::vector<TrecNuo4DialogField> Fields;
    for (int I = 0; I < Nuo4TitleTextItemCount; ++I) {
        const TNuo4SectionTitleItemType T = TNuo4SectionTitleItemType(I);
        TrecNuo4DialogField F;
        F.Name = QString::fromStdU16String(SectionTitle_ItemName(T));
        F.Caption = QString::fromUtf8(Captions[I]);
        F.Kind = dfkText;
        // The getters and setters capture Work by reference, which is safe here because the dialog
        // D is a local that dies before Work does.
        F.GetText = [&Work, T] { return QString::fromStdU16String(Work.GetText(T)); };
        if (T == tbitKeyAndMeters) {
            // The check only reports the message, and an empty message means the text is accepted.
            // The setter below calls the same routine again to get the text it stores.
            F.CheckText = [](const QString& S) {
                QString Text, Error;
                Nuo4KeyAndMetersFieldText(S, Text, Error);
                return Error;
            };
            // A text that does not parse is never stored, so Work keeps its previous key and meter
            // text.
            F.SetText = [&Work](const QString& S) {
                QString Text, Error;
                if (Nuo4KeyAndMetersFieldText(S, Text, Error))
                    Work.SetText(tbitKeyAndMeters, Text.toStdU16String());
            };
        } else {
            F.CheckText = [](const QString& S) {
                QString Text, Error;
                Nuo4TitleTextFromInput(S, Text, Error);
                return Error;
            };
            // The other six texts go through the general title grammar, with the same
            // store-only-on-success rule.
            F.SetText = [&Work, T](const QString& S) {
                QString Text, Error;
                if (Nuo4TitleTextFromInput(S, Text, Error)) Work.SetText(T, Text.toStdU16String());
            };
        }
        Fields.push_back(F);
    }
    // The seven line-position rows follow all the text rows and are bound to Work.LinePosArray by
    // index, each limited to -100 through 100.
    for (int I = 0; I < Nuo4TitleTextItemCount; ++I) {
        Fields.push_back(Nuo4NumberField(QStringLiteral("LinePos%1").arg(I),
                                         QString::fromUtf8(Captions[I]), Work.LinePosArray[I], -100,
                                         100, 1));
        Fields.back().RowCaption = QStringLiteral("行位置(毫米)");
    }
    // The width row exists only for a title block placed on a page, limited to 0 through 2000.
    if (ALayoutWidth)
        Fields.push_back(Nuo4NumberField(QStringLiteral("LayoutWidth"),
                                         QStringLiteral("宽度(毫米)"), Width, 0, 2000, 1, true));
    TNuo4FieldDialog D(AParent, ACaption, std::move(Fields));
    D.setObjectName(AObjectName);
    if (ARemoved) D.AddRemoveButton();

    // Key and meter from two lists, written as separate brace groups.
    QWidget* KeyRow = new QWidget(&D);
    QHBoxLayout* KH = new QHBoxLayout(KeyRow);
    KH->setContentsMargins(0, 0, 0, 0);
    QComboBox* Keys = new QComboBox(KeyRow);
    Keys->setObjectName(QStringLiteral("QuickKey"));
    // The key list follows the Key17 order, so the row's position is the key index.
    for (int K = 0; K < Nuo4Key17Count; ++K)
        Keys->addItem(QStringLiteral("1=") + QString::fromStdU16String(Key17_Name(K)));
    QComboBox* Meters = new QComboBox(KeyRow);
    Meters->setObjectName(QStringLiteral("QuickMeter"));
    // The label shows 自由 for a free beat, but the item data always holds the ABC form. The fill-in
    // button uses the data, so the written text is never the label.
    for (const TrecNuo4Meter& M : TrecNuo4Meter::AllMetersList())
        Meters->addItem(M.IsFreeBeat() ? QStringLiteral("自由")
                                       : QString::fromStdU16String(M.ToABCString(false)),
                        QString::fromStdU16String(M.ToABCString(false)));
    // The lists start at the key and meter the title sets now.
    const QString Current = QString::fromStdU16String(Work.GetText(tbitKeyAndMeters));
    // Every key is tested, so the last key whose {…} group appears in the current text is
    // selected. With no match the list stays on its first item.
    for (int K = 0; K < Keys->count(); ++K)
        if (Current.contains(QLatin1Char('{') + Keys->itemText(K) + QLatin1Char('}')))
            Keys->setCurrentIndex(K);
    // findData returns -1 when the initial meter is not in the list; the list then stays on its
    // first entry.
    if (const int M =
            Meters->findData(QString::fromStdU16String(Work.GetInitMeter().ToABCString(false)));
        M >= 0)
        Meters->setCurrentIndex(M);
    QPushButton* KeyBtn = new QPushButton(QStringLiteral("填入"), KeyRow);
    KeyBtn->setObjectName(QStringLiteral("QuickKeyAndMetersSet"));
    // Not auto-default, so pressing Return in a field does not trigger this button.
    KeyBtn->setAutoDefault(false);
    KH->addWidget(Keys);
    KH->addWidget(Meters);
    KH->addWidget(KeyBtn);
    KH->addStretch();
    // This writes the field's widget, not Work. For example, key 1=D and meter data 3/4 give
    // {1=D}{3/4}, replacing the whole field.
    QObject::connect(KeyBtn, &QPushButton::clicked, &D, [&D, Keys, Meters] {
        D.SetFieldText(QStringLiteral("KeyAndMeters"),
                       QLatin1Char('{') + Keys->currentText() + QStringLiteral("}{") +
                           Meters->currentData().toString() + QLatin1Char('}'));
    });
    D.AddExtraRow(QStringLiteral("调号拍号设置"), KeyRow);

    // Words by and music by: two names under each other, each with its label.
    QWidget* ByRow = new QWidget(&D);
    QHBoxLayout* BH = new QHBoxLayout(ByRow);
    BH->setContentsMargins(0, 0, 0, 0);
    QLineEdit* WordsBy = new QLineEdit(ByRow);
    WordsBy->setObjectName(QStringLiteral("QuickWordsBy"));
    WordsBy->setPlaceholderText(QStringLiteral("作词"));
    QLineEdit* MusicBy = new QLineEdit(ByRow);
    MusicBy->setObjectName(QStringLiteral("QuickMusicBy"));
    MusicBy->setPlaceholderText(QStringLiteral("作曲"));
    QPushButton* ByBtn = new QPushButton(QStringLiteral("填入"), ByRow);
    ByBtn->setObjectName(QStringLiteral("QuickWordsByAndMusicBySet"));
    ByBtn->setAutoDefault(false);
    BH->addWidget(WordsBy);
    BH->addWidget(MusicBy);
    BH->addWidget(ByBtn);
    QObject::connect(ByBtn, &QPushButton::clicked, &D, [&D, WordsBy, MusicBy] {
        // Commas and braces in a name would split the group: written as escapes.
        auto Guard = [](const QString& S) {
            // Names are trimmed before escaping, so a name made only of spaces counts as empty.
            return QString::fromStdU16String(
                ABC_GuardText(S.trimmed().toStdU16String(), tgCommas | tgBraces));
        };
        // Both names give {W,M}; only one gives "W 词" or "M 曲"; neither gives an empty text, which
        // clears the field.
        const QString W = Guard(WordsBy->text()), M = Guard(MusicBy->text());
        QString T;
        if (!W.isEmpty() && !M.isEmpty())
            T = QLatin1Char('{') + W + QLatin1Char(',') + M + QLatin1Char('}');
        else if (!W.isEmpty())
            T = W + QStringLiteral(" 词");
        else if (!M.isEmpty())
            T = M + QStringLiteral(" 曲");
        D.SetFieldText(QStringLiteral("WordsByAndMusicBy"), T);
    });
    D.AddExtraRow(QStringLiteral("词曲作者设置"), ByRow);

    // The tempo put in front of the expression (or replacing the tempo it starts with).
    QWidget* TempoRow = new QWidget(&D);
    QHBoxLayout* TH = new QHBoxLayout(TempoRow);
    TH->setContentsMargins(0, 0, 0, 0);
    QLineEdit* Tempo = new QLineEdit(QStringLiteral("120"), TempoRow);
    Tempo->setObjectName(QStringLiteral("QuickTempo"));
    QPushButton* TempoBtn = new QPushButton(QStringLiteral("填入"), TempoRow);
    TempoBtn->setObjectName(QStringLiteral("QuickTempoSet"));
    TempoBtn->setAutoDefault(false);
    QLabel* TempoMsg = new QLabel(TempoRow);
    TempoMsg->setStyleSheet(QStringLiteral("color: #c00000"));
    TH->addWidget(Tempo);
    TH->addWidget(TempoBtn);
    TH->addWidget(TempoMsg);
    TH->addStretch();
    QObject::connect(TempoBtn, &QPushButton::clicked, &D, [&D, Tempo, TempoMsg] {
        double Bpm = 0;
        QString Error;
        // The tempo must read as a number from 10 to 400. Otherwise the error appears in red
        // beside the button and the expression is left alone.
        if (!Nuo4ReadDialogNumber(Tempo->text(), {10, 400, false, 0}, Bpm, Error)) {
            TempoMsg->setText(Error);
            return;
        }
        TempoMsg->clear();
        auto* E = qobject_cast<QLineEdit*>(D.FieldWidget(QStringLiteral("Expression")));
        // A scratch buffer holds the Expression field's current widget text so that
        // ChangeInitTempo can put the tempo in front or replace the leading one. The result is
        // written back into the widget only.
        TrecNuo4SectionTitleBuffer T;
        T.SetText(tbitExpression, E->text().toStdU16String());
        T.ChangeInitTempo(Bpm);
        E->setText(QString::fromStdU16String(T.GetText(tbitExpression)));
    });
    D.AddExtraRow(QStringLiteral("速度(每分钟拍数)"), TempoRow);

    // Cancel returns false and writes nothing back.
    if (D.exec() != QDialog::Accepted) return false;
    // Removal returns true without copying Work or the width, so the caller can tell the cases
    // apart only through *ARemoved.
    if (ARemoved && D.Removed()) {
        *ARemoved = true;
        return true;
    }
    ATitle = Work;
    if (ALayoutWidth) *ALayoutWidth = Width;
    return true;
}

}  // namespace

// A plain title: no width row and no remove button.
bool Nuo4ShowTitleDialog(QWidget* AParent, TrecNuo4SectionTitleBuffer& ATitle) {
    return RunTitleDialog(AParent, QStringLiteral("编辑标题框"), QStringLiteral("TitleDialog"),
                          ATitle, nullptr, nullptr);
}

bool Nuo4ShowTitleBlockDialog(QWidget* AParent, TrecNuo4FormInfo_EditSymbol& AInfo) {
    // The block is edited as a copy and stored in AInfo only on a plain accept.
    TrecNuo4SymbolTitleBlock Block = AInfo.Page.TitleBlock;
    bool bRemoved = false;
    // When adding, a null remove pointer is passed, so the dialog shows no 删除 button.
    if (!RunTitleDialog(AParent, Nuo4SymbolDialogTitle(AInfo),
                        QStringLiteral("SymbolDialog_sdkTitleBlock"), Block.TitleBuffer,
                        &Block.LayoutWidth, AInfo.EditType == setAdd ? nullptr : &bRemoved))
        return false;
    // On removal only the edit type changes, and the page's title block is left as it was.
    if (bRemoved) {
        AInfo.EditType = setRemove;
        return true;
    }
    AInfo.Page.TitleBlock = Block;
    return true;
}

}  // namespace nuo4
