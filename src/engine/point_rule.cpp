#include "engine/point_rule.h"

#include <string>

#include "engine/fp_error.h"
#include "engine/number_text.h"

namespace tessvane {

namespace {

double Bound(const std::string& text, double none) {
  if (text.find_first_not_of(' ') == std::string::npos) return none;
  return static_cast<double>(StrToExtended(text));
}

}  // namespace

THeightRange ReadHeightRange(const std::string& ZMin, const std::string& ZMax) {
  THeightRange range;
  range.Min = Bound(ZMin, -HUGE_VAL);
  range.Max = Bound(ZMax, HUGE_VAL);
  return range;
}

TPointState TPointRule::Height(const TPostfixProgram& Program, TError& Error, const TExprVariables& Vars,
                               bool StopAtError, double& Z) const {
  if (!holes_) {
    Z = EvaluatePostfix(Program, Error, Vars);
    if (StopAtError && Error.Failed()) return TPointState::Failed;
  } else {
    try {
      Z = EvaluatePostfix(Program, Error, Vars);
    } catch (const FloatingPointError&) {
      Z = 0;
      return TPointState::Undefined;
    }
    // An operand missing or left over is a fault of the text, not of the point.
    if (Error.Code == TErrorCode::BadEvaluation)
      return StopAtError ? TPointState::Failed : TPointState::Undefined;
    if (Error.Failed()) return TPointState::Undefined;
  }
  return range_.Contains(Z) ? TPointState::Drawn : TPointState::Undefined;
}

}  // namespace tessvane
