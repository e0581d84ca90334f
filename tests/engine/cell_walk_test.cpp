/*
 * Checks GridStep and TCellWalk, which walks cells from the lower x and y limits by fixed steps. A
 * walk is built from the four limits, both steps and a TColumnBound; CountColumns and CountRows
 * give the cells per row and the rows, stopping at 503 at most. Stalled is set for walks that
 * would never reach the limit, such as equal limits, reversed or negative steps, or a step lost to
 * rounding, and is clear where a range merely needs many cells. NextCell moves along a row and
 * NextRow starts the next one, while Column, Row and Corners read where the walk stands.
 */
#include "engine/cell_walk.h"

#include <gtest/gtest.h>

namespace tessvane {
namespace {

// The steps below, as GridStep forms them from the limits and counts named.
const double kStep30 = 0.13333333333333333;  // -2 .. 2 in 30
// 6 / 5, stored as the double nearest 1.2.
const double kStep5 = 1.2;                   // -3 .. 3 in 5

TEST(CellWalk, GridStepRoundsTheExtendedQuotientOnce) {
  EXPECT_EQ(GridStep(-2, 2, 30), kStep30);
  EXPECT_EQ(GridStep(-3, 3, 5), kStep5);
  // Reversed limits give the same step with its sign turned.
  EXPECT_EQ(GridStep(2, -2, 30), -kStep30);
}

struct TWalkCase {
  const char* name;
  double x1, x2, stepX, y1, y2, stepY;
  // With kFlat the columns stop at the upper limit; kSampling goes one step beyond, which in the
  // default case gives 32 cells per row instead of 31.
  TColumnBound bound;
  int32_t columns;
  bool columnsStalled;
  int32_t rows;  // 0: not counted, the row loop never ends
  bool rowsStalled;
};

constexpr TColumnBound kFlat = TColumnBound::UpperLimit, kSampling = TColumnBound::OneStepBeyond;

// In the default case 30 segments give 31 cells per row and 31 rows, the last cell of each
// reaching one step past the limit.
const TWalkCase kWalks[] = {
    {"default, flat", -2, 2, kStep30, -2, 2, kStep30, kFlat, 31, false, 31, false},
    {"default, sampling", -2, 2, kStep30, -2, 2, kStep30, kSampling, 32, false, 31, false},
    // x lands on 4.2, above 3 + 1.2 at extended precision but not above the rounded sum.
    {"bound beyond one step", -3, 3, kStep5, -3, 3, kStep5, kSampling, 6, false, 6, false},
    {"reversed x", 2, -2, -kStep30, -2, 2, kStep30, kFlat, 1, true, 31, false},
    // -2.72 + 0.72 - 0.72 is one unit above -2.72, so the row ends above -2: a
    // count that left out the cells' steps in y would find a second row.
    {"y moved by the cells", 0, 1, 0.5, -2.72, -2, 0.72, kFlat, 3, false, 1, false},
    {"y moved by more cells", 0, 1, 0.5, -2.72, -2, 0.72, kSampling, 4, false, 1, false},
    {"x step lost to rounding", 1e15, 1e15 + 2048, 0.02048, -2, 2, kStep30, kFlat, 503, true, 0, false},
    {"equal x limits", 1, 1, 0, -2, 2, kStep30, kFlat, 503, true, 0, false},
    {"negative x count", -2, 2, -4.0 / 3, -2, 2, kStep30, kFlat, 503, true, 0, false},
    {"one reversed x segment", 2, -2, -4, -2, 2, kStep30, kFlat, 503, true, 0, false},
    {"501 x segments, flat", -2, 2, 4.0 / 501, -2, 2, kStep30, kFlat, 502, false, 31, false},
    {"501 x segments, sampling", -2, 2, 4.0 / 501, -2, 2, kStep30, kSampling, 503, false, 0, false},
    {"equal y limits", -2, 2, kStep30, 2, 2, 0, kFlat, 31, false, 503, true},
    {"100000 y segments", -2, 2, kStep30, -2, 2, 4e-05, kFlat, 31, false, 503, false},
};

// Each call builds a new walk, so columns and rows are counted from walks in the same starting
// state.
TCellWalk WalkOf(const TWalkCase& c) {
  return TCellWalk({c.x1, c.x2, c.y1, c.y2}, c.stepX, c.stepY, c.bound);
}

TEST(CellWalk, CountsColumnsAndRowsAndStopsAtTheCap) {
  for (const TWalkCase& c : kWalks) {
    SCOPED_TRACE(c.name);
    const TWalkCount columns = WalkOf(c).CountColumns();
    EXPECT_EQ(columns.Count, c.columns);
    EXPECT_EQ(columns.Stalled, c.columnsStalled);
    // Cases whose rows never end skip the row count.
    if (c.rows == 0) continue;
    const TWalkCount rows = WalkOf(c).CountRows();
    EXPECT_EQ(rows.Count, c.rows);
    EXPECT_EQ(rows.Stalled, c.rowsStalled);
  }
}

// What the passes meet is what the plan counted: every row has the counted cells,
// and Column() and Row() end on the counts.
TEST(CellWalk, APassWalksExactlyTheCountedCells) {
  for (const TWalkCase& c : kWalks) {
    // Only walks whose counts are both known and within kMaxRunCells are passed through; rows == 0
    // would otherwise loop until the guard below.
    if (c.columns > kMaxRunCells || c.rows == 0 || c.rows > kMaxRunCells) continue;
    SCOPED_TRACE(c.name);
    TCellWalk walk = WalkOf(c);
    int32_t rows = 0;
    do {
      int32_t cells = 0;
      // Column() restarts at 0 on every row and moves by one with each NextCell.
      do {
        EXPECT_EQ(walk.Column(), cells);
        EXPECT_EQ(walk.Row(), rows);
        ++cells;
      } while (walk.NextCell());
      EXPECT_EQ(cells, c.columns);
      EXPECT_EQ(walk.Column(), c.columns);
      ++rows;
    } while (walk.NextRow() && rows <= kMaxRunCells);
    EXPECT_EQ(rows, c.rows);
    // After the last NextRow fails, Row() equals the row count and Column() still holds the last
    // row's count.
    EXPECT_EQ(walk.Row(), c.rows);
    EXPECT_EQ(walk.Column(), c.columns);
  }
}

// The corners as the steps round them: x + step - step need not be x again.
TEST(CellWalk, CornersFollowTheStoredSums) {
  // Corners run from the cell's own x and y through x + step, then y + step, and back to x; corner
  // 4's x is formed from the stored sums, so 0.1 + 0.2 gives 0.30000000000000004 and taking 0.2
  // away gives 0.10000000000000003, not 0.1.
  const struct {
    const char* name;
    double x1, x2, stepX, y1, y2, stepY;
    TColumnBound bound;
    int32_t column, row;
    TCellCorners corners;
  } cases[] = {
      {"second cell",
       -2,
       2,
       kStep30,
       -2,
       2,
       kStep30,
       kFlat,
       1,
       0,
       {{-1.8666666666666667, -1.7333333333333334, -1.7333333333333334, -1.8666666666666667},
        {-2, -2, -1.8666666666666667, -1.8666666666666667}}},
      {"last flat cell, one step beyond both limits",
       -2,
       2,
       kStep30,
       -2,
       2,
       kStep30,
       kFlat,
       30,
       30,
       {{1.9999999999999993, 2.133333333333333, 2.133333333333333, 1.9999999999999996},
        {1.9999999999999996, 1.9999999999999996, 2.133333333333333, 2.133333333333333}}},
      {"last sampled cell",
       -2,
       2,
       kStep30,
       -2,
       2,
       kStep30,
       kSampling,
       31,
       30,
       {{2.133333333333333, 2.266666666666666, 2.266666666666666, 2.133333333333333},
        {1.9999999999999996, 1.9999999999999996, 2.133333333333333, 2.133333333333333}}},
      {"corner 4 off corner 1",
       0.1,
       0.7,
       0.2,
       0,
       1,
       0.5,
       kFlat,
       0,
       0,
       {{0.1, 0.30000000000000004, 0.30000000000000004, 0.10000000000000003}, {0, 0, 0.5, 0.5}}},
      {"corner 4 below corner 1",
       0.1,
       0.7,
       0.2,
       0,
       1,
       0.5,
       kFlat,
       2,
       0,
       {{0.5, 0.7, 0.7, 0.49999999999999994}, {0, 0, 0.5, 0.5}}},
      {"y moved by two cells",
       0,
       1,
       0.5,
       -2.72,
       -2,
       0.72,
       kFlat,
       2,
       0,
       {{1, 1.5, 1.5, 1},
        {-2.7199999999999998, -2.7199999999999998, -1.9999999999999998, -1.9999999999999998}}},
      {"reversed x, last row",
       2,
       -2,
       -kStep30,
       -2,
       2,
       kStep30,
       kFlat,
       0,
       30,
       {{2, 1.8666666666666667, 1.8666666666666667, 2},
        {1.9999999999999993, 1.9999999999999993, 2.133333333333333, 2.133333333333333}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCellWalk walk({c.x1, c.x2, c.y1, c.y2}, c.stepX, c.stepY, c.bound);
    // To reach a row, each earlier row is run to its end with NextCell before NextRow; then
    // NextCell moves along to the wanted column.
    for (int32_t r = 0; r < c.row; ++r) {
      while (walk.NextCell()) {
      }
      ASSERT_TRUE(walk.NextRow());
    }
    for (int32_t k = 0; k < c.column; ++k) ASSERT_TRUE(walk.NextCell());
    ASSERT_EQ(walk.Column(), c.column);
    ASSERT_EQ(walk.Row(), c.row);
    const TCellCorners at = walk.Corners();
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "corner " << k + 1);
      EXPECT_EQ(at.X[k], c.corners.X[k]);
      EXPECT_EQ(at.Y[k], c.corners.Y[k]);
    }
  }
}

}  // namespace
}  // namespace tessvane
