// The values of a stored entry as the module writes one, for tests to store and validate.
#pragma once

#include <map>
#include <string>

#include "contract/entry_naming.h"
#include "contract/host_contract.h"
#include "entries/entry_defaults.h"
#include "entries/entry_schema.h"

namespace brisel::fakes {

using EntryTexts = std::map<std::string, std::string>;

// Every value an accepted entry has; the names, logical unit and board as given, the rest
// a new entry's defaults. An empty VISA name leaves out both VISA values, as an entry written while
// VISA is not installed has them.
inline EntryTexts whole_entry(const std::string& name = "gpib0",
                              const std::string& visa_name = "GPIB0",
                              const std::string& logical_unit = "32",
                              const std::string& board = "0") {
  InterfaceRecord settings = {};
  fill_default_settings(settings);
  EntryTexts texts;
  for (const EntryValue& value : kEntryValues) {
    if (value.stored == Stored::kWithVisa && visa_name.empty()) continue;
    const std::string value_name = value.name;
    if (value_name == kNameValue) {
      texts[value_name] = name;
    } else if (value_name == kVisaNameValue) {
      texts[value_name] = visa_name;
    } else if (value_name == kVisaIntfTypeValue) {
      texts[value_name] = kVisaInterfaceType;
    } else if (value_name == kLogicalUnitValue) {
      texts[value_name] = logical_unit;
    } else if (value_name == kBoardNumberValue) {
      texts[value_name] = board;
    } else if (value.kind == ValueKind::kDriverName) {
      texts[value_name] = kDriverName;
    } else {
      texts[value_name] = std::to_string(settings.*value.number);
    }
  }
  return texts;
}

}  // namespace brisel::fakes
