// What each layer adds to the default run, measured beside the run itself in
// one process: colour by height inside the run; the axes and the colour bar
// laid out (text measured by cairo) and painted over the 500 x 500 picture
// after it; the probe's preparation after a run and one look-up under the mouse.
#include <benchmark/benchmark.h>

#include "engine/run.h"
#include "engine/surface_probe.h"
#include "io/overlay_paint.h"

namespace {

using namespace tessvane;

struct TDefaultRun {
  explicit TDefaultRun(TSurfaceColors colors = TSurfaceColors::Sides) {
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    options.PauseMilliseconds = 0;
    options.Colors = colors;
  }
  bool Run() { return RenderRun(texts, draw3d, state, host, options) == TRunOutcome::Completed; }
  TPanelTexts texts;
  TDraw3D draw3d;
  TRunState state;
  TRunHost host;
  TRunOptions options;
};

// The run, then the layers asked for laid out and painted over a copy of its picture.
void RunAndLayers(benchmark::State& state, TSurfaceColors colors, TOverlayLayers layers) {
  TDefaultRun run(colors);
  for (auto _ : state) {
    if (!run.Run()) {
      state.SkipWithError("the run did not complete");
      return;
    }
    if (!layers.Any()) continue;
    TBitmap24 picture = run.draw3d.Image;
    PaintOverlay(LayOutLayers(run.draw3d, run.state, layers), picture);
    benchmark::DoNotOptimize(picture.Bits());
  }
}

void BM_LayersNone(benchmark::State& state) { RunAndLayers(state, TSurfaceColors::Sides, {}); }
BENCHMARK(BM_LayersNone)->Unit(benchmark::kMillisecond);

void BM_LayersHeightColorsOnly(benchmark::State& state) {
  TDefaultRun run(TSurfaceColors::Height);
  for (auto _ : state)
    if (!run.Run()) state.SkipWithError("the run did not complete");
}
BENCHMARK(BM_LayersHeightColorsOnly)->Unit(benchmark::kMillisecond);

void BM_LayersHeightColorsAndBar(benchmark::State& state) {
  RunAndLayers(state, TSurfaceColors::Height, {false, true});
}
BENCHMARK(BM_LayersHeightColorsAndBar)->Unit(benchmark::kMillisecond);

void BM_LayersAxes(benchmark::State& state) { RunAndLayers(state, TSurfaceColors::Sides, {true, false}); }
BENCHMARK(BM_LayersAxes)->Unit(benchmark::kMillisecond);

void BM_LayersAll(benchmark::State& state) { RunAndLayers(state, TSurfaceColors::Height, {true, true}); }
BENCHMARK(BM_LayersAll)->Unit(benchmark::kMillisecond);

// After each completed run in the window.
void BM_ProbePrepare(benchmark::State& state) {
  TDefaultRun run;
  if (!run.Run()) return state.SkipWithError("the run did not complete");
  TSurfaceProbe probe;
  for (auto _ : state) probe.Prepare(run.draw3d, run.state, run.texts.Rov, TRunOptions{});
}
BENCHMARK(BM_ProbePrepare)->Unit(benchmark::kMicrosecond);

// One look-up per mouse move, over a sweep of the picture's pixels.
void BM_ProbeAt(benchmark::State& state) {
  TDefaultRun run;
  if (!run.Run()) return state.SkipWithError("the run did not complete");
  TSurfaceProbe probe;
  probe.Prepare(run.draw3d, run.state, run.texts.Rov, TRunOptions{});
  int32_t k = 0;
  for (auto _ : state) {
    k = (k + 7919) % (500 * 500);
    benchmark::DoNotOptimize(probe.At(k % 500, k / 500));
  }
}
BENCHMARK(BM_ProbeAt)->Unit(benchmark::kMicrosecond);

}  // namespace
