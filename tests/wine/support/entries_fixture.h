// The fixture of the entry tests: a simulated installation with boards, the module loaded
// the way the host loads it with a recording callback record registered, the entry slots
// of its EntryPointTable, and the reservation record of the configuration utility library
// that the module bound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/entries_store.h"
#include "support/recorded_callbacks.h"
#include "support/wine_fixture.h"
#include "tarnex_host_api.h"

namespace brisel_wine {

class EntriesTest : public WineTest {
 protected:
  void TearDown() override { unload(); }

  // Boards 0 and 1 reported by the enumeration library, NI-488.2 2.1, no plinth.ini.
  void install_two_boards(bool visa = true) {
    install_suite_with_boards("", "0,1");
    ASSERT_TRUE(set_ni_version("2.1"));
    if (!visa) {
      ASSERT_TRUE(set_visa_present(0));
    }
  }

  // Loads the module and registers a fresh recording callback record, as the host does.
  void load() {
    plugin = std::make_unique<LoadedPlugin>();
    ASSERT_TRUE(plugin->loaded()) << "load failed, error " << plugin->load_error();
    ASSERT_TRUE(plugin->has_table());
    callbacks = std::make_unique<RecordedCallbacks>();
    register_callbacks(callbacks->record());
  }

  void unload() {
    callbacks.reset();
    if (plugin != nullptr) {
      EXPECT_TRUE(plugin->unload());
    }
    plugin.reset();
  }

  // The host ends and starts again on the same installation: the module and the utility
  // library (with its reservation record) are loaded afresh.
  void restart() {
    unload();
    ASSERT_EQ(GetModuleHandleA("tarnex32.dll"), nullptr);
    load();
  }

  void register_callbacks(HostCallbacks* record) {
    plugin->slot<RegisterTesseraCallbacksFn>(kSlotRegisterTesseraCallbacks)(record);
  }
  int auto_configure() {
    return plugin->slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)();
  }
  int validate(const std::string& key) {
    return plugin->slot<ValidExistingInterfaceEntryFn>(kSlotValidExistingInterfaceEntry)(
        key.c_str());
  }
  int delete_entry(const std::string& key, int release) {
    return plugin->slot<DeleteInterfaceEntryFn>(kSlotDeleteInterfaceEntry)(key.c_str(), release);
  }

  // A function of the utility library that the module bound.
  template <typename Fn>
  Fn utility_function(const char* name) {
    HMODULE library = GetModuleHandleA("tarnex32.dll");
    return library == nullptr
               ? nullptr
               : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }

  // The reservation record as "zern:gpib0", "visa:GPIB0", "lu:32", in the library's order.
  std::vector<std::string> reservations() {
    std::vector<std::string> seen;
    auto list = utility_function<TarnexListReservationsFn>("tarnex_list_reservations");
    if (list == nullptr) {
      ADD_FAILURE() << "no tarnex_list_reservations in the bound tarnex32.dll";
      return seen;
    }
    list(
        [](int kind, const char* name, int, void* user) {
          static const char* const kKinds[] = {"zern:", "visa:", "lu:"};
          static_cast<std::vector<std::string>*>(user)->push_back(std::string(kKinds[kind]) + name);
          return 1;
        },
        &seen);
    return seen;
  }

  // The utility library's handle record of a stored entry.
  EntryHandle handle_of(const std::string& key) {
    auto handle = utility_function<TarnexEntryHandleFn>("tarnex_entry_handle");
    return handle == nullptr ? nullptr : handle(key.c_str());
  }

  std::unique_ptr<LoadedPlugin> plugin;
  std::unique_ptr<RecordedCallbacks> callbacks;
};

}  // namespace brisel_wine
