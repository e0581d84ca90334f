#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/raster.h"
#include "test_support.h"

namespace tessvane {
namespace {

constexpr TColorRGB kBackground{255, 255, 230};

using testing_support::Px;

// Every pixel that differs from `bg`, row by row, read from the bytes (blue, green, red).
std::vector<Px> Painted(const TBitmap24& bmp, TColorRGB bg) {
  std::vector<Px> out;
  for (int32_t y = 0; y < bmp.Height(); ++y) {
    const uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < bmp.Width(); ++x) {
      const uint8_t* p = row + 3 * x;
      if (p[0] != bg.b || p[1] != bg.g || p[2] != bg.r) out.push_back({x, y, p[2], p[1], p[0]});
    }
  }
  return out;
}

bool SameBytes(const TBitmap24& a, const TBitmap24& b) {
  return a.Stride() == b.Stride() && a.Height() == b.Height() &&
         std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.Stride() * a.Height())) == 0;
}

bool AllWhite(const TBitmap24& bmp) {
  static const std::vector<uint8_t> white(3 * 500, 255);
  const std::size_t bytes = static_cast<std::size_t>(bmp.Width()) * 3;
  if (bytes > white.size()) ADD_FAILURE() << "picture wider than 500";
  for (int32_t y = 0; y < bmp.Height(); ++y)
    if (std::memcmp(bmp.ScanLine(y), white.data(), std::min(bytes, white.size())) != 0) return false;
  return true;
}

// Pixels of spans {y, from, to} in one colour.
struct Span {
  int32_t y, from, to;
};
std::vector<Px> Spans(const std::vector<Span>& spans, TColorRGB c) {
  std::vector<Px> v;
  for (Span s : spans)
    for (int32_t x = s.from; x <= s.to; ++x) v.push_back({x, s.y, c.r, c.g, c.b});
  std::sort(v.begin(), v.end());
  return v;
}

void SetPixel(TBitmap24& bmp, TScreenPoint p, TColorRGB c) {
  uint8_t* px = bmp.ScanLine(p.y) + 3 * p.x;
  px[0] = c.b;
  px[1] = c.g;
  px[2] = c.r;
}

class RasterFill : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(40, 30); }
  // Image cleared to the run's background, MemoryImage white, as in a run.
  void Fresh(int32_t w, int32_t h) {
    raster.SetImage(w, h);
    raster.SetMemoryImage(w, h);
    raster.ClearImage(kBackground);
  }
  TRaster raster;
};

struct FlatCase {
  const char* name;
  std::array<TScreenPoint, 3> v;
  std::vector<Span> spans;
};

