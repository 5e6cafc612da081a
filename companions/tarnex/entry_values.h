// Reading an entry's stored values, shared by the slots and the host functions.
#pragma once

#include <string>

#include "registry_io.h"

namespace tarnex {

// A stored entry (not one of the fixed keys) under a valid key.
bool entry_exists(const char* key);

// The stored value; false when the key or value name is not valid or nothing is stored.
bool read_entry_value(const char* key, const char* value_name, StoredValue& value);

// The value as text: a text value as stored, a DWORD as decimal text; false otherwise.
bool read_entry_text(const char* key, const char* value_name, std::string& text);

}  // namespace tarnex
