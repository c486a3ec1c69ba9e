/*
 * Records playing on the computer keyboard, treated as a piano, and turns it into ABC notes. While
 * the dialog is shown, an application-wide event filter takes every key. Each press or release is
 * mapped to a physical key code and given a time. It is then either a command (start or stop, tap,
 * voice, octave, meter choice) or goes to FPiano, whose note callbacks sound the note and, while
 * recording, add it to FRecorder. Stopping adds an end event, silences the sound and runs
 * Transcribe, which fills FResult and the text box from FRecorder.Process. Recorded times count
 * from FStart_ms for manual taps, or from FZero_ms (the end of the count-in) with the metronome.
 */
#include "editor/speed_entry_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <chrono>
#include <cstdint>

#include "editor/chinese_messages.h"

namespace nuo4 {

namespace {

// Keys of a US layout by Qt key, for platforms without Linux scan codes.
uint16_t KeyOfQtKey(int AKey, bool bKeypad) {
    // A keypad key maps to one keypad code whether Qt reports its digit or its navigation meaning,
    // so the result does not depend on NumLock. For example, Key_7 and Key_Home both give pkKp7.
    if (bKeypad) {
        switch (AKey) {
            case Qt::Key_0:
            case Qt::Key_Insert:
                return pkKp0;
            case Qt::Key_1:
            case Qt::Key_End:
                return pkKp1;
            case Qt::Key_2:
            case Qt::Key_Down:
                return pkKp2;
            case Qt::Key_3:
            case Qt::Key_PageDown:
                return pkKp3;
            case Qt::Key_4:
            case Qt::Key_Left:
                return pkKp4;
            case Qt::Key_5:
            case Qt::Key_Clear:
                return pkKp5;
            case Qt::Key_6:
            case Qt::Key_Right:
                return pkKp6;
            case Qt::Key_7:
            case Qt::Key_Home:
                return pkKp7;
            case Qt::Key_8:
            case Qt::Key_Up:
                return pkKp8;
            case Qt::Key_9:
            case Qt::Key_PageUp:
                return pkKp9;
            case Qt::Key_Period:
            case Qt::Key_Comma:
            case Qt::Key_Delete:
                return pkKpDot;
            case Qt::Key_Enter:
                return pkKpEnter;
            case Qt::Key_Plus:
                return pkKpPlus;
            case Qt::Key_Minus:
                return pkKpMinus;
            case Qt::Key_Asterisk:
                return pkKpAsterisk;
            case Qt::Key_Slash:
                return pkKpSlash;
            // A keypad key with no case here falls through to the main-keyboard mapping below.
            default:
                break;
        }
    }
    // Qt letter keys equal their upper-case ASCII codes, so each one is compared with the row
    // characters directly. The code relies on each row's codes being consecutive from RowStart:
    // 'E' is index 2 of row 0, so it gives pkQ + 2.
    static const char Rows[3][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const uint16_t RowStart[3] = {pkQ, pkA, pkZ};
    for (int R = 0; R < 3; ++R)
        for (int I = 0; Rows[R][I]; ++I)
            if (AKey == Rows[R][I]) return uint16_t(RowStart[R] + I);
    // Digits 1 to 9 are consecutive from pk1, so Key_5 gives pk1 + 4.
    if (AKey >= Qt::Key_1 && AKey <= Qt::Key_9) return uint16_t(pk1 + (AKey - Qt::Key_1));
    switch (AKey) {
        case Qt::Key_0:
            // 0 sits after 9 on the number row, so it takes the tenth code, pk1 + 9.
            return uint16_t(pk1 + 9);
        case Qt::Key_Minus:
            return pkMinus;
        case Qt::Key_Equal:
            return pkEqual;
        case Qt::Key_BracketLeft:
            return pkLeftBrace;
        case Qt::Key_BracketRight:
            return pkRightBrace;
        case Qt::Key_Semicolon:
            return pkSemicolon;
        case Qt::Key_Apostrophe:
            return pkApostrophe;
        case Qt::Key_Comma:
            return pkComma;
        case Qt::Key_Period:
            return pkDot;
        case Qt::Key_Slash:
            return pkSlash;
        case Qt::Key_Space:
            return pkSpace;
        case Qt::Key_Tab:
            return pkTab;
        case Qt::Key_Return:
            return pkEnter;
        case Qt::Key_Enter:
            return pkKpEnter;
        case Qt::Key_Escape:
            return pkEscape;
        case Qt::Key_F12:
            return pkF12;
        case Qt::Key_NumLock:
            return pkNumLock;
        case Qt::Key_Left:
            return pkLeft;
        case Qt::Key_Right:
            return pkRight;
        case Qt::Key_Up:
            return pkUp;
        case Qt::Key_Down:
            return pkDown;
        case Qt::Key_PageUp:
            return pkPageUp;
        case Qt::Key_PageDown:
            return pkPageDown;
        // Any other key gives 0.
        default:
            return 0;
    }
}

}  // namespace

// On Linux, a native scan code from 9 to 263 gives input code 1 to 255 and is used as is. This
// keeps letters and digits physical, whatever the layout.
uint16_t Nuo4PhysicalKeyOf(const QKeyEvent& AEvent) {
#ifdef Q_OS_LINUX
    // X11 and Wayland key codes are the input codes plus 8.
    if (AEvent.nativeScanCode() > 8 && AEvent.nativeScanCode() < 256 + 8)
        return uint16_t(AEvent.nativeScanCode() - 8);
#endif
    // Used off Linux, or when the scan code is out of that range.
    return KeyOfQtKey(AEvent.key(), AEvent.modifiers().testFlag(Qt::KeypadModifier));
}

// The steady clock in milliseconds, cut to 32 bits so that it wraps like key event timestamps
// (every 2^32 ms, about 49.7 days). Nuo4KeyEventTime_ms relies on this when it subtracts the two.
double Nuo4MonotonicNow_ms() {
    const auto T = std::chrono::steady_clock::now().time_since_epoch();
    const uint64_t Ms = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(T).count());
    return double(uint32_t(Ms));
}

// Returns the key event's time on the FNow clock, so that notes keep their real spacing even when
// events are handled late.
double Nuo4KeyEventTime_ms(const QKeyEvent& AEvent, double ANow_ms) {
    const quint64 Ts = AEvent.timestamp();
    if (Ts == 0) return ANow_ms;
    // Both wrap at 32 bits; the difference tells whether the stamp is of this clock.
    const int32_t D = int32_t(uint32_t(Ts) - uint32_t(int64_t(ANow_ms)));
    // The stamp is accepted only if it is at most 10 s old and at most 50 ms ahead; otherwise it
    // is taken to be on another clock and the current time is used. Example: now 1000000 and stamp
    // 999980 give D = -20 and a time of 999980.
    if (D > 50 || D < -10000) return ANow_ms;
    return ANow_ms + D;
}

TNuo4SpeedEntryWindow::TNuo4SpeedEntryWindow(const TrecNuo4Meter& ACaretMeter, QWidget* AParent,
                                             bool bOpenSound)
    : QDialog(AParent), FCaretMeter(ACaretMeter) {
    setWindowTitle(QStringLiteral("SpeedEntry(演奏出谱)"));
    setObjectName(QStringLiteral("frmSpeedEntryByPlay"));
    FMeter = new QComboBox(this);
    for (const TrecNuo4Meter& M : SpeedEntry_Meters())
        FMeter->addItem(QString::fromStdU16String(M.ToABCString(false)));
    FTaps = new QComboBox(this);
    FTaps->addItems({QStringLiteral("每拍敲一下"), QStringLiteral("每半拍敲一下")});
    FResolution = new QComboBox(this);
    FResolution->addItems({QStringLiteral("自动"), QStringLiteral("8分音符"),
                           QStringLiteral("16分音符"), QStringLiteral("32分音符")});
    FMode = new QComboBox(this);
    FMode->addItems({QStringLiteral("空格键打拍子"), QStringLiteral("节拍器")});
    FTempo = new QSpinBox(this);
    FTempo->setRange(30, 240);
    FTempo->setValue(90);
    FTempo->setSuffix(QStringLiteral(" 拍/分"));
    FStartStop = new QPushButton(this);
    FWriteLeft = new QPushButton(QStringLiteral("写出左键盘(字母键)的音符"), this);
    FExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    FStatus = new QLabel(this);
    FStatus->setWordWrap(true);
    FSoundInfo = new QLabel(this);
    FSoundInfo->setWordWrap(true);
    FOctave = new QLabel(this);
    FText = new QPlainTextEdit(this);
    FText->setReadOnly(true);
    FText->setObjectName(QStringLiteral("SpeedEntryText"));
    for (QWidget* W : std::initializer_list<QWidget*>{FMeter, FTaps, FResolution, FMode, FTempo,
                                                      FStartStop, FWriteLeft, FExit, FText})
        W->setFocusPolicy(Qt::NoFocus);  // every key is the piano's

    auto* Form = new QFormLayout;
    Form->addRow(QStringLiteral("拍号"), FMeter);
    Form->addRow(QStringLiteral("节拍"), FMode);
    Form->addRow(QStringLiteral("速度(节拍器)"), FTempo);
    Form->addRow(QStringLiteral("打拍子"), FTaps);
    Form->addRow(QStringLiteral("精度"), FResolution);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(FStartStop);
    Buttons->addWidget(FWriteLeft);
    Buttons->addStretch();
    Buttons->addWidget(FExit);
    auto* Help =
        new QLabel(QStringLiteral("小键盘和方向键是右键盘(写出乐谱)，字母和数字键是左键盘(只发声)；"
                                  "←键是休止符。回车键或F12开始/停止，空格键打拍子，Tab键切换音色，"
                                  "PageUp/PageDown升降八度；开始前按2、3、4、6、9选择拍号。"
                                  "节拍器模式先响一小节预备拍。"),
                   this);
    Help->setWordWrap(true);
    auto* V = new QVBoxLayout(this);
    V->addWidget(Help);
    V->addLayout(Form);
    V->addLayout(Buttons);
    V->addWidget(FOctave);
    V->addWidget(FStatus);
    V->addWidget(FText, 1);
    V->addWidget(FSoundInfo);

    // Preselects the caret's meter, mapped to one in the list. If none matches, the combo keeps
    // its first item.
    SetChosenMeter(SpeedEntry_MapMeter(ACaretMeter));
    connect(FStartStop, &QPushButton::clicked, this, [this] {
        if (bRecording)
            StopRecording();
        else
            StartRecording();
    });
    connect(FWriteLeft, &QPushButton::clicked, this, [this] { WriteLetterKeyboard(); });
    connect(FExit, &QPushButton::clicked, this, [this] { FinishAndClose(); });

    // Channel 1 is the left (letter) keyboard and channel 0 the right. A note that is not positive
    // is recorded but not sounded. The time is FKeyTime_ms, which KeyPress and KeyRelease set
    // before calling FPiano, so that order must be kept.
    FPiano.FOnSoundKeyDown = [this](int32_t ANote, uint16_t, bool bLeft) {
        const int Ch = bLeft ? 1 : 0;
        if (ANote > 0) FSound.NoteOn(Ch, ANote, 100);
        if (bRecording) FRecorder.AddEvent_NoteOn(RecordTime(FKeyTime_ms), Ch, ANote, 100);
    };
    FPiano.FOnSoundKeyUp = [this](int32_t ANote, uint16_t, bool bLeft) {
        const int Ch = bLeft ? 1 : 0;
        if (ANote > 0) FSound.NoteOff(Ch, ANote);
        if (bRecording) FRecorder.AddEvent_NoteOff(RecordTime(FKeyTime_ms), Ch, ANote);
    };

    QString SoundText;
    if (bOpenSound) {
        std::string Error;
        // 64 frames in 2 periods: under 3 ms of buffer at 44.1 kHz.
        if (FSound.Open(std::string(), Error, 64, 2)) {
            // Both channels start on program 0. Tab later switches channel 0 between programs 0
            // and 68.
            FSound.ProgramChange(0, 0);
            FSound.ProgramChange(1, 0);
            SoundText =
                QStringLiteral("音频缓冲 %1 毫秒").arg(FSound.BufferLatency_ms(), 0, 'f', 1);
        } else {
            SoundText = QStringLiteral("无声：") + Nuo4ChineseReason(Error);
        }
    } else {
        SoundText = QStringLiteral("无声");
    }
    FSoundInfo->setText(SoundText);
    UpdateControls();
    resize(560, 480);
}

TNuo4SpeedEntryWindow::~TNuo4SpeedEntryWindow() {
    if (bFilterInstalled) qApp->removeEventFilter(this);
}

// An index out of range, such as -1 on an empty combo, falls back to 4/4.
TrecNuo4Meter TNuo4SpeedEntryWindow::ChosenMeter() const {
    const int I = FMeter->currentIndex();
    return I >= 0 && I < int(SpeedEntry_Meters().size()) ? SpeedEntry_Meters()[size_t(I)]
                                                         : TrecNuo4Meter::Create(4, 4);
}

// A meter with no equal entry after mapping leaves the selection unchanged.
void TNuo4SpeedEntryWindow::SetChosenMeter(const TrecNuo4Meter& AMeter) {
    const TrecNuo4Meter M = SpeedEntry_MapMeter(AMeter);
    for (size_t I = 0; I < SpeedEntry_Meters().size(); ++I)
        if (SpeedEntry_Meters()[I] == M) FMeter->setCurrentIndex(int(I));
}

void TNuo4SpeedEntryWindow::SetMetronomeMode(bool bOn, double ATempo) {
    FMode->setCurrentIndex(bOn ? 1 : 0);
    // Rounds to the nearest integer; the spin box clamps it to 30..240.
    FTempo->setValue(int(ATempo + 0.5));
}

QString TNuo4SpeedEntryWindow::SoundText() const {
    return FSoundInfo->text();
}

QString TNuo4SpeedEntryWindow::StatusText() const {
    return FStatus->text();
}

QString TNuo4SpeedEntryWindow::ResultText() const {
    return FText->toPlainText();
}

// With the metronome, times count from the end of the count-in, so notes played during the
// count-in get negative times.
double TNuo4SpeedEntryWindow::RecordTime(double ATime_ms) const {
    return ATime_ms - (FRecorder.RecordMode == rmMetronome ? FZero_ms : FStart_ms);
}

// Takes meter, tempo, mode, taps and resolution from the controls at this moment; UpdateControls
// then disables those controls until recording stops.
void TNuo4SpeedEntryWindow::StartRecording() {
    if (bRecording) return;
    FRecorder.SetToDefault();
    const TrecNuo4Meter M = ChosenMeter();
    FRecorder.InitMeter_FenZi = M.FenZi;
    FRecorder.InitMeter_FenMu = M.FenMu;
    FRecorder.InitTempo = FTempo->value();
    FRecorder.RecordMode = FMode->currentIndex() == 1 ? rmMetronome : rmManualTap;
    FRecorder.bHalfBeatPerTap = FTaps->currentIndex() == 1;
    FRecorder.ResolutionMode = TResolutionMode(FResolution->currentIndex());
    FResult = TrecNuo4Info_SpeedEntryByPlay();
    FText->clear();
    FStart_ms = FNow();
    FZero_ms = FStart_ms;
    if (FRecorder.RecordMode == rmMetronome) {
        // One measure of count-in, then the clicks go on; the first click a little ahead so
        // that it is not late.
        const double Beat_ms = 60000.0 / FRecorder.InitTempo * 4 / M.FenMu;
        const double First = FStart_ms + 50;
        // Recording time zero is the first beat after one full measure. In the 6/8 example it is
        // start + 50 + 6*333.3 = start + 2050 ms.
        FZero_ms = First + Beat_ms * M.FenZi;
        // Enough clicks for 30 minutes, capped at 10000. In the 6/8 example this gives 5400
        // clicks.
        const int Count = int(std::min(10000.0, 30 * 60000.0 / Beat_ms));
        FSound.ScheduleClicks(FStart_ms, First, Beat_ms, M.FenZi, Count);
    }
    bRecording = true;
    FStatus->setText(FRecorder.RecordMode == rmMetronome
                         ? QStringLiteral("正在录音：一小节预备拍之后开始演奏…")
                         : QStringLiteral("正在录音：用空格键打拍子，第一下是第一小节的第一拍…"));
    UpdateControls();
}

void TNuo4SpeedEntryWindow::StopRecording() {
    // The early return lets FinishAndClose, hideEvent and changeEvent all call this without ending
    // a recording twice.
    if (!bRecording) return;
    // The end event is stamped with the current time, not with a key time.
    FRecorder.AddEvent_End(RecordTime(FNow()));
    FSound.CancelClicks();
    FSound.AllNotesOff();
    // Held keys are cleared along with the sound, so no note is left on.
    FPiano.KeyStatus_Clear_All();
    bRecording = false;
    // Runs after bRecording is false, so UpdateControls shows the finished state with the new
    // Fault.
    Transcribe();
    UpdateControls();
}

// Transcribes the same recorded events again, now from channel 1. It is ignored while recording or
// when nothing was recorded.
void TNuo4SpeedEntryWindow::WriteLetterKeyboard() {
    if (bRecording || FRecorder.IsEmpty()) return;
    FRecorder.WriteChannel = 1;
    Transcribe();
    UpdateControls();
}

void TNuo4SpeedEntryWindow::Transcribe() {
    const std::string Text = FRecorder.Process();
    FResult.Meter = FRecorder.Meter();
    FResult.bHalfBeatPerTap = FRecorder.bHalfBeatPerTap;
    FResult.Resoluation = FRecorder.ResolutionMode;
    FResult.ABCText = QString::fromStdString(Text).toStdU16String();
    QString Shown = QString::fromStdString(Text);
    // When the meter differs from the caret's, it is prefixed to the shown text only.
    // FResult.ABCText keeps the bare notes.
    if (!Text.empty() && !(FResult.Meter == FCaretMeter))
        Shown = QStringLiteral(" ") + QString::fromStdU16String(FResult.Meter.ToABCString(false)) +
                QStringLiteral(" ") + Shown;
    FText->setPlainText(Shown);
    switch (FRecorder.Fault) {
        case sefNone:
            FStatus->setText(QStringLiteral("已写出%1的音符，退出时插入到光标处。")
                                 .arg(FRecorder.WriteChannel == 1 ? QStringLiteral("左键盘")
                                                                  : QStringLiteral("右键盘")));
            break;
        case sefTooFewTaps:
            FStatus->setText(QStringLiteral("没有写出乐谱：空格键打拍子少于3下。"));
            break;
        case sefTooFewNotes:
            FStatus->setText(QStringLiteral("没有写出乐谱：音符少于3个。"));
            break;
        case sefOnlyOtherKeyboard:
            FStatus->setText(FRecorder.WriteChannel == 0
                                 ? QStringLiteral("没有写出乐谱：右键盘(小键盘)的音符少于3个。"
                                                  "左键盘(字母键)的音符可以写出：请按下面的按钮。")
                                 : QStringLiteral("没有写出乐谱：左键盘的音符少于3个。"));
            break;
    }
}

// Called after every change of recording state, octave or voice, so the labels and enabled states
// follow them.
void TNuo4SpeedEntryWindow::UpdateControls() {
    FStartStop->setText(bRecording ? QStringLiteral("停止(Enter)") : QStringLiteral("开始(Enter)"));
    for (QWidget* W : std::initializer_list<QWidget*>{FMeter, FTaps, FResolution, FMode, FTempo})
        W->setEnabled(!bRecording);
    // The button appears only after the right keyboard failed with sefOnlyOtherKeyboard and the
    // left one has not yet been written.
    FWriteLeft->setVisible(!bRecording && FRecorder.Fault == sefOnlyOtherKeyboard &&
                           FRecorder.WriteChannel == 0);
    FOctave->setText(QStringLiteral("八度：%1%2  音色：%3")
                         .arg(FPiano.GetOctaveShift() > 0 ? "+" : "")
                         .arg(FPiano.GetOctaveShift())
                         .arg(bPianoVoice ? QStringLiteral("钢琴") : QStringLiteral("双簧管")));
}

void TNuo4SpeedEntryWindow::FinishAndClose() {
    // Stopping first makes the last recording transcribed before the dialog is accepted.
    StopRecording();
    accept();
}

void TNuo4SpeedEntryWindow::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // The flag keeps a second show from installing the filter twice, and tells hideEvent and the
    // destructor whether to remove it.
    if (!bFilterInstalled) {
        qApp->installEventFilter(this);
        bFilterInstalled = true;
    }
    FPiano.SetEnabled(true);
}

