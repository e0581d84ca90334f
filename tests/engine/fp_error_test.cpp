/*
 * Tests the floating-point fault helpers: FloatingPointError holds a TFloatFault and its fixed
 * message, and CheckedDivide, CheckedFinite, RoundToInt32 and TruncToInt32 raise such faults on
 * zero divisors, non-finite values or results outside int32. Each expected fault is checked by
 * comparing FaultText's result with the matching message. ErrorBoxText is tested for when it adds
 * a closing full stop.
 */
#include "engine/fp_error.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace tessvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using testing_support::FaultText;

const std::string kOverflow = "Floating point overflow";
const std::string kDivision = "Floating point division by zero";
const std::string kInvalid = "Invalid floating point operation";

TEST(FloatFault, TextsAndKinds) {
  const FloatingPointError overflow(TFloatFault::Overflow);
  EXPECT_EQ(overflow.what(), kOverflow);
  EXPECT_EQ(overflow.Fault(), TFloatFault::Overflow);
  EXPECT_EQ(FloatingPointError(TFloatFault::DivisionByZero).what(), kDivision);
  EXPECT_EQ(FloatingPointError(TFloatFault::InvalidOperation).what(), kInvalid);
  EXPECT_EQ(FaultText([] { RaiseFloatFault(TFloatFault::DivisionByZero); }), kDivision);
}

TEST(FloatFault, ErrorBoxAddsAFullStopAfterLettersAndDigits) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {kOverflow, kOverflow + "."},
      {"Count 5", "Count 5."},
      {"Done.", "Done."},
      {"Well,", "Well,"},
      {"(x)", "(x)"},
      {"a/", "a/."},
      {"Dělení nulou", "Dělení nulou."},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorBoxText(c.text), c.expected);
  }
}

TEST(FloatFault, CheckedDivide) {
  struct Case {
    double a, b;
    std::string fault;
  } faults[] = {
      {1, 0, kDivision},   {-1, -0.0, kDivision},     {0, 0, kInvalid},       {kNaN, 1, kInvalid},
      {1, kNaN, kInvalid}, {1e308, 1e-10, kOverflow}, {kInf, kInf, kInvalid},
  };
  // A zero divisor of either sign gives a division fault, 0/0 and any NaN or infinity quotient an
  // invalid one, and 1e308 / 1e-10 an overflow.
  for (const Case& c : faults) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(FaultText([&] { CheckedDivide(c.a, c.b); }), c.fault);
  }
  EXPECT_EQ(CheckedDivide(1, 4), 0.25);
  EXPECT_EQ(CheckedDivide(1e-320, 1e10), 0);  // underflow is silent
  // The quotient here is negative zero, which compares equal to 0.
  EXPECT_EQ(CheckedDivide(0, -5), 0);
}

TEST(FloatFault, CheckedFinite) {
  EXPECT_EQ(CheckedFinite(-2.5), -2.5);
  EXPECT_EQ(FaultText([] { CheckedFinite(-kInf); }), kOverflow);
  EXPECT_EQ(FaultText([] { CheckedFinite(kNaN); }), kInvalid);
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; -2147483648.5 rounds to the
// even -2147483648 and stays in range, while 2147483647.5 rounds to 2147483648 and faults.
TEST(FloatFault, RoundHalvesToEven) {
  struct Case {
    long double v;
    int32_t expected;
  } cases[] = {
      {2.5L, 2},
      {3.5L, 4},
      {-2.5L, -2},
      {-3.5L, -4},
      {0.5L, 0},
      {0.49999999999999999L, 0},
      {2147483647.4L, 2147483647},
      {-2147483648.5L, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.v));
    EXPECT_EQ(RoundToInt32(c.v), c.expected);
  }
  for (long double v :
       {2147483647.5L, -2147483648.50001L, static_cast<long double>(kNaN), static_cast<long double>(kInf)}) {
    SCOPED_TRACE(static_cast<double>(v));
    EXPECT_EQ(FaultText([&] { RoundToInt32(v); }), kInvalid);
  }
}

// 2147483647.99 truncates to the largest int32, but 2147483648.0 is already outside the range and
// faults as an invalid operation.
TEST(FloatFault, TruncTowardZero) {
  struct Case {
    long double v;
    int32_t expected;
  } cases[] = {
      {30.9L, 30}, {-1.5L, -1}, {-0.9L, 0}, {2147483647.99L, 2147483647}, {-2147483648.99L, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.v));
    EXPECT_EQ(TruncToInt32(c.v), c.expected);
  }
  for (long double v : {2147483648.0L, -2147483649.0L, static_cast<long double>(kNaN)}) {
    SCOPED_TRACE(static_cast<double>(v));
    EXPECT_EQ(FaultText([&] { TruncToInt32(v); }), kInvalid);
  }
}

}  // namespace
}  // namespace tessvane
