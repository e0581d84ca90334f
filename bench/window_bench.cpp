// Through the real windows on the offscreen platform. Start (its pause set to
// 0) against the engine's drawing alone, side by side in each iteration: the
// window should add at most 20 % plus one display frame (16.7 ms). And a full
// turn of 360 frames dragged in the drawing window, each frame drawn and shown
// before the next move (goals: 120 frames per second at 30 x 30 segments, 30
// at 100 x 100). And a drag that does not wait for the frames: how many are
// shown while the hand moves, drawn on one thread or two.
#include <chrono>
#include <string>
#include <thread>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include "engine/run.h"
#include "gui/control_panel.h"

namespace {

using namespace tessvane;
using Clock = std::chrono::steady_clock;

TPanelTexts WithSegments(int segments) {
  TPanelTexts texts;
  texts.SegmX = texts.SegmY = std::to_string(segments);
  return texts;
}

void ShowTexts(TControl_Panel& panel, const TPanelTexts& texts) {
  for (const TPanelInput& input : kPanelInputs)
    panel.Edit(input)->setText(QString::fromStdString(texts.*input.Text));
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_StartAgainstEngine(benchmark::State& state) {
  const TPanelTexts texts = WithSegments(static_cast<int>(state.range(0)));
  TControl_Panel panel;
  panel.EndProgram = [] {};
  panel.Options().PauseMilliseconds = 0;
  panel.show();
  ShowTexts(panel, texts);
  TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  TRunState runState;
  TRunHost host;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  double engine = 0, start = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    RenderRun(texts, draw3d, runState, host, options);
    const Clock::time_point t1 = Clock::now();
    panel.Plocha();
    const Clock::time_point t2 = Clock::now();
    if (panel.LastOutcome() != TRunOutcome::Completed) state.SkipWithError("Start did not complete");
    engine += Seconds(t1 - t0);
    start += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = 1e3 * engine / n;
  state.counters["start_ms"] = 1e3 * start / n;
  state.counters["added_ms"] = 1e3 * (start - engine) / n;
  state.counters["added_pct"] = 100 * (start - engine) / engine;
  // What the goal allows the window to add: 20 % of the drawing and one display frame.
  state.counters["allowed_ms"] = 1e3 * 0.2 * engine / n + 16.7;
}
BENCHMARK(BM_StartAgainstEngine)->Arg(30)->Arg(100)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

void Mouse(QWidget* window, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(window, &event);
}

// One iteration is a whole turn: 360 moves of 2 pixels, a degree each.
void BM_FullTurnThroughWindow(benchmark::State& state) {
  TControl_Panel panel;
  panel.EndProgram = [] {};
  panel.show();
  ShowTexts(panel, WithSegments(static_cast<int>(state.range(0))));
  QWidget* window = panel.Draw3D();
  int frames = 0;
  QObject::connect(&panel.View().Frames(), &TFrameWorker::frameReady, [&frames] { ++frames; });
  for (auto _ : state) {
    Mouse(window, QEvent::MouseButtonPress, {0, 250}, Qt::LeftButton);
    for (int step = 1; step <= 360; ++step) {
      Mouse(window, QEvent::MouseMove, {2 * step, 250}, Qt::LeftButton);
      while (panel.View().Frames().Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Mouse(window, QEvent::MouseButtonRelease, {720, 250}, Qt::NoButton);
    QCoreApplication::processEvents();
  }
  if (frames != 360 * static_cast<int>(state.iterations())) state.SkipWithError("a frame was not shown");
  state.counters["frames_per_second"] =
      benchmark::Counter(360.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullTurnThroughWindow)->Arg(30)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// A hand that does not wait: 360 moves of 2 pixels, one every 8 ms (a mouse
// reports about 125 times a second), the toolkit's thread idle in between.
// frames_per_second counts the frames shown while the hand moves, drawn on one
// thread or on two (threads); at most 125.
void BM_DragThroughWindow(benchmark::State& state) {
  TControl_Panel panel;
  panel.EndProgram = [] {};
  panel.show();
  ShowTexts(panel, WithSegments(static_cast<int>(state.range(0))));
  TFrameWorker& worker = panel.View().Frames();
  worker.UseThreads(static_cast<int>(state.range(1)));
  QWidget* window = panel.Draw3D();
  int frames = 0;
  QObject::connect(&worker, &TFrameWorker::frameReady, [&frames] { ++frames; });
  double moving = 0;
  int shownMoving = 0;
  for (auto _ : state) {
    Mouse(window, QEvent::MouseButtonPress, {0, 250}, Qt::LeftButton);
    const int before = frames;
    const Clock::time_point t0 = Clock::now();
    for (int step = 1; step <= 360; ++step) {
      Mouse(window, QEvent::MouseMove, {2 * step, 250}, Qt::LeftButton);
      const Clock::time_point next = t0 + step * std::chrono::milliseconds(8);
      while (Clock::now() < next) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    moving += Seconds(Clock::now() - t0);
    shownMoving += frames - before;
    Mouse(window, QEvent::MouseButtonRelease, {720, 250}, Qt::NoButton);
    while (worker.Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["frames_per_second"] = shownMoving / moving;
}
BENCHMARK(BM_DragThroughWindow)
    ->ArgNames({"segments", "threads"})
    ->ArgsProduct({{30, 100, 500}, {1, 2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
