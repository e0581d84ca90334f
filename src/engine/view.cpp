#include "engine/view.h"

#include <cmath>
#include <emmintrin.h>
#include <numbers>

#include "engine/fp_error.h"

namespace tessvane {

namespace {

// Times pi, then times 1/180: the order decides the last bit of the angle.
double Radians(double degrees) { return CheckedFinite(degrees * std::numbers::pi * (1.0 / 180)); }

// Dot(U, W) / |U| / |W| with no guard: a zero length is a fault, not a zero
// cosine, and so is a product or a squared length beyond the double range, as
// anywhere else in the chain (an infinite length would quietly give 0 or NaN).
double Cosine(TPoint3D U, TPoint3D W) {
  const double dot = CheckedFinite(Dot(U, W));
  return CheckedDivide(CheckedDivide(dot, CheckedFinite(VecLength(U))), CheckedFinite(VecLength(W)));
}

// At multiples of 90 degrees a cosine of +-1 can square to a hair above 1.
double SineFromCosine(double c) {
  const double s = 1 - c * c;
  return std::sqrt(s < 0 ? 0.0 : s);
}

// RoundToInt32 of a double: well inside the 32-bit range one conversion in the
// current rounding mode (to nearest, ties to even) gives the same integer;
// elsewhere, NaN included, the full check with its fault.
inline int32_t RoundPixel(double v) {
  if (v > -1e9 && v < 1e9) return _mm_cvtsd_si32(_mm_set_sd(v));
  return RoundToInt32(v);
}

}  // namespace

TPoint3D DirVector(double Alfa, double Beta) {
  const double a = Radians(Alfa), b = Radians(Beta);
  return {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
}

void TView::SetView(double Alfa, double Beta, double D, TPoint3D& C) {
  ProjMode = kProjCentral;
  const double a = Radians(Alfa), b = Radians(Beta);
  C = {D * std::cos(a) * std::cos(b), D * std::sin(a) * std::cos(b), D * std::sin(b)};

  // The trace-triangle construction only gets the signs right in the first
  // quadrant: build for the angle less up to two quarter turns, turn back below.
  double r = Alfa;
  int k = 0;
  if (r > 90) {
    r = r - 90;
    k = 1;
  }
  if (r > 90) {
    r = r - 90;
    k = 2;
  }
  const double rr = Radians(r);
  const TPoint3D N{std::cos(rr) * std::cos(b), std::sin(rr) * std::cos(b), std::sin(b)};
  Plane = N;

  // Where the plane N.X = 1 cuts the axes; a zero component of N divides by zero.
  const TPoint3D O{};
  const TPoint3D Tx{CheckedDivide(1, N.x), 0, 0};
  const TPoint3D Ty{0, CheckedDivide(1, N.y), 0};
  const TPoint3D Tz{0, 0, CheckedDivide(1, N.z)};

  const double cXZ = Cosine(VecDiff(N, Tx), VecDiff(N, Tz));
  const double cYZ = Cosine(VecDiff(N, Ty), VecDiff(N, Tz));
  const double fX = Cosine(VecDiff(Tx, O), VecDiff(Tx, N));
  const double fY = Cosine(VecDiff(Ty, O), VecDiff(Ty, N));

  ProjMatrix[0][0] = -fX * SineFromCosine(cXZ);
  ProjMatrix[0][1] = fX * cXZ;
  ProjMatrix[1][0] = fY * SineFromCosine(cYZ);
  ProjMatrix[1][1] = fY * cYZ;
  ProjMatrix[2][0] = 0;
  ProjMatrix[2][1] = std::cos(b);

  if (Alfa > 90) {
    Plane = {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
    if (Alfa >= 270) {
      ProjMatrix[0][0] = -ProjMatrix[0][0];
      ProjMatrix[1][1] = -ProjMatrix[1][1];
    } else {
      // A quarter turn of the scene about z: the x axis shows where -y was, y where x was.
      for (int turn = 0; turn < k; ++turn) {
        const double xu = ProjMatrix[0][0], xv = ProjMatrix[0][1];
        ProjMatrix[0][0] = -ProjMatrix[1][0];
        ProjMatrix[0][1] = -ProjMatrix[1][1];
        ProjMatrix[1][0] = xu;
        ProjMatrix[1][1] = xv;
      }
    }
  }
}

void TView::SetWindow(double X1, double X2, double Y1, double Y2, int32_t W, int32_t H) {
  ScaleX = CheckedDivide(W, X2 - X1);
  ScaleY = CheckedDivide(H, Y2 - Y1);
  OffsetX = CheckedFinite(-X1 * ScaleX);
  OffsetY = CheckedFinite(Y2 * ScaleY);
}

int32_t TView::MapX(double u) const { return RoundPixel(PixelX(u)); }

int32_t TView::MapY(double v) const { return RoundPixel(PixelY(v)); }

TPlanePoint TView::Project2D(TPoint3D P) const {
  const auto& M = ProjMatrix;
  return {CheckedFinite(M[0][0] * P.x + M[1][0] * P.y + M[2][0] * P.z),
          CheckedFinite(M[0][1] * P.x + M[1][1] * P.y + M[2][1] * P.z)};
}

// Inlined into both callers: the plain chain pays nothing for the factor it drops.
[[gnu::always_inline]] inline TPoint3D TView::CentralProject(TPoint3D P, double& t) const {
  const double n = -Plane.x * Center.x - Plane.y * Center.y - Plane.z * Center.z;
  const double d = (P.x - Center.x) * Plane.x + (P.y - Center.y) * Plane.y + (P.z - Center.z) * Plane.z;
  t = CheckedDivide(n, d);
  return {CheckedFinite(Center.x + t * (P.x - Center.x)), CheckedFinite(Center.y + t * (P.y - Center.y)),
          CheckedFinite(Center.z + t * (P.z - Center.z))};
}

TPoint3D TView::CentralProject(TPoint3D P) const {
  double t;
  return CentralProject(P, t);
}

TPoint3D TView::SphereProject(TPoint3D P) const {
  const double s = std::sqrt(Center.x * Center.x + Center.y * Center.y + Center.z * Center.z) - 1;
  const double e = std::sqrt((Center.x - P.x) * (Center.x - P.x) + (Center.y - P.y) * (Center.y - P.y) +
                             (Center.z - P.z) * (Center.z - P.z));
  const double t = CheckedDivide(s, e);
  return {CheckedFinite(Center.x + t * (P.x - Center.x)), CheckedFinite(Center.y + t * (P.y - Center.y)),
          CheckedFinite(Center.z + t * (P.z - Center.z))};
}

TPoint3D TView::ProjectByMode(TPoint3D P) const {
  switch (ProjMode) {
    case kProjCentral: return CentralProject(P);
    case kProjSphere: return SphereProject(P);
    default: return P;
  }
}

TScreenPoint TView::ProjectToScreen(TPoint3D P) const {
  const TPlanePoint Q = Project2D(ProjectByMode(P));
  TScreenPoint S;
  S.x = MapX(Q.u);
  S.y = MapY(Q.v);
  return S;
}

void TView::ProjectVertices(const TPoint3D (&P)[3], TProjectedPoint* const (&Out)[3]) const {
  TPoint3D Q[3];
  for (int i = 0; i < 3; ++i) {
    if (Out[i] == nullptr) continue;
    if (ProjMode == kProjCentral) {
      Q[i] = CentralProject(P[i], Out[i]->Near);
    } else {
      Q[i] = ProjectByMode(P[i]);
      Out[i]->Near =
          (P[i].x - Center.x) * Plane.x + (P[i].y - Center.y) * Plane.y + (P[i].z - Center.z) * Plane.z;
    }
  }
  TPlanePoint W[3];
  for (int i = 0; i < 3; ++i)
    if (Out[i] != nullptr) W[i] = Project2D(Q[i]);
  for (int i = 0; i < 3; ++i) {
    if (Out[i] == nullptr) continue;
    Out[i]->S.x = MapX(W[i].u);
    Out[i]->S.y = MapY(W[i].v);
  }
}

void TView::ProjectTriangle(const TPoint3D (&P)[3], TScreenPoint (&S)[3]) const {
  const TPoint3D Q[3] = {ProjectByMode(P[0]), ProjectByMode(P[1]), ProjectByMode(P[2])};
  const TPlanePoint W[3] = {Project2D(Q[0]), Project2D(Q[1]), Project2D(Q[2])};
  for (int i = 0; i < 3; ++i) {
    S[i].x = MapX(W[i].u);
    S[i].y = MapY(W[i].v);
  }
}

}  // namespace tessvane
