// Start's repaints: rows drawn within one display frame are shown together, yet
// the screen holds the whole flat picture through the pause and the whole
// shaded one at the end.
#include <QtTest>

#include "gui/control_panel.h"
#include "panel_children.h"

namespace {

// The displayed copy shows exactly the engine's bitmap.
bool DisplayShowsEngine(TControl_Panel& panel) {
  const tessvane::TBitmap24& image = panel.Engine().Image;
  const QImage& shown = panel.Draw3D()->Image()->Displayed();
  if (shown.width() != image.Width() || shown.height() != image.Height()) return false;
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.ScanLine(y);
    const auto* out = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    for (int x = 0; x < image.Width(); ++x)
      if (out[x] != qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x])) return false;
  }
  return true;
}

struct TPaintCount : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

}  // namespace

class RepaintTest : public QObject {
  Q_OBJECT
 private slots:
  void EachPassEndsOnTheScreen();
  void RowsWithinAFrameShareARepaint();
};

void RepaintTest::EachPassEndsOnTheScreen() {
  TControl_Panel panel;
  panel.EndProgram = [] {};
  panel.Options().PauseMilliseconds = 1500;
  panel.show();
  EditNamed(panel, "EditSegmY")->setText("41");  // rows of a pass that the screen would merge
  bool flatShown = false, inPause = false;
  QTimer::singleShot(700, &panel, [&] {
    inPause = panel.RunInProgress();
    flatShown = DisplayShowsEngine(panel);
  });
  ButtonNamed(panel, "Start_Button")->click();
  QCOMPARE(panel.LastOutcome(), tessvane::TRunOutcome::Completed);
  QVERIFY(inPause);
  QVERIFY(flatShown);
  QVERIFY(DisplayShowsEngine(panel));
}

void RepaintTest::RowsWithinAFrameShareARepaint() {
  TControl_Panel panel;
  panel.EndProgram = [] {};
  panel.Options().PauseMilliseconds = 0;
  panel.show();
  EditNamed(panel, "EditSegmX")->setText("500");
  EditNamed(panel, "EditSegmY")->setText("500");
  TPaintCount count;
  panel.Draw3D()->Image()->installEventFilter(&count);
  ButtonNamed(panel, "Start_Button")->click();
  QCOMPARE(panel.LastOutcome(), tessvane::TRunOutcome::Completed);
  // Row by row the two passes and the sampling would repaint some 1,500 times.
  QVERIFY2(count.paints > 1 && count.paints < 500, qPrintable(QString::number(count.paints)));
  QVERIFY(DisplayShowsEngine(panel));
}

QTEST_MAIN(RepaintTest)
#include "repaint_test.moc"
