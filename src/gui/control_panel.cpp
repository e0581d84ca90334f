#include "gui/control_panel.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/fp_error.h"
#include "gui/gui_host.h"
#include "io/render_options.h"

namespace {

// The panel's fonts are given by pixel height; where the named face is missing
// the nearest sans-serif face of that height stands in.
QFont PanelFont(int pixelHeight) {
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace

TControl_Panel::TControl_Panel(QWidget* parent) : QWidget(parent) {
  setObjectName("Control_Panel");
  setWindowTitle("Orlavista - Control Panel");
  setFont(PanelFont(10));
  // The outer size 332 x 244 less a standard frame and title bar.
  setFixedSize(324, 217);
  move(46, 42);
  EndProgram = [] { QCoreApplication::exit(0); };

  const tessvane::TPanelTexts defaults;
  Start_Button = AddButton("Start_Button", 276, 162, "Start");
  AddStatic("StaticText10", 26, 33, 76, "Perspective", 15);
  AddStatic("StaticText14", 159, 33, 39, "Scale", 15);
  AddStatic("StaticText15", 159, 59, 20, "x =", 15);
  AddStatic("StaticText16", 159, 85, 21, "y =", 15);
  EditX1 = AddEdit("EditX1", 185, 59, 40, defaults.X1.c_str());
  EditX2 = AddEdit("EditX2", 231, 59, 39, defaults.X2.c_str());
  EditY1 = AddEdit("EditY1", 185, 85, 40, defaults.Y1.c_str());
  EditY2 = AddEdit("EditY2", 231, 85, 39, defaults.Y2.c_str());
  EditY2->setEnabled(false);
  Exit_Button = AddButton("Exit_Button", 276, 188, "Exit");
  AddStatic("StaticText1", 172, 143, 91, "Function Limits", 15);
  EditBoundX1 = AddEdit("EditBoundX1", 185, 162, 40, defaults.BoundX1.c_str());
  EditBoundX2 = AddEdit("EditBoundX2", 231, 162, 39, defaults.BoundX2.c_str());
  EditBoundY1 = AddEdit("EditBoundY1", 185, 188, 40, defaults.BoundY1.c_str());
  EditBoundY2 = AddEdit("EditBoundY2", 231, 188, 39, defaults.BoundY2.c_str());
  AddStatic("StaticText2", 159, 162, 20, "x =", 15);
  AddStatic("StaticText3", 159, 188, 21, "y =", 15);
  EditRov = AddEdit("EditRov", 59, 7, 241, defaults.Rov.c_str());
  AddStatic("StaticText4", 13, 7, 38, "f(x,y)=", 15);
  AddStatic("StaticText5", 7, 59, 93, "Horizont. angle", 15);
  AddStatic("StaticText6", 7, 85, 86, "Vertical angle", 15);
  EditAlfa = AddEdit("EditAlfa", 106, 59, 39, defaults.Alfa.c_str());
  EditBeta = AddEdit("EditBeta", 106, 85, 39, defaults.Beta.c_str());
  AddStatic("StaticText7", 7, 111, 72, "Center Dist.", 15);
  EditD = AddEdit("EditD", 106, 111, 39, defaults.D.c_str());
  AddStatic("StaticText8", 218, 33, 106, "No. of Segments.", 15);
  EditSegmX = AddEdit("EditSegmX", 276, 59, 40, defaults.SegmX.c_str());
  EditSegmY = AddEdit("EditSegmY", 276, 85, 40, defaults.SegmY.c_str());
  AddStatic("StaticText12", 8, 136, 32, "Light", 13);
  EditAlfaLight = AddEdit("EditAlfaLight", 106, 162, 41, defaults.AlfaLight.c_str());
  EditBetaLight = AddEdit("EditBetaLight", 106, 188, 41, defaults.BetaLight.c_str());
  AddStatic("StaticText13", 7, 163, 93, "Horizont. angle", 15);
  AddStatic("StaticText17", 7, 189, 86, "Vertical angle", 15);

  // Tab visits the edits and buttons in the panel's tab order (static texts take no focus).
  QWidget* order[] = {Start_Button, EditX1,      EditX2,      EditY1,      EditY2,        Exit_Button,
                      EditBoundX1,  EditBoundX2, EditBoundY1, EditBoundY2, EditRov,       EditAlfa,
                      EditBeta,     EditD,       EditSegmX,   EditSegmY,   EditAlfaLight, EditBetaLight};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  for (QLineEdit* edit : {EditX1, EditX2, EditY1, EditBoundX1}) edit->installEventFilter(this);
  connect(Start_Button, &QPushButton::clicked, this, &TControl_Panel::Plocha);
  connect(Exit_Button, &QPushButton::clicked, this, &TControl_Panel::Exit);

  SetDraw3D();
}

TControl_Panel::~TControl_Panel() = default;

QLineEdit* TControl_Panel::AddEdit(const char* name, int left, int top, int width, const char* text) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), this);
  edit->setObjectName(name);
  edit->setGeometry(left, top, width, 21);
  edit->setMaxLength(std::numeric_limits<int>::max());  // the edits take text of any length
  return edit;
}

