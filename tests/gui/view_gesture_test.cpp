// Turning, zooming and panning in the real drawing window with the toolkit's
// mouse and key events: whatever the sequence, the window ends showing exactly
// what the copied command line draws, the edits hold texts a person types, the
// frames drawn off the toolkit's thread let newer views overtake older ones, and
// Exit or the close box during a drag end the program cleanly.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include "gui/control_panel.h"
#include "io/overlay_paint.h"
#include "panel_children.h"
#include "shell_runs.h"

namespace {

std::vector<uint8_t> Rgb(const tessvane::TBitmap24& image) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x)
      rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
  }
  return rgb;
}

constexpr char kSlowSurface[] = "sin(x*y)^2+cos(x)^3*exp(-y^2)-sqrt(abs(x*y)+1)";

// Every line, text and box of the layers, to the bit.
std::string Described(const tessvane::TOverlay& overlay) {
  std::ostringstream out;
  out << std::hexfloat;
  for (const tessvane::TOverlayLine& l : overlay.Lines)
    out << l.X1 << ' ' << l.Y1 << ' ' << l.X2 << ' ' << l.Y2 << ';';
  for (const tessvane::TOverlayText& t : overlay.Texts)
    out << t.Text << ' ' << t.Size << ' ' << t.Italic << ' ' << t.X << ' ' << t.Y << ' ' << t.Width << ' '
        << t.Height << ' ' << t.OriginX << ' ' << t.OriginY << ';';
  const tessvane::TColorBar& b = overlay.Bar;
  out << b.Shown << ' ' << b.Left << ' ' << b.Top << ' ' << b.Width << ' ' << b.Height;
  return out.str();
}

// What the run on its own draws for a view: its picture and its layers.
struct TAlone {
  std::vector<uint8_t> Picture;
  std::string Layers;
};
TAlone DrawnAlone(const tessvane::TPanelTexts& texts, tessvane::TRunOptions options,
                  tessvane::TOverlayLayers layers = {}) {
  tessvane::TDraw3D draw3d;
  draw3d.SetImage(500, 500);
  draw3d.SetMemoryImageSize(500, 500);
  tessvane::TRunState state;
  tessvane::TRunHost host;
  options.PauseMilliseconds = 0;
  tessvane::RenderRun(texts, draw3d, state, host, options);
  return {Rgb(draw3d.Image), Described(tessvane::LayOutLayers(draw3d, state, layers))};
}

struct TPanelUnderTest {
  TPanelUnderTest() {
    panel.EndProgram = [this] { ++ended; };
    panel.Options().PauseMilliseconds = 0;
    panel.show();
  }
  QLineEdit* Edit(const char* name) { return EditNamed(panel, name); }
  // A surface whose frames take a while: Segments a side of an f that costs.
  void SlowSurface(const char* segments) {
    Edit("EditSegmX")->setText(segments);
    Edit("EditSegmY")->setText(segments);
    Edit("EditRov")->setText(kSlowSurface);
  }
  TDrawWindow& Draw() { return *panel.Draw3D(); }
  QWidget* Picture() { return Draw().Image(); }
  void Drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to, int moves = 4) {
    QTest::mousePress(Picture(), button, modifiers, from);
    for (int i = 1; i <= moves; ++i) QTest::mouseMove(Picture(), from + (to - from) * i / moves);
    QTest::mouseRelease(Picture(), button, modifiers, to);
  }
  void Wheel(QPoint at, int eighths) {
    QWheelEvent event(at, Picture()->mapToGlobal(at), {}, {0, eighths}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Picture(), &event);
  }
  void Key(int key) { QTest::keyClick(&Draw(), static_cast<Qt::Key>(key)); }
  // Every frame asked for has been shown or dropped.
  bool Settled() {
    for (int i = 0; i < 3000 && panel.View().Frames().Busy(); ++i) QTest::qWait(10);
    return !panel.View().Frames().Busy();
  }
  QString CopiedLine() {
    Draw().CopyCommandLineAction->trigger();
    return QGuiApplication::clipboard()->text();
  }
  std::vector<uint8_t> Shown() { return Rgb(panel.Engine().Image); }
  TControl_Panel panel;
  int ended = 0;
};

// Short decimals, as typed: no exponent, no run of digits a person would not type.
bool Typable(const QString& text) {
  static const QRegularExpression number("^ *-?[0-9]{1,6}(\\.[0-9]{1,8})?$");
  return number.match(text).hasMatch();
}

}  // namespace

