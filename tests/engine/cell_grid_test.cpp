/*
 * Checks TCellGrid's indexing and bounds checks on a 3 x 2 grid that the fixture fills. Cell(i, j)
 * and CornerCells(i, j) take a column and a row, At takes a flat place, and every access outside
 * the current size throws std::out_of_range whose message names what was asked and the size.
 * Resize moves the bounds, so the same index can be inside before and outside after.
 */
#include "engine/cell_grid.h"

#include <climits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace tessvane {
namespace {

// A 3 x 2 grid whose cell (i, j) has its first corner at (i, j).
class CellGridTest : public testing::Test {
 protected:
  // Resize comes first because Cell checks against the current size; Corner1 records (i, j) so
  // that later tests can tell which stored cell At reached.
  void SetUp() override {
    grid.Resize(3, 2);
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 2; ++j) grid.Cell(i, j).Corner1 = {double(i), double(j), 0};
  }
  // The message of the out_of_range f throws, or "" when it throws none.
  template <class F>
  static std::string Outside(F f) {
    // Only out_of_range is caught; any other exception leaves the helper and fails the test.
    try {
      f();
    } catch (const std::out_of_range& e) {
      return e.what();
    }
    return "";
  }
  TCellGrid grid;
};

TEST_F(CellGridTest, CellsAreStoredColumnByColumn) {
  EXPECT_EQ(grid.Size(), 6u);
  // Stored column by column with 2 rows, cell (i, j) sits at place 2 * i + j: for (1, 0) the
  // corners are places 2, 4, 5, 3, that is (1, 0), (2, 0), (2, 1), (1, 1) in turn around the
  // square.
  const std::array<std::size_t, 4> at = grid.CornerCells(1, 0);
  EXPECT_EQ(at, (std::array<std::size_t, 4>{2, 4, 5, 3}));
  const double corners[4][2] = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(grid.At(at[k]).Corner1.x, corners[k][0]);
    EXPECT_EQ(grid.At(at[k]).Corner1.y, corners[k][1]);
  }
}

TEST_F(CellGridTest, EveryAccessOutsideThrows) {
  const struct {
    int32_t i, j;
    const char* message;
  } cells[] = {
      {3, 0, "Grid cell (3, 0) outside 3 x 2"},
      {0, 2, "Grid cell (0, 2) outside 3 x 2"},
      {-1, 0, "Grid cell (-1, 0) outside 3 x 2"},
      {0, -1, "Grid cell (0, -1) outside 3 x 2"},
      {INT32_MIN, INT32_MAX, "Grid cell (-2147483648, 2147483647) outside 3 x 2"},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.message);
    // Writing through Cell is checked as well as reading.
    EXPECT_EQ(Outside([&] { grid.Cell(c.i, c.j).Facing = 1; }), c.message);
    EXPECT_EQ(Outside([&] { grid.CornerCells(c.i, c.j); }), c.message);
  }
  // The cells that colour the corners lie one column and one row further.
  EXPECT_EQ(Outside([&] { grid.CornerCells(2, 0); }), "Grid cell (2, 0) outside 3 x 2");
  // Row 1 is the last row, so its corners need a row 2 that does not exist; the message names the
  // cell asked for, (0, 1).
  EXPECT_EQ(Outside([&] { grid.CornerCells(0, 1); }), "Grid cell (0, 1) outside 3 x 2");
  EXPECT_EQ(Outside([&] { grid.CornerCells(1, 0); }), "");
  // Place 6 is one past the last of the 6 cells.
  EXPECT_EQ(Outside([&] { grid.At(6); }), "Grid place 6 outside 6 cells");
  EXPECT_EQ(Outside([&] { grid.Cell(2, 1); }), "");
}

TEST_F(CellGridTest, AGrownGridChecksAgainstItsNewSize) {
  EXPECT_NE(Outside([&] { grid.Cell(3, 1); }), "");
  // Growing to four columns brings column 3 inside; shrinking to two afterwards puts column 2
  // outside.
  grid.Resize(4, 2);
  EXPECT_EQ(Outside([&] { grid.Cell(3, 1); }), "");
  grid.Resize(2, 2);
  EXPECT_EQ(Outside([&] { grid.Cell(2, 0); }), "Grid cell (2, 0) outside 2 x 2");
}

}  // namespace
}  // namespace tessvane
