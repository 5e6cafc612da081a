#include "entries/taken_values.h"

#include "contract/entry_naming.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_defaults.h"
#include "entries/entry_schema.h"
#include "entries/entry_store.h"

namespace brisel {

TakenValues::TakenValues(ModuleContext& context, const char* own_key) : context_(context) {
  const EntryKeyLess less;
  const UtilityView store = utility(context);
  for (const auto& rejected : context.rejected_entries) {
    const std::string& key = rejected.first;
    if (own_key != nullptr && !less(key, own_key) && !less(own_key, key)) continue;
    // Read as validation reads them.
    char name[kNameTextSize];
    read_entry_text(context, key.c_str(), kNameValue, name, sizeof name);
    if (name[0] != '\0') names_.insert(name);
    char visa_name[kVisaNameTextSize];
    read_entry_text(context, key.c_str(), kVisaNameValue, visa_name, sizeof visa_name);
    if (visa_name[0] != '\0') visa_names_.insert(visa_name);
    const int logical_unit =
        store.get_entry_int(key.c_str(), kLogicalUnitValue, kMissingLogicalUnit);
    if (logical_unit != kMissingLogicalUnit) units_.insert(logical_unit);
  }
}

bool TakenValues::name_free(const char* name) const {
  return utility(context_).name_is_available(name) != 0 && names_.count(name) == 0;
}

bool TakenValues::visa_name_free(const char* visa_name) const {
  return utility(context_).visa_name_is_available(visa_name) != 0 &&
         visa_names_.count(visa_name) == 0;
}

bool TakenValues::unit_free(int32_t logical_unit) const {
  return utility(context_).lu_is_available(logical_unit) != 0 && units_.count(logical_unit) == 0;
}

}  // namespace brisel
