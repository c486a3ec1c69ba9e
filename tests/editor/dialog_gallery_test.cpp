// Every dialog of the editor opened once over its default record: its caption is Chinese, no
// label or button is narrower than its text, and every field fits inside the dialog.
// NUO4_DIALOG_XWD=folder (under an X server, QT_QPA_PLATFORM=xcb) keeps an xwd picture of each
// dialog's own window there, to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

#include "dialog_test_support.h"
#include "editor/dialog_tools.h"
#include "editor/dialogs.h"
#include "editor/new_file_dialog.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

using namespace dialogtest;

// Holds what one dialog showed: the caption read inside the dialog callback and the list of look
// faults. Each entry is checked after the dialog closes, so a failure names the dialog by its
// caption.
struct TSeen {
    QString Title;
    QStringList Faults;
};

// What is wrong with the shown dialog's looks.
QStringList LookFaults(QDialog* D) {
    // Collects one line per fault, and an empty list means the dialog passed. The caption must
    // hold at least one character in U+4E00..U+9FFF, the block the regular expression names.
    QStringList F;
    if (!D->windowTitle().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
        F << QStringLiteral("caption not Chinese: ") + D->windowTitle();
    const QRect Inside = D->rect();
    for (QLabel* L : D->findChildren<QLabel*>()) {
        // Hidden, empty and word-wrapped labels are skipped, because a wrapping label may be
        // narrower than its one-line size hint without cutting its text.
        if (!L->isVisible() || L->text().isEmpty() || L->wordWrap()) continue;
        if (L->width() < L->sizeHint().width()) F << QStringLiteral("label clipped: ") + L->text();
    }
    for (QAbstractButton* B : D->findChildren<QAbstractButton*>()) {
        if (!B->isVisible() || B->text().isEmpty()) continue;
        // Buttons are measured against minimumSizeHint rather than sizeHint, so a button may lose
        // spare padding, but not room for its text.
        if (B->width() < B->minimumSizeHint().width())
            F << QStringLiteral("button clipped: ") + B->text();
    }
    for (QWidget* W : D->findChildren<QWidget*>()) {
        // Only direct children of the dialog are checked. mapTo turns the child's top-left corner
        // into dialog coordinates, and the child's whole rectangle must lie within the dialog's
        // rect.
        if (!W->isVisible() || W->parentWidget() != D) continue;
        const QRect R(W->mapTo(D, QPoint(0, 0)), W->size());
        if (!Inside.contains(R)) F << QStringLiteral("outside the dialog: ") + W->objectName();
    }
    return F;
}

// Opens the dialog AShow shows, looks at it and cancels it.
TSeen Look(const std::function<void()>& AShow) {
    // The callback is registered before AShow runs, because AShow blocks in the dialog's modal
    // loop and OnNextDialog's timer fires inside that loop. S is captured by reference, which
    // holds because Look waits for AShow to return.
    TSeen S;
    OnNextDialog([&S](QDialog* D) {
        // Pumps a few rounds of events so the layout has settled before widths and positions are
        // read.
        for (int I = 0; I < 5; ++I) QApplication::processEvents();
        S.Title = D->windowTitle();
        S.Faults = LookFaults(D);
        const QString Dir = qEnvironmentVariable("NUO4_DIALOG_XWD");
        if (!Dir.isEmpty()) {
            QTest::qWait(300);
            // The picture file is named by the object name, or the caption if there is none, then
            // '-' and the caption.
            QString Name = D->objectName().isEmpty() ? D->windowTitle() : D->objectName();
            Name += QLatin1Char('-') + D->windowTitle();
            QProcess::execute(
                QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("xwd -id %1 -silent > '%2/%3.xwd'")
                                           .arg(D->winId())
                                           .arg(Dir, Name)});
        }
        // Rejecting ends the modal loop so AShow returns; without it the test would wait forever.
        D->reject();
    });
    AShow();
    return S;
}

