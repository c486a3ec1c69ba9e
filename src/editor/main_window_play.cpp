// The main window's playback: the play menu, the play window in its dock, the playing-note
// indicator over the score view, the audition of the note left of the caret and the "MIDI…"
// command.
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "editor/chinese_messages.h"
#include "editor/file_names.h"
#include "editor/main_window.h"
#include "editor/play_device_setting.h"
#ifdef NUO4_WITH_FLUIDSYNTH
#include "playback/fluid_output.h"
#endif
#include "playback/melody_build.h"
#include "playback/midi_write.h"
#include "playback/musicxml_write.h"

namespace nuo4 {

namespace {
// The audition lasts until the key or button is released; this only ends a note whose release
// never came (focus lost while the key was down).
constexpr int AuditionHold_ms = 4000;
constexpr int StatusMessage_ms = 8000;

// The page holding a basic symbol, -1 when none (pages follow one another in the buffer).
int32_t PageOfBasic(const TNuo4SimpleBuffer& B, int32_t AIndex) {
    if (!B.Basic_CheckIndex(AIndex)) return -1;
    const auto It = std::upper_bound(
        B.PageInfoArray.begin(), B.PageInfoArray.end(), AIndex,
        [](int32_t V, const TrecNuo4PageInfoItem& P) { return V < P.BasicIndexRange.StartIndex; });
    if (It == B.PageInfoArray.begin() || !std::prev(It)->BasicIndexRange.Contains(AIndex))
        return -1;
    return int32_t(std::prev(It) - B.PageInfoArray.begin());
}
}  // namespace

void TFormNuo4Main::CreatePlayMenu(QMenuBar* ABar) {
    FPlay = std::make_unique<TNuo4PlayController>();
    // The device of the last session, or the synthesiser while that one is gone.
    FPlay->SetDeviceByName(Nuo4LoadPlayDeviceName(Nuo4PlayDeviceFilePath(FOptionsPath)));
    FPlay->OnPlayingNote = [this](int32_t I) { OnPlayingNote(I); };
    FPlay->OnStateChanged = [this] { UpdatePlayUI(); };
    FPlay->OnNewBeat = [this](int32_t M, int32_t B) { FPlayWindow->ShowBeat(M, B); };
    FPlayIndicator = new TNuo4PlayingNoteIndicator(ScorePanel->PaintBox());
    // Each edit builds a new layout, after the change is applied; the marker moves to the note
    // there (or goes) once that is done, not with the next note.
    connect(ABCSynRichEdit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (FPlayedIndex >= 0)
            QTimer::singleShot(0, this, [this] { UpdatePlayingNoteIndicator(); });
    });
    FPlayWindow = new TNuo4PlayWindow(*FPlay);
    FPlayWindow->OnPlay = [this](TNuo4MelodyPlayRange R) { PlayScore(R); };
    FPlayWindow->OnMetronomeAlone = [this](bool bOn) {
        if (!bOn) {
            FPlay->Stop();
            return;
        }
        const TMidiBufferInitStatus& I = FPlay->Melody().MidiBuffer().InitStatus();
        double Tempo = 120;
        TTact Tact = I.Tact;
        if (TNuo4SimpleBuffer* B = GetSimpleBuffer()) {
            TrecNuo4Meter Meter;
            int32_t Key = 0;
            B->GetMelodyInfo_FromTitleBlock(Meter, Key, Tempo);
            Tact = Meter.ToTact();
        }
        QString Error;
        if (!FPlay->PlayMetronomeAlone(Tempo, Tact, Error))
            ShowPlayStatus(QStringLiteral("节拍器无法发声：") + Nuo4ChineseReason(Error));
        UpdatePlayUI();
    };
    // The instruments chosen are kept with the score they were chosen for.
    FPlayWindow->OnProgramsChanged = [this] {
        if (!FFileNameOpened.isEmpty() &&
            !Nuo4SavePlayVoices(Nuo4PlayVoicesFilePath(FOptionsPath), FFileNameOpened,
                                FPlay->PlayInfo().InitStatus.Voices))
            ShowPlayStatus(QStringLiteral("无法保存所选的乐器"));
    };
    FPlayWindow->OnDeviceChosen = [this](const QString& N) {
        FPlay->SetDeviceByName(N);
        if (!Nuo4SavePlayDeviceName(Nuo4PlayDeviceFilePath(FOptionsPath), N))
            ShowPlayStatus(QStringLiteral("无法保存所选的MIDI输出设备"));
    };
    FPlayDock = new QDockWidget(QStringLiteral("播放"), this);
    FPlayDock->setObjectName(QStringLiteral("PlayDock"));
    FPlayDock->setWidget(FPlayWindow);
    addDockWidget(Qt::RightDockWidgetArea, FPlayDock);
    FPlayDock->hide();

