// "Save picture…" beyond the picture on the screen: larger and smoother PNGs,
// PDF and SVG, drawn again from the panel's inputs; and the dialog that asks.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/control_panel.h"
#include "gui/save_dialog.h"
#include "panel_children.h"
#include "shell_runs.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TSaveChoice Choice(const QString& path, const char* suffix, int scale, bool antialias) {
  TSaveChoice choice(path);
  choice.Suffix = suffix;
  choice.Scale.Scale = scale;
  choice.Scale.Antialias = antialias;
  return choice;
}

}  // namespace

class SavePictureTest : public QObject {
  Q_OBJECT
  void SavedFilesMatchTheRenderer(bool layers);

 private slots:
  void LargerAndVectorFilesAreWhatTheCopiedLineWrites();
  void LayersGoIntoEveryFileAsTheRendererDrawsThem();
  void ARunThatFailsSavesNothingAndSaysWhy();
  void DialogOffersTypesAndSizes();
};

// Each file equals, byte for byte, the one `--render` of the copied command line
// writes with the same size or type: the window draws it with the renderer's code.
void SavePictureTest::LargerAndVectorFilesAreWhatTheCopiedLineWrites() { SavedFilesMatchTheRenderer(false); }

// So too with the axes and colours by height: the layers go into every file as
// `--render` draws them.
void SavePictureTest::LayersGoIntoEveryFileAsTheRendererDrawsThem() { SavedFilesMatchTheRenderer(true); }

void SavePictureTest::SavedFilesMatchTheRenderer(bool layers) {
  TControl_Panel panel;
  panel.Options().PauseMilliseconds = 0;
  panel.Options().Holes = true;
  EditNamed(panel, "EditRov")->setText("sqrt(4-x^2-y^2)*cos(x)");
  EditNamed(panel, "EditAlfa")->setText("35");
  TDrawWindow& draw = *panel.Draw3D();
  if (layers) {
    draw.AxesAction->trigger();
    draw.HeightColorsAction->trigger();
  }
  ButtonNamed(panel, "Start_Button")->click();
  draw.CopyCommandLineAction->trigger();
  const QString line = QGuiApplication::clipboard()->text();
  QVERIFY2(line.startsWith("tessvane --render picture.png ") && line.contains(" --holes "), qPrintable(line));
  QCOMPARE(line.contains(" --axes "), layers);
  const QString inputs = line.mid(QString("tessvane --render picture.png").size());

  QTemporaryDir dir;
  const struct {
    TSaveChoice choice;
    const char* written;
    const char* renderArgs;
    QByteArray head;  // the file's first bytes
  } cases[] = {
      {Choice(dir.filePath("large"), "png", 2, false), "large.png", "--render big.png --scale 2", "\x89PNG"},
      {Choice(dir.filePath("smooth.png"), "png", 1, true), "smooth.png", "--render big.png --antialias",
       "\x89PNG"},
      {Choice(dir.filePath("sheet"), "pdf", 1, false), "sheet.pdf", "--render big.pdf", "%PDF"},
      {Choice(dir.filePath("web"), "svg", 1, false), "web.svg", "--render big.svg", "<?xml"},
  };
  for (const auto& c : cases) {
    draw.ChooseSaveFile = [&](QWidget*) { return c.choice; };
    TBoxWatch watch;
    draw.SavePictureAction->trigger();
    QVERIFY2(watch.boxes == 0, qPrintable(watch.text));
    const QByteArray saved = ReadAll(dir.filePath(c.written));
    QVERIFY2(saved.startsWith(c.head), c.written);
    const QString rendered = QString(c.renderArgs).section(' ', 1, 1);
    QVERIFY(RunInShellIn("tessvane " + QString(c.renderArgs) + inputs, dir.path()));
    QVERIFY2(saved == ReadAll(dir.filePath(rendered)), c.written);
  }
  // A 500 x 500 PNG is the picture on the screen, written as it stands.
  QVERIFY(RunInShellIn(line, dir.path()));
  draw.ChooseSaveFile = [&](QWidget*) { return dir.filePath("shown.png"); };
  draw.SavePictureAction->trigger();
  QCOMPARE(ReadAll(dir.filePath("shown.png")), ReadAll(dir.filePath("picture.png")));
}

void SavePictureTest::ARunThatFailsSavesNothingAndSaysWhy() {
  TControl_Panel panel;
  panel.Options().PauseMilliseconds = 0;
  EditNamed(panel, "EditRov")->setText("ln(x)");
  QTemporaryDir dir;
  TDrawWindow& draw = *panel.Draw3D();
  draw.ChooseSaveFile = [&](QWidget*) { return Choice(dir.filePath("p"), "png", 2, false); };
  TBoxWatch watch;
  draw.SavePictureAction->trigger();
  QCOMPARE(watch.boxes, 1);
  QCOMPARE(watch.text,
           "Cannot save " + dir.filePath("p.png") + QString::fromUtf8(": Nepřípustný argument logaritmu"));
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The real dialog: three file types, the sizes, and smooth edges only for a PNG;
// choosing a type renames the file to its suffix.
void SavePictureTest::DialogOffersTypesAndSizes() {
  QTemporaryDir dir;
  const struct {
    int type;  // index of the file type chosen
    int size;  // index of the size chosen
    bool smooth;
    TSaveChoice expected;
    bool sizeEnabled;
    const char* shownName;
  } cases[] = {
      {0, 2, true, Choice(dir.filePath("x"), "png", 3, true), true, "picture.png"},
      {1, 2, true, Choice(dir.filePath("x"), "pdf", 1, false), false, "picture.pdf"},
      {2, 0, false, Choice(dir.filePath("x"), "svg", 1, false), false, "picture.svg"},
  };
  for (const auto& c : cases) {
    QStringList filters, sizes;
    bool sizeEnabled = !c.sizeEnabled;
    QString shownName;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      poll.stop();
      filters = dialog->nameFilters();
      auto* size = dialog->findChild<QComboBox*>("PictureSize");
      auto* smooth = dialog->findChild<QCheckBox*>("SmoothEdges");
      for (int i = 0; i < size->count(); ++i) sizes << size->itemText(i);
      size->setCurrentIndex(c.size);
      smooth->setChecked(c.smooth);
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      for (int i = 0; i < c.type; ++i) QTest::keyClick(types, Qt::Key_Down);
      sizeEnabled = size->isEnabled();
      shownName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(dir.filePath("x"));
      static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    });
    poll.start(10);
    const TSaveChoice choice = AskSaveChoice(nullptr);
    QCOMPARE(filters, QStringList({"PNG image (*.png)", "PDF document (*.pdf)", "SVG drawing (*.svg)"}));
    QCOMPARE(sizes.size(), 8);
    QCOMPARE(sizes.first(), QString("500 x 500 pixels"));
    QCOMPARE(sizes.last(), QString("4000 x 4000 pixels"));
    QCOMPARE(sizeEnabled, c.sizeEnabled);
    QCOMPARE(shownName, QString(c.shownName));
    QCOMPARE(choice.Path, c.expected.Path);
    QCOMPARE(choice.Suffix, c.expected.Suffix);
    QCOMPARE(choice.Scale.Scale, c.expected.Scale.Scale);
    QCOMPARE(choice.Scale.Antialias, c.expected.Scale.Antialias);
  }
}

QTEST_MAIN(SavePictureTest)
#include "save_picture_test.moc"
