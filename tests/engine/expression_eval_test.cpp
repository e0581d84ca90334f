#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expression.h"
#include "engine/fp_error.h"

namespace tessvane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
const char* const kOverflow = "Floating point overflow";
const char* const kDivisionByZero = "Floating point division by zero";
const char* const kInvalid = "Invalid floating point operation";

struct TOutcome {
  double value = 0;
  TError error;
  std::string fault;  // what() of a FloatingPointError
};

TOutcome Outcome(const TPostfixProgram& program, const TExprVariables& vars) {
  TOutcome o;
  try {
    o.value = EvaluatePostfix(program, o.error, vars);
  } catch (const FloatingPointError& e) {
    o.fault = e.what();
  }
  return o;
}

// The derived code must agree with the items run one by one, to the bit.
void ExpectSameOutcome(const TOutcome& fast, const TOutcome& plain) {
  EXPECT_EQ(std::bit_cast<uint64_t>(fast.value), std::bit_cast<uint64_t>(plain.value))
      << fast.value << " vs " << plain.value;
  EXPECT_EQ(fast.error, plain.error);
  EXPECT_EQ(fast.fault, plain.fault);
}

TOutcome RunBothWays(const TPostfixProgram& program, const TExprVariables& vars) {
  const TOutcome fast = Outcome(program, vars);
  ExpectSameOutcome(fast, Outcome(program.ItemByItem(), vars));
  return fast;
}

TOutcome Evaluate(const std::string& text, double x = 0, double y = 0) {
  TPostfixProgram program;
  TError error;
  ConvertToPostfix(text, error, program);
  EXPECT_FALSE(error.Failed());
  EXPECT_NE(program.RegisterSteps(), 0);
  return RunBothWays(program, TExprVariables{.VarX = x, .VarY = y});
}

struct TCase {
  std::string text;
  double x, y;
  double expected;
};

void ExpectValues(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    const TOutcome o = Evaluate(c.text, c.x, c.y);
    EXPECT_EQ(o.error.Code, TErrorCode::None);
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(std::bit_cast<uint64_t>(o.value), std::bit_cast<uint64_t>(c.expected))
        << o.value << " vs " << c.expected;
  }
}

TEST(ExpressionEval, Values) {
  const double e05 = std::exp(0.5 * std::log(2.0));
  double fa170 = 1;
  for (int i = 2; i <= 170; ++i) fa170 *= i;
  ExpectValues({
      {"-4*exp(-x^2-y^2)", 0, 0, -4},
      {"-4*exp(-x^2-y^2)", 1, 0, -1.4715177646857693},
      {"-4*exp(-x^2-y^2)", 0.5, -1.25, -4 * std::exp(-(0.5 * 0.5) - 1.25 * 1.25)},
      {"sin(x)*cos(y)+sqr(x)/4", 0.3, 0.7, std::sin(0.3) * std::cos(0.7) + 0.3 * 0.3 / 4},
      {"x+y*2-x/y", 3, 4, 3 + 4.0 * 2 - 3 / 4.0},
      {"sin(x)^2", 0.5, 0, std::sin(0.5) * std::sin(0.5)},
      {"x^3", 1.1, 0, 1.1 * 1.1 * 1.1},
      {"x^(-3)", 1.1, 0, 1 / (1.1 * 1.1 * 1.1)},
      {"2^0.5", 0, 0, e05},
      {"x^y", 2, 0.5, e05},
      {"x^y", -2, 3, -8},
      {"0^0", 0, 0, 1},
      {"x^0", 0, 0, 1},
      {"abs(-x)", 3, 0, 3},
      {"tan(1)", 0, 0, std::sin(1.0) / std::cos(1.0)},
      {"arctan(x)", 2, 0, std::atan(2.0)},
      {"ln(x)", 10, 0, std::log(10.0)},
      {"pi", 0, 0, kPi},
      {"1/0.000000000000001", 0, 0, 1 / 1e-15},
      {"ln(0.000000000000001)", 0, 0, std::log(1e-15)},
      {"sqrt(0)", 0, 0, 0},
      {"sqrt(x)", 2, 0, std::sqrt(2.0)},
      {"sqr(3)", 0, 0, 9},
      {"arcsin(1)", 0, 0, kHalfPi},
      {"arcsin(-1)", 0, 0, -kHalfPi},
      {"arcsin(0.5)", 0, 0, std::atan(0.5 / std::sqrt(1 - 0.25))},
      {"arccos(-1)", 0, 0, kPi},
      {"arccos(1)", 0, 0, 0},
      {"arccos(0.5)", 0, 0, kHalfPi - std::atan(0.5 / std::sqrt(1 - 0.25))},
      {"fa(5)", 0, 0, 120},
      {"fa(0)", 0, 0, 1},
      {"fa(1)", 0, 0, 1},
      {"fa(13)", 0, 0, 6227020800},
      {"fa(170)", 0, 0, fa170},
      {"fa(x)", 4, 0, 24},
      {"z+k+t+r+s+n", 1.5, 2.5, 0},
      {"s*n", 7, 7, 0},
      {"exp(-1000)", 0, 0, 0},
      {"0.1^400", 0, 0, 0},
  });
}

