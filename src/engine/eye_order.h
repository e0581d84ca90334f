// The order in which the depth test fills a surface's cells: each cell after
// every cell it could hide, so that painting over what is there leaves at each
// pixel the nearest surface, whatever order the cells come in.
//
// Why an order suffices: the surface is z = f(x, y) over a grid, seen from a
// point. A line of sight from the eye E to a point P meets only points whose
// (x, y) lie on the segment from E's (x, y) to P's, and that segment crosses
// only columns between E's column and P's, and rows between E's row and P's. So
// a cell can hide another only when it lies, in columns and in rows alike, no
// farther from the eye's column and row, on the same side. Within a cell, the
// triangle on the eye's side of the diagonal is the one that can hide the other.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cell_grid.h"
#include "engine/intake.h"
#include "engine/vector_ops.h"

namespace tessvane {

struct TCellPlace {
  int32_t Column = 0, Row = 0;
};

// A cell to fill: its place, whether a corner is behind the eye, and what the caller numbers it.
struct TEyeItem {
  TCellPlace Place;
  bool Behind;
  uint32_t Index;
};

class TEyeOrder {
 public:
  TEyeOrder() = default;
  // For cells walked from (BoundX1, BoundY1) by StepX and StepY, seen from Eye.
  TEyeOrder(const TBounds& Bounds, double StepX, double StepY, TPoint3D Eye);

  // The Index of each of Items, which come in grid order (row by row, columns
  // rising, each place once), in the order they fill: rows farther from the
  // eye's row first, and in each row the cells farther from the eye's column
  // first. That puts every cell after all that it could hide, and keeps the
  // rows together. Rows or cells at equal distances on either side of the
  // eye's cannot hide each other; the lower goes first, so that the order
  // depends on the places alone. Cells with a corner not in front of the eye,
  // which the picture shows turned inside out, go before all others, under them.
  void Order(const std::vector<TEyeItem>& Items, std::vector<uint32_t>& Indices) const;
  // Whether rows 0 to Rows - 1 fill in the order they are walked: the eye's
  // row lies at or beyond the last.
  bool RowsInWalkOrder(int32_t Rows) const { return eyeRow_ >= Rows - 1; }
  // Whether the cell's first triangle (corners 1, 2, 3) can hide its second
  // (3, 4, 1): the eye lies on corner 2's side of the diagonal from 1 to 3.
  bool FirstHidesSecond(const TGridCell& Cell) const;

 private:
  int32_t eyeColumn_ = 0, eyeRow_ = 0;  // the eye's cell, counted from the first
  TPoint3D eye_;
};

}  // namespace tessvane
