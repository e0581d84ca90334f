// The view of a rendering run: the eye, the picture plane, the projection matrix
// built by the trace-triangle construction, and the mapping of the picture plane
// to pixels. Divisions by zero and unmappable values raise FloatingPointError.
#pragma once

#include <cstdint>

#include "engine/vector_ops.h"

namespace tessvane {

// ProjMode values: 0 and 1 parallel, 2 central onto the picture plane, 3 onto a sphere.
enum : uint8_t { kProjParallel = 0, kProjCentral = 2, kProjSphere = 3 };

// Unit vector (cos a cos b, sin a cos b, sin b) for angles in degrees.
TPoint3D DirVector(double Alfa, double Beta);

// A vertex's pixel and nearness, as ProjectVertices gives them.
struct TProjectedPoint {
  TScreenPoint S;
  double Near = 0;
};

class TView {
 public:
  // Sets ProjMode (always 2), Plane and ProjMatrix from the angles in degrees and
  // the distance; C receives the eye. Alfa 0 or Beta 0 divide by zero.
  void SetView(double Alfa, double Beta, double D, TPoint3D& C);
  // Pixel mapping of the window X1..X2 x Y1..Y2 onto a W x H picture.
  void SetWindow(double X1, double X2, double Y1, double Y2, int32_t W, int32_t H);
  int32_t MapX(double u) const;
  int32_t MapY(double v) const;
  // What MapX and MapY round.
  double PixelX(double u) const { return ScaleX * u + OffsetX; }
  double PixelY(double v) const { return OffsetY - ScaleY * v; }
  TPlanePoint Project2D(TPoint3D P) const;
  TPoint3D CentralProject(TPoint3D P) const;
  TPoint3D SphereProject(TPoint3D P) const;
  // The first stage of the chain: CentralProject in mode 2, SphereProject in
  // mode 3, the point itself otherwise.
  TPoint3D ProjectByMode(TPoint3D P) const;
  // The whole chain for one point: ProjectByMode, Project2D, MapX, then MapY.
  TScreenPoint ProjectToScreen(TPoint3D P) const;
  // The chain for a triangle, stage by stage over all three vertices: every
  // ProjectByMode, then every Project2D, then MapX and MapY vertex by vertex.
  void ProjectTriangle(const TPoint3D (&P)[3], TScreenPoint (&S)[3]) const;
  // ProjectTriangle for the vertices whose Out is not null, stage by stage in
  // the same order, with each one's nearness (the depth test tells by its sign
  // what lies behind the eye): larger for the
  // nearer of two points on one line of sight, and linear in the picture across
  // a plane triangle. In mode 2 it is CentralProject's own factor t, the eye's
  // distance from the picture plane over the vertex's (D / w, w the vertex's
  // distance from the eye along the viewing direction; negative behind the
  // eye); in the parallel modes -w. A vertex projected once without a fault
  // cannot fault again, so leaving out such vertices leaves the first fault the
  // one the whole triangle's projection meets.
  void ProjectVertices(const TPoint3D (&P)[3], TProjectedPoint* const (&Out)[3]) const;

  uint8_t ProjMode = 0;
  TPoint3D Center;
  TPoint3D Plane;
  double ScaleX = 0, ScaleY = 0, OffsetX = 0, OffsetY = 0;
  // Rows x, y, z of the axis images, each the pair (u, v).
  double ProjMatrix[3][2] = {};

 private:
  TPoint3D CentralProject(TPoint3D P, double& t) const;  // t: the factor the eye's ray is scaled by
};

}  // namespace tessvane