// Every vertex order gives the same pixels, in both fills (the shaded one with
// three equal colours), and MemoryImage is white afterwards.
TEST_F(RasterFill, FlatSpansInEveryVertexOrder) {
  const std::vector<FlatCase> cases = {
      {"15-pixel right triangle",
       {{{10, 10}, {14, 10}, {10, 14}}},
       {{10, 10, 14}, {11, 10, 13}, {12, 10, 12}, {13, 10, 11}, {14, 10, 10}}},
      {"last row's only mark is in column maxX",
       {{{10, 10}, {14, 12}, {14, 10}}},
       {{10, 10, 14}, {11, 12, 14}, {12, 14, 14}}},
      {"one pixel", {{{7, 8}, {7, 8}, {7, 8}}}, {{8, 7, 7}}},
      {"collinear: the line from (10, 10) to (14, 12)",
       {{{10, 10}, {14, 12}, {12, 11}}},
       {{10, 10, 11}, {11, 12, 13}, {12, 14, 14}}},
      {"at the picture's far corner",
       {{{39, 29}, {30, 29}, {39, 25}}},
       {{25, 38, 39}, {26, 36, 39}, {27, 34, 39}, {28, 32, 39}, {29, 30, 39}}},
  };
  const TColorRGB c{200, 30, 60};
  for (const FlatCase& fc : cases) {
    std::array<int, 3> order{0, 1, 2};
    do {
      SCOPED_TRACE(::testing::Message() << fc.name << ", order " << order[0] << order[1] << order[2]);
      const TScreenPoint a = fc.v[order[0]], b = fc.v[order[1]], cc = fc.v[order[2]];
      Fresh(40, 30);
      raster.FillTriangle(a, b, cc, c);
      EXPECT_EQ(Painted(raster.Image, kBackground), Spans(fc.spans, c));
      Fresh(40, 30);
      raster.FillShadedTriangle(a, b, cc, c, c, c);
      EXPECT_EQ(Painted(raster.Image, kBackground), Spans(fc.spans, c));
      EXPECT_TRUE(AllWhite(raster.MemoryImage));
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

struct ShadedCase {
  const char* name;
  TScreenPoint a, b, c;
  TColorRGB ca, cb, cc;
  std::vector<Px> expected;  // the pixels checked, not necessarily all painted
};

TEST_F(RasterFill, ShadedColoursFollowEdgesThenSpans) {
  const TColorRGB black{0, 0, 0}, red{200, 0, 0}, blue{0, 0, 200};
  const std::vector<ShadedCase> cases = {
      {"row 10 of the gradient",
       {10, 10},
       {14, 10},
       {10, 14},
       black,
       red,
       blue,
       {{10, 10, 0, 0, 0},
        {11, 10, 50, 0, 0},
        {12, 10, 100, 0, 0},
        {13, 10, 150, 0, 0},
        {14, 10, 200, 0, 0}}},
      {"column 10 of the gradient",
       {10, 10},
       {14, 10},
       {10, 14},
       black,
       red,
       blue,
       {{10, 10, 0, 0, 0},
        {10, 11, 0, 0, 50},
        {10, 12, 0, 0, 100},
        {10, 13, 0, 0, 150},
        {10, 14, 0, 0, 200}}},
      {"row 12 of the gradient",
       {10, 10},
       {14, 10},
       {10, 14},
       black,
       red,
       blue,
       {{10, 12, 0, 0, 100}, {11, 12, 50, 0, 100}, {12, 12, 100, 0, 100}, {13, 12, 255, 255, 230}}},
      // A to C is drawn last and wins at (11, 10); B to C wins at (13, 11).
      {"collinear, later edges win",
       {10, 10},
       {14, 12},
       {12, 11},
       black,
       red,
       blue,
       {{10, 10, 0, 0, 0},
        {11, 10, 0, 0, 100},
        {12, 11, 0, 0, 200},
        {13, 11, 100, 0, 100},
        {14, 12, 200, 0, 0}}},
      {"one pixel takes ColorA", {7, 8}, {7, 8}, {7, 8}, {9, 8, 7}, red, blue, {{7, 8, 9, 8, 7}}},
  };
  for (const ShadedCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    Fresh(40, 30);
    raster.FillShadedTriangle(sc.a, sc.b, sc.c, sc.ca, sc.cb, sc.cc);
    for (const Px& e : sc.expected) {
      const TColorRGB got = raster.GetImagePixel({e.x, e.y});
      EXPECT_EQ((Px{e.x, e.y, got.r, got.g, got.b}), e);
    }
    EXPECT_TRUE(AllWhite(raster.MemoryImage));
  }
}

TEST_F(RasterFill, CollinearShadedFillPaintsOnlyTheLine) {
  raster.FillShadedTriangle({10, 10}, {14, 12}, {12, 11}, {0, 0, 0}, {200, 0, 0}, {0, 0, 200});
  EXPECT_EQ(Painted(raster.Image, kBackground).size(), 5u);
}

// One vertex outside the 500 x 500 picture drops the whole triangle; a vertex
// on the last row and column does not.
TEST_F(RasterFill, TriangleWithAVertexOutsideChangesNeitherBitmap) {
  Fresh(500, 500);
  raster.FillTriangle({100, 100}, {120, 100}, {100, 130}, {10, 20, 30});
  const TBitmap24 image = raster.Image, memory = raster.MemoryImage;
  const std::array<TScreenPoint, 3> base = {{{480, 10}, {10, 480}, {495, 495}}};
  const TScreenPoint outside[] = {{500, 200}, {200, 500}, {-1, 200}, {200, -1}, {500, 500}};
  for (TScreenPoint o : outside) {
    for (int slot = 0; slot < 3; ++slot) {
      SCOPED_TRACE(::testing::Message() << "(" << o.x << "," << o.y << ") as vertex " << slot);
      std::array<TScreenPoint, 3> v = base;
      v[slot] = o;
      raster.FillTriangle(v[0], v[1], v[2], {200, 0, 0});
      raster.FillShadedTriangle(v[0], v[1], v[2], {200, 0, 0}, {0, 200, 0}, {0, 0, 200});
      EXPECT_TRUE(SameBytes(raster.Image, image));
      EXPECT_TRUE(SameBytes(raster.MemoryImage, memory));
    }
  }
  raster.FillShadedTriangle({499, 499}, {490, 499}, {499, 490}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200});
  EXPECT_EQ(raster.GetImagePixel({499, 499}), (TColorRGB{200, 0, 0}));
}

// The flat fill searches for marks in the picture itself: a mark-coloured pixel
// inside the box widens its row. The shaded fill searches MemoryImage and is
// not disturbed.
TEST_F(RasterFill, StrayMarkColourInThePicture) {
  const TScreenPoint a{10, 10}, b{20, 12}, c{14, 20};
  const TColorRGB col{40, 120, 200};
  raster.FillTriangle(a, b, c, col);
  const std::vector<Px> clean = Painted(raster.Image, kBackground);
  std::vector<Px> row18;
  for (const Px& p : clean)
    if (p.y == 18) row18.push_back(p);
  EXPECT_EQ(row18, Spans({{18, 13, 15}}, col));

  Fresh(40, 30);
  SetPixel(raster.Image, {19, 18}, kMarkColor);
  SetPixel(raster.Image, {25, 18}, kMarkColor);  // outside the box
  raster.FillTriangle(a, b, c, col);
  std::vector<Px> expected = clean;
  for (int32_t x = 16; x <= 19; ++x) expected.push_back({x, 18, col.r, col.g, col.b});
  expected.push_back({25, 18, 254, 254, 254});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Painted(raster.Image, kBackground), expected);

  Fresh(40, 30);
  raster.FillShadedTriangle(a, b, c, col, {200, 0, 0}, {0, 0, 200});
  std::vector<Px> shaded = Painted(raster.Image, kBackground);
  Fresh(40, 30);
  SetPixel(raster.Image, {19, 18}, kMarkColor);
  raster.FillShadedTriangle(a, b, c, col, {200, 0, 0}, {0, 0, 200});
  shaded.push_back({19, 18, 254, 254, 254});
  std::sort(shaded.begin(), shaded.end());
  EXPECT_EQ(Painted(raster.Image, kBackground), shaded);
}

// The shaded fill reads edge colours back from Image, so a triangle must fit
// both bitmaps; with bitmaps of different sizes the smaller one decides.
TEST_F(RasterFill, ShadedFillNeedsTheBoxInsideBothBitmaps) {
  raster.SetImage(20, 20);
  raster.SetMemoryImage(40, 40);
  raster.FillShadedTriangle({10, 10}, {30, 10}, {10, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200});
  EXPECT_TRUE(AllWhite(raster.Image));
  EXPECT_TRUE(AllWhite(raster.MemoryImage));

  raster.SetImage(40, 40);
  raster.MemoryImage.Reset(20, 20);
  raster.FillShadedTriangle({10, 10}, {30, 10}, {10, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200});
  EXPECT_TRUE(AllWhite(raster.Image));
  EXPECT_TRUE(AllWhite(raster.MemoryImage));

  raster.FillTriangle({10, 10}, {30, 10}, {10, 30}, {1, 2, 3});
  EXPECT_EQ(Painted(raster.Image, kWhite).size(), 21u * 22u / 2u);
}

// The fills as first defined: the edges drawn as marks into a white scratch
// bitmap (the flat fill into the picture itself, where stray marks count too),
// then each row of the box painted between its outermost marks; the shaded fill
// draws its edges as shaded lines and each row's span as a shaded line between
// the colours found at its ends.
struct TMarkSearch {
  TRaster& raster;
  TScreenPoint a, b, c;
  TColorRGB ca, cb, cc;

  std::pair<int32_t, int32_t> Marks(const TBitmap24& marks, int32_t y) const {
    int32_t L = INT32_MAX, R = INT32_MIN;
    for (int32_t x = std::min({a.x, b.x, c.x}); x <= std::max({a.x, b.x, c.x}); ++x) {
      const uint8_t* px = marks.ScanLine(y) + 3 * x;
      if (px[0] == kMarkColor.b && px[1] == kMarkColor.g && px[2] == kMarkColor.r) {
        L = std::min(L, x);
        R = std::max(R, x);
      }
    }
    return {L, R};
  }
  void Flat() {
    raster.DrawLine(a, b, kMarkColor);
    raster.DrawLine(b, c, kMarkColor);
    raster.DrawLine(a, c, kMarkColor);
    for (int32_t y = std::min({a.y, b.y, c.y}); y <= std::max({a.y, b.y, c.y}); ++y) {
      const auto [L, R] = Marks(raster.Image, y);
      if (L <= R) raster.DrawLine({L, y}, {R, y}, ca);
    }
  }
  void Shaded() {
    TRaster scratch;
    scratch.Image.Reset(raster.Image.Width(), raster.Image.Height());
    scratch.DrawLine(a, b, kMarkColor);
    scratch.DrawLine(b, c, kMarkColor);
    scratch.DrawLine(a, c, kMarkColor);
    raster.DrawShadedLine(a, b, ca, cb);
    raster.DrawShadedLine(b, c, cb, cc);
    raster.DrawShadedLine(a, c, ca, cc);
    for (int32_t y = std::min({a.y, b.y, c.y}); y <= std::max({a.y, b.y, c.y}); ++y) {
      const auto [L, R] = Marks(scratch.Image, y);
      if (L < R)
        raster.DrawShadedLine({L, y}, {R, y}, raster.GetImagePixel({L, y}), raster.GetImagePixel({R, y}));
    }
  }
};

// Every triangle with its corners among the pixels of a 3 x 3 block, each in
// every order: those within 2 x 2 pixels, most of a large grid's, and the next
// size up. The flat fill also meets a stray mark in the block.
TEST_F(RasterFill, SmallTrianglesPaintWhatMarksAndSpansWould) {
  const TColorRGB ca{10, 20, 30}, cb{200, 100, 0}, cc{0, 90, 250};
  const auto corner = [](int k) { return TScreenPoint{5 + k % 3, 7 + k / 3}; };
  for (int i = 0; i < 27 * 27; ++i) {
    const TScreenPoint a = corner(i % 9), b = corner(i / 9 % 9), c = corner(i / 81);
    const bool strayMark = i % 2 == 1;
    SCOPED_TRACE(::testing::Message() << "(" << a.x << "," << a.y << ") (" << b.x << "," << b.y << ") ("
                                      << c.x << "," << c.y << ")" << (strayMark ? " with a stray mark" : ""));
    Fresh(12, 12);
    for (int32_t y = 6; y <= 10; ++y)  // a background that tells overwritten pixels apart
      for (int32_t x = 4; x <= 8; ++x) SetPixel(raster.Image, {x, y}, {uint8_t(x * 20), uint8_t(y * 20), 77});
    if (strayMark) SetPixel(raster.Image, corner(i % 7), kMarkColor);
    TRaster expected = raster;
    TMarkSearch{expected, a, b, c, ca, cb, cc}.Flat();
    raster.FillTriangle(a, b, c, ca);
    ASSERT_EQ(Painted(raster.Image, kBackground), Painted(expected.Image, kBackground)) << "flat";

    Fresh(12, 12);
    for (int32_t y = 6; y <= 10; ++y)
      for (int32_t x = 4; x <= 8; ++x) SetPixel(raster.Image, {x, y}, {uint8_t(x * 20), uint8_t(y * 20), 77});
    expected = raster;
    TMarkSearch{expected, a, b, c, ca, cb, cc}.Shaded();
    raster.FillShadedTriangle(a, b, c, ca, cb, cc);
    ASSERT_EQ(Painted(raster.Image, kBackground), Painted(expected.Image, kBackground)) << "shaded";
  }
}

// Random triangles, large ones anywhere in and around the picture and small ones
// hugging its edges, painted one over another on two rasters: the flat fill
// touches only its bounding box and every row of it, the shaded fill with three
// equal colours paints exactly the same, and MemoryImage stays white.
TEST_F(RasterFill, RandomTrianglesStayInTheirBoxAndShadedMatchesFlat) {
  Fresh(500, 500);
  TRaster shaded;
  shaded.SetImage(500, 500);
  shaded.SetMemoryImage(500, 500);
  shaded.ClearImage(kBackground);
  std::mt19937 rng(20240611);
  const auto coord = [&](int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1));
  };
  int drawn = 0;
  TBitmap24 before;
  for (int i = 0; i < 300; ++i) {
    std::array<TScreenPoint, 3> v;
    if (i % 2 == 0) {
      for (TScreenPoint& p : v) p = {coord(-50, 550), coord(-50, 550)};
    } else {
      const TScreenPoint m{i % 4 == 1 ? coord(-3, 5) : coord(494, 502), coord(-50, 550)};
      for (TScreenPoint& p : v) p = {m.x + coord(-6, 6), m.y + coord(-6, 6)};
    }
    const TColorRGB c{uint8_t(coord(0, 255)), uint8_t(coord(0, 235)), uint8_t(coord(0, 255))};
    SCOPED_TRACE(::testing::Message() << "triangle " << i << ": (" << v[0].x << "," << v[0].y << ") ("
                                      << v[1].x << "," << v[1].y << ") (" << v[2].x << "," << v[2].y << ")");
    before = raster.Image;
    raster.FillTriangle(v[0], v[1], v[2], c);
    shaded.FillShadedTriangle(v[0], v[1], v[2], c, c, c);

    const int32_t minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
    const int32_t minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
    const bool inside = minX >= 0 && maxX < 500 && minY >= 0 && maxY < 500;
    drawn += inside;
    for (int32_t y = 0; y < 500; ++y) {
      SCOPED_TRACE(::testing::Message() << "row " << y);
      const uint8_t* now = raster.Image.ScanLine(y);
      const uint8_t* old = before.ScanLine(y);
      if (!inside || y < minY || y > maxY) {
        ASSERT_EQ(std::memcmp(now, old, 1500), 0);
        continue;
      }
      ASSERT_EQ(std::memcmp(now, old, 3 * minX), 0);
      ASSERT_EQ(std::memcmp(now + 3 * (maxX + 1), old + 3 * (maxX + 1), 3 * (499 - maxX)), 0);
      bool rowHasColour = false;
      for (int32_t x = minX; x <= maxX; ++x) {
        const uint8_t* p = now + 3 * x;
        rowHasColour |= p[0] == c.b && p[1] == c.g && p[2] == c.r;
      }
      ASSERT_TRUE(rowHasColour);
    }
    ASSERT_TRUE(SameBytes(shaded.Image, raster.Image));
    ASSERT_TRUE(AllWhite(shaded.MemoryImage));
    ASSERT_TRUE(AllWhite(raster.MemoryImage));
  }
  EXPECT_GT(drawn, 60);  // the sample reaches both outcomes
  EXPECT_LT(drawn, 240);
}

}  // namespace
}  // namespace tessvane
