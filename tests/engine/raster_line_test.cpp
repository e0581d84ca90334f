/*
 * Checks the raster's three line routines against tables of expected pixels on a 40 x 32 picture:
 * DrawLine writes to Image, DrawMemoryLine to MemoryImage, and DrawShadedLine to Image with
 * colours blended between the endpoints. Each case calls Fresh to reset both bitmaps, draws, and
 * reads back every non-white pixel with Painted. Expected lists are passed through Sorted so they
 * can be compared with Painted's row-by-row scan, whatever direction they were listed in. The last
 * test sweeps colour pairs and lengths to bound the shaded blend.
 */
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/raster.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::Px;

// Every pixel that is not white, row by row, read from the bytes (blue, green, red).
std::vector<Px> Painted(const TBitmap24& bmp) {
  std::vector<Px> out;
  for (int32_t y = 0; y < bmp.Height(); ++y) {
    const uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < bmp.Width(); ++x) {
      // Three bytes per pixel, so pixel x starts at byte 3 * x of its scan line.
      const uint8_t* p = row + 3 * x;
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) out.push_back({x, y, p[2], p[1], p[0]});
    }
  }
  return out;
}

// Takes its argument by value, so each table keeps its listed order from P1 to P2.
std::vector<Px> Sorted(std::vector<Px> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// An asymmetric picture (wider than high) so that a mix-up of width and height shows.
constexpr int32_t kW = 40, kH = 32;

class RasterLine : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // Both bitmaps get the same size here; RejectionUsesTheTargetBitmapsSize resizes MemoryImage
  // afterwards to make them differ.
  void Fresh() {
    raster.SetImage(kW, kH);
    raster.MemoryImage.Reset(kW, kH);
  }
  TRaster raster;
};

struct LineCase {
  const char* name;
  TScreenPoint p1, p2;
  // An empty list means only the pixel count is checked.
  std::vector<TScreenPoint> pixels;  // from P1 to P2
};

const std::vector<LineCase> kLines = {
    {"single pixel", {5, 5}, {5, 5}, {{5, 5}}},
    {"1 vertical down", {3, 2}, {3, 5}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
    {"2 vertical up", {20, 30}, {20, 25}, {{20, 30}, {20, 29}, {20, 28}, {20, 27}, {20, 26}, {20, 25}}},
    {"9 horizontal", {4, 7}, {9, 7}, {{4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}}},
    {"3 diagonal down", {10, 10}, {13, 13}, {{10, 10}, {11, 11}, {12, 12}, {13, 13}}},
    {"4 diagonal up", {10, 13}, {13, 10}, {{10, 13}, {11, 12}, {12, 11}, {13, 10}}},
    {"5 steep down, ties keep the column",
     {10, 10},
     {12, 14},
     {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}}},
    {"6 shallow down, tie at column 11 keeps row 10",
     {10, 10},
     {14, 12},
     {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}}},
    {"6 shallow down, even length",
     {10, 10},
     {15, 12},
     {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}},
    {"6 shallow down, no ties",
     {2, 3},
     {9, 5},
     {{2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 5}, {9, 5}}},
    {"7 steep up", {10, 14}, {12, 10}, {{10, 14}, {10, 13}, {11, 12}, {11, 11}, {12, 10}}},
    {"8 shallow up", {10, 10}, {14, 8}, {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}}},
    {"corner to corner", {0, 0}, {kW - 1, kH - 1}, {}},  // only its count is checked
};

std::vector<Px> Flat(const std::vector<TScreenPoint>& pts, TColorRGB c) {
  std::vector<Px> v;
  for (TScreenPoint p : pts) v.push_back({p.x, p.y, c.r, c.g, c.b});
  return v;
}

