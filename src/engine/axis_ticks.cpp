#include "engine/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tessvane {

namespace {

// 10^e, exact for |e| <= 22.
double PowerOfTen(int e) {
  if (e < 0 || e > 22) return std::pow(10.0, e);
  double p = 1;
  for (int i = 0; i < e; ++i) p *= 10;
  return p;
}

// n * 10^e rounded once: a division for negative e keeps 3 * 10^-1 the double
// nearest 0.3, where 3 * 0.1 would be a unit in the last place above it.
double Decimal(double n, int e) {
  if (e >= 0) return n * PowerOfTen(e);
  if (e >= -22) return n / PowerOfTen(-e);
  return n * std::pow(10.0, e);
}

// A range this narrow against its values is one value to a reader; it also
// keeps Low / step far inside the integers a double holds exactly.
bool OneValue(double Low, double High) {
  return High - Low <= 1e-12 * std::max(std::fabs(Low), std::fabs(High));
}

// The single tick of a one-value range, with the fewest decimals that show it
// to six significant digits.
TTicks SingleTick(double Value) {
  TTicks ticks;
  ticks.Values = {Value};
  if (Value == 0) return ticks;
  int e = static_cast<int>(std::floor(std::log10(std::fabs(Value)))) - 5;
  // Fewer decimals while the value still reads the same at six digits.
  while (e < 300) {
    const double unit = Decimal(1, e + 1);
    if (std::fabs(std::nearbyint(Value / unit) * unit - Value) > 1e-9 * std::fabs(Value)) break;
    ++e;
  }
  ticks.Step = {1, e};
  return ticks;
}

// "-" becomes the minus sign, and a value that rounds to zero loses its sign.
std::string WithMinus(std::string text) {
  if (text.empty() || text[0] != '-') return text;
  if (text.find_first_not_of("-0.") == std::string::npos) return text.substr(1);
  return "\u2212" + text.substr(1);
}

}  // namespace

double TTickStep::Value() const { return Decimal(Mantissa, Exponent); }

TTickStep TTickStep::Coarser() const {
  switch (Mantissa) {
    case 1: return {2, Exponent};
    case 2: return {5, Exponent};
    default: return {1, Exponent + 1};
  }
}

TTicks TicksAt(TTickStep Step, double Low, double High) {
  TTicks ticks;
  ticks.Step = Step;
  const double step = Step.Value();
  if (!std::isfinite(Low) || !std::isfinite(High) || !(step > 0) || Low > High) return ticks;
  // A tick a billionth of a step outside still counts: Low itself is often one.
  const double first = std::ceil(Low / step - 1e-9), last = std::floor(High / step + 1e-9);
  if (!(last - first < 1000)) return ticks;
  for (double k = first; k <= last; ++k)
    ticks.Values.push_back(std::clamp(Decimal(k * Step.Mantissa, Step.Exponent), Low, High));
  return ticks;
}

TTicks NiceTicks(double Low, double High) {
  if (!std::isfinite(Low) || !std::isfinite(High)) return {};
  if (Low > High) std::swap(Low, High);
  if (OneValue(Low, High)) return SingleTick(Low);
  // Start a hundredth of the range below the widest step, so the first step
  // surely gives too many, then coarsen: the first that fits is the finest.
  const double widest = High / kMaxTicks - Low / kMaxTicks;
  TTickStep step{1, static_cast<int>(std::floor(std::log10(widest))) - 2};
  TTicks ticks = TicksAt(step, Low, High);
  while (ticks.Values.empty() || ticks.Values.size() > kMaxTicks) {
    step = step.Coarser();
    ticks = TicksAt(step, Low, High);
    if (step.Exponent > 400) return SingleTick(Low);
  }
  return ticks;
}

std::string TickLabel(double Value, TTickStep Step) {
  char text[64];
  const int e = Step.Exponent;
  if (e >= -4 && e <= 4) {
    std::snprintf(text, sizeof text, "%.*f", std::max(0, -e), Value);
    return WithMinus(text);
  }
  // The step's own power of ten for every label of the axis: 25e6, 20e6 ... 5e6.
  const double multiple = std::nearbyint(Value / Decimal(1, e));
  if (multiple == 0) return "0";
  std::snprintf(text, sizeof text, "%.0fe%d", multiple, e);
  return WithMinus(text);
}

}  // namespace tessvane
