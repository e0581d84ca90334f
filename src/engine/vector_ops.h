// Points of space, of the picture plane and of the picture, and the vector
// operations of the view geometry. None of them reports anything.
#pragma once

#include <cmath>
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

// Inline, as they run several times per cell and vertex.

// B - A: the vector from A to B (note the order).
inline TPoint3D VecDiff(TPoint3D A, TPoint3D B) { return {B.x - A.x, B.y - A.y, B.z - A.z}; }

inline double Dot(TPoint3D A, TPoint3D B) { return A.x * B.x + A.y * B.y + A.z * B.z; }

inline TPoint3D Cross(TPoint3D A, TPoint3D B) {
  return {A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x};
}

inline double VecLength(TPoint3D A) { return std::sqrt(A.x * A.x + A.y * A.y + A.z * A.z); }

// Cosine of the angle between A and B, unclamped; 0 when either is shorter than 1e-25.
inline double CosAngle(TPoint3D A, TPoint3D B) {
  const double la = VecLength(A);
  if (la < 1e-25) return 0;
  const double lb = VecLength(B);
  if (lb < 1e-25) return 0;
  return Dot(A, B) / la / lb;
}

}  // namespace tessvane
