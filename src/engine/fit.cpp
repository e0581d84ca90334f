#include "engine/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/cell_walk.h"
#include "engine/fp_error.h"
#include "engine/number_text.h"
#include "engine/point_rule.h"
#include "engine/run_plan.h"

namespace tessvane {

namespace {

// The box of the points on the picture plane, as Project2D places them.
struct TExtent {
  double MinU = HUGE_VAL, MaxU = -HUGE_VAL, MinV = HUGE_VAL, MaxV = -HUGE_VAL;
  bool Empty() const { return MinU > MaxU; }
  void Add(TPlanePoint q) {
    MinU = std::min(MinU, q.u);
    MaxU = std::max(MaxU, q.u);
    MinV = std::min(MinV, q.v);
    MaxV = std::max(MaxV, q.v);
  }
};

// What a run does before its first pass, without drawing: false where it would
// end there with a message or a refusal; a fault propagates.
bool SetUpLikeARun(const TPanelTexts& texts, TDraw3D& d, TBounds& bounds, TPostfixProgram& program,
                   TRunPlan& plan) {
  TRunParameters params;
  ReadParameters(texts, d, bounds, params);
  d.SetView(params.Alfa, params.Beta, d.D, d.Center);
  d.Light = DirVector(d.AlfaLight, d.BetaLight);
  d.StepX = GridStep(bounds.BoundX1, bounds.BoundX2, params.SegmX);
  d.StepY = GridStep(bounds.BoundY1, bounds.BoundY2, params.SegmY);
  TError error;
  d.ConvertToPostfix(params.Rov, error, program);
  if (error.Failed()) return false;
  plan = PlanRun(bounds, d.StepX, d.StepY);
  return plan.Refusal == TErrorCode::None &&
         RefuseCostlyRun(plan, EvaluationCost(program)) == TErrorCode::None;
}

// Strictly on the picture plane's side of the eye, by the terms CentralProject
// divides: a point level with the eye has no image, one behind it a mirrored one.
bool InFrontOfEye(const TView& view, TPoint3D p) {
  const TPoint3D& c = view.Center;
  const TPoint3D& n = view.Plane;
  const double toPlane = -n.x * c.x - n.y * c.y - n.z * c.z;
  const double toPoint = (p.x - c.x) * n.x + (p.y - c.y) * n.y + (p.z - c.z) * n.z;
  return (toPlane > 0 && toPoint > 0) || (toPlane < 0 && toPoint < 0);
}

enum class TGathered { Done, RunFails, BehindEye, OutOfReach };

class TGatherer {
 public:
  TGatherer(TDraw3D& d, const TPostfixProgram& program, const TPointRule& rule)
      : d_(d), program_(program), rule_(rule) {}

  // The corners of the cells of one pass that the run draws: the flat pass
  // draws every cell it walks; the shaded pass all but the sampling's last
  // column and row, which only lend their normals to their neighbours' corners.
  TGathered Pass(const TBounds& bounds, TColumnBound bound, const TRunPlan& plan, TExtent& extent) {
    const bool flat = bound == TColumnBound::UpperLimit;
    TCellWalk walk(bounds, d_.StepX, d_.StepY, bound);
    do {
      do {
        if (!flat && (walk.Column() >= plan.SampleColumns - 1 || walk.Row() >= plan.SampleRows - 1)) continue;
        TPoint3D corners[4];
        bool drawn = true;
        const TCellCorners at = walk.Corners();
        for (int k = 0; k < 4; ++k) {
          const TPointState s = Lift(at.X[k], at.Y[k], flat, corners[k]);
          if (s == TPointState::Failed) return TGathered::RunFails;
          drawn = drawn && s == TPointState::Drawn;
        }
        if (!drawn) continue;
        for (const TPoint3D& p : corners)
          if (const TGathered g = Add(p, extent); g != TGathered::Done) return g;
      } while (walk.NextCell());
    } while (walk.NextRow());
    return TGathered::Done;
  }

 private:
  TPointState Lift(double x, double y, bool stopAtError, TPoint3D& p) {
    d_.VarX = x;
    d_.VarY = y;
    double z = 0;
    try {
      const TPointState s = rule_.Height(program_, error_, d_, stopAtError, z);
      p = {x, y, z};
      return s;
    } catch (const FloatingPointError&) {
      return TPointState::Failed;  // the run would end with it
    }
  }

  TGathered Add(TPoint3D p, TExtent& extent) const {
    if (!InFrontOfEye(d_, p)) return TGathered::BehindEye;
    try {
      extent.Add(d_.Project2D(d_.ProjectByMode(p)));
    } catch (const FloatingPointError&) {
      return TGathered::OutOfReach;
    }
    return TGathered::Done;
  }

  TDraw3D& d_;
  const TPostfixProgram& program_;
  const TPointRule& rule_;
  TError error_;
};

TFit Refuse(TErrorCode why) {
  TFit fit;
  fit.Outcome = TFitOutcome::Refused;
  fit.Refusal = why;
  return fit;
}

// Value rounded to a whole multiple of 10^e, down or up, as text.
std::string Outward(long double value, int e, bool up) {
  const long double scaled = e < 0 ? value * std::pow(10.0L, -e) : value / std::pow(10.0L, e);
  return DecimalText(up ? std::ceil(scaled) : std::floor(scaled), e);
}

// The scale of each attempt, as a multiple of the one where the box just fits:
// 1 to 1.1 by half percents, then by quarters up to some 10^8.
constexpr int kAttempts = 100;
long double Growth(int attempt) {
  if (attempt <= 20) return 1 + 0.005L * attempt;
  return 1.1L * std::pow(1.25L, attempt - 20);
}

class TFramer {
 public:
  TFramer(const TExtent& extent, const TPanelTexts& texts, const TFitSize& size)
      : e_(extent), texts_(texts), size_(size), margin_(FitMargin(size.ImageWidth, size.ImageHeight)) {}

