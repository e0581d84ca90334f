// Reads the encoded text token by token and reorders it into postfix with an
// operator stack (shunting-yard). Both the program and the stack have fixed
// capacities; an expression that would exceed either is refused.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

#include "engine/expression.h"
#include "engine/fp_error.h"

namespace tessvane {

namespace {

// Bit pattern 400921FB54442D18.
constexpr double kPi = 3.141592653589793;

constexpr int kMaxProgramItems = 255;  // the last of the 256 items stays an end marker
constexpr int kMaxStackEntries = 255;

bool IsFunctionCode(uint8_t c) { return c >= kCodeSin && c <= kCodeFa; }
bool IsInfix(uint8_t c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// The grouping the pops below give, loosest first:
//   infix + -      left to right
//   prefix -       covers the whole product, quotient or power after it
//   * /            left to right
//   ^              left to right: 2^3^2 is (2^3)^2
//   function       binds tightest: sin(x)^2 is (sin x)^2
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

// The output and the operator stack, each entry with the typed characters it
// came from. A token that does not fit is remembered as the fault.
class TCompiler {
 public:
  bool Append(TPostfixItem item, TTextSpan source) {
    if (count_ == kMaxProgramItems) return Refuse(source);
    items_[count_] = item;
    source_[count_++] = source;
    return true;
  }
  bool Push(uint8_t code, TTextSpan source) {
    if (depth_ == kMaxStackEntries) return Refuse(source);
    stack_[depth_++] = {code, source};
    return true;
  }
  bool Empty() const { return depth_ == 0; }
  uint8_t Top() const { return stack_[depth_ - 1].Code; }
  TTextSpan TopSource() const { return stack_[depth_ - 1].Source; }
  void Drop() { --depth_; }
  bool PopToOutput() {
    const TPending top = stack_[--depth_];
    return Append({top.Code, 0.0}, top.Source);
  }
  bool Refuse(TTextSpan where) {
    fault_ = where;
    return false;
  }
  TTextSpan Fault() const { return fault_; }
  TPostfixProgram Program() const {
    return TPostfixProgram({items_, static_cast<std::size_t>(count_)},
                           {source_, static_cast<std::size_t>(count_)});
  }

 private:
  struct TPending {
    uint8_t Code = 0;
    TTextSpan Source;
  };
  TPostfixItem items_[kMaxProgramItems];
  TTextSpan source_[kMaxProgramItems];
  int count_ = 0;
  TPending stack_[kMaxStackEntries] = {};
  int depth_ = 0;
  TTextSpan fault_;
};

// The typed characters of the encoded bytes [start, start + length).
TTextSpan SourceOf(const TNormalisedText& text, int start, int length) {
  const TTextSpan first = text.Source[start], last = text.Source[start + length - 1];
  return {first.Offset, last.Offset + last.Length - first.Offset};
}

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

void ConvertToPostfix(const std::string& Text, TError& Error, TPostfixProgram& Program) {
  // Error is left as it was until the outcome is known: a number beyond the
  // double range leaves by FloatingPointError.
  TError normalising;
  const TNormalisedText text = NormaliseExpression(Text, normalising);
  if (normalising.Failed()) {
    Error = normalising;
    return;
  }
  auto refuse = [&Error](TErrorCode code, TTextSpan where) { Error = {code, where, std::nullopt}; };
  TCompiler compiler;
  int position = 1;
  double value = 0;
  int length = 0;
  char kind = 0;
  while (ScanToken(text.Encoded, position, value, length, kind)) {
    const uint8_t k = static_cast<uint8_t>(kind);
    int step = 1;
    if (k == '$' || k == '#') step = length;
    const TTextSpan source = SourceOf(text, position - 1, step);
    bool ok = true;
    switch (k) {
      case '#': return refuse(TErrorCode::BadNumber, source);
      case '$': ok = compiler.Append({'$', value}, source); break;
      case 'K':
      case 'N':
      case 'R':
      case 'S':
      case 'T':
      case 'X':
      case 'Y':
      case 'Z': ok = compiler.Append({k, 0.0}, source); break;
      case 'P': ok = compiler.Append({'$', kPi}, source); break;
      case '(': ok = compiler.Push(k, source); break;
      case ')':
        while (ok && !compiler.Empty() && compiler.Top() != '(') ok = compiler.PopToOutput();
        if (ok && compiler.Empty()) ok = compiler.Refuse(source);  // closes nothing
        if (ok) compiler.Drop();
        break;
      default:
        if (!IsInfix(k) && !(k >= kCodeNeg && k <= kCodeFa)) {
          ok = compiler.Refuse(source);
          break;
        }
        while (ok && !compiler.Empty() && Pops(k, compiler.Top())) ok = compiler.PopToOutput();
        if (ok) ok = compiler.Push(k, source);
        break;
    }
    if (!ok) return refuse(TErrorCode::BadExpression, compiler.Fault());
    position += step;
  }
  bool ok = true;
  while (ok && !compiler.Empty() && compiler.Top() != '(') ok = compiler.PopToOutput();
  if (!ok) return refuse(TErrorCode::BadExpression, compiler.Fault());
  Program = compiler.Program();
  Error = {};
  if (!compiler.Empty()) refuse(TErrorCode::BadExpression, compiler.TopSource());  // "(" never closed
}

TPostfixProgram::TPostfixProgram(std::span<const TPostfixItem> Items, std::span<const TTextSpan> Source) {
  std::copy_n(Items.begin(), std::min(Items.size(), std::size(items_)), items_);
  std::copy_n(Source.begin(), std::min(Source.size(), std::size(source_)), source_);
  fast::Derive(items_, fast_);
}

TPostfixProgram TPostfixProgram::ItemByItem() const {
  TPostfixProgram plain = *this;
  plain.fast_ = {};
  return plain;
}

}  // namespace tessvane
