#include "engine/view_gesture.h"

#include <algorithm>
#include <cmath>

#include "engine/fp_error.h"
#include "engine/number_text.h"

namespace tessvane {

namespace {

constexpr long double kHalvesPerTurn = 360 / kTurnStep;
constexpr long double kBetaHalves = kBetaLimit / kTurnStep;
// Narrower than this the two decimals of the derived Y2 would stretch the
// picture visibly; wider, the edges' texts stop meaning anything to a reader.
constexpr long double kMinHeight = 0.25L, kMaxWidth = 1e9L;

// Whole steps of kTurnStep (a half degree) as text.
std::string AngleText(long double halves) { return DecimalText(halves * 5, -1); }

// The window as a run reads it: the three typed edges and the Y2 typed or derived.
struct TWindow {
  long double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

TWindow ReadWindow(const TPanelTexts& t) {
  return {StrToExtended(t.X1), StrToExtended(t.X2), StrToExtended(t.Y1), StrToExtended(t.Y2)};
}

std::string Rounded(long double value, int e) {
  const long double scaled = e < 0 ? value * std::pow(10.0L, -e) : value / std::pow(10.0L, e);
  return DecimalText(std::nearbyint(scaled), e);
}

// Edges X1, X2 and Y1 rounded to four significant digits of the width, Y2 derived
// from them; From where the result is no window a run can draw.
TPanelTexts WriteWindow(const TPanelTexts& From, long double x1, long double x2, long double y1,
                        const TFitSize& Size) {
  const long double width = x2 - x1;
  if (!(width > 0 && width <= kMaxWidth && width * Size.ClientHeight >= kMinHeight * Size.ClientWidth))
    return From;
  const int e = static_cast<int>(std::floor(std::log10(width))) - 3;
  TPanelTexts to = From;
  to.X1 = Rounded(x1, e);
  to.X2 = Rounded(x2, e);
  to.Y1 = Rounded(y1, e);
  TDraw3D scratch;
  to.Y2 = SetY2(to.X1, to.X2, to.Y1, Size.ClientWidth, Size.ClientHeight, scratch);
  const TWindow read = ReadWindow(to);
  if (!(RoundToReal48(read.X2) > RoundToReal48(read.X1) && RoundToReal48(read.Y2) > RoundToReal48(read.Y1)))
    return From;
  return to;
}

}  // namespace

TPanelTexts TurnView(const TPanelTexts& From, double DeltaAlfa, double DeltaBeta) {
  TPanelTexts to = From;
  try {
    if (DeltaAlfa != 0) {
      long double halves =
          std::fmod(std::nearbyint((StrToExtended(From.Alfa) + DeltaAlfa) / kTurnStep), kHalvesPerTurn);
      if (halves <= 0) halves += kHalvesPerTurn;
      to.Alfa = AngleText(halves);
    }
    if (DeltaBeta != 0) {
      long double halves = std::nearbyint((StrToExtended(From.Beta) + DeltaBeta) / kTurnStep);
      halves = std::clamp(halves, -kBetaHalves, kBetaHalves);
      if (halves == 0) halves = DeltaBeta > 0 ? 1 : -1;
      to.Beta = AngleText(halves);
    }
  } catch (const FloatingPointError&) {
    return From;
  }
  return to;
}

TPanelTexts ZoomView(const TPanelTexts& From, double PixelX, double PixelY, int Steps, const TFitSize& Size) {
  const long double factor = std::pow(static_cast<long double>(kZoomStep), Steps);
  try {
    const TWindow w = ReadWindow(From);
    const long double u = w.X1 + PixelX * (w.X2 - w.X1) / Size.ImageWidth;
    const long double v = w.Y2 - PixelY * (w.Y2 - w.Y1) / Size.ImageHeight;
    const long double x1 = u - (u - w.X1) * factor;
    return WriteWindow(From, x1, x1 + (w.X2 - w.X1) * factor, v - (v - w.Y1) * factor, Size);
  } catch (const FloatingPointError&) {
    return From;
  }
}

TPanelTexts PanView(const TPanelTexts& From, double DeltaX, double DeltaY, const TFitSize& Size) {
  try {
    const TWindow w = ReadWindow(From);
    const long double du = DeltaX * (w.X2 - w.X1) / Size.ImageWidth;
    const long double dv = DeltaY * (w.Y2 - w.Y1) / Size.ImageHeight;
    return WriteWindow(From, w.X1 - du, w.X2 - du, w.Y1 + dv, Size);
  } catch (const FloatingPointError&) {
    return From;
  }
}

}  // namespace tessvane
