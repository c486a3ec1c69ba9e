/*
 * Builds the editor's main window. The constructor loads the application options, puts the score
 * panel and the text editor side by side as tabs inside a splitter, and wires their callbacks back
 * into this window. It then builds the menus, tool bars, floating tool window and status bar, and
 * finally restores the window's placement. Every menu command is made through AddAction, which
 * files it by object name in FActions, and the tool bars, pop-up menus and check-mark updates
 * later fetch those same QAction objects through Action(). For that reason CreateMenus must run
 * before anything that looks actions up. The auxiliary-information items keep the address of their
 * flag inside the shared Nuo4AuxInfoSettings object, and UpdateAuxInfoChecks reads their check
 * state back through that address.
 */
#include "editor/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <tuple>

#include "editor/elided_label.h"
#include "editor/file_names.h"
#include "editor/status_texts.h"
#include "editor/text_replace.h"
#include "editor/tidy_command.h"
#include "layout/draw_document.h"

namespace nuo4 {

namespace {}

// Only names the "demo" resource folder; where that folder is searched for is decided by
// Nuo4ResourceFolder.
QString Nuo4DemoFolder() {
    return Nuo4ResourceFolder(QStringLiteral("demo"));
}

// An empty AOptionsPath falls back to Nuo4ApplicationOptionsFilePath(). Everything below depends
// on FOptionsPath: the options load, the first-run test and the text-view placement file.
TFormNuo4Main::TFormNuo4Main(const QString& AOptionsPath, QWidget* AParent)
    : QMainWindow(AParent),
      FOptionsPath(AOptionsPath.isEmpty() ? Nuo4ApplicationOptionsFilePath() : AOptionsPath) {
    // Ends with '/' so a relative name can be joined to it by plain concatenation.
    FProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The shared drawing switches start from their defaults, which matches bAuxInfoDefaultShown
    // starting true, so the first F9 turns them all off.
    Nuo4AuxInfoSettings().SetToDefault();
    // Defaults are set first, so any value the options file lacks keeps its default after
    // LoadApplicationOptions.
    FOptions.SetToDefault(FProgramFolder);
    // Tested before the load: true only when no options file exists yet at FOptionsPath.
    bFirstRun = !QFileInfo::exists(FOptionsPath);
    LoadApplicationOptions(FOptionsPath, FOptions);
    setWindowTitle(Nuo4WindowCaption(QString()));

    // The score panel and the editor report their events through lambdas that call back into this
    // window, so both must be built while the window is alive and never outlive it.
    FTabs = new QTabWidget(this);
    ScorePanel = new TKoScorePanel(
        FTabs, [this](TrecNuo4ScorePanelEventInfo& I) { ScorePanelEventHandler(I); });
    ScorePanel->SetKeyHandler(
        [this](QKeyEvent* E, bool bOnlyAsk) { return ScoreViewKey(E, bOnlyAsk); });
    ABCSynRichEdit = new TKoABCSynRichEdit(
        FTabs, [this](const TrecNuo4ABCSynRichEditEventInfo& I) { ABCSynRichEditEventHandler(I); });
    // The build a keystroke replaced is freed once the new one is on the screen.
    ScorePanel->SetAfterPaint([this] { ABCSynRichEdit->AfterPaint(); });
    // The score tab is index 0 and the text tab index 1; OnTabChanged receives these indexes.
    FTabs->addTab(ScorePanel, QStringLiteral("乐谱"));
    FTabs->addTab(ABCSynRichEdit, QStringLiteral("ABC代码"));
    FSplitter = new QSplitter(this);
    // Neither pane can be dragged down to zero width, which matters when the text view sits beside
    // or below the score instead of in its tab.
    FSplitter->setChildrenCollapsible(false);
    FSplitter->addWidget(FTabs);
    setCentralWidget(FSplitter);
    connect(FTabs, &QTabWidget::currentChanged, this, &TFormNuo4Main::OnTabChanged);
    // The text document's modified flag drives the window's modified state directly, so setting
    // that flag (on save, or on undoing back to the saved text) updates the caption's marker.
    connect(ABCSynRichEdit->document(), &QTextDocument::modificationChanged, this,
            &QWidget::setWindowModified);

    // Dropped files are handled by dragEnterEvent and dropEvent.
    setAcceptDrops(true);
    // This order matters: CreateToolBars and the pop-up menus look up actions by name and use the
    // result unchecked, so CreateMenus must come first. ApplyOptionsToView walks FActions for the
    // check marks, so it runs last.
    CreateMenus();
    CreateToolBars();
    CreateFloatToolWindow();
    CreateStatusBar();
    ApplyOptionsToView();

    // A one-second tick drives OnGeneralTimer for as long as the window exists.
    tmrGeneral.setInterval(1000);
    connect(&tmrGeneral, &QTimer::timeout, this, &TFormNuo4Main::OnGeneralTimer);
    tmrGeneral.start();

    // The saved rectangle is used only if it was remembered and both sides exceed 100 pixels. For
    // example, a saved 80×600 window falls back to 1200×800.
    if (FOptions.bRestoreWindowPos && FOptions.WindowWidth > 100 && FOptions.WindowHeight > 100)
        setGeometry(FOptions.WindowLeft, FOptions.WindowTop, FOptions.WindowWidth,
                    FOptions.WindowHeight);
    else
        resize(1200, 800);
    // Maximizing comes after the geometry is set, so the saved rectangle becomes the normal size
    // the window returns to.
    if (FOptions.bRestoreWindowPos && FOptions.bMaximized) setWindowState(Qt::WindowMaximized);
    // The floating tool window was hidden by CreateFloatToolWindow and is shown here only at its
    // remembered position.
    if (FOptions.bRestoreWindowPos && FOptions.bFloatToolWindowVisible) {
        FFloatToolWindow->move(FOptions.FloatToolWindowLeft, FOptions.FloatToolWindowTop);
        FFloatToolWindow->show();
    }
    // An empty name gives a new, untitled document, so the window always has a document before the
    // text view is placed.
    LoadFile(QString());
    // bRemember is false because the place was just read from its file beside the options; writing
    // it back would change nothing.
    SetTextViewPlace(Nuo4LoadTextViewPlace(Nuo4TextViewFilePath(FOptionsPath)), false);
    bFirstActivated = true;
}

// Runs before QWidget's destructor deletes the child widgets, so the editor still exists when its
// buffers are freed.
TFormNuo4Main::~TFormNuo4Main() {
    ABCSynRichEdit->FreeBuffers();
}

// ---- Menus ----------------------------------------------------------------------------------

QAction* TFormNuo4Main::AddAction(QMenu* AMenu, const QString& AName, const QString& ACaption,
                                  const QKeySequence& AShortcut, std::function<void()> AEffect) {
    // Parented to the window, so the action lives as long as the window does even when AMenu is
    // null. The shortcut and the effect are attached only when they are given. A second action
    // with the same name replaces the first in FActions, but the first stays in its menu.
    QAction* A = new QAction(ACaption, this);
    A->setObjectName(AName);
    if (!AShortcut.isEmpty()) A->setShortcut(AShortcut);
    if (AEffect) connect(A, &QAction::triggered, this, [AEffect] { AEffect(); });
    if (AMenu) AMenu->addAction(A);
    FActions[AName] = A;
    return A;
}

// Returns nullptr for any name that AddAction or the manual FActions entries never registered.
QAction* TFormNuo4Main::Action(const QString& AName) const {
    auto It = FActions.find(AName);
    return It == FActions.end() ? nullptr : It->second;
}

void TFormNuo4Main::CreateMenus() {
    QMenuBar* Bar = menuBar();
    QMenu* File = Bar->addMenu(QStringLiteral("文件"));
    File->setToolTipsVisible(true);
    AddAction(File, "mnuNewFile", QStringLiteral("新建…"), QKeySequence(Qt::CTRL | Qt::Key_N),
              [this] { NewFile(); });
    AddAction(File, "mnuOpenFile", QStringLiteral("打开…"), QKeySequence(Qt::CTRL | Qt::Key_O),
              [this] {
                  // If the save question is cancelled, nothing opens. A cancelled file dialog
                  // returns an empty name, and that does not reach LoadFile, because LoadFile
                  // would read an empty name as a new document.
                  if (!AskToSave()) return;
                  const QString F = OpenFileDialog();
                  if (!F.isEmpty()) LoadFile(F);
              });
    AddAction(File, "mnuSaveFile", QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S),
              [this] { SaveFile(); });
    AddAction(File, "mnuSaveAs", QStringLiteral("另存为…"), QKeySequence(),
              [this] { SaveFileAs(); });
    File->addSeparator();
    // Filled by CreateRecentFilesMenu; the recent-file entries live in this submenu.
    QMenu* Recent = File->addMenu(QStringLiteral("最近打开的文件"));
    Recent->setToolTipsVisible(true);
    CreateRecentFilesMenu(Recent);
    AddAction(File, "mnuOpenFileFromWindowsClipboard", QStringLiteral("打开剪贴板当中的文件"),
              QKeySequence(), [this] { OpenFileFromClipboard(); });
    AddAction(File, "OpenAutoSaveFile", QStringLiteral("打开自动保存的文件"), QKeySequence(),
              [this] { OpenAutoSaveFile(); });
    File->addSeparator();
    QMenu* Export = File->addMenu(QStringLiteral("导出"));
    Export->setToolTipsVisible(true);
    AddAction(Export, "mnuExportCurrPageOrSelectionToWindowsClipboard",
              QStringLiteral("复制选区或当前页到剪贴板"), QKeySequence(),
              [this] { ExportToClipboard(); });
    AddAction(Export, "mnuExportToImageFile_LowResolution", QStringLiteral("图像文件(低分辨率)…"),
              QKeySequence(), [this] { ExportImage(irLow); });
    AddAction(Export, "mnuExportToImageFile_MediumResolution",
              QStringLiteral("图像文件(中分辨率)…"), QKeySequence(),
              [this] { ExportImage(irMedium); });
    AddAction(Export, "mnuExportToImageFile_HighResolution", QStringLiteral("图像文件(高分辨率)…"),
              QKeySequence(), [this] { ExportImage(irHigh); });
    AddAction(Export, "mnuExportToPdf", QStringLiteral("PDF…"), QKeySequence(),
              [this] { ExportPdf(); });
    AddAction(Export, "mnuExportToSvg", QStringLiteral("SVG…"), QKeySequence(),
              [this] { ExportSvg(); });
    AddAction(Export, "mnuExportToMidiFile", QStringLiteral("MIDI…"), QKeySequence(),
              [this] { ExportMidiFile(); });
    AddAction(Export, "mnuExportToWavFile", QStringLiteral("WAV…"), QKeySequence(),
              [this] { ExportWavFile(); });
    AddAction(Export, "mnuExportToMusicXml", QStringLiteral("MusicXML…"), QKeySequence(),
              [this] { ExportMusicXmlFile(); });
    AddAction(File, "mnuPrint", QStringLiteral("打印…"), QKeySequence(Qt::CTRL | Qt::Key_P),
              [this] { ExportPrint(); });
    AddAction(File, "mnuDocInfo", QStringLiteral("文档信息…"), QKeySequence(),
              [this] { RunDocInfoDialog(); });
    File->addSeparator();
    AddAction(File, "mnuExit", QStringLiteral("退出"), QKeySequence(), [this] { close(); });

