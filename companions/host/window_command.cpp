/*
 * Holds the texts of the window command and starts it. Leftover arguments are refused before a
 * session exists, so a mistyped call opens no window and loads no plug-in. Otherwise a new session
 * goes to run_interface_window, and its answer becomes the exit code.
 */
#include "host/window_command.h"

#include <cstdio>
#include <string>

#include "host/exit_codes.h"
#include "host/interface_window.h"

namespace tessera_host {

// The second const fixes the pointer itself. Such a constant would be private to this source file
// but for the extern declaration in the header.
const char* const kWindowSummary = "open the host window: interface types and interfaces";

// The literals join into one string, so each line needs its own \n. The keys named here are plain
// text: Ins, Ctrl+N, F2, Del, Ctrl+U and Ctrl+B have to be kept in step with
// create_window_accelerators.
const char* const kWindowHelp =
    "usage: tessera-host window\n"
    "\n"
    "Opens the host's main window, then loads the plug-in in it as the host does, registers\n"
    "the callbacks and validates every stored entry (the plug-in's warnings come up over the\n"
    "window). It lists the interface types of the loaded plug-ins and the configured\n"
    "interfaces (rejected entries greyed, with the reason), and offers:\n"
    "  Add...          Ins, Ctrl+N   the plug-in's add operation, owned by the window\n"
    "  Edit...         Enter, F2     the update operation on the selected entry\n"
    "                  (or double-click a row)\n"
    "  Remove          Del           asks, then deletes the selected entry, releasing its\n"
    "                                names for an accepted entry, nothing for a rejected one\n"
    "  Configure all   Ctrl+U        automatic configuration of the boards without an entry\n"
    "  Boards...       Ctrl+B        the boards found and configured (as the boards command)\n"
    "The status bar says what the last command did. The window opens also when the plug-in\n"
    "refuses to load or the configuration store is not reachable, and says why.\n"
    "Exit code, once the window is closed: 0, 2 when the plug-in was not loaded, 5 when the\n"
    "store was not reachable.\n";

int run_window_command(const Arguments& arguments) {
  if (!arguments.words.empty()) {
    // Only the first unexpected word is named, however many there are.
    std::fprintf(stderr,
                 "tessera-host window: unexpected argument %s (see tessera-host window --help)\n",
                 arguments.words[0].c_str());
    return kExitUsage;
  }
  // The session is a local passed by reference, so it outlasts the window's run and ends with this
  // function.
  PluginSession session;
  return run_interface_window(session);
}

}  // namespace tessera_host
