// The run's host in the window: repaints the picture, yields to the event loop,
// handles input at least every few tens of milliseconds between the yields and
// through the pause, shows the two kinds of error box, and says in the drawing
// window's status line how many cells were left out.
#pragma once

#include <QElapsedTimer>

#include "engine/run.h"

class QWidget;
class TControl_Panel;

class TGuiHost : public tessvane::TRunHost {
 public:
  // Options: those the run was started with.
  TGuiHost(TControl_Panel& panel, const tessvane::TRunOptions& options);
  void ShowPicture() override;
  void RepaintImage() override;
  bool ProcessMessages() override;
  bool KeepAlive() override;
  void Pause(int milliseconds) override;
  void ShowError(const tessvane::TError& error) override;
  void ShowFloatError(const tessvane::TError& error) override;
  void CellsLeftOut(const tessvane::TLeftOut& count) override;

 private:
  // Handles what is waiting; false when the program is ending.
  bool HandleInput();

  TControl_Panel& panel_;
  const tessvane::TRunOptions& options_;
  QElapsedTimer sinceInput_;
};

// The application's standard error box: its title as caption, the error icon, OK.
void ShowApplicationError(QWidget* parent, const std::string& message);
