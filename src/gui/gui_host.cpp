#include "gui/gui_host.h"

#include <algorithm>

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "engine/fp_error.h"
#include "gui/control_panel.h"
#include "io/run_report.h"

void ShowApplicationError(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(tessvane::ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setObjectName("ApplicationErrorBox");
  box.exec();
}

namespace {

// Input waits at most this long between the run's yields: well under the tenth
// of a second in which a click on Exit or a window's close box must take effect.
constexpr int kInputEveryMilliseconds = 40;

}  // namespace

TGuiHost::TGuiHost(TControl_Panel& panel, const tessvane::TRunOptions& options)
    : panel_(panel), options_(options) {
  sinceInput_.start();
}

void TGuiHost::ShowPicture() { panel_.Draw3D()->setVisible(true); }

void TGuiHost::RepaintImage() { panel_.Draw3D()->Image()->repaint(); }

bool TGuiHost::HandleInput() {
  QApplication::processEvents();
  sinceInput_.restart();
  return !panel_.ending_;
}

bool TGuiHost::ProcessMessages() { return HandleInput(); }

bool TGuiHost::KeepAlive() {
  if (sinceInput_.elapsed() < kInputEveryMilliseconds) return !panel_.ending_;
  return HandleInput();
}

// The pause shows the flat picture for a while; Exit and the close box still
// work through it.
void TGuiHost::Pause(int milliseconds) {
  QElapsedTimer paused;
  paused.start();
  while (HandleInput()) {
    const qint64 left = milliseconds - paused.elapsed();
    if (left <= 0) break;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kInputEveryMilliseconds)));
  }
}

void TGuiHost::ShowError(const tessvane::TError& error) {
  QMessageBox box(QMessageBox::Critical, "Error", QString::fromUtf8(tessvane::MessageText(error.Code)),
                  QMessageBox::Ok, &panel_);
  box.setObjectName("ErrorDialog");
  box.exec();
}

void TGuiHost::ShowFloatError(const tessvane::TError& error) {
  ShowApplicationError(&panel_, tessvane::MessageText(error.Code));
}

void TGuiHost::CellsLeftOut(const tessvane::TLeftOut& count) {
  panel_.Draw3D()->Status()->Say(QString::fromStdString(tessvane::LeftOutText(count, options_)));
}
