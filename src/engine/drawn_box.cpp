/*
 * Finds the box of what a run drew by walking the grid cells either pass reached and widening a
 * box by each cell's four corners. It skips cells the run marked as left out. The cell counts for
 * each pass come from the run's plan and the grid's size.
 */
#include "engine/drawn_box.h"

#include <algorithm>
#include <cmath>

#include "engine/run_plan.h"

namespace tessvane {

void TDrawnBox::Add(TPoint3D P) {
  // A point with any coordinate not finite is skipped. The first finite point sets both corners.
  if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z)) return;
  if (Empty) {
    Low = High = P;
    Empty = false;
    return;
  }
  Low = {std::min(Low.x, P.x), std::min(Low.y, P.y), std::min(Low.z, P.z)};
  High = {std::max(High.x, P.x), std::max(High.y, P.y), std::max(High.z, P.z)};
}

TDrawnBox DrawnBox(const TCellGrid& Grid, const TDrawnCells& Cells, const std::vector<uint8_t>& LeftOut) {
  // LeftOut is used only when it holds one mark per grid place. At any other size, empty included,
  // no cell is left out.
  const bool marked = LeftOut.size() == Grid.Size();
  TDrawnBox box;
  // The loops span the larger pass, cut to the grid, and a cell counts when either pass reached
  // it.
  const int32_t columns = std::min(Grid.Columns(), std::max(Cells.FlatColumns, Cells.ShadedColumns));
  const int32_t rows = std::min(Grid.Rows(), std::max(Cells.FlatRows, Cells.ShadedRows));
  for (int32_t i = 0; i < columns; ++i)
    for (int32_t j = 0; j < rows; ++j) {
      const bool flat = i < Cells.FlatColumns && j < Cells.FlatRows;
      const bool shaded = i < Cells.ShadedColumns && j < Cells.ShadedRows;
      if ((!flat && !shaded) || (marked && LeftOut[Grid.PlaceOf(i, j)] != 0)) continue;
      const TGridCell& c = Grid.Cell(i, j);
      for (const TPoint3D& p : {c.Corner1, c.Corner2, c.Corner3, c.Corner4}) box.Add(p);
    }
  return box;
}

TDrawnCells DrawnCells(const TRunState& State, double StepX, double StepY) {
  const TRunPlan plan = PlanRun(State, StepX, StepY);
  // The shaded pass has one column and row fewer than the grid, clamped so an empty grid gives 0,
  // not -1.
  return {plan.FirstColumns, plan.FirstRows, std::max(State.Grid.Columns() - 1, 0),
          std::max(State.Grid.Rows() - 1, 0)};
}

}  // namespace tessvane
