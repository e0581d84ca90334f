#include "gui/control_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A panel shown and active, whose program end is recorded instead of carried out.
struct TShownPanel {
  TShownPanel() {
    panel.EndProgram = [this] { ++ended; };
    panel.show();
    QApplication::setActiveWindow(&panel);
  }
  TControl_Panel panel;
  int ended = 0;
};

void TypeAndTab(QLineEdit* edit, const QString& text) {
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
}

}  // namespace

class ControlPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void StartsWithEveryDefault();
  void ControlsSitWhereTheFormPutsThem();
  void DrawingWindowStartsWhite500();
  void TabVisitsEditsAndButtonsInOrder();
  void LeavingAScaleEditDerivesY2_data();
  void LeavingAScaleEditDerivesY2();
  void LeavingOtherEditsKeepsY2();
  void Y2FollowsAResizedDrawingWindow();
  void Y2TieRoundsAwayFromZero();
  void ClosingThePanelOnlyHidesIt();
  void ClosingTheDrawingWindowEndsTheProgram();
  void ExitHidesTheDrawingWindowAndEnds();
};

void ControlPanelTest::StartsWithEveryDefault() {
  TControl_Panel panel;
  QCOMPARE(panel.windowTitle(), QString("Orlavista - Control Panel"));
  QCOMPARE(panel.pos(), QPoint(46, 42));
  const std::pair<QLineEdit*, const char*> defaults[] = {
      {panel.EditX1, "-3.5"},      {panel.EditX2, "3"},
      {panel.EditY1, "-4"},        {panel.EditY2, "2.50"},
      {panel.EditSegmX, "30"},     {panel.EditSegmY, "30"},
      {panel.EditBoundX1, "-2"},   {panel.EditBoundX2, "2"},
      {panel.EditBoundY1, "-2"},   {panel.EditBoundY2, "2"},
      {panel.EditAlfa, "20"},      {panel.EditBeta, "30"},
      {panel.EditAlfaLight, "60"}, {panel.EditBetaLight, "30"},
      {panel.EditD, "7"},          {panel.EditRov, "-4*exp(-x^2-y^2)"}};
  for (const auto& [edit, text] : defaults) QCOMPARE(edit->text(), QString(text));
  QVERIFY(!panel.EditY2->isEnabled());
  for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) {
    if (edit != panel.EditY2) QVERIFY2(edit->isEnabled(), qPrintable(edit->objectName()));
    // No length limit: a long function text must reach the engine whole.
    edit->setText(QString(100000, QChar('1')));
    QCOMPARE(edit->text().size(), 100000);
  }
  QCOMPARE(panel.Start_Button->text(), QString("Start"));
  QCOMPARE(panel.Exit_Button->text(), QString("Exit"));
}

void ControlPanelTest::ControlsSitWhereTheFormPutsThem() {
  TControl_Panel panel;
  struct Place {
    const char* name;
    QRect rect;
    const char* text;
    int pixelHeight;
  };
  const Place places[] = {
      {"Start_Button", {276, 162, 40, 20}, "Start", 10},
      {"Exit_Button", {276, 188, 40, 20}, "Exit", 10},
      {"EditRov", {59, 7, 241, 21}, nullptr, 10},
      {"EditAlfaLight", {106, 162, 41, 21}, nullptr, 10},
      {"StaticText10", {26, 33, 76, 20}, "Perspective", 15},
      {"StaticText8", {218, 33, 106, 20}, "No. of Segments.", 15},
      {"StaticText12", {8, 136, 32, 20}, "Light", 13},
      {"StaticText4", {13, 7, 38, 20}, "f(x,y)=", 15},
      {"StaticText1", {172, 143, 91, 20}, "Function Limits", 15},
      {"StaticText17", {7, 189, 86, 20}, "Vertical angle", 15},
  };
  for (const Place& p : places) {
    auto* w = panel.findChild<QWidget*>(p.name);
    QVERIFY2(w != nullptr, p.name);
    QCOMPARE(w->geometry(), p.rect);
    QCOMPARE(w->font().pixelSize(), p.pixelHeight);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      QCOMPARE(label->text(), QString(p.text));
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
  }
}

void ControlPanelTest::DrawingWindowStartsWhite500() {
  TControl_Panel panel;
  TDrawWindow* draw = panel.Draw3D();
  QVERIFY(draw->isVisible());
  QCOMPARE(draw->windowTitle(), QString("z=f(x,y) - Tessvane"));
  QCOMPARE(draw->size(), QSize(500, 500));
  QCOMPARE(draw->pos(), QPoint(380, 40));
  QCOMPARE(draw->Image()->geometry(), QRect(0, 0, 500, 500));
  const tessvane::TBitmap24& image = panel.Engine().Image;
  QCOMPARE(image.Width(), 500);
  QCOMPARE(image.Height(), 500);
  QCOMPARE(panel.Engine().MemoryImage.Width(), 500);
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.ScanLine(y);
    QVERIFY(std::all_of(row, row + 1500, [](uint8_t b) { return b == 255; }));
  }
  // What the window shows is the bitmap, unscaled, from its top-left corner.
  panel.Engine().ClearImage({200, 10, 30});
  const QImage shown = draw->Image()->grab().toImage();
  QCOMPARE(shown.size(), QSize(500, 500));
  QCOMPARE(QColor(shown.pixel(0, 0)), QColor(200, 10, 30));
  QCOMPARE(QColor(shown.pixel(499, 499)), QColor(200, 10, 30));
}

