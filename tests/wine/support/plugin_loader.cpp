/*
 * Holds a loaded module from construction to unload or destruction and asks it for its entry
 * points by ordinal.
 */
#include "plugin_loader.h"

#include "test_paths.h"

namespace brisel_wine {

std::string default_plugin_path() {
  return beside_program("brisel32.dll");
}

LoadedPlugin::LoadedPlugin(const std::string& path) {
  module_ = LoadLibraryA((path.empty() ? default_plugin_path() : path).c_str());
  if (module_ == nullptr) {
    // Read at once, before another API call can replace the error code.
    load_error_ = GetLastError();
    return;
  }
  has_table_ = fill(table_);
}

LoadedPlugin::~LoadedPlugin() {
  unload();
}

bool LoadedPlugin::fill(void* table[kEntryPointSlotCount]) const {
  auto get_entry_points = reinterpret_cast<GetEntryPointsFn>(
      reinterpret_cast<void*>(by_ordinal(kGetEntryPointsOrdinal)));
  if (get_entry_points == nullptr) return false;
  get_entry_points(table);
  return true;
}

bool LoadedPlugin::unload() {
  if (module_ == nullptr) return true;
  char path[MAX_PATH] = {};
  // The path must be fetched while the handle is still valid; the final lookup by path fails only
  // when no other reference keeps the module loaded.
  GetModuleFileNameA(module_, path, sizeof path);
  FreeLibrary(module_);
  module_ = nullptr;
  has_table_ = false;
  return GetModuleHandleA(path) == nullptr;
}

}  // namespace brisel_wine
