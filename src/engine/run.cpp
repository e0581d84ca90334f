#include "engine/run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "engine/cell_walk.h"
#include "engine/drawn_box.h"
#include "engine/eye_order.h"
#include "engine/fp_error.h"
#include "engine/point_rule.h"
#include "engine/run_plan.h"
#include "engine/shading.h"

namespace tessvane {

namespace {

// A cell's two triangles by corner number: (1, 2, 3) and (3, 4, 1).
constexpr int kCellTriangles[2][3] = {{0, 1, 2}, {2, 3, 0}};

// The cell stands on exactly these points, to the bit.
bool SameCorners(const TGridCell& cell, const TCellCorners& at) {
  const TPoint3D* corner[4] = {&cell.Corner1, &cell.Corner2, &cell.Corner3, &cell.Corner4};
  for (int k = 0; k < 4; ++k) {
    if (std::bit_cast<uint64_t>(corner[k]->x) != std::bit_cast<uint64_t>(at.X[k]) ||
        std::bit_cast<uint64_t>(corner[k]->y) != std::bit_cast<uint64_t>(at.Y[k]))
      return false;
  }
  return true;
}

class TRun {
 public:
  TRun(TDraw3D& draw3d, TRunState& state, TRunHost& host, const TRunOptions& options)
      : d_(draw3d), s_(state), host_(host), options_(options) {}

  TRunOutcome Run(const TPanelTexts& texts);