    QMenu* Play = ABar->addMenu(QStringLiteral("播放"));
    Play->setToolTipsVisible(true);
    AddAction(Play, "mnuPlayWindow", QStringLiteral("播放窗口…"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { ShowPlayWindow(); });
    Play->addSeparator();
    AddAction(Play, "mnuPlayWhole", QStringLiteral("播放全部"), QKeySequence(),
              [this] { PlayScore(mprWhole); });
    AddAction(Play, "mnuPlayFromCaret", QStringLiteral("从光标处播放"),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), [this] { PlayScore(mprFromCaret); });
    AddAction(Play, "mnuPlaySelection", QStringLiteral("播放选区"), QKeySequence(),
              [this] { PlayScore(mprSelection); });
    AddAction(Play, "mnuPlayPause", QStringLiteral("暂停/继续"), QKeySequence(),
              [this] { TogglePausePlay(); });
    AddAction(Play, "mnuPlayStop", QStringLiteral("停止"),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { StopPlay(); });
    Play->addSeparator();
    AddAction(Play, "mnuPlaySpeedUp", QStringLiteral("加快"), QKeySequence(),
              [this] { StepPlaySpeed(1); });
    AddAction(Play, "mnuPlaySpeedDown", QStringLiteral("减慢"), QKeySequence(),
              [this] { StepPlaySpeed(-1); });
    AddAction(Play, "mnuPlaySpeedNormal", QStringLiteral("原速"), QKeySequence(),
              [this] { FPlayWindow->SetSpeedPosition(100); });
    QAction* M = AddAction(Play, "mnuMetronome", QStringLiteral("节拍器"), QKeySequence(),
                           [this] { SetMetronomeSound(Action("mnuMetronome")->isChecked()); });
    M->setCheckable(true);
    UpdatePlayUI();
}

QWidget* TFormNuo4Main::PlayingNoteIndicator() const {
    return FPlayIndicator;
}

void TFormNuo4Main::ShowPlayStatus(const QString& AText) {
    statusBar()->showMessage(AText, StatusMessage_ms);
}

bool TFormNuo4Main::PlayScore(TNuo4MelodyPlayRange ARange) {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return false;
    FPlayWindow->SetPlayRange(ARange);
    FPlay->SetSpeedRatio(Nuo4SpeedRatioFromTrackBar(FPlayWindow->SpeedPosition()));
    QString Error;
    const bool bOk = FPlay->Play(*B, ARange, Error);
    if (bOk) FPlayedNotes.Start(*B);
    UpdatePlayUI();
    // Typing goes on in the score while it plays; a failed play is said in a box, so it
    // cannot pass for a silent one.
    GiveKeyboardToScore();
    if (!bOk)
        ShowMessage(QStringLiteral("无法播放：") +
                    (Error.isEmpty() ? QStringLiteral("系统错误") : Nuo4ChineseReason(Error)));
    return bOk;
}

void TFormNuo4Main::TogglePausePlay() {
    FPlay->TogglePause();
}

void TFormNuo4Main::StopPlay() {
    FPlay->Stop();
}

void TFormNuo4Main::StepPlaySpeed(int ASteps) {
    FPlayWindow->SetSpeedPosition(FPlayWindow->SpeedPosition() + 5 * ASteps);
}

void TFormNuo4Main::SetMetronomeSound(bool bOn) {
    // The play window's switch does the rest (the metronome alone when nothing plays).
    FPlayWindow->SetMetronomeChecked(bOn);
    FPlay->SetMetronomeSound(bOn);
    UpdatePlayUI();
}

void TFormNuo4Main::ShowPlayWindow() {
    // The figures of this score, not of the last one played.
    if (TNuo4SimpleBuffer* B = GetSimpleBuffer(); B && FPlay->PrepareMelody(*B, mprWhole))
        FPlayWindow->UpdateControls();
    FPlayDock->show();
    FPlayDock->raise();
    // The window is there to be seen; the keys keep entering notes.
    GiveKeyboardToScore();
}

void TFormNuo4Main::GiveKeyboardToScore() {
    if (ScoreTabShown())
        ScorePanel->MySetFocus();
    else
        ABCSynRichEdit->setFocus(Qt::OtherFocusReason);
}

