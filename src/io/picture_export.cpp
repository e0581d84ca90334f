/*
 * Draws the window's inputs once more to write them to a file. The options are copied with the
 * pause cleared, and the run reports to a host that keeps only the first error's code. Shapes are
 * recorded only when the output is not a PNG. The layers are laid out through the cairo module,
 * and a failed allocation anywhere in the run becomes NoMemoryText's message.
 */
#include "io/picture_export.h"

#include <new>
#include <optional>

#include "io/picture_shapes.h"

namespace tessvane {

namespace {

// Keeps the first error of the run and shows nothing: the window reports it.
class TQuietHost : public TRunHost {
 public:
  // Both kinds of error are kept alike; Keep ignores every later one, so the message names the
  // first.
  void ShowError(const TError& error) override { Keep(error); }
  void ShowFloatError(const TError& error) override { Keep(error); }
  std::optional<TErrorCode> error;

 private:
  void Keep(const TError& e) {
    if (!error) error = e.Code;
  }
};

}  // namespace

std::string NoMemoryText(const TPictureScale& Scale) {
  // The side is kPictureSide times the magnification; a magnification of 4 gives four times
  // kPictureSide on each side.
  const std::string side = std::to_string(kPictureSide * Scale.Magnification());
  return "not enough memory to draw " + side + " x " + side + " pixels";
}

bool ExportPicture(const TPanelTexts& Texts, const TRunOptions& Options, TOverlayLayers Layers,
                   const TPictureOutput& Output, const TPictureScale& Scale, TLanguage Language,
                   std::string& Why) {
  TRunOptions options = Options;
  options.PauseMilliseconds = 0;
  TQuietHost host;
  try {
    TDraw3D draw3d;
    PrepareDrawing(draw3d, Scale);
    TShapeRecorder recorder(Scale.Magnification());
    // The observer is set before the run, so the recorder sees each triangle as it is drawn.
    if (NeedsShapes({Output})) draw3d.Observer = &recorder;
    TRunState state;
    if (RenderRun(Texts, draw3d, state, host, options) != TRunOutcome::Completed) {
      // A run that ends without completing and without reporting an error gets this fixed text.
      Why = host.error ? MessageText(*host.error, Language) : "the drawing did not end";
      return false;
    }
    TOverlay overlay;
    if (Layers.Any()) {
      if (!LayOutLayers(draw3d, state, Layers, overlay, Why)) return false;
      // The layers join the recorded shapes, so a PDF or SVG carries them as vector lines and
      // text.
      if (NeedsShapes({Output})) recorder.AddOverlay(overlay);
    }
    return WritePictureFile(Output, draw3d.Image, Scale, recorder.Shapes(), overlay, Why);
  } catch (const std::bad_alloc&) {
    Why = NoMemoryText(Scale);
    return false;
  }
}

}  // namespace tessvane
