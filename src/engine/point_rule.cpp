/*
 * Reads the lowest and highest height texts into a THeightRange, a blank text leaving that side
 * unbounded.
 */
#include "engine/point_rule.h"

#include <string>

#include "engine/number_text.h"

namespace tessvane {

namespace {

double Bound(const std::string& text, double none) {
  // Empty or only spaces gives the infinite default rather than StrToExtended's 0.
  if (text.find_first_not_of(' ') == std::string::npos) return none;
  return static_cast<double>(StrToExtended(text));
}

}  // namespace

THeightRange ReadHeightRange(const std::string& ZMin, const std::string& ZMax) {
  THeightRange range;
  range.Min = Bound(ZMin, -HUGE_VAL);
  range.Max = Bound(ZMax, HUGE_VAL);
  return range;
}

}  // namespace tessvane
