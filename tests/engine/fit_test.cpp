// Fit picture: from any side and distance, every point the run then draws lies
// inside the picture, at least the margin from its edges, and the surface
// reaches the margin on one side at least. Checked on the surface as the test
// computes it, projected through the view the fitted run set up.
#include "engine/fit.h"

#include <cmath>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "surface_support.h"

namespace tessvane {
namespace {

using namespace testing_support;
using T = TPanelTexts;

TPanelTexts Texts(std::initializer_list<std::pair<std::string TPanelTexts::*, const char*>> changes) {
  TPanelTexts t;
  for (const auto& [field, text] : changes) t.*field = text;
  return t;
}

TRunOptions Options(bool holes = false, const char* zMax = "") {
  TRunOptions o;
  o.Holes = holes;
  o.ZMax = zMax;
  return o;
}

// A decimal as a person would type it: no exponent, at most four significant digits.
bool Typable(const std::string& text) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, number)) return false;
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits.size() <= 4;
}

struct TBox {
  int32_t left = 500, top = 500, right = -1, bottom = -1;
  void Add(int32_t x, int32_t y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // The smallest distance from a side of the box to the picture's edge.
  int32_t Gap() const { return std::min({left, top, 499 - right, 499 - bottom}); }
};

struct TFitScene {
  const char* name;
  TPanelTexts texts;
  TRunOptions options;
  std::function<double(double, double)> f;  // NaN where a point is left out
  double bound;                             // the limits are -bound .. bound
  int32_t clientWidth = 500, clientHeight = 500;
  // The surface comes within a few pixels of the margin: not where Y2's two
  // decimals are coarse against the picture's span, and the scale must grow.
  bool tight = true;
};

double Gauss(double x, double y) { return -4 * std::exp(-x * x - y * y); }

TEST(FitPicture, EveryDrawnPointLiesInsideTheMarginAndTheSurfaceReachesIt) {
  const TFitScene scenes[] = {
      {"default", {}, Options(), Gauss, 2},
      {"steep saddle", Texts({{&T::Rov, "x^2-y^2"}}), Options(),
       [](double x, double y) { return x * x - y * y; }, 2},
      {"spike", Texts({{&T::Rov, "1/(x^2+y^2+0.1)"}}), Options(),
       [](double x, double y) { return 1 / (x * x + y * y + 0.1); }, 2},
      {"from behind", Texts({{&T::Rov, "(x^2-y^2)/4"}, {&T::Alfa, "200"}}), Options(),
       [](double x, double y) { return (x * x - y * y) / 4; }, 2},
      {"from below, fourth quadrant",
       Texts({{&T::Rov, "x*y/2"}, {&T::Alfa, "300"}, {&T::Beta, "-25"}, {&T::BetaLight, "-40"}}), Options(),
       [](double x, double y) { return x * y / 2; }, 2},
      {"steep view",
       Texts({{&T::Rov, "abs(x)*arctan(y)+sqr(x)/5"}, {&T::Alfa, "135"}, {&T::Beta, "15"}, {&T::D, "4"}}),
       Options(), [](double x, double y) { return std::fabs(x) * std::atan(y) + x * x / 5; }, 2},
      {"eye close to the box", Texts({{&T::D, "3"}}), Options(), Gauss, 2},
      {"eye just above the box",
       Texts({{&T::Rov, "x*y"},
              {&T::Beta, "80"},
              {&T::D, "2"},
              {&T::BoundX1, "-1"},
              {&T::BoundX2, "1"},
              {&T::BoundY1, "-1"},
              {&T::BoundY2, "1"}}),
       Options(), [](double x, double y) { return x * y; }, 1},
      {"a window twice as wide as high", {}, Options(), Gauss, 2, 600, 300},
      {"a window higher than wide", Texts({{&T::Rov, "x^2-y^2"}}), Options(),
       [](double x, double y) { return x * x - y * y; }, 2, 300, 450},
      {"a tiny surface",
       Texts({{&T::Rov, "x*y"},
              {&T::BoundX1, "-0.01"},
              {&T::BoundX2, "0.01"},
              {&T::BoundY1, "-0.01"},
              {&T::BoundY2, "0.01"}}),
       Options(), [](double x, double y) { return x * y; }, 0.01},
      {"a surface so small that Y2's two decimals matter",
       Texts({{&T::Rov, "x*y"},
              {&T::BoundX1, "-0.003"},
              {&T::BoundX2, "0.003"},
              {&T::BoundY1, "-0.003"},
              {&T::BoundY2, "0.003"}}),
       Options(), [](double x, double y) { return x * y; }, 0.003, 500, 500, false},
      {"dome, holes",
       Texts({{&T::Rov, "sqrt(1-x^2-y^2)"},
              {&T::BoundX1, "-1"},
              {&T::BoundX2, "1"},
              {&T::BoundY1, "-1"},
              {&T::BoundY2, "1"}}),
       Options(true),
       [](double x, double y) { return x * x + y * y <= 1 ? std::sqrt(1 - x * x - y * y) : NAN; }, 1},
      {"volcano, holes and a highest height", Texts({{&T::Rov, "1/(x^2+y^2)"}}), Options(true, "5"),
       [](double x, double y) { return x * x + y * y > 0.2 ? 1 / (x * x + y * y) : NAN; }, 2},
  };
  const int32_t margin = FitMargin(500, 500);
  ASSERT_EQ(margin, 10);
  for (const TFitScene& s : scenes) {
    SCOPED_TRACE(s.name);
    const TFit fit = FitPicture(s.texts, s.options, {s.clientWidth, s.clientHeight, 500, 500});
    ASSERT_EQ(fit.Outcome, TFitOutcome::Fitted);
    EXPECT_TRUE(Typable(fit.X1) && Typable(fit.X2) && Typable(fit.Y1))
        << fit.X1 << " " << fit.X2 << " " << fit.Y1;
    TDraw3D expectY2;
    EXPECT_EQ(fit.Y2, SetY2(fit.X1, fit.X2, fit.Y1, s.clientWidth, s.clientHeight, expectY2));

    TPanelTexts fitted = s.texts;
    fitted.X1 = fit.X1;
    fitted.X2 = fit.X2;
    fitted.Y1 = fit.Y1;
    fitted.Y2 = fit.Y2;
    TDraw3D draw3d;
    const TSceneResult run = RunScene(fitted, s.options, draw3d);
    ASSERT_EQ(run.Outcome, TRunOutcome::Completed);

    // The cells drawn: the flat pass's rows, the sampling's columns but its last.
    const TSurfaceModel model{
        s.f, -s.bound, s.bound, -s.bound, s.bound, 30, 30, run.SampleColumns - 1, run.SampleRows};
    TBox points;
    for (int j = 0; j < model.Rows; ++j)
      for (int i = 0; i < model.Columns; ++i) {
        const std::array<TPoint3D, 4> cell = model.Cell(i, j);
        if (std::any_of(cell.begin(), cell.end(), [](const TPoint3D& p) { return std::isnan(p.z); }))
          continue;
        for (const TPoint3D& p : cell) {
          const TScreenPoint q = draw3d.ProjectToScreen(p);
          points.Add(q.x, q.y);
        }
      }
    // The test's grid nodes may differ from the run's in the last bit: a pixel's slack.
    EXPECT_GE(points.Gap(), margin - 1);

    TBox picture;
    const TPixelSet drawn = DrawnPixels(run.Final);
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x)
        if (drawn.Has(x, y)) picture.Add(x, y);
    EXPECT_GE(picture.Gap(), margin - 1);
    if (s.tight) {
      EXPECT_LE(picture.Gap(), margin + 3)
          << picture.left << " " << picture.top << " " << picture.right << " " << picture.bottom;
    }
  }
}

