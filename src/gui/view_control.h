// Turning, zooming and panning the view from the drawing window: the panel's
// edits follow each change (engine/view_gesture.h does the sums) and a frame
// worker draws the new view off the toolkit's thread. An error in a frame goes
// to the drawing window's status line once the movement has stopped.
#pragma once

#include <QObject>
#include <QString>

#include "engine/fit.h"
#include "engine/panel_inputs.h"
#include "gui/frame_worker.h"

class TControl_Panel;

class TViewControl : public QObject {
  Q_OBJECT
 public:
  explicit TViewControl(TControl_Panel& panel);
  // Start is drawing Texts: no frame asked for before it is shown, and Home returns to them.
  void StartBegins(const tessvane::TPanelTexts& texts);
  TFrameWorker& Frames() { return frames_; }

 private:
  void Turn(double deltaAlfa, double deltaBeta, const tessvane::TPanelTexts& from);
  void Pan(QPoint fromStart);
  void Zoom(QPointF at, int steps);
  void Restore();
  void Show(const tessvane::TPanelTexts& texts);
  void FrameReady(const TFrame& frame);
  void DragEnded();
  tessvane::TFitSize Size() const;

  TControl_Panel& panel_;
  TFrameWorker frames_;
  tessvane::TPanelTexts dragFrom_, started_;
  bool dragging_ = false;
  QString report_;  // what the newest frame has to say
};
