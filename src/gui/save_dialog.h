// What "Save picture…" asks: the file, and with it the format (by the file
// type chosen) and, for a PNG, the size and smooth edges. The picture as the
// window shows it, 500 x 500 and not smoothed, is the default.
#pragma once

#include <QString>

#include "io/picture_scale.h"

class QWidget;

struct TSaveChoice {
  TSaveChoice(QString path = {}) : Path(std::move(path)) {}  // NOLINT: a bare path is a choice
  QString Path;                                              // empty: cancelled
  QString Suffix = "png";  // given to a name typed without one: the chosen type's
  tessvane::TPictureScale Scale;
};

// Qt's own file dialog (not the platform's, which has no room for the size),
// with the picture's file types and a size row below the name.
TSaveChoice AskSaveChoice(QWidget* parent);
