#include "engine/axis_ticks.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessvane {
namespace {

// Ranges to the ticks a reader expects, and their labels.
struct TTickCase {
  double low, high;
  std::vector<double> values;
  std::vector<std::string> labels;
};

const std::string M = "\u2212";  // the minus sign of the labels

const TTickCase kTickCases[] = {
    {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
    // The default limits, and the box reaching one step beyond the upper one.
    {-2, 2, {-2, -1, 0, 1, 2}, {M + "2", M + "1", "0", "1", "2"}},
    {-2, 2.1333333333333333, {-2, -1, 0, 1, 2}, {M + "2", M + "1", "0", "1", "2"}},
    // The default surface's heights; with 0 in the range half steps would be nine.
    {-4,
     -4.5e-4,
     {-4, -3.5, -3, -2.5, -2, -1.5, -1, -0.5},
     {M + "4.0", M + "3.5", M + "3.0", M + "2.5", M + "2.0", M + "1.5", M + "1.0", M + "0.5"}},
    {-4, 0, {-4, -3, -2, -1, 0}, {M + "4", M + "3", M + "2", M + "1", "0"}},
    // Eight is still few enough; nine at 2 leave three at 5.
    {0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, {"0", "1", "2", "3", "4", "5", "6", "7"}},
    {-2, 14, {0, 5, 10}, {"0", "5", "10"}},
    // Low itself is a tick, as the double nearest 0.3, not 3 * 0.1.
    {0.3, 0.9, {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, {"0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}},
    {0.5,
     0.62,
     {0.5, 0.52, 0.54, 0.56, 0.58, 0.6, 0.62},
     {"0.50", "0.52", "0.54", "0.56", "0.58", "0.60", "0.62"}},
    {97, 103.5, {97, 98, 99, 100, 101, 102, 103}, {"97", "98", "99", "100", "101", "102", "103"}},
    // Powers of ten for large and small steps.
    {1e6, 5e6, {1e6, 2e6, 3e6, 4e6, 5e6}, {"1e6", "2e6", "3e6", "4e6", "5e6"}},
    {1.2e-4,
     1.5e-4,
     {1.2e-4, 1.25e-4, 1.3e-4, 1.35e-4, 1.4e-4, 1.45e-4, 1.5e-4},
     {"120e-6", "125e-6", "130e-6", "135e-6", "140e-6", "145e-6", "150e-6"}},
    {-2.5e7,
     1e7,
     {-2.5e7, -2e7, -1.5e7, -1e7, -5e6, 0, 5e6, 1e7},
     {M + "25e6", M + "20e6", M + "15e6", M + "10e6", M + "5e6", "0", "5e6", "10e6"}},
    // Limits given the wrong way round are the same range.
    {3, -1, {-1, 0, 1, 2, 3}, {M + "1", "0", "1", "2", "3"}},
    // A range of one value has that value as its tick, in as few decimals as it needs.
    {5, 5, {5}, {"5"}},
    {-0.25, -0.25, {-0.25}, {M + "0.25"}},
    {0, 0, {0}, {"0"}},
    {1e15, 1e15 + 0.125, {1e15}, {"1e15"}},
    // The whole range of doubles, without overflow.
    {-1e308, 1e308, {-1e308, -5e307, 0, 5e307, 1e308}, {M + "10e307", M + "5e307", "0", "5e307", "10e307"}},
};

TEST(AxisTicks, RangesGetNiceTicksAndLabels) {
  for (const TTickCase& c : kTickCases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
    const TTicks ticks = NiceTicks(c.low, c.high);
    EXPECT_EQ(ticks.Values, c.values);
    std::vector<std::string> labels;
    for (double v : ticks.Values) labels.push_back(TickLabel(v, ticks.Step));
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(AxisTicks, EveryRangeGetsThreeToEightTicksInsideIt) {
  for (double low = -7.3; low < 7; low += 0.37)
    for (double span = 1e-3; span < 1e4; span *= 1.7) {
      SCOPED_TRACE(testing::Message() << low << " + " << span);
      const TTicks ticks = NiceTicks(low, low + span);
      EXPECT_GE(ticks.Values.size(), 3u);
      EXPECT_LE(ticks.Values.size(), 8u);
      for (double v : ticks.Values) {
        EXPECT_GE(v, low);
        EXPECT_LE(v, low + span);
      }
      // The finest: the next finer step would give more than eight.
      const int m = ticks.Step.Mantissa;
      const TTickStep finer =
          m == 1 ? TTickStep{5, ticks.Step.Exponent - 1} : TTickStep{m == 5 ? 2 : 1, ticks.Step.Exponent};
      EXPECT_GT(TicksAt(finer, low, low + span).Values.size(), 8u);
    }
}

TEST(AxisTicks, CoarserStepsGoOneTwoFive) {
  TTickStep step{1, -1};
  std::vector<double> steps;
  for (int i = 0; i < 5; ++i, step = step.Coarser()) steps.push_back(step.Value());
  EXPECT_EQ(steps, (std::vector<double>{0.1, 0.2, 0.5, 1, 2}));
  // Fewer ticks at each coarser step over the same range.
  EXPECT_EQ(TicksAt({5, -1}, 0, 1).Values, (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(TicksAt({1, 0}, 0, 1).Values, (std::vector<double>{0, 1}));
  EXPECT_EQ(TicksAt({2, 0}, 0, 1).Values, (std::vector<double>{0}));
  EXPECT_EQ(TicksAt({2, 0}, 0.5, 1.5).Values, (std::vector<double>{}));
}

TEST(AxisTicks, RangesThatAreNotFiniteHaveNoTicks) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_TRUE(NiceTicks(0, inf).Values.empty());
  EXPECT_TRUE(NiceTicks(nan, 1).Values.empty());
  EXPECT_TRUE(TicksAt({1, 0}, -inf, 1).Values.empty());
}

TEST(AxisTicks, LabelsNeverShowMinusZero) {
  EXPECT_EQ(TickLabel(-0.0, {1, 0}), "0");
  EXPECT_EQ(TickLabel(-1e-17, {1, -1}), "0.0");
  EXPECT_EQ(TickLabel(-1e-17, {1, 6}), "0");
  EXPECT_EQ(TickLabel(-0.5, {5, -1}), M + "0.5");
}

}  // namespace
}  // namespace tessvane
