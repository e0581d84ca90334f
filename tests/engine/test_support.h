// Small helpers the engine tests share.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/fp_error.h"

namespace tessvane::testing_support {

// The text of the floating-point fault f raises, or "" when it raises none.
template <class F>
std::string FaultText(F f) {
  try {
    f();
  } catch (const FloatingPointError& e) {
    return e.what();
  }
  return "";
}

// A pixel and its colour, ordered row by row, printed readably by GoogleTest.
struct Px {
  int32_t x, y;
  int r, g, b;
  friend bool operator==(const Px&, const Px&) = default;
  friend bool operator<(const Px& a, const Px& c) {
    return std::tie(a.y, a.x, a.r, a.g, a.b) < std::tie(c.y, c.x, c.r, c.g, c.b);
  }
  friend void PrintTo(const Px& p, std::ostream* os) {
    *os << "(" << p.x << "," << p.y << ")=[" << p.r << "," << p.g << "," << p.b << "]";
  }
};

}  // namespace tessvane::testing_support
