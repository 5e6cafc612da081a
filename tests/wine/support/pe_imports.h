// Reads the import table of a 32-bit PE file, by the PE format's own offsets.
#pragma once

#include <map>
#include <set>
#include <string>

namespace brisel_wine {

struct PeImports {
  bool ok = false;
  std::string error;  // why the file could not be read, when not ok
  // Imported functions by library name in upper case; an import by ordinal n as "#n".
  std::map<std::string, std::set<std::string>> functions;
  bool has_delay_imports = false;  // a non-empty delay-load import directory
};

PeImports read_pe_imports(const std::string& path);

// The list in a text: the lines between "```imports" and the next "```", each "LIBRARY:"
// followed by its functions, separated by blanks (a library's list may go on over lines).
std::map<std::string, std::set<std::string>> parse_import_list(const std::string& text);

}  // namespace brisel_wine
