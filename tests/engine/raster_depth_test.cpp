#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/raster.h"

namespace tessvane {
namespace {

constexpr TColorRGB kBackground{255, 255, 230};

bool SameBytes(const TBitmap24& a, const TBitmap24& b) {
  return a.Stride() == b.Stride() && a.Height() == b.Height() &&
         std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.Stride() * a.Height())) == 0;
}

// Random corners and colours from a seed; no colour is the mark colour.
struct TRandomScene {
  std::mt19937 rng;
  explicit TRandomScene(uint32_t seed) : rng(seed) {}
  int32_t Pick(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1));
  }
  TColorRGB Colour(int32_t maxGreen = 255) {
    return TColorRGB{uint8_t(Pick(0, 253)), uint8_t(Pick(0, maxGreen)), uint8_t(Pick(0, 255))};
  }
};

void SetPixel(TBitmap24& bmp, TScreenPoint p, TColorRGB c) {
  uint8_t* px = bmp.ScanLine(p.y) + 3 * p.x;
  px[0] = c.b;
  px[1] = c.g;
  px[2] = c.r;
}

// Image cleared to the run's background, MemoryImage white, the depth empty.
TRaster Fresh(int32_t w, int32_t h) {
  TRaster r;
  r.SetImage(w, h);
  r.SetMemoryImage(w, h);
  r.ClearImage(kBackground);
  r.ClearDepth();
  return r;
}

struct TTri {
  std::array<TScreenPoint, 3> v;
  std::array<TColorRGB, 3> c;
  bool shaded;
};

void Plain(TRaster& r, const TTri& t) {
  if (t.shaded)
    r.FillShadedTriangle(t.v[0], t.v[1], t.v[2], t.c[0], t.c[1], t.c[2]);
  else
    r.FillTriangle(t.v[0], t.v[1], t.v[2], t.c[0]);
}

void Nearer(TRaster& r, const TTri& t, const TTriangleDepth& d) {
  if (t.shaded)
    r.FillShadedTriangleNearer(t.v[0], t.v[1], t.v[2], d, t.c[0], t.c[1], t.c[2]);
  else
    r.FillTriangleNearer(t.v[0], t.v[1], t.v[2], d, t.c[0]);
}

// One nearness over the whole triangle.
TTriangleDepth Level(double nearness) { return {nearness, nearness, nearness, 0}; }

// On an empty depth, in every vertex order, a triangle paints exactly what the plain fill
// paints, whatever its vertices' nearness: pixels, edge colours and span colours.
TEST(DepthFill, OnAnEmptyDepthPaintsWhatThePlainFillPaints) {
  const TColorRGB black{0, 0, 0}, red{200, 0, 0}, blue{0, 0, 200}, green{10, 220, 30};
  const std::vector<std::array<TScreenPoint, 3>> shapes = {
      {{{10, 10}, {14, 10}, {10, 14}}},  // right angle
      {{{10, 10}, {14, 12}, {14, 10}}},  // last row's only edge pixel in the last column
      {{{7, 8}, {7, 8}, {7, 8}}},        // one pixel
      {{{10, 10}, {14, 12}, {12, 11}}},  // collinear: edges overlap, the later colour wins
      {{{39, 29}, {30, 29}, {39, 25}}},  // at the picture's far corner
      {{{2, 3}, {37, 9}, {15, 27}}},     // large, shallow and steep edges
      {{{20, 1}, {21, 28}, {19, 14}}},   // thin and steep
  };
  for (const auto& shape : shapes) {
    for (const bool shaded : {false, true}) {
      std::array<int, 3> order{0, 1, 2};
      do {
        SCOPED_TRACE(::testing::Message()
                     << "(" << shape[0].x << "," << shape[0].y << ") " << (shaded ? "shaded" : "flat")
                     << ", order " << order[0] << order[1] << order[2]);
        const std::array<TColorRGB, 3> colours = {black, red, blue};
        TTri t{{shape[order[0]], shape[order[1]], shape[order[2]]},
               {colours[order[0]], colours[order[1]], colours[order[2]]},
               shaded};
        if (!shaded) t.c[0] = green;
        TRaster plain = Fresh(40, 30), nearer = Fresh(40, 30);
        Plain(plain, t);
        Nearer(nearer, t, {0.5, 0.25 + order[0], 0.125, 0});
        EXPECT_TRUE(SameBytes(nearer.Image, plain.Image));
      } while (std::next_permutation(order.begin(), order.end()));
    }
  }
}

