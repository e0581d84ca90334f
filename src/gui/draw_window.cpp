#include "gui/draw_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "io/overlay_paint.h"
#include "io/png_file.h"

TImageView::TImageView(const tessvane::TBitmap24& bitmap, QWidget* parent)
    : QWidget(parent), bitmap_(bitmap) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TImageView::SyncSize(int scale) {
  scale_ = scale;
  resize(bitmap_.Width() / scale, bitmap_.Height() / scale);
}

void TImageView::ShowLayered(tessvane::TBitmap24 layered) {
  layered_ = std::move(layered);
  layeredShown_ = true;
  update();
}

void TImageView::HideLayered() {
  if (!layeredShown_) return;
  layeredShown_ = false;
  layered_ = {};
  update();
}

void TImageView::paintEvent(QPaintEvent*) {
  const tessvane::TBitmap24& shown = Shown();
  if (shown.Width() == 0 || shown.Height() == 0) return;
  // Wraps the engine's rows in place: bytes blue, green, red, as the engine keeps them.
  QImage picture(shown.Bits(), shown.Width(), shown.Height(), shown.Stride(), QImage::Format_BGR888);
  picture.setDevicePixelRatio(scale_);
  QPainter painter(this);
  // A screen between two scales shows the larger picture reduced, not sampled.
  if (scale_ != devicePixelRatioF()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(0, 0, picture);
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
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
  panel_->setGeometry(0, 0, 500, 500);
  image_ = new TImageView(draw3d_.Image, panel_);
  image_->setObjectName("Image");
  memoryImage_ = new TImageView(draw3d_.MemoryImage, panel_);
  memoryImage_->setObjectName("MemoryImage");
  memoryImage_->hide();

  ChooseSaveFile = AskSaveChoice;
  ConfirmReplace = [](QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Question, tr("Save picture"),
                    tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setObjectName("ReplaceFileQuestion");
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
  };
  status_ = new TStatusLine(this);
  AddMenu();
  PlaceStatus();
  connect(image_, &TImageView::hovered, this, &TDrawWindow::ShowProbe);
  connect(image_, &TImageView::left, this, [this] { status_->SayOver(""); });
}

// Nothing over the background, nor while a run draws (the probe is clear then).
void TDrawWindow::ShowProbe(QPoint at) {
  status_->SayOver(QString::fromStdString(tessvane::ProbeText(Probe.At(at.x(), at.y()), ProbeLanguage)));
}

void TDrawWindow::ShowLayers(const tessvane::TOverlay& overlay) {
  tessvane::TBitmap24 layered = draw3d_.Image;
  tessvane::PaintOverlay(overlay, layered, draw3d_.Magnification);
  image_->ShowLayered(std::move(layered));
}

void TDrawWindow::HideLayers() { image_->HideLayered(); }

namespace {

QAction* NewAction(const QString& text, const char* name, QObject* parent, bool checkable = false) {
  auto* action = new QAction(text, parent);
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
  ShowHeightRange("", "");
  connect(HeightRangeAction, &QAction::triggered, this, &TDrawWindow::heightRangeRequested);
  AxesAction = NewAction(tr("Axes"), "AxesAction", this, true);
  connect(AxesAction, &QAction::toggled, this, &TDrawWindow::axesToggled);
  SideColorsAction = NewAction(tr("Side colours"), "SideColorsAction", this, true);
  HeightColorsAction = NewAction(tr("Colours by height"), "HeightColorsAction", this, true);
  auto* colors = new QActionGroup(this);
  colors->addAction(SideColorsAction);
  colors->addAction(HeightColorsAction);
  SideColorsAction->setChecked(true);
  connect(HeightColorsAction, &QAction::toggled, this, &TDrawWindow::heightColorsToggled);
  FitAction = NewAction(tr("Fit picture"), "FitAction", this);
  SharpAction = NewAction(tr("Sharp on high-density screens"), "SharpAction", this, true);
  connect(FitAction, &QAction::triggered, this, &TDrawWindow::fitRequested);
  // Ctrl+S works anywhere in the window; the menu belongs to the picture.
  addAction(SavePictureAction);
  auto separator = [this] {
    auto* s = new QAction(this);
    s->setSeparator(true);
    return s;
  };
  image_->addActions({SavePictureAction, CopyCommandLineAction, separator(), FarToNearAction, DepthTestAction,
                      HeadlightAction, LeaveOutAction, HeightRangeAction, SharpAction, separator(),
                      AxesAction, SideColorsAction, HeightColorsAction, separator(), FitAction});
  image_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TDrawWindow::ShowHeightRange(const QString& zMin, const QString& zMax) {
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
    path += "." + choice.Suffix;
    if (QFileInfo::exists(path) && !ConfirmReplace(this, path)) return;
  }
  const tessvane::TPictureOutput output{tessvane::FormatOfPath(path.toStdString()), path.toStdString()};
  const bool asShown = output.Format == tessvane::TPictureFormat::Png && !choice.Scale.Antialias &&
                       choice.Scale.Scale == draw3d_.Magnification;
  std::string reason;
  // A PNG as shown holds the layers as the window shows them.
  if (asShown ? tessvane::WritePng(image_->Shown(), output.Path, reason)
              : ExportPicture && ExportPicture(output, choice.Scale, reason))
    return;
  QMessageBox box(QMessageBox::Critical, tr("Save picture"),
                  tr("Cannot save %1: %2").arg(path, QString::fromStdString(reason)), QMessageBox::Ok, this);
  box.setObjectName("SavePictureErrorBox");
  box.exec();
}

void TDrawWindow::SetImage(int width, int height) {
  panel_->resize(width, height);
  draw3d_.SetImage(width * draw3d_.Magnification, height * draw3d_.Magnification);
  image_->SyncSize(draw3d_.Magnification);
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
  HideLayers();
  SetMagnification(SharpAction->isChecked() ? tessvane::ScaleForDensity(devicePixelRatioF()) : 1);
}

void TDrawWindow::SetMagnification(int32_t magnification) {
  if (magnification == draw3d_.Magnification) return;
  const int width = draw3d_.Image.Width() / draw3d_.Magnification;
  const int height = draw3d_.Image.Height() / draw3d_.Magnification;
  const int memoryWidth = draw3d_.MemoryImage.Width() / draw3d_.Magnification;
  const int memoryHeight = draw3d_.MemoryImage.Height() / draw3d_.Magnification;
  draw3d_.Magnification = magnification;
  SetImage(width, height);
  SetMemoryImage(memoryWidth, memoryHeight);
}

void TDrawWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closeRequested();
}
