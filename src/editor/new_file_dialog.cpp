/*
 * Builds the modal new-document dialog and turns its record of paper and title into text
 * replacements for an ABC buffer. The dialog edits Work, a copy of the caller's record, and copies
 * it back only when accepted, so cancelling leaves AInfo as it was. ReadFields moves the two line
 * edits into Work both before accepting and before the title sub-dialog opens, so that sub-dialog
 * starts from what was typed. ShowFields moves Work back into the edits once the sub-dialog has
 * changed it. The paper button runs the options dialog and takes back only its paper part.
 */
#include "editor/new_file_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs.h"

namespace nuo4 {

namespace {

// Two lines of label text: the paper size, then the four margins, each number formatted by
// QString::arg with its default format.
QString PaperSummary(const TrecNuo4DocOptionsParam_Paper& P) {
    return QStringLiteral("纸张: %1 × %2 毫米\n页边距: 左 %3, 右 %4, 上 %5, 下 %6 毫米")
        .arg(P.Width)
        .arg(P.Height)
        .arg(P.MarginLeft)
        .arg(P.MarginRight)
        .arg(P.MarginTop)
        .arg(P.MarginBottom);
}

// Indexed by the title item type cast from the loop counter in TitleSummary, so the captions must
// stay in the order of those item values.
const char* const TitleCaptions[Nuo4TitleTextItemCount] = {
    "引语", "标题", "副标题", "副标题2", "调号拍号", "词曲作者", "速度表情"};

// One "caption: text" line per item whose trimmed text is not empty; the last newline is cut by
// the final trimmed. The defaults give "标题: 标题" and "调号拍号: {1=C}{4/4}", and a title with every
// item blank gives the placeholder.
QString TitleSummary(const TrecNuo4SectionTitleBuffer& T) {
    QString S;
    for (int I = 0; I < Nuo4TitleTextItemCount; ++I) {
        const QString V =
            QString::fromStdU16String(T.GetText(TNuo4SectionTitleItemType(I))).trimmed();
        if (!V.isEmpty())
            S += QString::fromUtf8(TitleCaptions[I]) + QStringLiteral(": ") + V + '\n';
    }
    return S.isEmpty() ? QStringLiteral("(无标题)") : S.trimmed();
}

}  // namespace

// Seeds the title and the key and meters after the reset, so a fresh dialog opens with these
// values in its two edits.
void TrecNuo4FormInfo_NewFile::SetToDefault() {
    Paper.Paper.SetToDefault();
    Title.SetToDefault();
    Title.SetText(tbitTitle, u"标题");
    Title.SetText(tbitKeyAndMeters, u"{1=C}{4/4}");
}

bool Nuo4NewFileSetKeyAndMeters(TrecNuo4FormInfo_NewFile& AInfo, const QString& AInput,
                                QString& AError) {
    QString Text;
    // The conversion runs before anything is stored, so input that does not read leaves the key
    // and meters item untouched.
    if (!Nuo4KeyAndMetersFieldText(AInput, Text, AError)) return false;
    AInfo.Title.SetText(tbitKeyAndMeters, Text.toStdU16String());
    return true;
}

TNuo4ABCTextReplaceItems Nuo4NewFileReplaceItems(const TNuo4ABCBuffer& ABuffer,
                                                 const TrecNuo4FormInfo_NewFile& AInfo) {
    TNuo4ABCTextReplaceItems R;
    TrecNuo4ABCParseInfo_OptionItem Item;
    // The item is made a paper item before the paper parameters are copied into it.
    Item.Initialize_Paper();
    Item.Param_Paper = AInfo.Paper.Paper;
    TrecNuo4ABCTextReplaceItem A;
    ABuffer.SectionOptions_EditItem(Item, A);
    // At most two replacements, the paper option first and the title block second; each is left
    // out when the buffer returns it as invalid.
    if (!A.IsInvalid()) R.push_back(A);
    TrecNuo4ABCTextReplaceItem T;
    ABuffer.SectionTitle_EditTitleBlock(AInfo.Title, T);
    if (!T.IsInvalid()) R.push_back(T);
    return R;
}

bool Nuo4ShowNewFileDialog(QWidget* AParent, TrecNuo4FormInfo_NewFile& AInfo) {
    TrecNuo4FormInfo_NewFile Work = AInfo;
    QDialog D(AParent);
    Nuo4SetupDialog(D);
    D.setObjectName(QStringLiteral("NewFileDialog"));
    D.setWindowTitle(QStringLiteral("新建文档"));
    QGridLayout* G = new QGridLayout(&D);
    QLabel* PaperText = new QLabel(PaperSummary(Work.Paper.Paper), &D);
    QPushButton* PaperBtn = new QPushButton(QStringLiteral("页面设置…"), &D);
    // A page button that is not auto-default cannot take over Enter when it has focus, so Enter in
    // a line edit reaches the default OK button.
    PaperBtn->setAutoDefault(false);
    G->addWidget(PaperText, 0, 0, 1, 2);
    G->addWidget(PaperBtn, 0, 2);
    QLineEdit* TitleEdit =
        new QLineEdit(QString::fromStdU16String(Work.Title.GetText(tbitTitle)), &D);
    TitleEdit->setObjectName(QStringLiteral("Title"));
    QLabel* TitleMsg = new QLabel(&D);
    TitleMsg->setObjectName(QStringLiteral("Title_Message"));
    G->addWidget(new QLabel(QStringLiteral("标题"), &D), 1, 0);
    G->addWidget(TitleEdit, 1, 1);
    G->addWidget(TitleMsg, 1, 2);
    QLineEdit* KeyEdit =
        new QLineEdit(QString::fromStdU16String(Work.Title.GetText(tbitKeyAndMeters)), &D);
    KeyEdit->setObjectName(QStringLiteral("KeyAndMeters"));
    KeyEdit->setPlaceholderText(QStringLiteral("例如 1=D 3/4"));
    KeyEdit->setToolTip(QStringLiteral("调号和拍号，例如“1=D 3/4”、“1=bE, 6/8”、“D 3/4”"));
    QLabel* KeyMsg = new QLabel(&D);
    KeyMsg->setObjectName(QStringLiteral("KeyAndMeters_Message"));
    // Both message labels stay empty until ReadFields fills them in.
    for (QLabel* M : {TitleMsg, KeyMsg}) M->setStyleSheet(QStringLiteral("color: #c00000"));
    G->addWidget(new QLabel(QStringLiteral("调号拍号"), &D), 2, 0);
    G->addWidget(KeyEdit, 2, 1);
    G->addWidget(KeyMsg, 2, 2);
    QLabel* TitleText = new QLabel(TitleSummary(Work.Title), &D);
    QPushButton* TitleBtn = new QPushButton(QStringLiteral("标题设置…"), &D);
    TitleBtn->setAutoDefault(false);
    G->addWidget(TitleText, 3, 0, 1, 2);
    G->addWidget(TitleBtn, 3, 2);
    auto* B = new QDialogButtonBox(&D);
    QPushButton* Ok = B->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    Ok->setObjectName(QStringLiteral("btnOK"));
    Ok->setDefault(true);
    B->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    G->addWidget(B, 4, 0, 1, 3);
    // The two fields of this dialog into the record; false (with the messages) when one does
    // not read.
    auto ReadFields = [&] {
        QString TitleError, KeyError, T;
        // Both fields are always read, even when the title fails, so that both messages are
        // refreshed together.
        const bool bTitle = Nuo4TitleTextFromInput(TitleEdit->text(), T, TitleError);
        if (bTitle) Work.Title.SetText(tbitTitle, T.toStdU16String());
        const bool bKey = Nuo4NewFileSetKeyAndMeters(Work, KeyEdit->text(), KeyError);
        TitleMsg->setText(TitleError);
        KeyMsg->setText(KeyError);
        TitleText->setText(TitleSummary(Work.Title));
        // Lets a long message widen the dialog: the layout is applied first so sizeHint is
        // current, and expandedTo only grows the size and never shrinks it.
        D.layout()->activate();
        D.resize(D.size().expandedTo(D.sizeHint()));
        return bTitle && bKey;
    };
    // Used after the title dialog has changed Work.Title, so the edits and the summary show what
    // it chose.
    auto ShowFields = [&] {
        TitleEdit->setText(QString::fromStdU16String(Work.Title.GetText(tbitTitle)));
        KeyEdit->setText(QString::fromStdU16String(Work.Title.GetText(tbitKeyAndMeters)));
        TitleText->setText(TitleSummary(Work.Title));
    };
    QObject::connect(B, &QDialogButtonBox::accepted, &D, [&] {
        // OK closes the dialog only when both fields read; otherwise it stays open and shows the
        // messages.
        if (ReadFields()) D.accept();
    });
    QObject::connect(B, &QDialogButtonBox::rejected, &D, &QDialog::reject);
    QObject::connect(PaperBtn, &QPushButton::clicked, &D, [&] {
        // The options dialog needs a whole options record; every part except the paper starts at
        // its default, and only the paper is taken back.
        TrecNuo4DocOptions O;
        O.SetToDefault();
        O.Param_Paper = Work.Paper.Paper;
        if (Nuo4ShowOptionsDialog(&D, odkPaper, O)) {
            Work.Paper.Paper = O.Param_Paper;
            PaperText->setText(PaperSummary(Work.Paper.Paper));
        }
    });
    QObject::connect(TitleBtn, &QPushButton::clicked, &D, [&] {
        // The typed fields are stored first so the title dialog opens on them; if either fails to
        // read, the messages show and the title dialog does not open.
        if (!ReadFields()) return;
        if (Nuo4ShowTitleDialog(&D, Work.Title)) ShowFields();
    });
    // Work reaches the caller only through this accepted path.
    if (D.exec() != QDialog::Accepted) return false;
    AInfo = Work;
    return true;
}

}  // namespace nuo4
