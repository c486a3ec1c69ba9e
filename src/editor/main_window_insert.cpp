// The main window's 插入 menu and the layout tool bar: each runs what its key runs.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>

#include "edit/edit_spacing.h"
#include "edit/edit_voice.h"
#include "editor/insert_menu.h"
#include "editor/key_dispatch.h"
#include "editor/key_host.h"
#include "editor/main_window.h"

namespace nuo4 {

// Splits the item's Keys on spaces and turns them into a label: no keys gives an empty label, "F4"
// stays "F4", and "Ctrl+B E" stays "Ctrl+B E".
QString Nuo4InsertItemKeyLabel(const TrecNuo4InsertMenuItem& AItem) {
    const QStringList Keys = QString::fromUtf8(AItem.Keys).split(' ', Qt::SkipEmptyParts);
    if (Keys.isEmpty()) return QString();
    // The same key pressed again and again reads as "; ×3".
    if (Keys.size() > 1 && Keys.count(Keys[0]) == Keys.size())
        return QStringLiteral("%1 ×%2").arg(Keys[0]).arg(Keys.size());
    return Keys.join(QLatin1Char(' '));
}

// Items whose Submenu is set go into a submenu of that name, created the first time it is met, so
// submenus appear in the order of their first item. The others go straight into 插入.
void TFormNuo4Main::CreateInsertMenu(QMenuBar* ABar) {
    QMenu* Insert = ABar->addMenu(QStringLiteral("插入"));
    Insert->setToolTipsVisible(true);
    std::map<QString, QMenu*> Subs;
    const auto& Items = Nuo4InsertMenuItems();
    for (int I = 0; I < int(Items.size()); ++I) {
        const TrecNuo4InsertMenuItem& It = Items[size_t(I)];
        QMenu* M = Insert;
        if (*It.Submenu) {
            // A new map entry starts null, so only the first item of each submenu creates it.
            QMenu*& S = Subs[QString::fromUtf8(It.Submenu)];
            if (!S) {
                S = Insert->addMenu(QString::fromUtf8(It.Submenu));
                S->setToolTipsVisible(true);
            }
            M = S;
        }
        const QString Key = Nuo4InsertItemKeyLabel(It);
        // The key stands where a shortcut would, but is no shortcut: the score view owns it.
        QAction* A = M->addAction(QString::fromUtf8(It.Caption) +
                                  (Key.isEmpty() ? QString() : QStringLiteral("\t") + Key));
        // The index in the object name and in the lambda below is the item's place in
        // Nuo4InsertMenuItems(); RunInsertItem looks the item up again by that index when the
        // action fires.
        A->setObjectName(QStringLiteral("mnuInsert_%1").arg(I));
        A->setToolTip(QString::fromUtf8(It.Tip) +
                      (Key.isEmpty() ? QString() : QStringLiteral("（快捷键 %1）").arg(Key)));
        connect(A, &QAction::triggered, this, [this, I] { RunInsertItem(I); });
        FActions[A->objectName()] = A;
    }
}

// An index outside the item list does nothing and returns false. Otherwise the score tab and the
// item's mode come first, so the keys act as they would there.
bool TFormNuo4Main::RunInsertItem(int AIndex) {
    const auto& Items = Nuo4InsertMenuItems();
    if (AIndex < 0 || AIndex >= int(Items.size())) return false;
    const TrecNuo4InsertMenuItem& It = Items[size_t(AIndex)];
    if (!ScoreTabShown()) ShowScoreTab();
    if (FEditMode != It.Mode) SetEditMode(It.Mode);
    bool bDone = false;
    // A non-negative BarlineStyle skips the key replay and inserts that style directly.
    if (It.BarlineStyle >= 0) {
        // The style the bar-line key reaches after several presses, at once.
        TrecNuo4EditResult A;
        TNuo4SimpleBuffer* B = GetSimpleBuffer();
        bDone = B && CanInsertSymbol_Barline_Caret(*B, TNuo4BarlineStyle(It.BarlineStyle), A) &&
                Nuo4ApplyEdit(*this, A.Items, A.bWithSelection ? &A.NewSelection : nullptr, nullptr,
                              true);
        // After a bar line the consecutive-note count starts again from zero, as it does after the
        // other edits that reset it.
        if (bDone) Nuo4ConsecutiveNoteCount() = 0;
    } else {
        // Each key name is pressed and released in turn. A name that does not parse returns false
        // at once, keeping the keys already sent and skipping GiveKeyboardToScore.
        for (const QString& N : QString::fromUtf8(It.Keys).split(' ', Qt::SkipEmptyParts)) {
            TrecNuo4PhysicalKey K;
            QString Error;
            if (!Nuo4ParseKeyName(N, K, Error)) return false;
            // Only the last key's result is kept as the return value.
            bDone = Nuo4DispatchKeyDown(*this, K, false);
            Nuo4DispatchKeyUp(*this, K);
        }
    }
    GiveKeyboardToScore();
    return bDone;
}

// Buttons with a key switch to layout mode and replay that key. The three buttons without a key
// make their edit directly on the caret's line.
void TFormNuo4Main::CreateLayoutToolBars() {
    // Each button presses its key in layout mode; its tool tip names the key.
    struct {
        QToolBar* Bar;
        const char* Name;
        const char* Caption;
        const char* Key;
        const char* Tip;
    } const Buttons[] = {
        {FToolBars[5], "tbJustifyAll", "两端对齐", "F10",
         "所有段落的右侧对齐到排版右边界，再按一次取消"},
        {FToolBars[5], "tbLayoutReturn", "换行", "Enter", "在光标处另起一行"},
        {FToolBars[5], "tbLayoutPageBreak", "分页", "Ctrl+Enter", "在光标处另起一页"},
        {FToolBars[5], "tbLayoutDeleteReturn", "合并行", "Delete", "删除光标右边的换行"},
        {FToolBars[5], "tbLineLock", "行锁定", "F8",
         "切换行锁定模式：锁定选中各行的前进宽度，再按一次解锁"},
        {FToolBars[5], "tbAddBrace", "加括号", "F4", "给光标所在的行加上声部括号"},
        {FToolBars[5], "tbBraceAndAlign", "括号并对齐", "Shift+F4",
         "设置缩进、加括号并对齐本页各声部"},
        {FToolBarLayout2, "tbAWCoefToGrid", "前进宽度对齐网格", "",
         "把光标所在行的每个符号放到最近的网格线上"},
        {FToolBarLayout2, "tbLineWider", "行宽+", "", "光标所在的行加宽"},
        {FToolBarLayout2, "tbLineNarrower", "行宽-", "", "光标所在的行变窄"},
    };
    for (const auto& Bt : Buttons) {
        QAction* A = Bt.Bar->addAction(QString::fromUtf8(Bt.Caption));
        A->setObjectName(QString::fromLatin1(Bt.Name));
        const QString Key = QString::fromLatin1(Bt.Key);
        A->setToolTip(QString::fromUtf8(Bt.Tip) +
                      (Key.isEmpty() ? QString() : QStringLiteral("。快捷键 %1").arg(Key)));
        FActions[A->objectName()] = A;
        const QString Name = A->objectName();
        // Key and Name are captured by value, because the Buttons table is local to this method.
        connect(A, &QAction::triggered, this, [this, Key, Name] {
            if (FEditMode != emLayout) SetEditMode(emLayout);
            if (!Key.isEmpty()) {
                TrecNuo4PhysicalKey K;
                QString Error;
                if (Nuo4ParseKeyName(Key, K, Error)) {
                    Nuo4DispatchKeyDown(*this, K, false);
                    Nuo4DispatchKeyUp(*this, K);
                }
            } else if (TNuo4SimpleBuffer* B = GetSimpleBuffer()) {
                TNuo4ABCTextReplaceItems Items;
                // tbAWCoefToGrid snaps the line to the grid. The other two keyless buttons change
                // the line width by +1.0 (tbLineWider) or −1.0 (tbLineNarrower).
                const bool bOk =
                    Name == QLatin1String("tbAWCoefToGrid")
                        ? CanLockAWCoefToGrid_CaretLine(*B, Items)
                        : CanAdjustLineWidth_Caret(
                              *B, false, Name == QLatin1String("tbLineWider") ? 1.0 : -1.0, Items);
                if (bOk)
                    Nuo4ApplyEdit(*this, Items, nullptr, nullptr, false);
                else
                    ShowStatusMessage(
                        QStringLiteral("此处不能这样调整（两端对齐的段落由程序排版）"));
            }
            // This runs after every button, since a replayed key such as F10 may change which
            // paragraphs are justified.
            UpdateJustifyButton();
            GiveKeyboardToScore();
        });
    }
    // Action finds the button by the object name stored in FActions above.
    Action("tbJustifyAll")->setCheckable(true);
}

// With no action or no buffer the check mark is left as it is.
void TFormNuo4Main::UpdateJustifyButton() {
    QAction* A = Action("tbJustifyAll");
    const TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!A || !B) return;
    // Pressed exactly when every paragraph is justified.
    bool bAll = !B->ParagraphInfoArray.empty();
    for (const TrecNuo4ParagraphInfoItem& P : B->ParagraphInfoArray)
        bAll = bAll && P.Options.bJustifyHorz;
    A->setChecked(bAll);
}

}  // namespace nuo4
