// Which NI GPIB boards the plug-in works with, as far as the host can tell. The plug-in keeps
// its board table to itself: the report rests on the fact that it loaded (it refuses to
// without a board), on what the installation offers its detection (the INI declarations,
// the enumeration library and what it reports, the NI-488.2 version) and on the boards that
// accepted entries name.
#pragma once

#include "host/plugin_session.h"

namespace tessera_host {

// Prints the report for a loaded plug-in whose stored entries have been validated.
void print_board_report(const PluginSession& session);

}  // namespace tessera_host
