/*
 * Finds the running executable's folder through /proc/self/exe, opens the named module there with
 * dlopen, and returns the address of one of its symbols, reporting in Why when either step fails.
 */
#include "io/sibling_module.h"

#include <dlfcn.h>
#include <unistd.h>

namespace tessvane {

namespace {

std::string ExecutableDirectory() {
  char path[4096];
  // readlink adds no terminating NUL, so the string is built from the returned length n. On
  // failure the folder is "", and the module path becomes "/" followed by FileName.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

}  // namespace

void* SiblingModuleFunction(const char* FileName, const char* Symbol, std::string& Why) {
  const std::string module = ExecutableDirectory() + "/" + FileName;
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    Why = dlerror();
    return nullptr;
  }
  void* function = dlsym(handle, Symbol);
  if (function == nullptr) Why = module + " has no " + Symbol;
  return function;
}

}  // namespace tessvane
