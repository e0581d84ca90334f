/*
 * Drives TControl_Panel through QtTest, with each slot building its own panel, which also gives
 * access to the drawing window through Draw3D and the engine through Engine. The slots check the
 * starting texts and edit lengths, the geometry, fonts and tab order of the controls, and how Y2
 * is rewritten from X1, X2, Y1 and the drawing window's size when a scale edit is left. They also
 * check how closing either window, or pressing Exit, calls EndProgram. TShownPanel and TypeAndTab
 * show and activate the panel and simulate real typing, since the leave handling needs focus to
 * actually move.
 */
#include "gui/control_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "panel_children.h"

namespace {

// A panel shown and active, whose program end is recorded instead of carried out.
struct TShownPanel {
  // EndProgram is replaced by a counter, so a test can see that an end was asked for without the
  // test process quitting. The panel is shown and made active so that focus and key events reach
  // its edits.
  TShownPanel() {
    panel.EndProgram = [this] { ++ended; };
    panel.show();
    QApplication::setActiveWindow(&panel);
  }
  TControl_Panel panel;
  int ended = 0;
};

void TypeAndTab(QLineEdit* edit, const QString& text) {
  // Focuses the edit, selects all and types, so the text replaces the old one as a user's would.
  // The Tab then moves focus away, which is what runs the edit's leave handling.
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
  void RunsReadWhatEachEditShows();
  void ControlsSitWhereTheFormPutsThem();
  void CaptionsFitTheirPlaces();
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
  const std::pair<const char*, const char*> defaults[] = {
      {"EditX1", "-3.5"},      {"EditX2", "3"},
      {"EditY1", "-4"},        {"EditY2", "2.50"},
      {"EditSegmX", "30"},     {"EditSegmY", "30"},
      {"EditBoundX1", "-2"},   {"EditBoundX2", "2"},
      {"EditBoundY1", "-2"},   {"EditBoundY2", "2"},
      {"EditAlfa", "20"},      {"EditBeta", "30"},
      {"EditAlfaLight", "60"}, {"EditBetaLight", "30"},
      {"EditD", "7"},          {"EditRov", "-4*exp(-x^2-y^2)"}};
  for (const auto& [name, text] : defaults) QCOMPARE(EditNamed(panel, name)->text(), QString(text));
  // The count matches the table, so the panel has exactly these 16 edits and none goes unchecked.
  QCOMPARE(panel.findChildren<QLineEdit*>().size(), std::size(defaults));
  QLineEdit* editY2 = EditNamed(panel, "EditY2");
  // Y2 is disabled; the panel writes it, and the user never types it.
  QVERIFY(!editY2->isEnabled());
  for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) {
    if (edit != editY2) QVERIFY2(edit->isEnabled(), qPrintable(edit->objectName()));
    // A text up to the edit's length reaches the engine whole; a longer one is cut
    // there: 65,536 characters for the function, 4,096 for a number.
    const int length = edit->objectName() == "EditRov" ? 65536 : 4096;
    edit->setText(QString(length, QChar('1')));
    QCOMPARE(edit->text().size(), length);
    edit->setText(QString(length + 1, QChar('2')));
    QCOMPARE(edit->text(), QString(length, QChar('2')));
  }
  // Texts() hands back the last, cut text whole, all 65,536 characters.
  QCOMPARE(panel.Texts().Rov, std::string(65536, '2'));
  QCOMPARE(ButtonNamed(panel, "Start_Button")->text(), QString("Start"));
  QCOMPARE(ButtonNamed(panel, "Exit_Button")->text(), QString("Exit"));
}

