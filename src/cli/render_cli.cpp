/*
 * Runs the headless renderer and prints help, version and usage. RunRenderCli parses the scale and
 * colours, prepares the TDraw3D, and fills in a derived y2 and an optional fitted scale. It then
 * calls RenderRun with a TCliHost, which prints errors, writes the first pass when asked and
 * records cell counts. Afterwards it lays out the overlay for a completed run, writes every
 * requested output, and turns the host's record into the exit status: 2 for files, 1 for a failed
 * or empty run.
 */
#include "cli/render_cli.h"

#include <cstdio>
#include <new>
#include <string>

#include "engine/fit.h"
#include "engine/fp_error.h"
#include "engine/overlay_layout.h"
#include "engine/run.h"
#include "io/error_place.h"
#include "io/picture_export.h"
#include "io/picture_outputs.h"
#include "io/picture_scale.h"
#include "io/png_file.h"
#include "io/run_report.h"

namespace {

using namespace tessvane;

const char kUsage[] =
    "usage: tessvane --render OUT.png [OPTION...]   draws into a picture file, without a window\n"
    "       tessvane [TOOLKIT OPTION...]             opens the windows";

void PrintOption(const std::string& left, const std::string& meaning) {
  // The left column is padded to 26 characters; a longer one pushes its meaning to the right.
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

// The message line as it always was, then where the error is (io/error_place.h).
void PrintError(const std::string& message, const std::string& function, const TError& error) {
  std::fprintf(stderr, "%s\n", message.c_str());
  for (const std::string& line : PlaceLines(function, error)) std::fprintf(stderr, "%s\n", line.c_str());
}

class TCliHost : public TRunHost {
 public:
  TCliHost(const TDraw3D& draw3d, const TRenderRequest& request, const TPictureScale& scale,
           TLanguage language)
      : draw3d_(draw3d),
        firstPassPath_(request.FirstPassPath),
        scale_(scale),
        function_(request.Texts.Rov),
        language_(language) {}

  void FirstPassEnded() override {
    if (firstPassPath_.empty()) return;
    // With antialiasing, the first pass goes through FinishedPicture at the run's scale before
    // writing; otherwise the bitmap is written as drawn.
    const bool written =
        scale_.Antialias ? WritePngFile(FinishedPicture(draw3d_.Image, scale_), firstPassPath_, writeError)
                         : WritePngFile(draw3d_.Image, firstPassPath_, writeError);
    // A failed write does not stop the run; RunRenderCli reports it only after the final outputs
    // are written.
    if (!written) failedWrite = true;
  }
  void ShowError(const TError& error) override {
    PrintError(MessageText(error.Code, language_), function_, error);
  }
  void ShowFloatError(const TError& error) override {
    PrintError(ErrorBoxText(MessageText(error.Code, language_)), function_, error);
  }
  void CellsLeftOut(const TLeftOut& count) override {
    lastCount = count;
    counted = true;
    // anyDrawn stays true once any pass has drawn a cell, while lastCount keeps only the latest
    // pass, which is what the left-out line reports.
    anyDrawn = anyDrawn || count.LeftOut < count.Cells;
  }

  bool counted = false, anyDrawn = false;  // a pass reported its count; a pass drew a cell
  TLeftOut lastCount;                      // the last pass's
  bool failedWrite = false;
  std::string writeError;

 private:
  const TDraw3D& draw3d_;
  std::string firstPassPath_;
  TPictureScale scale_;
  std::string function_;
  TLanguage language_;
};

// --fit: the fitted scale replaces the one given and is printed; false when
// Fit refuses (its message on stderr). Where the run itself would fail, the
// scale stays and the run says why.
bool FitScale(TPanelTexts& texts, const TRunOptions& options) {
  TFitSize size;
  size.RightReserve = FitReserve(options.Colors, size.ImageWidth);
  const TFit fit = FitPicture(texts, options, size);
  if (fit.Outcome == TFitOutcome::Refused) {
    std::fprintf(stderr, "%s\n", MessageText(fit.Refusal));
    return false;
  }
  // An outcome that is neither refused nor fitted keeps the given scale.
  if (fit.Outcome == TFitOutcome::Fitted) {
    texts.X1 = fit.X1;
    texts.X2 = fit.X2;
    texts.Y1 = fit.Y1;
    texts.Y2 = fit.Y2;
    // The fitted x1, x2 and y1 are printed as options; flushing sends the line out before the run
    // begins.
    std::printf("--x1 %s --x2 %s --y1 %s\n", fit.X1.c_str(), fit.X2.c_str(), fit.Y1.c_str());
    std::fflush(stdout);
  }
  return true;
}

}  // namespace

int RunRenderCli(const TRenderRequest& Request, TLanguage Language) {
  TPanelTexts texts = Request.Texts;
  TRunOptions options = RunOptionsOf(Request);
  TPictureScale scale;
  scale.Antialias = Request.Antialias;
  std::string why;
  // The scale is parsed only when given, otherwise TPictureScale keeps its own value; the colours
  // always go through ParseColors.
  if (!Request.Scale.empty() && !ParseScale(Request.Scale, scale.Scale, why)) return UsageError(why);
  if (!ParseColors(Request.Colors, options.Colors, why)) return UsageError(why);

  TDraw3D draw3d;
  try {
    PrepareDrawing(draw3d, scale);
  } catch (const std::bad_alloc&) {
    return FileError(NoMemoryText(scale));
  }
  // y2 is derived after PrepareDrawing, because DerivedY2 reads draw3d, and before fitting, which
  // takes the texts as they then stand.
  if (!Request.Y2Given) texts.Y2 = DerivedY2(texts, draw3d);
  if (Request.Fit && !FitScale(texts, options)) return 1;

  const std::vector<TPictureOutput> outputs =
      PictureOutputs(Request.OutPath, Request.PdfPath, Request.SvgPath);
  TShapeRecorder recorder(scale.Magnification());
  // The recorder observes the drawing only when some output needs its shapes.
  if (NeedsShapes(outputs)) draw3d.Observer = &recorder;
  TRunState state;
  TCliHost host(draw3d, Request, scale, Language);
  const TRunOutcome outcome = RenderRun(texts, draw3d, state, host, options);
  // The layers over a finished run only; a run that ended early keeps its picture as it stands.
  const TOverlayLayers layers{Request.Axes, options.Colors == TSurfaceColors::Height};
  TOverlay overlay;
  if (outcome == TRunOutcome::Completed && layers.Any()) {
    // An overlay that cannot be laid out returns at once, before any output is written.
    if (!LayOutLayers(draw3d, state, layers, overlay, why)) return FileError(why);
    if (NeedsShapes(outputs)) recorder.AddOverlay(overlay);
  }
  // Outputs are written whatever the outcome, so a run that ended with an error still leaves its
  // picture as it stands.
  for (const TPictureOutput& output : outputs)
    if (!WritePictureOutput(output, draw3d.Image, scale, recorder.Shapes(), overlay, why))
      return FileError(why);
  if (host.failedWrite) return FileError(host.writeError);
  if (host.counted && host.lastCount.LeftOut > 0)
    std::fprintf(stderr, "tessvane: %s\n", LeftOutText(host.lastCount, options).c_str());
  if (outcome != TRunOutcome::Completed) return 1;
  // A run that left out every cell also gives 1, but only when some pass reported a count.
  return host.counted && !host.anyDrawn ? 1 : 0;
}

int PrintHelp() {
  std::printf("%s\n\n", kUsage);
  std::printf(
      "Draws z = f(x,y) as the panel's Start would, without the pause, into a\n"
      "500 x 500 PNG (or a larger one, a PDF or an SVG); needs no display. Each input\n"
      "takes the text exactly as it would be typed into the panel's edit.\n\n");
  for (const TRenderOption& o : kRenderOptions)
    PrintOption(std::string(o.Name) + " " + o.Placeholder, o.Meaning);
  // Defaults are read from a default-built TPanelTexts, so the help follows its initial values.
  const TPanelTexts defaults;
  for (const TPanelInput& input : kPanelInputs) {
    // The derived y2 has no fixed default, so its line explains how it is derived instead.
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
      "--lang applies to the windows too; without it the first of LANGUAGE, LC_ALL,\n"
      "LC_MESSAGES and LANG that is set chooses: English for en, else as always.\n"
      "\nWith --holes, --z-min or --z-max a line on stderr says how many cells were left out.\n"
      "\nExit status: 0 drawn; 1 the run ended with an error (the message on stderr,\n"
      "then, on lines opened by two spaces, the function with a caret under the\n"
      "error or the point x, y where it happened; the picture as it stands\n"
      "written), every cell was left out, or --fit found no scale (nothing\n"
      "written); 2 bad usage or a file that cannot be written.\n");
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
