// A whole rendering run in-process, without the pause, as Start would draw it.
// Leaving out undefined points costs a defined surface at most 5 % more than a
// run without the option (BM_RunDefault against BM_RunHoles/Default); with the
// options off a run is the very code it was before they existed.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/run.h"

namespace {

using namespace tessvane;

void RunWith(benchmark::State& state, TPanelTexts texts, TRunOptions options = {}) {
  TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  TRunState runState;
  TRunHost host;
  options.PauseMilliseconds = 0;
  for (auto _ : state) {
    if (RenderRun(texts, draw3d, runState, host, options) != TRunOutcome::Completed) {
      state.SkipWithError("the run did not complete");
      return;
    }
  }
  const double cells = static_cast<double>(runState.Grid.Columns()) * runState.Grid.Rows();
  state.counters["cells"] = cells;
  state.counters["ns_per_cell"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RunDefault(benchmark::State& state) { RunWith(state, TPanelTexts{}); }
BENCHMARK(BM_RunDefault)->Unit(benchmark::kMillisecond);

void BM_RunDefaultFarToNear(benchmark::State& state) {
  TRunOptions options;
  options.FarToNear = true;
  RunWith(state, TPanelTexts{}, options);
}
BENCHMARK(BM_RunDefaultFarToNear)->Unit(benchmark::kMillisecond);

// The depth test's cost: each run beside the same run with the depth test, by
// name, so that one invocation measures both under the same load; from the
// default view, and from behind, where the cells fill in the reverse of the
// order they are worked out in.
void BM_RunDepth(benchmark::State& state) {
  TPanelTexts texts;
  texts.SegmX = texts.SegmY = std::to_string(state.range(0));
  texts.Alfa = std::to_string(state.range(1));
  TRunOptions options;
  options.DepthTest = state.range(2) != 0;
  RunWith(state, texts, options);
}
BENCHMARK(BM_RunDepth)
    ->ArgNames({"segments", "alfa", "depth"})
    ->ArgsProduct({{30, 500}, {20, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Leaving out points, by scene: f and the height range (both empty: the
// default surface and no range).
void BM_RunHoles(benchmark::State& state, const char* f, const char* zMin, const char* zMax) {
  TPanelTexts texts;
  if (*f != '\0') texts.Rov = f;
  TRunOptions options;
  options.Holes = true;
  options.ZMin = zMin;
  options.ZMax = zMax;
  RunWith(state, texts, options);
}
// Over a surface defined and in range everywhere: the same picture as without the options.
BENCHMARK_CAPTURE(BM_RunHoles, Default, "", "", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunHoles, DefaultAndRange, "", "-5", "5")->Unit(benchmark::kMillisecond);
// Where half the surface is undefined: every such point costs its message.
BENCHMARK_CAPTURE(BM_RunHoles, Logarithm, "ln(x)", "", "")->Unit(benchmark::kMillisecond);
// Where a quarter of it faults: each fault is an exception caught.
BENCHMARK_CAPTURE(BM_RunHoles, Overflow, "exp(1000*x^2)/exp(1000*x^2)", "", "")
    ->Unit(benchmark::kMillisecond);

// Cost per cell as the counts grow: it should stay roughly flat.
void BM_RunSegments(benchmark::State& state) {
  TPanelTexts texts;
  texts.SegmX = std::to_string(state.range(0));
  texts.SegmY = std::to_string(state.range(1));
  RunWith(state, texts);
}
BENCHMARK(BM_RunSegments)
    ->Args({10, 10})
    ->Args({30, 30})
    ->Args({99, 99})
    ->Args({99, 100})
    ->Unit(benchmark::kMillisecond);

// A full turn as the mouse draws it: 360 whole runs, the view one degree
// further each time (from 20.5, so that no frame meets an angle of 0). One
// iteration is the turn; frames_per_s is the rate a dragged view could reach
// with the engine alone. reuse 0 works out every corner of every cell afresh,
// the run as it was before corners were reused, side by side in one sitting.
// threads 2 draws two frames at once, each thread into its own drawing state,
// as the window's frames are drawn.
void BM_FullTurn(benchmark::State& state) {
  TPanelTexts texts;
  texts.SegmX = texts.SegmY = std::to_string(state.range(0));
  TRunOptions options;
  options.PauseMilliseconds = 0;
  options.ReuseCorners = state.range(1) != 0;
  const int threads = static_cast<int>(state.range(2));
  std::atomic<bool> failed{false};
  for (auto _ : state) {
    std::atomic<int> next{0};
    auto draw = [&] {
      TDraw3D draw3d;
      draw3d.SetImage(500, 500);
      draw3d.SetMemoryImage(500, 500);
      TRunState runState;
      TRunHost host;
      TPanelTexts frameTexts = texts;
      for (int frame = next++; frame < 360; frame = next++) {
        frameTexts.Alfa = std::to_string(20.5 + frame);
        if (RenderRun(frameTexts, draw3d, runState, host, options) != TRunOutcome::Completed) failed = true;
      }
    };
    std::vector<std::thread> others;
    for (int k = 1; k < threads; ++k) others.emplace_back(draw);
    draw();
    for (std::thread& t : others) t.join();
  }
  if (failed) state.SkipWithError("a frame did not complete");
  state.counters["frames_per_s"] =
      benchmark::Counter(360.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullTurn)
    ->ArgNames({"segments", "reuse", "threads"})
    ->ArgsProduct({{30, 100, 500}, {0, 1}, {1}})
    ->ArgsProduct({{30, 100, 500}, {1}, {2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
