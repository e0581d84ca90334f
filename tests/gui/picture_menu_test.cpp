#include <functional>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/fit.h"
#include "gui/control_panel.h"
#include "gui/view_control.h"
#include "panel_children.h"
#include "shell_runs.h"

namespace {

// A bitmap's pixels as red, green, blue bytes, row by row.
std::vector<uint8_t> ShownPixels(const tessvane::TBitmap24& shown) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) {
      const uint8_t* p = shown.ScanLine(y) + 3 * x;
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  return rgb;
}

struct TPanelUnderTest {
  TPanelUnderTest() {
    panel.EndProgram = [this] { ++ended; };
    panel.Options().PauseMilliseconds = 0;
    panel.show();
  }
  QLineEdit* Edit(const char* name) { return EditNamed(panel, name); }
  QPushButton* Button(const char* name) { return ButtonNamed(panel, name); }
  TDrawWindow& Draw() { return *panel.Draw3D(); }
  // A surface that is not the default one, typed with characters a shell would
  // take for its own: parentheses, a star, a quote (the lenient conversion reads
  // "35'" as 35) and a scale edit left so that EditY2 follows.
  void TypeQuoteWorthyInputs() {
    Edit("EditRov")->setText("sin(x)*cos(y)");
    Edit("EditAlfa")->setText("35'");
    Edit("EditX1")->setText("-4");
    panel.SetY2();
  }
  void Start() {
    Button("Start_Button")->click();
    QCOMPARE(panel.LastOutcome(), tessvane::TRunOutcome::Completed);
  }
  QString CopiedLine() {
    Draw().CopyCommandLineAction->trigger();
    return QGuiApplication::clipboard()->text();
  }
  std::vector<uint8_t> Picture() { return ShownPixels(panel.Engine().Image); }
  TControl_Panel panel;
  int ended = 0;
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class PictureMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void PictureMenuOffersSaveCopyAndTheDrawingOptions();
  void SavePictureWritesTheImagePixels();
  void ANameWithoutSuffixAsksBeforeReplacingItsPng();
  void ReplaceQuestionOffersYesAndCancel();
  void CtrlSAsksForAFileAndCancelWritesNothing();
  void FailedSaveSaysWhy();
  void CopyAsCommandLineQuotesEveryInput();
  void CopiedLineRedrawsThePanelsPicture();
  void CopiedLineCarriesY2OfAResizedWindow();
  void FarToNearSwitchedDuringARunAppliesFromTheNextStart();
  void LeftOutCellsAreCountedInTheStatusLineWithoutADialog();
  void HeightRangeDialogSetsTheRangeAndCancelKeepsIt();
  void CopiedLineCarriesHolesAndTheRange();
  void FitWritesTheScaleEditsAndDrawsWhatTheCopiedLineDraws();
  void FitThatFindsNoScaleSaysWhyInTheStatusLine();
  void LayersShowOverThePictureAsTheCopiedLineDrawsThem();
  void ValuesUnderTheMouseInTheStatusLine();
};

void PictureMenuTest::PictureMenuOffersSaveCopyAndTheDrawingOptions() {
  TPanelUnderTest t;
  QStringList texts;
  QStringList names;
  QStringList options;  // the checkable items, each unchecked
  int polls = 0;
  std::function<void()> readMenu = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      if (++polls < 200) QTimer::singleShot(10, readMenu);
      return;
    }
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      texts << a->text();
      names << a->objectName();
      if (a->isCheckable() && !a->isChecked()) options << a->objectName();
    }
    menu->close();
  };
  QTimer::singleShot(0, readMenu);
  QWidget* image = t.Draw().Image();
  QContextMenuEvent event(QContextMenuEvent::Mouse, {20, 30}, image->mapToGlobal(QPoint(20, 30)));
  QApplication::sendEvent(image, &event);

  QCOMPARE(texts, QStringList({QString::fromUtf8("Save picture\u2026"), "Copy as command line",
                               "Draw far cells first", "Depth test", "Light with the eye",
                               "Leave out undefined points", QString::fromUtf8("Height range\u2026"),
                               "Sharp on high-density screens", "Axes", "Side colours", "Colours by height",
                               "Fit picture"}));
  QCOMPARE(names,
           QStringList({"SavePictureAction", "CopyCommandLineAction", "FarToNearAction", "DepthTestAction",
                        "HeadlightAction", "LeaveOutAction", "HeightRangeAction", "SharpAction", "AxesAction",
                        "SideColorsAction", "HeightColorsAction", "FitAction"}));
  QCOMPARE(options, QStringList({"FarToNearAction", "DepthTestAction", "HeadlightAction", "LeaveOutAction",
                                 "SharpAction", "AxesAction", "HeightColorsAction"}));
  QVERIFY(!t.panel.Options().FarToNear);
  QVERIFY(!t.panel.Options().DepthTest);
  QVERIFY(!t.panel.Options().Headlight);
  QVERIFY(!t.panel.Options().Holes);
  QCOMPARE(t.panel.Options().ZMin, std::string());
  QCOMPARE(t.panel.Options().ZMax, std::string());
  QCOMPARE(t.Draw().SavePictureAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  QVERIFY(t.Draw().AxesAction->isCheckable() && !t.Draw().AxesAction->isChecked());
  QVERIFY(t.Draw().SideColorsAction->isChecked() && !t.Draw().HeightColorsAction->isChecked());
}

