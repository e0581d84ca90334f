// The box of a run's surface in its picture: the eight corners projected by
// the run's own chain (TView, as the surface's vertices are), which edges are
// drawn and which lie behind the surface, and the edges the axes' ticks go on.
// An edge whose two faces both turn to the eye is left out, so that no line
// crosses in front of the surface.
#pragma once

#include <vector>

#include "engine/draw3d.h"
#include "engine/drawn_box.h"
#include "engine/overlay.h"

namespace tessvane {

struct TBoxEdge {
  int From = 0, To = 0;  // corners: To is From with the axis's bit set
  int Axis = 0;          // 0 x, 1 y, 2 z
  bool Back = false;     // both faces turned away from the eye: behind all the box holds
};

struct TAxesBox {
  TDrawnBox Box;
  // Corner c has the high x where bit 0 of c is set, the high y for bit 1, the
  // high z for bit 2; in picture coordinates.
  TPicturePoint Corner[8];
  TPicturePoint Centre;         // of the eight
  std::vector<TBoxEdge> Edges;  // the ones drawn
  // The edges that carry the ticks: x and y along the floor (the z face
  // farther from the eye) on the side nearer the eye, as a reader looks at a
  // table's front edges; z on the vertical edge furthest left in the picture.
  TBoxEdge AxisEdge[3];
};

// P by Draw3D's chain into picture coordinates; false where it lies at or
// behind the eye or its projection faults.
bool PicturePoint(const TDraw3D& Draw3D, TPoint3D P, TPicturePoint& Point);

// The box around Box in Draw3D's picture; false where a corner lies at or
// behind the eye, or its projection faults.
bool ProjectAxesBox(const TDraw3D& Draw3D, const TDrawnBox& Box, TAxesBox& Axes);

// The parts of the line from A to B (picture coordinates) where Draw3D's Image
// shows the background. A back edge is drawn only there: the surface lies
// inside the box, so wherever it covers a back edge it is the nearer.
std::vector<TOverlayLine> UncoveredPieces(const TDraw3D& Draw3D, TPicturePoint A, TPicturePoint B);

}  // namespace tessvane
