/*
 * Sizes a run's drawing for a scale and antialiasing, reads --scale, picks a scale for a screen's
 * pixel ratio, and reduces an antialiased drawing to the picture. PrepareDrawing has to run before
 * the run draws, so that its bitmaps are Magnification times 500 pixels a side. FinishedPicture
 * then either keeps the drawing or passes it to AverageBlocks. AverageBlocks turns each byte into
 * 16-bit linear light through tables built once on first use. It sums each block in that light and
 * turns the rounded mean back into a byte.
 */
#include "io/picture_scale.h"

#include <array>
#include <cmath>

namespace tessvane {

namespace {

// The sRGB curve, which is how viewers read the file's values.
double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double FromLinear(double l) { return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }

// Linear light in 16 bits: steps fine enough that every byte keeps a value of
// its own (the darkest step is 20 units), so a block of one colour comes back
// to that byte.
constexpr int kLinearMax = 65535;

// Two lookup tables. linear gives the 0..65535 linear value of each of the 256 bytes, and byte
// gives the nearest byte for each of the 65536 linear values, so averaging does no pow calls per
// pixel.
struct TLightTables {
  std::array<uint16_t, 256> linear;
  std::array<uint8_t, kLinearMax + 1> byte;
  TLightTables() {
    for (int v = 0; v < 256; ++v)
      linear[v] = static_cast<uint16_t>(std::lround(ToLinear(v / 255.0) * kLinearMax));
    for (int l = 0; l <= kLinearMax; ++l)
      byte[l] = static_cast<uint8_t>(std::lround(FromLinear(static_cast<double>(l) / kLinearMax) * 255));
  }
};

// A function-local static is built on the first call only, and since C++11 that first construction
// is thread-safe; later calls share the same tables.
const TLightTables& LightTables() {
  static const TLightTables tables;
  return tables;
}

}  // namespace

bool ParseScale(const std::string& Text, int32_t& Scale, std::string& Reason) {
  // Allowing at most two digits keeps std::stoi far from overflow and rejects signs, spaces and
  // "+". "" and "x1" give 0, which the range check then refuses; "09" is 9 and accepted, while
  // "10" is refused as above 8.
  const bool digits =
      !Text.empty() && Text.size() <= 2 && Text.find_first_not_of("0123456789") == std::string::npos;
  const int value = digits ? std::stoi(Text) : 0;
  if (value < 1 || value > kMaxScale) {
    Reason = "--scale takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not \"" + Text + "\"";
    return false;
  }
  Scale = value;
  return true;
}

int32_t ScaleForDensity(double DevicePixelRatio) {
  // Written as !(x > 1) so that NaN also gives 1. For example, 1.25 rounds up to 2, 2.0 stays 2,
  // and 8.0 or more gives 8.
  if (!(DevicePixelRatio > 1)) return 1;
  return DevicePixelRatio >= kMaxScale ? kMaxScale : static_cast<int32_t>(std::ceil(DevicePixelRatio));
}

void PrepareDrawing(TDraw3D& Draw3D, const TPictureScale& Scale) {
  // For example, Scale 2 with antialiasing gives Magnification 8, so the drawing is 4000 x 4000
  // and reduces to 1000 x 1000.
  const int32_t side = kPictureSide * Scale.Magnification();
  Draw3D.SetImage(side, side);
  Draw3D.SetMemoryImageSize(side, side);
  Draw3D.Magnification = Scale.Magnification();
}

TBitmap24 FinishedPicture(const TBitmap24& Drawn, const TPictureScale& Scale) {
  return Scale.Antialias ? AverageBlocks(Drawn, kAntialiasFactor) : Drawn;
}

TBitmap24 AverageBlocks(const TBitmap24& Source, int32_t Factor) {
  const TLightTables& t = LightTables();
  // Integer division leaves out any partial block at the right or bottom edge of Source.
  const int32_t w = Source.Width() / Factor, h = Source.Height() / Factor;
  const uint32_t count = static_cast<uint32_t>(Factor * Factor);
  TBitmap24 out;
  out.Reset(w, h);
  // Three running sums per output pixel of the current output row, one per channel, cleared for
  // each row. A Factor of 4 sums at most 16 * 65535 = 1048560 per channel, well inside uint32_t.
  std::vector<uint32_t> sums(static_cast<std::size_t>(w) * 3);
  for (int32_t y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t dy = 0; dy < Factor; ++dy) {
      const uint8_t* in = Source.ScanLine(y * Factor + dy);
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* px = in + 3 * Factor * x;
        for (int32_t j = 0; j < Factor; ++j, px += 3)
          for (int c = 0; c < 3; ++c) sums[3 * x + c] += t.linear[px[c]];
      }
    }
    uint8_t* row = out.ScanLine(y);
    // Adding count / 2 rounds the mean to the nearest value, which is at most 65535 and so always
    // indexes the byte table. The channel order of the source bytes is kept, because sums[k] lines
    // up with row[k].
    for (std::size_t k = 0; k < sums.size(); ++k) row[k] = t.byte[(sums[k] + count / 2) / count];
  }
  return out;
}

}  // namespace tessvane
