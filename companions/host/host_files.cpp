/*
 * Locates the host program and tests for files through the Win32 ANSI calls.
 */
#include "host/host_files.h"

#include <windows.h>

namespace tessera_host {

std::string host_directory() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A full buffer means a truncated path, so it counts as a failure just like zero.
  if (length == 0 || length >= sizeof path) return ".";
  std::string directory(path, length);
  std::string::size_type slash = directory.find_last_of("\\/");
  return slash == std::string::npos ? "." : directory.substr(0, slash);
}

bool file_exists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace tessera_host
