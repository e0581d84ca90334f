#include "engine/run_plan.h"

#include "engine/error.h"
#include "engine/fp_error.h"

namespace tessvane {

namespace {

// One cell moves x forward, back and forward again, each step rounded to a double.
double NextCellX(double x, double step) {
  x = x + step;
  x = x - step;
  return x + step;
}

// Columns of a row: the count while x stays within the bound, or kMaxRunCells + 1.
template <typename Bound>
int32_t CountColumns(double x, double step, Bound bound, bool& stalled) {
  int32_t n = 0;
  do {
    const double next = NextCellX(x, step);
    stalled = !(next > x);
    x = next;
    ++n;
  } while (x <= bound && n <= kMaxRunCells);
  return n;
}

// Rows of a pass whose rows have the given number of cells.
template <typename Bound>
int32_t CountRows(double y, double step, int32_t columns, Bound bound, bool& stalled) {
  int32_t n = 0;
  do {
    const double start = y;
    for (int32_t c = 0; c < columns; ++c) {
      y = y + step;
      y = y - step;
    }
    y = y + step;
    stalled = !(y > start);
    ++n;
  } while (y <= bound && n <= kMaxRunCells);
  return n;
}

}  // namespace

double GridStep(double Bound1, double Bound2, int32_t Segments) {
  const long double span = static_cast<long double>(Bound2) - Bound1;
  if (Segments == 0) {
    RaiseFloatFault(span == 0 ? TFloatFault::InvalidOperation : TFloatFault::DivisionByZero);
  }
  return CheckedFinite(static_cast<double>(span / Segments));
}

TRunPlan PlanRun(const TBounds& Bounds, double StepX, double StepY) {
  TRunPlan plan;
  bool stalled = false;
  auto refuse = [&](TErrorCode neverEnds, TErrorCode tooMany) {
    plan.Refusal = stalled ? neverEnds : tooMany;
    return plan;
  };

  plan.FirstColumns = CountColumns(Bounds.BoundX1, StepX, Bounds.BoundX2, stalled);
  if (plan.FirstColumns > kMaxRunCells) return refuse(TErrorCode::RunNeverEndsX, TErrorCode::RunTooManyX);
  const long double sampleBound = static_cast<long double>(Bounds.BoundX2) + StepX;
  plan.SampleColumns = CountColumns(Bounds.BoundX1, StepX, sampleBound, stalled);
  if (plan.SampleColumns > kMaxRunCells) return refuse(TErrorCode::RunNeverEndsX, TErrorCode::RunTooManyX);

  plan.FirstRows = CountRows(Bounds.BoundY1, StepY, plan.FirstColumns, Bounds.BoundY2, stalled);
  if (plan.FirstRows > kMaxRunCells) return refuse(TErrorCode::RunNeverEndsY, TErrorCode::RunTooManyY);
  plan.SampleRows = CountRows(Bounds.BoundY1, StepY, plan.SampleColumns, Bounds.BoundY2, stalled);
  if (plan.SampleRows > kMaxRunCells) return refuse(TErrorCode::RunNeverEndsY, TErrorCode::RunTooManyY);
  return plan;
}

}  // namespace tessvane
