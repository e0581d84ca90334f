/*
 * Tests the number helpers: StrToExtended reads text leniently into a long double, RoundToReal48
 * rounds to the 48-bit real's 40-bit fraction and range, and FormatFixed2 writes two decimals. Any
 * result beyond the double range raises "Floating point overflow", not an infinity.
 */
#include "engine/number_text.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/fp_error.h"
#include "test_support.h"

namespace tessvane {
namespace {

using testing_support::FaultText;

// A clean number, with blanks only in front, is read in full. For any other text, the cases show
// its digits read up to the first other character, skipping a decimal point and dropping the sign
// and exponent, so "1.5x" gives 15 and "1e3 " gives 1.
TEST(NumberText, LenientConversion) {
  struct Case {
    std::string text;
    long double expected;
  } cases[] = {
      {"7", 7},
      {" 7", 7},
      {"   -7", -7},
      {"7 ", 7},
      {"-7 ", 7},  // a malformed text drops its sign
      {"+7", 7},
      {"-2,5", 2},
      {"1.5x", 15},
      {"-12.75?", 1275},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"\t7", 0},  // only blanks are skipped
      {"1e3", 1000},
      {"1e", 1},
      {"-1e+", 1},
      {"1e3 ", 1},  // exponent digits do not count
      {"2.5e-1", 0.25L},
      {"-1.5E+2", -150},
      {".5", 0.5L},
      {"5.", 5},
      {"0e99999999999", 0},
      {"1e-99999999999", 0},
      {"1" + std::string(25, '0') + "e-25", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToExtended(c.text), c.expected);
  }
}

TEST(NumberText, ConversionKeepsExtendedPrecision) {
  // One rounding of 1/10 to 64 bits, not the double 0.1 widened.
  EXPECT_EQ(StrToExtended("0.1"), 1.0L / 10);
  EXPECT_NE(StrToExtended("0.1"), static_cast<long double>(0.1));
  EXPECT_EQ(StrToExtended("-12345678901234567890"), -12345678901234567890.0L);
}

// The long double could hold these values, but the range checked is the double's. The last text
// shows that a malformed digit count is checked too.
TEST(NumberText, BeyondTheDoubleRangeOverflows) {
  const std::string texts[] = {"1e309", "-1.8e308", "1e99999999999", "1" + std::string(400, '0') + "x"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FaultText([&] { StrToExtended(text); }), "Floating point overflow");
  }
  // The largest double itself converts without a fault.
  EXPECT_EQ(static_cast<double>(StrToExtended("1.7976931348623157e308")), 1.7976931348623157e308);
}

// A tie rounds away from zero: 1 + 2^-40 becomes 1 + 2^-39, not the even 1. Magnitudes below
// 2^-128 flush to 0 unless rounding carries them up to 2^-128.
TEST(NumberText, Real48Rounding) {
  const long double tie = 1 + std::ldexp(1.0L, -40);  // halfway between 1 and the next 40-bit value
  struct Case {
    long double value;
    double expected;
  } cases[] = {
      {StrToExtended("0.1"), 0.10000000000002274},
      {2.5L, 2.5},
      {-3.5L, -3.5},
      {7, 7},
      {tie, 1 + std::ldexp(1.0, -39)},
      {-tie, -(1 + std::ldexp(1.0, -39))},
      {tie - std::ldexp(1.0L, -60), 1},
      {std::ldexp(1.0L, -128), std::ldexp(1.0, -128)},
      {std::ldexp(1.0L, -128) * (1 - std::ldexp(1.0L, -42)), std::ldexp(1.0, -128)},  // rounds up into range
      {std::ldexp(1.0L, -129), 0},
      {StrToExtended("1e-40"), 0},
      {std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -40)),
       std::ldexp(1.0, 127) * (1 - std::ldexp(1.0, -40))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(RoundToReal48(c.value), c.expected);
  }
}

// The negative case rounds up to 2^127 in magnitude, so it overflows too.
TEST(NumberText, Real48OverflowsFrom2To127) {
  for (long double v : {std::ldexp(1.0L, 127), -std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -42)), 1e40L}) {
    SCOPED_TRACE(static_cast<double>(v));
    EXPECT_EQ(FaultText([&] { RoundToReal48(v); }), "Floating point overflow");
  }
}

// Halves round away from zero, judged after 15 significant digits, so 1.005 and 2.675 round up
// even though their binary values lie just below the tie. A result that shows as zero has no minus
// sign.
TEST(NumberText, FixedTwoDecimals) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {2.5, "2.50"},
      {1.5, "1.50"},
      {-4, "-4.00"},
      {0, "0.00"},
      {2.625, "2.63"},
      {-2.625, "-2.63"},
      {0.125, "0.13"},  // exact binary ties, away from zero
      {1.005, "1.01"},
      {2.675, "2.68"},
      {0.015, "0.02"},  // just below the tie in binary, at it in 15 digits
      {0.0049999, "0.00"},
      {0.005, "0.01"},
      {99.995, "100.00"},
      {9.999, "10.00"},
      {-0.001, "0.00"},  // shows as zero, so without a sign
      {123456.789, "123456.79"},
      {1e20, "100000000000000000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatFixed2(c.value), c.expected);
  }
}

}  // namespace
}  // namespace tessvane
