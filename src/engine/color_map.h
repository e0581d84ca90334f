// The colour map of colour by height: viridis, perceptually uniform (equal
// steps look equal and lightness rises throughout, so it also reads in grey),
// as a table of 256 colours from dark purple to yellow.
#pragma once

#include <cstdint>

#include "engine/raster.h"

namespace tessvane {

inline constexpr int kColorMapSize = 256;

// Entry Index (clamped to 0 .. 255), rounded to bytes.
TColorRGB ColorMapEntry(int Index);

// The entry nearest Position, from 0 (the low end) to 1 (the high end); outside
// and NaN clamp to the ends.
TColorRGB MapColor(double Position);

}  // namespace tessvane