TEST(ExpressionEval, Precedence) {
  ExpectValues({
      {"2^3^2", 0, 0, 64},
      {"-2^2", 0, 0, -4},
      {"(-2)^2", 0, 0, 4},
      {"-x^2", 3, 0, -9},
      {"(-x)^2", 3, 0, 9},
      {"(-x)^3", 2, 0, -8},
      {"x^(-2)", 2, 0, 0.25},
      {"-x*y", 2, 3, -6},
      {"-x+y", 2, 3, 1},
      {"x-y-z", 5, 3, 2},
      {"x/y/2", 8, 2, 2},
      {"x-y^2", 1, 3, -8},
      {"2*sin(x)^2", 1, 0, 2 * (std::sin(1.0) * std::sin(1.0))},
  });
}

// Negations are folded into the register code; the sign of a zero result shows
// whether the folding kept the exact arithmetic.
TEST(ExpressionEval, NegationsKeepSignedZeros) {
  ExpectValues({
      {"-x+x", 1, 0, 0.0},
      {"-x-(-x)", 1, 0, 0.0},
      {"-(x-x)", 1, 0, -0.0},
      {"-x-y", 0, 0, -0.0},
      {"-x+(-y)", 0, 0, -0.0},
      {"x-(-y)", 0, 0, 0.0},
      {"-x*y", 0, 5, -0.0},
      {"-x*(-y)", 0, 5, 0.0},
      {"(-x)^3", 0, 0, -0.0},
      {"(-x)^2", 0, 0, 0.0},
      {"-y^3", -0.0, -0.0, 0.0},
      {"abs(-x)", 0, 0, 0.0},
      {"sqr(-x)", 2, 0, 4},
      {"sqrt(-x)", -0.0, 0, 0.0},
      {"-x", 0, 0, -0.0},
      {"-(-x)", 0, 0, 0.0},
      {"-2", 0, 0, -2},
      {"-(2*x)/(-y)", 0, 1, 0.0},
  });
}

