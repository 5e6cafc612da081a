// Setting up and describing a simulated installation: the suite's registry settings, the
// NI-488.2 version and simulated boards, the base directory with plinth\tarnex32.dll and
// plinth\plinth.ini. Neither command loads the plug-in.
#pragma once

#include "host/command_line.h"

namespace tessera_host {

extern const char* const kInstallHelp;
extern const char* const kInstallationHelp;

int run_install(const Arguments& arguments);
int run_installation(const Arguments& arguments);

}  // namespace tessera_host