void TNuo4SpeedEntryWindow::hideEvent(QHideEvent* AEvent) {
    // Stops before the filter goes away, since key-ups after that would never reach the piano.
    StopRecording();
    FPiano.SetEnabled(false);
    if (bFilterInstalled) {
        qApp->removeEventFilter(this);
        bFilterInstalled = false;
    }
    QDialog::hideEvent(AEvent);
}

void TNuo4SpeedEntryWindow::changeEvent(QEvent* AEvent) {
    // Another window taking the keys ends the recording: its key-ups would be lost.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && bRecording &&
        QApplication::activeWindow() != nullptr)
        StopRecording();
    QDialog::changeEvent(AEvent);
}

// Installed on qApp, so it sees events for every object. Returning true consumes every key press
// and release in the application, not only this dialog's.
bool TNuo4SpeedEntryWindow::eventFilter(QObject* AWatched, QEvent* AEvent) {
    switch (AEvent->type()) {
        case QEvent::ShortcutOverride:
            AEvent->accept();  // no shortcut of another window fires while the piano plays
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* K = static_cast<const QKeyEvent*>(AEvent);
            // Auto-repeat comes as press-and-release pairs on X11 and Wayland: both dropped.
            if (!K->isAutoRepeat()) {
                if (AEvent->type() == QEvent::KeyPress)
                    KeyPress(*K);
                else
                    KeyRelease(*K);
            }
            return true;
        }
        default:
            return QDialog::eventFilter(AWatched, AEvent);
    }
}

