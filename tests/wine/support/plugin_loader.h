// Loads brisel32.dll the way the host does: LoadLibraryA, get_entry_points found by its
// ordinal 10, and the nine-pointer EntryPointTable filled.
#pragma once

#include <windows.h>

#include <string>

#include "contract/binary_interface.h"

namespace brisel_wine {

inline constexpr WORD kGetEntryPointsOrdinal = 10;

class LoadedPlugin {
 public:
  // Loads the module from the given path (by default the one beside the program).
  explicit LoadedPlugin(const std::string& path = std::string());
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // False when the load was refused.
  bool loaded() const { return module_ != nullptr; }
  // True when get_entry_points was found by ordinal and filled the table.
  bool has_table() const { return has_table_; }
  HMODULE module() const { return module_; }
  DWORD load_error() const { return load_error_; }
  void* const* table() const { return table_; }

  template <typename Fn>
  Fn slot(int index) const {
    return reinterpret_cast<Fn>(table_[index]);
  }
  FARPROC by_name(const char* name) const { return GetProcAddress(module_, name); }
  FARPROC by_ordinal(WORD ordinal) const {
    return GetProcAddress(module_, MAKEINTRESOURCEA(ordinal));
  }

  // Fills another table, as a host that asks twice would.
  bool fill(void* table[kEntryPointSlotCount]) const;

  // Unloads the module now; true when it is gone from the process.
  bool unload();

 private:
  HMODULE module_ = nullptr;
  DWORD load_error_ = 0;
  bool has_table_ = false;
  void* table_[kEntryPointSlotCount] = {};
};

std::string default_plugin_path();

}  // namespace brisel_wine
