// All module-wide state: the DLL has one context, each native test builds a fresh one.
#pragma once

#include <cstdint>

#include "contract/accepted_entries.h"
#include "contract/binary_interface.h"
#include "contract/board_table.h"
#include "contract/install_settings_state.h"
#include "contract/interface_record_data.h"
#include "contract/module_state.h"
#include "platform/platform.h"

namespace brisel {

struct ModuleContext {
  explicit ModuleContext(Platform seams) : platform(seams) {}
  ModuleContext(const ModuleContext&) = delete;
  ModuleContext& operator=(const ModuleContext&) = delete;

  Platform platform;
  ModuleState module_state;
  InstallSettings settings;

  // The configuration utility library, bound at start-up.
  void* utility_library = nullptr;
  UtilityEntryTable utility_table = {};

  BoardInventory boards;
  // What holds the boards' configured marks: the entries accepted or created so far.
  AcceptedEntries accepted_entries;
  // Entries validation rejected: they hold no board, no name and no unit.
  RejectedEntries rejected_entries;
  HostCallbacks* callbacks = nullptr;
  DialogColours dialog_colours;
};

}  // namespace brisel
