#include "run.h"

#include <cmath>

#include "fp_error.h"
#include "run_plan.h"

namespace tessvane {

namespace {

constexpr TColorRGB kBackground{255, 255, 230};
constexpr TColorRGB kFrontColor{143, 235, 255};
constexpr TColorRGB kBackColor{255, 188, 112};

TPoint3D CheckedPoint(TPoint3D p) {
  CheckedFinite(p.x);
  CheckedFinite(p.y);
  CheckedFinite(p.z);
  return p;
}

// CosAngle, but a length or product beyond the double range is the overflow the
// hardware would have trapped rather than a silent NaN.
double CheckedCosAngle(TPoint3D A, TPoint3D B) {
  CheckedFinite(VecLength(A));
  CheckedFinite(VecLength(B));
  CheckedFinite(Dot(A, B));
  return CheckedFinite(CosAngle(A, B));
}

// Base colour dimmed by the light on the side the eye sees, black otherwise.
// The product is formed at extended precision, where it is exact, before truncation.
TColorRGB Shade(TColorRGB base, bool front, TPoint3D normal, TPoint3D light) {
  const double lit = CheckedCosAngle(normal, light);
  if (!((front && lit > 0) || (!front && lit < 0))) return {0, 0, 0};
  const long double f = std::fabs(static_cast<long double>(lit));
  auto channel = [f](uint8_t c) { return static_cast<uint8_t>(std::trunc(c * f)); };
  return {channel(base.r), channel(base.g), channel(base.b)};
}

// The corner of a cell and its normal as both passes build them.
struct TCellGeometry {
  TPoint3D Normal;
  double Facing;
};

TCellGeometry CellGeometry(TPoint3D c1, TPoint3D c2, TPoint3D c3, TPoint3D center) {
  const TPoint3D a = CheckedPoint(VecDiff(c2, c3));
  const TPoint3D b = CheckedPoint(VecDiff(c2, c1));
  const TPoint3D n = CheckedPoint(Cross(a, b));
  const TPoint3D toEye = CheckedPoint(VecDiff(c2, center));
  return {n, CheckedCosAngle(toEye, n)};
}

class TRun {
 public:
  TRun(TDraw3D& draw3d, TRunState& state, TRunHost& host, const TRunOptions& options)
      : d_(draw3d), s_(state), host_(host), options_(options) {}

  TRunOutcome Run(const TPanelTexts& texts);

 private:
  TRunOutcome Body(const TPanelTexts& texts);
  TRunOutcome FirstPass();
  TRunOutcome Sample();
  void DrawShaded();
  double Evaluate() { return d_.EvaluatePostfix(program_, errorText_); }
  void EndFirstPass() {
    if (!firstPassEnded_) host_.FirstPassEnded();
    firstPassEnded_ = true;
  }

