/*
 * The grid's out-of-line parts: resizing its column-major store and the exceptions its inline
 * bounds checks throw.
 */
#include "engine/cell_grid.h"

#include <stdexcept>
#include <string>

namespace tessvane {

void TCellGrid::Resize(int32_t Columns, int32_t Rows) {
  columns_ = Columns;
  rows_ = Rows;
  // The store keeps its first places, and a place is i * rows + j, so after a change of Rows a
  // kept value lies under a different (i, j).
  cells_.resize(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows));
}

void TCellGrid::ThrowOutside(int32_t i, int32_t j) const {
  throw std::out_of_range("Grid cell (" + std::to_string(i) + ", " + std::to_string(j) + ") outside " +
                          std::to_string(columns_) + " x " + std::to_string(rows_));
}

void TCellGrid::ThrowOutside(std::size_t place) const {
  throw std::out_of_range("Grid place " + std::to_string(place) + " outside " +
                          std::to_string(cells_.size()) + " cells");
}

}  // namespace tessvane
