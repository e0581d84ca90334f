#include "engine/run.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/run_plan.h"

namespace tessvane {
namespace {

// Records what a run asks of its host, in order.
struct TRecordingHost : TRunHost {
  void ShowPicture() override { events.push_back("show"); }
  void RepaintImage() override { ++repaints; }
  bool ProcessMessages() override {
    ++yields;
    return yields < stopAfterYields;
  }
  bool KeepAlive() override {
    ++keepAlives;
    return keepAlives < stopAfterKeepAlives;
  }
  void Pause(int ms) override { pauses.push_back(ms); }
  void FirstPassEnded() override {
    ++firstPassEnds;
    if (draw3d) firstPassCentre = draw3d->GetImagePixel({269, 192});
  }
  void ShowError(const TError& e) override {
    errors.push_back(MessageText(e.Code));
    shown.push_back(e);
  }
  void ShowFloatError(const TError& e) override {
    floatErrors.push_back(MessageText(e.Code));
    shown.push_back(e);
  }

  const TDraw3D* draw3d = nullptr;
  std::vector<std::string> events, errors, floatErrors;
  std::vector<TError> shown;  // every error of either kind, as the host got it
  std::vector<int> pauses;
  int repaints = 0, yields = 0, firstPassEnds = 0, keepAlives = 0;
  int stopAfterYields = 1 << 30, stopAfterKeepAlives = 1 << 30;
  TColorRGB firstPassCentre;
};

class RenderRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    host.draw3d = &draw3d;
  }
  TRunOutcome Run() { return RenderRun(texts, draw3d, state, host); }
  void ExpectErrorsWithTheirPlace(const TRunOptions& options);
  // The function limits and segment counts, as typed.
  void SetSampling(const char* x1, const char* x2, const char* segmX, const char* y1, const char* y2,
                   const char* segmY) {
    texts.BoundX1 = x1;
    texts.BoundX2 = x2;
    texts.SegmX = segmX;
    texts.BoundY1 = y1;
    texts.BoundY2 = y2;
    texts.SegmY = segmY;
  }
  bool PictureIsUniform(TColorRGB c) const {
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 500; ++x)
        if (!(draw3d.GetImagePixel({x, y}) == c)) return false;
    return true;
  }
  bool MemoryImageIsWhite() const {
    for (int y = 0; y < 500; ++y) {
      const uint8_t* row = draw3d.MemoryImage.ScanLine(y);
      for (int x = 0; x < 1500; ++x)
        if (row[x] != 255) return false;
    }
    return true;
  }

  TPanelTexts texts;
  TDraw3D draw3d;
  TRunState state;
  TRecordingHost host;
};

constexpr TColorRGB kBackground{255, 255, 230};

TEST_F(RenderRunTest, DefaultInputsDrawBothPassesWithOnePause) {
  EXPECT_EQ(Run(), TRunOutcome::Completed);
  // 31 flat rows, 31 sampled rows, 30 shaded rows; yields only in the first two.
  EXPECT_EQ(host.repaints, 31 + 31 + 30);
  EXPECT_EQ(host.yields, 31 + 31);
  EXPECT_EQ(host.pauses, std::vector<int>{1000});
  EXPECT_EQ(host.firstPassEnds, 1);
  EXPECT_EQ(host.events, std::vector<std::string>{"show"});
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TRUE(host.floatErrors.empty());
  EXPECT_EQ(state.Grid.Columns(), 32);
  EXPECT_EQ(state.Grid.Rows(), 31);
  EXPECT_TRUE(MemoryImageIsWhite());
  EXPECT_FALSE(PictureIsUniform(kBackground));
  // The view and the steps the run set up.
  EXPECT_EQ(draw3d.ProjMode, 2);
  EXPECT_NEAR(draw3d.Center.x, 5.69658, 1e-5);
  EXPECT_DOUBLE_EQ(draw3d.StepX, 4.0 / 30);
  EXPECT_NEAR(draw3d.Light.y, 0.75, 1e-12);
}

