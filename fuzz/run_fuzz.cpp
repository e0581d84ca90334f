// Whole headless rendering runs. The bytes are the panel's sixteen texts,
// separated by newlines, in the order of kPanelInputs (that of TPanelTexts);
// missing texts keep their defaults. After a sixteenth newline, an 'f' asks for
// far-to-near drawing, an 'h' leaves out undefined points, an 'r' draws only
// heights from -1 to 1, and a 'y' first derives Y2 from X1, X2 and Y1, as leaving
// a scale edit does. A run must not crash or hang, must leave MemoryImage white,
// and must end either completed without a message or with exactly one message
// through the host that matches its outcome. Anything else traps.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/fp_error.h"
#include "engine/panel_inputs.h"
#include "engine/run.h"
#include "engine/run_plan.h"

namespace {

using namespace tessvane;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct TCountingHost : TRunHost {
  void ShowPicture() override { ++shows; }
  void RepaintImage() override { ++repaints; }
  bool ProcessMessages() override {
    ++yields;
    return true;
  }
  void Pause(int ms) override {
    ++pauses;
    Check(ms == 0);
  }
  void FirstPassEnded() override { ++firstPassEnds; }
  void ShowError(const TError& e) override {
    ++errors;
    message = MessageText(e.Code);
  }
  void ShowFloatError(const TError& e) override {
    ++floatErrors;
    message = MessageText(e.Code);
  }
  void CellsLeftOut(const TLeftOut& count) override {
    ++counts;
    Check(count.LeftOut >= 0 && count.LeftOut <= count.Cells);
  }
  int counts = 0;
  int shows = 0, repaints = 0, yields = 0, pauses = 0, firstPassEnds = 0, errors = 0, floatErrors = 0;
  std::string message;
};

TPanelTexts SplitTexts(const uint8_t* data, size_t size, std::string& rest) {
  TPanelTexts t;
  const char* p = reinterpret_cast<const char*>(data);
  const char* end = p + size;
  for (const TPanelInput& input : kPanelInputs) {
    if (p >= end) break;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl != nullptr ? nl : end;
    (t.*input.Text).assign(p, stop);
    p = stop + 1;
  }
  if (p < end) rest.assign(p, end);
  return t;
}

// Runs that would draw more cells than this are skipped, to keep each run
// short. Counts that fault, or that the run refuses, always go ahead.
constexpr int64_t kMaxCells = 48 * 48;

bool TooLong(const TPanelTexts& texts) {
  TDraw3D scratch;
  TBounds bounds;
  TRunParameters params;
  try {
    ReadParameters(texts, scratch, bounds, params);
    const double stepX = GridStep(bounds.BoundX1, bounds.BoundX2, params.SegmX);
    const double stepY = GridStep(bounds.BoundY1, bounds.BoundY2, params.SegmY);
    const TRunPlan plan = PlanRun(bounds, stepX, stepY);
    if (plan.Refusal != TErrorCode::None) return false;
    return int64_t{plan.SampleColumns} * plan.SampleRows > kMaxCells;
  } catch (const FloatingPointError&) {
    return false;
  }
}

bool MemoryImageIsWhite(const TDraw3D& d) {
  static const std::vector<uint8_t> white(3 * 500, 255);
  for (int32_t y = 0; y < d.MemoryImage.Height(); ++y)
    if (std::memcmp(d.MemoryImage.ScanLine(y), white.data(), white.size()) != 0) return false;
  return true;
}

// A fresh drawing window: both 500 x 500 pictures white, every field zero.
const TDraw3D& FreshWindow() {
  static const TDraw3D fresh = [] {
    TDraw3D d;
    d.SetImage(500, 500);
    d.SetMemoryImage(500, 500);
    return d;
  }();
  return fresh;
}

bool IsExpressionMessage(const std::string& m) {
  for (auto code = TErrorCode::BadExpression; code <= TErrorCode::BadPowerBase;
       code = static_cast<TErrorCode>(static_cast<int>(code) + 1))
    if (m == MessageText(code)) return true;
  return false;
}

bool IsFaultText(const std::string& m) {
  return m == "Floating point overflow" || m == "Floating point division by zero" ||
         m == "Invalid floating point operation";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string rest;
  TPanelTexts texts = SplitTexts(data, size, rest);
  static TDraw3D draw3d;
  draw3d = FreshWindow();  // copies into the buffers of the last run, no allocation
  if (rest.find('y') != std::string::npos) {
    try {
      texts.Y2 = SetY2(texts.X1, texts.X2, texts.Y1, 500, 500, draw3d);
      Check(!texts.Y2.empty());
    } catch (const FloatingPointError& e) {
      Check(IsFaultText(e.what()));
    }
  }
  if (TooLong(texts)) return -1;  // not added to the corpus
  TRunState state;
  TCountingHost host;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  options.FarToNear = rest.find('f') != std::string::npos;
  options.Holes = rest.find('h') != std::string::npos;
  if (rest.find('r') != std::string::npos) {
    options.ZMin = "-1";
    options.ZMax = "1";
  }

  const TRunOutcome outcome = RenderRun(texts, draw3d, state, host, options);

  Check(MemoryImageIsWhite(draw3d));
  Check(draw3d.Image.Width() == 500 && draw3d.Image.Height() == 500);
  Check(host.firstPassEnds == 1);
  Check(host.shows <= 1);
  switch (outcome) {
    case TRunOutcome::Completed:
      Check(host.errors == 0 && host.floatErrors == 0);
      Check(host.pauses == 1);
      // Each pass that drew counts what it left out, only when points could be.
      Check(options.Holes || !options.ZMin.empty() ? host.counts >= 1 && host.counts <= 2 : host.counts == 0);
      break;
    case TRunOutcome::ExpressionError:
      Check(host.errors == 1 && host.floatErrors == 0);
      Check(IsExpressionMessage(host.message));
      break;
    case TRunOutcome::Refused:
      Check(host.errors == 1 && host.floatErrors == 0);
      Check(!host.message.empty() && !IsExpressionMessage(host.message));
      break;
    case TRunOutcome::FloatError:
      Check(host.errors == 0 && host.floatErrors == 1);
      Check(IsFaultText(host.message));
      break;
    case TRunOutcome::Stopped:
      Check(false);  // this host never asks a run to stop
      break;
  }
  return 0;
}
