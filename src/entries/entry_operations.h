// The entry operations the host calls: validation, deletion, automatic configuration.
#pragma once

namespace brisel {

struct ModuleContext;

int valid_existing_interface_entry(ModuleContext& context, const char* key);
int delete_interface_entry(ModuleContext& context, const char* key, int release);
int auto_configure_interfaces(ModuleContext& context);

// The warning for an entry whose logical unit is missing.
void report_invalid_entry(ModuleContext& context, const char* name);

}  // namespace brisel
