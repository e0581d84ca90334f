// A line of text over the bottom of the picture, for what the user should know
// without a dialog: how many cells a run left out, why Fit found no scale. It
// floats over the picture, so the drawing window keeps the picture's size (the
// panel derives Y2 from it); it is hidden while it has nothing to say, and
// clicks pass through it to the picture and its menu.
#pragma once

#include <QLabel>

class TStatusLine : public QLabel {
  Q_OBJECT
 public:
  explicit TStatusLine(QWidget* parent);
  // Shows Text, wrapped to the width of the area; an empty text hides the line.
  void Say(const QString& text);
  // A passing text, as what lies under the mouse: shown over what Say said
  // while it is not empty, which shows again once it is.
  void SayOver(const QString& text);
  // The line lies along the bottom of Area, given in the parent's coordinates.
  void PlaceAlong(const QRect& area);

 private:
  void Show();
  void Fit();
  QRect area_;
  QString said_, over_;
};
