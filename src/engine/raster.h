// The raster engine: the visible picture Image and the hidden scratch bitmap
// MemoryImage, exact lines, and triangle fills by edge marks and row spans.
// Lines and triangles with a point outside the bitmap are dropped whole, silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vector_ops.h"

namespace tessvane {

// Red, green, blue at every interface; only inside bitmap rows is the order blue, green, red.
struct TColorRGB {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(TColorRGB, TColorRGB) = default;
};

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
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  std::ptrdiff_t Stride() const { return stride_; }
  // Throws std::out_of_range("Scan line index out of range") for a row outside.
  uint8_t* ScanLine(int32_t y) {
    if (y < 0 || y >= height_) ThrowBadRow();
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const uint8_t* ScanLine(int32_t y) const {
    if (y < 0 || y >= height_) ThrowBadRow();
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const uint8_t* Bits() const { return pixels_.data(); }

 private:
  // Out of line so that the row lookup, called per pixel by steep lines, inlines.
  [[noreturn]] static void ThrowBadRow();

  int32_t width_ = 0, height_ = 0;
  std::ptrdiff_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

class TRaster {
 public:
  void SetImage(int32_t Width, int32_t Height);        // a new, white Image
  void SetMemoryImage(int32_t Width, int32_t Height);  // resizes MemoryImage, keeping its content
  void ClearImage(TColorRGB Color);
  TColorRGB GetImagePixel(TScreenPoint P) const;  // P must lie inside Image

  void DrawLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color);        // into Image
  void DrawMemoryLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color);  // into MemoryImage
  void DrawShadedLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1, TColorRGB Color2);

  // Marks in Image, then spans painted over them.
  void FillTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB Color);
  // Marks in MemoryImage (white again on return), edges and spans in Image.
  void FillShadedTriangle(TScreenPoint A, TScreenPoint B, TScreenPoint C, TColorRGB ColorA,
                          TColorRGB ColorB, TColorRGB ColorC);

  TBitmap24 Image;
  TBitmap24 MemoryImage;
  bool ImageVisible = false;
  bool MemoryImageVisible = false;
};

}  // namespace tessvane
