#include "draw3d.h"

namespace tessvane {

namespace {

// Stage by stage over all three vertices, and all of it before the fill, so a
// fault in any vertex leaves the picture untouched.
void ToPixels(const TView& View, TPoint3D P1, TPoint3D P2, TPoint3D P3, TScreenPoint (&S)[3]) {
  const TPoint3D Q[3] = {View.ProjectByMode(P1), View.ProjectByMode(P2), View.ProjectByMode(P3)};
  const TPlanePoint W[3] = {View.Project2D(Q[0]), View.Project2D(Q[1]), View.Project2D(Q[2])};
  for (int i = 0; i < 3; ++i) {
    S[i].x = View.MapX(W[i].u);
    S[i].y = View.MapY(W[i].v);
  }
}

}  // namespace

void TDraw3D::SetWindow(double X1_, double X2_, double Y1_, double Y2_) {
  TView::SetWindow(X1_, X2_, Y1_, Y2_, Image.Width(), Image.Height());
}

void TDraw3D::ConvertToPostfix(const std::string& Text, std::string& ErrorText,
                               TPostfixProgram& Program) const {
  tessvane::ConvertToPostfix(Text, ErrorText, Program);
}

double TDraw3D::EvaluatePostfix(const TPostfixProgram& Program, std::string& ErrorText) const {
  return tessvane::EvaluatePostfix(Program, ErrorText, *this);
}

void TDraw3D::DrawTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color) {
  TScreenPoint S[3];
  ToPixels(*this, P1, P2, P3, S);
  FillTriangle(S[0], S[1], S[2], Color);
}

void TDraw3D::DrawShadedTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1,
                                   TColorRGB Color2, TColorRGB Color3) {
  TScreenPoint S[3];
  ToPixels(*this, P1, P2, P3, S);
  FillShadedTriangle(S[0], S[1], S[2], Color1, Color2, Color3);
}

}  // namespace tessvane
