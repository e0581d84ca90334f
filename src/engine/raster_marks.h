// The flat fill's search for mark-coloured pixels already in Image: a mark
// inside the triangle's box, not only one of this triangle's, widens its row.
// Internal to the raster engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "engine/raster.h"

namespace tessvane::raster_marks {

inline bool IsMark(const uint8_t* px) {
  return px[0] == kMarkColor.b && px[1] == kMarkColor.g && px[2] == kMarkColor.r;
}

// False when no byte of [p, e) is 254, so no mark can start there; reads only
// within the bitmap's bytes [begin, end).
inline bool MayHoldMark(const uint8_t* p, const uint8_t* e, const uint8_t* begin, const uint8_t* end) {
  static_assert(kMarkColor.r == 254 && kMarkColor.g == 254 && kMarkColor.b == 254);
  if (p >= e) return false;
  const __m128i mark = _mm_set1_epi8(static_cast<char>(254));
  const auto hits = [&](const uint8_t* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, mark)));
  };
  while (e - p >= 16) {
    if (hits(p) != 0) return true;
    p += 16;
  }
  const int n = static_cast<int>(e - p);
  if (n == 0) return false;
  if (end - p >= 16) return (hits(p) & ((1u << n) - 1)) != 0;
  if (e - begin >= 16) return (hits(e - 16) >> (16 - n)) != 0;
  return std::memchr(p, 254, static_cast<std::size_t>(e - p)) != nullptr;
}

// The first mark among columns [from, to) of the row, or `to`.
inline int32_t FirstMark(const uint8_t* row, int32_t from, int32_t to) {
  while (from < to && !IsMark(row + 3 * from)) ++from;
  return from;
}

// The last mark among columns [from, to] of the row, or from - 1.
inline int32_t LastMark(const uint8_t* row, int32_t from, int32_t to) {
  while (to >= from && !IsMark(row + 3 * to)) --to;
  return to;
}

// The columns the flat fill paints in a row whose edge pixels run from lo to hi
// (lo > hi: none), within the box's columns MinX to MaxX: lo to hi, widened to
// the outermost mark-coloured pixels in the box's part of the row. False when
// the row has nothing to paint. Begin and End bound the bitmap's bytes.
inline bool FlatSpan(const uint8_t* row, int32_t minX, int32_t maxX, int32_t lo, int32_t hi,
                     const uint8_t* begin, const uint8_t* end, int32_t& L, int32_t& R) {
  L = lo;
  R = hi;
  if (MayHoldMark(row + 3 * minX, row + 3 * (maxX + 1), begin, end)) [[unlikely]] {
    const bool edged = lo <= hi;
    L = FirstMark(row, minX, edged ? lo : maxX + 1);
    if (L > maxX) return false;
    const int32_t inner = std::max(edged ? hi : L, L);
    R = std::max(LastMark(row, inner + 1, maxX), inner);
    return true;
  }
  return lo <= hi;
}

}  // namespace tessvane::raster_marks
