// The run's host in the window: repaints the picture, yields to the event loop,
// sleeps through the pause and shows the two kinds of error box.
#pragma once

#include "engine/run.h"

class QWidget;
class TControl_Panel;

class TGuiHost : public tessvane::TRunHost {
 public:
  explicit TGuiHost(TControl_Panel& panel) : panel_(panel) {}
  void ShowPicture() override;
  void RepaintImage() override;
  bool ProcessMessages() override;
  void Pause(int milliseconds) override;
  void ShowError(const tessvane::TError& error) override;
  void ShowFloatError(const tessvane::TError& error) override;

 private:
  TControl_Panel& panel_;
};

// The application's standard error box: its title as caption, the error icon, OK.
void ShowApplicationError(QWidget* parent, const std::string& message);
