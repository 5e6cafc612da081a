// The entry store slots: each entry is a registry key with one value per entry value.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "entry_handles.h"
#include "entry_values.h"
#include "registry_io.h"
#include "store_paths.h"
#include "tarnex_slots.h"

namespace tarnex {

namespace {

constexpr unsigned kMaxNewEntryNumber = 100000;
constexpr int kMaxBinarySize = 4096;

// An entry is written only while it exists; the fixed keys are made on first write.
bool open_for_writing(const char* key, Key& entry) {
  if (!valid_key(key)) return false;
  if (is_fixed_key(key)) return create_key(key_path(key), entry) != Created::failed;
  return open_key(key_path(key), KEY_SET_VALUE, entry);
}

// Copies text into buffer, cut to size - 1 characters, never reading past what is copied.
void copy_cut(char* buffer, int size, const char* text) {
  int length = 0;
  while (length < size - 1 && text[length] != '\0') {
    buffer[length] = text[length];
    ++length;
  }
  buffer[length] = '\0';
}

// Decimal text: leading blanks, an optional sign, digits up to the first other character.
bool parse_decimal(const std::string& text, int& number) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  long long value = 0;
  bool digits = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return false;
    digits = true;
  }
  if (negative) value = -value;
  if (!digits || value > INT_MAX || value < INT_MIN) return false;
  number = static_cast<int>(value);
  return true;
}

}  // namespace

int BRISEL_CDECL create_interface_entry(char key[kNewEntryKeySize]) {
  if (key == nullptr) return 0;
  const std::string folder = interfaces_path();
  for (unsigned number = 0; number < kMaxNewEntryNumber; ++number) {
    char name[kNewEntryKeySize];
    std::snprintf(name, sizeof name, "intf%u", number);
    Key entry;
    Created created = create_key(folder + "\\" + name, entry);
    if (created == Created::failed) return 0;
    if (created == Created::existing_key) continue;
    // A record left from an earlier entry of this key (removed behind the library's
    // back) must not make the new entry look active.
    retire_handle(name);
    std::memset(key, 0, kNewEntryKeySize);
    std::memcpy(key, name, std::strlen(name) + 1);
    return 1;
  }
  return 0;
}

int BRISEL_CDECL get_entry_string(const char* key, const char* value, const char* dflt,
                                  char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string text;
  bool stored = read_entry_text(key, value, text);
  copy_cut(buffer, size, stored ? text.c_str() : (dflt != nullptr ? dflt : ""));
  return stored ? 1 : 0;
}

int BRISEL_CDECL set_entry_string(const char* key, const char* value, const char* text) {
  if (!valid_value_name(value)) return 0;
  int length = bounded_length(text, kMaxTextLength);
  if (length < 0) return 0;
  Key entry;
  if (!open_for_writing(key, entry)) return 0;
  return RegSetValueExA(entry.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(length) + 1) == ERROR_SUCCESS
             ? 1
             : 0;
}

int BRISEL_CDECL set_entry_value(const char* key, const char* value, int type, const void* data,
                                 int size) {
  if (!valid_value_name(value) || type != kRegistryBinaryType) return 0;
  if (size < 0 || size > kMaxBinarySize || (data == nullptr && size > 0)) return 0;
  Key entry;
  if (!open_for_writing(key, entry)) return 0;
  if (size == 0) {
    // Clearing: the value goes; clearing a value that is not there succeeds too.
    LONG status = RegDeleteValueA(entry.get(), value);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? 1 : 0;
  }
  return RegSetValueExA(entry.get(), value, 0, REG_BINARY, static_cast<const BYTE*>(data),
                        static_cast<DWORD>(size)) == ERROR_SUCCESS
             ? 1
             : 0;
}

int BRISEL_CDECL get_entry_int(const char* key, const char* value, int dflt) {
  StoredValue stored;
  if (!read_entry_value(key, value, stored)) return dflt;
  std::string text;
  int number = dflt;
  if (value_text(stored, text)) return parse_decimal(text, number) ? number : dflt;
  if (stored.type == REG_DWORD && stored.data.size() == sizeof(DWORD)) {
    std::memcpy(&number, stored.data.data(), sizeof number);
    return number;
  }
  if (stored.type == REG_BINARY && stored.data.size() == 1) return stored.data[0];
  return dflt;
}

int BRISEL_CDECL purge_entry(const char* key) {
  if (!valid_key(key)) return 0;
  Key entry;
  if (!open_key(key_path(key), KEY_ALL_ACCESS, entry)) return 0;
  retire_handle(key);
  return clear_key(entry.get()) ? 1 : 0;
}

int BRISEL_CDECL remove_entry(const char* key) {
  if (!valid_key(key)) return 0;
  Key parent;
  if (!open_key(parent_path(key), KEY_ALL_ACCESS, parent)) return 0;
  retire_handle(key);
  return delete_key_tree(parent.get(), key) ? 1 : 0;
}

EntryHandle BRISEL_CDECL set_entry_state(const char* key, const char* driver, int state) {
  if (!entry_exists(key)) return nullptr;
  EntryHandle handle = handle_for(key);
  set_handle_state(handle, driver, state);
  return handle;
}

}  // namespace tarnex
