// Code loaded only when it is wanted (the windows, the PDF writer), from the
// running executable's own folder: never a search path, so nothing in the
// environment can choose which code runs.
#pragma once

#include <string>

namespace tessvane {

// The function Symbol of the module FileName beside the executable; nullptr,
// and Why, when the module cannot be loaded or lacks it.
void* SiblingModuleFunction(const char* FileName, const char* Symbol, std::string& Why);

}  // namespace tessvane