  // Centres the box in the picture at the scale where it just fits, then widens
  // the scale step by step until the rounded texts, read back, still frame it:
  // rounding them outward costs a pixel or two, which half-percent steps make
  // up closely; the two decimals of Y2 cost more only for a picture whose span
  // nears them, and quarter-wise growth reaches that.
  TFit Frame() {
    const long double w = size_.ImageWidth, h = size_.ImageHeight;
    const long double aspect = static_cast<long double>(size_.ClientHeight) / size_.ClientWidth;
    const long double inner = w - 1 - 2 * margin_ - size_.RightReserve, innerV = h - 1 - 2 * margin_;
    const long double span = std::max((static_cast<long double>(e_.MaxU) - e_.MinU) * w / inner,
                                      (static_cast<long double>(e_.MaxV) - e_.MinV) * h / (innerV * aspect));
    if (!(inner > 0 && innerV > 0 && aspect > 0 && span > 0 && std::isfinite(span)))
      return Refuse(TErrorCode::FitOutOfReach);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      TFit fit = Texts(span * Growth(attempt), aspect);
      if (Frames(fit)) return fit;
    }
    return Refuse(TErrorCode::FitOutOfReach);
  }

 private:
  // Texts of the window of width `span` centred on the box; the step of the
  // texts is the largest power of ten at most two pixels wide.
  TFit Texts(long double span, long double aspect) const {
    const long double w = size_.ImageWidth, h = size_.ImageHeight;
    const long double spanV = span * aspect;
    const long double x1 =
        (static_cast<long double>(e_.MinU) + e_.MaxU) / 2 - span * (w - 1 - size_.RightReserve) / (2 * w);
    const long double y2 = (static_cast<long double>(e_.MinV) + e_.MaxV) / 2 + spanV * (h - 1) / (2 * h);
    const int step = static_cast<int>(std::floor(std::log10(2 * span / w)));
    TFit fit;
    fit.Outcome = TFitOutcome::Fitted;
    fit.X1 = Outward(x1, step, false);
    fit.X2 = Outward(x1 + span, step, true);
    fit.Y1 = Outward(y2 - spanV, step, false);
    return fit;
  }

  // Derives Y2 into the fit and reads all four back as a run would.
  bool Frames(TFit& fit) const {
    try {
      TDraw3D d;
      fit.Y2 = SetY2(fit.X1, fit.X2, fit.Y1, size_.ClientWidth, size_.ClientHeight, d);
      TPanelTexts texts = texts_;
      texts.X1 = fit.X1;
      texts.X2 = fit.X2;
      texts.Y1 = fit.Y1;
      texts.Y2 = fit.Y2;
      TBounds bounds;
      TRunParameters params;
      ReadParameters(texts, d, bounds, params);
      d.TView::SetWindow(d.X1, d.X2, d.Y1, d.Y2, size_.ImageWidth, size_.ImageHeight);
      if (!(d.ScaleX > 0 && d.ScaleY > 0)) return false;
      return d.MapX(e_.MinU) >= margin_ &&
             d.MapX(e_.MaxU) <= size_.ImageWidth - 1 - margin_ - size_.RightReserve &&
             d.MapY(e_.MaxV) >= margin_ && d.MapY(e_.MinV) <= size_.ImageHeight - 1 - margin_;
    } catch (const FloatingPointError&) {
      return false;
    }
  }

  const TExtent& e_;
  const TPanelTexts& texts_;
  const TFitSize& size_;
  int32_t margin_;
};

}  // namespace

int32_t FitMargin(int32_t ImageWidth, int32_t ImageHeight) { return std::min(ImageWidth, ImageHeight) / 50; }

TFit FitPicture(const TPanelTexts& Texts, const TRunOptions& Options, const TFitSize& Size) {
  // The fit replaces the scale, so a fault in the typed one must not stop it.
  TPanelTexts texts = Texts;
  const TPanelTexts defaults;
  texts.X1 = defaults.X1;
  texts.X2 = defaults.X2;
  texts.Y1 = defaults.Y1;
  texts.Y2 = defaults.Y2;
  TDraw3D d;
  TBounds bounds;
  TPostfixProgram program;
  TRunPlan plan;
  TPointRule rule;
  try {
    if (!SetUpLikeARun(texts, d, bounds, program, plan)) return {};
    rule = TPointRule(Options.Holes, ReadHeightRange(Options.ZMin, Options.ZMax));
  } catch (const FloatingPointError&) {
    return {};
  }
  TExtent extent;
  TGatherer gatherer(d, program, rule);
  for (const TColumnBound bound : {TColumnBound::UpperLimit, TColumnBound::OneStepBeyond}) {
    switch (gatherer.Pass(bounds, bound, plan, extent)) {
      case TGathered::Done: break;
      case TGathered::RunFails: return {};
      case TGathered::BehindEye: return Refuse(TErrorCode::FitBehindEye);
      case TGathered::OutOfReach: return Refuse(TErrorCode::FitOutOfReach);
    }
  }
  if (extent.Empty()) return Refuse(TErrorCode::FitNothingDrawn);
  return TFramer(extent, texts, Size).Frame();
}

}  // namespace tessvane
