#pragma once
// The main window: the score view on the "乐谱" tab and the score text editor on the "ABC代码"
// tab, the menus, the mode tool bars, the floating tool window, the status bar, the undo ring and
// the edit mode. Every edit follows the command pattern of edit_commands.h with this window as
// its host.

#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <map>
#include <memory>

#include "editor/abc_syn_rich_edit.h"
#include "editor/app_options.h"
#include "editor/autosave.h"
#include "editor/dialog_edits.h"
#include "editor/edit_commands.h"
#include "editor/edit_mode.h"
#include "editor/file_guard.h"
#include "editor/help_window.h"
#include "editor/instance_lock.h"
#include "editor/new_file_dialog.h"
#include "editor/play_controller.h"
#include "editor/play_indicator.h"
#include "editor/play_window.h"
#include "editor/recent_files.h"
#include "editor/recovery_store.h"
#include "editor/score_panel.h"
#include "editor/text_view.h"
#include "editor/undo_redo.h"
#include "layout/export_jobs.h"
#include "playback/played_note_map.h"

class QAction;
class QUrl;
class QActionGroup;
class QDockWidget;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;

namespace nuo4 {

// The view options: the auxiliary-information switches (kept in Nuo4AuxInfoSettings, which the
// drawing reads), the fixed page column count and the gaps between pages.
struct TrecNuo4ViewOptions {
    int32_t FixedPageColumnCount = 0;
    double PageGapHorz = 5, PageGapVert = 5;
};

class TFormNuo4Main : public QMainWindow, public INuo4EditorHost {
  public:
    // AOptionsPath: the application options file ("" for the user's configuration folder).
    explicit TFormNuo4Main(const QString& AOptionsPath = QString(), QWidget* AParent = nullptr);
    ~TFormNuo4Main() override;

    // ---- The host of the edit commands ----------------------------------------------------
    TNuo4SimpleBuffer* GetSimpleBuffer() override { return ABCSynRichEdit->SimpleBuffer(); }
    TNuo4EditMode GetEditMode() const override { return FEditMode; }
    bool ReplaceText(const TNuo4ABCTextReplaceItems& AItems) override;
    void Redraw(bool bScrollToCaretVisible) override;
    void Redraw_Fast(bool bScrollToCaretVisible) override;
    void UpdateOverlay() override;
    void PutUndoSnapshot() override;
    void UpdateCaretStatus() override;
    void ShowMessage(const QString& AText) override;
    bool AutoInsertBarline() const override { return FOptions.bAutoBarline; }
    bool OldDVGroupOrder() const override { return FOptions.bOldDVGroupOrder; }
    // Keys (main_window_keys.cpp): the questions and menus of key commands, the window's keys.
    bool AskOkCancel(const QString& AText) override;
    int32_t ChooseFromPopupMenu(const QStringList& AItems, int32_t ADefaultItem) override;
    bool AskText(const QString& ATitle, const QString& ALabel, QString& AText,
                 bool bMultiLine) override;
    TSymbolDialogAnswer ShowSymbolDialog(TrecNuo4FormInfo_EditSymbol& AInfo) override;
    void PutScoreClipboard(QMimeData* AData) override;
    const QMimeData* GetScoreClipboard() override;
    bool RunWindowCommand(const TrecNuo4KeyCommand& ACommand) override;
    TrecNuo4KeyOptions KeyOptions() const override;
    // Questions and pop-up menus go here instead of modal boxes when set (tests, scripts).
    std::function<bool(const QString&)> OkCancelSink;
    std::function<int32_t(const QStringList&, int32_t)> PopupMenuSink;
    // Words asked of the user (label, proposal in, answer out).
    std::function<bool(const QString&, QString&)> TextSink;

    void DoRedraw(bool bCompiled, bool bScrollToCaretVisible);
    void SetCompiled(bool AValue);
    bool GetCompiled() const { return ABCSynRichEdit->GetCompiled(); }
    void SetEditMode(TNuo4EditMode AValue);

    // Loads a score (an empty name gives a new document). A file that cannot be read or decoded
    // leaves the current document untouched and shows why; false then.
    bool LoadFile(const QString& AFileName);
    // A MusicXML file (.musicxml, .xml, .mxl) as a new, unsaved score; what jianpu cannot
    // express is said in a message. False (and says why) when the file cannot be read.
    bool ImportMusicXmlFile(const QString& AFileName);
    bool SaveFile();
    bool SaveFileAs();
    QString OpenFileDialog();
    // The save question; false when the user cancels.
    bool AskToSave();
    // The last command-line argument that names an existing file and contains ".nuoabc" or
    // ends as a MusicXML file does (.musicxml, .xml, .mxl).
    static QString FileFromCommandLine(const QStringList& AArguments);

