/*
 * Writes a TBitmap24 as a PNG using only zlib. FilteredRows reorders each row to red, green, blue
 * behind a Sub filter byte, and compress2 packs the whole stream at level 6. PutChunk then wraps
 * the header, the data and the end marker, each with its length and CRC. The file is built in
 * memory and written with a single fwrite.
 */
#include "png_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tessvane {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  // The CRC covers the four type bytes and the data but not the length before them, hence start.
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// Rows as PNG wants them: a filter byte, then red, green, blue per pixel. The
// "Sub" filter turns the runs of equal colour of a drawn surface into zeros.
std::vector<uint8_t> FilteredRows(const TBitmap24& b) {
  const std::size_t rowBytes = static_cast<std::size_t>(b.Width()) * 3;
  std::vector<uint8_t> rows;
  rows.reserve((rowBytes + 1) * static_cast<std::size_t>(b.Height()));
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* bgr = b.ScanLine(y);
    rows.push_back(1);
    uint8_t prev[3] = {0, 0, 0};
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint8_t rgb[3] = {bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]};
      // Each byte is stored minus the same colour byte of the pixel to its left, the first pixel
      // against zero; unsigned wrap gives the difference modulo 256 that PNG expects. A row of two
      // pixels 10,20,30 becomes 1, 10,20,30, 0,0,0.
      for (int c = 0; c < 3; ++c) rows.push_back(static_cast<uint8_t>(rgb[c] - prev[c]));
      std::memcpy(prev, rgb, 3);
    }
  }
  return rows;
}

}  // namespace

bool WritePng(const TBitmap24& Bitmap, const std::string& Path, std::string& Reason) {
  const std::vector<uint8_t> rows = FilteredRows(Bitmap);
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 6) != Z_OK) {
    Reason = "cannot compress the picture";
    return false;
  }

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> file(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(Bitmap.Width()));
  PutBigEndian(header, static_cast<uint32_t>(Bitmap.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no interlace
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", packed.data(), packedSize);
  PutChunk(file, "IEND", nullptr, 0);

  std::FILE* f = std::fopen(Path.c_str(), "wb");
  if (f == nullptr) {
    Reason = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // errno is saved before fclose, which may set it again, so the reason reported is the one from
  // the step that failed.
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return true;
  Reason = std::strerror(written ? errno : writeErrno);
  return false;
}

}  // namespace tessvane