TEST(DialogGallery, EveryDialogShowsChineseCaptionsAndUnclippedFields) {
    TEditorWindowFixture F;
    F.W->TextSink = nullptr;
    F.LoadVoice(QStringLiteral("1 2 | 3 4"));
    QWidget* P = F.W.get();
    const TNuo4SimpleBuffer& B = *F.W->GetSimpleBuffer();
    std::vector<TSeen> Seen;
    // Each symbol dialog as an add and as a change (with its 删除 button).
    for (int K = sdkNote; K <= sdkTitleBlock; ++K)
        for (TNuo4SymbolEditType T : {setAdd, setChange}) {
            if (K == sdkLyric && T == setAdd) continue;  // a lyric is only changed
            // The record is built as for an add at position 0, then its EditType is overwritten,
            // so the change variant opens over the same defaults.
            TrecNuo4FormInfo_EditSymbol I =
                Nuo4SymbolDialogInfoForAdd(B, TNuo4SymbolDialogKind(K), 0);
            I.EditType = T;
            if (K == sdkLyric) I.Text = u"我";
            Seen.push_back(Look([&] { Nuo4ShowSymbolDialog(P, I); }));
        }
    // Only the kinds that have engraving choices get the engrave record; every other kind gets
    // nullptr.
    for (int K = 0; K < Nuo4OptionsDialogKindCount; ++K) {
        TrecNuo4DocOptions O;
        TrecNuo4DocOptionsParam_Engrave E;
        Seen.push_back(Look([&] {
            Nuo4ShowOptionsDialog(
                P, TNuo4OptionsDialogKind(K), O,
                Nuo4OptionsDialogHasEngrave(TNuo4OptionsDialogKind(K)) ? &E : nullptr);
        }));
    }
    TrecNuo4FontInfos Fonts;
    Seen.push_back(Look([&] { Nuo4ShowTextFontsDialog(P, Fonts); }));
    TrecNuo4SectionTitleBuffer Title;
    Seen.push_back(Look([&] { Nuo4ShowTitleDialog(P, Title); }));
    TrecNuo4ApplicationOptions App;
    Seen.push_back(Look([&] { Nuo4ShowApplicationOptionsDialog(P, App); }));
    Seen.push_back(Look([&] { Nuo4ShowDocInfoDialog(P, Nuo4DocInfoOf(B, QString())); }));
    TrecNuo4FormInfo_Transpose Tr;
    Seen.push_back(Look([&] { Nuo4ShowTransposeDialog(P, Tr); }));
    TrecNuo4FormInfo_AddKeyChange KC = Nuo4DefaultKeyChange(0);
    Seen.push_back(Look([&] { Nuo4ShowKeyChangeDialog(P, 0, KC); }));
    TrecNuo4FormInfo_ChangeNoteToDrum Drum;
    Seen.push_back(Look([&] { Nuo4ShowDrumDialog(P, Drum); }));
    TrecNuo4FormInfo_EditBranch Branch;
    Branch.Value.SetToDefaultForBranch();
    Seen.push_back(Look([&] { Nuo4ShowBranchDialog(P, Branch); }));
    TNuo4SymbolHideLevel Level = shlNone;
    Seen.push_back(Look([&] { Nuo4ShowHideLevelDialog(P, Level); }));
    TrecNuo4FormInfo_NewFile New;
    Seen.push_back(Look([&] { Nuo4ShowNewFileDialog(P, New); }));

    QStringList Titles;
    for (const TSeen& S : Seen) {
        EXPECT_FALSE(S.Title.isEmpty());
        EXPECT_TRUE(S.Faults.isEmpty())
            << S.Title.toStdString() << ": " << S.Faults.join(QStringLiteral("; ")).toStdString();
        Titles << S.Title;
    }
    // With 20 symbol kinds from sdkNote to sdkTitleBlock, there are 2*20-1 symbol dialogs because
    // the lyric opens only as a change. One dialog is added for each options kind, plus the 10
    // single dialogs opened above.
    EXPECT_EQ(Titles.size(), 2 * 20 - 1 + Nuo4OptionsDialogKindCount + 10);
}

}  // namespace
}  // namespace nuo4
