// Larger and smoother pictures from the same run: the size a run draws at for
// a scale and antialiasing, and the reduction of an antialiased drawing to the
// picture. The framing stays that of the 500 x 500 picture.
#pragma once

#include <cstdint>
#include <string>

#include "engine/draw3d.h"

namespace tessvane {

inline constexpr int32_t kPictureSide = 500;  // the picture the panel's window frames
inline constexpr int32_t kMaxScale = 8;
inline constexpr int32_t kAntialiasFactor = 4;

struct TPictureScale {
  int32_t Scale = 1;  // 1 .. kMaxScale: the picture is Scale * 500 pixels a side
  bool Antialias = false;
  int32_t PictureSide() const { return kPictureSide * Scale; }
  // The drawing's size over the 500 x 500 picture's.
  int32_t Magnification() const { return Scale * (Antialias ? kAntialiasFactor : 1); }
};

// The scale that gives a screen of this device pixel ratio a pixel of the
// picture per pixel of its own, or the next larger: 1 for 1 or less.
int32_t ScaleForDensity(double DevicePixelRatio);

// A whole number from 1 to kMaxScale, digits only; false (and Reason) otherwise.
bool ParseScale(const std::string& Text, int32_t& Scale, std::string& Reason);

// Draw3D's bitmaps and Magnification for a run at Scale. At 1 without
// antialiasing exactly what the renderer always prepared.
void PrepareDrawing(TDraw3D& Draw3D, const TPictureScale& Scale);

// The picture the file holds: Drawn as it is, or reduced by averaging its
// 4 x 4 blocks when antialiased.
TBitmap24 FinishedPicture(const TBitmap24& Drawn, const TPictureScale& Scale);

// Each Factor x Factor block of Source averaged into one pixel, in linear
// light; a block of one colour gives exactly that colour.
TBitmap24 AverageBlocks(const TBitmap24& Source, int32_t Factor);

}  // namespace tessvane
