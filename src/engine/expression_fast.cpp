// Derives the register code of a program from its items.
#include "engine/expression_fast.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tessvane::fast {

namespace {

bool IsInfix(uint8_t c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// Translates the items into register code (expression_fast.h). The value stack
// is simulated: an entry is a register, a constant, or the value in acc, each but
// a constant with a pending negation. A negation costs nothing until an operation
// needs the negated value itself; the rewrites used are exact in IEEE arithmetic,
// zeros included: (-a)*b = -(a*b), (-a)/b = -(a/b), a+(-b) = a-b, a-(-b) = a+b,
// (-a)+b = b-a, |-a| = |a|, (-a)*(-a) = a*a, (-a)^n = +-(a^n).
// The operations keep the order of the items, so every check, message and fault
// comes at the same point as item by item.
class TDeriver {
 public:
  explicit TDeriver(TPostfixProgram& program) : p_(program) {}

  // False when the program does not fit the register file or the code; it is
  // then run item by item.
  bool Run() {
    if (!Fits()) return false;
    for (const TPostfixItem& item : p_.Items) {
      Step(item);
      if (!ok_) return false;
      if (finished_) break;
    }
    if (!finished_) Emit({kFail});  // no end marker
    p_.FastCount = static_cast<uint16_t>(count_);
    return ok_;
  }

 private:
  enum class TKind : uint8_t { Reg, Acc, Const };
  struct TEntry {
    TKind Kind = TKind::Reg;
    bool Neg = false;
    uint8_t Reg = 0;
    double Value = 0;
  };

  static uint64_t SignMask(bool neg) { return neg ? uint64_t{1} << 63 : 0; }

  static bool IsVariable(uint8_t c) {
    return c == 'X' || c == 'Y' || c == 'Z' || c == 'K' || c == 'T' || c == 'R' || c == 'S' || c == 'N';
  }
  static uint8_t VariableRegister(uint8_t c) {
    switch (c) {
      case 'X': return 0;
      case 'Y': return 1;
      case 'Z': return 2;
      case 'K': return 3;
      case 'T': return 4;
      case 'R': return 5;
      case 'S': return 6;
      default: return 7;  // N
    }
  }

  // One spill slot per stack depth; constants must be finite (a stored one
  // always is).
  bool Fits() const {
    int depth = 0, deepest = 0;
    for (const TPostfixItem& item : p_.Items) {
      const uint8_t c = item.Code;
      if (c == '%') break;
      if (c == '$' && !std::isfinite(item.Value)) return false;
      if (c == '$' || IsVariable(c)) {
        ++depth;
      } else if (IsInfix(c)) {
        if (depth < 2) break;
        --depth;
      } else if (c < kCodeNeg || c > kCodeFa || depth < 1) {
        break;
      }
      deepest = std::max(deepest, depth);
    }
    return kFirstSpill + deepest - 1 <= kLastSpill;
  }

  void Emit(TFastOp op) {
    if (count_ == static_cast<int>(std::size(p_.Fast))) {
      ok_ = false;
      return;
    }
    p_.Fast[count_++] = op;
  }

  // A load form overwrites acc: the entry held there moves to its spill slot,
  // through a spilling twin of the code, which applies a pending negation.
  TFastOp LoadForm(uint8_t code, uint8_t a = 0, uint8_t b = 0, double k = 0) {
    TFastOp op{code, a, b, 0, 0, 0, k};
    if (accAt_ >= 0) {
      TEntry& live = stack_[accAt_];
      op.Code = static_cast<uint8_t>(code + (live.Neg ? 2 : 1));
      op.Spill = static_cast<uint8_t>(kFirstSpill + accAt_);
      live = {TKind::Reg, false, op.Spill, 0};
      accAt_ = -1;
    }
    return op;
  }

  void IntoAcc(int i) {
    stack_[i] = {TKind::Acc, false, 0, 0};
    accAt_ = i;
  }

  // Makes entry i hold its value without a pending negation.
  void Materialise(int i) {
    TEntry& e = stack_[i];
    if (!e.Neg) return;
    if (e.Kind == TKind::Acc) {
      Emit({kNeg});
      e.Neg = false;
    } else {
      Emit(LoadForm(kLoadNeg, e.Reg));
      IntoAcc(i);
    }
  }

  void LoadConstant(int i) {
    Emit(LoadForm(kLoadK, 0, 0, stack_[i].Value));
    IntoAcc(i);
  }

  void PushResult(int at, bool neg) {
    depth_ = at + 1;
    IntoAcc(at);
    stack_[at].Neg = neg;
  }

  void Step(const TPostfixItem& item) {
    const uint8_t c = item.Code;
    if (c == '%') {
      End();
    } else if (c == '$' || IsVariable(c)) {
      if (IsVariable(c) && c != 'X' && c != 'Y') p_.FastOtherVariables = true;
      stack_[depth_++] = c == '$' ? TEntry{TKind::Const, false, 0, item.Value}
                                  : TEntry{TKind::Reg, false, VariableRegister(c), 0};
    } else if (c == kCodeNeg && depth_ >= 1) {
      TEntry& e = stack_[depth_ - 1];
      if (e.Kind == TKind::Const) {
        e.Value = -e.Value;  // exact, and from now on the constant itself
      } else {
        e.Neg = !e.Neg;
      }
    } else if (c >= kCodeSin && c <= kCodeFa && depth_ >= 1) {
      Unary(c);
    } else if (IsInfix(c) && depth_ >= 2) {
      if (!(c == '^' && PowInt())) Binary(c);
    } else {
      Fail();  // a missing operand, or a code that is no part of a program
    }
  }

  void Fail() {
    Emit({kFail});
    finished_ = true;
  }

  void End() {
    if (depth_ != 1) return Fail();
    const TEntry& e = stack_[0];
    switch (e.Kind) {
      case TKind::Acc:  // the last step, which wrote acc, returns it
        p_.Fast[count_ - 1].Code = static_cast<uint8_t>(p_.Fast[count_ - 1].Code + kFinal);
        p_.Fast[count_ - 1].Sign = SignMask(e.Neg);
        break;
      case TKind::Reg: Emit({kEndReg, e.Reg, 0, 0, 0, SignMask(e.Neg)}); break;
      case TKind::Const: Emit({kEndK, 0, 0, 0, 0, 0, e.Value}); break;
    }
    finished_ = true;
  }

  void Unary(uint8_t f) {
    const int i = depth_ - 1;
    if (f == kCodeAbs || f == kCodeSqr) {
      stack_[i].Neg = false;
    } else {
      Materialise(i);
    }
    if (stack_[i].Kind == TKind::Const) LoadConstant(i);
    if (stack_[i].Kind == TKind::Acc) {
      Emit({UnaryCode(f, kAcc)});
    } else {
      Emit(LoadForm(UnaryCode(f, kReg), stack_[i].Reg));
    }
    PushResult(i, false);
  }

  // A constant whole exponent that converts to 32 bits: IntegerPower straight away.
  bool PowInt() {
    const TEntry& exponent = stack_[depth_ - 1];
    const double a = exponent.Value;
    const bool whole32 = a >= -2147483648.0 && a <= 2147483647.0 && a == std::trunc(a);
    if (exponent.Kind != TKind::Const || !whole32) return false;
    const auto n = static_cast<int32_t>(a);
    const int i = depth_ - 2;
    const bool neg = stack_[i].Neg && (n & 1);
    stack_[i].Neg = false;
    if (stack_[i].Kind == TKind::Const) LoadConstant(i);
    const bool inAcc = stack_[i].Kind == TKind::Acc;
    if (n == 2) {  // 1 * x * x is x * x, the square
      Emit(inAcc ? TFastOp{UnaryCode(kCodeSqr, kAcc)} : LoadForm(UnaryCode(kCodeSqr, kReg), stack_[i].Reg));
    } else {
      TFastOp op = inAcc ? TFastOp{kPowIntAcc} : LoadForm(kPowIntReg, stack_[i].Reg);
      op.N = n;
      Emit(op);
    }
    PushResult(i, neg);
    return true;
  }

  void Binary(uint8_t c) {
    const int l = depth_ - 2, r = depth_ - 1;
    bool reverse = false, neg = false;
    if (c == '*' || c == '/') {
      neg = stack_[l].Neg != stack_[r].Neg;
      stack_[l].Neg = stack_[r].Neg = false;
    } else if (c == '+' || c == '-') {
      if (stack_[r].Neg) {
        c = c == '+' ? '-' : '+';
        stack_[r].Neg = false;
      }
      if (stack_[l].Neg && c == '+') {
        c = '-';
        reverse = true;
        stack_[l].Neg = false;
      }
    }
    Materialise(l);
    Materialise(r);
    const int first = reverse ? r : l, second = reverse ? l : r;
    const bool noneInAcc = stack_[first].Kind != TKind::Acc && stack_[second].Kind != TKind::Acc;
    const bool bothConst = stack_[first].Kind == TKind::Const && stack_[second].Kind == TKind::Const;
    if (bothConst || (c == '^' && noneInAcc)) {
      if (stack_[first].Kind == TKind::Const) {
        LoadConstant(first);
      } else {
        Emit(LoadForm(kLoadReg, stack_[first].Reg));
        IntoAcc(first);
      }
    }
    const TEntry& u = stack_[first];
    const TEntry& v = stack_[second];
    using enum TKind;
    if (u.Kind == Acc) {
      Emit(v.Kind == Reg ? TFastOp{BinaryCode(c, kAccReg), v.Reg}
                         : TFastOp{BinaryCode(c, kAccK), 0, 0, 0, 0, 0, v.Value});
    } else if (v.Kind == Acc) {
      Emit(u.Kind == Reg ? TFastOp{BinaryCode(c, kRegAcc), u.Reg}
                         : TFastOp{BinaryCode(c, kKAcc), 0, 0, 0, 0, 0, u.Value});
    } else if (u.Kind == Reg && v.Kind == Reg) {
      Emit(LoadForm(BinaryCode(c, kRegReg), u.Reg, v.Reg));
    } else if (u.Kind == Reg) {
      Emit(LoadForm(BinaryCode(c, kRegK), u.Reg, 0, v.Value));
    } else {
      Emit(LoadForm(BinaryCode(c, kKReg), v.Reg, 0, u.Value));
    }
    PushResult(l, neg);
  }

  TPostfixProgram& p_;
  TEntry stack_[256];
  int depth_ = 0;
  int accAt_ = -1;  // the stack entry whose value is in acc
  int count_ = 0;
  bool ok_ = true;
  bool finished_ = false;
};

int Base(const TFastOp& op) { return op.Code & (kFinal - 1); }

// Fused steps for two common shapes, each a run of steps in the code: the sum or
// difference of two squares of registers, x^2+y^2 or -x^2-y^2 and the like, and
// K * exp(...). A fused step does the same operations in the same order; it tests
// only its result for finiteness, which is enough, as a non-finite square makes
// the sum or difference non-finite and an infinite exp makes K * exp infinite or
// NaN; the fault then raised is that of the first non-finite operation.
int FusedStep(const TFastOp* ops, int count, TFastOp& fused) {
  const TFastOp& a = ops[0];
  if (count >= 3 && a.Code == UnaryCode(kCodeSqr, kReg)) {
    const TFastOp& b = ops[1];
    const TFastOp& c = ops[2];
    const bool spills = b.Code == UnaryCode(kCodeSqr, kReg) + 1 || b.Code == UnaryCode(kCodeSqr, kReg) + 2;
    const bool sum = Base(c) == BinaryCode('+', kRegAcc) || Base(c) == BinaryCode('-', kRegAcc);
    if (spills && sum && c.A == b.Spill) {
      fused = c;
      fused.Code = static_cast<uint8_t>(kSqrPair + (Base(c) == BinaryCode('-', kRegAcc) ? kSqrPairMinus : 0) +
                                        (b.Code == UnaryCode(kCodeSqr, kReg) + 2 ? kSqrPairNeg : 0) +
                                        (c.Code - Base(c)));
      fused.A = a.A;
      fused.B = b.A;
      return 3;
    }
  }
  if (count >= 2 && a.Code == UnaryCode(kCodeExp, kAcc)) {
    const TFastOp& b = ops[1];
    if (Base(b) == BinaryCode('*', kKAcc) || Base(b) == BinaryCode('*', kAccK)) {
      fused = b;  // K * e and e * K are the same product
      fused.Code = static_cast<uint8_t>(kExpMulK + (b.Code - Base(b)));
      if (fused.Sign != 0) {  // -(K * e) is (-K) * e, rounding being symmetric
        fused.K = -fused.K;
        fused.Sign = 0;
      }
      return 2;
    }
  }
  return 0;
}

void Fuse(TPostfixProgram& program) {
  int out = 0;
  for (int i = 0; i < program.FastCount;) {
    TFastOp fused;
    if (const int n = FusedStep(program.Fast + i, program.FastCount - i, fused)) {
      program.Fast[out++] = fused;
      i += n;
    } else {
      program.Fast[out++] = program.Fast[i++];
    }
  }
  std::fill(program.Fast + out, program.Fast + program.FastCount, TFastOp{});
  program.FastCount = static_cast<uint16_t>(out);
}

}  // namespace

void Derive(TPostfixProgram& program) {
  program.FastCount = 0;
  program.FastOtherVariables = false;
  if (!TDeriver(program).Run()) {
    program.FastCount = 0;
    return;
  }
  Fuse(program);
}

}  // namespace tessvane::fast
