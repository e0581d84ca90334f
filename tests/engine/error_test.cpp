#include "engine/error.h"

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/fp_error.h"

namespace tessvane {
namespace {

// The texts as users, scripts and the golden runs know them, byte for byte.
TEST(ErrorTable, EveryCodeShowsItsExactText) {
  const struct {
    TErrorCode code;
    const char* text;
  } cases[] = {
      {TErrorCode::BadExpression, "Chybny vyraz"},
      {TErrorCode::BadNumber, "Chybne cislo"},
      {TErrorCode::BadEvaluation, "Chybn\xc3\xbd v\xc3\xbdraz"},
      {TErrorCode::DivisionByZero, "D\xc4\x9blen\xc3\xad nulou"},
      {TErrorCode::BadLogarithm, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument logaritmu"},
      {TErrorCode::UndefinedTangent, "Nedefinovan\xc3\xbd tangens"},
      {TErrorCode::NegativeRoot, "Z\xc3\xa1porn\xc3\xbd argument odmocniny"},
      {TErrorCode::BadArcsin, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument arcsin"},
      {TErrorCode::BadArccos, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument arccos"},
      {TErrorCode::BadFactorial, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument faktori\xc3\xa1lu"},
      {TErrorCode::BadPowerBase,
       "Nep\xc5\x99\xc3\xadpustn\xc3\xbd z\xc3\xa1klad re\xc3\xa1ln\xc3\xa9 mocniny"},
      {TErrorCode::RunNeverEndsX,
       "Cannot draw: along x the cells would never reach the upper limit. Give two different x Function "
       "Limits, the lower one first, and a positive No. of Segments."},
      {TErrorCode::RunNeverEndsY,
       "Cannot draw: along y the rows would never reach the upper limit. Give two different y Function "
       "Limits, the lower one first, and a positive No. of Segments."},
      {TErrorCode::RunTooManyX, "Cannot draw: too many cells along x. Give at most 500 segments along x."},
      {TErrorCode::RunTooManyY, "Cannot draw: too many rows along y. Give at most 500 segments along y."},
      {TErrorCode::RunStepLostX,
       "Cannot draw: along x the step from one cell to the next is lost to rounding, so the cells would "
       "never reach the upper limit. Give x Function Limits farther apart or nearer to 0, or fewer "
       "segments."},
      {TErrorCode::RunStepLostY,
       "Cannot draw: along y the step from one row to the next is lost to rounding, so the rows would "
       "never reach the upper limit. Give y Function Limits farther apart or nearer to 0, or fewer "
       "segments."},
      {TErrorCode::RunTooSlow,
       "Cannot draw: evaluating f(x,y) at every point would take too long. Give fewer segments, or "
       "smaller whole exponents and factorials."},
      {TErrorCode::FitBehindEye,
       "Cannot fit: part of the surface lies behind the eye or level with it. Give a larger Center Dist., or "
       "leave that part out with a height range."},
      {TErrorCode::FitNothingDrawn, "Cannot fit: every cell is left out, so there is nothing to frame."},
      {TErrorCode::FitOutOfReach,
       "Cannot fit: no Scale edges that the edits can hold frame this surface. Give a larger Center Dist. or "
       "other Function Limits."},
      {TErrorCode::FloatOverflow, "Floating point overflow"},
      {TErrorCode::FloatDivisionByZero, "Floating point division by zero"},
      {TErrorCode::FloatInvalidOperation, "Invalid floating point operation"},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(TErrorCode::Count) - 1);
  std::set<std::string> distinct;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(MessageText(c.code), c.text);
    distinct.insert(MessageText(c.code));
  }
  EXPECT_EQ(distinct.size(), std::size(cases));
  EXPECT_STREQ(MessageText(TErrorCode::None), "");
}

TEST(ErrorTable, FloatingPointErrorsTakeTheirTextFromTheTable) {
  for (TFloatFault fault :
       {TFloatFault::Overflow, TFloatFault::DivisionByZero, TFloatFault::InvalidOperation}) {
    const FloatingPointError e(fault);
    EXPECT_STREQ(e.what(), MessageText(FloatFaultCode(fault)));
  }
  EXPECT_EQ(FloatFaultCode(TFloatFault::DivisionByZero), TErrorCode::FloatDivisionByZero);
}

}  // namespace
}  // namespace tessvane