// A mark-coloured pixel already in the box widens the flat fill's row, as in the
// plain fill; the widened pixels take the nearness of the row's outermost edge pixel.
TEST(DepthFill, StrayMarkWidensTheFlatRowAsInThePlainFill) {
  const TTri t{{{{10, 10}, {20, 12}, {14, 20}}}, {{{40, 120, 200}, {}, {}}}, false};
  TRaster plain = Fresh(40, 30), nearer = Fresh(40, 30);
  for (TRaster* r : {&plain, &nearer}) {
    SetPixel(r->Image, {19, 18}, kMarkColor);
    SetPixel(r->Image, {11, 15}, kMarkColor);
  }
  Plain(plain, t);
  Nearer(nearer, t, Level(0.5));
  EXPECT_TRUE(SameBytes(nearer.Image, plain.Image));
  EXPECT_EQ(nearer.GetImagePixel({19, 18}), t.c[0]);
  // The widened pixel holds the row's nearness: a triangle a little nearer covers it, one a little farther
  // does not.
  const TTri behind{{{{18, 17}, {25, 17}, {25, 25}}}, {{{1, 2, 3}, {}, {}}}, false};
  Nearer(nearer, behind, Level(0.49));
  EXPECT_EQ(nearer.GetImagePixel({19, 18}), t.c[0]);
  Nearer(nearer, behind, Level(0.51));
  EXPECT_EQ(nearer.GetImagePixel({19, 18}), behind.c[0]);
}

// Random triangles, flat and shaded, each at one nearness, drawn in random
// order: the picture is what the plain fills paint from the farthest to the
// nearest. Shaded triangles with three different colours show that a span takes
// its end colours from its own edges even where those edge pixels were refused.
TEST(DepthFill, AnyOrderGivesWhatPaintingFarToNearGives) {
  TRandomScene random(20240618);
  const auto pick = [&](int32_t lo, int32_t hi) { return random.Pick(lo, hi); };
  const auto colour = [&] { return random.Colour(235); };
  for (int scene = 0; scene < 40; ++scene) {
    SCOPED_TRACE(::testing::Message() << "scene " << scene);
    std::vector<TTri> tris;
    for (int i = 0; i < 12; ++i) {
      const TScreenPoint m{pick(0, 99), pick(0, 79)};
      TTri t{{}, {colour(), colour(), colour()}, pick(0, 1) == 1};
      // Mostly inside; now and then a vertex outside, which drops the triangle.
      for (TScreenPoint& p : t.v)
        p = {std::clamp(m.x + pick(-30, 30), -2, 101), std::clamp(m.y + pick(-30, 30), -2, 81)};
      tris.push_back(t);
    }
    std::vector<double> nearness(tris.size());
    std::iota(nearness.begin(), nearness.end(), 1.0);
    std::shuffle(nearness.begin(), nearness.end(), random.rng);

    TRaster painted = Fresh(100, 80);
    std::vector<std::size_t> farFirst(tris.size());
    std::iota(farFirst.begin(), farFirst.end(), 0);
    std::sort(farFirst.begin(), farFirst.end(),
              [&](std::size_t a, std::size_t b) { return nearness[a] < nearness[b]; });
    for (std::size_t k : farFirst) Plain(painted, tris[k]);

    TRaster tested = Fresh(100, 80);
    for (std::size_t k = 0; k < tris.size(); ++k) Nearer(tested, tris[k], Level(nearness[k] / 16));
    ASSERT_TRUE(SameBytes(tested.Image, painted.Image));
  }
}

// Two triangles whose planes cross: the left one's nearness rises along x from
// 1/12 to 1/3 (w from 12 to 3), the right one stands at 1/6 (w = 6). The one in
// front changes where 1/w, linear in screen space, passes 1/6: a third of the
// way across, not at two thirds, where w taken as linear would pass 6.
TEST(DepthFill, NearnessRunsLinearlyInScreenSpace) {
  TRaster r = Fresh(100, 40);
  const TColorRGB tilted{200, 0, 0}, level{0, 0, 200};
  // Columns 0 to 90: nearness 1/12 + (1/3 - 1/12) x / 90.
  r.FillTriangleNearer({0, 0}, {90, 0}, {0, 36}, {1.0 / 12, 1.0 / 3, 1.0 / 12, 0}, tilted);
  r.FillTriangleNearer({0, 36}, {90, 0}, {90, 36}, {1.0 / 12, 1.0 / 3, 1.0 / 3, 0}, tilted);
  r.FillTriangleNearer({0, 0}, {99, 0}, {0, 39}, Level(1.0 / 6), level);
  r.FillTriangleNearer({0, 39}, {99, 0}, {99, 39}, Level(1.0 / 6), level);
  const int32_t crossing = 30;  // (1/6 - 1/12) / (1/3 - 1/12) * 90
  for (int32_t y : {2, 18, 34}) {
    SCOPED_TRACE(::testing::Message() << "row " << y);
    for (int32_t x = 0; x <= 90; ++x) {
      if (std::abs(x - crossing) <= 1) continue;
      EXPECT_EQ(r.GetImagePixel({x, y}), x < crossing ? level : tilted) << "column " << x;
    }
  }
}

