#pragma once
// The edit command pattern, apart from any widget: ask the document buffer for the edit, apply
// its replacements, store the new selection, redraw, record an undo snapshot, then the
// command's follow-ups. The main window is the host; a test can be one without a window.

#include <QString>
#include <QStringList>

#include "edit/edit_state.h"
#include "editor/edit_mode.h"
#include "editor/key_table.h"
#include "editor/symbol_dialog_info.h"
#include "format/abc_tokens.h"
#include "layout/simple_buffer.h"

class QMimeData;

namespace nuo4 {

class INuo4EditorHost {
  public:
    virtual ~INuo4EditorHost() = default;
    virtual TNuo4SimpleBuffer* GetSimpleBuffer() = 0;
    virtual TNuo4EditMode GetEditMode() const = 0;
    // False (nothing changed) when the items do not fit the text.
    virtual bool ReplaceText(const TNuo4ABCTextReplaceItems& AItems) = 0;
    // Re-processes the text, then draws; the buffer is a new one afterwards.
    virtual void Redraw(bool bScrollToCaretVisible) = 0;
    // Draws the current buffer (caret, selection, highlight changes).
    virtual void Redraw_Fast(bool bScrollToCaretVisible) = 0;
    // Shows the view's overlay again (the in-symbol edit indicator) over the score as it is
    // drawn; a host without an overlay draws the whole view.
    virtual void UpdateOverlay() { Redraw_Fast(false); }
    virtual void PutUndoSnapshot() = 0;
    virtual void UpdateCaretStatus() = 0;
    virtual void ShowMessage(const QString& AText) = 0;
    // Sounds the note left of the caret, or a clicked symbol's, until SilenceAudition (the key
    // or button is released).
    virtual void AuditionCaretNote() {}
    virtual void AuditionBasicNote(int32_t ABasicIndex) { (void)ABasicIndex; }
    virtual void SilenceAudition() {}
    // An OK/Cancel question; true for OK. Without a window every question is answered OK.
    virtual bool AskOkCancel(const QString& AText) {
        (void)AText;
        return true;
    }
    // Words from the user: one line, or several with bMultiLine; AText comes in as the proposal
    // and goes out as the answer. False when cancelled. Without a window the host's own
    // answer is taken (the proposal when it has none).
    virtual bool AskText(const QString& ATitle, const QString& ALabel, QString& AText,
                         bool bMultiLine) {
        (void)ATitle;
        (void)ALabel;
        (void)bMultiLine;
        return !AText.isEmpty();
    }
    // The dialog of one symbol: sdaOK with AInfo holding the result, sdaCancel, or sdaNoDialog
    // when this host shows none (the command then asks for the symbol's words instead).
    enum TSymbolDialogAnswer : uint8_t { sdaNoDialog, sdaCancel, sdaOK };
    virtual TSymbolDialogAnswer ShowSymbolDialog(TrecNuo4FormInfo_EditSymbol& AInfo) {
        (void)AInfo;
        return sdaNoDialog;
    }
    // The score's clipboard, shared with other programs: the host takes the data over. A
    // host without a system clipboard keeps its own.
    virtual void PutScoreClipboard(QMimeData* AData) = 0;
    // What the clipboard holds now; null when nothing.
    virtual const QMimeData* GetScoreClipboard() = 0;
    // The pop-up menu of the duration or beam-group key: the chosen item, -1 when none.
    virtual int32_t ChooseFromPopupMenu(const QStringList& AItems, int32_t ADefaultItem) {
        (void)AItems;
        (void)ADefaultItem;
        return -1;
    }
    // The commands of the window itself (tabs, zoom, save, undo, modes, tool windows); false
    // when this host has none of them.
    virtual bool RunWindowCommand(const TrecNuo4KeyCommand& ACommand) {
        (void)ACommand;
        return false;
    }
    // The options that choose between the rows of the key table.
    virtual TrecNuo4KeyOptions KeyOptions() const { return TrecNuo4KeyOptions(); }
    // Application options the requests read.
    virtual bool AutoInsertBarline() const = 0;
    virtual bool OldDVGroupOrder() const = 0;
};

// The process-wide inputs of the edit requests: the consecutive-note counter, the remembered
// caret column and the options the requests read (user-interface thread only).
TrecNuo4EditState& Nuo4EditorEditState();
inline int32_t& Nuo4ConsecutiveNoteCount() {
    return Nuo4EditorEditState().ConsecutiveNoteCount;
}

// An accepted edit: applies the items, stores the selection (when given) in the buffer that is
// about to be replaced so that the compile carries it over, redraws and records a snapshot.
// False when the items do not fit the text: then nothing happened.
bool Nuo4ApplyEdit(INuo4EditorHost& H, const TNuo4ABCTextReplaceItems& AItems,
                   const TrecNuo4Selection* ANewSelection, const TrecNuo4Highlight* ANewHighlight,
                   bool bScrollToCaretVisible);

// Runs a key command in the host's mode; false when the command does not apply (nothing
// changed: text, caret and undo ring stay as they were).
bool Nuo4ExecuteCommand(INuo4EditorHost& H, const TrecNuo4KeyCommand& ACommand);
// The commands that edit the voice (notes, deletions, bar lines), in standard mode only.
bool Nuo4ExecuteVoiceEdit(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                          const TrecNuo4KeyCommand& ACommand);
// The commands of attachments, lyrics, page symbols and the clipboards, in every mode.
bool Nuo4ExecuteAttachCommand(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                              const TrecNuo4KeyCommand& ACommand);
// Layout mode: an arrow with an attachment highlighted nudges it (true: the key was taken).
bool Nuo4NudgeInsteadOfCaretMove(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                                 const TrecNuo4KeyCommand& ACommand);
// Extend mode: Left and Right with a lyric highlighted step between lyrics (true: taken).
bool Nuo4StepLyricHighlight(INuo4EditorHost& H, TNuo4SimpleBuffer& B,
                            const TrecNuo4KeyCommand& ACommand);

}  // namespace nuo4
