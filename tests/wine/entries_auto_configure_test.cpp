// Automatic configuration through the real module and configuration utility library: what
// it stores in the registry for each unconfigured board, and the rows it hands the host.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/entries_fixture.h"

namespace brisel_wine {
namespace {

// Runs automatic configuration on two installed boards and checks both of its results: the values
// written to the registry for each new entry, and the rows passed to the host's callbacks. Each
// test installs the boards first, loads the module, and only then calls auto_configure(), which is
// expected to answer 0. The helpers compare stored values by registry type as well as by content,
// and follow the handle given with a row back to its entry key. The reservation record links the
// tests, since the names and logical units already held there decide which defaults a new entry
// gets.
constexpr char kParams[] =
    "LU,Name,Interface,NotUsed,BusAddress,BoardNumber,SystemController,StartWithRENTrue,"
    "IopenTimeout,IrqLoopDelay";

using AutoConfigureTest = EntriesTest;

// Each value of the entry as stored: a text, or the one-byte "EnableExport".
void expect_stored_entry(const std::string& key, const EntryTexts& texts) {
  SCOPED_TRACE("entry " + key);
  for (const auto& text : texts) {
    const RawValue value = read_raw_value(entry_path(key), text.first.c_str());
    ASSERT_TRUE(value.found) << text.first;
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << text.first;
    EXPECT_EQ(value.text(), text.second) << text.first;
  }
  const RawValue enable_export = read_raw_value(entry_path(key), "EnableExport");
  ASSERT_TRUE(enable_export.found);
  EXPECT_EQ(enable_export.type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(enable_export.data, std::vector<unsigned char>{0});

  // Nothing else: no "EnablePassportMapping" in particular.
  std::vector<std::string> expected = {"EnableExport"};
  // Vectors compare element by element, so the expected names are sorted: "BoardNumber", for one,
  // has to come before the "EnableExport" the list starts with.
  for (const auto& text : texts) expected.push_back(text.first);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(value_names(entry_path(key)), expected);
}

void expect_driver_registration() {
  EXPECT_EQ(read_string(kAliasesKey, "nigpib"), std::optional<std::string>("nigpib"));
  EXPECT_EQ(read_string(kParamsKey, "nigpib"), std::optional<std::string>(kParams));
}

// The null check is fatal because the lines after it read through the handle. The key is compared
// as characters, not as a pointer.
void expect_active_handle(const AddedLine& line, const std::string& key) {
  ASSERT_NE(line.handle, nullptr) << line.row;
  EXPECT_STREQ(line.handle->key, key.c_str()) << line.row;
  EXPECT_EQ(line.handle->active, 1) << line.row;
}

TEST_F(AutoConfigureTest, TwoBoardsGetTwoEntriesWithDefaultsAndTwoRows) {
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  ASSERT_NO_FATAL_FAILURE(load());

  EXPECT_EQ(auto_configure(), 0);

  ASSERT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
  // The arguments are the name number, the logical unit and the board number, in that order.
  expect_stored_entry("intf0", default_entry_texts(0, 32, 0));
  expect_stored_entry("intf1", default_entry_texts(1, 33, 1));
  expect_driver_registration();

  EXPECT_EQ(callbacks->added_rows(), (std::vector<std::string>{" GPIB0\tgpib0", " GPIB1\tgpib1"}));
  ASSERT_EQ(callbacks->added().size(), 2u);
  expect_active_handle(callbacks->added()[0], "intf0");
  expect_active_handle(callbacks->added()[1], "intf1");
  // The handle passed with the row must be the same object that a lookup by key returns, not a
  // copy.
  EXPECT_EQ(callbacks->added()[0].handle, handle_of("intf0"));
  EXPECT_TRUE(callbacks->removed().empty());
  EXPECT_EQ(reservations(), (std::vector<std::string>{"zern:gpib0", "zern:gpib1", "visa:GPIB0",
                                                      "visa:GPIB1", "lu:32", "lu:33"}));
  EXPECT_TRUE(answerer.boxes().empty());

  // Every board has its entry now.
  EXPECT_EQ(auto_configure(), 0);
  // The record of added rows accumulates, so a count still at 2 shows that the second run handed
  // over none.
  EXPECT_EQ(callbacks->added().size(), 2u);
  EXPECT_EQ(stored_entry_keys().size(), 2u);
}

TEST_F(AutoConfigureTest, WithoutVisaTheEntriesHaveNoVisaValuesAndTheRowsSayNotAvailable) {
  ASSERT_NO_FATAL_FAILURE(install_two_boards(false));
  ASSERT_NO_FATAL_FAILURE(load());

  EXPECT_EQ(auto_configure(), 0);

  ASSERT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
  expect_stored_entry("intf0",
                      without(without(default_entry_texts(0, 32, 0), "VISAName"), "VISAIntfType"));
  expect_stored_entry("intf1",
                      without(without(default_entry_texts(1, 33, 1), "VISAName"), "VISAIntfType"));
  expect_driver_registration();

  // The column for the VISA name holds "n/a", while the ZERN name after the tab is the same as
  // with VISA.
  EXPECT_EQ(callbacks->added_rows(), (std::vector<std::string>{"n/a\tgpib0", "n/a\tgpib1"}));
  ASSERT_EQ(callbacks->added().size(), 2u);
  expect_active_handle(callbacks->added()[0], "intf0");
  expect_active_handle(callbacks->added()[1], "intf1");
  // Without a stored VISA name the ZERN name and the logical unit are reserved.
  EXPECT_EQ(reservations(),
            (std::vector<std::string>{"zern:gpib0", "zern:gpib1", "lu:32", "lu:33"}));
  EXPECT_TRUE(answerer.boxes().empty());
}

// Names already used by an entry of another interface type move the defaults on.
TEST_F(AutoConfigureTest, NamesAndLogicalUnitsInUseAreSkipped) {
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  ASSERT_NO_FATAL_FAILURE(load());
  auto fill_table = utility_function<GetTarnexEntryPtsExFn>("get_tarnex_entry_pts_ex");
  ASSERT_NE(fill_table, nullptr);
  UtilityEntryTable table{};
  table.size = kUtilityEntryTableSize;
  ASSERT_EQ(fill_table(&table), 0);
  utility_slot<kReserveNameOffset>(table)("gpib1");
  utility_slot<kReserveLuOffset>(table)(32);

  EXPECT_EQ(auto_configure(), 0);

  EXPECT_EQ(callbacks->added_rows(), (std::vector<std::string>{" GPIB0\tgpib0", " GPIB2\tgpib2"}));
  expect_stored_entry("intf0", default_entry_texts(0, 33, 0));
  expect_stored_entry("intf1", default_entry_texts(2, 34, 1));
}

// The host hands over a second callback record: later rows go to it alone.
TEST_F(AutoConfigureTest, RowsGoToTheLastRegisteredCallbackRecord) {
  // Static, because a lambda without captures can use it and still convert to a plain function
  // pointer. It outlives one run of the test, hence the clear().
  static std::vector<std::string> second_rows;
  second_rows.clear();
  HostCallbacks second = {[](const char* row, EntryHandle) {
                            second_rows.push_back(row);
                            return 1;
                          },
                          [](const char*) { return 1; }};
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  ASSERT_NO_FATAL_FAILURE(load());

  register_callbacks(&second);
  EXPECT_EQ(auto_configure(), 0);

  EXPECT_TRUE(callbacks->added().empty());
  EXPECT_EQ(second_rows, (std::vector<std::string>{" GPIB0\tgpib0", " GPIB1\tgpib1"}));
}

}  // namespace
}  // namespace brisel_wine
