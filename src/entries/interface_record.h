// The defaults of an interface record and its list row.
#pragma once

#include "contract/interface_record_data.h"

namespace brisel {

struct ModuleContext;

// Fills every field but boardNumber, which the caller sets first, with free names and a
// free logical unit (TakenValues: own_key is the entry they are for, null for a new one);
// reserves nothing.
void fill_default_record(ModuleContext& context, InterfaceRecord& record,
                         const char* own_key = nullptr);

InterfaceRow format_interface_row(const char* visa_name, const char* name);

}  // namespace brisel
