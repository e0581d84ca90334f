// The entry of the window program, called by the executable once it knows a
// window is wanted.
#include <QApplication>

#include "gui/control_panel.h"

extern "C" int TessvaneGuiMain(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  TControl_Panel panel;
  panel.show();
  return app.exec();
}
