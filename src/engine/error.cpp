#include "engine/error.h"

#include <cstddef>
#include <iterator>

namespace tessvane {

namespace {

// A row's English text, or kAsDefault where the default text is English
// already, so that no text is kept twice. It has no default value: a row
// without its English text does not compile.
struct TEnglish {
  constexpr TEnglish(const char* text) : Text(text) {}
  const char* Text;  // nullptr for kAsDefault
};
constexpr TEnglish kAsDefault(nullptr);

// One row per code, in the order of TErrorCode: the default text, then the English one.
struct TMessage {
  TErrorCode Code;
  const char* Default;
  TEnglish English;
};

constexpr TMessage kMessages[] = {
    {TErrorCode::None, "", kAsDefault},
    // A text outside the language, against an expression that does not form one
    // value below: alike by default, told apart in English.
    {TErrorCode::BadExpression, "Chybny vyraz", "Invalid expression"},
    {TErrorCode::BadNumber, "Chybne cislo", "Number is malformed"},
    {TErrorCode::BadEvaluation, "Chybný výraz", "Missing operator or operand"},
    {TErrorCode::DivisionByZero, "Dělení nulou", "Division by zero"},
    {TErrorCode::BadLogarithm, "Nepřípustný argument logaritmu", "Logarithm of a non-positive number"},
    {TErrorCode::UndefinedTangent, "Nedefinovaný tangens", "Tangent is undefined"},
    {TErrorCode::NegativeRoot, "Záporný argument odmocniny", "Square root of a negative number"},
    {TErrorCode::BadArcsin, "Nepřípustný argument arcsin", "Argument of arcsin outside -1 to 1"},
    {TErrorCode::BadArccos, "Nepřípustný argument arccos", "Argument of arccos outside -1 to 1"},
    {TErrorCode::BadFactorial, "Nepřípustný argument faktoriálu",
     "Factorial of a negative or fractional number"},
    {TErrorCode::BadPowerBase, "Nepřípustný základ reálné mocniny",
     "Fractional power of a zero or negative base"},
    {TErrorCode::RunNeverEndsX,
     "Cannot draw: along x the cells would never reach the upper limit. Give two different x "
     "Function Limits, the lower one first, and a positive No. of Segments.",
     kAsDefault},
    {TErrorCode::RunNeverEndsY,
     "Cannot draw: along y the rows would never reach the upper limit. Give two different y "
     "Function Limits, the lower one first, and a positive No. of Segments.",
     kAsDefault},
    {TErrorCode::RunTooManyX, "Cannot draw: too many cells along x. Give at most 500 segments along x.",
     kAsDefault},
    {TErrorCode::RunTooManyY, "Cannot draw: too many rows along y. Give at most 500 segments along y.",
     kAsDefault},
    {TErrorCode::RunStepLostX,
     "Cannot draw: along x the step from one cell to the next is lost to rounding, so the cells would "
     "never reach the upper limit. Give x Function Limits farther apart or nearer to 0, or fewer segments.",
     kAsDefault},
    {TErrorCode::RunStepLostY,
     "Cannot draw: along y the step from one row to the next is lost to rounding, so the rows would "
     "never reach the upper limit. Give y Function Limits farther apart or nearer to 0, or fewer segments.",
     kAsDefault},
    {TErrorCode::RunTooSlow,
     "Cannot draw: evaluating f(x,y) at every point would take too long. Give fewer segments, or "
     "smaller whole exponents and factorials.",
     kAsDefault},
    {TErrorCode::FitBehindEye,
     "Cannot fit: part of the surface lies behind the eye or level with it. Give a larger Center Dist., "
     "or leave that part out with a height range.",
     kAsDefault},
    {TErrorCode::FitNothingDrawn, "Cannot fit: every cell is left out, so there is nothing to frame.",
     kAsDefault},
    {TErrorCode::FitOutOfReach,
     "Cannot fit: no Scale edges that the edits can hold frame this surface. Give a larger Center Dist. "
     "or other Function Limits.",
     kAsDefault},
    {TErrorCode::FloatOverflow, "Floating point overflow", kAsDefault},
    {TErrorCode::FloatDivisionByZero, "Floating point division by zero", kAsDefault},
    {TErrorCode::FloatInvalidOperation, "Invalid floating point operation", kAsDefault},
};

// Every code has its row, in its place, with a text in each language.
constexpr bool TableIsComplete() {
  if (std::size(kMessages) != static_cast<std::size_t>(TErrorCode::Count)) return false;
  for (std::size_t i = 0; i < std::size(kMessages); ++i) {
    const TMessage& m = kMessages[i];
    if (m.Code != static_cast<TErrorCode>(i) || m.Default == nullptr) return false;
    if (i != 0 && (m.Default[0] == '\0' || (m.English.Text != nullptr && m.English.Text[0] == '\0')))
      return false;
  }
  return true;
}
static_assert(TableIsComplete(),
              "every error code needs its row in kMessages, in the order of TErrorCode, with both texts");

}  // namespace

const char* MessageText(TErrorCode Code, TLanguage Language) {
  const auto i = static_cast<std::size_t>(Code);
  if (i >= std::size(kMessages)) return "";
  const TMessage& m = kMessages[i];
  return Language == TLanguage::English && m.English.Text != nullptr ? m.English.Text : m.Default;
}

}  // namespace tessvane
