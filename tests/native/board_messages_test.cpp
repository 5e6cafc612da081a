#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "fake_platform.h"

namespace brisel {
namespace {

class BoardMessagesTest : public ::testing::Test {
 protected:
  ModuleContext& context() { return *fake.context; }
  // Writes a row as detection would leave it, apart from the configured mark that the test
  // chooses: an absent row has board number 0, a present one its own index.
  void set_row(int row, int32_t present, int32_t configured) {
    context().boards.table.rows[row] = BoardSlot{present, configured, present != 0 ? row : 0};
  }
  // The size check does not stop the test, but at(0) throws if no box was shown, which also fails
  // it. The returned reference points into fake.user.boxes, so read it before another box is
  // added.
  const fakes::FakeUser::Box& only_box() {
    EXPECT_EQ(fake.user.boxes.size(), 1u);
    return fake.user.boxes.at(0);
  }

  fakes::FakePlatform fake;
};

TEST_F(BoardMessagesTest, NoBoardsMessageNamesTheWholeDescription) {
  show_no_boards_message(context());
  const fakes::FakeUser::Box& box = only_box();
  const std::string text =
      "No  GPIB\tGPIB Using NI-488.2 Interfaces were found on your system. \n\n"
      "You need to install a National Instruments GPIB card\n"
      "and then install and configure the NI 488.2 GPIB software\n"
      "before you can configure an interface of this type with\n"
      "Tessera.\n\n";
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, "No  GPIB\tGPIB Using NI-488.2 Interfaces Found");
  EXPECT_EQ(box.style, 0x2000u);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_TRUE(fake.user.beeps.empty());
}

TEST_F(BoardMessagesTest, ConfiguredMessageListsEveryPresentBoardInOrder) {
  set_row(0, 1, 1);
  set_row(3, 1, 1);
  set_row(8, 1, 1);
  set_row(5, 0, 1);  // not present: not listed
  show_boards_configured_message(context());
  const fakes::FakeUser::Box& box = only_box();
  EXPECT_EQ(box.text,
            "The following  GPIB\tGPIB Using NI-488.2 interfaces were found in your system:\n"
            "\t- GPIB0\n\t- GPIB3\n\t- GPIB8\n"
            "These interfaces have already been configured.  Only 1 configuration entry can "
            "exist for each interface.\n\n"
            "You must use National Instruments' GPIB configuration utilities to configure "
            "additional NI GPIB cards before they can be configured here.\n\n ");
  EXPECT_EQ(box.caption, "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured");
  EXPECT_EQ(box.style, 0x2000u);
  EXPECT_EQ(box.owner, nullptr);
}

// A full table gives the longest list, which must reach the box without losing a board or the
// closing sentences.
TEST_F(BoardMessagesTest, ConfiguredMessageHoldsTenBoardsWhole) {
  for (int row = 0; row < kBoardCount; ++row) set_row(row, 1, 1);
  show_boards_configured_message(context());
  const std::string& text = only_box().text;
  const std::string list_end = "\t- GPIB9\n";
  std::size_t list_length = text.find(list_end) + list_end.size();
  EXPECT_EQ(list_length, 168u);
  for (int board = 0; board < kBoardCount; ++board) {
    EXPECT_NE(text.find("\t- GPIB" + std::to_string(board) + "\n"), std::string::npos);
  }
  // The closing blank is part of the message. Comparing the very end shows that nothing was cut
  // off after the long list.
  const std::string ending = "before they can be configured here.\n\n ";
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

// The version is inserted as text and not as a number: "1.10" keeps its final zero, and an empty
// version leaves two blanks between "version" and "of".
TEST_F(BoardMessagesTest, VersionMessageShowsTheInstalledTextUnchanged) {
  struct Case {
    const char* version;
    const char* shown;
  };
  const Case cases[] = {
      {"1.4", "version 1.4 of"}, {"", "version  of"}, {"1.10", "version 1.10 of"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.version);
    fakes::FakePlatform local;
    // Fills the field directly, so the message is tested without a registry entry or a detection
    // run.
    std::strcpy(local.context->boards.ni_version_text, test.version);
    show_ni_version_message(*local.context);
    ASSERT_EQ(local.user.boxes.size(), 1u);
    const fakes::FakeUser::Box& box = local.user.boxes[0];
    EXPECT_EQ(box.text, std::string("This interface requires the installation of the\n"
                                    "National Instruments NI-488.2 GPIB software for\n"
                                    "proper operation.\n\n"
                                    "You currently have ") +
                            test.shown +
                            " the NI-488.2 GPIB\n"
                            "drivers installed.\n\n"
                            "You need to install version 1.5 or later before you can\n"
                            "configure this type of interface.\n");
    EXPECT_EQ(box.caption, "Incorrect NI-488.2 Software Version");
    // This style differs from the 0x2000 of the other two messages by the added 0x10.
    EXPECT_EQ(box.style, 0x2010u);
    EXPECT_EQ(box.owner, nullptr);
  }
}

}  // namespace
}  // namespace brisel
