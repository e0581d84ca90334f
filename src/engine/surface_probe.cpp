#include "engine/surface_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/drawn_box.h"
#include "engine/fp_error.h"
#include "engine/shading.h"

namespace tessvane {

namespace {

struct TOrdered {
  double Distance;
  int32_t Column, Row;
};

// A pass's cells in the run's order: row by row, or from the farthest to the
// nearest by a stable sort, as the run draws them.
std::vector<TOrdered> PassOrder(const TCellGrid& grid, int32_t columns, int32_t rows, TPoint3D eye,
                                bool farToNear) {
  std::vector<TOrdered> cells;
  columns = std::min(columns, grid.Columns());
  rows = std::min(rows, grid.Rows());
  for (int32_t j = 0; j < rows; ++j)
    for (int32_t i = 0; i < columns; ++i)
      cells.push_back({farToNear ? EyeDistance2(grid.Cell(i, j), eye) : 0, i, j});
  if (farToNear)
    std::stable_sort(cells.begin(), cells.end(),
                     [](const TOrdered& a, const TOrdered& b) { return a.Distance > b.Distance; });
  return cells;
}

// Twice the signed area of a, b, c.
int64_t Area2(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  const std::string s = text;
  return s[0] == '-' ? "\u2212" + s.substr(1) : s;
}

}  // namespace

void TSurfaceProbe::Clear() {
  triangles_.clear();
  grid_ = nullptr;
}

void TSurfaceProbe::AddCell(int32_t i, int32_t j) {
  const TGridCell& c = grid_->Cell(i, j);
  const TPoint3D halves[2][3] = {{c.Corner1, c.Corner2, c.Corner3}, {c.Corner3, c.Corner4, c.Corner1}};
  for (int h = 0; h < 2; ++h) {
    TScreenPoint s[3];
    try {
      view_.ProjectTriangle(halves[h], s);
    } catch (const FloatingPointError&) {
      continue;  // the run faulted here too, or never drew it
    }
    // The raster draws only triangles whose corners all lie in the picture.
    const bool inside = std::all_of(
        s, s + 3, [this](TScreenPoint p) { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; });
    if (!inside) continue;
    TTriangle t{};
    for (int k = 0; k < 3; ++k) {
      t.X[k] = static_cast<int16_t>(s[k].x);
      t.Y[k] = static_cast<int16_t>(s[k].y);
    }
    t.Column = static_cast<int16_t>(i);
    t.Row = static_cast<int16_t>(j);
    t.Second = h == 1;
    triangles_.push_back(t);
  }
}

void TSurfaceProbe::Prepare(const TDraw3D& Draw3D, const TRunState& State, const std::string& Function,
                            const TRunOptions& Options) {
  Clear();
  const bool FarToNear = Options.FarToNear;
  nearestWins_ = Options.DepthTest;
  grid_ = &State.Grid;
  view_ = Draw3D;
  width_ = std::min(Draw3D.Image.Width(), int32_t{INT16_MAX});
  height_ = std::min(Draw3D.Image.Height(), int32_t{INT16_MAX});
  TError error;
  ConvertToPostfix(Function, error, program_);
  const TDrawnCells cells = DrawnCells(State, Draw3D.StepX, Draw3D.StepY);
  for (const TOrdered& c : PassOrder(State.Grid, cells.FlatColumns, cells.FlatRows, Draw3D.Center, FarToNear))
    AddCell(c.Column, c.Row);
  for (const TOrdered& c :
       PassOrder(State.Grid, cells.ShadedColumns, cells.ShadedRows, Draw3D.Center, FarToNear))
    AddCell(c.Column, c.Row);
}

// Where the eye's ray through the pixel's centre meets the triangle's plane:
// the pixel's point of the picture plane, found by undoing the mapping and the
// matrix there, lies on the ray from the eye through it.
bool TSurfaceProbe::PointUnder(double px, double py, const TTriangle& t, TPoint3D& point) const {
  const TGridCell& c = grid_->Cell(t.Column, t.Row);
  const TPoint3D a = t.Second ? c.Corner3 : c.Corner1, b = t.Second ? c.Corner4 : c.Corner2,
                 d = t.Second ? c.Corner1 : c.Corner3;
  const double u = (px - view_.OffsetX) / view_.ScaleX, v = (view_.OffsetY - py) / view_.ScaleY;
  const auto& m = view_.ProjMatrix;
  const TPoint3D rows[3] = {{m[0][0], m[1][0], m[2][0]}, {m[0][1], m[1][1], m[2][1]}, view_.Plane};
  const double det = Dot(rows[0], Cross(rows[1], rows[2]));
  if (det == 0) return false;
  // rows . Q = (u, v, 0) by the inverse's columns, the rows' cross products.
  const TPoint3D c0 = Cross(rows[1], rows[2]), c1 = Cross(rows[2], rows[0]);
  const TPoint3D Q{(u * c0.x + v * c1.x) / det, (u * c0.y + v * c1.y) / det, (u * c0.z + v * c1.z) / det};
  const TPoint3D ray = VecDiff(view_.Center, Q), normal = Cross(VecDiff(a, b), VecDiff(a, d));
  const double across = Dot(normal, ray);
  if (across == 0) return false;
  const double s = Dot(normal, VecDiff(view_.Center, a)) / across;
  point = {view_.Center.x + s * ray.x, view_.Center.y + s * ray.y, view_.Center.z + s * ray.z};
  // The pixel's centre may lie a hair outside the triangle it belongs to.
  const double x0 = std::min({a.x, b.x, d.x}), x1 = std::max({a.x, b.x, d.x});
  const double y0 = std::min({a.y, b.y, d.y}), y1 = std::max({a.y, b.y, d.y});
  point.x = std::clamp(point.x, x0, x1);
  point.y = std::clamp(point.y, y0, y1);
  return std::isfinite(point.x) && std::isfinite(point.y);
}

// Inside or on an edge, either way round; a triangle without area covers nothing.
bool TSurfaceProbe::Covers(const TTriangle& t, int32_t X, int32_t Y) {
  if (Area2(t.X[0], t.Y[0], t.X[1], t.Y[1], t.X[2], t.Y[2]) == 0) return false;
  const int64_t s0 = Area2(t.X[0], t.Y[0], t.X[1], t.Y[1], X, Y);
  const int64_t s1 = Area2(t.X[1], t.Y[1], t.X[2], t.Y[2], X, Y);
  const int64_t s2 = Area2(t.X[2], t.Y[2], t.X[0], t.Y[0], X, Y);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

TProbe TSurfaceProbe::At(int32_t X, int32_t Y) const {
  TProbe probe;
  if (grid_ == nullptr || X < 0 || Y < 0 || X >= width_ || Y >= height_) return probe;
  // The last triangle drawn over the pixel, or under the depth test the nearest:
  // along one ray, the nearest to the eye is the nearest along the view too.
  const TTriangle* under = nullptr;
  TPoint3D point;
  double nearest = HUGE_VAL;
  for (auto t = triangles_.rbegin(); t != triangles_.rend(); ++t) {
    TPoint3D p;
    if (!Covers(*t, X, Y) || !PointUnder(X, Y, *t, p)) continue;
    const TPoint3D fromEye = VecDiff(p, view_.Center);
    const double distance = Dot(fromEye, fromEye);
    if (under != nullptr && !(distance < nearest)) continue;
    under = &*t;
    point = p;
    nearest = distance;
    if (!nearestWins_) break;
  }
  if (under == nullptr) return probe;
  probe = {true, point.x, point.y, 0, TErrorCode::None, under->Column, under->Row};
  TExprVariables at;
  at.VarX = point.x;
  at.VarY = point.y;
  TError error;
  try {
    probe.Z = EvaluatePostfix(program_, error, at);
    probe.Error = error.Code;
  } catch (const FloatingPointError& e) {
    probe.Error = FloatFaultCode(e.Fault());
  }
  return probe;
}

std::string ProbeText(const TProbe& Probe, TLanguage Language) {
  if (!Probe.Hit) return "";
  const std::string at = "x = " + Number(Probe.X) + ", y = " + Number(Probe.Y);
  if (Probe.Error != TErrorCode::None) return at + ": " + MessageText(Probe.Error, Language);
  return at + ", f(x,y) = " + Number(Probe.Z);
}

}  // namespace tessvane
