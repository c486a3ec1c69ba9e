// The 编辑 menu's score tools: requests that no single key reaches — verses broken, merged and
// deleted, solid bar lines through a system, temporary voices aligned, whole sections cleared
// and symbols that fell off the paper removed. Each is one edit and one undo step.
#include <QAction>
#include <QMenu>

#include "edit/edit_attach.h"
#include "edit/edit_branch.h"
#include "edit/edit_lyrics.h"
#include "edit/edit_sections.h"
#include "edit/edit_system.h"
#include "edit/edit_voice.h"
#include "editor/dialog_tools.h"
#include "editor/main_window.h"
#include "layout/buffer_highlight.h"

namespace nuo4 {

// Answer and Items run a generic request against the current buffer. Either function shows AWhy
// when there is no buffer, when the request returns false or when the apply fails, so one message
// covers both "nothing to do" and a failed edit.
void TFormNuo4Main::CreateScoreToolsMenu(QMenu* AMenu) {
    QMenu* M = AMenu->addMenu(QStringLiteral("乐谱工具"));
    M->setToolTipsVisible(true);
    // A request of the answer form, applied with its selection and highlight.
    auto Answer = [this](const QString& AWhy, auto ARequest) {
        TNuo4SimpleBuffer* B = GetSimpleBuffer();
        TrecNuo4EditResult A;
        if (!B || !ARequest(*B, A) ||
            !Nuo4ApplyEdit(*this, A.Items, A.bWithSelection ? &A.NewSelection : nullptr,
                           A.bWithHighlight ? &A.NewHighlight : nullptr, false))
            ShowMessage(AWhy);
    };
    // A request of the items-only form.
    auto Items = [this](const QString& AWhy, auto ARequest) {
        TNuo4SimpleBuffer* B = GetSimpleBuffer();
        TNuo4ABCTextReplaceItems I;
        // Follows the same failure rule as Answer, but applies bare items and leaves the selection
        // and highlight unchanged.
        if (!B || !ARequest(*B, I) || !Nuo4ApplyEdit(*this, I, nullptr, nullptr, false))
            ShowMessage(AWhy);
    };
    // The add dialogs of symbols that no key adds with a dialog.
    const std::pair<const char*, TNuo4SymbolDialogKind> AddDialogs[] = {
        {"添加音符…", sdkNote},
        {"在光标右侧插入小节线…", sdkBarline},
        {"在光标右侧插入拍号…", sdkMeter},
        {"从选区两端添加弧线…", sdkArc},
        {"添加渐强渐弱…", sdkDynamic},
        {"添加特殊记号…", sdkOften},
        {"添加扩展符号…", sdkExtend},
        {"添加特殊房子…", sdkSpecialFangZi},
        {"添加特殊弧线…", sdkSpecialArc},
        {"添加连谱号…", sdkBrace},
        {"插入伴奏记号…", sdkAccompMarker},
        {"添加技法记号…", sdkArticulation}};
    // Each entry becomes an action named mnuAddDialog_ followed by the kind's enum name. The
    // action sends ecAddSymbolDialog with the kind as Param; the kind is captured by value, so
    // each action keeps its own.
    for (const auto& [Caption, Kind] : AddDialogs)
        AddAction(M, QStringLiteral("mnuAddDialog_") + QString::fromLatin1(EnumName(Kind)),
                  QString::fromUtf8(Caption), QKeySequence(), [this, Kind] {
                      TrecNuo4KeyCommand C;
                      C.Command = ecAddSymbolDialog;
                      C.Param = Kind;
                      Nuo4ExecuteCommand(*this, C);
                  });
    // The hide level of the selected symbols (standard mode) or the highlighted one (extend
    // mode), starting from the first one's level.
    AddAction(M, "mnuHideLevel", QStringLiteral("设置隐藏级别…"), QKeySequence(), [=, this] {
        // There are two accepted states: extend mode with a basic symbol highlighted, or standard
        // mode with a non-empty selection range. Any other state, including page or layout mode,
        // gets the message.
        TNuo4SimpleBuffer* B = GetSimpleBuffer();
        const bool bHighlight = B && FEditMode == emExtend && B->InternalStatus.Highlight.IsBasic();
        const TKoRange R = B ? VoiceEdit_SelectionRange(B->InternalStatus.Selection) : TKoRange();
        if (!bHighlight && !(B && FEditMode == emStandard && R.IsNonEmpty())) {
            ShowMessage(QStringLiteral("请先选中要隐藏或显示的符号。"));
            return;
        }
        // The dialog starts from the level of the highlighted symbol or of the first selected one.
        const int32_t First = bHighlight ? B->InternalStatus.Highlight.BasicIndex : R.StartIndex;
        TNuo4SymbolHideLevel Level = VoiceEdit_GetControlOptions(*B, First).HideLevel;
        if (!Nuo4ShowHideLevelDialog(this, Level)) return;
        const QString Why = QStringLiteral("这些符号已经是这个隐藏级别。");
        // The highlight path changes that one index with bare items. The selection path uses the
        // answer form, so the request can also set the selection and highlight. Both paths share
        // one refusal message.
        if (bHighlight)
            Items(Why, [First, Level](auto& B, auto& I) {
                return CanChangeHideLevel(B, First, Level, I);
            });
        else
            Answer(Why,
                   [Level](auto& B, auto& A) { return CanChangeHideLevel_Selection(B, Level, A); });
    });
    M->addSeparator();
    // Captured by value in each lambda below through [=].
    const QString NeedLyric = QStringLiteral("请先在扩展模式下点击选中一个歌词。");
    // The highlighted lyric alone (a double click on a lyric opens the same).
    AddAction(M, "mnuEditSingleLyric", QStringLiteral("修改选中的字…"), QKeySequence(), [=, this] {
        TNuo4SimpleBuffer* B = GetSimpleBuffer();
        if (!B || !Highlight_IsLyric(*B)) {
            ShowMessage(NeedLyric);
            return;
        }
        TrecNuo4KeyCommand C;
        C.Command = ecEditHighlight;
        C.Param = 1;
        Nuo4ExecuteCommand(*this, C);
    });
    AddAction(
        M, "mnuLyricBreakVerse", QStringLiteral("在选中的字前拆分歌词段"), QKeySequence(), [=] {
            Answer(NeedLyric, [](auto& B, auto& A) { return CanBreakLyricVerse_Highlight(B, A); });
        });
    AddAction(M, "mnuLyricMerge", QStringLiteral("把选中的字并入前一个字"), QKeySequence(), [=] {
        Answer(NeedLyric, [](auto& B, auto& A) { return Lyrics_CanMergeLyric_Highlight(B, A); });
    });
    AddAction(
        M, "mnuLyricDeleteVerse", QStringLiteral("删除选中的字所在的歌词段"), QKeySequence(), [=] {
            Items(NeedLyric, [](auto& B, auto& I) {
                // Verse and Pos start at -1. The && chain stops before the delete request when no
                // lyric is highlighted or its position is not found.
                int32_t Verse = -1, Pos = -1;
                return Highlight_IsLyric(B) &&
                       Lyrics_GetLyricPos(B, B.InternalStatus.Highlight.AttachIndex, Verse, Pos) &&
                       CanDeleteLyricsVerse(B, Verse, I);
            });
        });
    M->addSeparator();
    AddAction(M, "mnuSolidLineToBarline", QStringLiteral("光标所在小节的小节线贯穿各声部"),
              QKeySequence(), [=] {
                  Items(QStringLiteral("光标须在多声部的一个小节里，且小节线可以贯穿。"),
                        [](auto& B, auto& I) {
                            // The measure is taken from the left position of the caret's end.
                            const int32_t M = B.GetMeasureIndex_FromBasicIndex(
                                B.InternalStatus.Selection.CaretPos_End.GetLeftPos());
                            return System_CanAddSolidLineToBarline_FromMeasureIndex(B, M, I);
                        });
              });
    AddAction(M, "mnuAlignBranch", QStringLiteral("对齐临时声部"), QKeySequence(), [=] {
        Answer(QStringLiteral("请先选中临时声部或它所属的音符。"), [](auto& B, auto& A) {
            // The highlight is tried first. The caret request runs only when the highlight request
            // returns false.
            return CanAlignBranch_Highlight(B, A) || CanAlignBranch_Caret(B, A);
        });
    });
    AddAction(M, "mnuVertWaveline", QStringLiteral("给选中的和弦加竖波浪线"), QKeySequence(), [=] {
        Answer(QStringLiteral("请先在扩展模式下选中一个和弦。"),
               [](auto& B, auto& A) { return CanAddVertWaveline_Highlight(B, A); });
    });
    M->addSeparator();
    const std::pair<const char*, const char*> Clears[] = {
        {"mnuClearAttachments", "清空附属符号段"},
        {"mnuClearLyrics", "清空歌词段"},
        {"mnuClearPage", "清空页面段"},
        {"mnuClearForTemplate", "只保留选项、字体和标题（用作模板）"}};
    // K runs over the four Clears entries, and the switch maps each index to its request, with K 3
    // taking the default branch. Reordering Clears therefore needs the switch reordered too.
    for (int32_t K = 0; K < 4; ++K)
        AddAction(M, Clears[K].first, QString::fromUtf8(Clears[K].second), QKeySequence(), [=] {
            Items(QStringLiteral("这一段已经是空的。"), [K](auto& B, auto& I) {
                switch (K) {
                    case 0:
                        return CanClearSection_Attachments(B, I);
                    case 1:
                        return CanClearSection_Lyric(B, I);
                    case 2:
                        return CanClearSection_Page(B, I);
                    default:
                        return CanClearSections_ForMakeTemplate(B, I);
                }
            });
        });
    AddAction(
        M, "mnuCleanupOutOfPage", QStringLiteral("删除页面外的符号"), QKeySequence(), [=, this] {
            // Count is captured by reference and set by the request. A positive count is reported
            // after the Items call.
            int32_t Count = 0;
            Items(QStringLiteral("没有位于页面外的符号。"),
                  [&Count](auto& B, auto& I) { return CanCleanupOutOfPage_All(B, I, Count); });
            if (Count > 0) ShowMessage(QStringLiteral("删除了 %1 个页面外的符号。").arg(Count));
        });
}

}  // namespace nuo4
