// A stored base directory made to name one place, whatever the process's current directory
// and current drive happen to be: code is loaded from under it.
#pragma once

#include <cstddef>

namespace brisel {

// "C:\..." or "\\server\...": names the same place whatever the current directory and
// drive are.
bool is_fully_qualified(const char* path);

// Writes to anchored the base directory so that, with a path starting with a backslash
// after it, it names one place:
// - "C:\dir", "\\server\share\dir": as stored;
// - "C:dir": at the root of that drive, "C:\dir" ("C:" alone stays "C:", that root);
// - "\dir": the root of the host program's location, "C:\dir" or "\\server\share\dir";
// - ".", "": the host program's directory;
// - "dir": under the host program's directory.
// host_directory is the host program's directory, or null when it is not known. False, with
// anchored empty, when the base needs a host directory that is not known or has no root, or
// the result does not fit in size.
bool anchor_base_directory(const char* base, const char* host_directory, char* anchored,
                           std::size_t size);

}  // namespace brisel
