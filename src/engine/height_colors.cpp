#include "engine/height_colors.h"

#include "engine/color_map.h"
#include "engine/shading.h"

namespace tessvane {

TColorRGB HeightColor(double Z, const TColorRange& Range) {
  // Halves, so that a range across the whole double range does not overflow.
  const double span = Range.High / 2 - Range.Low / 2;
  if (!(span > 0)) return MapColor(0.5);
  return MapColor((Z / 2 - Range.Low / 2) / span);
}

TColorRGB FlatHeightColor(const TGridCell& Cell, const TColorRange& Range, TPoint3D Light, double Ambient) {
  const double mean = Cell.Corner1.z / 4 + Cell.Corner2.z / 4 + Cell.Corner3.z / 4 + Cell.Corner4.z / 4;
  const bool front = Cell.Facing > 0;
  return Shade(HeightColor(mean, Range), front, Cell.Normal, Light, Ambient);
}

}  // namespace tessvane
