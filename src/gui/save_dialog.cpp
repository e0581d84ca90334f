/*
 * Builds Qt's own save dialog with the picture's three file types and adds a size combo and a
 * smoothing box below the name. While the dialog is open, choosing a type turns those two controls
 * on or off and changes the typed name's suffix. Once the dialog is accepted, the chosen filter
 * decides the suffix, and for a PNG the size and smoothing as well.
 */
#include "gui/save_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

struct TFileType {
  const char* filter;
  const char* suffix;
};

// The first is the default; only a PNG has a size of its own.
const TFileType kFileTypes[] = {
    {QT_TRANSLATE_NOOP("TSaveDialog", "PNG image (*.png)"), "png"},
    {QT_TRANSLATE_NOOP("TSaveDialog", "PDF document (*.pdf)"), "pdf"},
    {QT_TRANSLATE_NOOP("TSaveDialog", "SVG drawing (*.svg)"), "svg"},
};

// Filters are compared in their translated form, because that is the text the dialog holds and
// returns.
QString Tr(const char* text) { return QCoreApplication::translate("TSaveDialog", text); }

const TFileType& TypeOfFilter(const QString& filter) {
  for (const TFileType& type : kFileTypes)
    if (Tr(type.filter) == filter) return type;
  // An unknown filter falls back to PNG, the first type.
  return kFileTypes[0];
}

}  // namespace

TSaveChoice AskSaveChoice(QWidget* parent) {
  QFileDialog dialog(parent, QCoreApplication::translate("TSaveDialog", "Save picture"), "picture.png");
  dialog.setObjectName("SavePictureDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters;
  for (const TFileType& type : kFileTypes) filters << Tr(type.filter);
  dialog.setNameFilters(filters);

  auto* size = new QComboBox(&dialog);
  size->setObjectName("PictureSize");
  // Each item's data is its scale, and its label gives the side in pixels as scale times
  // kPictureSide, so scale 2 shows twice the picture's side.
  for (int scale = 1; scale <= tessvane::kMaxScale; ++scale)
    size->addItem(
        QCoreApplication::translate("TSaveDialog", "%1 x %1 pixels").arg(scale * tessvane::kPictureSide),
        scale);
  auto* smooth = new QCheckBox(QCoreApplication::translate("TSaveDialog", "Smooth edges"), &dialog);
  smooth->setObjectName("SmoothEdges");
  auto* row = new QHBoxLayout;
  row->addWidget(size);
  row->addWidget(smooth);
  row->addStretch();
  // The size row goes below the dialog's last row only when the layout is a grid; otherwise the
  // combo stays hidden at its first item, scale 1.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int last = grid->rowCount();
    grid->addWidget(new QLabel(QCoreApplication::translate("TSaveDialog", "Size:"), &dialog), last, 0);
    grid->addLayout(row, last, 1);
  }
  // A vector file has no size; the name follows the type chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    // Only the PNG entry enables size and smoothing, so a PDF or SVG keeps them greyed.
    const TFileType& type = TypeOfFilter(filter);
    const bool png = &type == &kFileTypes[0];
    size->setEnabled(png);
    smooth->setEnabled(png);
    const QStringList files = dialog.selectedFiles();
    // A single name with a base is renamed to the new type, so picture.png becomes picture.pdf
    // when PDF is chosen; an empty name is left alone.
    if (files.size() == 1 && !QFileInfo(files[0]).completeBaseName().isEmpty())
      dialog.selectFile(QFileInfo(files[0]).completeBaseName() + "." + type.suffix);
  });

  // A cancelled dialog returns an empty path, which callers read as cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  TSaveChoice choice(dialog.selectedFiles().first());
  const TFileType& type = TypeOfFilter(dialog.selectedNameFilter());
  choice.Suffix = type.suffix;
  // Other types keep the default scale, since size and smoothing apply only to a PNG.
  if (&type == &kFileTypes[0]) {
    choice.Scale.Scale = size->currentData().toInt();
    choice.Scale.Antialias = smooth->isChecked();
  }
  return choice;
}
