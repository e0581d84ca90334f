/*
 * Turns the paths given on the command line into outputs and writes each of them. PNG and SVG are
 * written here, but the PDF writer and the layers' layout and painting are functions looked up in
 * libtessvane_cairo.so. That way cairo loads only when one of them is used. Only non-PNG outputs
 * need the recorded shapes.
 */
#include "io/picture_outputs.h"

#include "io/png_file.h"
#include "io/sibling_module.h"
#include "io/svg_file.h"

namespace tessvane {

namespace {

template <typename TFunction>
TFunction CairoModule(const char* symbol, std::string& why) {
  // A null result means the module or symbol was not found, with the reason left in why.
  return reinterpret_cast<TFunction>(SiblingModuleFunction("libtessvane_cairo.so", symbol, why));
}

bool WritePdfThroughModule(const TPictureShapes& Shapes, const std::string& Path, std::string& Reason) {
  std::string why;
  auto writePdf =
      CairoModule<bool (*)(const TPictureShapes*, const char*, std::string*)>("TessvaneWritePdf", why);
  if (writePdf == nullptr) {
    Reason = "cannot load the PDF writer: " + why;
    return false;
  }
  return writePdf(&Shapes, Path.c_str(), &Reason);
}

bool WritePngWithOverlay(const TBitmap24& Drawn, const TPictureScale& Scale, const TOverlay& Overlay,
                         const std::string& Path, std::string& Reason) {
  // Without layers, an antialiased scale writes the finished picture, and any other scale writes
  // the drawn bitmap itself.
  if (Overlay.Empty())
    return Scale.Antialias ? WritePng(FinishedPicture(Drawn, Scale), Path, Reason)
                           : WritePng(Drawn, Path, Reason);
  std::string why;
  auto paint = CairoModule<bool (*)(const TOverlay*, TBitmap24*)>("TessvanePaintOverlay", why);
  if (paint == nullptr) {
    Reason = "cannot load the layers' drawing: " + why;
    return false;
  }
  // The layers are painted onto a new finished picture, so Drawn stays unchanged.
  TBitmap24 picture = FinishedPicture(Drawn, Scale);
  // The module's false is reported as lack of memory.
  if (!paint(&Overlay, &picture)) {
    Reason = "out of memory";
    return false;
  }
  return WritePng(picture, Path, Reason);
}

}  // namespace

std::vector<TPictureOutput> PictureOutputs(const std::string& RenderPath, const std::string& PdfPath,
                                           const std::string& SvgPath) {
  std::vector<TPictureOutput> outputs;
  // The order is --render, then the PDF path, then the SVG path. The first takes its format from
  // its extension, so two outputs may share a format, and both are kept.
  if (!RenderPath.empty()) outputs.push_back({FormatOfPath(RenderPath), RenderPath});
  if (!PdfPath.empty()) outputs.push_back({TPictureFormat::Pdf, PdfPath});
  if (!SvgPath.empty()) outputs.push_back({TPictureFormat::Svg, SvgPath});
  return outputs;
}

bool NeedsShapes(const std::vector<TPictureOutput>& Outputs) {
  for (const TPictureOutput& o : Outputs)
    if (o.Format != TPictureFormat::Png) return true;
  return false;
}

bool LayOutLayers(const TDraw3D& Draw3D, const TRunState& State, TOverlayLayers Layers, TOverlay& Overlay,
                  std::string& Why) {
  using TLayOut = bool (*)(const TDraw3D*, const TRunState*, const TOverlayLayers*, TOverlay*);
  // Why first receives the module's reason, which is then prefixed.
  auto layOut = CairoModule<TLayOut>("TessvaneLayOutLayers", Why);
  if (layOut == nullptr) {
    Why = "cannot load the layers' drawing: " + Why;
    return false;
  }
  if (layOut(&Draw3D, &State, &Layers, &Overlay)) return true;
  Why = "not enough memory for the layers";
  return false;
}

bool WritePictureFile(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                      const TPictureShapes& Shapes, const TOverlay& Overlay, std::string& Reason) {
  switch (Output.Format) {
    case TPictureFormat::Png: return WritePngWithOverlay(Drawn, Scale, Overlay, Output.Path, Reason);
    case TPictureFormat::Pdf: return WritePdfThroughModule(Shapes, Output.Path, Reason);
    case TPictureFormat::Svg: return WriteSvg(Shapes, Output.Path, Reason);
  }
  // This line is reached only for a value outside the three formats.
  return false;
}

bool WritePictureOutput(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                        const TPictureShapes& Shapes, const TOverlay& Overlay, std::string& Why) {
  std::string reason;
  if (WritePictureFile(Output, Drawn, Scale, Shapes, Overlay, reason)) return true;
  // The path is put in front of the writer's reason: "cannot write out.png: ...".
  Why = "cannot write " + Output.Path + ": " + reason;
  return false;
}

}  // namespace tessvane
