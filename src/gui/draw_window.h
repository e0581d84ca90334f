// The drawing window: shows the engine's Image unscaled at its top-left corner,
// with a status line over its bottom edge. It is the main window: closing it
// ends the program, also during a run. The picture's context menu saves it,
// copies the panel's inputs as a command line, switches far-to-near drawing,
// the depth test, the light that travels with the eye, leaving out undefined
// points, the axes and the colours, asks for a height range and fits the
// picture; all but saving are the panel's business. Over a finished run it
// shows the layers (the picture with them drawn, the engine's Image
// untouched), and the values under the mouse in the status line. Dragging,
// the wheel and the keys turn, zoom and pan the view (see README); the window
// only says what the user did, in pixels and steps, and the panel changes the view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "engine/draw3d.h"
#include "engine/overlay.h"
#include "engine/surface_probe.h"
#include "gui/save_dialog.h"
#include "gui/status_line.h"
#include "io/picture_outputs.h"

// Shows a bitmap through a copy in the toolkit's fastest format, in which a
// repaint converts and uploads only the rows that changed since the last one.
class TImageView : public QWidget {
  Q_OBJECT
 public:
  TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent);
  // Follows the bitmap's size, as the image control does after SetImage; a
  // bitmap drawn at Scale fills 1/Scale of its size, in the screen's pixels.
  void SyncSize(int scale = 1);
  // Shows Layered, the bitmap with the layers drawn over it, instead of the bitmap.
  void ShowLayered(tessvane::TBitmap24 layered);
  void HideLayered();
  // What is shown: the layered picture or the bitmap.
  const tessvane::TBitmap24& Shown() const { return layeredShown_ ? layered_ : bitmap_; }
  // Shows the rows that changed: now, or (Later) at the next turn of the event loop.
  void ShowChanges(bool later = false);
  // What the screen was last given.
  const QImage& Displayed() const { return display_; }

 signals:
  void hovered(QPoint at);  // the mouse moved to At, in the bitmap's pixels
  void left();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Brings the copy up to date; the rows that changed, or an empty rectangle.
  QRect Sync();

  const tessvane::TBitmap24& bitmap_;
  tessvane::TBitmap24 layered_;
  bool layeredShown_ = false;
  int scale_ = 1;
  std::vector<uint8_t> shown_;  // the shown bitmap's rows as last copied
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

  // Asks for the file to save the picture to, its type and size; an empty path
  // cancels. Tests replace it.
  std::function<TSaveChoice(QWidget* parent)> ChooseSaveFile;
  // Asks whether the existing file Path may be replaced. Tests replace it.
  std::function<bool(QWidget* parent, const QString& path)> ConfirmReplace;
  // Draws the picture again into a file of another type or size; false and Why
  // when it cannot. The panel's business: it holds the inputs.
  std::function<bool(const tessvane::TPictureOutput& output, const tessvane::TPictureScale& scale,
                     std::string& why)>
      ExportPicture;
  // Before each run: the picture drawn at the screen's density while
  // SharpAction is checked, else at its own size, as always; no layers.
  void PrepareRun();
  // The picture at its own size, Magnification 1, as frames of the view draw it.
  void DrawAtPictureSize() { SetMagnification(1); }
  // Writes the chosen file (the type's suffix added to a name without one, asking
  // first when that file exists): Image as it is for a 500 x 500 PNG, else
  // through ExportPicture.
  void SavePicture();

  // The layers over the finished picture, drawn with cairo; nothing drawn
  // when Overlay is empty. Hidden while a run draws.
  void ShowLayers(const tessvane::TOverlay& overlay);
  void HideLayers();
  // What lies under the mouse: prepared by the panel after a completed run,
  // cleared when the next one starts; its messages in ProbeLanguage.
  tessvane::TSurfaceProbe Probe;
  tessvane::TLanguage ProbeLanguage = tessvane::TLanguage::Default;

  QAction *SavePictureAction, *CopyCommandLineAction, *FarToNearAction, *DepthTestAction, *HeadlightAction,
      *LeaveOutAction, *HeightRangeAction, *SharpAction, *AxesAction, *SideColorsAction, *HeightColorsAction,
      *FitAction;

 signals:
  void closeRequested();
  void copyCommandLineRequested();
  void farToNearToggled(bool on);
  void depthTestToggled(bool on);
  void headlightToggled(bool on);
  void leaveOutToggled(bool on);
  void axesToggled(bool on);
  void heightColorsToggled(bool on);  // else the side colours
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
  void SetMagnification(int32_t magnification);
  void PlaceStatus();
  void ShowProbe(QPoint at);
};