    void Undo();
    void Redo();
    bool ScoreTabShown() const;
    // 编辑 > 复制/剪切/粘贴 (AOp 0, 1, 2): the score's clipboard of the edit mode, or the text
    // tab's own.
    void ClipboardCommand(int32_t AOp);
    // 编辑 > 乐谱工具: the requests no single key reaches.
    void CreateScoreToolsMenu(QMenu* AMenu);
    // 插入: runs item AIndex of Nuo4InsertMenuItems as its key would; false when nothing ran.
    bool RunInsertItem(int AIndex);
    void ShowScoreTab();
    void ShowTextTab();
    // The text view in its own tab, or beside or below the score (both live); remembered in a
    // file beside the options when bRemember.
    void SetTextViewPlace(TNuo4TextViewPlace APlace, bool bRemember);
    TNuo4TextViewPlace TextViewPlace() const { return FTextViewPlace; }
    // Text typed beside the score and not yet in the score: rebuilt now.
    void FlushTextEdits();

    // ---- Parts the tests look at ------------------------------------------------------------
    TKoScorePanel* ScorePanelWidget() const { return ScorePanel; }
    TKoABCSynRichEdit* TextEditor() const { return ABCSynRichEdit; }
    TNuo4UndoRedoBuffer* UndoRedoBuffer() const { return FUndoRedoBuffer.get(); }
    QString StatusText(int APanel) const;
    QAction* Action(const QString& AName) const;
    const TrecNuo4ApplicationOptions& Options() const { return FOptions; }
    TrecNuo4ApplicationOptions& Options() { return FOptions; }
    QString FileNameOpened() const { return FFileNameOpened; }
    QString OptionsPath() const { return FOptionsPath; }
    // Remembers a folder for one kind of file; written to the options file at once.
    void SetLastFolder(TNuo4LastFolderKind AKind, const QString& AFolder);
    // Messages and the save question go here instead of modal boxes when set (tests, scripts).
    std::function<void(const QString&)> MessageSink;
    // 0 save, 1 do not save, 2 cancel.
    std::function<int()> SaveQuestionSink;
    // ---- Export and printing (main_window_export.cpp) --------------------------------------
    // The justification question; false when the user cancels.
    bool ExportJustificationCheck();
    void ExportPrint();
    void ExportImage(TNuo4ImageResolution AResolution);
    void ExportPdf();
    void ExportSvg();
    void ExportToClipboard();
    // The question goes here instead of a modal box when set (tests): true continues.
    std::function<bool()> JustifyQuestionSink;

    // Time of the last key-to-paint cycle is measured by the benchmark through these.
    int64_t ScoreDrawCount() const { return ScorePanel->DrawCount(); }

    // ---- Document files: new document, recent files, clipboard, demos, help ---------------
    // The new-document dialog, then the empty document with the chosen paper and title; false
    // when cancelled (by the save question or the dialog).
    bool NewFile();
    // The save question, then the load; for every load that replaces the current text.
    bool OpenReplacing(const QString& AFileName);
    void OpenRecentFile(const QString& AFileName);
    bool OpenFileFromClipboard();
    QString ProposedSaveName() const;
    // Registers the score type with the desktop for the user; false (and says so) on failure.
    bool SetFileAssociate();
    TMyRecentFilesMenu* RecentFilesMenu() const { return FMyRecentFilesMenu.get(); }
    // The help windows: shown (made on first use) and raised; at start-up those the options
    // ask for, the basic operations below the menus at the window's left.
    enum THelpWindowKind : uint8_t { hwQuickStart, hwBasicIntroduce };
    TNuo4HelpWindow* ShowHelpWindow(THelpWindowKind AKind, bool bActivate = true);
    void ShowStartupHelpWindows();
    // A help-folder file ("What's New.txt", "使用说明.pdf") with the desktop's viewer; a missing
    // file or a refusing viewer is said.
    void OpenHelpFile(const QString& AName);
    // Replaces the desktop's viewer (tests): true when the file was opened.
    std::function<bool(const QUrl&)> OpenUrlSink;
    // Dialog replacements for tests: the chosen file name ("" cancels) and the new document.
    std::function<QString(const QString& AProposed)> SaveFileNameSink;
    std::function<bool(TrecNuo4FormInfo_NewFile&)> NewFileSink;
    // Tools: the key-and-tempo window and speed entry (main_window_speed.cpp). The sink
    // replaces the modal run of the speed-entry window (tests play into it); true to insert.
    void RunKeyTempoWindow();
    void RunSpeedEntryWindow();
    std::function<bool(class TNuo4SpeedEntryWindow&)> SpeedEntrySink;