// Two squares summed and K * exp(...) each run as one step that tests only its
// result; values, signs of zeros and the fault of the first non-finite
// operation must still be those of the items one by one. Steps counts the
// register steps, to show that the shape was fused.
TEST(ExpressionEval, FusedStepsKeepValuesAndFaults) {
  ExpectValues({
      {"x^2+y^2", 3, 4, 25},
      {"sqr(x)-sqr(y)", 2, 3, -5},
      {"-x^2-y^2", 0, 0, -0.0},
      {"-x^2+y^2", 0, 0, 0.0},
      {"-(x^2+y^2)", 0, 0, -0.0},
      {"-0*exp(2*x)", 1, 0, -0.0},
      {"exp(2*x)*(-3)", 0, 0, -3},
      {"5*exp(2*x)", -1000, 0, 0},
      {"1000000*exp(x^2-y^2)", 26, 0, 1000000 * std::exp(676.0)},
  });
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::string text;
    double x, y;
    const char* fault;
    int steps;
  } cases[] = {
      {"x^2-y^2", 1e200, 1e200, kOverflow, 1},  // not the invalid inf - inf that follows
      {"-x^2-y^2", 1, 1e200, kOverflow, 1},
      {"x^2+y^2", nan, 1e200, kInvalid, 1},
      {"x^2+y^2", 1e200, nan, kOverflow, 1},
      {"0*exp(2*x)", 500, 0, kOverflow, 2},  // not the invalid 0 * inf that follows
      {"-4*exp(2*x)", 500, 0, kOverflow, 2},
      {"exp(2*x)*1000000", 354, 0, kOverflow, 2},
      {"-4*exp(-x^2-y^2)", 1e200, 0, kOverflow, 2},  // not exp(-inf), which is 0
      {"-4*exp(-x^2-y^2)", 0, nan, kInvalid, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TPostfixProgram program;
    TError error;
    ConvertToPostfix(c.text, error, program);
    EXPECT_EQ(program.RegisterSteps(), c.steps);
    const TOutcome o = RunBothWays(program, TExprVariables{.VarX = c.x, .VarY = c.y});
    EXPECT_EQ(o.fault, c.fault);
    EXPECT_EQ(o.error.Code, TErrorCode::None);
  }
}

TEST(ExpressionEval, Thresholds) {
  const double tiny = 1e-15;
  const double below = std::nextafter(tiny, 0.0);
  const struct {
    std::string text;
    double x;
    TErrorCode code;
  } cases[] = {
      {"1/x", tiny, TErrorCode::None},
      {"1/x", -tiny, TErrorCode::None},
      {"x/0.000000000000001", 1, TErrorCode::None},  // a constant divisor, the same bound
      {"x/(-0.000000000000001)", 1, TErrorCode::None},
      {"x/0.00000000000000099999", 1, TErrorCode::DivisionByZero},
      {"1/x", below, TErrorCode::DivisionByZero},
      {"1/x", -below, TErrorCode::DivisionByZero},
      {"1/x", 1e-16, TErrorCode::DivisionByZero},
      {"1/x", 0, TErrorCode::DivisionByZero},
      {"ln(x)", tiny, TErrorCode::None},
      {"ln(x)", below, TErrorCode::BadLogarithm},
      {"x^0.5", tiny, TErrorCode::None},
      {"x^0.5", below, TErrorCode::BadPowerBase},
      {"arcsin(x)", std::nextafter(1.0, 0.0), TErrorCode::None},
      {"arcsin(x)", std::nextafter(1.0, 2.0), TErrorCode::BadArcsin},
      {"arccos(x)", std::nextafter(-1.0, 0.0), TErrorCode::None},
      {"arccos(x)", std::nextafter(-1.0, -2.0), TErrorCode::BadArccos},
      {"sqrt(x)", -0.0, TErrorCode::None},
      {"sqrt(x)", -5e-324, TErrorCode::NegativeRoot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.x));
    const TOutcome o = Evaluate(c.text, c.x);
    EXPECT_EQ(o.error.Code, c.code);
    EXPECT_EQ(o.fault, "");
    EXPECT_TRUE(std::isfinite(o.value));
  }
  EXPECT_EQ(Evaluate("1/x", tiny).value, 1 / tiny);
}

