#include "engine/run.h"

#include <algorithm>
#include <array>

#include "engine/fp_error.h"
#include "engine/run_plan.h"
#include "engine/shading.h"

namespace tessvane {

namespace {

// Farthest first; cells at the same distance keep their grid order.
void SortFarToNear(std::vector<std::pair<double, int32_t>>& order) {
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
}

class TRun {
 public:
  TRun(TDraw3D& draw3d, TRunState& state, TRunHost& host, const TRunOptions& options)
      : d_(draw3d), s_(state), host_(host), options_(options) {}

  TRunOutcome Run(const TPanelTexts& texts);

 private:
  TRunOutcome Body(const TPanelTexts& texts);
  TRunOutcome FirstPass();
  TRunOutcome FirstPassFarToNear(int32_t columns, int32_t rows);
  bool FlatCorner(TPoint3D& corner);
  bool FlatCorners();
  void DrawFlatCell(const TGridCell& cell, TColorRGB color);
  TRunOutcome Sample();
  void DrawShaded();
  void DrawShadedCell(int32_t i, int32_t j);
  TColorRGB CornerShade(std::size_t place, bool front);  // place: in the grid's store
  double Evaluate() { return d_.EvaluatePostfix(program_, errorText_); }
  void EndFirstPass() {
    if (!firstPassEnded_) host_.FirstPassEnded();
    firstPassEnded_ = true;
  }

