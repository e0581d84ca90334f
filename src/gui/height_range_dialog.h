// The heights a run draws: the lowest and the highest, typed as the panel's
// number edits take them; an empty edit sets no bound. Points outside the
// range are left out with their cells.
#pragma once

#include <QDialog>

class QLineEdit;

class THeightRangeDialog : public QDialog {
  Q_OBJECT
 public:
  THeightRangeDialog(const QString& zMin, const QString& zMax, QWidget* parent);
  QString ZMin() const;
  QString ZMax() const;

 private:
  QLineEdit *zMin_, *zMax_;
};
