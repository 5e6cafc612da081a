// The real DLL against the contract's own numbers: export ordinals, EntryPointTable slots,
// the 172-byte utility table (filled by a library that places every slot at its literal
// byte offset and logs each call with that offset), the entry handle's active flag at byte
// 32, the two host callbacks, and the enumeration buffer's layout. Nothing here takes an
// offset, a slot or an ordinal from the shared header.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialog_user.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

// EntryPointTable slots and export ordinals, as the contract numbers them.
struct ContractExport {
  const char* name;
  int ordinal;  // 0: not exported
  int slot;     // -1: not in the table
};
constexpr ContractExport kContractExports[] = {
    {"get_entry_points", 10, -1},
    {"get_interface_description", 11, 0},
    {"get_interface_type", 0, 1},
    {"get_driver_name", 12, 2},
    {"delete_interface_entry", 20, 3},
    {"valid_existing_interface_entry", 22, 4},
    {"register_tessera_callbacks", 26, 5},
    {"dialog_add_interface_entry", 27, 6},
    {"dialog_update_interface_entry", 28, 7},
    {"auto_configure_interfaces", 0, 8},
};

using TextFn = const char*(__cdecl*)();
using IntFn = int(__cdecl*)();
using KeyFn = int(__cdecl*)(const char* key);
using DeleteFn = int(__cdecl*)(const char* key, int release);
using RegisterFn = void(__cdecl*)(void* callbacks);
using UpdateFn = void(__cdecl*)(HWND parent, int flags, void* handle);
using GetEntryPointsFn = void(__cdecl*)(void** table);

void* symbol(HMODULE library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(library, name));
}

constexpr int kNameField = 131;
constexpr int kConfigOk = 137;

// The host's callback record as two plain pointers: slot 0 add_interface_line, slot 1
// remove_interface_line. What each slot received, in order.
std::vector<std::string> g_host_calls;
int __cdecl host_slot0(const char* row, void* handle) {
  int32_t active = 0;
  if (handle != nullptr) std::memcpy(&active, static_cast<char*>(handle) + 32, sizeof active);
  g_host_calls.push_back(std::string("0 ") + row + " @" +
                         (handle == nullptr ? "null" : static_cast<const char*>(handle)) +
                         (active != 0 ? " active" : " inactive"));
  return 1;
}
int __cdecl host_slot1(const char* row) {
  g_host_calls.push_back(std::string("1 ") + row);
  return 1;
}

// A host entry record by the contract's layout: key text at byte 0, a 32-bit word of 1 at
// each given byte offset.
struct HostEntryRecord {
  alignas(4) unsigned char bytes[48] = {};
  HostEntryRecord(const char* key, std::initializer_list<int> ones) {
    std::memcpy(bytes, key, std::strlen(key) + 1);
    const int32_t one = 1;
    for (int offset : ones) std::memcpy(bytes + offset, &one, sizeof one);
  }
};

class BinaryContractTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    g_host_calls.clear();
    ASSERT_TRUE(set_base_directory(folder.path()));
    ASSERT_TRUE(set_visa_present(1));
    ASSERT_TRUE(folder.install_utility_library(literal_utility_library()));
    ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\nGPIB0=yes\r\nGPIB3=yes\r\n"));
    ASSERT_TRUE(set_simulated_boards(""));
    load_plugin();
  }

  // Loads the module as the host does and finds the literal utility library it bound.
  void load_plugin() {
    plugin = std::make_unique<LoadedPlugin>();
    ASSERT_TRUE(plugin->loaded()) << "error " << plugin->load_error();
    HMODULE library = GetModuleHandleA(folder.file("plinth\\tarnex32.dll").c_str());
    ASSERT_NE(library, nullptr);
    read_log = reinterpret_cast<TextFn>(symbol(library, "literal_tarnex_log"));
    clear_log = reinterpret_cast<void(__cdecl*)()>(symbol(library, "literal_tarnex_clear_log"));
    size_word = reinterpret_cast<IntFn>(symbol(library, "literal_tarnex_size_word"));
    forget_reservations =
        reinterpret_cast<void(__cdecl*)()>(symbol(library, "literal_tarnex_forget_reservations"));
    ASSERT_TRUE(read_log != nullptr && clear_log != nullptr && size_word != nullptr &&
                forget_reservations != nullptr);
    table = plugin->table();
  }

  // A host's next start-up over the same store: a fresh module, and the utility library
  // (kept loaded by the test, so that its in-memory store survives) with nothing in use.
  void restart_host() {
    HMODULE kept = LoadLibraryA(folder.file("plinth\\tarnex32.dll").c_str());
    ASSERT_NE(kept, nullptr);
    plugin.reset();
    load_plugin();
    FreeLibrary(kept);
    forget_reservations();
    take_log();
  }

  void TearDown() override {
    plugin.reset();
    g_host_calls.clear();
  }

  static std::string literal_utility_library() {
    return join_path(program_directory(), "literal-tarnex\\tarnex32.dll");
  }

  std::vector<std::string> take_log() {
    std::vector<std::string> lines;
    std::istringstream text(read_log());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    clear_log();
    return lines;
  }

  template <typename Fn>
  Fn slot(int index) const {
    return reinterpret_cast<Fn>(table[index]);
  }

  // Registers the literal callback record and configures boards 0 and 3 automatically.
  void auto_configure() {
    static void* callbacks[2] = {reinterpret_cast<void*>(&host_slot0),
                                 reinterpret_cast<void*>(&host_slot1)};
    slot<RegisterFn>(5)(callbacks);
    EXPECT_EQ(slot<IntFn>(8)(), 0);
  }

  std::unique_ptr<LoadedPlugin> plugin;
  void* const* table = nullptr;
  TextFn read_log = nullptr;
  void (*clear_log)() = nullptr;
  IntFn size_word = nullptr;
  void (*forget_reservations)() = nullptr;
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of calls whose name contains the text ("release_", "unused").
std::vector<std::string> calls_of(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(BinaryContractTest, ExportsHaveTheirOrdinalsAndTableSlots) {
  for (const ContractExport& entry : kContractExports) {
    SCOPED_TRACE(entry.name);
    FARPROC by_name = plugin->by_name(entry.name);
    if (entry.ordinal == 0) {
      EXPECT_EQ(by_name, nullptr);
    } else {
      ASSERT_NE(by_name, nullptr);
      EXPECT_EQ(plugin->by_ordinal(static_cast<WORD>(entry.ordinal)), by_name);
    }
    if (entry.slot >= 0) {
      EXPECT_NE(table[entry.slot], nullptr);
      if (by_name != nullptr) {
        EXPECT_EQ(table[entry.slot], reinterpret_cast<void*>(by_name));
      }
    }
  }
  for (int ordinal : {13, 14, 15, 16, 17, 18, 19, 21, 23, 24, 25}) {
    EXPECT_EQ(plugin->by_ordinal(static_cast<WORD>(ordinal)), nullptr) << "ordinal " << ordinal;
  }
  // The nine slots, filled through ordinal 10; slot 1 and slot 0 and 2 answer the constants.
  void* filled[9] = {};
  reinterpret_cast<GetEntryPointsFn>(reinterpret_cast<void*>(plugin->by_ordinal(10)))(filled);
  EXPECT_EQ(std::memcmp(filled, table, sizeof filled), 0);
  EXPECT_EQ(slot<IntFn>(1)(), 8);
  EXPECT_STREQ(slot<TextFn>(0)(), " GPIB\tGPIB Using NI-488.2");
  EXPECT_STREQ(slot<TextFn>(2)(), "nigpib");
}

TEST_F(BinaryContractTest, EveryUtilityCallLandsOnItsOffset) {
  EXPECT_EQ(size_word(), 172);
  take_log();

  auto_configure();
  std::vector<std::string> added = take_log();
  for (const char* line :
       {"8 create_interface_entry()", "40 reserve_name(gpib0)", "52 reserve_visa_name(GPIB0)",
        "28 reserve_lu(32)", "40 reserve_name(gpib3)", "28 reserve_lu(35)",
        "60 set_entry_state(intf0, nigpib, 1)", "92 set_entry_string(intf0, Name, gpib0)",
        "92 set_entry_string(intf0, LU, 32)",
        "164 set_entry_value(intf0, EnableExport, 3, data, 1)"}) {
    EXPECT_TRUE(has(added, line)) << line << "\n" << joined(added);
  }
  EXPECT_EQ(calls_of(added, "release_"), std::vector<std::string>{}) << joined(added);

  // As at a host's start-up: the entry is stored, nothing of it reserved yet.
  restart_host();
  EXPECT_EQ(slot<KeyFn>(4)("intf1"), 1);
  std::vector<std::string> validated = take_log();
  EXPECT_FALSE(calls_of(validated, "88 get_entry_string(intf1, Name, ").empty())
      << joined(validated);
  for (const char* line :
       {"124 name_is_valid(gpib3)", "36 name_is_available(gpib3)",
        "48 visa_name_is_available(GPIB3)", "84 get_entry_int(intf1, LU, -1)",
        "24 lu_is_available(35)", "40 reserve_name(gpib3)", "52 reserve_visa_name(GPIB3)",
        "28 reserve_lu(35)", "60 set_entry_state(intf1, nigpib, 1)",
        "116 sync_visa_entry(0, intf1)"}) {
    EXPECT_TRUE(has(validated, line)) << line << "\n" << joined(validated);
  }

  EXPECT_EQ(slot<DeleteFn>(3)("intf0", 1), 1);
  std::vector<std::string> deleted = take_log();
  for (const char* line :
       {"44 release_name(gpib0)", "56 release_visa_name(GPIB0)", "32 release_lu(32)"}) {
    EXPECT_TRUE(has(deleted, line)) << line << "\n" << joined(deleted);
  }
  auto purge = std::find(deleted.begin(), deleted.end(), "72 purge_entry(intf0)");
  auto remove = std::find(deleted.begin(), deleted.end(), "64 remove_entry(intf0)");
  ASSERT_NE(purge, deleted.end()) << joined(deleted);
  ASSERT_NE(remove, deleted.end()) << joined(deleted);
  EXPECT_LT(purge, remove) << "purge_entry comes before remove_entry";
  EXPECT_EQ(calls_of(deleted, "reserve_"), std::vector<std::string>{}) << joined(deleted);

  std::vector<std::string> all = added;
  all.insert(all.end(), validated.begin(), validated.end());
  all.insert(all.end(), deleted.begin(), deleted.end());
  EXPECT_EQ(calls_of(all, "unused"), std::vector<std::string>{});
}

TEST_F(BinaryContractTest, HostCallbackSlotZeroAddsAndSlotOneRemoves) {
  auto_configure();
  ASSERT_EQ(g_host_calls, (std::vector<std::string>{"0  GPIB0\tgpib0 @intf0 active",
                                                    "0  GPIB3\tgpib3 @intf1 active"}));
  g_host_calls.clear();
  // Renaming the entry replaces its line: the old row through slot 1, the new through slot 0.
  HostEntryRecord record("intf0", {32});
  HostWindow host;
  DialogUser user;
  user.then(kConfigDialogCaption, [](HWND dialog) {
    type_text(dialog, kNameField, "bench7");
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  slot<UpdateFn>(7)(host.get(), 0, record.bytes);
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(g_host_calls,
            (std::vector<std::string>{"1  GPIB0\tgpib0", "0  GPIB0\tbench7 @intf0 active"}));
}

TEST_F(BinaryContractTest, EntryHandleActiveFlagIsTheWordAtByteThirtyTwo) {
  auto_configure();
  struct Case {
    const char* label;
    std::initializer_list<int> ones;
    bool active;
  };
  const Case cases[] = {
      {"flag at 32", {32}, true},
      {"words at 28 and 36 only", {28, 36}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HostEntryRecord record("intf0", c.ones);
    take_log();
    HostWindow host;
    DialogUser user;
    user.then(kConfigDialogCaption, [](HWND dialog) { EXPECT_TRUE(click(dialog, IDCANCEL)); });
    slot<UpdateFn>(7)(host.get(), 0, record.bytes);
    EXPECT_TRUE(user.finished()) << user.report();
    std::vector<std::string> log = take_log();
    EXPECT_TRUE(has(log, "108 visa_config_available(intf0)")) << joined(log);
    // Opening an active entry releases its values; Cancel reserves them again.
    const std::vector<std::string> released = {"44 release_name(gpib0)",
                                               "56 release_visa_name(GPIB0)", "32 release_lu(32)"};
    for (const std::string& line : released) EXPECT_EQ(has(log, line), c.active) << line;
    EXPECT_EQ(calls_of(log, "release_").empty(), !c.active) << joined(log);
  }
}

// --- The enumeration buffer, in a process whose GPIBN32.DLL writes the literal layout ----

struct LiteralEnumeration {
  const char* kind;  // the folder under literal-enumeration\ with loader, module and library
  DWORD exit_code;
};

class EnumerationBufferTest : public WineTest,
                              public ::testing::WithParamInterface<LiteralEnumeration> {};

TEST_P(EnumerationBufferTest, BoardNumberAtByte256OfThe268ByteRecordCountAt26800) {
  // No board declared in the INI file: the load stands or falls with the enumeration.
  ASSERT_TRUE(set_base_directory(folder.path()));
  ASSERT_TRUE(set_visa_present(1));
  ASSERT_TRUE(folder.install_utility_library());
  ChildRun run = run_loader(
      hklm.subkey(), ChildOptions(),
      join_path(program_directory(), std::string("literal-enumeration\\") + GetParam().kind));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Layouts, EnumerationBufferTest,
                         ::testing::Values(LiteralEnumeration{"contract", kLoaderLoaded},
                                           LiteralEnumeration{"board-at-252", kLoaderRefused}),
                         [](const ::testing::TestParamInfo<LiteralEnumeration>& info) {
                           return std::string(info.param.kind == std::string("contract")
                                                  ? "ContractLayoutFindsBoard3"
                                                  : "BoardAt252FindsNone");
                         });

}  // namespace
}  // namespace brisel_wine
