/*
 * Finds three functions by name in a tarnex32.dll that is already in the process and reads stored
 * entries through them. bind_store has to succeed before the readers give results; a failed bind
 * can leave some of the pointers set, so each reader tests the one it calls.
 */
#include "host/store_access.h"

#include <windows.h>

#include "host/find_export.h"

namespace tessera_host {
namespace {

// user is the vector that stored_keys hands over together with this function. A null key is kept
// as an empty string, so the vector has one element for each call.
int BRISEL_CDECL collect_key(const char* key, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back(key != nullptr ? key : "");
  return 1;
}

}  // namespace

bool bind_store(Store& store, std::string& error) {
  // This neither loads the library nor adds a reference to it, so the pointers found below hold
  // only as long as something else keeps the DLL loaded.
  HMODULE library = GetModuleHandleA("tarnex32.dll");
  if (library == nullptr) {
    error = "tarnex32.dll is not loaded in this process";
    return false;
  }
  store.list_entries = find_export<TarnexListEntriesFn>(library, "tarnex_list_entries");
  store.entry_handle = find_export<TarnexEntryHandleFn>(library, "tarnex_entry_handle");
  store.read_value = find_export<TarnexReadValueFn>(library, "tarnex_read_value");
  if (store.list_entries == nullptr || store.entry_handle == nullptr ||
      store.read_value == nullptr) {
    error =
        "tarnex32.dll lacks one of tarnex_list_entries, tarnex_entry_handle and "
        "tarnex_read_value";
    return false;
  }
  return true;
}

std::vector<std::string> stored_keys(const Store& store, const char* driver) {
  std::vector<std::string> keys;
  if (store.list_entries != nullptr) store.list_entries(driver, collect_key, &keys);
  return keys;
}

std::string entry_text(const Store& store, const std::string& key, const char* value) {
  if (store.read_value == nullptr) return "";
  char text[256] = {};
  int type = 0;
  int size = store.read_value(key.c_str(), value, &type, text, sizeof text - 1);
  if (size <= 0) return "";
  if (type != kRegistryTextType) return "(not text)";
  // The call was offered 255 of the 256 bytes, which leaves room for this terminator. A reported
  // size of 300 is cut to index 255 instead of writing past the buffer.
  text[size < static_cast<int>(sizeof text) ? size : sizeof text - 1] = 0;
  return text;
}

}  // namespace tessera_host
