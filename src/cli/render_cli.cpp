#include "cli/render_cli.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cli/picture_outputs.h"
#include "engine/fp_error.h"
#include "engine/run.h"
#include "io/picture_scale.h"
#include "io/png_file.h"
#include "io/render_options.h"

namespace {

using tessvane::TPanelTexts;

const char kUsage[] =
    "usage: tessvane --render OUT.png [--first-pass FIRST.png] [--far-to-near] [--OPTION TEXT ...]";

using tessvane::kRenderTextOptions;
using tessvane::TRenderTextOption;

void PrintHelp() {
  const TPanelTexts defaults;
  std::printf("%s\n\n", kUsage);
  std::printf(
      "Draws z = f(x,y) as the panel's Start would, without the pause, into a\n"
      "500 x 500 PNG; needs no display. Each option takes the text exactly as it\n"
      "would be typed into the panel's edit.\n\n");
  std::printf("  %-26s %s\n", "--render OUT.png", "the finished picture (required unless --pdf or --svg);");
  std::printf("  %-26s %s\n", "", "OUT.pdf or OUT.svg writes that format instead");
  std::printf("  %-26s %s\n", "--first-pass FIRST.png", "the picture when the flat pass ends");
  std::printf("  %-26s %s\n", "--far-to-near", "draw the farthest cells first (default: off)");
  std::printf("  %-26s %s\n", "--scale N", "N times the size, N * 500 pixels a side, N from 1 to 8");
  std::printf("  %-26s %s\n", "--antialias", "smooth edges: drawn at 4 times the size, then reduced");
  std::printf("  %-26s %s\n", "--pdf OUT.pdf", "also as a PDF page of 500 x 500 points, smoothly shaded");
  std::printf("  %-26s %s\n", "--svg OUT.svg", "also as an SVG drawing of flat-coloured shapes");
  for (const TRenderTextOption& o : kRenderTextOptions) {
    const std::string left = std::string(o.name) + " TEXT";
    std::printf("  %-26s %s (default \"%s\")\n", left.c_str(), o.meaning, (defaults.*o.text).c_str());
  }
  std::printf("  %-26s %s\n", "--help", "this list");
  std::printf(
      "\nExit status: 0 drawn; 1 the run ended with an error (the message on stderr,\n"
      "the picture as it stands written); 2 bad usage or a file that cannot be written.\n");
}

int UsageError(const std::string& why) {
  std::fprintf(stderr, "tessvane: %s\n%s\n", why.c_str(), kUsage);
  return 2;
}

bool WritePngFile(const tessvane::TBitmap24& bitmap, const std::string& path, std::string& why) {
  std::string reason;
  if (tessvane::WritePng(bitmap, path, reason)) return true;
  why = "cannot write " + path + ": " + reason;
  return false;
}

class TCliHost : public tessvane::TRunHost {
 public:
  TCliHost(const tessvane::TDraw3D& draw3d, std::string firstPassPath, const tessvane::TPictureScale& scale)
      : draw3d_(draw3d), firstPassPath_(std::move(firstPassPath)), scale_(scale) {}

  void FirstPassEnded() override {
    if (firstPassPath_.empty()) return;
    const bool written = scale_.Antialias ? WritePngFile(tessvane::FinishedPicture(draw3d_.Image, scale_),
                                                         firstPassPath_, writeError)
                                          : WritePngFile(draw3d_.Image, firstPassPath_, writeError);
    if (!written) failedWrite = true;
  }
  void ShowError(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
  void ShowFloatError(const std::string& message) override {
    std::fprintf(stderr, "%s\n", tessvane::ErrorBoxText(message).c_str());
  }

  bool failedWrite = false;
  std::string writeError;

 private:
  const tessvane::TDraw3D& draw3d_;
  std::string firstPassPath_;
  tessvane::TPictureScale scale_;
};

}  // namespace

bool IsRenderInvocation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* name : {"--render", "--pdf", "--svg"}) {
      const std::size_t n = std::strlen(name);
      if (std::strncmp(argv[i], name, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '=')) return true;
    }
    if (std::strcmp(argv[i], "--help") == 0) return true;
  }
  return false;
}

int RunRenderCli(int argc, char** argv) {
  TPanelTexts texts;
  std::string outPath, firstPassPath, pdfPath, svgPath, scaleText;
  bool scaleGiven = false;
  tessvane::TPictureScale scale;
  tessvane::TRunOptions options;
  options.PauseMilliseconds = 0;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      PrintHelp();
      return 0;
    }
    if (arg == "--far-to-near") {
      options.FarToNear = true;
      continue;
    }
    if (arg == "--antialias") {
      scale.Antialias = true;
      continue;
    }
    std::string value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      hasValue = true;
    }
    auto take = [&](std::string& into) {
      if (!hasValue) {
        if (i + 1 >= argc) return false;
        value = argv[++i];  // taken whatever it looks like: "-3.5" is a value here
      }
      into = value;
      return true;
    };
    bool known = false, ok = false;
    if (arg == "--render") known = true, ok = take(outPath);
    if (arg == "--first-pass") known = true, ok = take(firstPassPath);
    if (arg == "--pdf") known = true, ok = take(pdfPath);
    if (arg == "--svg") known = true, ok = take(svgPath);
    if (arg == "--scale") known = scaleGiven = true, ok = take(scaleText);
    for (const TRenderTextOption& o : kRenderTextOptions) {
      if (arg == o.name) known = true, ok = take(texts.*o.text);
    }
    if (!known) return UsageError("unknown option " + arg);
    if (!ok) return UsageError(arg + " needs a value");
  }
  if (outPath.empty() && pdfPath.empty() && svgPath.empty()) return UsageError("--render needs a file name");
  std::string why;
  if (scaleGiven && !tessvane::ParseScale(scaleText, scale.Scale, why)) return UsageError(why);

  tessvane::TDraw3D draw3d;
  try {
    tessvane::PrepareDrawing(draw3d, scale);
  } catch (const std::bad_alloc&) {
    const std::string side = std::to_string(tessvane::kPictureSide * scale.Magnification());
    return UsageError("not enough memory to draw " + side + " x " + side + " pixels");
  }
  try {
    // The window limit a panel derives when a scale edit is left, for a 500 x 500 picture.
    texts.Y2 = tessvane::SetY2(texts.X1, texts.X2, texts.Y1, 500, 500, draw3d);
  } catch (const tessvane::FloatingPointError&) {
    // As in the panel, the previous text stays; the run reports the same fault.
  }

  const std::vector<tessvane::TPictureOutput> outputs = tessvane::PictureOutputs(outPath, pdfPath, svgPath);
  tessvane::TShapeRecorder recorder(scale.Magnification());
  if (tessvane::NeedsShapes(outputs)) draw3d.Observer = &recorder;
  tessvane::TRunState state;
  TCliHost host(draw3d, firstPassPath, scale);
  const tessvane::TRunOutcome outcome = tessvane::RenderRun(texts, draw3d, state, host, options);
  for (const tessvane::TPictureOutput& output : outputs)
    if (!tessvane::WritePictureOutput(output, draw3d.Image, scale, recorder.Shapes(), why))
      return UsageError(why);
  if (host.failedWrite) return UsageError(host.writeError);
  return outcome == tessvane::TRunOutcome::Completed ? 0 : 1;
}
