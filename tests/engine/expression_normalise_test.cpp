/*
 * Tests NormaliseExpression, which turns typed expression text into an encoded string and records,
 * for each encoded byte, the span of typed text it came from. Accepted texts get upper-case
 * letters, a point for a decimal comma, and single code bytes for function names and minus signs
 * that begin an expression or bracket, while a plus sign in those places is dropped. Rejected
 * texts must come back with BadExpression, an empty encoding and a span that stays inside the
 * text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expression.h"

namespace tessvane {
namespace {

// Encoded text written with the code bytes spelled out.
std::string Enc(std::initializer_list<std::string> parts) {
  // Joining the parts lets code bytes from C sit between plain pieces of text, as the encoded form
  // mixes both.
  std::string s;
  for (const std::string& p : parts) s += p;
  return s;
}
// The cast to char keeps codes above 127 as a single byte of the same value.
std::string C(uint8_t code) { return std::string(1, static_cast<char>(code)); }

TEST(ExpressionNormalise, EncodesAcceptedTexts) {
  const struct {
    std::string text, encoded;
  } cases[] = {
      {"-4*exp(-x^2-y^2)", Enc({C(kCodeNeg), "4*", C(kCodeExp), "(", C(kCodeNeg), "X^2-Y^2)"})},
      {"x+y", "X+Y"},
      {"3,5*x", "3.5*X"},
      {"3.5*x", "3.5*X"},
      {"1..2", "1..2"},
      {"1.2.3", "1.2.3"},
      {"007", "007"},
      {"sin(x)", Enc({C(kCodeSin), "(X)"})},
      {"SiN(X)", Enc({C(kCodeSin), "(X)"})},
      {"cos(y)", Enc({C(kCodeCos), "(Y)"})},
      {"tan(t)", Enc({C(kCodeTan), "(T)"})},
      {"t*tan(t)", Enc({"T*", C(kCodeTan), "(T)"})},
      {"ln(k)", Enc({C(kCodeLn), "(K)"})},
      {"fa(z)", Enc({C(kCodeFa), "(Z)"})},
      {"exp(n)", Enc({C(kCodeExp), "(N)"})},
      {"sqr(x)", Enc({C(kCodeSqr), "(X)"})},
      {"sqrt(x)", Enc({C(kCodeSqrt), "(X)"})},
      {"abs(x)", Enc({C(kCodeAbs), "(X)"})},
      {"arctan(x)", Enc({C(kCodeArctan), "(X)"})},
      {"arcsin(x)", Enc({C(kCodeArcsin), "(X)"})},
      {"arccos(x)", Enc({C(kCodeArccos), "(X)"})},
      {"pi", "P"},
      {"2*pi", "2*P"},
      {"pi(x)", "P(X)"},
      {"s*n", "S*N"},
      {"s+r", "S+R"},
      {"+x", "X"},
      {"(+x)", "(X)"},
      {"-x", Enc({C(kCodeNeg), "X"})},
      {"x-(-y)", Enc({"X-(", C(kCodeNeg), "Y)"})},
      {"x^(-2)", Enc({"X^(", C(kCodeNeg), "2)"})},
      {"x*(-y)", Enc({"X*(", C(kCodeNeg), "Y)"})},
      {"x+", "X+"},
      {")x(", ")X("},
      {"2x", "2X"},
      {"()", "()"},
      {"sin()", Enc({C(kCodeSin), "()"})},
  };
  // Some accepted texts, such as "x+", ")x(", "1.2.3" and "()", are still not well-formed
  // expressions, so acceptance here covers only characters and names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The error starts out failed with a span, so the check below proves a success clears a stale
    // error rather than merely leaving it untouched.
    TError error{TErrorCode::BadNumber, TTextSpan{0, 1}, std::nullopt};  // stale, to be cleared
    const TNormalisedText normalised = NormaliseExpression(c.text, error);
    EXPECT_EQ(normalised.Encoded, c.encoded);
    // One source span per encoded byte, so a byte at any index can be traced back to the typed
    // characters.
    EXPECT_EQ(normalised.Source.size(), normalised.Encoded.size());
    EXPECT_FALSE(error.Failed());
  }
}

// Each encoded byte knows the typed characters it stands for: a function code
// its whole name, PI both letters; a dropped sign leaves a gap.
TEST(ExpressionNormalise, EncodedBytesMapBackToTheTypedText) {
  const struct {
    std::string text;
    // Each span is an offset and length into the typed text; in "(+pi)" the bracket is {0, 1}, the
    // dropped plus at offset 1 has no span, and "pi" becomes one byte with span {2, 2}.
    std::vector<TTextSpan> source;
  } cases[] = {
      {"-4*exp(-x^2)", {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}},
      {"+x", {{1, 1}}},
      {"(+pi)", {{0, 1}, {2, 2}, {4, 1}}},
      {"2,5*arccos(s)", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 6}, {10, 1}, {11, 1}, {12, 1}}},
      {"sqrt(x)+sqr(t)+sin(n)",
       {{0, 4},
        {4, 1},
        {5, 1},
        {6, 1},
        {7, 1},
        {8, 3},
        {11, 1},
        {12, 1},
        {13, 1},
        {14, 1},
        {15, 3},
        {18, 1},
        {19, 1},
        {20, 1}}},
      {"t*tan(t)", {{0, 1}, {1, 1}, {2, 3}, {5, 1}, {6, 1}, {7, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TError error;
    EXPECT_EQ(NormaliseExpression(c.text, error).Source, c.source);
  }
}

TEST(ExpressionNormalise, RejectsMalformedTexts) {
  // Covers spaces and tabs, bare or trailing points and commas, unknown letters and names,
  // functions without brackets, unbalanced brackets, non-ASCII bytes and an embedded NUL, which
  // needs the explicit length 3 because a plain literal would end at it.
  const std::string rejected[] = {
      "",          "x + y",
      " x",        "x ",
      ".5*x",      "5.*x",
      "x.5",       "5.",
      ".5",        "(.5)",
      "sinx",      "sin x",
      "sin",       "e^x",
      "1e5",       "x*-y",
      "x^-2",      "x--y",
      "x+)",       "(x",
      "x)",        "xy",
      "pix",       "p",
      "d",         "m",
      "b",         "i",
      "o",         "q",
      "bx",        "abs",
      "sqrt",      "arc(x)",
      "x,",        ",5",
      "x\x80",     "\xff",
      "x\xc5\xbe", "\xc5\xbex",
      "x=y",       "x;y",
      "[x]",       "x\ty",
      "sin(x))",   std::string("x\0y", 3),
  };
  for (const std::string& text : rejected) {
    SCOPED_TRACE(text);
    TError error;
    const TNormalisedText normalised = NormaliseExpression(text, error);
    EXPECT_EQ(error.Code, TErrorCode::BadExpression);
    EXPECT_EQ(normalised.Encoded, "");
    // ASSERT stops the case before the span is dereferenced on the next line.
    ASSERT_TRUE(error.Span.has_value());
    // For the empty text this forces the span's offset and length to add up to zero.
    EXPECT_LE(error.Span->Offset + error.Span->Length, static_cast<int32_t>(text.size()));
  }
}

}  // namespace
}  // namespace tessvane
