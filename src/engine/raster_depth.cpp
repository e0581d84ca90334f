// Depth-tested fills: the plain fills' pixels and colours, each pixel drawn only
// where the triangle is nearer than what the pixel holds. Nearness along an edge
// is a function of the edge alone, measured from the same end whichever way a
// triangle names it, so two triangles that share an edge give its pixels the
// same nearness; inside a row it runs linearly between the row's outermost edge
// pixels, as the colours do. The span's end colours come from the edge walk, not
// from Image, where an edge pixel may have been refused.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <type_traits>

#include "engine/raster.h"
#include "engine/raster_marks.h"
#include "engine/raster_walk.h"

namespace tessvane {
namespace {

using raster_walk::Pixels;
using raster_walk::ShadedPut;

bool Same(TScreenPoint a, TScreenPoint b) { return a.x == b.x && a.y == b.y; }
// Whether Q comes before P on an edge: by column, then row.
bool Before(TScreenPoint q, TScreenPoint p) { return q.x < p.x || (q.x == p.x && q.y < p.y); }
// Whether the walk from P to Q steps every column (else every row).
bool StepsColumns(TScreenPoint p, TScreenPoint q) { return std::abs(q.x - p.x) >= std::abs(q.y - p.y); }

// Nearness as a linear function of the column in one row: at column 0, and per column.
struct TLine {
  double base, step;
  double At(double x) const { return base + step * x; }
};

// Nearness along one edge, from the end that comes first by column, then row, so
// that it does not depend on the order in which a triangle gives the two ends:
// two triangles that share the edge give each of its pixels the same nearness.
// 1/w is linear in screen space, and the walk's k-th pixel stands for the point
// k steps along the edge's major axis.
struct TEdgeNear {
  bool alongX;  // the walk steps every column (else every row)
  TLine line;   // alongX: nearness at column x of the edge; else, at row y

