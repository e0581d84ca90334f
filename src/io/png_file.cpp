#include "io/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <zlib.h>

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
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// One row as PNG wants it: a filter byte, then red, green, blue per pixel. The
// "Sub" filter turns the runs of equal colour of a drawn surface into zeros.
void FilterRow(const uint8_t* bgr, int32_t width, uint8_t* out) {
  *out++ = 1;
  uint8_t r = 0, g = 0, b = 0;
  for (int32_t x = 0; x < width; ++x, bgr += 3) {
    *out++ = static_cast<uint8_t>(bgr[2] - r);
    *out++ = static_cast<uint8_t>(bgr[1] - g);
    *out++ = static_cast<uint8_t>(bgr[0] - b);
    r = bgr[2];
    g = bgr[1];
    b = bgr[0];
  }
}

// Run-length deflate of the filtered rows, one row at a time, so no copy of the
// whole picture is made: after the Sub filter a drawn picture is mostly runs of
// zeros, which it packs nearly as well as the full search, several times faster.
bool Deflate(const TBitmap24& b, std::vector<uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
  std::vector<uint8_t> row(static_cast<std::size_t>(b.Width()) * 3 + 1);
  uint8_t chunk[16384];
  bool ok = true;
  for (int32_t y = 0; ok && y < b.Height(); ++y) {
    FilterRow(b.ScanLine(y), b.Width(), row.data());
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == b.Height() ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      const int status = deflate(&z, flush);
      ok = status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
      out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (ok && z.avail_out == 0);
  }
  deflateEnd(&z);
  return ok && z.avail_in == 0;
}

}  // namespace

bool WritePng(const TBitmap24& Bitmap, const std::string& Path, std::string& Reason) {
  std::vector<uint8_t> packed;
  if (!Deflate(Bitmap, packed)) {
    Reason = "cannot compress the picture";
    return false;
  }
  const std::size_t packedSize = packed.size();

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
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return true;
  Reason = std::strerror(written ? errno : writeErrno);
  return false;
}

}  // namespace tessvane
