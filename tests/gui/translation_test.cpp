// The windows in English: every text they show has its entry in the embedded
// catalogue, and installing it changes what they show.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "gui/control_panel.h"
#include "gui/gui_language.h"

class TranslationTest : public QObject {
  Q_OBJECT
 private slots:
  void EveryShownTextHasItsEnglishText();
  void InstallingEnglishTranslatesTheWindows();
};

void TranslationTest::EveryShownTextHasItsEnglishText() {
  QTranslator english;
  QVERIFY(english.load(":/i18n/tessvane_en.qm"));
  TControl_Panel panel;
  QStringList missing;
  // translate() gives "" for a text the catalogue does not have.
  auto check = [&](const char* context, const QString& text) {
    if (english.translate(context, text.toUtf8().constData()).isEmpty()) missing << text;
  };
  check("TControl_Panel", panel.windowTitle());
  check("TControl_Panel", panel.Draw3D()->windowTitle());
  for (const QLabel* label : panel.findChildren<QLabel*>()) check("TControl_Panel", label->text());
  for (const QPushButton* button : panel.findChildren<QPushButton*>())
    check("TControl_Panel", button->text());
  for (const QAction* action : panel.Draw3D()->findChildren<QAction*>())
    if (!action->isSeparator()) check("TDrawWindow", action->text());
  check("TGuiHost", "Error");
  QCOMPARE(missing, QStringList());
}

// Last: the translator stays installed for the rest of the process.
void TranslationTest::InstallingEnglishTranslatesTheWindows() {
  QVERIFY(InstallTranslation(tessvane::TLanguage::Default));
  tessvane::TDraw3D engine;
  QCOMPARE(TDrawWindow(engine).windowTitle(), QString("3-D View Window "));
  QVERIFY(InstallTranslation(tessvane::TLanguage::English));
  QCOMPARE(TDrawWindow(engine).windowTitle(), QString("3-D View Window"));
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
