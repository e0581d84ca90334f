// Before a run draws anything it replays the coordinate arithmetic of both
// passes, without evaluating f, to know that every loop ends and how many cells
// the grid needs. Input whose loops would never end, or that needs more cells
// than a run may draw, is refused with a message instead.
#pragma once

#include <cstdint>

#include "engine/error.h"
#include "engine/intake.h"

namespace tessvane {

// At most this many columns or rows in either pass: 500 segments and their extra cells.
inline constexpr int32_t kMaxRunCells = 502;

// (Bound2 - Bound1) / Segments at extended precision, stored as a double; a count
// of 0 divides by zero (or is invalid when the bounds are equal too).
double GridStep(double Bound1, double Bound2, int32_t Segments);

struct TRunPlan {
  TErrorCode Refusal = TErrorCode::None;      // None when the run may go ahead
  int32_t FirstColumns = 0, FirstRows = 0;    // cells of the flat pass
  int32_t SampleColumns = 0, SampleRows = 0;  // cells the sampling stores
};

TRunPlan PlanRun(const TBounds& Bounds, double StepX, double StepY);

}  // namespace tessvane
