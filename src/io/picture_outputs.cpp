#include "io/picture_outputs.h"

#include "io/png_file.h"
#include "io/sibling_module.h"
#include "io/svg_file.h"

namespace tessvane {

namespace {

bool WritePdfThroughModule(const TPictureShapes& Shapes, const std::string& Path, std::string& Reason) {
  std::string why;
  using TWritePdf = bool (*)(const TPictureShapes*, const char*, std::string*);
  auto writePdf =
      reinterpret_cast<TWritePdf>(SiblingModuleFunction("libtessvane_pdf.so", "TessvaneWritePdf", why));
  if (writePdf == nullptr) {
    Reason = "cannot load the PDF writer: " + why;
    return false;
  }
  return writePdf(&Shapes, Path.c_str(), &Reason);
}

}  // namespace

std::vector<TPictureOutput> PictureOutputs(const std::string& RenderPath, const std::string& PdfPath,
                                           const std::string& SvgPath) {
  std::vector<TPictureOutput> outputs;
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

bool WritePictureFile(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                      const TPictureShapes& Shapes, std::string& Reason) {
  switch (Output.Format) {
    case TPictureFormat::Png:
      return Scale.Antialias ? WritePng(FinishedPicture(Drawn, Scale), Output.Path, Reason)
                             : WritePng(Drawn, Output.Path, Reason);
    case TPictureFormat::Pdf: return WritePdfThroughModule(Shapes, Output.Path, Reason);
    case TPictureFormat::Svg: return WriteSvg(Shapes, Output.Path, Reason);
  }
  return false;
}

bool WritePictureOutput(const TPictureOutput& Output, const TBitmap24& Drawn, const TPictureScale& Scale,
                        const TPictureShapes& Shapes, std::string& Why) {
  std::string reason;
  if (WritePictureFile(Output, Drawn, Scale, Shapes, reason)) return true;
  Why = "cannot write " + Output.Path + ": " + reason;
  return false;
}

}  // namespace tessvane
