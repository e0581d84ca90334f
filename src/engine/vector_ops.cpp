#include "vector_ops.h"

#include <cmath>

namespace tessvane {

TPoint3D VecDiff(TPoint3D A, TPoint3D B) { return {B.x - A.x, B.y - A.y, B.z - A.z}; }

double Dot(TPoint3D A, TPoint3D B) { return A.x * B.x + A.y * B.y + A.z * B.z; }

TPoint3D Cross(TPoint3D A, TPoint3D B) {
  return {A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x};
}

double VecLength(TPoint3D A) { return std::sqrt(A.x * A.x + A.y * A.y + A.z * A.z); }

double CosAngle(TPoint3D A, TPoint3D B) {
  const double la = VecLength(A);
  if (la < 1e-25) return 0;
  const double lb = VecLength(B);
  if (lb < 1e-25) return 0;
  return Dot(A, B) / la / lb;
}

}  // namespace tessvane
