/*
 * Checks the queries on the board table: counting unconfigured boards, naming the single one,
 * listing them and finding a row by board number. The tests write the table rows directly, through
 * present and configure, and then call the queries on the same context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "fake_platform.h"

namespace brisel {
namespace {

// Answers 0 each time, and the enumeration is still expected to reach every unconfigured board and
// to return 3 for three names: its result counts calls and is not built from these answers.
int collect_name(ModuleContext&, const char* name, void* names) {
  static_cast<std::vector<std::string>*>(names)->push_back(name);
  return 0;
}

class BoardTableTest : public ::testing::Test {
 protected:
  ModuleContext& context() { return *fake.context; }
  // Rows as detection leaves them: present rows carry their own number.
  void present(std::initializer_list<int> rows) {
    // Replaces the whole row, clearing any configured mark, so configure has to come after present
    // for the same board. Rows not listed keep their state, which lets a test add boards in
    // stages.
    for (int row : rows) context().boards.table.rows[row] = BoardSlot{1, 0, row};
  }
  void configure(int row) { context().boards.table.rows[row].configured = 1; }

  fakes::FakePlatform fake;
};

TEST_F(BoardTableTest, UnconfiguredBoardsAndTheNameOfTheOnlyOne) {
  // Starts with text in it, so an empty answer proves that the call wrote to the buffer.
  char name[kBoardNameBufferSize] = "stale";
  EXPECT_EQ(unconfigured_board_count(context()), 0);
  single_unconfigured_board_name(context(), name, sizeof name);
  EXPECT_STREQ(name, "");

  present({4});
  EXPECT_EQ(unconfigured_board_count(context()), 1);
  single_unconfigured_board_name(context(), name, sizeof name);
  EXPECT_STREQ(name, "GPIB4");

  present({7});
  EXPECT_EQ(unconfigured_board_count(context()), 2);
  single_unconfigured_board_name(context(), name, sizeof name);
  EXPECT_STREQ(name, "");

  configure(4);
  EXPECT_EQ(unconfigured_board_count(context()), 1);
  single_unconfigured_board_name(context(), name, sizeof name);
  EXPECT_STREQ(name, "GPIB7");

  configure(7);
  EXPECT_EQ(unconfigured_board_count(context()), 0);
  single_unconfigured_board_name(context(), name, sizeof name);
  EXPECT_STREQ(name, "");
}

TEST_F(BoardTableTest, ConfiguredMarkOnAnAbsentRowCountsNothing) {
  context().boards.table.rows[2].configured = 1;
  present({9});
  EXPECT_EQ(unconfigured_board_count(context()), 1);
  char name[kBoardNameBufferSize];
  single_unconfigured_board_name(context(), name, sizeof name);
  EXPECT_STREQ(name, "GPIB9");
}

TEST_F(BoardTableTest, EnumerationCallsOncePerUnconfiguredBoardInBoardOrder) {
  std::vector<std::string> names;
  EXPECT_EQ(enumerate_unconfigured_boards(context(), collect_name, &names), 0);
  EXPECT_TRUE(names.empty());

  // Given out of order on purpose: with 5 configured, the names must come back as 0, 3, 9.
  present({9, 0, 5, 3});
  configure(5);
  EXPECT_EQ(enumerate_unconfigured_boards(context(), collect_name, &names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"GPIB0", "GPIB3", "GPIB9"}));
}

TEST_F(BoardTableTest, FindBoardRowOnlyFindsPresentBoards) {
  present({0, 6});
  int row = -1;
  EXPECT_EQ(find_board_row(context(), 6, &row), 1);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(find_board_row(context(), 0, &row), 1);
  EXPECT_EQ(row, 0);
  // Boards 1 and 9 were not marked present, and -1 can be no row at all.
  for (int32_t missing : {1, 9, 10, -1}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(find_board_row(context(), missing, &row), 0);
  }
}

}  // namespace
}  // namespace brisel
