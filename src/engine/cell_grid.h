// The sampled grid the shaded pass draws from: for each cell its corners, its
// normal and the side the eye sees, stored column-major. Every access is checked
// against the size the run gave the grid, so a walk that went further than the
// plan that sized it throws instead of reaching outside the store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/vector_ops.h"

namespace tessvane {

struct TGridCell {
  TPoint3D Corner1, Corner2, Corner3, Corner4;
  double Facing = 0;  // > 0: the eye sees the side the normal points to
  TPoint3D Normal;
};

class TCellGrid {
 public:
  // Columns x Rows cells, both at least 0; cells kept from before hold their old values.
  void Resize(int32_t Columns, int32_t Rows);
  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }
  std::size_t Size() const { return cells_.size(); }

  // Cell (i, j): column i along x, row j along y. Throws std::out_of_range outside the grid.
  TGridCell& Cell(int32_t i, int32_t j) { return cells_[Place(i, j, 0)]; }
  const TGridCell& Cell(int32_t i, int32_t j) const { return cells_[Place(i, j, 0)]; }

  // The place in the store of cell (i, j), checked as Cell.
  std::size_t PlaceOf(int32_t i, int32_t j) const { return Place(i, j, 0); }
  // The places in the store of cell (i, j) and of the cells that begin at its corners
  // 2, 3 and 4: (i + 1, j), (i + 1, j + 1), (i, j + 1). All four checked as Cell, at once.
  std::array<std::size_t, 4> CornerCells(int32_t i, int32_t j) const {
    const std::size_t k = Place(i, j, 1), rows = static_cast<std::size_t>(rows_);
    return {k, k + rows, k + rows + 1, k + 1};
  }
  // The cell at a place in the store; throws std::out_of_range beyond it.
  const TGridCell& At(std::size_t Place) const {
    if (Place >= cells_.size()) [[unlikely]]
      ThrowOutside(Place);
    return cells_[Place];
  }

 private:
  // The place of cell (i, j), which must have `extra` more columns and rows after it.
  std::size_t Place(int32_t i, int32_t j, uint32_t extra) const {
    if (uint64_t{static_cast<uint32_t>(i)} + extra >= static_cast<uint64_t>(columns_) ||
        uint64_t{static_cast<uint32_t>(j)} + extra >= static_cast<uint64_t>(rows_)) [[unlikely]]
      ThrowOutside(i, j);
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(j);
  }
  // Out of line so that the checks, made for every cell read or written, inline.
  [[noreturn]] void ThrowOutside(int32_t i, int32_t j) const;
  [[noreturn]] void ThrowOutside(std::size_t place) const;

  std::vector<TGridCell> cells_;
  int32_t columns_ = 0, rows_ = 0;
};

}  // namespace tessvane
