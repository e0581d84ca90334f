#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/run.h"
#include "engine/shading.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::CellCovers;
using testing_support::PictureHash;
using testing_support::PixelOf;
using testing_support::SameBytes;
using testing_support::TCover;
using testing_support::TPictureHost;

struct TPictures {
  TBitmap24 flat, shaded;
};

// A wall seen low from the negative x side. Cell (0, 0), x from -0.5 to 0, rises
// from 0 to 10 towards the eye; cell (1, 0), x from 0 to 0.5, drops from the top
// of the wall to -5.2 behind it, its centre at the eye's height. Every line of
// sight from the eye goes up in x, so where it meets both cells it meets the wall
// first: the wall is the near cell. Yet the wall's centre, high above the eye, is
// the farther of the two centres, so far-to-near drawing paints the wall first and
// the cell behind it over it, as grid order does.
TPanelTexts WallTexts() {
  TPanelTexts t;
  t.Rov = "10*(1-2*abs(x))-5.2*(x+abs(x))";
  t.BoundX1 = "-0.5";
  t.BoundX2 = "0.5";
  t.BoundY1 = "-1";
  t.BoundY2 = "1";
  t.SegmX = "2";
  t.SegmY = "1";
  t.Alfa = t.AlfaLight = "230";  // the light from the eye's side: the wall's face is lit
  t.Beta = "20";
  t.X1 = "-20";
  t.X2 = "20";
  t.Y1 = "-16";
  t.Y2 = "24.00";
  return t;
}

TPanelTexts With(std::initializer_list<std::pair<std::string TPanelTexts::*, const char*>> changes) {
  TPanelTexts t;
  for (const auto& [field, text] : changes) t.*field = text;
  return t;
}

using T = TPanelTexts;

class RunDepthTest : public ::testing::Test {
 protected:
  TPictures Run(const TPanelTexts& texts, bool depth, bool farToNear = false, bool reverse = false,
                TSurfaceColors colors = TSurfaceColors::Sides) {
    TRunOptions options;
    options.DepthTest = depth;
    options.FarToNear = farToNear;
    options.ReverseOrder = reverse;
    options.Colors = colors;
    return Run(texts, options);
  }
  TPictures Run(const TPanelTexts& texts, const TRunOptions& options) {
    draw3d = TDraw3D{};
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    TPictureHost host;
    host.draw3d = &draw3d;
    EXPECT_EQ(RenderRun(texts, draw3d, state, host, options), TRunOutcome::Completed);
    return {host.flat, draw3d.Image};
  }

  // The distance from the eye to the point of the cell seen at the centre of
  // pixel P, from the geometry alone: the point of the picture plane that maps to
  // P's centre, the line of sight through it, and where that meets the cell's
  // triangles in space; infinity where it meets neither.
  double SeenDistance(const TGridCell& c, TScreenPoint p) const {
    const double u = (p.x - draw3d.OffsetX) / draw3d.ScaleX, v = (draw3d.OffsetY - p.y) / draw3d.ScaleY;
    // Q in the picture plane (Plane . Q = 0) with Project2D(Q) = (u, v), by Cramer's rule.
    const auto& M = draw3d.ProjMatrix;
    const TPoint3D rows[3] = {{M[0][0], M[1][0], M[2][0]}, {M[0][1], M[1][1], M[2][1]}, draw3d.Plane};
    const double rhs[3] = {u, v, 0};
    const double det = Dot(rows[0], Cross(rows[1], rows[2]));
    const TPoint3D cols[3] = {Cross(rows[1], rows[2]), Cross(rows[2], rows[0]), Cross(rows[0], rows[1])};
    const TPoint3D q{(rhs[0] * cols[0].x + rhs[1] * cols[1].x + rhs[2] * cols[2].x) / det,
                     (rhs[0] * cols[0].y + rhs[1] * cols[1].y + rhs[2] * cols[2].y) / det,
                     (rhs[0] * cols[0].z + rhs[1] * cols[1].z + rhs[2] * cols[2].z) / det};
    const TPoint3D eye = draw3d.Center, ray = VecDiff(eye, q);
    double distance = std::numeric_limits<double>::infinity();
    const TPoint3D tris[2][3] = {{c.Corner1, c.Corner2, c.Corner3}, {c.Corner3, c.Corner4, c.Corner1}};
    for (const auto& t : tris) {
      const TPoint3D e1 = VecDiff(t[0], t[1]), e2 = VecDiff(t[0], t[2]), n = Cross(e1, e2);
      const double s = Dot(n, VecDiff(eye, t[0])) / Dot(n, ray);
      const TPoint3D hit{eye.x + s * ray.x, eye.y + s * ray.y, eye.z + s * ray.z};
      // Inside when the hit lies on the inner side of all three edges.
      const TPoint3D h = VecDiff(t[0], hit);
      const double a = Dot(Cross(e1, h), n), b = Dot(Cross(h, e2), n);
      if (s > 0 && a >= 0 && b >= 0 && a + b <= Dot(n, n))
        distance = std::min(distance, VecLength(VecDiff(eye, hit)));
    }
    return distance;
  }

