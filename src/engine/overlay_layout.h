// The layers over a completed run's picture, laid out as a TOverlay: the axes
// box (engine/axes_box.h) with ticks at nice steps, their values and the axis
// names, and the colour bar at the picture's right edge. No label overlaps
// another or leaves the picture: an axis whose labels would takes the next
// coarser step, with fewer ticks, and a label that alone leaves the picture is
// left out.
#pragma once

#include "engine/overlay.h"
#include "engine/run.h"

namespace tessvane {

inline constexpr double kLabelSize = 11;  // pixels of the 500 x 500 picture
inline constexpr double kNameSize = 14;
// What Fit keeps free at the right edge for the colour bar, its values and its
// name: an allowance, for the labels' widths are known only once measured.
inline constexpr int32_t kColorBarReserve = 70;
// Fit's RightReserve for a picture ImageWidth pixels wide drawn in Colors.
inline int32_t FitReserve(TSurfaceColors Colors, int32_t ImageWidth) {
  return Colors == TSurfaceColors::Height ? kColorBarReserve * ImageWidth / 500 : 0;
}

// Nothing when the run drew no cell; the axes not where a corner of the box
// would lie behind the eye.
TOverlay LayOutOverlay(const TDraw3D& Draw3D, const TRunState& State, TOverlayLayers Layers,
                       const TTextMeasure& Measure);

}  // namespace tessvane
