#include "engine/eye_order.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/cell_walk.h"

namespace tessvane {

namespace {

// Cells from the first to the eye, kept within one cell beyond the grid on
// either side (any farther orders the same); a step that is not a number puts
// the eye before the first cell.
int32_t EyeCell(double eye, double start, double step) {
  const double cells = std::floor((eye - start) / step);
  if (!(cells >= -1)) return -1;
  return cells > kMaxRunCells ? kMaxRunCells : static_cast<int32_t>(cells);
}

}  // namespace

TEyeOrder::TEyeOrder(const TBounds& Bounds, double StepX, double StepY, TPoint3D Eye)
    : eyeColumn_(EyeCell(Eye.x, Bounds.BoundX1, StepX)),
      eyeRow_(EyeCell(Eye.y, Bounds.BoundY1, StepY)),
      eye_(Eye) {}

void TEyeOrder::Order(const std::vector<TEyeItem>& Items, std::vector<uint32_t>& Indices) const {
  Indices.clear();
  if (Items.empty()) return;
  // Where each row's items begin, from the first row that has any.
  const int32_t firstRow = Items.front().Place.Row, lastRow = Items.back().Place.Row;
  std::vector<std::size_t> begin(static_cast<std::size_t>(lastRow - firstRow) + 2, 0);
  for (const TEyeItem& item : Items) ++begin[static_cast<std::size_t>(item.Place.Row - firstRow) + 1];
  for (std::size_t r = 1; r < begin.size(); ++r) begin[r] += begin[r - 1];
  const auto away = [this](const TEyeItem& item) { return std::abs(item.Place.Column - eyeColumn_); };
  const bool anyBehind = std::any_of(Items.begin(), Items.end(), [](const TEyeItem& i) { return i.Behind; });
  const int32_t farthest = std::max(std::abs(firstRow - eyeRow_), std::abs(lastRow - eyeRow_));
  const int32_t nearest = eyeRow_ >= firstRow && eyeRow_ <= lastRow
                              ? 0
                              : std::min(std::abs(firstRow - eyeRow_), std::abs(lastRow - eyeRow_));
  for (const bool behind : {true, false}) {
    if (behind && !anyBehind) continue;
    for (int32_t d = farthest; d >= nearest; --d)
      for (int32_t side = d == 0 ? 1 : -1; side <= 1; side += 2) {
        const int32_t row = eyeRow_ + side * d;
        if (row < firstRow || row > lastRow) continue;
        // The row's distances from the eye's column fall and then rise: the
        // farthest left is always at one of its ends.
        std::size_t l = begin[static_cast<std::size_t>(row - firstRow)];
        std::size_t r = begin[static_cast<std::size_t>(row - firstRow) + 1];
        while (l < r) {
          const TEyeItem& item = away(Items[l]) >= away(Items[r - 1]) ? Items[l++] : Items[--r];
          if (item.Behind == behind) Indices.push_back(item.Index);
        }
      }
  }
}

bool TEyeOrder::FirstHidesSecond(const TGridCell& Cell) const {
  const TPoint3D a = Cell.Corner1, c = Cell.Corner3;
  const auto side = [&](TPoint3D p) { return (c.x - a.x) * (p.y - a.y) - (c.y - a.y) * (p.x - a.x); };
  return side(eye_) * side(Cell.Corner2) > 0;
}

}  // namespace tessvane
