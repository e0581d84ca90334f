#include <QLineEdit>
#include <QtTest>

#include "control_panel.h"

class ControlPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void StartsWithDefaults();
};

void ControlPanelTest::StartsWithDefaults() {
  TControl_Panel panel;
  QCOMPARE(panel.EditY2->text(), QString("2.50"));
}

QTEST_MAIN(ControlPanelTest)
#include "control_panel_test.moc"
