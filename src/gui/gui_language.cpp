/*
 * Installs the embedded English catalogue; for any other language nothing is installed, the texts
 * stay as written, and the result is true.
 */
#include "gui/gui_language.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallTranslation(tessvane::TLanguage Language) {
  if (Language != tessvane::TLanguage::English) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  return translator->load(":/i18n/tessvane_en.qm") && QCoreApplication::installTranslator(translator);
}
