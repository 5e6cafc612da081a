#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "entries/entry_operations.h"
#include "fake_utility_library.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;

const std::map<std::string, std::string> kEntry = {
    {"Name", "gpib2"}, {"VISAName", "GPIB2"}, {"LU", "34"}, {"BoardNumber", "2"}};

class DeleteEntryTest : public ::testing::Test {
 protected:
  DeleteEntryTest() {
    bench.add_board(0, /*configured=*/true);
    bench.add_board(2, /*configured=*/true);
    bench.store.names = {"gpib0", "gpib2"};
    bench.store.visa_names = {"GPIB0", "GPIB2"};
    bench.store.logical_units = {32, 34};
  }
  fakes::EntryBench bench;
};

TEST_F(DeleteEntryTest, WithReleaseFreesTheValuesRemovesTheEntryAndFreesTheBoard) {
  const std::string key = bench.store.add_entry(kEntry);
  EXPECT_EQ(unconfigured_board_count(bench.context()), 0);
  EXPECT_EQ(delete_interface_entry(bench.context(), key.c_str(), 1), 1);
  EXPECT_EQ(bench.store.calls, (Calls{
                                   "get_entry_string(Intf1, BoardNumber, , 10)",
                                   "get_entry_string(Intf1, Name, , 32)",
                                   "release_name(gpib2)",
                                   "get_entry_string(Intf1, VISAName, , 32)",
                                   "release_visa_name(GPIB2)",
                                   "get_entry_int(Intf1, LU, -1)",
                                   "release_lu(34)",
                                   "purge_entry(Intf1)",
                                   "remove_entry(Intf1)",
                               }));
  EXPECT_FALSE(bench.store.has_entry(key));
  EXPECT_EQ(bench.store.names, (std::set<std::string>{"gpib0"}));
  EXPECT_EQ(bench.store.logical_units, (std::set<int>{32}));
  EXPECT_FALSE(bench.configured(2));
  EXPECT_TRUE(bench.configured(0));
  EXPECT_EQ(unconfigured_board_count(bench.context()), 1);
  EXPECT_TRUE(bench.fake.user.boxes.empty());
}

TEST_F(DeleteEntryTest, WithoutReleaseNothingIsReleased) {
  const std::string key = bench.store.add_entry(kEntry);
  EXPECT_EQ(delete_interface_entry(bench.context(), key.c_str(), 0), 1);
  EXPECT_EQ(bench.store.changes(), (Calls{"purge_entry(Intf1)", "remove_entry(Intf1)"}));
  EXPECT_EQ(bench.store.names.count("gpib2"), 1u);
  EXPECT_EQ(bench.store.logical_units.count(34), 1u);
  EXPECT_FALSE(bench.configured(2));
}

TEST_F(DeleteEntryTest, BoardNoLongerPresentStillRemovesTheEntry) {
  auto values = kEntry;
  values["BoardNumber"] = "5";
  const std::string key = bench.store.add_entry(values);
  EXPECT_EQ(delete_interface_entry(bench.context(), key.c_str(), 1), 0);
  EXPECT_FALSE(bench.store.has_entry(key));
  EXPECT_TRUE(bench.configured(0));
  EXPECT_TRUE(bench.configured(2));
}

// Without a readable board number the entry names no board; board 0 (used by another entry
// here) keeps its mark.
TEST_F(DeleteEntryTest, UnreadableBoardNumberLeavesEveryMarkAlone) {
  const char* const texts[] = {nullptr, "", "abc", "-", "  x1"};
  for (const char* text : texts) {
    auto values = kEntry;
    if (text == nullptr) {
      values.erase("BoardNumber");
    } else {
      values["BoardNumber"] = text;
    }
    const std::string key = bench.store.add_entry(values);
    EXPECT_EQ(delete_interface_entry(bench.context(), key.c_str(), 0), 0) << (text ? text : "none");
    EXPECT_FALSE(bench.store.has_entry(key));
    EXPECT_TRUE(bench.configured(0));
    EXPECT_TRUE(bench.configured(2));
  }
}

TEST_F(DeleteEntryTest, BoardNumberTexts) {
  struct Case {
    const char* text;
    int result;
    int freed;  // -1: no board freed
  };
  const Case cases[] = {
      {" 2", 1, 2}, {"+2", 1, 2}, {"2abc", 1, 2}, {"0", 1, 0}, {"-2", 0, -1}, {"999999999", 0, -1},
  };
  for (const Case& c : cases) {
    fakes::EntryBench fresh;
    fresh.add_board(0, true);
    fresh.add_board(2, true);
    auto values = kEntry;
    values["BoardNumber"] = c.text;
    const std::string key = fresh.store.add_entry(values);
    EXPECT_EQ(delete_interface_entry(fresh.context(), key.c_str(), 0), c.result) << c.text;
    EXPECT_EQ(fresh.configured(0), c.freed != 0) << c.text;
    EXPECT_EQ(fresh.configured(2), c.freed != 2) << c.text;
  }
}

}  // namespace
}  // namespace brisel
