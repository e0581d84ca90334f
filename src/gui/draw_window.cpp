/*
 * Shows the engine's bitmaps and turns the user's mouse, wheel and key input into signals for the
 * panel. TImageView keeps two things for the bitmap it shows: a byte copy of its rows as last seen
 * (shown_), and an RGB32 QImage made from them. Sync compares these rows to find what changed,
 * converts only those rows, and paintEvent draws the QImage scaled down by Magnification.
 * TDrawWindow places two such views over the engine's Image and MemoryImage and builds the
 * picture's context menu. Every menu action except saving only emits a signal for the panel.
 * Saving writes the shown picture as a PNG directly, or goes through ExportPicture.
 */
#include "gui/draw_window.h"

#include <algorithm>
#include <cstring>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "io/overlay_paint.h"
#include "io/png_file.h"

TImageView::TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent)
    : QWidget(parent), bitmap_(bitmap) {
  // paintEvent paints its whole rectangle from display_, so the toolkit need not clear the
  // background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, move events would come only while a button is held, and the probe would not
  // follow the mouse.
  setMouseTracking(true);
}

void TImageView::SyncSize(int scale) {
  scale_ = scale;
  display_ = QImage();  // made anew at the next paint, at this scale
  // Integer division: a 1000 x 1000 bitmap at scale 2 gives a 500 x 500 widget.
  resize(bitmap_.Width() / scale, bitmap_.Height() / scale);
}

void TImageView::ShowLayered(tessvane::TBitmap24 layered) {
  // Sync compares the new source row by row against shown_, so switching to the layered picture
  // repaints only the rows the layers touch.
  layered_ = std::move(layered);
  layeredShown_ = true;
  update();
}

void TImageView::HideLayered() {
  // Skips the repaint when the bitmap is already the one shown.
  if (!layeredShown_) return;
  layeredShown_ = false;
  // Releases the layered copy; Shown() falls back to the engine bitmap.
  layered_ = {};
  update();
}

// The rows of what is shown that changed since the last copy, converted into
// the display copy; the rectangle they cover in the widget, or an empty one.
QRect TImageView::Sync() {
  const tessvane::TBitmap24& source = Shown();
  const int w = source.Width(), h = source.Height();
  // An empty bitmap leaves display_ as it was and reports no change.
  if (w == 0 || h == 0) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  // After a resize every row counts as changed: shown_ is zeroed and the memcmp below is skipped.
  const bool resized = display_.width() != w || display_.height() != h;
  if (resized) {
    display_ = QImage(w, h, QImage::Format_RGB32);
    // The image's logical size becomes w/scale, the widget's size after SyncSize.
    display_.setDevicePixelRatio(scale_);
    shown_.assign(rowBytes * static_cast<std::size_t>(h), 0);
  }
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = source.ScanLine(y);
    uint8_t* copy = shown_.data() + rowBytes * static_cast<std::size_t>(y);
    // A row equal to its last copy costs only the comparison.
    if (!resized && std::memcmp(row, copy, rowBytes) == 0) continue;
    std::memcpy(copy, row, rowBytes);
    // Bytes blue, green, red, as the engine keeps them.
    auto* out = reinterpret_cast<QRgb*>(display_.scanLine(y));
    for (int x = 0; x < w; ++x) out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    // Unchanged rows between the first and last changed ones still fall inside the returned
    // rectangle.
    top = std::min(top, y);
    bottom = y;
  }
  if (bottom < 0) return {};
  // In the widget's own units: a picture drawn at Scale fills 1/Scale of its rows.
  return QRect(0, top / scale_, w / scale_, bottom / scale_ - top / scale_ + 1);
}

void TImageView::ShowChanges(bool later) {
  const QRect changed = Sync();
  if (changed.isEmpty()) return;
  // repaint paints at once, so a run in progress shows its rows before it carries on; update lets
  // the toolkit merge the areas.
  if (later)
    update(changed);
  else
    repaint(changed);
}

