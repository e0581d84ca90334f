#include "io/flat_pieces.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace tessvane {
namespace {

TDrawnTriangle Triangle(double x0, double y0, double x1, double y1, double x2, double y2, TColorRGB c0,
                        TColorRGB c1, TColorRGB c2) {
  return {{x0, x1, x2}, {y0, y1, y2}, {c0, c1, c2}, true, true};
}

// The lit colour of the front side at a light factor, truncated as the run does.
TColorRGB Lit(double f) {
  auto c = [f](int v) { return static_cast<uint8_t>(v * f); };
  return {c(143), c(235), c(255)};
}

// Point P as weights of the corners; all within [0, 1] inside.
void Weights(const TDrawnTriangle& t, double px, double py, double (&w)[3]) {
  const double d = (t.X[1] - t.X[0]) * (t.Y[2] - t.Y[0]) - (t.Y[1] - t.Y[0]) * (t.X[2] - t.X[0]);
  w[1] = ((px - t.X[0]) * (t.Y[2] - t.Y[0]) - (py - t.Y[0]) * (t.X[2] - t.X[0])) / d;
  w[2] = ((t.X[1] - t.X[0]) * (py - t.Y[0]) - (t.Y[1] - t.Y[0]) * (px - t.X[0])) / d;
  w[0] = 1 - w[1] - w[2];
}

bool Contains(const TFlatPiece& p, double x, double y) {
  bool positive = false, negative = false;
  for (int i = 0; i < p.Corners; ++i) {
    const int j = (i + 1) % p.Corners;
    const double side = (p.X[j] - p.X[i]) * (y - p.Y[i]) - (p.Y[j] - p.Y[i]) * (x - p.X[i]);
    positive = positive || side > 1e-9;
    negative = negative || side < -1e-9;
  }
  return !(positive && negative);
}

int Level(const TDrawnTriangle& t, const double (&w)[3], int channel) {
  double c = 0;
  for (int i = 0; i < 3; ++i) {
    const TColorRGB k = t.Color[i];
    c += w[i] * (channel == 0 ? k.r : channel == 1 ? k.g : k.b);
  }
  return static_cast<int>(std::lround(c));
}

struct TCase {
  const char* name;
  TDrawnTriangle triangle;
  int mostPieces;
  int tolerance;  // levels between a piece and the shading it stands for; -1: any (too thin to see)
};

// Wide enough for a piece per level of the steepest channel, the shading is
// met within a level; narrower, the pieces are a quarter pixel apart and their
// steps larger.
const TCase kCases[] = {
    {"lit, wide", Triangle(0, 0, 200, 30, 50, 150, Lit(0.2), Lit(0.5), Lit(0.9)), 179, 1},
    {"lit, narrow", Triangle(0, 0, 20, 3, 5, 15, Lit(0.2), Lit(0.5), Lit(0.9)), 4 * 20, 2},
    {"lit to black", Triangle(10, 2, 1, 14, 18, 16, Lit(0.7), {0, 0, 0}, Lit(0.1)), 4 * 18, 2},
    {"back side, in another order",
     Triangle(3, 9, 12, 1, 16, 11, {255, 188, 112}, {51, 37, 22}, {127, 94, 56}), 4 * 14, 3},
    {"channels that do not change together",
     Triangle(0, 0, 12, 0, 0, 12, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}), 68 * 68, 2},
    {"corners one level apart", Triangle(0, 0, 9, 1, 4, 7, {100, 100, 100}, {101, 100, 100}, {100, 101, 101}),
     1, 1},
    {"sliver shaded along", Triangle(0, 0, 60, 0.1, 30, 0.3, Lit(1), Lit(0), Lit(0.5)), 255, 1},
    {"sliver shaded across", Triangle(0, 0, 60, 0, 30, 0.3, Lit(0), Lit(0), Lit(1)), 1, -1},
    {"smaller than a quarter pixel", Triangle(5, 5, 5.2, 5, 5, 5.1, Lit(1), Lit(0), Lit(0.5)), 1, -1},
    {"no area", Triangle(0, 0, 10, 10, 20, 20, Lit(1), Lit(0), Lit(0.5)), 1, -1},
};

// Painted in order, the pieces lie within the triangle and cover it, each
// point in the colour of the shading there.
TEST(FlatPieces, PaintTheShadingInSteps) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const TDrawnTriangle& t = c.triangle;
    const std::vector<TFlatPiece> pieces = FlatPieces(t);
    ASSERT_GE(pieces.size(), 1u);
    EXPECT_LE(static_cast<int>(pieces.size()), c.mostPieces);
    for (const TFlatPiece& p : pieces) {
      ASSERT_TRUE(p.Corners == 3 || p.Corners == 4);
      for (int i = 0; i < p.Corners; ++i) {
        double w[3];
        Weights(t, p.X[i], p.Y[i], w);
        if (!std::isfinite(w[0])) continue;  // no area to be inside of
        for (double v : w) EXPECT_GT(v, -1e-9);
      }
    }
    int uncovered = 0, off = 0;
    const int steps = 60;
    for (int i = 1; i < steps; ++i)
      for (int j = 1; i + j < steps; ++j) {
        const double w[3] = {1.0 * (steps - i - j) / steps, 1.0 * i / steps, 1.0 * j / steps};
        const double x = w[0] * t.X[0] + w[1] * t.X[1] + w[2] * t.X[2];
        const double y = w[0] * t.Y[0] + w[1] * t.Y[1] + w[2] * t.Y[2];
        const auto last = std::find_if(pieces.rbegin(), pieces.rend(),
                                       [&](const TFlatPiece& p) { return Contains(p, x, y); });
        if (last == pieces.rend()) {
          ++uncovered;
          continue;
        }
        const TColorRGB k = last->Color;
        if (c.tolerance >= 0)
          off += std::abs(k.r - Level(t, w, 0)) > c.tolerance ||
                 std::abs(k.g - Level(t, w, 1)) > c.tolerance || std::abs(k.b - Level(t, w, 2)) > c.tolerance;
      }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(off, 0);
  }
}

}  // namespace
}  // namespace tessvane
