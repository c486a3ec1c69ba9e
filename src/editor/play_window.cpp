/*
 * Builds the play window panel: its buttons and combo boxes either call the play controller
 * directly or pass a request to the owner through the On callbacks. A 200 ms timer runs
 * UpdateLabels, which fills the three live labels from the player. UpdateControls sets which
 * buttons are enabled and fills the six score labels from the controller's MIDI buffer; the timer
 * does not run it, so those only change when it is called. Instrument choices are written into the
 * controller's PlayInfo().InitStatus.Voices, with each part mapped to its MIDI channel.
 */
#include "editor/play_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "playback/gm_programs.h"
#include "playback/metronome.h"

namespace nuo4 {

namespace {

// What playback does, as the help button tells it.
const char* const PlayHelpText =
    "空格键或者回车键切换开始/停止.\r\nPageUp/PageDown调整降低播放速率.\r\n\r\n"
    "这里的速度指的是每分钟多少个4分音符.\r\n\r\n"
    "目前的播放功能支持倚音、和弦、锣鼓经、技法符号(顿音、波音)、同音连线、反复、换拍、"
    "变调、乐谱当中的速度标记以及多声部.\r\n不支持临时声部.\r\n\r\n"
    "播放时的初始速度、初始调号、初始拍号受乐谱标题当中的相关内容控制.\r\n\r\n"
    "反复与跳转：\r\n"
    "(1) "
    "反复记号(有无房子均可)、\":|:\"、嵌套反复；房子的序号(如\"1.2.\"、\"1-3.\")决定在第几遍演奏."
    "\r\n"
    "(2) D.C.、D.S.、Segno、Coda、To Coda、Fine，写成扩展记号或文字均可"
    "(如\"D.C.\"、\"Fine\"、\"𝄋\"、\"到𝄌\"、从头反复、从𝄋反复、结束)；"
    "跳转之后不再反复，除非写明\"con rep.\".\r\n"
    "(3) 多声部的行同样反复，各声部同时演奏.\r\n"
    "(4) 特殊房子(扩展记号里的房子)同样决定在第几遍演奏.";

// Lays out the metronome beats over the whole length and counts the measures as the last beat's
// measure index plus one; for example, a last beat in measure 7 means 8 measures. An empty buffer
// or one with no beats counts 0.
int32_t MeasureCount(const TMidiBuffer& B) {
    if (B.FullEmpty()) return 0;
    const std::vector<TrecNuo4MetronomeBeat> Beats = Metronome_Beats(B, B.TotalTime_4th());
    return Beats.empty() ? 0 : Beats.back().Measure + 1;
}

}  // namespace

QString Nuo4KeyNameOfTranspose(int32_t ATranspose) {
    static const char* const Names[12] = {"C",  "bD", "D",  "bE", "E",  "F",
                                          "#F", "G",  "bA", "A",  "bB", "B"};
    // The double modulo maps any transpose to 0..11, negative ones included: -1 gives 11, "1=B";
    // 14 gives 2, "1=D".
    return QStringLiteral("1=") + QString::fromLatin1(Names[((ATranspose % 12) + 12) % 12]);
}

TNuo4PlayWindow::TNuo4PlayWindow(TNuo4PlayController& AController, QWidget* AParent)
    : QWidget(AParent), C(AController) {
    setObjectName(QStringLiteral("PlayWindow"));
    setWindowTitle(QStringLiteral("播放"));
    auto* Main = new QVBoxLayout(this);

    auto* Buttons = new QHBoxLayout;
    FPlay = new QPushButton(QStringLiteral("Play"), this);
    FPause = new QPushButton(QStringLiteral("暂停"), this);
    FStop = new QPushButton(QStringLiteral("Stop"), this);
    for (QPushButton* B : {FPlay, FPause, FStop}) {
        // No control takes keyboard focus, so keys go to the window itself, which asks for
        // StrongFocus, and keyPressEvent sees Space, Enter and the page keys.
        B->setFocusPolicy(Qt::NoFocus);
        Buttons->addWidget(B);
    }
    Main->addLayout(Buttons);

    auto* RangeBox = new QHBoxLayout;
    RangeBox->addWidget(new QLabel(QStringLiteral("播放范围"), this));
    FRange = new QButtonGroup(this);
    const std::pair<const char*, TNuo4MelodyPlayRange> Ranges[] = {
        {"全部", mprWhole}, {"光标", mprFromCaret}, {"选区", mprSelection}};
    for (const auto& [Caption, R] : Ranges) {
        auto* Radio = new QRadioButton(QString::fromUtf8(Caption), this);
        Radio->setFocusPolicy(Qt::NoFocus);
        // Each button's id is the range enum value, so PlayRange can cast checkedId straight back.
        FRange->addButton(Radio, int(R));
        RangeBox->addWidget(Radio);
    }
    FRange->button(int(mprWhole))->setChecked(true);
    Main->addLayout(RangeBox);

    FSpeed = new QSlider(Qt::Horizontal, this);
    // The slider position runs from 0 to 200 and starts at 100; Nuo4SpeedRatioFromTrackBar turns
    // it into the speed ratio, and the page step of 5 is what PageUp and PageDown move.
    FSpeed->setRange(0, 200);
    FSpeed->setPageStep(5);
    FSpeed->setValue(100);
    FSpeed->setFocusPolicy(Qt::NoFocus);
    FSpeedLabel = new QLabel(this);
    Main->addWidget(FSpeedLabel);
    Main->addWidget(FSpeed);

    auto* MetronomeRow = new QHBoxLayout;
    FMetronome = new QCheckBox(QStringLiteral("节拍器"), this);
    FMetronome->setFocusPolicy(Qt::NoFocus);
    MetronomeRow->addWidget(FMetronome);
    FBeatLabel = new QLabel(this);
    MetronomeRow->addWidget(FBeatLabel, 1);
    Main->addLayout(MetronomeRow);

    FDevice = new QComboBox(this);
    FDevice->setFocusPolicy(Qt::NoFocus);
    Main->addWidget(FDevice);
    // The instrument of every part: the General MIDI programs of the voice groups.
    FVoices = new QComboBox(this);
    FVoices->setFocusPolicy(Qt::NoFocus);
    // The row index is passed to SetToVoiceGroup as the voice group number.
    for (const char* V : {"钢琴", "小提琴", "弦乐", "小号", "双簧管"})
        FVoices->addItem(QString::fromUtf8(V));
    Main->addWidget(FVoices);
    // Or one General MIDI program for each part.
    auto* PartRow = new QHBoxLayout;
    FParts = new QComboBox(this);
    FParts->setObjectName(QStringLiteral("PlayParts"));
    FParts->setFocusPolicy(Qt::NoFocus);
    for (int32_t P = 0; P < Nuo4PlayablePartCount; ++P)
        FParts->addItem(QString::asprintf("第%d声部", P + 1));
    FPrograms = new QComboBox(this);
    FPrograms->setObjectName(QStringLiteral("PlayPrograms"));
    FPrograms->setFocusPolicy(Qt::NoFocus);
    // Item index equals the 0-based program number; the caption shows it 1-based.
    for (int32_t G = 0; G < Nuo4GmProgramCount; ++G)
        FPrograms->addItem(QString::asprintf("%d %s", G + 1, Nuo4GmProgramName(G)));
    PartRow->addWidget(FParts);
    PartRow->addWidget(FPrograms, 1);
    Main->addLayout(PartRow);

    auto* Grid = new QGridLayout;
    // Labels 0 to 2 are the live ones filled by UpdateLabels, and 3 to 8 the score facts filled by
    // UpdateControls.
    for (int I = 0; I < 9; ++I) {
        auto* L = new QLabel(this);
        FLabels.push_back(L);
        Grid->addWidget(L, I, 0);
    }
    Main->addLayout(Grid);
    FHelp = new QPushButton(QStringLiteral("帮助"), this);
    FHelp->setFocusPolicy(Qt::NoFocus);
    Main->addWidget(FHelp);
    Main->addStretch(1);

    connect(FPlay, &QPushButton::clicked, this, [this] {
        if (OnPlay) OnPlay(PlayRange());
    });
    connect(FPause, &QPushButton::clicked, this, [this] { C.TogglePause(); });
    connect(FStop, &QPushButton::clicked, this, [this] { C.Stop(); });
    connect(FSpeed, &QSlider::valueChanged, this, [this] { SpeedChanged(); });
    // The click sound is always switched; the lone metronome is started or stopped only when no
    // score is playing, so during playback the box only mutes or unmutes the clicks.
    connect(FMetronome, &QCheckBox::toggled, this, [this](bool bOn) {
        C.SetMetronomeSound(bOn);
        // Without the score playing, the switch runs the metronome alone.
        if (C.State() == psStopped || C.IsMetronomeAlone())
            if (OnMetronomeAlone) OnMetronomeAlone(bOn);
    });
    // activated fires only on a choice made by the user, so setCurrentIndex in FillDevices and
    // ShowPartProgram neither reports a device nor rewrites a program.
    connect(FDevice, &QComboBox::activated, this, [this](int I) {
        if (OnDeviceChosen) OnDeviceChosen(FDevice->itemText(I));
    });
    connect(FVoices, &QComboBox::activated, this, [this](int I) {
        // Sets every channel from the group, then shows the chosen part's new program.
        C.PlayInfo().InitStatus.SetToVoiceGroup(I);
        ShowPartProgram();
        if (OnProgramsChanged) OnProgramsChanged();
    });
    connect(FParts, &QComboBox::activated, this, [this](int) { ShowPartProgram(); });
    connect(FPrograms, &QComboBox::activated, this, [this](int AProgram) {
        SetPartProgram(FParts->currentIndex(), AProgram);
        if (OnProgramsChanged) OnProgramsChanged();
    });
    connect(FHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    FTimer = new QTimer(this);
    FTimer->setInterval(200);
    connect(FTimer, &QTimer::timeout, this, [this] { UpdateLabels(); });
    FTimer->start();
    setFocusPolicy(Qt::StrongFocus);
    // Fills the list, the speed label and the shown program first, then lets UpdateControls set
    // enabled states and labels from the controller.
    FillDevices();
    SpeedChanged();
    ShowPartProgram();
    UpdateControls();
}

void TNuo4PlayWindow::SetPartProgram(int32_t APart, int32_t AProgram) {
    const int32_t Ch = TNuo4Melody::GetMidiChannelFromPartIndex(APart);
    // A part with no MIDI channel or a program out of range changes nothing.
    if (Ch < 0 || AProgram < 0 || AProgram >= Nuo4GmProgramCount) return;
    C.PlayInfo().InitStatus.Voices[size_t(Ch)] = uint8_t(AProgram);
}

void TNuo4PlayWindow::ShowPartProgram() {
    const int32_t Ch = TNuo4Melody::GetMidiChannelFromPartIndex(FParts->currentIndex());
    // The mask keeps the index within 0..127.
    if (Ch >= 0) FPrograms->setCurrentIndex(C.PlayInfo().InitStatus.Voices[size_t(Ch)] & 0x7F);
}

TNuo4MelodyPlayRange TNuo4PlayWindow::PlayRange() const {
    const int Id = FRange->checkedId();
    // With no button checked, the whole score is played.
    return Id >= 0 ? TNuo4MelodyPlayRange(Id) : mprWhole;
}

void TNuo4PlayWindow::SetPlayRange(TNuo4MelodyPlayRange ARange) {
    if (QAbstractButton* B = FRange->button(int(ARange))) B->setChecked(true);
}

int TNuo4PlayWindow::SpeedPosition() const {
    return FSpeed->value();
}

void TNuo4PlayWindow::SetSpeedPosition(int APosition) {
    FSpeed->setValue(APosition);
}

bool TNuo4PlayWindow::MetronomeChecked() const {
    return FMetronome->isChecked();
}

void TNuo4PlayWindow::SetMetronomeChecked(bool bOn) {
    FMetronome->setChecked(bOn);
}

void TNuo4PlayWindow::SpeedChanged() {
    const double Ratio = Nuo4SpeedRatioFromTrackBar(FSpeed->value());
    C.SetSpeedRatio(Ratio);
    const TMidiBuffer& B = C.Melody().MidiBuffer();
    // The rate label shows the ratio and that ratio times the initial tempo, with 120 standing in
    // for an empty buffer; ratio 0.5 at tempo 120 reads "(60拍/分)".
    const double Tempo = B.FullEmpty() ? 120.0 : B.InitStatus().Tempo;
    FSpeedLabel->setText(QString::asprintf("播放速率 = %.2f (%.0f拍/分)", Ratio, Ratio * Tempo));
}

void TNuo4PlayWindow::FillDevices() {
    FDevice->clear();
    for (const TrecNuo4MidiDevice& D : C.Devices())
        FDevice->addItem(QString::fromStdString(D.Name));
    FDevice->setCurrentIndex(C.DeviceIndex());
}

void TNuo4PlayWindow::UpdateControls() {
    const TNuo4PlayState S = C.State();
    // True while the score itself is playing or paused; during the lone metronome, Play stays
    // enabled so the score can start.
    const bool bScore = S != psStopped && !C.IsMetronomeAlone();
    FPlay->setEnabled(!bScore);
    FStop->setEnabled(S != psStopped);
    FPause->setEnabled(S != psStopped);
    FPause->setText(S == psPaused ? QStringLiteral("继续") : QStringLiteral("暂停"));
    FDevice->setEnabled(S == psStopped);
    if (S == psStopped) FBeatLabel->clear();
    {
        // The metronome switch follows the sound of the clicks without running it again.
        const QSignalBlocker Block(FMetronome);
        // The blocker keeps this from firing toggled, which would start or stop the lone metronome
        // again.
        FMetronome->setChecked(C.IsMetronomeAlone() || C.MetronomeSound());
    }
    SpeedChanged();
    const TMidiBuffer& B = C.Melody().MidiBuffer();
    const TMidiBufferInitStatus& I = B.InitStatus();
    int Parts = 0;
    // Counts the channels with notes, leaving out 9, the drum channel; drums alone count as one
    // part. Notes on channels 0, 1 and 9 give 2.
    for (int32_t Ch = 0; Ch < 16; ++Ch)
        if (Ch != 9 && B.ChannelHasNotes(Ch)) ++Parts;
    if (Parts == 0 && B.ChannelHasNotes(9)) Parts = 1;
    FLabels[3]->setText(QString::asprintf("总时间 = %.1f秒", B.TotalTime() / 1000.0));
    FLabels[4]->setText(QString::asprintf("声部数量 = %d", Parts));
    FLabels[5]->setText(QString::asprintf("小节数量 = %d", MeasureCount(B)));
    FLabels[6]->setText(QString::asprintf("初始调号= %s (%d)",
                                          Nuo4KeyNameOfTranspose(I.Transpose).toUtf8().constData(),
                                          I.Transpose));
    FLabels[7]->setText(QString::asprintf("初始拍号 = %d/%d", I.Tact.FenZi, I.Tact.FenMu));
    FLabels[8]->setText(QString::asprintf("初始速度 = %.0f拍/分", I.Tempo));
    UpdateLabels();
}

void TNuo4PlayWindow::UpdateLabels() {
    const TNuo4Player& P = C.Player();
    TTact T = C.Melody().MidiBuffer().InitStatus().Tact;
    // GetMeasureEscaped also puts the current meter into T; when stopped, the position is 0 and
    // the meter is the initial one.
    const double Measure = P.State() == psStopped ? 0 : P.GetMeasureEscaped(&T);
    FLabels[0]->setText(QString::asprintf("播放时间 = %.1f秒", P.GetTimeEscaped() / 1000.0));
    FLabels[1]->setText(QString::asprintf("播放位置 = %.1f小节", Measure));
    FLabels[2]->setText(QString::asprintf("实时拍号 = %d/%d", T.FenZi, T.FenMu));
}

void TNuo4PlayWindow::ShowBeat(int32_t AMeasure, int32_t ABeat) {
    // The first beat of a measure stands out.
    FBeatLabel->setText(
        QString::asprintf(ABeat == 0 ? "<b>%d : %d</b>" : "%d : %d", AMeasure + 1, ABeat + 1));
}

QString TNuo4PlayWindow::LabelText(int AIndex) const {
    if (AIndex == -1) return FSpeedLabel->text();
    if (AIndex == -2) return FBeatLabel->text();
    // Indices outside -2, -1 and the label list give an empty string.
    return AIndex >= 0 && AIndex < int(FLabels.size()) ? FLabels[size_t(AIndex)]->text()
                                                       : QString();
}

void TNuo4PlayWindow::keyPressEvent(QKeyEvent* E) {
    switch (E->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Starts playback when Play is enabled and otherwise stops, so the same key toggles
            // between start and stop.
            if (FPlay->isEnabled())
                FPlay->click();
            else if (FStop->isEnabled())
                FStop->click();
            break;
        case Qt::Key_Escape:
            // Hides the parent widget, not this one.
            if (parentWidget()) parentWidget()->hide();
            break;
        case Qt::Key_PageUp:
            // PageUp lowers the slider by one page step and PageDown raises it; QSlider keeps the
            // value within 0..200.
            FSpeed->setValue(FSpeed->value() - FSpeed->pageStep());
            break;
        case Qt::Key_PageDown:
            FSpeed->setValue(FSpeed->value() + FSpeed->pageStep());
            break;
        default:
            // Other keys go to QWidget and return early, so this handler does not accept them.
            QWidget::keyPressEvent(E);
            return;
    }
    E->accept();
}

void TNuo4PlayWindow::ShowHelp() {
    QMessageBox::information(this, QStringLiteral("帮助"), QString::fromUtf8(PlayHelpText));
}

}  // namespace nuo4
