#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "fake_utility_library.h"
#include "plugin/utility_library.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;

// The fake itself, through the table as the module sees it.
TEST(FakeUtilityLibraryTest, TableRoutesToTheStoreAndLogsEveryCall) {
  fakes::FakePlatform fake;
  fakes::FakeUtilityLibrary store;
  store.install(fake);
  const UtilityView view = utility(*fake.context);

  char key[kNewEntryKeySize] = {};
  ASSERT_EQ(view.create_interface_entry(key), 1);
  EXPECT_STREQ(key, "Intf1");
  view.set_entry_string(key, "LU", "  -33x");
  EXPECT_EQ(view.get_entry_int(key, "LU", -1), -33);
  EXPECT_EQ(view.get_entry_int(key, "Missing", -1), -1);
  const uint8_t byte = 0xFE;
  view.set_entry_value(key, "EnableExport", kRegistryBinaryType, &byte, 1);
  EXPECT_EQ(view.get_entry_int(key, "EnableExport", 0), 0xFE);
  view.set_entry_value(key, "EnableExport", kRegistryBinaryType, nullptr, 0);
  EXPECT_FALSE(store.has_value(key, "EnableExport"));

  char small[4];
  view.set_entry_string(key, "Name", "gpib12");
  EXPECT_EQ(view.get_entry_string(key, "Name", "", small, sizeof small), 3);
  EXPECT_STREQ(small, "gpi");

  EntryHandle handle = view.set_entry_state(key, "nigpib", 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(entry_handle_key(handle), "Intf1");
  EXPECT_EQ(entry_handle_active(handle), 1);
  EXPECT_EQ(view.set_entry_state(key, "nigpib", 0), handle);
  EXPECT_EQ(entry_handle_active(handle), 0);

  EXPECT_EQ(store.calls,
            (Calls{"create_interface_entry()", "set_entry_string(Intf1, LU,   -33x)",
                   "get_entry_int(Intf1, LU, -1)", "get_entry_int(Intf1, Missing, -1)",
                   "set_entry_value(Intf1, EnableExport, 3, [fe], 1)",
                   "get_entry_int(Intf1, EnableExport, 0)",
                   "set_entry_value(Intf1, EnableExport, 3, null, 0)",
                   "set_entry_string(Intf1, Name, gpib12)", "get_entry_string(Intf1, Name, , 4)",
                   "set_entry_state(Intf1, nigpib, 1)", "set_entry_state(Intf1, nigpib, 0)"}));
}

TEST(FakeUtilityLibraryTest, ReservationsNameRuleAndFaults) {
  fakes::FakePlatform fake;
  fakes::FakeUtilityLibrary store;
  store.install(fake);
  const UtilityView view = utility(*fake.context);

  EXPECT_EQ(view.name_is_available("gpib0"), 1);
  view.reserve_name("gpib0");
  EXPECT_EQ(view.name_is_available("gpib0"), 0);
  view.release_name("gpib0");
  EXPECT_EQ(view.name_is_available("gpib0"), 1);
  view.reserve_lu(32);
  EXPECT_EQ(view.lu_is_available(32), 0);
  EXPECT_EQ(view.lu_is_available(33), 1);

  for (const char* good : {"a", "gpib0", "G1b2", "abcdefghijklmnopqrstuvwxyz01234"}) {
    EXPECT_EQ(view.name_is_valid(good), 1) << good;
  }
  for (const char* bad : {"", "0gpib", "gp_ib", "gp ib", "abcdefghijklmnopqrstuvwxyz012345"}) {
    EXPECT_EQ(view.name_is_valid(bad), 0) << bad;
  }

  store.failing_creates = 1;
  char key[kNewEntryKeySize] = {};
  EXPECT_EQ(view.create_interface_entry(key), 0);
  EXPECT_EQ(view.create_interface_entry(key), 1);
  store.null_entry_state = true;
  EXPECT_EQ(view.set_entry_state(key, "nigpib", 1), nullptr);
  EXPECT_TRUE(store.has_entry("Aliases"));
  EXPECT_TRUE(store.has_entry("PARAMS"));
}

}  // namespace
}  // namespace brisel
