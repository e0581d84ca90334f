// A whole rendering run in-process, without the pause, as Start would draw it.
// Leaving out undefined points costs a defined surface at most 5 % more than a
// run without the option (BM_RunDefault against BM_RunDefaultHoles); with the
// options off a run is the very code it was before they existed.
#include <string>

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

// The options on, over a surface defined and in range everywhere: same picture.
void BM_RunDefaultHoles(benchmark::State& state) {
  TRunOptions options;
  options.Holes = true;
  RunWith(state, TPanelTexts{}, options);
}
BENCHMARK(BM_RunDefaultHoles)->Unit(benchmark::kMillisecond);

void BM_RunDefaultHolesAndRange(benchmark::State& state) {
  TRunOptions options;
  options.Holes = true;
  options.ZMin = "-5";
  options.ZMax = "5";
  RunWith(state, TPanelTexts{}, options);
}
BENCHMARK(BM_RunDefaultHolesAndRange)->Unit(benchmark::kMillisecond);

// Where half the surface is undefined: every such point costs its message.
void BM_RunLogarithmHoles(benchmark::State& state) {
  TPanelTexts texts;
  texts.Rov = "ln(x)";
  TRunOptions options;
  options.Holes = true;
  RunWith(state, texts, options);
}
BENCHMARK(BM_RunLogarithmHoles)->Unit(benchmark::kMillisecond);

// Where a quarter of it faults: each fault is an exception caught.
void BM_RunOverflowHoles(benchmark::State& state) {
  TPanelTexts texts;
  texts.Rov = "exp(1000*x^2)/exp(1000*x^2)";
  TRunOptions options;
  options.Holes = true;
  RunWith(state, texts, options);
}
BENCHMARK(BM_RunOverflowHoles)->Unit(benchmark::kMillisecond);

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

}  // namespace
