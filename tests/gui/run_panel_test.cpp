#include <functional>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "gui/control_panel.h"
#include "panel_children.h"

namespace {

struct TSeenBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Waits for the next modal message box, records it and presses its OK button.
void AnswerNextBox(TSeenBox& seen) {
  QTimer::singleShot(10, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return AnswerNextBox(seen);
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
}

struct TPanelUnderTest {
  TPanelUnderTest() {
    panel.EndProgram = [this] { ++ended; };
    panel.Options().PauseMilliseconds = 0;
    panel.show();
  }
  QLineEdit* Edit(const char* name) { return EditNamed(panel, name); }
  QPushButton* Button(const char* name) { return ButtonNamed(panel, name); }
  // Does f the first time the run yields to the event loop.
  void DuringRun(std::function<void()> f) { QTimer::singleShot(0, &panel, std::move(f)); }
  TControl_Panel panel;
  int ended = 0;
};

bool Uniform(const tessvane::TDraw3D& d, tessvane::TColorRGB c) {
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      if (!(d.GetImagePixel({x, y}) == c)) return false;
  return true;
}

}  // namespace

class RunPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void StartDrawsTheTypedFunction();
  void ExpressionMessageGoesToTheErrorDialog();
  void FloatingPointFaultGoesToTheApplicationBox();
  void PanelDrawsAgainAfterAnError();
  void SecondStartDuringARunIsIgnored();
  void ExitDuringARunEndsAtOnce();
  void ExitOrCloseInTheMiddleOfASlowRowEndsThere();
  void ExitDuringThePauseEndsThere();
  void TheWindowShowsThePictureAfterARunThatFailsEarly();
};

void RunPanelTest::StartDrawsTheTypedFunction() {
  TPanelUnderTest t;
  t.Edit("EditRov")->setText("sin(x)*cos(y)");
  t.Edit("EditSegmX")->setText("10");
  QTest::mouseClick(t.Button("Start_Button"), Qt::LeftButton);
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Completed);
  QVERIFY(!Uniform(t.panel.Engine(), {255, 255, 230}));
  QCOMPARE(t.panel.RunState().Grid.Columns(), 12);
  // The window shows what the engine drew.
  const QImage shown = t.panel.Draw3D()->Image()->grab().toImage();
  const tessvane::TColorRGB c = t.panel.Engine().GetImagePixel({269, 192});
  QCOMPARE(QColor(shown.pixel(269, 192)), QColor(c.r, c.g, c.b));
}

void RunPanelTest::ExpressionMessageGoesToTheErrorDialog() {
  TPanelUnderTest t;
  t.Edit("EditRov")->setText("ln(x)");
  TSeenBox seen;
  AnswerNextBox(seen);
  t.Button("Start_Button")->click();
  QCOMPARE(seen.title, QString("Error"));
  QCOMPARE(seen.text, QString::fromUtf8("Nepřípustný argument logaritmu"));
  QCOMPARE(seen.icon, QMessageBox::Critical);
  QCOMPARE(seen.buttons, 1);
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::ExpressionError);
  QVERIFY(Uniform(t.panel.Engine(), {255, 255, 230}));
}

void RunPanelTest::FloatingPointFaultGoesToTheApplicationBox() {
  TPanelUnderTest t;
  t.Edit("EditSegmX")->setText("0");
  TSeenBox seen;
  AnswerNextBox(seen);
  t.Button("Start_Button")->click();
  QCOMPARE(seen.title, QApplication::applicationName());
  QCOMPARE(seen.text, QString("Floating point division by zero."));
  QCOMPARE(seen.icon, QMessageBox::Critical);
  QCOMPARE(seen.buttons, 1);
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::FloatError);
}

void RunPanelTest::PanelDrawsAgainAfterAnError() {
  TPanelUnderTest t;
  TSeenBox seen;
  t.Edit("EditRov")->setText("x +");
  AnswerNextBox(seen);
  t.Button("Start_Button")->click();
  QCOMPARE(seen.text, QString("Chybny vyraz"));
  t.Edit("EditRov")->setText("-4*exp(-x^2-y^2)");
  t.Button("Start_Button")->click();
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Completed);
  QVERIFY(!t.panel.RunInProgress());
}

