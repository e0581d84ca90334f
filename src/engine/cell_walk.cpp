/*
 * The grid step and the dry runs that tell a pass's planner how many columns and rows a walk
 * makes, or that it would never end or would pass the cap.
 */
#include "engine/cell_walk.h"

#include "engine/fp_error.h"

namespace tessvane {

double GridStep(double Bound1, double Bound2, int32_t Segments) {
  const long double span = static_cast<long double>(Bound2) - Bound1;
  // A count of 0 raises the fault that dividing by zero would: division by zero, or an invalid
  // operation when the bounds are equal too (1 and 1, say).
  if (Segments == 0) {
    RaiseFloatFault(span == 0 ? TFloatFault::InvalidOperation : TFloatFault::DivisionByZero);
  }
  return CheckedFinite(static_cast<double>(span / Segments));
}

TCellWalk::TCellWalk(const TBounds& Bounds, double StepX, double StepY, TColumnBound Bound)
    : stepX_(StepX),
      stepY_(StepY),
      rowStart_(Bounds.BoundX1),
      rowBound_(Bounds.BoundY2),
      columnBound_(Bound == TColumnBound::UpperLimit ? static_cast<long double>(Bounds.BoundX2)
                                                     : static_cast<long double>(Bounds.BoundX2) + StepX),
      x_(Bounds.BoundX1),
      y_(Bounds.BoundY1) {}

TWalkCount TCellWalk::CountColumns() const {
  TCellWalk walk = *this;
  TWalkCount count;
  bool more = true;
  // Count stops at kMaxRunCells + 1: the test lets the 502nd pass through, then the count goes one
  // past. Stalled is set from the last step alone, so x stuck where it was, with its step lost to
  // rounding, shows there.
  while (more && count.Count <= kMaxRunCells) {
    const double x = walk.x_;
    more = walk.NextCell();
    count.Stalled = !(walk.x_ > x);
    ++count.Count;
  }
  return count;
}

TWalkCount TCellWalk::CountRows() const {
  TCellWalk walk = *this;
  TWalkCount count;
  bool more = true;
  while (more && count.Count <= kMaxRunCells) {
    // Each cell moves y up and down again, so the row's cells are walked too.
    const double y = walk.y_;
    // This inner walk stops at the cap too, so a row that never ends cannot hang the count of
    // rows.
    while (walk.NextCell() && walk.column_ <= kMaxRunCells) {
    }
    more = walk.NextRow();
    count.Stalled = !(walk.y_ > y);
    ++count.Count;
  }
  return count;
}

}  // namespace tessvane
