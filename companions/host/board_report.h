// Which NI GPIB boards the plug-in works with, as far as the host can tell. The plug-in keeps
// its board table to itself: the report rests on the fact that it loaded (it refuses to
// without a board), on what the installation offers its detection (the INI declarations,
// the enumeration library and what it reports, the NI-488.2 version) and on the boards that
// accepted entries name.
#pragma once

#include <string>
#include <vector>

#include "host/plugin_session.h"

namespace tessera_host {

// The report for a loaded plug-in whose stored entries have been validated; the boards
// configured are those of the entries in the interface list.
std::string board_report(const PluginSession& session);
void print_board_report(const PluginSession& session);

// For a plug-in that refused to load: what it needs, and what the installation offers.
std::string missing_board_explanation();

// The folders where the plug-in looks for the NI enumeration library, in its order: the
// host's directory, the system directory, the Windows directory's System folder, the Windows
// directory, then each folder on PATH; only those given by full path.
std::vector<std::string> enumeration_library_folders();

// Why the automatic configuration added nothing, from what the installation offers and the
// entries in the list. refused: the plug-in would not configure a board it could have.
struct AutoOutcome {
  bool refused;
  std::string reason;
};
AutoOutcome nothing_added_reason(const PluginSession& session);

}  // namespace tessera_host
