// The interface type's constants and the host's callback registration.
#pragma once

#include "contract/binary_interface.h"

namespace brisel {

struct ModuleContext;

// One blank, "GPIB", a TAB, then the long name: 25 characters.
inline constexpr char kInterfaceDescription[] = " GPIB\tGPIB Using NI-488.2";
inline constexpr int kInterfaceTypeCode = 8;
inline constexpr char kDriverName[] = "nigpib";

// The same pointers on every call, valid while the module is loaded.
const char* interface_description();
int interface_type();
const char* driver_name();

// Keeps the host's record in place of any earlier one; the module never copies it.
void register_callbacks(ModuleContext& context, HostCallbacks* callbacks);

}  // namespace brisel
