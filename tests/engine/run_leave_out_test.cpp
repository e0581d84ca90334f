// Runs that leave cells out: where f is undefined (Holes) and where its value
// lies outside the height range. With the options on, a surface defined and in
// range everywhere draws exactly as without them; otherwise the picture holds
// nothing but the cells whose corners are all drawn.
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/run.h"
#include "surface_support.h"

namespace tessvane {
namespace {

using namespace testing_support;

TPanelTexts Texts(std::initializer_list<std::pair<std::string TPanelTexts::*, const char*>> changes) {
  TPanelTexts t;
  for (const auto& [field, text] : changes) t.*field = text;
  return t;
}

TRunOptions Options(bool holes, const char* zMin = "", const char* zMax = "", bool farToNear = false) {
  TRunOptions o;
  o.Holes = holes;
  o.ZMin = zMin;
  o.ZMax = zMax;
  o.FarToNear = farToNear;
  return o;
}

using T = TPanelTexts;

TEST(RunLeaveOut, SurfacesDefinedEverywhereDrawAsWithoutTheOptions) {
  const struct {
    const char* name;
    TPanelTexts texts;
    bool farToNear;
    const char *lowest, *highest;  // a range that holds every height, the lowest one on its bound
  } scenes[] = {
      {"default", {}, false, "-4", "0"},
      {"saddle from behind, far to near", Texts({{&T::Rov, "(x^2-y^2)/4"}, {&T::Alfa, "200"}}), true, "-1.3",
       "1.3"},
      {"uneven grid",
       Texts({{&T::Rov, "cos(x*y)+y/3"}, {&T::BoundX2, "2.5"}, {&T::SegmX, "7"}, {&T::SegmY, "3"}}), false,
       "-2", "3"},
      {"reversed x bounds", Texts({{&T::BoundX1, "2"}, {&T::BoundX2, "-2"}}), false, "-4", "0"},
  };
  for (const auto& scene : scenes) {
    TDraw3D draw3d;
    const TSceneResult off = RunScene(scene.texts, Options(false, "", "", scene.farToNear), draw3d);
    ASSERT_EQ(off.Outcome, TRunOutcome::Completed) << scene.name;
    EXPECT_TRUE(off.Counts.empty());
    const struct {
      const char* name;
      TRunOptions options;
    } options[] = {
        {"holes", Options(true, "", "", scene.farToNear)},
        {"a range", Options(false, scene.lowest, scene.highest, scene.farToNear)},
        {"both", Options(true, scene.lowest, "1e300", scene.farToNear)},
    };
    for (const auto& o : options) {
      SCOPED_TRACE(std::string(scene.name) + " / " + o.name);
      const TSceneResult on = RunScene(scene.texts, o.options, draw3d);
      EXPECT_EQ(on.Outcome, TRunOutcome::Completed);
      EXPECT_TRUE(on.Messages.empty());
      EXPECT_TRUE(SamePicture(on.Flat, off.Flat));
      EXPECT_TRUE(SamePicture(on.Final, off.Final));
      ASSERT_FALSE(on.Counts.empty());
      for (const TLeftOut& c : on.Counts) EXPECT_EQ(c.LeftOut, 0);
    }
  }
}

// Whether the pixel of P is drawn, with one pixel's slack for rounding.
bool DrawnNear(const TPixelSet& drawn, TScreenPoint p) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (drawn.Has(p.x + dx, p.y + dy)) return true;
  return false;
}

// The upper unit hemisphere over -1..1: every cell with a corner outside the
// disc is left out. The cells drawn are chords inside the half ball, so every
// pixel drawn lies in the image of its dome or its base disc; and the dome
// well inside the rim is drawn.
TEST(RunLeaveOut, TheDomeDrawsInsideItsProjection) {
  const TPanelTexts dome = Texts({{&T::Rov, "sqrt(1-x^2-y^2)"},
                                  {&T::BoundX1, "-1"},
                                  {&T::BoundX2, "1"},
                                  {&T::BoundY1, "-1"},
                                  {&T::BoundY2, "1"},
                                  {&T::X1, "-2"},
                                  {&T::X2, "2"},
                                  {&T::Y1, "-2.2"},
                                  {&T::Y2, "1.80"}});
  TDraw3D draw3d;
  const TSceneResult without = RunScene(dome, Options(false), draw3d);
  EXPECT_EQ(without.Outcome, TRunOutcome::ExpressionError);
  EXPECT_EQ(without.Messages, std::vector<std::string>{"Záporný argument odmocniny"});

  const TSceneResult with = RunScene(dome, Options(true), draw3d);
  ASSERT_EQ(with.Outcome, TRunOutcome::Completed);
  EXPECT_TRUE(with.Messages.empty());
  ASSERT_EQ(with.Counts.size(), 2u);
  EXPECT_FALSE(with.Counts[0].ShadedPass);
  EXPECT_EQ(with.Counts[0].Cells, 31 * 31);
  EXPECT_TRUE(with.Counts[1].ShadedPass);
  EXPECT_EQ(with.Counts[1].Cells, 31 * 30);
  for (const TLeftOut& c : with.Counts) {
    EXPECT_GT(c.LeftOut, c.Cells / 4);  // the corners and the extra row and column
    EXPECT_LT(c.LeftOut, c.Cells / 2);
  }

  TPixelSet image;
  int innerMissing = 0;
  const TPixelSet drawn = DrawnPixels(with.Final);
  constexpr double kDegree = 3.14159265358979323846 / 180;
  for (int a = 0; a < 3600; ++a) {
    const double theta = a * 0.1 * kDegree;
    for (int b = 0; b <= 900; ++b) {
      const double phi = b * 0.1 * kDegree, r = std::cos(phi);
      const TScreenPoint onDome =
          draw3d.ProjectToScreen({r * std::cos(theta), r * std::sin(theta), std::sin(phi)});
      const TScreenPoint onBase = draw3d.ProjectToScreen({r * std::cos(theta), r * std::sin(theta), 0});
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          image.Add(onDome.x + dx, onDome.y + dy);
          image.Add(onBase.x + dx, onBase.y + dy);
        }
      if (r <= 0.8 && !DrawnNear(drawn, onDome)) ++innerMissing;
    }
  }
  EXPECT_EQ(CountOutside(drawn, image), 0);
  EXPECT_EQ(innerMissing, 0);
}

