#include "gui/gui_loader.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The directory of the running executable itself, never a search path, so
// nothing in the environment can choose which code is loaded.
std::string ExecutableDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

}  // namespace

int RunGuiModule(int argc, char** argv, tessvane::TLanguage Language) {
  const std::string module = ExecutableDirectory() + "/libtessvane_gui.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "tessvane: cannot load the windows: %s\n", dlerror());
    return 1;
  }
  using TGuiMain = int (*)(int, char**, tessvane::TLanguage);
  auto guiMain = reinterpret_cast<TGuiMain>(dlsym(handle, "TessvaneGuiMain"));
  if (guiMain == nullptr) {
    std::fprintf(stderr, "tessvane: %s has no window program\n", module.c_str());
    return 1;
  }
  return guiMain(argc, argv, Language);
}
