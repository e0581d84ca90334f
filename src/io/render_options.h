// The headless renderer's text options, one for each panel input but the
// derived EditY2, and the command line that hands a panel's inputs to it.
#pragma once

#include <string>

#include "engine/intake.h"

namespace tessvane {

struct TRenderTextOption {
  const char* name;
  std::string TPanelTexts::*text;
  const char* meaning;
};

inline constexpr TRenderTextOption kRenderTextOptions[] = {
    {"--function", &TPanelTexts::Rov, "f(x,y)"},
    {"--x1", &TPanelTexts::X1, "Scale x, left"},
    {"--x2", &TPanelTexts::X2, "Scale x, right"},
    {"--y1", &TPanelTexts::Y1, "Scale y, bottom (the top follows from x1, x2, y1)"},
    {"--segm-x", &TPanelTexts::SegmX, "No. of Segments along x"},
    {"--segm-y", &TPanelTexts::SegmY, "No. of Segments along y"},
    {"--bound-x1", &TPanelTexts::BoundX1, "Function Limits, x min"},
    {"--bound-x2", &TPanelTexts::BoundX2, "Function Limits, x max"},
    {"--bound-y1", &TPanelTexts::BoundY1, "Function Limits, y min"},
    {"--bound-y2", &TPanelTexts::BoundY2, "Function Limits, y max"},
    {"--alfa", &TPanelTexts::Alfa, "Perspective, horizontal angle"},
    {"--beta", &TPanelTexts::Beta, "Perspective, vertical angle"},
    {"--d", &TPanelTexts::D, "Center Dist."},
    {"--alfa-light", &TPanelTexts::AlfaLight, "Light, horizontal angle"},
    {"--beta-light", &TPanelTexts::BetaLight, "Light, vertical angle"},
};

// Text as one word of a POSIX shell: in single quotes, each quote inside as '\''.
std::string ShellQuote(const std::string& Text);

// "tessvane --render picture.png [--far-to-near] --function '...' ..." with every
// text option. Y2 is not passed: the renderer derives it from x1, x2 and y1 for
// its 500 x 500 picture, which is the panel's EditY2 while the drawing window
// keeps its 500 x 500 client size.
std::string RenderCommandLine(const TPanelTexts& Texts, bool FarToNear);

}  // namespace tessvane
