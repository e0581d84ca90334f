#include "engine/run_plan.h"

namespace tessvane {

namespace {

const char* const kNeverEndsX =
    "Cannot draw: along x the cells would never reach the upper limit. Give two different x "
    "Function Limits, the lower one first, and a positive No. of Segments.";
const char* const kNeverEndsY =
    "Cannot draw: along y the rows would never reach the upper limit. Give two different y "
    "Function Limits, the lower one first, and a positive No. of Segments.";
const char* const kTooManyX = "Cannot draw: too many cells along x. Give at most 500 segments along x.";
const char* const kTooManyY = "Cannot draw: too many rows along y. Give at most 500 segments along y.";

}  // namespace

TRunPlan PlanRun(const TBounds& Bounds, double StepX, double StepY) {
  const TCellWalk flat(Bounds, StepX, StepY, TColumnBound::UpperLimit);
  const TCellWalk sampling(Bounds, StepX, StepY, TColumnBound::OneStepBeyond);
  TRunPlan plan;
  // A loop past the cap is refused: as endless when its last step went nowhere.
  auto within = [&plan](TWalkCount count, int32_t& into, const char* neverEnds, const char* tooMany) {
    into = count.Count;
    if (count.Count <= kMaxRunCells) return true;
    plan.Refusal = count.Stalled ? neverEnds : tooMany;
    return false;
  };
  if (within(flat.CountColumns(), plan.FirstColumns, kNeverEndsX, kTooManyX) &&
      within(sampling.CountColumns(), plan.SampleColumns, kNeverEndsX, kTooManyX) &&
      within(flat.CountRows(), plan.FirstRows, kNeverEndsY, kTooManyY))
    within(sampling.CountRows(), plan.SampleRows, kNeverEndsY, kTooManyY);
  return plan;
}

}  // namespace tessvane
