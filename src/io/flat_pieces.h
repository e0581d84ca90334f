// A shaded triangle as flat-coloured pieces, for formats without smooth
// shading, fine enough that no step shows at 4x zoom: neighbouring pieces
// differ by one level of a channel, or are under a quarter of a pixel apart.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw3d.h"

namespace tessvane {

// A convex polygon of 3 or 4 corners in one colour, in the triangle's coordinates.
struct TFlatPiece {
  int Corners = 0;
  double X[4], Y[4];
  TColorRGB Color;
};

// Pieces to paint in order, each over those before: the whole triangle first,
// then ever smaller parts of it cut off by lines across the direction in which
// the colour grows, as it does for lit colours, where the channels change
// together; colours that do not get a grid of small triangles instead. Corners
// within one level of each other give the triangle alone, in their mean colour.
std::vector<TFlatPiece> FlatPieces(const TDrawnTriangle& T);

}  // namespace tessvane
