#include "engine/eye_order.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace tessvane {
namespace {

// A flat grid of 6 columns and 5 rows of unit cells from (0, 0): cell (i, j)
// spans x from i to i + 1 and y from j to j + 1.
constexpr int32_t kColumns = 6, kRows = 5;

TGridCell UnitCell(int32_t i, int32_t j) {
  TGridCell c;
  c.Corner1 = {double(i), double(j), 0};
  c.Corner2 = {i + 1.0, double(j), 0};
  c.Corner3 = {i + 1.0, j + 1.0, 0};
  c.Corner4 = {double(i), j + 1.0, 0};
  return c;
}

// Where each cell of the grid, numbered row by row, fills in the order; Behind
// marks the cells with a corner behind the eye.
std::vector<int> Positions(const TEyeOrder& order, bool (*behind)(TCellPlace) = nullptr) {
  std::vector<TEyeItem> items;
  for (int32_t j = 0; j < kRows; ++j)
    for (int32_t i = 0; i < kColumns; ++i)
      items.push_back({{i, j}, behind != nullptr && behind({i, j}), static_cast<uint32_t>(j * kColumns + i)});
  std::vector<uint32_t> indices;
  order.Order(items, indices);
  EXPECT_EQ(indices.size(), items.size());
  std::vector<int> at(items.size(), -1);
  for (std::size_t n = 0; n < indices.size(); ++n) at.at(indices[n]) = static_cast<int>(n);
  return at;
}

// Which cells the ground segment from (ex, ey) to (px, py) passes through,
// found by stepping along it, not from the order's own rule.
std::vector<TCellPlace> CellsCrossed(double ex, double ey, double px, double py) {
  std::vector<TCellPlace> crossed;
  constexpr int kSteps = 4000;
  for (int k = 0; k <= kSteps; ++k) {
    const double t = double(k) / kSteps, x = ex + t * (px - ex), y = ey + t * (py - ey);
    const auto i = static_cast<int32_t>(std::floor(x)), j = static_cast<int32_t>(std::floor(y));
    if (i < 0 || j < 0 || i >= kColumns || j >= kRows) continue;
    if (crossed.empty() || crossed.back().Column != i || crossed.back().Row != j) crossed.push_back({i, j});
  }
  return crossed;
}

// A line of sight meets only cells whose ground the segment from the eye's
// ground point crosses; each such cell may hide the one at the segment's end,
// so it must fill later. Eyes inside the grid, outside it on every side and at
// a corner, and on a grid line.
TEST(EyeOrder, EveryCellThatCanHideAnotherFillsAfterIt) {
  const struct {
    const char* name;
    double x, y;
  } eyes[] = {{"inside", 2.5, 1.7},         {"left", -4, 2.2},
              {"right, below", 9, -3},      {"above", 3.1, 8},
              {"on a column line", 3, 2.5}, {"far off a corner", -40, 60}};
  for (const auto& eye : eyes) {
    SCOPED_TRACE(eye.name);
    const std::vector<int> at = Positions(TEyeOrder({0, kColumns, 0, kRows}, 1, 1, {eye.x, eye.y, 10}));
    EXPECT_EQ(std::count(at.begin(), at.end(), -1), 0);  // every cell, once
    int pairs = 0;
    for (int32_t i = 0; i < kColumns; ++i)
      for (int32_t j = 0; j < kRows; ++j)
        for (const double fx : {0.1, 0.5, 0.9})
          for (const double fy : {0.1, 0.5, 0.9})
            for (const TCellPlace a : CellsCrossed(eye.x, eye.y, i + fx, j + fy)) {
              if (a.Column == i && a.Row == j) continue;
              ++pairs;
              EXPECT_GT(at[a.Row * kColumns + a.Column], at[j * kColumns + i])
                  << a.Column << "," << a.Row << " hides " << i << "," << j;
            }
    EXPECT_GT(pairs, 20);
  }
}

TEST(EyeOrder, CellsBehindTheEyeFillFirst) {
  const std::vector<int> at = Positions(TEyeOrder({0, kColumns, 0, kRows}, 1, 1, {2.5, 1.7, 10}),
                                        [](TCellPlace p) { return p.Row == 1 && p.Column >= 2; });
  // Four of them, the nearest of all among them, before the farthest in front.
  for (int32_t i = 2; i < kColumns; ++i) EXPECT_LT(at[kColumns + i], 4);
}

// Steps below zero walk the grid the other way; the order follows the walk.
TEST(EyeOrder, NegativeStepsCountCellsTheWayTheWalkGoes) {
  const std::vector<int> at = Positions(TEyeOrder({0, -kColumns, 0, -kRows}, -1, -1, {-2.5, -1.5, 10}));
  // Cell (2, 1) of this walk holds the eye: it fills after its neighbours.
  for (const TCellPlace n : {TCellPlace{1, 1}, TCellPlace{3, 1}, TCellPlace{2, 0}, TCellPlace{2, 2}})
    EXPECT_GT(at[kColumns + 2], at[n.Row * kColumns + n.Column]);
}

// The diagonal runs from corner 1 (x, y) to corner 3 (x + 1, y + 1); corner 2
// (x + 1, y) lies below it, on the first triangle's side.
TEST(EyeOrder, FirstTriangleHidesTheSecondWhenTheEyeIsOnItsSide) {
  const struct {
    double x, y;
    bool firstHides;
  } eyes[] = {{5, 0.5, true},  {0.5, -5, true}, {-5, 0.5, false},
              {0.5, 5, false}, {3, -1, true},   {-1, 3, false}};
  for (const auto& eye : eyes) {
    SCOPED_TRACE(testing::Message() << eye.x << ", " << eye.y);
    const TEyeOrder order({0, 1, 0, 1}, 1, 1, {eye.x, eye.y, 3});
    EXPECT_EQ(order.FirstHidesSecond(UnitCell(0, 0)), eye.firstHides);
  }
}

}  // namespace
}  // namespace tessvane
