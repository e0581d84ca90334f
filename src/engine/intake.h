// The sixteen texts of the control panel and how a run reads them: the lenient
// conversion, the 48-bit rounding of the window, counts and bounds, truncation of
// the counts. Values stored before a failing step stay stored.
#pragma once

#include <cstdint>
#include <string>

#include "engine/draw3d.h"

namespace tessvane {

// The panel's inputs as typed, with the defaults of a fresh start.
struct TPanelTexts {
  std::string X1 = "-3.5", X2 = "3", Y1 = "-4", Y2 = "2.50";
  std::string SegmX = "30", SegmY = "30";
  std::string BoundX1 = "-2", BoundX2 = "2", BoundY1 = "-2", BoundY2 = "2";
  std::string Alfa = "20", Beta = "30", AlfaLight = "60", BetaLight = "30", D = "7";
  std::string Rov = "-4*exp(-x^2-y^2)";
};

// The sampling rectangle, kept from run to run.
struct TBounds {
  double BoundX1 = 0, BoundX2 = 0, BoundY1 = 0, BoundY2 = 0;
};

// What a run keeps for itself.
struct TRunParameters {
  int32_t SegmX = 0, SegmY = 0;
  double Alfa = 0, Beta = 0;
  std::string Rov;
};

// All sixteen inputs in their fixed order; raises FloatingPointError at the
// first value that overflows or does not fit a count.
void ReadParameters(const TPanelTexts& Texts, TDraw3D& Draw3D, TBounds& Bounds, TRunParameters& Run);

// Stores X1, X2, Y1 and Y2 = h (X2 - X1) / w + Y1 in Draw3D and returns the text
// for EditY2. Raises the overflow fault before storing anything it cannot hold.
std::string SetY2(const std::string& TextX1, const std::string& TextX2, const std::string& TextY1,
                  int32_t ClientWidth, int32_t ClientHeight, TDraw3D& Draw3D);

}  // namespace tessvane
