#include "engine/color_map.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/height_colors.h"

namespace tessvane {
namespace {

// CIE L* of an sRGB colour: how light it looks.
double Lightness(TColorRGB c) {
  auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

TEST(ColorMap, RunsFromViridisPurpleToYellow) {
  EXPECT_EQ(ColorMapEntry(0), (TColorRGB{68, 1, 84}));       // #440154
  EXPECT_EQ(ColorMapEntry(128), (TColorRGB{33, 145, 140}));  // #21918c
  EXPECT_EQ(ColorMapEntry(255), (TColorRGB{253, 231, 37}));  // #fde725
  EXPECT_EQ(MapColor(0), ColorMapEntry(0));
  EXPECT_EQ(MapColor(1), ColorMapEntry(255));
  EXPECT_EQ(MapColor(-3), ColorMapEntry(0));
  EXPECT_EQ(MapColor(7), ColorMapEntry(255));
  EXPECT_EQ(MapColor(std::nan("")), ColorMapEntry(0));
}

TEST(ColorMap, LightnessRisesEvenlyThroughout) {
  // Rounded to bytes a neighbour may fall back by a few hundredths of L*, far
  // below what anyone sees (about 1).
  for (int i = 1; i < kColorMapSize; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(Lightness(ColorMapEntry(i)), Lightness(ColorMapEntry(i - 1)) - 0.1);
  }
  // Equal steps of the map look alike: every eighth of a step rises by
  // nearly the same lightness, from dark to light.
  double least = 100, most = 0;
  for (int i = 8; i < kColorMapSize; ++i) {
    const double rise = Lightness(ColorMapEntry(i)) - Lightness(ColorMapEntry(i - 8));
    least = std::min(least, rise);
    most = std::max(most, rise);
  }
  EXPECT_GT(least, 1.5);
  EXPECT_LT(most, 1.5 * least);
  EXPECT_LT(Lightness(ColorMapEntry(0)), 20);
  EXPECT_GT(Lightness(ColorMapEntry(255)), 85);
}

TEST(HeightColors, TheRangeSpansTheMap) {
  const TColorRange range{-4, 2};
  EXPECT_EQ(HeightColor(-4, range), ColorMapEntry(0));
  EXPECT_EQ(HeightColor(2, range), ColorMapEntry(255));
  EXPECT_EQ(HeightColor(-1, range), MapColor(0.5));
  EXPECT_EQ(HeightColor(-9, range), ColorMapEntry(0));
  EXPECT_EQ(HeightColor(1e300, range), ColorMapEntry(255));
  // A range of one value shows the middle of the map.
  EXPECT_EQ(HeightColor(3, {3, 3}), MapColor(0.5));
  // So wide a range that High - Low overflows.
  EXPECT_EQ(HeightColor(0, {-1.5e308, 1.5e308}), MapColor(0.5));
}

}  // namespace
}  // namespace tessvane
