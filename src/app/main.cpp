#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "cli/command_line.h"
#include "cli/render_cli.h"
#include "gui/gui_loader.h"
#include "io/language.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit then fails the write, which keeps the old file, instead
  // of killing the program half-way through it.
  std::signal(SIGXFSZ, SIG_IGN);
  TCommandLine line = ParseCommandLine(argc, argv);
  const tessvane::TRenderRequest& request = line.Request;
  if (!line.Error.empty()) return UsageError(line.Error);
  if (request.Help) return PrintHelp();
  if (request.Version) return PrintVersion();
  const tessvane::TLanguage language =
      tessvane::ChooseLanguage(request.Language, tessvane::ReadLocaleVariables());
  if (request.Draws()) return RunRenderCli(request, language);
  if (!HasDisplay() && !line.ToolkitPlatformGiven) {
    std::fprintf(stderr,
                 "tessvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Start it from a desktop session, or draw to a file without one:\n"
                 "  tessvane --render picture.png   (tessvane --help lists the options)\n");
    return 1;
  }
  // The windows see only the toolkit's options, as the toolkit expects: argv[argc] is null.
  const int toolkitArgc = static_cast<int>(line.ToolkitArgs.size());
  line.ToolkitArgs.push_back(nullptr);
  return RunGuiModule(toolkitArgc, line.ToolkitArgs.data(), language);
}
