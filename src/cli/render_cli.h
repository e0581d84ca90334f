// The headless renderer: one rendering run from command-line options to picture
// files, with no window and no display.
#pragma once

// True when the arguments ask for the renderer (--render or --help).
bool IsRenderInvocation(int argc, char** argv);

// Exit status: 0 drawn, 1 the run ended with an error, 2 bad usage or an unwritable file.
int RunRenderCli(int argc, char** argv);
