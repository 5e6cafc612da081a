/*
 * Derives paths from the running executable's location, so results do not depend on the current
 * directory.
 */
#include "test_paths.h"

#include <windows.h>

namespace brisel_wine {

std::string program_directory() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string directory(path, length);
  return directory.substr(0, directory.find_last_of("\\/"));
}

std::string join_path(const std::string& directory, const std::string& name) {
  // An empty directory yields the bare name, and an existing trailing backslash is not doubled.
  if (directory.empty() || directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

std::string beside_program(const std::string& file_name) {
  return join_path(program_directory(), file_name);
}

std::string bare_loader_directory() {
  return beside_program("bare-loader");
}

std::string broken_utility_library(const std::string& kind) {
  return beside_program("broken-tarnex\\" + kind + "\\tarnex32.dll");
}

std::string source_tree_file(const std::string& relative) {
  std::string directory = program_directory();
  for (;;) {
    // This file marks the root of the source tree. From C:\t\build\bin the search tries that
    // folder, then C:\t\build, then C:\t, and gives up when no separator is left.
    if (GetFileAttributesA(join_path(directory, "src\\plugin\\brisel32.def").c_str()) !=
        INVALID_FILE_ATTRIBUTES) {
      return join_path(directory, relative);
    }
    std::size_t separator = directory.find_last_of("\\/");
    if (separator == std::string::npos) return std::string();
    directory.resize(separator);
  }
}

}  // namespace brisel_wine
