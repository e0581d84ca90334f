// The command line that hands a panel's inputs to the headless renderer: one
// option for each line of kPanelInputs but the derived Y2.
#pragma once

#include <string>

#include "engine/panel_inputs.h"

namespace tessvane {

// Text as one word of a POSIX shell: in single quotes, each quote inside as '\''.
std::string ShellQuote(const std::string& Text);

// "tessvane --render picture.png [--far-to-near] --function '...' ..." with every
// text option. Y2 is not passed: the renderer derives it from x1, x2 and y1 for
// its 500 x 500 picture, which is the panel's EditY2 while the drawing window
// keeps its 500 x 500 client size.
std::string RenderCommandLine(const TPanelTexts& Texts, bool FarToNear);

}  // namespace tessvane
