// Deleting entries through the real module and configuration utility library: the entry
// leaves the registry, its board is offered again, and its names are freed only on request.
#include <optional>
#include <string>
#include <vector>

#include "support/entries_fixture.h"

namespace brisel_wine {
namespace {

class DeleteTest : public EntriesTest {
 protected:
  // Two boards configured automatically: intf0 (gpib0, GPIB0, 32), intf1 (gpib1, GPIB1, 33).
  void SetUp() override {
    EntriesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(install_two_boards());
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_EQ(auto_configure(), 0);
    ASSERT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
    first_handle = callbacks->added().at(0).handle;
    ASSERT_NE(first_handle, nullptr);
    callbacks = std::make_unique<RecordedCallbacks>();
    register_callbacks(callbacks->record());
  }

  EntryHandle first_handle = nullptr;
};

TEST_F(DeleteTest, ReleasingDeleteFreesTheBoardAndItsNames) {
  EXPECT_EQ(delete_entry("intf0", 1), 1);

  EXPECT_FALSE(key_exists(entry_path("intf0")));
  EXPECT_EQ(stored_entry_keys(), std::vector<std::string>{"intf1"});
  EXPECT_EQ(first_handle->active, 0);
  EXPECT_EQ(reservations(), (std::vector<std::string>{"zern:gpib1", "visa:GPIB1", "lu:33"}));
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_TRUE(callbacks->removed().empty());

  // The board is configured again under the same names.
  EXPECT_EQ(auto_configure(), 0);
  EXPECT_EQ(callbacks->added_rows(), std::vector<std::string>{" GPIB0\tgpib0"});
  EXPECT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
  EXPECT_EQ(read_string(entry_path("intf0"), "Name"), std::optional<std::string>("gpib0"));
  EXPECT_EQ(read_string(entry_path("intf0"), "VISAName"), std::optional<std::string>("GPIB0"));
  EXPECT_EQ(read_string(entry_path("intf0"), "LU"), std::optional<std::string>("32"));
  EXPECT_EQ(read_string(entry_path("intf0"), "BoardNumber"), std::optional<std::string>("0"));
}

TEST_F(DeleteTest, DeleteWithoutReleaseKeepsTheNamesReserved) {
  EXPECT_EQ(delete_entry("intf0", 0), 1);

  EXPECT_FALSE(key_exists(entry_path("intf0")));
  EXPECT_EQ(reservations(), (std::vector<std::string>{"zern:gpib0", "zern:gpib1", "visa:GPIB0",
                                                      "visa:GPIB1", "lu:32", "lu:33"}));

  // The board is free again, but its old names are not: the next free number is 2 and the
  // logical unit search starts at 34.
  EXPECT_EQ(auto_configure(), 0);
  EXPECT_EQ(callbacks->added_rows(), std::vector<std::string>{" GPIB2\tgpib2"});
  ASSERT_EQ(callbacks->added().size(), 1u);
  EXPECT_STREQ(callbacks->added()[0].handle->key, "intf0");
  EXPECT_EQ(read_string(entry_path("intf0"), "Name"), std::optional<std::string>("gpib2"));
  EXPECT_EQ(read_string(entry_path("intf0"), "VISAName"), std::optional<std::string>("GPIB2"));
  EXPECT_EQ(read_string(entry_path("intf0"), "LU"), std::optional<std::string>("34"));
  EXPECT_EQ(read_string(entry_path("intf0"), "BoardNumber"), std::optional<std::string>("0"));
}

// An entry that names no present board goes from the store, frees no board and answers 0.
TEST_F(DeleteTest, EntryWithoutAPresentBoardIsRemovedAndFreesNoBoard) {
  const EntryTexts other = default_entry_texts(7, 40, 0);
  const struct {
    const char* what;
    EntryTexts texts;
  } cases[] = {
      {"board not present", with(other, "BoardNumber", "7")},
      {"no board number", without(other, "BoardNumber")},
      {"board number without digits", with(other, "BoardNumber", "x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_stored_entry("intf5", c.texts));
    EXPECT_EQ(delete_entry("intf5", 1), 0);
    EXPECT_FALSE(key_exists(entry_path("intf5")));
    EXPECT_EQ(auto_configure(), 0);
    EXPECT_TRUE(callbacks->added().empty());
  }
  EXPECT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
}

}  // namespace
}  // namespace brisel_wine
