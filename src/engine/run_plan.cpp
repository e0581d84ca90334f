#include "engine/run_plan.h"

namespace tessvane {

TRunPlan PlanRun(const TBounds& Bounds, double StepX, double StepY) {
  const TCellWalk flat(Bounds, StepX, StepY, TColumnBound::UpperLimit);
  const TCellWalk sampling(Bounds, StepX, StepY, TColumnBound::OneStepBeyond);
  TRunPlan plan;
  // A loop past the cap is refused: as endless when its last step went nowhere.
  auto within = [&plan](TWalkCount count, int32_t& into, TErrorCode neverEnds, TErrorCode tooMany) {
    into = count.Count;
    if (count.Count <= kMaxRunCells) return true;
    plan.Refusal = count.Stalled ? neverEnds : tooMany;
    return false;
  };
  if (within(flat.CountColumns(), plan.FirstColumns, TErrorCode::RunNeverEndsX, TErrorCode::RunTooManyX) &&
      within(sampling.CountColumns(), plan.SampleColumns, TErrorCode::RunNeverEndsX, TErrorCode::RunTooManyX) &&
      within(flat.CountRows(), plan.FirstRows, TErrorCode::RunNeverEndsY, TErrorCode::RunTooManyY))
    within(sampling.CountRows(), plan.SampleRows, TErrorCode::RunNeverEndsY, TErrorCode::RunTooManyY);
  return plan;
}

}  // namespace tessvane
