/*
 * Looks up an entry's value and turns it into text. Names are checked before a path is built from
 * them, and read_entry_text goes through read_entry_value, so both share those checks.
 */
#include "entry_values.h"

#include <cstdint>
#include <cstring>

#include "store_paths.h"

namespace tarnex {

bool entry_exists(const char* key) {
  return valid_key(key) && !is_fixed_key(key) && key_exists(key_path(key));
}

bool read_entry_value(const char* key, const char* value_name, StoredValue& value) {
  if (!valid_key(key) || !valid_value_name(value_name)) return false;
  Key entry;
  return open_key(key_path(key), KEY_QUERY_VALUE, entry) &&
         read_value(entry.get(), value_name, value);
}

bool read_entry_text(const char* key, const char* value_name, std::string& text) {
  StoredValue value;
  if (!read_entry_value(key, value_name, value)) return false;
  if (value_text(value, text)) return true;
  // The four bytes are read as signed, so a stored 0xFFFFFFFF becomes "-1".
  if (value.type == REG_DWORD && value.data.size() == sizeof(uint32_t)) {
    int32_t number = 0;
    std::memcpy(&number, value.data.data(), sizeof number);
    text = std::to_string(number);
    return true;
  }
  return false;
}

}  // namespace tarnex
