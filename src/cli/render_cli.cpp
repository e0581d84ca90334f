#include "cli/render_cli.h"

#include <cstdio>
#include <new>
#include <string>

#include "cli/picture_outputs.h"
#include "engine/fp_error.h"
#include "engine/run.h"
#include "io/picture_scale.h"
#include "io/png_file.h"

namespace {

using namespace tessvane;

const char kUsage[] =
    "usage: tessvane --render OUT.png [OPTION...]   draws into a picture file, without a window\n"
    "       tessvane [TOOLKIT OPTION...]             opens the windows";

void PrintOption(const std::string& left, const std::string& meaning) {
  std::printf("  %-26s %s\n", left.c_str(), meaning.c_str());
}

// A file error is no misuse of the options: its reason alone, without the usage lines.
int FileError(const std::string& why) {
  std::fprintf(stderr, "tessvane: %s\n", why.c_str());
  return 2;
}

bool WritePngFile(const TBitmap24& bitmap, const std::string& path, std::string& why) {
  std::string reason;
  if (WritePng(bitmap, path, reason)) return true;
  why = "cannot write " + path + ": " + reason;
  return false;
}

class TCliHost : public TRunHost {
 public:
  TCliHost(const TDraw3D& draw3d, std::string firstPassPath, const TPictureScale& scale)
      : draw3d_(draw3d), firstPassPath_(std::move(firstPassPath)), scale_(scale) {}

  void FirstPassEnded() override {
    if (firstPassPath_.empty()) return;
    const bool written =
        scale_.Antialias ? WritePngFile(FinishedPicture(draw3d_.Image, scale_), firstPassPath_, writeError)
                         : WritePngFile(draw3d_.Image, firstPassPath_, writeError);
    if (!written) failedWrite = true;
  }
  void ShowError(const TError& error) override { std::fprintf(stderr, "%s\n", MessageText(error.Code)); }
  void ShowFloatError(const TError& error) override {
    std::fprintf(stderr, "%s\n", ErrorBoxText(MessageText(error.Code)).c_str());
  }

  bool failedWrite = false;
  std::string writeError;

 private:
  const TDraw3D& draw3d_;
  std::string firstPassPath_;
  TPictureScale scale_;
};

}  // namespace

int RunRenderCli(const TRenderRequest& Request) {
  TPanelTexts texts = Request.Texts;
  TRunOptions options;
  options.PauseMilliseconds = 0;
  options.FarToNear = Request.FarToNear;
  TPictureScale scale;
  scale.Antialias = Request.Antialias;
  std::string why;
  if (!Request.Scale.empty() && !ParseScale(Request.Scale, scale.Scale, why)) return UsageError(why);
  if (!ParseColors(Request.Colors, options.Colors, why)) return UsageError(why);

  TDraw3D draw3d;
  try {
    PrepareDrawing(draw3d, scale);
  } catch (const std::bad_alloc&) {
    const std::string side = std::to_string(kPictureSide * scale.Magnification());
    return FileError("not enough memory to draw " + side + " x " + side + " pixels");
  }
  if (!Request.Y2Given) texts.Y2 = DerivedY2(texts, draw3d);

  const std::vector<TPictureOutput> outputs =
      PictureOutputs(Request.OutPath, Request.PdfPath, Request.SvgPath);
  TShapeRecorder recorder(scale.Magnification());
  if (NeedsShapes(outputs)) draw3d.Observer = &recorder;
  TRunState state;
  TCliHost host(draw3d, Request.FirstPassPath, scale);
  const TRunOutcome outcome = RenderRun(texts, draw3d, state, host, options);
  // The layers over a finished run only; a run that ended early keeps its picture as it stands.
  const TOverlayLayers layers{Request.Axes, options.Colors == TSurfaceColors::Height};
  TOverlay overlay;
  if (outcome == TRunOutcome::Completed && layers.Any()) {
    if (!LayOutLayers(draw3d, state, layers, overlay, why)) return FileError(why);
    if (NeedsShapes(outputs)) recorder.AddOverlay(overlay);
  }
  for (const TPictureOutput& output : outputs)
    if (!WritePictureOutput(output, draw3d.Image, scale, recorder.Shapes(), overlay, why))
      return FileError(why);
  if (host.failedWrite) return FileError(host.writeError);
  return outcome == TRunOutcome::Completed ? 0 : 1;
}

int PrintHelp() {
  std::printf("%s\n\n", kUsage);
  std::printf(
      "Draws z = f(x,y) as the panel's Start would, without the pause, into a\n"
      "500 x 500 PNG (or a larger one, a PDF or an SVG); needs no display. Each input\n"
      "takes the text exactly as it would be typed into the panel's edit.\n\n");
  for (const TRenderOption& o : kRenderOptions)
    PrintOption(std::string(o.Name) + " " + o.Placeholder, o.Meaning);
  const TPanelTexts defaults;
  for (const TPanelInput& input : kPanelInputs) {
    const std::string byDefault = input.Role == TInputRole::DerivedY2
                                      ? "(default: from x1, x2 and y1, so that the picture is not distorted)"
                                      : "(default \"" + defaults.*input.Text + "\")";
    PrintOption(std::string(input.Flag) + " TEXT", std::string(input.Meaning) + " " + byDefault);
  }
  for (const TRenderFlag& f : kRenderFlags) PrintOption(f.Name, f.Meaning);
  std::printf(
      "\nA valued option may also be written --option=VALUE; each option may be given once.\n"
      "Without --render the windows open; the toolkit's own options, such as\n"
      "-platform NAME, -style NAME or -geometry WxH+X+Y, pass to them.\n"
      "\nExit status: 0 drawn; 1 the run ended with an error (the message on stderr,\n"
      "the picture as it stands written); 2 bad usage or a file that cannot be written.\n");
  return 0;
}

int PrintVersion() {
  std::printf("tessvane %s\n", TESSVANE_VERSION);
  return 0;
}

int UsageError(const std::string& Why) {
  std::fprintf(stderr, "tessvane: %s\n%s\n", Why.c_str(), kUsage);
  return 2;
}