  protected:
    void closeEvent(QCloseEvent* AEvent) override;
    // A score or MusicXML file dropped on the window opens as from 文件 > 打开.
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

  private:
    bool BuildReplacedSince(uint64_t ASerial) const;
    int32_t ExecPopupMenu(const QStringList& AItems, int32_t ADefaultItem);
    void CreateMenus();
    void CreateToolBars();
    void CreateFloatToolWindow();
    void CreateStatusBar();
    void CreateInsertMenu(QMenuBar* ABar);
    void CreateLayoutToolBars();
    // The "两端对齐" button is pressed exactly when every paragraph is justified.
    void UpdateJustifyButton();
    QAction* AddAction(QMenu* AMenu, const QString& AName, const QString& ACaption,
                       const QKeySequence& AShortcut = QKeySequence(),
                       std::function<void()> AEffect = nullptr);
    void UpdateModeUI();
    void UpdateTotalsStatus();
    // Panel 7: the text editor's line, column, selection and length.
    void UpdateTextStatus();
    void UpdateScaleStatus();
    void UpdateAuxInfoChecks();
    void SetStatus(int APanel, const QString& AText);
    void OnTabChanged(int AIndex);
    void RecordTextTabEdits();
    void RestoreSnapshot(const TrecNuo4UndoRedoItem* AItem);
    void ResetUndoRing();
    void UpdateCaption();
    // The text as last loaded or saved: undoing back to it clears the modified state.
    void MarkSavedText();
    void CheckModifiedAgainstSaved();
    void OnGeneralTimer();
    void CheckMemory();
    void SaveOptions();
    void ApplyOptionsToView();
    void OpenDemo(const QString& APath);
    void CreateRecentFilesMenu(QMenu* AMenu);

    // Score view events and keys.
    void ScorePanelEventHandler(TrecNuo4ScorePanelEventInfo& AInfo);
    void ABCSynRichEditEventHandler(const TrecNuo4ABCSynRichEditEventInfo& AInfo);
    bool ScoreViewKey(QKeyEvent* AEvent, bool bOnlyAsk);
    void OnScorePanelEvent_PaintBoxMouseDown(const TrecNuo4ScorePanelEventInfo& AInfo);
    void OnScorePanelEvent_PaintBoxMouseMove(const TrecNuo4ScorePanelEventInfo& AInfo);
    void OnScorePanelEvent_BeforeDraw();
    // Mouse: the drag of a symbol, its release, the double click.
    void StartSymbolDrag(const TrecNuo4ScorePanelEventInfo& AInfo);
    void OnScorePanelEvent_PaintBoxMouseUp(const TrecNuo4ScorePanelEventInfo& AInfo);
    void OnScorePanelEvent_PaintBoxDblClick(const TrecNuo4ScorePanelEventInfo& AInfo);
    void ShowStatusMessage(const QString& AText);
    void DrawLayer(const TrecNuo4ScorePanelEventInfo& AInfo);

    TNuo4EditMode FEditMode = emStandard;
    QTabWidget* FTabs = nullptr;
    QSplitter* FSplitter = nullptr;
    TNuo4TextViewPlace FTextViewPlace = tvpTab;
    QTimer tmrTextLive;
    bool bTextDirty = false, bSyncingText = false;
    int32_t FClickedBasicIndex = -1;
    void CreateTextViewMenu(QMenu* AView);
    void SyncScoreCaretFromText();
    void SelectTextOfClickedSymbol();
    TKoABCSynRichEdit* ABCSynRichEdit = nullptr;
    TKoScorePanel* ScorePanel = nullptr;
    QString FFileNameOpened;
    std::u16string FSavedText;
    std::unique_ptr<TNuo4UndoRedoBuffer> FUndoRedoBuffer;
    QTimer tmrGeneral;
    int32_t TimerCount = 0;
    bool bMemeoryWarningShowed = false;
    bool bFirstRun = false;
    bool bFirstActivated = false;
    QString FOptionsPath;
    QString FProgramFolder;
    TrecNuo4ApplicationOptions FOptions;
    TrecNuo4ViewOptions FViewOptions;
    QSizeF FLastPageSize;
    std::map<QString, QAction*> FActions;
    QActionGroup* FModeGroup = nullptr;
    QActionGroup* FScaleGroup = nullptr;
    std::array<QToolBar*, 6> FToolBars{};  // standard symbols, standard buttons, extend symbols,
                                           // extend buttons, page, layout
    QToolBar* FToolBarLayout2 = nullptr;
    QDockWidget* FFloatToolWindow = nullptr;
    QStackedWidget* FFloatPages = nullptr;
    std::array<QMenu*, Nuo4EditModeCount> FPopupMenus{};
    std::array<class TNuo4ElidedLabel*, 8> FStatusPanels{};
    bool bAuxInfoDefaultShown = true;
    bool bHintWindowShowedAfterHanZiInputting = false;  // keys: the CJK-character hint is shown