void ControlPanelTest::RunsReadWhatEachEditShows() {
  TControl_Panel panel;
  for (const tessvane::TPanelInput& input : tessvane::kPanelInputs) {
    // Edit(input) and the lookup by name must reach the same widget. Each edit then gets a text
    // naming it, so a swapped mapping would show.
    QCOMPARE(panel.Edit(input), EditNamed(panel, input.Name));
    panel.Edit(input)->setText(QString(input.Name) + "'s text");
  }
  const tessvane::TPanelTexts texts = panel.Texts();
  for (const tessvane::TPanelInput& input : tessvane::kPanelInputs)
    QCOMPARE(texts.*input.Text, std::string(input.Name) + "'s text");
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
    // Geometry and pixel font size are compared exactly, and labels must never take focus.
    QCOMPARE(w->geometry(), p.rect);
    QCOMPARE(w->font().pixelSize(), p.pixelHeight);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      QCOMPARE(label->text(), QString(p.text));
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
  }
}

// Measured with the font each label actually resolves to, whatever face stands in.
void ControlPanelTest::CaptionsFitTheirPlaces() {
  TControl_Panel panel;
  const QList<QLabel*> labels = panel.findChildren<QLabel*>();
  // 15 labels in all.
  QCOMPARE(labels.size(), 15);
  for (const QLabel* label : labels) {
    const QFontInfo face(label->font());
    // The caption's advance in the resolved font must fit within the label's width.
    const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(advance <= label->width(),
             qPrintable(QString("%1 \"%2\" in %3 %4 at %5 px, stretch %6: %7 > %8")
                            .arg(label->objectName(), label->text(), face.family(), face.styleName())
                            .arg(face.pixelSize())
                            .arg(label->font().stretch())
                            .arg(advance)
                            .arg(label->width())));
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
  // A TBitmap24 row holds 500 pixels at 3 bytes each, 1,500 bytes, and each byte must be 255 for
  // white.
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.ScanLine(y);
    QVERIFY(std::all_of(row, row + 1500, [](uint8_t b) { return b == 255; }));
  }
  // What the window shows is the bitmap, unscaled, from its top-left corner.
  panel.Engine().ClearImage({200, 10, 30});
  const QImage shown = draw->Image()->grab().toImage();
  QCOMPARE(shown.size(), QSize(500, 500));
  // Both corners of the grabbed widget show the cleared colour, so the bitmap fills the whole
  // window.
  QCOMPARE(QColor(shown.pixel(0, 0)), QColor(200, 10, 30));
  QCOMPARE(QColor(shown.pixel(499, 499)), QColor(200, 10, 30));
}

void ControlPanelTest::TabVisitsEditsAndButtonsInOrder() {
  TShownPanel shown;
  TControl_Panel& p = shown.panel;
  // Waits until the panel is active, since Tab moves focus only inside the active window.
  QVERIFY(QTest::qWaitForWindowActive(&p));
  const char* expected[] = {"EditX1",        "EditX2",      "EditY1",      "Exit_Button", "EditBoundX1",
                            "EditBoundX2",   "EditBoundY1", "EditBoundY2", "EditRov",     "EditAlfa",
                            "EditBeta",      "EditD",       "EditSegmX",   "EditSegmY",   "EditAlfaLight",
                            "EditBetaLight", "Start_Button"};
  // Starting on Start_Button, 17 Tabs must visit every edit and button and come back to
  // Start_Button. The disabled EditY2 is not visited, and Exit_Button comes right after EditY1.
  ButtonNamed(p, "Start_Button")->setFocus(Qt::OtherFocusReason);
  for (const char* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString(next));
  }
}

// With the default 500 by 500 window, Y2 = Y1 + (X2 - X1) * height / width reduces to Y1 + X2 -
// X1, shown with two decimals. X2 = 2 gives -4 + 5.5 = 1.50, X1 = 3 gives -4 + 0 = -4.00, and Y1 =
// 0 gives 0 + 6.5 = 6.50.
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
  // A text with a trailing letter is still read rather than rejected, and Y2 is still rewritten.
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
  // The edit named by the data row gets the new text and then loses the focus.
  TypeAndTab(shown.panel.findChild<QLineEdit*>(edit), text);
  QCOMPARE(EditNamed(shown.panel, "EditY2")->text(), y2);
}

