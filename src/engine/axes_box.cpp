#include "engine/axes_box.h"

#include <algorithm>
#include <cmath>

#include "engine/fp_error.h"
#include "engine/shading.h"

namespace tessvane {

namespace {

double Coordinate(TPoint3D p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

TPoint3D BoxCorner(const TDrawnBox& box, int c) {
  return {(c & 1) ? box.High.x : box.Low.x, (c & 2) ? box.High.y : box.Low.y,
          (c & 4) ? box.High.z : box.Low.z};
}

// The face of the box across Axis on the high side (or the low one) turns to
// the eye when the eye lies beyond its plane.
bool FacesTheEye(const TDrawnBox& box, TPoint3D eye, int axis, bool high) {
  return high ? Coordinate(eye, axis) > Coordinate(box.High, axis)
              : Coordinate(eye, axis) < Coordinate(box.Low, axis);
}

// The two faces meeting at an edge along Axis through corner c.
TBoxEdge Edge(const TDrawnBox& box, TPoint3D eye, int c, int axis, bool& front) {
  bool toEye[2];
  for (int k = 0, other = 0; other < 3; ++other)
    if (other != axis) toEye[k++] = FacesTheEye(box, eye, other, (c >> other) & 1);
  front = toEye[0] && toEye[1];
  return {c, c | (1 << axis), axis, !toEye[0] && !toEye[1]};
}

// The side of the box nearer the eye along Axis (true: the high side).
bool NearSide(const TDrawnBox& box, TPoint3D eye, int axis) {
  return Coordinate(eye, axis) >= Coordinate(box.Low, axis) / 2 + Coordinate(box.High, axis) / 2;
}

}  // namespace

bool PicturePoint(const TDraw3D& Draw3D, TPoint3D P, TPicturePoint& Point) {
  // In front of the eye, where central projection keeps the picture's sense.
  if (!(Dot(VecDiff(Draw3D.Center, P), Draw3D.Plane) < 0)) return false;
  try {
    const TPlanePoint w = Draw3D.Project2D(Draw3D.ProjectByMode(P));
    // A drawn pixel k is centred on k; a block of Magnification of them is one pixel of the picture.
    const double m = Draw3D.Magnification;
    Point = {(CheckedFinite(Draw3D.PixelX(w.u)) + 0.5) / m, (CheckedFinite(Draw3D.PixelY(w.v)) + 0.5) / m};
  } catch (const FloatingPointError&) {
    return false;
  }
  return true;
}

bool ProjectAxesBox(const TDraw3D& Draw3D, const TDrawnBox& Box, TAxesBox& Axes) {
  if (Box.Empty) return false;
  Axes = {};
  Axes.Box = Box;
  const TPoint3D eye = Draw3D.Center;
  for (int c = 0; c < 8; ++c) {
    if (!PicturePoint(Draw3D, BoxCorner(Box, c), Axes.Corner[c])) return false;
    Axes.Centre.X += Axes.Corner[c].X / 8;
    Axes.Centre.Y += Axes.Corner[c].Y / 8;
  }
  for (int axis = 0; axis < 3; ++axis)
    for (int c = 0; c < 8; ++c) {
      if (c & (1 << axis)) continue;
      bool front = false;
      const TBoxEdge e = Edge(Box, eye, c, axis, front);
      if (!front) Axes.Edges.push_back(e);
    }
  const int floor = NearSide(Box, eye, 2) ? 0 : 4;
  bool front = false;
  Axes.AxisEdge[0] = Edge(Box, eye, (NearSide(Box, eye, 1) ? 2 : 0) | floor, 0, front);
  Axes.AxisEdge[1] = Edge(Box, eye, (NearSide(Box, eye, 0) ? 1 : 0) | floor, 1, front);
  int left = 0;
  auto middleX = [&Axes](int c) { return Axes.Corner[c].X + Axes.Corner[c | 4].X; };
  for (int c = 1; c < 4; ++c)
    if (middleX(c) < middleX(left)) left = c;
  Axes.AxisEdge[2] = Edge(Box, eye, left, 2, front);
  return true;
}

std::vector<TOverlayLine> UncoveredPieces(const TDraw3D& Draw3D, TPicturePoint A, TPicturePoint B) {
  const TBitmap24& image = Draw3D.Image;
  const double m = Draw3D.Magnification;
  const double length = std::hypot(B.X - A.X, B.Y - A.Y) * m;
  // Two looks a drawn pixel, each at the pixel it falls in.
  const int n = std::max(1, static_cast<int>(std::ceil(std::min(length, 1e5) * 2)));
  auto uncovered = [&](int i) {
    const double t = (i + 0.5) / n;
    const double x = std::floor((A.X + t * (B.X - A.X)) * m), y = std::floor((A.Y + t * (B.Y - A.Y)) * m);
    if (!(x >= 0 && y >= 0 && x < image.Width() && y < image.Height())) return true;
    return Draw3D.GetImagePixel({static_cast<int32_t>(x), static_cast<int32_t>(y)}) == kBackground;
  };
  auto at = [&](int i) {
    const double t = static_cast<double>(i) / n;
    return TPicturePoint{A.X + t * (B.X - A.X), A.Y + t * (B.Y - A.Y)};
  };
  std::vector<TOverlayLine> pieces;
  for (int i = 0; i < n;) {
    if (!uncovered(i)) {
      ++i;
      continue;
    }
    int end = i + 1;
    while (end < n && uncovered(end)) ++end;
    const TPicturePoint p = at(i), q = at(end);
    pieces.push_back({p.X, p.Y, q.X, q.Y});
    i = end;
  }
  return pieces;
}

}  // namespace tessvane