  TEdgeNear() = default;
  // kShort: ends at most one step apart, whose one step needs no division.
  template <bool kShort = false>
  TEdgeNear(TScreenPoint p, double np, TScreenPoint q, double nq, std::bool_constant<kShort> = {}) {
    // Ends on one pixel: the nearer one stands at step 0, which is all there is.
    const bool swapEnds = Before(q, p) || (Same(q, p) && np < nq);
    if (swapEnds) {
      std::swap(p, q);
      std::swap(np, nq);
    }
    alongX = StepsColumns(p, q);
    const int32_t steps = kShort ? int32_t{q.x != p.x || q.y != p.y} : Pixels(p, q);
    const double slope = steps > 0 ? (kShort ? nq - np : (nq - np) / steps) : 0;
    // Going down the rows when they step; p comes first, so p.y <= q.y then.
    line = {np - slope * (alongX ? p.x : p.y), slope};
  }
  double At(int32_t x, int32_t y) const { return line.At(alongX ? x : y); }
};

// A float's bits as an unsigned number in the float's own order.
uint32_t Ordered(float f) {
  const uint32_t u = std::bit_cast<uint32_t>(f);
  return (u & 0x80000000u) != 0 ? ~u : u | 0x80000000u;
}

// Nearness rounded to a float, then precedence (as Ordered gives it): the depth
// store's key. Points behind the eye, of negative nearness, count as at 0, the
// farthest: there is nothing to order them by. Every key of a triangle is above
// 0, the key of an empty pixel, as its precedence is.
uint64_t DepthKey(double nearness, uint64_t precedence) {
  const float f = static_cast<float>(std::max(nearness, 0.0));
  return uint64_t{std::bit_cast<uint32_t>(f)} << 32 | precedence;
}

// Keeps, for each row an edge crosses, the row's outermost edge pixels so far:
// their columns, colours (the shaded fill's; 0 for the flat one) and edges, the
// later edge winning a column two share; and how far the run of the edge that
// holds each end reaches into the row.
template <class TRow, bool kShaded>
struct TEndsNote {
  TRow* rows;  // the box's first row
  int32_t top;
  uint8_t edge;
  int32_t runRow = INT32_MIN, runStart = 0;
  TRow* run = nullptr;  // runRow's ends
  void operator()(int32_t x, int32_t y, uint32_t bgr) {
    // The walk goes up in columns, so a run starts at its first pixel in a row.
    if (y != runRow) runRow = y, runStart = x, run = rows + (y - top);
    At(*run, x, runStart, bgr);
  }
  // Column X of row R, in a run of the edge's pixels in R from RunStart.
  void At(TRow& r, int32_t x, int32_t runStart, uint32_t bgr) const {
    if (x <= r.lo) {
      r.lo = r.loEnd = x;
      if constexpr (kShaded) r.bgrLo = bgr;
      r.edgeLo = edge;
    } else if (r.edgeLo == edge) {
      r.loEnd = x;
    }
    if (x >= r.hi) {
      r.hi = x;
      r.hiStart = runStart;
      if constexpr (kShaded) r.bgrHi = bgr;
      r.edgeHi = edge;
    }
  }
};

// The ends noted as the edge's walk meets its pixels, with their colours.
template <class TRow, bool kShaded>
struct EndsPut {
  TEndsNote<TRow, kShaded> note;
  ShadedPut shade;
  void operator()(uint8_t*, int32_t x, int32_t y) { note(x, y, kShaded ? shade.Next() : 0); }
};

// An edge's ends in the order the walk takes them, up in columns, with their colours.
struct TEdgeEnds {
  TScreenPoint p1, p2;
  TColorRGB c1, c2;
};

// An edge of at most one step: the walk meets the start, then the end, each in
// its own colour (the one step adds the whole difference).
template <class TRow, bool kShaded>
__attribute__((always_inline)) inline void NoteShortEdge(const TEndsNote<TRow, kShaded>& note,
                                                         const TEdgeEnds& e) {
  note.At(note.rows[e.p1.y - note.top], e.p1.x, e.p1.x, kShaded ? ShadedPut::Packed(e.c1) : 0);
  if (e.p2.x == e.p1.x && e.p2.y == e.p1.y) return;
  // On the start's row the end continues the start's run.
  note.At(note.rows[e.p2.y - note.top], e.p2.x, e.p2.y == e.p1.y ? e.p1.x : e.p2.x,
          kShaded ? ShadedPut::Packed(e.c2) : 0);
}

// The change of nearness from one column to the next across the triangle, whose
// nearness is a plane over the screen; 0 for a triangle without area.
double ColumnStep(const TScreenPoint (&V)[3], const double (&near)[3]) {
  const double x1 = V[1].x - V[0].x, y1 = V[1].y - V[0].y, x2 = V[2].x - V[0].x, y2 = V[2].y - V[0].y;
  const double area = x1 * y2 - x2 * y1;
  if (area == 0) return 0;
  return ((near[1] - near[0]) * y2 - (near[2] - near[0]) * y1) / area;
}

// A row's nearness as the fills give it: the run of edge pixels at each end
// takes its edge's (a run of more than one pixel is on an edge that steps every
// column); the pixels between go on from the left end as the triangle's plane
// does; pixels beyond the ends, where marks widened the row, take the end's.
struct TRowLines {
  TLine left, middle, right;
  int32_t leftEnd, rightStart;  // left's last column, right's first
  double nearLo, nearHi;        // at the row's outermost edge pixels
  const TLine& Of(int32_t x) const { return x <= leftEnd ? left : x < rightStart ? middle : right; }
};

template <class TEnds>
__attribute__((always_inline)) inline TRowLines RowLines(const TEnds& r, int32_t y,
                                                         const TEdgeNear (&edges)[3], double columnStep) {
  const TEdgeNear &left = edges[r.edgeLo], &right = edges[r.edgeHi];
  const double nearLo = left.At(r.lo, y), nearHi = right.At(r.hi, y);
  const int32_t leftEnd = std::min(r.loEnd, r.hi);
  return {left.alongX ? left.line : TLine{nearLo, 0},
          {nearLo - columnStep * r.lo, columnStep},
          right.alongX ? right.line : TLine{nearHi, 0},
          leftEnd,
          std::max(r.hiStart, leftEnd + 1),
          nearLo,
          nearHi};
}

// The edges in the plain fills' order: where edges share a pixel the later one's colour wins.
constexpr int kEnds[3][2] = {{0, 1}, {1, 2}, {0, 2}};

// Edge E's ends, as the fills walk it.
__attribute__((always_inline)) inline TEdgeEnds EdgeEnds(int e, const TScreenPoint (&V)[3],
                                                         const TColorRGB (&C)[3]) {
  const int a = kEnds[e][0], b = kEnds[e][1];
  if (V[b].x < V[a].x) return {V[b], V[a], C[b], C[a]};
  return {V[a], V[b], C[a], C[b]};
}

// Inline, as the fills make every edge's.
template <bool kShort = false>
__attribute__((always_inline)) inline TEdgeNear EdgeNear(int e, const TScreenPoint (&V)[3],
                                                         const double (&near)[3]) {
  const int a = kEnds[e][0], b = kEnds[e][1];
  return TEdgeNear(V[a], near[a], V[b], near[b], std::bool_constant<kShort>{});
}

// The keys of a shaded fill that repeats a flat one, for the pixels where it
// must compare them after a tie: its edges' nearness made at the first such
// pixel, a row's lines at the row's first, as the flat fill made them.
class TTiedKeys {
 public:
  TTiedKeys(const TScreenPoint (&V)[3], const double (&near)[3], uint64_t precedence)
      : v_(V), near_(near), precedence_(precedence) {}
  template <class TEnds>
  __attribute__((noinline)) uint64_t At(const TEnds& r, int32_t x, int32_t y) {
    if (!edgesMade_) {
      for (int e = 0; e < 3; ++e) edges_[e] = EdgeNear(e, v_, near_);
      columnStep_ = ColumnStep(v_, near_);
      edgesMade_ = true;
    }
    if (y != row_) lines_ = RowLines(r, y, edges_, columnStep_), row_ = y;
    return DepthKey(lines_.Of(x).At(x), precedence_);
  }

