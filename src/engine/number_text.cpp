#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/fp_error.h"

namespace tessvane {

namespace {

// Past any exponent a text can meaningfully carry; saturating keeps huge
// exponent texts from overflowing the counter.
constexpr int64_t kExponentCap = 100000000000000000;

long double CheckedAccumulate(long double value, char digit) {
  value = value * 10 + (digit - '0');
  if (std::isinf(value)) RaiseFloatFault(TFloatFault::Overflow);
  return value;
}

long double WithinDoubleRange(long double value) {
  if (std::isinf(static_cast<double>(value))) RaiseFloatFault(TFloatFault::Overflow);
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

long double StrToExtended(const std::string& text) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size && text[i] == ' ') ++i;
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  long double value = 0;
  int64_t exponent = 0;
  bool anyDigit = false;
  for (; i < size && IsDigit(text[i]); ++i, anyDigit = true) value = CheckedAccumulate(value, text[i]);
  if (i < size && text[i] == '.') {
    for (++i; i < size && IsDigit(text[i]); ++i, anyDigit = true) {
      value = CheckedAccumulate(value, text[i]);
      --exponent;
    }
  }
  bool wellFormed = anyDigit;
  if (wellFormed && i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    int64_t written = 0;
    bool exponentDigit = false;
    for (; i < size && IsDigit(text[i]); ++i, exponentDigit = true) {
      if (written < kExponentCap) written = written * 10 + (text[i] - '0');
    }
    wellFormed = exponentDigit;
    exponent += negativeExponent ? -written : written;
  }
  // A text that does not end after the number counts only its mantissa digits.
  if (!wellFormed || i != size) return WithinDoubleRange(value);

  if (value != 0 && exponent != 0) {
    const long double power = std::pow(10.0L, static_cast<long double>(exponent < 0 ? -exponent : exponent));
    value = exponent < 0 ? value / power : value * power;
  }
  return WithinDoubleRange(negative ? -value : value);
}

double RoundToReal48(long double v) {
  if (std::isnan(v)) RaiseFloatFault(TFloatFault::InvalidOperation);
  if (std::isinf(v)) RaiseFloatFault(TFloatFault::Overflow);
  if (v == 0) return 0;
  int e = 0;
  const long double m = std::frexp(v, &e);  // 0.5 <= |m| < 1
  // std::round takes halves away from zero, on the significand cut to 40 bits.
  const long double rounded = std::ldexp(std::round(std::ldexp(m, 40)), e - 40);
  const long double magnitude = std::fabs(rounded);
  if (magnitude < std::ldexp(1.0L, -128)) return 0;
  if (magnitude >= std::ldexp(1.0L, 127)) RaiseFloatFault(TFloatFault::Overflow);
  return static_cast<double>(rounded);
}

std::string FormatFixed2(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? " NaN" : (v < 0 ? "-Inf" : " Inf");
  // Read the value in 15 significant digits first, so 1.005 counts as the
  // decimal 1.005 it was typed as; a tie there rounds away from zero.
  char sci[32];
  std::snprintf(sci, sizeof sci, "%.14e", std::fabs(v));  // d.dddddddddddddde+XX
  const std::string digits = std::string(1, sci[0]) + std::string(sci + 2, 14);
  const int keep = std::atoi(sci + 17) + 3;  // digits from the leading one down to the hundredths
  std::string hundredths;
  if (keep >= 15) {
    hundredths = digits + std::string(static_cast<std::size_t>(keep - 15), '0');
  } else if (keep >= 0) {
    hundredths = "0" + digits.substr(0, static_cast<std::size_t>(keep));  // room for a carry
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
      std::size_t k = hundredths.size() - 1;
      while (hundredths[k] == '9') hundredths[k--] = '0';
      ++hundredths[k];
    }
  }
  const std::size_t lead = hundredths.find_first_not_of('0');
  hundredths.erase(0, lead == std::string::npos ? hundredths.size() : lead);
  const bool zero = hundredths.empty();
  if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
  hundredths.insert(hundredths.size() - 2, ".");
  // A value that shows as zero shows without its sign.
  if (v < 0 && !zero) hundredths.insert(0, "-");
  if (hundredths.size() < 4) hundredths.insert(0, 4 - hundredths.size(), ' ');
  return hundredths;
}

std::string DecimalText(long double k, int e) {
  if (k == 0) return "0";
  char buffer[8192];
  std::snprintf(buffer, sizeof buffer, "%.0Lf", std::fabs(k));
  std::string digits = buffer;
  if (e >= 0) {
    digits.append(static_cast<std::size_t>(e), '0');
  } else {
    const std::size_t decimals = static_cast<std::size_t>(-e);
    if (digits.size() <= decimals) digits = std::string(decimals - digits.size() + 1, '0') + digits;
    const std::size_t point = digits.size() - decimals;
    digits = digits.substr(0, point) + "." + digits.substr(point);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
  }
  return (k < 0 ? "-" : "") + digits;
}

}  // namespace tessvane
