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

constexpr TColorRGB kRed{255, 0, 0};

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

// Every pixel whose 5 x 5 neighbourhood lies wholly inside one or more cells'
// images, clear of any cell's edge, shows the flat colour of the cell whose
// point under the pixel's centre is nearest the eye, found by casting the line
// of sight through it; scenes where the surface folds over itself, seen low
// from several sides.
TEST_F(RunDepthTest, EveryPixelShowsTheCellNearestAlongItsLineOfSight) {
  const struct {
    const char* name;
    TPanelTexts texts;
  } scenes[] = {
      {"wall", WallTexts()},
      {"waves from 10", With({{&T::Rov, "sin(3*x)*cos(2*y)"}, {&T::Beta, "10"}, {&T::Alfa, "10"}})},
      {"waves from 130", With({{&T::Rov, "sin(3*x)*cos(2*y)"}, {&T::Beta, "10"}, {&T::Alfa, "130"}})},
      {"waves from 250, below", With({{&T::Rov, "sin(3*x)*cos(2*y)"}, {&T::Beta, "-12"}, {&T::Alfa, "250"}})},
      {"spike, eye above the grid", With({{&T::Rov, "3*exp(-4*(x^2+y^2))"}, {&T::D, "3"}, {&T::Beta, "40"}})},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    const TPictures drawn = Run(scene.texts, true);
    // The fills drop a triangle with a corner outside the picture: pixels under
    // such a cell are left out.
    struct TSeen {
      const TGridCell* cell;
      int32_t minX, maxX, minY, maxY;
      bool Drawn() const { return minX >= 0 && minY >= 0 && maxX < 500 && maxY < 500; }
    };
    std::vector<TSeen> cells;
    const int32_t columns = state.Grid.Columns() - 1, rows = state.Grid.Rows();
    for (int32_t j = 0; j < rows; ++j)
      for (int32_t i = 0; i < columns; ++i) {
        const TGridCell& c = state.Grid.Cell(i, j);
        TSeen seen{&c, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
        for (const TPoint3D& p : {c.Corner1, c.Corner2, c.Corner3, c.Corner4}) {
          const TScreenPoint s = draw3d.ProjectToScreen(p);
          seen = {&c, std::min(seen.minX, s.x), std::max(seen.maxX, s.x), std::min(seen.minY, s.y),
                  std::max(seen.maxY, s.y)};
        }
        cells.push_back(seen);
      }
    int checked = 0, hidden = 0;
    for (int32_t y = 2; y < 498; y += 3)
      for (int32_t x = 2; x < 498; x += 3) {
        const TGridCell* nearest = nullptr;
        double best = INFINITY;
        int covering = 0;
        bool clear = true;
        for (const TSeen& c : cells) {
          if (x + 2 < c.minX || x - 2 > c.maxX || y + 2 < c.minY || y - 2 > c.maxY) continue;
          const TCover cover = CellCovers(draw3d, *c.cell, {x, y});
          if (cover == TCover::Partly || (cover == TCover::All && !c.Drawn())) clear = false;
          if (cover != TCover::All) continue;
          ++covering;
          const double d = SeenDistance(*c.cell, {x, y});
          if (d < best) best = d, nearest = c.cell;
        }
        if (!clear || nearest == nullptr) continue;
        ++checked;
        hidden += covering > 1;
        EXPECT_EQ(PixelOf(drawn.flat, {x, y}), FlatColor(*nearest, draw3d.Light)) << x << "," << y;
      }
    EXPECT_GT(checked, 300);
    EXPECT_GT(hidden, 20) << checked;  // pixels where the nearest cell hides another
  }
}

// Two cells of different colours share an edge. Whichever of them lies nearer
// the eye takes every pixel both of them fill, from each side the scene is
// seen: no pixel of the edge stays empty or goes to the other cell.
TEST_F(RunDepthTest, SharedEdgeGoesWholeToTheNearerCell) {
  for (const char* alfa : {"30", "150", "230", "330"}) {
    SCOPED_TRACE(alfa);
    TPanelTexts texts = WallTexts();
    texts.Alfa = texts.AlfaLight = alfa;
    const TPictures drawn = Run(texts, true);
    // Each cell drawn alone by the plain fills, and the flat pass's other cells
    // (it reaches a cell beyond the limits) together: the pixels each fills.
    TDraw3D alone[3];
    for (TDraw3D& a : alone) {
      a = draw3d;
      a.ClearImage(kBackground);
    }
    const TGridCell cells[2] = {state.Grid.Cell(0, 0), state.Grid.Cell(1, 0)};
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t i = 0; i < 3; ++i) {
        const TGridCell& c = state.Grid.Cell(i, j);
        TDraw3D& into = alone[j == 0 && i < 2 ? i : 2];
        into.DrawTriangle3D(c.Corner1, c.Corner2, c.Corner3, kRed);
        into.DrawTriangle3D(c.Corner3, c.Corner4, c.Corner1, kRed);
      }
    const TColorRGB colour[2] = {FlatColor(cells[0], draw3d.Light), FlatColor(cells[1], draw3d.Light)};
    ASSERT_NE(colour[0], colour[1]);
    int shared = 0, first = 0;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x) {
        if (PixelOf(alone[0].Image, {x, y}) != kRed || PixelOf(alone[1].Image, {x, y}) != kRed ||
            PixelOf(alone[2].Image, {x, y}) == kRed)
          continue;
        ++shared;
        const TColorRGB got = PixelOf(drawn.flat, {x, y});
        EXPECT_TRUE(got == colour[0] || got == colour[1]) << x << "," << y;
        first += got == colour[0];
      }
    EXPECT_GT(shared, 10);
    EXPECT_TRUE(first == 0 || first == shared) << first << " of " << shared;
  }
}

