#include "gui/control_panel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/fit.h"
#include "engine/fp_error.h"
#include "engine/overlay_layout.h"
#include "gui/gui_host.h"
#include "gui/height_range_dialog.h"
#include "io/overlay_paint.h"
#include "io/picture_export.h"
#include "io/render_options.h"

namespace {

using tessvane::kPanelInputs;
using tessvane::TInputRole;
using tessvane::TPanelInput;

// The panel's fonts are given by pixel height; where the named face is missing
// the nearest sans-serif face of that height stands in.
QFont PanelFont(int pixelHeight) {
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

// The panel's other controls, numbered into the same tab order as the edits.
struct TCaption {
  const char* Name;
  int Left, Top, Width, TabOrder;
  const char* Text;
  int PixelHeight;
};
constexpr TCaption kCaptions[] = {
    {"StaticText10", 26, 33, 76, 1, QT_TRANSLATE_NOOP("TControl_Panel", "Perspective"), 15},
    {"StaticText14", 159, 33, 39, 2, QT_TRANSLATE_NOOP("TControl_Panel", "Scale"), 15},
    {"StaticText15", 159, 59, 20, 3, QT_TRANSLATE_NOOP("TControl_Panel", "x ="), 15},
    {"StaticText16", 159, 85, 21, 4, QT_TRANSLATE_NOOP("TControl_Panel", "y ="), 15},
    {"StaticText1", 172, 143, 91, 10, QT_TRANSLATE_NOOP("TControl_Panel", "Function Limits"), 15},
    {"StaticText2", 159, 162, 20, 15, QT_TRANSLATE_NOOP("TControl_Panel", "x ="), 15},
    {"StaticText3", 159, 188, 21, 16, QT_TRANSLATE_NOOP("TControl_Panel", "y ="), 15},
    {"StaticText4", 13, 7, 38, 18, QT_TRANSLATE_NOOP("TControl_Panel", "f(x,y)="), 15},
    {"StaticText5", 7, 59, 93, 19, QT_TRANSLATE_NOOP("TControl_Panel", "Horizont. angle"), 15},
    {"StaticText6", 7, 85, 86, 20, QT_TRANSLATE_NOOP("TControl_Panel", "Vertical angle"), 15},
    {"StaticText7", 7, 111, 72, 23, QT_TRANSLATE_NOOP("TControl_Panel", "Center Dist."), 15},
    {"StaticText8", 218, 33, 106, 25, QT_TRANSLATE_NOOP("TControl_Panel", "No. of Segments."), 15},
    {"StaticText12", 8, 136, 32, 30, QT_TRANSLATE_NOOP("TControl_Panel", "Light"), 13},
    {"StaticText13", 7, 163, 93, 33, QT_TRANSLATE_NOOP("TControl_Panel", "Horizont. angle"), 15},
    {"StaticText17", 7, 189, 86, 34, QT_TRANSLATE_NOOP("TControl_Panel", "Vertical angle"), 15},
};

struct TButton {
  const char* Name;
  int Left, Top, TabOrder;
  const char* Text;
};
constexpr TButton kButtons[] = {{"Start_Button", 276, 162, 0, QT_TRANSLATE_NOOP("TControl_Panel", "Start")},
                                {"Exit_Button", 276, 188, 9, QT_TRANSLATE_NOOP("TControl_Panel", "Exit")}};

// A stand-in face is often wider than the narrow original, and the installed
// face may have no narrower cut to give for a stretch: measure the font the label
// actually gets, narrowing it and then making it smaller, until the caption fits.
void FitCaption(QLabel* label, QFont font) {
  auto fits = [label](const QFont& candidate) {
    label->setFont(candidate);
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width();
  };
  if (fits(font)) return;
  for (int pixelSize = font.pixelSize(); pixelSize > 1; --pixelSize) {
    font.setPixelSize(pixelSize);
    for (int stretch = 100; stretch >= 50; --stretch) {
      font.setStretch(stretch);
      if (fits(font)) return;
    }
  }
}

QLabel* AddCaption(QWidget* panel, const TCaption& c) {
  auto* label = new QLabel(TControl_Panel::tr(c.Text), panel);
  label->setObjectName(c.Name);
  label->setGeometry(c.Left, c.Top, c.Width, 20);
  FitCaption(label, PanelFont(c.PixelHeight));
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

QPushButton* AddButton(QWidget* panel, const TButton& b) {
  auto* button = new QPushButton(TControl_Panel::tr(b.Text), panel);
  button->setObjectName(b.Name);
  button->setGeometry(b.Left, b.Top, 40, 20);
  button->setAutoDefault(false);
  return button;
}

QLineEdit* AddEdit(QWidget* panel, const TPanelInput& input) {
  const tessvane::TPanelTexts defaults;
  auto* edit = new QLineEdit(QString::fromStdString(defaults.*input.Text), panel);
  edit->setObjectName(input.Name);
  edit->setGeometry(input.Left, input.Top, input.Width, 21);
  // The toolkit's edit lays out its whole text at every change: without a cap a
  // pasted megabyte stalls the panel for seconds at each key.
  edit->setMaxLength(input.MaxLength);
  edit->setEnabled(input.Role != TInputRole::DerivedY2);
  return edit;
}

}  // namespace

TControl_Panel::TControl_Panel(tessvane::TLanguage language, QWidget* parent)
    : QWidget(parent), language_(language) {
  setObjectName("Control_Panel");
  setWindowTitle(tr("Orlavista - Control Panel"));
  setFont(PanelFont(10));
  // The outer size 332 x 244 less a standard frame and title bar.
  setFixedSize(324, 217);
  move(46, 42);
  EndProgram = [] { QCoreApplication::exit(0); };
  AskHeightRange = [](QWidget* parent, std::string& zMin, std::string& zMax) {
    THeightRangeDialog dialog(QString::fromStdString(zMin), QString::fromStdString(zMax), parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    zMin = dialog.ZMin().toStdString();
    zMax = dialog.ZMax().toStdString();
    return true;
  };
  AddControls();
  SetDraw3D();
}

TControl_Panel::~TControl_Panel() = default;

void TControl_Panel::AddControls() {
  std::vector<std::pair<int, QWidget*>> byTabOrder;
  for (const TCaption& c : kCaptions) byTabOrder.emplace_back(c.TabOrder, AddCaption(this, c));
  for (const TButton& b : kButtons) byTabOrder.emplace_back(b.TabOrder, AddButton(this, b));
  for (std::size_t i = 0; i < std::size(kPanelInputs); ++i) {
    edits_[i] = AddEdit(this, kPanelInputs[i]);
    byTabOrder.emplace_back(kPanelInputs[i].TabOrder, edits_[i]);
    if (kPanelInputs[i].Role == TInputRole::LeavingSetsY2) edits_[i]->installEventFilter(this);
  }
  std::sort(byTabOrder.begin(), byTabOrder.end());
  // Stacked as the form creates them, later over earlier ("Function Limits"
  // overlaps its edits by a row); Tab visits the edits and buttons in this order.
  QWidget* previous = nullptr;
  for (const auto& [order, widget] : byTabOrder) {
    widget->raise();
    if (widget->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
  connect(findChild<QPushButton*>("Start_Button"), &QPushButton::clicked, this, &TControl_Panel::Plocha);
  connect(findChild<QPushButton*>("Exit_Button"), &QPushButton::clicked, this, &TControl_Panel::Exit);
}

QLineEdit* TControl_Panel::Edit(const TPanelInput& input) const {
  Q_ASSERT(&input >= std::begin(kPanelInputs) && &input < std::end(kPanelInputs));
  return edits_[static_cast<std::size_t>(&input - kPanelInputs)];
}

tessvane::TPanelTexts TControl_Panel::Texts() const {
  tessvane::TPanelTexts texts;
  for (std::size_t i = 0; i < std::size(kPanelInputs); ++i)
    texts.*kPanelInputs[i].Text = edits_[i]->text().toStdString();
  return texts;
}

void TControl_Panel::SetDraw3D() {
  view_.reset();
  draw3d_ = std::make_unique<TDrawWindow>(engine_);
  draw3d_->resize(500, 500);
  draw3d_->SetImage(500, 500);
  draw3d_->SetMemoryImage(500, 500);
  draw3d_->move(380, 40);
  draw3d_->setWindowTitle(tr("z=f(x,y) - Tessvane"));
  draw3d_->show();
  connect(draw3d_.get(), &TDrawWindow::closeRequested, this, &TControl_Panel::DrawWindowClosed);
  connect(draw3d_.get(), &TDrawWindow::farToNearToggled, this, [this](bool on) { options_.FarToNear = on; });
  connect(draw3d_.get(), &TDrawWindow::depthTestToggled, this, [this](bool on) { options_.DepthTest = on; });
  connect(draw3d_.get(), &TDrawWindow::headlightToggled, this, [this](bool on) { options_.Headlight = on; });
  connect(draw3d_.get(), &TDrawWindow::leaveOutToggled, this, [this](bool on) { options_.Holes = on; });
  connect(draw3d_.get(), &TDrawWindow::axesToggled, this, &TControl_Panel::SwitchAxes);
  // As far-to-near drawing: the colours apply from the next Start.
  connect(draw3d_.get(), &TDrawWindow::heightColorsToggled, this, [this](bool on) {
    options_.Colors = on ? tessvane::TSurfaceColors::Height : tessvane::TSurfaceColors::Sides;
  });
  draw3d_->ProbeLanguage = language_;
  connect(draw3d_.get(), &TDrawWindow::heightRangeRequested, this, &TControl_Panel::ChooseHeightRange);
  connect(draw3d_.get(), &TDrawWindow::fitRequested, this, &TControl_Panel::FitPicture);
  connect(draw3d_.get(), &TDrawWindow::copyCommandLineRequested, this, &TControl_Panel::CopyCommandLine);
  // The file holds what the copied command line draws: the inputs as they stand.
  draw3d_->ExportPicture = [this](const tessvane::TPictureOutput& output,
                                  const tessvane::TPictureScale& scale, std::string& why) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const tessvane::TOverlayLayers layers{axes_, options_.Colors == tessvane::TSurfaceColors::Height};
    const bool written = tessvane::ExportPicture(Texts(), options_, layers, output, scale, language_, why);
    QApplication::restoreOverrideCursor();
    return written;
  };
  view_ = std::make_unique<TViewControl>(*this);
}

void TControl_Panel::CopyCommandLine() {
  tessvane::TRenderRequest request;
  request.OutPath = "picture.png";
  request.Texts = Texts();
  request.FarToNear = options_.FarToNear;
  request.DepthTest = options_.DepthTest;
  request.Headlight = options_.Headlight;
  request.Holes = options_.Holes;
  request.ZMin = options_.ZMin;
  request.ZMax = options_.ZMax;
  request.Axes = axes_;
  if (options_.Colors == tessvane::TSurfaceColors::Height) request.Colors = "height";
  const std::string line = tessvane::RenderCommandLine(request);
  QGuiApplication::clipboard()->setText(QString::fromStdString(line));
}

// The axes come and go over a finished picture at once; they need no new run.
void TControl_Panel::SwitchAxes(bool on) {
  axes_ = on;
  if (completed_ && !running_) ShowLayers();
}

void TControl_Panel::FrameShown() {
  completed_ = false;
  draw3d_->HideLayers();
  draw3d_->Probe.Clear();
  draw3d_->DrawAtPictureSize();
}

tessvane::TOverlayLayers TControl_Panel::FrameLayers() const {
  return {axes_, options_.Colors == tessvane::TSurfaceColors::Height};
}

void TControl_Panel::ShowLayers() {
  const tessvane::TOverlayLayers layers{axes_, drawnColors_ == tessvane::TSurfaceColors::Height};
  if (layers.Any())
    draw3d_->ShowLayers(tessvane::LayOutLayers(engine_, runState_, layers));
  else
    draw3d_->HideLayers();
}

void TControl_Panel::ChooseHeightRange() {
  if (!AskHeightRange(draw3d_.get(), options_.ZMin, options_.ZMax)) return;
  draw3d_->ShowHeightRange(QString::fromStdString(options_.ZMin), QString::fromStdString(options_.ZMax));
}

void TControl_Panel::FitPicture() {
  if (running_) return;
  const tessvane::TFit fit = tessvane::FitPicture(
      Texts(), options_,
      {draw3d_->width(), draw3d_->height(), draw3d_->Image()->width(), draw3d_->Image()->height(),
       tessvane::FitReserve(options_.Colors, draw3d_->Image()->width())});
  if (fit.Outcome == tessvane::TFitOutcome::Refused) {
    draw3d_->Status()->Say(QString::fromUtf8(tessvane::MessageText(fit.Refusal)));
    return;
  }
  if (fit.Outcome == tessvane::TFitOutcome::Fitted) {
    using T = tessvane::TPanelTexts;
    Edit(tessvane::PanelInput(&T::X1))->setText(QString::fromStdString(fit.X1));
    Edit(tessvane::PanelInput(&T::X2))->setText(QString::fromStdString(fit.X2));
    Edit(tessvane::PanelInput(&T::Y1))->setText(QString::fromStdString(fit.Y1));
    Edit(tessvane::PanelInput(&T::Y2))->setText(QString::fromStdString(fit.Y2));
  }
  // Where the run itself will fail, it says why.
  Plocha();
}

void TControl_Panel::SetY2() {
  try {
    const tessvane::TPanelTexts t = Texts();
    const std::string text = tessvane::SetY2(t.X1, t.X2, t.Y1, draw3d_->width(), draw3d_->height(), engine_);
    Edit(tessvane::PanelInput(&tessvane::TPanelTexts::Y2))->setText(QString::fromStdString(text));
  } catch (const tessvane::FloatingPointError& e) {
    ShowApplicationError(this, tessvane::MessageText(tessvane::FloatFaultCode(e.Fault()), language_));
  }
}

void TControl_Panel::Plocha() {
  if (running_) return;  // one run at a time; a second click is ignored
  running_ = true;
  const tessvane::TPanelTexts texts = Texts();
  // A copy: an option switched while the run yields applies from the next Start.
  const tessvane::TRunOptions options = options_;
  view_->StartBegins(texts);
  TGuiHost host(*this, texts.Rov, options);
  draw3d_->Status()->Say("");
  draw3d_->PrepareRun();
  completed_ = false;
  draw3d_->Probe.Clear();
  lastOutcome_ = tessvane::RenderRun(texts, engine_, runState_, host, options);
  running_ = false;
  if (lastOutcome_ == tessvane::TRunOutcome::Completed && !ending_) {
    completed_ = true;
    drawnColors_ = options.Colors;
    draw3d_->Probe.Prepare(engine_, runState_, texts.Rov, options);
    ShowLayers();
  }
  // However the run ended (a message, a refusal, after clearing), the window
  // shows the picture as it now stands, the shaded pass's last rows included.
  draw3d_->Image()->ShowChanges();
}

void TControl_Panel::Exit() {
  draw3d_->hide();
  view_->Frames().Cancel();
  ending_ = true;  // a run in progress stops at its next yield
  EndProgram();
}

// As Exit: a run in progress stops at its next chance to handle input.
void TControl_Panel::DrawWindowClosed() {
  view_->Frames().Cancel();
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
