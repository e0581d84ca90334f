#include "io/svg_file.h"

#include <cmath>
#include <cstdio>

#include "engine/color_map.h"
#include "engine/shading.h"
#include "io/atomic_file.h"
#include "io/flat_pieces.h"

namespace tessvane {

namespace {

// Coordinates are whole tenths of a pixel, which no zoom a viewer offers shows:
// the drawing's units are tenths, and a corner shared by two shapes is the same
// number in both.
constexpr double kUnitsPerPixel = 10;

void PutUnits(std::string& out, double pixels) {
  out += std::to_string(std::lround(pixels * kUnitsPerPixel));
}

void PutColor(std::string& out, TColorRGB c) {
  static const char kHex[] = "0123456789abcdef";
  out += '#';
  for (const uint8_t v : {c.r, c.g, c.b}) {
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
}

void PutCorners(std::string& out, const double* x, const double* y, int corners) {
  out += 'M';
  for (int i = 0; i < corners; ++i) {
    if (i == 1) out += 'L';
    if (i > 1) out += ' ';
    PutUnits(out, x[i]);
    out += ' ';
    PutUnits(out, y[i]);
  }
  out += 'Z';
}

// A path in one colour, filled and outlined: the outline covers the seam that
// a viewer's antialiasing leaves between neighbouring shapes, where the
// background would show through both half-covered edges.
void StartPath(std::string& out, TColorRGB color) {
  out += "<path fill=\"";
  PutColor(out, color);
  out += "\" stroke=\"";
  PutColor(out, color);
  out += "\" d=\"";
}

using TIter = std::vector<TDrawnTriangle>::const_iterator;

// Flat triangles one after the other in one colour as one path, a triangle to
// a subpath: nothing is painted between them, so they paint what they would in
// turn, and the seams between them vanish.
TIter PutFlat(std::string& out, TIter t, TIter end) {
  const TColorRGB color = t->Color[0];
  StartPath(out, color);
  for (; t != end && !t->Shaded && t->Color[0] == color; ++t) PutCorners(out, t->X, t->Y, 3);
  out += "\"/>\n";
  return t;
}

// A shaded triangle as its pieces, a group of them when there are several.
TIter PutShaded(std::string& out, TIter t) {
  const std::vector<TFlatPiece> pieces = FlatPieces(*t);
  if (pieces.size() > 1) out += "<g>\n";
  for (const TFlatPiece& p : pieces) {
    StartPath(out, p.Color);
    PutCorners(out, p.X, p.Y, p.Corners);
    out += "\"/>\n";
  }
  if (pieces.size() > 1) out += "</g>\n";
  return t + 1;
}

// The colour bar as a rectangle filled by a gradient through the map's entries.
void PutBar(std::string& out, const TColorBar& bar) {
  out += "<linearGradient id=\"colormap\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n";
  for (int k = 0; k < kColorMapSize; ++k) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%.4f", k / (kColorMapSize - 1.0));
    out += "<stop offset=\"" + std::string(offset) + "\" stop-color=\"";
    PutColor(out, ColorMapEntry(k));
    out += "\"/>\n";
  }
  out += "</linearGradient>\n<rect fill=\"url(#colormap)\" x=\"";
  PutUnits(out, bar.Left);
  out += "\" y=\"";
  PutUnits(out, bar.Top);
  out += "\" width=\"";
  PutUnits(out, bar.Width);
  out += "\" height=\"";
  PutUnits(out, bar.Height);
  out += "\"/>\n";
}

void PutText(std::string& out, const TOverlayText& t) {
  out += "<text x=\"";
  PutUnits(out, t.OriginX);
  out += "\" y=\"";
  PutUnits(out, t.OriginY);
  out += "\" font-size=\"";
  PutUnits(out, t.Size);
  out += t.Italic ? "\" font-style=\"italic\">" : "\">";
  for (const char c : t.Text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  out += "</text>\n";
}

// The layers as the PDF and the picture draw them: the bar, the lines in one
// path, the texts over a halo of the background's colour (paint-order).
void PutOverlay(std::string& out, const TOverlay& o) {
  if (o.Empty()) return;
  out += "<g id=\"layers\">\n";
  if (o.Bar.Shown) PutBar(out, o.Bar);
  if (!o.Lines.empty()) {
    out += "<path fill=\"none\" stroke=\"";
    PutColor(out, kInk);
    out += "\" stroke-width=\"";
    PutUnits(out, kInkWidth);
    out += "\" stroke-linecap=\"square\" d=\"";
    for (const TOverlayLine& l : o.Lines) {
      const double x[2] = {l.X1, l.X2}, y[2] = {l.Y1, l.Y2};
      out += 'M';
      PutUnits(out, x[0]);
      out += ' ';
      PutUnits(out, y[0]);
      out += 'L';
      PutUnits(out, x[1]);
      out += ' ';
      PutUnits(out, y[1]);
    }
    out += "\"/>\n";
  }
  out += "<g font-family=\"DejaVu Sans\" fill=\"";
  PutColor(out, kInk);
  out += "\" stroke=\"";
  PutColor(out, kBackground);
  out += "\" stroke-opacity=\"0.8\" stroke-width=\"25\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
  for (const TOverlayText& t : o.Texts) PutText(out, t);
  out += "</g>\n</g>\n";
}

}  // namespace

std::string EncodeSvg(const TPictureShapes& Shapes) {
  std::string side, units;
  side = std::to_string(std::lround(Shapes.Side));
  PutUnits(units, Shapes.Side);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + units + ' ' + units + "\">\n";
  out += "<rect width=\"" + units + "\" height=\"" + units + "\" fill=\"";
  PutColor(out, Shapes.Background);
  // The triangles in drawing order: a subpath of a path for a flat one, a
  // path or group for a shaded one. The outlines are a pixel wide, round
  // where edges meet, so that a sliver grows no spike.
  out += "\"/>\n<g id=\"triangles\" stroke-width=\"10\" stroke-linejoin=\"round\">\n";
  const TIter end = Shapes.Triangles.end();
  for (TIter t = Shapes.Triangles.begin(); t != end;)
    t = t->Shaded ? PutShaded(out, t) : PutFlat(out, t, end);
  out += "</g>\n";
  PutOverlay(out, Shapes.Overlay);
  out += "</svg>\n";
  return out;
}

bool WriteSvg(const TPictureShapes& Shapes, const std::string& Path, std::string& Reason) {
  const std::string text = EncodeSvg(Shapes);
  return WriteFileAtomically(Path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, Reason);
}

}  // namespace tessvane
