#include "io/picture_scale.h"

#include <cmath>

#include <gtest/gtest.h>

#include "picture_test_support.h"

namespace tessvane {
namespace {

using namespace picture_testing;

void SetPixel(TBitmap24& b, int32_t x, int32_t y, TColorRGB c) {
  uint8_t* px = b.ScanLine(y) + 3 * x;
  px[0] = c.b;
  px[1] = c.g;
  px[2] = c.r;
}

// Block i of a row of 4 x 4 blocks in one colour, with channels that differ.
TColorRGB BlockColor(int i) {
  return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37) & 255)};
}

TEST(AverageBlocks, ABlockOfOneColourKeepsItExactly) {
  TBitmap24 drawn;
  drawn.Reset(4 * 256, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 4 * 256; ++x) SetPixel(drawn, x, y, BlockColor(x / 4 + (y / 4) * 7 % 256));
  const TBitmap24 reduced = AverageBlocks(drawn, 4);
  ASSERT_EQ(reduced.Width(), 256);
  ASSERT_EQ(reduced.Height(), 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(Pixel(reduced, x, y), BlockColor(x + y * 7 % 256));
    }
}

// Half a block lit and half dark gives half the light: 188, where averaging the
// file's values would give 128 and darken every edge.
TEST(AverageBlocks, AveragesLight) {
  struct TCase {
    const char* name;
    TColorRGB first, second;  // the block's left and right halves
    TColorRGB expected;
  };
  const TCase cases[] = {
      {"white and black", {255, 255, 255}, {0, 0, 0}, {188, 188, 188}},
      {"red and blue", {255, 0, 0}, {0, 0, 255}, {188, 0, 188}},
      {"two greys", {100, 100, 100}, {200, 200, 200}, {160, 160, 160}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The block on the right of a row of two; the left one stays green, so a
    // mirrored row or a swapped channel shows.
    TBitmap24 drawn;
    drawn.Reset(8, 4);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 8; ++x)
        SetPixel(drawn, x, y, x < 4 ? TColorRGB{0, 200, 0} : x < 6 ? c.first : c.second);
    const TBitmap24 reduced = AverageBlocks(drawn, 4);
    EXPECT_EQ(Pixel(reduced, 0, 0), (TColorRGB{0, 200, 0}));
    EXPECT_EQ(Pixel(reduced, 1, 0), c.expected);
  }
}

