#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expression.h"
#include "engine/fp_error.h"

namespace tessvane {
namespace {

TEST(ExpressionCompile, ScanTokenReadsNumbersAndCharacters) {
  const struct {
    std::string text;
    int position;
    char kind;
    double value;  // for '$'
    int length;    // for '$' and '#'
  } cases[] = {
      {"12.5+X", 1, '$', 12.5, 4}, {"X+12.5", 3, '$', 12.5, 4},
      {"007", 1, '$', 7, 3},       {"3.5*X", 1, '$', 3.5, 3},
      {"0.1", 1, '$', 0.1, 3},     {"1.2.3", 1, '#', 0, 5},
      {"1..2)", 1, '#', 0, 4},     {"2X", 1, '$', 2, 1},
      {"X+1", 2, '+', 0, -1},      {"X", 1, 'X', 0, -1},
      {"(", 1, '(', 0, -1},        {"\xca(X)", 1, static_cast<char>(kCodeExp), 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.position));
    double value = -99;
    int length = -1;
    char kind = 0;
    ASSERT_TRUE(ScanToken(c.text, c.position, value, length, kind));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(value, c.kind == '$' ? c.value : -99);
  }
}

TEST(ExpressionCompile, ScanTokenBeyondTheTextWritesNothing) {
  for (int position : {0, -1, 4, 5}) {
    SCOPED_TRACE(position);
    double value = -99;
    int length = -1;
    char kind = '?';
    EXPECT_FALSE(ScanToken("X+1", position, value, length, kind));
    EXPECT_EQ(value, -99);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(kind, '?');
  }
}

TEST(ExpressionCompile, NumbersBeyondTheDoubleRange) {
  double value = 0;
  int length = 0;
  char kind = 0;
  const std::string huge = "1" + std::string(400, '0');
  try {
    ScanToken(huge, 1, value, length, kind);
    ADD_FAILURE() << "no fault";
  } catch (const FloatingPointError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  // Too small for a denormal: silently 0.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  ASSERT_TRUE(ScanToken(tiny, 1, value, length, kind));
  EXPECT_EQ(kind, '$');
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(length, static_cast<int>(tiny.size()));
  // A denormal is kept.
  ASSERT_TRUE(ScanToken("0." + std::string(320, '0') + "5", 1, value, length, kind));
  EXPECT_EQ(value, 5e-321);

  TPostfixProgram program;
  const TError untouched{TErrorCode::DivisionByZero, TTextSpan{1, 2}, TEvalPoint{3, 4}};
  TError error = untouched;
  try {
    ConvertToPostfix("x+" + huge, error, program);
    ADD_FAILURE() << "no fault";
  } catch (const FloatingPointError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  EXPECT_EQ(error, untouched);
}

struct TItem {
  uint8_t code;
  double value = 0;
};

constexpr double kPi = 3.141592653589793;

// The items before the end markers; every later item must be a clean end marker.
std::vector<TItem> Items(const TPostfixProgram& p) {
  std::vector<TItem> items;
  int i = 0;
  const auto program = p.Items();
  for (; i < 256 && program[i].Code != '%'; ++i) items.push_back({program[i].Code, program[i].Value});
  for (; i < 256; ++i) {
    EXPECT_EQ(program[i].Code, '%') << "item " << i;
    EXPECT_EQ(program[i].Value, 0.0) << "item " << i;
  }
  return items;
}

TEST(ExpressionCompile, ProgramsFollowThePrecedenceTable) {
  const uint8_t neg = kCodeNeg;
  const struct {
    std::string text;
    std::vector<TItem> items;
  } cases[] = {
      {"-4*exp(-x^2-y^2)",
       {{'$', 4}, {'X'}, {'$', 2}, {'^'}, {neg}, {'Y'}, {'$', 2}, {'^'}, {'-'}, {kCodeExp}, {'*'}, {neg}}},
      {"2^3^2", {{'$', 2}, {'$', 3}, {'^'}, {'$', 2}, {'^'}}},
      {"-x^2", {{'X'}, {'$', 2}, {'^'}, {neg}}},
      {"-2^2", {{'$', 2}, {'$', 2}, {'^'}, {neg}}},
      {"(-2)^2", {{'$', 2}, {neg}, {'$', 2}, {'^'}}},
      {"sin(x)^2", {{'X'}, {kCodeSin}, {'$', 2}, {'^'}}},
      {"x^(-2)", {{'X'}, {'$', 2}, {neg}, {'^'}}},
      {"s*n", {{'S'}, {'N'}, {'*'}}},
      {"x-y-z", {{'X'}, {'Y'}, {'-'}, {'Z'}, {'-'}}},
      {"x/y*z", {{'X'}, {'Y'}, {'/'}, {'Z'}, {'*'}}},
      {"x+y*z", {{'X'}, {'Y'}, {'Z'}, {'*'}, {'+'}}},
      {"x*y+z", {{'X'}, {'Y'}, {'*'}, {'Z'}, {'+'}}},
      {"x*y^z", {{'X'}, {'Y'}, {'Z'}, {'^'}, {'*'}}},
      {"-x*y", {{'X'}, {'Y'}, {'*'}, {neg}}},
      {"-x+y", {{'X'}, {neg}, {'Y'}, {'+'}}},
      {"sqrt(k+t)*r", {{'K'}, {'T'}, {'+'}, {kCodeSqrt}, {'R'}, {'*'}}},
      {"pi", {{'$', kPi}}},
      {"pi(x)", {{'$', kPi}, {'X'}}},
      {"2x", {{'$', 2}, {'X'}}},
      {"007", {{'$', 7}}},
      {"3,5", {{'$', 3.5}}},
      {"()", {}},
      {"x+", {{'X'}, {'+'}}},
      {"/x", {{'X'}, {'/'}}},
      {"sin()", {{kCodeSin}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TPostfixProgram program;
    TError error{TErrorCode::BadNumber, TTextSpan{0, 1}, std::nullopt};  // stale, to be cleared
    ConvertToPostfix(c.text, error, program);
    EXPECT_FALSE(error.Failed());
    const std::vector<TItem> items = Items(program);
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(items[i].code, c.items[i].code);
      EXPECT_EQ(std::bit_cast<uint64_t>(items[i].value), std::bit_cast<uint64_t>(c.items[i].value));
    }
  }
}

// Each item keeps the typed characters it came from: numbers and names whole,
// a prefix minus its "-", PI both letters.
TEST(ExpressionCompile, ItemsKnowWhereTheyWereTyped) {
  TPostfixProgram program;
  TError error;
  ConvertToPostfix("-4*EXP(-x^2)+pi*12.5", error, program);
  ASSERT_FALSE(error.Failed());
  const std::vector<TTextSpan> expected = {{1, 1}, {8, 1}, {10, 1}, {9, 1},  {7, 1},  {3, 3},
                                           {2, 1}, {0, 1}, {13, 2}, {16, 4}, {15, 1}, {12, 1}};
  ASSERT_EQ(Items(program).size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(program.Source(static_cast<int>(i)), expected[i]);
  }
}

TEST(ExpressionCompile, PiHasItsExactBitPattern) {
  TPostfixProgram program;
  TError error;
  ConvertToPostfix("pi", error, program);
  EXPECT_EQ(std::bit_cast<uint64_t>(program.Items()[0].Value), 0x400921FB54442D18u);
}

class ExpressionCompileFailure : public ::testing::Test {
 protected:
  // A program from an earlier run, which a failure found before the end must leave as it was.
  void SetUp() override {
    TError error;
    ConvertToPostfix("x*y", error, program_);
    std::memcpy(&before_, &program_, sizeof program_);
  }
  bool Unchanged() const { return std::memcmp(&before_, &program_, sizeof program_) == 0; }

  TPostfixProgram program_, before_;
};

// Every compile error points at what the user typed: the offset and length of
// the offending characters in the text as typed, before anything is encoded.
TEST_F(ExpressionCompileFailure, PointsAtTheOffendingTextAndKeepsTheOldProgram) {
  constexpr TErrorCode bad = TErrorCode::BadExpression, number = TErrorCode::BadNumber;
  const struct {
    std::string text;
    TErrorCode code;
    int32_t offset, length;
  } cases[] = {
      {"", bad, 0, 0},              // nothing typed
      {"x + y", bad, 1, 1},         // a space
      {"x+y;", bad, 3, 1},          // a stray character
      {"2*\xc3\xa9+x", bad, 2, 2},  // a character outside ASCII, taken whole
      {"x*\xff", bad, 2, 1},        // a byte that begins no character
      {"SIN(x)+d", bad, 7, 1},      // a letter outside the names
      {"2*sinx", bad, 2, 4},        // an unknown name: the whole run of letters
      {"1+e^x", bad, 2, 1},         //   a lone E
      {"x*sqrt+1", bad, 2, 4},      //   a function without its "("
      {"pix", bad, 0, 3},           //   PI run into a variable
      {"bx", bad, 0, 2},            //   a run that begins no name
      {"x^-2", bad, 2, 1},          // two operators: the second
      {"x*-y", bad, 2, 1},
      {"(x+)", bad, 3, 1},  // an operator before ")": the ")"
      {".5*x", bad, 0, 1},  // a misplaced point
      {"x*5.", bad, 3, 1},
      {"x,5", bad, 1, 1},  //   a comma is a point
      {",5*x", bad, 0, 1},
      {"sin(x", bad, 3, 1},  // an unbalanced parenthesis: the "(" left open
      {"x*(", bad, 2, 1},    //   at the end
      {"((x)", bad, 0, 1},
      {"(x+(y)", bad, 0, 1},
      {"x)", bad, 1, 1},  //   the ")" that closes nothing
      {"sin(x))+(y)", bad, 6, 1},
      {")x(", bad, 0, 1},  //   counted equal, found when compiled
      {"x)+(y", bad, 1, 1},
      {"1.2.3", number, 0, 5},  // a number with two points: the number
      {"x+10..2*y", number, 2, 5},
      {"sin(2,5,1)", number, 4, 5},
      {"1.2.3+x^-2", bad, 8, 1},  // the first test to fail decides
      {"sin(x)*,5.5.5", bad, 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TError error;
    ConvertToPostfix(c.text, error, program_);
    EXPECT_EQ(error.Code, c.code);
    ASSERT_TRUE(error.Span.has_value());
    EXPECT_EQ(error.Span->Offset, c.offset);
    EXPECT_EQ(error.Span->Length, c.length);
    EXPECT_FALSE(error.Point.has_value());
    EXPECT_TRUE(Unchanged());
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(ExpressionCompileFailure, RefusesProgramsBeyondTheirCapacity) {
  // n operands of a sum make 2n - 1 items: 128 fill all 255, 129 would need 257.
  const std::string fits = "x" + Repeat("+x", 127);
  const std::string tooLong = "x" + Repeat("+x", 128);
  // Every "(" is one pending entry of the operator stack, which holds 255.
  const std::string deepest = Repeat("(", 255) + "x" + Repeat(")", 255);
  const std::string tooDeep = Repeat("(", 256) + "x" + Repeat(")", 256);
  // Every "sin(" keeps its code and a "(" pending: 128 levels would need 256 entries.
  const std::string nested = Repeat("sin(", 128) + "x" + Repeat(")", 128);

  // Refused at the token that does not fit: the last x, whose item would be the
  // 256th; the 256th "("; the "(" of the 128th sin.
  const struct {
    std::string text;
    int32_t offset, length;
  } refused[] = {
      {tooLong, 2 * 128, 1},
      {tooDeep, 255, 1},
      {nested, 127 * 4 + 3, 1},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text.substr(0, 20));
    TError error;
    ConvertToPostfix(c.text, error, program_);
    EXPECT_EQ(error.Code, TErrorCode::BadExpression);
    EXPECT_EQ(error.Span, (TTextSpan{c.offset, c.length}));
    EXPECT_TRUE(Unchanged());
  }

  TError error;
  ConvertToPostfix(fits, error, program_);
  EXPECT_FALSE(error.Failed());
  EXPECT_EQ(Items(program_).size(), 255u);
  EXPECT_EQ(EvaluatePostfix(program_, error, TExprVariables{.VarX = 1}), 128.0);
  ConvertToPostfix(deepest, error, program_);
  EXPECT_FALSE(error.Failed());
  EXPECT_EQ(Items(program_).size(), 1u);
}

}  // namespace
}  // namespace tessvane
