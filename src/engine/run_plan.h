// Before a run draws anything it walks the cells of both passes, without
// evaluating f, to know that every loop ends and how many cells the grid needs.
// Input whose loops would never end, that needs more cells than a run may draw,
// or whose f would take minutes over all those points, is refused with a message.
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

// An endless loop whose limits were typed in order, with a positive count, can
// only come from rounding: the limits became equal in the 48-bit format, or the
// step vanishes when added to the coordinate. Its refusal then says so.
TErrorCode ExplainEndlessLoop(TErrorCode Refusal, const TPanelTexts& Texts, const TRunParameters& Run);

// What a run may cost, in the units of EvaluationCost (engine/expression.h):
// about ten seconds of one core.
inline constexpr double kMaxRunCost = 1e10;

// RunTooSlow when evaluating f at every point of the plan's passes, four
// corners a cell, would cost more than kMaxRunCost; else None.
TErrorCode RefuseCostlyRun(const TRunPlan& Plan, double EvaluationCost);

}  // namespace tessvane
