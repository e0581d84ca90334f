// What a pass has worked out at its cells' corners (f's outcome, the pixel),
// found again where a later corner is the same point. The walk forms each
// corner by sums of its own, so a neighbour's corner is the same point only
// when the bits of both coordinates agree; then f, a function of x and y
// alone, and the projection give again what they gave. Nothing is reused
// across bits that differ, not even -0 for 0.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cell_walk.h"
#include "engine/point_rule.h"
#include "engine/view.h"

namespace tessvane {

// Left uninitialised in the store: a point is read only once made (TCornerMemo::Fresh).
struct TKnownPoint {
  double X, Y, Z;
  TPointState State;
  bool Valued;     // Z and State are f's outcome at (X, Y)
  bool Projected;  // Screen is the projection of (X, Y, Z)
  TProjectedPoint Screen;

  bool Is(double x, double y) const {
    return Valued && std::bit_cast<uint64_t>(X) == std::bit_cast<uint64_t>(x) &&
           std::bit_cast<uint64_t>(Y) == std::bit_cast<uint64_t>(y);
  }
};

// The cell's corners, each a point in the memo's store, valid until the cell's
// row and the next one have been walked.
using TCornerPoints = std::array<TKnownPoint*, 4>;

// Corners are numbered as TCellCorners: 0 (x, y), 1 (x + step, y), 2 above 1, 3 above 0.
class TCornerMemo {
 public:
  // A new pass or view: nothing is known. Without Reuse nothing is ever found.
  // The store is made once; what an earlier pass left in it is reached only
  // through a neighbour, and every neighbour starts as none.
  void Start(bool Reuse = true) {
    reuse_ = Reuse;
    if (store_ == nullptr) store_.reset(new TKnownPoint[kStore]);
    left_ = {&none_, &none_, &none_, &none_};
    below_.assign(kMaxRunCells + 1, {&none_, &none_});
  }

  // The corners of the cell in Column of the row being walked, each the point
  // of the cell before it in the row or of the cell under it where that is the
  // same point, else a new one. Cells may come in any order: a neighbour that
  // is not the same point, or whose place in the store was taken since, is
  // simply not taken.
  const TCornerPoints& Enter(int32_t Column, const TCellCorners& At) {
    column_ = static_cast<std::size_t>(Column);
    const TTopEdge& under = below_.at(column_);
    if (!reuse_) [[unlikely]] {
      for (int k = 0; k < 4; ++k) cell_[k] = Fresh(At.X[k], At.Y[k]);
      return cell_;
    }
    // Where each corner may have been met: the left cell's corners 1 and 2, the
    // lower cell's 3 and 2. Corner 2 is always new.
    cell_[0] = Take(left_[1], under[0], At.X[0], At.Y[0]);
    cell_[1] = Take(under[1], under[1], At.X[1], At.Y[1]);
    cell_[2] = Fresh(At.X[2], At.Y[2]);
    cell_[3] = Take(left_[2], left_[2], At.X[3], At.Y[3]);
    return cell_;
  }
  // The cell entered last is done: its corners serve its neighbours.
  void Leave() {
    left_ = cell_;
    below_[column_] = {cell_[3], cell_[2]};
  }

 private:
  // A ring of points: one is needed again at most a row of cells, at most four
  // new points each, after it was made.
  static constexpr std::size_t kStore = 4096;
  static_assert(kStore > 4 * (kMaxRunCells + 2));
  TKnownPoint* Fresh(double x, double y) {
    TKnownPoint& p = store_[next_];
    next_ = (next_ + 1) % kStore;
    p.X = x;
    p.Y = y;
    p.Valued = p.Projected = false;
    return &p;
  }
  TKnownPoint* Take(TKnownPoint* a, TKnownPoint* b, double x, double y) {
    if (a->Is(x, y)) return a;
    if (b->Is(x, y)) return b;
    return Fresh(x, y);
  }
  using TTopEdge = std::array<TKnownPoint*, 2>;  // corners 3 and 2
  std::unique_ptr<TKnownPoint[]> store_;
  TKnownPoint none_{};  // never Valued
  std::size_t next_ = 0;
  TCornerPoints cell_{}, left_{};
  std::vector<TTopEdge> below_;
  std::size_t column_ = 0;
  bool reuse_ = true;
};

}  // namespace tessvane
