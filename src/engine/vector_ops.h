// Points of space, of the picture plane and of the picture, and the vector
// operations of the view geometry. None of them reports anything.
#pragma once

#include <cstdint>

namespace tessvane {

struct TPoint3D {
  double x = 0, y = 0, z = 0;
};

// A point of the picture plane: u to the right, v upward.
struct TPlanePoint {
  double u = 0, v = 0;
};

// A pixel: x the column from the left, y the row from the top, both from 0.
struct TScreenPoint {
  int32_t x = 0, y = 0;
};

// B - A: the vector from A to B (note the order).
TPoint3D VecDiff(TPoint3D A, TPoint3D B);
double Dot(TPoint3D A, TPoint3D B);
TPoint3D Cross(TPoint3D A, TPoint3D B);
double VecLength(TPoint3D A);
// Cosine of the angle between A and B, unclamped; 0 when either is shorter than 1e-25.
double CosAngle(TPoint3D A, TPoint3D B);

}  // namespace tessvane