TEST(FitPicture, RefusesWhatNoScaleCanFrame) {
  const struct {
    const char* name;
    TPanelTexts texts;
    TRunOptions options;
    TErrorCode refusal;
  } cases[] = {
      {"eye inside the surface's box", Texts({{&T::D, "1"}}), Options(), TErrorCode::FitBehindEye},
      {"eye at the origin", Texts({{&T::D, "0"}}), Options(), TErrorCode::FitBehindEye},
      {"eye below the surface", Texts({{&T::Rov, "x*y-8"}, {&T::Beta, "-30"}, {&T::D, "5"}}), Options(),
       TErrorCode::FitBehindEye},
      {"every cell left out", Texts({{&T::Rov, "ln(x)"}, {&T::BoundX2, "-1"}}), Options(true),
       TErrorCode::FitNothingDrawn},
      {"every height above the range", {}, Options(false, "-5"), TErrorCode::FitNothingDrawn},
      // Beside the eye's distance the surface's size is lost: every point projects alike.
      {"a surface far too small",
       Texts({{&T::BoundX1, "-1e-30"},
              {&T::BoundX2, "1e-30"},
              {&T::BoundY1, "-1e-30"},
              {&T::BoundY2, "1e-30"}}),
       Options(), TErrorCode::FitOutOfReach},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TFit fit = FitPicture(c.texts, c.options, {});
    EXPECT_EQ(fit.Outcome, TFitOutcome::Refused);
    EXPECT_EQ(fit.Refusal, c.refusal);
  }
  // Left out, the points behind the eye no longer count.
  EXPECT_EQ(FitPicture(Texts({{&T::D, "3"}, {&T::Rov, "x^2"}}), Options(), {}).Refusal,
            TErrorCode::FitBehindEye);
  EXPECT_EQ(FitPicture(Texts({{&T::D, "3"}, {&T::Rov, "x^2"}}), Options(false, "1"), {}).Outcome,
            TFitOutcome::Fitted);
}

