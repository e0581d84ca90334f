/*
 * Vets a run before it draws: PlanRun counts the cells of the flat pass and of the sampling,
 * refusing any loop past kMaxRunCells. ExplainEndlessLoop turns an endless-loop refusal into a
 * rounding message when the limits were typed in order. RefuseCostlyRun prices every corner
 * evaluation against kMaxRunCost.
 */
#include "engine/run_plan.h"

#include "engine/number_text.h"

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
  using enum TErrorCode;
  // The && chain stops at the first refusal, so later counts stay 0 and Refusal names the first
  // loop that failed.
  if (within(flat.CountColumns(), plan.FirstColumns, RunNeverEndsX, RunTooManyX) &&
      within(sampling.CountColumns(), plan.SampleColumns, RunNeverEndsX, RunTooManyX) &&
      within(flat.CountRows(), plan.FirstRows, RunNeverEndsY, RunTooManyY))
    within(sampling.CountRows(), plan.SampleRows, RunNeverEndsY, RunTooManyY);
  return plan;
}

TErrorCode ExplainEndlessLoop(TErrorCode Refusal, const TPanelTexts& Texts, const TRunParameters& Run) {
  const auto typedInOrder = [](const std::string& lower, const std::string& upper, int32_t segments) {
    // Compares the typed limits and the segment count, not the converted bounds.
    return segments > 0 && StrToExtended(lower) < StrToExtended(upper);
  };
  if (Refusal == TErrorCode::RunNeverEndsX && typedInOrder(Texts.BoundX1, Texts.BoundX2, Run.SegmX))
    return TErrorCode::RunStepLostX;
  if (Refusal == TErrorCode::RunNeverEndsY && typedInOrder(Texts.BoundY1, Texts.BoundY2, Run.SegmY))
    return TErrorCode::RunStepLostY;
  return Refusal;
}

TErrorCode RefuseCostlyRun(const TRunPlan& Plan, double EvaluationCost) {
  // Four evaluations a cell: for example, 10×5 flat and 11×6 sampled cells give 4×(50+66) = 464.
  const double evaluations = 4.0 * (static_cast<double>(Plan.FirstColumns) * Plan.FirstRows +
                                    static_cast<double>(Plan.SampleColumns) * Plan.SampleRows);
  return evaluations * EvaluationCost > kMaxRunCost ? TErrorCode::RunTooSlow : TErrorCode::None;
}

}  // namespace tessvane
