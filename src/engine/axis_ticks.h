// Ticks at "nice" steps over a range, 1, 2 or 5 times a power of ten, and their
// labels as a reader writes them. The finest such step with at most eight ticks
// gives four to eight of them, or three where a range lies between a step of 2
// and one of 5 (-2 to 14: nine at 2, three at 5). No faults: every range works.
#pragma once

#include <string>
#include <vector>

namespace tessvane {

inline constexpr int kMaxTicks = 8;

struct TTickStep {
  int Mantissa = 1;  // 1, 2 or 5
  int Exponent = 0;  // the step is Mantissa * 10^Exponent
  double Value() const;
  TTickStep Coarser() const;  // the next nice step: 1, 2, 5, 10, 20 ...
  friend bool operator==(const TTickStep&, const TTickStep&) = default;
};

struct TTicks {
  TTickStep Step;
  std::vector<double> Values;  // ascending, inside [Low, High]
};

// The multiples of Step in [Low, High], each the double nearest the decimal it
// stands for (0.3, not 3 * 0.1); none for a range that is not finite.
TTicks TicksAt(TTickStep Step, double Low, double High);

// The finest nice step with at most kMaxTicks ticks; a range of one value gets
// that value as its one tick.
TTicks NiceTicks(double Low, double High);

// The value with as many decimals as the step has (0.5, 1.0, 1.5), a minus sign
// (U+2212) where it is negative and no "-0"; as a multiple of the step's power
// of ten (25e6, 120e-6) where the step is below 1e-4 or from 1e5 up.
std::string TickLabel(double Value, TTickStep Step);

}  // namespace tessvane
