// The commands that load the plug-in and drive it through its entry table.
#pragma once

#include "host/command_line.h"

namespace tessera_host {

struct EntryCommand {
  const char* name;
  const char* summary;
  const char* help;
  // Checks the arguments before the plug-in is loaded; answers an exit code.
  int (*check)(const Arguments& arguments);
  int (*run)(const Arguments& arguments);
};

// The table of entry commands, ended by an empty name.
const EntryCommand* entry_commands();

// Loads the plug-in, validates the stored entries unless the command needs none, runs it.
int run_entry_command(const EntryCommand& command, const Arguments& arguments);

}  // namespace tessera_host
