// Exact lines: one midpoint walk, shared by the flat and the shaded lines, so
// that all of them visit the same pixels for the same endpoints. The fills
// depend on that: they find in one bitmap the marks drawn by the walk in the
// other, and erase them by walking the same lines again.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "raster.h"

namespace tessvane {
namespace {

// To the nearest integer, ties to even, as lrintf in the default rounding mode;
// on x86 one instruction instead of a library call per channel and pixel.
inline int32_t RoundToNearest(float v) {
#if defined(__SSE__)
  return _mm_cvtss_si32(_mm_set_ss(v));
#else
  return static_cast<int32_t>(std::lrintf(v));
#endif
}

bool Inside(const TBitmap24& bmp, TScreenPoint p) {
  return p.x >= 0 && p.x < bmp.Width() && p.y >= 0 && p.y < bmp.Height();
}

// Walks from S to E (S.x <= E.x), handing `put` the address of every pixel in
// walk order. A row start is fetched whenever the walk enters another row.
template <class Put>
void Walk(TBitmap24& bmp, TScreenPoint s, TScreenPoint e, Put& put) {
  const int32_t dx = e.x - s.x;
  const int32_t dy = e.y - s.y;
  int32_t x = s.x;
  int32_t y = s.y;
  uint8_t* row = bmp.ScanLine(y);
  put(row + 3 * x);

  // Midpoint walk: the major coordinate steps every pixel, the minor one
  // only while d > 0, so at a tie the pixel nearer the start's row/column wins.
  const auto steep = [&](int32_t stepY, int32_t major, int32_t minor) {
    int32_t d = 2 * minor - major;
    while (y != e.y) {
      y += stepY;
      if (d > 0) {
        ++x;
        d += 2 * (minor - major);
      } else {
        d += 2 * minor;
      }
      put(bmp.ScanLine(y) + 3 * x);
    }
  };
  const auto shallow = [&](int32_t stepY, int32_t major, int32_t minor) {
    int32_t d = 2 * minor - major;
    while (x != e.x) {
      ++x;
      if (d > 0) {
        y += stepY;
        row = bmp.ScanLine(y);
        d += 2 * (minor - major);
      } else {
        d += 2 * minor;
      }
      put(row + 3 * x);
    }
  };

  if (dx == 0 && dy > 0) {  // vertical, downwards
    while (y != e.y) put(bmp.ScanLine(++y) + 3 * x);
  } else if (dx == 0) {  // vertical, upwards (nothing more for a single pixel)
    while (y != e.y) put(bmp.ScanLine(--y) + 3 * x);
  } else if (dy == 0) {  // horizontal
    while (x != e.x) put(row + 3 * ++x);
  } else if (dy == dx) {  // diagonal, down and right
    while (x != e.x) put(bmp.ScanLine(++y) + 3 * ++x);
  } else if (dy == -dx) {  // diagonal, up and right
    while (x != e.x) put(bmp.ScanLine(--y) + 3 * ++x);
  } else if (dy > dx) {  // steep, downwards
    steep(+1, dy, dx);
  } else if (dy > 0) {  // shallow, downwards
    shallow(+1, dx, dy);
  } else if (-dy > dx) {  // steep, upwards
    steep(-1, -dy, dx);
  } else {  // shallow, upwards
    shallow(-1, dx, -dy);
  }
}

// Bytes in a row are blue, green, red.
struct FlatPut {
  TColorRGB c;
  void operator()(uint8_t* px) const {
    px[0] = c.b;
    px[1] = c.g;
    px[2] = c.r;
  }
};

// Each pixel gets the running sums rounded half-to-even; the sums then move one
// step on. Writing before adding gives the start C0 exactly and the k-th pixel
// C0 plus k rounded float increments.
struct ShadedPut {
  float r, g, b;
  float incR, incG, incB;
  void operator()(uint8_t* px) {
    px[0] = static_cast<uint8_t>(RoundToNearest(b));
    px[1] = static_cast<uint8_t>(RoundToNearest(g));
    px[2] = static_cast<uint8_t>(RoundToNearest(r));
    r += incR;
    g += incG;
    b += incB;
  }
};

void DrawFlat(TBitmap24& bmp, TScreenPoint p1, TScreenPoint p2, TColorRGB color) {
  if (!Inside(bmp, p1) || !Inside(bmp, p2)) return;
  // A vertical line keeps P1 as its start.
  if (p2.x < p1.x) std::swap(p1, p2);
  FlatPut put{color};
  Walk(bmp, p1, p2, put);
}

}  // namespace

void TRaster::DrawLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color) {
  DrawFlat(Image, P1, P2, Color);
}

void TRaster::DrawMemoryLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color) {
  DrawFlat(MemoryImage, P1, P2, Color);
}

void TRaster::DrawShadedLine(TScreenPoint P1, TScreenPoint P2, TColorRGB Color1,
                             TColorRGB Color2) {
  if (!Inside(Image, P1) || !Inside(Image, P2)) return;
  if (P2.x < P1.x) {
    std::swap(P1, P2);
    std::swap(Color1, Color2);
  }
  const int32_t n = std::max(P2.x - P1.x, std::abs(P2.y - P1.y));
  ShadedPut put{float(Color1.r), float(Color1.g), float(Color1.b), 0.0f, 0.0f, 0.0f};
  // A single pixel takes Color1 and needs no increments.
  if (n > 0) {
    const float fn = static_cast<float>(n);
    put.incR = (float(Color2.r) - float(Color1.r)) / fn;
    put.incG = (float(Color2.g) - float(Color1.g)) / fn;
    put.incB = (float(Color2.b) - float(Color1.b)) / fn;
  }
  Walk(Image, P1, P2, put);
}

}  // namespace tessvane
