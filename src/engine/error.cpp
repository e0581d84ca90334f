#include "engine/error.h"

#include <cstddef>
#include <iterator>

namespace tessvane {

namespace {

// One row per code, in the order of TErrorCode. A translation is one more
// field per row.
struct TMessage {
  TErrorCode Code;
  const char* Czech;
};

constexpr TMessage kMessages[] = {
    {TErrorCode::None, ""},
    {TErrorCode::BadExpression, "Chybny vyraz"},
    {TErrorCode::BadNumber, "Chybne cislo"},
    {TErrorCode::BadEvaluation, "Chybný výraz"},
    {TErrorCode::DivisionByZero, "Dělení nulou"},
    {TErrorCode::BadLogarithm, "Nepřípustný argument logaritmu"},
    {TErrorCode::UndefinedTangent, "Nedefinovaný tangens"},
    {TErrorCode::NegativeRoot, "Záporný argument odmocniny"},
    {TErrorCode::BadArcsin, "Nepřípustný argument arcsin"},
    {TErrorCode::BadArccos, "Nepřípustný argument arccos"},
    {TErrorCode::BadFactorial, "Nepřípustný argument faktoriálu"},
    {TErrorCode::BadPowerBase, "Nepřípustný základ reálné mocniny"},
    {TErrorCode::RunNeverEndsX,
     "Cannot draw: along x the cells would never reach the upper limit. Give two different x "
     "Function Limits, the lower one first, and a positive No. of Segments."},
    {TErrorCode::RunNeverEndsY,
     "Cannot draw: along y the rows would never reach the upper limit. Give two different y "
     "Function Limits, the lower one first, and a positive No. of Segments."},
    {TErrorCode::RunTooManyX, "Cannot draw: too many cells along x. Give at most 500 segments along x."},
    {TErrorCode::RunTooManyY, "Cannot draw: too many rows along y. Give at most 500 segments along y."},
    {TErrorCode::RunStepLostX,
     "Cannot draw: along x the step from one cell to the next is lost to rounding, so the cells would "
     "never reach the upper limit. Give x Function Limits farther apart or nearer to 0, or fewer segments."},
    {TErrorCode::RunStepLostY,
     "Cannot draw: along y the step from one row to the next is lost to rounding, so the rows would "
     "never reach the upper limit. Give y Function Limits farther apart or nearer to 0, or fewer segments."},
    {TErrorCode::RunTooSlow,
     "Cannot draw: evaluating f(x,y) at every point would take too long. Give fewer segments, or "
     "smaller whole exponents and factorials."},
    {TErrorCode::FitBehindEye,
     "Cannot fit: part of the surface lies behind the eye or level with it. Give a larger Center Dist., "
     "or leave that part out with a height range."},
    {TErrorCode::FitNothingDrawn, "Cannot fit: every cell is left out, so there is nothing to frame."},
    {TErrorCode::FitOutOfReach,
     "Cannot fit: no Scale edges that the edits can hold frame this surface. Give a larger Center Dist. "
     "or other Function Limits."},
    {TErrorCode::FloatOverflow, "Floating point overflow"},
    {TErrorCode::FloatDivisionByZero, "Floating point division by zero"},
    {TErrorCode::FloatInvalidOperation, "Invalid floating point operation"},
};

// Every code has its row, in its place, with a text.
constexpr bool TableIsComplete() {
  if (std::size(kMessages) != static_cast<std::size_t>(TErrorCode::Count)) return false;
  for (std::size_t i = 0; i < std::size(kMessages); ++i) {
    if (kMessages[i].Code != static_cast<TErrorCode>(i)) return false;
    if (kMessages[i].Czech == nullptr || (i != 0 && kMessages[i].Czech[0] == '\0')) return false;
  }
  return true;
}
static_assert(TableIsComplete(), "every error code needs its row in kMessages, in the order of TErrorCode");

}  // namespace

const char* MessageText(TErrorCode Code) {
  const auto i = static_cast<std::size_t>(Code);
  return i < std::size(kMessages) ? kMessages[i].Czech : "";
}

}  // namespace tessvane
