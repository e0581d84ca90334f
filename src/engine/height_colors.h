// Colour by height: the base colour of a cell or corner comes from the colour
// map (engine/color_map.h) over a range of heights, and is then lit by the
// rule of the side colours (Shade, engine/shading.h), so shading keeps its depth.
#pragma once

#include <cstdint>

#include "engine/cell_grid.h"
#include "engine/raster.h"

namespace tessvane {

enum class TSurfaceColors : uint8_t {
  Sides,  // the front and back colours
  Height  // the colour map by height
};

struct TColorRange {
  double Low = 0, High = 0;
};

// The map's colour at Z's place in Range, clamped to its ends; the middle of
// the map where the range is one value.
TColorRGB HeightColor(double Z, const TColorRange& Range);

// A flat cell's colour: the map's colour at the mean of its corners' heights,
// shaded as FlatColor shades a side colour.
TColorRGB FlatHeightColor(const TGridCell& Cell, const TColorRange& Range, TPoint3D Light,
                          double Ambient = 0);

}  // namespace tessvane
