/*
 * Checks the message table behind TErrorCode and the floating point exception that uses it. Each
 * code must give its exact default text, the same text when TLanguage::Default is asked for, and
 * its English text, which is the default text itself for the codes whose english entry is null.
 * The case list must hold one entry for every code except None, and no two texts may be equal
 * within a language. FloatingPointError takes its what() text from the table through
 * FloatFaultCode.
 */
#include "engine/error.h"

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/fp_error.h"

namespace tessvane {
namespace {

// The texts as users, scripts and the golden runs know them, byte for byte, and
// the English ones, also what scripts of English users match.
TEST(ErrorTable, EveryCodeShowsItsExactText) {
  // Each row pairs a code with its default text and its English one.
  const struct {
    TErrorCode code;
    const char* text;
    const char* english;  // nullptr: the default text is English already
  } cases[] = {
      {TErrorCode::BadExpression, "Chybny vyraz", "Invalid expression"},
      {TErrorCode::BadNumber, "Chybne cislo", "Number is malformed"},
      {TErrorCode::BadEvaluation, "Chybn\xc3\xbd v\xc3\xbdraz", "Missing operator or operand"},
      {TErrorCode::DivisionByZero, "D\xc4\x9blen\xc3\xad nulou", "Division by zero"},
      {TErrorCode::BadLogarithm, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument logaritmu",
       "Logarithm of a non-positive number"},
      {TErrorCode::UndefinedTangent, "Nedefinovan\xc3\xbd tangens", "Tangent is undefined"},
      {TErrorCode::NegativeRoot, "Z\xc3\xa1porn\xc3\xbd argument odmocniny",
       "Square root of a negative number"},
      {TErrorCode::BadArcsin, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument arcsin",
       "Argument of arcsin outside -1 to 1"},
      {TErrorCode::BadArccos, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument arccos",
       "Argument of arccos outside -1 to 1"},
      {TErrorCode::BadFactorial, "Nep\xc5\x99\xc3\xadpustn\xc3\xbd argument faktori\xc3\xa1lu",
       "Factorial of a negative or fractional number"},
      {TErrorCode::BadPowerBase,
       "Nep\xc5\x99\xc3\xadpustn\xc3\xbd z\xc3\xa1klad re\xc3\xa1ln\xc3\xa9 mocniny",
       "Fractional power of a zero or negative base"},
      {TErrorCode::RunNeverEndsX,
       "Cannot draw: along x the cells would never reach the upper limit. Give two different x Function "
       "Limits, the lower one first, and a positive No. of Segments.",
       nullptr},
      {TErrorCode::RunNeverEndsY,
       "Cannot draw: along y the rows would never reach the upper limit. Give two different y Function "
       "Limits, the lower one first, and a positive No. of Segments.",
       nullptr},
      {TErrorCode::RunTooManyX, "Cannot draw: too many cells along x. Give at most 500 segments along x.",
       nullptr},
      {TErrorCode::RunTooManyY, "Cannot draw: too many rows along y. Give at most 500 segments along y.",
       nullptr},
      {TErrorCode::RunStepLostX,
       "Cannot draw: along x the step from one cell to the next is lost to rounding, so the cells would "
       "never reach the upper limit. Give x Function Limits farther apart or nearer to 0, or fewer "
       "segments.",
       nullptr},
      {TErrorCode::RunStepLostY,
       "Cannot draw: along y the step from one row to the next is lost to rounding, so the rows would "
       "never reach the upper limit. Give y Function Limits farther apart or nearer to 0, or fewer "
       "segments.",
       nullptr},
      {TErrorCode::RunTooSlow,
       "Cannot draw: evaluating f(x,y) at every point would take too long. Give fewer segments, or "
       "smaller whole exponents and factorials.",
       nullptr},
      {TErrorCode::FitBehindEye,
       "Cannot fit: part of the surface lies behind the eye or level with it. Give a larger Center Dist., or "
       "leave that part out with a height range.",
       nullptr},
      {TErrorCode::FitNothingDrawn, "Cannot fit: every cell is left out, so there is nothing to frame.",
       nullptr},
      {TErrorCode::FitOutOfReach,
       "Cannot fit: no Scale edges that the edits can hold frame this surface. Give a larger Center Dist. or "
       "other Function Limits.",
       nullptr},
      {TErrorCode::FloatOverflow, "Floating point overflow", nullptr},
      {TErrorCode::FloatDivisionByZero, "Floating point division by zero", nullptr},
      {TErrorCode::FloatInvalidOperation, "Invalid floating point operation", nullptr},
  };
  // There are 24 cases, so Count is expected to be 25 with None left out; a code added without a
  // case stops the test here before any text is compared.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(TErrorCode::Count) - 1);
  // Sets drop duplicates, so a set smaller than the case list means two codes share a text.
  std::set<std::string> distinct, distinctEnglish;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(MessageText(c.code), c.text);
    EXPECT_STREQ(MessageText(c.code, TLanguage::Default), c.text);
    // A null english entry means the English text must be the default one.
    EXPECT_STREQ(MessageText(c.code, TLanguage::English), c.english != nullptr ? c.english : c.text);
    distinct.insert(MessageText(c.code));
    distinctEnglish.insert(MessageText(c.code, TLanguage::English));
  }
  // Each message says something of its own; in English also the two look-alikes.
  EXPECT_EQ(distinct.size(), std::size(cases));
  // The English set is checked apart from the default one because codes can differ in one language
  // and coincide in the other.
  EXPECT_EQ(distinctEnglish.size(), std::size(cases));
  // None maps to an empty text in both languages.
  EXPECT_STREQ(MessageText(TErrorCode::None), "");
  EXPECT_STREQ(MessageText(TErrorCode::None, TLanguage::English), "");
}

TEST(ErrorTable, FloatingPointErrorsTakeTheirTextFromTheTable) {
  for (TFloatFault fault :
       {TFloatFault::Overflow, TFloatFault::DivisionByZero, TFloatFault::InvalidOperation}) {
    // Each of the three faults builds an exception whose what() must match the table's text for
    // its code.
    const FloatingPointError e(fault);
    EXPECT_STREQ(e.what(), MessageText(FloatFaultCode(fault)));
  }
  // One mapping is checked directly, since the loop would pass for any code whose text happened to
  // match.
  EXPECT_EQ(FloatFaultCode(TFloatFault::DivisionByZero), TErrorCode::FloatDivisionByZero);
}

}  // namespace
}  // namespace tessvane
