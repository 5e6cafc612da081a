// The handle records the library hands out: one per entry key, at a fixed address for as
// long as the library is loaded, so the host may keep the pointer.
#pragma once

#include <string>

#include "contract/binary_interface.h"

namespace tarnex {

// The record of key, made (inactive, no driver) on first use. key must be valid.
EntryHandle handle_for(const char* key);

// The record of key when one was made, else null.
EntryHandle find_handle(const char* key);

// Sets the active flag and remembers the driver (an empty text when driver is null).
void set_handle_state(EntryHandle handle, const char* driver, int state);

// The driver remembered for key, empty when none.
std::string handle_driver(const char* key);

// The entry is gone: its record stays valid but turns inactive and forgets its driver.
void retire_handle(const char* key);

}  // namespace tarnex
