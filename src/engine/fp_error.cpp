/*
 * Turns a floating-point fault into the error code, user text and exception that end an action,
 * and converts long doubles to 32-bit integers, raising an invalid-operation fault when the result
 * falls outside the range.
 */
#include "engine/fp_error.h"

#include <cmath>

namespace tessvane {

TErrorCode FloatFaultCode(TFloatFault fault) {
  switch (fault) {
    case TFloatFault::Overflow: return TErrorCode::FloatOverflow;
    case TFloatFault::DivisionByZero: return TErrorCode::FloatDivisionByZero;
    // InvalidOperation falls through to the return below, which also answers any value outside the
    // enum.
    case TFloatFault::InvalidOperation: break;
  }
  return TErrorCode::FloatInvalidOperation;
}

const char* FloatFaultText(TFloatFault fault) { return MessageText(FloatFaultCode(fault)); }

FloatingPointError::FloatingPointError(TFloatFault fault)
    : std::runtime_error(FloatFaultText(fault)), fault_(fault) {}

void RaiseFloatFault(TFloatFault fault) { throw FloatingPointError(fault); }

std::string ErrorBoxText(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

int32_t RoundToInt32(long double v) {
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  const long double r = std::nearbyint(v);
  // The negated test also catches NaN, since every comparison with NaN is false; 2147483647.5
  // rounds to the even 2147483648 and raises.
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) RaiseFloatFault(TFloatFault::InvalidOperation);
  return static_cast<int32_t>(r);
}

int32_t TruncToInt32(long double v) {
  const long double t = std::trunc(v);
  if (!(t >= -2147483648.0L && t <= 2147483647.0L)) RaiseFloatFault(TFloatFault::InvalidOperation);
  return static_cast<int32_t>(t);
}

}  // namespace tessvane
