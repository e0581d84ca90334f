/*
 * Builds the scenes the picture and file tests draw and runs each one through the renderer as the
 * headless path prepares it. PrepareDrawing sizes the drawing for the scale, SetY2 overwrites the
 * window's Y2 from the other three bounds and the picture side, and RenderRun then draws with no
 * pause. The pixel helpers read TBitmap24 rows in blue, green, red byte order and compare colours
 * by their largest channel difference.
 */
#include "picture_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tessvane::picture_testing {

TScene DefaultScene() { return {"default", {}, false}; }

TScene SaddleFromBehind() {
  TScene s{"saddle from behind far to near", {}, true};
  s.Texts.Rov = "(x^2-y^2)/4";
  s.Texts.Alfa = "200";
  return s;
}

TScene CloseUp() {
  TScene s{"close up", {}, false};
  s.Texts.X1 = "-2";
  s.Texts.X2 = "1.5";
  s.Texts.Y1 = "-2.5";
  return s;
}

TDraw3D DrawScene(const TScene& Scene, const TPictureScale& Scale, TTriangleObserver* Observer,
                  TRunState* State) {
  TDraw3D draw3d;
  PrepareDrawing(draw3d, Scale);
  TPanelTexts texts = Scene.Texts;
  // Any Y2 text a scene sets is replaced here, so only X1, X2 and Y1 shape the window.
  texts.Y2 = SetY2(texts.X1, texts.X2, texts.Y1, kPictureSide, kPictureSide, draw3d);
  draw3d.Observer = Observer;
  TRunState state;
  TRunHost host;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  options.FarToNear = Scene.FarToNear;
  options.Colors = Scene.Colors;
  RenderRun(texts, draw3d, state, host, options);
  // Cleared before returning so the drawing handed back keeps no pointer to the caller's observer.
  draw3d.Observer = nullptr;
  // Without State the run's state is simply dropped with this local.
  if (State != nullptr) *State = std::move(state);
  return draw3d;
}

TColorRGB Pixel(const TBitmap24& B, int32_t X, int32_t Y) {
  const uint8_t* px = B.ScanLine(Y) + 3 * X;
  // Rows hold blue, green, red, so the bytes are reversed into r, g, b.
  return {px[2], px[1], px[0]};
}

int Distance(TColorRGB A, TColorRGB B) {
  return std::max({std::abs(A.r - B.r), std::abs(A.g - B.g), std::abs(A.b - B.b)});
}

bool Uniform(const TBitmap24& B, int32_t X, int32_t Y, int32_t Radius, int Tolerance) {
  const TColorRGB c = Pixel(B, X, Y);
  // The square is clipped to the bitmap: at a corner with Radius 1 only four pixels are compared,
  // and Tolerance 0 demands an exact match.
  for (int32_t y = std::max(0, Y - Radius); y <= std::min(B.Height() - 1, Y + Radius); ++y)
    for (int32_t x = std::max(0, X - Radius); x <= std::min(B.Width() - 1, X + Radius); ++x)
      if (Distance(Pixel(B, x, y), c) > Tolerance) return false;
  return true;
}

uint64_t PictureHash(const TBitmap24& B) {
  uint64_t h = 14695981039346656037ull;
  for (int32_t y = 0; y < B.Height(); ++y) {
    const uint8_t* row = B.ScanLine(y);
    for (int32_t x = 0; x < B.Width() * 3; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return h;
}

}  // namespace tessvane::picture_testing
