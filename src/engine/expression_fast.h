// Private to the expression engine: the register code that a TPostfixProgram
// derives from its items and EvaluatePostfix runs. The top value lives in a
// register (acc); the others in a file of 256 doubles: the eight variables and
// one spill slot per stack depth. Constants sit in the steps.
#pragma once

#include <cstdint>

namespace tessvane {
struct TPostfixItem;
}

namespace tessvane::fast {

// Register file: variables X, Y, Z, K, T, R, S, N first, then the spill slots.
inline constexpr int kFirstSpill = 8;
inline constexpr int kLastSpill = 255;

constexpr uint8_t VariableRegister(uint8_t letter) {
  switch (letter) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'Z': return 2;
    case 'K': return 3;
    case 'T': return 4;
    case 'R': return 5;
    case 'S': return 6;
    default: return 7;  // N
  }
}

// What a step does. A plain name works on acc ("Sin": acc = sin acc); "Reg"
// and "K" name the operands a step reads instead, in order ("SubKReg":
// acc = K - r[A]). Load forms, which read no acc, first store acc as their
// Spill says, because they overwrite it. The step marked Final returns acc;
// a result elsewhere has an end step of its own.
enum class TOp : uint8_t {
  Items,       // no register code: run the items one by one
  Fail,        // an operand missing or left over
  Refuse,      // the item refuses its operand whatever the values (a constant divisor near 0)
  EndReg,      // the result: r[A]
  EndNegReg,   //   -r[A]
  EndK,        //   K
  Neg,         // acc = -acc
  LoadK,       // load forms: acc = K
  LoadReg,     //   acc = r[A]
  LoadNegReg,  //   acc = -r[A]
  PowIntReg,   //   acc = r[A] ^ N, N whole, as IntegerPower
  PowInt,      // acc = acc ^ N
  // Fused steps: two squares summed or subtracted, the first maybe negated,
  // from registers (a load form that never spills); and acc = K * exp(acc).
  SqrSum,      // r[A]^2 + r[B]^2
  SqrDiff,     // r[A]^2 - r[B]^2
  NegSqrSum,   // -r[A]^2 + r[B]^2
  NegSqrDiff,  // -r[A]^2 - r[B]^2
  ExpMulK,
  // clang-format off
  // Functions: on acc, then the load form on r[A].
  Sin, SinReg, Cos, CosReg, Exp, ExpReg, Ln, LnReg, Arctan, ArctanReg, Tan, TanReg,
  Sqr, SqrReg, Sqrt, SqrtReg, Abs, AbsReg, Arcsin, ArcsinReg, Arccos, ArccosReg, Fa, FaReg,
  // Operators: four forms with acc, then three load forms. The power has no
  // load forms; its left operand is loaded first. A constant divisor is tested
  // when the code is derived (Refuse when it fails).
  AddAccReg, AddRegAcc, AddAccK, AddKAcc, AddRegReg, AddRegK, AddKReg,
  SubAccReg, SubRegAcc, SubAccK, SubKAcc, SubRegReg, SubRegK, SubKReg,
  MulAccReg, MulRegAcc, MulAccK, MulKAcc, MulRegReg, MulRegK, MulKReg,
  DivAccReg, DivRegAcc, DivAccK, DivKAcc, DivRegReg, DivRegK, DivKReg,
  PowAccReg, PowRegAcc, PowAccK, PowKAcc,
  // clang-format on
};

enum class TSpill : uint8_t { None, Acc, NegAcc };

struct TFastOp {
  TOp Kind = TOp::Items;
  TSpill Spill = TSpill::None;  // what a load form stores in r[Slot] first
  uint8_t Slot = 0;
  uint8_t A = 0, B = 0;  // operand registers
  uint8_t Item = 0;      // the item whose operation this is: where an error points
  bool Final = false;    // the last step: its acc is the result
  int32_t N = 0;         // a whole constant exponent
  double K = 0;          // a constant operand
};

// Ends with a final, end, fail, refuse or Items step, so a walk needs no bound. With
// none derived (too many registers or steps) the one step is Items, and the
// items read the eight variables from the register file.
struct TFastCode {
  TFastOp Ops[256];
  uint16_t Count = 0;
  bool AllVariables = true;  // load all eight variables, not only X and Y
};

// Derives Code from the 256 items of a program.
void Derive(const TPostfixItem* Items, TFastCode& Code);

}  // namespace tessvane::fast
