// Private to the expression engine: the arithmetic of every operation, shared
// by the items run one by one and the register code, so both give the same bits,
// errors and faults. Every value is finite, so one test for a non-finite result
// after each operation finds every overflow; underflow and inexact results pass.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/error.h"
#include "engine/expression.h"
#include "engine/fp_error.h"

namespace tessvane::ops {

// Divisors, cosines, bases and logarithm arguments below it in size are refused.
inline constexpr double kTiny = 1e-15;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPi = 3.141592653589793;

[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseNonFinite(double r) {
  RaiseFloatFault(std::isnan(r) ? TFloatFault::InvalidOperation : TFloatFault::Overflow);
}

// The fault of the first non-finite value of a fused step's operations.
[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseFirstNonFinite(double first, double second,
                                                                       double last) {
  if (!std::isfinite(first)) RaiseNonFinite(first);
  if (!std::isfinite(second)) RaiseNonFinite(second);
  RaiseNonFinite(last);
}

// r - r is 0 for a finite r and NaN for an infinite or NaN one: a subtraction
// and one unordered compare, an instruction less than isfinite's mask and bound.
inline bool IsFinite(double r) { return !std::isnan(r - r); }

inline double Finite(double r) {
  if (!IsFinite(r)) [[unlikely]]
    RaiseNonFinite(r);
  return r;
}

// The nearest signed 32-bit integer, halves to even; a value that fits none is
// the invalid operation of the conversion.
inline int32_t RoundExponent(double a) {
  if (!(a >= -2147483648.5 && a < 2147483647.5)) [[unlikely]] {
    RaiseFloatFault(TFloatFault::InvalidOperation);
  }
  // Adding and taking away 1.5 * 2^52 rounds in the current mode, to nearest even.
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<int32_t>((a + kRounder) - kRounder);
}

// 1 * 2 * ... * a, a whole and not negative.
double Factorial(double a);

// IntegerPower(2, x) is 1 * x * x, that is x * x.
inline double PowInt(double x, int32_t n) { return n == 2 ? Finite(x * x) : IntegerPower(n, x); }

// b ^ a: a whole exponent as IntegerPower, any other refused for a base below kTiny.
inline bool Power(double b, double a, double& out) {
  const int32_t n = RoundExponent(a);
  if (n == a) {
    out = IntegerPower(n, b);
    return true;
  }
  if (b < kTiny) return false;
  out = Finite(std::exp(a * std::log(b)));
  return true;
}

// F applied to a. False when the argument is refused.
template <uint8_t F>
inline bool Unary(double a, double& out) {
  if constexpr (F == kCodeNeg) {
    out = -a;
  } else if constexpr (F == kCodeSin) {
    out = std::sin(a);
  } else if constexpr (F == kCodeCos) {
    out = std::cos(a);
  } else if constexpr (F == kCodeExp) {
    out = Finite(std::exp(a));
  } else if constexpr (F == kCodeLn) {
    if (a < kTiny) return false;
    out = std::log(a);
  } else if constexpr (F == kCodeArctan) {
    out = std::atan(a);
  } else if constexpr (F == kCodeTan) {
    const double c = std::cos(a);
    if (c > -kTiny && c < kTiny) return false;
    out = std::sin(a) / c;
  } else if constexpr (F == kCodeSqr) {
    out = Finite(a * a);
  } else if constexpr (F == kCodeSqrt) {
    if (a < 0) return false;
    out = std::sqrt(a);
  } else if constexpr (F == kCodeAbs) {
    out = std::fabs(a);
  } else if constexpr (F == kCodeArcsin) {
    if (a > -1 && a < 1) {
      out = std::atan(a / std::sqrt(1 - a * a));
    } else if (a == -1 || a == 1) {
      out = a * kHalfPi;
    } else {
      return false;
    }
  } else if constexpr (F == kCodeArccos) {
    if (a > -1 && a < 1) {
      out = kHalfPi - std::atan(a / std::sqrt(1 - a * a));
    } else if (a == -1) {
      out = kPi;
    } else if (a == 1) {
      out = 0;
    } else {
      return false;
    }
  } else {
    static_assert(F == kCodeFa);
    if (a < 0 || a != std::trunc(a)) return false;
    out = Factorial(a);
  }
  return true;
}

inline bool RefusedDivisor(double a) { return a > -kTiny && a < kTiny; }

inline double Sum(double b, double a) { return Finite(b + a); }
inline double Difference(double b, double a) { return Finite(b - a); }
inline double Product(double b, double a) { return Finite(b * a); }
// b / a for a divisor that RefusedDivisor lets through.
inline double Quotient(double b, double a) { return Finite(b / a); }

// b Op a, b the left operand. False when an operand is refused.
template <uint8_t Op>
inline bool Binary(double b, double a, double& out) {
  if constexpr (Op == '+') {
    out = Sum(b, a);
  } else if constexpr (Op == '-') {
    out = Difference(b, a);
  } else if constexpr (Op == '*') {
    out = Product(b, a);
  } else if constexpr (Op == '/') {
    if (RefusedDivisor(a)) return false;
    out = Quotient(b, a);
  } else {
    static_assert(Op == '^');
    return Power(b, a, out);
  }
  return true;
}

// What an operation that refuses its operand reports.
inline TErrorCode DomainError(uint8_t code) {
  switch (code) {
    case '/': return TErrorCode::DivisionByZero;
    case '^': return TErrorCode::BadPowerBase;
    case kCodeLn: return TErrorCode::BadLogarithm;
    case kCodeTan: return TErrorCode::UndefinedTangent;
    case kCodeSqrt: return TErrorCode::NegativeRoot;
    case kCodeArcsin: return TErrorCode::BadArcsin;
    case kCodeArccos: return TErrorCode::BadArccos;
    case kCodeFa: return TErrorCode::BadFactorial;
    default: return TErrorCode::BadEvaluation;
  }
}

// The fused steps (expression_fast.cpp). Each tests only its result, and raises
// the fault of the first non-finite operation.
template <bool NegateFirst, uint8_t Op>
inline double SqrPair(double a, double b) {
  const double t = a * a, u = b * b;
  const double s = NegateFirst ? -t : t;
  const double v = Op == '+' ? s + u : s - u;
  if (!IsFinite(v)) [[unlikely]]
    RaiseFirstNonFinite(t, u, v);
  return v;
}

// k is read after exp returns, so it need not be kept across the call.
inline double ExpMulK(double a, const double& k) {
  const double e = std::exp(a);
  const double v = k * e;
  if (!IsFinite(v)) [[unlikely]]
    RaiseFirstNonFinite(e, e, v);
  return v;
}

}  // namespace tessvane::ops
