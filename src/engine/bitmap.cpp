#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/raster.h"

namespace tessvane {

void TBitmap24::Reset(int32_t w, int32_t h) {
  width_ = std::max(w, 0);
  height_ = std::max(h, 0);
  // Rows padded to four bytes, as display toolkits expect of 24-bit rows.
  stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) & ~std::ptrdiff_t{3};
  pixels_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 255);
  pixelRows_ = height_;
}

void TBitmap24::ResetSizeOnly(int32_t w, int32_t h) {
  Reset(0, 0);
  width_ = std::max(w, 0);
  height_ = std::max(h, 0);
  stride_ = (static_cast<std::ptrdiff_t>(width_) * 3 + 3) & ~std::ptrdiff_t{3};
}

void TBitmap24::Resize(int32_t w, int32_t h) {
  TBitmap24 old = std::move(*this);
  Reset(w, h);
  const int32_t rows = std::min(height_, old.pixelRows_);
  const std::size_t bytes = static_cast<std::size_t>(std::min(width_, old.width_)) * 3;
  for (int32_t y = 0; y < rows; ++y) std::memcpy(ScanLine(y), old.ScanLine(y), bytes);
}

void TBitmap24::ThrowBadRow() { throw std::out_of_range("Scan line index out of range"); }

void TRaster::SetImage(int32_t Width, int32_t Height) {
  Image.Reset(Width, Height);
  ImageVisible = true;
}

void TRaster::SetMemoryImage(int32_t Width, int32_t Height) {
  MemoryImage.Resize(Width, Height);
  MemoryImageVisible = false;
}

void TRaster::SetMemoryImageSize(int32_t Width, int32_t Height) {
  MemoryImage.ResetSizeOnly(Width, Height);
  MemoryImageVisible = false;
}

void TRaster::ClearImage(TColorRGB Color) {
  const int32_t h = Image.Height();
  const std::size_t bytes = static_cast<std::size_t>(Image.Width()) * 3;
  if (h == 0 || bytes == 0) return;
  // The first row by doubling the pattern along it, then the rows by doubling
  // them: rows [0, k) onto rows [k, 2k). Rows lie Stride() apart, so a run of
  // rows is one block; the padding between them, never read, is copied along.
  // Few large copies come close to a plain memset; a copy per row does not.
  uint8_t* const first = Image.ScanLine(0);
  first[0] = Color.b;
  first[1] = Color.g;
  first[2] = Color.r;
  for (std::size_t done = 3; done < bytes; done *= 2)
    std::memcpy(first + done, first, std::min(done, bytes - done));
  const std::size_t stride = static_cast<std::size_t>(Image.Stride());
  for (int32_t k = 1; k < h; k *= 2) {
    const std::size_t rows = static_cast<std::size_t>(std::min(k, h - k));
    std::memcpy(Image.ScanLine(k), first, (rows - 1) * stride + bytes);
  }
}

TColorRGB TRaster::GetImagePixel(TScreenPoint P) const {
  const uint8_t* row = Image.ScanLine(P.y);
  return {row[3 * P.x + 2], row[3 * P.x + 1], row[3 * P.x]};
}

}  // namespace tessvane
