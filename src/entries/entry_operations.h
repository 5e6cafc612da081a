// The entry operations the host calls: validation, deletion, automatic configuration.
#pragma once

namespace brisel {

struct ModuleContext;

int valid_existing_interface_entry(ModuleContext& context, const char* key);
int delete_interface_entry(ModuleContext& context, const char* key, int release);
int auto_configure_interfaces(ModuleContext& context);

// The "<name> - Invalid Entry" warning, which validation shows for an entry without a logical
// unit or with a board number too long to read whole. It only warns; rejecting the entry is
// the caller's.
void report_invalid_entry(ModuleContext& context, const char* name);

}  // namespace brisel
