// A run's picture as shapes, for the vector files: the colour the picture was
// cleared to and every triangle the raster drew, in drawing order, placed on
// the 500 x 500 picture where pixel (k, m) is the square from (k, m) to (k + 1, m + 1);
// then the layers over it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/draw3d.h"
#include "engine/overlay.h"
#include "io/picture_scale.h"

namespace tessvane {

struct TPictureShapes {
  double Side = kPictureSide;
  TColorRGB Background = kWhite;
  std::vector<TDrawnTriangle> Triangles;  // Drawn only, in picture coordinates
  TOverlay Overlay;                       // drawn over the triangles
};

// Records a run drawn at Magnification times the picture's size (TDraw3D::Magnification).
class TShapeRecorder : public TTriangleObserver {
 public:
  explicit TShapeRecorder(int32_t Magnification) : magnification_(Magnification) {}
  void Cleared(TColorRGB Color) override;  // starts the picture over
  void Triangle(const TDrawnTriangle& Triangle) override;
  // The layers laid out over the finished run.
  void AddOverlay(TOverlay Overlay) { shapes_.Overlay = std::move(Overlay); }
  const TPictureShapes& Shapes() const { return shapes_; }

 private:
  int32_t magnification_;
  TPictureShapes shapes_;
};

}  // namespace tessvane
