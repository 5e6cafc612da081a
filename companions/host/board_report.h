// Which NI GPIB boards the plug-in works with, as far as the host can tell. The plug-in keeps
// its board table to itself: the report rests on the fact that it loaded (it refuses to
// without a board), on what the installation offers its detection (the INI declarations,
// the enumeration library and what it reports, the NI-488.2 version) and on the boards that
// accepted entries name.
#pragma once

#include <string>

#include "host/plugin_session.h"

namespace tessera_host {

// The report for a loaded plug-in whose stored entries have been validated; the boards
// configured are those of the entries in the interface list.
std::string board_report(const PluginSession& session);
void print_board_report(const PluginSession& session);

// For a plug-in that refused to load: what it needs, and what the installation offers.
std::string missing_board_explanation();

}  // namespace tessera_host
