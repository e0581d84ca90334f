// What turning, zooming and panning in the drawing window do to the panel's
// texts: new angles and Scale edges written as a person would type them (angles
// on the half-degree grid, edges to four significant digits of the window's
// width), with Y2 derived as the panel derives it. A change the view cannot
// take leaves the texts as they were; nothing here raises.
#pragma once

#include "engine/fit.h"
#include "engine/intake.h"

namespace tessvane {

// Degrees a pixel of dragging turns; angles written by a turn are multiples of it.
inline constexpr double kTurnStep = 0.5;
// The vertical angle stays within this many degrees of the horizon, either side;
// 0 itself is stepped over.
inline constexpr double kBetaLimit = 89.5;

// Adds the angles in degrees; a zero change leaves that text untouched. The
// horizontal angle wraps into (0, 360]; a vertical angle landing on 0 steps on
// in the direction of the change.
TPanelTexts TurnView(const TPanelTexts& From, double DeltaAlfa, double DeltaBeta);

// The window's width at each step of zooming in, as a share of the width before.
inline constexpr double kZoomStep = 0.8;

// Zooms Steps steps (positive: in, negative: out) about the picture's pixel
// (PixelX, PixelY), which keeps showing the same point of the picture plane.
TPanelTexts ZoomView(const TPanelTexts& From, double PixelX, double PixelY, int Steps, const TFitSize& Size);

// Moves the picture by (DeltaX, DeltaY) pixels, right and down.
TPanelTexts PanView(const TPanelTexts& From, double DeltaX, double DeltaY, const TFitSize& Size);

}  // namespace tessvane