 private:
  TRunOutcome Body(const TPanelTexts& texts);
  TRunOutcome Passes(const TRunPlan& plan);
  // kFilter: the point rule may leave points out. Without it every pass runs
  // exactly as it did before there was a rule.
  template <bool kFilter>
  TRunOutcome FirstPass(int32_t columns, int32_t rows);
  bool HeightColors() const { return options_.Colors == TSurfaceColors::Height; }
  TColorRange PreviewHeights(const TRunPlan& plan);
  template <bool kStopAtError, bool kFilter>
  TPointState LiftCell(const TCellCorners& at, TGridCell& cell, const TCornerPoints& known);
  // The cell's triangles (1, 2, 3) and (3, 4, 1) in colours by corner, all
  // equal in the flat pass; with Known, its corners' pixels are reused and kept.
  void DrawCell(const TGridCell& cell, const TColorRGB (&c)[4], bool shaded, const TCornerPoints* known);
  void DrawKnown(const TGridCell& cell, const TColorRGB (&c)[4], bool shaded, const TCornerPoints& known);
  // Projects the vertices V of the cell's triangle T (corner numbers) not yet projected.
  void ProjectKnown(const TGridCell& cell, const int (&t)[3], TKnownPoint* const (&v)[3]);
  // The depth test's part of a pass: each cell worked out in grid order, as it
  // would be drawn, f, colours, pixels and faults alike, is kept; once the pass
  // has ended, or met a fault, the kept cells are filled in the eye's order.
  void KeepCell(std::vector<TKeptCell>& kept, const TGridCell& cell, const TColorRGB (&c)[4],
                const TCornerPoints& known, TCellPlace place);
  // The flat pass's kept cells from FlatKept[flatFrom] to before flatTo, or in
  // the shaded pass its kept cells with those flat ones it did not draw again,
  // which still hide what lies behind them. False when the program is ending.
  bool FillKept(bool shadedPass, int32_t columns, std::size_t flatFrom, std::size_t flatTo);
  // What a pass kept and has not filled yet.
  bool FillRest(bool shadedPass, int32_t columns);
  // Where the eye's row lies beyond every row, rows fill in the order they are
  // walked, so each is filled once walked, while it is fresh in the cache; a
  // cell behind the eye, which must go under all, ends that, and the flat pass
  // then fills all it kept again.
  bool FillFlatRow(int32_t columns);
  void FillShadedRow(int32_t row);
  // The shaded pass streams on where the flat one did, when each of its cells
  // is one of the flat pass's, whose corners (none behind the eye) it shares.
  void StartShadedKeeping();
  // Walk(), then FillRest under the depth test, also when Walk meets a fault,
  // so that the cells before it are drawn, as grid order would have drawn them.
  template <typename TWalk>
  bool WalkThenFill(bool shadedPass, int32_t columns, TWalk walk) {
    try {
      walk();
    } catch (const FloatingPointError&) {
      if (options_.DepthTest) FillRest(shadedPass, columns);
      throw;
    }
    return !options_.DepthTest || FillRest(shadedPass, columns);
  }
  void FillKeptCell(const TKeptCell& kept, bool shaded, const TGridCell* cell);
  void KeepFlatCell(std::size_t place, const TGridCell& cell, TColorRGB color);
  bool DrawFlatLater(int32_t rows, int32_t columns);
  template <bool kFilter>
  TRunOutcome Sample();
  template <bool kFilter>
  bool DrawShaded();
  template <bool kFilter>
  void DrawShadedCell(int32_t i, int32_t j);
  bool SampledLeftOut(std::size_t place) const { return s_.LeftOut[place] != 0; }
  TColorRGB CornerShade(std::size_t place, bool front);  // place: in the grid's store
  template <typename TDrawCell>
  bool DrawInOrder(int32_t rows, int32_t columns, TDrawCell drawCell);
  // Cells drawn once all of a pass are known, in an order of their own.
  // The depth test has an order of its own.
  bool Deferred() const { return (options_.FarToNear || options_.ReverseOrder) && !options_.DepthTest; }
  // Between its yields the run still lets the host handle input every few
  // cells, so that a slow f or a large grid cannot freeze the window; false
  // when the program is ending.
  bool StillWanted() {
    if (++cellsSinceAlive_ < kCellsBetweenKeepAlive) return true;
    cellsSinceAlive_ = 0;
    return host_.KeepAlive();
  }
  static constexpr int kCellsBetweenKeepAlive = 16;
  // A fault inside f keeps the point it was met at, for the error box.
  template <typename TEvaluation>
  auto KeepingFaultPoint(TEvaluation evaluate) {
    try {
      return evaluate();
    } catch (const FloatingPointError&) {
      faultPoint_ = TEvalPoint{d_.VarX, d_.VarY};
      throw;
    }
  }
  double Evaluate() {
    return KeepingFaultPoint([&] { return d_.EvaluatePostfix(program_, error_); });
  }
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
  TError error_;
  std::optional<TEvalPoint> faultPoint_;
  TPointRule rule_;
  bool firstPassEnded_ = false;
  int cellsSinceAlive_ = 0;
  int32_t nX_ = 0, nY_ = 0;  // columns and rows the shaded pass draws
  double ambient_ = 0;
  TColorRange heights_;  // what colour by height maps
  TEyeOrder eyeOrder_;
  bool streaming_ = false;  // rows fill as they are walked (FillFlatRow)
  std::size_t flatFilled_ = 0;
  std::vector<std::size_t> flatRows_;  // where each row's cells begin in FlatKept
  int32_t shadedRowsFilled_ = 0;
  int32_t flatColumns_ = 0;
  // The shade of each grid cell's normal on either side, worked out on first
  // use (the shaded pass asks for most of them four times), or the flat colour
  // the flat pass gave a cell that the sampling kept.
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
    host_.ShowFloatError({FloatFaultCode(e.Fault()), std::nullopt, faultPoint_});
    return TRunOutcome::FloatError;
  }
  EndFirstPass();
  return outcome;
}

TRunOutcome TRun::Body(const TPanelTexts& texts) {
  ReadParameters(texts, d_, s_, params_);
  rule_ = TPointRule(options_.Holes, ReadHeightRange(options_.ZMin, options_.ZMax));
  host_.ShowPicture();
  d_.ClearImage(kBackground);
  d_.SetWindow(d_.X1, d_.X2, d_.Y1, d_.Y2);
  d_.SetView(params_.Alfa, params_.Beta, d_.D, d_.Center);
  if (options_.Headlight) {
    d_.Light = DirVector(params_.Alfa + d_.AlfaLight, params_.Beta + d_.BetaLight);
    ambient_ = kHeadlightAmbient;
  } else {
    d_.Light = DirVector(d_.AlfaLight, d_.BetaLight);
  }
  d_.StepX = GridStep(s_.BoundX1, s_.BoundX2, params_.SegmX);
  d_.StepY = GridStep(s_.BoundY1, s_.BoundY2, params_.SegmY);

  d_.ConvertToPostfix(params_.Rov, error_, program_);
  if (error_.Failed()) {
    EndFirstPass();
    host_.ShowError(error_);
    return TRunOutcome::ExpressionError;
  }

  const TRunPlan plan = PlanRun(s_, d_.StepX, d_.StepY);
  TErrorCode refusal = ExplainEndlessLoop(plan.Refusal, texts, params_);
  if (refusal == TErrorCode::None) refusal = RefuseCostlyRun(plan, EvaluationCost(program_));
  if (refusal != TErrorCode::None) {
    EndFirstPass();
    host_.ShowError(TError{refusal, std::nullopt, std::nullopt});
    return TRunOutcome::Refused;
  }
  s_.Grid.Resize(plan.SampleColumns, plan.SampleRows);
  if (HeightColors()) heights_ = PreviewHeights(plan);
  return Passes(plan);
}

TRunOutcome TRun::Passes(const TRunPlan& plan) {
  const bool filter = rule_.CanLeaveOut();
  // Only a filtering run fills it; what an earlier run left must not mark cells of this one.
  if (!filter) s_.LeftOut.clear();
  TRunOutcome o = filter ? FirstPass<true>(plan.FirstColumns, plan.FirstRows)
                         : FirstPass<false>(plan.FirstColumns, plan.FirstRows);
  if (o != TRunOutcome::Completed) return o;
  EndFirstPass();
  host_.Pause(options_.PauseMilliseconds);
  if (!host_.KeepAlive()) return TRunOutcome::Stopped;
  o = filter ? Sample<true>() : Sample<false>();
  if (o != TRunOutcome::Completed) return o;
  if (HeightColors()) {
    const TDrawnBox drawn = DrawnBox(s_.Grid, {plan.FirstColumns, plan.FirstRows, nX_, nY_}, s_.LeftOut);
    heights_ = {drawn.Low.z, drawn.High.z};
  }
  const bool drawn = filter ? DrawShaded<true>() : DrawShaded<false>();
  return drawn ? TRunOutcome::Completed : TRunOutcome::Stopped;
}

// The cell over `at` with f's heights at its corners, taken in corner order, and
// its geometry when every corner is drawn. With kStopAtError, Failed at the first
// corner where f fails, VarX and VarY left there. An undefined corner does not
// stop the others: whether a later one fails must not depend on it.
template <bool kStopAtError, bool kFilter>
TPointState TRun::LiftCell(const TCellCorners& at, TGridCell& cell, const TCornerPoints& known) {
  TPointState state = TPointState::Drawn;
  auto lift = [&](int k, TPoint3D& corner) {
    d_.VarX = at.X[k];
    d_.VarY = at.Y[k];
    TKnownPoint& point = *known[k];
    if (point.Valued) {
      corner = {at.X[k], at.Y[k], point.Z};
      if (kFilter && point.State != TPointState::Drawn) state = point.State;
      return true;
    }
    if constexpr (kFilter) {
      double z;
      const TPointState s =
          KeepingFaultPoint([&] { return rule_.Height(program_, error_, d_, kStopAtError, z); });
      corner = {at.X[k], at.Y[k], z};
      if (s != TPointState::Drawn) state = s;
      point.Z = z;
      point.State = s;
      point.Valued = s != TPointState::Failed;
      return point.Valued;
    } else {
      corner = {at.X[k], at.Y[k], Evaluate()};
      point.Z = corner.z;
      if (!kStopAtError || !error_.Failed()) return point.Valued = true;
      state = TPointState::Failed;
      return false;
    }
  };
  if (!(lift(0, cell.Corner1) && lift(1, cell.Corner2) && lift(2, cell.Corner3) && lift(3, cell.Corner4)))
    return state;
  if (kFilter && state != TPointState::Drawn) return state;
  const TCellGeometry g = CellGeometry(cell.Corner1, cell.Corner2, cell.Corner3, d_.Center);
  cell.Normal = g.Normal;
  cell.Facing = g.Facing;
  return TPointState::Drawn;
}

void TRun::DrawCell(const TGridCell& cell, const TColorRGB (&c)[4], bool shaded, const TCornerPoints* known) {
  if (known != nullptr && d_.Observer == nullptr) return DrawKnown(cell, c, shaded, *known);
  if (shaded) {
    d_.DrawShadedTriangle3D(cell.Corner1, cell.Corner2, cell.Corner3, c[0], c[1], c[2]);
    d_.DrawShadedTriangle3D(cell.Corner3, cell.Corner4, cell.Corner1, c[2], c[3], c[0]);
  } else {
    d_.DrawTriangle3D(cell.Corner1, cell.Corner2, cell.Corner3, c[0]);
    d_.DrawTriangle3D(cell.Corner3, cell.Corner4, cell.Corner1, c[0]);
  }
}

// As the draws through TDraw3D, each triangle projected whole before it is
// filled, but a corner projected for an earlier triangle is not projected again.
void TRun::DrawKnown(const TGridCell& cell, const TColorRGB (&c)[4], bool shaded,
                     const TCornerPoints& known) {
  for (const auto& t : kCellTriangles) {
    TKnownPoint* const v[3] = {known[t[0]], known[t[1]], known[t[2]]};
    ProjectKnown(cell, t, v);
    const TProjectedPoint p[3] = {v[0]->Screen, v[1]->Screen, v[2]->Screen};
    if (shaded)
      d_.FillShadedProjected(p, {c[t[0]], c[t[1]], c[t[2]]});
    else
      d_.FillProjected(p, c[0]);
  }
}

[[gnu::always_inline]] inline void TRun::ProjectKnown(const TGridCell& cell, const int (&t)[3],
                                                      TKnownPoint* const (&v)[3]) {
  if (v[0]->Projected && v[1]->Projected && v[2]->Projected) return;
  const TPoint3D* corner[4] = {&cell.Corner1, &cell.Corner2, &cell.Corner3, &cell.Corner4};
  TProjectedPoint* const missing[3] = {v[0]->Projected ? nullptr : &v[0]->Screen,
                                       v[1]->Projected ? nullptr : &v[1]->Screen,
                                       v[2]->Projected ? nullptr : &v[2]->Screen};
  d_.ProjectVertices({*corner[t[0]], *corner[t[1]], *corner[t[2]]}, missing);
  v[0]->Projected = v[1]->Projected = v[2]->Projected = true;
}

void TRun::KeepCell(std::vector<TKeptCell>& kept, const TGridCell& cell, const TColorRGB (&c)[4],
                    const TCornerPoints& known, TCellPlace place) {
  ProjectKnown(cell, kCellTriangles[0], {known[0], known[1], known[2]});
  ProjectKnown(cell, kCellTriangles[1], {known[2], known[3], known[0]});
  const auto pixel = [](int32_t v) { return static_cast<int16_t>(v >= 0 && v <= INT16_MAX ? v : -1); };
  TKeptCell& k = kept.emplace_back();
  bool behind = false;
  for (int i = 0; i < 4; ++i) {
    k.X[i] = pixel(known[i]->Screen.S.x);
    k.Y[i] = pixel(known[i]->Screen.S.y);
    k.C[i] = c[i];
    behind = behind || !(known[i]->Screen.Near > 0);
  }
  k.Column = static_cast<int16_t>(place.Column);
  k.Row = static_cast<int16_t>(place.Row);
  k.Behind = behind;
  k.FirstHidesSecond = eyeOrder_.FirstHidesSecond(cell);
}

// The cell's points in space are needed only to tell an observer.
void TRun::FillKeptCell(const TKeptCell& kept, bool shaded, const TGridCell* cell) {
  for (int h = 0; h < 2; ++h) {
    const int(&t)[3] = kCellTriangles[kept.FirstHidesSecond ? 1 - h : h];
    const TScreenPoint s[3] = {
        {kept.X[t[0]], kept.Y[t[0]]}, {kept.X[t[1]], kept.Y[t[1]]}, {kept.X[t[2]], kept.Y[t[2]]}};
    const TColorRGB c[3] = {kept.C[t[0]], kept.C[t[1]], kept.C[t[2]]};
    if (cell != nullptr) [[unlikely]] {
      const TPoint3D corner[4] = {cell->Corner1, cell->Corner2, cell->Corner3, cell->Corner4};
      d_.TellObserver({corner[t[0]], corner[t[1]], corner[t[2]]}, s, c, shaded);
    }
    if (shaded)
      d_.FillShadedTriangle(s[0], s[1], s[2], c[0], c[1], c[2]);
    else
      d_.FillTriangle(s[0], s[1], s[2], c[0]);
  }
}

bool TRun::FillKept(bool shadedPass, int32_t columns, std::size_t flatFrom, std::size_t flatTo) {
  std::vector<TEyeItem>& items = s_.EyeItems;
  items.clear();
  items.reserve(flatTo - flatFrom + (shadedPass ? s_.ShadedKept.size() : 0));
  constexpr uint32_t kFlat = 1u << 31;  // in the shaded pass, a flat cell
  const auto add = [&](const TKeptCell& k, uint32_t index) { items.push_back({k.Place(), k.Behind, index}); };
  const auto before = [](TCellPlace a, TCellPlace b) {
    return a.Row < b.Row || (a.Row == b.Row && a.Column < b.Column);
  };
  // Both passes keep their cells in grid order; merged, a flat cell goes where
  // the shaded pass kept no cell of its place.
  const std::vector<TKeptCell>& shaded = s_.ShadedKept;
  std::size_t next = 0;
  for (std::size_t k = flatFrom; k < flatTo; ++k) {
    const TCellPlace place = s_.FlatKept[k].Place();
    if (shadedPass) {
      for (; next < shaded.size() && before(shaded[next].Place(), place); ++next)
        add(shaded[next], static_cast<uint32_t>(next));
      if (next < shaded.size() && !before(place, shaded[next].Place())) continue;
    }
    add(s_.FlatKept[k], static_cast<uint32_t>(k) | (shadedPass ? kFlat : 0));
  }
  if (shadedPass)
    for (; next < shaded.size(); ++next) add(shaded[next], static_cast<uint32_t>(next));
  std::vector<uint32_t>& order = s_.EyeOrder;
  eyeOrder_.Order(items, order);
  const bool observed = d_.Observer != nullptr;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const uint32_t index = order[n];
    if (shadedPass && (index & kFlat) == 0) {
      const TKeptCell& k = shaded[index];
      FillKeptCell(k, true, observed ? &s_.Grid.Cell(k.Column, k.Row) : nullptr);
    } else {
      const std::size_t f = index & ~kFlat;
      FillKeptCell(s_.FlatKept[f], false, observed ? &s_.FlatCells[f] : nullptr);
    }
    if (!StillWanted()) return false;
    // A repaint a row's worth of cells; the shaded pass may draw no columns
    // and still fill the flat pass's.
    if ((n + 1) % static_cast<std::size_t>(std::max(columns, 1)) == 0) host_.RepaintImage();
  }
  host_.RepaintImage();
  return true;
}

