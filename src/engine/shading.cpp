#include "engine/shading.h"

#include <cmath>
#include <cstdint>

#include "engine/fp_error.h"

namespace tessvane {

namespace {

// The fault of the first coordinate that is not finite, x, y, z in turn.
void CheckFinite(const TPoint3D& p) {
  CheckedFinite(p.x);
  CheckedFinite(p.y);
  CheckedFinite(p.z);
}

}  // namespace

double CheckedCosAngle(TPoint3D A, TPoint3D B) {
  const double la = CheckedFinite(VecLength(A));
  const double lb = CheckedFinite(VecLength(B));
  const double dot = CheckedFinite(Dot(A, B));
  // CosAngle(A, B), from the lengths and product already at hand.
  if (la < 1e-25 || lb < 1e-25) return 0;
  return CheckedFinite(dot / la / lb);
}

TCellGeometry CellGeometry(TPoint3D C1, TPoint3D C2, TPoint3D C3, TPoint3D Eye) {
  const TPoint3D a = VecDiff(C2, C3);
  CheckFinite(a);
  const TPoint3D b = VecDiff(C2, C1);
  CheckFinite(b);
  const TPoint3D n = Cross(a, b);
  CheckFinite(n);
  const TPoint3D toEye = VecDiff(C2, Eye);
  CheckFinite(toEye);
  return {n, CheckedCosAngle(toEye, n)};
}

namespace {

// Shade with an ambient share: f = Ambient + (1 - Ambient) |lit| on the lit
// side, Ambient alone on the other. Apart, so that the plain rule, run for every
// cell, stays as lean as it was.
[[gnu::noinline]] TColorRGB ShadeWithAmbient(TColorRGB Base, bool litSide, double lit, double Ambient) {
  const long double direct = litSide ? std::fabs(static_cast<long double>(lit)) : 0.0L;
  const long double f = Ambient + (1 - static_cast<long double>(Ambient)) * direct;
  auto channel = [f](uint8_t c) { return static_cast<uint8_t>(static_cast<int32_t>(c * f)); };
  return {channel(Base.r), channel(Base.g), channel(Base.b)};
}

}  // namespace

TColorRGB Shade(TColorRGB Base, bool Front, TPoint3D Normal, TPoint3D Light, double Ambient) {
  const double lit = CheckedCosAngle(Normal, Light);
  const bool litSide = (Front && lit > 0) || (!Front && lit < 0);
  if (Ambient != 0) return ShadeWithAmbient(Base, litSide, lit, Ambient);
  if (!litSide) return {0, 0, 0};
  // The product is formed at extended precision, where it is exact, before truncation;
  // it lies in 0 .. 255 and a little, so the conversion truncates it as trunc would.
  const long double f = std::fabs(static_cast<long double>(lit));
  auto channel = [f](uint8_t c) { return static_cast<uint8_t>(static_cast<int32_t>(c * f)); };
  return {channel(Base.r), channel(Base.g), channel(Base.b)};
}

TColorRGB FlatColor(const TGridCell& Cell, TPoint3D Light, double Ambient) {
  const bool front = Cell.Facing > 0;
  return Shade(BaseColor(front), front, Cell.Normal, Light, Ambient);
}

double EyeDistance2(const TGridCell& Cell, TPoint3D Eye) {
  const TPoint3D centre{(Cell.Corner1.x + Cell.Corner2.x + Cell.Corner3.x + Cell.Corner4.x) / 4,
                        (Cell.Corner1.y + Cell.Corner2.y + Cell.Corner3.y + Cell.Corner4.y) / 4,
                        (Cell.Corner1.z + Cell.Corner2.z + Cell.Corner3.z + Cell.Corner4.z) / 4};
  const TPoint3D d = VecDiff(centre, Eye);
  return Dot(d, d);
}

}  // namespace tessvane
