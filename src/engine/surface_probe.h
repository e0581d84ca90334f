// What lies under a pixel of a completed run's picture: the grid cell whose
// drawn triangle covers the pixel's centre last (the run's triangles tested
// from the last drawn back, so the shaded pass's before the flat pass's), the
// point of that triangle under the pixel, and f there. Prepared once after the
// run, so that a look-up only walks projected triangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run.h"

namespace tessvane {

struct TProbe {
  bool Hit = false;  // false over the background
  double X = 0, Y = 0;
  double Z = 0;  // f(X, Y), unless Error
  TErrorCode Error = TErrorCode::None;
  int32_t Column = 0, Row = 0;  // the grid cell
};

class TSurfaceProbe {
 public:
  // The triangles a completed run drew, in its order (Options.FarToNear), and f
  // compiled from Function, the text the run drew. Under the depth test the
  // pixel shows the nearest triangle over it, not the last. State must outlive
  // the probe's use.
  void Prepare(const TDraw3D& Draw3D, const TRunState& State, const std::string& Function,
               const TRunOptions& Options);
  // Nothing under any pixel, as while a run draws.
  void Clear();
  // Pixel (X, Y) of Draw3D's Image.
  TProbe At(int32_t X, int32_t Y) const;

 private:
  struct TTriangle {
    int16_t X[3], Y[3];  // drawn triangles lie inside the picture
    int16_t Column, Row;
    bool Second;  // corners 3, 4, 1 of the cell; else 1, 2, 3
  };
  void AddCell(int32_t i, int32_t j);
  bool PointUnder(double px, double py, const TTriangle& t, TPoint3D& point) const;
  static bool Covers(const TTriangle& t, int32_t X, int32_t Y);

  std::vector<TTriangle> triangles_;
  const TCellGrid* grid_ = nullptr;
  TView view_;
  int32_t width_ = 0, height_ = 0;
  bool nearestWins_ = false;
  TPostfixProgram program_;
};

// "x = 0.5, y = −1.25, f(x,y) = −0.75", six digits each; the message where f
// fails, in Language; "" off the surface.
std::string ProbeText(const TProbe& Probe, TLanguage Language = TLanguage::Default);

}  // namespace tessvane
