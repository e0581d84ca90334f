#include "gui/gui_host.h"

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>

#include "engine/fp_error.h"
#include "gui/control_panel.h"
#include "io/error_place.h"
#include "io/run_report.h"

namespace {

QString Escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

}  // namespace

void ShowApplicationError(QWidget* parent, const std::string& message, const QString& detail) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(tessvane::ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setObjectName("ApplicationErrorBox");
  box.setInformativeText(detail);
  box.exec();
}

namespace {

// Input waits at most this long between the run's yields: well under the tenth
// of a second in which a click on Exit or a window's close box must take effect.
constexpr int kInputEveryMilliseconds = 40;
// A display frame at 60 Hz: repaints closer together than this cannot be told apart.
constexpr qint64 kDisplayFrameNanoseconds = 16'666'667;

}  // namespace

TGuiHost::TGuiHost(TControl_Panel& panel, std::string function, const tessvane::TRunOptions& options)
    : panel_(panel), function_(std::move(function)), options_(options) {
  sinceInput_.start();
}

QString ErrorPlaceDetail(const std::string& function, const tessvane::TError& error) {
  QString detail;
  if (const auto marked = tessvane::MarkText(function, error)) {
    // The mark has a background too, so that a marked space shows; a place
    // between two characters shows as an insertion mark.
    const QString mark = marked->Marked.empty() ? QString::fromUtf8("\u2038") : Escaped(marked->Marked);
    detail += QString(
                  "<p style=\"white-space:pre; font-family:monospace\">%1"
                  "<span style=\"color:#b00000; background-color:#ffd8d8; font-weight:bold; "
                  "text-decoration:underline\">%2</span>%3</p>")
                  .arg(Escaped(marked->Before), mark, Escaped(marked->After));
  }
  if (const auto point = tessvane::PointText(error)) detail += "<p>" + Escaped(*point) + "</p>";
  return detail;
}

void TGuiHost::ShowPicture() { panel_.Draw3D()->setVisible(true); }

void TGuiHost::RepaintImage() {
  unshown_ = true;
  if (!sinceShown_.isValid() || sinceShown_.nsecsElapsed() >= kDisplayFrameNanoseconds) ShowRows();
}

void TGuiHost::ShowRows() {
  panel_.Draw3D()->Image()->ShowChanges();
  sinceShown_.start();
  unshown_ = false;
}

// The flat picture stands through the pause: its last rows must be on the screen.
void TGuiHost::FirstPassEnded() {
  if (unshown_) ShowRows();
}

bool TGuiHost::HandleInput() {
  // Rows held back for a frame still show while the run takes its time.
  if (unshown_ && sinceShown_.nsecsElapsed() >= kDisplayFrameNanoseconds) ShowRows();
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
  QMessageBox box(QMessageBox::Critical, tr("Error"),
                  QString::fromUtf8(tessvane::MessageText(error.Code, panel_.Language())), QMessageBox::Ok,
                  &panel_);
  box.setObjectName("ErrorDialog");
  box.setInformativeText(ErrorPlaceDetail(function_, error));
  box.exec();
  if (error.Span || error.Point) SelectInFunction(error);
}

void TGuiHost::ShowFloatError(const tessvane::TError& error) {
  ShowApplicationError(&panel_, tessvane::MessageText(error.Code, panel_.Language()),
                       ErrorPlaceDetail(function_, error));
}

// Spans count bytes of UTF-8, the edit counts UTF-16 units. An edit changed
// during the run no longer holds what the span refers to: it only gets the focus.
void TGuiHost::SelectInFunction(const tessvane::TError& error) {
  QLineEdit* edit = panel_.Edit(tessvane::PanelInput(&tessvane::TPanelTexts::Rov));
  edit->activateWindow();
  edit->setFocus(Qt::OtherFocusReason);
  if (!error.Span || edit->text().toStdString() != function_) return;
  const std::string_view typed = function_;
  const auto units = [&typed](std::size_t from, std::size_t bytes) {
    return static_cast<int>(QString::fromUtf8(typed.substr(from, bytes)).size());
  };
  const auto offset = static_cast<std::size_t>(error.Span->Offset);
  edit->setSelection(units(0, offset), units(offset, static_cast<std::size_t>(error.Span->Length)));
}

void TGuiHost::CellsLeftOut(const tessvane::TLeftOut& count) {
  panel_.Draw3D()->Status()->Say(QString::fromStdString(tessvane::LeftOutText(count, options_)));
}
