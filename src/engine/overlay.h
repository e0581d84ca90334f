// The layers drawn over a finished picture, as a list of shapes in the
// picture's own coordinates (500 x 500; pixel (k, m) is the square from (k, m)
// to (k + 1, m + 1)): lines, texts and the colour bar, all in one ink. The
// engine lays them out with the sizes a TTextMeasure gives; whoever holds a
// font draws them (io/overlay_paint.h), at any scale.
#pragma once

#include <string>
#include <vector>

#include "engine/raster.h"

namespace tessvane {

// Which layers to lay out over a completed run's picture.
struct TOverlayLayers {
  bool Axes = false;      // the box with ticks, values and axis names
  bool ColorBar = false;  // the colour map's bar with the heights' values
  bool Any() const { return Axes || ColorBar; }
};

inline constexpr TColorRGB kInk{40, 40, 40};
inline constexpr double kInkWidth = 1;  // lines, in pixels of the 500 x 500 picture

struct TPicturePoint {
  double X = 0, Y = 0;
};

struct TOverlayLine {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// A text whose ink fills the box centred on (X, Y); its baseline starts at
// (OriginX, OriginY), where a drawing with the measured font puts it.
struct TOverlayText {
  std::string Text;
  double Size = 0;  // the font's size, in pixels of the picture
  bool Italic = false;
  double X = 0, Y = 0, Width = 0, Height = 0;
  double OriginX = 0, OriginY = 0;
};

// The colour map (engine/color_map.h) from its low end at the bottom to its
// high end at the top of the rectangle.
struct TColorBar {
  bool Shown = false;
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TOverlay {
  std::vector<TOverlayLine> Lines;
  std::vector<TOverlayText> Texts;
  TColorBar Bar;
  bool Empty() const { return Lines.empty() && Texts.empty() && !Bar.Shown; }
};

// The ink box of a text in a font of a size: its width and height, and where
// it lies from the start of the baseline (Left and Top, usually 0 or a little
// above, and negative: above the baseline).
struct TTextBox {
  double Width = 0, Height = 0, Left = 0, Top = 0;
};

class TTextMeasure {
 public:
  virtual ~TTextMeasure() = default;
  virtual TTextBox Measure(const std::string& Text, double Size, bool Italic) const = 0;
};

}  // namespace tessvane
