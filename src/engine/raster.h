// The raster engine: the visible picture Image and the hidden scratch bitmap
// MemoryImage, exact lines, and triangle fills that paint each row between the
// outermost pixels of the triangle's three edges in that row.
// Lines and triangles with a point outside the bitmap are dropped whole, silently.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/vector_ops.h"

namespace tessvane {

// Red, green, blue at every interface; only inside bitmap rows is the order blue, green, red.
struct TColorRGB {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(TColorRGB, TColorRGB) = default;
};

// The fills' boundary colour: no colour of a run is ever this one.
inline constexpr TColorRGB kMarkColor{254, 254, 254};
inline constexpr TColorRGB kWhite{255, 255, 255};

// A 24-bit picture: three bytes per pixel, blue, green, red; row 0 at the top;
// row y starts Stride() bytes after row y - 1 and is reached only through ScanLine(y).
class TBitmap24 {
 public:
  // A new picture of w x h, entirely white.
  void Reset(int32_t w, int32_t h);
  // Resizes keeping the pixels both sizes share; new area white.
  void Resize(int32_t w, int32_t h);
  // A size without pixels, for a bitmap whose bounds are read but never its
  // rows: every ScanLine of it throws.
  void ResetSizeOnly(int32_t w, int32_t h);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  std::ptrdiff_t Stride() const { return stride_; }
  // Throws std::out_of_range("Scan line index out of range") for a row outside.
  uint8_t* ScanLine(int32_t y) {
    if (y < 0 || y >= pixelRows_) ThrowBadRow();
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const uint8_t* ScanLine(int32_t y) const {
    if (y < 0 || y >= pixelRows_) ThrowBadRow();
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const uint8_t* Bits() const { return pixels_.data(); }

 private:
  // Out of line so that the row lookup, called per pixel by steep lines, inlines.
  [[noreturn]] static void ThrowBadRow();

  int32_t width_ = 0, height_ = 0;
  int32_t pixelRows_ = 0;  // height_, or 0 for a size without pixels
  std::ptrdiff_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

class TRaster {
 public:
  void SetImage(int32_t Width, int32_t Height);        // a new, white Image
  void SetMemoryImage(int32_t Width, int32_t Height);  // resizes MemoryImage, keeping its content
  // MemoryImage's size alone: the fills read its bounds, never its pixels, so
  // a renderer that never shows it need not fill it.
  void SetMemoryImageSize(int32_t Width, int32_t Height);
  void ClearImage(TColorRGB Color);
  TColorRGB GetImagePixel(TScreenPoint P) const;  // P must lie inside Image

  void DrawLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color);        // into Image
  void DrawMemoryLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color);  // into MemoryImage
  void DrawShadedLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2);

  // Each row's span in Color. A pixel of the mark colour already inside the
  // triangle's box widens its row's span, as a mark of the edges would.
  void FillTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB Color);
  // Edges and spans in Image; MemoryImage bounds the triangle and is left as it is (white).
  void FillShadedTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB ColorA, TColorRGB ColorB,
                          TColorRGB ColorC);

  TBitmap24 Image;
  TBitmap24 MemoryImage;
  bool ImageVisible = false;
  bool MemoryImageVisible = false;

 private:
  // The fills find each row's span as the outermost pixels of the three edges
  // in that row, recorded while the edges are walked (raster_line.cpp), rather
  // than by drawing and searching marks.
  void StartEdgeRows(int32_t Top, int32_t Bottom) {
    const std::size_t rows = static_cast<std::size_t>(Bottom - Top + 1);
    if (rows_.size() < rows) rows_.resize(rows);
    for (std::size_t k = 0; k < rows; ++k) rows_[k] = {INT32_MAX, INT32_MIN};
    rowTop_ = Top;
    rowCount_ = rows;
  }
  void RecordEdge(TScreenPoint P1, TScreenPoint P2);  // within Image; the row extents only
  void DrawShadedEdge(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2);
  // For each recorded row, DrawShadedLine from (L, y) to (R, y) with the colours found there.
  void DrawShadedSpans();

  // Leftmost and rightmost edge column of each row from rowTop_ down.
  struct TRowExtent {
    int32_t lo, hi;
  };
  std::vector<TRowExtent> rows_;
  int32_t rowTop_ = 0;
  std::size_t rowCount_ = 0;
};

}  // namespace tessvane
