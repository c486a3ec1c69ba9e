#pragma once
// The key-and-tempo window: the tempo from taps on the space bar (the median interval, in
// quarter notes per minute) and the key of the notes played on the keyboard piano, or of the
// notes of the score's selection, by the Krumhansl-Schmuckler key finder; the key is shown as
// "1=..." and can be written as a key change at the caret. Keys reach it through an
// application-wide event filter while it is open.

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "playback/speed_entry_analysis.h"
#include "playback/speed_entry_keys.h"
#include "playback/speed_entry_sound.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace nuo4 {

class TNuo4SimpleBuffer;

// The notes of the selection (their time in beats per pitch class) into a key finder; the
// number of notes added.
int32_t Nuo4AddSelectionToKeyFinder(const TNuo4SimpleBuffer& B, TNuo4KeyFinder& AFinder);

class TNuo4KeyTempoWindow : public QDialog {
  public:
    explicit TNuo4KeyTempoWindow(QWidget* AParent = nullptr, bool bOpenSound = true);
    ~TNuo4KeyTempoWindow() override;

    std::function<double()> FNow;
    // Asked of the main window: add the selection's notes (the count), write a key change.
    std::function<int32_t(TNuo4KeyFinder& AFinder)> OnTakeSelection;
    std::function<bool(const TrecNuo4KeySignature& AKey)> OnWriteKey;

    double Tempo() const { return SpeedEntry_TempoFromTaps(FTaps); }
    TrecNuo4KeyEstimate Key() const { return FFinder.Estimate(); }
    QString TempoText() const;
    QString KeyText() const;
    void Clear();
    void TakeSelection();
    bool WriteKey();

  protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

  private:
    void UpdateLabels();

    TMerrowKey FPiano;
    TNuo4SpeedEntrySound FSound;
    TNuo4KeyFinder FFinder;
    std::vector<double> FTaps;
    std::map<int32_t, double> FDown;  // note -> key-down time
    double FKeyTime_ms = 0;
    bool bFilterInstalled = false;
    QLabel *FTempoLabel, *FKeyLabel;
    QPushButton *FFromSelection, *FWrite, *FClear, *FClose;
};

}  // namespace nuo4
