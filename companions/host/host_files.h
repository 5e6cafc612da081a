// Where the host program lives, and whether a file is there.
#pragma once

#include <string>

namespace tessera_host {

// The host program's directory, without a trailing backslash ("." when it cannot be had).
std::string host_directory();

// True when path names an existing file (not a directory).
bool file_exists(const std::string& path);

}  // namespace tessera_host
