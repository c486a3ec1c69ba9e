#include "editor/dialog_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <map>

namespace nuo4 {

TrecNuo4DialogField Nuo4NumberField(const QString& AName, const QString& ACaption, float& AValue,
                                    double AMin, double AMax, int ADecimals, bool bMinExclusive) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkNumber;
    F.Range = {AMin, AMax, bMinExclusive, ADecimals};
    // The lambdas hold a reference to AValue, so the variable must outlive any reading of the
    // dialog; the value is written back as float, losing precision beyond float.
    F.GetNumber = [&AValue] { return double(AValue); };
    F.SetNumber = [&AValue](double V) { AValue = float(V); };
    return F;
}

TrecNuo4DialogField Nuo4BoolField(const QString& AName, const QString& ACaption, bool& AValue) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkBool;
    // A bool goes out as 1 or 0, and any nonzero number written back means true.
    F.GetNumber = [&AValue] { return AValue ? 1.0 : 0.0; };
    F.SetNumber = [&AValue](double V) { AValue = V != 0; };
    return F;
}

void Nuo4SetupDialog(QDialog& ADialog) {
    // The platform's font and Qt's high-DPI scaling: nothing fixed here.
    ADialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ADialog.setModal(true);
}

TNuo4FieldDialog::TNuo4FieldDialog(QWidget* AParent, const QString& ACaption,
                                   std::vector<TrecNuo4DialogField> AFields)
    : QDialog(AParent), FFields(std::move(AFields)) {
    Nuo4SetupDialog(*this);
    setWindowTitle(ACaption);
    QVBoxLayout* V = new QVBoxLayout(this);
    FGrid = new QGridLayout();
    V->addLayout(FGrid);
    int Row = 0;
    std::map<QString, std::pair<QHBoxLayout*, QLabel*>> SharedRows;
    for (const TrecNuo4DialogField& F : FFields) {
        QWidget* W = nullptr;
        switch (F.Kind) {
            case dfkNumber: {
                QLineEdit* E =
                    new QLineEdit(Nuo4FormatDialogNumber(F.GetNumber(), F.Range.Decimals), this);
                // Wide enough for "-0000.00" plus two average characters, and no wider than ten
                // digits.
                E->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")) +
                                   fontMetrics().averageCharWidth() * 2);
                E->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
                W = E;
                break;
            }
            case dfkBool: {
                // In a shared row the check box carries its own caption; a field alone gets its
                // caption set further down.
                QCheckBox* C = new QCheckBox(F.RowCaption.isEmpty() ? QString() : F.Caption, this);
                C->setChecked(F.GetNumber() != 0);
                W = C;
                break;
            }
            case dfkChoice: {
                QComboBox* C = new QComboBox(this);
                // The stored value selects the matching choice; when none matches, the combo box
                // keeps the first item Qt made current.
                const int Value = int(F.GetNumber());
                for (const auto& [Caption, V] : F.Choices) {
                    C->addItem(Caption, V);
                    if (V == Value) C->setCurrentIndex(C->count() - 1);
                }
                W = C;
                break;
            }
            case dfkText:
                W = new QLineEdit(F.GetText(), this);
                W->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
                break;
            case dfkMultiText: {
                QPlainTextEdit* E = new QPlainTextEdit(F.GetText(), this);
                // Enter is a line break here; Ctrl+Enter confirms the dialog.
                E->setTabChangesFocus(true);
                E->setMaximumHeight(fontMetrics().lineSpacing() * 6);
                W = E;
                break;
            }
        }
        W->setObjectName(F.Name);
        FWidgets.push_back(W);
        // Fields with the same RowCaption share one grid row: a caption label, a horizontal box
        // for their widgets, and one message label that is pushed once for each field, so
        // FMessages keeps one entry per field.
        if (!F.RowCaption.isEmpty()) {
            auto It = SharedRows.find(F.RowCaption);
            if (It == SharedRows.end()) {
                QHBoxLayout* H = new QHBoxLayout();
                QLabel* M = new QLabel(this);
                M->setStyleSheet(QStringLiteral("color: #c00000"));
                FGrid->addWidget(new QLabel(F.RowCaption, this), Row, 0);
                FGrid->addLayout(H, Row, 1);
                FGrid->addWidget(M, Row, 2);
                ++Row;
                It = SharedRows.emplace(F.RowCaption, std::make_pair(H, M)).first;
            }
            // Bool fields show their caption on the check box; other fields get a caption label
            // before their widget.
            if (F.Kind != dfkBool && !F.Caption.isEmpty())
                It->second.first->addWidget(new QLabel(F.Caption, this));
            It->second.first->addWidget(W);
            FMessages.push_back(It->second.second);
            continue;
        }
        QLabel* M = new QLabel(this);
        M->setStyleSheet(QStringLiteral("color: #c00000"));
        M->setObjectName(F.Name + QStringLiteral("_Message"));
        if (F.Kind == dfkBool) {
            static_cast<QCheckBox*>(W)->setText(F.Caption);
            // A lone check box spans both the caption and widget columns.
            FGrid->addWidget(W, Row, 0, 1, 2);
        } else {
            FGrid->addWidget(new QLabel(F.Caption, this), Row, 0);
            FGrid->addWidget(W, Row, 1);
        }
        FGrid->addWidget(M, Row, 2);
        FMessages.push_back(M);
        ++Row;
    }
    // FExtraRow starts after the last field row, so AddExtraRow adds rows below the fields.
    FExtraRow = Row;
    FAllMessage = new QLabel(this);
    FAllMessage->setObjectName(QStringLiteral("AllMessage"));
    FAllMessage->setStyleSheet(QStringLiteral("color: #c00000"));
    FAllMessage->setWordWrap(true);
    FAllMessage->hide();
    V->addWidget(FAllMessage);
    auto* B = new QDialogButtonBox(this);
    FButtons = B;
    B->setObjectName(QStringLiteral("Buttons"));
    QPushButton* Ok = B->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    Ok->setObjectName(QStringLiteral("btnOK"));
    Ok->setDefault(true);
    B->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(B, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(B, &QDialogButtonBox::rejected, this, &QDialog::reject);
    V->addWidget(B);
    // Ctrl+Return calls the overridden accept, so it goes through the same checks as OK.
    auto* CtrlEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(CtrlEnter, &QShortcut::activated, this, &QDialog::accept);
}

