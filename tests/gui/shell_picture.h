// The picture a command line copied from the panel draws when a shell runs it
// with the real program (TESSVANE_EXE), as red, green, blue bytes row by row.
#pragma once

#include <cstdint>
#include <vector>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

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
  QProcess shell;
  shell.setWorkingDirectory(dir.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QFileInfo(TESSVANE_EXE).absolutePath() + ":" + env.value("PATH"));
  shell.setProcessEnvironment(env);
  shell.start("bash", {"-c", line});
  if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
    qWarning("%s: %s", qPrintable(line), shell.readAllStandardError().constData());
    return {};
  }
  return DecodedPicture(dir.filePath("picture.png"));
}
