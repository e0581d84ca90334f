#include "engine/axes_box.h"

#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "engine/shading.h"

namespace tessvane {
namespace {

class AxesBoxTest : public ::testing::Test {
 protected:
  // A whole run of texts on a picture Magnification times 500 pixels a side.
  void Run(int32_t magnification = 1) {
    draw3d.SetImage(500 * magnification, 500 * magnification);
    draw3d.SetMemoryImageSize(500 * magnification, 500 * magnification);
    draw3d.Magnification = magnification;
    TRunOptions options;
    options.PauseMilliseconds = 0;
    ASSERT_EQ(RenderRun(texts, draw3d, state, host, options), TRunOutcome::Completed);
    box = DrawnBox(state.Grid, DrawnCells(state, draw3d.StepX, draw3d.StepY), state.LeftOut);
    ASSERT_TRUE(ProjectAxesBox(draw3d, box, axes));
  }
  TPoint3D Corner(int c) const {
    return {(c & 1) ? box.High.x : box.Low.x, (c & 2) ? box.High.y : box.Low.y,
            (c & 4) ? box.High.z : box.Low.z};
  }
  static std::set<std::pair<int, int>> Edges(const TAxesBox& a, bool back) {
    std::set<std::pair<int, int>> edges;
    for (const TBoxEdge& e : a.Edges)
      if (e.Back == back) edges.insert({e.From, e.To});
    return edges;
  }

  TPanelTexts texts;
  TDraw3D draw3d;
  TRunState state;
  TRunHost host;
  TDrawnBox box;
  TAxesBox axes;
};

TEST_F(AxesBoxTest, CornersLieOnThePixelsOfTheSurfacesChain) {
  for (int32_t m : {1, 2, 3}) {
    SCOPED_TRACE(m);
    Run(m);
    for (int c = 0; c < 8; ++c) {
      SCOPED_TRACE(c);
      const TScreenPoint s = draw3d.ProjectToScreen(Corner(c));
      // Picture coordinates: drawn pixel k is centred on (k + 0.5) / m.
      EXPECT_EQ(std::nearbyint(axes.Corner[c].X * m - 0.5), s.x);
      EXPECT_EQ(std::nearbyint(axes.Corner[c].Y * m - 0.5), s.y);
    }
  }
}

TEST_F(AxesBoxTest, EdgesFacingTheEyeAreLeftOutAndThoseFacingAwayAreBack) {
  // The eye beyond the box in x and y and above it: the far bottom corner 0
  // meets the three back edges, the near top corner 7 the three left out.
  texts.Alfa = "45";
  Run();
  EXPECT_EQ(Edges(axes, true), (std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 4}}));
  EXPECT_EQ(Edges(axes, false),
            (std::set<std::pair<int, int>>{{1, 3}, {1, 5}, {2, 3}, {2, 6}, {4, 5}, {4, 6}}));
  // x and y on the floor's edges nearer the eye, z on the edge furthest left.
  const std::pair<int, int> expected[3] = {{2, 3}, {1, 3}, {1, 5}};
  for (int a = 0; a < 3; ++a) EXPECT_EQ(std::pair(axes.AxisEdge[a].From, axes.AxisEdge[a].To), expected[a]);

  // From below the floor is the top face; from the far side of x the near edges swap.
  texts.Alfa = "135";
  texts.Beta = "-60";
  Run();
  EXPECT_EQ(Edges(axes, true), (std::set<std::pair<int, int>>{{1, 5}, {5, 7}, {4, 5}}));
  EXPECT_EQ(std::pair(axes.AxisEdge[0].From, axes.AxisEdge[0].To), std::pair(6, 7));
  EXPECT_EQ(std::pair(axes.AxisEdge[1].From, axes.AxisEdge[1].To), std::pair(4, 6));
}

TEST_F(AxesBoxTest, NoBoxWhereACornerLiesBehindTheEye) {
  Run();
  TAxesBox none;
  TDrawnBox tall = box;
  tall.High.z = 10;
  EXPECT_FALSE(ProjectAxesBox(draw3d, tall, none));
  EXPECT_FALSE(ProjectAxesBox(draw3d, TDrawnBox{}, none));
}

// The default bell seen from between x and y: the floor's back edge along x
// passes behind the bell, so the surface covers its middle and the background
// shows at both ends.
TEST_F(AxesBoxTest, ABackEdgeShowsExactlyWhereThePictureIsBackground) {
  texts.Alfa = "45";
  Run();
  const TPicturePoint a = axes.Corner[0], b = axes.Corner[1];
  const std::vector<TOverlayLine> pieces = UncoveredPieces(draw3d, a, b);
  ASSERT_FALSE(pieces.empty());
  auto background = [this](double x, double y) {
    return draw3d.GetImagePixel({static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y))}) ==
           kBackground;
  };
  int covered = 0, shown = 0;
  for (double t = 0.005; t < 1; t += 0.01) {
    const double x = a.X + t * (b.X - a.X), y = a.Y + t * (b.Y - a.Y);
    bool inPiece = false;
    for (const TOverlayLine& p : pieces) {
      const double s = std::fabs(b.Y - a.Y) > std::fabs(b.X - a.X) ? (y - p.Y1) / (p.Y2 - p.Y1)
                                                                   : (x - p.X1) / (p.X2 - p.X1);
      inPiece = inPiece || (s >= 0 && s <= 1);
    }
    SCOPED_TRACE(t);
    EXPECT_EQ(inPiece, background(x, y));
    ++(inPiece ? shown : covered);
  }
  EXPECT_GT(covered, 10);
  EXPECT_GT(shown, 10);
}

}  // namespace
}  // namespace tessvane
