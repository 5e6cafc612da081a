// The plug-in as the host drives it: loaded from the host's own directory, its entry table
// filled through get_entry_points (ordinal 10), the host's callbacks registered, and every
// stored entry of its driver validated once, as the host does at start-up.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "contract/binary_interface.h"
#include "host/interface_list.h"
#include "host/store_access.h"

namespace tessera_host {

struct ValidationResult {
  std::string key;
  bool accepted = false;
  std::vector<std::size_t> boxes;  // indexes of the message boxes shown meanwhile
};

struct PluginSession {
  HMODULE module = nullptr;
  void* table[kEntryPointSlotCount] = {};
  HostCallbacks callbacks = {};
  InterfaceList list;
  Store store;
  std::vector<ValidationResult> validation;
  // Why the plug-in is not loaded, or the store not bound; empty when all is well.
  std::string load_problem;
  bool refused = false;  // the plug-in refused to load: it found no board
  std::string store_problem;

  template <typename Fn>
  Fn slot(EntryPointSlot index) const {
    return reinterpret_cast<Fn>(table[index]);
  }
};

// Loads the plug-in, fills the table and registers the callbacks. Answers an exit code:
// 0 when loaded, otherwise after a message on stderr.
int open_plugin(PluginSession& session);

// Binds the store and validates every stored "nigpib" entry in key order; accepted entries
// join the interface list. Answers an exit code. Names each rejected entry when asked.
int validate_stored_entries(PluginSession& session, bool announce_rejections);

// Builds the row of a stored entry the way the plug-in does.
std::string stored_entry_row(const PluginSession& session, const std::string& key);

// After the update operation on an entry that validation rejected, whose handle's active
// flag says what the plug-in made of it. Active, the entry is accepted from then on and has
// its line (built from the store when the plug-in handed none: its names did not change).
// Still inactive, it stays rejected without a line, and the warnings validation showed
// meanwhile (boxes from first_box on) become its own. Answers whether it is active.
bool settle_rejected_entry(PluginSession& session, const std::string& key, EntryHandle handle,
                           std::size_t first_box);

void close_plugin(PluginSession& session);

}  // namespace tessera_host
