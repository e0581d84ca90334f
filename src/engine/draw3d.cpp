#include "draw3d.h"

namespace tessvane {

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
  const TScreenPoint S1 = ProjectToScreen(P1);
  const TScreenPoint S2 = ProjectToScreen(P2);
  const TScreenPoint S3 = ProjectToScreen(P3);
  FillTriangle(S1, S2, S3, Color);
}

void TDraw3D::DrawShadedTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1,
                                   TColorRGB Color2, TColorRGB Color3) {
  const TScreenPoint S1 = ProjectToScreen(P1);
  const TScreenPoint S2 = ProjectToScreen(P2);
  const TScreenPoint S3 = ProjectToScreen(P3);
  FillShadedTriangle(S1, S2, S3, Color1, Color2, Color3);
}

}  // namespace tessvane
