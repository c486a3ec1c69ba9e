// Speed entry through the main window: key events with synthetic timestamps played into the
// window (metronome mode with its count-in, auto-repeat pairs, a stray Space, the letter
// keyboard) and the transcription inserted at the caret as one undo step, with the caret's
// meter written again after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <iostream>

#include "editor/key_tempo_window.h"
#include "editor/speed_entry_window.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

// The clock of the key events: each event is sent at its own time.
double Clock = 0;

// Sends a key event with a Linux scan code (input code + 8) and a timestamp.
void SendKey(QWidget* ATarget, QEvent::Type AType, uint16_t AKey, double ATime,
             bool bAutoRepeat = false) {
    QKeyEvent E(AType, Qt::Key_unknown, Qt::NoModifier, quint32(AKey) + 8, 0, 0, QString(),
                bAutoRepeat);
    E.setTimestamp(quint64(ATime));
    Clock = ATime;
    QApplication::sendEvent(ATarget, &E);
}

TEST(SpeedEntryWindow, PlayedMelodyIsInsertedAtTheCaretAsOneUndoStep) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("3/4 1 2 3 | 4 5 6 |"));
    TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
    B->InternalStatus.Selection.CaretPos_Start =
        B->InternalStatus.Selection.CaretPos_End = {4, true};  // after the first bar line
    F.W->Redraw_Fast(false);
    const std::u16string Before = F.Text();
    const int32_t Steps = F.W->UndoRedoBuffer()->Count();

    Clock = 100000;
    F.W->SpeedEntrySink = [&](TNuo4SpeedEntryWindow& W) {
        W.FNow = [] { return Clock; };
        W.show();
        EXPECT_EQ(W.ChosenMeter(), TrecNuo4Meter::Create(3, 4));  // the caret's
        W.SetMetronomeMode(true, 120);
        SendKey(&W, QEvent::KeyPress, pk1 + 1, Clock);  // the digit 2 chooses 2/4
        SendKey(&W, QEvent::KeyRelease, pk1 + 1, Clock);
        EXPECT_EQ(W.ChosenMeter(), TrecNuo4Meter::Create(2, 4));
        SendKey(&W, QEvent::KeyPress, pkEnter, Clock);
        EXPECT_TRUE(W.IsRecording());
        // The count-in: the first click 50 ms after the start, one 2/4 measure at 120.
        const double Z = Clock + 50 + 1000;
        struct {
            double At;
            QEvent::Type Type;
            uint16_t Key;
            bool bRepeat;
        } const Played[] = {
            {Z - 30, QEvent::KeyPress, pkKp1, false},
            {Z + 100, QEvent::KeyPress, pkQ, false},  // the letter keys sound only
            {Z + 200, QEvent::KeyRelease, pkQ, false},
            {Z + 450, QEvent::KeyRelease, pkKp1, false},
            {Z + 520, QEvent::KeyPress, pkKp2, false},
            {Z + 700, QEvent::KeyPress, pkSpace, false},  // no tap in metronome mode
            {Z + 940, QEvent::KeyRelease, pkKp2, false},
            {Z + 1010, QEvent::KeyPress, pkKp3, false},
            {Z + 1440, QEvent::KeyRelease, pkKp3, false},
            {Z + 1480, QEvent::KeyPress, pkKp5, false},
            // Held past the repeat delay: release-and-press pairs that are no key-ups.
            {Z + 1990, QEvent::KeyRelease, pkKp5, true},
            {Z + 1990, QEvent::KeyPress, pkKp5, true},
            {Z + 2030, QEvent::KeyRelease, pkKp5, true},
            {Z + 2030, QEvent::KeyPress, pkKp5, true},
            {Z + 2460, QEvent::KeyRelease, pkKp5, false},
        };
        QElapsedTimer Handling;
        qint64 Slowest_ns = 0;
        for (const auto& P : Played) {
            Handling.start();
            SendKey(&W, P.Type, P.Key, P.At, P.bRepeat);
            Slowest_ns = std::max(Slowest_ns, Handling.nsecsElapsed());
        }
        // From the key event to the note-on (the sound's own delay is the audio buffer's).
        std::cout << "slowest key event handled in " << Slowest_ns / 1e6 << " ms\n";
        EXPECT_LT(Slowest_ns, 20'000'000);
        Clock = Z + 3200;
        SendKey(&W, QEvent::KeyPress, pkEnter, Clock);  // stop
        EXPECT_FALSE(W.IsRecording());
        EXPECT_EQ(W.ResultText(), QStringLiteral(" 2/4 1  2  |  3  (5  |  5)  0  |"));
        SendKey(&W, QEvent::KeyPress, pkEscape, Clock);
        EXPECT_FALSE(W.isVisible());
        return W.result() == QDialog::Accepted;
    };
    QTest::keyClick(F.View(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(F.Text(), u".Voice\r3/4 1 2 3 |  2/4 1  2  |  3  (5  |  5)  0  | 3/4 4 5 6 |\r");
    // The measures after the insertion are in 3/4 again.
    const TNuo4SimpleBuffer* After = F.W->GetSimpleBuffer();
    ASSERT_GE(After->GetMeasureCount(), 5);
    EXPECT_EQ(After->MeasureInfoArray[size_t(After->GetMeasureCount() - 1)].Meter,
              TrecNuo4Meter::Create(3, 4));
    EXPECT_EQ(F.W->UndoRedoBuffer()->Count(), Steps + 1);
    QTest::keyClick(F.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(F.Text(), Before);
}

// The window says in Chinese whether its keys sound: the latency of the sound it opened, or
// why none opened (here, usually, that there is no audio device).
TEST(SpeedEntryWindow, SoundLineSpeaksChinese) {
    TNuo4SpeedEntryWindow W(TrecNuo4Meter::Create(4, 4), nullptr, true);
    const QString Text = W.SoundText();
    EXPECT_TRUE(Text.startsWith(QStringLiteral("音频缓冲")) ||
                Text.startsWith(QStringLiteral("无声")))
        << Text.toStdString();
    EXPECT_FALSE(Text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
        << Text.toStdString();
}

TEST(SpeedEntryWindow, LetterKeyboardIsOfferedWhenTheKeypadWasSilent) {
    TNuo4SpeedEntryWindow W(TrecNuo4Meter::Create(0, 4), nullptr, false);
    Clock = 5000;
    W.FNow = [] { return Clock; };
    W.show();
    EXPECT_EQ(W.ChosenMeter(), TrecNuo4Meter::Create(4, 4));  // a free meter is not offered
    W.StartRecording();
    // Tapped beats of 600 ms; the tune on the A row.
    const uint16_t Keys[] = {pkA, pkA + 1, pkA + 2, pkA + 3};  // A S D F
    for (int I = 0; I < 4; ++I) {
        SendKey(&W, QEvent::KeyPress, pkSpace, 5000 + 600 * I);
        SendKey(&W, QEvent::KeyPress, Keys[I], 5000 + 600 * I + 10);
        SendKey(&W, QEvent::KeyRelease, Keys[I], 5000 + 600 * I + 560);
    }
    Clock = 7500;
    W.StopRecording();
    EXPECT_TRUE(W.Result().ABCText.empty());
    EXPECT_TRUE(W.StatusText().contains(QStringLiteral("左键盘")));
    W.WriteLetterKeyboard();
    EXPECT_EQ(W.ResultText(), QStringLiteral(" 4/4 1,  2,  3,  4,  |"));
    W.close();
}

TEST(KeyTempoWindow, TapsAndPlayedNotesGiveTempoAndKey) {
    TNuo4KeyTempoWindow W(nullptr, false);
    Clock = 1000;
    W.FNow = [] { return Clock; };
    W.show();
    for (double T : {1000.0, 1600.0, 2200.0, 2900.0, 3400.0})
        SendKey(&W, QEvent::KeyPress, pkSpace, T);
    EXPECT_EQ(W.TempoText(), QStringLiteral("速度 = 100拍/分"));
    // G major on the Q row: T Y U I O P [ (F#) and T, O again; then an octave up the keypad 5.
    const uint16_t Keys[] = {pkQ + 4, pkQ + 5,     pkQ + 6, pkQ + 7, pkQ + 8,
                             pkQ + 9, pkLeftBrace, pkQ + 4, pkQ + 8};
    double T = 5000;
    for (uint16_t K : Keys) {
        SendKey(&W, QEvent::KeyPress, K, T);
        SendKey(&W, QEvent::KeyRelease, K, T + 400);
        T += 500;
    }
    SendKey(&W, QEvent::KeyPress, pkPageUp, T);
    SendKey(&W, QEvent::KeyPress, pkKp5, T);
    SendKey(&W, QEvent::KeyRelease, pkKp5, T + 800);
    EXPECT_EQ(W.KeyText(), QStringLiteral("调号 = 1=G (G大调)"));
    TrecNuo4KeySignature Written;
    W.OnWriteKey = [&](const TrecNuo4KeySignature& K) {
        Written = K;
        return true;
    };
    EXPECT_TRUE(W.WriteKey());
    EXPECT_EQ(Written.ToABCString(true), u"{1=G}");
    W.close();
}

}  // namespace
}  // namespace nuo4
