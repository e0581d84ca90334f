// Every message the program shows, as a code. Errors travel as codes, with the
// part of the typed text or the point they concern, and become text only where
// they are shown: MessageText looks the code up in the one table of texts, in
// the language asked for.
#pragma once

#include <cstdint>
#include <optional>

namespace tessvane {

enum class TErrorCode : uint8_t {
  None,
  // Compiling f: the text is outside the language, a number has two points.
  BadExpression,
  BadNumber,
  // Evaluating f: an operand missing or left over, then the domain errors.
  BadEvaluation,
  DivisionByZero,
  BadLogarithm,
  UndefinedTangent,
  NegativeRoot,
  BadArcsin,
  BadArccos,
  BadFactorial,
  BadPowerBase,
  // The run refuses limits and counts whose loops would never end or draw too much.
  RunNeverEndsX,
  RunNeverEndsY,
  RunTooManyX,
  RunTooManyY,
  RunStepLostX,  // limits in order, but the step vanishes when added to x
  RunStepLostY,
  RunTooSlow,  // f is so costly that evaluating it at every point would take minutes
  // Fit picture finds no Scale edges that frame the surface.
  FitBehindEye,     // a point drawn lies behind the eye or level with it
  FitNothingDrawn,  // every cell is left out
  FitOutOfReach,    // the edges it needs lie beyond what the texts and the mapping can hold
  // Arithmetic faults that no test catches (FloatingPointError).
  FloatOverflow,
  FloatDivisionByZero,
  FloatInvalidOperation,
  Count
};

// Default: the texts as the program has always shown them, which scripts match.
enum class TLanguage : uint8_t { Default, English };

// The exact text shown for a code (UTF-8); "" for None.
const char* MessageText(TErrorCode Code, TLanguage Language = TLanguage::Default);

// The failures of compiling, which the evaluator keeps when it is handed one.
inline bool IsCompileError(TErrorCode Code) {
  return Code == TErrorCode::BadExpression || Code == TErrorCode::BadNumber;
}

// Bytes [Offset, Offset + Length) of the text as the user typed it.
struct TTextSpan {
  int32_t Offset = 0, Length = 0;
  friend bool operator==(const TTextSpan&, const TTextSpan&) = default;
};

struct TEvalPoint {
  double X = 0, Y = 0;
  friend bool operator==(const TEvalPoint&, const TEvalPoint&) = default;
};

// A compile error has a Span; an evaluation error has the Point and, where it
// concerns one operator, function or operand of the text, its Span too.
struct TError {
  TErrorCode Code = TErrorCode::None;
  std::optional<TTextSpan> Span;
  std::optional<TEvalPoint> Point;
  bool Failed() const { return Code != TErrorCode::None; }
  friend bool operator==(const TError&, const TError&) = default;
};

}  // namespace tessvane