TEST(RunPlan, CountsCellsOfBothPasses) {
  struct Case {
    double x1, x2, y1, y2;
    int32_t segmX, segmY;
    int32_t firstCols, firstRows, sampleCols, sampleRows;
  };
  const Case cases[] = {
      {-2, 2, -2, 2, 30, 30, 31, 31, 32, 31},
      // x lands above the extended-precision bound: one sampled column fewer.
      {-3, 3, -3, 3, 5, 5, 6, 6, 6, 6},
      // Reversed x bounds with many segments end every row after one cell.
      {2, -2, -2, 2, 30, 30, 1, 31, 1, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " / " << c.segmX);
    const TBounds b{c.x1, c.x2, c.y1, c.y2};
    const TRunPlan plan = PlanRun(b, GridStep(c.x1, c.x2, c.segmX), GridStep(c.y1, c.y2, c.segmY));
    EXPECT_EQ(plan.Refusal, TErrorCode::None);
    EXPECT_EQ(plan.FirstColumns, c.firstCols);
    EXPECT_EQ(plan.FirstRows, c.firstRows);
    EXPECT_EQ(plan.SampleColumns, c.sampleCols);
    EXPECT_EQ(plan.SampleRows, c.sampleRows);
  }
}

TEST_F(RenderRunTest, FiveSegmentsOnSixUnitsShadeFiveByFive) {
  texts.BoundX1 = texts.BoundY1 = "-3";
  texts.BoundX2 = texts.BoundY2 = "3";
  texts.SegmX = texts.SegmY = "5";
  EXPECT_EQ(Run(), TRunOutcome::Completed);
  EXPECT_EQ(host.repaints, 6 + 6 + 5);
}

TEST_F(RenderRunTest, ReversedBoundsDrawOneCellPerRowAndNoShadedCell) {
  texts.BoundX1 = "2";
  texts.BoundX2 = "-2";
  EXPECT_EQ(Run(), TRunOutcome::Completed);
  // The shaded pass draws no cell but still repaints once per row.
  EXPECT_EQ(host.repaints, 31 + 31 + 30);
}

