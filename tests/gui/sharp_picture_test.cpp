// "Sharp on high-density screens", run on a screen of device pixel ratio 2
// (QT_SCALE_FACTOR=2): the picture is drawn at twice the size, shown a pixel
// of the picture per pixel of the screen in the same 500 x 500 of the window,
// and is what the renderer draws at --scale 2.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/control_panel.h"
#include "gui/view_control.h"
#include "panel_children.h"
#include "shell_runs.h"

namespace {

// The bitmap as an image of the toolkit's, for comparing pixels.
QImage AsImage(const tessvane::TBitmap24& bitmap) {
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_BGR888)
      .convertToFormat(QImage::Format_RGB888);
}

// The picture the copied line writes with Extra options, run by the real program.
QImage Rendered(const QString& line, const QString& extra) {
  QTemporaryDir dir;
  if (!RunInShellIn(line + " " + extra, dir.path())) return {};
  return QImage(dir.filePath("picture.png")).convertToFormat(QImage::Format_RGB888);
}

}  // namespace

class SharpPictureTest : public QObject {
  Q_OBJECT
 private slots:
  void SharpDrawsAtTheScreensDensity();
};

void SharpPictureTest::SharpDrawsAtTheScreensDensity() {
  TControl_Panel panel;
  panel.Options().PauseMilliseconds = 0;
  EditNamed(panel, "EditRov")->setText("sin(x)*cos(y)");
  TDrawWindow& draw = *panel.Draw3D();
  QCOMPARE(draw.devicePixelRatioF(), 2.0);
  QVERIFY(draw.SharpAction->isCheckable());
  QVERIFY(!draw.SharpAction->isChecked());
  QPushButton* start = ButtonNamed(panel, "Start_Button");
  draw.CopyCommandLineAction->trigger();
  const QString line = QGuiApplication::clipboard()->text();

  start->click();
  const QImage plain = AsImage(panel.Engine().Image);
  QCOMPARE(plain.size(), QSize(500, 500));
  QCOMPARE(plain, Rendered(line, ""));

  draw.SharpAction->trigger();
  start->click();
  QCOMPARE(panel.LastOutcome(), tessvane::TRunOutcome::Completed);
  const QImage sharp = AsImage(panel.Engine().Image);
  QCOMPARE(sharp.size(), QSize(1000, 1000));
  QCOMPARE(sharp, Rendered(line, "--scale 2"));
  // The same place in the window, each of the screen's pixels a pixel of the picture.
  QCOMPARE(draw.Image()->size(), QSize(500, 500));
  const QPixmap shown = draw.Image()->grab();
  QCOMPARE(shown.devicePixelRatio(), 2.0);
  QImage shownPixels = shown.toImage().convertToFormat(QImage::Format_RGB888);
  shownPixels.setDevicePixelRatio(1);
  QCOMPARE(shownPixels, sharp);
  // Y2 still follows the window's 500 x 500, not the bitmap's size.
  panel.SetY2();
  QCOMPARE(EditNamed(panel, "EditY2")->text(), QString("2.50"));

  // Saving a 500 x 500 PNG draws it again at that size; 1000 x 1000 is the picture shown.
  QTemporaryDir dir;
  for (const int scale : {1, 2}) {
    TSaveChoice choice(dir.filePath(QString("p%1.png").arg(scale)));
    choice.Scale.Scale = scale;
    draw.ChooseSaveFile = [&](QWidget*) { return choice; };
    draw.SavePictureAction->trigger();
    QCOMPARE(QImage(choice.Path).convertToFormat(QImage::Format_RGB888), scale == 1 ? plain : sharp);
  }

  // A turn's frames are drawn at the picture's own size, what the copied line draws.
  draw.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&draw));
  QTest::keyClick(&draw, Qt::Key_Right);
  for (int i = 0; i < 3000 && panel.View().Frames().Busy(); ++i) QTest::qWait(10);
  QVERIFY(!panel.View().Frames().Busy());
  QCOMPARE(EditNamed(panel, "EditAlfa")->text(), QString("15"));
  draw.CopyCommandLineAction->trigger();
  const QImage turned = AsImage(panel.Engine().Image);
  QCOMPARE(turned, Rendered(QGuiApplication::clipboard()->text(), ""));
  QCOMPARE(panel.Engine().Magnification, 1);
  QCOMPARE(draw.Image()->size(), QSize(500, 500));
  EditNamed(panel, "EditAlfa")->setText("20");
  start->click();
  QCOMPARE(AsImage(panel.Engine().Image), sharp);

  // Fit frames the 500 x 500 picture, as the copied line's --fit does.
  panel.FitPicture();
  const QString fitted = EditNamed(panel, "EditX1")->text() + " " + EditNamed(panel, "EditX2")->text() + " " +
                         EditNamed(panel, "EditY1")->text();
  QCOMPARE(fitted, "-3.15 2.56 -3.5");

  draw.SharpAction->trigger();
  EditNamed(panel, "EditX1")->setText("-3.5");
  EditNamed(panel, "EditX2")->setText("3");
  EditNamed(panel, "EditY1")->setText("-4");
  EditNamed(panel, "EditY2")->setText("2.50");
  start->click();
  QCOMPARE(AsImage(panel.Engine().Image), plain);
  QCOMPARE(draw.Image()->size(), QSize(500, 500));
}

QTEST_MAIN(SharpPictureTest)
#include "sharp_picture_test.moc"
