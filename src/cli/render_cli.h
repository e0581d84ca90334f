// The headless renderer: one rendering run from a parsed command line to PNG
// files, with no window and no display; and what the program prints about its
// command line.
#pragma once

#include <string>

#include "io/render_options.h"

// Exit status: 0 drawn, 1 the run ended with an error, 2 a file that cannot be
// written. An error's message is in Language, followed by where it is.
int RunRenderCli(const tessvane::TRenderRequest& Request, tessvane::TLanguage Language);

// Every option with its meaning and default, on stdout; returns 0.
int PrintHelp();
// "tessvane VERSION" on stdout; returns 0.
int PrintVersion();
// "tessvane: WHY" and the usage lines on stderr; returns 2.
int UsageError(const std::string& Why);