TEST(ParseScale, TakesAWholeNumberFromOneToEight) {
  const struct {
    const char* text;
    int32_t scale;  // 0: refused
  } cases[] = {{"1", 1}, {"2", 2},  {"8", 8},   {"08", 8}, {"0", 0},  {"9", 0},           {"10", 0},
               {"", 0},  {"-2", 0}, {"2.0", 0}, {" 2", 0}, {"2x", 0}, {"999999999999", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t scale = 5;
    std::string reason;
    EXPECT_EQ(ParseScale(c.text, scale, reason), c.scale != 0);
    if (c.scale != 0) {
      EXPECT_EQ(scale, c.scale);
    } else {
      EXPECT_EQ(scale, 5);
      EXPECT_EQ(reason, std::string("--scale takes a whole number from 1 to 8, not \"") + c.text + "\"");
    }
  }
}

// A pixel of the picture for each of the screen's, or finer where the ratio is
// fractional; never beyond the largest scale, and 1 for what is no ratio.
TEST(ScaleForDensity, RoundsTheRatioUpWithinTheScales) {
  const struct {
    double ratio;
    int32_t scale;
  } cases[] = {{1, 1},   {0.5, 1},  {0, 1}, {-2, 1}, {1.25, 2}, {1.5, 2},     {2, 2},
               {2.5, 3}, {7.01, 8}, {8, 8}, {20, 8}, {NAN, 1},  {HUGE_VAL, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_EQ(ScaleForDensity(c.ratio), c.scale);
  }
}

// At scale 1 the renderer's preparation draws today's pictures: the hashes the
// golden run test holds for these scenes.
TEST(ScaledRun, ScaleOneDrawsTheSamePicture) {
  const struct {
    TScene scene;
    uint64_t hash;
  } cases[] = {{DefaultScene(), 0x3a886f1d35a0ee03ull}, {SaddleFromBehind(), 0xa2c5cc4556ed8518ull}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene.Name);
    const TDraw3D d = DrawScene(c.scene, {1, false});
    EXPECT_EQ(d.Image.Width(), 500);
    EXPECT_EQ(PictureHash(d.Image), c.hash);
  }
}

constexpr TColorRGB kBackground{255, 255, 230};

// Whether the surface covers every pixel within one of (X, Y), or none.
bool CoverageUniform(const TBitmap24& b, int32_t x, int32_t y) {
  const bool covered = Pixel(b, x, y) != kBackground;
  for (int32_t ny = std::max(0, y - 1); ny <= std::min(b.Height() - 1, y + 1); ++ny)
    for (int32_t nx = std::max(0, x - 1); nx <= std::min(b.Width() - 1, x + 1); ++nx)
      if ((Pixel(b, nx, ny) != kBackground) != covered) return false;
  return true;
}

// Each pixel of the picture at scale 1 becomes the block of N x N pixels
// centred where it was. The surface covers the blocks of the pixels it
// covered, within one pixel of its edges; and away from any edge, where the
// small picture is of one colour, so is the block.
TEST(ScaledRun, EachPixelBecomesABlockOfScaleByScale) {
  for (const TScene& scene : {DefaultScene(), SaddleFromBehind()})
    for (int32_t n : {2, 3}) {
      SCOPED_TRACE(testing::Message() << scene.Name << " at " << n);
      const TDraw3D small = DrawScene(scene, {1, false}), large = DrawScene(scene, {n, false});
      ASSERT_EQ(large.Image.Width(), 500 * n);
      ASSERT_EQ(large.Image.Height(), 500 * n);
      int checkedCover = 0, checkedColour = 0, wrongCover = 0, wrongColour = 0;
      for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 500; ++x) {
          const TColorRGB s = Pixel(small.Image, x, y);
          const bool cover = CoverageUniform(small.Image, x, y), colour = Uniform(small.Image, x, y, 1, 0);
          checkedCover += cover;
          checkedColour += colour;
          for (int32_t by = n * y; by < n * y + n; ++by)
            for (int32_t bx = n * x; bx < n * x + n; ++bx) {
              const TColorRGB l = Pixel(large.Image, bx, by);
              wrongCover += cover && (l != kBackground) != (s != kBackground);
              wrongColour += colour && Distance(l, s) > 1;
            }
        }
      EXPECT_EQ(wrongCover, 0);
      EXPECT_EQ(wrongColour, 0);
      // Most of the picture is checked: all but the edges' pixels.
      EXPECT_GT(checkedCover, 240000);
      EXPECT_GT(checkedColour, 125000);
    }
}

// The drawing at four times the size, whose 4 x 4 blocks make the pixels.
// Where a block is of one colour and the plain picture too is of one colour
// round the pixel, the antialiased pixel is the plain picture's exactly; at
// the edges, blocks of several colours give colours that none of their
// pixels has.
TEST(AntialiasedRun, KeepsInteriorsAndBlendsEdges) {
  for (const TScene& scene : {DefaultScene(), SaddleFromBehind()}) {
    SCOPED_TRACE(scene.Name);
    const TDraw3D plain = DrawScene(scene, {1, false}), drawn = DrawScene(scene, {1, true});
    ASSERT_EQ(drawn.Image.Width(), 2000);
    const TBitmap24 picture = FinishedPicture(drawn.Image, {1, true});
    ASSERT_EQ(picture.Width(), 500);
    int interior = 0, changed = 0, blended = 0;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x) {
        const TColorRGB p = Pixel(picture, x, y);
        bool oneColour = true, sampled = false;
        for (int32_t by = 4 * y; by < 4 * y + 4; ++by)
          for (int32_t bx = 4 * x; bx < 4 * x + 4; ++bx) {
            oneColour = oneColour && Pixel(drawn.Image, bx, by) == Pixel(drawn.Image, 4 * x, 4 * y);
            sampled = sampled || Distance(Pixel(drawn.Image, bx, by), p) <= 1;
          }
        blended += !sampled;
        if (oneColour && Uniform(plain.Image, x, y, 1, 0)) {
          ++interior;
          changed += p != Pixel(plain.Image, x, y);
        }
      }
    EXPECT_EQ(changed, 0);
    EXPECT_GT(interior, 150000);
    EXPECT_GT(blended, 1000);
  }
}

}  // namespace
}  // namespace tessvane
