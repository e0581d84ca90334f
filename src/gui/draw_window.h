// The drawing window: shows the engine's Image unscaled at its top-left corner,
// with a status line over its bottom edge. It is the main window: closing it
// ends the program, also during a run. The picture's context menu saves it,
// copies the panel's inputs as a command line, switches far-to-near drawing
// and leaving out undefined points, asks for a height range and fits the
// picture; all but saving are the panel's business. Dragging, the wheel and
// the keys turn, zoom and pan the view (see README); the window only says what
// the user did, in pixels and steps, and the panel changes the view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "engine/draw3d.h"
#include "gui/status_line.h"

// Shows a bitmap through a copy in the toolkit's fastest format, in which a
// repaint converts and uploads only the rows that changed since the last one.
class TImageView : public QWidget {
  Q_OBJECT
 public:
  TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent);
  // Follows the bitmap's size, as the image control does after SetImage.
  void SyncSize();
  // Shows the rows that changed: now, or (Later) at the next turn of the event loop.
  void ShowChanges(bool later = false);
  // What the screen was last given.
  const QImage& Displayed() const { return display_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Brings the copy up to date; the rows that changed, or an empty rectangle.
  QRect Sync();

  const tessvane::TBitmap24& bitmap_;
  std::vector<uint8_t> shown_;  // the bitmap's rows as last copied
  QImage display_;
};

class QAction;

class TDrawWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TDrawWindow(tessvane::TDraw3D& draw3d, QWidget* parent = nullptr);

  void SetImage(int width, int height);
  void SetMemoryImage(int width, int height);
  TImageView* Image() const { return image_; }
  TStatusLine* Status() const { return status_; }
  // The height range as the menu names it; empty texts: no range.
  void ShowHeightRange(const QString& zMin, const QString& zMax);
  tessvane::TDraw3D& Draw3D() const { return draw3d_; }

  // Asks for the file to save the picture to; an empty answer cancels. Tests replace it.
  std::function<QString(QWidget* parent)> ChooseSaveFile;
  // Asks whether the existing file Path may be replaced. Tests replace it.
  std::function<bool(QWidget* parent, const QString& path)> ConfirmReplace;
  // Writes Image as PNG to the chosen file (".png" added to a name without suffix,
  // asking first when that file exists).
  void SavePicture();

  QAction *SavePictureAction, *CopyCommandLineAction, *FarToNearAction, *LeaveOutAction, *HeightRangeAction,
      *FitAction;

 signals:
  void closeRequested();
  void copyCommandLineRequested();
  void farToNearToggled(bool on);
  void leaveOutToggled(bool on);
  void heightRangeRequested();
  void fitRequested();
  // A drag with the left button turns; with the middle one, or with Shift, it pans.
  void dragStarted();
  void turnDragged(QPoint fromStart);
  void panDragged(QPoint fromStart);
  void dragEnded();
  // Steps of the wheel or of + and -, about a pixel of the picture; positive zooms in.
  void zoomed(QPointF at, int steps);
  // An arrow key: Right is +1 across, Up is +1 upwards.
  void turnedByKey(int across, int upwards);
  void viewRestoreRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  tessvane::TDraw3D& draw3d_;
  QWidget* panel_;
  TImageView* image_;
  TImageView* memoryImage_;
  TStatusLine* status_;
  enum class TDrag { None, Turn, Pan } drag_ = TDrag::None;
  QPoint dragFrom_;
  int wheelEighths_ = 0;  // of a degree, short of a whole step (fine-grained wheels)

  void AddMenu();
  void PlaceStatus();
};
