// What one evaluation of a program costs, roughly, so that a run can refuse a
// function that would keep it busy for minutes. Only whole powers and factorials
// can make one evaluation long: their multiplications are counted exactly where
// the exponent or argument is a constant; every other step costs a few units.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/expression.h"

namespace tessvane {

namespace {

// One unit is about one multiplication.
constexpr double kSimpleStep = 1;
constexpr double kDivision = 2;
constexpr double kRoot = 5;
constexpr double kTranscendental = 25;
// IntegerPower multiplies up to this many times; beyond it one extended power.
constexpr double kExactPowerBound = 4096;
// A power whose exponent is computed: typical exponents are small, and a whole
// one of thousands at every point is what a constant exponent shows far more often.
constexpr double kComputedPower = 64;
// Factorials overflow from 171! on, which ends the run.
constexpr double kLargestFactorial = 170;

double PowerCost(std::optional<double> exponent) {
  if (!exponent) return kComputedPower;
  const double a = *exponent;
  const bool whole = a == std::nearbyint(a) && std::fabs(a) <= 2147483647.0;
  if (!whole || std::fabs(a) > kExactPowerBound) return 2 * kTranscendental;
  return std::max(std::fabs(a), kSimpleStep);
}

double FactorialCost(std::optional<double> argument) {
  if (!argument) return kLargestFactorial;
  return std::clamp(*argument, kSimpleStep, kLargestFactorial);
}

}  // namespace

double EvaluationCost(const TPostfixProgram& Program) {
  // Which values on the stack are constants, and which: enough to see the
  // exponent of 2^10 or x^(-3) and the argument of fa(20).
  std::vector<std::optional<double>> stack;
  double cost = 0;
  auto pop = [&stack]() -> std::optional<double> {
    if (stack.empty()) return std::nullopt;
    const std::optional<double> top = stack.back();
    stack.pop_back();
    return top;
  };
  for (const TPostfixItem& item : Program.Items()) {
    const uint8_t c = item.Code;
    if (c == '%') break;
    if (c == '$') {
      stack.push_back(item.Value);
      cost += kSimpleStep;
    } else if (c == kCodeNeg) {
      const std::optional<double> a = pop();
      stack.push_back(a ? std::optional<double>(-*a) : std::nullopt);
      cost += kSimpleStep;
    } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
      const std::optional<double> right = pop();
      pop();
      stack.push_back(std::nullopt);
      cost += c == '^' ? PowerCost(right) : c == '/' ? kDivision : kSimpleStep;
    } else if (c >= kCodeSin && c <= kCodeFa) {
      const std::optional<double> a = pop();
      stack.push_back(std::nullopt);
      switch (c) {
        case kCodeSqr:
        case kCodeAbs: cost += kSimpleStep; break;
        case kCodeSqrt: cost += kRoot; break;
        case kCodeFa: cost += FactorialCost(a); break;
        default: cost += kTranscendental; break;
      }
    } else {  // a variable
      stack.push_back(std::nullopt);
      cost += kSimpleStep;
    }
  }
  return cost;
}

}  // namespace tessvane