TEST_F(RenderRunTest, CompileErrorLeavesTheClearedPicture) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {{"x + y", "Chybny vyraz"}, {"1.2.3", "Chybne cislo"}, {"", "Chybny vyraz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    host = TRecordingHost{};
    host.draw3d = &draw3d;
    texts.Rov = c.text;
    EXPECT_EQ(Run(), TRunOutcome::ExpressionError);
    EXPECT_EQ(host.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(host.firstPassEnds, 1);
    EXPECT_TRUE(host.pauses.empty());
    EXPECT_TRUE(PictureIsUniform(kBackground));
  }
}

TEST_F(RenderRunTest, LogarithmFailsAtTheFirstCorner) {
  texts.Rov = "ln(x)";
  EXPECT_EQ(Run(), TRunOutcome::ExpressionError);
  EXPECT_EQ(host.errors, std::vector<std::string>{"Nepřípustný argument logaritmu"});
  EXPECT_EQ(draw3d.VarX, -2.0);
  EXPECT_EQ(host.repaints, 0);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_TRUE(PictureIsUniform(kBackground));
}

TEST_F(RenderRunTest, EvaluationErrorKeepsEarlierRows) {
  texts.Rov = "sqrt(1-y)";  // first fails where a corner passes y = 1, in row 23
  EXPECT_EQ(Run(), TRunOutcome::ExpressionError);
  EXPECT_EQ(host.errors, std::vector<std::string>{"Záporný argument odmocniny"});
  EXPECT_EQ(host.repaints, 22);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_FALSE(PictureIsUniform(kBackground));
}

TEST_F(RenderRunTest, FloatingPointFaultsEndTheRunAfterClearing) {
  const struct {
    const char* field;
    const char* text;
    const char* message;
  } cases[] = {
      {"SegmX", "0", "Floating point division by zero"}, {"Alfa", "0", "Floating point division by zero"},
      {"Rov", "exp(1000)", "Floating point overflow"},   {"BoundX1", "1e40", "Floating point overflow"},
      {"Alfa", "1e-300", "Floating point overflow"},     {"Beta", "1e-300", "Floating point overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    TPanelTexts t;
    if (std::string(c.field) == "SegmX") t.SegmX = c.text;
    if (std::string(c.field) == "Alfa") t.Alfa = c.text;
    if (std::string(c.field) == "Beta") t.Beta = c.text;
    if (std::string(c.field) == "Rov") t.Rov = c.text;
    if (std::string(c.field) == "BoundX1") t.BoundX1 = c.text;
    texts = t;
    host = TRecordingHost{};
    draw3d.ClearImage({1, 2, 3});
    EXPECT_EQ(Run(), TRunOutcome::FloatError);
    EXPECT_EQ(host.floatErrors, std::vector<std::string>{c.message});
    EXPECT_EQ(host.firstPassEnds, 1);
    EXPECT_TRUE(host.pauses.empty());
  }
  // Equal bounds and no segments: 0 / 0.
  texts = TPanelTexts{};
  texts.SegmX = "0";
  texts.BoundX1 = "2";
  host = TRecordingHost{};
  EXPECT_EQ(Run(), TRunOutcome::FloatError);
  EXPECT_EQ(host.floatErrors, std::vector<std::string>{"Invalid floating point operation"});
  EXPECT_TRUE(PictureIsUniform(kBackground));
}

// The host gets each error with its place: the typed text's span, the point f
// failed or faulted at; a fault outside f and a refusal concern neither. A
// height range that leaves nothing out changes none of it.
TEST_F(RenderRunTest, ErrorsReachTheHostWithTheirPlace) {
  TRunOptions wideRange;
  wideRange.ZMin = "-1e300";
  for (const TRunOptions& options : {TRunOptions{}, wideRange}) ExpectErrorsWithTheirPlace(options);
}

void RenderRunTest::ExpectErrorsWithTheirPlace(const TRunOptions& options) {
  SCOPED_TRACE(options.ZMin.empty() ? "no height range" : "height range");
  const double step = 4.0 / 30;
  const struct {
    std::string TPanelTexts::*field;
    const char* text;
    TErrorCode code;
    std::optional<TTextSpan> span;
    bool point;
  } cases[] = {
      {&TPanelTexts::Rov, "x + y", TErrorCode::BadExpression, TTextSpan{1, 1}, false},
      {&TPanelTexts::Rov, "sqrt(1-y)", TErrorCode::NegativeRoot, TTextSpan{0, 4}, true},
      {&TPanelTexts::Rov, "exp(1000)+y", TErrorCode::FloatOverflow, std::nullopt, true},
      {&TPanelTexts::Rov, "0*exp(1000*y)", TErrorCode::FloatOverflow, std::nullopt, true},
      {&TPanelTexts::SegmX, "0", TErrorCode::FloatDivisionByZero, std::nullopt, false},
      {&TPanelTexts::SegmX, "-3", TErrorCode::RunNeverEndsX, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    texts = TPanelTexts{};
    texts.*c.field = c.text;
    host = TRecordingHost{};
    RenderRun(texts, draw3d, state, host, options);
    ASSERT_EQ(host.shown.size(), 1u);
    const TError& e = host.shown[0];
    EXPECT_EQ(e.Code, c.code);
    EXPECT_EQ(e.Span, c.span);
    ASSERT_EQ(e.Point.has_value(), c.point);
    if (!c.point) continue;
    // Where the first corner fails: sqrt as a row passes y = 1, exp(1000*y) as
    // one passes y = 0.70979 (the overflow), exp(1000) at once.
    EXPECT_GE(e.Point->X, -2.0);
    EXPECT_LE(e.Point->X, -2.0 + step);
    const double y = e.Point->Y;
    if (c.code == TErrorCode::NegativeRoot) {
      EXPECT_TRUE(y > 1 && y <= 1 + step) << y;
    }
    if (std::string(c.text).starts_with("0*")) {
      EXPECT_TRUE(y > 0.70979 && y <= 0.70979 + step) << y;
    }
    if (std::string(c.text).starts_with("exp")) {
      EXPECT_EQ(*e.Point, (TEvalPoint{-2, -2}));
    }
  }
}

TEST_F(RenderRunTest, EndlessOrOversizedLoopsAreRefusedBeforeDrawing) {
  const struct {
    const char *x1, *x2, *segmX, *y1, *y2, *segmY;
    const char* starts;
  } cases[] = {
      {"1", "1", "30", "-2", "2", "30", "Cannot draw: along x"},   // equal bounds
      {"-2", "2", "-3", "-2", "2", "30", "Cannot draw: along x"},  // negative count
      {"2", "-2", "1", "-2", "2", "30", "Cannot draw: along x"},   // one reversed segment
      {"1e15", "1000000000002048", "100000", "-2", "2", "30", "Cannot draw: along x"},  // no move
      {"-2", "2", "30", "2", "2", "30", "Cannot draw: along y"},
      {"-2", "2", "30", "-2", "2", "-1", "Cannot draw: along y"},
      {"-2", "2", "501", "-2", "2", "30", "Cannot draw: too many cells along x"},
      {"-2", "2", "30", "-2", "2", "100000", "Cannot draw: too many rows along y"},
      {"-2", "2", "2000000000", "-2", "2", "30", "Cannot draw: too many cells along x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2 << " " << c.segmX << " / " << c.y1 << " " << c.y2
                                    << " " << c.segmY);
    SetSampling(c.x1, c.x2, c.segmX, c.y1, c.y2, c.segmY);
    host = TRecordingHost{};
    EXPECT_EQ(Run(), TRunOutcome::Refused);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].rfind(c.starts, 0), 0u) << host.errors[0];
    EXPECT_EQ(host.repaints, 0);
    EXPECT_TRUE(PictureIsUniform(kBackground));
  }
}

// Limits in order and a positive count, but a step so small that adding it
// leaves the coordinate where it was: the message names that cause.
TEST_F(RenderRunTest, AStepLostToRoundingIsRefusedAsSuch) {
  const struct {
    const char *x1, *x2, *segmX, *y1, *y2, *segmY;
    TErrorCode refusal;
  } cases[] = {
      // Twelve significant digits keep these apart no more: equal after rounding.
      {"1e15", "1000000000000001", "500", "-2", "2", "30", TErrorCode::RunStepLostX},
      // Apart, but a step of 0.02 vanishes at 1e15.
      {"-2", "2", "30", "1e15", "1000000000002048", "100000", TErrorCode::RunStepLostY},
      {"1", "1", "30", "-2", "2", "30", TErrorCode::RunNeverEndsX},   // typed equal: as before
      {"2", "-2", "1", "-2", "2", "30", TErrorCode::RunNeverEndsX},   // one reversed segment: as before
      {"-2", "2", "-3", "-2", "2", "30", TErrorCode::RunNeverEndsX},  // a negative count: as before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.segmX << " / " << c.y1 << " " << c.segmY);
    SetSampling(c.x1, c.x2, c.segmX, c.y1, c.y2, c.segmY);
    host = TRecordingHost{};
    EXPECT_EQ(Run(), TRunOutcome::Refused);
    EXPECT_EQ(host.errors, std::vector<std::string>{MessageText(c.refusal)});
  }
}

// A function whose whole powers cost hundreds of thousands of multiplications
// at every point would keep a large grid busy for minutes: refused before
// anything is drawn. Fewer points, or the same at a bearable cost, still draw.
TEST_F(RenderRunTest, ARunThatWouldTakeMinutesIsRefused) {
  std::string heavy = "sin(x)";
  for (int k = 0; k < 126; ++k) heavy += "^4096";
  const struct {
    std::string function;
    const char* segments;
    TRunOutcome outcome;
  } cases[] = {
      {heavy, "500", TRunOutcome::Refused},
      {"sin(x)^4096^4096^4096", "500", TRunOutcome::Refused},
      {"sin(x)^4096^4096^4096", "20", TRunOutcome::Completed},
      {"cos(x)^2000+y", "100", TRunOutcome::Completed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function.substr(0, 30) + " / " + c.segments);
    texts.Rov = c.function;
    texts.SegmX = texts.SegmY = c.segments;
    host = TRecordingHost{};
    EXPECT_EQ(Run(), c.outcome);
    if (c.outcome == TRunOutcome::Refused) {
      EXPECT_EQ(host.errors, std::vector<std::string>{MessageText(TErrorCode::RunTooSlow)});
      EXPECT_EQ(host.repaints, 0);
      EXPECT_TRUE(PictureIsUniform(kBackground));
    }
  }
}

// Between its yields, one per row, the run hands the host a chance to handle
// input every few cells, also while it draws the shaded pass and after the pause;
// a host that says the program is ending stops it there.
TEST_F(RenderRunTest, TheHostCanHandleInputEveryFewCells) {
  texts.SegmX = "200";
  texts.SegmY = "1";  // two rows of 201 or more cells in each pass
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  // The cells of the flat pass, the sampling and the shaded pass, sixteen a call.
  const int cells = 201 * 2 + state.Grid.Columns() * state.Grid.Rows() + 200 * 1;
  EXPECT_GE(host.keepAlives, cells / 16);
  EXPECT_EQ(host.yields, 2 + 2);

  const int stops[] = {1, host.keepAlives / 2, host.keepAlives};
  for (const int stop : stops) {
    SCOPED_TRACE(stop);
    host = TRecordingHost{};
    host.stopAfterKeepAlives = stop;
    EXPECT_EQ(Run(), TRunOutcome::Stopped);
    EXPECT_EQ(host.keepAlives, stop);
  }
}

TEST_F(RenderRunTest, FiveHundredSegmentsStillRun) {
  texts.SegmX = "500";
  texts.SegmY = "2";
  EXPECT_EQ(Run(), TRunOutcome::Completed);
  EXPECT_EQ(state.Grid.Columns(), 501);  // the accumulated x lands just above the sampling bound
}

// A flat plane z = 0 over one segment: every cell faces up, and its colour
// follows from the light's height alone. sin 30 in doubles is just below 1/2,
// so the truncated channels are 143 * 0.49999999999999994 = 71, 188 * ... = 93.
TEST_F(RenderRunTest, FlatPlaneTakesTheLightsCosine) {
  texts.Rov = "0";
  texts.BoundX1 = texts.BoundY1 = "-0.5";
  texts.BoundX2 = texts.BoundY2 = "0.5";
  texts.SegmX = texts.SegmY = "1";
  const struct {
    const char *beta, *betaLight;
    TColorRGB centre;
  } cases[] = {
      {"30", "30", {71, 117, 127}},   // front, lit: half the front colour
      {"30", "-30", {0, 0, 0}},       // front, light from below: black
      {"-30", "30", {0, 0, 0}},       // back seen, light on the front: black
      {"-30", "-30", {127, 93, 55}},  // back seen and lit: half the back colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beta << " " << c.betaLight);
    texts.Beta = c.beta;
    texts.BetaLight = c.betaLight;
    host = TRecordingHost{};
    host.draw3d = &draw3d;
    ASSERT_EQ(Run(), TRunOutcome::Completed);
    // The origin lies in the picture plane and maps to pixel (269, 192).
    EXPECT_EQ(host.firstPassCentre, c.centre);
    EXPECT_EQ(draw3d.GetImagePixel({269, 192}), c.centre);
    EXPECT_EQ(draw3d.GetImagePixel({0, 0}), kBackground);
  }
}

TEST_F(RenderRunTest, StopsAtTheFirstYieldWhenTheProgramEnds) {
  host.stopAfterYields = 1;
  EXPECT_EQ(Run(), TRunOutcome::Stopped);
  EXPECT_EQ(host.repaints, 1);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_EQ(host.firstPassEnds, 1);
}

TEST_F(RenderRunTest, ARunDependsOnlyOnItsInputs) {
  texts.Rov = "sin(x)*cos(y)";
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  const std::vector<uint8_t> first(draw3d.Image.Bits(), draw3d.Image.Bits() + 500 * 1500);
  texts = TPanelTexts{};
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  texts.Rov = "sin(x)*cos(y)";
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), draw3d.Image.Bits()));
}

}  // namespace
}  // namespace tessvane
