#include "io/png_file.h"

#include <memory>
#include <new>

#include <libdeflate.h>

#include "io/atomic_file.h"

namespace tessvane {

namespace {

// libdeflate's level 2 packed the drawn pictures measured smaller than zlib's
// fastest run-length mode, and sooner than its own level 1.
constexpr int kDeflateLevel = 2;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size != 0) out.insert(out.end(), data, data + size);
  PutBigEndian(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

// The rows as PNG wants them: a filter byte, then red, green, blue per pixel.
// The "Sub" filter turns the runs of equal colour of a drawn surface into zeros.
std::vector<uint8_t> FilteredRows(const TBitmap24& b) {
  const std::size_t rowBytes = static_cast<std::size_t>(b.Width()) * 3 + 1;
  std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(b.Height()));
  uint8_t* out = rows.data();
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* bgr = b.ScanLine(y);
    *out++ = 1;
    uint8_t r = 0, g = 0, bl = 0;
    for (int32_t x = 0; x < b.Width(); ++x, bgr += 3) {
      *out++ = static_cast<uint8_t>(bgr[2] - r);
      *out++ = static_cast<uint8_t>(bgr[1] - g);
      *out++ = static_cast<uint8_t>(bgr[0] - bl);
      r = bgr[2];
      g = bgr[1];
      bl = bgr[0];
    }
  }
  return rows;
}

std::vector<uint8_t> ZlibStream(const std::vector<uint8_t>& data) {
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(kDeflateLevel), &libdeflate_free_compressor);
  if (!compressor) throw std::bad_alloc();
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), data.size()));
  // The bound is enough for any input, so the compressor cannot run out of room.
  packed.resize(
      libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), packed.data(), packed.size()));
  return packed;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap24& Bitmap) {
  const std::vector<uint8_t> packed = ZlibStream(FilteredRows(Bitmap));
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> file(kSignature, kSignature + 8);
  file.reserve(packed.size() + 64);
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(Bitmap.Width()));
  PutBigEndian(header, static_cast<uint32_t>(Bitmap.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no interlace
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", packed.data(), packed.size());
  PutChunk(file, "IEND", nullptr, 0);
  return file;
}

bool WritePng(const TBitmap24& Bitmap, const std::string& Path, std::string& Reason) {
  return WriteFileAtomically(Path, EncodePng(Bitmap), Reason);
}

}  // namespace tessvane