void PictureMenuTest::SavePictureWritesTheImagePixels() {
  TPanelUnderTest t;
  t.TypeQuoteWorthyInputs();
  t.Start();
  const std::vector<uint8_t> shown = t.Picture();
  QTemporaryDir dir;
  const struct {
    const char *chosen, *written;
  } cases[] = {{"shot", "shot.png"}, {"named.png", "named.png"}, {"two.dots.png", "two.dots.png"}};
  for (const auto& c : cases) {
    QWidget* askedBy = nullptr;
    int questions = 0;  // none: no file of that name exists
    t.Draw().ConfirmReplace = [&](QWidget*, const QString&) { return ++questions, false; };
    t.Draw().ChooseSaveFile = [&](QWidget* parent) {
      askedBy = parent;
      return dir.filePath(c.chosen);
    };
    TBoxWatch watch;
    t.Draw().SavePictureAction->trigger();
    QCOMPARE(askedBy, &t.Draw());
    QCOMPARE(watch.boxes, 0);
    QCOMPARE(questions, 0);
    const QString path = dir.filePath(c.written);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), c.written);
    const QByteArray head = file.read(26);
    // PNG signature, then IHDR: width 500, height 500, 8 bits, colour type 2 (RGB).
    QCOMPARE(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(head.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(head.mid(16, 10), QByteArray("\0\0\x01\xf4\0\0\x01\xf4\x08\x02", 10));
    QVERIFY(DecodedPicture(path) == shown);
  }
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// The dialog confirmed "shot"; the program writes "shot.png", so it asks itself
// before replacing that file, and writes nothing when told not to.
void PictureMenuTest::ANameWithoutSuffixAsksBeforeReplacingItsPng() {
  TPanelUnderTest t;
  t.TypeQuoteWorthyInputs();
  t.Start();
  QTemporaryDir dir;
  const QString png = dir.filePath("shot.png");
  const struct {
    const char* chosen;
    bool answer;
    bool asked, replaced;
  } cases[] = {
      {"shot", false, true, false},
      {"shot", true, true, true},
      {"shot.png", false, false, true},  // the dialog itself asked about this very name
  };
  for (const auto& c : cases) {
    QFile old(png);
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old picture");
    old.close();
    t.Draw().ChooseSaveFile = [&](QWidget*) { return dir.filePath(c.chosen); };
    QStringList asked;
    QWidget* askedBy = nullptr;
    t.Draw().ConfirmReplace = [&](QWidget* parent, const QString& path) {
      askedBy = parent;
      asked << path;
      return c.answer;
    };
    TBoxWatch watch;
    t.Draw().SavePictureAction->trigger();
    QCOMPARE(asked, c.asked ? QStringList{png} : QStringList{});
    if (c.asked) QCOMPARE(askedBy, &t.Draw());
    QCOMPARE(watch.boxes, 0);
    if (c.replaced)
      QVERIFY(DecodedPicture(png) == t.Picture());
    else
      QCOMPARE(ReadAll(png), QByteArray("old picture"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"shot.png"});
  }
}

void PictureMenuTest::ReplaceQuestionOffersYesAndCancel() {
  TPanelUnderTest t;
  QTemporaryDir dir;
  QFile old(dir.filePath("shot.png"));
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old picture");
  old.close();
  t.Draw().ChooseSaveFile = [&](QWidget*) { return dir.filePath("shot"); };
  QString title, text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool cancelIsDefault = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = box->windowTitle();
    text = box->text();
    buttons = box->standardButtons();
    icon = box->icon();
    cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
    box->button(QMessageBox::Cancel)->click();
  });
  poll.start(10);
  t.Draw().SavePictureAction->trigger();
  QCOMPARE(title, QString("Save picture"));
  QCOMPARE(text, QString("shot.png already exists.\nDo you want to replace it?"));
  QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::Cancel);
  QCOMPARE(icon, QMessageBox::Question);
  QVERIFY(cancelIsDefault);
  QCOMPARE(ReadAll(dir.filePath("shot.png")), QByteArray("old picture"));
}

