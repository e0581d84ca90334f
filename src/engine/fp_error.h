// Floating-point faults that no test of the engine catches (a result beyond the
// double range, a division by zero, a value that fits no 32-bit integer) end the
// current action with FloatingPointError, whose what() is the text the user sees.
// Underflow and inexact results are never faults.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/error.h"

static_assert(LDBL_MANT_DIG == 64, "extended precision needs a 64-bit long double significand");
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles");

namespace tessvane {

enum class TFloatFault { Overflow, DivisionByZero, InvalidOperation };

class FloatingPointError : public std::runtime_error {
 public:
  explicit FloatingPointError(TFloatFault fault);
  TFloatFault Fault() const noexcept { return fault_; }

 private:
  TFloatFault fault_;
};

// FloatOverflow, FloatDivisionByZero, FloatInvalidOperation.
TErrorCode FloatFaultCode(TFloatFault fault);
// "Floating point overflow", "Floating point division by zero", "Invalid floating point operation".
const char* FloatFaultText(TFloatFault fault);

[[noreturn]] void RaiseFloatFault(TFloatFault fault);

// The text as the application's error box shows it: a full stop is added after a
// text whose last character sorts after the full stop.
std::string ErrorBoxText(const std::string& text);

// r itself: infinite means an overflow happened on the way, NaN an invalid operation.
// Inline: the projection and shading call it several times per vertex and cell.
inline double CheckedFinite(double r) {
  if (!std::isfinite(r)) [[unlikely]]
    RaiseFloatFault(std::isnan(r) ? TFloatFault::InvalidOperation : TFloatFault::Overflow);
  return r;
}

// a / b with the faults of the hardware division: x/0 divides by zero, 0/0 and
// anything with NaN is invalid, a quotient beyond the double range overflows.
inline double CheckedDivide(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) [[unlikely]]
    RaiseFloatFault(TFloatFault::InvalidOperation);
  if (b == 0.0) [[unlikely]]
    RaiseFloatFault(a == 0.0 ? TFloatFault::InvalidOperation : TFloatFault::DivisionByZero);
  return CheckedFinite(a / b);
}

// Nearest signed 32-bit integer, halves to the even neighbour; invalid outside the range.
int32_t RoundToInt32(long double v);

// Toward zero to a signed 32-bit integer; invalid outside the range.
int32_t TruncToInt32(long double v);

}  // namespace tessvane
