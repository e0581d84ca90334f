// Reads the encoded text token by token and reorders it into postfix with an
// operator stack (shunting-yard). Both the program and the stack have fixed
// capacities; an expression that would exceed either is refused.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

#include "expression.h"
#include "expression_fast.h"
#include "fp_error.h"

namespace tessvane {

namespace {

// Bit pattern 400921FB54442D18.
constexpr double kPi = 3.141592653589793;

constexpr int kMaxProgramItems = 255;  // the last of the 256 items stays an end marker
constexpr int kMaxStackEntries = 255;

bool IsFunctionCode(uint8_t c) { return c >= kCodeSin && c <= kCodeFa; }
bool IsInfix(uint8_t c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// Whether an arriving operator or function code pops the pending code `top`.
bool Pops(uint8_t arriving, uint8_t top) {
  if (IsFunctionCode(top)) return true;  // every arrival collects a pending function
  switch (arriving) {
    case '+':
    case '-': return IsInfix(top) || top == kCodeNeg;
    case '*':
    case '/': return top == '*' || top == '/' || top == '^';
    case '^': return top == '^';
    case kCodeNeg: return IsInfix(top);
    default: return false;  // a function pops only functions
  }
}

// The nearest double; a run of digits that is beyond the double range is the
// overflow fault of storing it, one too small for a denormal is 0.
double ConvertNumber(const char* first, const char* last, bool& valid) {
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  valid = end == last && ec != std::errc::invalid_argument;
  if (!valid || ec != std::errc::result_out_of_range) return value;
  for (const char* p = first; p != last && *p != '.'; ++p) {
    if (*p != '0') RaiseFloatFault(TFloatFault::Overflow);
  }
  return 0.0;
}

class TCompiler {
 public:
  explicit TCompiler(TPostfixProgram& out) : out_(out) {}

  bool Append(TPostfixItem item) {
    if (count_ == kMaxProgramItems) return false;
    out_.Items[count_++] = item;
    return true;
  }
  bool Push(uint8_t code) {
    if (depth_ == kMaxStackEntries) return false;
    stack_[depth_++] = code;
    return true;
  }
  bool Empty() const { return depth_ == 0; }
  uint8_t Top() const { return stack_[depth_ - 1]; }
  void Drop() { --depth_; }
  bool PopToOutput() { return Append({stack_[--depth_], 0.0}); }

 private:
  TPostfixProgram& out_;
  int count_ = 0;
  uint8_t stack_[kMaxStackEntries] = {};
  int depth_ = 0;
};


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
    if (!finished_) Emit({fast::kFail});  // no end marker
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
    return fast::kFirstSpill + deepest - 1 <= fast::kLastSpill;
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
      op.Spill = static_cast<uint8_t>(fast::kFirstSpill + accAt_);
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
      Emit({fast::kNeg});
      e.Neg = false;
    } else {
      Emit(LoadForm(fast::kLoadNeg, e.Reg));
      IntoAcc(i);
    }
  }

  void LoadConstant(int i) {
    Emit(LoadForm(fast::kLoadK, 0, 0, stack_[i].Value));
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
    Emit({fast::kFail});
    finished_ = true;
  }

  void End() {
    if (depth_ != 1) return Fail();
    const TEntry& e = stack_[0];
    switch (e.Kind) {
      case TKind::Acc: Emit({fast::kEnd, 0, 0, 0, 0, SignMask(e.Neg)}); break;
      case TKind::Reg: Emit({fast::kEndReg, e.Reg, 0, 0, 0, SignMask(e.Neg)}); break;
      case TKind::Const: Emit({fast::kEndK, 0, 0, 0, 0, 0, e.Value}); break;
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
      Emit({fast::UnaryCode(f, fast::kAcc)});
    } else {
      Emit(LoadForm(fast::UnaryCode(f, fast::kReg), stack_[i].Reg));
    }
    PushResult(i, false);
  }

