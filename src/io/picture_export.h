// The window's picture as a file of another format or size: the same inputs
// and options drawn once more, without the pause, at the scale asked for, and
// written by the renderer's own writers, so the file is what `--render` of the
// copied command line writes.
#pragma once

#include <string>

#include "engine/error.h"
#include "engine/intake.h"
#include "engine/overlay.h"
#include "engine/run.h"
#include "io/picture_outputs.h"
#include "io/picture_scale.h"

namespace tessvane {

// With Layers over the finished picture, as --render draws them. False and Why
// when the run ends with an error (its message, in Language), the drawing does
// not fit in memory, or the file or the layers cannot be written.
bool ExportPicture(const TPanelTexts& Texts, const TRunOptions& Options, TOverlayLayers Layers,
                   const TPictureOutput& Output, const TPictureScale& Scale, TLanguage Language,
                   std::string& Why);

// The reason given when a drawing of Scale does not fit in memory.
std::string NoMemoryText(const TPictureScale& Scale);

}  // namespace tessvane
