/*
 * Tests ReadParameters, which turns the panel texts into the window, bounds, angle, light,
 * distance, segment and function fields, and SetY2, which derives the window's upper Y limit from
 * the other scale texts and the picture size. Window and bounds pass through 48-bit real rounding,
 * angles and distance keep the full double, and segment counts truncate toward zero. The steps run
 * in a fixed order, so a fault stops the run with the earlier fields written and the later ones
 * still at their sentinels.
 */
#include "engine/intake.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/fp_error.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::FaultText;

class ParameterIntake : public testing::Test {
 protected:
  // Destinations hold a sentinel, so a step that did not run shows.
  void SetUp() override {
    draw3d.X1 = draw3d.X2 = draw3d.Y1 = draw3d.Y2 = kUnset;
    draw3d.AlfaLight = draw3d.BetaLight = draw3d.D = kUnset;
    bounds.BoundX1 = bounds.BoundX2 = bounds.BoundY1 = bounds.BoundY2 = kUnset;
    // The segment counts are integers, so their sentinel is -99 rather than kUnset.
    run.SegmX = run.SegmY = -99;
    run.Alfa = run.Beta = kUnset;
    run.Rov = "unset";
  }
  void Read() { ReadParameters(texts, draw3d, bounds, run); }

  static constexpr double kUnset = -999;
  TPanelTexts texts;
  TDraw3D draw3d;
  TBounds bounds;
  TRunParameters run;
};

// Each default is exact in a 40-bit mantissa, so 48-bit rounding leaves these values unchanged.
TEST_F(ParameterIntake, DefaultTexts) {
  Read();
  EXPECT_EQ(draw3d.X1, -3.5);
  EXPECT_EQ(draw3d.X2, 3);
  EXPECT_EQ(draw3d.Y1, -4);
  EXPECT_EQ(draw3d.Y2, 2.5);
  EXPECT_EQ(run.SegmX, 30);
  EXPECT_EQ(run.SegmY, 30);
  EXPECT_EQ(bounds.BoundX1, -2);
  EXPECT_EQ(bounds.BoundX2, 2);
  EXPECT_EQ(bounds.BoundY1, -2);
  EXPECT_EQ(bounds.BoundY2, 2);
  EXPECT_EQ(run.Alfa, 20);
  EXPECT_EQ(run.Beta, 30);
  EXPECT_EQ(draw3d.AlfaLight, 60);
  EXPECT_EQ(draw3d.BetaLight, 30);
  EXPECT_EQ(draw3d.D, 7);
  EXPECT_EQ(run.Rov, "-4*exp(-x^2-y^2)");
}

// In window and bounds, 0.1 comes back as its 48-bit rounding, and 1e-40 lies below that format's
// range and becomes 0. Angles, light and distance keep 0.1 as the double.
TEST_F(ParameterIntake, WindowAndBoundsPassThe48BitRealAnglesDoNot) {
  texts.X1 = texts.Y2 = texts.BoundY2 = "0.1";
  texts.Alfa = texts.BetaLight = texts.D = "0.1";
  texts.BoundX1 = "1e-40";
  texts.Beta = "-7 ";  // malformed: its sign is lost
  Read();
  EXPECT_EQ(draw3d.X1, 0.10000000000002274);
  EXPECT_EQ(draw3d.Y2, 0.10000000000002274);
  EXPECT_EQ(bounds.BoundY2, 0.10000000000002274);
  EXPECT_EQ(bounds.BoundX1, 0);
  EXPECT_EQ(run.Alfa, 0.1);
  EXPECT_EQ(draw3d.BetaLight, 0.1);
  EXPECT_EQ(draw3d.D, 0.1);
  EXPECT_EQ(run.Beta, 7);
}

TEST_F(ParameterIntake, SegmentCountsTruncate) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {{"30", 30},
               {"30.9", 30},
               {"12.99", 12},
               {"-1.5", -1},
               {"-3", -3},
               {"1.5x", 15},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1},
               {"2147483647.999", 2147483647}};  // 40 bits leave nine below the point: .998046875
  // Both counts get the same text, so the two truncations are checked together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    texts.SegmX = texts.SegmY = c.text;
    Read();
    EXPECT_EQ(run.SegmX, c.expected);
    EXPECT_EQ(run.SegmY, c.expected);
  }
}

