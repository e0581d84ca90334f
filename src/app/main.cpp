#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "cli/render_cli.h"
#include "gui/gui_loader.h"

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
  if (IsRenderInvocation(argc, argv)) return RunRenderCli(argc, argv);
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "tessvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Start it from a desktop session, or draw to a file without one:\n"
                 "  tessvane --render picture.png   (tessvane --help lists the options)\n");
    return 1;
  }
  return RunGuiModule(argc, argv);
}
