// Where the store keeps things: the suite's registry root, the key of each entry, and the
// checks that keep caller texts from addressing anything else.
#pragma once

#include <string>

namespace tarnex {

enum : int {
  kMaxKeyLength = 31,         // a key fits the 32-byte key field of a handle record
  kMaxValueNameLength = 255,  // registry value names the store accepts
  kMaxTextLength = 4095,      // longest text value the store writes
};

// "SOFTWARE\<MfgName>\<KeyName>\CurrentVersion", read afresh on every call from
// "SOFTWARE\Corvane\Quorra" (only read, never written), "Corvane"/"Quorra" when missing.
std::string registry_root();

// The folder under the root that holds one subkey per entry.
std::string interfaces_path();

// A key names one registry key below the store: 1 to 31 characters, no backslash, no
// control characters.
bool valid_key(const char* key);

// "Aliases" and "PARAMS": the driver registration, kept beside the entries.
bool is_fixed_key(const char* key);

// The registry path of the key that holds a valid key's subkey: the root for the fixed
// keys, the interfaces folder for an entry.
std::string parent_path(const char* key);

// The registry path of a valid key: the root's "Aliases" or "PARAMS" subkey for the
// fixed keys, "Interfaces\<key>" under the root for an entry.
std::string key_path(const char* key);

// A value name: 1 to 255 characters, none of them control characters.
bool valid_value_name(const char* name);

// Length of text when it is at most max_length characters, -1 when it is longer.
int bounded_length(const char* text, int max_length);

// ASCII case-insensitive equality, as registry key names compare.
bool same_key(const char* a, const char* b);

}  // namespace tarnex
