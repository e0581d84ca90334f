// The walk of a pass over the sampling rectangle, the one place its coordinate
// arithmetic lives: rows up from BoundY1, cells along x from BoundX1, corners by
// x + step, y + step, x - step and the next cell by y - step, x + step, each sum
// stored as a double; so the plan, both passes and the sampling meet the same cells.
#pragma once

#include <cstdint>

#include "engine/intake.h"

namespace tessvane {

// At most this many columns or rows in any pass: 500 segments and their extra cells.
inline constexpr int32_t kMaxRunCells = 502;

// (Bound2 - Bound1) / Segments at extended precision, stored as a double; a count
// of 0 divides by zero (or is invalid when the bounds are equal too).
double GridStep(double Bound1, double Bound2, int32_t Segments);

// How far the cells of a row go.
enum class TColumnBound {
  UpperLimit,     // the flat pass: while a cell's first x is at most BoundX2
  OneStepBeyond,  // the sampling: at most BoundX2 + StepX, formed at extended precision, never rounded
};

// x and y of a cell's corners 1 to 4: (x, y), (x + StepX, y), (x + StepX, y + StepY),
// (x + StepX - StepX, y + StepY), each sum as stored.
struct TCellCorners {
  double X[4], Y[4];
};

// How many times a loop runs: kMaxRunCells + 1 means it would go on past the cap,
// and Stalled that its last step did not move forward, so it would never end.
struct TWalkCount {
  int32_t Count = 0;
  bool Stalled = false;
};

class TCellWalk {
 public:
  // Standing on the first cell of the first row.
  TCellWalk(const TBounds& Bounds, double StepX, double StepY, TColumnBound Bound);

  TCellCorners Corners() const { return CornersAt(x_, y_); }
  // The current cell's column and row; once a row or the pass has ended, its count.
  int32_t Column() const { return column_; }
  int32_t Row() const { return row_; }

  // On to the next cell of the row; false when the row has ended.
  bool NextCell() {
    const TCellCorners c = CornersAt(x_, y_);
    y_ = c.Y[3] - stepY_;
    x_ = c.X[3] + stepX_;
    ++column_;
    return x_ <= columnBound_;
  }
  // On to the first cell of the next row; false when the pass has ended.
  bool NextRow() {
    y_ = y_ + stepY_;
    ++row_;
    if (!(y_ <= rowBound_)) return false;
    x_ = rowStart_;
    column_ = 0;
    return true;
  }

  // Cells of a row and rows of the pass, walked on a copy from where this walk
  // stands, each stopped at the cap. Count the columns first: rows of a row loop
  // that never ends are not counted exactly.
  TWalkCount CountColumns() const;
  TWalkCount CountRows() const;

 private:
  TCellCorners CornersAt(double x, double y) const {
    const double x2 = x + stepX_;
    const double y3 = y + stepY_;
    const double x4 = x2 - stepX_;
    return {{x, x2, x2, x4}, {y, y, y3, y3}};
  }

  double stepX_, stepY_;
  double rowStart_, rowBound_;
  long double columnBound_;  // exact for a double bound too
  double x_, y_;
  int32_t column_ = 0, row_ = 0;
};

}  // namespace tessvane
