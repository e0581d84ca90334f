/*
 * Runs a scene through RenderRun on a fresh 500 x 500 picture, with a host that records messages,
 * left-out counts, keep-alive calls and the picture left by the first pass, then copies these into
 * a TSceneResult. It also reads and compares 24-bit pictures. From a TSurfaceModel it builds the
 * set of pixels that each kept cell's two projected triangles cover, widened by a pixel, so that
 * CountOutside can count drawn pixels that fall beyond it.
 */
#include "surface_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessvane::testing_support {

namespace {

// KeepAlive counts each call and always answers true. FirstPassEnded copies draw3d->Image, so
// draw3d must be set before the run starts.
struct TSceneHost : TRunHost {
  bool KeepAlive() override { return ++keepAlives, true; }
  void FirstPassEnded() override { flat = draw3d->Image; }
  void ShowError(const TError& e) override { messages.push_back(MessageText(e.Code)); }
  void ShowFloatError(const TError& e) override { messages.push_back(MessageText(e.Code)); }
  void CellsLeftOut(const TLeftOut& count) override { counts.push_back(count); }
  const TDraw3D* draw3d = nullptr;
  TBitmap24 flat;
  std::vector<std::string> messages;
  std::vector<TLeftOut> counts;
  int keepAlives = 0;
};

// Whether pixel (x, y) lies in the closed triangle a, b, c.
bool InTriangle(TScreenPoint a, TScreenPoint b, TScreenPoint c, int32_t x, int32_t y) {
  // The cross product of q - p with the pixel's offset from p gives the pixel's side of line pq;
  // it is zero on the line, and the doubles keep the products from overflowing int.
  auto side = [x, y](TScreenPoint p, TScreenPoint q) {
    return static_cast<double>(q.x - p.x) * (y - p.y) - static_cast<double>(q.y - p.y) * (x - p.x);
  };
  const double e1 = side(a, b), e2 = side(b, c), e3 = side(c, a);
  // Taking all signs non-negative or all non-positive accepts either winding and keeps edge
  // pixels. A collinear triangle gives zero for pixels on its line, so those pixels count.
  return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0);
}

// Squared distance from pixel (x, y) to the segment p, q.
double Distance2(TScreenPoint p, TScreenPoint q, int32_t x, int32_t y) {
  const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
  // t is the projection clamped to [0, 1], which makes the nearest point lie on the segment; when
  // p == q, t is 0. Example: p = (0,0), q = (10,0), pixel (12,1) gives t = 1.2, clamped to 1, and
  // a distance² of 5.
  const double t = len2 == 0 ? 0 : std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0, 1.0);
  const double ex = p.x + t * dx - x, ey = p.y + t * dy - y;
  return ex * ex + ey * ey;
}

// Inside, or at most a pixel from an edge: thin slivers hold no pixel centre.
void CoverTriangle(const TScreenPoint (&s)[3], TPixelSet& set) {
  // The bounding box is widened by one pixel to reach the margin, then clipped to 0..499.
  const int32_t left = std::max(0, std::min({s[0].x, s[1].x, s[2].x}) - 1);
  const int32_t right = std::min(499, std::max({s[0].x, s[1].x, s[2].x}) + 1);
  const int32_t top = std::max(0, std::min({s[0].y, s[1].y, s[2].y}) - 1);
  const int32_t bottom = std::min(499, std::max({s[0].y, s[1].y, s[2].y}) + 1);
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      if (InTriangle(s[0], s[1], s[2], x, y) || Distance2(s[0], s[1], x, y) <= 1 ||
          Distance2(s[1], s[2], x, y) <= 1 || Distance2(s[2], s[0], x, y) <= 1)
        set.Add(x, y);
}

}  // namespace

TSceneResult RunScene(const TPanelTexts& Texts, TRunOptions Options, TDraw3D& Draw3D) {
  // Resetting Draw3D keeps no view from an earlier run.
  Draw3D = TDraw3D{};
  Draw3D.SetImage(500, 500);
  Draw3D.SetMemoryImage(500, 500);
  TRunState state;
  TSceneHost host;
  host.draw3d = &Draw3D;
  Options.PauseMilliseconds = 0;
  TSceneResult result;
  result.Outcome = RenderRun(Texts, Draw3D, state, host, Options);
  result.Messages = host.messages;
  result.Counts = host.counts;
  result.Flat = host.flat;
  result.Final = Draw3D.Image;
  result.KeepAlives = host.keepAlives;
  result.SampleColumns = state.Grid.Columns();
  result.SampleRows = state.Grid.Rows();
  return result;
}

TColorRGB PixelAt(const TBitmap24& Picture, int32_t X, int32_t Y) {
  const uint8_t* row = Picture.ScanLine(Y);
  // Each pixel takes 3 bytes, stored blue, green, red.
  return {row[3 * X + 2], row[3 * X + 1], row[3 * X]};
}

bool SamePicture(const TBitmap24& A, const TBitmap24& B) {
  return A.Width() == B.Width() && A.Height() == B.Height() && A.Stride() == B.Stride() &&
         std::memcmp(A.Bits(), B.Bits(), static_cast<std::size_t>(A.Height() * A.Stride())) == 0;
}

TPixelSet DrawnPixels(const TBitmap24& Picture) {
  TPixelSet set;
  for (int32_t y = 0; y < 500; ++y)
    for (int32_t x = 0; x < 500; ++x)
      if (!(PixelAt(Picture, x, y) == kBackgroundColor)) set.Add(x, y);
  return set;
}

int CountOutside(const TPixelSet& Drawn, const TPixelSet& Allowed) {
  int outside = 0;
  for (std::size_t k = 0; k < Drawn.In.size(); ++k) outside += Drawn.In[k] && !Allowed.In[k];
  return outside;
}

TPoint3D TSurfaceModel::Node(int i, int j) const {
  // Example: X1 = -2, X2 = 2, SegmX = 40 and i = 10 give x = -1.
  const double x = X1 + i * ((X2 - X1) / SegmX), y = Y1 + j * ((Y2 - Y1) / SegmY);
  return {x, y, F(x, y)};
}

std::array<TPoint3D, 4> TSurfaceModel::Cell(int i, int j) const {
  return {Node(i, j), Node(i + 1, j), Node(i + 1, j + 1), Node(i, j + 1)};
}

TPixelSet CoveredByCells(const TView& View, const TSurfaceModel& Model,
                         const std::function<bool(const std::array<TPoint3D, 4>&)>& Keep) {
  TPixelSet set;
  for (int j = 0; j < Model.Rows; ++j)
    for (int i = 0; i < Model.Columns; ++i) {
      const std::array<TPoint3D, 4> c = Model.Cell(i, j);
      // Cells that Keep rejects add no pixels.
      if (!Keep(c)) continue;
      const TScreenPoint s[4] = {View.ProjectToScreen(c[0]), View.ProjectToScreen(c[1]),
                                 View.ProjectToScreen(c[2]), View.ProjectToScreen(c[3])};
      // The two triangles share the diagonal from corner 1 to corner 3.
      CoverTriangle({s[0], s[1], s[2]}, set);
      CoverTriangle({s[2], s[3], s[0]}, set);
    }
  return set;
}

}  // namespace tessvane::testing_support
