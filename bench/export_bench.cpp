// What each picture file costs beyond the run, on the default scene and on
// 200 x 200 segments: the whole export (the run drawn at the size the file
// needs, then encoded into memory) and the writer alone on shapes recorded
// once. Files are not written to disk, which would time the disk.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/run.h"
#include "io/pdf_file.h"
#include "io/picture_scale.h"
#include "io/picture_shapes.h"
#include "io/png_file.h"
#include "io/svg_file.h"

namespace {

using namespace tessvane;

enum TKind { kPng, kPngScale2, kPngAntialias, kPdf, kSvg };

TPanelTexts Scene(int64_t segments) {
  TPanelTexts texts;
  if (segments != 0) texts.SegmX = texts.SegmY = std::to_string(segments);
  return texts;
}

TPictureScale ScaleOf(TKind kind) { return {kind == kPngScale2 ? 2 : 1, kind == kPngAntialias}; }

// One run as the headless renderer makes it; Observer may be null.
bool Draw(const TPanelTexts& texts, const TPictureScale& scale, TDraw3D& draw3d,
          TTriangleObserver* observer) {
  PrepareDrawing(draw3d, scale);
  TPanelTexts t = texts;
  t.Y2 = SetY2(t.X1, t.X2, t.Y1, kPictureSide, kPictureSide, draw3d);
  draw3d.Observer = observer;
  TRunState state;
  TRunHost host;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  return RenderRun(t, draw3d, state, host, options) == TRunOutcome::Completed;
}

std::size_t Encode(TKind kind, const TDraw3D& draw3d, const TPictureScale& scale,
                   const TPictureShapes& shapes) {
  switch (kind) {
    case kPdf: {
      std::vector<uint8_t> bytes;
      std::string reason;
      return EncodePdf(shapes, bytes, reason) ? bytes.size() : 0;
    }
    case kSvg: return EncodeSvg(shapes).size();
    default: return EncodePng(FinishedPicture(draw3d.Image, scale)).size();
  }
}

// The run and the file, as a user waits for them (less starting the process).
void BM_Export(benchmark::State& state) {
  const TKind kind = static_cast<TKind>(state.range(0));
  const TPanelTexts texts = Scene(state.range(1));
  const TPictureScale scale = ScaleOf(kind);
  std::size_t bytes = 0;
  for (auto _ : state) {
    TDraw3D draw3d;
    TShapeRecorder recorder(scale.Magnification());
    const bool vector = kind == kPdf || kind == kSvg;
    if (!Draw(texts, scale, draw3d, vector ? &recorder : nullptr)) return state.SkipWithError("run failed");
    bytes = Encode(kind, draw3d, scale, recorder.Shapes());
    if (bytes == 0) return state.SkipWithError("encoding failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The writer alone, on a run drawn once.
void BM_Write(benchmark::State& state) {
  const TKind kind = static_cast<TKind>(state.range(0));
  const TPictureScale scale = ScaleOf(kind);
  TDraw3D draw3d;
  TShapeRecorder recorder(scale.Magnification());
  if (!Draw(Scene(state.range(1)), scale, draw3d, &recorder)) return state.SkipWithError("run failed");
  for (auto _ : state) benchmark::DoNotOptimize(Encode(kind, draw3d, scale, recorder.Shapes()));
  state.counters["triangles"] = static_cast<double>(recorder.Shapes().Triangles.size());
}

// Kinds: 0 PNG, 1 PNG at --scale 2, 2 PNG --antialias, 3 PDF, 4 SVG; segments: 0 the default 30 x 30.
void Kinds(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "segments"});
  for (int64_t segments : {0, 200})
    for (int64_t kind : {kPng, kPngScale2, kPngAntialias, kPdf, kSvg}) b->Args({kind, segments});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Export)->Apply(Kinds);
BENCHMARK(BM_Write)->Apply(Kinds);

}  // namespace
