/*
 * Measures a tempo from space-bar taps and estimates a key from notes fed to a key finder, either
 * played on the keyboard piano or taken from the score's selection through a callback. While the
 * dialog is shown it filters every key event of the application: Space records a tap,
 * PageUp/PageDown shift the piano's octave, Escape closes, and other keys drive the piano. The
 * piano's callbacks sound each note and, on release, add it to the finder weighted by how long it
 * was held. Changes end in UpdateLabels, which refreshes both readouts and the buttons' enabled
 * state.
 */
#include "editor/key_tempo_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/speed_entry_window.h"
#include "layout/buffer_selection.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"

namespace nuo4 {

// Adds each pitch of every note in the selection's basic range that is neither a rest nor a drum,
// weighted by its DV value. A chord adds all its pitches but counts as one note. An empty
// selection returns 0 and leaves the finder untouched.
int32_t Nuo4AddSelectionToKeyFinder(const TNuo4SimpleBuffer& B, TNuo4KeyFinder& AFinder) {
    if (Selection_IsEmpty(B)) return 0;
    const TKoRange R = Selection_GetBasicRange(B);
    int32_t N = 0;
    for (int32_t I = R.StartIndex; I < R.StartIndex + R.Length; ++I) {
        const TNuo4SymbolNote* Note = B.Basic_GetSymbolNote(I);
        if (!Note || Note->IsRest() || Note->IsDrum()) continue;
        // The 0.125 floor keeps very short notes from adding almost no weight.
        const double D = std::max(0.125, double(Note->BasicInfo().DV.DV));
        for (uint8_t M : Note->BasicInfo().MidiNotes) AFinder.AddNote(M, D);
        ++N;
    }
    return N;
}

TNuo4KeyTempoWindow::TNuo4KeyTempoWindow(QWidget* AParent, bool bOpenSound)
    : QDialog(AParent), FNow(Nuo4MonotonicNow_ms) {
    setWindowTitle(QStringLiteral("测调测速"));
    setObjectName(QStringLiteral("frmCalcKeyAndTempo"));
    auto* Help = new QLabel(
        QStringLiteral("用空格键打拍子测速度(每下一个四分音符)；用键盘钢琴(字母键或小键盘)"
                       "弹奏旋律，或者取乐谱中选中的音符，测调号。"),
        this);
    Help->setWordWrap(true);
    FTempoLabel = new QLabel(this);
    FKeyLabel = new QLabel(this);
    QFont F = FKeyLabel->font();
    F.setPointSizeF(F.pointSizeF() * 1.5);
    FTempoLabel->setFont(F);
    FKeyLabel->setFont(F);
    FFromSelection = new QPushButton(QStringLiteral("取选区的音符"), this);
    FWrite = new QPushButton(QStringLiteral("写入调号"), this);
    FClear = new QPushButton(QStringLiteral("清除"), this);
    FClose = new QPushButton(QStringLiteral("关闭(Esc)"), this);
    // With no focus policy, clicking a button leaves keyboard focus where it was.
    for (QPushButton* P : {FFromSelection, FWrite, FClear, FClose}) P->setFocusPolicy(Qt::NoFocus);
    auto* Buttons = new QHBoxLayout;
    for (QPushButton* P : {FFromSelection, FWrite, FClear}) Buttons->addWidget(P);
    Buttons->addStretch();
    Buttons->addWidget(FClose);
    auto* V = new QVBoxLayout(this);
    V->addWidget(Help);
    V->addWidget(FTempoLabel);
    V->addWidget(FKeyLabel);
    V->addLayout(Buttons);
    connect(FFromSelection, &QPushButton::clicked, this, [this] { TakeSelection(); });
    connect(FWrite, &QPushButton::clicked, this, [this] { WriteKey(); });
    connect(FClear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(FClose, &QPushButton::clicked, this, [this] { accept(); });

    FPiano.FOnSoundKeyDown = [this](int32_t ANote, uint16_t, bool bLeft) {
        if (ANote <= 0) return;
        FSound.NoteOn(bLeft ? 1 : 0, ANote, 100);
        // The down time is kept per note, so the key-up callback can compute how long the note was
        // held.
        FDown[ANote] = FKeyTime_ms;
    };
    FPiano.FOnSoundKeyUp = [this](int32_t ANote, uint16_t, bool bLeft) {
        if (ANote <= 0) return;
        FSound.NoteOff(bLeft ? 1 : 0, ANote);
        const auto It = FDown.find(ANote);
        // A release with no recorded key-down, such as one for a key held across Clear, adds
        // nothing.
        if (It == FDown.end()) return;
        // At least a sixteenth at 120 a minute, so a quick touch still counts.
        FFinder.AddNote(ANote, std::max(125.0, FKeyTime_ms - It->second));
        FDown.erase(It);
        UpdateLabels();
    };
    if (bOpenSound) {
        std::string Error;
        FSound.Open(std::string(), Error, 64, 2);
    }
    UpdateLabels();
    resize(420, 220);
}

TNuo4KeyTempoWindow::~TNuo4KeyTempoWindow() {
    // The filter sits on qApp, which outlives the dialog, so it is removed here if the dialog is
    // destroyed while still shown.
    if (bFilterInstalled) qApp->removeEventFilter(this);
}

QString TNuo4KeyTempoWindow::TempoText() const {
    const double T = Tempo();
    return T > 0 ? QStringLiteral("速度 = %1拍/分").arg(T, 0, 'f', 0)
                 : QStringLiteral("速度 = ？(用空格键打拍子)");
}

QString TNuo4KeyTempoWindow::KeyText() const {
    const TrecNuo4KeyEstimate K = Key();
    return K.bValid ? QStringLiteral("调号 = ") + QString::fromStdString(K.Text())
                    : QStringLiteral("调号 = ？(弹奏旋律或取选区的音符)");
}

void TNuo4KeyTempoWindow::Clear() {
    FTaps.clear();
    FFinder.Clear();
    FDown.clear();
    UpdateLabels();
}

void TNuo4KeyTempoWindow::TakeSelection() {
    if (!OnTakeSelection) return;
    // Clearing first makes the estimate come from the selection alone, dropping any notes that
    // were played.
    FFinder.Clear();
    if (OnTakeSelection(FFinder) == 0)
        FKeyLabel->setText(QStringLiteral("选区中没有音符。"));
    else
        UpdateLabels();
}

bool TNuo4KeyTempoWindow::WriteKey() {
    const TrecNuo4KeyEstimate K = Key();
    // Writes only when the estimate is valid and a callback is set; the result is the callback's.
    return K.bValid && OnWriteKey && OnWriteKey(K.Key);
}

void TNuo4KeyTempoWindow::UpdateLabels() {
    FTempoLabel->setText(TempoText());
    FKeyLabel->setText(KeyText());
    FWrite->setEnabled(Key().bValid);
    FFromSelection->setEnabled(bool(OnTakeSelection));
}

void TNuo4KeyTempoWindow::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (!bFilterInstalled) qApp->installEventFilter(this);
    // The flag keeps install and removal paired across show, hide and destruction.
    bFilterInstalled = true;
    FPiano.SetEnabled(true);
    UpdateLabels();
}

void TNuo4KeyTempoWindow::hideEvent(QHideEvent* AEvent) {
    // Silences notes and disables the piano before the filter goes, so keys held at hiding leave
    // nothing ringing.
    FSound.AllNotesOff();
    FPiano.SetEnabled(false);
    if (bFilterInstalled) qApp->removeEventFilter(this);
    bFilterInstalled = false;
    QDialog::hideEvent(AEvent);
}

bool TNuo4KeyTempoWindow::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Accepting ShortcutOverride keeps application shortcuts from firing, so these keys arrive as
    // plain key presses.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        AEvent->accept();
        return true;
    }
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(AWatched, AEvent);
    const auto* K = static_cast<const QKeyEvent*>(AEvent);
    // A held key neither retriggers a note nor adds taps.
    if (K->isAutoRepeat()) return true;
    const uint16_t Key = Nuo4PhysicalKeyOf(*K);
    // The time is taken before branching, so key-down and key-up callbacks both see this event's
    // time.
    FKeyTime_ms = Nuo4KeyEventTime_ms(*K, FNow());
    if (AEvent->type() == QEvent::KeyRelease) {
        FPiano.KeyUp(Key);
        return true;
    }
    if (Key == pkEscape) {
        accept();
    } else if (Key == pkSpace) {
        // A pause of more than two seconds starts a new count.
        if (!FTaps.empty() && FKeyTime_ms - FTaps.back() > 2000) FTaps.clear();
        FTaps.push_back(FKeyTime_ms);
        UpdateLabels();
    } else if (Key == pkPageUp || Key == pkPageDown) {
        FPiano.SetOctaveShift(FPiano.GetOctaveShift() + (Key == pkPageUp ? 1 : -1));
    } else {
        FPiano.KeyDown(Key);
    }
    // Each key press and release is consumed, so none reaches another widget while the filter is
    // installed.
    return true;
}

}  // namespace nuo4