void TFormNuo4Main::UpdatePlayUI() {
    const TNuo4PlayState S = FPlay->State();
    if (QAction* A = Action("mnuPlayPause")) A->setEnabled(S != psStopped);
    if (QAction* A = Action("mnuPlayStop")) A->setEnabled(S != psStopped);
    if (QAction* A = Action("mnuMetronome")) {
        const QSignalBlocker Block(A);
        A->setChecked(FPlay->MetronomeSound() || FPlay->IsMetronomeAlone());
    }
    FPlayWindow->UpdateControls();
    if (S == psStopped) OnPlayingNote(-1);
}

// ---- The playing note ------------------------------------------------------------------------

void TFormNuo4Main::ForgetPlayedScore() {
    FPlayedNotes.Clear();
    OnPlayingNote(-1);
}

void TFormNuo4Main::OnPlayingNote(int32_t ABasicIndex) {
    // ABasicIndex names a symbol of the layout the melody was built from; the score shown may
    // have been edited since.
    FPlayedIndex = ABasicIndex;
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return;
    B->BasicBufferIndexOfPlayingNote = FPlayedNotes.Map(ABasicIndex, *B);
    const int32_t I = B->BasicBufferIndexOfPlayingNote;
    const int32_t Page = PageOfBasic(*B, I);
    if (Page >= 0 && ScoreTabShown()) {
        // Keep the note in sight: only a note outside the view moves it (which draws the score
        // once); otherwise only the marker moves.
        const TNuo4ScoreViewGeometry& G = ScorePanel->Geometry();
        if (Page < int32_t(G.CalcInfo.PageRectArray.size())) {
            const QRectF View = B->Basic_GetSymbol(I)->BoundsWithPos().translated(
                G.CalcInfo.PageRectArray[size_t(Page)].topLeft());
            QPointF Loc;
            if (G.CalcLocationToShow(View, 20, Loc)) ScorePanel->SetViewLocation(Loc);
        }
    }
    UpdatePlayingNoteIndicator();
}

void TFormNuo4Main::UpdatePlayingNoteIndicator() {
    if (!FPlayIndicator) return;
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    // A buffer built after an edit starts without a playing note: it is found again here.
    if (B) B->BasicBufferIndexOfPlayingNote = FPlayedNotes.Map(FPlayedIndex, *B);
    const int32_t I = B ? B->BasicBufferIndexOfPlayingNote : -1;
    if (I < 0 || !B->Basic_CheckIndex(I)) return FPlayIndicator->SetNoteRect(QRect());
    const int32_t Page = PageOfBasic(*B, I);
    if (Page < 0) return FPlayIndicator->SetNoteRect(QRect());
    const QRectF R =
        ScorePanel->Geometry().PageRectToDeviceRect(Page, B->Basic_GetSymbol(I)->BoundsWithPos());
    FPlayIndicator->SetNoteRect(R.toAlignedRect());
}

// ---- Audition --------------------------------------------------------------------------------

void TFormNuo4Main::AuditionCaretNote() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || FEditMode != emStandard) return;
    AuditionBasicNote(B->InternalStatus.Selection.CaretPos_End.GetLeftPos());
}

void TFormNuo4Main::SilenceAudition() {
    if (FPlay) FPlay->AuditionOff();
}

void TFormNuo4Main::AuditionBasicNote(int32_t I) {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B || !FOptions.bSoundNote || !B->Basic_CheckIndex(I)) return;
    QString Error;
    // A missing output is told once; the editing goes on without sound.
    if (!FPlay->Audition(Nuo4AuditionNoteOf(*B, I), AuditionHold_ms, Error) &&
        !bAuditionFailureShown) {
        bAuditionFailureShown = true;
        ShowPlayStatus(QStringLiteral("无法试听音符：") + Nuo4ChineseReason(Error));
    }
}

void TFormNuo4Main::RestorePlayVoices(const QString& AFileName) {
    if (!FPlay) return;
    TNuo4PlayVoices& V = FPlay->PlayInfo().InitStatus.Voices;
    if (AFileName.isEmpty() ||
        !Nuo4LoadPlayVoices(Nuo4PlayVoicesFilePath(FOptionsPath), AFileName, V))
        V.fill(0);  // a score without a choice plays on the piano
    if (FPlayWindow) FPlayWindow->ShowPartProgram();
}

// ---- MIDI, WAV and MusicXML files ------------------------------------------------------------

