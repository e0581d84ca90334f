// The headless renderer's command line: what one line asks for, the tables of
// its options (the sixteen inputs of engine/panel_inputs.h, the valued options
// and the flags below), and the line that hands a panel's inputs to it. An
// option is added by one line in a table and a field of TRenderRequest.
#pragma once

#include <string>

#include "engine/draw3d.h"
#include "engine/height_colors.h"
#include "engine/panel_inputs.h"
#include "engine/run.h"

namespace tessvane {

struct TRenderRequest {
  std::string OutPath, FirstPassPath;
  std::string PdfPath, SvgPath;  // also, or instead of OutPath
  std::string Scale;             // "" or 1 .. 8 (io/picture_scale.h)
  bool Antialias = false;
  std::string Colors;  // "", "sides" or "height"
  bool Axes = false;
  std::string Language;  // --lang as given; it applies to the windows too
  TPanelTexts Texts;     // each input as given, else its default
  bool Y2Given = false;  // else the renderer derives Y2 (DerivedY2)
  bool FarToNear = false;
  bool DepthTest = false, Headlight = false;
  bool Holes = false;      // leave out where f is undefined
  std::string ZMin, ZMax;  // the height range, as typed; empty: no bound
  bool Fit = false;        // choose the Scale edges that frame the surface
  bool Help = false, Version = false;
  // Draws without a window: some picture file is asked for.
  bool Draws() const { return !OutPath.empty() || !PdfPath.empty() || !SvgPath.empty(); }
};

// An option followed by its value, as "--name VALUE" or "--name=VALUE".
struct TRenderOption {
  const char* Name;
  const char* Placeholder;  // for --help
  std::string TRenderRequest::*Value;
  const char* Meaning;
  bool Path;  // a file name, written bare on a copied line when it needs no quotes
};

inline constexpr TRenderOption kRenderOptions[] = {
    {"--render", "OUT.png", &TRenderRequest::OutPath,
     "the finished picture; OUT.pdf or OUT.svg writes that format instead", true},
    {"--first-pass", "FIRST.png", &TRenderRequest::FirstPassPath, "the picture when the flat pass ends",
     true},
    {"--pdf", "OUT.pdf", &TRenderRequest::PdfPath, "also as a PDF page of 500 x 500 points, smoothly shaded",
     true},
    {"--svg", "OUT.svg", &TRenderRequest::SvgPath, "also as an SVG drawing of flat-coloured shapes", true},
    {"--scale", "N", &TRenderRequest::Scale, "N times the size, N * 500 pixels a side, N from 1 to 8", false},
    {"--lang", "LANG", &TRenderRequest::Language,
     "en: the program in English; cs: its texts as always (default: from the locale)", false},
    {"--z-min", "TEXT", &TRenderRequest::ZMin, "leave out heights below this (default: no bound)", false},
    {"--z-max", "TEXT", &TRenderRequest::ZMax, "leave out heights above this (default: no bound)", false},
    {"--colors", "sides|height", &TRenderRequest::Colors,
     "the surface's colours: the two side colours (default), or by height with a colour bar", false},
};

// An option that stands alone and takes no value.
struct TRenderFlag {
  const char* Name;
  bool TRenderRequest::*Value;
  const char* Meaning;
};

inline constexpr TRenderFlag kRenderFlags[] = {
    {"--far-to-near", &TRenderRequest::FarToNear, "draw the farthest cells first (default: off)"},
    {"--depth", &TRenderRequest::DepthTest, "draw each pixel of the nearest surface only (default: off)"},
    {"--headlight", &TRenderRequest::Headlight,
     "light angles measured from the view's, with some ambient light (default: off)"},
    {"--antialias", &TRenderRequest::Antialias, "smooth edges: drawn at 4 times the size, then reduced"},
    {"--holes", &TRenderRequest::Holes, "leave out cells where f is undefined (default: off)"},
    {"--axes", &TRenderRequest::Axes, "a box around the surface with ticks, values and the axis names"},
    {"--fit", &TRenderRequest::Fit, "choose --x1, --x2, --y1 to frame the surface; print them"},
    {"--help", &TRenderRequest::Help, "this list"},
    {"--version", &TRenderRequest::Version, "the program's name and version"},
};

// "sides" (or nothing) and "height"; false and Reason otherwise.
bool ParseColors(const std::string& Text, TSurfaceColors& Colors, std::string& Reason);

// The Y2 text the renderer takes when --y2 is not given: derived from X1, X2 and
// Y1 for its 500 x 500 picture, as leaving a scale edit of a fresh panel does,
// into Draw3D; where that faults the default text stays, as the panel's does,
// and the run then meets the same fault.
std::string DerivedY2(const TPanelTexts& Texts, TDraw3D& Draw3D);

// The options of a run the request asks for: pause 0, as the renderer draws.
TRunOptions RunOptionsOf(const TRenderRequest& Request);

// Text as one word of a POSIX shell: in single quotes, each quote inside as '\''.
std::string ShellQuote(const std::string& Text);

// "tessvane --render picture.png [--far-to-near] [--depth] ... --x1 '...' ..." with every
// valued option that has a value (file names bare where they can be, other
// values quoted), every flag that is set and every input; --y2
// only where the panel's Y2 differs from the one the renderer would derive (the
// drawing window was resized before a scale edit was left).
std::string RenderCommandLine(const TRenderRequest& Request);

}  // namespace tessvane