  TDraw3D draw3d;
  TRunState state;
};

TEST_F(RunDepthTest, NearCellShowsWhereGridOrderAndFarToNearPaintTheFarOne) {
  constexpr TScreenPoint kPixel{252, 200};
  const TPictures gridOrder = Run(WallTexts(), false);
  const TPictures farToNear = Run(WallTexts(), false, true);
  const TPictures depth = Run(WallTexts(), true);

  // The premise, from the grid and the eye: only the two cells cover the pixel,
  // the wall nearer along its line of sight, the other cell's centre nearer.
  const TGridCell& wall = state.Grid.Cell(0, 0);
  const TGridCell& behind = state.Grid.Cell(1, 0);
  for (int32_t i = 0; i < state.Grid.Columns(); ++i)
    for (int32_t j = 0; j < state.Grid.Rows(); ++j) {
      SCOPED_TRACE(testing::Message() << "cell " << i << ", " << j);
      EXPECT_EQ(CellCovers(draw3d, state.Grid.Cell(i, j), kPixel),
                j == 0 && i < 2 ? TCover::All : TCover::None);
    }
  EXPECT_LT(SeenDistance(wall, kPixel) + 0.5, SeenDistance(behind, kPixel));
  EXPECT_GT(EyeDistance2(wall, draw3d.Center), EyeDistance2(behind, draw3d.Center));
  ASSERT_GT(wall.Facing, 0);
  ASSERT_LT(behind.Facing, 0);

  const TColorRGB wallColour = FlatColor(wall, draw3d.Light), behindColour = FlatColor(behind, draw3d.Light);
  ASSERT_NE(wallColour, behindColour);
  EXPECT_EQ(PixelOf(gridOrder.flat, kPixel), behindColour);
  EXPECT_EQ(PixelOf(farToNear.flat, kPixel), behindColour);
  EXPECT_EQ(PixelOf(depth.flat, kPixel), wallColour);
  // Shaded: the wall's side is the front's bluish colour, the other cell's the back's orange.
  for (const TBitmap24* painted : {&gridOrder.shaded, &farToNear.shaded}) {
    const TColorRGB c = PixelOf(*painted, kPixel);
    EXPECT_GT(c.r, c.b);
  }
  const TColorRGB c = PixelOf(depth.shaded, kPixel);
  EXPECT_GT(c.b, c.r);
}

