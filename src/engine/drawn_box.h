// The box a run's surface fills: from the least to the greatest x, y and z of
// the corners of every cell either pass drew. The axes frame it and colour by
// height maps its z. Read from the grid, whose first cells are the flat pass's
// too (the same walk, and the same points left out), so it needs nothing kept
// while the passes draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cell_grid.h"
#include "engine/run.h"

namespace tessvane {

// The cells each pass drew, from the grid's first: columns and rows.
struct TDrawnCells {
  int32_t FlatColumns = 0, FlatRows = 0;
  int32_t ShadedColumns = 0, ShadedRows = 0;
};

struct TDrawnBox {
  TPoint3D Low, High;
  bool Empty = true;
  // Widens the box to P; a coordinate that is not finite leaves it as it is.
  void Add(TPoint3D P);
};

// The corners of the cells of either pass that the grid holds, less those
// LeftOut marks (the run's, by place in the grid; empty: none left out).
TDrawnBox DrawnBox(const TCellGrid& Grid, const TDrawnCells& Cells, const std::vector<uint8_t>& LeftOut);

// The cells a completed run drew, from what it leaves: the flat pass's by the
// plan, the shaded pass's as the grid less its last column and row.
TDrawnCells DrawnCells(const TRunState& State, double StepX, double StepY);

}  // namespace tessvane
