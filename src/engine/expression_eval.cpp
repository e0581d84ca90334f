// Runs a compiled program on a fixed stack of doubles. Every value on the stack
// is finite, so one test for a non-finite result after each operation finds
// every overflow; underflow and inexact results pass silently.
#include <cmath>

#include "expression.h"
#include "fp_error.h"

namespace tessvane {

namespace {

constexpr double kTiny = 1e-15;  // divisors, cosines, bases and logarithm arguments below it are refused
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Up to this many multiplications IntegerPower keeps the exact product of the
// repeated rounding; above it the loop would make one evaluation take seconds.
constexpr uint32_t kExactPowerBound = 4096;

[[noreturn, gnu::cold, gnu::noinline]] void RaiseNonFinite(double r) {
  RaiseFloatFault(std::isnan(r) ? TFloatFault::InvalidOperation : TFloatFault::Overflow);
}

inline double Finite(double r) {
  if (!std::isfinite(r)) [[unlikely]] RaiseNonFinite(r);
  return r;
}

// The nearest signed 32-bit integer, halves to even; a value that fits none is
// the invalid operation of the conversion.
inline int32_t RoundExponent(double a) {
  if (!(a >= -2147483648.5 && a < 2147483647.5)) [[unlikely]] RaiseFloatFault(TFloatFault::InvalidOperation);
  // Adding and taking away 1.5 * 2^52 rounds in the current mode, to nearest even.
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<int32_t>((a + kRounder) - kRounder);
}

double Factorial(double a) {
  const int32_t n = TruncToInt32(a);
  double r = 1;
  for (int32_t i = 2; i <= n; ++i) {
    r *= i;
    if (std::isinf(r)) RaiseFloatFault(TFloatFault::Overflow);  // from 171! on
  }
  return r;
}

// b ^ a. False with *message set when the base is refused.
inline bool Power(double b, double a, double& r, const char*& message) {
  const int32_t n = RoundExponent(a);
  if (n == a) {
    r = IntegerPower(n, b);
    return true;
  }
  if (b < kTiny) {
    message = kMsgBadPowerBase;
    return false;
  }
  r = Finite(std::exp(a * std::log(b)));
  return true;
}

}  // namespace

double IntegerPower(int32_t n, double x) {
  const uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  double r = 1;
  if (m <= kExactPowerBound) {
    for (uint32_t i = 0; i < m; ++i) r *= x;
  } else if (x == 0 || std::fabs(x) == 1) {
    r = (m & 1) ? x : std::fabs(x);  // the sign the repeated product ends with
  } else {
    // Squaring in extended precision: fewer roundings, each 2^11 times finer, and
    // one final rounding to double. A product that leaves the double range
    // still ends as infinity or 0, as the repeated product would.
    long double base = x, acc = 1;
    for (uint32_t e = m;;) {
      if (e & 1) acc *= base;
      e >>= 1;
      if (e == 0) break;
      base *= base;
    }
    r = static_cast<double>(acc);
  }
  if (n < 0) return CheckedDivide(1.0, r);
  return CheckedFinite(r);
}

double EvaluatePostfix(const TPostfixProgram& Program, std::string& ErrorText, const TExprVariables& Vars) {
  if (!ErrorText.empty()) {
    if (ErrorText == kMsgBadExpression || ErrorText == kMsgBadNumber) return 0;
    ErrorText.clear();
  }
  // Each item pushes at most one value, so 256 items never overfill 256 entries.
  double stack[256];
  int sp = 0;
  const char* message = kMsgBadEvaluation;
  for (const TPostfixItem& item : Program.Items) {
    const uint8_t code = item.Code;
    if (code == '%') {
      if (sp != 1) break;  // no value, or operands left over
      return stack[0];
    }
    switch (code) {
      case '$': stack[sp++] = Finite(item.Value); continue;
      case 'X': stack[sp++] = Vars.VarX; continue;
      case 'Y': stack[sp++] = Vars.VarY; continue;
      case 'Z': stack[sp++] = Vars.VarZ; continue;
      case 'K': stack[sp++] = Vars.VarK; continue;
      case 'T': stack[sp++] = Vars.VarT; continue;
      case 'R': stack[sp++] = Vars.VarR; continue;
      case 'S': stack[sp++] = Vars.VarS; continue;
      case 'N': stack[sp++] = Vars.VarN; continue;
      default: break;
    }
    if (sp < 1) break;  // a missing operand
    double& top = stack[sp - 1];
    const double a = top;
    switch (code) {
      case kCodeNeg: top = -a; continue;
      case kCodeSin: top = std::sin(a); continue;
      case kCodeCos: top = std::cos(a); continue;
      case kCodeExp: top = Finite(std::exp(a)); continue;
      case kCodeLn:
        if (a < kTiny) {
          message = kMsgBadLogarithm;
          break;
        }
        top = std::log(a);
        continue;
      case kCodeArctan: top = std::atan(a); continue;
      case kCodeTan: {
        const double c = std::cos(a);
        if (c > -kTiny && c < kTiny) {
          message = kMsgUndefinedTangent;
          break;
        }
        top = std::sin(a) / c;
        continue;
      }
      case kCodeSqr: top = Finite(a * a); continue;
      case kCodeSqrt:
        if (a < 0) {
          message = kMsgNegativeRoot;
          break;
        }
        top = std::sqrt(a);
        continue;
      case kCodeAbs: top = std::fabs(a); continue;
      case kCodeArcsin:
        if (a > -1 && a < 1) {
          top = std::atan(a / std::sqrt(1 - a * a));
        } else if (a == -1 || a == 1) {
          top = a * kHalfPi;
        } else {
          message = kMsgBadArcsin;
          break;
        }
        continue;
      case kCodeArccos:
        if (a > -1 && a < 1) {
          top = kHalfPi - std::atan(a / std::sqrt(1 - a * a));
        } else if (a == -1) {
          top = kPi;
        } else if (a == 1) {
          top = 0;
        } else {
          message = kMsgBadArccos;
          break;
        }
        continue;
      case kCodeFa:
        if (a < 0 || a != std::trunc(a)) {
          message = kMsgBadFactorial;
          break;
        }
        top = Factorial(a);
        continue;
      default: {
        if (sp < 2) break;
        double& b = stack[sp - 2];
        switch (code) {
          case '+': b = Finite(b + a); --sp; continue;
          case '-': b = Finite(b - a); --sp; continue;
          case '*': b = Finite(b * a); --sp; continue;
          case '/':
            if (a > -kTiny && a < kTiny) {
              message = kMsgDivisionByZero;
              break;
            }
            b = Finite(b / a);
            --sp;
            continue;
          case '^':
            if (!Power(b, a, b, message)) break;
            --sp;
            continue;
          default: break;  // not a code of a program
        }
        break;
      }
    }
    break;
  }
  ErrorText = message;
  return 0;
}

}  // namespace tessvane