// Three triangles: two sharing the edge from (5, 5) to (52, 21), a shallow one
// whose rows hold several of its pixels, and a third behind both. In every order
// the shared edge goes to the triangle of larger precedence, nothing of the third
// shows inside the pair, and the picture is the same. The same holds when one
// triangle's ends lie a last bit nearer or farther, as where neighbouring cells
// compute a corner separately. At equal precedence the later of the two wins it.
// Pixels where another edge of either triangle crosses the shared one take that
// edge's nearness (a point a little elsewhere on the plane) and are left out.
TEST(DepthFill, SharedEdgeGoesWholeToOneTriangleInAnyOrder) {
  const TScreenPoint a{5, 5}, b{52, 21}, up{10, 28}, down{40, 1};
  const TColorRGB first{200, 0, 0}, second{0, 0, 200}, behind{0, 150, 0};
  // The plane both triangles lie in: nearness 0.2 + x / 400 + y / 300.
  const auto plane = [](TScreenPoint p) { return 0.2 + p.x / 400.0 + p.y / 300.0; };
  TRaster edge = Fresh(60, 30);
  edge.DrawLine(a, b, {1, 1, 1});
  for (TScreenPoint third : {up, down}) {
    edge.DrawLine(a, third, kBackground);
    edge.DrawLine(b, third, kBackground);
  }
  const struct {
    const char* name;
    float precUp, precDown;
    double nudge;  // added to the ends of the shared edge as the second triangle sees them
  } cases[] = {
      {"precedence", 2, 1, 0},
      {"precedence, other way", 1, 2, 0},
      {"a last bit nearer", 1, 2, 0x1p-54},
      {"a last bit farther", 2, 1, -0x1p-54},
      {"equal precedence", 1, 1, 0},
  };
  for (const bool shaded : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << (shaded ? ", shaded" : ", flat"));
      const TTri tris[3] = {{{a, b, up}, {first, first, second}, shaded},
                            {{a, b, down}, {second, first, second}, shaded},
                            {{TScreenPoint{0, 0}, {59, 0}, {30, 29}}, {behind, behind, behind}, shaded}};
      const TTriangleDepth depths[3] = {{plane(a), plane(b), plane(up), c.precUp},
                                        {plane(a) + c.nudge, plane(b) + c.nudge, plane(down), c.precDown},
                                        {0.1, 0.1, 0.1, 5}};
      TRaster pair = Fresh(60, 30);
      Plain(pair, tris[0]);
      Plain(pair, tris[1]);
      std::array<int, 3> order{0, 1, 2};
      TBitmap24 firstPicture;
      do {
        SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2]);
        TRaster r = Fresh(60, 30);
        for (int k : order) Nearer(r, tris[k], depths[k]);
        const bool upLater =
            std::find(order.begin(), order.end(), 0) > std::find(order.begin(), order.end(), 1);
        const bool upWins = c.precUp != c.precDown ? c.precUp > c.precDown : upLater;
        TRaster winner = Fresh(60, 30);
        Plain(winner, tris[upWins ? 0 : 1]);
        for (int32_t y = 0; y < 30; ++y)
          for (int32_t x = 0; x < 60; ++x) {
            if (edge.GetImagePixel({x, y}) != kBackground) {
              ASSERT_EQ(r.GetImagePixel({x, y}), winner.GetImagePixel({x, y})) << x << "," << y;
            }
            if (pair.GetImagePixel({x, y}) != kBackground) {
              ASSERT_NE(r.GetImagePixel({x, y}), behind) << x << "," << y;
            }
          }
        if (c.precUp == c.precDown) continue;
        if (firstPicture.Height() == 0) firstPicture = r.Image;
        EXPECT_TRUE(SameBytes(r.Image, firstPicture));
      } while (std::next_permutation(order.begin(), order.end()));
    }
  }
}