void TImageView::paintEvent(QPaintEvent* event) {
  // Rows changed behind the copy's back (a picture assigned whole) are shown too.
  const QRect changed = Sync();
  // The current paint covers only event->rect(); changed rows outside it get a paint of their own.
  if (!changed.isEmpty() && !event->rect().contains(changed)) update(changed);
  // Null until Sync has first seen a bitmap with a size.
  if (display_.isNull()) return;
  QPainter painter(this);
  // A screen between two scales shows the larger picture reduced, not sampled.
  if (scale_ != devicePixelRatioF()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect area = event->rect();
  // The source rectangle is in display_'s pixels: widget area (10, 10, 50 x 50) at scale 2 reads
  // (20, 20, 100 x 100).
  painter.drawImage(area, display_, QRect(area.topLeft() * scale_, area.size() * scale_));
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
  // Widget units times scale give the bitmap's pixels, the coordinates Probe.At takes.
  emit hovered((event->position() * scale_).toPoint());
  QWidget::mouseMoveEvent(event);
}

void TImageView::leaveEvent(QEvent* event) {
  emit left();
  QWidget::leaveEvent(event);
}

TDrawWindow::TDrawWindow(tessvane::TDraw3D& draw3d, QWidget* parent) : QWidget(parent), draw3d_(draw3d) {
  setObjectName("Draw3D");
  setWindowTitle(tr("3-D View Window "));
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  panel_ = new QWidget(this);
  panel_->setObjectName("Panel");
  // The panel starts at 500 x 500; SetImage resizes it.
  panel_->setGeometry(0, 0, 500, 500);
  // Both views hold references to the engine's bitmaps, so what the engine draws appears through
  // ShowChanges without any copy being handed over.
  image_ = new TImageView(draw3d_.Image, panel_);
  image_->setObjectName("Image");
  memoryImage_ = new TImageView(draw3d_.MemoryImage, panel_);
  memoryImage_->setObjectName("MemoryImage");
  // The memory image is shown only by SetMemoryImage, when the engine's MemoryImageVisible is set.
  memoryImage_->hide();

  ChooseSaveFile = AskSaveChoice;
  ConfirmReplace = [](QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Question, tr("Save picture"),
                    tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setObjectName("ReplaceFileQuestion");
    // Cancel is the default button, so pressing Enter does not replace the file.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
  };
  status_ = new TStatusLine(this);
  // Needed for keyPressEvent to receive the arrows, +, - and Home.
  setFocusPolicy(Qt::StrongFocus);
  // The picture's wheel events are the window's, whoever sends them (the
  // toolkit passes only spontaneous ones on to the parent).
  image_->installEventFilter(this);
  AddMenu();
  // Placed after status_ and panel_ exist, since it uses both.
  PlaceStatus();
  connect(image_, &TImageView::hovered, this, &TDrawWindow::ShowProbe);
  // An empty text clears the probe line once the mouse leaves the picture.
  connect(image_, &TImageView::left, this, [this] { status_->SayOver(""); });
}

// Nothing over the background, nor while a run draws (the probe is clear then).
void TDrawWindow::ShowProbe(QPoint at) {
  status_->SayOver(QString::fromStdString(tessvane::ProbeText(Probe.At(at.x(), at.y()), ProbeLanguage)));
}

void TDrawWindow::ShowLayers(const tessvane::TOverlay& overlay) {
  // The layers go onto a copy; PaintOverlay draws them at the current Magnification so they match
  // the picture's pixels.
  tessvane::TBitmap24 layered = draw3d_.Image;
  tessvane::PaintOverlay(overlay, layered, draw3d_.Magnification);
  image_->ShowLayered(std::move(layered));
}

void TDrawWindow::HideLayers() { image_->HideLayered(); }

namespace {

QAction* NewAction(const QString& text, const char* name, QObject* parent, bool checkable = false) {
  auto* action = new QAction(text, parent);
  // Tests find the action by this object name.
  action->setObjectName(name);
  action->setCheckable(checkable);
  return action;
}

}  // namespace

void TDrawWindow::AddMenu() {
  SavePictureAction = NewAction(tr("Save picture\u2026"), "SavePictureAction", this);
  SavePictureAction->setShortcut(QKeySequence::Save);
  connect(SavePictureAction, &QAction::triggered, this, &TDrawWindow::SavePicture);
  CopyCommandLineAction = NewAction(tr("Copy as command line"), "CopyCommandLineAction", this);
  connect(CopyCommandLineAction, &QAction::triggered, this, &TDrawWindow::copyCommandLineRequested);
  FarToNearAction = NewAction(tr("Draw far cells first"), "FarToNearAction", this, true);
  connect(FarToNearAction, &QAction::toggled, this, &TDrawWindow::farToNearToggled);
  DepthTestAction = NewAction(tr("Depth test"), "DepthTestAction", this, true);
  connect(DepthTestAction, &QAction::toggled, this, &TDrawWindow::depthTestToggled);
  HeadlightAction = NewAction(tr("Light with the eye"), "HeadlightAction", this, true);
  connect(HeadlightAction, &QAction::toggled, this, &TDrawWindow::headlightToggled);
  LeaveOutAction = NewAction(tr("Leave out undefined points"), "LeaveOutAction", this, true);
  connect(LeaveOutAction, &QAction::toggled, this, &TDrawWindow::leaveOutToggled);
  HeightRangeAction = NewAction("", "HeightRangeAction", this);
  // With both texts empty the caption is just "Height range…".
  ShowHeightRange("", "");
  connect(HeightRangeAction, &QAction::triggered, this, &TDrawWindow::heightRangeRequested);
  AxesAction = NewAction(tr("Axes"), "AxesAction", this, true);
  connect(AxesAction, &QAction::toggled, this, &TDrawWindow::axesToggled);
  SideColorsAction = NewAction(tr("Side colours"), "SideColorsAction", this, true);
  HeightColorsAction = NewAction(tr("Colours by height"), "HeightColorsAction", this, true);
  // An exclusive group: checking one colour unchecks the other, so only HeightColorsAction needs
  // its toggle connected.
  auto* colors = new QActionGroup(this);
  colors->addAction(SideColorsAction);
  colors->addAction(HeightColorsAction);
  // Checked before the connection below, so building the menu emits no heightColorsToggled.
  SideColorsAction->setChecked(true);
  connect(HeightColorsAction, &QAction::toggled, this, &TDrawWindow::heightColorsToggled);
  FitAction = NewAction(tr("Fit picture"), "FitAction", this);
  // Not connected: PrepareRun reads its state before each run.
  SharpAction = NewAction(tr("Sharp on high-density screens"), "SharpAction", this, true);
  connect(FitAction, &QAction::triggered, this, &TDrawWindow::fitRequested);
  // Ctrl+S works anywhere in the window; the menu belongs to the picture.
  addAction(SavePictureAction);
  // Each call makes a new separator action, so the three separators below are separate objects.
  auto separator = [this] {
    auto* s = new QAction(this);
    s->setSeparator(true);
    return s;
  };
  image_->addActions({SavePictureAction, CopyCommandLineAction, separator(), FarToNearAction, DepthTestAction,
                      HeadlightAction, LeaveOutAction, HeightRangeAction, SharpAction, separator(),
                      AxesAction, SideColorsAction, HeightColorsAction, separator(), FitAction});
  // The picture's actions become its right-click menu.
  image_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TDrawWindow::ShowHeightRange(const QString& zMin, const QString& zMax) {
  // For example, " 3 " and "" give " (from 3)".
  const QString low = zMin.trimmed(), high = zMax.trimmed();
  QString range;
  if (!low.isEmpty() && !high.isEmpty())
    range = tr(" (%1 to %2)").arg(low, high);
  else if (!low.isEmpty())
    range = tr(" (from %1)").arg(low);
  else if (!high.isEmpty())
    range = tr(" (up to %1)").arg(high);
  HeightRangeAction->setText(tr("Height range\u2026") + range);
}

void TDrawWindow::SavePicture() {
  const TSaveChoice choice = ChooseSaveFile(this);
  QString path = choice.Path;
  if (path.isEmpty()) return;
  // The dialog confirmed the name as typed; with its suffix added it names
  // another file, which nobody has yet agreed to replace.
  if (QFileInfo(path).suffix().isEmpty()) {
    // For example, "view" with Suffix "png" becomes "view.png".
    path += "." + choice.Suffix;
    if (QFileInfo::exists(path) && !ConfirmReplace(this, path)) return;
  }
  const tessvane::TPictureOutput output{tessvane::FormatOfPath(path.toStdString()), path.toStdString()};
  // A PNG at the shown scale without antialiasing is exactly the shown bitmap, layers included, so
  // no new run is needed. This is false when ExportPicture is unset.
  const bool asShown = output.Format == tessvane::TPictureFormat::Png && !choice.Scale.Antialias &&
                       choice.Scale.Scale == draw3d_.Magnification;
  std::string reason;
  // A PNG as shown holds the layers as the window shows them.
  if (asShown ? tessvane::WritePng(image_->Shown(), output.Path, reason)
              : ExportPicture && ExportPicture(output, choice.Scale, reason))
    return;
  // Reached on any failure, with the reason the writer gave.
  QMessageBox box(QMessageBox::Critical, tr("Save picture"),
                  tr("Cannot save %1: %2").arg(path, QString::fromStdString(reason)), QMessageBox::Ok, this);
  box.setObjectName("SavePictureErrorBox");
  box.exec();
}

void TDrawWindow::SetImage(int width, int height) {
  panel_->resize(width, height);
  // The panel is in widget units and the engine bitmap in picture pixels: 500 x 500 at
  // Magnification 2 makes a 1000 x 1000 bitmap.
  draw3d_.SetImage(width * draw3d_.Magnification, height * draw3d_.Magnification);
  image_->SyncSize(draw3d_.Magnification);
  // The view's visibility follows the engine's ImageVisible.
  image_->setVisible(draw3d_.ImageVisible);
  PlaceStatus();
}

// Over the bottom of the part of the picture the window shows.
void TDrawWindow::PlaceStatus() { status_->PlaceAlong(rect().intersected(panel_->geometry())); }

void TDrawWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceStatus();
}

void TDrawWindow::SetMemoryImage(int width, int height) {
  draw3d_.SetMemoryImage(width * draw3d_.Magnification, height * draw3d_.Magnification);
  memoryImage_->SyncSize(draw3d_.Magnification);
  memoryImage_->setVisible(draw3d_.MemoryImageVisible);
}

void TDrawWindow::PrepareRun() {
  // A new run draws the bare picture; its layers would no longer match it.
  HideLayers();
  SetMagnification(SharpAction->isChecked() ? tessvane::ScaleForDensity(devicePixelRatioF()) : 1);
}

void TDrawWindow::SetMagnification(int32_t magnification) {
  // An unchanged magnification keeps the bitmaps as they are.
  if (magnification == draw3d_.Magnification) return;
  // The widget sizes are taken under the old Magnification, because SetImage multiplies by the new
  // one. A 1000-wide bitmap at 2 gives 500, and at 1 that becomes a 500-wide bitmap.
  const int width = draw3d_.Image.Width() / draw3d_.Magnification;
  const int height = draw3d_.Image.Height() / draw3d_.Magnification;
  const int memoryWidth = draw3d_.MemoryImage.Width() / draw3d_.Magnification;
  const int memoryHeight = draw3d_.MemoryImage.Height() / draw3d_.Magnification;
  draw3d_.Magnification = magnification;
  SetImage(width, height);
  SetMemoryImage(memoryWidth, memoryHeight);
}

void TDrawWindow::closeEvent(QCloseEvent* event) {
  // The window may close; whether the program ends is for whoever handles closeRequested.
  event->accept();
  emit closeRequested();
}

void TDrawWindow::mousePressEvent(QMouseEvent* event) {
  const bool pan = event->button() == Qt::MiddleButton ||
                   (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
  // A second press during a drag, or a right click, is left to the base class, so the context menu
  // still opens.
  if (drag_ != TDrag::None || (!pan && event->button() != Qt::LeftButton))
    return QWidget::mousePressEvent(event);
  drag_ = pan ? TDrag::Pan : TDrag::Turn;
  // Later moves report their offset from this point, not from the previous move.
  dragFrom_ = event->position().toPoint();
  emit dragStarted();
}

void TDrawWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == TDrag::None) return QWidget::mouseMoveEvent(event);
  const QPoint fromStart = event->position().toPoint() - dragFrom_;
  if (drag_ == TDrag::Turn)
    emit turnDragged(fromStart);
  else
    emit panDragged(fromStart);
}