void RunPanelTest::SecondStartDuringARunIsIgnored() {
  TPanelUnderTest t;
  bool wasRunning = false;
  int yieldsSeen = 0;
  t.DuringRun([&] {
    wasRunning = t.panel.RunInProgress();
    t.Edit("EditRov")->setText("ln(x)");  // a nested run would fail at once with a dialog
    t.Button("Start_Button")->click();
    yieldsSeen = 1;
  });
  t.Button("Start_Button")->click();
  QVERIFY(wasRunning);
  QCOMPARE(yieldsSeen, 1);
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Completed);
}

void RunPanelTest::ExitDuringARunEndsAtOnce() {
  TPanelUnderTest t;
  t.DuringRun([&] { t.Button("Exit_Button")->click(); });
  t.Button("Start_Button")->click();
  QCOMPARE(t.ended, 1);
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Stopped);
  QVERIFY(!t.panel.Draw3D()->isVisible());
}

// One row of cells, each of whose corners costs over a hundred thousand
// multiplications: the row takes far longer than the window may go without
// handling input (about 200 ms against 40, with each point evaluated once), so
// Exit or the close box take effect inside it, before the run's first yield at
// the row's end.
void RunPanelTest::ExitOrCloseInTheMiddleOfASlowRowEndsThere() {
  const std::function<void(TPanelUnderTest&)> ways[] = {
      [](TPanelUnderTest& t) { t.Button("Exit_Button")->click(); },
      [](TPanelUnderTest& t) { t.panel.Draw3D()->close(); },
  };
  for (const auto& endIt : ways) {
    TPanelUnderTest t;
    t.Edit("EditRov")->setText(QString("cos(x)") + QString("^4096").repeated(40));
    t.Edit("EditSegmX")->setText("500");
    t.Edit("EditSegmY")->setText("1");
    int endedDuringRun = -1;
    t.DuringRun([&] {
      endIt(t);
      endedDuringRun = t.ended;
    });
    t.Button("Start_Button")->click();
    QCOMPARE(endedDuringRun, 1);
    QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Stopped);
    // The last point f was evaluated at lies in the first row, short of its end.
    QVERIFY(t.panel.Engine().VarY <= -2.0 + 4.0);
    QVERIFY(t.panel.Engine().VarX < 1.0);
  }
}

// The pause shows the flat picture; Exit takes effect in it, before the
// sampling of the shaded pass evaluates anything.
void RunPanelTest::ExitDuringThePauseEndsThere() {
  TPanelUnderTest t;
  t.panel.Options().PauseMilliseconds = 60000;
  QTimer::singleShot(300, &t.panel, [&] { t.Button("Exit_Button")->click(); });
  t.Button("Start_Button")->click();
  QCOMPARE(t.ended, 1);
  QCOMPARE(t.panel.LastOutcome(), tessvane::TRunOutcome::Stopped);
  // Still at the flat pass's last corner, in its extra row above y = 2.
  QVERIFY(t.panel.Engine().VarY > 2.0);
}

// A run that ends early has cleared the bitmap: the screen shows that, not the
// surface of the run before.
void RunPanelTest::TheWindowShowsThePictureAfterARunThatFailsEarly() {
  TPanelUnderTest t;
  TDrawWindow* window = t.panel.Draw3D();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  // The middle of the default surface, as the screen has it.
  auto shownAtCentre = [window] {
    QTest::qWait(50);
    return QColor(window->screen()->grabWindow(window->winId()).toImage().pixel(269, 192));
  };
  const QColor background(255, 255, 230);
  t.Button("Start_Button")->click();
  const QColor surface = shownAtCentre();
  QVERIFY(surface != background);
  const struct {
    const char *edit, *failing, *restored;
  } failures[] = {{"EditRov", "x y", "-4*exp(-x^2-y^2)"},  // a compile error
                  {"EditAlfa", "0", "20"},                 // a fault of the view
                  {"EditBoundX2", "-2", "2"}};             // a refusal
  for (const auto& f : failures) {
    t.Edit(f.edit)->setText(f.failing);
    TSeenBox seen;
    AnswerNextBox(seen);
    t.Button("Start_Button")->click();
    QVERIFY(t.panel.LastOutcome() != tessvane::TRunOutcome::Completed);
    QCOMPARE(shownAtCentre(), background);
    t.Edit(f.edit)->setText(f.restored);
    t.Button("Start_Button")->click();
    QCOMPARE(shownAtCentre(), surface);
  }
}

QTEST_MAIN(RunPanelTest)
#include "run_panel_test.moc"