void PictureMenuTest::CtrlSAsksForAFileAndCancelWritesNothing() {
  TPanelUnderTest t;
  QTemporaryDir dir;
  // A relative name would land in the working directory: make that the one watched.
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  int asked = 0;
  t.Draw().ChooseSaveFile = [&](QWidget*) {
    ++asked;
    return QString();
  };
  t.Draw().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&t.Draw()));
  TBoxWatch watch;
  QTest::keyClick(&t.Draw(), Qt::Key_S, Qt::ControlModifier);
  QDir::setCurrent(before);
  QCOMPARE(asked, 1);
  QCOMPARE(watch.boxes, 0);
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void PictureMenuTest::FailedSaveSaysWhy() {
  TPanelUnderTest t;
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("taken.png"));
  const struct {
    QString chosen, text;
  } cases[] = {
      {dir.filePath("missing/p"),
       "Cannot save " + dir.filePath("missing/p.png") + ": No such file or directory"},
      {dir.filePath("taken.png"), "Cannot save " + dir.filePath("taken.png") + ": Is a directory"},
  };
  for (const auto& c : cases) {
    t.Draw().ChooseSaveFile = [&](QWidget*) { return c.chosen; };
    TBoxWatch watch;
    t.Draw().SavePictureAction->trigger();
    QCOMPARE(watch.boxes, 1);
    QCOMPARE(watch.title, QString("Save picture"));
    QCOMPARE(watch.text, c.text);
    QCOMPARE(watch.icon, QMessageBox::Critical);
  }
}

void PictureMenuTest::CopyAsCommandLineQuotesEveryInput() {
  TPanelUnderTest t;
  t.Edit("EditRov")->setText("sin(x)*cos(y)");
  t.Edit("EditAlfa")->setText("35'");
  t.Edit("EditBetaLight")->setText("40 $HOME\\");
  t.Edit("EditD")->setText("");
  // In the order of the panel's table of inputs.
  const QString rest =
      " --x1 '-3.5' --x2 '3' --y1 '-4' --segm-x '30' --segm-y '30' --bound-x1 '-2' --bound-x2 '2'"
      " --bound-y1 '-2' --bound-y2 '2' --alfa '35'\\''' --beta '30' --alfa-light '60'"
      " --beta-light '40 $HOME\\' --d '' --function 'sin(x)*cos(y)'";
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("before");
  t.Draw().CopyCommandLineAction->trigger();
  QCOMPARE(clipboard->text(), "tessvane --render picture.png" + rest);

  t.Draw().FarToNearAction->trigger();
  QVERIFY(t.Draw().FarToNearAction->isChecked());
  QVERIFY(t.panel.Options().FarToNear);
  t.Draw().CopyCommandLineAction->trigger();
  QCOMPARE(clipboard->text(), "tessvane --render picture.png --far-to-near" + rest);

  t.Draw().FarToNearAction->trigger();
  QVERIFY(!t.panel.Options().FarToNear);

  t.Draw().HeadlightAction->trigger();
  QVERIFY(t.panel.Options().Headlight);
  t.Draw().DepthTestAction->trigger();
  QVERIFY(t.panel.Options().DepthTest);
  t.Draw().CopyCommandLineAction->trigger();
  QCOMPARE(clipboard->text(), "tessvane --render picture.png --depth --headlight" + rest);
  t.Draw().DepthTestAction->trigger();
  t.Draw().HeadlightAction->trigger();
  QVERIFY(!t.panel.Options().DepthTest);
  QVERIFY(!t.panel.Options().Headlight);
}

