// The program's arguments, split in one pass: options with two dashes are the
// renderer's (io/render_options.h); options with one dash are the toolkit's and
// go to the windows. Anything else is a usage error.
#pragma once

#include <string>
#include <vector>

#include "io/render_options.h"

struct TCommandLine {
  tessvane::TRenderRequest Request;
  // argv[0], then each of the toolkit's options with its value, in their order.
  std::vector<char*> ToolkitArgs;
  bool ToolkitPlatformGiven = false;  // -platform: the windows need no display found in the environment
  std::string Error;                  // why the line cannot be used; empty when it can
};

// Options of the renderer: each at most once; "--name VALUE" or "--name=VALUE"
// for a valued one (VALUE taken whatever it looks like, so "--x1 -3.5" works);
// a flag takes no value; --lang takes en or cs. Without --render only --help,
// --version and --lang are allowed.
// The toolkit's options are those QGuiApplication and QApplication document for
// X11, spelt with one dash: -platform, -platformpluginpath, -platformtheme,
// -plugin, -qwindowgeometry, -qwindowicon, -qwindowtitle, -session, -display,
// -geometry, -style, -stylesheet (each with the next argument as its value;
// -style=NAME and -stylesheet=PATH too), -qmljsdebugger=PORT, -reverse and
// -widgetcount. With --render they have no effect.
TCommandLine ParseCommandLine(int argc, char** argv);
