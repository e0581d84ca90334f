// The picture as an SVG drawing of 500 x 500: the background as a rectangle,
// then every triangle in drawing order, flat ones as a path in their colour
// and shaded ones as a group of flat pieces (io/flat_pieces.h). Written
// directly: a few elements, compact, with no library to load.
#pragma once

#include <string>

#include "io/picture_shapes.h"

namespace tessvane {

// The whole file.
std::string EncodeSvg(const TPictureShapes& Shapes);

// Writes the file whole or not at all (io/atomic_file.h); false and Reason when it cannot.
bool WriteSvg(const TPictureShapes& Shapes, const std::string& Path, std::string& Reason);

}  // namespace tessvane
