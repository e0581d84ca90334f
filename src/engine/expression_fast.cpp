// Derives the register code of a program from its items.
#include "engine/expression_fast.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/expression.h"
#include "engine/expression_ops.h"

namespace tessvane::fast {

namespace {

using enum TOp;

bool IsInfix(uint8_t c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// A function step on acc and its load form on a register.
struct TUnaryKinds {
  TOp OnAcc, OnReg;
};
TUnaryKinds UnaryKinds(uint8_t function) {
  switch (function) {
    case kCodeSin: return {Sin, SinReg};
    case kCodeCos: return {Cos, CosReg};
    case kCodeExp: return {Exp, ExpReg};
    case kCodeLn: return {Ln, LnReg};
    case kCodeArctan: return {Arctan, ArctanReg};
    case kCodeTan: return {Tan, TanReg};
    case kCodeSqr: return {Sqr, SqrReg};
    case kCodeSqrt: return {Sqrt, SqrtReg};
    case kCodeAbs: return {Abs, AbsReg};
    case kCodeArcsin: return {Arcsin, ArcsinReg};
    case kCodeArccos: return {Arccos, ArccosReg};
    default: return {Fa, FaReg};
  }
}

// Where an operator's operands come from, left then right.
enum class TForm { AccReg, RegAcc, AccK, KAcc, RegReg, RegK, KReg };

TOp BinaryKind(uint8_t op, TForm form) {
  static constexpr TOp kinds[5][7] = {
      {AddAccReg, AddRegAcc, AddAccK, AddKAcc, AddRegReg, AddRegK, AddKReg},
      {SubAccReg, SubRegAcc, SubAccK, SubKAcc, SubRegReg, SubRegK, SubKReg},
      {MulAccReg, MulRegAcc, MulAccK, MulKAcc, MulRegReg, MulRegK, MulKReg},
      {DivAccReg, DivRegAcc, DivAccK, DivKAcc, DivRegReg, DivRegK, DivKReg},
      {PowAccReg, PowRegAcc, PowAccK, PowKAcc, Fail, Fail, Fail},  // never asked for
  };
  const int row = op == '+' ? 0 : op == '-' ? 1 : op == '*' ? 2 : op == '/' ? 3 : 4;
  return kinds[row][static_cast<int>(form)];
}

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
  TDeriver(const TPostfixItem* items, TFastCode& code) : items_(items), code_(code) {}

  // False when the program does not fit the register file or the code; it is
  // then run item by item.
  bool Run() {
    if (!Fits()) return false;
    for (item_ = 0; item_ < 256 && !finished_; ++item_) {
      Step(items_[item_]);
      if (!ok_) return false;
    }
    if (!finished_) Emit(OnAcc(TOp::Fail));  // no end marker
    code_.Count = static_cast<uint16_t>(count_);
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

  static bool IsVariable(uint8_t c) {
    return c == 'X' || c == 'Y' || c == 'Z' || c == 'K' || c == 'T' || c == 'R' || c == 'S' || c == 'N';
  }
  // One spill slot per stack depth; constants must be finite (a stored one
  // always is).
  bool Fits() const {
    int depth = 0, deepest = 0;
    for (int i = 0; i < 256; ++i) {
      const TPostfixItem& item = items_[i];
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

  // Every step carries the item being translated, where its error points.
  void Emit(TFastOp op) {
    if (count_ == static_cast<int>(std::size(code_.Ops))) {
      ok_ = false;
      return;
    }
    op.Item = static_cast<uint8_t>(item_);
    code_.Ops[count_++] = op;
  }

  static TFastOp OnAcc(TOp kind, uint8_t a = 0, double k = 0) {
    return {kind, TSpill::None, 0, a, 0, 0, false, 0, k};
  }

  // A load form overwrites acc: the entry held there moves to its spill slot,
  // with a pending negation applied on the way.
  TFastOp LoadForm(TOp kind, uint8_t a = 0, uint8_t b = 0, double k = 0) {
    TFastOp op{kind, TSpill::None, 0, a, b, 0, false, 0, k};
    if (accAt_ >= 0) {
      TEntry& live = stack_[accAt_];
      op.Spill = live.Neg ? TSpill::NegAcc : TSpill::Acc;
      op.Slot = static_cast<uint8_t>(kFirstSpill + accAt_);
      live = {TKind::Reg, false, op.Slot, 0};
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
      Emit(OnAcc(Neg));
      e.Neg = false;
    } else {
      Emit(LoadForm(LoadNegReg, e.Reg));
      IntoAcc(i);
    }
  }

  void LoadConstant(int i) {
    Emit(LoadForm(LoadK, 0, 0, stack_[i].Value));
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
      if (IsVariable(c) && c != 'X' && c != 'Y') code_.AllVariables = true;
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
    Emit(OnAcc(TOp::Fail));
    finished_ = true;
  }

  void End() {
    if (depth_ != 1) return Fail();
    const TEntry& e = stack_[0];
    switch (e.Kind) {
      case TKind::Acc:  // the last step wrote acc
        if (e.Neg) Emit(OnAcc(Neg));
        if (ok_) code_.Ops[count_ - 1].Final = true;
        break;
      case TKind::Reg: Emit(OnAcc(e.Neg ? EndNegReg : EndReg, e.Reg)); break;
      case TKind::Const: Emit(OnAcc(EndK, 0, e.Value)); break;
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
      Emit(OnAcc(UnaryKinds(f).OnAcc));
    } else {
      Emit(LoadForm(UnaryKinds(f).OnReg, stack_[i].Reg));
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
      Emit(inAcc ? OnAcc(Sqr) : LoadForm(SqrReg, stack_[i].Reg));
    } else {
      TFastOp op = inAcc ? OnAcc(TOp::PowInt) : LoadForm(PowIntReg, stack_[i].Reg);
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
        Emit(LoadForm(LoadReg, stack_[first].Reg));
        IntoAcc(first);
      }
    }
    const TEntry& u = stack_[first];
    const TEntry& v = stack_[second];
    using enum TKind;
    if (c == '/' && v.Kind == Const && ops::RefusedDivisor(v.Value)) {
      Emit(OnAcc(Refuse));  // it always fails here, so nothing after it runs
      finished_ = true;
      return;
    }
    if (u.Kind == Acc) {
      Emit(v.Kind == Reg ? OnAcc(BinaryKind(c, TForm::AccReg), v.Reg)
                         : OnAcc(BinaryKind(c, TForm::AccK), 0, v.Value));
    } else if (v.Kind == Acc) {
      Emit(u.Kind == Reg ? OnAcc(BinaryKind(c, TForm::RegAcc), u.Reg)
                         : OnAcc(BinaryKind(c, TForm::KAcc), 0, u.Value));
    } else if (u.Kind == Reg && v.Kind == Reg) {
      Emit(LoadForm(BinaryKind(c, TForm::RegReg), u.Reg, v.Reg));
    } else if (u.Kind == Reg) {
      Emit(LoadForm(BinaryKind(c, TForm::RegK), u.Reg, 0, v.Value));
    } else {
      Emit(LoadForm(BinaryKind(c, TForm::KReg), v.Reg, 0, u.Value));
    }
    PushResult(l, neg);
  }

  const TPostfixItem* items_;
  TFastCode& code_;
  int item_ = 0;  // the item being translated
  TEntry stack_[256];
  int depth_ = 0;
  int accAt_ = -1;  // the stack entry whose value is in acc
  int count_ = 0;
  bool ok_ = true;
  bool finished_ = false;
};

// Fused steps for two common shapes, each a run of steps in the code: the sum or
// difference of two squares of registers, x^2+y^2 or -x^2-y^2 and the like, and
// K * exp(...). A fused step does the same operations in the same order; it tests
// only its result for finiteness, which is enough, as a non-finite square makes
// the sum or difference non-finite and an infinite exp makes K * exp infinite or
// NaN; the fault then raised is that of the first non-finite operation. Neither
// refuses an operand, so neither needs its item. The fused squares leave the
// spill slot of the second square unwritten: nothing reads it before a later
// spill writes it.
int FusedStep(const TFastOp* ops, int count, TFastOp& fused) {
  const TFastOp& a = ops[0];
  if (count >= 3 && a.Kind == SqrReg && a.Spill == TSpill::None) {
    const TFastOp& b = ops[1];
    const TFastOp& c = ops[2];
    const bool sum = c.Kind == AddRegAcc || c.Kind == SubRegAcc;
    if (b.Kind == SqrReg && b.Spill != TSpill::None && sum && c.A == b.Slot) {
      const bool neg = b.Spill == TSpill::NegAcc, plus = c.Kind == AddRegAcc;
      fused = c;
      fused.Kind = neg ? (plus ? NegSqrSum : NegSqrDiff) : (plus ? SqrSum : SqrDiff);
      fused.A = a.A;
      fused.B = b.A;
      return 3;
    }
  }
  if (count >= 2 && a.Kind == Exp && (ops[1].Kind == MulKAcc || ops[1].Kind == MulAccK)) {
    fused = ops[1];  // K * e and e * K are the same product
    fused.Kind = ExpMulK;
    // -(K * e) is (-K) * e, rounding being symmetric: a negation after it goes into K.
    if (count >= 3 && !fused.Final && ops[2].Kind == Neg) {
      fused.K = -fused.K;
      fused.Final = ops[2].Final;
      return 3;
    }
    return 2;
  }
  return 0;
}

void Fuse(TFastCode& code) {
  int out = 0;
  for (int i = 0; i < code.Count;) {
    TFastOp fused;
    if (const int n = FusedStep(code.Ops + i, code.Count - i, fused)) {
      code.Ops[out++] = fused;
      i += n;
    } else {
      code.Ops[out++] = code.Ops[i++];
    }
  }
  std::fill(code.Ops + out, code.Ops + code.Count, TFastOp{});
  code.Count = static_cast<uint16_t>(out);
}

}  // namespace

void Derive(const TPostfixItem* Items, TFastCode& Code) {
  Code = {};
  Code.AllVariables = false;
  if (!TDeriver(Items, Code).Run()) {
    Code = {};  // some steps may be written
    return;
  }
  Fuse(Code);
}

}  // namespace tessvane::fast
