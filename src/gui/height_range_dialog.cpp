/*
 * Lays out a note, one edit per bound and OK/Cancel in a form. After the dialog closes, the caller
 * reads back the two texts exactly as typed, so parsing, checking and treating an empty text as no
 * bound are left to the caller.
 */
#include "gui/height_range_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "engine/panel_inputs.h"

namespace {

QLineEdit* HeightEdit(const char* name, const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  // Capped at the panel's number length, so a bound cannot be typed longer than the panel's own
  // number edits take.
  edit->setMaxLength(tessvane::kNumberTextLength);
  // Shown only while the edit is empty, which is how a missing bound reads to the user.
  edit->setPlaceholderText(THeightRangeDialog::tr("no bound"));
  return edit;
}

}  // namespace

THeightRangeDialog::THeightRangeDialog(const QString& zMin, const QString& zMax, QWidget* parent)
    : QDialog(parent) {
  setObjectName("HeightRangeDialog");
  setWindowTitle(tr("Height range"));
  zMin_ = HeightEdit("EditZMin", zMin, this);
  zMax_ = HeightEdit("EditZMax", zMax, this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // OK and Cancel end the dialog through accept or reject, whose result exec returns to the
  // caller.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* note = new QLabel(
      tr("Points higher or lower are left out with their cells.\nAn empty edit sets no bound."), this);
  auto* form = new QFormLayout(this);
  form->addRow(note);
  form->addRow(tr("Lowest z:"), zMin_);
  form->addRow(tr("Highest z:"), zMax_);
  form->addRow(buttons);
}

QString THeightRangeDialog::ZMin() const { return zMin_->text(); }

QString THeightRangeDialog::ZMax() const { return zMax_->text(); }
