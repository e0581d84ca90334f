// Before a run draws anything it walks the cells of both passes, without
// evaluating f, to know that every loop ends and how many cells the grid needs.
// Input whose loops would never end, or that needs more cells than a run may
// draw, is refused with a message instead.
#pragma once

#include <cstdint>
#include "engine/cell_walk.h"
#include "engine/error.h"
#include "engine/intake.h"

namespace tessvane {

struct TRunPlan {
  TErrorCode Refusal = TErrorCode::None;      // None when the run may go ahead
  int32_t FirstColumns = 0, FirstRows = 0;    // cells of the flat pass
  int32_t SampleColumns = 0, SampleRows = 0;  // cells the sampling stores
};

TRunPlan PlanRun(const TBounds& Bounds, double StepX, double StepY);

}  // namespace tessvane
