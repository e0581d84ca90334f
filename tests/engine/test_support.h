// Small helpers the engine tests share.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/cell_grid.h"
#include "engine/fp_error.h"
#include "engine/raster.h"
#include "engine/run.h"
#include "engine/view.h"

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

inline TColorRGB PixelOf(const TBitmap24& b, TScreenPoint p) {
  const uint8_t* row = b.ScanLine(p.y);
  return {row[3 * p.x + 2], row[3 * p.x + 1], row[3 * p.x]};
}

// 64-bit FNV-1a of a picture's bytes, row by row.
inline uint64_t PictureHash(const TBitmap24& b) {
  uint64_t h = 14695981039346656037ull;
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* row = b.ScanLine(y);
    for (int32_t x = 0; x < b.Width() * 3; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return h;
}

inline bool SameBytes(const TBitmap24& a, const TBitmap24& b) {
  return a.Height() == b.Height() && a.Stride() == b.Stride() &&
         std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.Height() * a.Stride())) == 0;
}

// Whether each of the 5 x 5 pixels around P lies inside the projected cell; the
// margin keeps the answer clear of the rounding along the edges.
enum class TCover { All, None, Partly };
inline TCover CellCovers(const TView& view, const TGridCell& c, TScreenPoint p) {
  const TScreenPoint s[4] = {view.ProjectToScreen(c.Corner1), view.ProjectToScreen(c.Corner2),
                             view.ProjectToScreen(c.Corner3), view.ProjectToScreen(c.Corner4)};
  auto side = [](TScreenPoint a, TScreenPoint b, int x, int y) {
    return static_cast<double>(b.x - a.x) * (y - a.y) - static_cast<double>(b.y - a.y) * (x - a.x);
  };
  auto inTriangle = [&](TScreenPoint a, TScreenPoint b, TScreenPoint c, int x, int y) {
    const double e1 = side(a, b, x, y), e2 = side(b, c, x, y), e3 = side(c, a, x, y);
    return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0);
  };
  int inside = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int x = p.x + dx, y = p.y + dy;
      if (inTriangle(s[0], s[1], s[2], x, y) || inTriangle(s[2], s[3], s[0], x, y)) ++inside;
    }
  return inside == 25 ? TCover::All : inside == 0 ? TCover::None : TCover::Partly;
}

// Keeps the picture as the flat pass left it.
struct TPictureHost : TRunHost {
  void FirstPassEnded() override { flat = draw3d->Image; }
  const TDraw3D* draw3d = nullptr;
  TBitmap24 flat;
};

}  // namespace tessvane::testing_support