bool TRun::FillRest(bool shadedPass, int32_t columns) {
  if (shadedPass) {
    const std::size_t from = streaming_ ? flatRows_[static_cast<std::size_t>(shadedRowsFilled_)] : 0;
    return FillKept(true, columns, from, s_.FlatKept.size());
  }
  // After a cell behind the eye, all again: the same cells cover every pixel
  // the rows filled so far have drawn.
  if (!streaming_) flatFilled_ = 0;
  return FillKept(false, columns, flatFilled_, s_.FlatKept.size());
}

void TRun::StartShadedKeeping() {
  streaming_ = streaming_ && nX_ <= flatColumns_;
  shadedRowsFilled_ = 0;
  s_.ShadedKept.reserve(streaming_ ? static_cast<std::size_t>(nX_)
                                   : static_cast<std::size_t>(nX_) * static_cast<std::size_t>(nY_));
  // Only rows filled as they come need to know where each row's flat cells begin.
  if (!streaming_) return;
  const std::size_t flatRows = s_.FlatKept.empty() ? 0 : static_cast<std::size_t>(s_.FlatKept.back().Row) + 1;
  flatRows_.assign(std::max(flatRows, static_cast<std::size_t>(nY_)) + 1, 0);
  for (const TKeptCell& k : s_.FlatKept) ++flatRows_[static_cast<std::size_t>(k.Row) + 1];
  for (std::size_t r = 1; r < flatRows_.size(); ++r) flatRows_[r] += flatRows_[r - 1];
}

