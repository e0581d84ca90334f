/*
 * Shows the engine's two 24-bit bitmaps in a window. Each TImageView paints its bitmap by wrapping
 * the rows without copying them. TDrawWindow keeps both views on one panel, with the memory view
 * hidden at first. SetImage and SetMemoryImage resize the engine's bitmap before the view, because
 * SyncSize reads that bitmap's size.
 */
#include "draw_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QPainter>

TImageView::TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent)
    : QWidget(parent), bitmap_(bitmap) {
  // The view is sized to its bitmap and painted entirely from it, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageView::SyncSize() { resize(bitmap_.Width(), bitmap_.Height()); }

void TImageView::paintEvent(QPaintEvent*) {
  // An empty bitmap leaves nothing to wrap or draw.
  if (bitmap_.Width() == 0 || bitmap_.Height() == 0) return;
  // Wraps the engine's rows in place: bytes blue, green, red, as the engine keeps them.
  const QImage picture(bitmap_.Bits(), bitmap_.Width(), bitmap_.Height(), bitmap_.Stride(),
                       QImage::Format_BGR888);
  QPainter painter(this);
  painter.drawImage(0, 0, picture);
}

TDrawWindow::TDrawWindow(tessvane::TDraw3D& draw3d, QWidget* parent)
    : QWidget(parent), draw3d_(draw3d) {
  setObjectName("Draw3D");
  setWindowTitle("3-D View Window ");
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  panel_ = new QWidget(this);
  panel_->setObjectName("Panel");
  panel_->setGeometry(0, 0, 500, 500);
  image_ = new TImageView(draw3d_.Image, panel_);
  image_->setObjectName("Image");
  memoryImage_ = new TImageView(draw3d_.MemoryImage, panel_);
  memoryImage_->setObjectName("MemoryImage");
  memoryImage_->hide();
}

void TDrawWindow::SetImage(int width, int height) {
  panel_->resize(width, height);
  draw3d_.SetImage(width, height);
  image_->SyncSize();
  image_->setVisible(draw3d_.ImageVisible);
}

void TDrawWindow::SetMemoryImage(int width, int height) {
  draw3d_.SetMemoryImage(width, height);
  memoryImage_->SyncSize();
  memoryImage_->setVisible(draw3d_.MemoryImageVisible);
}

void TDrawWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closeRequested();
}
