#include "entries/interface_record.h"

#include <cstdio>
#include <cstring>

#include "contract/entry_naming.h"
#include "contract/module_context.h"
#include "entries/entry_defaults.h"
#include "entries/numbered_name.h"
#include "entries/taken_values.h"
#include "settings/install_settings.h"

namespace brisel {

void fill_default_record(ModuleContext& context, InterfaceRecord& record, const char* own_key) {
  const TakenValues taken(context, own_key);

  // The ZERN and VISA names always carry the same number: when either is taken, both move
  // on together. The VISA name is asked for even while VISA is not installed.
  int32_t number = record.boardNumber;
  char name[sizeof record.name];
  char visa_name[sizeof record.visaName];
  for (;; ++number) {
    format_numbered_name(name, sizeof name, kNamePrefix, number);
    if (!taken.name_free(name)) continue;
    format_numbered_name(visa_name, sizeof visa_name, kVisaPrefix, number);
    if (taken.visa_name_free(visa_name)) break;
  }
  if (visa_present(context) == 0) std::snprintf(visa_name, sizeof visa_name, "%s", kNotAvailable);

  std::snprintf(record.name, sizeof record.name, "%s", name);
  std::snprintf(record.visaName, sizeof record.visaName, "%s", visa_name);
  std::snprintf(record.visaIntfType, sizeof record.visaIntfType, "%s", kVisaInterfaceType);

  // The logical unit search starts from the number the names settled on, not the board's.
  int32_t logical_unit = number + kFirstLogicalUnit;
  while (!taken.unit_free(logical_unit)) ++logical_unit;
  record.logicalUnit = logical_unit;

  fill_default_settings(record);
}

InterfaceRow format_interface_row(const char* visa_name, const char* name) {
  InterfaceRow row = {};
  const bool has_visa_name =
      visa_name != nullptr && visa_name[0] != '\0' && std::strcmp(visa_name, kNotAvailable) != 0;
  const bool has_name = name != nullptr && name[0] != '\0';
  std::snprintf(row.text, sizeof row.text, "%s%s\t%s", has_visa_name ? " " : "",
                has_visa_name ? visa_name : kNotAvailable, has_name ? name : kNotAvailable);
  return row;
}

}  // namespace brisel
