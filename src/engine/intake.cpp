#include "intake.h"

#include "fp_error.h"
#include "number_text.h"

namespace tessvane {

std::string SetY2(const std::string& TextX1, const std::string& TextX2, const std::string& TextY1,
                  int32_t ClientWidth, int32_t ClientHeight, TDraw3D& Draw3D) {
  // Each value is stored as soon as it is converted, as the handler does step by step.
  Draw3D.X1 = static_cast<double>(StrToExtended(TextX1));
  Draw3D.X2 = static_cast<double>(StrToExtended(TextX2));
  Draw3D.Y1 = static_cast<double>(StrToExtended(TextY1));
  const long double h = ClientHeight, w = ClientWidth;
  const long double product = h * (static_cast<long double>(Draw3D.X2) - Draw3D.X1);
  if (w == 0) RaiseFloatFault(product == 0 ? TFloatFault::InvalidOperation : TFloatFault::DivisionByZero);
  const long double y2 = product / w + Draw3D.Y1;
  Draw3D.Y2 = CheckedFinite(static_cast<double>(y2));
  return FormatFixed2(Draw3D.Y2);
}

}  // namespace tessvane
