#include "host/store_access.h"

#include <windows.h>

#include "host/find_export.h"

namespace tessera_host {
namespace {

int BRISEL_CDECL collect_key(const char* key, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back(key != nullptr ? key : "");
  return 1;
}

}  // namespace

bool bind_store(Store& store, std::string& error) {
  HMODULE library = GetModuleHandleA("tarnex32.dll");
  if (library == nullptr) {
    error = "tarnex32.dll is not loaded in this process";
    return false;
  }
  store.list_entries = find_export<TarnexListEntriesFn>(library, "tarnex_list_entries");
  store.entry_handle = find_export<TarnexEntryHandleFn>(library, "tarnex_entry_handle");
  auto get_entry_points = find_export<GetTarnexEntryPtsExFn>(library, "get_tarnex_entry_pts_ex");
  if (store.list_entries == nullptr || store.entry_handle == nullptr ||
      get_entry_points == nullptr) {
    error =
        "tarnex32.dll lacks tarnex_list_entries, tarnex_entry_handle or "
        "get_tarnex_entry_pts_ex";
    return false;
  }
  // Values are read through the library's own table, as the plug-in reads them.
  UtilityEntryTable table = {};
  table.size = kUtilityEntryTableSize;
  if (get_entry_points(&table) != 0) {
    error = "tarnex32.dll refused to fill its entry table";
    return false;
  }
  store.get_entry_string =
      reinterpret_cast<GetEntryStringFn>(table.slots[utility_slot_index(kGetEntryStringOffset)]);
  if (store.get_entry_string == nullptr) {
    error = "tarnex32.dll has no get_entry_string";
    return false;
  }
  return true;
}

std::vector<std::string> stored_keys(const Store& store, const char* driver) {
  std::vector<std::string> keys;
  store.list_entries(driver, collect_key, &keys);
  return keys;
}

std::string entry_text(const Store& store, const std::string& key, const char* value) {
  char text[256] = {};
  store.get_entry_string(key.c_str(), value, "", text, sizeof text);
  text[sizeof text - 1] = 0;
  return text;
}

}  // namespace tessera_host