  TDraw3D& d_;
  TRunState& s_;
  TRunHost& host_;
  const TRunOptions& options_;
  TRunParameters params_;
  TPostfixProgram program_;
  std::string errorText_;
  bool firstPassEnded_ = false;
  int32_t nX_ = 0, nY_ = 0;
};

TRunOutcome TRun::Run(const TPanelTexts& texts) {
  TRunOutcome outcome;
  try {
    outcome = Body(texts);
  } catch (const FloatingPointError& e) {
    EndFirstPass();
    host_.ShowFloatError(e.what());
    return TRunOutcome::FloatError;
  }
  EndFirstPass();
  return outcome;
}

TRunOutcome TRun::Body(const TPanelTexts& texts) {
  ReadParameters(texts, d_, s_, params_);
  host_.ShowPicture();
  d_.ClearImage(kBackground);
  d_.SetWindow(d_.X1, d_.X2, d_.Y1, d_.Y2);
  d_.SetView(params_.Alfa, params_.Beta, d_.D, d_.Center);
  d_.Light = DirVector(d_.AlfaLight, d_.BetaLight);
  d_.StepX = GridStep(s_.BoundX1, s_.BoundX2, params_.SegmX);
  d_.StepY = GridStep(s_.BoundY1, s_.BoundY2, params_.SegmY);

  d_.ConvertToPostfix(params_.Rov, errorText_, program_);
  if (!errorText_.empty()) {
    EndFirstPass();
    host_.ShowError(errorText_);
    return TRunOutcome::ExpressionError;
  }

  const TRunPlan plan = PlanRun(s_, d_.StepX, d_.StepY);
  if (!plan.Refusal.empty()) {
    EndFirstPass();
    host_.ShowError(plan.Refusal);
    return TRunOutcome::Refused;
  }
  s_.GridColumns = plan.SampleColumns;
  s_.GridRows = plan.SampleRows;
  s_.Grid.resize(static_cast<std::size_t>(plan.SampleColumns) * static_cast<std::size_t>(plan.SampleRows));

  if (TRunOutcome o = FirstPass(); o != TRunOutcome::Completed) return o;
  EndFirstPass();
  host_.Pause(options_.PauseMilliseconds);
  if (TRunOutcome o = Sample(); o != TRunOutcome::Completed) return o;
  DrawShaded();
  return TRunOutcome::Completed;
}

TRunOutcome TRun::FirstPass() {
  d_.VarY = s_.BoundY1;
  do {
    d_.VarX = s_.BoundX1;
    do {
      TPoint3D* corners[4] = {&d_.Corner1, &d_.Corner2, &d_.Corner3, &d_.Corner4};
      for (int k = 0; k < 4; ++k) {
        if (k == 1) d_.VarX = d_.VarX + d_.StepX;
        if (k == 2) d_.VarY = d_.VarY + d_.StepY;
        if (k == 3) d_.VarX = d_.VarX - d_.StepX;
        const double z = Evaluate();
        if (!errorText_.empty()) {
          EndFirstPass();
          host_.ShowError(errorText_);
          return TRunOutcome::ExpressionError;
        }
        *corners[k] = {d_.VarX, d_.VarY, z};
      }
      const TCellGeometry g = CellGeometry(d_.Corner1, d_.Corner2, d_.Corner3, d_.Center);
      const bool front = g.Facing > 0;
      d_.FaceColor = Shade(front ? kFrontColor : kBackColor, front, g.Normal, d_.Light);
      d_.DrawTriangle3D(d_.Corner1, d_.Corner2, d_.Corner3, d_.FaceColor);
      d_.DrawTriangle3D(d_.Corner3, d_.Corner4, d_.Corner1, d_.FaceColor);
      d_.VarY = d_.VarY - d_.StepY;
      d_.VarX = d_.VarX + d_.StepX;
    } while (d_.VarX <= s_.BoundX2);
    d_.VarY = d_.VarY + d_.StepY;
    host_.RepaintImage();
    if (!host_.ProcessMessages()) return TRunOutcome::Stopped;
  } while (d_.VarY <= s_.BoundY2);
  return TRunOutcome::Completed;
}

TRunOutcome TRun::Sample() {
  // The column bound is one step beyond BoundX2, kept at extended precision.
  const long double columnBound = static_cast<long double>(s_.BoundX2) + d_.StepX;
  int32_t i = 0, j = 0;
  d_.VarY = s_.BoundY1;
  do {
    d_.VarX = s_.BoundX1;
    i = 0;
    do {
      TGridCell& cell = s_.Cell(i, j);
      // Evaluation messages are not examined here: the returned value is the height.
      cell.Corner1 = {d_.VarX, d_.VarY, Evaluate()};
      d_.VarX = d_.VarX + d_.StepX;
      cell.Corner2 = {d_.VarX, d_.VarY, Evaluate()};
      d_.VarY = d_.VarY + d_.StepY;
      cell.Corner3 = {d_.VarX, d_.VarY, Evaluate()};
      d_.VarX = d_.VarX - d_.StepX;
      cell.Corner4 = {d_.VarX, d_.VarY, Evaluate()};
      const TCellGeometry g = CellGeometry(cell.Corner1, cell.Corner2, cell.Corner3, d_.Center);
      cell.Normal = g.Normal;
      cell.Facing = g.Facing;
      d_.VarY = d_.VarY - d_.StepY;
      d_.VarX = d_.VarX + d_.StepX;
      ++i;
    } while (d_.VarX <= columnBound);
    d_.VarY = d_.VarY + d_.StepY;
    ++j;
    host_.RepaintImage();
    if (!host_.ProcessMessages()) return TRunOutcome::Stopped;
  } while (d_.VarY <= s_.BoundY2);
  nX_ = i - 1;
  nY_ = j - 1;
  return TRunOutcome::Completed;
}

void TRun::DrawShaded() {
  if (nY_ < 1) return;
  for (int32_t j = 0; j < nY_; ++j) {
    for (int32_t i = 0; i < nX_; ++i) {
      const TGridCell& cell = s_.Cell(i, j);
      const bool front = cell.Facing > 0;
      d_.FaceColor = front ? kFrontColor : kBackColor;
      const TColorRGB c1 = Shade(d_.FaceColor, front, cell.Normal, d_.Light);
      const TColorRGB c2 = Shade(d_.FaceColor, front, s_.Cell(i + 1, j).Normal, d_.Light);
      const TColorRGB c3 = Shade(d_.FaceColor, front, s_.Cell(i + 1, j + 1).Normal, d_.Light);
      const TColorRGB c4 = Shade(d_.FaceColor, front, s_.Cell(i, j + 1).Normal, d_.Light);
      d_.DrawShadedTriangle3D(cell.Corner1, cell.Corner2, cell.Corner3, c1, c2, c3);
      d_.DrawShadedTriangle3D(cell.Corner3, cell.Corner4, cell.Corner1, c3, c4, c1);
    }
    host_.RepaintImage();
  }
}

}  // namespace

TRunOutcome RenderRun(const TPanelTexts& Texts, TDraw3D& Draw3D, TRunState& State, TRunHost& Host,
                      const TRunOptions& Options) {
  TRun run(Draw3D, State, Host, Options);
  return run.Run(Texts);
}

}  // namespace tessvane
