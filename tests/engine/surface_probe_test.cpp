#include "engine/surface_probe.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/shading.h"

namespace tessvane {
namespace {

class SurfaceProbeTest : public ::testing::Test {
 protected:
  void Run() {
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImageSize(500, 500);
    options.PauseMilliseconds = 0;
    ASSERT_EQ(RenderRun(texts, draw3d, state, host, options), TRunOutcome::Completed);
    probe.Prepare(draw3d, state, texts.Rov, options);
  }
  TPanelTexts texts;
  TDraw3D draw3d;
  TRunState state;
  TRunHost host;
  TRunOptions options;
  TSurfaceProbe probe;
};

// The plane z = x + y from the default view: the point under the pixel where a
// known point of the plane is drawn is that point, to the width of a pixel.
TEST_F(SurfaceProbeTest, FindsTheKnownPointsOfAPlane) {
  texts.Rov = "x+y";
  Run();
  const TPoint3D known[] = {{0, 0, 0},     {1, -1, 0},         {-1.5, 1, -0.5},
                            {1.5, 0.5, 2}, {-1.9, -1.9, -3.8}, {0.25, 2.05, 2.3}};
  for (const TPoint3D& p : known) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    const TScreenPoint s = draw3d.ProjectToScreen(p);
    const TProbe found = probe.At(s.x, s.y);
    ASSERT_TRUE(found.Hit);
    EXPECT_NEAR(found.X, p.x, 0.03);
    EXPECT_NEAR(found.Y, p.y, 0.03);
    EXPECT_NEAR(found.Z, p.z, 0.06);
    EXPECT_EQ(found.Error, TErrorCode::None);
    // The point found is drawn at that very pixel.
    const TScreenPoint back = draw3d.ProjectToScreen({found.X, found.Y, found.X + found.Y});
    EXPECT_EQ(back.x, s.x);
    EXPECT_EQ(back.y, s.y);
    // In the cell of the grid that holds it.
    const TGridCell& cell = state.Grid.Cell(found.Column, found.Row);
    EXPECT_LE(cell.Corner1.x, found.X);
    EXPECT_GE(cell.Corner3.x, found.X);
    EXPECT_LE(cell.Corner1.y, found.Y);
    EXPECT_GE(cell.Corner3.y, found.Y);
  }
  EXPECT_FALSE(probe.At(0, 0).Hit);
  EXPECT_FALSE(probe.At(-1, 200).Hit);
  EXPECT_FALSE(probe.At(200, 500).Hit);
  EXPECT_EQ(ProbeText(probe.At(0, 0)), "");
}

// Over the surface the probe finds a cell; over the background none, as the
// picture shows them (but along the outline, where a pixel is the fill's
// to take or leave).
TEST_F(SurfaceProbeTest, HitsExactlyWhereThePictureShowsTheSurface) {
  for (const bool farToNear : {false, true}) {
    SCOPED_TRACE(farToNear);
    texts.Rov = "(x^2-y^2)/4";
    texts.Alfa = "200";
    options.FarToNear = farToNear;
    Run();
    int hits = 0;
    for (int32_t y = 1; y < 499; y += 3)
      for (int32_t x = 1; x < 499; x += 3) {
        bool uniform = true;
        const bool background = draw3d.GetImagePixel({x, y}) == kBackground;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            uniform = uniform && (draw3d.GetImagePixel({x + dx, y + dy}) == kBackground) == background;
        if (!uniform) continue;
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(probe.At(x, y).Hit, !background);
        hits += !background;
      }
    EXPECT_GT(hits, 3000);
  }
}

// Drawn far to near, where the near rim of the bell hides part of its inside
// the cell drawn last is the nearest: the eye's ray passes through the surface
// nowhere before the point found (it may pass under it, to see its underside).
TEST_F(SurfaceProbeTest, WhereCellsOverlapFindsTheOneDrawnLast) {
  options.FarToNear = true;
  Run();
  // Which side of f the point lies on, by more than the drawn chords stray from
  // f (a cell's sag), so that a ray grazing the drawn rim does not count; 0 between.
  auto side = [](TPoint3D q) {
    const double below = -4 * std::exp(-q.x * q.x - q.y * q.y) - q.z;
    return below > 0.03 ? -1 : below < -0.03 ? 1 : 0;
  };
  int hits = 0, hidden = 0;
  for (int32_t y = 0; y < 500; y += 2)
    for (int32_t x = 0; x < 500; x += 2) {
      const TProbe found = probe.At(x, y);
      if (!found.Hit) continue;
      ++hits;
      const TPoint3D e = draw3d.Center, p{found.X, found.Y, found.Z};
      int last = 0;  // the side of the surface the ray was last clearly on, 0 outside the limits
      for (double t = 0.005; t < 0.98; t += 0.005) {
        const TPoint3D q{e.x + t * (p.x - e.x), e.y + t * (p.y - e.y), e.z + t * (p.z - e.z)};
        const bool inside = std::fabs(q.x) <= 2 && std::fabs(q.y) <= 2;
        const int now = inside ? side(q) : 0;
        if (now != 0 && last != 0 && now != last) {
          ++hidden;
          break;
        }
        if (!inside || now != 0) last = now;
      }
    }
  EXPECT_GT(hits, 5000);
  EXPECT_LT(hidden, hits / 200);
}

TEST_F(SurfaceProbeTest, SaysWhereFFailsAndKnowsNothingOnceCleared) {
  texts.Rov = "sqrt(abs(x))";
  Run();
  const TScreenPoint s = draw3d.ProjectToScreen({1, 0.5, 1});
  const TProbe found = probe.At(s.x, s.y);
  ASSERT_TRUE(found.Hit);
  EXPECT_EQ(ProbeText(found).substr(0, 4), "x = ");
  EXPECT_NE(ProbeText(found).find(", f(x,y) = "), std::string::npos);
  // f as the text the run drew; the probe evaluates it again at the point.
  probe.Prepare(draw3d, state, "sqrt(-abs(x)-1)", TRunOptions{});
  const TProbe failing = probe.At(s.x, s.y);
  ASSERT_TRUE(failing.Hit);
  EXPECT_EQ(failing.Error, TErrorCode::NegativeRoot);
  EXPECT_NE(ProbeText(failing).find(std::string(": ") + MessageText(TErrorCode::NegativeRoot)),
            std::string::npos);
  probe.Clear();
  EXPECT_FALSE(probe.At(s.x, s.y).Hit);
}

TEST(ProbeText, WritesSixDigitsAndTrueMinusSigns) {
  TProbe p{true, 0.5, -1.25, -0.123456789, TErrorCode::None, 0, 0};
  EXPECT_EQ(ProbeText(p), "x = 0.5, y = \u22121.25, f(x,y) = \u22120.123457");
}

}  // namespace
}  // namespace tessvane

