#include "engine/overlay_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/axes_box.h"
#include "engine/axis_ticks.h"

namespace tessvane {

namespace {

constexpr double kTick = 4;        // a tick's length
constexpr double kGap = 3;         // between a tick and its label, labels and a name
constexpr double kSeparation = 2;  // at least between two labels, and from the picture's edge
constexpr double kBarWidth = 12;

struct TRect {
  double Left, Top, Right, Bottom;
};

TRect BoxOf(const TOverlayText& t) {
  return {t.X - t.Width / 2, t.Y - t.Height / 2, t.X + t.Width / 2, t.Y + t.Height / 2};
}

bool Apart(const TRect& a, const TRect& b) {
  return a.Right + kSeparation <= b.Left || b.Right + kSeparation <= a.Left ||
         a.Bottom + kSeparation <= b.Top || b.Bottom + kSeparation <= a.Top;
}

// How far a box reaches along the unit direction (dx, dy).
double Reach(TPicturePoint d, double width, double height) {
  return std::fabs(d.X) * width + std::fabs(d.Y) * height;
}

// A tick, from the point it marks to its outer end, and its label.
struct TTickMark {
  TOverlayLine Line;
  TOverlayText Label;
};

// Where a tick of this value goes, given its measured label; false where it cannot.
using TWhere = std::function<bool(double value, TOverlayText label, TTickMark& mark)>;

// Texts measured and placed, and the room that they and the bar take.
class TLayout {
 public:
  TLayout(const TTextMeasure& measure, double side) : measure_(measure), side_(side) {}
  double Side() const { return side_; }

  // Text with its ink box centred on (x, y).
  TOverlayText Text(const std::string& text, double size, bool italic, double x = 0, double y = 0) const {
    const TTextBox box = measure_.Measure(text, size, italic);
    TOverlayText t{text, size, italic, x, y, box.Width, box.Height, 0, 0};
    return Centred(t, box, x, y);
  }
  TOverlayText Moved(TOverlayText t, double x, double y) const {
    const double left = t.OriginX - (t.X - t.Width / 2), top = t.OriginY - (t.Y - t.Height / 2);
    t.X = x;
    t.Y = y;
    t.OriginX = x - t.Width / 2 + left;
    t.OriginY = y - t.Height / 2 + top;
    return t;
  }
  bool Inside(const TRect& r) const {
    return r.Left >= kSeparation && r.Top >= kSeparation && r.Right <= side_ - kSeparation &&
           r.Bottom <= side_ - kSeparation;
  }
  bool Free(const TRect& r) const {
    return std::all_of(taken_.begin(), taken_.end(), [&r](const TRect& t) { return Apart(r, t); });
  }
  // Inside, and apart from all that is taken.
  bool Fits(const TOverlayText& t) const { return Inside(BoxOf(t)) && Free(BoxOf(t)); }
  void Take(const TRect& r) { taken_.push_back(r); }

 private:
  static TOverlayText Centred(TOverlayText t, const TTextBox& box, double x, double y) {
    // The ink box lies Left, Top from the baseline's start.
    t.OriginX = x - box.Width / 2 - box.Left;
    t.OriginY = y - box.Height / 2 - box.Top;
    return t;
  }

