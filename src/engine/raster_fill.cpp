// Triangle fills without edge equations: each row of the bounding box is
// painted from the leftmost to the rightmost pixel that the three edges, walked
// exactly as the lines are, have in that row. The flat fill also takes in any
// mark-coloured pixel already in the box, as if it were an edge pixel.
#include <algorithm>
#include <cstring>

#include "engine/raster.h"
#include "engine/raster_marks.h"

namespace tessvane {
namespace {

struct TBox {
  int32_t minX, maxX, minY, maxY;
};

[[gnu::always_inline]] inline TBox BoundingBox(TScreenPoint A, TScreenPoint B, TScreenPoint C) {
  return {std::min({A.x, B.x, C.x}), std::max({A.x, B.x, C.x}), std::min({A.y, B.y, C.y}),
          std::max({A.y, B.y, C.y})};
}

bool Fits(const TBox& box, const TBitmap24& bmp) {
  return box.minX >= 0 && box.maxX < bmp.Width() && box.minY >= 0 && box.maxY < bmp.Height();
}

// Within two columns and two rows every edge is at most one step long, so its
// walk visits its two ends and nothing else. Large grids are mostly such
// triangles, and their edges are worth not walking.
bool Tiny(const TBox& box) { return box.maxX - box.minX <= 1 && box.maxY - box.minY <= 1; }

// The pixels of a box that fits the bitmap, reached from its first row: a tiny
// triangle's few pixels are not worth a checked row look-up each.
class TBoxPixels {
 public:
  TBoxPixels(TBitmap24& bmp, const TBox& box)
      : first_(bmp.ScanLine(box.minY)), stride_(bmp.Stride()), top_(box.minY) {}
  uint8_t* Row(int32_t y) const { return first_ + (y - top_) * stride_; }
  uint8_t* At(TScreenPoint p) const { return Row(p.y) + 3 * p.x; }

 private:
  uint8_t* first_;
  std::ptrdiff_t stride_;
  int32_t top_;
};

void Put(uint8_t* px, TColorRGB c) {
  px[0] = c.b;
  px[1] = c.g;
  px[2] = c.r;
}

// The flat fill of a Tiny triangle. A row's span runs between its outermost
// corner and mark pixels, and within two columns there is nothing between
// them: the fill paints exactly the corners and the marks the box held.
void FillTiny(TBitmap24& bmp, const TBox& box, const TScreenPoint (&v)[3], TColorRGB color) {
  const TBoxPixels pixels(bmp, box);
  uint8_t* marks[4];
  int found = 0;
  for (int32_t y = box.minY; y <= box.maxY; ++y) {
    for (int32_t x = box.minX; x <= box.maxX; ++x) {
      uint8_t* px = pixels.At({x, y});
      if (raster_marks::IsMark(px)) [[unlikely]]
        marks[found++] = px;
    }
  }
  for (TScreenPoint p : v) Put(pixels.At(p), color);
  for (int k = 0; k < found; ++k) Put(marks[k], color);
}

// The shaded fill of a Tiny triangle. Each edge puts its two ends in their own
// colours (its one step adds the whole difference; ends on one pixel take the
// first), and no row holds a pixel between two edge pixels for a span to add.
// Of the edges' puts in their order, only these last: B's (the edge from B puts
// it first), then A's and C's by the edge from A to C.
void FillTinyShaded(TBitmap24& bmp, const TBox& box, const TScreenPoint (&v)[3], const TColorRGB (&c)[3]) {
  const TBoxPixels pixels(bmp, box);
  Put(pixels.At(v[1]), c[1]);
  Put(pixels.At(v[0]), c[0]);
  if (v[2].x != v[0].x || v[2].y != v[0].y) Put(pixels.At(v[2]), c[2]);
}

}  // namespace

using raster_marks::FlatSpan;

void TRaster::FillTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB Color) {
  const TBox box = BoundingBox(A, B, C);
  if (!Fits(box, Image)) return;
  if (Tiny(box)) return FillTiny(Image, box, {A, B, C}, Color);
  StartEdgeRows(box.minY, box.maxY);
  RecordEdge(A, B);
  RecordEdge(B, C);
  RecordEdge(A, C);
  // Every edge pixel lies in its row's span and is painted over, so the edges
  // need not be drawn as marks first.
  const uint8_t* begin = Image.Bits();
  const uint8_t* end = begin + Image.Stride() * Image.Height();
  const uint32_t pattern = Color.b | uint32_t{Color.g} << 8 | uint32_t{Color.r} << 16;
  for (int32_t y = box.minY; y <= box.maxY; ++y) {
    uint8_t* row = Image.ScanLine(y);
    const auto [lo, hi] = rows_[static_cast<std::size_t>(y - box.minY)];
    int32_t L, R;
    if (!FlatSpan(row, box.minX, box.maxX, lo, hi, begin, end, L, R)) continue;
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
  if (Tiny(box)) return FillTinyShaded(Image, box, {A, B, C}, {ColorA, ColorB, ColorC});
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