 private:
  const TScreenPoint (&v_)[3];
  const double (&near_)[3];
  uint64_t precedence_;
  bool edgesMade_ = false;
  TEdgeNear edges_[3];
  double columnStep_ = 0;
  int32_t row_ = INT32_MIN;
  TRowLines lines_;  // row_'s, once made
};

// In the flat pass's record of which fill drew each pixel last: that its key
// equalled the one there, so an earlier fill may have drawn the same key.
constexpr uint32_t kTiedDraw = 0x80000000u;

// A row of Image with its keys and its record of the flat fills, from column 0.
struct TRowStore {
  uint8_t* px;
  uint64_t* key;
  uint32_t* by;
  // Three bytes exactly: the next pixel may be refused and keep its own.
  void Put(int32_t x, uint32_t bgr) const {
    uint8_t* p = px + 3 * x;
    p[0] = static_cast<uint8_t>(bgr);
    p[1] = static_cast<uint8_t>(bgr >> 8);
    p[2] = static_cast<uint8_t>(bgr >> 16);
  }
};

// The row of a shaded fill that repeats flat fill Serial: where that one drew
// last its key is the one there; where another one did, without a tie, this
// one's key is below that one's.
template <class TEnds>
__attribute__((always_inline)) inline void ReplayRow(const TEnds& r, int32_t y, const TRowStore& s,
                                                     uint32_t serial, TTiedKeys& tied) {
  ShadedPut shade(r.bgrLo, r.bgrHi, r.hi - r.lo);
  for (int32_t x = r.lo; x <= r.hi; ++x) {
    const uint32_t bgr = shade.Next();
    if (s.by[x] != serial) {
      if ((s.by[x] & kTiedDraw) == 0) continue;
      const uint64_t k = tied.At(r, x, y);
      if (k < s.key[x]) continue;
      s.key[x] = k;
    }
    s.Put(x, bgr);
  }
}

// Pixel X of a row in colour BGR, unless it holds a key above K. A flat fill
// notes itself as Serial where it draws.
template <bool kShaded>
__attribute__((always_inline)) inline void DrawPixel(const TRowStore& s, int32_t x, uint64_t k, uint32_t bgr,
                                                     uint32_t serial) {
  const uint64_t held = s.key[x];
  if (k < held) return;
  if constexpr (!kShaded) {
    s.by[x] = serial;
    if (k == held) [[unlikely]]
      s.by[x] |= kTiedDraw;
  }
  s.key[x] = k;
  s.Put(x, bgr);
}

// Columns L to R of a row whose keys are compared, with the row's lines. A flat
// fill notes itself as Serial where it draws.
template <bool kShaded, class TEnds>
__attribute__((always_inline)) inline void DrawRow(const TEnds& r, int32_t L, int32_t R,
                                                   const TRowLines& lines, const TRowStore& s,
                                                   uint64_t precedence, uint32_t serial, uint32_t flat) {
  ShadedPut shade(r.bgrLo, r.bgrHi, kShaded ? R - L : 0);
  // Columns From to Last with nearness Line.
  const auto draw = [&](int32_t from, int32_t last, TLine line) {
    for (int32_t x = from; x <= last; ++x)
      DrawPixel<kShaded>(s, x, DepthKey(line.At(x), precedence), kShaded ? shade.Next() : flat, serial);
  };
  if (L < r.lo) [[unlikely]]
    draw(L, r.lo - 1, {lines.nearLo, 0});
  draw(r.lo, lines.leftEnd, lines.left);
  draw(lines.leftEnd + 1, lines.rightStart - 1, lines.middle);
  draw(lines.rightStart, r.hi, lines.right);
  if (R > r.hi) [[unlikely]]
    draw(r.hi + 1, R, {lines.nearHi, 0});
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

}  // namespace

void TRaster::ClearDepth() {
  const int32_t width = Image.Width(), height = Image.Height();
  if (width != depthWidth_ || height != depthHeight_) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    depth_ = decltype(depth_)(pixels);
    drawnBy_ = decltype(drawnBy_)(pixels);
    depthWidth_ = width;
    depthHeight_ = height;
  } else {
    for (int32_t y = drawnTop_; y <= drawnBottom_; ++y) {
      const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * width;
      std::fill(depth_.begin() + row + drawnLeft_, depth_.begin() + row + drawnRight_ + 1, 0);
      std::fill(drawnBy_.begin() + row + drawnLeft_, drawnBy_.begin() + row + drawnRight_ + 1, 0);
    }
  }
  drawnLeft_ = drawnTop_ = INT32_MAX;
  drawnRight_ = drawnBottom_ = INT32_MIN;
  flatDraws_.clear();
  replayed_ = 0;
  replay_ = TReplay::Recording;
}

__attribute__((noinline)) uint32_t TRaster::ReplaySerial(const TScreenPoint (&V)[3],
                                                         const TTriangleDepth& Depth, bool Shaded) {
  if (!Shaded) {
    // One record per 16 pixels at most (4096 at least), a part of the keys'
    // memory: a record of every triangle at 500 x 500 segments cost more time
    // in memory than it saved. Its numbers stay below kTiedDraw.
    const std::size_t most = std::max<std::size_t>(drawnBy_.size() / 16, 4096);
    if (replay_ != TReplay::Recording || flatDraws_.size() >= most) {
      replay_ = TReplay::Off;
      return 0;
    }
    flatDraws_.push_back({{V[0], V[1], V[2]}, Depth});
    return static_cast<uint32_t>(flatDraws_.size());
  }
  if (replay_ == TReplay::Recording) replay_ = TReplay::Replaying;
  if (replay_ == TReplay::Replaying && ReuseFlatWinners && replayed_ < flatDraws_.size()) {
    const TFlatDraw& f = flatDraws_[replayed_];
    // The same keys over the same pixels need the same corners and the same bits of nearness and precedence.
    const bool same =
        Same(f.v[0], V[0]) && Same(f.v[1], V[1]) && Same(f.v[2], V[2]) &&
        SameBits(f.depth.NearA, Depth.NearA) && SameBits(f.depth.NearB, Depth.NearB) &&
        SameBits(f.depth.NearC, Depth.NearC) &&
        std::bit_cast<uint32_t>(f.depth.Precedence) == std::bit_cast<uint32_t>(Depth.Precedence);
    if (same) return static_cast<uint32_t>(++replayed_);
  }
  replay_ = TReplay::Off;
  return 0;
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

// A fill as FillNearer hands it to the rows: the triangle, its box, the keys'
// precedence, and its number in the replay (0: none).
struct TRaster::TNearerFill {
  const TScreenPoint (&v)[3];
  const double (&near)[3];
  const TColorRGB (&colors)[3];
  int32_t minX, maxX, minY, maxY;
  uint64_t precedence;
  uint32_t serial;
};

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
  if (Image.Width() != depthWidth_ || Image.Height() != depthHeight_) ClearDepth();
  // Once the first rows are drawn the box seldom grows.
  if (minX < drawnLeft_) [[unlikely]]
    drawnLeft_ = minX;
  if (maxX > drawnRight_) [[unlikely]]
    drawnRight_ = maxX;
  if (minY < drawnTop_) [[unlikely]]
    drawnTop_ = minY;
  if (maxY > drawnBottom_) [[unlikely]]
    drawnBottom_ = maxY;

  const double nears[3] = {Depth.NearA, Depth.NearB, Depth.NearC};
  const uint32_t serial = replay_ == TReplay::Off ? 0 : ReplaySerial(V, Depth, kShaded);
  const auto fill = [&] {
    return TNearerFill{V, nears, Colors, minX, maxX, minY, maxY, Ordered(Depth.Precedence), serial};
  };
  // A replayed shaded fill compares keys only after a tie, which the rows do.
  if (TinyDepthFills && maxX - minX <= 1 && maxY - minY < kTinyRows && !(kShaded && serial != 0))
    FillTinyNearer<kShaded>(fill());
  else
    FillNearerRows<kShaded>(fill());
}

// A tiny triangle's rows hold at most two pixels, each on an edge, so which
// pixels they draw, which edge gives each its nearness and where each takes
// its colour depend only on where the corners lie in the box. The plans are
// made by the general fill's own notes of the edges, so the two agree.
struct TRaster::TTinyPlan {
  // Where a pixel of a shaded fill takes its colour: a corner, or the middle
  // pixel of an edge two steps long.
  enum TColour : uint8_t { kCornerA, kCornerB, kCornerC, kMiddle0, kMiddle1, kMiddle2 };
  struct TPixel {
    uint8_t dx;    // the column in the box
    uint8_t edge;  // whose nearness it takes
    TColour colour;
  };
  uint8_t count[kTinyRows];  // pixels in each row
  TPixel pixel[kTinyRows][2];
  // Each edge's ends as its nearness orders them; a point comes first at the
  // nearer end, which only the nearness tells.
  uint8_t from[3], to[3];
  bool alongX[3], point[3];
  double perStep[3];  // 1 over the edge's steps, 1 or 1/2: the same as dividing by them
  uint8_t used;       // the edges some pixel takes its nearness from
  bool middles;       // whether some pixel takes a middle colour

