// Hostile text through every edit of the panel: each case is typed into one edit,
// the edit is left (the scale edits then derive Y2) and Start is pressed. Each of
// the two actions either goes through or shows exactly one message box, and the
// panel afterwards draws the default surface pixel for pixel as a fresh one does.
#include <vector>

#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "engine/error.h"
#include "gui/control_panel.h"
#include "panel_children.h"

namespace {

using tessvane::TRunOutcome;

// Answers every message box as it appears, pressing OK, and remembers them.
class TBoxAnswerer : public QObject {
 public:
  // The filter is installed on the application, so it sees the Show of every widget, including a
  // modal box opened from inside a click. An answerer must therefore exist before the action whose
  // boxes it should count.
  TBoxAnswerer() { qApp->installEventFilter(this); }
  ~TBoxAnswerer() override { qApp->removeEventFilter(this); }
  struct TBox {
    QString title, text;
  };
  std::vector<TBox> boxes;

 protected:
  // A shown QMessageBox is recorded, and its OK click is queued rather than made at once, so it
  // runs from the box's own event loop. That ends the modal call. The base filter returns false,
  // so the event still reaches the box.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        boxes.push_back({box->windowTitle(), box->text()});
        QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// Only 3 * Width bytes are taken from each scan line, so any row padding is left out. A 500 by 500
// image gives 750,000 bytes.
std::vector<uint8_t> Pixels(const tessvane::TDraw3D& d) {
  std::vector<uint8_t> all;
  for (int y = 0; y < d.Image.Height(); ++y) {
    const uint8_t* row = d.Image.ScanLine(y);
    all.insert(all.end(), row, row + 3 * d.Image.Width());
  }
  return all;
}

// Whole units are appended until the string reaches the length, and the excess is then cut. For
// example, Repeat("x+", 5) builds "x+x+x+" and returns "x+x+x".
QString Repeat(const QString& unit, int length) {
  QString s;
  s.reserve(length);
  while (s.size() < length) s += unit;
  s.truncate(length);
  return s;
}

// These are the only box texts accepted for a floating point fault. A fault box with any other
// wording fails the test.
bool IsFaultText(const QString& t) {
  return t == "Floating point overflow." || t == "Floating point division by zero." ||
         t == "Invalid floating point operation.";
}

struct TPanel {
  // EndProgram only counts its calls, so any attempt to end the program shows up as a nonzero
  // count. The zero pause keeps runs short.
  TPanel() {
    panel.EndProgram = [this] { ++ended; };
    panel.Options().PauseMilliseconds = 0;
    panel.show();
    QApplication::setActiveWindow(&panel);
  }
  // Every input gets the text that a freshly constructed TPanelTexts holds, read through the
  // member pointer in its table entry.
  void SetDefaults() {
    const tessvane::TPanelTexts d;
    for (const tessvane::TPanelInput& input : tessvane::kPanelInputs)
      panel.Edit(input)->setText(QString::fromStdString(d.*input.Text));
  }
  void Start() { ButtonNamed(panel, "Start_Button")->click(); }
  TControl_Panel panel;
  int ended = 0;
};

}  // namespace

class HostileInputTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void EachActionDrawsOrShowsOneBoxThenDefaultsDrawAgain_data();
  void EachActionDrawsOrShowsOneBoxThenDefaultsDrawAgain();
  void TenMegabytePasteIsCutToTheEditsLength();

 private:
  std::vector<uint8_t> reference_;
};

// The default surface is drawn once in an untouched panel. Its pixels become the reference that
// every data row must reproduce after restoring defaults.
void HostileInputTest::initTestCase() {
  TPanel fresh;
  TBoxAnswerer answerer;
  fresh.Start();
  QCOMPARE(fresh.panel.LastOutcome(), TRunOutcome::Completed);
  QVERIFY(answerer.boxes.empty());
  reference_ = Pixels(fresh.panel.Engine());
}

void HostileInputTest::EachActionDrawsOrShowsOneBoxThenDefaultsDrawAgain_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("text");
  for (const tessvane::TPanelInput& input : tessvane::kPanelInputs) {
    const char* edit = input.Name;
    const int n = input.MaxLength;  // as long a text as the edit takes
    // Each text is as long as the edit's MaxLength, except the parentheses, which have n - 1
    // characters for an odd n. For n = 5, "a long sum" is "x+x+" + "y" = "x+x+y".
    const std::pair<const char*, QString> longTexts[] = {
        {"digits", Repeat("1234567890", n)},       {"letters", Repeat("abcdefghijklmnopqrstuvwxyzXYZ", n)},
        {"operators", Repeat("+-*/^.", n)},        {"parentheses", Repeat("(", n / 2) + Repeat(")", n / 2)},
        {"a long sum", Repeat("x+", n - 1) + "y"},
    };
    for (const auto& [kind, text] : longTexts)
      QTest::newRow(qPrintable(QString("%1 %2 x%3").arg(edit, kind).arg(n))) << QString(edit) << text;
    for (const char* text : {"1e308", "-1e308", "1e309", "nan", "inf", "-"})
      QTest::newRow(qPrintable(QString("%1 %2").arg(edit, text))) << QString(edit) << QString(text);
  }
  // These cover multi-byte UTF-8, format characters, an embedded NUL, tabs and line ends, control
  // bytes and a full-width digit.
  const QString odd[] = {
      QString::fromUtf8("x²+ý·π"),
      QString::fromUtf8("ěščřžýáíé"),
      QString::fromUtf8("日本語(x)"),
      QString::fromUtf8("\xF0\x9F\x98\x80*x"),
      QString::fromUtf8("\u202Ex-y\u202C"),
      QString(QChar(0)) + "x",
      QString("x\t+\ry\n"),
      QString("\x01\x02\x1b\x7f"),
      QString::fromUtf8("\xEF\xBB\xBF"
                        "7"),
      QString::fromUtf8("３"),  // a full-width digit
  };
  for (const char* edit : {"EditRov", "EditX1", "EditSegmX", "EditBoundY2", "EditD"})
    for (std::size_t i = 0; i < std::size(odd); ++i)
      QTest::newRow(qPrintable(QString("%1 odd %2").arg(edit).arg(i))) << QString(edit) << odd[i];
  for (const char* edit : {"EditSegmX", "EditSegmY"})
    for (const char* count : {"0", "-1", "2147483648", "1e10", "100000", "-2147483648", "1"})
      QTest::newRow(qPrintable(QString("%1 %2").arg(edit, count))) << QString(edit) << QString(count);
  for (const char* edit : {"EditAlfa", "EditBeta", "EditAlfaLight", "EditBetaLight"})
    for (const char* angle : {"1e300", "-1e300", "90", "1e-300"})
      QTest::newRow(qPrintable(QString("%1 %2").arg(edit, angle))) << QString(edit) << QString(angle);
}

