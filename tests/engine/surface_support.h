// Whole runs with their pictures, messages and counts of cells left out; and a
// model of the surface they draw that the tests compute on their own: the grid
// nodes as Lower + k * Step, f as C++ code, the cells as two triangles each,
// projected through the run's view (TView::ProjectToScreen).
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/run.h"

namespace tessvane::testing_support {

inline constexpr TColorRGB kBackgroundColor{255, 255, 230};

struct TSceneResult {
  TRunOutcome Outcome = TRunOutcome::Stopped;
  std::vector<std::string> Messages;
  std::vector<TLeftOut> Counts;  // in the order the passes reported them
  TBitmap24 Flat, Final;
  int KeepAlives = 0;
  int32_t SampleColumns = 0, SampleRows = 0;  // the grid the sampling filled
};

// Runs Texts with Options, without the pause, on a fresh 500 x 500 picture; the
// view the run set up stays in Draw3D.
TSceneResult RunScene(const TPanelTexts& Texts, TRunOptions Options, TDraw3D& Draw3D);

TColorRGB PixelAt(const TBitmap24& Picture, int32_t X, int32_t Y);
bool SamePicture(const TBitmap24& A, const TBitmap24& B);

// A 500 x 500 set of pixels, row by row.
struct TPixelSet {
  std::vector<bool> In = std::vector<bool>(500 * 500, false);
  bool Has(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < 500 && y < 500 && In[y * 500 + x]; }
  int Count() const { return static_cast<int>(std::count(In.begin(), In.end(), true)); }
  void Add(int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < 500 && y < 500) In[y * 500 + x] = true;
  }
};

// The pixels of Picture that are not the background.
TPixelSet DrawnPixels(const TBitmap24& Picture);
// Pixels of Drawn outside Allowed.
int CountOutside(const TPixelSet& Drawn, const TPixelSet& Allowed);

// z = F(x, y) over a rectangle with its segment counts, in Columns x Rows
// cells; F gives NaN where the surface has no point. Cells are indexed as the
// run's: (i, j) begins at node (i, j).
struct TSurfaceModel {
  std::function<double(double, double)> F;
  double X1, X2, Y1, Y2;
  int SegmX, SegmY;
  int Columns, Rows;
  TPoint3D Node(int i, int j) const;
  std::array<TPoint3D, 4> Cell(int i, int j) const;  // corners 1 to 4, as the run orders them
};

// The pixels covered by the projected triangles (1, 2, 3) and (3, 4, 1) of each
// cell Keep accepts, widened to a pixel from their edges for the rounding of edges.
TPixelSet CoveredByCells(const TView& View, const TSurfaceModel& Model,
                         const std::function<bool(const std::array<TPoint3D, 4>&)>& Keep);

}  // namespace tessvane::testing_support
