// Triangle fills without edge equations: each row of the bounding box is
// painted from the leftmost to the rightmost pixel that the three edges, walked
// exactly as the lines are, have in that row. The flat fill also takes in any
// mark-coloured pixel already in the box, as if it were an edge pixel.
#include <algorithm>
#include <cstring>
#include <emmintrin.h>

#include "engine/raster.h"

namespace tessvane {
namespace {

struct TBox {
  int32_t minX, maxX, minY, maxY;
};

TBox BoundingBox(TScreenPoint A, TScreenPoint B, TScreenPoint C) {
  return {std::min({A.x, B.x, C.x}), std::max({A.x, B.x, C.x}), std::min({A.y, B.y, C.y}),
          std::max({A.y, B.y, C.y})};
}

bool Fits(const TBox& box, const TBitmap24& bmp) {
  return box.minX >= 0 && box.maxX < bmp.Width() && box.minY >= 0 && box.maxY < bmp.Height();
}

bool IsMark(const uint8_t* px) {
  return px[0] == kMarkColor.b && px[1] == kMarkColor.g && px[2] == kMarkColor.r;
}

// False when no byte of [p, e) is 254, so no mark can start there; reads only
// within the bitmap's bytes [begin, end).
bool MayHoldMark(const uint8_t* p, const uint8_t* e, const uint8_t* begin, const uint8_t* end) {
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
int32_t FirstMark(const uint8_t* row, int32_t from, int32_t to) {
  while (from < to && !IsMark(row + 3 * from)) ++from;
  return from;
}

// The last mark among columns [from, to] of the row, or from - 1.
int32_t LastMark(const uint8_t* row, int32_t from, int32_t to) {
  while (to >= from && !IsMark(row + 3 * to)) --to;
  return to;
}

}  // namespace

void TRaster::FillTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB Color) {
  const TBox box = BoundingBox(A, B, C);
  if (!Fits(box, Image)) return;
  StartEdgeRows(box.minY, box.maxY);
  RecordEdge(A, B);
  RecordEdge(B, C);
  RecordEdge(A, C);
  // Every edge pixel lies in its row's span and is painted over, so the edges
  // need not be drawn as marks first; but a mark-coloured pixel already inside
  // the box, not only this triangle's, widens its row.
  const uint8_t* begin = Image.Bits();
  const uint8_t* end = begin + Image.Stride() * Image.Height();
  const uint32_t pattern = Color.b | uint32_t{Color.g} << 8 | uint32_t{Color.r} << 16;
  for (int32_t y = box.minY; y <= box.maxY; ++y) {
    uint8_t* row = Image.ScanLine(y);
    const auto [lo, hi] = rows_[static_cast<std::size_t>(y - box.minY)];
    int32_t L = lo, R = hi;
    if (MayHoldMark(row + 3 * box.minX, row + 3 * (box.maxX + 1), begin, end)) [[unlikely]] {
      const bool edged = lo <= hi;
      L = FirstMark(row, box.minX, edged ? lo : box.maxX + 1);
      if (L > box.maxX) continue;
      const int32_t inner = std::max(edged ? hi : L, L);
      R = std::max(LastMark(row, inner + 1, box.maxX), inner);
    } else if (lo > hi) {
      continue;
    }
    // Left to right, four bytes a pixel, the last one spilling into the next
    // pixel's blue, which that pixel then overwrites; the final pixel exactly.
    uint8_t* px = row + 3 * L;
    for (; px < row + 3 * R; px += 3) std::memcpy(px, &pattern, 4);
    px[0] = Color.b;
    px[1] = Color.g;
    px[2] = Color.r;
  }
}

void TRaster::FillShadedTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB ColorA,
                                 TColorRGB ColorB, TColorRGB ColorC) {
  const TBox box = BoundingBox(A, B, C);
  // The box must fit MemoryImage, the scratch bitmap of the shaded fill, and
  // Image, which takes the edges and spans.
  if (!Fits(box, MemoryImage) || !Fits(box, Image)) return;
  // The edges' row extents are the marks a search of a white MemoryImage would
  // find, so MemoryImage is not written at all and stays white.
  StartEdgeRows(box.minY, box.maxY);
  // Where edges share a pixel the later one wins.
  DrawShadedEdge(A, B, ColorA, ColorB);
  DrawShadedEdge(B, C, ColorB, ColorC);
  DrawShadedEdge(A, C, ColorA, ColorC);
  DrawShadedSpans();
}

}  // namespace tessvane
