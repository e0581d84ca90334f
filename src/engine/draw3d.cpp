#include "engine/draw3d.h"

namespace tessvane {

namespace {

// Nearness at each vertex, and the centroid's squared distance from the eye, negated
// so that nearer is larger, for a tie between triangles that share an edge: the one
// far-to-near drawing would paint last wins it.
TTriangleDepth DepthOf(const TView& view, const TPoint3D (&P)[3]) {
  const TPoint3D centroid{(P[0].x + P[1].x + P[2].x) / 3, (P[0].y + P[1].y + P[2].y) / 3,
                          (P[0].z + P[1].z + P[2].z) / 3};
  const TPoint3D d = VecDiff(view.Center, centroid);
  return {view.Nearness(P[0]), view.Nearness(P[1]), view.Nearness(P[2]), static_cast<float>(-Dot(d, d))};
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
  ProjectTriangle(P, S);
  FillTriangleNearer(S[0], S[1], S[2], DepthOf(*this, P), Color);
}

void TDraw3D::DrawShadedTriangle3DNearer(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1,
                                         TColorRGB Color2, TColorRGB Color3) {
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  ProjectTriangle(P, S);
  FillShadedTriangleNearer(S[0], S[1], S[2], DepthOf(*this, P), Color1, Color2, Color3);
}

}  // namespace tessvane