QLabel* TControl_Panel::AddStatic(const char* name, int left, int top, int width, const char* caption,
                                  int pixelHeight) {
  auto* label = new QLabel(caption, this);
  label->setObjectName(name);
  label->setGeometry(left, top, width, 20);
  // A stand-in face is often wider than the narrow original: narrow it, at the
  // same height, until the caption fits its place instead of being cut off.
  QFont font = PanelFont(pixelHeight);
  const int advance = QFontMetrics(font).horizontalAdvance(label->text());
  if (advance > width) font.setStretch(std::max(50, width * 100 / advance));
  label->setFont(font);
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

QPushButton* TControl_Panel::AddButton(const char* name, int left, int top, const char* caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setGeometry(left, top, 40, 20);
  button->setAutoDefault(false);
  return button;
}

tessvane::TPanelTexts TControl_Panel::Texts() const {
  tessvane::TPanelTexts t;
  auto text = [](const QLineEdit* e) { return e->text().toStdString(); };
  t.X1 = text(EditX1);
  t.X2 = text(EditX2);
  t.Y1 = text(EditY1);
  t.Y2 = text(EditY2);
  t.SegmX = text(EditSegmX);
  t.SegmY = text(EditSegmY);
  t.BoundX1 = text(EditBoundX1);
  t.BoundX2 = text(EditBoundX2);
  t.BoundY1 = text(EditBoundY1);
  t.BoundY2 = text(EditBoundY2);
  t.Alfa = text(EditAlfa);
  t.Beta = text(EditBeta);
  t.AlfaLight = text(EditAlfaLight);
  t.BetaLight = text(EditBetaLight);
  t.D = text(EditD);
  t.Rov = text(EditRov);
  return t;
}

void TControl_Panel::SetDraw3D() {
  draw3d_ = std::make_unique<TDrawWindow>(engine_);
  draw3d_->resize(500, 500);
  draw3d_->SetImage(500, 500);
  draw3d_->SetMemoryImage(500, 500);
  draw3d_->move(380, 40);
  draw3d_->setWindowTitle("z=f(x,y) - Tessvane");
  draw3d_->show();
  connect(draw3d_.get(), &TDrawWindow::closeRequested, this, &TControl_Panel::DrawWindowClosed);
  connect(draw3d_.get(), &TDrawWindow::farToNearToggled, this, [this](bool on) { options_.FarToNear = on; });
  connect(draw3d_.get(), &TDrawWindow::copyCommandLineRequested, this, [this] {
    const std::string line = tessvane::RenderCommandLine(Texts(), options_.FarToNear);
    QGuiApplication::clipboard()->setText(QString::fromStdString(line));
  });
}

void TControl_Panel::SetY2() {
  try {
    const std::string text =
        tessvane::SetY2(EditX1->text().toStdString(), EditX2->text().toStdString(),
                        EditY1->text().toStdString(), draw3d_->width(), draw3d_->height(), engine_);
    EditY2->setText(QString::fromStdString(text));
  } catch (const tessvane::FloatingPointError& e) {
    ShowApplicationError(this, e.what());
  }
}

void TControl_Panel::Plocha() {
  if (running_) return;  // one run at a time; a second click is ignored
  running_ = true;
  TGuiHost host(*this);
  // A copy: an option switched while the run yields applies from the next Start.
  const tessvane::TRunOptions options = options_;
  lastOutcome_ = tessvane::RenderRun(Texts(), engine_, runState_, host, options);
  running_ = false;
  if (endAfterRun_ && !ending_) {
    ending_ = true;
    EndProgram();
  }
}

void TControl_Panel::Exit() {
  draw3d_->hide();
  ending_ = true;  // a run in progress stops at its next yield
  EndProgram();
}

void TControl_Panel::DrawWindowClosed() {
  if (running_) {
    endAfterRun_ = true;
    return;
  }
  ending_ = true;
  EndProgram();
}

bool TControl_Panel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Only a move of the focus inside the panel counts as leaving the edit.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) SetY2();
  }
  return QWidget::eventFilter(watched, event);
}