bool TRun::FillFlatRow(int32_t columns) {
  if (!streaming_) return true;
  const std::size_t from = flatFilled_;
  flatFilled_ = s_.FlatKept.size();
  return FillKept(false, columns, from, flatFilled_);
}

// A program that is ending is noticed by the walk's own next check.
void TRun::FillShadedRow(int32_t row) {
  const auto r = static_cast<std::size_t>(row);
  FillKept(true, nX_, flatRows_[r], flatRows_[r + 1]);
  s_.ShadedKept.clear();
  shadedRowsFilled_ = row + 1;
}

// Every cell in one colour. In grid order each cell is drawn as soon as it is
// known, so a fault ends the run with exactly the cells before it drawn; in
// another order they are drawn once all are known, also the ones before a
// failing cell. A cell left out is not drawn, in either order.
template <bool kFilter>
TRunOutcome TRun::FirstPass(int32_t columns, int32_t rows) {
  const bool later = Deferred(), depth = options_.DepthTest;
  eyeOrder_ = TEyeOrder(s_, d_.StepX, d_.StepY, d_.Center);
  streaming_ = depth && options_.StreamRows && eyeOrder_.RowsInWalkOrder(rows);
  flatFilled_ = 0;
  flatColumns_ = columns;
  s_.FlatKept.clear();
  if (depth) s_.FlatKept.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  if (later || (depth && d_.Observer != nullptr)) {
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    s_.FlatCells.clear();
    s_.FlatColors.clear();
    s_.FlatCells.reserve(cells);
    s_.FlatColors.reserve(cells);
  }
  TCellWalk walk(s_, d_.StepX, d_.StepY, TColumnBound::UpperLimit);
  bool failed = false, stopped = false;
  TLeftOut count;
  TGridCell spare;
  const bool keep = options_.ReuseCorners;
  if (keep) {
    s_.FlatLifted.assign(s_.Grid.Size(), 0);
    shadeMemo_.assign(s_.Grid.Size(), TShadeMemo{});
  }
  s_.Corners.Start(options_.ReuseCorners);
  const bool filled = WalkThenFill(false, columns, [&] {
    do {
      do {
        const int32_t i = walk.Column(), j = walk.Row();
        const bool inGrid = keep && i < s_.Grid.Columns() && j < s_.Grid.Rows();
        TGridCell& cell = inGrid ? s_.Grid.Cell(i, j) : spare;
        const TCellCorners at = walk.Corners();
        const TCornerPoints& known = s_.Corners.Enter(i, at);
        const TPointState lifted = LiftCell<true, kFilter>(at, cell, known);
        if (lifted == TPointState::Failed) {
          failed = true;
          break;
        }
        ++count.Cells;
        if (kFilter && lifted == TPointState::Undefined) {
          ++count.LeftOut;
        } else {
          const TColorRGB color = HeightColors() ? FlatHeightColor(cell, heights_, d_.Light, ambient_)
                                                 : FlatColor(cell, d_.Light, ambient_);
          if (inGrid && lifted == TPointState::Drawn) KeepFlatCell(s_.Grid.PlaceOf(i, j), cell, color);
          if (depth) {
            KeepCell(s_.FlatKept, cell, {color, color, color, color}, known, {i, j});
            streaming_ = streaming_ && !s_.FlatKept.back().Behind;
            if (d_.Observer != nullptr) s_.FlatCells.push_back(cell);
          } else if (later) {
            s_.FlatCells.push_back(cell);
            s_.FlatColors.push_back(color);
          } else {
            DrawCell(cell, {color, color, color, color}, false, &known);
          }
        }
        s_.Corners.Leave();
        if (!StillWanted()) {
          stopped = true;
          break;
        }
      } while (walk.NextCell());
      if (failed || stopped) break;
      if (depth)
        stopped = !FillFlatRow(columns);
      else if (!later)
        host_.RepaintImage();
      stopped = stopped || !host_.ProcessMessages();
    } while (!stopped && walk.NextRow());
  });
  if (!filled) stopped = true;
  if (later && !DrawFlatLater(rows, columns)) stopped = true;
  if (failed) {
    host_.ShowError(error_);
    return TRunOutcome::ExpressionError;
  }
  if (stopped) return TRunOutcome::Stopped;
  if (kFilter) host_.CellsLeftOut(count);
  return TRunOutcome::Completed;
}