// A run that ends at an error or a fault keeps the cells before it, as in grid
// order: the same pixels show the surface, with or without the depth test;
// from behind, where a pass keeps all its cells first, and from the front,
// where rows fill as they come.
TEST_F(RunDepthTest, CellsBeforeAnErrorOrAFaultAreDrawn) {
  const struct {
    const char* name;
    const char* rov;
    TRunOutcome outcome;
  } cases[] = {{"error", "sqrt(1-y)", TRunOutcome::ExpressionError},
               {"fault", "exp(1000*(y-1))", TRunOutcome::FloatError}};
  for (const auto& c : cases)
    for (const char* alfa : {"200", "20"}) {
      SCOPED_TRACE(testing::Message() << c.name << " from " << alfa);
      TBitmap24 pictures[2];
      for (const bool depth : {false, true}) {
        draw3d = TDraw3D{};
        draw3d.SetImage(500, 500);
        draw3d.SetMemoryImage(500, 500);
        TRunHost host;
        TRunOptions options;
        options.DepthTest = depth;
        EXPECT_EQ(RenderRun(With({{&T::Rov, c.rov}, {&T::Alfa, alfa}}), draw3d, state, host, options),
                  c.outcome);
        pictures[depth] = draw3d.Image;
      }
      int surface = 0;
      for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 500; ++x) surface += PixelOf(pictures[0], {x, y}) != kBackground;
      EXPECT_GT(surface, 1000);
      EXPECT_EQ(Compare(pictures[0], pictures[1]).cover, 0);
    }
}