void HostileInputTest::EachActionDrawsOrShowsOneBoxThenDefaultsDrawAgain() {
  QFETCH(QString, edit);
  QFETCH(QString, text);
  TPanel t;
  // QVERIFY fails only this row, whereas EditNamed's qFatal would end the whole run.
  auto* target = t.panel.findChild<QLineEdit*>(edit);
  QVERIFY(target != nullptr);
  TBoxAnswerer answerer;

  // Typed, then left as a click on Start leaves it: the scale edits derive Y2.
  target->setFocus(Qt::OtherFocusReason);
  target->setText(text);
  // QLineEdit::setText cuts text to maxLength. Equality here shows that each row's text fits the
  // edit whole.
  QCOMPARE(target->text(), text);
  // Moving focus off the edit triggers its leave handling, where the scale edits derive Y2. That
  // step may show a fault box, but never more than one.
  ButtonNamed(t.panel, "Start_Button")->setFocus(Qt::MouseFocusReason);
  QVERIFY(answerer.boxes.size() <= 1);
  for (const auto& box : answerer.boxes) {
    QCOMPARE(box.title, QApplication::applicationName());
    QVERIFY2(IsFaultText(box.text), qPrintable(box.text));
  }

  // The boxes are cleared so that only those raised by Start are counted.
  answerer.boxes.clear();
  t.Start();
  const TRunOutcome outcome = t.panel.LastOutcome();
  QVERIFY(!t.panel.RunInProgress());
  // Each outcome allows one pattern: a completed run shows no box, and every error shows exactly
  // one box of its own kind. A stop fails the row, since nothing here asks for one.
  switch (outcome) {
    case TRunOutcome::Completed: QCOMPARE(answerer.boxes.size(), std::size_t{0}); break;
    case TRunOutcome::ExpressionError:
    case TRunOutcome::Refused:
      QCOMPARE(answerer.boxes.size(), std::size_t{1});
      QCOMPARE(answerer.boxes[0].title, QString("Error"));
      QVERIFY(!answerer.boxes[0].text.isEmpty());
      break;
    case TRunOutcome::FloatError:
      QCOMPARE(answerer.boxes.size(), std::size_t{1});
      QCOMPARE(answerer.boxes[0].title, QApplication::applicationName());
      QVERIFY2(IsFaultText(answerer.boxes[0].text), qPrintable(answerer.boxes[0].text));
      break;
    case TRunOutcome::Stopped: QFAIL("the run stopped though nothing asked it to");
  }
  QCOMPARE(t.ended, 0);

  answerer.boxes.clear();
  // Restoring the defaults must leave the panel drawing exactly the reference picture, whatever
  // the hostile text did before.
  t.SetDefaults();
  t.Start();
  QCOMPARE(t.panel.LastOutcome(), TRunOutcome::Completed);
  QVERIFY(answerer.boxes.empty());
  QVERIFY(Pixels(t.panel.Engine()) == reference_);
}

// The edit keeps the first 65,536 characters of a 10 MB paste, so the paste, a
// key and Start each return as soon as a text of that length allows.
void HostileInputTest::TenMegabytePasteIsCutToTheEditsLength() {
  TPanel t;
  QLineEdit* function = EditNamed(t.panel, "EditRov");
  // 10 << 20 is 10,485,760 characters.
  const QString pasted = Repeat("x+", 10 << 20);
  QGuiApplication::clipboard()->setText(pasted);
  function->setFocus(Qt::OtherFocusReason);
  function->selectAll();
  QTest::keySequence(function, QKeySequence::Paste);
  // The edit keeps 65,536 characters, an even count, so the text ends in "+". Backspace then
  // leaves 65,535 characters ending in "x".
  QCOMPARE(function->text(), pasted.left(65536));  // "x+...x+"
  QTest::keyClick(function, Qt::Key_Backspace);
  QCOMPARE(function->text(), pasted.left(65535));  // "x+...+x": well formed, but far too long
  TBoxAnswerer answerer;
  t.Start();
  // Even this well-formed but overlong sum must be refused with the single BadExpression message.
  QCOMPARE(t.panel.LastOutcome(), TRunOutcome::ExpressionError);
  QCOMPARE(answerer.boxes.size(), std::size_t{1});
  QCOMPARE(answerer.boxes[0].text, QString(tessvane::MessageText(tessvane::TErrorCode::BadExpression)));
}

QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"
