// What needs cairo, as a module of its own that the headless renderer loads
// only to write a PDF or to draw layers over a picture: cairo and the
// libraries it needs (fonts among them) load only then.
#include <new>

#include "io/overlay_paint.h"
#include "io/pdf_file.h"

extern "C" bool TessvaneWritePdf(const tessvane::TPictureShapes* Shapes, const char* Path,
                                 std::string* Reason) {
  try {
    return tessvane::WritePdf(*Shapes, Path, *Reason);
  } catch (const std::bad_alloc&) {
    *Reason = "out of memory";
    return false;
  }
}

// False only when memory runs out.
extern "C" bool TessvaneLayOutLayers(const tessvane::TDraw3D* Draw3D, const tessvane::TRunState* State,
                                     const tessvane::TOverlayLayers* Layers, tessvane::TOverlay* Overlay) {
  try {
    *Overlay = tessvane::LayOutLayers(*Draw3D, *State, *Layers);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

extern "C" bool TessvanePaintOverlay(const tessvane::TOverlay* Overlay, tessvane::TBitmap24* Picture) {
  try {
    tessvane::PaintOverlay(*Overlay, *Picture);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
