// The windows' texts in the chosen language: the toolkit's translator with the
// catalogue built from src/gui/translations and embedded in the program, so it
// is found wherever the program is installed.
#pragma once

#include "engine/error.h"

// Installs the catalogue of Language into the running application (none for
// the default texts). False when the catalogue cannot be loaded.
bool InstallTranslation(tessvane::TLanguage Language);
