#include "io/pdf_file.h"

#include <memory>

#include <cairo-pdf.h>
#include <cairo.h>

#include "io/atomic_file.h"
#include "io/overlay_paint.h"

namespace tessvane {

namespace {

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (...) {
    // No exception may cross cairo's C frames.
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

void SetColor(cairo_t* cr, TColorRGB c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void AddTriangle(cairo_t* cr, const TDrawnTriangle& t) {
  cairo_move_to(cr, t.X[0], t.Y[0]);
  cairo_line_to(cr, t.X[1], t.Y[1]);
  cairo_line_to(cr, t.X[2], t.Y[2]);
  cairo_close_path(cr);
}

using TIter = std::vector<TDrawnTriangle>::const_iterator;

// Flat triangles one after the other in one colour as one path: nothing is
// painted between them, so filling them together paints what filling them in
// turn would. An outline in its colour covers the seam a viewer's
// antialiasing leaves between neighbours of different colours, where the
// background would show through both half-covered edges.
TIter PaintFlat(cairo_t* cr, TIter t, TIter end) {
  const TColorRGB color = t->Color[0];
  for (; t != end && !t->Shaded && t->Color[0] == color; ++t) AddTriangle(cr, *t);
  SetColor(cr, color);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  return t;
}

// Shaded triangles one after the other as the patches of one mesh (PDF's
// patch-mesh shading): a three-sided patch with straight sides blends its
// corners' colours exactly as a Gouraud triangle does. Later patches lie over
// earlier ones, as later triangles do, and a viewer paints the mesh as one
// shape, so no seams show between patches.
TIter PaintShaded(cairo_t* cr, TIter t, TIter end) {
  const std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> mesh(cairo_pattern_create_mesh(),
                                                                                &cairo_pattern_destroy);
  for (; t != end && t->Shaded; ++t) {
    cairo_mesh_pattern_begin_patch(mesh.get());
    cairo_mesh_pattern_move_to(mesh.get(), t->X[0], t->Y[0]);
    cairo_mesh_pattern_line_to(mesh.get(), t->X[1], t->Y[1]);
    cairo_mesh_pattern_line_to(mesh.get(), t->X[2], t->Y[2]);
    for (unsigned corner = 0; corner < 3; ++corner) {
      const TColorRGB c = t->Color[corner];
      cairo_mesh_pattern_set_corner_color_rgb(mesh.get(), corner, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    }
    cairo_mesh_pattern_end_patch(mesh.get());
  }
  cairo_set_source(cr, mesh.get());
  cairo_paint(cr);
  return t;
}

}  // namespace

bool EncodePdf(const TPictureShapes& Shapes, std::vector<uint8_t>& Bytes, std::string& Reason) {
  Bytes.clear();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&Collect, &Bytes, Shapes.Side, Shapes.Side);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Tessvane");
  // No creation date, which cairo would set to now: the same run gives the same
  // bytes, so a document's figures stay unchanged when drawn again unchanged.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  // Outlines a pixel of the picture wide, which covers a seam whole; round
  // where edges meet, so that a sliver of a triangle grows no spike.
  cairo_set_line_width(cr, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Shapes.Background);
  cairo_rectangle(cr, 0, 0, Shapes.Side, Shapes.Side);
  cairo_fill(cr);
  for (TIter t = Shapes.Triangles.begin(); t != Shapes.Triangles.end();)
    t = t->Shaded ? PaintShaded(cr, t, Shapes.Triangles.end()) : PaintFlat(cr, t, Shapes.Triangles.end());
  // Vector lines and real text, the font embedded.
  DrawOverlay(cr, Shapes.Overlay);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  Reason = cairo_status_to_string(status);
  return false;
}

bool WritePdf(const TPictureShapes& Shapes, const std::string& Path, std::string& Reason) {
  std::vector<uint8_t> bytes;
  return EncodePdf(Shapes, bytes, Reason) && WriteFileAtomically(Path, bytes, Reason);
}

}  // namespace tessvane
