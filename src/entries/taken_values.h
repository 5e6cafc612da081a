// Whether a name, VISA name or logical unit is free for an entry: not reserved in the utility
// library, and not stored by an entry validation rejected in this load. A rejected entry
// reserves nothing, but once whatever made it rejected is gone the next start-up accepts it
// with its stored values; a value handed out meanwhile would then be taken back from the
// entry that got it. An entry's own stored values never count against it.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace brisel {

struct ModuleContext;

class TakenValues {
 public:
  // own_key: the entry the values are for (null for a new one).
  TakenValues(ModuleContext& context, const char* own_key);

  bool name_free(const char* name) const;
  bool visa_name_free(const char* visa_name) const;
  bool unit_free(int32_t logical_unit) const;

 private:
  ModuleContext& context_;
  std::set<std::string> names_;
  std::set<std::string> visa_names_;
  std::set<int32_t> units_;
};

}  // namespace brisel