// The copied line, run by a shell with the real program, draws what Start drew.
void PictureMenuTest::CopiedLineRedrawsThePanelsPicture() {
  TPanelUnderTest t;
  t.TypeQuoteWorthyInputs();
  QCOMPARE(t.Edit("EditY2")->text(), QString("3.00"));
  std::vector<uint8_t> panelPictures[2];
  for (const bool farToNear : {false, true}) {
    const QByteArray label = farToNear ? "far to near" : "grid order";
    t.Draw().FarToNearAction->setChecked(farToNear);
    t.Start();
    panelPictures[farToNear] = t.Picture();
    const QString line = t.CopiedLine();
    QCOMPARE(line.contains(" --far-to-near "), farToNear);
    QVERIFY2(!line.contains("--y2"), qPrintable(line));  // the renderer derives the same Y2 itself
    QVERIFY2(RunInShell(line) == panelPictures[farToNear], label.constData());
  }
  // The option matters for this surface, so the flag in the line is what made them agree.
  QVERIFY(panelPictures[0] != panelPictures[1]);

  // So do the depth test and the light that travels with the eye.
  t.Draw().FarToNearAction->setChecked(false);
  t.Draw().DepthTestAction->setChecked(true);
  t.Draw().HeadlightAction->setChecked(true);
  t.Start();
  const std::vector<uint8_t> both = t.Picture();
  const QString line = t.CopiedLine();
  QVERIFY2(line.contains(" --depth --headlight "), qPrintable(line));
  QVERIFY(RunInShell(line) == both);
  QVERIFY(both != panelPictures[0]);
}

// After the drawing window is resized and a scale edit is left, Y2 follows the
// window's shape; the copied line carries it, and draws what Start drew.
void PictureMenuTest::CopiedLineCarriesY2OfAResizedWindow() {
  TPanelUnderTest t;
  t.Draw().resize(600, 300);
  QApplication::setActiveWindow(&t.panel);
  QVERIFY(QTest::qWaitForWindowActive(&t.panel));
  t.Edit("EditX1")->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(t.Edit("EditX1"), Qt::Key_Tab);
  QCOMPARE(t.Edit("EditY2")->text(), QString("-0.75"));  // 300 * 6.5 / 600 - 4
  t.Start();
  const std::vector<uint8_t> panelPicture = t.Picture();
  const QString line = t.CopiedLine();
  QVERIFY2(line.contains(" --y2 '-0.75' "), qPrintable(line));
  QVERIFY(RunInShell(line) == panelPicture);
  // Without it the renderer would derive Y2 for its square picture and draw another one.
  QVERIFY(RunInShell(QString(line).remove(" --y2 '-0.75'")) != panelPicture);
}

void PictureMenuTest::FarToNearSwitchedDuringARunAppliesFromTheNextStart() {
  TPanelUnderTest t;
  t.TypeQuoteWorthyInputs();
  t.Start();
  const std::vector<uint8_t> gridOrder = t.Picture();
  bool switched = false;
  QTimer::singleShot(0, &t.panel, [&] {
    switched = t.panel.RunInProgress();
    t.Draw().FarToNearAction->trigger();
  });
  t.Start();
  QVERIFY(switched);
  QVERIFY(t.panel.Options().FarToNear);
  QVERIFY(t.Picture() == gridOrder);
  t.Start();
  QVERIFY(t.Picture() != gridOrder);
}

// The count of cells left out reaches the user in a line over the bottom of
// the picture: no dialog, no change of the window's size (from which the panel
// derives Y2), and gone once a run has nothing to say.
void PictureMenuTest::LeftOutCellsAreCountedInTheStatusLineWithoutADialog() {
  TPanelUnderTest t;
  TStatusLine* status = t.Draw().Status();
  QVERIFY(status->isHidden());
  t.Edit("EditRov")->setText("sqrt(1-x^2-y^2)");
  for (const char* name : {"EditBoundX1", "EditBoundY1"}) t.Edit(name)->setText("-1");
  for (const char* name : {"EditBoundX2", "EditBoundY2"}) t.Edit(name)->setText("1");
  const QSize size = t.Draw().size();
  t.Draw().LeaveOutAction->trigger();
  QVERIFY(t.panel.Options().Holes);
  TBoxWatch watch;
  t.Start();
  QCOMPARE(watch.boxes, 0);
  QVERIFY(status->isVisible());
  QVERIFY2(QRegularExpression("^[1-9][0-9]* of 930 cells left out where f is undefined$")
               .match(status->text())
               .hasMatch(),
           qPrintable(status->text()));
  QCOMPARE(t.Draw().size(), size);
  QCOMPARE(status->geometry().bottom(), t.Draw().Image()->geometry().bottom());
  QCOMPARE(status->width(), t.Draw().Image()->width());
  QVERIFY(status->height() < 40);
  // Clicks go through to the picture, whose menu is still there.
  QVERIFY(status->testAttribute(Qt::WA_TransparentForMouseEvents));

  t.Edit("EditRov")->setText("x*y");
  t.Start();
  QVERIFY(status->isHidden());
  QCOMPARE(watch.boxes, 0);
}

