#include "png_file.h"

#include <QImage>
#include <QImageWriter>

namespace tessvane {

bool WritePng(const TBitmap24& Bitmap, const QString& Path, QString& Reason) {
  // Wraps the rows in place: bytes blue, green, red, as the engine keeps them.
  const QImage wrapped(Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), Bitmap.Stride(),
                       QImage::Format_BGR888);
  // PNG whatever the name's suffix: the format never depends on what was typed.
  QImageWriter writer(Path, "png");
  if (writer.write(wrapped.convertToFormat(QImage::Format_RGB888))) return true;
  Reason = writer.errorString();
  return false;
}

}  // namespace tessvane