namespace tessvane {
namespace {

// Under the depth test a pixel shows the nearest surface over it, whatever was
// drawn last. Seen from behind, the bowl's far rim is drawn after its near side
// in grid order; drawing far to near is right for this bowl almost everywhere.
// So the probe of a depth-tested run in grid order finds, nearly pixel for pixel,
// the cells the probe of a far-to-near run finds, where the last-drawn rule
// finds the far rim over the near side.
TEST_F(SurfaceProbeTest, UnderTheDepthTestFindsTheNearestSurface) {
  texts.Alfa = "200";
  const auto cells = [this](bool depthTest) {
    std::vector<std::pair<int32_t, int32_t>> found;
    TRunOptions read = options;
    read.DepthTest = depthTest;
    probe.Prepare(draw3d, state, texts.Rov, read);
    for (int32_t y = 0; y < 500; y += 5)
      for (int32_t x = 0; x < 500; x += 5) {
        const TProbe p = probe.At(x, y);
        found.emplace_back(p.Hit ? p.Column : -1, p.Row);
      }
    return found;
  };
  options.FarToNear = true;
  Run();
  const auto farToNear = cells(false);
  options.FarToNear = false;
  options.DepthTest = true;
  Run();
  const auto nearest = cells(true), lastDrawn = cells(false);
  // A pixel on the edge two neighbouring cells share may go to either.
  const auto apart = [](std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b) {
    return std::abs(a.first - b.first) > 1 || std::abs(a.second - b.second) > 1;
  };
  int hits = 0, nearestDiffers = 0, lastDiffers = 0;
  for (std::size_t k = 0; k < farToNear.size(); ++k) {
    if (farToNear[k].first < 0) continue;
    ++hits;
    nearestDiffers += apart(nearest[k], farToNear[k]);
    lastDiffers += apart(lastDrawn[k], farToNear[k]);
  }
  ASSERT_GT(hits, 2000);
  EXPECT_LE(nearestDiffers, hits / 200) << nearestDiffers << " of " << hits;
  EXPECT_GT(lastDiffers, hits / 20) << lastDiffers << " of " << hits;
}

}  // namespace
}  // namespace tessvane
