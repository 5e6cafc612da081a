// The values of a stored entry as the module writes one, for tests to store and validate.
#pragma once

#include <map>
#include <string>

namespace brisel::fakes {

using EntryTexts = std::map<std::string, std::string>;

// Every value an accepted entry has; the names, logical unit and board as given, the rest
// the defaults. An empty VISA name leaves out both VISA values, as an entry written while
// VISA is not installed has them.
inline EntryTexts whole_entry(const std::string& name = "gpib0",
                              const std::string& visa_name = "GPIB0",
                              const std::string& logical_unit = "32",
                              const std::string& board = "0") {
  EntryTexts texts = {{"Name", name},
                      {"VISAName", visa_name},
                      {"VISAIntfType", "GPIB"},
                      {"LU", logical_unit},
                      {"Interface", "nigpib"},
                      {"BoardNumber", board},
                      {"BusAddress", "21"},
                      {"SystemController", "1"},
                      {"StartWithRENTrue", "1"},
                      {"IopenTimeout", "10000"},
                      {"IrqLoopDelay", "30"}};
  if (visa_name.empty()) {
    texts.erase("VISAName");
    texts.erase("VISAIntfType");
  }
  return texts;
}

}  // namespace brisel::fakes
