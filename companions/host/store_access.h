// The configuration store as the host sees it: the entries and their values, reached through
// the tarnex32.dll that the plug-in has loaded.
#pragma once

#include <string>
#include <vector>

#include "contract/binary_interface.h"
#include "tarnex/tarnex_host_api.h"

namespace tessera_host {

constexpr int kRegistryTextType = 1;

struct Store {
  TarnexListEntriesFn list_entries = nullptr;
  TarnexEntryHandleFn entry_handle = nullptr;
  TarnexReadValueFn read_value = nullptr;
};

// Binds to the loaded tarnex32.dll; false with the reason in error.
bool bind_store(Store& store, std::string& error);

// Both read nothing (no keys, empty texts) from a store that is not bound.
// Keys of the stored entries of driver (every entry when driver is null), in the store's order.
std::vector<std::string> stored_keys(const Store& store, const char* driver);

// A stored text value; empty when missing.
std::string entry_text(const Store& store, const std::string& key, const char* value);

}  // namespace tessera_host
