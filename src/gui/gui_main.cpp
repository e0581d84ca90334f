// The entry of the window program, called by the executable once it knows a
// window is wanted, and in which language.
#include <cstdio>

#include <QApplication>

#include "gui/control_panel.h"
#include "gui/gui_language.h"

extern "C" int TessvaneGuiMain(int argc, char** argv, tessvane::TLanguage language) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (!InstallTranslation(language))
    std::fprintf(stderr, "tessvane: the English texts of the windows are missing\n");
  TControl_Panel panel(language);
  panel.show();
  return app.exec();
}
