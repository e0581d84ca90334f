// The drawing window: shows the engine's Image unscaled at its top-left corner,
// with a status line over its bottom edge. It is the main window: closing it
// ends the program, also during a run. The picture's context menu saves it,
// copies the panel's inputs as a command line, switches far-to-near drawing
// and leaving out undefined points, asks for a height range and fits the
// picture; all but saving are the panel's business.
#pragma once

#include <functional>

#include <QWidget>

#include "engine/draw3d.h"
#include "gui/status_line.h"

class TImageView : public QWidget {
  Q_OBJECT
 public:
  TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent);
  // Follows the bitmap's size, as the image control does after SetImage.
  void SyncSize();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const tessvane::TBitmap24& bitmap_;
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
  void PlaceStatus();
};