void TNuo4FieldDialog::AddRemoveButton() {
    // Remove sets FRemoved and closes through the base accept, which skips reading the fields and
    // CheckAll; autoDefault is off so that Enter does not trigger it.
    QPushButton* R = FButtons->addButton(QStringLiteral("删除"), QDialogButtonBox::DestructiveRole);
    R->setObjectName(QStringLiteral("btnRemove"));
    R->setAutoDefault(false);
    connect(R, &QPushButton::clicked, this, [this] {
        FRemoved = true;
        QDialog::accept();
    });
}

void TNuo4FieldDialog::AddExtraRow(const QString& ACaption, QWidget* AWidget) {
    FGrid->addWidget(new QLabel(ACaption, this), FExtraRow, 0);
    FGrid->addWidget(AWidget, FExtraRow, 1, 1, 2);
    ++FExtraRow;
}

QWidget* TNuo4FieldDialog::FieldWidget(const QString& AName) const {
    // This is a linear search by name where the first match wins; it works because FWidgets is
    // parallel to FFields, and it returns nullptr for an unknown name.
    for (size_t I = 0; I < FFields.size(); ++I)
        if (FFields[I].Name == AName) return FWidgets[I];
    return nullptr;
}

QLabel* TNuo4FieldDialog::MessageLabel(const QString& AName) const {
    for (size_t I = 0; I < FFields.size(); ++I)
        if (FFields[I].Name == AName) return FMessages[I];
    return nullptr;
}

void TNuo4FieldDialog::SetFieldText(const QString& AName, const QString& AText) {
    QWidget* W = FieldWidget(AName);
    // For other widget kinds, or an unknown name where qobject_cast gets nullptr, nothing happens.
    if (auto* E = qobject_cast<QLineEdit*>(W)) E->setText(AText);
    if (auto* E = qobject_cast<QPlainTextEdit*>(W)) E->setPlainText(AText);
}

bool TNuo4FieldDialog::ReadAll(bool bHandOver) {
    std::map<QLabel*, QStringList> Messages;
    // Every label gets an entry up front so that labels whose fields now read are cleared as well.
    for (QLabel* M : FMessages) Messages[M];
    bool bAllRead = true;
    for (size_t I = 0; I < FFields.size(); ++I) {
        const TrecNuo4DialogField& F = FFields[I];
        QWidget* W = FWidgets[I];
        QString Error;
        switch (F.Kind) {
            case dfkNumber: {
                double V = 0;
                // A number that does not read sets Error and stores nothing.
                if (Nuo4ReadDialogNumber(static_cast<QLineEdit*>(W)->text(), F.Range, V, Error)) {
                    if (bHandOver) F.SetNumber(V);
                }
                break;
            }
            case dfkBool:
                if (bHandOver) F.SetNumber(static_cast<QCheckBox*>(W)->isChecked() ? 1 : 0);
                break;
            case dfkChoice:
                if (bHandOver) F.SetNumber(static_cast<QComboBox*>(W)->currentData().toInt());
                break;
            case dfkText:
            case dfkMultiText: {
                const QString T = F.Kind == dfkText
                                      ? static_cast<QLineEdit*>(W)->text()
                                      : static_cast<QPlainTextEdit*>(W)->toPlainText();
                // A CheckText error blocks SetText; a field without SetText is only checked.
                if (F.CheckText) Error = F.CheckText(T);
                if (Error.isEmpty() && bHandOver && F.SetText) F.SetText(T);
                break;
            }
        }
        if (!Error.isEmpty()) {
            bAllRead = false;
            // In a shared row, each message is prefixed with its field's caption, as in "Caption:
            // message", so the reader knows which field it belongs to.
            Messages[FMessages[I]] << (F.RowCaption.isEmpty() || F.Caption.isEmpty()
                                           ? Error
                                           : F.Caption + QStringLiteral(": ") + Error);
        }
    }
    bool bChanged = false;
    for (auto& [Label, List] : Messages) {
        const QString T = List.join(QLatin1Char('\n'));
        bChanged = bChanged || T != Label->text();
        Label->setText(T);
    }
    // Room for the messages beside their fields.
    if (bChanged && isVisible()) {
        layout()->activate();
        resize(size().expandedTo(sizeHint()));
    }
    return bAllRead;
}

void TNuo4FieldDialog::accept() {
    // Nothing is handed over until every field reads.
    if (!ReadAll(false)) return;
    ReadAll(true);
    // CheckAll runs after the values were already handed over; a non-empty message is shown under
    // the fields and keeps the dialog open.
    const QString M = CheckAll ? CheckAll() : QString();
    FAllMessage->setText(M);
    FAllMessage->setVisible(!M.isEmpty());
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
    if (!M.isEmpty()) return;
    QDialog::accept();
}

}  // namespace nuo4
