#include "io/overlay_paint.h"

#include <algorithm>
#include <memory>

#include <cairo.h>

#include "engine/color_map.h"
#include "engine/overlay_layout.h"
#include "engine/shading.h"
#include "io/picture_scale.h"

namespace tessvane {

namespace {

using TCairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

void SetColor(cairo_t* cr, TColorRGB c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Metrics free of hinting, so that a text measures the same at every scale
// and the layout holds wherever it is drawn.
void SelectFont(cairo_t* cr, double size, bool italic) {
  cairo_select_font_face(cr, "DejaVu Sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

class TCairoTextMeasure : public TTextMeasure {
 public:
  TCairoTextMeasure()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), &cairo_surface_destroy),
        cr_(cairo_create(surface_.get()), &cairo_destroy) {}
  TTextBox Measure(const std::string& Text, double Size, bool Italic) const override {
    SelectFont(cr_.get(), Size, Italic);
    cairo_text_extents_t e;
    cairo_text_extents(cr_.get(), Text.c_str(), &e);
    return {e.width, e.height, e.x_bearing, e.y_bearing};
  }

 private:
  TSurface surface_;
  TCairo cr_;
};

void DrawBar(cairo_t* cr, const TColorBar& bar) {
  cairo_pattern_t* ramp = cairo_pattern_create_linear(0, bar.Top + bar.Height, 0, bar.Top);
  for (int k = 0; k < kColorMapSize; ++k) {
    const TColorRGB c = ColorMapEntry(k);
    cairo_pattern_add_color_stop_rgb(ramp, k / (kColorMapSize - 1.0), c.r / 255.0, c.g / 255.0, c.b / 255.0);
  }
  cairo_rectangle(cr, bar.Left, bar.Top, bar.Width, bar.Height);
  cairo_set_source(cr, ramp);
  cairo_fill(cr);
  cairo_pattern_destroy(ramp);
}

// The halo as the glyphs' outlines stroked in the background's colour, then
// the text itself as text: a PDF keeps it as real text in the embedded face.
void DrawText(cairo_t* cr, const TOverlayText& t) {
  SelectFont(cr, t.Size, t.Italic);
  cairo_move_to(cr, t.OriginX, t.OriginY);
  cairo_text_path(cr, t.Text.c_str());
  SetColor(cr, kBackground, 0.8);
  cairo_stroke(cr);
  cairo_move_to(cr, t.OriginX, t.OriginY);
  SetColor(cr, kInk);
  cairo_show_text(cr, t.Text.c_str());
}

// Rows of the picture at a time, so that a picture of 4000 x 4000 needs no
// second copy of its size.
constexpr int32_t kBandRows = 512;

}  // namespace

TOverlay LayOutLayers(const TDraw3D& Draw3D, const TRunState& State, TOverlayLayers Layers) {
  return LayOutOverlay(Draw3D, State, Layers, TCairoTextMeasure());
}

void DrawOverlay(cairo_t* cr, const TOverlay& Overlay) {
  cairo_save(cr);
  if (Overlay.Bar.Shown) DrawBar(cr, Overlay.Bar);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, kInkWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  for (const TOverlayLine& l : Overlay.Lines) {
    cairo_move_to(cr, l.X1, l.Y1);
    cairo_line_to(cr, l.X2, l.Y2);
  }
  cairo_stroke(cr);
  // The halo: a stroke of the background's colour around each glyph, under it.
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const TOverlayText& t : Overlay.Texts) DrawText(cr, t);
  cairo_restore(cr);
}

void PaintOverlay(const TOverlay& Overlay, TBitmap24& Picture, double Scale) {
  if (Overlay.Empty()) return;
  const int32_t w = Picture.Width(), h = Picture.Height();
  const double scale = Scale > 0 ? Scale : static_cast<double>(w) / kPictureSide;
  for (int32_t top = 0; top < h; top += kBandRows) {
    const int32_t rows = std::min(kBandRows, h - top);
    const TSurface band(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, rows), &cairo_surface_destroy);
    uint8_t* data = cairo_image_surface_get_data(band.get());
    const int stride = cairo_image_surface_get_stride(band.get());
    // The bitmap's bytes are blue, green, red; cairo's pixels are 32-bit words
    // with red in bits 16 to 23, green 8 to 15 and blue 0 to 7.
    for (int32_t y = 0; y < rows; ++y) {
      const uint8_t* in = Picture.ScanLine(top + y);
      auto* out = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int32_t x = 0; x < w; ++x, in += 3) out[x] = uint32_t{in[2]} << 16 | uint32_t{in[1]} << 8 | in[0];
    }
    cairo_surface_mark_dirty(band.get());
    {
      const TCairo cr(cairo_create(band.get()), &cairo_destroy);
      cairo_translate(cr.get(), 0, -top);
      cairo_scale(cr.get(), scale, scale);
      DrawOverlay(cr.get(), Overlay);
    }
    cairo_surface_flush(band.get());
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* out = Picture.ScanLine(top + y);
      const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int32_t x = 0; x < w; ++x, out += 3) {
        out[0] = static_cast<uint8_t>(in[x]);
        out[1] = static_cast<uint8_t>(in[x] >> 8);
        out[2] = static_cast<uint8_t>(in[x] >> 16);
      }
    }
  }
}

}  // namespace tessvane
