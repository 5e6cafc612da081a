// Where the host program lives, the system's folders, and whether a file is there. Paths are
// UTF-8.
#pragma once

#include <string>

namespace tessera_host {

// The host program's directory, without a trailing backslash ("." when it cannot be had).
std::string host_directory();

// True when path names an existing file (not a directory).
bool file_exists(const std::string& path);

// The Windows directory and the system directory; empty when they cannot be had.
std::string windows_directory();
std::string system_directory();

}  // namespace tessera_host
