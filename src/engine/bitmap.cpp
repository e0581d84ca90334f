#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "raster.h"

namespace tessvane {

void TBitmap24::Reset(int32_t w, int32_t h) {
  width_ = std::max(w, 0);
  height_ = std::max(h, 0);
  // Rows padded to four bytes, as display toolkits expect of 24-bit rows.
  stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) & ~std::ptrdiff_t{3};
  pixels_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 255);
}

void TBitmap24::Resize(int32_t w, int32_t h) {
  TBitmap24 old = std::move(*this);
  Reset(w, h);
  const int32_t rows = std::min(height_, old.height_);
  const std::size_t bytes = static_cast<std::size_t>(std::min(width_, old.width_)) * 3;
  for (int32_t y = 0; y < rows; ++y) std::memcpy(ScanLine(y), old.ScanLine(y), bytes);
}

uint8_t* TBitmap24::ScanLine(int32_t y) {
  if (y < 0 || y >= height_) throw std::out_of_range("Scan line index out of range");
  return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
}

const uint8_t* TBitmap24::ScanLine(int32_t y) const {
  if (y < 0 || y >= height_) throw std::out_of_range("Scan line index out of range");
  return pixels_.data() + static_cast<std::ptrdiff_t>(y) * stride_;
}

void TRaster::SetImage(int32_t Width, int32_t Height) {
  Image.Reset(Width, Height);
  ImageVisible = true;
}

void TRaster::SetMemoryImage(int32_t Width, int32_t Height) {
  MemoryImage.Resize(Width, Height);
  MemoryImageVisible = false;
}

void TRaster::ClearImage(TColorRGB Color) {
  const int32_t w = Image.Width(), h = Image.Height();
  if (w == 0 || h == 0) return;
  // One row is built by doubling the pattern, then copied into every other row.
  uint8_t* first = Image.ScanLine(0);
  first[0] = Color.b;
  first[1] = Color.g;
  first[2] = Color.r;
  const std::size_t bytes = static_cast<std::size_t>(w) * 3;
  for (std::size_t done = 3; done < bytes; done *= 2)
    std::memcpy(first + done, first, std::min(done, bytes - done));
  for (int32_t y = 1; y < h; ++y) std::memcpy(Image.ScanLine(y), first, bytes);
}

TColorRGB TRaster::GetImagePixel(TScreenPoint P) const {
  const uint8_t* row = Image.ScanLine(P.y);
  return {row[3 * P.x + 2], row[3 * P.x + 1], row[3 * P.x]};
}

}  // namespace tessvane
