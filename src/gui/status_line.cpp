/*
 * Keeps two texts, the lasting one from Say and the passing one from SayOver, and shows the
 * passing one while it is not empty. Fit sets the label's height from its wrapped text and places
 * it at the bottom of the area.
 */
#include "gui/status_line.h"

#include <algorithm>

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName("StatusLine");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setWordWrap(true);
  // Light text on a dark band reads over any part of the surface.
  setStyleSheet("QLabel { background: rgb(40, 40, 40); color: white; padding: 3px 6px; }");
  hide();
}

void TStatusLine::Say(const QString& text) {
  said_ = text;
  Show();
}

void TStatusLine::SayOver(const QString& text) {
  over_ = text;
  Show();
}

void TStatusLine::Show() {
  const QString& text = over_.isEmpty() ? said_ : over_;
  setText(text);
  setVisible(!text.isEmpty());
  Fit();
}

void TStatusLine::PlaceAlong(const QRect& area) {
  area_ = area;
  Fit();
}

void TStatusLine::Fit() {
  // The height is the wrapped text's height, but never more than the area's height.
  const int height = std::min(heightForWidth(area_.width()), area_.height());
  // QRect's bottom is inclusive, hence the +1: for an area from y 0 to 499 and a height of 40, the
  // line starts at y 460.
  setGeometry(area_.left(), area_.bottom() + 1 - height, area_.width(), height);
  raise();
}
