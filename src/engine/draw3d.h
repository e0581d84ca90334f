// TDraw3D: the drawing state a rendering run shares between its subsystems, the
// bitmaps, the view and the expression's variables, and the drawing of triangles
// given in space. All fields start at zero; nothing here touches a window.
#pragma once

#include <string>

#include "engine/expression.h"
#include "engine/raster.h"
#include "engine/view.h"

namespace tessvane {

class TDraw3D : public TRaster, public TView, public TExprVariables {
 public:
  // Project and map all three vertices, then fill; a fault leaves both bitmaps unchanged.
  void DrawTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color);
  void DrawShadedTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1, TColorRGB Color2,
                            TColorRGB Color3);

  // The same, drawing only where the triangle is nearer than what the picture
  // holds (TRaster::FillTriangleNearer), with each vertex's nearness as
  // ProjectTriangle gives it; equal nearness goes to the triangle whose
  // vertices are nearer in sum.
  void DrawTriangle3DNearer(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color);
  void DrawShadedTriangle3DNearer(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1, TColorRGB Color2,
                                  TColorRGB Color3);

  using TView::SetWindow;
  // The mapping onto the current size of Image.
  void SetWindow(double X1, double X2, double Y1, double Y2);

  void ConvertToPostfix(const std::string& Text, TError& Error, TPostfixProgram& Program) const;
  // Inline: the run calls it for every sampled point.
  double EvaluatePostfix(const TPostfixProgram& Program, TError& Error) const {
    return tessvane::EvaluatePostfix(Program, Error, *this);
  }

  double AlfaLight = 0, BetaLight = 0;
  TPoint3D Light;
  double D = 0;
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double StepX = 0, StepY = 0;
};

}  // namespace tessvane
