// Editor speed: the real main window on the offscreen platform; a note key pressed in the middle
// of the demo song repeated to 10, 50 and 200 pages (its verses, slurs and marks on every page),
// timed from the key event to the end of the score view's paint (re-scan, rebuild, draw into the
// view's image, paint). The presses come in several rounds, each after a pause of other work, and
// every round's median is printed with the median over all of them, so that no single first
// sample stands for the figure.
//   nuo4_editor_bench [presses [pages [rounds]]]   (pages: one count, as 10; all three when left
//   out; 5 rounds)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "editor/main_window.h"
#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "format/score_file_save.h"
#include "layout/heap_pages.h"
#include "layout/simple_buffer.h"
#include "render/music_font.h"
#include "song_pages.h"

using namespace nuo4;

namespace {

double CpuMsNow() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

void Press(QWidget* W, Qt::Key AKey, const QString& AText) {
    QKeyEvent Down(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(W, &Down);
    QKeyEvent Up(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(W, &Up);
}

// Counts the paints of the score view.
class TPaintCounter : public QObject {
  public:
    int64_t Count = 0;
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Paint) ++Count;
        return false;
    }
};

void Run(int32_t APages, int APresses, int ARounds) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("score.nuoabc"));
    std::string Error;
    SaveScoreFileAtomic(Path.toStdString(), bench::SongOfPages(APages), Error);
    TFormNuo4Main W(Dir.filePath(QStringLiteral("Nuo4Options.cfg")));
    W.MessageSink = [](const QString&) {};
    W.SaveQuestionSink = [] { return 1; };
    W.resize(1200, 900);
    W.show();
    QApplication::processEvents();
    W.LoadFile(Path);
    TNuo4SimpleBuffer* B = W.GetSimpleBuffer();
    const int32_t Pages = int32_t(B->PageInfoArray.size());
    const int32_t Mid = B->Basic_GetCount() / 2;
    B->InternalStatus.Selection.CaretPos_Start =
        B->InternalStatus.Selection.CaretPos_End = {Mid, true};
    W.Redraw_Fast(true);
    QWidget* View = W.ScorePanelWidget()->PaintBox();
    View->setFocus();
    QApplication::processEvents();
    // Untimed: the first note key opens the sound output once.
    Press(View, Qt::Key_5, QStringLiteral("5"));
    Press(View, Qt::Key_Backspace, QString());
    QApplication::processEvents();
    auto Median = [](std::vector<double> V) {
        std::sort(V.begin(), V.end());
        return V.empty() ? 0.0 : V[V.size() / 2];
    };
    auto P99 = [](std::vector<double> V) {
        std::sort(V.begin(), V.end());
        return V.empty() ? 0.0 : V[std::min(V.size() - 1, size_t(double(V.size()) * 0.99))];
    };
    std::vector<double> Ms, CpuMs, RoundMs, RoundCpuMs;
    TPaintCounter Paints;
    View->installEventFilter(&Paints);
    // What one key costs the view: drawings of the score and paints, up to the idle loop.
    int64_t KeyDraws = 0, KeyPaints = 0;
    for (int R = 0; R < ARounds; ++R) {
        std::vector<double> RMs, RCpuMs;
        for (int I = 0; I < APresses; ++I) {
            const int64_t D0 = W.ScoreDrawCount(), P0 = Paints.Count;
            const double C0 = CpuMsNow();
            const auto T0 = std::chrono::steady_clock::now();
            Press(View, Qt::Key_5, QStringLiteral("5"));
            View->repaint();  // the paint the key asked for, now
            const auto T1 = std::chrono::steady_clock::now();
            RCpuMs.push_back(CpuMsNow() - C0);
            RMs.push_back(std::chrono::duration<double, std::milli>(T1 - T0).count());
            // Untimed: what the key left for the event loop (another paint would count here).
            QApplication::processEvents();
            KeyDraws += W.ScoreDrawCount() - D0;
            KeyPaints += Paints.Count - P0;
            // Untimed: the note goes again, so every press meets the same score.
            Press(View, Qt::Key_Backspace, QString());
            QApplication::processEvents();
        }
        std::printf("          round %d: key to painted median %7.2f ms, processor %7.2f ms\n",
                    R + 1, Median(RMs), Median(RCpuMs));
        RoundMs.push_back(Median(RMs));
        RoundCpuMs.push_back(Median(RCpuMs));
        Ms.insert(Ms.end(), RMs.begin(), RMs.end());
        CpuMs.insert(CpuMs.end(), RCpuMs.begin(), RCpuMs.end());
        // Between rounds the window does other work (a full draw of the view), so that a round
        // does not only meet the caches the previous one left.
        W.ScorePanelWidget()->Draw();
        QApplication::processEvents();
    }
    const int Presses = APresses * ARounds;
    View->removeEventFilter(&Paints);
    std::printf("          per note key: score drawn %.2f times, view painted %.2f times\n",
                double(KeyDraws) / Presses, double(KeyPaints) / Presses);
    std::printf(
        "%3d pages (%5d symbols): key to painted  median %7.2f ms  p99 %7.2f ms  max %7.2f ms  "
        "(%d rounds of %d presses; round medians %.2f ... %.2f ms)\n",
        Pages, W.GetSimpleBuffer()->Basic_GetCount(), Median(Ms), P99(Ms),
        *std::max_element(Ms.begin(), Ms.end()), ARounds, APresses,
        *std::min_element(RoundMs.begin(), RoundMs.end()),
        *std::max_element(RoundMs.begin(), RoundMs.end()));
    // The processor time of the same presses: what a shared, loaded machine does not inflate.
    std::printf(
        "          processor time per press: median %7.2f ms  p99 %7.2f ms  (round "
        "medians %.2f ... %.2f ms)\n",
        Median(CpuMs), P99(CpuMs), *std::min_element(RoundCpuMs.begin(), RoundCpuMs.end()),
        *std::max_element(RoundCpuMs.begin(), RoundCpuMs.end()));
    // Where the time goes: the compile (text, scan, rebuild) and the drawing into the image.
    auto Time = [](auto AFn) {
        const auto A = std::chrono::steady_clock::now();
        AFn();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - A)
            .count();
    };
    const double Text = Time([&] { (void)W.TextEditor()->GetABCText(); });
    const double Compile = Time([&] { W.TextEditor()->SetCompiled(false); });
    const double Draw = Time([&] { W.ScorePanelWidget()->Draw(); });
    const double Paint = Time([&] { View->repaint(); });
    std::printf("          parts: text %.2f ms, compile %.2f ms, draw %.2f ms, paint %.2f ms\n",
                Text, Compile, Draw, Paint);
    // A held key whose repeats come in faster than they are answered: the keys that wait
    // together are drawn once, at the paint after them.
    {
        constexpr int Held = 5;
        const int64_t D0 = W.ScoreDrawCount();
        const double Ms = Time([&] {
            for (int I = 0; I < Held; ++I) Press(View, Qt::Key_5, QStringLiteral("5"));
            View->repaint();
        });
        std::printf(
            "          %d keys in a row, then a paint: %.2f ms per key, score drawn %lld "
            "times\n",
            Held, Ms / Held, (long long)(W.ScoreDrawCount() - D0));
        for (int I = 0; I < Held; ++I) Press(View, Qt::Key_Backspace, QString());
        QApplication::processEvents();
    }
    // A caret blink or a mouse move draws nothing of the score.
    const int64_t Draws = W.ScoreDrawCount();
    QMouseEvent Move(QEvent::MouseMove, QPointF(300, 300), View->mapToGlobal(QPointF(300, 300)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(View, &Move);
    const auto T0 = std::chrono::steady_clock::now();
    View->repaint();
    const auto T1 = std::chrono::steady_clock::now();
    std::printf("          mouse move + repaint: %.2f ms, score drawn %lld times\n",
                std::chrono::duration<double, std::milli>(T1 - T0).count(),
                (long long)(W.ScoreDrawCount() - Draws));
    W.TextEditor()->SetModified(false);
}

}  // namespace

int main(int argc, char** argv) {
    Nuo4RestartWithHugePageHeap(argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
    Nuo4Render_Init();
    const int Presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::vector<int32_t> Pages{10, 50, 200};
    if (argc > 2) Pages = {std::atoi(argv[2])};
    const int Rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    for (int32_t P : Pages) Run(P, P >= 200 ? std::max(4, Presses / 3) : Presses, Rounds);
    Nuo4Render_Done();
    return 0;
}