  TDraw3D& d_;
  TRunState& s_;
  TRunHost& host_;
  const TRunOptions& options_;
  TRunParameters params_;
  TPostfixProgram program_;
  std::string errorText_;
  bool firstPassEnded_ = false;
  int32_t nX_ = 0, nY_ = 0;
  // The shade of each grid cell's normal on either side, worked out on first
  // use: the shaded pass asks for most of them four times.
  struct TShadeMemo {
    TColorRGB Color[2];
    bool Known[2] = {false, false};
  };
  std::vector<TShadeMemo> shadeMemo_;
};

TRunOutcome TRun::Run(const TPanelTexts& texts) {
  TRunOutcome outcome;
  try {
    outcome = Body(texts);
  } catch (const FloatingPointError& e) {
    EndFirstPass();
    host_.ShowFloatError(e.what());
    return TRunOutcome::FloatError;
  }
  EndFirstPass();
  return outcome;
}

TRunOutcome TRun::Body(const TPanelTexts& texts) {
  ReadParameters(texts, d_, s_, params_);
  host_.ShowPicture();
  d_.ClearImage(kBackground);
  d_.SetWindow(d_.X1, d_.X2, d_.Y1, d_.Y2);
  d_.SetView(params_.Alfa, params_.Beta, d_.D, d_.Center);
  d_.Light = DirVector(d_.AlfaLight, d_.BetaLight);
  d_.StepX = GridStep(s_.BoundX1, s_.BoundX2, params_.SegmX);
  d_.StepY = GridStep(s_.BoundY1, s_.BoundY2, params_.SegmY);

  d_.ConvertToPostfix(params_.Rov, errorText_, program_);
  if (!errorText_.empty()) {
    EndFirstPass();
    host_.ShowError(errorText_);
    return TRunOutcome::ExpressionError;
  }

  const TRunPlan plan = PlanRun(s_, d_.StepX, d_.StepY);
  if (!plan.Refusal.empty()) {
    EndFirstPass();
    host_.ShowError(plan.Refusal);
    return TRunOutcome::Refused;
  }
  s_.Grid.Resize(plan.SampleColumns, plan.SampleRows);

  const TRunOutcome first =
      options_.FarToNear ? FirstPassFarToNear(plan.FirstColumns, plan.FirstRows) : FirstPass();
  if (first != TRunOutcome::Completed) return first;
  EndFirstPass();
  host_.Pause(options_.PauseMilliseconds);
  if (TRunOutcome o = Sample(); o != TRunOutcome::Completed) return o;
  DrawShaded();
  return TRunOutcome::Completed;
}

// One corner of a flat cell at the current VarX, VarY; false when f fails there.
bool TRun::FlatCorner(TPoint3D& corner) {
  const double z = Evaluate();
  if (!errorText_.empty()) return false;
  corner = {d_.VarX, d_.VarY, z};
  return true;
}

// The four corners of the flat cell at VarX, VarY, walking the coordinates round
// the cell; false at the first corner where f fails.
bool TRun::FlatCorners() {
  if (!FlatCorner(d_.Corner1)) return false;
  d_.VarX = d_.VarX + d_.StepX;
  if (!FlatCorner(d_.Corner2)) return false;
  d_.VarY = d_.VarY + d_.StepY;
  if (!FlatCorner(d_.Corner3)) return false;
  d_.VarX = d_.VarX - d_.StepX;
  return FlatCorner(d_.Corner4);
}

void TRun::DrawFlatCell(const TGridCell& cell, TColorRGB color) {
  d_.DrawTriangle3D(cell.Corner1, cell.Corner2, cell.Corner3, color);
  d_.DrawTriangle3D(cell.Corner3, cell.Corner4, cell.Corner1, color);
}

TRunOutcome TRun::FirstPass() {
  d_.VarY = s_.BoundY1;
  do {
    d_.VarX = s_.BoundX1;
    do {
      if (!FlatCorners()) {
        host_.ShowError(errorText_);
        return TRunOutcome::ExpressionError;
      }
      const TCellGeometry g = CellGeometry(d_.Corner1, d_.Corner2, d_.Corner3, d_.Center);
      const bool front = g.Facing > 0;
      d_.FaceColor = Shade(front ? kFrontColor : kBackColor, front, g.Normal, d_.Light);
      DrawFlatCell({d_.Corner1, d_.Corner2, d_.Corner3, d_.Corner4, 0, {}}, d_.FaceColor);
      d_.VarY = d_.VarY - d_.StepY;
      d_.VarX = d_.VarX + d_.StepX;
    } while (d_.VarX <= s_.BoundX2);
    d_.VarY = d_.VarY + d_.StepY;
    host_.RepaintImage();
    if (!host_.ProcessMessages()) return TRunOutcome::Stopped;
  } while (d_.VarY <= s_.BoundY2);
  return TRunOutcome::Completed;
}

// The flat pass with the same cells, colours, yields and messages, but drawn
// after all cells are known, farthest first; a failing cell ends the sampling
// and the cells before it are drawn before the message.
TRunOutcome TRun::FirstPassFarToNear(int32_t columns, int32_t rows) {
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  s_.FlatCells.clear();
  s_.FlatColors.clear();
  s_.FlatCells.reserve(cells);
  s_.FlatColors.reserve(cells);
  s_.DrawOrder.reserve(cells);
  bool failed = false, stopped = false;
  d_.VarY = s_.BoundY1;
  do {
    d_.VarX = s_.BoundX1;
    do {
      if (!FlatCorners()) {
        failed = true;
        break;
      }
      const TCellGeometry g = CellGeometry(d_.Corner1, d_.Corner2, d_.Corner3, d_.Center);
      const bool front = g.Facing > 0;
      d_.FaceColor = Shade(front ? kFrontColor : kBackColor, front, g.Normal, d_.Light);
      s_.FlatCells.push_back({d_.Corner1, d_.Corner2, d_.Corner3, d_.Corner4, g.Facing, g.Normal});
      s_.FlatColors.push_back(d_.FaceColor);
      d_.VarY = d_.VarY - d_.StepY;
      d_.VarX = d_.VarX + d_.StepX;
    } while (d_.VarX <= s_.BoundX2);
    if (failed) break;
    d_.VarY = d_.VarY + d_.StepY;
    if (!host_.ProcessMessages()) {
      stopped = true;
      break;
    }
  } while (d_.VarY <= s_.BoundY2);

  s_.DrawOrder.clear();
  for (std::size_t k = 0; k < s_.FlatCells.size(); ++k)
    s_.DrawOrder.emplace_back(EyeDistance2(s_.FlatCells[k], d_.Center), static_cast<int32_t>(k));
  SortFarToNear(s_.DrawOrder);
  for (std::size_t k = 0; k < s_.DrawOrder.size(); ++k) {
    const int32_t cell = s_.DrawOrder[k].second;
    DrawFlatCell(s_.FlatCells[cell], s_.FlatColors[cell]);
    if ((k + 1) % static_cast<std::size_t>(columns) == 0) host_.RepaintImage();
  }
  host_.RepaintImage();
  if (failed) {
    host_.ShowError(errorText_);
    return TRunOutcome::ExpressionError;
  }
  return stopped ? TRunOutcome::Stopped : TRunOutcome::Completed;
}

TRunOutcome TRun::Sample() {
  // The column bound is one step beyond BoundX2, kept at extended precision.
  const long double columnBound = static_cast<long double>(s_.BoundX2) + d_.StepX;
  int32_t i = 0, j = 0;
  d_.VarY = s_.BoundY1;
  do {
    d_.VarX = s_.BoundX1;
    i = 0;
    do {
      TGridCell& cell = s_.Grid.Cell(i, j);
      // Evaluation messages are not examined here: the returned value is the height.
      cell.Corner1 = {d_.VarX, d_.VarY, Evaluate()};
      d_.VarX = d_.VarX + d_.StepX;
      cell.Corner2 = {d_.VarX, d_.VarY, Evaluate()};
      d_.VarY = d_.VarY + d_.StepY;
      cell.Corner3 = {d_.VarX, d_.VarY, Evaluate()};
      d_.VarX = d_.VarX - d_.StepX;
      cell.Corner4 = {d_.VarX, d_.VarY, Evaluate()};
      const TCellGeometry g = CellGeometry(cell.Corner1, cell.Corner2, cell.Corner3, d_.Center);
      cell.Normal = g.Normal;
      cell.Facing = g.Facing;
      d_.VarY = d_.VarY - d_.StepY;
      d_.VarX = d_.VarX + d_.StepX;
      ++i;
    } while (d_.VarX <= columnBound);
    d_.VarY = d_.VarY + d_.StepY;
    ++j;
    host_.RepaintImage();
    if (!host_.ProcessMessages()) return TRunOutcome::Stopped;
  } while (d_.VarY <= s_.BoundY2);
  nX_ = i - 1;
  nY_ = j - 1;
  return TRunOutcome::Completed;
}

void TRun::DrawShadedCell(int32_t i, int32_t j) {
  const std::array<std::size_t, 4> at = s_.Grid.CornerCells(i, j);
  const TGridCell& cell = s_.Grid.At(at[0]);
  const bool front = cell.Facing > 0;
  d_.FaceColor = front ? kFrontColor : kBackColor;
  // Each corner takes the normal of the cell that begins there, on this cell's base colour.
  const TColorRGB c1 = CornerShade(at[0], front);
  const TColorRGB c2 = CornerShade(at[1], front);
  const TColorRGB c3 = CornerShade(at[2], front);
  const TColorRGB c4 = CornerShade(at[3], front);
  d_.DrawShadedTriangle3D(cell.Corner1, cell.Corner2, cell.Corner3, c1, c2, c3);
  d_.DrawShadedTriangle3D(cell.Corner3, cell.Corner4, cell.Corner1, c3, c4, c1);
}

// Shade is a function of the normal, the side and the light alone, so a
// remembered result is the one it would give again; a fault comes at the
// first use, where it came before.
TColorRGB TRun::CornerShade(std::size_t place, bool front) {
  TShadeMemo& memo = shadeMemo_[place];
  if (!memo.Known[front]) {
    memo.Color[front] = Shade(front ? kFrontColor : kBackColor, front, s_.Grid.At(place).Normal, d_.Light);
    memo.Known[front] = true;
  }
  return memo.Color[front];
}

void TRun::DrawShaded() {
  if (nY_ < 1) return;
  shadeMemo_.assign(s_.Grid.Size(), TShadeMemo{});
  if (!options_.FarToNear) {
    for (int32_t j = 0; j < nY_; ++j) {
      for (int32_t i = 0; i < nX_; ++i) DrawShadedCell(i, j);
      host_.RepaintImage();
    }
    return;
  }
  s_.DrawOrder.clear();
  s_.DrawOrder.reserve(static_cast<std::size_t>(nX_) * static_cast<std::size_t>(nY_));
  for (int32_t j = 0; j < nY_; ++j)
    for (int32_t i = 0; i < nX_; ++i)
      s_.DrawOrder.emplace_back(EyeDistance2(s_.Grid.Cell(i, j), d_.Center), i * nY_ + j);
  SortFarToNear(s_.DrawOrder);
  for (std::size_t k = 0; k < s_.DrawOrder.size(); ++k) {
    DrawShadedCell(s_.DrawOrder[k].second / nY_, s_.DrawOrder[k].second % nY_);
    if ((k + 1) % static_cast<std::size_t>(nX_) == 0) host_.RepaintImage();
  }
  host_.RepaintImage();
}

}  // namespace

TRunOutcome RenderRun(const TPanelTexts& Texts, TDraw3D& Draw3D, TRunState& State, TRunHost& Host,
                      const TRunOptions& Options) {
  TRun run(Draw3D, State, Host, Options);
  return run.Run(Texts);
}

}  // namespace tessvane
