// tessera-host window: the plug-in in the host's main window, for mouse and keyboard.
#pragma once

#include "host/command_line.h"

namespace tessera_host {

extern const char* const kWindowSummary;
extern const char* const kWindowHelp;

// Checks the arguments, then runs the window until the user closes it. Answers an exit code.
int run_window_command(const Arguments& arguments);

}  // namespace tessera_host
