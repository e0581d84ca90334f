// What the GUI tests share to hold the windows against the real program and
// to answer the message boxes they open. TESSVANE_EXE names the program.
#pragma once

#include <cstdint>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

// Runs a command line with bash in Folder, the real program first on PATH;
// false, with a warning that shows why, when it fails.
inline bool RunInShellIn(const QString& line, const QString& folder) {
  QProcess shell;
  shell.setWorkingDirectory(folder);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QFileInfo(TESSVANE_EXE).absolutePath() + ":" + env.value("PATH"));
  shell.setProcessEnvironment(env);
  shell.start("bash", {"-c", line});
  const bool ran = shell.waitForFinished(60000) && shell.exitStatus() == QProcess::NormalExit;
  if (ran && shell.exitCode() == 0) return true;
  qWarning("%s: %s", qPrintable(line), shell.readAllStandardError().constData());
  return false;
}

// The pixels of a PNG file as red, green, blue bytes, row by row.
inline std::vector<uint8_t> DecodedPicture(const QString& path) {
  const QImage image(path);
  std::vector<uint8_t> rgb;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      rgb.insert(rgb.end(), {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
                             static_cast<uint8_t>(qBlue(p))});
    }
  return rgb;
}

// The picture a copied command line draws when a shell runs it with the real
// program, in a folder of its own; empty when the line fails.
inline std::vector<uint8_t> RunInShell(const QString& line) {
  QTemporaryDir dir;
  if (!RunInShellIn(line, dir.path())) return {};
  return DecodedPicture(dir.filePath("picture.png"));
}

// While it lives, answers every message box that opens with OK and records the last one.
struct TBoxWatch {
  TBoxWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      ++boxes;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->button(QMessageBox::Ok)->click();
    });
    timer.start(10);
  }
  QTimer timer;
  int boxes = 0;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};
