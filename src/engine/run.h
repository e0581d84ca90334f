// One rendering run: read the inputs, clear, set up the view, compile f, draw
// the flat pass row by row, pause, sample the grid and draw the shaded pass.
// The run talks to its host only through TRunHost, so a window and the
// headless renderer drive the very same code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cell_grid.h"
#include "engine/corner_memo.h"
#include "engine/draw3d.h"
#include "engine/error.h"
#include "engine/eye_order.h"
#include "engine/height_colors.h"
#include "engine/intake.h"

namespace tessvane {

// The cells of a pass, and those of them left out because a corner is undefined.
struct TLeftOut {
  bool ShadedPass = false;  // else the flat pass
  int32_t Cells = 0, LeftOut = 0;
};

class TRunHost {
 public:
  virtual ~TRunHost() = default;
  virtual void ShowPicture() {}                    // make the drawing window visible
  virtual void RepaintImage() {}                   // Image has new rows
  virtual bool ProcessMessages() { return true; }  // yield; false: the program is ending
  // Handle input that is due (the host keeps the time) between the yields: every
  // few cells and after the pause; false: the program is ending.
  virtual bool KeepAlive() { return true; }
  virtual void Pause(int /*milliseconds*/) {}  // the pause between the passes
  virtual void FirstPassEnded() {}             // normally or through an error
  // The "Error" dialog: a message of the expression engine or a refusal.
  virtual void ShowError(const TError& /*error*/) {}
  // The application's error box: a floating-point fault, with the point where f met it.
  virtual void ShowFloatError(const TError& /*error*/) {}
  // How many cells a pass left out, once it has ended normally; only when the
  // options let points be left out (TRunOptions).
  virtual void CellsLeftOut(const TLeftOut& /*count*/) {}
};

// A cell to draw and its squared distance from the eye, which orders far-to-near drawing.
struct TDrawItem {
  double Distance = 0;
  int32_t Cell = 0;
};

// A cell a pass has worked out, kept to be filled once the pass knows them
// all; small, for a large grid keeps hundreds of thousands.
struct TKeptCell {
  // The corners' pixels; -1 for a column or row beyond the 16 bits, which lies
  // outside any picture as the pixel does, so the fills drop the triangle alike.
  int16_t X[4], Y[4];
  TColorRGB C[4];  // the corners' colours, all four equal in a flat cell
  int16_t Column, Row;
  bool Behind;            // a corner is not in front of the eye
  bool FirstHidesSecond;  // TEyeOrder::FirstHidesSecond
  TCellPlace Place() const { return {Column, Row}; }
};

// The unit's state kept between runs: the sampling rectangle and the grid.
struct TRunState : TBounds {
  TCellGrid Grid;  // written by the sampling, read by the shaded pass
  // Work space of drawing in an order, sized once per run.
  std::vector<TGridCell> FlatCells;
  std::vector<TColorRGB> FlatColors;
  std::vector<TDrawItem> DrawOrder;
  // Under the depth test: each pass's cells as worked out, and the order they fill in.
  std::vector<TKeptCell> FlatKept, ShadedKept;
  std::vector<TEyeItem> EyeItems;
  std::vector<uint32_t> EyeOrder;
  // Per place in the grid's store: the sampling left the cell out. Used only
  // when points can be left out.
  std::vector<uint8_t> LeftOut;
  // What each pass has worked out at its cells' corners.
  TCornerMemo Corners;
  // Per place in the grid's store: the flat pass of this run lifted the cell
  // whole into the grid, where the sampling, which walks the same cells, finds
  // it as it would make it.
  std::vector<uint8_t> FlatLifted;
};

struct TRunOptions {
  int PauseMilliseconds = 1000;
  // Both passes draw their cells from the farthest to the nearest, by the distance
  // from the eye to the cell's centre, instead of in grid order.
  bool FarToNear = false;
  // Each pixel shows the surface nearest the eye there, whatever the order of
  // the cells: both passes fill their cells in the eye's order (engine/eye_order.h),
  // each after every cell it could hide, and the shaded pass fills again, flat,
  // the flat cells it does not draw (the flat pass's last row), which still hide
  // what lies behind them. Far to near then changes nothing.
  bool DepthTest = false;
  // The light's angles are read from the view: its horizontal angle added to the
  // eye's, its vertical angle to the eye's; and faces turned away from it keep
  // kHeadlightAmbient of their colour.
  bool Headlight = false;
  // Tests only, set by no option of the program: each pass draws its cells in
  // the reverse of the order it would use. The depth test's order follows from
  // the cells' places alone, so it has nothing to reverse there.
  bool ReverseOrder = false;
  // Tests only: false keeps every cell of a pass under the depth test before it
  // fills any, even where rows could fill as they are walked, as the check that
  // filling them so changes nothing.
  bool StreamRows = true;
  // Tests only: false works out f and the pixel again at every corner of every
  // cell, and the sampling every cell the flat pass lifted, as the check that
  // reusing them changes nothing.
  bool ReuseCorners = true;
  // Points where f fails to evaluate are undefined instead of ending the run
  // (engine/point_rule.h); cells with an undefined corner are left out.
  bool Holes = false;
  // The lowest and highest height drawn, as typed; empty: no bound. Points
  // outside are undefined, with or without Holes.
  std::string ZMin, ZMax;
  // The surface's base colours: the two side colours, or the colour map by height.
  TSurfaceColors Colors = TSurfaceColors::Sides;
};

enum class TRunOutcome { Completed, ExpressionError, FloatError, Refused, Stopped };

TRunOutcome RenderRun(const TPanelTexts& Texts, TDraw3D& Draw3D, TRunState& State, TRunHost& Host,
                      const TRunOptions& Options = {});

}  // namespace tessvane
