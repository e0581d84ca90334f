// The picture as a PNG file: 8-bit RGB holding exactly the bitmap's pixels.
// The window's Save picture and the headless renderer write through it; it
// needs no toolkit, so the renderer starts without loading one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster.h"

namespace tessvane {

// The whole file's bytes.
std::vector<uint8_t> EncodePng(const TBitmap24& Bitmap);

// Writes the file whole or not at all (io/atomic_file.h). False when it cannot
// be written; Reason then says why.
bool WritePng(const TBitmap24& Bitmap, const std::string& Path, std::string& Reason);

}  // namespace tessvane