// The same pixels whichever routine draws, and whichever endpoint comes first.
TEST_F(RasterLine, AllRoutinesWriteTheTablePixelsInBothOrders) {
  const TColorRGB red{200, 10, 40};
  for (const LineCase& lc : kLines) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(lc.name) + (reversed ? ", reversed" : ""));
      const TScreenPoint a = reversed ? lc.p2 : lc.p1, b = reversed ? lc.p1 : lc.p2;
      // One pixel per step along the longer axis plus the start: (10, 10) to (14, 12) gives max(4,
      // 2) + 1 = 5, and corner to corner gives max(39, 31) + 1 = 40.
      const int32_t count = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) + 1;

      Fresh();
      raster.DrawLine(a, b, red);
      const std::vector<Px> image = Painted(raster.Image);
      EXPECT_EQ(static_cast<int32_t>(image.size()), count);
      if (!lc.pixels.empty()) {
        EXPECT_EQ(image, Sorted(Flat(lc.pixels, red)));
      }
      // DrawLine must leave MemoryImage untouched.
      EXPECT_TRUE(Painted(raster.MemoryImage).empty());

      Fresh();
      raster.DrawMemoryLine(a, b, red);
      // Compared with DrawLine's pixels, so both routines must choose the same pixels, and Image
      // must stay empty.
      EXPECT_EQ(Painted(raster.MemoryImage), image);
      EXPECT_TRUE(Painted(raster.Image).empty());

      Fresh();
      // With both colours equal, the shaded line must match the plain line in both position and
      // colour.
      raster.DrawShadedLine(a, b, red, red);
      EXPECT_EQ(Painted(raster.Image), image);
    }
  }
}

// Width and height are those of the target bitmap (40 x 32 here): x = 39 and
// y = 31 are inside, x = 40, y = 32 and negatives drop the whole line.
TEST_F(RasterLine, LineWithAnEndpointOutsideIsDroppedWhole) {
  struct Case {
    TScreenPoint p1, p2;
    bool drawn;
  };
  // (35, 5) is drawn but (5, 35) is not: 35 fits the width of 40 but not the height of 32, so a
  // swapped width and height would fail.
  const Case cases[] = {
      {{39, 31}, {0, 0}, true}, {{5, 5}, {40, 5}, false},    {{5, 5}, {5, 32}, false},
      {{-1, 5}, {5, 5}, false}, {{5, 5}, {5, -1}, false},    {{35, 5}, {5, 5}, true},
      {{5, 35}, {5, 5}, false}, {{40, 32}, {40, 32}, false},
  };
  const TColorRGB blue{0, 0, 200};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "(" << c.p1.x << "," << c.p1.y << ")-(" << c.p2.x << "," << c.p2.y << ")");
    Fresh();
    raster.DrawLine(c.p1, c.p2, blue);
    // Both routines draw on the same fresh bitmaps, and each is then checked on its own target.
    raster.DrawMemoryLine(c.p1, c.p2, blue);
    EXPECT_EQ(Painted(raster.Image).empty(), !c.drawn);
    EXPECT_EQ(Painted(raster.MemoryImage).empty(), !c.drawn);
    Fresh();
    raster.DrawShadedLine(c.p1, c.p2, blue, blue);
    EXPECT_EQ(Painted(raster.Image).empty(), !c.drawn);
  }
}

// MemoryImage of another size than Image: each routine tests its own bitmap.
TEST_F(RasterLine, RejectionUsesTheTargetBitmapsSize) {
  // Only MemoryImage shrinks, so the line to x = 20 fits Image (pixels 0 to 20, which is 21 of
  // them) but not MemoryImage, which must stay empty.
  raster.MemoryImage.Reset(10, 10);
  const TColorRGB c{1, 2, 3};
  raster.DrawMemoryLine({0, 0}, {20, 0}, c);
  raster.DrawLine({0, 0}, {20, 0}, c);
  EXPECT_TRUE(Painted(raster.MemoryImage).empty());
  EXPECT_EQ(Painted(raster.Image).size(), 21u);
}

struct ShadedCase {
  const char* name;
  TScreenPoint p1;
  TColorRGB c1;
  TScreenPoint p2;
  TColorRGB c2;
  std::vector<Px> expected;
};

