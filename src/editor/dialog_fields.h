#pragma once
// A modal dialog made of described fields: numbers (read and shown with "." whatever the
// locale, each with its range), switches, choices, one-line and multi-line texts. Every field
// has its message label beside it; OK reads every field, shows the messages of those that do
// not read and closes only when all do and the whole-record check passes. Only then are the
// values handed to the fields' setters; Cancel hands over nothing.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "editor/dialog_edits.h"

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace nuo4 {

enum TNuo4DialogFieldKind : uint8_t { dfkNumber, dfkBool, dfkChoice, dfkText, dfkMultiText };

struct TrecNuo4DialogField {
    QString Name;     // object name of the control, for tests and screenshots
    QString Caption;  // label before the control
    TNuo4DialogFieldKind Kind = dfkNumber;
    TrecNuo4NumberRange Range;                     // dfkNumber
    std::vector<std::pair<QString, int>> Choices;  // dfkChoice: caption and value
    // The value shown and the value confirmed: a number, 0 or 1 for a switch, the chosen
    // value for a choice.
    std::function<double()> GetNumber;
    std::function<void(double)> SetNumber;
    std::function<QString()> GetText;
    std::function<void(const QString&)> SetText;
    // A text's own check: the message, empty when the text is fine (dfkText, dfkMultiText).
    std::function<QString(const QString&)> CheckText;
    // Fields with the same non-empty RowCaption share one row of the dialog's grid.
    QString RowCaption;
};

// Fields bound to a float, a bool or a small enumeration of a record.
TrecNuo4DialogField Nuo4NumberField(const QString& AName, const QString& ACaption, float& AValue,
                                    double AMin, double AMax, int ADecimals,
                                    bool bMinExclusive = false);
TrecNuo4DialogField Nuo4BoolField(const QString& AName, const QString& ACaption, bool& AValue);
template <typename TEnum>
TrecNuo4DialogField Nuo4ChoiceField(const QString& AName, const QString& ACaption, TEnum& AValue,
                                    std::vector<std::pair<QString, int>> AChoices) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkChoice;
    F.Choices = std::move(AChoices);
    F.GetNumber = [&AValue] { return double(AValue); };
    F.SetNumber = [&AValue](double V) { AValue = TEnum(int(V)); };
    return F;
}

class TNuo4FieldDialog : public QDialog {
  public:
    TNuo4FieldDialog(QWidget* AParent, const QString& ACaption,
                     std::vector<TrecNuo4DialogField> AFields);
    // Runs after the fields were handed over; a message keeps the dialog open (shown below
    // the fields) and the next OK hands them over again.
    std::function<QString()> CheckAll;
    // A row of extra controls under the fields (quick set-ups).
    void AddExtraRow(const QString& ACaption, QWidget* AWidget);
    QWidget* FieldWidget(const QString& AName) const;
    QLabel* MessageLabel(const QString& AName) const;
    // Sets a field's text as if typed (quick set-ups).
    void SetFieldText(const QString& AName, const QString& AText);
    // A 删除 button: it closes the dialog as confirmed without reading or checking any field,
    // and Removed() tells so afterwards.
    void AddRemoveButton();
    bool Removed() const { return FRemoved; }
    void accept() override;

  private:
    bool ReadAll(bool bHandOver);
    std::vector<TrecNuo4DialogField> FFields;
    std::vector<QWidget*> FWidgets;
    std::vector<QLabel*> FMessages;
    QGridLayout* FGrid = nullptr;
    QLabel* FAllMessage = nullptr;
    QDialogButtonBox* FButtons = nullptr;
    bool FRemoved = false;
    int FExtraRow = 0;
};

// The dialogs' common set-up: the platform's font (no fixed face and size), centred on the
// parent, a remove-free OK / Cancel box.
void Nuo4SetupDialog(QDialog& ADialog);

}  // namespace nuo4