class ViewGestureTest : public QObject {
  Q_OBJECT
 private slots:
  void EverySequenceEndsShowingWhatTheCopiedLineDraws();
  void TurningStepsOverAnglesTheViewCannotTake();
  void HomeRestoresTheViewStartDrew();
  void ANewerViewOvertakesFramesInProgress();
  void FramesKeepComingWhileTheHandMoves();
  void AFrameFinishedAfterANewerOneIsNotShown();
  void FramesDrawnTwoAtATimeAreTheSingleThreadedPictures();
  void AFrameErrorIsReportedOnceTheDragEnds();
  void ExitOrTheCloseBoxDuringADragEndTheProgram();
};

void ViewGestureTest::EverySequenceEndsShowingWhatTheCopiedLineDraws() {
  struct TCase {
    const char* Name;
    std::function<void(TPanelUnderTest&)> Do;
  };
  const TCase cases[] = {
      {"turn right and down",
       [](TPanelUnderTest& t) {
         t.Drag(Qt::LeftButton, {}, {200, 200}, {263, 241});
       }},
      {"turn past a full circle and over the top",
       [](TPanelUnderTest& t) {
         t.Drag(Qt::LeftButton, {}, {10, 10}, {480, 490}, 9);
       }},
      {"pan with the middle button",
       [](TPanelUnderTest& t) {
         t.Drag(Qt::MiddleButton, {}, {300, 300}, {220, 341});
       }},
      {"pan with Shift",
       [](TPanelUnderTest& t) {
         t.Drag(Qt::LeftButton, Qt::ShiftModifier, {50, 60}, {90, 20});
       }},
      {"wheel in off centre, then out",
       [](TPanelUnderTest& t) {
         t.Wheel({120, 380}, 360);
         t.Wheel({400, 77}, -120);
       }},
      {"keys",
       [](TPanelUnderTest& t) {
         for (int key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Plus, Qt::Key_Down, Qt::Key_Down,
                         Qt::Key_Down, Qt::Key_Minus, Qt::Key_Equal})
           t.Key(key);
       }},
      {"with far cells first, undefined points left out and a height range",
       [](TPanelUnderTest& t) {
         t.Edit("EditRov")->setText("sqrt(3-x^2-y^2)+x/(y-0.5)");
         t.Draw().FarToNearAction->setChecked(true);
         t.Draw().LeaveOutAction->setChecked(true);
         t.panel.Options().ZMax = "2.5";
         t.Drag(Qt::LeftButton, {}, {300, 300}, {222, 280});
         t.Wheel({250, 100}, 120);
       }},
      {"everything after each other",
       [](TPanelUnderTest& t) {
         t.Wheel({333, 111}, 240);
         t.Drag(Qt::LeftButton, {}, {250, 250}, {140, 300});
         t.Key(Qt::Key_Right);
         t.Drag(Qt::MiddleButton, {}, {10, 490}, {60, 470});
         t.Wheel({17, 480}, -360);
       }},
  };
  for (const TCase& c : cases) {
    TPanelUnderTest t;
    t.Edit("EditRov")->setText("sin(x)*cos(2*y)+x/3");
    t.Edit("EditSegmX")->setText("24");
    const QString before = t.CopiedLine();
    c.Do(t);
    QVERIFY2(t.Settled(), c.Name);
    for (const char* name : {"EditAlfa", "EditBeta", "EditX1", "EditX2", "EditY1", "EditY2"})
      QVERIFY2(Typable(t.Edit(name)->text()),
               qPrintable(QString("%1: %2 %3").arg(c.Name, name, t.Edit(name)->text())));
    const std::vector<uint8_t> shown = t.Shown();
    const QString line = t.CopiedLine();
    QVERIFY2(line != before, qPrintable(QString("%1: %2").arg(c.Name, line)));  // the view did change
    QVERIFY2(RunInShell(line) == shown, qPrintable(QString("%1: %2").arg(c.Name, line)));
  }
}

void ViewGestureTest::TurningStepsOverAnglesTheViewCannotTake() {
  TPanelUnderTest t;
  t.Edit("EditBeta")->setText("1");
  t.Drag(Qt::LeftButton, {}, {200, 200}, {240, 196});  // Alfa 20 less 20 is 360; Beta 1 less 2 is -1
  QVERIFY(t.Settled());
  QCOMPARE(t.Edit("EditAlfa")->text(), QString("360"));
  QCOMPARE(t.Edit("EditBeta")->text(), QString("-1"));
  t.Drag(Qt::LeftButton, {}, {200, 200}, {200, 202});  // -1 + 1 lands on 0 and steps on to 0.5
  QVERIFY(t.Settled());
  QCOMPARE(t.Edit("EditBeta")->text(), QString("0.5"));
  QVERIFY(t.Draw().Status()->isHidden());
  QVERIFY(RunInShell(t.CopiedLine()) == t.Shown());
}

