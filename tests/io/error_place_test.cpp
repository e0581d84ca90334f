#include "io/error_place.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expression.h"

namespace tessvane {
namespace {

using Lines = std::vector<std::string>;

// The lines under the message, as --render prints them, for errors the engine
// itself reports: the compiler's, and the evaluator's at a point.
TEST(ErrorPlace, CaretLinesUnderTheMessage) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"x + y", {"  x + y", "   ^"}},
      {"2*sinx", {"  2*sinx", "    ^^^^"}},
      {"x+10..2*y", {"  x+10..2*y", "    ^^^^^"}},
      {"sin(x))+(y)", {"  sin(x))+(y)", "        ^"}},
      // Characters, not bytes: "é" is one column and gets one caret.
      {"2*\xc3\xa9+x", {"  2*\xc3\xa9+x", "    ^"}},
      // A control character shows as its symbol, a stray byte as U+FFFD.
      {"x\ty", {"  x\xe2\x90\x89y", "   ^"}},
      {"x*\xff+1", {"  x*\xef\xbf\xbd+1", "    ^"}},
      // Nothing typed: the place where something was expected.
      {"", {"  ", "  ^"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TError error;
    TPostfixProgram program;
    ConvertToPostfix(c.text, error, program);
    ASSERT_TRUE(error.Failed());
    EXPECT_EQ(PlaceLines(c.text, error), c.lines);
  }
}

TEST(ErrorPlace, EvaluationErrorsShowTheirPoint) {
  const struct {
    std::string text;
    TError error;
    Lines lines;
  } cases[] = {
      {"1+LN(x-1)",
       {TErrorCode::BadLogarithm, TTextSpan{2, 2}, TEvalPoint{1, 0}},
       {"  1+LN(x-1)", "    ^^", "  at x = 1, y = 0"}},
      // Ten significant digits at most; an exponent where the size needs one.
      {"x/(y-0.4)",
       {TErrorCode::DivisionByZero, TTextSpan{1, 1}, TEvalPoint{-1.8666666666666667, 4.0000000000000036e-16}},
       {"  x/(y-0.4)", "   ^", "  at x = -1.866666667, y = 4e-16"}},
      // A fault in f has the point only.
      {"exp(1000)",
       {TErrorCode::FloatOverflow, std::nullopt, TEvalPoint{-2, 1e300}},
       {"  at x = -2, y = 1e+300"}},
      // A missing operand fails at every point alike: the point would mislead.
      {"2x", {TErrorCode::BadEvaluation, TTextSpan{1, 1}, TEvalPoint{-2, -2}}, {"  2x", "   ^"}},
      {"()", {TErrorCode::BadEvaluation, std::nullopt, TEvalPoint{-2, -2}}, {}},
      // A refusal of the limits concerns neither.
      {"x", {TErrorCode::RunTooManyX, std::nullopt, std::nullopt}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlaceLines(c.text, c.error), c.lines);
  }
}

// A text longer than a line is cut around the mark, a third of the line before
// it, "…" for each part left out; the caret still stands under the mark.
TEST(ErrorPlace, LongTextIsCutAroundTheMark) {
  const std::string ellipsis = "\xe2\x80\xa6";
  const std::string sum = [] {
    std::string s = "x";
    for (int i = 0; i < 60; ++i) s += "+x";
    return s;
  }();  // 121 characters
  const struct {
    std::string text;
    TTextSpan span;
    Lines lines;
  } cases[] = {
      // Near the start: only the end is cut.
      {sum + "+;", {3, 1}, {"  " + sum.substr(0, 72) + ellipsis, "     ^"}},
      // In the middle: both ends, the mark 24 characters into the shown part.
      {sum, {60, 1}, {"  " + ellipsis + sum.substr(36, 72) + ellipsis, "  " + std::string(25, ' ') + "^"}},
      // At the end: only the start is cut, and a place after the text still shows.
      {sum, {121, 0}, {"  " + ellipsis + sum.substr(49), "  " + std::string(73, ' ') + "^"}},
      // A mark wider than the line: carets to the line's end.
      {std::string(200, '1') + ".2.3",
       {0, 204},
       {"  " + std::string(72, '1') + ellipsis, "  " + std::string(72, '^')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span.Offset);
    const TError error{TErrorCode::BadExpression, c.span, std::nullopt};
    const Lines lines = PlaceLines(c.text, error);
    EXPECT_EQ(lines, c.lines);
    const auto marked = MarkText(c.text, error);
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(marked->Before + marked->Marked + marked->After, lines[0].substr(2));
  }
}

}  // namespace
}  // namespace tessvane