void TNuo4SpeedEntryWindow::KeyPress(const QKeyEvent& AEvent) {
    const uint16_t Key = Nuo4PhysicalKeyOf(AEvent);
    // The time is set before any handling, because the FPiano callbacks and the tap record read
    // FKeyTime_ms.
    FKeyTime_ms = Nuo4KeyEventTime_ms(AEvent, FNow());
    switch (Key) {
        case pkEscape:
            FinishAndClose();
            return;
        case pkEnter:
        case pkF12:
            if (bRecording)
                StopRecording();
            else
                StartRecording();
            return;
        case pkSpace:
            // A tap counts only in manual-tap mode while recording; otherwise Space does nothing.
            if (bRecording && FRecorder.RecordMode == rmManualTap)
                FRecorder.AddEvent_ManualTap(RecordTime(FKeyTime_ms));
            return;
        case pkTab:
            bPianoVoice = !bPianoVoice;
            FSound.ProgramChange(0, bPianoVoice ? 0 : 68);
            UpdateControls();
            return;
        case pkPageUp:
        case pkPageDown:
            FPiano.SetOctaveShift(FPiano.GetOctaveShift() + (Key == pkPageUp ? 1 : -1));
            UpdateControls();
            return;
        default:
            break;
    }
    // Digits 1 to 9 (pk1 to pk1+8) before recording. D = 2 picks ByDigit[0], 2/4. Digits 5, 7 and
    // 8 hit a {0,0} row, and digit 1 fails D >= 2, so all of those go on to the piano.
    if (!bRecording && Key >= pk1 && Key <= pk1 + 8) {
        // The digit keys 2, 3, 4, 6 and 9 choose the meter before recording.
        static const int32_t ByDigit[8][2] = {{2, 4}, {3, 4}, {4, 4}, {0, 0},
                                              {6, 8}, {0, 0}, {0, 0}, {9, 8}};
        const int D = Key - pk1 + 1;
        if (D >= 2 && ByDigit[D - 2][0] > 0) {
            SetChosenMeter(TrecNuo4Meter::Create(ByDigit[D - 2][0], ByDigit[D - 2][1]));
            return;
        }
    }
    // Command keys returned above; every other key, unmapped ones included, goes to the piano.
    FPiano.KeyDown(Key);
}

void TNuo4SpeedEntryWindow::KeyRelease(const QKeyEvent& AEvent) {
    // Releases skip the command checks, so even the releases of Enter, Space or Tab reach
    // FPiano.KeyUp.
    FKeyTime_ms = Nuo4KeyEventTime_ms(AEvent, FNow());
    FPiano.KeyUp(Nuo4PhysicalKeyOf(AEvent));
}

}  // namespace nuo4
