// Numbers typed into the panel: the lenient decimal conversion at extended
// precision, the 48-bit real rounding the sampling inputs pass through, and the
// two-decimal text of the derived window limit.
#pragma once

#include <cstdint>
#include <string>

namespace tessvane {

// Leading spaces, one sign, digits, an optional point and digits, an optional
// exponent. On a character that does not fit: the whole number of the mantissa
// digits read so far, without sign, point or exponent ("" gives 0, "1.5x" 15).
// A value beyond the double range raises the overflow fault.
long double StrToExtended(const std::string& text);

// Rounded to a 40-bit significand (halves away from zero); below 2^-128 gives 0,
// 2^127 and above raises the overflow fault.
double RoundToReal48(long double v);

// Fixed-point with two decimals, right-aligned in at least four characters.
// The value is read in 15 significant digits first and a decimal tie then rounds
// away from zero: 2.625 gives "2.63", 1.005 "1.01"; a value showing as zero has no sign.
std::string FormatFixed2(double v);

// k * 10^e for a whole k, written out without an exponent or trailing zeros
// after the point: the texts the program writes into the panel for a person to read.
std::string DecimalText(long double k, int e);

}  // namespace tessvane
