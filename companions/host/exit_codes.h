// Exit codes of tessera-host; its --help and the README's "Host commands" list them.
#pragma once

namespace tessera_host {

enum ExitCode : int {
  kExitOk = 0,
  kExitPluginFatal = 1,      // the plug-in ends the process after its fatal error
  kExitUsage = 2,            // bad command line, or the plug-in could not be loaded
  kExitUnknownKey = 3,       // no stored nigpib entry has the given key
  kExitRejected = 4,         // validate: at least one stored entry was rejected
  kExitStore = 5,            // the configuration store (tarnex32.dll) is not reachable
  kExitInstallation = 6,     // the simulated installation could not be written
  kExitCancelled = 7,        // add or edit: the user cancelled the plug-in's dialog
  kExitRefused = 8,          // auto or add: the plug-in refused; nothing was added
  kExitNoDisplay = 9,        // a message box or dialog could not be shown (no display)
  kExitNoInstallation = 10,  // installation: the plug-in could not start on what is there
};

}  // namespace tessera_host
