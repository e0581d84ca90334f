// Runs a compiled program: the derived register code when the program has it,
// else the items one by one on a stack of doubles. Both share one definition of
// every operation. Every value is finite, so one test for a non-finite result
// after each operation finds every overflow; underflow and inexact results pass.
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "engine/expression.h"
#include "engine/expression_fast.h"
#include "engine/fp_error.h"

namespace tessvane {

namespace {

// Divisors, cosines, bases and logarithm arguments below it in size are refused.
constexpr double kTiny = 1e-15;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Up to this many multiplications IntegerPower keeps the exact product of the
// repeated rounding; above it the loop would make one evaluation take seconds.
constexpr uint32_t kExactPowerBound = 4096;

[[noreturn, gnu::cold, gnu::noinline]] void RaiseNonFinite(double r) {
  RaiseFloatFault(std::isnan(r) ? TFloatFault::InvalidOperation : TFloatFault::Overflow);
}

// The fault of the first non-finite value of a fused step's operations.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseFirstNonFinite(double first, double second, double last) {
  if (!std::isfinite(first)) RaiseNonFinite(first);
  if (!std::isfinite(second)) RaiseNonFinite(second);
  RaiseNonFinite(last);
}

inline double Finite(double r) {
  if (!std::isfinite(r)) [[unlikely]]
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

double Factorial(double a) {
  const int32_t n = TruncToInt32(a);
  double r = 1;
  for (int32_t i = 2; i <= n; ++i) {
    r *= i;
    if (std::isinf(r)) RaiseFloatFault(TFloatFault::Overflow);  // from 171! on
  }
  return r;
}

// IntegerPower(2, x) is 1 * x * x, that is x * x.
inline double PowInt(double x, int32_t n) { return n == 2 ? Finite(x * x) : IntegerPower(n, x); }

inline bool Power(double b, double a, double& out, TErrorCode& code) {
  const int32_t n = RoundExponent(a);
  if (n == a) {
    out = IntegerPower(n, b);
    return true;
  }
  if (b < kTiny) {
    code = TErrorCode::BadPowerBase;
    return false;
  }
  out = Finite(std::exp(a * std::log(b)));
  return true;
}

// F applied to a. False with code set when the argument is refused.
template <uint8_t F>
inline bool Unary(double a, double& out, TErrorCode& code) {
  if constexpr (F == kCodeNeg) {
    out = -a;
  } else if constexpr (F == kCodeSin) {
    out = std::sin(a);
  } else if constexpr (F == kCodeCos) {
    out = std::cos(a);
  } else if constexpr (F == kCodeExp) {
    out = Finite(std::exp(a));
  } else if constexpr (F == kCodeLn) {
    if (a < kTiny) return code = TErrorCode::BadLogarithm, false;
    out = std::log(a);
  } else if constexpr (F == kCodeArctan) {
    out = std::atan(a);
  } else if constexpr (F == kCodeTan) {
    const double c = std::cos(a);
    if (c > -kTiny && c < kTiny) return code = TErrorCode::UndefinedTangent, false;
    out = std::sin(a) / c;
  } else if constexpr (F == kCodeSqr) {
    out = Finite(a * a);
  } else if constexpr (F == kCodeSqrt) {
    if (a < 0) return code = TErrorCode::NegativeRoot, false;
    out = std::sqrt(a);
  } else if constexpr (F == kCodeAbs) {
    out = std::fabs(a);
  } else if constexpr (F == kCodeArcsin) {
    if (a > -1 && a < 1) {
      out = std::atan(a / std::sqrt(1 - a * a));
    } else if (a == -1 || a == 1) {
      out = a * kHalfPi;
    } else {
      return code = TErrorCode::BadArcsin, false;
    }
  } else if constexpr (F == kCodeArccos) {
    if (a > -1 && a < 1) {
      out = kHalfPi - std::atan(a / std::sqrt(1 - a * a));
    } else if (a == -1) {
      out = kPi;
    } else if (a == 1) {
      out = 0;
    } else {
      return code = TErrorCode::BadArccos, false;
    }
  } else {
    static_assert(F == kCodeFa);
    if (a < 0 || a != std::trunc(a)) return code = TErrorCode::BadFactorial, false;
    out = Factorial(a);
  }
  return true;
}

// b Op a, b the left operand.
template <uint8_t Op>
inline bool Binary(double b, double a, double& out, TErrorCode& code) {
  if constexpr (Op == '+') {
    out = Finite(b + a);
  } else if constexpr (Op == '-') {
    out = Finite(b - a);
  } else if constexpr (Op == '*') {
    out = Finite(b * a);
  } else if constexpr (Op == '/') {
    if (a > -kTiny && a < kTiny) return code = TErrorCode::DivisionByZero, false;
    out = Finite(b / a);
  } else {
    static_assert(Op == '^');
    return Power(b, a, out, code);
  }
  return true;
}

inline double FlipSign(double v, uint64_t mask) {
  return std::bit_cast<double>(std::bit_cast<uint64_t>(v) ^ mask);
}

// The item a missing or leftover operand concerns, found by replaying the
// stack depth as RunItems does: the operator or function that lacks an operand,
// or, when values are left over, the first typed item of the second value.
std::optional<TTextSpan> OperandFault(const TPostfixProgram& program) {
  int first[257];  // per value on the stack: its item typed first
  int depth = 0;
  auto earlier = [&program](int a, int b) {
    return program.Source[b].Offset < program.Source[a].Offset ? b : a;
  };
  for (int i = 0; i < 256; ++i) {
    const uint8_t c = program.Items[i].Code;
    if (c == '%') break;
    if (c == '$' || (c != '\0' && std::strchr("XYZKTRSN", c))) {
      first[depth++] = i;
    } else if (c >= kCodeNeg && c <= kCodeFa && depth >= 1) {
      first[depth - 1] = earlier(first[depth - 1], i);
    } else if (c != '\0' && std::strchr("+-*/^", c) && depth >= 2) {
      --depth;
      first[depth - 1] = earlier(earlier(first[depth - 1], first[depth]), i);
    } else {
      return program.Source[i];
    }
  }
  if (depth >= 2) return program.Source[first[1]];
  return std::nullopt;
}

// Sets Error from a code found at Vars; 0 is the value returned with it.
[[gnu::cold, gnu::noinline]] double Report(const TPostfixProgram& program, TErrorCode code,
                                           const TExprVariables& vars, TError& error) {
  error.Code = code;
  error.Point = TEvalPoint{vars.VarX, vars.VarY};
  error.Span = code == TErrorCode::BadEvaluation ? OperandFault(program) : std::nullopt;
  return 0;
}

#define TESSVANE_FOR_FUNCTIONS(X)                                                                       \
  X(kCodeSin)                                                                                           \
  X(kCodeCos)                                                                                           \
  X(kCodeExp) X(kCodeLn) X(kCodeArctan) X(kCodeTan) X(kCodeSqr) X(kCodeSqrt) X(kCodeAbs) X(kCodeArcsin) \
      X(kCodeArccos) X(kCodeFa)
#define TESSVANE_FOR_INFIX(X) X('+') X('-') X('*') X('/') X('^')

[[gnu::noinline]] double RunItems(const TPostfixProgram& program, TError& error, const TExprVariables& vars) {
  // Each item pushes at most one value, so 256 items never overfill 256 entries.
  double stack[256];
  int sp = 0;
  TErrorCode code = TErrorCode::BadEvaluation;
  for (const TPostfixItem& item : program.Items) {
    switch (item.Code) {
      case '%':
        if (sp != 1) break;  // no value, or operands left over
        return stack[0];
      case '$': stack[sp++] = Finite(item.Value); continue;
      case 'X': stack[sp++] = vars.VarX; continue;
      case 'Y': stack[sp++] = vars.VarY; continue;
      case 'Z': stack[sp++] = vars.VarZ; continue;
      case 'K': stack[sp++] = vars.VarK; continue;
      case 'T': stack[sp++] = vars.VarT; continue;
      case 'R': stack[sp++] = vars.VarR; continue;
      case 'S': stack[sp++] = vars.VarS; continue;
      case 'N': stack[sp++] = vars.VarN; continue;
#define TESSVANE_UNARY_CASE(F)                                          \
  case F:                                                               \
    if (sp < 1 || !Unary<F>(stack[sp - 1], stack[sp - 1], code)) break; \
    continue;
        TESSVANE_UNARY_CASE(kCodeNeg)
        TESSVANE_FOR_FUNCTIONS(TESSVANE_UNARY_CASE)
#undef TESSVANE_UNARY_CASE
#define TESSVANE_BINARY_CASE(OP)                                                         \
  case OP:                                                                               \
    if (sp < 2 || !Binary<OP>(stack[sp - 2], stack[sp - 1], stack[sp - 2], code)) break; \
    --sp;                                                                                \
    continue;
        TESSVANE_FOR_INFIX(TESSVANE_BINARY_CASE)
#undef TESSVANE_BINARY_CASE
      default: break;  // not a code of a program
    }
    break;
  }
  return Report(program, code, vars, error);
}

// Runs the derived register code. Register numbers are bytes and every byte is a
// code, so even a damaged program stays inside its 256 steps and the file of 256.
[[gnu::always_inline]] inline double RunFast(const TPostfixProgram& program, TError& error,
                                             const TExprVariables& vars) {
  double r[256];
  r[0] = vars.VarX;
  r[1] = vars.VarY;
  if (program.FastOtherVariables) {
    r[2] = vars.VarZ;
    r[3] = vars.VarK;
    r[4] = vars.VarT;
    r[5] = vars.VarR;
    r[6] = vars.VarS;
    r[7] = vars.VarN;
  }
  double acc = 0;
  TErrorCode code = TErrorCode::BadEvaluation;
// Every code below fast::kFinal, and again with kFinal added for the last step,
// which returns acc with its sign flipped by Sign instead of going on; a final
// kExpMulK carries its sign in K.
#define TESSVANE_FINAL return FlipSign(acc, op.Sign)
#define TESSVANE_CASES(BASE, NEXT, NEXT_UNSIGNED)                                                            \
  case BASE + fast::kFail:                                                                                   \
  case BASE + fast::kUnused: break;                                                                          \
  case BASE + fast::kEnd: return FlipSign(acc, op.Sign);                                                     \
  case BASE + fast::kEndReg: return FlipSign(r[op.A], op.Sign);                                              \
  case BASE + fast::kEndK: return op.K;                                                                      \
  case BASE + fast::kNeg: acc = -acc; NEXT;                                                                  \
  case BASE + fast::kPowIntAcc: acc = PowInt(acc, op.N); NEXT;                                               \
  case BASE + fast::kExpMulK: {                                                                              \
    const double e = std::exp(acc);                                                                          \
    acc = op.K * e;                                                                                          \
    if (!std::isfinite(acc)) [[unlikely]]                                                                    \
      RaiseFirstNonFinite(e, e, acc);                                                                        \
    NEXT_UNSIGNED;                                                                                           \
  }                                                                                                          \
    TESSVANE_SQR_PAIR(BASE, NEXT, 0, +)                                                                      \
    TESSVANE_SQR_PAIR(BASE, NEXT, fast::kSqrPairMinus, -)                                                    \
    TESSVANE_SQR_PAIR(BASE, NEXT, fast::kSqrPairNeg, +) TESSVANE_SQR_PAIR(                                   \
        BASE, NEXT, fast::kSqrPairNeg + fast::kSqrPairMinus, -) TESSVANE_LOAD_CASES(BASE + fast::kLoadK,     \
                                                                                    NEXT, acc = op.K)        \
        TESSVANE_LOAD_CASES(BASE + fast::kLoadReg, NEXT, acc = r[op.A]) TESSVANE_LOAD_CASES(                 \
            BASE + fast::kLoadNeg, NEXT, acc = -r[op.A]) TESSVANE_LOAD_CASES(BASE + fast::kPowIntReg, NEXT,  \
                                                                             acc = PowInt(r[op.A], op.N))    \
            TESSVANE_UNARY_CASES(BASE, NEXT, kCodeSin) TESSVANE_UNARY_CASES(BASE, NEXT, kCodeCos)            \
                TESSVANE_UNARY_CASES(BASE, NEXT, kCodeExp) TESSVANE_UNARY_CASES(BASE, NEXT, kCodeLn)         \
                    TESSVANE_UNARY_CASES(BASE, NEXT, kCodeArctan) TESSVANE_UNARY_CASES(BASE, NEXT, kCodeTan) \
                        TESSVANE_UNARY_CASES(BASE, NEXT, kCodeSqr) TESSVANE_UNARY_CASES(                     \
                            BASE, NEXT, kCodeSqrt) TESSVANE_UNARY_CASES(BASE, NEXT, kCodeAbs)                \
                            TESSVANE_UNARY_CASES(BASE, NEXT, kCodeArcsin) TESSVANE_UNARY_CASES(              \
                                BASE, NEXT, kCodeArccos) TESSVANE_UNARY_CASES(BASE, NEXT, kCodeFa)           \
                                TESSVANE_BINARY_CASES(BASE, NEXT, '+') TESSVANE_BINARY_CASES(                \
                                    BASE, NEXT, '-') TESSVANE_BINARY_CASES(BASE, NEXT, '*')                  \
                                    TESSVANE_BINARY_CASES(BASE, NEXT, '/')                                   \
                                        TESSVANE_BINARY_CASE(BASE, NEXT, '^', kAccReg, acc, r[op.A])         \
                                            TESSVANE_BINARY_CASE(BASE, NEXT, '^', kRegAcc, r[op.A], acc)     \
                                                TESSVANE_BINARY_CASE(BASE, NEXT, '^', kAccK, acc, op.K)      \
                                                    TESSVANE_BINARY_CASE(BASE, NEXT, '^', kKAcc, op.K, acc)
// The squares of r[A] and r[B], the first negated with kSqrPairNeg, added or
// subtracted. Unlike the unfused steps it leaves r[Spill] alone: the slot is
// not read again before a spill writes it.
#define TESSVANE_SQR_PAIR(BASE, NEXT, VARIANT, OP)             \
  case BASE + fast::kSqrPair + VARIANT: {                      \
    const double t = r[op.A] * r[op.A], u = r[op.B] * r[op.B]; \
    const double s = ((VARIANT)&fast::kSqrPairNeg) ? -t : t;   \
    acc = s OP u;                                              \
    if (!std::isfinite(acc)) [[unlikely]]                      \
      RaiseFirstNonFinite(t, u, acc);                          \
    NEXT;                                                      \
  }
// A load form and its two spilling twins.
#define TESSVANE_LOAD_CASES(CODE, NEXT, ...)         \
  case CODE + 2: acc = -acc; [[fallthrough]];        \
  case CODE + 1: r[op.Spill] = acc; [[fallthrough]]; \
  case CODE:                                         \
    __VA_ARGS__;                                     \
    NEXT;
#define TESSVANE_UNARY_CASES(BASE, NEXT, F)   \
  case BASE + fast::UnaryCode(F, fast::kAcc): \
    if (!Unary<F>(acc, acc, code)) break;     \
    NEXT;                                     \
    TESSVANE_LOAD_CASES(BASE + fast::UnaryCode(F, fast::kReg), NEXT, if (!Unary<F>(r[op.A], acc, code)) break)
#define TESSVANE_BINARY_CASE(BASE, NEXT, OP, FORM, LEFT, RIGHT) \
  case BASE + fast::BinaryCode(OP, fast::FORM):                 \
    if (!Binary<OP>(LEFT, RIGHT, acc, code)) break;             \
    NEXT;
#define TESSVANE_BINARY_LOAD_CASES(BASE, NEXT, OP, FORM, LEFT, RIGHT) \
  TESSVANE_LOAD_CASES(BASE + fast::BinaryCode(OP, fast::FORM), NEXT,  \
                      if (!Binary<OP>(LEFT, RIGHT, acc, code)) break)
#define TESSVANE_BINARY_CASES(BASE, NEXT, OP)                           \
  TESSVANE_BINARY_CASE(BASE, NEXT, OP, kAccReg, acc, r[op.A])           \
  TESSVANE_BINARY_CASE(BASE, NEXT, OP, kRegAcc, r[op.A], acc)           \
  TESSVANE_BINARY_CASE(BASE, NEXT, OP, kAccK, acc, op.K)                \
  TESSVANE_BINARY_CASE(BASE, NEXT, OP, kKAcc, op.K, acc)                \
  TESSVANE_BINARY_LOAD_CASES(BASE, NEXT, OP, kRegReg, r[op.A], r[op.B]) \
  TESSVANE_BINARY_LOAD_CASES(BASE, NEXT, OP, kRegK, r[op.A], op.K)      \
  TESSVANE_BINARY_LOAD_CASES(BASE, NEXT, OP, kKReg, op.K, r[op.A])
  // All 256 byte values are cases, so the switch needs no range check.
  const TFastOp* step = program.Fast;
  do {
    const TFastOp& op = *step;
    switch (op.Code) {
      TESSVANE_CASES(0, continue, continue)
      TESSVANE_CASES(fast::kFinal, TESSVANE_FINAL, return acc)
    }
    break;
  } while (++step != std::end(program.Fast));
#undef TESSVANE_CASES
#undef TESSVANE_FINAL
#undef TESSVANE_LOAD_CASES
#undef TESSVANE_UNARY_CASES
#undef TESSVANE_BINARY_CASE
#undef TESSVANE_BINARY_LOAD_CASES
#undef TESSVANE_BINARY_CASES
#undef TESSVANE_SQR_PAIR
  return Report(program, code, vars, error);
}

#undef TESSVANE_FOR_FUNCTIONS
#undef TESSVANE_FOR_INFIX

}  // namespace

double IntegerPower(int32_t n, double x) {
  const uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  double r = 1;
  if (m <= kExactPowerBound) {
    for (uint32_t i = 0; i < m; ++i) r *= x;
  } else if (x == 0 || std::fabs(x) == 1) {
    r = (m & 1) ? x : std::fabs(x);  // the sign the repeated product ends with
  } else {
    // The extended-precision power is within about one unit of its last place,
    // far closer than thousands of double roundings; a product beyond the
    // double range still ends as infinity or 0, as the repeated one would.
    r = static_cast<double>(std::pow(static_cast<long double>(x), static_cast<long double>(m)));
    // Rounded products of a base above 1/2 in size never reach 0: they stop at
    // the smallest denormals, whose reciprocal overflows.
    if (r == 0 && n < 0 && std::fabs(x) > 0.5) RaiseFloatFault(TFloatFault::Overflow);
  }
  CheckedFinite(r);  // the product itself overflowed, before any division
  return n < 0 ? CheckedDivide(1.0, r) : r;
}

namespace {

// A stale error of an earlier point is cleared; false when Error holds a
// compile error, which stops the evaluation.
[[gnu::noinline]] bool AcceptError(TError& Error) {
  if (IsCompileError(Error.Code)) return false;
  Error = {};
  return true;
}

}  // namespace

double EvaluatePostfix(const TPostfixProgram& Program, TError& Error, const TExprVariables& Vars) {
  if (Error.Failed() && !AcceptError(Error)) return 0;
  if (Program.FastCount != 0) return RunFast(Program, Error, Vars);
  return RunItems(Program, Error, Vars);
}

}  // namespace tessvane