    // ---- Document dialogs (main_window_dialogs.cpp) -----------------------------------------
  public:
    // Each shows its dialog and applies the result as one edit (one undo step); false when
    // cancelled or when the result changes nothing.
    bool RunOptionsDialog(TNuo4OptionsDialogKind AKind);
    bool RunTextFontsDialog();
    bool RunTitleDialog();
    // The options are stored in the options file and the view drawn again.
    bool RunApplicationOptionsDialog();
    void RunDocInfoDialog();
    // The tool dialogs (main_window_tool_dialogs.cpp): 移调…, the key change at the note
    // AOwner, the selection's percussion characters, the highlighted temporary voice; and the
    // edit inside the highlighted temporary voice or note with dashes.
    bool RunTransposeDialog();
    bool RunKeyChangeDialog(int32_t AOwner);
    bool RunDrumDialog();
    bool RunBranchDialog();
    bool StartWithinSymbolEdit();

  private:
    bool ApplyDialogEdit(const TrecNuo4ABCTextReplaceItem& AItem);

    // ---- Recovery files, autosave and crash report (main_window_safety.cpp) ----------------
  public:
    // Recovery files, the per-copy autosave and the crash report go to AStateFolder from now on.
    // A recovery file that cannot be written there goes to the first of AFallbackFolders that
    // takes it (the user is told once).
    void EnableSafety(
        const QString& AStateFolder,
        const std::vector<std::string>& AFallbackFolders = Nuo4RecoveryFallbackFolders());
    // Offers the leftover recovery files of ended sessions, newest first; true when one was
    // loaded. Asks through RecoveryQuestionSink when set (0 recover, 1 discard, 2 keep).
    bool OfferRecovery();
    std::function<int(const QString&)> RecoveryQuestionSink;
    // Joins the running copies noted in AStateFolder; says so when another copy already runs
    // (both go on). True when another copy was found.
    bool NoticeOtherInstances(const QString& AStateFolder);
    // "打开自动保存的文件": the autosave copy as an untitled, modified document.
    void OpenAutoSaveFile();
    // A text as a modified document under AFileName ("" for untitled).
    void LoadTextAsModified(std::u16string_view AText, const QString& AFileName);
    // Writes or removes this document's recovery file now (as the timer would).
    void FlushRecovery();
    // A clean exit: the recovery file goes.
    void RemoveRecoveryFile();
    QString RecoveryFilePath() const;
    QString AutoSaveFilePath() const;
    // Hidden self-test: types a note every AIntervalMs through the key path, saving every
    // ASaveEvery edits (0 never), and prints every completed edit with a time stamp.
    void StartSelfTestTyping(int AIntervalMs, int ASaveEvery);

  private:
    void OnTextChangedForSafety();
    void AutoSaveTick();
    void SelfTestStep();
    std::unique_ptr<TNuo4RecoveryStore> FRecoveryStore;
    std::unique_ptr<TNuo4AutoSave> FAutoSave;
    std::unique_ptr<TNuo4InstanceLock> FInstanceLock;
    QTimer tmrRecovery;
    QTimer tmrSelfTest;
    int64_t FRecoveryPendingSinceMs = -1;
    uint64_t FDocumentId = 1;
    int32_t FSelfTestCount = 0, FSelfTestSaveEvery = 0;
    bool bRecoveryFailureShown = false;

