// The interactive add and update operations. The host's flags are taken and not read.
#pragma once

#include "contract/binary_interface.h"

namespace brisel {

struct ModuleContext;

void dialog_add_interface_entry(ModuleContext& context, WindowHandle parent, int flags);
void dialog_update_interface_entry(ModuleContext& context, WindowHandle parent, int flags,
                                   EntryHandle handle);

}  // namespace brisel
