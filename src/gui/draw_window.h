// The drawing window: shows the engine's Image unscaled at its top-left corner,
// with a status line over its bottom edge. It is the main window: closing it
// ends the program, also during a run. The picture's context menu saves it,
// copies the panel's inputs as a command line, switches far-to-near drawing,
// the depth test, the light that travels with the eye and leaving out
// undefined points, asks for a height range and fits the picture; all but
// saving are the panel's business.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "engine/draw3d.h"
#include "gui/save_dialog.h"
#include "gui/status_line.h"
#include "io/picture_outputs.h"

class TImageView : public QWidget {
  Q_OBJECT
 public:
  TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent);
  // Follows the bitmap's size, as the image control does after SetImage; a
  // bitmap drawn at Scale fills 1/Scale of its size, in the screen's pixels.
  void SyncSize(int scale = 1);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const tessvane::TBitmap24& bitmap_;
  int scale_ = 1;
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
  // SharpAction is checked, else at its own size, as always.
  void PrepareRun();
  // Writes the chosen file (the type's suffix added to a name without one, asking
  // first when that file exists): Image as it is for a 500 x 500 PNG, else
  // through ExportPicture.
  void SavePicture();

  QAction *SavePictureAction, *CopyCommandLineAction, *FarToNearAction, *DepthTestAction, *HeadlightAction,
      *LeaveOutAction, *HeightRangeAction, *FitAction, *SharpAction;

 signals:
  void closeRequested();
  void copyCommandLineRequested();
  void farToNearToggled(bool on);
  void depthTestToggled(bool on);
  void headlightToggled(bool on);
  void leaveOutToggled(bool on);
  void heightRangeRequested();
  void fitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  tessvane::TDraw3D& draw3d_;
  QWidget* panel_;
  TImageView* image_;
  TImageView* memoryImage_;
  TStatusLine* status_;

  void AddMenu();
  void SetMagnification(int32_t magnification);
  void PlaceStatus();
};