// Where the eye's row lies beyond every row, rows fill as they are walked; the
// pictures are those of keeping every cell first: from the default view, with
// holes, and with a peak that reaches behind the eye, which ends the filling
// row by row in the flat pass after it has begun.
TEST_F(RunDepthTest, FillingRowsAsTheyComeChangesNothing) {
  const struct {
    const char* name;
    TPanelTexts texts;
    bool holes;
    bool behind;  // a corner lies behind the eye
  } scenes[] = {
      {"default", {}, false, false},
      {"holes", With({{&T::Rov, "sqrt(1-x^2-y^2)"}}), true, false},
      {"peak behind the eye", With({{&T::Rov, "10*exp(-x^2-y^2)"}, {&T::Alfa, "90"}, {&T::D, "3"}}), false,
       true},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    TPictures pictures[2];
    for (const bool stream : {false, true}) {
      TRunOptions options;
      options.DepthTest = true;
      options.Holes = scene.holes;
      options.StreamRows = stream;
      pictures[stream] = Run(scene.texts, options);
    }
    EXPECT_TRUE(SameBytes(pictures[0].flat, pictures[1].flat));
    EXPECT_TRUE(SameBytes(pictures[0].shaded, pictures[1].shaded));
    bool behind = false;
    for (int32_t j = 0; j < state.Grid.Rows(); ++j)
      for (int32_t i = 0; i < state.Grid.Columns(); ++i) {
        const TGridCell& c = state.Grid.Cell(i, j);
        for (const TPoint3D& p : {c.Corner1, c.Corner2, c.Corner3, c.Corner4})
          behind = behind || Dot(VecDiff(draw3d.Center, p), draw3d.Plane) >= 0;
      }
    EXPECT_EQ(behind, scene.behind);
  }
}

// Limits the wrong way round walk one column in both passes, so the shaded
// pass draws none; under the depth test it still fills the flat pass's cells
// again, and ends with the flat pass's picture.
TEST_F(RunDepthTest, ShadedPassWithoutColumnsKeepsTheFlatCells) {
  const TPictures drawn = Run(With({{&T::BoundX1, "2"}, {&T::BoundX2, "-2"}}), true);
  ASSERT_EQ(state.Grid.Columns(), 1);
  EXPECT_TRUE(SameBytes(drawn.shaded, drawn.flat));
  int surface = 0;
  for (int32_t y = 0; y < 500; ++y)
    for (int32_t x = 0; x < 500; ++x) surface += PixelOf(drawn.flat, {x, y}) != kBackground;
  EXPECT_GT(surface, 100);
}

// An exported run hears the triangles in the order they fill, so that a vector
// file painting them over one another shows what the picture shows: filled
// again in the order heard, at their pixels, they give the picture, after the
// flat pass and at the end.
TEST_F(RunDepthTest, ObserverHearsTheTrianglesInTheOrderTheyFill) {
  struct TReplay : TTriangleObserver {
    void Cleared(TColorRGB c) override { raster.ClearImage(c); }
    void Triangle(const TDrawnTriangle& t) override {
      if (!t.Drawn) return;
      if (t.Shaded && !shaded) flat = raster.Image;
      shaded = shaded || t.Shaded;
      TScreenPoint p[3];
      for (int k = 0; k < 3; ++k) p[k] = {int32_t(std::lrint(t.X[k])), int32_t(std::lrint(t.Y[k]))};
      if (t.Shaded)
        raster.FillShadedTriangle(p[0], p[1], p[2], t.Color[0], t.Color[1], t.Color[2]);
      else
        raster.FillTriangle(p[0], p[1], p[2], t.Color[0]);
    }
    TRaster raster;
    TBitmap24 flat;
    bool shaded = false;
  } replay;
  replay.raster.SetImage(500, 500);
  replay.raster.SetMemoryImage(500, 500);
  draw3d = TDraw3D{};
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  draw3d.Observer = &replay;
  TPictureHost host;
  host.draw3d = &draw3d;
  TRunOptions options;
  options.DepthTest = true;
  const TPanelTexts waves = With({{&T::Rov, "sin(3*x)*cos(2*y)"}, {&T::Beta, "10"}, {&T::Alfa, "130"}});
  ASSERT_EQ(RenderRun(waves, draw3d, state, host, options), TRunOutcome::Completed);
  EXPECT_TRUE(SameBytes(replay.flat, host.flat));
  EXPECT_TRUE(SameBytes(replay.raster.Image, draw3d.Image));
  EXPECT_GT(Compare(host.flat, Run(waves, false).flat).bytes, 500);  // grid order would differ
}

