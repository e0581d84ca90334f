// One rendering run: read the inputs, clear, set up the view, compile f, draw
// the flat pass row by row, pause, sample the grid and draw the shaded pass.
// The run talks to its host only through TRunHost, so a window and the
// headless renderer drive the very same code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw3d.h"
#include "engine/error.h"
#include "engine/intake.h"

namespace tessvane {

class TRunHost {
 public:
  virtual ~TRunHost() = default;
  virtual void ShowPicture() {}                    // make the drawing window visible
  virtual void RepaintImage() {}                   // Image has new rows
  virtual bool ProcessMessages() { return true; }  // yield; false: the program is ending
  virtual void Pause(int /*milliseconds*/) {}      // without handling messages
  virtual void FirstPassEnded() {}                 // normally or through an error
  // The "Error" dialog: a message of the expression engine or a refusal.
  virtual void ShowError(const TError& /*error*/) {}
  // The application's error box: a floating-point fault.
  virtual void ShowFloatError(const TError& /*error*/) {}
};

struct TGridCell {
  TPoint3D Corner1, Corner2, Corner3, Corner4;
  double Facing = 0;
  TPoint3D Normal;
};

// The unit's state kept between runs: the sampling rectangle and the grid.
struct TRunState : TBounds {
  std::vector<TGridCell> Grid;  // GridColumns x GridRows, column-major like Grid[i][j]
  int32_t GridColumns = 0, GridRows = 0;
  TGridCell& Cell(int32_t i, int32_t j) { return Grid[static_cast<std::size_t>(i) * GridRows + j]; }
  // Work space of far-to-near drawing, sized once per run.
  std::vector<TGridCell> FlatCells;
  std::vector<TColorRGB> FlatColors;
  std::vector<std::pair<double, int32_t>> DrawOrder;
};

struct TRunOptions {
  int PauseMilliseconds = 1000;
  // Both passes draw their cells from the farthest to the nearest, by the distance
  // from the eye to the cell's centre, instead of in grid order.
  bool FarToNear = false;
};

enum class TRunOutcome { Completed, ExpressionError, FloatError, Refused, Stopped };

TRunOutcome RenderRun(const TPanelTexts& Texts, TDraw3D& Draw3D, TRunState& State, TRunHost& Host,
                      const TRunOptions& Options = {});

}  // namespace tessvane