// Where the run itself would end with a message or a refusal, the fit leaves
// the scale alone so the run can say so; the scale typed plays no part.
TEST(FitPicture, LeavesTheRunsOwnErrorsToTheRun) {
  const struct {
    TPanelTexts texts;
    TRunOptions options;
    TFitOutcome outcome;
  } cases[] = {
      {Texts({{&T::Rov, "x y"}}), Options(), TFitOutcome::RunFails},
      {Texts({{&T::Rov, "x+"}}), Options(true), TFitOutcome::RunFails},
      {Texts({{&T::Rov, "ln(x)"}}), Options(), TFitOutcome::RunFails},
      {Texts({{&T::Rov, "ln(x)"}}), Options(true), TFitOutcome::Fitted},
      {Texts({{&T::Rov, "exp(1000*x^2)"}}), Options(), TFitOutcome::RunFails},
      {Texts({{&T::Alfa, "0"}}), Options(), TFitOutcome::RunFails},
      {Texts({{&T::BoundX1, "1"}, {&T::BoundX2, "1"}}), Options(), TFitOutcome::RunFails},
      {Texts({{&T::X1, "1"}, {&T::X2, "1"}}), Options(), TFitOutcome::Fitted},
      {Texts({{&T::X1, "1e400"}}), Options(), TFitOutcome::Fitted},
  };
  const TFit plain = FitPicture({}, {}, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.Rov + " " + c.texts.X1);
    const TFit fit = FitPicture(c.texts, c.options, {});
    EXPECT_EQ(fit.Outcome, c.outcome);
    if (c.texts.Rov == TPanelTexts{}.Rov && fit.Outcome == TFitOutcome::Fitted) {
      EXPECT_EQ(fit.X1, plain.X1);
      EXPECT_EQ(fit.X2, plain.X2);
      EXPECT_EQ(fit.Y1, plain.Y1);
    }
  }
}

// Room for the colour bar: the fitted surface keeps the reserve clear along the
// right edge and still reaches the margin at the left, so it is centred in what is left.
TEST(FitPicture, KeepsTheReserveAlongTheRightEdgeFree) {
  for (const int32_t reserve : {0, 70}) {
    SCOPED_TRACE(reserve);
    TFitSize size;
    size.RightReserve = reserve;
    const TFit fit = FitPicture({}, Options(), size);
    ASSERT_EQ(fit.Outcome, TFitOutcome::Fitted);
    const TPanelTexts texts = Texts({{&T::X1, fit.X1.c_str()},
                                     {&T::X2, fit.X2.c_str()},
                                     {&T::Y1, fit.Y1.c_str()},
                                     {&T::Y2, fit.Y2.c_str()}});
    TDraw3D draw3d;
    const TSceneResult r = RunScene(texts, Options(), draw3d);
    ASSERT_EQ(r.Outcome, TRunOutcome::Completed);
    int32_t left = 500, right = -1;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x)
        if (PixelAt(r.Final, x, y) != kBackgroundColor) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    const int32_t margin = FitMargin(500, 500);
    EXPECT_GE(left, margin);
    EXPECT_LE(right, 499 - margin - reserve);
    EXPECT_LE(left + (499 - right) - reserve,
              2 * margin + 8);  // centred between the margins, to a few pixels
  }
}

}  // namespace
}  // namespace tessvane