// The sampling finds the cell as the flat pass lifted it. Its flat colour is the
// shade of its normal on its side (unless colours come from heights), which the
// shaded pass would work out again without a fault, as it came here.
void TRun::KeepFlatCell(std::size_t place, const TGridCell& cell, TColorRGB color) {
  s_.FlatLifted[place] = 1;
  if (HeightColors()) return;
  const bool front = cell.Facing > 0;
  shadeMemo_[place].Color[front] = color;
  shadeMemo_[place].Known[front] = true;
}

bool TRun::DrawFlatLater(int32_t rows, int32_t columns) {
  s_.DrawOrder.clear();
  s_.DrawOrder.reserve(s_.FlatCells.size());
  for (std::size_t k = 0; k < s_.FlatCells.size(); ++k)
    s_.DrawOrder.push_back({EyeDistance2(s_.FlatCells[k], d_.Center), static_cast<int32_t>(k)});
  return DrawInOrder(rows, columns, [this](int32_t k) {
    const TColorRGB c = s_.FlatColors[k];
    DrawCell(s_.FlatCells[k], {c, c, c, c}, false, nullptr);
  });
}

// Colour by height before any height is known: the flat pass maps the range of
// a first sampling, f at every few points of the grid (at most 17 a side, a few
// per cent of the run's evaluations). A point where f fails or that the point
// rule leaves out is left out here; the pass meets it in its turn.
TColorRange TRun::PreviewHeights(const TRunPlan& plan) {
  const int32_t every = std::max(plan.SampleColumns, plan.SampleRows) / 16 + 1;
  TDrawnBox seen;
  TCellWalk walk(s_, d_.StepX, d_.StepY, TColumnBound::OneStepBeyond);
  bool wanted = true;
  do {
    do {
      if (walk.Row() % every != 0 || walk.Column() % every != 0) continue;
      const TCellCorners at = walk.Corners();
      d_.VarX = at.X[0];
      d_.VarY = at.Y[0];
      TError error;
      double z = 0;
      try {
        if (rule_.Height(program_, error, d_, false, z) == TPointState::Drawn && !error.Failed())
          seen.Add({at.X[0], at.Y[0], z});
      } catch (const FloatingPointError&) {
      }
      // The first pass stops at its own next call, which gives the same answer.
      wanted = StillWanted();
    } while (wanted && walk.NextCell());
  } while (wanted && walk.NextRow());
  return {seen.Low.z, seen.High.z};
}

