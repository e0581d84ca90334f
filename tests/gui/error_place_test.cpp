// The error boxes show where the error is, and after the "Error" dialog the
// function's edit has the focus with the part concerned selected.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "gui/control_panel.h"
#include "panel_children.h"

namespace {

struct TSeenBox {
  QString title, text, detail;
};

// Waits for the next modal message box, records it and presses its OK button.
void AnswerNextBox(TSeenBox& seen) {
  QTimer::singleShot(10, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return AnswerNextBox(seen);
    seen = {box->windowTitle(), box->text(), box->informativeText()};
    box->button(QMessageBox::Ok)->click();
  });
}

// The marked part of a detail: what stands in its span.
QString Marked(const QString& detail) {
  const QRegularExpressionMatch m = QRegularExpression("<span [^>]*>([^<]*)</span>").match(detail);
  return m.hasMatch() ? m.captured(1) : QString("(no mark)");
}

// The detail as the user reads it.
QString Plain(const QString& detail) {
  QTextDocument document;
  document.setHtml(detail);
  return document.toPlainText();
}

struct TPanelUnderTest {
  explicit TPanelUnderTest(tessvane::TLanguage language = tessvane::TLanguage::Default) : panel(language) {
    panel.EndProgram = [] {};
    panel.Options().PauseMilliseconds = 0;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
  }
  QLineEdit* Function() { return EditNamed(panel, "EditRov"); }
  // Types F, moves the focus away from its edit, starts and answers the box.
  TSeenBox Start(const QString& f) {
    Function()->setText(f);
    ButtonNamed(panel, "Exit_Button")->setFocus();
    TSeenBox seen;
    AnswerNextBox(seen);
    ButtonNamed(panel, "Start_Button")->click();
    return seen;
  }
  TControl_Panel panel;
};

}  // namespace

class ErrorPlaceTest : public QObject {
  Q_OBJECT
 private slots:
  void ErrorDialogMarksTheTextAndTheEditSelectsIt();
  void EvaluationErrorNamesThePoint();
  void FaultInFunctionNamesThePoint();
  void EditChangedDuringTheRunOnlyGetsTheFocus();
  void EnglishPanelShowsEnglishMessages();
};

void ErrorPlaceTest::ErrorDialogMarksTheTextAndTheEditSelectsIt() {
  const struct {
    const char* function;  // UTF-8
    const char* message;
    const char* marked;
    int start, length;  // the selection, in the edit's UTF-16 units
  } cases[] = {
      {"x + y", "Chybny vyraz", " ", 1, 1},
      {"2*sinx", "Chybny vyraz", "sinx", 2, 4},
      {"x*(y+1", "Chybny vyraz", "(", 2, 1},
      {"x+1.2.3", "Chybne cislo", "1.2.3", 2, 5},
      {"2*\xc3\xa9+x", "Chybny vyraz", "\xc3\xa9", 2, 1},                  // two bytes, one unit
      {"2*\xf0\x9d\x91\xa5+x", "Chybny vyraz", "\xf0\x9d\x91\xa5", 2, 2},  // four bytes, two units
      {"2x", "Chybn\xc3\xbd v\xc3\xbdraz", "x", 1, 1},
      {"sin()", "Chybn\xc3\xbd v\xc3\xbdraz", "sin", 0, 3},
  };
  for (const auto& c : cases) {
    TPanelUnderTest t;
    const TSeenBox seen = t.Start(QString::fromUtf8(c.function));
    QCOMPARE(seen.title, QString("Error"));
    QCOMPARE(seen.text, QString::fromUtf8(c.message));
    QCOMPARE(Marked(seen.detail), QString::fromUtf8(c.marked));
    QCOMPARE(Plain(seen.detail), QString::fromUtf8(c.function));
    QCOMPARE(t.panel.focusWidget(), t.Function());  // the panel's focus, whenever it is active
    QCOMPARE(t.Function()->selectionStart(), c.start);
    QCOMPARE(t.Function()->selectionLength(), c.length);
  }
}

void ErrorPlaceTest::EvaluationErrorNamesThePoint() {
  TPanelUnderTest t;
  const TSeenBox seen = t.Start("1+sqrt(y-x)");
  QCOMPARE(seen.text, QString::fromUtf8("Záporný argument odmocniny"));
  QCOMPARE(Marked(seen.detail), QString("sqrt"));
  QCOMPARE(Plain(seen.detail), QString("1+sqrt(y-x)\nat x = -1.866666667, y = -2"));
  QCOMPARE(t.Function()->selectedText(), QString("sqrt"));
}

// The application's box gets the point; the edit is left as it is.
void ErrorPlaceTest::FaultInFunctionNamesThePoint() {
  TPanelUnderTest t;
  const TSeenBox seen = t.Start("exp(1000)");
  QCOMPARE(seen.text, QString("Floating point overflow."));
  QCOMPARE(Plain(seen.detail), QString("at x = -2, y = -2"));
  QVERIFY(!t.Function()->hasSelectedText());
  // A fault outside f has no detail.
  const TSeenBox segments = [&t] {
    EditNamed(t.panel, "EditSegmX")->setText("0");
    return t.Start("x");
  }();
  QCOMPARE(segments.text, QString("Floating point division by zero."));
  QCOMPARE(segments.detail, QString());
}

// The span belongs to the text the run compiled, which a new one no longer matches.
void ErrorPlaceTest::EditChangedDuringTheRunOnlyGetsTheFocus() {
  TPanelUnderTest t;
  QTimer::singleShot(0, &t.panel, [&t] { t.Function()->setText("sqrt(y)+1"); });
  const TSeenBox seen = t.Start("1+sqrt(1-y)");  // fails in row 23
  QCOMPARE(Marked(seen.detail), QString("sqrt"));
  QCOMPARE(t.panel.focusWidget(), t.Function());  // the panel's focus, whenever it is active
  QVERIFY(!t.Function()->hasSelectedText());
  QCOMPARE(t.Function()->text(), QString("sqrt(y)+1"));
}

void ErrorPlaceTest::EnglishPanelShowsEnglishMessages() {
  TPanelUnderTest t(tessvane::TLanguage::English);
  QCOMPARE(t.Start("ln(x)").text, QString("Logarithm of a non-positive number"));
  QCOMPARE(t.Start("2x").text, QString("Missing operator or operand"));
  QCOMPARE(t.Start("x + y").text, QString("Invalid expression"));
  QCOMPARE(t.Start("exp(1000)").text, QString("Floating point overflow."));
}

QTEST_MAIN(ErrorPlaceTest)
#include "error_place_test.moc"
