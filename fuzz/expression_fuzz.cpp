// Bytes in as the text of f(x, y): scan tokens, compile, evaluate at a few points.
// Every outcome must be a finite value with no error, a compile error that
// points inside the text, an evaluation error at the point evaluated, or
// FloatingPointError; and the derived register code must agree bit for bit with
// running the items one by one. Anything else traps.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine/expression.h"
#include "engine/fp_error.h"

namespace {

using namespace tessvane;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool IsEvaluationError(TErrorCode code) {
  return code >= TErrorCode::BadEvaluation && code <= TErrorCode::BadPowerBase;
}

bool InsideText(const std::optional<TTextSpan>& span, const std::string& text) {
  return !span ||
         (span->Offset >= 0 && span->Length >= 0 &&
          static_cast<std::size_t>(span->Offset) + static_cast<std::size_t>(span->Length) <= text.size());
}

bool IsFaultText(const char* t) {
  return std::strcmp(t, "Floating point overflow") == 0 ||
         std::strcmp(t, "Floating point division by zero") == 0 ||
         std::strcmp(t, "Invalid floating point operation") == 0;
}

// What one evaluation came to, for comparing the two ways of running a program.
struct TOutcome {
  uint64_t Bits = 0;
  TError Error;
  int Fault = -1;
  friend bool operator==(const TOutcome&, const TOutcome&) = default;
};

TOutcome Evaluate(const TPostfixProgram& program, const TExprVariables& vars, const std::string& text) {
  TOutcome o;
  TError error;
  try {
    const double z = EvaluatePostfix(program, error, vars);
    o.Bits = std::bit_cast<uint64_t>(z);
    o.Error = error;
    if (!error.Failed()) {
      Check(std::isfinite(z));
    } else {
      Check(IsEvaluationError(error.Code));
      Check(error.Point && error.Point->X == vars.VarX && error.Point->Y == vars.VarY);
      Check(InsideText(error.Span, text));
      Check(z == 0);
    }
  } catch (const FloatingPointError& e) {
    Check(IsFaultText(e.what()));
    o.Fault = static_cast<int>(e.Fault());
  }
  return o;
}

constexpr double kPoints[][2] = {
    {0, 0}, {-2, -2}, {2, 2}, {0.5, -1.5}, {-3.5, 1e-7}, {1, 1}, {1e300, -1e-300}, {-0.0, 3.141592653589793},
};

TPostfixProgram program, itemsOnly;

// A token read anywhere lies inside the text; a number is finite and not negative.
void CheckTokens(const std::string& text) {
  const int last = static_cast<int>(std::min<std::size_t>(text.size(), 256)) + 1;
  for (int position = -1; position <= last; ++position) {
    double value = -1;
    int length = -1;
    char kind = 0;
    try {
      const bool read = ScanToken(text, position, value, length, kind);
      Check(read == (position >= 1 && static_cast<std::size_t>(position) <= text.size()));
      const bool number =
          read && ((text[position - 1] >= '0' && text[position - 1] <= '9') || text[position - 1] == '.');
      if (read) Check(number ? kind == '$' || kind == '#' : kind == text[position - 1]);
      if (number && kind == '$')
        Check(length >= 1 && position - 1 + static_cast<std::size_t>(length) <= text.size() &&
              std::isfinite(value) && value >= 0);
    } catch (const FloatingPointError& e) {
      Check(e.Fault() == TFloatFault::Overflow);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckTokens(text);
  TError error;
  try {
    ConvertToPostfix(text, error, program);
  } catch (const FloatingPointError& e) {
    Check(IsFaultText(e.what()));  // a number beyond the double range
    return 0;
  }
  if (error.Failed()) {
    Check(IsCompileError(error.Code));
    Check(error.Span.has_value() && InsideText(error.Span, text));
    return 0;
  }
  itemsOnly = program.ItemByItem();
  for (const auto& p : kPoints) {
    TExprVariables vars;
    vars.VarX = p[0];
    vars.VarY = p[1];
    Check(Evaluate(program, vars, text) == Evaluate(itemsOnly, vars, text));
  }
  return 0;
}
