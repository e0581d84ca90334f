/*
 * Looks up the window program's entry in its library and runs it with the arguments and language;
 * if the entry cannot be found, it prints why and returns 1.
 */
#include "gui/gui_loader.h"

#include <cstdio>
#include <string>

#include "io/sibling_module.h"

int RunGuiModule(int argc, char** argv, tessvane::TLanguage Language) {
  std::string why;
  using TGuiMain = int (*)(int, char**, tessvane::TLanguage);
  // The pointer type must match the extern "C" signature of TessvaneGuiMain, or the call through
  // it is undefined.
  auto guiMain = reinterpret_cast<TGuiMain>(
      tessvane::SiblingModuleFunction("libtessvane_gui.so", "TessvaneGuiMain", why));
  if (guiMain == nullptr) {
    std::fprintf(stderr, "tessvane: cannot load the windows: %s\n", why.c_str());
    return 1;
  }
  return guiMain(argc, argv, Language);
}