// Evaluation messages end nothing here: without Holes whatever f returns is the
// height; with it the point is undefined and the sampling goes on.
template <bool kFilter>
TRunOutcome TRun::Sample() {
  if (kFilter) s_.LeftOut.assign(s_.Grid.Size(), 0);
  const bool keep = options_.ReuseCorners;
  TCellWalk walk(s_, d_.StepX, d_.StepY, TColumnBound::OneStepBeyond);
  s_.Corners.Start(options_.ReuseCorners);
  do {
    do {
      const int32_t i = walk.Column(), j = walk.Row();
      const TCellCorners at = walk.Corners();
      TGridCell& cell = s_.Grid.Cell(i, j);
      const std::size_t place = s_.Grid.PlaceOf(i, j);
      if (keep && s_.FlatLifted[place] != 0 && SameCorners(cell, at)) {
        // f gave these heights without a message, and the geometry followed
        // without a fault: lifting again would give the same, and leave
        // evaluation at the last corner.
        d_.VarX = at.X[3];
        d_.VarY = at.Y[3];
        if (kFilter) s_.LeftOut[place] = 0;
      } else {
        const TPointState lifted = LiftCell<false, kFilter>(at, cell, s_.Corners.Enter(i, at));
        if (keep) shadeMemo_[place] = TShadeMemo{};  // the normal may have changed
        s_.Corners.Leave();
        if (kFilter) s_.LeftOut[place] = lifted == TPointState::Undefined;
      }
      if (!StillWanted()) return TRunOutcome::Stopped;
    } while (walk.NextCell());
    host_.RepaintImage();
    if (!host_.ProcessMessages()) return TRunOutcome::Stopped;
  } while (walk.NextRow());
  // The last column and row sampled serve only as the neighbours' corner colours.
  nX_ = walk.Column() - 1;
  nY_ = walk.Row() - 1;
  return TRunOutcome::Completed;
}

