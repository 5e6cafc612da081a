// The module's export table, its EntryPointTable and its constants, as the host sees them.
#include <cstring>
#include <string>

#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

// Loads the plug-in module into the test process and compares the three ways a host can reach its
// functions: by export name, by ordinal and by slot in the table. The export tests walk kExports,
// the expected mapping; the others call functions through their slots and check the constants they
// return. Each test gets its own prepared suite and its own load from the fixture, which requires
// a filled table before a test body runs.
constexpr char kDescription[] = " GPIB\tGPIB Using NI-488.2";

struct NamedExport {
  const char* name;
  WORD ordinal;
  int slot;  // its slot in the EntryPointTable, -1 for get_entry_points
};

// A host that imports by ordinal depends on these numbers, so renumbering an export breaks it even
// when the name stays the same.
constexpr NamedExport kExports[] = {
    {"get_entry_points", 10, -1},
    {"get_interface_description", 11, kSlotGetInterfaceDescription},
    {"get_driver_name", 12, kSlotGetDriverName},
    {"delete_interface_entry", 20, kSlotDeleteInterfaceEntry},
    {"valid_existing_interface_entry", 22, kSlotValidExistingInterfaceEntry},
    {"register_tessera_callbacks", 26, kSlotRegisterTesseraCallbacks},
    {"dialog_add_interface_entry", 27, kSlotDialogAddInterfaceEntry},
    {"dialog_update_interface_entry", 28, kSlotDialogUpdateInterfaceEntry},
};

class ExportsTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    // One board is declared and none is enumerated. With neither, the plug-in refuses to load, as
    // NoBoardRefusesTheLoad in the host command tests shows.
    install_suite_with_boards("GPIB0=yes\r\n", "");
    plugin = std::make_unique<LoadedPlugin>();
    ASSERT_TRUE(plugin->loaded()) << "load failed, error " << plugin->load_error();
    // A fatal failure in SetUp skips the test body, so the tests index the table without checking
    // it first.
    ASSERT_TRUE(plugin->has_table());
  }
  void TearDown() override { plugin.reset(); }

  std::unique_ptr<LoadedPlugin> plugin;
};

TEST_F(ExportsTest, EachExportIsFoundByNameAndByItsOrdinal) {
  for (const NamedExport& entry : kExports) {
    SCOPED_TRACE(entry.name);
    FARPROC by_name = plugin->by_name(entry.name);
    EXPECT_NE(by_name, nullptr);
    // Two null pointers would compare equal here; the check above is what catches a missing
    // export.
    EXPECT_EQ(plugin->by_ordinal(entry.ordinal), by_name);
  }
}

TEST_F(ExportsTest, OrdinalsBetweenTheExportsFindNothing) {
  // These are the gaps that kExports leaves between 10 and 28, so an export added at one of them
  // must also leave this list.
  for (WORD ordinal : {13, 14, 15, 16, 17, 18, 19, 21, 23, 24, 25}) {
    EXPECT_EQ(plugin->by_ordinal(ordinal), nullptr) << "ordinal " << ordinal;
  }
}

TEST_F(ExportsTest, TableOnlyFunctionsAreNotExported) {
  EXPECT_EQ(plugin->by_name("get_interface_type"), nullptr);
  EXPECT_EQ(plugin->by_name("auto_configure_interfaces"), nullptr);
  // Checking the slots as well tells a function that is merely not exported from one that the
  // module lacks altogether.
  EXPECT_NE(plugin->table()[kSlotGetInterfaceType], nullptr);
  EXPECT_NE(plugin->table()[kSlotAutoConfigureInterfaces], nullptr);
}

TEST_F(ExportsTest, TableSlotsHoldTheExportsAndTwoFillsAreIdentical) {
  for (const NamedExport& entry : kExports) {
    // Slot -1 would index in front of the table.
    if (entry.slot < 0) continue;
    EXPECT_EQ(plugin->table()[entry.slot], reinterpret_cast<void*>(plugin->by_name(entry.name)))
        << "slot " << entry.slot << " " << entry.name;
  }
  void* second[kEntryPointSlotCount];
  // A slot that the fill skips keeps its 0xA5 bytes, which the comparison below then reports.
  std::memset(second, 0xA5, sizeof second);
  ASSERT_TRUE(plugin->fill(second));
  EXPECT_EQ(std::memcmp(second, plugin->table(), sizeof second), 0);
}

TEST_F(ExportsTest, InterfaceTypeIsEight) {
  auto get_interface_type = plugin->slot<GetInterfaceTypeFn>(kSlotGetInterfaceType);
  EXPECT_EQ(get_interface_type(), 8);
  EXPECT_EQ(get_interface_type(), 8);
}

TEST_F(ExportsTest, DescriptionAndDriverNameAreTheConstantTexts) {
  auto description = plugin->slot<GetInterfaceDescriptionFn>(kSlotGetInterfaceDescription)();
  ASSERT_NE(description, nullptr);
  // A space, the four letters, the tab at index 5 and 19 characters after it make 25.
  EXPECT_EQ(std::strlen(description), 25u);
  EXPECT_STREQ(description, kDescription);
  EXPECT_EQ(description[0], ' ');
  EXPECT_EQ(description[5], '\t');
  auto driver = plugin->slot<GetDriverNameFn>(kSlotGetDriverName)();
  ASSERT_NE(driver, nullptr);
  EXPECT_STREQ(driver, "nigpib");
}

TEST_F(ExportsTest, TextsComeBackAtTheSameAddressEveryTime) {
  auto description = plugin->slot<GetInterfaceDescriptionFn>(kSlotGetInterfaceDescription);
  auto driver = plugin->slot<GetDriverNameFn>(kSlotGetDriverName);
  const char* first_description = description();
  const char* first_driver = driver();
  // On char pointers EXPECT_EQ compares the addresses, not the texts.
  EXPECT_EQ(description(), first_description);
  EXPECT_EQ(driver(), first_driver);
  // The texts belong to the module's image: they stay valid for as long as it is loaded.
  HMODULE owner = nullptr;
  for (const char* text : {first_description, first_driver}) {
    // The first flag makes the call take text as an address inside a module instead of a module
    // name. The second leaves the reference count alone, so no FreeLibrary is owed and the module
    // can still unload after the test.
    ASSERT_TRUE(GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, text,
        &owner));
    EXPECT_EQ(owner, plugin->module());
  }
}

}  // namespace
}  // namespace brisel_wine
