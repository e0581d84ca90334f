// Loads the window program from beside the executable and runs it.
#pragma once

// The program's exit status, or 1 with a message when the module cannot be loaded.
int RunGuiModule(int argc, char** argv);
