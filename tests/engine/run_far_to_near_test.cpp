#include <cmath>

#include <gtest/gtest.h>

#include "engine/run.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::CellCovers;
using testing_support::PixelOf;
using testing_support::SameBytes;
using testing_support::TCover;
using testing_support::TPictureHost;

// One spike of height 2 at the origin of a 2 x 2 grid over [-1, 1]^2; every other
// node stays below 0.001. From Alfa 200 the eye looks from the negative x and y
// side. Cell (0, 0), [-1, 0] x [-1, 0], rises towards the eye's view up to the tip
// and shows its upper side; cell (1, 1), [0, 1] x [0, 1], falls away behind the
// tip and shows its underside. In the picture the far cell hangs from the tip
// inside the image of the near flanks: the surface folds over itself, and a pixel
// just below the tip is covered by both cells. Grid order draws the row y = -1
// first, so (0, 0) is painted before (1, 1) and the far cell ends on top.
TPanelTexts SpikeTexts() {
  TPanelTexts t;
  t.Rov = "2*exp(-8*(x^2+y^2))";
  t.BoundX1 = t.BoundY1 = "-1";
  t.BoundX2 = t.BoundY2 = "1";
  t.SegmX = t.SegmY = "2";
  t.Alfa = "200";
  t.AlfaLight = "200";  // light from the eye's side: the near upper side is lit
  return t;
}

constexpr TScreenPoint kTwice{270, 85};      // below the tip: cells (0, 0) and (1, 1)
constexpr TScreenPoint kNearOnly{290, 215};  // lower down: cell (0, 0) alone

double CentreDistance(const TGridCell& c, TPoint3D eye) {
  const double x = (c.Corner1.x + c.Corner2.x + c.Corner3.x + c.Corner4.x) / 4 - eye.x;
  const double y = (c.Corner1.y + c.Corner2.y + c.Corner3.y + c.Corner4.y) / 4 - eye.y;
  const double z = (c.Corner1.z + c.Corner2.z + c.Corner3.z + c.Corner4.z) / 4 - eye.z;
  return std::sqrt(x * x + y * y + z * z);
}

class RunFarToNearTest : public ::testing::Test {
 protected:
  struct TPictures {
    TBitmap24 flat, shaded;
  };
  TPictures Run(const TPanelTexts& texts, bool farToNear) {
    draw3d = TDraw3D{};
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    TPictureHost host;
    host.draw3d = &draw3d;
    TRunOptions options;
    options.FarToNear = farToNear;
    EXPECT_EQ(RenderRun(texts, draw3d, state, host, options), TRunOutcome::Completed);
    return {host.flat, draw3d.Image};
  }

  TDraw3D draw3d;
  TRunState state;
};

TEST_F(RunFarToNearTest, PixelCoveredByANearAndAFarCellTakesTheNearOneOnlyWithTheOption) {
  const TPictures gridOrder = Run(SpikeTexts(), false);
  const TPictures farToNear = Run(SpikeTexts(), true);

  // The premise, from the grid's corners and the eye alone: which cells cover the
  // two pixels, and which of the two over the first is nearer.
  ASSERT_EQ(state.Grid.Columns(), 4);
  ASSERT_EQ(state.Grid.Rows(), 3);
  const TGridCell& nearCell = state.Grid.Cell(0, 0);
  const TGridCell& farCell = state.Grid.Cell(1, 1);
  ASSERT_EQ(nearCell.Corner1.x, -1.0);
  ASSERT_EQ(farCell.Corner3.y, 1.0);
  ASSERT_NEAR(farCell.Corner1.z, 2.0, 1e-12);  // the tip, shared by both cells
  EXPECT_LT(draw3d.Center.x, 0);
  EXPECT_LT(draw3d.Center.y, 0);
  EXPECT_LT(CentreDistance(nearCell, draw3d.Center) + 1, CentreDistance(farCell, draw3d.Center));
  for (int32_t i = 0; i < state.Grid.Columns(); ++i)
    for (int32_t j = 0; j < state.Grid.Rows(); ++j) {
      SCOPED_TRACE(testing::Message() << "cell " << i << ", " << j);
      const bool near = i == 0 && j == 0, far = i == 1 && j == 1;
      EXPECT_EQ(CellCovers(draw3d, state.Grid.Cell(i, j), kTwice), near || far ? TCover::All : TCover::None);
      EXPECT_EQ(CellCovers(draw3d, state.Grid.Cell(i, j), kNearOnly), near ? TCover::All : TCover::None);
    }

  // Flat pass: one colour per cell. The near cell's is what it shows where it is alone.
  const TColorRGB nearColour = PixelOf(farToNear.flat, kNearOnly);
  EXPECT_EQ(PixelOf(gridOrder.flat, kNearOnly), nearColour);
  EXPECT_GT(nearColour.b, nearColour.r);  // an upper side: the bluish front colour
  EXPECT_EQ(PixelOf(farToNear.flat, kTwice), nearColour);
  const TColorRGB farColour = PixelOf(gridOrder.flat, kTwice);
  EXPECT_GT(farColour.r, farColour.b);  // an underside: the orange back colour

  // Shaded pass: the same winner, in colours blended from the corners.
  const TColorRGB shadedNear = PixelOf(farToNear.shaded, kTwice);
  const TColorRGB shadedFar = PixelOf(gridOrder.shaded, kTwice);
  EXPECT_GT(shadedNear.b, shadedNear.r);
  EXPECT_GT(shadedFar.r, shadedFar.b);
}

TEST_F(RunFarToNearTest, OptionOffDrawsWhatAnUntouchedRunDraws) {
  const TPanelTexts scenes[] = {TPanelTexts{}, SpikeTexts()};
  for (const TPanelTexts& texts : scenes) {
    SCOPED_TRACE(texts.Rov);
    const TPictures off = Run(texts, false);

    TDraw3D plain;
    plain.SetImage(500, 500);
    plain.SetMemoryImage(500, 500);
    TRunState plainState;
    TPictureHost host;
    host.draw3d = &plain;
    ASSERT_EQ(RenderRun(texts, plain, plainState, host), TRunOutcome::Completed);
    EXPECT_TRUE(SameBytes(off.flat, host.flat));
    EXPECT_TRUE(SameBytes(off.shaded, plain.Image));
  }
}

}  // namespace
}  // namespace tessvane
