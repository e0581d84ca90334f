// The layers over a finished picture (engine/overlay.h), laid out with text
// measured by cairo and drawn with cairo: labels antialiased in the program's
// face, DejaVu Sans, with a pale halo that keeps them readable over the
// surface; lines and the colour bar. One drawing serves a picture's pixels, the
// window's picture and a PDF page.
#pragma once

#include "engine/overlay.h"
#include "engine/run.h"

typedef struct _cairo cairo_t;

namespace tessvane {

// LayOutOverlay (engine/overlay_layout.h) with cairo's measures of the face.
TOverlay LayOutLayers(const TDraw3D& Draw3D, const TRunState& State, TOverlayLayers Layers);

// Draws onto a cairo context in the coordinates of the 500 x 500 picture.
void DrawOverlay(cairo_t* Cairo, const TOverlay& Overlay);

// Draws onto Picture, a picture of Scale * 500 pixels a side, scaled to fit;
// with Scale given, a picture of any size, such as the window's.
void PaintOverlay(const TOverlay& Overlay, TBitmap24& Picture, double Scale = 0);

}  // namespace tessvane
