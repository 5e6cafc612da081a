// What the host window's two lists show, built from the session: the interface types of
// the loaded plug-ins, and the configured interfaces (the interface list's lines, as the
// plug-in reported them, then the entries rejected at start-up).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/plugin_session.h"

namespace tessera_host {

struct InterfaceTypeRow {
  std::string type;         // the description before its TAB
  std::string description;  // after it
  std::string driver;
  int code = 0;
};

struct ConfiguredRow {
  std::string visa_name;                         // the row text before its TAB
  std::string name;                              // after it
  std::string logical_unit, board, bus_address;  // read back from the store
  std::string key;
  EntryHandle handle = nullptr;
  bool rejected = false;
  std::string state;    // empty, or "rejected: " and the warning's caption
  std::string warning;  // the text of the warning shown at start-up
};

// The two parts of a text split at its first TAB (the second empty when there is none).
std::pair<std::string, std::string> split_at_tab(const std::string& text);

std::vector<InterfaceTypeRow> interface_type_rows(const PluginSession& session);
std::vector<ConfiguredRow> configured_rows(const PluginSession& session);

}  // namespace tessera_host
