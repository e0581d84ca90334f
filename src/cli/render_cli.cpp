#include "cli/render_cli.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/fp_error.h"
#include "engine/run.h"
#include "io/png_file.h"
#include "io/render_options.h"

namespace {

using tessvane::TPanelTexts;

const char kUsage[] =
    "usage: tessvane --render OUT.png [--first-pass FIRST.png] [--far-to-near] [--OPTION TEXT ...]";

using tessvane::kPanelInputs;
using tessvane::TInputRole;
using tessvane::TPanelInput;

void PrintHelp() {
  const TPanelTexts defaults;
  std::printf("%s\n\n", kUsage);
  std::printf(
      "Draws z = f(x,y) as the panel's Start would, without the pause, into a\n"
      "500 x 500 PNG; needs no display. Each option takes the text exactly as it\n"
      "would be typed into the panel's edit.\n\n");
  std::printf("  %-26s %s\n", "--render OUT.png", "the finished picture (required)");
  std::printf("  %-26s %s\n", "--first-pass FIRST.png", "the picture when the flat pass ends");
  std::printf("  %-26s %s\n", "--far-to-near", "draw the farthest cells first (default: off)");
  for (const TPanelInput& o : kPanelInputs) {
    if (o.Role == TInputRole::DerivedY2) continue;
    const std::string left = std::string(o.Flag) + " TEXT";
    std::printf("  %-26s %s (default \"%s\")\n", left.c_str(), o.Meaning, (defaults.*o.Text).c_str());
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
  TCliHost(const tessvane::TDraw3D& draw3d, std::string firstPassPath)
      : draw3d_(draw3d), firstPassPath_(std::move(firstPassPath)) {}

  void FirstPassEnded() override {
    if (!firstPassPath_.empty() && !WritePngFile(draw3d_.Image, firstPassPath_, writeError))
      failedWrite = true;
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
};

}  // namespace

bool IsRenderInvocation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--render") == 0 || std::strcmp(argv[i], "--help") == 0 ||
        std::strncmp(argv[i], "--render=", 9) == 0)
      return true;
  }
  return false;
}

int RunRenderCli(int argc, char** argv) {
  TPanelTexts texts;
  std::string outPath, firstPassPath;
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
    for (const TPanelInput& o : kPanelInputs) {
      if (arg == o.Flag && o.Role != TInputRole::DerivedY2) known = true, ok = take(texts.*o.Text);
    }
    if (!known) return UsageError("unknown option " + arg);
    if (!ok) return UsageError(arg + " needs a value");
  }
  if (outPath.empty()) return UsageError("--render needs a file name");

  tessvane::TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImage(500, 500);
  try {
    // The window limit a panel derives when a scale edit is left, for a 500 x 500 picture.
    texts.Y2 = tessvane::SetY2(texts.X1, texts.X2, texts.Y1, 500, 500, draw3d);
  } catch (const tessvane::FloatingPointError&) {
    // As in the panel, the previous text stays; the run reports the same fault.
  }

  tessvane::TRunState state;
  TCliHost host(draw3d, firstPassPath);
  const tessvane::TRunOutcome outcome = tessvane::RenderRun(texts, draw3d, state, host, options);
  std::string why;
  if (!WritePngFile(draw3d.Image, outPath, why)) return UsageError(why);
  if (host.failedWrite) return UsageError(host.writeError);
  return outcome == tessvane::TRunOutcome::Completed ? 0 : 1;
}