// A shaded pass that repeats the flat pass draws each pixel where the flat pass
// drew it last with the same triangle, comparing keys only after a tie. Every
// picture on the way, after each shaded triangle, is the one the keys alone
// give: when the shaded pass repeats the flat one, stops part way, leaves a
// triangle out or draws another one, meets a flat fill, or draws a triangle
// that fits Image but not MemoryImage; with ties from repeated triangles and
// from neighbours of equal precedence, and with nearness of -0, below 0 and NaN.
TEST(DepthFill, ShadedPassReusingTheFlatWinnersPaintsWhatTheKeysPaint) {
  TRandomScene random(20261217);
  const auto pick = [&](int32_t lo, int32_t hi) { return random.Pick(lo, hi); };
  const auto colour = [&] { return random.Colour(); };
  struct TDrawn {
    TTri t;
    TTriangleDepth d;
  };
  std::vector<TDrawn> flat;
  for (int i = 0; i < 24; ++i) {
    const TScreenPoint m{pick(5, 74), pick(5, 54)};
    TDrawn f{{{}, {colour(), colour(), colour()}, false}, {}};
    for (TScreenPoint& p : f.t.v) p = {m.x + pick(-12, 12), m.y + pick(-12, 12)};
    f.d = {pick(1, 40) / 64.0, pick(1, 40) / 64.0, pick(1, 40) / 64.0, float(pick(0, 3))};
    flat.push_back(f);
    if (i % 6 == 0) {  // the same triangle again, in other colours: a tie everywhere
      f.t.c = {colour(), colour(), colour()};
      flat.push_back(f);
    }
    if (i % 6 == 3) {  // a neighbour across the edge v0 v1, at equal precedence
      f.t.v[2] = {f.t.v[0].x + f.t.v[1].x - f.t.v[2].x, f.t.v[0].y + f.t.v[1].y - f.t.v[2].y};
      f.t.c = {colour(), colour(), colour()};
      flat.push_back(f);
    }
  }
  flat[4].d.NearA = -0.0;
  flat[9].d = {-0.25, 0.5, 0.125, 1};
  flat[14].d.NearB = std::nan("");
  for (TDrawn& f : flat)
    for (TScreenPoint& p : f.t.v) p = {std::clamp(p.x, 0, 79), std::clamp(p.y, 0, 59)};
  const std::size_t half = flat.size() / 2;
  const auto shadedOf = [](std::vector<TDrawn> v) {
    for (TDrawn& f : v) f.t.shaded = true;
    return v;
  };
  const std::vector<TDrawn> same = shadedOf(flat);
  std::vector<TDrawn> stopped(same.begin(), same.begin() + half),
      leftOut = same, other = same, reversed(same.rbegin(), same.rend()), flatBetween = same;
  leftOut.erase(leftOut.begin() + half);
  other[half].d.NearC += 1.0 / 64;
  flatBetween.insert(flatBetween.begin() + half, flat[half + 1]);
  const struct {
    const char* name;
    std::vector<TDrawn> second;  // after the flat pass
    int32_t memoryHeight;        // MemoryImage's: 60 holds every triangle
    bool marks;                  // stray marks in Image before the flat pass
  } cases[] = {
      {"the same triangles", same, 60, false},      {"stopped half way", stopped, 60, false},
      {"one left out", leftOut, 60, false},         {"one differs", other, 60, false},
      {"in reverse order", reversed, 60, false},    {"a flat fill between", flatBetween, 60, false},
      {"some beyond MemoryImage", same, 40, false}, {"marks widen the flat rows", same, 60, true},
  };
  const TScreenPoint mark{pick(0, 79), pick(0, 59)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRaster reused = Fresh(80, 60), keyed = Fresh(80, 60);
    keyed.ReuseFlatWinners = false;
    for (TRaster* r : {&reused, &keyed}) {
      r->SetMemoryImage(80, c.memoryHeight);
      if (c.marks) SetPixel(r->Image, mark, kMarkColor);
      for (const TDrawn& f : flat) Nearer(*r, f.t, f.d);
    }
    ASSERT_TRUE(SameBytes(reused.Image, keyed.Image));
    for (std::size_t k = 0; k < c.second.size(); ++k) {
      Nearer(reused, c.second[k].t, c.second[k].d);
      Nearer(keyed, c.second[k].t, c.second[k].d);
      ASSERT_TRUE(SameBytes(reused.Image, keyed.Image)) << "after triangle " << k;
    }
  }
}

