// The stored interface entries as the registry holds them (HKEY_LOCAL_MACHINE, a test's
// scratch HKLM), read and written directly, without the configuration utility library.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace brisel_wine {

inline constexpr char kInterfacesKey[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces";
inline constexpr char kAliasesKey[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Aliases";
inline constexpr char kParamsKey[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\PARAMS";

// The registry path under HKLM of a stored entry, e.g. intf0.
std::string entry_path(const std::string& key);

struct RawValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::vector<unsigned char> data;
  // The data up to its first NUL.
  std::string text() const;
};

RawValue read_raw_value(const std::string& path, const char* name);

// The names of every value under the key, sorted; empty when the key is missing.
std::vector<std::string> value_names(const std::string& path);

// The subkeys of the Interfaces key in key order: case-insensitive, runs of digits
// compared as numbers (intf2 before intf10).
std::vector<std::string> stored_entry_keys();

// Value name and text, stored as REG_SZ.
using EntryTexts = std::vector<std::pair<std::string, std::string>>;

// The texts of an entry as the module stores one with default values (VISA installed).
EntryTexts default_entry_texts(int number, int lu, int board);
// The texts without the one value name (or unchanged when it is not among them).
EntryTexts without(EntryTexts texts, const std::string& name);
// The texts with the value set to the text (added when missing).
EntryTexts with(EntryTexts texts, const std::string& name, const std::string& text);

// Writes a stored entry under the Interfaces key, as an earlier session would have left it.
bool write_stored_entry(const std::string& key, const EntryTexts& texts);
// Stores the value as REG_BINARY bytes, as another program may have.
bool write_binary_value(const std::string& path, const char* name,
                        const std::vector<unsigned char>& bytes);
bool delete_value(const std::string& path, const char* name);
// Removes every stored entry.
bool remove_stored_entries();

}  // namespace brisel_wine