void TDrawWindow::mouseReleaseEvent(QMouseEvent* event) {
  // The drag ends only once neither the left nor the middle button is still held.
  if (drag_ == TDrag::None || (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
    return QWidget::mouseReleaseEvent(event);
  drag_ = TDrag::None;
  emit dragEnded();
}

void TDrawWindow::wheelEvent(QWheelEvent* event) {
  // A notch is 120 eighths of a degree; finer wheels add up to whole notches.
  wheelEighths_ += event->angleDelta().y();
  // Division truncates toward zero: three events of 50 give 150, one step, and 30 is kept. A total
  // of -150 gives -1 and keeps -30.
  const int steps = wheelEighths_ / 120;
  wheelEighths_ -= steps * 120;
  if (steps != 0) emit zoomed(event->position(), steps);
  // Accepted even without a whole step, so the event does not travel on to a parent.
  event->accept();
}

bool TDrawWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the picture's wheel events are taken; returning true keeps the picture from handling them
  // itself.
  if (watched != image_ || event->type() != QEvent::Wheel) return QWidget::eventFilter(watched, event);
  wheelEvent(static_cast<QWheelEvent*>(event));
  return true;
}

void TDrawWindow::keyPressEvent(QKeyEvent* event) {
  // The middle of the bitmap in its pixels: 500 wide gives 249.5.
  const QPointF centre((draw3d_.Image.Width() - 1) / 2.0, (draw3d_.Image.Height() - 1) / 2.0);
  switch (event->key()) {
    case Qt::Key_Left: emit turnedByKey(-1, 0); break;
    case Qt::Key_Right: emit turnedByKey(1, 0); break;
    case Qt::Key_Up: emit turnedByKey(0, 1); break;
    case Qt::Key_Down: emit turnedByKey(0, -1); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: emit zoomed(centre, 1); break;
    case Qt::Key_Minus: emit zoomed(centre, -1); break;
    case Qt::Key_Home: emit viewRestoreRequested(); break;
    // Other keys go to the base class, so they reach the parent as usual.
    default: return QWidget::keyPressEvent(event);
  }
}