void ViewGestureTest::HomeRestoresTheViewStartDrew() {
  TPanelUnderTest t;
  t.Edit("EditAlfa")->setText("35");
  ButtonNamed(t.panel, "Start_Button")->click();
  const std::vector<uint8_t> started = t.Shown();
  t.Drag(Qt::LeftButton, {}, {100, 100}, {150, 150});
  t.Wheel({10, 10}, 120);
  QVERIFY(t.Settled());
  QVERIFY(t.Shown() != started);
  t.Key(Qt::Key_Home);
  QVERIFY(t.Settled());
  QCOMPARE(t.Edit("EditAlfa")->text(), QString("35"));
  QCOMPARE(t.Edit("EditX1")->text(), QString("-3.5"));
  QVERIFY(t.Shown() == started);
}

// A slow surface dragged fast: most frames are overtaken, and the last view is what stays.
void ViewGestureTest::ANewerViewOvertakesFramesInProgress() {
  TPanelUnderTest t;
  t.SlowSurface("150");
  QSignalSpy frames(&t.panel.View().Frames(), &TFrameWorker::frameReady);
  constexpr int kMoves = 39;  // Alfa 20 less 19.5
  t.Drag(Qt::LeftButton, {}, {100, 100}, {100 + kMoves, 100 + kMoves}, kMoves);
  QVERIFY(t.Settled());
  QVERIFY2(frames.count() < kMoves, qPrintable(QString::number(frames.count())));
  QCOMPARE(t.Edit("EditAlfa")->text(), QString("0.5"));
  QVERIFY(RunInShell(t.CopiedLine()) == t.Shown());
}

// The hand does not wait for the frames: they are drawn to the end and shown
// while it moves, and when it stops the last view is what stays.
void ViewGestureTest::FramesKeepComingWhileTheHandMoves() {
  TPanelUnderTest t;
  t.SlowSurface("300");
  QSignalSpy frames(&t.panel.View().Frames(), &TFrameWorker::frameReady);
  QTest::mousePress(t.Picture(), Qt::LeftButton, {}, {100, 100});
  QElapsedTimer clock;
  clock.start();
  int moves = 0;
  while (frames.count() < 3 && clock.elapsed() < 60000) {
    ++moves;
    QTest::mouseMove(t.Picture(), {100 + moves % 40, 100 + moves % 7});
    QTest::qWait(5);
  }
  QVERIFY2(frames.count() >= 3, qPrintable(QString::number(moves)));
  // Far more moves than frames: each frame was overtaken by newer views while it was drawn.
  QVERIFY2(moves > 2 * frames.count(), qPrintable(QString::number(moves)));
  QTest::mouseRelease(t.Picture(), Qt::LeftButton, {}, {100 + moves % 40, 100 + moves % 7});
  QVERIFY(t.Settled());
  QVERIFY(RunInShell(t.CopiedLine()) == t.Shown());
}

// A slow frame asked for first and a quick one after it draw at once; the slow
// one, finished later if at all, is never shown over the newer view.
void ViewGestureTest::AFrameFinishedAfterANewerOneIsNotShown() {
  TFrameWorker worker(500, 500);
  QSignalSpy frames(&worker, &TFrameWorker::frameReady);
  tessvane::TPanelTexts slow, quick;
  slow.SegmX = slow.SegmY = "300";
  slow.Rov = kSlowSurface;
  quick.SegmX = quick.SegmY = "5";
  worker.Request(slow, {});
  QTest::qWait(50);  // the slow frame has started on one thread
  worker.Request(quick, {});
  QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, 30000);
  QTRY_VERIFY_WITH_TIMEOUT(worker.Idle(), 60000);
  QTest::qWait(20);  // anything handed back is delivered by now
  QCOMPARE(frames.count(), 1);
  QVERIFY(!worker.Busy());
  QVERIFY(Rgb(frames.at(0).at(0).value<TFrame>().Image) == DrawnAlone(quick, {}).Picture);
}

