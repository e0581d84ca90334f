// Which sampled points a run draws. With Holes, a point where evaluating f ends
// with a message of f's domain or a floating-point fault is undefined instead of
// ending the run; with a height range, so is a point whose value lies outside it.
// A cell with an undefined corner is left out. With neither, every point is drawn.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/expression.h"
#include "engine/fp_error.h"

namespace tessvane {

// Heights a run draws, bounds included; an infinite bound is no bound.
struct THeightRange {
  double Min = -HUGE_VAL, Max = HUGE_VAL;
  bool Contains(double Z) const { return Z >= Min && Z <= Max; }
  bool Bounded() const { return Min != -HUGE_VAL || Max != HUGE_VAL; }
};

// The texts of the lowest and highest height, read as the panel's edits read
// numbers (StrToExtended); a text that is empty or only blanks sets no bound.
// A value beyond the double range raises the overflow fault.
THeightRange ReadHeightRange(const std::string& ZMin, const std::string& ZMax);

enum class TPointState : uint8_t {
  Drawn,
  Undefined,  // left out: its cells are not drawn
  Failed,     // the run ends with the message in the error
};

class TPointRule {
 public:
  TPointRule() = default;
  TPointRule(bool Holes, THeightRange Range) : holes_(Holes), range_(Range) {}

  // Whether any point can be left out; false keeps a run exactly as without the rule.
  bool CanLeaveOut() const { return holes_ || range_.Bounded(); }

  // f at Vars into Z (0 where f has no value). Where f fails: with Holes the point
  // is undefined, except for a malformed expression, which fails wherever f is
  // evaluated; without Holes a floating-point fault propagates, and a message
  // fails the point when StopAtError, else its 0 is the height (as the sampling
  // has always taken it). A height outside the range is undefined.
  // Inline: the run calls it for every sampled point.
  TPointState Height(const TPostfixProgram& Program, TError& Error, const TExprVariables& Vars,
                     bool StopAtError, double& Z) const {
    if (!holes_) {
      Z = EvaluatePostfix(Program, Error, Vars);
      if (StopAtError && Error.Failed()) return TPointState::Failed;
    } else if (!HoleyHeight(Program, Error, Vars, Z)) {
      // An operand missing or left over is a fault of the text, not of the point.
      return StopAtError && Error.Code == TErrorCode::BadEvaluation ? TPointState::Failed
                                                                    : TPointState::Undefined;
    }
    return range_.Contains(Z) ? TPointState::Drawn : TPointState::Undefined;
  }

 private:
  // f at Vars into Z; false where it ends with a message or a floating-point fault.
  static bool HoleyHeight(const TPostfixProgram& Program, TError& Error, const TExprVariables& Vars,
                          double& Z) {
    try {
      Z = EvaluatePostfix(Program, Error, Vars);
    } catch (const FloatingPointError&) {
      Z = 0;
      return false;
    }
    return !Error.Failed();
  }

  bool holes_ = false;
  THeightRange range_;
};

}  // namespace tessvane