// With the depth test the order of the cells changes nothing, to the byte:
// far to near, the reverse of grid order and the reverse of far to near draw
// what grid order draws, in both passes, on scenes where the order does matter
// without it; with either colouring.
TEST_F(RunDepthTest, OrderOfTheCellsChangesNothing) {
  const struct {
    const char* name;
    TPanelTexts texts;
  } scenes[] = {
      {"default", {}},
      {"saddle from behind", With({{&T::Rov, "(x^2-y^2)/4"}, {&T::Alfa, "200"}})},
      {"wall", WallTexts()},
      {"waves, low and close",
       With({{&T::Rov, "sin(2*x)*cos(y)"}, {&T::Beta, "15"}, {&T::D, "5"}, {&T::Alfa, "250"}})},
  };
  for (const auto& scene : scenes)
    for (const TSurfaceColors colors : {TSurfaceColors::Sides, TSurfaceColors::Height}) {
      SCOPED_TRACE(testing::Message()
                   << scene.name << (colors == TSurfaceColors::Height ? ", by height" : ""));
      const TPictures base = Run(scene.texts, true, false, false, colors);
      const TPictures plain = Run(scene.texts, false, false, false, colors),
                      plainReversed = Run(scene.texts, false, false, true, colors);
      EXPECT_FALSE(SameBytes(plain.shaded, plainReversed.shaded));
      for (const bool farToNear : {false, true})
        for (const bool reverse : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << (farToNear ? "far to near" : "grid order") << (reverse ? ", reversed" : ""));
          const TPictures other = Run(scene.texts, true, farToNear, reverse, colors);
          EXPECT_TRUE(SameBytes(other.flat, base.flat));
          EXPECT_TRUE(SameBytes(other.shaded, base.shaded));
        }
    }
}

struct TDifference {
  int bytes = 0, cover = 0;  // pixels that differ at all, and in whether they show the surface
};
TDifference Compare(const TBitmap24& a, const TBitmap24& b) {
  TDifference d;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) {
      const TColorRGB p = PixelOf(a, {x, y}), q = PixelOf(b, {x, y});
      d.bytes += p != q;
      d.cover += (p == kBackground) != (q == kBackground);
    }
  return d;
}

// f(x, y) seen from 200 with the light at 240 is f(-x, -y) seen from 20 with the
// light at 60, turned half round: the same picture. The limits make the sample
// grids mirror each other, the sampling reaching one segment past the upper
// limits: 32 segments of 0.125 from -2 for the one, from -2.125 for the other.
// With f = sin(2x) + y^2/2 every cell is plane (f is a sum of a function of x and
// one of y), so each flat cell's colour, from the normal of its corners 1, 2, 3,
// is its mirror's, from the mirror's corners 3, 4, 1. The two views agree only to
// the last bits (cos 200 is not exactly -cos 20), so a vertex within a hair of a
// pixel's border may round the other way and move its edges by a pixel: where that
// is at a silhouette, a pixel changes what it shows. The flat pictures may so
// differ in a few pixels; 20 allowed. The shaded colour of a corner comes from the
// cell that begins there, the mirror's from the cell that ends there: the final
// pictures differ in colour by the turn of the normal over a cell, but show the
// surface on the same pixels, but for the few at silhouettes; 20 allowed.
TEST_F(RunDepthTest, SceneTurnedHalfRoundGivesTheSamePicture) {
  const TPanelTexts turned = With({{&T::Rov, "sin(2*x)+y^2/2"},
                                   {&T::Alfa, "200"},
                                   {&T::AlfaLight, "240"},
                                   {&T::SegmX, "32"},
                                   {&T::SegmY, "32"}});
  TPanelTexts mirrored = turned;
  mirrored.Rov = "sin(-2*x)+y^2/2";
  mirrored.Alfa = "20";
  mirrored.AlfaLight = "60";
  mirrored.BoundX1 = mirrored.BoundY1 = "-2.125";
  mirrored.BoundX2 = mirrored.BoundY2 = "1.875";

  const TPictures a = Run(turned, true), b = Run(mirrored, true);
  const TDifference flat = Compare(a.flat, b.flat), shaded = Compare(a.shaded, b.shaded);
  EXPECT_LE(flat.bytes, 20);
  EXPECT_LE(shaded.cover, 20);
  // Without the depth test grid order paints the far side over the near one in the first.
  EXPECT_GT(Compare(Run(turned, false).flat, Run(mirrored, false).flat).bytes, 5000);
}

