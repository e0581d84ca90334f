// How a cell looks: its normal and which side of it the eye sees, the colour the
// light gives that side, and how far the cell lies from the eye. A length or product
// beyond the double range raises the overflow FloatingPointError that the hardware
// would have trapped, rather than giving a silent NaN.
#pragma once

#include "engine/cell_grid.h"
#include "engine/raster.h"
#include "engine/vector_ops.h"

namespace tessvane {

inline constexpr TColorRGB kBackground{255, 255, 230};  // the picture before a run draws
inline constexpr TColorRGB kFrontColor{143, 235, 255};  // the side the normal points to
inline constexpr TColorRGB kBackColor{255, 188, 112};   // the other side

inline TColorRGB BaseColor(bool Front) { return Front ? kFrontColor : kBackColor; }

// CosAngle(A, B), checked as above.
double CheckedCosAngle(TPoint3D A, TPoint3D B);

struct TCellGeometry {
  TPoint3D Normal;  // (C3 - C2) x (C1 - C2), not normalised: up for positive steps
  double Facing;    // cosine between Normal and the way from C2 to the eye; > 0 sees the front
};
TCellGeometry CellGeometry(TPoint3D C1, TPoint3D C2, TPoint3D C3, TPoint3D Eye);

// The share of the base colour that a face gets without light, with the light
// that travels with the eye: enough to tell a face turned away from black.
inline constexpr double kHeadlightAmbient = 0.2;

// Base dimmed by Ambient + (1 - Ambient) |cos(Normal, Light)| and truncated, where
// the light falls on the side the eye sees (Front: the side Normal points to);
// elsewhere, also for cos 0, by Ambient alone, which with Ambient 0 is black.
TColorRGB Shade(TColorRGB Base, bool Front, TPoint3D Normal, TPoint3D Light, double Ambient = 0);

// The one colour of a flat cell: the base colour of the side seen, shaded by its own normal.
TColorRGB FlatColor(const TGridCell& Cell, TPoint3D Light, double Ambient = 0);

// Squared distance from the eye to the centre of a cell's four corners.
double EyeDistance2(const TGridCell& Cell, TPoint3D Eye);

}  // namespace tessvane