// Each text lies outside int32 only at SegmY, so SegmX and the window are already written while
// SegmY and the bounds keep their sentinels.
TEST_F(ParameterIntake, CountBeyond32BitsStopsAtItsStep) {
  // .9995 rounds up to the next integer in the 48-bit real, before the truncation.
  for (const char* text : {"2147483648", "-2147483649", "1e10", "2147483647.9995"}) {
    SCOPED_TRACE(text);
    // Restores the sentinels, so each text's check sees only the steps of its own run.
    SetUp();
    texts.SegmY = text;
    EXPECT_EQ(FaultText([&] { Read(); }), "Invalid floating point operation");
    EXPECT_EQ(run.SegmX, 30);
    EXPECT_EQ(draw3d.Y2, 2.5);
    EXPECT_EQ(run.SegmY, -99);
    EXPECT_EQ(bounds.BoundX1, kUnset);
  }
}

// 1e40 fits a double but lies beyond the 48-bit real range, so the first bound raises the
// overflow, and every field from the bounds onwards keeps its sentinel.
TEST_F(ParameterIntake, OverflowInABoundKeepsTheEarlierSteps) {
  texts.BoundX1 = "1e40";
  EXPECT_EQ(FaultText([&] { Read(); }), "Floating point overflow");
  EXPECT_EQ(draw3d.X1, -3.5);
  EXPECT_EQ(draw3d.Y2, 2.5);
  EXPECT_EQ(run.SegmX, 30);
  EXPECT_EQ(run.SegmY, 30);
  EXPECT_EQ(bounds.BoundX1, kUnset);
  EXPECT_EQ(bounds.BoundY2, kUnset);
  EXPECT_EQ(run.Alfa, kUnset);
  EXPECT_EQ(draw3d.D, kUnset);
  EXPECT_EQ(run.Rov, "unset");
}

// Alfa skips 48-bit rounding, so a value that overflows a bound is kept here.
TEST_F(ParameterIntake, AngleTakesWhatABoundCannot) {
  texts.Alfa = "1e40";
  Read();
  EXPECT_EQ(run.Alfa, 1e40);
  texts.D = "1e309";  // beyond the double range anywhere
  EXPECT_EQ(FaultText([&] { Read(); }), "Floating point overflow");
  EXPECT_EQ(draw3d.BetaLight, 30);
  EXPECT_EQ(draw3d.D, 7);  // from the run before
}

// The cases give Y2 = Y1 + (X2 - X1) * height / width, for example -4 + 6.5 * 300 / 400 = 0.875,
// which is returned as text with two decimals.
TEST(DerivedWindowLimit, FromTheScaleTexts) {
  struct Case {
    const char *x1, *x2, *y1;
    int32_t width, height;
    double y2;
    const char* text;
  } cases[] = {
      {"-3.5", "3", "-4", 500, 500, 2.5, "2.50"},
      {"-3.5", "2", "-4", 500, 500, 1.5, "1.50"},
      {"1.25", "1.25", "-4", 500, 500, -4, "-4.00"},  // an empty window gives Y1
      {"-3.5", "3", "-4", 400, 300, 0.875, "0.88"},   // taller than wide by 3/4; the tie rounds up
      {"-3.5", "3", "-4", 300, 400, 4.666666666666667, "4.67"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2 << " " << c.y1 << " " << c.width << "x"
                                    << c.height);
    TDraw3D draw3d;
    EXPECT_EQ(SetY2(c.x1, c.x2, c.y1, c.width, c.height, draw3d), c.text);
    EXPECT_EQ(draw3d.Y2, c.y2);
  }
}

// -4.1 + 2.9 gives -1.2. X1 and Y1 keep the exact doubles 0.1 and -4.1.
TEST(DerivedWindowLimit, KeepsFullPrecisionWithout48BitRounding) {
  TDraw3D draw3d;
  EXPECT_EQ(SetY2("0.1", "3", "-4.1", 500, 500, draw3d), "-1.20");
  EXPECT_EQ(draw3d.X1, 0.1);
  EXPECT_EQ(draw3d.Y1, -4.1);
}

// X1 is written before X2 is read, so X1 changes while X2 and Y2 keep 9. The second call writes Y1
// before the sum overflows.
TEST(DerivedWindowLimit, OverflowLeavesTheRestAsItWas) {
  TDraw3D draw3d;
  draw3d.X2 = draw3d.Y2 = 9;
  EXPECT_EQ(FaultText([&] { SetY2("-3.5", "1e309", "-4", 500, 500, draw3d); }), "Floating point overflow");
  EXPECT_EQ(draw3d.X1, -3.5);
  EXPECT_EQ(draw3d.X2, 9);
  EXPECT_EQ(draw3d.Y2, 9);
  // Each limit fits, their derived sum does not.
  EXPECT_EQ(FaultText([&] { SetY2("-1e308", "1e308", "0", 500, 500, draw3d); }), "Floating point overflow");
  EXPECT_EQ(draw3d.Y1, 0);
  EXPECT_EQ(draw3d.Y2, 9);
}

}  // namespace
}  // namespace tessvane
