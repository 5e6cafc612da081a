// The host's main window, as the users of the plug-in meet it: the interface types of the
// loaded plug-ins, the configured interfaces, the commands Add, Edit, Remove, Configure all
// and Boards (buttons, menu and keys), and a status bar saying what the last one did.
#pragma once

#include "host/plugin_session.h"

namespace tessera_host {

constexpr const char* kInterfaceWindowClass = "TesseraInterfaceWindow";
constexpr const char* kInterfaceWindowTitle = "Tessera - Interfaces";

// Control and command ids of the window (a command's button has the command's id).
enum InterfaceWindowId : int {
  kIdInterfaceTypes = 100,
  kIdConfiguredInterfaces = 101,
  kIdStatusBar = 102,
  kIdNotice = 103,
  kIdTypesLabel = 104,
  kIdInterfacesLabel = 105,
  kCommandAdd = 200,
  kCommandEdit = 201,
  kCommandRemove = 202,
  kCommandConfigureAll = 203,
  kCommandBoards = 204,
  kCommandExit = 205,
};

// Opens the window, starts the session in it (load, callbacks, validation) and runs it
// until the user closes it. Answers an exit code: 0, or that of the start-up problem (the
// plug-in not loaded, the store not reachable) once the window is closed.
int run_interface_window(PluginSession& session);

}  // namespace tessera_host