template <bool kFilter>
void TRun::DrawShadedCell(int32_t i, int32_t j) {
  const std::array<std::size_t, 4> at = s_.Grid.CornerCells(i, j);
  if (kFilter && SampledLeftOut(at[0])) return;
  const TGridCell& cell = s_.Grid.At(at[0]);
  const bool front = cell.Facing > 0;
  // Each corner takes the normal of the cell that begins there, on this cell's
  // base colour; where that cell was left out it has no normal, and the corner
  // takes this cell's own shade.
  TColorRGB c[4];
  if (HeightColors()) [[unlikely]] {
    // Each corner's own height gives its base colour, lit as below.
    const double z[4] = {cell.Corner1.z, cell.Corner2.z, cell.Corner3.z, cell.Corner4.z};
    for (int k = 0; k < 4; ++k) {
      const std::size_t lit = kFilter && SampledLeftOut(at[k]) ? at[0] : at[k];
      c[k] = Shade(HeightColor(z[k], heights_), front, s_.Grid.At(lit).Normal, d_.Light, ambient_);
    }
  } else {
    c[0] = CornerShade(at[0], front);
    for (int k = 1; k < 4; ++k) c[k] = kFilter && SampledLeftOut(at[k]) ? c[0] : CornerShade(at[k], front);
  }
  const TCellCorners corners{{cell.Corner1.x, cell.Corner2.x, cell.Corner3.x, cell.Corner4.x},
                             {cell.Corner1.y, cell.Corner2.y, cell.Corner3.y, cell.Corner4.y}};
  const TCornerPoints& known = s_.Corners.Enter(i, corners);
  const double z[4] = {cell.Corner1.z, cell.Corner2.z, cell.Corner3.z, cell.Corner4.z};
  for (int k = 0; k < 4; ++k) {
    if (known[k]->Valued) continue;
    known[k]->Z = z[k];
    known[k]->Valued = true;
  }
  if (options_.DepthTest)
    KeepCell(s_.ShadedKept, cell, c, known, {i, j});
  else
    DrawCell(cell, c, true, &known);
  s_.Corners.Leave();
}

