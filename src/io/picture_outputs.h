// The files one headless run writes: PNG, PDF and SVG pictures of the same run,
// with the layers over them. The PDF and the layers go through a module beside
// the executable (libtessvane_cairo.so), so a run that needs neither never
// loads cairo.
#pragma once

#include <string>
#include <vector>

#include "engine/run.h"
#include "io/picture_format.h"
#include "io/picture_scale.h"
#include "io/picture_shapes.h"

namespace tessvane {

struct TPictureOutput {
  TPictureFormat Format;
  std::string Path;
};

// --render's file by its extension, then --pdf's and --svg's; empty paths are left out.
std::vector<TPictureOutput> PictureOutputs(const std::string& RenderPath, const std::string& PdfPath,
                                           const std::string& SvgPath);

// Whether any output needs the run's shapes (a TShapeRecorder as its observer).
bool NeedsShapes(const std::vector<TPictureOutput>& Outputs);

// The layers over a completed run, laid out by the module; false and Why when
// it cannot be loaded.
bool LayOutLayers(const TDraw3D& Draw3D, const TRunState& State, TOverlayLayers Layers, TOverlay& Overlay,
                  std::string& Why);

// Writes one file: Drawn as PNG (reduced when antialiased) with Overlay drawn
// over it, or Shapes, which hold their overlay, as PDF or SVG. False and the
// Reason when it cannot.
bool WritePictureFile(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                      const TPictureShapes& Shapes, const TOverlay& Overlay, std::string& Reason);

// The same, with Why as the renderer says it: "cannot write PATH: reason".
bool WritePictureOutput(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                        const TPictureShapes& Shapes, const TOverlay& Overlay, std::string& Why);

}  // namespace tessvane
