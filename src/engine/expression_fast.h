// Private to the expression engine: the register code that ConvertToPostfix
// derives from the items and EvaluatePostfix runs. The top value lives in a
// register (acc); the others in a file of 256 doubles: the eight variables and
// one spill slot per stack depth. Constants sit in the ops.
#pragma once

#include <cstdint>

#include "engine/expression.h"

namespace tessvane::fast {

// Register file: variables X, Y, Z, K, T, R, S, N first, then the spill slots.
inline constexpr int kFirstSpill = 8;
inline constexpr int kLastSpill = 255;

// Every result goes to acc. "Acc" forms work on acc. Load forms read only
// registers or K; each comes in three codes: the second ("S") first stores acc,
// which holds a live value, in r[Spill], the third ("N") stores -acc there.
enum : uint8_t {
  kFail = 0,                  // "Chybný výraz"; zero-filled code fails
  kEnd,                       // result acc, sign flipped by Sign (what a step's final twin does)
  kEndReg,                    // result r[A], sign flipped by Sign
  kEndK,                      // result K
  kNeg,                       // acc = -acc
  kPowIntAcc,                 // acc ^ N with N whole, as IntegerPower
  kExpMulK,                   // acc = K * exp(acc): an exp step and a multiplication by K fused;
                              // its final twin takes the flipped sign into K and leaves Sign 0
  kUnused,                    // fails, as kFail
  kLoadK,                     // acc = K
  kLoadReg = kLoadK + 3,      // acc = r[A]
  kLoadNeg = kLoadReg + 3,    // acc = -r[A]
  kPowIntReg = kLoadNeg + 3,  // r[A] ^ N
  // Two squares and their sum or difference fused: s = r[A] * r[A], negated
  // when kSqrPairNeg is added; acc = s + r[B] * r[B], or s - r[B] * r[B] when
  // kSqrPairMinus is added.
  kSqrPair = kPowIntReg + 3,
  kSqrPairMinus = 1,
  kSqrPairNeg = 2,
  kFirstBinary = kSqrPair + 4,
};

// acc op r[A], r[A] op acc, acc op K, K op acc; then the load forms
// r[A] op r[B], r[A] op K, K op r[A], each with its two spilling twins. The
// power, the last operator, has only the first four: its operand is loaded first.
enum TBinaryForm {
  kAccReg,
  kRegAcc,
  kAccK,
  kKAcc,
  kRegReg,
  kRegK = kRegReg + 3,
  kKReg = kRegK + 3,
  kBinaryForms = kKReg + 3
};
enum TUnaryForm { kAcc, kReg, kUnaryForms = kReg + 3 };

constexpr int BinaryIndex(uint8_t op) {
  return op == '+' ? 0 : op == '-' ? 1 : op == '*' ? 2 : op == '/' ? 3 : 4;
}
constexpr uint8_t BinaryCode(uint8_t op, int form) {
  return static_cast<uint8_t>(kFirstBinary + kBinaryForms * BinaryIndex(op) + form);
}
inline constexpr uint8_t kFirstUnary = BinaryCode('^', kRegReg);

// Functions 200..211; the prefix minus is folded into signs and kNeg.
constexpr uint8_t UnaryCode(uint8_t function, int form) {
  return static_cast<uint8_t>(kFirstUnary + kUnaryForms * (function - kCodeSin) + form);
}

// The codes fill 0..127 exactly. kFinal added to a code marks the last step,
// which returns acc (sign flipped by Sign) in place of an end step; so every
// byte is a code.
inline constexpr int kFinal = 128;
static_assert(kFirstUnary + kUnaryForms * (kCodeFa - kCodeSin + 1) == kFinal);

// Fills program.Fast from program.Items, or leaves FastCount 0 when the program
// needs more registers or steps than there are; it then runs item by item.
void Derive(TPostfixProgram& program);

}  // namespace tessvane::fast
