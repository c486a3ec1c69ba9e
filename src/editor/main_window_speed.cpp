// The main window's tools of played entry: the key-and-tempo window and speed entry, whose
// transcription is inserted at the caret like a paste (one edit, one undo step).
#include "edit/edit_speed_entry.h"
#include "edit/edit_voice.h"
#include "editor/key_tempo_window.h"
#include "editor/main_window.h"
#include "editor/speed_entry_window.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

// Refuses outside standard mode, with no score buffer, or while a selection or highlight is set;
// otherwise it runs the speed entry window, or SpeedEntrySink in place of exec, and inserts the
// played ABC text at the caret.
void TFormNuo4Main::RunSpeedEntryWindow() {
    if (FEditMode != emStandard) {
        ShowMessage(QStringLiteral("此功能必须在标准模式下操作！"));
        return;
    }
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return;
    if (!B->InternalStatus.Selection.IsEmpty() || !B->InternalStatus.Highlight.IsEmpty()) {
        ShowMessage(QStringLiteral("请先取消选区或高亮，把光标放在要插入的位置。"));
        return;
    }
    // The window starts from the meter at the caret; the third argument is false exactly when a
    // sink stands in for the window.
    TNuo4SpeedEntryWindow W(VoiceEdit_CaretMeter(*B), this, !SpeedEntrySink);
    const bool bInsert = SpeedEntrySink ? SpeedEntrySink(W) : W.exec() == QDialog::Accepted;
    const TrecNuo4Info_SpeedEntryByPlay R = W.Result();
    if (!bInsert || R.ABCText.empty()) return;
    // The buffer is looked up again after the window has run; a missing one gets the same message
    // as a refused insert.
    B = GetSimpleBuffer();
    TrecNuo4EditResult A;
    if (!B || !CanInsertVoiceText_Caret(*B, R.ABCText, R.Meter, A)) {
        ShowMessage(QStringLiteral("无法在光标处插入演奏的乐谱。"));
        return;
    }
    // The new selection is passed only when the edit result carries one.
    Nuo4ApplyEdit(*this, A.Items, A.bWithSelection ? &A.NewSelection : nullptr, nullptr, true);
}

void TFormNuo4Main::RunKeyTempoWindow() {
    TNuo4KeyTempoWindow W(this);
    // Gives the count from Nuo4AddSelectionToKeyFinder, or 0 when no score buffer exists.
    W.OnTakeSelection = [this](TNuo4KeyFinder& AFinder) -> int32_t {
        const TNuo4SimpleBuffer* B = GetSimpleBuffer();
        return B ? Nuo4AddSelectionToKeyFinder(*B, AFinder) : 0;
    };
    // Returns false without editing outside standard mode, with no buffer, or when the key text
    // cannot go in at the caret.
    W.OnWriteKey = [this](const TrecNuo4KeySignature& AKey) {
        TNuo4SimpleBuffer* B = GetSimpleBuffer();
        if (!B || FEditMode != emStandard) return false;
        TrecNuo4EditResult A;
        const std::u16string Text = AKey.ToABCString(true);
        if (!CanInsertSymbol_Text_Caret(*B, Text, A)) {
            ShowMessage(QStringLiteral("无法在光标处写入调号(请先取消选区)。"));
            return false;
        }
        return Nuo4ApplyEdit(*this, A.Items, A.bWithSelection ? &A.NewSelection : nullptr, nullptr,
                             true);
    };
    W.exec();
}

}  // namespace nuo4
