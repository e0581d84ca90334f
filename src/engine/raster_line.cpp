// Exact lines: one midpoint walk (raster_walk.h), shared by the flat and the
// shaded lines and by the edges of the fills, so that all of them visit the same
// pixels for the same endpoints. The fills depend on that: the span of a row runs
// between the outermost pixels that the walk gave its edges in that row.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/raster.h"
#include "engine/raster_walk.h"

namespace tessvane {
namespace {

using raster_walk::Pixels;
using raster_walk::ShadedPut;
using raster_walk::Walk;

bool Inside(const TBitmap24& bmp, TScreenPoint p) {
  return p.x >= 0 && p.x < bmp.Width() && p.y >= 0 && p.y < bmp.Height();
}

// Bytes in a row are blue, green, red.
struct FlatPut {
  TColorRGB c;
  void operator()(uint8_t* px, int32_t, int32_t) const {
    px[0] = c.b;
    px[1] = c.g;
    px[2] = c.r;
  }
};

// Widens the recorded extent of the pixel's row.
template <class Extent>
struct RowPut {
  Extent* rows;
  int32_t top;
  void operator()(uint8_t*, int32_t x, int32_t y) const {
    Extent& r = rows[y - top];
    r.lo = std::min(r.lo, x);
    r.hi = std::max(r.hi, x);
  }
};

template <class Extent>
struct ShadedRowPut {
  ShadedPut shade;
  RowPut<Extent> rows;
  void operator()(uint8_t* px, int32_t x, int32_t y) {
    shade(px);
    rows(px, x, y);
  }
};

void DrawFlat(TBitmap24& bmp, TScreenPoint p1, TScreenPoint p2, TColorRGB color) {
  if (!Inside(bmp, p1) || !Inside(bmp, p2)) return;
  // A vertical line keeps P1 as its start.
  if (p2.x < p1.x) std::swap(p1, p2);
  FlatPut put{color};
  Walk(bmp, p1, p2, put);
}

}  // namespace

void TRaster::DrawLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color) { DrawFlat(Image, P1, P2, Color); }

void TRaster::DrawMemoryLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color) {
  DrawFlat(MemoryImage, P1, P2, Color);
}

void TRaster::DrawShadedLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2) {
  if (!Inside(Image, P1) || !Inside(Image, P2)) return;
  if (P2.x < P1.x) {
    std::swap(P1, P2);
    std::swap(Color1, Color2);
  }
  ShadedPut put(Color1, Color2, Pixels(P1, P2));
  Walk(Image, P1, P2, put);
}

void TRaster::RecordEdge(TScreenPoint P1, TScreenPoint P2) {
  if (P2.x < P1.x) std::swap(P1, P2);
  RowPut<TRowExtent> put{rows_.data(), rowTop_};
  Walk(Image, P1, P2, put);
}

void TRaster::DrawShadedEdge(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2) {
  if (P2.x < P1.x) {
    std::swap(P1, P2);
    std::swap(Color1, Color2);
  }
  ShadedRowPut<TRowExtent> put{ShadedPut(Color1, Color2, Pixels(P1, P2)), {rows_.data(), rowTop_}};
  Walk(Image, P1, P2, put);
}

void TRaster::DrawShadedSpans() {
  for (std::size_t k = 0; k < rowCount_; ++k) {
    const auto [L, R] = rows_[k];
    // A one-pixel span would rewrite the colour it reads there.
    if (L >= R) continue;
    uint8_t* row = Image.ScanLine(rowTop_ + static_cast<int32_t>(k));
    // Both ends as bytes blue, green, red, 0, by four-byte reads that stay
    // inside the span (L < R): from L's first byte, and ending at R's last.
    uint32_t bgrL, bgrR;
    std::memcpy(&bgrL, row + 3 * L, 4);
    std::memcpy(&bgrR, row + 3 * R - 1, 4);
    ShadedPut put(bgrL & 0xFFFFFFu, bgrR >> 8, R - L);
    // Left to right, so all but the last pixel may spill a byte into the next.
    uint8_t* px = row + 3 * L;
    for (; px < row + 3 * R; px += 3) put.PutRunning(px);
    put(px);
  }
}

}  // namespace tessvane
