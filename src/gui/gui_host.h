// The run's host in the window: repaints the picture (rows that change within
// one display frame are shown together, and the end of each pass at once), yields to the event loop,
// handles input at least every few tens of milliseconds between the yields and
// through the pause, shows the two kinds of error box, each with where the
// error is (after an error in f the function's edit selects the part
// concerned), and says in the drawing window's status line how many cells were
// left out.
#pragma once

#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include "engine/run.h"

class QWidget;
class TControl_Panel;

class TGuiHost : public tessvane::TRunHost {
  Q_DECLARE_TR_FUNCTIONS(TGuiHost)

 public:
  // Function: the text of f the run compiles, which the errors' spans refer to;
  // Options: those the run was started with.
  TGuiHost(TControl_Panel& panel, std::string function, const tessvane::TRunOptions& options);
  void ShowPicture() override;
  void RepaintImage() override;
  bool ProcessMessages() override;
  bool KeepAlive() override;
  void Pause(int milliseconds) override;
  void FirstPassEnded() override;
  void ShowError(const tessvane::TError& error) override;
  void ShowFloatError(const tessvane::TError& error) override;
  void CellsLeftOut(const tessvane::TLeftOut& count) override;

 private:
  // Handles what is waiting; false when the program is ending.
  bool HandleInput();
  // Shows the rows drawn since the last repaint.
  void ShowRows();
  void SelectInFunction(const tessvane::TError& error);

  TControl_Panel& panel_;
  std::string function_;
  const tessvane::TRunOptions& options_;
  QElapsedTimer sinceInput_;
  QElapsedTimer sinceShown_;  // invalid until the first repaint
  bool unshown_ = false;      // rows drawn and not yet shown
};

// The application's standard error box: its title as caption, the error icon,
// OK, and Detail (rich text) under the message where there is one.
void ShowApplicationError(QWidget* parent, const std::string& message, const QString& detail = {});

// The dialog's detail for an error in the typed Function: the text with the part
// concerned marked, and the point; empty for an error that concerns neither.
QString ErrorPlaceDetail(const std::string& function, const tessvane::TError& error);