// Triangles within two columns and three rows, the most of a large grid's,
// take a fill of their own. Crowded into a small block, with corners that
// meet, edges of two steps, nearness that ties or differs in the last bits,
// either precedence and stray marks, each picture on the way is the one the
// general fill gives: a flat pass, then a shaded pass that either repeats it
// or draws other triangles.
TEST(DepthFill, TinyTrianglesPaintWhatTheGeneralFillPaints) {
  TRandomScene random(20261218);
  const auto pick = [&](int32_t lo, int32_t hi) { return random.Pick(lo, hi); };
  const double level = 0.3;
  // Halfway between two floats: a last-bit difference in the nearness decides
  // the key (as it does along an edge from there to 0.1, two columns on).
  const double midway = (double{0.3f} + double{std::nextafter(0.3f, 1.0f)}) / 2;
  const double nearness[] = {level,
                             std::nextafter(level, 1.0),
                             std::nextafter(level, 0.0),
                             level * 1.5,
                             -0.0,
                             midway,
                             std::nextafter(midway, 0.0),
                             0.1};
  const auto tiny = [&](bool shaded) {
    const TScreenPoint m{pick(0, 3), pick(0, 2)};
    TTri t{{}, {random.Colour(), random.Colour(), random.Colour()}, shaded};
    const int32_t rows = pick(1, 2);  // more rows, fewer in the block
    for (TScreenPoint& p : t.v) p = {m.x + pick(0, 1), m.y + pick(0, rows)};
    const TTriangleDepth d{nearness[pick(0, 7)], nearness[pick(0, 7)], nearness[pick(0, 7)],
                           float(pick(0, 1))};
    return std::pair{t, d};
  };
  for (int scene = 0; scene < 400; ++scene) {
    SCOPED_TRACE(::testing::Message() << "scene " << scene);
    std::vector<std::pair<TTri, TTriangleDepth>> flat, second;
    for (int i = 0; i < 16; ++i) flat.push_back(tiny(false));
    for (auto f : flat) {
      f.first.shaded = true;
      second.push_back(scene % 2 == 0 ? f : tiny(true));
    }
    TRaster own = Fresh(5, 5), general = Fresh(5, 5);
    general.TinyDepthFills = false;
    for (TRaster* r : {&own, &general}) {
      if (scene % 3 == 0) SetPixel(r->Image, {scene % 5, scene / 5 % 5}, kMarkColor);
      if (scene % 4 == 0) r->ReuseFlatWinners = false;
    }
    for (const auto* pass : {&flat, &second}) {
      for (std::size_t k = 0; k < pass->size(); ++k) {
        Nearer(own, (*pass)[k].first, (*pass)[k].second);
        Nearer(general, (*pass)[k].first, (*pass)[k].second);
        ASSERT_TRUE(SameBytes(own.Image, general.Image))
            << (pass == &flat ? "flat" : "shaded") << " triangle " << k;
      }
    }
  }
}

// Emptying the depth lets a farther triangle paint again; a depth kept for
// another size of Image starts afresh.
TEST(DepthFill, ClearDepthAndANewImageSizeEmptyTheDepth) {
  TRaster r = Fresh(40, 30);
  const TTri t{{{{5, 5}, {30, 5}, {5, 25}}}, {{{9, 9, 9}, {}, {}}}, false};
  const TTri u{{{{5, 5}, {30, 5}, {5, 25}}}, {{{7, 70, 170}, {}, {}}}, false};
  Nearer(r, t, Level(0.5));
  Nearer(r, u, Level(0.25));
  EXPECT_EQ(r.GetImagePixel({10, 10}), t.c[0]);
  r.ClearDepth();
  Nearer(r, u, Level(0.25));
  EXPECT_EQ(r.GetImagePixel({10, 10}), u.c[0]);
  r.SetImage(50, 30);
  Nearer(r, u, Level(0.25));
  Nearer(r, t, Level(0.125));
  EXPECT_EQ(r.GetImagePixel({10, 10}), u.c[0]);
}

// Emptying reaches every pixel drawn since the last time, however the drawn
// part grew: here one pixel at a time, outwards from the middle on each side.
TEST(DepthFill, ClearDepthEmptiesAPartThatGrewPixelByPixel) {
  TRaster r = Fresh(21, 21);
  const TColorRGB nearColour{9, 9, 9}, farColour{7, 70, 170};
  for (int32_t k = 0; k <= 9; ++k) {
    for (const TScreenPoint p : {TScreenPoint{10 - k, 10}, {10 + k, 10}, {10, 10 - k}, {10, 10 + k}})
      r.FillTriangleNearer(p, p, p, Level(0.5), nearColour);
  }
  r.ClearDepth();
  r.FillTriangleNearer({0, 0}, {20, 0}, {0, 20}, Level(0.25), farColour);
  r.FillTriangleNearer({20, 0}, {20, 20}, {0, 20}, Level(0.25), farColour);
  for (int32_t y = 0; y < 21; ++y)
    for (int32_t x = 0; x < 21; ++x) EXPECT_EQ(r.GetImagePixel({x, y}), farColour) << x << "," << y;
}

}  // namespace
}  // namespace tessvane
