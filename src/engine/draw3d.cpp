#include "engine/draw3d.h"

namespace tessvane {

namespace {

// Equal nearness, where two triangles share an edge, goes to the triangle nearer
// the eye as a whole: the larger sum of its vertices' nearness.
TTriangleDepth DepthOf(const double (&near)[3]) {
  return {near[0], near[1], near[2], static_cast<float>(near[0] + near[1] + near[2])};
}

}  // namespace

void TDraw3D::SetWindow(double X1_, double X2_, double Y1_, double Y2_) {
  TView::SetWindow(X1_, X2_, Y1_, Y2_, Image.Width(), Image.Height());
}

void TDraw3D::ConvertToPostfix(const std::string& Text, TError& Error, TPostfixProgram& Program) const {
  tessvane::ConvertToPostfix(Text, Error, Program);
}

void TDraw3D::DrawTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color) {
  // All of the projection before the fill, so a fault in any vertex leaves the picture untouched.
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  ProjectTriangle(P, S);
  FillTriangle(S[0], S[1], S[2], Color);
}

void TDraw3D::DrawShadedTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1, TColorRGB Color2,
                                   TColorRGB Color3) {
  // All of the projection before the fill, so a fault in any vertex leaves the picture untouched.
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  ProjectTriangle(P, S);
  FillShadedTriangle(S[0], S[1], S[2], Color1, Color2, Color3);
}

void TDraw3D::DrawTriangle3DNearer(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color) {
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  double near[3];
  ProjectTriangle(P, S, near);
  FillTriangleNearer(S[0], S[1], S[2], DepthOf(near), Color);
}

void TDraw3D::DrawShadedTriangle3DNearer(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1,
                                         TColorRGB Color2, TColorRGB Color3) {
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  double near[3];
  ProjectTriangle(P, S, near);
  FillShadedTriangleNearer(S[0], S[1], S[2], DepthOf(near), Color1, Color2, Color3);
}

}  // namespace tessvane