// Views asked for in bursts, so that both threads draw at once, each in a
// state that last drew another kind of scene: every frame handed back is the
// picture the run on its own gives one of the views, and the last is the newest's.
void ViewGestureTest::FramesDrawnTwoAtATimeAreTheSingleThreadedPictures() {
  struct TScene {
    const char *Segments, *Alfa, *Rov;
    tessvane::TRunOptions Options;
    tessvane::TOverlayLayers Layers;  // laid out on the frame's thread, as text is measured
  };
  const auto textsOf = [](const TScene& scene) {
    tessvane::TPanelTexts texts;
    texts.SegmX = texts.SegmY = scene.Segments;
    texts.Alfa = scene.Alfa;
    texts.Rov = scene.Rov;
    return texts;
  };
  tessvane::TRunOptions depth, holes, height;
  depth.DepthTest = depth.Headlight = true;
  holes.Holes = true;
  height.Colors = tessvane::TSurfaceColors::Height;
  height.FarToNear = true;
  const std::vector<TScene> scenes = {
      {"30", "20", "-4*exp(-x^2-y^2)", {}, {true, false}},
      {"200", "200", "sin(x*y)", depth, {}},
      {"60", "75", "sqrt(x*y)", holes, {true, false}},
      {"90", "250", "x^2-y^2", height, {true, true}},
      {"120", "140", kSlowSurface, {}, {}},
      {"45", "310", "ln(x+y)", holes, {true, false}},
  };
  std::vector<std::vector<uint8_t>> expected;
  std::vector<std::string> expectedLayers;
  for (const TScene& scene : scenes) {
    const TAlone alone = DrawnAlone(textsOf(scene), scene.Options, scene.Layers);
    expected.push_back(alone.Picture);
    expectedLayers.push_back(alone.Layers);
  }
  TFrameWorker worker(500, 500);
  std::vector<std::pair<std::vector<uint8_t>, std::string>> shown;
  QObject::connect(&worker, &TFrameWorker::frameReady, [&shown](const TFrame& frame) {
    shown.emplace_back(Rgb(frame.Image), Described(frame.Overlay));
  });
  std::size_t last = 0;
  for (int round = 0; round < 5; ++round) {
    for (std::size_t k = 0; k < scenes.size(); ++k) {
      last = (k * 5 + static_cast<std::size_t>(round)) % scenes.size();
      worker.Request(textsOf(scenes[last]), scenes[last].Options, scenes[last].Layers);
      QTest::qWait(3 * static_cast<int>(k));
    }
  }
  QTRY_VERIFY_WITH_TIMEOUT(!worker.Busy(), 60000);
  QVERIFY(shown.size() >= 2);
  for (const auto& [picture, layers] : shown) {
    const auto scene = std::find(expected.begin(), expected.end(), picture);
    QVERIFY(scene != expected.end());
    QCOMPARE(layers, expectedLayers[static_cast<std::size_t>(scene - expected.begin())]);
  }
  QVERIFY(shown.back().first == expected[last]);
  QVERIFY(expectedLayers[last].find(';') != std::string::npos);  // the last view has its axes
}

void ViewGestureTest::AFrameErrorIsReportedOnceTheDragEnds() {
  TPanelUnderTest t;
  t.Edit("EditRov")->setText("sqrt(x)");
  int boxes = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->button(QMessageBox::Ok)->click();
    }
  });
  watch.start(5);
  QTest::mousePress(t.Picture(), Qt::LeftButton, {}, {100, 100});
  QTest::mouseMove(t.Picture(), {110, 100});
  QTest::qWait(300);
  QCOMPARE(boxes, 0);
  QVERIFY(t.Draw().Status()->isHidden());  // nothing said while dragging
  QTest::mouseRelease(t.Picture(), Qt::LeftButton, {}, {110, 100});
  QVERIFY(t.Settled());
  QCOMPARE(boxes, 0);
  QVERIFY(t.Draw().Status()->isVisible());
  const QString said = t.Draw().Status()->text();
  // What Start's dialog says about the same view.
  QString dialogText;
  QObject::disconnect(&watch, nullptr, nullptr, nullptr);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      dialogText = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  ButtonNamed(t.panel, "Start_Button")->click();
  QVERIFY(!dialogText.isEmpty());
  QVERIFY2(said.startsWith(dialogText), qPrintable(said + " | " + dialogText));
}

void ViewGestureTest::ExitOrTheCloseBoxDuringADragEndTheProgram() {
  for (const bool closeBox : {false, true}) {
    auto t = std::make_unique<TPanelUnderTest>();
    t->Edit("EditSegmX")->setText("300");
    t->Edit("EditSegmY")->setText("300");
    QTest::mousePress(t->Picture(), Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(t->Picture(), {130, 120});
    if (closeBox)
      t->Draw().close();
    else
      ButtonNamed(t->panel, "Exit_Button")->click();
    QCOMPARE(t->ended, 1);
    QVERIFY(!t->panel.View().Frames().Busy());  // nothing more is shown
    t.reset();                                  // the frame in progress stops and its thread ends
  }
}

QTEST_MAIN(ViewGestureTest)
#include "view_gesture_test.moc"
