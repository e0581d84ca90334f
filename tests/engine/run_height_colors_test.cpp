// Colour by height in whole runs, on the plane z = x + y over the default
// limits, whose heights are known at every corner: the drawn cells reach one
// step beyond the upper limits (x to 2 + 4/30 in both passes, y that far in the
// flat pass's last row), so the drawn heights run from -4 to 2 (2 + 4/30).
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/color_map.h"
#include "engine/drawn_box.h"
#include "engine/run.h"
#include "engine/shading.h"

namespace tessvane {
namespace {

struct TTriangles : TTriangleObserver {
  void Cleared(TColorRGB) override { all.clear(); }
  void Triangle(const TDrawnTriangle& t) override { all.push_back(t); }
  std::vector<TDrawnTriangle> all;
};

class HeightColorsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    texts.Rov = "x+y";
    options.PauseMilliseconds = 0;
  }
  TRunOutcome Run() { return RenderRun(texts, draw3d, state, host, options); }
  // The colour the drawing gave the vertex at P, which must have been drawn in that pass.
  TColorRGB VertexColor(TPoint3D p, bool shaded) const {
    const TPlanePoint w = draw3d.Project2D(draw3d.ProjectByMode(p));
    const double x = draw3d.PixelX(w.u), y = draw3d.PixelY(w.v);
    for (const TDrawnTriangle& t : recorded.all)
      for (int i = 0; i < 3; ++i)
        if (t.Shaded == shaded && std::fabs(t.X[i] - x) < 1e-6 && std::fabs(t.Y[i] - y) < 1e-6)
          return t.Color[i];
    ADD_FAILURE() << "no vertex at " << p.x << ", " << p.y;
    return {};
  }
  TColorRGB Lit(TColorRGB base) const {
    const TGridCell& cell = state.Grid.Cell(0, 0);
    return Shade(base, cell.Facing > 0, cell.Normal, draw3d.Light);
  }

  TDraw3D draw3d;
  TRunState state;
  TRunHost host;
  TRunOptions options;
  TPanelTexts texts;
  TTriangles recorded;
  const double step = 4.0 / 30, far = -2 + 31 * step;
};

TEST_F(HeightColorsRun, TheDrawnBoxHoldsTheCellsOfBothPasses) {
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  const TDrawnBox box = DrawnBox(state.Grid, DrawnCells(state, draw3d.StepX, draw3d.StepY), state.LeftOut);
  ASSERT_FALSE(box.Empty);
  EXPECT_NEAR(box.Low.x, -2, 1e-12);
  EXPECT_NEAR(box.Low.y, -2, 1e-12);
  EXPECT_NEAR(box.Low.z, -4, 1e-12);
  EXPECT_NEAR(box.High.x, far, 1e-12);
  EXPECT_NEAR(box.High.y, far, 1e-12);  // the flat pass's last row
  EXPECT_NEAR(box.High.z, 2 * far, 1e-12);
}

TEST_F(HeightColorsRun, ShadedCornersMapTheirHeightsOverTheDrawnRange) {
  options.Colors = TSurfaceColors::Height;
  draw3d.Observer = &recorded;
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  const double low = -4, high = 2 * far;
  // The lowest corner is the map's low end; the highest shaded one, two steps
  // short of the flat pass's last corner, falls short of the high end.
  EXPECT_EQ(VertexColor({-2, -2, -4}, true), Lit(ColorMapEntry(0)));
  const double top = far + 2;
  EXPECT_EQ(VertexColor({far, 2, top}, true), Lit(MapColor((top - low) / (high - low))));
  EXPECT_NE(VertexColor({far, 2, top}, true), Lit(ColorMapEntry(255)));
  EXPECT_EQ(VertexColor({0, 0, 0}, true), Lit(MapColor(4 / (high - low))));
}

TEST_F(HeightColorsRun, TheFlatPassTakesItsColoursFromTheMapToo) {
  options.Colors = TSurfaceColors::Height;
  draw3d.Observer = &recorded;
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  std::vector<TColorRGB> map;
  for (int k = 0; k < kColorMapSize; ++k) map.push_back(Lit(ColorMapEntry(k)));
  int flat = 0;
  for (const TDrawnTriangle& t : recorded.all) {
    if (t.Shaded) continue;
    ++flat;
    EXPECT_NE(std::find(map.begin(), map.end(), t.Color[0]), map.end());
  }
  EXPECT_EQ(flat, 2 * 31 * 31);
  // Before the heights are known the pass maps the range of every third point
  // here, -4 to 4; the first cell's corners have the mean height -4 + 1 step.
  EXPECT_EQ(recorded.all.front().Color[0], Lit(MapColor(step / 8)));
}

// With a height range, cells left out play no part: the box and the map span
// the heights of the cells drawn, -4 + 23 steps to -4 + 37 steps (a cell is
// drawn where all four corners lie in -1 .. 1), not those of f over the limits.
TEST_F(HeightColorsRun, CellsLeftOutPlayNoPartInTheRange) {
  options.Colors = TSurfaceColors::Height;
  options.ZMin = "-1";
  options.ZMax = "1";
  draw3d.Observer = &recorded;
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  const TDrawnBox box = DrawnBox(state.Grid, DrawnCells(state, draw3d.StepX, draw3d.StepY), state.LeftOut);
  EXPECT_NEAR(box.Low.z, -4 + 23 * step, 1e-12);
  EXPECT_NEAR(box.High.z, -4 + 37 * step, 1e-12);
  const TGridCell& drawn = state.Grid.Cell(0, 23);
  const TPoint3D lowest{-2, -2 + 23 * step, drawn.Corner1.z};
  EXPECT_EQ(VertexColor(lowest, true), Shade(ColorMapEntry(0), drawn.Facing > 0, drawn.Normal, draw3d.Light));
}

TEST_F(HeightColorsRun, SideColoursAreTheDefault) {
  draw3d.Observer = &recorded;
  ASSERT_EQ(Run(), TRunOutcome::Completed);
  // The eye sees the plane's underside, the back colour.
  ASSERT_LT(state.Grid.Cell(0, 0).Facing, 0);
  EXPECT_EQ(VertexColor({-2, -2, -4}, true), Lit(kBackColor));
}

}  // namespace
}  // namespace tessvane