// Shade is a function of the normal, the side and the light alone, so a
// remembered result is the one it would give again; a fault comes at the
// first use, where it came before.
TColorRGB TRun::CornerShade(std::size_t place, bool front) {
  TShadeMemo& memo = shadeMemo_[place];
  if (!memo.Known[front]) {
    memo.Color[front] = Shade(BaseColor(front), front, s_.Grid.At(place).Normal, d_.Light, ambient_);
    memo.Known[front] = true;
  }
  return memo.Color[front];
}

// Cells left out are counted here and skipped where they are drawn; in another
// order they are not even ordered, for their corners may hold no height.
template <bool kFilter>
bool TRun::DrawShaded() {
  if (nY_ < 1) return true;
  if (!options_.ReuseCorners) shadeMemo_.assign(s_.Grid.Size(), TShadeMemo{});
  s_.Corners.Start(options_.ReuseCorners);
  TLeftOut count{true, nX_ * nY_, 0};
  if (kFilter)
    for (int32_t j = 0; j < nY_; ++j)
      for (int32_t i = 0; i < nX_; ++i) count.LeftOut += SampledLeftOut(s_.Grid.PlaceOf(i, j));
  if (Deferred()) {
    s_.DrawOrder.clear();
    s_.DrawOrder.reserve(static_cast<std::size_t>(nX_) * static_cast<std::size_t>(nY_));
    for (int32_t j = 0; j < nY_; ++j)
      for (int32_t i = 0; i < nX_; ++i)
        if (!kFilter || !SampledLeftOut(s_.Grid.PlaceOf(i, j)))
          s_.DrawOrder.push_back({EyeDistance2(s_.Grid.Cell(i, j), d_.Center), j * nX_ + i});
  }
  s_.ShadedKept.clear();
  if (options_.DepthTest) StartShadedKeeping();
  bool drawn = true;
  const bool filled = WalkThenFill(true, nX_, [&] {
    drawn = DrawInOrder(nY_, nX_, [this](int32_t k) {
      DrawShadedCell<kFilter>(k % nX_, k / nX_);
      if (streaming_ && k % nX_ == nX_ - 1) FillShadedRow(k / nX_);
    });
  });
  if (!drawn || !filled) return false;
  if (kFilter) host_.CellsLeftOut(count);
  return true;
}

// Draws a pass's cells through DrawCell(k), k numbering them row by row in grid
// order, and repaints after every row. In grid order that is `rows` rows of
// `columns` cells, and a row without cells still repaints. Deferred, the cells
// of DrawOrder (in grid order) go farthest first when far to near (a stable
// sort: equal distances keep grid order), and the other way round when reversed,
// with a repaint after every `columns` of them and once more at the end, for a
// partial last row. False when the program is ending.
template <typename TDrawCell>
bool TRun::DrawInOrder(int32_t rows, int32_t columns, TDrawCell drawCell) {
  if (!Deferred()) {
    for (int32_t r = 0, k = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        drawCell(k++);
        if (!StillWanted()) return false;
      }
      if (!options_.DepthTest) host_.RepaintImage();
    }
    return true;
  }
  std::vector<TDrawItem>& order = s_.DrawOrder;
  if (options_.FarToNear) {
    std::stable_sort(order.begin(), order.end(),
                     [](const TDrawItem& a, const TDrawItem& b) { return a.Distance > b.Distance; });
  }
  if (options_.ReverseOrder) std::reverse(order.begin(), order.end());
  for (std::size_t k = 0; k < order.size(); ++k) {
    drawCell(order[k].Cell);
    if (!StillWanted()) return false;
    if ((k + 1) % static_cast<std::size_t>(columns) == 0) host_.RepaintImage();
  }
  host_.RepaintImage();
  return true;
}

}  // namespace

TRunOutcome RenderRun(const TPanelTexts& Texts, TDraw3D& Draw3D, TRunState& State, TRunHost& Host,
                      const TRunOptions& Options) {
  TRun run(Draw3D, State, Host, Options);
  return run.Run(Texts);
}

}  // namespace tessvane
