// Private to the expression engine: the register code that ConvertToPostfix
// derives from the items and EvaluatePostfix runs. The top value lives in a
// register (acc); the others in a file of 256 doubles: the eight variables, one
// spill slot per stack depth, and a scratch slot. Constants sit in the ops.
#pragma once

#include <cstdint>

#include "expression.h"

namespace tessvane::fast {

// Register file: variables X, Y, Z, K, T, R, S, N first, then the spill slots.
inline constexpr int kFirstSpill = 8;
inline constexpr uint8_t kScratch = 255;  // where a load form spills when acc holds nothing live

// Forms: "Acc" works on acc; a load form reads registers or K and first spills
// acc to r[Spill] with its sign flipped by Sign. Every result goes to acc.
enum : uint8_t {
  kFail = 0,   // "Chybný výraz"; zero-filled code fails
  kEnd,        // result acc, sign flipped by Sign
  kEndReg,     // result r[A], sign flipped by Sign
  kEndK,       // result K
  kLoadK,      // acc = K (load form)
  kLoadNeg,    // acc = -r[A] (load form)
  kNeg,        // acc = -acc
  kPowIntAcc,  // acc ^ N with N whole, as IntegerPower
  kPowIntReg,  // r[A] ^ N (load form)
  kFirstBinary,
};

// acc op r[A], r[A] op acc, acc op K, K op acc; then the load forms
// r[A] op r[B], r[A] op K, K op r[A].
enum TBinaryForm { kAccReg, kRegAcc, kAccK, kKAcc, kRegReg, kRegK, kKReg, kBinaryForms };
enum TUnaryForm { kAcc, kReg, kUnaryForms };

constexpr int BinaryIndex(uint8_t op) {
  return op == '+' ? 0 : op == '-' ? 1 : op == '*' ? 2 : op == '/' ? 3 : 4;
}
constexpr uint8_t BinaryCode(uint8_t op, int form) {
  return static_cast<uint8_t>(kFirstBinary + kBinaryForms * BinaryIndex(op) + form);
}
inline constexpr uint8_t kFirstUnary = BinaryCode('^', kBinaryForms);

// Functions 200..211; the prefix minus is folded into signs and kNeg.
constexpr uint8_t UnaryCode(uint8_t function, int form) {
  return static_cast<uint8_t>(kFirstUnary + kUnaryForms * (function - kCodeSin) + form);
}

}  // namespace tessvane::fast
