// STUB: replaced by add_update.cpp.
#include "dialogs/add_update.h"

namespace brisel {
void dialog_add_interface_entry(ModuleContext&, WindowHandle, int) {}
void dialog_update_interface_entry(ModuleContext&, WindowHandle, int, EntryHandle) {}
}  // namespace brisel
