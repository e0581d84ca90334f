/*
 * Turns the drawing window's drag, wheel and key signals into new panel texts through the
 * view_gesture functions. Show writes only the edits that changed and asks the frame worker for a
 * frame. FrameReady installs the frame's image and layers and keeps the frame's report. That
 * report reaches the status line only when no drag is under way and no frame is pending, so it
 * does not flicker while the view moves.
 */
#include "gui/view_control.h"

#include <QLineEdit>

#include "engine/view_gesture.h"
#include "gui/control_panel.h"
#include "io/error_place.h"
#include "io/run_report.h"

namespace {

using tessvane::TPanelTexts;

// Degrees the view turns for each press of an arrow key.
constexpr double kKeyTurnDegrees = 5;

}  // namespace

TViewControl::TViewControl(TControl_Panel& panel)
    : panel_(panel), frames_(panel.Engine().Image.Width(), panel.Engine().Image.Height()) {
  TDrawWindow* window = panel.Draw3D();
  // The texts at the start of the drag are the base that every later turn and pan is measured
  // from, so each signal carries the offset from the start, not a step.
  connect(window, &TDrawWindow::dragStarted, this, [this] {
    dragFrom_ = panel_.Texts();
    dragging_ = true;
  });
  // Grabbing the surface: it follows the hand across, and a downward pull tips its top towards the eye.
  connect(window, &TDrawWindow::turnDragged, this,
          [this](QPoint d) { Turn(-tessvane::kTurnStep * d.x(), tessvane::kTurnStep * d.y(), dragFrom_); });
  connect(window, &TDrawWindow::panDragged, this, &TViewControl::Pan);
  connect(window, &TDrawWindow::dragEnded, this, &TViewControl::DragEnded);
  connect(window, &TDrawWindow::zoomed, this, &TViewControl::Zoom);
  // Key turns build on the current texts, so repeated presses add up 5 degrees at a time.
  connect(window, &TDrawWindow::turnedByKey, this, [this](int across, int upwards) {
    Turn(-kKeyTurnDegrees * across, -kKeyTurnDegrees * upwards, panel_.Texts());
  });
  connect(window, &TDrawWindow::viewRestoreRequested, this, &TViewControl::Restore);
  connect(&frames_, &TFrameWorker::frameReady, this, &TViewControl::FrameReady);
}

void TViewControl::StartBegins(const TPanelTexts& texts) {
  // Frames still pending would show a view that Start is about to replace, so they are dropped.
  frames_.Cancel();
  started_ = texts;
}

tessvane::TFitSize TViewControl::Size() const {
  const TDrawWindow* window = panel_.Draw3D();
  return {window->width(), window->height(), window->Image()->width(), window->Image()->height()};
}

void TViewControl::Turn(double deltaAlfa, double deltaBeta, const TPanelTexts& from) {
  Show(tessvane::TurnView(from, deltaAlfa, deltaBeta));
}

void TViewControl::Pan(QPoint fromStart) {
  Show(tessvane::PanView(dragFrom_, fromStart.x(), fromStart.y(), Size()));
}

void TViewControl::Zoom(QPointF at, int steps) {
  Show(tessvane::ZoomView(panel_.Texts(), at.x(), at.y(), steps, Size()));
}

// Home: the view Start last drew, with the other inputs as they now stand.
void TViewControl::Restore() {
  TPanelTexts texts = panel_.Texts();
  // Only the six view inputs return to their Start values; f and the other inputs keep what is
  // typed now.
  for (auto text : {&TPanelTexts::Alfa, &TPanelTexts::Beta, &TPanelTexts::X1, &TPanelTexts::X2,
                    &TPanelTexts::Y1, &TPanelTexts::Y2})
    texts.*text = started_.*text;
  Show(texts);
}

// Writes the texts that changed into their edits and asks for their frame.
void TViewControl::Show(const TPanelTexts& texts) {
  // While a run draws, gestures change nothing, so the edits and the picture stay with the run.
  if (panel_.RunInProgress()) return;
  const TPanelTexts now = panel_.Texts();
  bool changed = false;
  for (const tessvane::TPanelInput& input : tessvane::kPanelInputs) {
    // Edits already holding the new text are not rewritten.
    if (now.*input.Text == texts.*input.Text) continue;
    panel_.Edit(input)->setText(QString::fromStdString(texts.*input.Text));
    changed = true;
  }
  // A gesture that leaves every text as it was asks for no frame.
  if (changed) frames_.Request(texts, panel_.Options(), panel_.FrameLayers());
}

void TViewControl::FrameReady(const TFrame& frame) {
  // Frames are drawn at the picture's own size, without the layers of a Start.
  panel_.FrameShown();
  // The frame replaces the engine's picture whole, and ShowChanges(true) repaints it in full
  // rather than only the changed rows.
  panel_.Engine().Image = frame.Image;
  panel_.Draw3D()->Image()->ShowChanges(true);
  if (!frame.Overlay.Empty()) panel_.Draw3D()->ShowLayers(frame.Overlay);
  const tessvane::TRunOptions& options = panel_.Options();
  if (frame.Error.Code != tessvane::TErrorCode::None) {
    std::string text = tessvane::MessageText(frame.Error.Code, panel_.Language());
    if (const auto point = tessvane::PointText(frame.Error)) text += " " + *point;
    report_ = QString::fromStdString(text);
  } else {
    report_ =
        frame.LeftOut ? QString::fromStdString(tessvane::LeftOutText(*frame.LeftOut, options)) : QString();
  }
  // During a drag or while more frames are queued, only report_ is updated; DragEnded or a later
  // frame shows it.
  if (!dragging_ && !frames_.Busy()) panel_.Draw3D()->Status()->Say(report_);
}

void TViewControl::DragEnded() {
  dragging_ = false;
  // When frames are still pending, the newest of them says what the status line shows.
  if (!frames_.Busy()) panel_.Draw3D()->Status()->Say(report_);
}