    QMenu* Edit = Bar->addMenu(QStringLiteral("编辑"));
    Edit->setToolTipsVisible(true);
    // Undo and redo own their keys; the text tab's own undo is reached through them too.
    AddAction(Edit, "mnuUndo", QStringLiteral("撤消"), QKeySequence(Qt::CTRL | Qt::Key_Z),
              [this] { Undo(); });
    AddAction(Edit, "mnuRedo", QStringLiteral("恢复"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { Redo(); });
    Edit->addSeparator();
    // ClipItems and ClipKeys are parallel arrays. Index Op 0 is copy, 1 is cut and 2 is paste,
    // which is the AOp convention of ClipboardCommand. The loop bound of 3 must match both arrays.
    const std::pair<const char*, const char*> ClipItems[] = {
        {"mnuCopy", "复制"}, {"mnuCut", "剪切"}, {"mnuPaste", "粘贴"}};
    const QKeyCombination ClipKeys[] = {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_X,
                                        Qt::CTRL | Qt::Key_V};
    for (int32_t Op = 0; Op < 3; ++Op) {
        QAction* A = AddAction(Edit, ClipItems[Op].first, QString::fromUtf8(ClipItems[Op].second),
                               QKeySequence(ClipKeys[Op]), [this, Op] { ClipboardCommand(Op); });
        // The keys themselves belong to the views: the score view's key table, the text
        // tab's own copy and paste.
        A->setShortcutContext(Qt::WidgetShortcut);
    }
    Edit->addSeparator();
    // The order of these calls is the order the top-level menus appear on the bar: Edit, Insert,
    // Setup, View, Play, Tools, Help.
    CreateScoreToolsMenu(Edit);
    CreateInsertMenu(Bar);

    QMenu* Setup = Bar->addMenu(QStringLiteral("设置"));
    Setup->setToolTipsVisible(true);
    AddAction(Setup, "mnuSetupPaper", QStringLiteral("设置页面…"), QKeySequence(),
              [this] { RunOptionsDialog(odkPaper); });
    AddAction(Setup, "mnuSetupTitle", QStringLiteral("设置标题…"), QKeySequence(Qt::Key_F11),
              [this] { RunTitleDialog(); });
    AddAction(Setup, "mnuEditTextFonts", QStringLiteral("设置文本字体…"), QKeySequence(),
              [this] { RunTextFontsDialog(); });
    AddAction(Setup, "mnuEditNoteFonts", QStringLiteral("设置音符字体…"), QKeySequence(),
              [this] { RunOptionsDialog(odkNoteFonts); });
    Setup->addSeparator();
    const std::tuple<const char*, const char*, TNuo4OptionsDialogKind> OptionItems[] = {
        {"mnuEditNoteHorzSpacing", "设置水平定位…", odkHorzSpacing},
        {"mnuEditOptionsParam_VertSpacing_Note", "设置垂直定位…", odkVertSpacing},
        {"mnuEditOptionsParam_Arc", "设置弧线…", odkArc},
        {"mnuEditOptionsParam_Chord", "设置和弦…", odkChord},
        {"mnuEditOptionsParam_Accomp", "设置伴奏…", odkAccomp},
        {"mnuEditOptionsParam_DrumPitchChar", "设置锣鼓经…", odkDrumPitchChar},
        {"mnuEditOptionsParam_Lyric", "设置歌词…", odkLyric},
        {"mnuEditOptionsParam_FitFactor", "设置撑满算法…", odkFitFactor}};
    for (const auto& [N, C, K] : OptionItems) {
        const TNuo4OptionsDialogKind Kind = K;
        AddAction(Setup, N, QString::fromUtf8(C), QKeySequence(),
                  [this, Kind] { RunOptionsDialog(Kind); });
    }

    QMenu* View = Bar->addMenu(QStringLiteral("查看"));
    View->setToolTipsVisible(true);
    CreateTextViewMenu(View);
    QMenu* Mode = View->addMenu(QStringLiteral("编辑模式"));
    // A QActionGroup is exclusive by default, so checking one edit mode unchecks the other three.
    FModeGroup = new QActionGroup(this);
    const std::pair<const char*, TNuo4EditMode> Modes[] = {{"mnuEditMode_Standard", emStandard},
                                                           {"mnuEditMode_Extend", emExtend},
                                                           {"mnuEditMode_Page", emPage},
                                                           {"mnuEditMode_Layout", emLayout}};
    for (const auto& [N, M] : Modes) {
        const TNuo4EditMode Md = M;
        QAction* A = AddAction(Mode, N, Nuo4EditModeName(M), QKeySequence(),
                               [this, Md] { SetEditMode(Md); });
        A->setCheckable(true);
        FModeGroup->addAction(A);
    }
    QMenu* Scale = View->addMenu(QStringLiteral("显示比例"));
    FScaleGroup = new QActionGroup(this);
    // Each level gets a checkable item named after its truncated percentage. For example, a scale
    // of 1.5 gives the name "mnuViewScalePercent150" and the caption "150%".
    for (int L = 0; L < Nuo4ViewScaleLevelCount; ++L) {
        const double S = Nuo4ViewScaleOfLevel(TNuo4ViewScaleLevel(L));
        const QString Pct = QString::number(int(S * 100));
        QAction* A =
            AddAction(Scale, "mnuViewScalePercent" + Pct, Pct + "%", QKeySequence(),
                      [this, L] { ScorePanel->SetViewScaleLevel(TNuo4ViewScaleLevel(L)); });
        A->setCheckable(true);
        FScaleGroup->addAction(A);
    }
    Scale->addSeparator();
    // Both keys move one level up or down through ScorePanel->StepViewScale.
    AddAction(Scale, "mnuViewScaleUp", QStringLiteral("放大"),
              QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { ScorePanel->StepViewScale(1); });
    AddAction(Scale, "mnuViewScaleDown", QStringLiteral("缩小"),
              QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { ScorePanel->StepViewScale(-1); });

    QMenu* Aux = View->addMenu(QStringLiteral("辅助信息"));
    // Flips between the default set and all off. Because "All" sets bAuxInfoDefaultShown to true,
    // the next F9 after it turns everything off rather than back to the defaults.
    AddAction(Aux, "mnuToggleAuxInfoVisible", QStringLiteral("切换缺省/全无"),
              QKeySequence(Qt::Key_F9), [this] {
                  bAuxInfoDefaultShown = !bAuxInfoDefaultShown;
                  if (bAuxInfoDefaultShown)
                      Nuo4AuxInfoSettings().SetToDefault();
                  else
                      Nuo4AuxInfoSettings().SetAllOff();
                  UpdateAuxInfoChecks();
                  Redraw(false);
              });
    AddAction(Aux, "mnuShowAuxInfoAll", QStringLiteral("全部"), QKeySequence(), [this] {
        Nuo4AuxInfoSettings().SetAllOn();
        bAuxInfoDefaultShown = true;
        UpdateAuxInfoChecks();
        Redraw(false);
    });
    Aux->addSeparator();
    // Each row pairs an item with a pointer to a bool member of TrecNuo4AuxInfoSettings, so one
    // lambda shape toggles any of the switches.
    struct {
        const char* Name;
        const char* Caption;
        bool TrecNuo4AuxInfoSettings::*Flag;
    } const AuxItems[] = {
        {"mnuShowAuxInfoGrid", "网格", &TrecNuo4AuxInfoSettings::bShowGrid},
        {"mnuShowAuxInfoBarNumber", "小节序号", &TrecNuo4AuxInfoSettings::bShowBarNumber},
        {"mnuShowAuxInfoLineNumber", "行号", &TrecNuo4AuxInfoSettings::bShowLineNumber},
        {"mnuShowAuxInfoPageNumber", "页号", &TrecNuo4AuxInfoSettings::bShowPageNumber},
        {"mnuShowAuxInfoReturn", "段落标记", &TrecNuo4AuxInfoSettings::bShowReturnSymbol},
        {"mnuShowAuxInfoAttachmentsBk", "特殊附属符号底色",
         &TrecNuo4AuxInfoSettings::bShowAttachmentsBk},
        {"mnuShowAuxInfoPageSymbolBk", "页面符号底色", &TrecNuo4AuxInfoSettings::bShowPageSymbolBk},
        {"mnuShowAuxInfoLyricVerseStart", "段首歌词",
         &TrecNuo4AuxInfoSettings::bShowLyricVerseStart},
        {"mnuShowAuxInfoAWCoefLocked", "前进宽度锁定标记",
         &TrecNuo4AuxInfoSettings::bShowAWCoefLockedMarker},
        {"mnuShowAuxInfoAttachIndicator", "附属符号关联指示线",
         &TrecNuo4AuxInfoSettings::bShowAttachIndicator},
        {"mnuShowAuxInfoMarginMarker", "排版边界指示线",
         &TrecNuo4AuxInfoSettings::bShowMarginMarker},
        {"mnuShowAuxInfoRulesCheck", "规则检查错误标记",
         &TrecNuo4AuxInfoSettings::bShowRulesCheckMark},
        {"mnuShowAuxInfoHidedSymbol", "隐藏符号", &TrecNuo4AuxInfoSettings::bShowHidedSymbol},
    };
    for (const auto& It : AuxItems) {
        bool TrecNuo4AuxInfoSettings::*Flag = It.Flag;
        QAction* A =
            AddAction(Aux, It.Name, QString::fromUtf8(It.Caption), QKeySequence(), [this, Flag] {
                // Toggles the flag in the shared settings object and then redraws without
                // scrolling; the check marks are refreshed from the flags, not from the action's
                // own toggle.
                Nuo4AuxInfoSettings().*Flag = !(Nuo4AuxInfoSettings().*Flag);
                UpdateAuxInfoChecks();
                Redraw(false);
            });
        A->setCheckable(true);
        // Stores the flag's address as an integer. UpdateAuxInfoChecks casts it back to bool*,
        // which relies on Nuo4AuxInfoSettings() handing back the same object on every call.
        A->setData(QVariant::fromValue(reinterpret_cast<quintptr>(&(Nuo4AuxInfoSettings().*Flag))));
    }

    CreatePlayMenu(Bar);
    QMenu* Tools = Bar->addMenu(QStringLiteral("工具"));
    Tools->setToolTipsVisible(true);
    // F12 shows or hides the floating tool window; its position is left as it was.
    AddAction(Tools, "mnuShowFloatToolWindow", QStringLiteral("浮动工具窗口"),
              QKeySequence(Qt::Key_F12),
              [this] { FFloatToolWindow->setVisible(!FFloatToolWindow->isVisible()); });
    AddAction(Tools, "mnuApplicationOptions", QStringLiteral("选项…"), QKeySequence(),
              [this] { RunApplicationOptionsDialog(); });
    QAction* Top =
        AddAction(Tools, "mnuAlwaysTop", QStringLiteral("窗口总在最前"), QKeySequence(), [this] {
            // By the time triggered fires, the checkable action has already toggled, so isChecked
            // gives the new state.
            const bool bOn = Action("mnuAlwaysTop")->isChecked();
            setWindowFlag(Qt::WindowStaysOnTopHint, bOn);
            // Qt hides a visible window when its flags change, so it has to be shown again.
            show();
        });
    Top->setCheckable(true);
    AddAction(Tools, "mnuSetFileAssociate", QStringLiteral("设定文件关联"), QKeySequence(),
              [this] { SetFileAssociate(); });
    AddAction(Tools, "mnuTranspose", QStringLiteral("移调…"), QKeySequence(),
              [this] { RunTransposeDialog(); });
    AddAction(Tools, "mnuCalcKeyAndTempo", QStringLiteral("测调测速…"),
              QKeySequence(Qt::CTRL | Qt::Key_F12), [this] { RunKeyTempoWindow(); });
    AddAction(Tools, "mnuSpeedEntry", QStringLiteral("SpeedEntry(演奏出谱)"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), [this] { RunSpeedEntryWindow(); });
    AddAction(Tools, "mnuRedraw", QStringLiteral("Redraw"), QKeySequence(),
              [this] { Redraw(false); });

    QMenu* Help = Bar->addMenu(QStringLiteral("帮助"));
    Help->setToolTipsVisible(true);
    AddAction(Help, "mnuShowQuickStartWindow", QStringLiteral("快速入门"), QKeySequence(),
              [this] { ShowHelpWindow(hwQuickStart); });
    AddAction(Help, "mnuShowBasicIntroduceWindow", QStringLiteral("基础操作"), QKeySequence(),
              [this] { ShowHelpWindow(hwBasicIntroduce); });
    Help->addSeparator();
    // Each tutorial item opens "<name>.pdf" through OpenHelpFile, which reports a missing file or
    // a viewer that refuses.
    for (const char* T : {"图文教程-基础篇", "图文教程-提高篇", "图文教程-高级篇",
                          "图文教程-怎样打合唱谱", "使用说明"}) {
        const QString Name = QString::fromUtf8(T);
        AddAction(Help, "mnuTutorial_" + Name, Name, QKeySequence(),
                  [this, Name] { OpenHelpFile(Name + QStringLiteral(".pdf")); });
    }
    QMenu* Demo = Help->addMenu(QStringLiteral("演示乐谱"));
    // Only *.nuoabc files, sorted by name; a missing or empty demo folder leaves the submenu
    // empty.
    const QFileInfoList Demos =
        QDir(Nuo4DemoFolder()).entryInfoList({QStringLiteral("*.nuoabc")}, QDir::Files, QDir::Name);
    for (const QFileInfo& F : Demos) {
        const QString Path = F.absoluteFilePath();
        // Listed by the song's title, not by its file name.
        AddAction(Demo, "mnuDemo_" + F.completeBaseName(), Nuo4ScoreTitleOfFile(Path),
                  QKeySequence(), [this, Path] { OpenDemo(Path); });
    }
    AddAction(Help, "mnuWhatsNew", QStringLiteral("新版变化"), QKeySequence(),
              [this] { OpenHelpFile(QStringLiteral("What's New.txt")); });

    // The pop-up menus of the modes; the text tab has its own.
    for (int M = 0; M < Nuo4EditModeCount; ++M) {
        // Each mode's menu holds the very same QAction objects as the main menus, so enabled and
        // checked states show in both. The edit-mode submenu is the View menu's own QMenu object,
        // added to every pop-up.
        QMenu* P = new QMenu(this);
        P->addAction(Action("mnuUndo"));
        P->addAction(Action("mnuRedo"));
        P->addSeparator();
        P->addAction(Action("mnuCopy"));
        P->addAction(Action("mnuCut"));
        P->addAction(Action("mnuPaste"));
        P->addSeparator();
        P->addMenu(Mode);
        FPopupMenus[M] = P;
    }
    ScorePanel->PaintBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    // FEditMode indexes FPopupMenus, so every edit mode value must be below Nuo4EditModeCount.
    connect(ScorePanel->PaintBox(), &QWidget::customContextMenuRequested, this, [this](QPoint P) {
        FPopupMenus[FEditMode]->popup(ScorePanel->PaintBox()->mapToGlobal(P));
    });

    // The text tab: F1 toggles highlighting; only the text control owns that key.
    QAction* Syn = new QAction(QStringLiteral("语法高亮"), ABCSynRichEdit);
    // Parented to the editor and given WidgetShortcut, so F1 toggles highlighting only while the
    // text editor has focus. It bypasses AddAction, so it is put into FActions by hand.
    Syn->setObjectName("mnuSyntaxHighlight");
    Syn->setShortcut(QKeySequence(Qt::Key_F1));
    Syn->setShortcutContext(Qt::WidgetShortcut);
    Syn->setCheckable(true);
    // Pending text-tab edits are recorded first so they are not lost. DoRedraw(!GetCompiled())
    // then flips between highlighted and plain text.
    connect(Syn, &QAction::triggered, this, [this] {
        RecordTextTabEdits();
        DoRedraw(!GetCompiled(), false);
    });
    ABCSynRichEdit->addAction(Syn);
    FActions["mnuSyntaxHighlight"] = Syn;
    // Has no object name and no FActions entry; it is reachable only from the text tab's context
    // menu.
    QAction* ToScore = new QAction(QStringLiteral("查看乐谱"), this);
    connect(ToScore, &QAction::triggered, this, [this] { ShowScoreTab(); });
    QAction* Format = new QAction(QStringLiteral("格式化代码"), this);
    Format->setObjectName("mnuFormatABCText");
    connect(Format, &QAction::triggered, this, [this] { Nuo4RunTidyCommand(*this); });
    FActions["mnuFormatABCText"] = Format;
    QAction* Blank = new QAction(QStringLiteral("删除多余空行"), this);
    Blank->setObjectName("mnuRemoveBlankLines");
    FActions["mnuRemoveBlankLines"] = Blank;
    connect(Blank, &QAction::triggered, this, [this] {
        const TNuo4ABCTextReplaceItems Items =
            Nuo4RemoveContinueBlankLines(ABCSynRichEdit->GetABCText());
        // When there are no runs of blank lines, only a status message is shown and the text is
        // not touched.
        if (Items.empty()) return ShowStatusMessage(QStringLiteral("没有多余的空行"));
        // Highlighted, the text is read-only to the user: the removal is an edit of the score.
        if (GetCompiled())
            Nuo4ApplyEdit(*this, Items, nullptr, nullptr, false);
        else
            ABCSynRichEdit->RemoveContinueBlankLines();
    });
    ABCSynRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack and exec blocks until it closes. The four actions it shows are
    // owned by the window or the editor, so they survive the menu.
    connect(ABCSynRichEdit, &QWidget::customContextMenuRequested, this, [=, this](QPoint P) {
        QMenu M(this);
        M.setToolTipsVisible(true);
        M.addAction(Syn);
        M.addAction(ToScore);
        M.addAction(Format);
        M.addAction(Blank);
        M.exec(ABCSynRichEdit->mapToGlobal(P));
    });
}

// ---- Tool bars, floating tool window, status bar -------------------------------------------

void TFormNuo4Main::CreateToolBars() {
    // Reuses the four mode actions from CreateMenus. The tips number them Ctrl+F1 to Ctrl+F4 in
    // list order, but this code sets only the tip text, not the keys.
    QToolBar* Modes = addToolBar(QStringLiteral("编辑模式"));
    Modes->setObjectName("tbModes");
    int ModeKey = 1;
    for (const char* N :
         {"mnuEditMode_Standard", "mnuEditMode_Extend", "mnuEditMode_Page", "mnuEditMode_Layout"}) {
        QAction* A = Action(N);
        A->setToolTip(QStringLiteral("%1模式。快捷键 Ctrl+F%2").arg(A->text()).arg(ModeKey++));
        Modes->addAction(A);
    }
    // Names and captions are parallel arrays. FToolBars indexes 0 to 5 follow this order: standard
    // symbols, standard buttons, extend symbols, extend buttons, page and layout.
    const char* Names[] = {
        "tbStandardSymbols", "tbStandardButtons", "tbExtendSymbols", "tbExtendButtons", "tbPage",
        "tbLayout"};
    const char* Captions[] = {"标准符号", "标准按钮", "扩展符号", "扩展按钮", "页面", "排版"};
    for (int I = 0; I < 6; ++I) {
        FToolBars[I] = addToolBar(QString::fromUtf8(Captions[I]));
        FToolBars[I]->setObjectName(Names[I]);
    }
    FToolBarLayout2 = addToolBar(QStringLiteral("排版2"));
    FToolBarLayout2->setObjectName("tbLayout2");
    // Standard symbols: the note digits and the bar line, entered like their keys.
    for (int D = 0; D <= 7; ++D) {
        QAction* A = new QAction(QString::number(D), this);
        A->setObjectName(QStringLiteral("tbNote%1").arg(D));
        // The key beside the button: the digit, or the letter row of the middle octave.
        A->setToolTip(
            D == 0
                ? QStringLiteral("休止符。快捷键 0 或 K")
                : QStringLiteral("音符 %1。快捷键 %1 或 %2").arg(D).arg(QChar(u"ASDFGHJ"[D - 1])));
        // The button sends ecInsertNote with the digit as Param through the same path as a key. It
        // then hands focus back to the score panel so the next key goes to the score, not to the
        // tool bar.
        connect(A, &QAction::triggered, this, [this, D] {
            TrecNuo4KeyCommand C;
            C.Command = ecInsertNote;
            C.Param = D;
            Nuo4ExecuteCommand(*this, C);
            ScorePanel->MySetFocus();
        });
        FToolBars[0]->addAction(A);
    }
    // Sends ecInsertBarline with no Param. The repeated-press cycling mentioned in the tip belongs
    // to the command, not to this button.
    QAction* Bar = new QAction(QStringLiteral("|"), this);
    Bar->setToolTip(QStringLiteral("小节线。快捷键 ; (再按一次切换为反复记号、终止线等)"));
    connect(Bar, &QAction::triggered, this, [this] {
        TrecNuo4KeyCommand C;
        C.Command = ecInsertBarline;
        Nuo4ExecuteCommand(*this, C);
        ScorePanel->MySetFocus();
    });
    FToolBars[0]->addAction(Bar);
    // The tips belong to the shared actions, so they also show in the Edit menu, where tool tips
    // are turned on.
    Action("mnuUndo")->setToolTip(QStringLiteral("撤消。快捷键 Ctrl+Z"));
    Action("mnuRedo")->setToolTip(QStringLiteral("恢复。快捷键 Ctrl+Shift+Z"));
    // The standard and extend button bars both carry the same undo and redo actions.
    for (QToolBar* T : {FToolBars[1], FToolBars[3]}) {
        T->addAction(Action("mnuUndo"));
        T->addAction(Action("mnuRedo"));
    }
    // The extend and page tool bars run the commands of their keys.
    auto Command = [this](QToolBar* T, const QString& ACaption, const QString& ATip,
                          TNuo4EditorCommand ACommand) {
        QAction* A = T->addAction(ACaption);
        A->setToolTip(ATip);
        connect(A, &QAction::triggered, this, [this, ACommand] {
            TrecNuo4KeyCommand C;
            C.Command = ACommand;
            Nuo4ExecuteCommand(*this, C);
            ScorePanel->MySetFocus();
        });
    };
    Command(FToolBars[2], QStringLiteral("歌词"),
            QStringLiteral("从选中的音符开始添加一段歌词 (F8)"), ecLyricVerse);
    Command(FToolBars[2], QStringLiteral("附属符号"),
            QStringLiteral("给选中的音符添加特殊文字 (F5)"), ecSpecialText);
    Command(FToolBars[2], QStringLiteral("弧线"), QStringLiteral("从选中的音符开始添加弧线 (F4)"),
            ecHighlightArc);
    Command(FToolBars[2], QStringLiteral("扩展符号"),
            QStringLiteral("给选中的符号添加扩展符号 (F7)"), ecExtendSymbol);
    Command(FToolBars[4], QStringLiteral("文本框"), QStringLiteral("在当前页添加文本框 (F5)"),
            ecAddMemo);
    Command(FToolBars[4], QStringLiteral("标题块"), QStringLiteral("在当前页添加标题块 (F6)"),
            ecAddPageTitleBlock);
    CreateLayoutToolBars();
}

// Builds one page per edit mode, so a page's index in FFloatPages equals its mode's value.
void TFormNuo4Main::CreateFloatToolWindow() {
    FFloatToolWindow = new QDockWidget(QStringLiteral("浮动工具窗口"), this);
    FFloatToolWindow->setObjectName("FloatToolWindow");
    FFloatPages = new QStackedWidget(FFloatToolWindow);
    for (int M = 0; M < Nuo4EditModeCount; ++M) {
        QWidget* Page = new QWidget(FFloatPages);
        QGridLayout* G = new QGridLayout(Page);
        // Undo on every page; a click with Shift held down is a redo.
        QPushButton* UndoBtn = new QPushButton(QStringLiteral("撤消"), Page);
        // The Shift state is read at click time, so a Shift-click redoes.
        connect(UndoBtn, &QPushButton::clicked, this, [this] {
            if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
                Redo();
            else
                Undo();
        });
        G->addWidget(UndoBtn, 0, 0);
        // Only the standard-mode page gets digit buttons. They sit in rows 1 and 2 at column D%4;
        // for example, D=5 lands at row 2, column 1. Unlike the tool-bar buttons, these do not
        // move focus back to the score.
        if (M == emStandard)
            for (int D = 0; D <= 7; ++D) {
                QPushButton* B = new QPushButton(QString::number(D), Page);
                connect(B, &QPushButton::clicked, this, [this, D] {
                    TrecNuo4KeyCommand C;
                    C.Command = ecInsertNote;
                    C.Param = D;
                    Nuo4ExecuteCommand(*this, C);
                });
                G->addWidget(B, 1 + D / 4, D % 4);
            }
        FFloatPages->addWidget(Page);
    }
    FFloatToolWindow->setWidget(FFloatPages);
    // Docked once so the main window owns it, then made floating and hidden until the constructor
    // or F12 shows it.
    addDockWidget(Qt::RightDockWidgetArea, FFloatToolWindow);
    FFloatToolWindow->setFloating(true);
    FFloatToolWindow->hide();
}

void TFormNuo4Main::CreateStatusBar() {
    // Nuo4StatusPanelCount must not exceed the eight slots of FStatusPanels.
    for (int I = 0; I < Nuo4StatusPanelCount; ++I) {
        FStatusPanels[I] = new TNuo4ElidedLabel(this);
        // The widths are shares of the bar: on a narrow window the panels shrink and cut
        // their texts with "…", the whole text in the tool tip.
        FStatusPanels[I]->setMinimumWidth(std::min(Nuo4StatusPanelWidths[I], 40));
        FStatusPanels[I]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        statusBar()->addWidget(FStatusPanels[I], Nuo4StatusPanelWidths[I]);
    }
}

// APanel is not range-checked, unlike StatusText below; callers must pass a panel below
// Nuo4StatusPanelCount.
void TFormNuo4Main::SetStatus(int APanel, const QString& AText) {
    FStatusPanels[APanel]->setText(AText);
}

QString TFormNuo4Main::StatusText(int APanel) const {
    // An index out of range gives an empty string rather than touching the array.
    return APanel >= 0 && APanel < Nuo4StatusPanelCount ? FStatusPanels[APanel]->text() : QString();
}

void TFormNuo4Main::UpdateAuxInfoChecks() {
    // Picks only checkable actions whose names start with "mnuShowAuxInfo". This skips
    // mnuShowAuxInfoAll, which has no flag address in its data.
    for (auto& [Name, A] : FActions)
        if (Name.startsWith("mnuShowAuxInfo") && A->isCheckable())
            A->setChecked(*reinterpret_cast<bool*>(A->data().value<quintptr>()));
    const TrecNuo4AuxInfoSettings& S = Nuo4AuxInfoSettings();
    ScorePanel->SetShowGrid(S.bShowGrid);
    // The margin marker is drawn at the document's paper margins, so a change of paper options
    // needs this call again for the marker to follow.
    const TrecNuo4DocOptionsParam_Paper& P = Nuo4DocOptions().Param_Paper;
    ScorePanel->SetShowMarginMarker(
        S.bShowMarginMarker, QMarginsF(P.MarginLeft, P.MarginTop, P.MarginRight, P.MarginBottom));
}

void TFormNuo4Main::ApplyOptionsToView() {
    // The page and symbol colours are copied into the shared aux settings as well, because the
    // drawing reads its paper and ink colours from there.
    ScorePanel->SetPaperColor(QColor::fromRgba(FOptions.PageBkColor));
    Nuo4AuxInfoSettings().PaperColor = FOptions.PageBkColor;
    Nuo4AuxInfoSettings().InkColor = FOptions.SymbolColor;
    ScorePanel->SetFixedColumnCount(FViewOptions.FixedPageColumnCount);
    ScorePanel->Geometry().Params.GapHorz = FViewOptions.PageGapHorz;
    ScorePanel->Geometry().Params.GapVert = FViewOptions.PageGapVert;
    // Last, so the check marks and the panel's grid and margin marker reflect the colours and
    // settings just applied.
    UpdateAuxInfoChecks();
}
}  // namespace nuo4