// The depth-tested pictures as the eye order first filled them, as 64-bit
// FNV-1a of their bytes after the flat pass and at the end: a faster way to
// them must draw the same bytes.
TEST_F(RunDepthTest, EveryScenePaintsWhatItPaintedBefore) {
  constexpr auto kPlain = [](TRunOptions&) {};
  const struct {
    const char* name;
    TPanelTexts texts;
    void (*options)(TRunOptions&);
    uint64_t flat, final;
  } scenes[] = {
      {"default", {}, kPlain, 0x4e635aeef6f572c3ull, 0x6f46b8bd2bce262cull},
      {"far to near",
       {},
       [](TRunOptions& o) { o.FarToNear = true; },
       0x4e635aeef6f572c3ull,
       0x6f46b8bd2bce262cull},
      {"from behind", With({{&T::Alfa, "200"}}), kPlain, 0xc14019867c88f591ull, 0x640b80391fe4d1a3ull},
      {"saddle low from the side", With({{&T::Rov, "x*y"}, {&T::Alfa, "90"}, {&T::Beta, "5"}}), kPlain,
       0x312c036c4e8858a7ull, 0x11e3a9570ef48859ull},
      {"100 x 100 segments", With({{&T::SegmX, "100"}, {&T::SegmY, "100"}}), kPlain, 0xd071e695d515b03cull,
       0x72d2dad6e2fa87feull},
      {"holes and a height range", With({{&T::Rov, "sqrt(1-x^2-y^2)"}}),
       [](TRunOptions& o) {
         o.Holes = true;
         o.ZMin = "0.2";
         o.ZMax = "0.9";
       },
       0x312433772b0cb888ull, 0x9fec1737363d1087ull},
      // The shaded pass by height tests depth too, since it was mended to.
      {"colours by height",
       {},
       [](TRunOptions& o) { o.Colors = TSurfaceColors::Height; },
       0xab1910592096ec51ull,
       0xd42cb3adba548702ull},
      {"headlight from behind", With({{&T::Alfa, "200"}}), [](TRunOptions& o) { o.Headlight = true; },
       0xbc5a0cff4307a38aull, 0xe6991f6ae2d202eeull},
      {"waves, low and close",
       With({{&T::Rov, "sin(2*x)*cos(y)"}, {&T::Beta, "15"}, {&T::D, "5"}, {&T::Alfa, "250"}}), kPlain,
       0x8dda9c8cae96401dull, 0xe9ba89e62dc3d17cull},
      {"eye close, part of the surface behind it", With({{&T::D, "1"}}), kPlain, 0x68a5aab55fb93d8aull,
       0x2b21958e3721f5baull},
      // Seen from straight above, the eye's side of each cell's diagonal gives
      // the diagonal to one of its triangles; colours by height make the shaded
      // pass differ from the flat one.
      {"a sloping plane from straight above, coloured by height",
       With({{&T::Rov, "(x+y)/4"}, {&T::Beta, "90"}}),
       [](TRunOptions& o) { o.Colors = TSurfaceColors::Height; }, 0xef601da8d19d40a6ull,
       0xc0784e79d13f0117ull},
      // Most cells under a pixel or two: the fills of triangles within 2 x 2 pixels.
      {"500 x 500 segments", With({{&T::SegmX, "500"}, {&T::SegmY, "500"}}), kPlain, 0xf00a31265657397aull,
       0x9af9a4894e520fc1ull},
      {"400 x 400 segments of a saddle from behind, holes and a height range",
       With({{&T::SegmX, "400"}, {&T::SegmY, "400"}, {&T::Rov, "x*y"}, {&T::Alfa, "200"}, {&T::Beta, "20"}}),
       [](TRunOptions& o) {
         o.Holes = true;
         o.ZMax = "2";
       },
       0x28e6d96ea269687eull, 0xc852755712e501a9ull},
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