  const TTextMeasure& measure_;
  double side_;
  std::vector<TRect> taken_;
};

// The ticks' marks, less those whose label leaves the picture or meets what
// is taken (where two axes meet at a corner, the second gives way). False when
// two of the rest overlap: the step is too fine for the room.
bool Marks(const TLayout& layout, const TTicks& ticks, const TWhere& where, std::vector<TTickMark>& marks) {
  marks.clear();
  for (double v : ticks.Values) {
    TTickMark mark;
    if (where(v, layout.Text(TickLabel(v, ticks.Step), kLabelSize, false), mark) && layout.Fits(mark.Label))
      marks.push_back(mark);
  }
  for (std::size_t i = 0; i < marks.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (!Apart(BoxOf(marks[i].Label), BoxOf(marks[j].Label))) return false;
  return true;
}

// The finest ticks over [low, high] whose labels fit, the step coarsened until
// they do; none when even a single label cannot. Their lines go through
// AddLine, their labels into the overlay, and the labels' room is taken.
void AddTicks(TLayout& layout, double low, double high, const TWhere& where, TOverlay& out,
              const std::function<void(const TOverlayLine&, TOverlay&)>& addLine) {
  std::vector<TTickMark> marks;
  for (TTicks ticks = NiceTicks(low, high);; ticks = TicksAt(ticks.Step.Coarser(), low, high)) {
    if (ticks.Values.empty()) return;
    if (Marks(layout, ticks, where, marks)) break;
    if (ticks.Values.size() == 1) return;
  }
  for (const TTickMark& m : marks) {
    addLine(m.Line, out);
    out.Texts.push_back(m.Label);
    layout.Take(BoxOf(m.Label));
  }
}

TPoint3D WithCoordinate(TPoint3D p, int axis, double v) {
  (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
  return p;
}

double Coordinate(TPoint3D p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// One axis: its ticks on its edge, pointing away from the box, with their
// labels beyond; then its name beyond the labels, at the first of a few places
// along the edge where it fits.
void AddAxis(const TDraw3D& draw3d, const TAxesBox& axes, int axis, TLayout& layout, TOverlay& out) {
  const TBoxEdge& e = axes.AxisEdge[axis];
  const TPicturePoint a = axes.Corner[e.From], b = axes.Corner[e.To];
  const double length = std::hypot(b.X - a.X, b.Y - a.Y);
  if (!(length >= 1)) return;  // seen end on, or a box without height
  TPicturePoint out_{(a.Y - b.Y) / length, (b.X - a.X) / length};
  const TPicturePoint middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
  if (out_.X * (middle.X - axes.Centre.X) + out_.Y * (middle.Y - axes.Centre.Y) < 0)
    out_ = {-out_.X, -out_.Y};

  // The 3-D point of a value on the edge, projected as the box's corners are.
  const TPoint3D from = {(e.From & 1) ? axes.Box.High.x : axes.Box.Low.x,
                         (e.From & 2) ? axes.Box.High.y : axes.Box.Low.y,
                         (e.From & 4) ? axes.Box.High.z : axes.Box.Low.z};
  double reach = 0;
  const TWhere where = [&](double v, TOverlayText label, TTickMark& mark) {
    TPicturePoint p;
    if (!PicturePoint(draw3d, WithCoordinate(from, axis, v), p)) return false;
    const double r = Reach(out_, label.Width, label.Height);
    const double d = kTick + kGap + r / 2;
    mark.Line = {p.X, p.Y, p.X + kTick * out_.X, p.Y + kTick * out_.Y};
    mark.Label = layout.Moved(label, p.X + d * out_.X, p.Y + d * out_.Y);
    return true;
  };
  // A back edge's ticks hide behind the surface as the edge does; labels stay readable over it.
  const auto addLine = [&](const TOverlayLine& l, TOverlay& o) {
    if (!e.Back) return o.Lines.push_back(l);
    for (const TOverlayLine& piece : UncoveredPieces(draw3d, {l.X1, l.Y1}, {l.X2, l.Y2}))
      o.Lines.push_back(piece);
  };
  const std::size_t before = out.Texts.size();
  AddTicks(layout, Coordinate(axes.Box.Low, axis), Coordinate(axes.Box.High, axis), where, out, addLine);
  for (std::size_t k = before; k < out.Texts.size(); ++k)
    reach = std::max(reach, Reach(out_, out.Texts[k].Width, out.Texts[k].Height));

  static const char* const kNames[] = {"x", "y", "z"};
  TOverlayText name = layout.Text(kNames[axis], kNameSize, true);
  const double d = kTick + kGap + (reach > 0 ? reach + kGap : 0) + Reach(out_, name.Width, name.Height) / 2;
  for (double t : {0.5, 0.3, 0.7, 0.15, 0.85}) {
    const TOverlayText placed =
        layout.Moved(name, a.X + t * (b.X - a.X) + d * out_.X, a.Y + t * (b.Y - a.Y) + d * out_.Y);
    if (!layout.Fits(placed)) continue;
    out.Texts.push_back(placed);
    layout.Take(BoxOf(placed));
    return;
  }
}

void AddAxes(const TDraw3D& draw3d, const TDrawnBox& box, TLayout& layout, TOverlay& out) {
  TAxesBox axes;
  if (!ProjectAxesBox(draw3d, box, axes)) return;
  for (const TBoxEdge& e : axes.Edges) {
    const TPicturePoint a = axes.Corner[e.From], b = axes.Corner[e.To];
    if (!e.Back) {
      out.Lines.push_back({a.X, a.Y, b.X, b.Y});
      continue;
    }
    for (const TOverlayLine& piece : UncoveredPieces(draw3d, a, b)) out.Lines.push_back(piece);
  }
  for (int axis = 0; axis < 3; ++axis) AddAxis(draw3d, axes, axis, layout, out);
}

// The bar along the right edge, two thirds of the picture high, its values to
// its right and "z" above it; all of it taken before the axes are laid out.
void AddColorBar(double low, double high, TLayout& layout, TOverlay& out) {
  // Its outline on pixel centres, so that the lines are crisp at every scale.
  const double side = layout.Side();
  const double top = std::floor(0.16 * side) + 0.5, bottom = std::floor(0.84 * side) + 0.5,
               height = bottom - top;
  const double span = high / 2 - low / 2;
  // Labels first at x = 0, to learn how wide the widest is.
  const TWhere rows = [&](double v, TOverlayText label, TTickMark& mark) {
    const double y = span > 0 ? bottom - height * (v / 2 - low / 2) / span : top + height / 2;
    mark.Line = {0, y, kTick, y};
    mark.Label = layout.Moved(label, side / 2, y);
    return true;
  };
  TOverlay column;
  AddTicks(layout, low, high, rows, column, [](const TOverlayLine& l, TOverlay& o) { o.Lines.push_back(l); });
  double widest = 0;
  for (const TOverlayText& t : column.Texts) widest = std::max(widest, t.Width);
  const double left = std::floor(side - kSeparation - widest - kGap - kTick - kBarWidth) + 0.5;
  const double right = left + kBarWidth;
  out.Bar = {true, left, top, kBarWidth, height};
  for (double x : {left, right}) out.Lines.push_back({x, top, x, bottom});
  for (double y : {top, bottom}) out.Lines.push_back({left, y, right, y});
  for (std::size_t k = 0; k < column.Texts.size(); ++k) {
    const double y = column.Lines[k].Y1;
    out.Lines.push_back({right, y, right + kTick, y});
    const TOverlayText& t = column.Texts[k];
    out.Texts.push_back(layout.Moved(t, right + kTick + kGap + t.Width / 2, y));
  }
  const TOverlayText name = layout.Text("z", kNameSize, true);
  out.Texts.push_back(layout.Moved(name, left + kBarWidth / 2, top - kGap - name.Height / 2 - 1));
  for (std::size_t k = out.Texts.size() - column.Texts.size() - 1; k < out.Texts.size(); ++k)
    layout.Take(BoxOf(out.Texts[k]));
  layout.Take({left, top, right + kTick, bottom});
}

}  // namespace

TOverlay LayOutOverlay(const TDraw3D& Draw3D, const TRunState& State, TOverlayLayers Layers,
                       const TTextMeasure& Measure) {
  TOverlay out;
  const TDrawnBox box = DrawnBox(State.Grid, DrawnCells(State, Draw3D.StepX, Draw3D.StepY), State.LeftOut);
  if (box.Empty || !Layers.Any()) return out;
  TLayout layout(Measure, static_cast<double>(Draw3D.Image.Width()) / Draw3D.Magnification);
  if (Layers.ColorBar) AddColorBar(box.Low.z, box.High.z, layout, out);
  if (Layers.Axes) AddAxes(Draw3D, box, layout, out);
  return out;
}

}  // namespace tessvane