// The depth-tested pictures as the first depth fill drew them, as 64-bit FNV-1a
// of their bytes after the flat pass and at the end: a faster fill must draw
// the same bytes.
TEST_F(RunDepthTest, EveryScenePaintsWhatItPaintedBefore) {
  constexpr auto kPlain = [](TRunOptions&) {};
  const struct {
    const char* name;
    TPanelTexts texts;
    void (*options)(TRunOptions&);
    uint64_t flat, final;
  } scenes[] = {
      {"default", {}, kPlain, 0xd7772d8f2aaab4e6ull, 0xb8da28ea968f5cc6ull},
      {"far to near",
       {},
       [](TRunOptions& o) { o.FarToNear = true; },
       0xd7772d8f2aaab4e6ull,
       0xb8da28ea968f5cc6ull},
      {"from behind", With({{&T::Alfa, "200"}}), kPlain, 0x1d2c0dba1304d090ull, 0xca6900c2726b100full},
      {"saddle low from the side", With({{&T::Rov, "x*y"}, {&T::Alfa, "90"}, {&T::Beta, "5"}}), kPlain,
       0x68813ff8877bfddbull, 0x746ec9540f8eb858ull},
      {"100 x 100 segments", With({{&T::SegmX, "100"}, {&T::SegmY, "100"}}), kPlain, 0x9d053e42845c6b52ull,
       0x8371f5cad2f9ba95ull},
      {"holes and a height range", With({{&T::Rov, "sqrt(1-x^2-y^2)"}}),
       [](TRunOptions& o) {
         o.Holes = true;
         o.ZMin = "0.2";
         o.ZMax = "0.9";
       },
       0x716fe63628642a84ull, 0x4f4c5cdbc96b7c38ull},
      // The shaded pass by height tests depth too, since it was mended to.
      {"colours by height",
       {},
       [](TRunOptions& o) { o.Colors = TSurfaceColors::Height; },
       0x5ac254e496753519ull,
       0xfd3fc838da367ba0ull},
      {"headlight from behind", With({{&T::Alfa, "200"}}), [](TRunOptions& o) { o.Headlight = true; },
       0xd51e838c3c7131eeull, 0xef721acde3458f67ull},
      {"waves, low and close",
       With({{&T::Rov, "sin(2*x)*cos(y)"}, {&T::Beta, "15"}, {&T::D, "5"}, {&T::Alfa, "250"}}), kPlain,
       0x0a48dc0b24459404ull, 0x9e7496dc13fa65e1ull},
      {"eye close, part of the surface behind it", With({{&T::D, "1"}}), kPlain, 0xd1fb28822086ba78ull,
       0x18c28653f95a8e21ull},
      // Seen square on, nearness runs with x + y, so a cell's two triangles have
      // the same corners' nearness in sum and tie along their shared diagonal;
      // colours by height make the shaded pass differ from the flat one.
      {"a sloping plane from straight above, coloured by height",
       With({{&T::Rov, "(x+y)/4"}, {&T::Beta, "90"}}),
       [](TRunOptions& o) { o.Colors = TSurfaceColors::Height; }, 0xee0e4642255a652aull,
       0x09ad0263afe6231dull},
      // Most cells under a pixel or two: the fills of triangles within 2 x 2 pixels.
      {"500 x 500 segments", With({{&T::SegmX, "500"}, {&T::SegmY, "500"}}), kPlain, 0x10eff2e83a212327ull,
       0x58815c1bad057324ull},
      {"400 x 400 segments of a saddle from behind, holes and a height range",
       With({{&T::SegmX, "400"}, {&T::SegmY, "400"}, {&T::Rov, "x*y"}, {&T::Alfa, "200"}, {&T::Beta, "20"}}),
       [](TRunOptions& o) {
         o.Holes = true;
         o.ZMax = "2";
       },
       0x095a58d667571446ull, 0x16e50bcf52c4e0abull},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    TRunOptions options;
    scene.options(options);
    options.PauseMilliseconds = 0;
    options.DepthTest = true;
    const TPictures drawn = Run(scene.texts, options);
    EXPECT_EQ(PictureHash(drawn.flat), scene.flat) << std::hex << "flat 0x" << PictureHash(drawn.flat);
    EXPECT_EQ(PictureHash(drawn.shaded), scene.final) << std::hex << "final 0x" << PictureHash(drawn.shaded);
  }
}

}  // namespace
}  // namespace tessvane