// Over -2..2 each has points where it is undefined: without Holes the run ends
// with the message; with it only cells with an undefined corner are missing.
TEST(RunLeaveOut, FunctionsDrawTheirDefinedParts) {
  const struct {
    const char* function;
    const char* message;
    std::function<double(double, double)> f;  // NaN where undefined, with a margin
  } cases[] = {
      {"ln(x)", "Nepřípustný argument logaritmu",
       [](double x, double) { return x > 1e-9 ? std::log(x) : NAN; }},
      {"x/y", "Dělení nulou", [](double x, double y) { return std::fabs(y) > 1e-9 ? x / y : NAN; }},
      {"1/(x^2+y^2)", "Dělení nulou",
       [](double x, double y) { return x * x + y * y > 1e-9 ? 1 / (x * x + y * y) : NAN; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const TPanelTexts texts = Texts({{&T::Rov, c.function}});
    TDraw3D draw3d;
    const TSceneResult without = RunScene(texts, Options(false), draw3d);
    EXPECT_EQ(without.Outcome, TRunOutcome::ExpressionError);
    EXPECT_EQ(without.Messages, std::vector<std::string>{c.message});

    const TSceneResult with = RunScene(texts, Options(true), draw3d);
    ASSERT_EQ(with.Outcome, TRunOutcome::Completed);
    ASSERT_EQ(with.Counts.size(), 2u);
    for (const TLeftOut& n : with.Counts) {
      EXPECT_GT(n.LeftOut, 0);
      EXPECT_LT(n.LeftOut, n.Cells);
    }
    const TSurfaceModel model{c.f, -2, 2, -2, 2, 30, 30, 32, 31};  // every cell either pass samples
    const TPixelSet defined = CoveredByCells(draw3d, model, [](const std::array<TPoint3D, 4>& cell) {
      for (const TPoint3D& p : cell)
        if (std::isnan(p.z)) return false;
      return true;
    });
    const TPixelSet drawn = DrawnPixels(with.Final);
    EXPECT_EQ(CountOutside(drawn, defined), 0);
    EXPECT_GT(drawn.Count(), 10000);
  }
}

// Every height drawn lies in the range: each drawn pixel is covered by a cell
// whose corners all lie in it, as the test computes the surface itself. The
// same surface drawn whole paints outside those cells, so the range is what
// kept the picture inside them.
TEST(RunLeaveOut, NoDrawnPixelComesFromAHeightOutsideTheRange) {
  const struct {
    const char* function;
    bool holes;
    double zMin, zMax;
    const char *zMinText, *zMaxText;
    std::function<double(double, double)> f;
  } cases[] = {
      {"1/(x^2+y^2)", true, -HUGE_VAL, 5, "", "5",
       [](double x, double y) { return x * x + y * y > 1e-9 ? 1 / (x * x + y * y) : NAN; }},
      {"x^2-y^2", false, -1, 1, "-1", "1", [](double x, double y) { return x * x - y * y; }},
      {"3*sin(x*y)", false, -1, HUGE_VAL, " -1", "", [](double x, double y) { return 3 * std::sin(x * y); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const TPanelTexts texts =
        Texts({{&T::Rov, c.function}, {&T::X1, "-7"}, {&T::X2, "7"}, {&T::Y1, "-8"}, {&T::Y2, "6.00"}});
    TDraw3D draw3d;
    const TSceneResult clipped = RunScene(texts, Options(c.holes, c.zMinText, c.zMaxText), draw3d);
    ASSERT_EQ(clipped.Outcome, TRunOutcome::Completed);
    ASSERT_EQ(clipped.Counts.size(), 2u);
    EXPECT_GT(clipped.Counts[1].LeftOut, 0);

    const TSurfaceModel model{c.f, -2, 2, -2, 2, 30, 30, 32, 31};  // every cell either pass samples
    const TPixelSet inRange = CoveredByCells(draw3d, model, [&c](const std::array<TPoint3D, 4>& cell) {
      for (const TPoint3D& p : cell)
        if (!(p.z >= c.zMin && p.z <= c.zMax)) return false;
      return true;
    });
    EXPECT_EQ(CountOutside(DrawnPixels(clipped.Final), inRange), 0);
    EXPECT_EQ(CountOutside(DrawnPixels(clipped.Flat), inRange), 0);

    const TSceneResult whole = RunScene(texts, Options(c.holes), draw3d);
    ASSERT_EQ(whole.Outcome, TRunOutcome::Completed);
    EXPECT_GT(CountOutside(DrawnPixels(whole.Final), inRange), 100);
  }
}

// Without Holes a range leaves out only what lies outside it: a message of f
// still ends the run, as it always did.
TEST(RunLeaveOut, ARangeAloneDoesNotForgiveMessages) {
  TDraw3D draw3d;
  const TSceneResult r = RunScene(Texts({{&T::Rov, "ln(x)"}}), Options(false, "-1", "1"), draw3d);
  EXPECT_EQ(r.Outcome, TRunOutcome::ExpressionError);
  EXPECT_EQ(r.Messages, std::vector<std::string>{"Nepřípustný argument logaritmu"});
}

// Compile errors, a malformed expression (it fails wherever f is evaluated),
// refusals and faults of the geometry end the run with Holes as without it; a
// fault of f's own evaluation leaves its point out.
TEST(RunLeaveOut, WhatStillEndsTheRun) {
  const struct {
    TPanelTexts texts;
    TRunOutcome outcome;
    const char* message;
  } cases[] = {
      {Texts({{&T::Rov, "x y"}}), TRunOutcome::ExpressionError, "Chybny vyraz"},
      {Texts({{&T::Rov, "x+"}}), TRunOutcome::ExpressionError, "Chybný výraz"},
      {Texts({{&T::Rov, "(x)(y)"}}), TRunOutcome::ExpressionError, "Chybný výraz"},
      {Texts({{&T::BoundX1, "1"}, {&T::BoundX2, "1"}}), TRunOutcome::Refused,
       "Cannot draw: along x the cells would never reach the upper limit. Give two different x Function "
       "Limits, the lower one first, and a positive No. of Segments."},
      {Texts({{&T::Alfa, "0"}}), TRunOutcome::FloatError, "Floating point division by zero"},
      // Finite heights whose cell normal overflows.
      {Texts({{&T::Rov, "10^300*x*y"}}), TRunOutcome::FloatError, "Floating point overflow"},
      {Texts({{&T::Rov, "0^x"}}), TRunOutcome::Completed, ""},  // a division by zero for x < 0
      {Texts({{&T::Rov, "exp(1000*x^2)/exp(1000*x^2)"}}), TRunOutcome::Completed, ""},  // 1, or an overflow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.Rov);
    TDraw3D draw3d;
    const TSceneResult r = RunScene(c.texts, Options(true), draw3d);
    EXPECT_EQ(r.Outcome, c.outcome);
    EXPECT_EQ(r.Messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// Over -2..-1 ln is undefined everywhere: both passes report every cell left
// out, the picture stays cleared, and the host still gets its chances to
// handle input, which no drawing gives it here.
TEST(RunLeaveOut, EveryCellLeftOutDrawsNothing) {
  TDraw3D draw3d;
  const TPanelTexts texts =
      Texts({{&T::Rov, "ln(x)"}, {&T::BoundX2, "-1"}, {&T::SegmX, "200"}, {&T::SegmY, "2"}});
  const TSceneResult r = RunScene(texts, Options(true), draw3d);
  ASSERT_EQ(r.Outcome, TRunOutcome::Completed);
  ASSERT_EQ(r.Counts.size(), 2u);
  for (const TLeftOut& c : r.Counts) EXPECT_EQ(c.LeftOut, c.Cells);
  EXPECT_EQ(DrawnPixels(r.Final).Count(), 0);
  EXPECT_GE(r.KeepAlives, (r.Counts[0].Cells + r.Counts[1].Cells) / 16);
}

// x*y over the unit square in one segment: the runs sample cells (0, 0) to
// (2, 1), and a highest height of 1.5 keeps only cell (0, 0), whose corners
// reach 1. The shaded pass takes corners 2, 3 and 4 from cells left out, so
// every corner takes the cell's own shade and the cell shows one colour: the
// flat pass's. Drawn whole, the same cell shades from its neighbours' normals.
// The light falls on the side the eye sees, so that colour is not black.
TEST(RunLeaveOut, ACornerWhoseCellIsLeftOutTakesTheCellsOwnShade) {
  const TPanelTexts texts = Texts({{&T::Rov, "x*y"},
                                   {&T::BoundX1, "0"},
                                   {&T::BoundX2, "1"},
                                   {&T::BoundY1, "0"},
                                   {&T::BoundY2, "1"},
                                   {&T::SegmX, "1"},
                                   {&T::SegmY, "1"},
                                   {&T::X1, "-1.5"},
                                   {&T::X2, "1.5"},
                                   {&T::Y1, "-1.5"},
                                   {&T::Y2, "1.50"},
                                   {&T::AlfaLight, "250"},
                                   {&T::BetaLight, "40"}});
  for (const bool farToNear : {false, true}) {
    SCOPED_TRACE(farToNear ? "far to near" : "grid order");
    TDraw3D draw3d;
    const TSceneResult clipped = RunScene(texts, Options(false, "", "1.5", farToNear), draw3d);
    ASSERT_EQ(clipped.Outcome, TRunOutcome::Completed);
    ASSERT_EQ(clipped.Counts.size(), 2u);
    EXPECT_EQ(clipped.Counts[0].Cells, 4);
    EXPECT_EQ(clipped.Counts[0].LeftOut, 3);
    EXPECT_EQ(clipped.Counts[1].Cells, 2);
    EXPECT_EQ(clipped.Counts[1].LeftOut, 1);
    const TPixelSet drawn = DrawnPixels(clipped.Final);
    std::set<std::tuple<int, int, int>> colours;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x)
        if (drawn.Has(x, y)) {
          const TColorRGB c = PixelAt(clipped.Final, x, y);
          colours.insert({c.r, c.g, c.b});
          EXPECT_TRUE(PixelAt(clipped.Flat, x, y) == c) << x << "," << y;
        }
    ASSERT_EQ(colours.size(), 1u);
    const auto [r, g, b] = *colours.begin();
    EXPECT_GT(r + g + b, 200) << r << " " << g << " " << b;
    EXPECT_GT(drawn.Count(), 1000);

    const TSceneResult whole = RunScene(texts, Options(false, "", "", farToNear), draw3d);
    std::set<std::tuple<int, int, int>> wholeColours;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x)
        if (drawn.Has(x, y)) {
          const TColorRGB c = PixelAt(whole.Final, x, y);
          wholeColours.insert({c.r, c.g, c.b});
        }
    EXPECT_GT(wholeColours.size(), 10u);
  }
}

TEST(RunLeaveOut, AHeightBeyondTheDoubleRangeFaultsAsAnInput) {
  TDraw3D draw3d;
  const TSceneResult r = RunScene(TPanelTexts{}, Options(false, "1e400", ""), draw3d);
  EXPECT_EQ(r.Outcome, TRunOutcome::FloatError);
  EXPECT_EQ(r.Messages, std::vector<std::string>{"Floating point overflow"});
}

}  // namespace
}  // namespace tessvane
