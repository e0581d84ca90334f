// What the picture and file tests share: whole runs as the headless renderer
// prepares them, and pixel comparisons that keep away from edges.
#pragma once

#include <cstdint>

#include "engine/run.h"
#include "io/picture_scale.h"

namespace tessvane::picture_testing {

struct TScene {
  const char* Name;
  TPanelTexts Texts;
  bool FarToNear;
  TSurfaceColors Colors = TSurfaceColors::Sides;
};
TScene DefaultScene();
TScene SaddleFromBehind();  // drawn far to near
TScene CloseUp();           // a window that cuts the surface: the raster drops triangles

// A whole run of Scene at Scale, Image as drawn (not reduced); Observer may be
// null, and State, where given, receives what the run leaves.
TDraw3D DrawScene(const TScene& Scene, const TPictureScale& Scale, TTriangleObserver* Observer = nullptr,
                  TRunState* State = nullptr);

TColorRGB Pixel(const TBitmap24& B, int32_t X, int32_t Y);

// The largest difference in one channel.
int Distance(TColorRGB A, TColorRGB B);

// Whether every pixel within Radius of (X, Y), inside B, is within Tolerance of it.
bool Uniform(const TBitmap24& B, int32_t X, int32_t Y, int32_t Radius, int Tolerance);

// 64-bit FNV-1a of the pixel bytes, row by row, as the golden run test hashes.
uint64_t PictureHash(const TBitmap24& B);

}  // namespace tessvane::picture_testing
