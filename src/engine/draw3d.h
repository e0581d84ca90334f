// TDraw3D: the drawing state a rendering run shares between its subsystems, the
// bitmaps, the view and the expression's variables, and the drawing of triangles
// given in space. All fields start at zero but Magnification, 1; nothing here
// touches a window.
#pragma once

#include <string>

#include "engine/expression.h"
#include "engine/raster.h"
#include "engine/view.h"

namespace tessvane {

// A triangle as the raster received it: the vertices' pixel positions before
// rounding (column, row; pixel k is centred on k), in the order given.
struct TDrawnTriangle {
  double X[3], Y[3];
  TColorRGB Color[3];  // all three equal in a flat triangle
  bool Shaded;         // DrawShadedTriangle3D, the shaded pass; else the flat pass
  bool Drawn;          // false: a vertex fell outside the bitmaps and the raster dropped it
};

// Whoever wants a run's picture as shapes: told of each clear and then of each
// triangle, in drawing order.
class TTriangleObserver {
 public:
  virtual ~TTriangleObserver() = default;
  virtual void Cleared(TColorRGB Color) = 0;
  virtual void Triangle(const TDrawnTriangle& Triangle) = 0;
};

class TDraw3D : public TRaster, public TView, public TExprVariables {
 public:
  // Project and map all three vertices, then fill; a fault leaves both bitmaps unchanged.
  void DrawTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color);
  void DrawShadedTriangle3D(TPoint3D P1, TPoint3D P2, TPoint3D P3, TColorRGB Color1, TColorRGB Color2,
                            TColorRGB Color3);
  // TRaster's, and the observer hears of it.
  void ClearImage(TColorRGB Color);

  // The fills of the draws above for vertices already projected
  // (TView::ProjectVertices). The observer is not told: a run that has one
  // draws through the calls above, or tells it itself.
  void FillProjected(const TProjectedPoint (&P)[3], TColorRGB Color);
  void FillShadedProjected(const TProjectedPoint (&P)[3], const TColorRGB (&C)[3]);

  // The observer hears of a triangle, its points in space P, that the run
  // fills itself at pixels S; a draw above tells it of its own.
  void TellObserver(const TPoint3D (&P)[3], const TScreenPoint (&S)[3], const TColorRGB (&C)[3], bool Shaded);

  using TView::SetWindow;
  // The mapping onto the current size of Image, Magnification times the picture the window frames.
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

  // Image is this many times the size of the picture the window frames; each
  // pixel of that picture becomes a block of this side centred where it was.
  int32_t Magnification = 1;
  // Null unless someone exports the run: the draws then cost one test each.
  TTriangleObserver* Observer = nullptr;

 private:
  void DrawObserved(const TPoint3D (&P)[3], const TColorRGB (&C)[3], bool Shaded);
};

}  // namespace tessvane
