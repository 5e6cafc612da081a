/*
 * Checks auto_configure_interfaces, which passes the same kind of version gate, creates an entry
 * for each unconfigured board and reports the new entries to the host as lines, with no dialog to
 * confirm them. Names and logical unit follow the board's number, so board 1 becomes GPIB1, gpib1
 * and unit 33, unless a name is taken. The tests set up boards, version and earlier reservations,
 * make the call, then compare the host's rows with the stored values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "fake_utility_library.h"
#include "host_lines.h"

namespace brisel {
namespace {

class AutoConfigureTest : public ::testing::Test {
 protected:
  AutoConfigureTest() {
    installation.context().callbacks = &host.callbacks;
    std::snprintf(installation.context().boards.ni_version_text,
                  sizeof installation.context().boards.ni_version_text, "%s", "2.0");
  }
  // Automatic configuration removes no line.
  void TearDown() override { EXPECT_TRUE(host.removed_rows().empty()); }

  std::vector<std::string> rows() const { return host.added_rows(); }

  // Declared before installation and so destroyed after it, because the context's callbacks
  // pointer refers into this object.
  fakes::HostLines host;
  fakes::EntryFixture installation;
};

TEST_F(AutoConfigureTest, BoardsZeroAndOneWithVisa) {
  installation.add_board(0);
  installation.add_board(1);
  EXPECT_EQ(auto_configure_interfaces(installation.context()), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{" GPIB0\tgpib0", " GPIB1\tgpib1"}));
  // Asserted, not just expected: the indexing below would run past the end if fewer lines had
  // come.
  ASSERT_EQ(host.lines.size(), 2u);
  EXPECT_EQ(host.lines[0].key, "intf0");
  EXPECT_EQ(host.lines[1].key, "intf1");
  EXPECT_EQ(entry_handle_active(host.lines[0].handle), 1);
  EXPECT_EQ(installation.store.text("intf0", "LU"), "32");
  EXPECT_EQ(installation.store.text("intf1", "LU"), "33");
  EXPECT_EQ(installation.store.text("intf1", "VISAName"), "GPIB1");
  EXPECT_EQ(installation.store.text("intf1", "BoardNumber"), "1");
  EXPECT_TRUE(installation.configured(0));
  EXPECT_TRUE(installation.configured(1));
  EXPECT_TRUE(installation.fake.user.boxes.empty());
}

TEST_F(AutoConfigureTest, BoardsZeroAndOneWithoutVisa) {
  installation.set_visa_present(false);
  installation.add_board(0);
  installation.add_board(1);
  EXPECT_EQ(auto_configure_interfaces(installation.context()), 0);
  // With no VISA name to show, the first column reads n/a, without the leading blank that a VISA
  // name gets.
  EXPECT_EQ(rows(), (std::vector<std::string>{"n/a\tgpib0", "n/a\tgpib1"}));
  EXPECT_FALSE(installation.store.has_value("intf0", "VISAName"));
  // Without a stored VISA name only the ZERN names are reserved; the units follow the names'
  // numbers all the same.
  EXPECT_EQ(installation.store.text("intf0", "LU"), std::to_string(kFirstLogicalUnit));
  EXPECT_EQ(installation.store.text("intf1", "LU"), std::to_string(kFirstLogicalUnit + 1));
}

TEST_F(AutoConfigureTest, ConfiguredBoardsAreSkippedAndASecondCallCreatesNothing) {
  installation.add_board(0, /*configured=*/true);
  // These reservations match what board 0's entry would hold: gpib0, GPIB0 and unit 32. Board 2
  // needs none of them, so it keeps its own number.
  installation.store.names = {"gpib0"};
  installation.store.visa_names = {"GPIB0"};
  installation.store.logical_units = {32};
  installation.add_board(2);
  auto_configure_interfaces(installation.context());
  EXPECT_EQ(rows(), (std::vector<std::string>{" GPIB2\tgpib2"}));

  host.clear();
  installation.store.clear_calls();
  EXPECT_EQ(auto_configure_interfaces(installation.context()), 0);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(installation.store.calls.empty());
}

TEST_F(AutoConfigureTest, TakenNameMovesBothNamesAndTheUnitSearch) {
  installation.add_board(1);
  // Only gpib1 is taken and GPIB1 is free, yet both names move on to 2, so the pair keeps one
  // number.
  installation.store.names = {"gpib1"};
  auto_configure_interfaces(installation.context());
  EXPECT_EQ(rows(), (std::vector<std::string>{" GPIB2\tgpib2"}));
  // No unit is reserved, so a search from the lowest would give the first unit; starting at the
  // name's number gives the first plus 2. The stored board number remains 1, the actual board.
  EXPECT_EQ(installation.store.text("intf0", "LU"), std::to_string(kFirstLogicalUnit + 2));
  EXPECT_EQ(installation.store.text("intf0", "BoardNumber"), "1");
}

TEST_F(AutoConfigureTest, FailedCreationSkipsOnlyThatBoard) {
  installation.add_board(0);
  installation.add_board(1);
  // The single failure falls on board 0, the first one tried; the loop must go on to board 1.
  installation.store.failing_creates = 1;
  auto_configure_interfaces(installation.context());
  EXPECT_EQ(rows(), (std::vector<std::string>{" GPIB1\tgpib1"}));
  EXPECT_FALSE(installation.configured(0));
  EXPECT_TRUE(installation.configured(1));
}

TEST_F(AutoConfigureTest, VersionGate) {
  struct Case {
    const char* label;
    const char* version;
    bool declared;  // board 3 declared in the INI file
    bool configured;
  };
  // The gate lies between 1.4 and 1.5, an empty version counts as too old, and a declared board
  // opens it even for 1.4.
  const Case cases[] = {
      {"1.4, nothing declared", "1.4", false, false},
      {"empty version, nothing declared", "", false, false},
      {"1.4, board declared", "1.4", true, true},
      {"1.5, nothing declared", "1.5", false, true},
  };
  for (const Case& c : cases) {
    fakes::EntryFixture fresh;
    fakes::HostLines fresh_host;
    fresh.context().callbacks = &fresh_host.callbacks;
    fresh.add_board(3);
    fresh.context().boards.forced_board_count = c.declared ? 1 : 0;
    std::snprintf(fresh.context().boards.ni_version_text,
                  sizeof fresh.context().boards.ni_version_text, "%s", c.version);
    EXPECT_EQ(auto_configure_interfaces(fresh.context()), 0) << c.label;
    EXPECT_EQ(fresh.configured(3), c.configured) << c.label;
    EXPECT_EQ(fresh_host.lines.size(), c.configured ? 1u : 0u) << c.label;
    // TearDown looks only at the fixture's own host, so this local one is checked here.
    EXPECT_TRUE(fresh_host.removed_rows().empty()) << c.label;
    if (!c.configured) {
      // A closed gate stops before the store is called at all, not merely before an entry is
      // created.
      EXPECT_TRUE(fresh.store.calls.empty()) << c.label;
    }
    EXPECT_TRUE(fresh.fake.user.boxes.empty()) << c.label;
  }
}

TEST_F(AutoConfigureTest, WithoutRegisteredCallbacksEntriesAreStillCreated) {
  // With null callbacks there is no host to tell, but the entry must still be created and stored
  // under its default name.
  installation.context().callbacks = nullptr;
  installation.add_board(0);
  EXPECT_EQ(auto_configure_interfaces(installation.context()), 0);
  EXPECT_TRUE(installation.configured(0));
  EXPECT_EQ(installation.store.text("intf0", "Name"), "gpib0");
}

}  // namespace
}  // namespace brisel