// The three share one folder: they are the score's music, not its pages.
QString TFormNuo4Main::ChooseMusicFile(const QString& ACaption, const QString& ASuffix,
                                       const QString& AFilter) {
    const QString Name =
        (FFileNameOpened.isEmpty() ? QStringLiteral("新建文档")
                                   : QFileInfo(FFileNameOpened).completeBaseName()) +
        QStringLiteral(".") + ASuffix;
    const QString Proposed =
        QDir(Nuo4DialogFolder(FOptions.LastFolders[lfkMidi], FFileNameOpened)).filePath(Name);
    QString Chosen;
    if (ExportFileDialogSink) {
        Chosen = ExportFileDialogSink(Proposed);
    } else {
        QFileDialog D(this, ACaption, Proposed, AFilter);
        D.setAcceptMode(QFileDialog::AcceptSave);
        D.setDefaultSuffix(ASuffix);
        D.setFileMode(QFileDialog::AnyFile);
        if (D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty())
            Chosen = D.selectedFiles().first();
    }
    if (!Chosen.isEmpty()) SetLastFolder(lfkMidi, QFileInfo(Chosen).absolutePath());
    return Chosen;
}

// Written whole or not at all: a failed write keeps the file that was there.
bool TFormNuo4Main::WriteMusicFile(const QString& AFileName, const std::string& ABytes) {
    QSaveFile F(AFileName);
    if (!F.open(QIODevice::WriteOnly) ||
        F.write(ABytes.data(), qint64(ABytes.size())) != qint64(ABytes.size()) || !F.commit()) {
        ShowMessage(QStringLiteral("保存文件失败!\n") + AFileName + QStringLiteral("\n") +
                    Nuo4ChineseReason(F.errorString()));
        return false;
    }
    return true;
}

bool TFormNuo4Main::MakeWholeMelody(TNuo4Melody& AMelody) {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return false;
    TrecNuo4Melody_PlayInfo Info = FPlay->PlayInfo();
    Info.PlayRange = mprWhole;
    // A score without notes still gives a valid file: its conductor track alone.
    if (!Melody_MakeBuffer(*B, Info, AMelody)) AMelody.InitBuffer(Info.InitStatus);
    return true;
}

bool TFormNuo4Main::ExportMidiFile() {
    if (!GetSimpleBuffer()) return false;
    const QString Chosen = ChooseMusicFile(QStringLiteral("导出MIDI文件"), QStringLiteral("mid"),
                                           QStringLiteral("mid文件(*.mid)"));
    TNuo4Melody Melody;
    if (Chosen.isEmpty() || !MakeWholeMelody(Melody)) return false;
    if (!WriteMusicFile(Chosen, TMidiWrite(Melody.MidiBuffer()).ToBytes())) return false;
    if (Melody.MidiBuffer().Capped())
        ShowMessage(QString::asprintf("乐谱太长，MIDI文件只包括前%zu个事件。", Nuo4MidiEventCap));
    return true;
}

bool TFormNuo4Main::ExportWavFile() {
    if (!GetSimpleBuffer()) return false;
    const QString Chosen = ChooseMusicFile(QStringLiteral("导出WAV文件"), QStringLiteral("wav"),
                                           QStringLiteral("wav文件(*.wav)"));
    TNuo4Melody Melody;
    if (Chosen.isEmpty() || !MakeWholeMelody(Melody)) return false;
    std::string Wav, Error;
    bool bRendered = false;
    {
        // Rendering runs faster than the music but still takes seconds on a long score.
        QProgressDialog Busy(QStringLiteral("正在输出WAV文件…"), QString(), 0, 0, this);
        Busy.setWindowModality(Qt::WindowModal);
        Busy.setMinimumDuration(0);
        Busy.show();
        QCoreApplication::processEvents();
#ifdef NUO4_WITH_FLUIDSYNTH
        bRendered = RenderMelodyToWav(Melody.MidiBuffer(), Nuo4DefaultSoundFont(), Wav, Error);
#else
        Error = "this build has no software synthesiser";
#endif
    }
    if (!bRendered) {
        ShowMessage(QStringLiteral("输出WAV文件失败!\n") + Nuo4ChineseReason(Error));
        return false;
    }
    return WriteMusicFile(Chosen, Wav);
}

bool TFormNuo4Main::ExportMusicXmlFile() {
    TNuo4SimpleBuffer* B = GetSimpleBuffer();
    if (!B) return false;
    const QString Chosen =
        ChooseMusicFile(QStringLiteral("导出MusicXML文件"), QStringLiteral("musicxml"),
                        QStringLiteral("MusicXML文件(*.musicxml *.xml)"));
    if (Chosen.isEmpty()) return false;
    // The parts carry the instruments chosen in the play window, as the MIDI file does.
    return WriteMusicFile(Chosen, Nuo4MusicXml_Write(*B, nullptr, &FPlay->PlayInfo().InitStatus));
}

}  // namespace nuo4
