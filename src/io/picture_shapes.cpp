#include "io/picture_shapes.h"

namespace tessvane {

void TShapeRecorder::Cleared(TColorRGB Color) {
  shapes_.Triangles.clear();
  shapes_.Overlay = {};
  shapes_.Background = Color;
}

void TShapeRecorder::Triangle(const TDrawnTriangle& Triangle) {
  if (!Triangle.Drawn) return;
  // A drawn pixel k is centred on k, so its square starts half a pixel
  // before; a block of Magnification pixels is one pixel of the picture.
  TDrawnTriangle t = Triangle;
  const double m = magnification_;
  for (int i = 0; i < 3; ++i) {
    t.X[i] = (t.X[i] + 0.5) / m;
    t.Y[i] = (t.Y[i] + 0.5) / m;
  }
  shapes_.Triangles.push_back(t);
}

}  // namespace tessvane