void PictureMenuTest::HeightRangeDialogSetsTheRangeAndCancelKeepsIt() {
  TPanelUnderTest t;
  const struct {
    const char *zMin, *zMax;
    bool ok;
    const char *expectMin, *expectMax, *menuText;
  } cases[] = {
      {"-1", "5", true, "-1", "5", "Height range\u2026 (-1 to 5)"},
      {"7", "8", false, "-1", "5", "Height range\u2026 (-1 to 5)"},
      {"", " 2,5", true, "", " 2,5", "Height range\u2026 (up to 2,5)"},
      {"0", "", true, "0", "", "Height range\u2026 (from 0)"},
      {"", "", true, "", "", "Height range\u2026"},
  };
  for (const auto& c : cases) {
    QString seenMin, seenMax;
    QTimer::singleShot(10, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->objectName(), QString("HeightRangeDialog"));
      auto* zMin = dialog->findChild<QLineEdit*>("EditZMin");
      auto* zMax = dialog->findChild<QLineEdit*>("EditZMax");
      seenMin = zMin->text();
      seenMax = zMax->text();
      zMin->setText(c.zMin);
      zMax->setText(c.zMax);
      c.ok ? dialog->accept() : dialog->reject();
    });
    const std::string before[2] = {t.panel.Options().ZMin, t.panel.Options().ZMax};
    t.Draw().HeightRangeAction->trigger();
    // The dialog opens on the range in force.
    QCOMPARE(seenMin.toStdString(), before[0]);
    QCOMPARE(seenMax.toStdString(), before[1]);
    QCOMPARE(t.panel.Options().ZMin, std::string(c.expectMin));
    QCOMPARE(t.panel.Options().ZMax, std::string(c.expectMax));
    QCOMPARE(t.Draw().HeightRangeAction->text(), QString::fromUtf8(c.menuText));
  }
}

// The volcano: with Holes and a highest height the picture differs from the
// plain one, and the copied line, run by a shell, draws what Start drew.
void PictureMenuTest::CopiedLineCarriesHolesAndTheRange() {
  TPanelUnderTest t;
  t.Edit("EditRov")->setText("1/(x^2+y^2)");
  t.panel.AskHeightRange = [](QWidget*, std::string& zMin, std::string& zMax) {
    zMin = "";
    zMax = "5";
    return true;
  };
  t.Draw().HeightRangeAction->trigger();
  t.Draw().LeaveOutAction->trigger();
  t.Start();
  const QString line = t.CopiedLine();
  QVERIFY2(line.startsWith("tessvane --render picture.png --z-max '5' --holes --x1 "), qPrintable(line));
  QVERIFY(!line.contains("--z-min"));
  QVERIFY(RunInShell(line) == t.Picture());
}

// Fit picture writes the edges the engine's fit chooses for this window into
// the Scale edits and draws with them; Start, the copied line and the fit all
// draw the same picture.
void PictureMenuTest::FitWritesTheScaleEditsAndDrawsWhatTheCopiedLineDraws() {
  for (const QSize size : {QSize(500, 500), QSize(600, 300)}) {
    TPanelUnderTest t;
    t.Draw().resize(size);
    t.Edit("EditRov")->setText("x^2-y^2");
    t.Edit("EditAlfa")->setText("200");
    t.Start();
    const std::vector<uint8_t> unfitted = t.Picture();
    const tessvane::TFit expected =
        tessvane::FitPicture(t.panel.Texts(), t.panel.Options(), {size.width(), size.height(), 500, 500});
    QCOMPARE(expected.Outcome, tessvane::TFitOutcome::Fitted);
    t.Draw().FitAction->trigger();
    QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Completed);
    QCOMPARE(t.Edit("EditX1")->text().toStdString(), expected.X1);
    QCOMPARE(t.Edit("EditX2")->text().toStdString(), expected.X2);
    QCOMPARE(t.Edit("EditY1")->text().toStdString(), expected.Y1);
    QCOMPARE(t.Edit("EditY2")->text().toStdString(), expected.Y2);
    QCOMPARE(t.Draw().size(), size);
    const std::vector<uint8_t> fitted = t.Picture();
    QVERIFY(fitted != unfitted);
    t.Start();
    QVERIFY(t.Picture() == fitted);
    QVERIFY(RunInShell(t.CopiedLine()) == fitted);
  }
}

