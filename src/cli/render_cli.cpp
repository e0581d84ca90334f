#include "render_cli.h"

#include <cstring>

bool IsRenderInvocation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--render") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
  }
  return false;
}

int RunRenderCli(int, char**) { return 2; }
