// The PDF writer as a module of its own, which the headless renderer loads
// only to write a PDF: cairo and the libraries it needs load only then.
#include <new>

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