void PictureMenuTest::FitThatFindsNoScaleSaysWhyInTheStatusLine() {
  TPanelUnderTest t;
  t.Edit("EditD")->setText("1");
  const QString x1 = t.Edit("EditX1")->text();
  TBoxWatch watch;
  t.Draw().FitAction->trigger();
  QCOMPARE(watch.boxes, 0);
  QVERIFY(t.Draw().Status()->isVisible());
  QCOMPARE(t.Draw().Status()->text(),
           QString::fromUtf8(tessvane::MessageText(tessvane::TErrorCode::FitBehindEye)));
  QCOMPARE(t.Edit("EditX1")->text(), x1);
  QVERIFY(t.Draw().Status()->geometry().bottom() == t.Draw().Image()->geometry().bottom());
}

// The layers lie over the finished picture in the window only: the engine's
// picture stays as without them, and the window shows, pixel for pixel, what
// the copied line's renderer writes.
void PictureMenuTest::LayersShowOverThePictureAsTheCopiedLineDrawsThem() {
  TPanelUnderTest t;
  t.Start();
  const std::vector<uint8_t> plain = t.Picture();
  t.Draw().AxesAction->trigger();  // at once over the finished picture
  QVERIFY(t.panel.Axes());
  const tessvane::TBitmap24& shown = t.Draw().Image()->Shown();
  QVERIFY(&shown != &t.panel.Engine().Image);
  QCOMPARE(t.Picture(), plain);
  t.Draw().HeightColorsAction->trigger();
  QVERIFY(!t.Draw().SideColorsAction->isChecked());
  t.Start();
  const QString line = t.CopiedLine();
  QVERIFY2(line.contains(" --colors 'height' ") || line.contains(" --colors height "), qPrintable(line));
  QVERIFY2(line.contains(" --axes"), qPrintable(line));
  const std::vector<uint8_t> layered = ShownPixels(t.Draw().Image()->Shown());
  QVERIFY(layered != t.Picture());
  QVERIFY(RunInShell(line) == layered);
  // A turn's frame has the layers laid out over its own run: the window shows
  // what the copied line draws. Nothing is probed until the next Start.
  t.Draw().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&t.Draw()));
  QTest::keyClick(&t.Draw(), Qt::Key_Left);
  for (int i = 0; i < 3000 && t.panel.View().Frames().Busy(); ++i) QTest::qWait(10);
  QCOMPARE(t.Edit("EditAlfa")->text(), QString("25"));
  QVERIFY(RunInShell(t.CopiedLine()) == ShownPixels(t.Draw().Image()->Shown()));
  QVERIFY(!t.Draw().Probe.At(250, 250).Hit);
  t.Edit("EditAlfa")->setText("20");
  // Off again: the window shows the engine's picture itself.
  t.Draw().AxesAction->trigger();
  t.Draw().SideColorsAction->trigger();
  t.Start();
  QCOMPARE(&t.Draw().Image()->Shown(), &t.panel.Engine().Image);
  QCOMPARE(t.Picture(), plain);
}

// Over the plane z = x + y the status line shows the point under the mouse;
// over the background nothing; the picture stays as it was.
void PictureMenuTest::ValuesUnderTheMouseInTheStatusLine() {
  TPanelUnderTest t;
  t.Edit("EditRov")->setText("x+y");
  t.Start();
  const std::vector<uint8_t> before = t.Picture();
  QWidget* image = t.Draw().Image();
  const tessvane::TScreenPoint at = t.panel.Engine().ProjectToScreen({1, -0.5, 0.5});
  QMouseEvent move(QEvent::MouseMove, QPointF(at.x, at.y), image->mapToGlobal(QPointF(at.x, at.y)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(image, &move);
  const QString said = t.Draw().Status()->text();
  QVERIFY2(said.startsWith("x = 1") || said.startsWith("x = 0.9"), qPrintable(said));
  QVERIFY2(said.contains(", f(x,y) = 0.4") || said.contains(", f(x,y) = 0.5"), qPrintable(said));
  QVERIFY(t.Draw().Status()->isVisible());
  QMouseEvent off(QEvent::MouseMove, QPointF(2, 2), image->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(image, &off);
  QVERIFY(t.Draw().Status()->isHidden());
  QCOMPARE(t.Picture(), before);
}

QTEST_MAIN(PictureMenuTest)
#include "picture_menu_test.moc"