TEST_F(RasterLine, ShadedLineColoursAccumulateInFloatFromTheSmallerColumn) {
  // A worked case: 0 to 2 over four steps gives 0, 0.5, 1, 1.5, 2, which round to 0, 0, 1, 2, 2.
  // In "channels apart" each channel moves by 10 per step over seven steps, in its own direction.
  const std::vector<ShadedCase> cases = {
      {"halves round to even",
       {10, 10},
       {0, 0, 0},
       {14, 10},
       {2, 0, 0},
       {{10, 10, 0, 0, 0}, {11, 10, 0, 0, 0}, {12, 10, 1, 0, 0}, {13, 10, 2, 0, 0}, {14, 10, 2, 0, 0}}},
      {"each colour stays with its endpoint",
       {14, 12},
       {200, 0, 0},
       {10, 10},
       {100, 0, 0},
       {{10, 10, 100, 0, 0},
        {11, 10, 125, 0, 0},
        {12, 11, 150, 0, 0},
        {13, 11, 175, 0, 0},
        {14, 12, 200, 0, 0}}},
      {"single pixel takes Color1", {5, 5}, {10, 20, 30}, {5, 5}, {200, 100, 50}, {{5, 5, 10, 20, 30}}},
      // 0 to 17 over six steps: the float sum reaches 8.5 from below, so row 27
      // gets 8; a walk from the lower end would have given it 9.
      {"vertical walked from P1",
       {20, 30},
       {0, 0, 0},
       {20, 24},
       {17, 0, 0},
       {{20, 30, 0, 0, 0},
        {20, 29, 3, 0, 0},
        {20, 28, 6, 0, 0},
        {20, 27, 8, 0, 0},
        {20, 26, 11, 0, 0},
        {20, 25, 14, 0, 0},
        {20, 24, 17, 0, 0}}},
      {"horizontal walked from P2, the smaller column",
       {14, 5},
       {0, 0, 0},
       {8, 5},
       {17, 0, 0},
       {{8, 5, 17, 0, 0},
        {9, 5, 14, 0, 0},
        {10, 5, 11, 0, 0},
        {11, 5, 9, 0, 0},
        {12, 5, 6, 0, 0},
        {13, 5, 3, 0, 0},
        {14, 5, 0, 0, 0}}},
      {"channels apart",
       {2, 3},
       {0, 250, 10},
       {9, 5},
       {70, 180, 80},
       {{2, 3, 0, 250, 10},
        {3, 3, 10, 240, 20},
        {4, 4, 20, 230, 30},
        {5, 4, 30, 220, 40},
        {6, 4, 40, 210, 50},
        {7, 4, 50, 200, 60},
        {8, 5, 60, 190, 70},
        {9, 5, 70, 180, 80}}},
  };
  for (const ShadedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    raster.DrawShadedLine(c.p1, c.p2, c.c1, c.c2);
    // The whole painted set is compared, so a stray pixel fails as surely as a wrong colour.
    EXPECT_EQ(Painted(raster.Image), Sorted(c.expected));
  }
}

// For every colour pair and every length up to the longest line of a 500 x 500
// picture, the end pixel carries Color2 exactly and no channel leaves the range.
TEST_F(RasterLine, ShadedLineEndsExactlyAndStaysBetweenItsColours) {
  // A single row 500 wide: n = 499 draws 500 pixels, the longest line the test covers.
  raster.SetImage(500, 1);
  for (int32_t n : {3, 6, 7, 254, 255, 498, 499}) {
    for (int a = 0; a < 256; ++a) {
      // Every red value is tried; b steps by 7 below 250, then by 1 so that 250 to 255 are all
      // covered.
      for (int b = 0; b < 256; b += (b < 250 ? 7 : 1)) {
        const TColorRGB c1{uint8_t(a), uint8_t(b), uint8_t(a)};
        // Blue runs 255 - b while green runs the other way, so the channels move in opposite
        // directions.
        const TColorRGB c2{uint8_t(b), uint8_t(a), uint8_t(255 - b)};
        // Each line is drawn over the same row; only pixels 0 to n, all written by this call, are
        // checked.
        raster.DrawShadedLine({0, 0}, {n, 0}, c1, c2);
        const uint8_t* row = raster.Image.ScanLine(0);
        const uint8_t* end = row + 3 * n;
        // The last pixel must equal Color2 exactly, with no drift left over from accumulating the
        // steps.
        ASSERT_TRUE(end[2] == c2.r && end[1] == c2.g && end[0] == c2.b)
            << "n=" << n << " a=" << a << " b=" << b;
        for (int32_t x = 0; x <= n; ++x) {
          const uint8_t* p = row + 3 * x;
          // Lets the bound check work whichever endpoint colour is larger.
          const auto between = [](int v, int lo, int hi) {
            return v >= std::min(lo, hi) && v <= std::max(lo, hi);
          };
          ASSERT_TRUE(between(p[2], c1.r, c2.r) && between(p[1], c1.g, c2.g) && between(p[0], c1.b, c2.b))
              << "n=" << n << " a=" << a << " b=" << b << " x=" << x;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessvane
