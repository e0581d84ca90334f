// The layers over whole runs, laid out with cairo's measures of the program's
// face and drawn with cairo onto the picture's own bytes.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/axes_box.h"
#include "engine/color_map.h"
#include "engine/drawn_box.h"
#include "engine/shading.h"
#include "io/overlay_paint.h"
#include "picture_test_support.h"

namespace tessvane {
namespace {

using namespace picture_testing;

struct TBox {
  double left, top, right, bottom;
};

TBox BoxOf(const TOverlayText& t) {
  return {t.X - t.Width / 2, t.Y - t.Height / 2, t.X + t.Width / 2, t.Y + t.Height / 2};
}

bool Apart(const TBox& a, const TBox& b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

TScene HeightScene(const char* alfa, const char* beta, bool wide) {
  TScene s{"views", {}, false, TSurfaceColors::Height};
  s.Texts.Alfa = alfa;
  s.Texts.Beta = beta;
  if (wide) {
    // The whole box in the picture: the bell is four units deep.
    s.Texts.X1 = "-6";
    s.Texts.X2 = "6";
    s.Texts.Y1 = "-9";
  }
  return s;
}

// Both layers over the bell from every side and height, in the default framing
// (where much of the box lies below the picture) and in a wide one.
TEST(OverlayLayout, LabelsStayInsideThePictureAndApartFromEveryView) {
  for (const bool wide : {false, true})
    for (int alfa = 30; alfa <= 360; alfa += 30)
      for (int beta = 10; beta <= 80; beta += 10) {
        SCOPED_TRACE(testing::Message() << "alfa " << alfa << " beta " << beta << (wide ? " wide" : ""));
        TRunState state;
        const TDraw3D d =
            DrawScene(HeightScene(std::to_string(alfa).c_str(), std::to_string(beta).c_str(), wide),
                      {1, false}, nullptr, &state);
        const TOverlay o = LayOutLayers(d, state, {true, true});
        ASSERT_TRUE(o.Bar.Shown);
        const TBox bar{o.Bar.Left, o.Bar.Top, o.Bar.Left + o.Bar.Width, o.Bar.Top + o.Bar.Height};
        int names = 0, values = 0;
        for (std::size_t i = 0; i < o.Texts.size(); ++i) {
          const TBox b = BoxOf(o.Texts[i]);
          EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= 500 && b.bottom <= 500) << o.Texts[i].Text;
          EXPECT_TRUE(Apart(b, bar)) << o.Texts[i].Text;
          for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(Apart(b, BoxOf(o.Texts[j]))) << o.Texts[i].Text << " and " << o.Texts[j].Text;
          (o.Texts[i].Italic ? names : values) += 1;
        }
        // With the whole box in the picture every axis has its name, "z" twice
        // with the bar's, and values along them.
        if (wide) {
          EXPECT_EQ(names, 4);
          EXPECT_GE(values, 10);
        }
      }
}

// The bar's ends are the map's: red, green and blue land in the bitmap's
// blue, green, red bytes, at any scale.
TEST(OverlayPaint, TheColourBarKeepsEachChannelInPlace) {
  for (const int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    TRunState state;
    TDraw3D d = DrawScene(HeightScene("20", "30", false), {scale, false}, nullptr, &state);
    const TOverlay o = LayOutLayers(d, state, {false, true});
    PaintOverlay(o, d.Image);
    const int32_t x = static_cast<int32_t>((o.Bar.Left + o.Bar.Width / 2) * scale);
    const TColorRGB low = Pixel(d.Image, x, static_cast<int32_t>((o.Bar.Top + o.Bar.Height - 2) * scale));
    const TColorRGB high = Pixel(d.Image, x, static_cast<int32_t>((o.Bar.Top + 2) * scale));
    EXPECT_LE(Distance(low, ColorMapEntry(0)), 6);
    EXPECT_LE(Distance(high, ColorMapEntry(255)), 6);
  }
}

// From between x and y the floor's back edge along x passes behind the bell:
// where the surface covers it the picture keeps the surface's pixels, and
// where the background shows the edge is drawn in ink.
TEST(OverlayPaint, BackEdgesStayBehindTheSurface) {
  TScene scene = DefaultScene();
  scene.Texts.Alfa = "45";
  TRunState state;
  TDraw3D d = DrawScene(scene, {1, false}, nullptr, &state);
  const TBitmap24 plain = d.Image;
  PaintOverlay(LayOutLayers(d, state, {true, false}), d.Image);
  TAxesBox axes;
  ASSERT_TRUE(
      ProjectAxesBox(d, DrawnBox(state.Grid, DrawnCells(state, d.StepX, d.StepY), state.LeftOut), axes));
  const TPicturePoint a = axes.Corner[0], b = axes.Corner[1];
  int hidden = 0, shown = 0;
  for (double t = 0.1; t < 0.9; t += 0.01) {
    const int32_t x = static_cast<int32_t>(a.X + t * (b.X - a.X)),
                  y = static_cast<int32_t>(a.Y + t * (b.Y - a.Y));
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    bool covered = true, open = true;
    for (int32_t dy = -2; dy <= 2; ++dy)
      for (int32_t dx = -2; dx <= 2; ++dx) {
        const bool background = Pixel(plain, x + dx, y + dy) == kBackground;
        covered = covered && !background;
        open = open && background;
      }
    if (covered) {
      EXPECT_EQ(Pixel(d.Image, x, y), Pixel(plain, x, y));
      ++hidden;
    }
    if (open) {
      EXPECT_LT(Pixel(d.Image, x, y).g, 200);
      ++shown;
    }
  }
  EXPECT_GT(hidden, 5);
  EXPECT_GT(shown, 5);
}

}  // namespace
}  // namespace tessvane
