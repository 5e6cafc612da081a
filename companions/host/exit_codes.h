// Exit codes of tessera-host.
#pragma once

namespace tessera_host {

enum ExitCode : int {
  kExitOk = 0,
  kExitPluginFatal = 1,   // reserved: the plug-in ends the process after its fatal error
  kExitUsage = 2,         // bad command line, or the plug-in could not be loaded
  kExitUnknownKey = 3,    // no stored nigpib entry has the given key
  kExitRejected = 4,      // validate: at least one stored entry was rejected
  kExitStore = 5,         // the configuration store (tarnex32.dll) is not reachable
  kExitInstallation = 6,  // the simulated installation could not be written
};

}  // namespace tessera_host
