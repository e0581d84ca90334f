#include "io/flat_pieces.h"

#include <algorithm>
#include <cmath>

namespace tessvane {

namespace {

constexpr double kLevelStep = 1;     // between neighbouring pieces, in each channel
constexpr double kNarrowest = 0.25;  // a pixel at 4x zoom
// How far the other channels may stray from changing together with the
// steepest one: the corners' truncated channels stray by up to two levels.
constexpr double kMostStray = 2;

struct TVertex {
  double x, y;
  double c[3];  // red, green, blue
  friend bool operator==(const TVertex& a, const TVertex& b) { return a.x == b.x && a.y == b.y; }
};

TVertex Lerp(const TVertex& a, const TVertex& b, double f) {
  TVertex v{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), {}};
  for (int k = 0; k < 3; ++k) v.c[k] = a.c[k] + f * (b.c[k] - a.c[k]);
  return v;
}

uint8_t Level(double c) { return static_cast<uint8_t>(std::clamp(std::lround(c), 0L, 255L)); }

// Twice the signed area.
double Cross(const TVertex& a, const TVertex& b, const TVertex& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The mean colour of Visible's corners, on Shape with repeated corners dropped.
void AddPiece(std::vector<TVertex> shape, const std::vector<TVertex>& visible, std::vector<TFlatPiece>& out) {
  shape.erase(std::unique(shape.begin(), shape.end()), shape.end());
  if (shape.size() > 1 && shape.front() == shape.back()) shape.pop_back();
  if (shape.size() < 3) return;
  TFlatPiece piece;
  for (const TVertex& v : shape) {
    piece.X[piece.Corners] = v.x;
    piece.Y[piece.Corners] = v.y;
    ++piece.Corners;
  }
  double mean[3] = {0, 0, 0};
  for (const TVertex& v : visible)
    for (int k = 0; k < 3; ++k) mean[k] += v.c[k] / static_cast<double>(visible.size());
  piece.Color = {Level(mean[0]), Level(mean[1]), Level(mean[2])};
  out.push_back(piece);
}

int Count(double wanted, double cap) {
  return std::max(1, static_cast<int>(std::min(std::ceil(wanted), cap)));
}

// Corners a, b, c in ascending channel m. Piece k is the part of the triangle
// where m is at least level k; what shows of it is the band up to level k + 1.
// Painting each over the last leaves no gap between bands for antialiasing to
// show the background through.
void Bands(const TVertex& a, const TVertex& b, const TVertex& c, int m, std::vector<TFlatPiece>& out) {
  const double range = c.c[m] - a.c[m];
  // Channel m's gradient, from the triangle's plane: range over its length is
  // the distance between the lines of equal m through a and c.
  const double det = Cross(a, b, c);
  const double gx = ((b.c[m] - a.c[m]) * (c.y - a.y) - (c.c[m] - a.c[m]) * (b.y - a.y)) / det;
  const double gy = ((c.c[m] - a.c[m]) * (b.x - a.x) - (b.c[m] - a.c[m]) * (c.x - a.x)) / det;
  const int n = Count(range / kLevelStep, std::floor(range / std::hypot(gx, gy) / kNarrowest));
  auto level = [&](int k) { return k == n ? c.c[m] : a.c[m] + range * k / n; };
  // Where the line of level k meets a-c and the other two sides.
  auto longCut = [&](int k) { return k == 0 ? a : k == n ? c : Lerp(a, c, static_cast<double>(k) / n); };
  auto shortCut = [&](int k) {
    const double l = level(k);
    if (l < b.c[m]) return Lerp(a, b, (l - a.c[m]) / (b.c[m] - a.c[m]));
    if (l == b.c[m]) return b;
    return Lerp(b, c, (l - b.c[m]) / (c.c[m] - b.c[m]));
  };
  TVertex low[2] = {longCut(0), shortCut(0)};
  for (int k = 0; k < n; ++k) {
    const TVertex high[2] = {longCut(k + 1), shortCut(k + 1)};
    const bool bAbove = level(k) < b.c[m], bInside = bAbove && b.c[m] < level(k + 1);
    std::vector<TVertex> shape{low[0], c}, visible{low[0], high[0], high[1]};
    if (bAbove) shape.push_back(b);
    if (bInside) visible.push_back(b);
    shape.push_back(low[1]);
    visible.push_back(low[1]);
    AddPiece(shape, visible, out);
    low[0] = high[0];
    low[1] = high[1];
  }
}

// k x k small triangles, each the whole scaled by 1 / k, side by side.
void Grid(const TVertex (&v)[3], double range, double longest, std::vector<TFlatPiece>& out) {
  const int k = Count(range / kLevelStep, std::ceil(longest / kNarrowest));
  auto at = [&](int i, int j) {
    const double s = static_cast<double>(i) / k, t = static_cast<double>(j) / k;
    TVertex p{v[0].x + s * (v[1].x - v[0].x) + t * (v[2].x - v[0].x),
              v[0].y + s * (v[1].y - v[0].y) + t * (v[2].y - v[0].y),
              {}};
    for (int ch = 0; ch < 3; ++ch)
      p.c[ch] = v[0].c[ch] + s * (v[1].c[ch] - v[0].c[ch]) + t * (v[2].c[ch] - v[0].c[ch]);
    return p;
  };
  for (int j = 0; j < k; ++j)
    for (int i = 0; i + j < k; ++i) {
      const std::vector<TVertex> up{at(i, j), at(i + 1, j), at(i, j + 1)};
      AddPiece(up, up, out);
      if (i + j + 1 == k) continue;
      const std::vector<TVertex> down{at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
      AddPiece(down, down, out);
    }
}

// How far channel k strays, along the longest line of equal m (through the
// middle corner), from changing together with m.
double Stray(const TVertex (&v)[3], int m, int k) {
  const double f = (v[1].c[m] - v[0].c[m]) / (v[2].c[m] - v[0].c[m]);
  return std::fabs(v[1].c[k] - (v[0].c[k] + f * (v[2].c[k] - v[0].c[k])));
}

}  // namespace

std::vector<TFlatPiece> FlatPieces(const TDrawnTriangle& T) {
  TVertex v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = {T.X[i], T.Y[i], {1.0 * T.Color[i].r, 1.0 * T.Color[i].g, 1.0 * T.Color[i].b}};
  double range = 0, longest = 0;
  int m = 0;
  for (int k = 0; k < 3; ++k) {
    const double spread =
        std::max({v[0].c[k], v[1].c[k], v[2].c[k]}) - std::min({v[0].c[k], v[1].c[k], v[2].c[k]});
    if (spread > range) range = spread, m = k;
  }
  for (int i = 0; i < 3; ++i)
    longest = std::max(longest, std::hypot(v[i].x - v[(i + 1) % 3].x, v[i].y - v[(i + 1) % 3].y));

  std::vector<TFlatPiece> out;
  const std::vector<TVertex> whole{v[0], v[1], v[2]};
  if (range <= kLevelStep || longest <= kNarrowest || Cross(v[0], v[1], v[2]) == 0) {
    AddPiece(whole, whole, out);
    return out;
  }
  TVertex s[3] = {v[0], v[1], v[2]};
  std::sort(s, s + 3, [m](const TVertex& p, const TVertex& q) { return p.c[m] < q.c[m]; });
  if (Stray(s, m, (m + 1) % 3) <= kMostStray && Stray(s, m, (m + 2) % 3) <= kMostStray)
    Bands(s[0], s[1], s[2], m, out);
  else
    Grid(v, range, longest, out);
  return out;
}

}  // namespace tessvane
