#pragma once
// The speed-entry window: the computer keyboard played as a piano against a metronome (with
// one measure of count-in that is not written) or with the beat tapped on the space bar; when
// recording stops the notes are transcribed into voice text, which the main window inserts at
// the caret. While the window is open every key press and release of the application goes to
// it through an application-wide event filter; auto-repeated presses and releases are dropped.
// Key times are the key events' own timestamps (the monotonic clock the metronome's clicks are
// scheduled on).

#include <QDialog>
#include <functional>
#include <string>

#include "format/music_common.h"
#include "playback/speed_entry_keys.h"
#include "playback/speed_entry_record.h"
#include "playback/speed_entry_sound.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace nuo4 {

struct TrecNuo4Info_SpeedEntryByPlay {
    TrecNuo4Meter Meter;
    bool bHalfBeatPerTap = false;
    TResolutionMode Resoluation = rmAuto;
    std::u16string ABCText;  // empty when nothing was transcribed
};

// The physical key of a key event (see speed_entry_keys.h): the native scan code where the
// platform gives the Linux input code plus 8, otherwise the key of a US layout.
uint16_t Nuo4PhysicalKeyOf(const QKeyEvent& AEvent);
// Milliseconds of the monotonic clock, wrapped like the key events' 32-bit timestamps.
double Nuo4MonotonicNow_ms();
// The time of a key event on the clock ANow_ms reads: its timestamp when it is one of that
// clock (within 10 s before now), otherwise now.
double Nuo4KeyEventTime_ms(const QKeyEvent& AEvent, double ANow_ms);

class TNuo4SpeedEntryWindow : public QDialog {
  public:
    // ACaretMeter: the meter in force at the caret (mapped to the choices for the start).
    explicit TNuo4SpeedEntryWindow(const TrecNuo4Meter& ACaretMeter, QWidget* AParent = nullptr,
                                   bool bOpenSound = true);
    ~TNuo4SpeedEntryWindow() override;

    // The clock of the key events (tests give their own).
    std::function<double()> FNow = Nuo4MonotonicNow_ms;

    bool IsRecording() const { return bRecording; }
    void StartRecording();
    void StopRecording();
    TrecNuo4Info_SpeedEntryByPlay Result() const { return FResult; }
    TrecMidiRecordEventBuffer& Recorder() { return FRecorder; }
    TrecNuo4Meter ChosenMeter() const;
    void SetChosenMeter(const TrecNuo4Meter& AMeter);
    void SetMetronomeMode(bool bOn, double ATempo);
    QString StatusText() const;
    QString ResultText() const;
    // The line that says whether the keys sound, and why not.
    QString SoundText() const;
    // Writes the letter keyboard's notes instead (offered when only they were played).
    void WriteLetterKeyboard();

  protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

  private:
    void KeyPress(const QKeyEvent& AEvent);
    void KeyRelease(const QKeyEvent& AEvent);
    double RecordTime(double ATime_ms) const;
    void Transcribe();
    void UpdateControls();
    void FinishAndClose();

    TrecNuo4Meter FCaretMeter;
    TMerrowKey FPiano;
    TrecMidiRecordEventBuffer FRecorder;
    TNuo4SpeedEntrySound FSound;
    TrecNuo4Info_SpeedEntryByPlay FResult;
    bool bRecording = false;
    bool bFilterInstalled = false;
    bool bPianoVoice = true;
    double FStart_ms = 0;    // the start, on the key clock
    double FZero_ms = 0;     // the first written beat (after the count-in) in metronome mode
    double FKeyTime_ms = 0;  // the time of the key being handled
    QComboBox *FMeter, *FTaps, *FResolution, *FMode;
    QSpinBox* FTempo;
    QPushButton *FStartStop, *FWriteLeft, *FExit;
    QLabel *FStatus, *FSoundInfo, *FOctave;
    QPlainTextEdit* FText;
};

}  // namespace nuo4
