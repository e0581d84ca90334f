// Runs a compiled program: the register code when the program has it, else the
// items one by one on a stack of doubles. Both take every operation from
// expression_ops.h; the tests run every program both ways and compare the bits.
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/expression.h"
#include "engine/expression_fast.h"
#include "engine/expression_ops.h"
#include "engine/fp_error.h"

namespace tessvane {

using namespace ops;

namespace {

// Up to this many multiplications IntegerPower keeps the exact product of the
// repeated rounding; above it the loop would make one evaluation take seconds.
constexpr uint32_t kExactPowerBound = 4096;

}  // namespace

double ops::Factorial(double a) {
  const int32_t n = TruncToInt32(a);
  double r = 1;
  for (int32_t i = 2; i <= n; ++i) {
    r *= i;
    if (std::isinf(r)) RaiseFloatFault(TFloatFault::Overflow);  // from 171! on
  }
  return r;
}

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

// The item a missing or leftover operand concerns, found by replaying the
// stack depth as RunItems does: the operator or function that lacks an operand,
// or, when values are left over, the first typed item of the second value.
std::optional<TTextSpan> OperandFault(const TPostfixProgram& program) {
  int first[257];  // per value on the stack: its item typed first
  int depth = 0;
  auto earlier = [&program](int a, int b) {
    return program.Source(b).Offset < program.Source(a).Offset ? b : a;
  };
  for (int i = 0; i < 256; ++i) {
    const uint8_t c = program.Items()[i].Code;
    if (c == '%') break;
    if (c == '$' || (c != '\0' && std::strchr("XYZKTRSN", c))) {
      first[depth++] = i;
    } else if (c >= kCodeNeg && c <= kCodeFa && depth >= 1) {
      first[depth - 1] = earlier(first[depth - 1], i);
    } else if (c != '\0' && std::strchr("+-*/^", c) && depth >= 2) {
      --depth;
      first[depth - 1] = earlier(earlier(first[depth - 1], first[depth]), i);
    } else {
      return program.Source(i);
    }
  }
  if (depth >= 2) return program.Source(first[1]);
  return std::nullopt;
}

// Sets error for a failure at Item (256: none) and returns the 0 that goes with it.
[[gnu::cold, gnu::noinline]] double Report(const TPostfixProgram& program, TErrorCode code, int item,
                                           TEvalPoint point, TError& error) {
  error.Code = code;
  error.Point = point;
  if (code == TErrorCode::BadEvaluation) {
    error.Span = OperandFault(program);
  } else {
    error.Span = program.Source(item);
  }
  return 0;
}

bool ApplyUnary(uint8_t f, double a, double& out) {
  switch (f) {
    case kCodeNeg: return Unary<kCodeNeg>(a, out);
    case kCodeSin: return Unary<kCodeSin>(a, out);
    case kCodeCos: return Unary<kCodeCos>(a, out);
    case kCodeExp: return Unary<kCodeExp>(a, out);
    case kCodeLn: return Unary<kCodeLn>(a, out);
    case kCodeArctan: return Unary<kCodeArctan>(a, out);
    case kCodeTan: return Unary<kCodeTan>(a, out);
    case kCodeSqr: return Unary<kCodeSqr>(a, out);
    case kCodeSqrt: return Unary<kCodeSqrt>(a, out);
    case kCodeAbs: return Unary<kCodeAbs>(a, out);
    case kCodeArcsin: return Unary<kCodeArcsin>(a, out);
    case kCodeArccos: return Unary<kCodeArccos>(a, out);
    default: return Unary<kCodeFa>(a, out);
  }
}

bool ApplyBinary(uint8_t op, double b, double a, double& out) {
  switch (op) {
    case '+': return Binary<'+'>(b, a, out);
    case '-': return Binary<'-'>(b, a, out);
    case '*': return Binary<'*'>(b, a, out);
    case '/': return Binary<'/'>(b, a, out);
    default: return Binary<'^'>(b, a, out);
  }
}

[[gnu::noinline]] double RunItems(const TPostfixProgram& program, TError& error, const double* variables) {
  const TEvalPoint point{variables[0], variables[1]};
  // Each item pushes at most one value, so 256 items never overfill 256 entries.
  double stack[256];
  int sp = 0;
  for (int i = 0; i < 256; ++i) {
    const TPostfixItem& item = program.Items()[i];
    const uint8_t c = item.Code;
    bool done = true;
    if (c == '%') {
      if (sp == 1) return stack[0];
      return Report(program, TErrorCode::BadEvaluation, i, point, error);  // no value, or values left over
    } else if (c == '$') {
      stack[sp++] = Finite(item.Value);
    } else if (c != '\0' && std::strchr("XYZKTRSN", c)) {
      stack[sp++] = variables[fast::VariableRegister(c)];
    } else if (c >= kCodeNeg && c <= kCodeFa && sp >= 1) {
      done = ApplyUnary(c, stack[sp - 1], stack[sp - 1]);
    } else if (c != '\0' && std::strchr("+-*/^", c) && sp >= 2) {
      done = ApplyBinary(c, stack[sp - 2], stack[sp - 1], stack[sp - 2]);
      --sp;
    } else {
      return Report(program, TErrorCode::BadEvaluation, i, point, error);  // an operand missing
    }
    if (!done) return Report(program, DomainError(c), i, point, error);
  }
  return Report(program, TErrorCode::BadEvaluation, 256, point, error);  // no end marker
}

// A load form overwrites acc: first acc, or its negation, goes where Spill says.
inline void Spill(const fast::TFastOp& op, double acc, double* r) {
  if (op.Spill != fast::TSpill::None) r[op.Slot] = op.Spill == fast::TSpill::Acc ? acc : -acc;
}

// Runs the register code. It ends with a final, end, fail, refuse or Items
// step, so the walk needs no bound. The variables are r[0] to r[7], which nothing
// writes, so they also give the point and, without register code, the items'
// variables.
[[gnu::always_inline]] inline double RunFast(const TPostfixProgram& program, const fast::TFastCode& code,
                                             TError& error, const TExprVariables& vars) {
  using enum fast::TOp;
  double r[256];
  r[0] = vars.VarX;
  r[1] = vars.VarY;
  if (code.AllVariables) {
    r[2] = vars.VarZ;
    r[3] = vars.VarK;
    r[4] = vars.VarT;
    r[5] = vars.VarR;
    r[6] = vars.VarS;
    r[7] = vars.VarN;
  }
  double acc = 0;
  const fast::TFastOp* op = code.Ops;
  do {
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch-enum"  // every kind needs its case: see the default
    switch (op->Kind) {
      // clang-format off
      case Items: return RunItems(program, error, r);
      case Fail: return Report(program, TErrorCode::BadEvaluation, op->Item, {r[0], r[1]}, error);
      case Refuse: goto refused;
      case EndReg: return r[op->A];
      case EndNegReg: return -r[op->A];
      case EndK: return op->K;
      case Neg: acc = -acc; break;
      case LoadK: Spill(*op, acc, r); acc = op->K; break;
      case LoadReg: Spill(*op, acc, r); acc = r[op->A]; break;
      case LoadNegReg: Spill(*op, acc, r); acc = -r[op->A]; break;
      case PowIntReg: Spill(*op, acc, r); acc = ops::PowInt(r[op->A], op->N); break;
      case PowInt: acc = ops::PowInt(acc, op->N); break;
      case SqrSum: acc = SqrPair<false, '+'>(r[op->A], r[op->B]); break;
      case SqrDiff: acc = SqrPair<false, '-'>(r[op->A], r[op->B]); break;
      case NegSqrSum: acc = SqrPair<true, '+'>(r[op->A], r[op->B]); break;
      case NegSqrDiff: acc = SqrPair<true, '-'>(r[op->A], r[op->B]); break;
      case ExpMulK: acc = ops::ExpMulK(acc, op->K); break;
      case Sin: if (!Unary<kCodeSin>(acc, acc)) goto refused; break;
      case SinReg: Spill(*op, acc, r); if (!Unary<kCodeSin>(r[op->A], acc)) goto refused; break;
      case Cos: if (!Unary<kCodeCos>(acc, acc)) goto refused; break;
      case CosReg: Spill(*op, acc, r); if (!Unary<kCodeCos>(r[op->A], acc)) goto refused; break;
      case Exp: if (!Unary<kCodeExp>(acc, acc)) goto refused; break;
      case ExpReg: Spill(*op, acc, r); if (!Unary<kCodeExp>(r[op->A], acc)) goto refused; break;
      case Ln: if (!Unary<kCodeLn>(acc, acc)) goto refused; break;
      case LnReg: Spill(*op, acc, r); if (!Unary<kCodeLn>(r[op->A], acc)) goto refused; break;
      case Arctan: if (!Unary<kCodeArctan>(acc, acc)) goto refused; break;
      case ArctanReg: Spill(*op, acc, r); if (!Unary<kCodeArctan>(r[op->A], acc)) goto refused; break;
      case Tan: if (!Unary<kCodeTan>(acc, acc)) goto refused; break;
      case TanReg: Spill(*op, acc, r); if (!Unary<kCodeTan>(r[op->A], acc)) goto refused; break;
      case Sqr: if (!Unary<kCodeSqr>(acc, acc)) goto refused; break;
      case SqrReg: Spill(*op, acc, r); if (!Unary<kCodeSqr>(r[op->A], acc)) goto refused; break;
      case Sqrt: if (!Unary<kCodeSqrt>(acc, acc)) goto refused; break;
      case SqrtReg: Spill(*op, acc, r); if (!Unary<kCodeSqrt>(r[op->A], acc)) goto refused; break;
      case Abs: if (!Unary<kCodeAbs>(acc, acc)) goto refused; break;
      case AbsReg: Spill(*op, acc, r); if (!Unary<kCodeAbs>(r[op->A], acc)) goto refused; break;
      case Arcsin: if (!Unary<kCodeArcsin>(acc, acc)) goto refused; break;
      case ArcsinReg: Spill(*op, acc, r); if (!Unary<kCodeArcsin>(r[op->A], acc)) goto refused; break;
      case Arccos: if (!Unary<kCodeArccos>(acc, acc)) goto refused; break;
      case ArccosReg: Spill(*op, acc, r); if (!Unary<kCodeArccos>(r[op->A], acc)) goto refused; break;
      case Fa: if (!Unary<kCodeFa>(acc, acc)) goto refused; break;
      case FaReg: Spill(*op, acc, r); if (!Unary<kCodeFa>(r[op->A], acc)) goto refused; break;
      case AddAccReg: acc = Sum(acc, r[op->A]); break;
      case AddRegAcc: acc = Sum(r[op->A], acc); break;
      case AddAccK: acc = Sum(acc, op->K); break;
      case AddKAcc: acc = Sum(op->K, acc); break;
      case AddRegReg: Spill(*op, acc, r); acc = Sum(r[op->A], r[op->B]); break;
      case AddRegK: Spill(*op, acc, r); acc = Sum(r[op->A], op->K); break;
      case AddKReg: Spill(*op, acc, r); acc = Sum(op->K, r[op->A]); break;
      case SubAccReg: acc = Difference(acc, r[op->A]); break;
      case SubRegAcc: acc = Difference(r[op->A], acc); break;
      case SubAccK: acc = Difference(acc, op->K); break;
      case SubKAcc: acc = Difference(op->K, acc); break;
      case SubRegReg: Spill(*op, acc, r); acc = Difference(r[op->A], r[op->B]); break;
      case SubRegK: Spill(*op, acc, r); acc = Difference(r[op->A], op->K); break;
      case SubKReg: Spill(*op, acc, r); acc = Difference(op->K, r[op->A]); break;
      case MulAccReg: acc = Product(acc, r[op->A]); break;
      case MulRegAcc: acc = Product(r[op->A], acc); break;
      case MulAccK: acc = Product(acc, op->K); break;
      case MulKAcc: acc = Product(op->K, acc); break;
      case MulRegReg: Spill(*op, acc, r); acc = Product(r[op->A], r[op->B]); break;
      case MulRegK: Spill(*op, acc, r); acc = Product(r[op->A], op->K); break;
      case MulKReg: Spill(*op, acc, r); acc = Product(op->K, r[op->A]); break;
      case DivAccReg: if (!Binary<'/'>(acc, r[op->A], acc)) goto refused; break;
      case DivRegAcc: if (!Binary<'/'>(r[op->A], acc, acc)) goto refused; break;
      case DivAccK: acc = Quotient(acc, op->K); break;
      case DivKAcc: if (!Binary<'/'>(op->K, acc, acc)) goto refused; break;
      case DivRegReg: Spill(*op, acc, r); if (!Binary<'/'>(r[op->A], r[op->B], acc)) goto refused; break;
      case DivRegK: Spill(*op, acc, r); acc = Quotient(r[op->A], op->K); break;
      case DivKReg: Spill(*op, acc, r); if (!Binary<'/'>(op->K, r[op->A], acc)) goto refused; break;
      case PowAccReg: if (!Binary<'^'>(acc, r[op->A], acc)) goto refused; break;
      case PowRegAcc: if (!Binary<'^'>(r[op->A], acc, acc)) goto refused; break;
      case PowAccK: if (!Binary<'^'>(acc, op->K, acc)) goto refused; break;
      case PowKAcc: if (!Binary<'^'>(op->K, acc, acc)) goto refused; break;
      // clang-format on
      // Every kind has its case above, so this spares the jump its range check.
      default: __builtin_unreachable();
    }
#pragma GCC diagnostic pop
  } while (!(op++)->Final);
  return acc;

refused:  // the item of op refused its operand
  return Report(program, DomainError(program.Items()[op->Item].Code), op->Item, {r[0], r[1]}, error);
}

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
  return RunFast(Program, Program.fast_, Error, Vars);
}

}  // namespace tessvane