  // Edge E's nearness, as TEdgeNear makes it.
  TLine Line(int e, const TScreenPoint (&V)[3], const double (&near)[3]) const {
    const TScreenPoint p = V[from[e]];
    double np = near[from[e]], slope = 0;
    const double nq = near[to[e]];
    if (!point[e])
      slope = (nq - np) * perStep[e];
    else if (np < nq)
      np = nq;
    return {np - slope * (alongX[e] ? p.x : p.y), slope};
  }
  // The nearness at a pixel of the row at Y, as the rows give it. Where they
  // hold an edge's value at the row as a line with no step, the line's added
  // 0 changes nothing: an edge's nearness is never -0.
  double At(const TPixel& px, const TLine (&lines)[3], int32_t x, int32_t y) const {
    return lines[px.edge].At(alongX[px.edge] ? x : y);
  }
};

namespace {

// Notes edge E's pixels in the rows of the box from Top, walking it, or for
// an edge known to be at most one step, noting its ends.
template <class TRow, bool kShaded>
__attribute__((always_inline)) inline void NoteEdge(TRow* rows, int32_t top, int e,
                                                    const TScreenPoint (&V)[3], const TColorRGB (&C)[3],
                                                    bool shortEdge, TBitmap24& bmp) {
  const TEdgeEnds ends = EdgeEnds(e, V, C);
  const TEndsNote<TRow, kShaded> note{rows, top, static_cast<uint8_t>(e)};
  if (shortEdge) return NoteShortEdge(note, ends);
  EndsPut<TRow, kShaded> put{note, ShadedPut(ends.c1, ends.c2, kShaded ? Pixels(ends.p1, ends.p2) : 0)};
  raster_walk::Walk(bmp, ends.p1, ends.p2, put);
}

}  // namespace

// Flattened: a walk called from here too would no longer be inlined into the fills.
__attribute__((flatten)) std::array<TRaster::TTinyPlan, TRaster::kTinyPlanCount> TRaster::MakeTinyPlans() {
  std::array<TTinyPlan, kTinyPlanCount> all{};
  TBitmap24 box;
  box.Reset(2, kTinyRows);
  // The corners' colours as blues whose middles differ from them and from one another.
  const TColorRGB C[3] = {{0, 0, 0}, {0, 0, 40}, {0, 0, 200}};
  const auto colourOf = [](uint32_t bgr) {
    switch (bgr) {
      case 0: return TTinyPlan::kCornerA;
      case 40: return TTinyPlan::kCornerB;
      case 200: return TTinyPlan::kCornerC;
      case 20: return TTinyPlan::kMiddle0;
      case 120: return TTinyPlan::kMiddle1;
      default: return TTinyPlan::kMiddle2;  // 100
    }
  };
  for (unsigned i = 0; i < all.size(); ++i) {
    TScreenPoint V[3];
    for (unsigned k = 0; k < 3; ++k)
      V[k] = {static_cast<int32_t>(i >> 3 * k & 1), static_cast<int32_t>(i >> (3 * k + 1) & 3)};
    const int32_t minX = std::min({V[0].x, V[1].x, V[2].x}), minY = std::min({V[0].y, V[1].y, V[2].y});
    const int32_t maxY = std::max({V[0].y, V[1].y, V[2].y});
    if (minX != 0 || minY != 0 || maxY >= kTinyRows) continue;  // not a box's corners
    TTinyPlan& plan = all[i];
    TRowEnds ends[kTinyRows] = {kNoEnds, kNoEnds, kNoEnds};
    for (int e = 0; e < 3; ++e) {
      NoteEdge<TRowEnds, true>(ends, 0, e, V, C, maxY <= 1, box);
      const int a = kEnds[e][0], b = kEnds[e][1];
      // As TEdgeNear orders them; which end of a point comes first only the nearness tells.
      const bool swap = Before(V[b], V[a]);
      plan.from[e] = static_cast<uint8_t>(swap ? b : a);
      plan.to[e] = static_cast<uint8_t>(swap ? a : b);
      plan.point[e] = Same(V[a], V[b]);
      plan.alongX[e] = StepsColumns(V[a], V[b]);
      plan.perStep[e] = plan.point[e] ? 0 : 1.0 / Pixels(V[a], V[b]);
    }
    for (int row = 0; row <= maxY; ++row) {
      const TRowEnds& r = ends[row];
      const auto add = [&](int32_t x, uint8_t edge, uint32_t bgr) {
        const TTinyPlan::TColour colour = colourOf(bgr);
        plan.pixel[row][plan.count[row]++] = {static_cast<uint8_t>(x), edge, colour};
        plan.used |= static_cast<uint8_t>(1u << edge);
        plan.middles |= colour >= TTinyPlan::kMiddle0;
      };
      add(r.lo, r.edgeLo, r.bgrLo);
      // The left end's line reaches the right end only where its edge runs along the row to it.
      if (r.hi != r.lo) add(r.hi, r.loEnd >= r.hi ? r.edgeLo : r.edgeHi, r.bgrHi);
    }
  }
  return all;
}

// Made before the statics of other files, which might draw, and without the
// check on every fill that a table made on first use would cost.
const std::array<TRaster::TTinyPlan, TRaster::kTinyPlanCount> TRaster::kTinyPlans
    __attribute__((init_priority(101))) = MakeTinyPlans();

// Within two columns and three rows every pixel drawn is on an edge, drawn as
// the triangle's plan says, unless a mark in the box widens a row: the general
// rows see to that.
template <bool kShaded>
__attribute__((always_inline)) inline void TRaster::FillTinyNearer(const TNearerFill& F) {
  // Copies: the writes to Image may alias a reference's fields.
  const TScreenPoint V[3] = {F.v[0], F.v[1], F.v[2]};
  const double nears[3] = {F.near[0], F.near[1], F.near[2]};
  const int32_t minX = F.minX, minY = F.minY, rows = F.maxY - minY + 1;
  const uint64_t precedence = F.precedence;
  const uint32_t serial = F.serial;
  const int32_t width = Image.Width();
  const std::ptrdiff_t stride = Image.Stride();
  const std::size_t first = static_cast<std::size_t>(minY) * static_cast<std::size_t>(width);
  TRowStore s{Image.ScanLine(minY), depth_.data() + first, drawnBy_.data() + first};
  if constexpr (!kShaded) {
    const bool twoColumns = F.maxX != minX;
    const uint8_t* box = s.px + 3 * minX;
    for (int32_t row = 0; row < rows; ++row, box += stride) {
      if (raster_marks::IsMark(box) || (twoColumns && raster_marks::IsMark(box + 3))) [[unlikely]]
        return FillNearerRows<false>(F);
    }
  }
  const auto corner = [&](TScreenPoint p) {
    return static_cast<unsigned>(p.x - minX) | static_cast<unsigned>(p.y - minY) << 1;
  };
  const TTinyPlan& plan = kTinyPlans[corner(V[0]) | corner(V[1]) << 3 | corner(V[2]) << 6];
  TLine lines[3];
  // Written out: a loop here is not unrolled.
  if ((plan.used & 1) != 0) lines[0] = plan.Line(0, V, nears);
  if ((plan.used & 2) != 0) lines[1] = plan.Line(1, V, nears);
  if ((plan.used & 4) != 0) lines[2] = plan.Line(2, V, nears);
  uint32_t bgr[6] = {ShadedPut::Packed(F.colors[0])};
  if constexpr (kShaded) {
    const TColorRGB C[3] = {F.colors[0], F.colors[1], F.colors[2]};
    bgr[1] = ShadedPut::Packed(C[1]);
    bgr[2] = ShadedPut::Packed(C[2]);
    if (plan.middles) [[unlikely]] {
      for (int e = 0; e < 3; ++e) {
        // The walk's colour one step into an edge of two.
        const TEdgeEnds ends = EdgeEnds(e, V, C);
        ShadedPut walk(ends.c1, ends.c2, 2);
        walk.Next();
        bgr[TTinyPlan::kMiddle0 + e] = walk.Next();
      }
    }
  }
  const auto draw = [&](const TTinyPlan::TPixel& px, int32_t y) __attribute__((always_inline)) {
    const int32_t x = minX + px.dx;
    DrawPixel<kShaded>(s, x, DepthKey(plan.At(px, lines, x, y), precedence), bgr[kShaded ? px.colour : 0],
                       serial);
  };
  // A row holds one pixel or two.
  const auto row = [&](int32_t k) __attribute__((always_inline)) {
    draw(plan.pixel[k][0], minY + k);
    if (plan.count[k] == 2) draw(plan.pixel[k][1], minY + k);
  };
  row(0);
  if (rows == 1) return;
  s.px += stride, s.key += width, s.by += width;
  row(1);
  if (rows == 2) return;
  s.px += stride, s.key += width, s.by += width;
  row(2);
}

template <bool kShaded>
void TRaster::FillNearerRows(const TNearerFill& F) {
  // A copy: the writes to Image may alias a reference's fields.
  const auto [V, nears, Colors, minX, maxX, minY, maxY, precedence, serial] = F;
  const std::size_t rows = static_cast<std::size_t>(maxY - minY + 1);
  if (rowEnds_.size() < rows) rowEnds_.resize(rows);
  std::fill_n(rowEnds_.begin(), rows, kNoEnds);
  // A shaded fill that repeats a flat one needs the nearness only after a tie.
  const bool replayed = kShaded && serial != 0;
  // Within two columns and two rows every edge is at most one step long.
  const bool tiny = maxX - minX <= 1 && maxY - minY <= 1;
  TEdgeNear edges[3];
  for (int e = 0; e < 3; ++e) {
    if (!replayed) edges[e] = EdgeNear(e, V, nears);
    NoteEdge<TRowEnds, kShaded>(rowEnds_.data(), minY, e, V, Colors, tiny, Image);
  }
  // Within two columns a row has no pixel between its ends' runs, where the step applies.
  const double columnStep = replayed || maxX - minX <= 1 ? 0 : ColumnStep(V, nears);

  const int32_t width = Image.Width();
  const uint8_t* begin = Image.Bits();
  const uint8_t* end = begin + Image.Stride() * Image.Height();
  const uint32_t flat = ShadedPut::Packed(Colors[0]);
  TTiedKeys tied(V, nears, precedence);
  // Rows, their keys and their ends reached by steps, not looked up.
  const std::ptrdiff_t stride = Image.Stride();
  const std::size_t first = static_cast<std::size_t>(minY) * static_cast<std::size_t>(width);
  TRowStore s{Image.ScanLine(minY), depth_.data() + first, drawnBy_.data() + first};
  const TRowEnds* ends = rowEnds_.data();
  for (int32_t y = minY; y <= maxY; ++y, s.px += stride, s.key += width, s.by += width, ++ends) {
    const TRowEnds& r = *ends;
    int32_t L = r.lo, R = r.hi;
    if constexpr (kShaded) {
      if (L > R) continue;
    } else if (!raster_marks::FlatSpanInline(s.px, minX, maxX, r.lo, r.hi, begin, end, L, R)) {
      continue;
    }
    if (replayed)
      ReplayRow(r, y, s, serial, tied);
    else
      DrawRow<kShaded>(r, L, R, RowLines(r, y, edges, columnStep), s, precedence, serial, flat);
  }
}

}  // namespace tessvane
