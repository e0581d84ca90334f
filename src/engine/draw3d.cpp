#include "engine/draw3d.h"

namespace tessvane {

namespace {

bool Inside(const TBitmap24& b, TScreenPoint p) {
  return p.x >= 0 && p.x < b.Width() && p.y >= 0 && p.y < b.Height();
}

}  // namespace

void TDraw3D::SetWindow(double X1_, double X2_, double Y1_, double Y2_) {
  TView::SetWindow(X1_, X2_, Y1_, Y2_, Image.Width(), Image.Height());
  if (Magnification > 1) {
    // u = X1 maps to the centre of the framed picture's column 0, which is
    // here the centre of a block of Magnification columns; rows likewise.
    const double half = (Magnification - 1) / 2.0;
    OffsetX += half;
    OffsetY += half;
  }
}

void TDraw3D::ClearImage(TColorRGB Color) {
  TRaster::ClearImage(Color);
  if (Observer != nullptr) Observer->Cleared(Color);
}

void TDraw3D::ConvertToPostfix(const std::string& Text, TError& Error, TPostfixProgram& Program) const {
  tessvane::ConvertToPostfix(Text, Error, Program);
}

void TDraw3D::DrawTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color) {
  if (Observer != nullptr) [[unlikely]]
    return DrawObserved({P1, P2, P3}, {Color, Color, Color}, false);
  // All of the projection before the fill, so a fault in any vertex leaves the picture untouched.
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  ProjectTriangle(P, S);
  FillTriangle(S[0], S[1], S[2], Color);
}

void TDraw3D::DrawShadedTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1, TColorRGB Color2,
                                   TColorRGB Color3) {
  if (Observer != nullptr) [[unlikely]]
    return DrawObserved({P1, P2, P3}, {Color1, Color2, Color3}, true);
  // All of the projection before the fill, so a fault in any vertex leaves the picture untouched.
  const TPoint3D P[3] = {P1, P2, P3};
  TScreenPoint S[3];
  ProjectTriangle(P, S);
  FillShadedTriangle(S[0], S[1], S[2], Color1, Color2, Color3);
}

void TDraw3D::FillProjected(const TProjectedPoint (&P)[3], TColorRGB Color) {
  FillTriangle(P[0].S, P[1].S, P[2].S, Color);
}

void TDraw3D::FillShadedProjected(const TProjectedPoint (&P)[3], const TColorRGB (&C)[3]) {
  FillShadedTriangle(P[0].S, P[1].S, P[2].S, C[0], C[1], C[2]);
}

// Apart from the plain draws, which then keep their registers: the same
// projection and fill, and the observer told in between.
void TDraw3D::DrawObserved(const TPoint3D (&P)[3], const TColorRGB (&C)[3], bool Shaded) {
  TScreenPoint S[3];
  ProjectTriangle(P, S);
  TellObserver(P, S, C, Shaded);
  if (Shaded)
    FillShadedTriangle(S[0], S[1], S[2], C[0], C[1], C[2]);
  else
    FillTriangle(S[0], S[1], S[2], C[0]);
}

void TDraw3D::TellObserver(const TPoint3D (&P)[3], const TScreenPoint (&S)[3], const TColorRGB (&C)[3],
                           bool Shaded) {
  TDrawnTriangle t{{}, {}, {C[0], C[1], C[2]}, Shaded, true};
  for (int i = 0; i < 3; ++i) {
    // The chain again without the rounding: it repeats the values just mapped, so it cannot fault.
    const TPlanePoint w = Project2D(ProjectByMode(P[i]));
    t.X[i] = PixelX(w.u);
    t.Y[i] = PixelY(w.v);
    // The fills' rule: every vertex inside Image, and for the shaded fill inside MemoryImage too.
    t.Drawn = t.Drawn && Inside(Image, S[i]) && (!Shaded || Inside(MemoryImage, S[i]));
  }
  Observer->Triangle(t);
}

}  // namespace tessvane
