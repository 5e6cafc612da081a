#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "fake_utility_library.h"
#include "stored_entry.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

// A stored entry that validation accepts: gpib<n>, GPIB<n>, logical unit 3<n>.
Values whole_entry(const std::string& number, const std::string& board) {
  return fakes::whole_entry("gpib" + number, "GPIB" + number, "3" + number, board);
}

// Boards 0 and 2, each held by an accepted entry: intf0 (gpib0, board 0) and intf1 (gpib2,
// board 2).
class DeleteEntryTest : public ::testing::Test {
 protected:
  DeleteEntryTest() {
    installation.add_board(0);
    installation.add_board(2);
    accept(whole_entry("0", "0"));
    key = accept(whole_entry("2", "2"));
  }

  std::string accept(const Values& values) {
    const std::string accepted = installation.store.add_entry(values);
    EXPECT_EQ(valid_existing_interface_entry(installation.context(), accepted.c_str()), 1);
    installation.store.clear_calls();
    return accepted;
  }

  fakes::EntryFixture installation;
  std::string key;
};

TEST_F(DeleteEntryTest, WithReleaseFreesTheValuesRemovesTheEntryAndFreesTheBoard) {
  EXPECT_EQ(unconfigured_board_count(installation.context()), 0);
  EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 1), 1);
  EXPECT_EQ(installation.store.calls,
            (Calls{
                "get_entry_string(intf1, BoardNumber, , 257)",
                "get_entry_string(intf1, Name, , 32)",
                "release_name(gpib2)",
                "get_entry_string(intf1, VISAName, , 32)",
                "release_visa_name(GPIB2)",
                "get_entry_int(intf1, LU, " + std::to_string(kMissingLogicalUnit) + ")",
                "release_lu(32)",
                "purge_entry(intf1)",
                "remove_entry(intf1)",
            }));
  EXPECT_FALSE(installation.store.has_entry(key));
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib0"}));
  EXPECT_EQ(installation.store.logical_units, (std::set<int>{30}));
  EXPECT_FALSE(installation.configured(2));
  EXPECT_TRUE(installation.configured(0));
  EXPECT_EQ(unconfigured_board_count(installation.context()), 1);
  EXPECT_TRUE(installation.fake.user.boxes.empty());
}

TEST_F(DeleteEntryTest, WithoutReleaseNothingIsReleased) {
  EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 0), 1);
  EXPECT_EQ(installation.store.changes(), (Calls{"purge_entry(intf1)", "remove_entry(intf1)"}));
  EXPECT_EQ(installation.store.names.count("gpib2"), 1u);
  EXPECT_EQ(installation.store.logical_units.count(32), 1u);
  EXPECT_FALSE(installation.configured(2));
}

// A second delete of the same key finds nothing stored and nothing remembered.
TEST_F(DeleteEntryTest, DeletingTwiceFreesTheBoardOnce) {
  EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 0), 1);
  installation.context().boards.table.rows[2].configured = 1;  // as if configured again since
  EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 0), 0);
  EXPECT_TRUE(installation.configured(2));
}

// What a key holds decides what its delete releases, whatever the host passes: a key this
// load rejected releases nothing; a key it never validated (a host that loaded the module
// again mid-session, its names still reserved) releases as the host asks; once deleted, a
// rejected key is forgotten, so an entry stored under it later releases as the host asks.
TEST_F(DeleteEntryTest, ReleaseFollowsWhatTheKeyHolds) {
  // intf2 shares gpib2 with the accepted intf1: rejected.
  const std::string rejected =
      installation.store.add_entry(fakes::whole_entry("gpib2", "GPIB9", "39", "2"));
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), rejected.c_str()), 0);
  installation.store.clear_calls();
  EXPECT_EQ(delete_interface_entry(installation.context(), rejected.c_str(), 1), 1);
  EXPECT_EQ(installation.store.changes(), (Calls{"purge_entry(intf2)", "remove_entry(intf2)"}));
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib0", "gpib2"}));
  EXPECT_TRUE(installation.configured(2));

  // Stored again under the same key and reserved by an earlier load of the module.
  installation.store.store[rejected] = {};
  for (const auto& [name, text] : fakes::whole_entry("gpib5", "GPIB5", "35", "5")) {
    installation.store.put_text(rejected, name, text);
  }
  installation.store.names.insert("gpib5");
  installation.store.visa_names.insert("GPIB5");
  installation.store.logical_units.insert(35);
  EXPECT_EQ(delete_interface_entry(installation.context(), rejected.c_str(), 1), 0);
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib0", "gpib2"}));
  EXPECT_EQ(installation.store.visa_names, (std::set<std::string>{"GPIB0", "GPIB2"}));
  EXPECT_EQ(installation.store.logical_units, (std::set<int>{30, 32}));
  EXPECT_TRUE(installation.configured(0) && installation.configured(2));
}

// Entries the module never accepted hold no board: the answer still follows the stored
// board number, and every mark stays.
TEST_F(DeleteEntryTest, EntryNeverAcceptedClearsNoMark) {
  struct Case {
    const char* board;  // nullptr: no BoardNumber value
    int result;
  };
  const Case cases[] = {{"2", 1}, {"0", 1},   {" 2", 1},   {"5", 0}, {nullptr, 0},
                        {"", 0},  {"abc", 0}, {"  x1", 0}, {"-2", 0}};
  for (const Case& c : cases) {
    const std::string label = c.board == nullptr ? "none" : c.board;
    Values values = whole_entry("7", c.board == nullptr ? "" : c.board);
    if (c.board == nullptr) values.erase("BoardNumber");
    const std::string stored = installation.store.add_entry(values);
    EXPECT_EQ(delete_interface_entry(installation.context(), stored.c_str(), 1), c.result) << label;
    EXPECT_FALSE(installation.store.has_entry(stored)) << label;
    EXPECT_TRUE(installation.configured(0)) << label;
    EXPECT_TRUE(installation.configured(2)) << label;
  }
  EXPECT_EQ(delete_interface_entry(installation.context(), "intf98", 0), 0);
  EXPECT_EQ(delete_interface_entry(installation.context(), nullptr, 0), 0);
  EXPECT_TRUE(installation.configured(0) && installation.configured(2));
}

// The board freed is the one the entry was accepted for; the answer follows the stored text
// as it reads at the delete (no digits: 0, though validation took it as board 0).
TEST(DeleteAcceptedEntryTest, BoardNumberTexts) {
  struct Case {
    const char* text;
    int result;
    int freed;
  };
  const Case cases[] = {
      {" 2", 1, 2},
      {"+2", 1, 2},
      {"2abc", 1, 2},
      {"0", 1, 0},
      {"abc", 0, 0},
      {"-", 0, 0},
      // Read whole by both: board 2, not the board 0 of its first nine characters.
      {"0000000002", 1, 2},
  };
  for (const Case& c : cases) {
    fakes::EntryFixture installation;
    installation.add_board(0);
    installation.add_board(2);
    const std::string key = installation.store.add_entry(whole_entry("2", c.text));
    ASSERT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1) << c.text;
    ASSERT_TRUE(installation.configured(c.freed)) << c.text;
    EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 0), c.result) << c.text;
    EXPECT_FALSE(installation.configured(0)) << c.text;
    EXPECT_FALSE(installation.configured(2)) << c.text;
  }
}

}  // namespace
}  // namespace brisel
