// Triangle fills without edge equations: the three edges are drawn as marks,
// then each row of the bounding box is painted from its leftmost to its
// rightmost mark.
#include <algorithm>

#include "raster.h"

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

// The leftmost and rightmost mark of one row within [minX, maxX]; false when
// the row holds none.
bool FindSpan(const uint8_t* row, const TBox& box, int32_t& L, int32_t& R) {
  int32_t x = box.minX;
  while (x <= box.maxX && !IsMark(row + 3 * x)) ++x;
  if (x > box.maxX) return false;
  L = x;
  x = box.maxX;
  while (x > L && !IsMark(row + 3 * x)) --x;
  R = x;
  return true;
}

}  // namespace

void TRaster::FillTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB Color) {
  const TBox box = BoundingBox(A, B, C);
  if (!Fits(box, Image)) return;
  DrawLine(A, B, kMarkColor);
  DrawLine(B, C, kMarkColor);
  DrawLine(A, C, kMarkColor);
  // Any mark-coloured pixel inside the box counts, not only this triangle's.
  for (int32_t y = box.minY; y <= box.maxY; ++y) {
    uint8_t* row = Image.ScanLine(y);
    int32_t L = 0, R = 0;
    if (!FindSpan(row, box, L, R)) continue;
    for (uint8_t* px = row + 3 * L; px <= row + 3 * R; px += 3) {
      px[0] = Color.b;
      px[1] = Color.g;
      px[2] = Color.r;
    }
  }
}

void TRaster::FillShadedTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C,
                                 TColorRGB ColorA, TColorRGB ColorB, TColorRGB ColorC) {
  const TBox box = BoundingBox(A, B, C);
  // The spans read the edge colours back from Image, so the box must lie in
  // Image as well as in MemoryImage, which holds the marks.
  if (!Fits(box, MemoryImage) || !Fits(box, Image)) return;
  DrawMemoryLine(A, B, kMarkColor);
  DrawMemoryLine(B, C, kMarkColor);
  DrawMemoryLine(A, C, kMarkColor);
  DrawShadedLine(A, B, ColorA, ColorB);
  DrawShadedLine(B, C, ColorB, ColorC);
  DrawShadedLine(A, C, ColorA, ColorC);
  for (int32_t y = box.minY; y <= box.maxY; ++y) {
    int32_t L = 0, R = 0;
    if (!FindSpan(MemoryImage.ScanLine(y), box, L, R)) continue;
    const TScreenPoint left{L, y}, right{R, y};
    DrawShadedLine(left, right, GetImagePixel(left), GetImagePixel(right));
  }
  DrawMemoryLine(A, B, kWhite);
  DrawMemoryLine(B, C, kWhite);
  DrawMemoryLine(A, C, kWhite);
}

}  // namespace tessvane