void ControlPanelTest::TabVisitsEditsAndButtonsInOrder() {
  TShownPanel shown;
  TControl_Panel& p = shown.panel;
  QVERIFY(QTest::qWaitForWindowActive(&p));
  const QWidget* expected[] = {p.EditX1,        p.EditX2,      p.EditY1,      p.Exit_Button, p.EditBoundX1,
                               p.EditBoundX2,   p.EditBoundY1, p.EditBoundY2, p.EditRov,     p.EditAlfa,
                               p.EditBeta,      p.EditD,       p.EditSegmX,   p.EditSegmY,   p.EditAlfaLight,
                               p.EditBetaLight, p.Start_Button};
  p.Start_Button->setFocus(Qt::OtherFocusReason);
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
}

void ControlPanelTest::LeavingAScaleEditDerivesY2_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("y2");
  QTest::newRow("x2 = 2") << "EditX2"
                          << "2"
                          << "1.50";
  QTest::newRow("x1 = x2") << "EditX1"
                           << "3"
                           << "-4.00";
  QTest::newRow("y1 moved") << "EditY1"
                            << "0"
                            << "6.50";
  QTest::newRow("small window") << "EditX2"
                                << "-3"
                                << "-3.50";
  QTest::newRow("lenient text") << "EditX2"
                                << "1.5x"
                                << "14.50";
}

void ControlPanelTest::LeavingAScaleEditDerivesY2() {
  QFETCH(QString, edit);
  QFETCH(QString, text);
  QFETCH(QString, y2);
  TShownPanel shown;
  QVERIFY(QTest::qWaitForWindowActive(&shown.panel));
  TypeAndTab(shown.panel.findChild<QLineEdit*>(edit), text);
  QCOMPARE(shown.panel.EditY2->text(), y2);
}

void ControlPanelTest::LeavingOtherEditsKeepsY2() {
  TShownPanel shown;
  TControl_Panel& p = shown.panel;
  QVERIFY(QTest::qWaitForWindowActive(&p));
  p.EditX2->setText("2");  // a change no handler has seen yet
  for (QLineEdit* edit : {p.EditBoundX2, p.EditBoundY1, p.EditBoundY2, p.EditRov, p.EditAlfa, p.EditD,
                          p.EditSegmX, p.EditBetaLight}) {
    TypeAndTab(edit, edit->text());
    QCOMPARE(p.EditY2->text(), QString("2.50"));
  }
  // Leaving the x minimum of the function limits does rewrite it, from the scale edits.
  TypeAndTab(p.EditBoundX1, "-1");
  QCOMPARE(p.EditY2->text(), QString("1.50"));
  QCOMPARE(p.Engine().X2, 2.0);
  QCOMPARE(p.Engine().Y2, 1.5);
}

void ControlPanelTest::Y2FollowsAResizedDrawingWindow() {
  TShownPanel shown;
  QVERIFY(QTest::qWaitForWindowActive(&shown.panel));
  shown.panel.Draw3D()->resize(600, 300);
  TypeAndTab(shown.panel.EditX1, "-3.5");
  QCOMPARE(shown.panel.EditY2->text(), QString("-0.75"));  // 300 * 6.5 / 600 - 4
}

void ControlPanelTest::Y2TieRoundsAwayFromZero() {
  TShownPanel shown;
  QVERIFY(QTest::qWaitForWindowActive(&shown.panel));
  shown.panel.EditY1->setText("0");
  TypeAndTab(shown.panel.EditX1, "0.375");
  TypeAndTab(shown.panel.EditX2, "3");  // y2 = 2.625 exactly
  QCOMPARE(shown.panel.EditY2->text(), QString("2.63"));
}

void ControlPanelTest::ClosingThePanelOnlyHidesIt() {
  TShownPanel shown;
  shown.panel.close();
  QVERIFY(!shown.panel.isVisible());
  QVERIFY(shown.panel.Draw3D()->isVisible());
  QCOMPARE(shown.ended, 0);
}

void ControlPanelTest::ClosingTheDrawingWindowEndsTheProgram() {
  TShownPanel shown;
  shown.panel.Draw3D()->close();
  QCOMPARE(shown.ended, 1);
}

void ControlPanelTest::ExitHidesTheDrawingWindowAndEnds() {
  TShownPanel shown;
  QTest::mouseClick(shown.panel.Exit_Button, Qt::LeftButton);
  QVERIFY(!shown.panel.Draw3D()->isVisible());
  QCOMPARE(shown.ended, 1);
}

QTEST_MAIN(ControlPanelTest)
#include "control_panel_test.moc"
