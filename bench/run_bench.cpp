// A whole rendering run in-process, without the pause, as Start would draw it.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/run.h"

namespace {

using namespace tessvane;

void RunWith(benchmark::State& state, TPanelTexts texts, bool farToNear = false, bool depthTest = false) {
  TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  TRunState runState;
  TRunHost host;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  options.FarToNear = farToNear;
  options.DepthTest = depthTest;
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

void BM_RunDefaultFarToNear(benchmark::State& state) { RunWith(state, TPanelTexts{}, true); }
BENCHMARK(BM_RunDefaultFarToNear)->Unit(benchmark::kMillisecond);

// The depth test's cost: each run beside the same run with the depth test, by
// name, so that one invocation measures both under the same load.
void BM_RunDepth(benchmark::State& state) {
  TPanelTexts texts;
  texts.SegmX = texts.SegmY = std::to_string(state.range(0));
  RunWith(state, texts, false, state.range(1) != 0);
}
BENCHMARK(BM_RunDepth)
    ->ArgNames({"segments", "depth"})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({500, 0})
    ->Args({500, 1})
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

}  // namespace
