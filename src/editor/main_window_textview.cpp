// The score text beside the score: the text view in its tab, or split beside or below the score
// with both live; a click on a symbol selects its text, the text caret moves the score's caret.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/main_window.h"
#include "layout/buffer_highlight.h"
#include "layout/buffer_text_pos.h"

namespace nuo4 {

namespace {
// Typing in the text rebuilds the score after this pause.
constexpr int TextLiveDelay_ms = 300;
}  // namespace

void TFormNuo4Main::CreateTextViewMenu(QMenu* AView) {
    QMenu* M = AView->addMenu(QStringLiteral("代码视图"));
    M->setToolTipsVisible(true);
    QActionGroup* G = new QActionGroup(this);
    const std::pair<const char*, const char*> Items[] = {{"mnuTextViewTab", "乐谱和代码分页显示"},
                                                         {"mnuTextViewBeside", "代码在乐谱右边"},
                                                         {"mnuTextViewBelow", "代码在乐谱下边"}};
    for (int I = 0; I < 3; ++I) {
        QAction* A =
            AddAction(M, Items[I].first, QString::fromUtf8(Items[I].second), QKeySequence(),
                      [this, I] { SetTextViewPlace(TNuo4TextViewPlace(I), true); });
        A->setCheckable(true);
        A->setToolTip(I == 0 ? QStringLiteral("乐谱和ABC代码各占一个标签页")
                             : QStringLiteral("乐谱和ABC代码同时显示，都可以编辑："
                                              "点击乐谱中的符号会选中它的代码，"
                                              "在代码中移动光标会移动乐谱中的光标"));
        G->addAction(A);
    }
    tmrTextLive.setSingleShot(true);
    tmrTextLive.setInterval(TextLiveDelay_ms);
    connect(&tmrTextLive, &QTimer::timeout, this, [this] { FlushTextEdits(); });
    connect(ABCSynRichEdit->document(), &QTextDocument::contentsChanged, this, [this] {
        // Typed in the text beside the score: the score follows after a pause.
        if (FTextViewPlace != tvpTab && ABCSynRichEdit->hasFocus() && !bSyncingText) {
            bTextDirty = true;
            tmrTextLive.start();
        }
    });
    connect(ABCSynRichEdit, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (FTextViewPlace == tvpTab || !ABCSynRichEdit->hasFocus() || bSyncingText) return;
        // While the text differs from the score, the caret follows once the score is rebuilt.
        if (!bTextDirty) SyncScoreCaretFromText();
    });
}

void TFormNuo4Main::SetTextViewPlace(TNuo4TextViewPlace APlace, bool bRemember) {
    FlushTextEdits();
    if (QAction* A = Action(APlace == tvpTab      ? "mnuTextViewTab"
                            : APlace == tvpBeside ? "mnuTextViewBeside"
                                                  : "mnuTextViewBelow"))
        A->setChecked(true);
    if (bRemember) Nuo4SaveTextViewPlace(Nuo4TextViewFilePath(FOptionsPath), APlace);
    if (APlace == FTextViewPlace) return;
    const bool bWasTab = FTextViewPlace == tvpTab;
    FTextViewPlace = APlace;
    if (APlace == tvpTab) {
        FTabs->addTab(ABCSynRichEdit, QStringLiteral("ABC代码"));
    } else {
        if (bWasTab) {
            // The text leaves its tab: the score tab is the one left.
            const QSignalBlocker Block(FTabs);
            FTabs->setCurrentIndex(0);
            FTabs->removeTab(FTabs->indexOf(ABCSynRichEdit));
            FSplitter->addWidget(ABCSynRichEdit);
            ABCSynRichEdit->show();
        }
        FSplitter->setOrientation(APlace == tvpBeside ? Qt::Horizontal : Qt::Vertical);
        const int Total =
            APlace == tvpBeside ? FSplitter->width() : std::max(200, FSplitter->height());
        FSplitter->setSizes({Total * 3 / 5, Total * 2 / 5});
    }
    // The text beside the score is plain and editable; in its own tab it is highlighted.
    DoRedraw(!ScoreTabShown(), false);
    GiveKeyboardToScore();
}

void TFormNuo4Main::FlushTextEdits() {
    if (!bTextDirty) return;
    bTextDirty = false;
    tmrTextLive.stop();
    DoRedraw(false, false);
    RecordTextTabEdits();
    if (ABCSynRichEdit->hasFocus()) SyncScoreCaretFromText();
}

void TFormNuo4Main::SyncScoreCaretFromText() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || (FEditMode != emStandard && FEditMode != emLayout)) return;
    const TrecNuo4CaretPos_Index C =
        Nuo4CaretAtTextPos(*B, ABCSynRichEdit->textCursor().position());
    B->InternalStatus.Selection = TrecNuo4Selection::CreateEmpty(C);
    Redraw_Fast(true);
}

void TFormNuo4Main::SelectTextOfClickedSymbol() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || FTextViewPlace == tvpTab) return;
    TKoRange R = TKoRange::Invalid();
    const TrecNuo4Highlight& H = B->InternalStatus.Highlight;
    if (FEditMode == emExtend && H.IsAttach())
        R = GetABCTextRangeFromAttachIndex(*B, H.AttachIndex);
    else if (FEditMode == emExtend && H.IsBasic())
        R = GetABCTextRangeFromBasicIndex(*B, H.BasicIndex, true);
    else if (FClickedBasicIndex >= 0)
        R = GetABCTextRangeFromBasicIndex(*B, FClickedBasicIndex, true);
    if (!R.IsValid()) return;
    bSyncingText = true;
    ABCSynRichEdit->SetSelection(R);
    ABCSynRichEdit->ensureCursorVisible();
    bSyncingText = false;
}

}  // namespace nuo4
