// Depth-tested fills: the plain fills' pixels and colours, each pixel drawn only
// where the triangle is nearer than what the pixel holds. Nearness along an edge
// is a function of the edge alone, measured from the same end whichever way a
// triangle names it, so two triangles that share an edge give its pixels the
// same nearness; inside a row it runs linearly between the row's outermost edge
// pixels, as the colours do. The span's end colours come from the edge walk, not
// from Image, where an edge pixel may have been refused.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>

#include "engine/raster.h"
#include "engine/raster_marks.h"
#include "engine/raster_walk.h"

namespace tessvane {
namespace {

using raster_walk::Pixels;
using raster_walk::ShadedPut;

// Nearness along one edge, from the end that comes first by column, then row, so
// that it does not depend on the order in which a triangle gives the two ends.
// 1/w is linear in screen space, and the walk's k-th pixel stands for the point
// k steps along the edge's major axis.
struct TEdgeNear {
  TScreenPoint from;
  int32_t steps;
  bool alongX;  // the walk steps every column; else every row
  double near0, near1, slope;

  TEdgeNear(TScreenPoint p, double np, TScreenPoint q, double nq) {
    // Ends on one pixel: the nearer one stands at step 0 == steps, and wins.
    const bool swapEnds = q.x < p.x || (q.x == p.x && (q.y < p.y || (q.y == p.y && np > nq)));
    if (swapEnds) {
      std::swap(p, q);
      std::swap(np, nq);
    }
    from = p;
    steps = Pixels(p, q);
    alongX = std::abs(q.x - p.x) >= std::abs(q.y - p.y);
    near0 = np;
    near1 = nq;
    slope = steps > 0 ? (nq - np) / steps : 0;
  }
  // Exactly the far end's value there, whatever the rounding of the slope.
  double At(int32_t x, int32_t y) const {
    const int32_t k = alongX ? x - from.x : std::abs(y - from.y);
    return k == steps ? near1 : near0 + slope * k;
  }
};

// A float's bits as an unsigned number in the float's own order.
uint32_t Ordered(float f) {
  const uint32_t u = std::bit_cast<uint32_t>(f);
  return (u & 0x80000000u) != 0 ? ~u : u | 0x80000000u;
}

// Nearness rounded to a float, then precedence: the depth store's key. Every key
// of a real triangle is above 0, the key of an empty pixel.
uint64_t DepthKey(double nearness, uint32_t precedence) {
  return uint64_t{Ordered(static_cast<float>(nearness))} << 32 | precedence;
}

// Records the edge's run in each row it crosses: first and last column, and the
// colours the walk gave them (the shaded fill's; 0 for the flat one).
template <class TRun, bool kShaded>
struct RunPut {
  TRun* runs;  // this edge's run in the box's first row; three runs a row
  int32_t top;
  ShadedPut shade;
  void operator()(uint8_t*, int32_t x, int32_t y) {
    uint32_t bgr = 0;
    if constexpr (kShaded) bgr = shade.Next();
    TRun& r = runs[3 * static_cast<std::size_t>(y - top)];
    if (x < r.x0) {
      r.x0 = x;
      r.bgr0 = bgr;
    }
    if (x > r.x1) {
      r.x1 = x;
      r.bgr1 = bgr;
    }
  }
};

}  // namespace

void TRaster::ClearDepth() {
  const std::size_t pixels =
      static_cast<std::size_t>(Image.Width()) * static_cast<std::size_t>(Image.Height());
  depthKey_.assign(pixels, 0);
  depthRank_.assign(pixels, 0);
}

void TRaster::FillTriangleNearer(TScreenPoint A, TScreenPoint B, TScreenPoint C, const TTriangleDepth& Depth,
                                 TColorRGB Color) {
  FillNearer<false>({A, B, C}, Depth, {Color, Color, Color});
}

void TRaster::FillShadedTriangleNearer(TScreenPoint A, TScreenPoint B, TScreenPoint C,
                                       const TTriangleDepth& Depth, TColorRGB ColorA, TColorRGB ColorB,
                                       TColorRGB ColorC) {
  FillNearer<true>({A, B, C}, Depth, {ColorA, ColorB, ColorC});
}

template <bool kShaded>
void TRaster::FillNearer(const TScreenPoint (&V)[3], const TTriangleDepth& Depth,
                         const TColorRGB (&Colors)[3]) {
  const int32_t minX = std::min({V[0].x, V[1].x, V[2].x}), maxX = std::max({V[0].x, V[1].x, V[2].x});
  const int32_t minY = std::min({V[0].y, V[1].y, V[2].y}), maxY = std::max({V[0].y, V[1].y, V[2].y});
  // The plain fills' bounds: the shaded one's box must fit MemoryImage too.
  const auto fits = [&](const TBitmap24& b) {
    return minX >= 0 && maxX < b.Width() && minY >= 0 && maxY < b.Height();
  };
  if (!fits(Image) || (kShaded && !fits(MemoryImage))) return;
  const int32_t width = Image.Width();
  if (depthKey_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(Image.Height()))
    ClearDepth();

  const std::size_t rows = static_cast<std::size_t>(maxY - minY + 1);
  if (edgeRuns_.size() < 3 * rows) edgeRuns_.resize(3 * rows);
  std::fill_n(edgeRuns_.begin(), 3 * rows, TEdgeRun{INT32_MAX, INT32_MIN, 0, 0});
  const double nears[3] = {Depth.NearA, Depth.NearB, Depth.NearC};
  // In the plain fills' order: where edges share a pixel the later one's colour wins.
  constexpr int kEnds[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  const TEdgeNear edges[3] = {TEdgeNear(V[0], nears[0], V[1], nears[1]),
                              TEdgeNear(V[1], nears[1], V[2], nears[2]),
                              TEdgeNear(V[0], nears[0], V[2], nears[2])};
  for (int e = 0; e < 3; ++e) {
    TScreenPoint p1 = V[kEnds[e][0]], p2 = V[kEnds[e][1]];
    TColorRGB c1 = Colors[kEnds[e][0]], c2 = Colors[kEnds[e][1]];
    if (p2.x < p1.x) {
      std::swap(p1, p2);
      std::swap(c1, c2);
    }
    RunPut<TEdgeRun, kShaded> put{&edgeRuns_[static_cast<std::size_t>(e)], minY,
                                  ShadedPut(c1, c2, kShaded ? Pixels(p1, p2) : 0)};
    raster_walk::Walk(Image, p1, p2, put);
  }

  const uint8_t* begin = Image.Bits();
  const uint8_t* end = begin + Image.Stride() * Image.Height();
  const uint32_t precedence = Ordered(Depth.Precedence);
  for (int32_t y = minY; y <= maxY; ++y) {
    const TEdgeRun* run = &edgeRuns_[3 * static_cast<std::size_t>(y - minY)];
    // The row's outermost edge pixels, each with the edge that drew it last.
    int32_t lo = INT32_MAX, hi = INT32_MIN, eLo = 0, eHi = 0;
    for (int e = 0; e < 3; ++e) {
      if (run[e].x0 <= lo) lo = run[e].x0, eLo = e;
      if (run[e].x1 >= hi) hi = run[e].x1, eHi = e;
    }
    uint8_t* row = Image.ScanLine(y);
    int32_t L = lo, R = hi;
    if constexpr (kShaded) {
      if (lo > hi) continue;
    } else if (!raster_marks::FlatSpan(row, minX, maxX, lo, hi, begin, end, L, R)) {
      continue;
    }
    // Nearness across the span: linear between the outermost edge pixels (and
    // level beyond them, where marks widened the row), the edges' own on their pixels.
    if (spanNear_.size() < static_cast<std::size_t>(R - L + 1))
      spanNear_.resize(static_cast<std::size_t>(R - L + 1));
    double* near = spanNear_.data();  // column L first
    const double nearLo = edges[eLo].At(lo, y), nearHi = edges[eHi].At(hi, y);
    const double slope = hi > lo ? (nearHi - nearLo) / (hi - lo) : 0;
    for (int32_t x = L; x <= R; ++x)
      near[x - L] = x <= lo ? nearLo : x >= hi ? nearHi : nearLo + slope * (x - lo);
    for (int e = 0; e < 3; ++e)
      for (int32_t x = run[e].x0; x <= run[e].x1; ++x) near[x - L] = edges[e].At(x, y);

    ShadedPut shade(run[eLo].bgr0, run[eHi].bgr1, kShaded ? R - L : 0);
    const uint32_t flat = ShadedPut::Packed(Colors[0]);
    uint64_t* key = depthKey_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    uint32_t* rank = depthRank_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int32_t x = L; x <= R; ++x) {
      const uint32_t bgr = kShaded ? shade.Next() : flat;
      const uint64_t k = DepthKey(near[x - L], precedence);
      if (k < key[x] || (k == key[x] && Depth.Rank <= rank[x])) continue;
      key[x] = k;
      rank[x] = Depth.Rank;
      // Three bytes exactly: the next pixel may be refused and keep its own.
      uint8_t* px = row + 3 * x;
      px[0] = static_cast<uint8_t>(bgr);
      px[1] = static_cast<uint8_t>(bgr >> 8);
      px[2] = static_cast<uint8_t>(bgr >> 16);
    }
  }
}

}  // namespace tessvane
