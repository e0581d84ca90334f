#include "gui/gui_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "engine/fp_error.h"
#include "gui/control_panel.h"

void ShowApplicationError(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(tessvane::ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setObjectName("ApplicationErrorBox");
  box.exec();
}

void TGuiHost::ShowPicture() { panel_.Draw3D()->setVisible(true); }

void TGuiHost::RepaintImage() { panel_.Draw3D()->Image()->repaint(); }

bool TGuiHost::ProcessMessages() {
  QApplication::processEvents();
  return !panel_.ending_;
}

void TGuiHost::Pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

void TGuiHost::ShowError(const tessvane::TError& error) {
  QMessageBox box(QMessageBox::Critical, "Error", QString::fromUtf8(tessvane::MessageText(error.Code)),
                  QMessageBox::Ok, &panel_);
  box.setObjectName("ErrorDialog");
  box.exec();
}

void TGuiHost::ShowFloatError(const tessvane::TError& error) {
  ShowApplicationError(&panel_, tessvane::MessageText(error.Code));
}