    // ---- The open file against other programs and copies (main_window_disk.cpp) ----------
  public:
    // The questions, answered by tests when set. The file changed on disk before a save:
    // 0 overwrite, 1 save under another name, 2 reload and lose this window's edits, 3 cancel.
    std::function<int(const QString&)> ChangedOnDiskSink;
    // Another program changed the open file: reload it (true) or keep this window's text.
    std::function<bool(const QString&)> ReloadQuestionSink;
    // Another running copy has the file open: edit it here too (true) or open it read-only.
    std::function<bool(const QString&)> OpenedElsewhereSink;
    // Opened read-only: a save goes under another name.
    bool IsOpenedReadOnly() const { return bOpenedReadOnly; }

  private:
    // The window shows FFileNameOpened now (loaded, recovered or saved under a new name).
    void AttachFileGuard(bool bAskWhenClaimed);
    // Before writing over the open file: true to write; false when this save must not write
    // (cancelled, reloaded, or saved under another name, ASaved telling whether that worked).
    bool ConfirmSaveOverFile(bool& ASaved);
    void OnOpenFileChangedOnDisk(bool bExists);
    TNuo4FileGuard FFileGuard;
    bool bOpenedReadOnly = false;
    bool bAskingAboutDisk = false;

    // ---- Playback: player, play window, playing-note indicator, audition, MIDI files -------
  public:
    void AuditionCaretNote() override;
    void AuditionBasicNote(int32_t ABasicIndex) override;
    void SilenceAudition() override;
    // Plays the document in that range; false (with a status message) when it cannot.
    bool PlayScore(TNuo4MelodyPlayRange ARange);
    void TogglePausePlay();
    void StopPlay();
    // Moves the play window's speed track bar by ASteps of its page size.
    void StepPlaySpeed(int ASteps);
    void SetMetronomeSound(bool bOn);
    void ShowPlayWindow();
    // The "MIDI…", "WAV…" and "MusicXML…" commands: the save dialog, then the whole score's
    // melody, its sound or its MusicXML as a file; false when cancelled or not written.
    bool ExportMidiFile();
    bool ExportWavFile();
    bool ExportMusicXmlFile();
    // The instruments kept for the score AFileName (the piano for every part without any).
    void RestorePlayVoices(const QString& AFileName);
    TNuo4PlayController* PlayController() const { return FPlay.get(); }
    TNuo4PlayWindow* PlayWindow() const { return FPlayWindow; }
    QWidget* PlayingNoteIndicator() const;
    // Replaces the MIDI/WAV/MusicXML save dialog (tests): the proposed path in, the chosen one
    // out ("" cancels).
    std::function<QString(const QString& AProposed)> ExportFileDialogSink;

  private:
    void CreatePlayMenu(QMenuBar* ABar);
    QString ChooseMusicFile(const QString& ACaption, const QString& ASuffix,
                            const QString& AFilter);
    bool WriteMusicFile(const QString& AFileName, const std::string& ABytes);
    bool MakeWholeMelody(TNuo4Melody& AMelody);
    void OnPlayingNote(int32_t ABasicIndex);
    void UpdatePlayingNoteIndicator();
    // Another score is loaded: the melody that plays on marks none of its notes.
    void ForgetPlayedScore();
    void UpdatePlayUI();
    void ShowPlayStatus(const QString& AText);
    void GiveKeyboardToScore();
    std::unique_ptr<TNuo4PlayController> FPlay;
    TNuo4PlayWindow* FPlayWindow = nullptr;
    QDockWidget* FPlayDock = nullptr;
    TNuo4PlayingNoteIndicator* FPlayIndicator = nullptr;
    bool bAuditionFailureShown = false;
    // The notes of the melody that plays, found again in the score as it is edited meanwhile,
    // and the played index of the note that sounds (-1 for none).
    TNuo4PlayedNoteMap FPlayedNotes;
    int32_t FPlayedIndex = -1;
    std::unique_ptr<TMyRecentFilesMenu> FMyRecentFilesMenu;  // document files
    std::array<TNuo4HelpWindow*, 2> FHelpWindows{};
};

// The key of an 插入 item as its menu shows it ("Ctrl+3", "; ×3").
QString Nuo4InsertItemKeyLabel(const struct TrecNuo4InsertMenuItem& AItem);

// Where the demonstration scores lie: the program's "demo" folder, else the source tree's.
QString Nuo4DemoFolder();
// A resource folder ("demo", "help"): beside the program, in its share/nuo4, else the source tree.
QString Nuo4ResourceFolder(const QString& AName);

}  // namespace nuo4
