// The files one headless run writes: PNG, PDF and SVG pictures of the same run.
// PDF goes through a module beside the executable (libtessvane_pdf.so), so a
// run that writes none never loads cairo.
#pragma once

#include <string>
#include <vector>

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

// Writes one file: Drawn as PNG (reduced when antialiased), or Shapes as PDF or
// SVG. False and the Reason when it cannot.
bool WritePictureFile(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                      const TPictureShapes& Shapes, std::string& Reason);

// The same, with Why as the renderer says it: "cannot write PATH: reason".
bool WritePictureOutput(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                        const TPictureShapes& Shapes, std::string& Why);

}  // namespace tessvane
