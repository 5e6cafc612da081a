// What the host window's commands do with the plug-in, each answering the status line that
// tells the user what happened. The interface list changes only through the plug-in's
// callbacks, and through the host's own removal of a deleted entry's line.
#pragma once

#include <windows.h>

#include <string>

#include "host/plugin_session.h"
#include "host/window_model.h"

namespace tessera_host {

// Loads the plug-in, registers the callbacks and validates every stored entry (its
// warnings come up meanwhile). On a problem, session.load_problem or store_problem says
// why; notice then holds what the user should know to put it right.
std::string start_window_session(PluginSession& session, std::string& notice);

// The add operation with owner as the parent of the plug-in's dialogs.
std::string add_interface(PluginSession& session, HWND owner);

// The update operation on the row's handle. A rejected row's entry ends as the plug-in's
// validation of its new values leaves it (its handle's active flag): accepted with its line,
// or still rejected.
std::string edit_interface(PluginSession& session, HWND owner, const ConfiguredRow& row);

// The question to ask before the row is removed.
std::string removal_question(const ConfiguredRow& row);
// Deletes the row's entry, releasing its names and logical unit for an accepted entry
// (release 1) and nothing for a rejected one (release 0), and takes it off the lists.
std::string remove_interface(PluginSession& session, const ConfiguredRow& row);

// Automatic configuration of every detected but unconfigured board.
std::string configure_all(PluginSession& session);

}  // namespace tessera_host
