// Loads the window program from beside the executable and runs it.
#pragma once

#include "engine/error.h"

// The program's exit status, or 1 with a message when the module cannot be
// loaded. The windows speak Language.
int RunGuiModule(int argc, char** argv, tessvane::TLanguage Language);
