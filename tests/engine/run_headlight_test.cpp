#include <gtest/gtest.h>

#include "engine/run.h"
#include "engine/shading.h"

namespace tessvane {
namespace {

class RunHeadlightTest : public ::testing::Test {
 protected:
  TRunOutcome Run(const TPanelTexts& texts, bool headlight, bool depth = true, bool farToNear = false) {
    draw3d = TDraw3D{};
    draw3d.SetImage(500, 500);
    draw3d.SetMemoryImage(500, 500);
    TRunHost host;
    TRunOptions options;
    options.PauseMilliseconds = 0;
    options.Headlight = headlight;
    options.DepthTest = depth;
    options.FarToNear = farToNear;
    return RenderRun(texts, draw3d, state, host, options);
  }
  // The mean of the three channels over the pixels that show the surface.
  double MeanBrightness() const {
    double sum = 0;
    int pixels = 0;
    for (int32_t y = 0; y < 500; ++y)
      for (int32_t x = 0; x < 500; ++x) {
        const TColorRGB c = draw3d.GetImagePixel({x, y});
        if (c == kBackground) continue;
        sum += (c.r + c.g + c.b) / 3.0;
        ++pixels;
      }
    return sum / pixels;
  }

  TDraw3D draw3d;
  TRunState state;
};

// One cell over [-0.5, 0.5]^2; the origin lies in the picture plane and maps to
// pixel (269, 192). The light's angles count from the view's: its vertical angle
// is added to the eye's, its horizontal one to the eye's. A face the light does
// not reach keeps a fifth of its colour, truncated: (28, 47, 51) of the front's
// (143, 235, 255), (51, 37, 22) of the back's (255, 188, 112).
TEST_F(RunHeadlightTest, LightAnglesCountFromTheViewsAndUnlitFacesKeepTheAmbient) {
  const struct {
    const char *rov, *alfa, *beta, *alfaLight, *betaLight;
    TColorRGB centre;
  } cases[] = {
      // z = 0 seen from above at 30: the light at 30 + 30 = 60 above the plane;
      // (0.2 + 0.8 sin 60) of the front colour.
      {"0", "20", "30", "0", "30", {127, 209, 227}},
      // The light at 30 - 60 = -30: below the plane, the front unlit.
      {"0", "20", "30", "0", "-60", {28, 47, 51}},
      // Seen from below at -30, the light at -30 + 0: the back lit by sin 30 (a hair below 1/2).
      {"0", "20", "-30", "45", "0", {152, 112, 67}},
      // The same light on the front seen from below: the back unlit.
      {"0", "20", "-30", "45", "60", {51, 37, 22}},
      // z = -x, whose normal (1, 0, 1) leans towards the eye, seen from 20: the
      // light at 20 + 340 = 360 and 30 - 30 = 0, level along x, falls on it at 45
      // degrees: (0.2 + 0.8 cos 45) of the front colour.
      {"-x", "20", "30", "340", "-30", {109, 179, 195}},
  };
  TPanelTexts texts;
  texts.BoundX1 = texts.BoundY1 = "-0.5";
  texts.BoundX2 = texts.BoundY2 = "0.5";
  texts.SegmX = texts.SegmY = "1";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rov << ", view " << c.alfa << " " << c.beta << ", light "
                                    << c.alfaLight << " " << c.betaLight);
    texts.Rov = c.rov;
    texts.Alfa = c.alfa;
    texts.Beta = c.beta;
    texts.AlfaLight = c.alfaLight;
    texts.BetaLight = c.betaLight;
    ASSERT_EQ(Run(texts, true, false), TRunOutcome::Completed);
    EXPECT_EQ(draw3d.GetImagePixel({269, 192}), c.centre);
  }
}

// The light travels with the eye: the default surface, seen from 20 and from the
// opposite side at 200, is as bright on the whole, within 3 % (the grid and the
// picture's window are not symmetric). With the light fixed in the world the far
// side is much darker. Drawn with the depth test, and far to near, for grid order
// paints the far rim over the near one from 200.
TEST_F(RunHeadlightTest, SurfaceSeenFromTheOtherSideIsAsBright) {
  TPanelTexts front, back;
  back.Alfa = "200";
  for (const bool depth : {true, false}) {
    SCOPED_TRACE(depth ? "depth test" : "far to near");
    const auto brightness = [&](const TPanelTexts& texts, bool headlight) {
      EXPECT_EQ(Run(texts, headlight, depth, !depth), TRunOutcome::Completed);
      return MeanBrightness();
    };
    EXPECT_NEAR(brightness(back, true) / brightness(front, true), 1, 0.03);
    EXPECT_LT(brightness(back, false) / brightness(front, false), 0.8);
  }
}

}  // namespace
}  // namespace tessvane
