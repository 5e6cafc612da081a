// STUB: replaced by validate_entry.cpp, delete_entry.cpp and auto_configure.cpp.
#include "entries/entry_operations.h"

namespace brisel {
int valid_existing_interface_entry(ModuleContext&, const char*) { return 0; }
int delete_interface_entry(ModuleContext&, const char*, int) { return 0; }
int auto_configure_interfaces(ModuleContext&) { return 0; }
}  // namespace brisel