TEST(ExpressionEval, DomainMessagesReturnZero) {
  const struct {
    std::string text;
    double x, y;
    TErrorCode code;
  } cases[] = {
      {"(-8)^(1/3)", 0, 0, TErrorCode::BadPowerBase},
      {"0^0.5", 0, 0, TErrorCode::BadPowerBase},
      {"x^y", -2, 2.5, TErrorCode::BadPowerBase},
      {"1/0.0000000000000001", 0, 0, TErrorCode::DivisionByZero},
      {"x/y", 1, 0, TErrorCode::DivisionByZero},
      {"ln(0)", 0, 0, TErrorCode::BadLogarithm},
      {"ln(-x)", 1, 0, TErrorCode::BadLogarithm},
      {"tan(pi/2)", 0, 0, TErrorCode::UndefinedTangent},
      {"tan(-x/2)", kPi, 0, TErrorCode::UndefinedTangent},
      {"sqrt(-1)", 0, 0, TErrorCode::NegativeRoot},
      {"arcsin(1.0000001)", 0, 0, TErrorCode::BadArcsin},
      {"arcsin(-1.0000001)", 0, 0, TErrorCode::BadArcsin},
      {"arccos(1.0000001)", 0, 0, TErrorCode::BadArccos},
      {"fa(2.5)", 0, 0, TErrorCode::BadFactorial},
      {"fa(-1)", 0, 0, TErrorCode::BadFactorial},
      {"fa(-x)", 3, 0, TErrorCode::BadFactorial},
      // Leftover operands, missing operands, no value.
      {"2x", 0, 0, TErrorCode::BadEvaluation},
      {"pi(x)", 0, 0, TErrorCode::BadEvaluation},
      {"(x)(y)", 0, 0, TErrorCode::BadEvaluation},
      {"2sin(x)", 0, 0, TErrorCode::BadEvaluation},
      {"x+", 0, 0, TErrorCode::BadEvaluation},
      {"/x", 0, 0, TErrorCode::BadEvaluation},
      {"-x*", 0, 0, TErrorCode::BadEvaluation},
      {"sin()", 0, 0, TErrorCode::BadEvaluation},
      {"()", 0, 0, TErrorCode::BadEvaluation},
      {"(())", 0, 0, TErrorCode::BadEvaluation},
      // The first failing operation decides, even in a program with operands left over.
      {"2x+ln(0)", 0, 0, TErrorCode::BadLogarithm},
      {"ln(0)+1/0.0000000000000001", 0, 0, TErrorCode::BadLogarithm},
      // A constant divisor is tested when the register code is made; the refusal
      // still comes where the division stands.
      {"sin(x)/0", 1, 0, TErrorCode::DivisionByZero},
      {"ln(x)/0", 0, 0, TErrorCode::BadLogarithm},
      {"(x/0)^0.5", 1, 0, TErrorCode::DivisionByZero},
      {"x/(-0.0000000000000009)", 1, 0, TErrorCode::DivisionByZero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TOutcome o = Evaluate(c.text, c.x, c.y);
    EXPECT_EQ(o.error.Code, c.code);
    EXPECT_EQ(o.error.Point, (TEvalPoint{c.x, c.y}));
    EXPECT_EQ(o.fault, "");
    EXPECT_EQ(o.value, 0.0);
  }
}

// A missing or leftover operand is found while evaluating, but it points at the
// text: the operator or function that lacks an operand, or the first typed item
// of the value left over. With no item at all there is only the point.
TEST(ExpressionEval, OperandErrorsPointAtTheItemConcerned) {
  const struct {
    std::string text;
    std::optional<TTextSpan> span;
  } cases[] = {
      {"2x", TTextSpan{1, 1}},      {"(x)(y)", TTextSpan{4, 1}},   {"pi(x)", TTextSpan{3, 1}},
      {"2sin(x)", TTextSpan{1, 3}}, {"2(x+1)", TTextSpan{2, 1}},   {"2x3", TTextSpan{1, 1}},
      {"x+", TTextSpan{1, 1}},      {"/x", TTextSpan{0, 1}},       {"-x*", TTextSpan{2, 1}},
      {"sin()", TTextSpan{0, 3}},   {"x*sqrt()", TTextSpan{1, 1}}, {"(())", std::nullopt},
      {"()", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TOutcome o = Evaluate(c.text, 1.5, -2);
    EXPECT_EQ(o.error.Code, TErrorCode::BadEvaluation);
    EXPECT_EQ(o.error.Span, c.span);
    EXPECT_EQ(o.error.Point, (TEvalPoint{1.5, -2}));
  }
}

// A domain error points at the function or operator that refused its operand,
// as typed, and carries the point.
TEST(ExpressionEval, DomainErrorsPointAtTheRefusingOperation) {
  const struct {
    std::string text;
    double x, y;
    TErrorCode code;
    TTextSpan span;
  } cases[] = {
      {"1+LN(x-1)", 1, 0, TErrorCode::BadLogarithm, {2, 2}},
      {"x/y", 3, 0, TErrorCode::DivisionByZero, {1, 1}},
      {"sin(x)/0", 3, 0, TErrorCode::DivisionByZero, {6, 1}},  // a constant divisor
      {"(-8)^(1/3)", 0, 0, TErrorCode::BadPowerBase, {4, 1}},
      {"2*sqrt(-x)", 1, 0, TErrorCode::NegativeRoot, {2, 4}},
      {"fa(x)+fa(y)", 2, 2.5, TErrorCode::BadFactorial, {6, 2}},
      {"tan(pi/2)", 0, 0, TErrorCode::UndefinedTangent, {0, 3}},
      {"arcsin(x)*arccos(y)", 0.5, 2, TErrorCode::BadArccos, {10, 6}},
      {"1-ARCSIN(y)", 0, -1.5, TErrorCode::BadArcsin, {2, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TOutcome o = Evaluate(c.text, c.x, c.y);
    EXPECT_EQ(o.error.Code, c.code);
    EXPECT_EQ(o.error.Span, c.span);
    EXPECT_EQ(o.error.Point, (TEvalPoint{c.x, c.y}));
  }
}

TEST(ExpressionEval, UntestedArithmeticRaisesFloatingPointError) {
  const struct {
    std::string text;
    double x, y;
    const char* fault;
  } cases[] = {
      {"exp(1000)", 0, 0, kOverflow},
      {"10^400", 0, 0, kOverflow},
      {"x^400", 10, 0, kOverflow},
      {"fa(171)", 0, 0, kOverflow},
      {"fa(100000)", 0, 0, kOverflow},
      {"x*y", 1e200, 1e200, kOverflow},
      {"x+y", 1.7e308, 1.7e308, kOverflow},
      {"-x-y", 1.7e308, 1.7e308, kOverflow},
      {"sqr(x)", 1e200, 0, kOverflow},
      {"x/y", 1e300, 1e-10, kOverflow},
      {"x^y", 10, 400.5, kOverflow},
      {"x*x-x*x", 1e200, 0, kOverflow},      // not the invalid inf - inf that follows
      {"2^x", -2147483648.0, 0, kOverflow},  // 2^(2^31) overflows before the division
      {"0^(-1)", 0, 0, kDivisionByZero},
      {"x^(-3)", 0, 0, kDivisionByZero},
      {"0.1^(-400)", 0, 0, kDivisionByZero},  // the product underflows to 0 before 1/0
      {"x^(-2000000000)", 0.5, 0, kDivisionByZero},
      {"exp(1000*x)/0", 1, 0, kOverflow},  // before the refused divisor
      {"2^3000000000", 0, 0, kInvalid},
      {"2^x", 2147483647.5, 0, kInvalid},  // rounds to 2^31, outside the range
      {"2^(-x)", 3e9, 0, kInvalid},
      {"fa(3000000000)", 0, 0, kInvalid},
      {"x+1", std::numeric_limits<double>::quiet_NaN(), 0, kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TOutcome o = Evaluate(c.text, c.x, c.y);
    EXPECT_EQ(o.fault, c.fault);
    EXPECT_EQ(o.error.Code, TErrorCode::None);
  }
}

TEST(ExpressionEval, ConversionFailureOnEntryIsKept) {
  TPostfixProgram program;
  TError error;
  ConvertToPostfix("x", error, program);
  for (TErrorCode code : {TErrorCode::BadExpression, TErrorCode::BadNumber}) {
    const TError kept{code, TTextSpan{2, 3}, std::nullopt};
    error = kept;
    EXPECT_EQ(EvaluatePostfix(program, error, TExprVariables{.VarX = 5}), 0.0);
    EXPECT_EQ(error, kept);
  }
  // Any other error is the stale one of an earlier point: it is cleared.
  error = {TErrorCode::DivisionByZero, TTextSpan{1, 1}, TEvalPoint{1, 2}};
  EXPECT_EQ(EvaluatePostfix(program, error, TExprVariables{.VarX = 5}), 5.0);
  EXPECT_EQ(error, TError{});
}

// Programs assembled by hand go through the same constructor, which derives
// register code where it can: whatever they hold, both ways agree and stay
// inside the 256 items, the stack and the register file.
TEST(ExpressionEval, ProgramsAssembledByHand) {
  const double inf = std::numeric_limits<double>::infinity();
  auto fill = [](uint8_t code, double value) {
    std::vector<TPostfixItem> items(256, TPostfixItem{code, value});
    return TPostfixProgram(items);
  };
  struct {
    TPostfixProgram program;
    TErrorCode code;
    std::string fault;
  } cases[] = {
      {fill('$', 1), TErrorCode::BadEvaluation, ""},  // 256 values and no end marker
      {fill('X', 0), TErrorCode::BadEvaluation, ""},
      {fill('+', 0), TErrorCode::BadEvaluation, ""},
      {fill(kCodeSin, 0), TErrorCode::BadEvaluation, ""},
      {fill('(', 0), TErrorCode::BadEvaluation, ""},
      {fill(0, 0), TErrorCode::BadEvaluation, ""},
      {fill('$', inf), TErrorCode::None, kOverflow},
      {fill('$', std::numeric_limits<double>::quiet_NaN()), TErrorCode::None, kInvalid},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(MessageText(c.code) + c.fault);
    const TOutcome o = RunBothWays(c.program, TExprVariables{});
    EXPECT_EQ(o.error.Code, c.code);
    EXPECT_EQ(o.fault, c.fault);
  }
  // The same items as a compiled program: the same register code, the same value.
  const TPostfixItem items[] = {{'$', 2}, {'Y', 0}, {'^', 0}};
  const TPostfixProgram byHand(items);
  TPostfixProgram compiled;
  TError error;
  ConvertToPostfix("2^y", error, compiled);
  EXPECT_NE(byHand.RegisterSteps(), 0);
  EXPECT_EQ(byHand.RegisterSteps(), compiled.RegisterSteps());
  EXPECT_EQ(RunBothWays(byHand, TExprVariables{.VarY = 10}).value, 1024.0);
  EXPECT_EQ(Outcome(compiled, TExprVariables{.VarY = 10}).value, 1024.0);
}

// 255 values left on the stack need more spill slots than the register code
// has; such a program runs item by item and still reports its leftovers.
TEST(ExpressionEval, ProgramsTooDeepForRegisterCodeRunItemByItem) {
  std::string text;
  for (int i = 0; i < 255; ++i) text += "(x)";
  TPostfixProgram program;
  TError error;
  ConvertToPostfix(text, error, program);
  ASSERT_FALSE(error.Failed());
  EXPECT_EQ(program.RegisterSteps(), 0);
  const TOutcome o = Outcome(program, TExprVariables{.VarX = 1});
  EXPECT_EQ(o.error.Code, TErrorCode::BadEvaluation);
  EXPECT_EQ(o.error.Span, (TTextSpan{4, 1}));  // the x of the second "(x)"
  EXPECT_EQ(o.value, 0.0);
}

// Whole powers of a constant exponent and factorials of a constant count
// their multiplications; other steps a few units each.
TEST(ExpressionCost, CountsTheMultiplicationsOfPowersAndFactorials) {
  const struct {
    const char* text;
    double cost;
  } cases[] = {
      {"x", 1},    {"2^10", 12},     {"x^(-3)", 6},         {"x^0.5", 52},     {"x^100000", 52},
      {"x^y", 66}, {"fa(20)", 21},   {"fa(x)", 171},        {"fa(1000)", 171}, {"sin(x)", 26},
      {"x/y", 4},  {"sqrt(x)*2", 8}, {"x^4096^4096", 8195},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TError error;
    TPostfixProgram program;
    ConvertToPostfix(c.text, error, program);
    ASSERT_FALSE(error.Failed());
    EXPECT_EQ(EvaluationCost(program), c.cost);
  }
}

TEST(ExpressionEval, IntegerPowerMultipliesRepeatedly) {
  for (double x : {1.1, -0.7, 3.0, 1e-3}) {
    for (int32_t n : {0, 1, 2, 3, 5, 17, 100, 4096, -1, -2, -7, -4096}) {
      SCOPED_TRACE(std::to_string(x) + " ^ " + std::to_string(n));
      double product = 1;
      for (int32_t i = 0; i < std::abs(n); ++i) product *= x;
      const double expected = n < 0 ? 1 / product : product;
      if (!std::isfinite(product) || !std::isfinite(expected)) continue;  // faults, tested below
      EXPECT_EQ(std::bit_cast<uint64_t>(IntegerPower(n, x)), std::bit_cast<uint64_t>(expected));
    }
  }
}

// Above 4096 multiplications the outcome is decided early or computed in
// extended precision, so that x^2000000000 does not take seconds.
TEST(ExpressionEval, IntegerPowerOfLargeExponents) {
  const int32_t big = 2000000000, odd = 2000000001;
  const struct {
    int32_t n;
    double x, expected;
  } exact[] = {
      {big, -1, 1},  {odd, -1, -1},     {-odd, -1, -1},    {std::numeric_limits<int32_t>::min(), -1, 1},
      {big, 1, 1},   {odd, -0.0, -0.0}, {big, -0.0, 0.0},  {odd, 0.0, 0.0},
      {big, 0.5, 0}, {odd, -0.5, -0.0}, {4097, 0.01, 0.0}, {4097, -1, -1},
  };
  for (const auto& c : exact) {
    SCOPED_TRACE(std::to_string(c.x) + " ^ " + std::to_string(c.n));
    EXPECT_EQ(std::bit_cast<uint64_t>(IntegerPower(c.n, c.x)), std::bit_cast<uint64_t>(c.expected));
  }
  // Against values worked out to 25 digits: within one unit in the last place.
  const struct {
    int32_t n;
    double x, expected;
  } close[] = {
      {2147483647, 1 + std::ldexp(1.0, -30), 7.389056085167460747456951},
      {2000000000, 1.0000001, 7.225902352547490430905413e+86},
      {2147483647, -1.00000001, -2120327154.983937723915352},
      {-2147483647, -1.00000001, -1 / 2120327154.983937723915352},
      {100000, 1.0001, 22015.45604852795454043889},
  };
  for (const auto& c : close) {
    SCOPED_TRACE(std::to_string(c.x) + " ^ " + std::to_string(c.n));
    const double r = IntegerPower(c.n, c.x);
    EXPECT_LE(std::fabs(r - c.expected), std::fabs(std::nextafter(c.expected, 0.0) - c.expected));
  }
  // Just past the bound the two methods agree closely.
  const double loop = [] {
    double p = 1;
    for (int i = 0; i < 4097; ++i) p *= 1.0001;
    return p;
  }();
  EXPECT_NEAR(IntegerPower(4097, 1.0001), loop, loop * 1e-12);

  const struct {
    int32_t n;
    double x;
    const char* fault;
  } faults[] = {
      {5000, 10, kOverflow},
      {-5000, 10, kOverflow},
      {big, 1.0001, kOverflow},
      {-big, 0.5, kDivisionByZero},
      {-big, 0.0, kDivisionByZero},
      {-odd, -0.0, kDivisionByZero},
      {-3000, 10, kOverflow},
      {-400, 0.1, kDivisionByZero},
      // Above 1/2 the repeated product sticks at the smallest denormal instead of 0.
      {-4096, -0.7, kOverflow},
      {-big, 0.7, kOverflow},
      {3, std::numeric_limits<double>::quiet_NaN(), kInvalid},
  };
  for (const auto& c : faults) {
    SCOPED_TRACE(std::to_string(c.x) + " ^ " + std::to_string(c.n));
    try {
      IntegerPower(c.n, c.x);
      ADD_FAILURE() << "no fault";
    } catch (const FloatingPointError& e) {
      EXPECT_STREQ(e.what(), c.fault);
    }
  }
}

// Random texts over the language's alphabet and random bytes: every one either
// fails to compile with one of the two codes, at a place inside the text, or
// evaluates, on both paths alike, to a finite value, a code or a FloatingPointError.
class ExpressionFuzz : public ::testing::Test {
 protected:
  std::mt19937 rng_{20240607};

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Number() {
    static const char* const numbers[] = {
        "0",   "1",    "2",          "3",  "0.5", "2,5", "10", "007", "1e", "1..2", "0.000000000000001",
        "171", "1000", "3000000000", "400"};
    return numbers[Below(std::size(numbers))];
  }

  // A well-formed expression most of the time, so the evaluator is reached.
  std::string Expression(int depth) {
    static const char* const leaves[] = {"x", "y", "z", "k", "t", "r", "s", "n", "pi"};
    static const char* const functions[] = {"sin",  "cos", "tan",    "exp",    "ln",     "sqr",
                                            "sqrt", "abs", "arcsin", "arccos", "arctan", "fa"};
    static const char* const infix[] = {"+", "-", "*", "/", "^"};
    const int pick = depth <= 0 ? Below(2) : Below(6);
    switch (pick) {
      case 0: return leaves[Below(std::size(leaves))];
      case 1: return Number();
      case 2: return std::string(functions[Below(std::size(functions))]) + "(" + Expression(depth - 1) + ")";
      case 3: return "(" + std::string(Below(2) ? "-" : "+") + Expression(depth - 1) + ")";
      case 4: return "(" + Expression(depth - 1) + ")";
      default: return Expression(depth - 1) + infix[Below(std::size(infix))] + Expression(depth - 1);
    }
  }

  std::string Soup() {
    static const char* const pieces[] = {"x",   "y",   "s",    "n",        "pi",   "sin(", "sqrt(", "arccos(",
                                         "fa(", "ln(", "(",    ")",        ")",    "+",    "-",     "*",
                                         "/",   "^",   "1",    "0",        ".",    ",",    "2",     " ",
                                         "e",   "q",   "SIN(", "\xc3\xa9", "\x80", "\xff"};
    std::string s;
    for (int n = Below(24); n > 0; --n) {
      if (Below(16) == 0) {
        s.push_back(static_cast<char>(Below(256)));
      } else {
        s += pieces[Below(std::size(pieces))];
      }
    }
    return s;
  }

  static bool InsideText(const std::optional<TTextSpan>& span, const std::string& text) {
    return !span || (span->Offset >= 0 && span->Length >= 0 &&
                     span->Offset + span->Length <= static_cast<int32_t>(text.size()));
  }

  void Check(const std::string& text, int& evaluated) {
    TPostfixProgram program;
    TError error;
    try {
      ConvertToPostfix(text, error, program);
    } catch (const FloatingPointError&) {
      FAIL() << "literals here fit a double: " << text;
    }
    if (error.Failed()) {
      EXPECT_TRUE(IsCompileError(error.Code)) << text << ": " << MessageText(error.Code);
      EXPECT_TRUE(error.Span.has_value() && InsideText(error.Span, text)) << text;
      return;
    }
    ++evaluated;
    static const double points[] = {0, 1, -1, 0.5, -2.75, 3, 1e-16, 40, -1e6};
    for (int i = 0; i < 3; ++i) {
      const TExprVariables vars{.VarX = points[Below(std::size(points))],
                                .VarY = points[Below(std::size(points))]};
      SCOPED_TRACE(text);
      const TOutcome o = RunBothWays(program, vars);
      if (o.error.Failed()) {
        EXPECT_EQ(o.value, 0.0);
        EXPECT_GE(o.error.Code, TErrorCode::BadEvaluation);
        EXPECT_LE(o.error.Code, TErrorCode::BadPowerBase);
        EXPECT_EQ(o.error.Point, (TEvalPoint{vars.VarX, vars.VarY}));
        EXPECT_TRUE(InsideText(o.error.Span, text));
      } else if (o.fault.empty()) {
        EXPECT_TRUE(std::isfinite(o.value)) << o.value;
      } else {
        EXPECT_TRUE(o.fault == kOverflow || o.fault == kDivisionByZero || o.fault == kInvalid) << o.fault;
      }
    }
  }
};

TEST_F(ExpressionFuzz, RandomExpressionsAndBytes) {
  int evaluated = 0;
  for (int i = 0; i < 20000; ++i) Check(Expression(Below(7)), evaluated);
  for (int i = 0; i < 20000; ++i) Check(Soup(), evaluated);
  EXPECT_GT(evaluated, 10000);  // the random grammar must reach the evaluator
}

}  // namespace
}  // namespace tessvane
