// The drawing window: shows the engine's Image unscaled at its top-left corner.
// It is the main window: closing it ends the program, also during a run.
// The picture's context menu saves it, copies the panel's inputs as a command
// line and switches far-to-near drawing; the last two are the panel's business.
#pragma once

#include <functional>

#include <QWidget>

#include "engine/draw3d.h"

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
  tessvane::TDraw3D& Draw3D() const { return draw3d_; }

  // Asks for the file to save the picture to; an empty answer cancels. Tests replace it.
  std::function<QString(QWidget* parent)> ChooseSaveFile;
  // Asks whether the existing file Path may be replaced. Tests replace it.
  std::function<bool(QWidget* parent, const QString& path)> ConfirmReplace;
  // Writes Image as PNG to the chosen file (".png" added to a name without suffix,
  // asking first when that file exists).
  void SavePicture();

  QAction *SavePictureAction, *CopyCommandLineAction, *FarToNearAction;

 signals:
  void closeRequested();
  void copyCommandLineRequested();
  void farToNearToggled(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  tessvane::TDraw3D& draw3d_;
  QWidget* panel_;
  TImageView* image_;
  TImageView* memoryImage_;
};
