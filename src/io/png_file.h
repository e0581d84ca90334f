// The picture as a PNG file: 8-bit RGB holding exactly the bitmap's pixels.
// The window's Save picture and the headless renderer write through it; it
// needs no toolkit, so the renderer starts without loading one.
#pragma once

#include <string>

#include "engine/raster.h"

namespace tessvane {

// False when the file cannot be written; Reason then says why.
bool WritePng(const TBitmap24& Bitmap, const std::string& Path, std::string& Reason);

}  // namespace tessvane
