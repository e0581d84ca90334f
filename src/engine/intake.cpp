/*
 * Converts the panel's texts into the values a run and the drawing use. The window, counts and
 * bounds go through the 48-bit rounding, and the angles and distance through plain conversion.
 * SetY2 derives the window's upper edge so that units per pixel match along both axes.
 */
#include "engine/intake.h"

#include "engine/fp_error.h"
#include "engine/number_text.h"

namespace tessvane {

namespace {

double Real48(const std::string& text) { return RoundToReal48(StrToExtended(text)); }

double Number(const std::string& text) { return static_cast<double>(StrToExtended(text)); }

}  // namespace

void ReadParameters(const TPanelTexts& Texts, TDraw3D& Draw3D, TBounds& Bounds, TRunParameters& Run) {
  // One value at a time, so a fault leaves every earlier value stored.
  Draw3D.X1 = Real48(Texts.X1);
  Draw3D.X2 = Real48(Texts.X2);
  Draw3D.Y1 = Real48(Texts.Y1);
  Draw3D.Y2 = Real48(Texts.Y2);
  // Counts are rounded to 48 bits and then truncated, so "30.9" gives 30; beyond the int32 range
  // raises InvalidOperation.
  Run.SegmX = TruncToInt32(Real48(Texts.SegmX));
  Run.SegmY = TruncToInt32(Real48(Texts.SegmY));
  Bounds.BoundX1 = Real48(Texts.BoundX1);
  Bounds.BoundX2 = Real48(Texts.BoundX2);
  Bounds.BoundY1 = Real48(Texts.BoundY1);
  Bounds.BoundY2 = Real48(Texts.BoundY2);
  Run.Alfa = Number(Texts.Alfa);
  Run.Beta = Number(Texts.Beta);
  Draw3D.AlfaLight = Number(Texts.AlfaLight);
  Draw3D.BetaLight = Number(Texts.BetaLight);
  Draw3D.D = Number(Texts.D);
  Run.Rov = Texts.Rov;
}

std::string SetY2(const std::string& TextX1, const std::string& TextX2, const std::string& TextY1,
                  int32_t ClientWidth, int32_t ClientHeight, TDraw3D& Draw3D) {
  // Each value is stored as soon as it is converted, as the handler does step by step.
  Draw3D.X1 = static_cast<double>(StrToExtended(TextX1));
  Draw3D.X2 = static_cast<double>(StrToExtended(TextX2));
  Draw3D.Y1 = static_cast<double>(StrToExtended(TextY1));
  const long double h = ClientHeight, w = ClientWidth;
  // In long double the product stays finite where a double could overflow; h = 500, X1 = -3.5, X2
  // = 3, w = 500, Y1 = -4 gives 3250 / 500 - 4 = 2.5.
  const long double product = h * (static_cast<long double>(Draw3D.X2) - Draw3D.X1);
  // Matches the hardware division: 0/0 is invalid, anything else divides by zero.
  if (w == 0) RaiseFloatFault(product == 0 ? TFloatFault::InvalidOperation : TFloatFault::DivisionByZero);
  const long double y2 = product / w + Draw3D.Y1;
  Draw3D.Y2 = CheckedFinite(static_cast<double>(y2));
  return FormatFixed2(Draw3D.Y2);
}

}  // namespace tessvane