void ControlPanelTest::LeavingOtherEditsKeepsY2() {
  TShownPanel shown;
  TControl_Panel& p = shown.panel;
  QVERIFY(QTest::qWaitForWindowActive(&p));
  QLineEdit* editY2 = EditNamed(p, "EditY2");
  EditNamed(p, "EditX2")->setText("2");  // a change no handler has seen yet
  for (const char* name : {"EditBoundX2", "EditBoundY1", "EditBoundY2", "EditRov", "EditAlfa", "EditD",
                           "EditSegmX", "EditBetaLight"}) {
    QLineEdit* edit = EditNamed(p, name);
    // Retyping the same text and leaving must not touch Y2, even though X2 has already changed, so
    // none of these edits derives it.
    TypeAndTab(edit, edit->text());
    QCOMPARE(editY2->text(), QString("2.50"));
  }
  // Leaving the x minimum of the function limits does rewrite it, from the scale edits.
  TypeAndTab(EditNamed(p, "EditBoundX1"), "-1");
  // -4 + (2 + 3.5) = 1.5, using the X2 text set earlier.
  QCOMPARE(editY2->text(), QString("1.50"));
  // The engine's X2 and Y2 take the new values as well.
  QCOMPARE(p.Engine().X2, 2.0);
  QCOMPARE(p.Engine().Y2, 1.5);
}

void ControlPanelTest::Y2FollowsAResizedDrawingWindow() {
  TShownPanel shown;
  QVERIFY(QTest::qWaitForWindowActive(&shown.panel));
  // Resized before the edit is left, so the derivation reads the new 600 by 300 size.
  shown.panel.Draw3D()->resize(600, 300);
  TypeAndTab(EditNamed(shown.panel, "EditX1"), "-3.5");
  QCOMPARE(EditNamed(shown.panel, "EditY2")->text(), QString("-0.75"));  // 300 * 6.5 / 600 - 4
}

void ControlPanelTest::Y2TieRoundsAwayFromZero() {
  TShownPanel shown;
  QVERIFY(QTest::qWaitForWindowActive(&shown.panel));
  EditNamed(shown.panel, "EditY1")->setText("0");
  TypeAndTab(EditNamed(shown.panel, "EditX1"), "0.375");
  TypeAndTab(EditNamed(shown.panel, "EditX2"), "3");  // y2 = 2.625 exactly
  // The exact tie 2.625 rounds away from zero to 2.63, unlike MapX and MapY, which round ties to
  // the even neighbour.
  QCOMPARE(EditNamed(shown.panel, "EditY2")->text(), QString("2.63"));
}

void ControlPanelTest::ClosingThePanelOnlyHidesIt() {
  TShownPanel shown;
  // Closing the panel hides it, while the drawing window stays visible and EndProgram is not
  // called.
  shown.panel.close();
  QVERIFY(!shown.panel.isVisible());
  QVERIFY(shown.panel.Draw3D()->isVisible());
  QCOMPARE(shown.ended, 0);
}

void ControlPanelTest::ClosingTheDrawingWindowEndsTheProgram() {
  TShownPanel shown;
  // Closing the drawing window calls EndProgram exactly once.
  shown.panel.Draw3D()->close();
  QCOMPARE(shown.ended, 1);
}

void ControlPanelTest::ExitHidesTheDrawingWindowAndEnds() {
  TShownPanel shown;
  // Exit hides the drawing window and calls EndProgram once.
  QTest::mouseClick(ButtonNamed(shown.panel, "Exit_Button"), Qt::LeftButton);
  QVERIFY(!shown.panel.Draw3D()->isVisible());
  QCOMPARE(shown.ended, 1);
}

// QTEST_MAIN builds the QApplication the widgets need and runs every slot.
QTEST_MAIN(ControlPanelTest)
#include "control_panel_test.moc"
