// The picture as a PDF page of 500 x 500 points, drawn with cairo: the
// background as a rectangle, each flat triangle filled in its colour and each
// shaded run of triangles as one smooth-shading mesh with the corners'
// colours, which a viewer shades itself at any zoom; the layers over it as
// vector lines and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/picture_shapes.h"

namespace tessvane {

// The whole file's bytes; false (and Reason) when cairo fails.
bool EncodePdf(const TPictureShapes& Shapes, std::vector<uint8_t>& Bytes, std::string& Reason);

// Writes the file whole or not at all (io/atomic_file.h); false and Reason when it cannot.
bool WritePdf(const TPictureShapes& Shapes, const std::string& Path, std::string& Reason);

}  // namespace tessvane