  // A constant whole exponent that converts to 32 bits: IntegerPower straight away.
  bool PowInt() {
    const TEntry& exponent = stack_[depth_ - 1];
    const double a = exponent.Value;
    if (exponent.Kind != TKind::Const || !(a >= -2147483648.0 && a <= 2147483647.0) || a != std::trunc(a)) {
      return false;
    }
    const auto n = static_cast<int32_t>(a);
    const int i = depth_ - 2;
    const bool neg = stack_[i].Neg && (n & 1);
    stack_[i].Neg = false;
    if (stack_[i].Kind == TKind::Const) LoadConstant(i);
    const bool inAcc = stack_[i].Kind == TKind::Acc;
    if (n == 2) {  // 1 * x * x is x * x, the square
      Emit(inAcc ? TFastOp{fast::UnaryCode(kCodeSqr, fast::kAcc)}
                 : LoadForm(fast::UnaryCode(kCodeSqr, fast::kReg), stack_[i].Reg));
    } else {
      TFastOp op = inAcc ? TFastOp{fast::kPowIntAcc} : LoadForm(fast::kPowIntReg, stack_[i].Reg);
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
    if (stack_[first].Kind == TKind::Const && stack_[second].Kind == TKind::Const) LoadConstant(first);
    const TEntry& u = stack_[first];
    const TEntry& v = stack_[second];
    using enum TKind;
    if (u.Kind == Acc) {
      Emit(v.Kind == Reg ? TFastOp{fast::BinaryCode(c, fast::kAccReg), v.Reg}
                         : TFastOp{fast::BinaryCode(c, fast::kAccK), 0, 0, 0, 0, 0, v.Value});
    } else if (v.Kind == Acc) {
      Emit(u.Kind == Reg ? TFastOp{fast::BinaryCode(c, fast::kRegAcc), u.Reg}
                         : TFastOp{fast::BinaryCode(c, fast::kKAcc), 0, 0, 0, 0, 0, u.Value});
    } else if (u.Kind == Reg && v.Kind == Reg) {
      Emit(LoadForm(fast::BinaryCode(c, fast::kRegReg), u.Reg, v.Reg));
    } else if (u.Kind == Reg) {
      Emit(LoadForm(fast::BinaryCode(c, fast::kRegK), u.Reg, 0, v.Value));
    } else {
      Emit(LoadForm(fast::BinaryCode(c, fast::kKReg), v.Reg, 0, u.Value));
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

}  // namespace

bool ScanToken(const std::string& Text, int Position, double& Value, int& Length, char& Kind) {
  if (Position < 1 || static_cast<std::size_t>(Position) > Text.size()) return false;
  const std::size_t start = static_cast<std::size_t>(Position) - 1;
  const char c = Text[start];
  if (!((c >= '0' && c <= '9') || c == '.')) {
    Kind = c;
    return true;
  }
  std::size_t end = start;
  while (end < Text.size() && ((Text[end] >= '0' && Text[end] <= '9') || Text[end] == '.')) ++end;
  Length = static_cast<int>(end - start);
  bool valid = false;
  const double v = ConvertNumber(Text.data() + start, Text.data() + end, valid);
  if (valid) {
    Value = v;
    Kind = '$';
  } else {
    Kind = '#';
  }
  return true;
}

void ConvertToPostfix(const std::string& Text, std::string& ErrorText, TPostfixProgram& Program) {
  const std::string encoded = NormaliseExpression(Text);
  if (encoded == kMsgBadExpression || encoded == kMsgBadNumber) {
    ErrorText = encoded;
    return;
  }
  TPostfixProgram output;  // all end markers
  TCompiler compiler(output);
  int position = 1;
  double value = 0;
  int length = 0;
  char kind = 0;
  while (ScanToken(encoded, position, value, length, kind)) {
    const uint8_t k = static_cast<uint8_t>(kind);
    int step = 1;
    bool ok = true;
    switch (k) {
      case '#': ErrorText = kMsgBadNumber; return;
      case '$':
        ok = compiler.Append({'$', value});
        step = length;
        break;
      case 'K': case 'N': case 'R': case 'S': case 'T': case 'X': case 'Y': case 'Z':
        ok = compiler.Append({k, 0.0});
        break;
      case 'P': ok = compiler.Append({'$', kPi}); break;
      case '(': ok = compiler.Push(k); break;
      case ')':
        while (ok && !compiler.Empty() && compiler.Top() != '(') ok = compiler.PopToOutput();
        if (ok && compiler.Empty()) ok = false;
        if (ok) compiler.Drop();
        break;
      default:
        if (!IsInfix(k) && !(k >= kCodeNeg && k <= kCodeFa)) {
          ok = false;
          break;
        }
        while (ok && !compiler.Empty() && Pops(k, compiler.Top())) ok = compiler.PopToOutput();
        if (ok) ok = compiler.Push(k);
        break;
    }
    if (!ok) {
      ErrorText = kMsgBadExpression;
      return;
    }
    position += step;
  }
  bool ok = true;
  while (ok && !compiler.Empty() && compiler.Top() != '(') ok = compiler.PopToOutput();
  if (!ok) {
    ErrorText = kMsgBadExpression;
    return;
  }
  if (!TDeriver(output).Run()) output.FastCount = 0;
  Program = output;
  if (compiler.Empty()) {
    ErrorText.clear();
  } else {
    ErrorText = kMsgBadExpression;
  }
}

}  // namespace tessvane
