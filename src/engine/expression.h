// The expression engine of f(x, y): NormaliseExpression tests and encodes the
// text, ConvertToPostfix compiles it once per run, EvaluatePostfix runs the
// program at the current variables. Malformed text and domain errors come back
// as a TError (engine/error.h); untested arithmetic faults raise FloatingPointError.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/expression_fast.h"

namespace tessvane {

// One-byte codes of the prefix minus and the functions in encoded text and programs.
enum : uint8_t {
  kCodeNeg = 199,
  kCodeSin,
  kCodeCos,
  kCodeExp,
  kCodeLn,
  kCodeArctan,
  kCodeTan,
  kCodeSqr,
  kCodeSqrt,
  kCodeAbs,
  kCodeArcsin,
  kCodeArccos,
  kCodeFa
};

inline constexpr const char* FunctionNames[12] = {"ABS",    "SIN",    "SQR", "SQRT", "COS", "ARCTAN",
                                                  "ARCSIN", "ARCCOS", "EXP", "LN",   "TAN", "FA"};

struct TPostfixItem {
  uint8_t Code = '%';  // '$' number, a variable letter, an operator, 199..211, '%' end
  double Value = 0;
};

// The variables an expression sees; Z, K, T, R, S and N stay 0.
struct TExprVariables {
  double VarX = 0, VarY = 0, VarZ = 0;
  double VarK = 0, VarT = 0, VarR = 0, VarS = 0, VarN = 0;
};

// A compiled f: the items in evaluation order, ended by the first '%', each with
// the typed characters it stands for; and the register code derived from them,
// which gives bit-identical results, errors and faults. Both are fixed when the
// program is built, so they cannot drift apart. At most 255 items carry a program.
class TPostfixProgram {
 public:
  // 256 end markers: a program with no value.
  TPostfixProgram() = default;
  // Items (at most 256), then end markers; derives the register code.
  explicit TPostfixProgram(std::span<const TPostfixItem> Items, std::span<const TTextSpan> Source = {});

  std::span<const TPostfixItem, 256> Items() const { return items_; }
  TTextSpan Source(int Item) const { return source_[Item]; }
  // Register steps; 0 when the items run one by one.
  int RegisterSteps() const { return fast_.Count; }
  // The same items with no register code: the reference it is tested against.
  TPostfixProgram ItemByItem() const;

 private:
  friend double EvaluatePostfix(const TPostfixProgram&, TError&, const TExprVariables&);
  TPostfixItem items_[256];
  TTextSpan source_[256];
  fast::TFastCode fast_;
};

// The encoded text, and for each of its bytes the characters of Text it stands
// for (a function code the whole name). Error is BadExpression with the
// offending character or name, and Encoded empty, when Text is not in the language.
struct TNormalisedText {
  std::string Encoded;
  std::vector<TTextSpan> Source;
};
TNormalisedText NormaliseExpression(const std::string& Text, TError& Error);

// Reads the token at the 1-based Position; false beyond the end. Kind '$' for a
// number (Value, Length set), '#' for a malformed number, else the character itself.
bool ScanToken(const std::string& Text, int Position, double& Value, int& Length, char& Kind);

// x to the power n: for |n| up to 4096 the product of |n| factors x, each
// rounded to a double, then 1/product for a negative n. Beyond that, +-0 and
// +-1 by parity, else the extended-precision power rounded once, which is never
// less accurate and takes no longer for 2^31 than for 5. A product or quotient
// beyond the double range raises FloatingPointError, and so does 1/0.
double IntegerPower(int32_t n, double x);

// Error None on success, else BadExpression or BadNumber with the offending part
// of Text, and Program not to be used. A program that would need more than 255
// items or 255 pending operators is refused at the token that does not fit; a
// number beyond the double range raises FloatingPointError.
void ConvertToPostfix(const std::string& Text, TError& Error, TPostfixProgram& Program);

// Roughly what one evaluation costs, in units of about one multiplication:
// whole powers with a constant exponent count their multiplications, factorials
// of a constant their factors (of any other argument the most before overflow),
// every other step a few units.
double EvaluationCost(const TPostfixProgram& Program);

// f at Vars. Leaves Error alone and returns 0 when it holds a compile error;
// otherwise clears it, and on a domain error, a missing operand or a leftover
// one sets the code, the point and, where known, the item concerned, and
// returns 0. Faults that nothing tests for raise FloatingPointError. Allocates nothing.
double EvaluatePostfix(const TPostfixProgram& Program, TError& Error, const TExprVariables& Vars);

}  // namespace tessvane
