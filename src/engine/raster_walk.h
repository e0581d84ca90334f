// The midpoint walk of the exact lines and the colour stepper of the shaded
// lines, shared by the lines and the fills, so that all of them visit the same
// pixels and give them the same colours for the same endpoints. Internal to the
// raster engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

#include "engine/raster.h"

namespace tessvane::raster_walk {

// Walks from S to E (S.x <= E.x; both inside the bitmap), handing `put` the
// address, column and row of every pixel in walk order. Each case has a loop of
// its own, and the row start moves by one stride when the walk changes rows.
template <class Put>
inline void Walk(TBitmap24& bmp, TScreenPoint s, TScreenPoint e, Put& put) {
  const int32_t dx = e.x - s.x;
  const int32_t dy = e.y - s.y;
  const std::ptrdiff_t stride = bmp.Stride();
  int32_t x = s.x;
  int32_t y = s.y;
  uint8_t* row = bmp.ScanLine(y);
  put(row + 3 * x, x, y);

  // Midpoint walk: the major coordinate steps every pixel, the minor one
  // only while d > 0, so at a tie the pixel nearer the start's row/column wins.
  const auto steep = [&](int32_t stepY, int32_t major, int32_t minor) __attribute__((always_inline)) {
    const std::ptrdiff_t step = stepY * stride;
    int32_t d = 2 * minor - major;
    const int32_t up = 2 * (minor - major), stay = 2 * minor;
    while (y != e.y) {
      y += stepY;
      row += step;
      if (d > 0) {
        ++x;
        d += up;
      } else {
        d += stay;
      }
      put(row + 3 * x, x, y);
    }
  };
  const auto shallow = [&](int32_t stepY, int32_t major, int32_t minor) __attribute__((always_inline)) {
    const std::ptrdiff_t step = stepY * stride;
    int32_t d = 2 * minor - major;
    const int32_t up = 2 * (minor - major), stay = 2 * minor;
    while (x != e.x) {
      ++x;
      if (d > 0) {
        y += stepY;
        row += step;
        d += up;
      } else {
        d += stay;
      }
      put(row + 3 * x, x, y);
    }
  };

  if (dx == 0 && dy > 0) {  // vertical, downwards
    while (y != e.y) {
      row += stride;
      put(row + 3 * x, x, ++y);
    }
  } else if (dx == 0) {  // vertical, upwards (nothing more for a single pixel)
    while (y != e.y) {
      row -= stride;
      put(row + 3 * x, x, --y);
    }
  } else if (dy == 0) {  // horizontal
    while (x != e.x) {
      ++x;
      put(row + 3 * x, x, y);
    }
  } else if (dy == dx) {  // diagonal, down and right
    while (x != e.x) {
      row += stride;
      ++x;
      put(row + 3 * x, x, ++y);
    }
  } else if (dy == -dx) {  // diagonal, up and right
    while (x != e.x) {
      row -= stride;
      ++x;
      put(row + 3 * x, x, --y);
    }
  } else if (dy > dx) {  // steep, downwards
    steep(+1, dy, dx);
  } else if (dy > 0) {  // shallow, downwards
    shallow(+1, dx, dy);
  } else if (-dy > dx) {  // steep, upwards
    steep(-1, -dy, dx);
  } else {  // shallow, upwards
    shallow(-1, dx, -dy);
  }
}

// Each pixel gets the running sums rounded half-to-even, of which the low
// eight bits are stored; the sums then move one step on. Writing before adding
// gives the start C0 exactly and the k-th pixel C0 plus k rounded float
// increments. The three channels are independent 32-bit float sums, so one
// vector of blue, green, red does them all with the same roundings.
struct ShadedPut {
  __m128 acc, inc;
  static uint32_t Packed(TColorRGB c) { return c.b | uint32_t{c.g} << 8 | uint32_t{c.r} << 16; }
  // The bytes blue, green, red, 0 as exact floats.
  static __m128 Lanes(uint32_t bgr) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(bgr));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
  }
  ShadedPut(TColorRGB c1, TColorRGB c2, int32_t n) : ShadedPut(Packed(c1), Packed(c2), n) {}
  ShadedPut(uint32_t bgr1, uint32_t bgr2, int32_t n) : acc(Lanes(bgr1)), inc(_mm_setzero_ps()) {
    // A single pixel takes Color1 and needs no increments.
    if (n > 0) inc = _mm_div_ps(_mm_sub_ps(Lanes(bgr2), acc), _mm_set1_ps(static_cast<float>(n)));
  }
  // The current colour as the bytes blue, green, red, 0; then the next step.
  uint32_t Next() {
    __m128i v = _mm_and_si128(_mm_cvtps_epi32(acc), _mm_set1_epi32(255));
    v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
    acc = _mm_add_ps(acc, inc);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
  }
  void operator()(uint8_t* px, int32_t = 0, int32_t = 0) {
    const uint32_t bgr = Next();
    std::memcpy(px, &bgr, 2);
    px[2] = static_cast<uint8_t>(bgr >> 16);
  }
  // A pixel followed in the row by one written next: four bytes at once.
  void PutRunning(uint8_t* px) {
    const uint32_t bgr = Next();
    std::memcpy(px, &bgr, 4);
  }
};

// The steps of a line from P1 to P2: its pixels less one.
inline int32_t Pixels(TScreenPoint p1, TScreenPoint p2) {
  return std::max(std::abs(p2.x - p1.x), std::abs(p2.y - p1.y));
}

}  // namespace tessvane::raster_walk
