/*
 * Runs the add and update dialogs against scripted views, a recording host and a fake entry store.
 * Scripts are queued before the call and played one per dialog as it opens. An add passes the
 * version gate first, then looks for unconfigured boards: none gives a message box, one opens the
 * configuration dialog (template 104) at once, and several open the board list (109) before it. An
 * update goes straight to the configuration dialog. The tests then read back the templates run,
 * the boxes, the host's lines and the store.
 */
#include "dialogs/add_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contract/module_context.h"
#include "dialogs/dialog_ids.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"
#include "host_lines.h"

namespace brisel {
namespace {

using Ids = std::vector<int>;
using Lines = std::vector<std::string>;

WindowHandle host_window() {
  return reinterpret_cast<WindowHandle>(0x7070);
}

class AddUpdateTest : public ::testing::Test {
 protected:
  AddUpdateTest() {
    context().callbacks = &host.callbacks;
    // 2.0 passes the version gate; with 1.4 and no declared board, an add would stop at the
    // version message.
    std::strcpy(context().boards.ni_version_text, "2.0");
  }

  ModuleContext& context() { return installation.context(); }
  fakes::FakeDialogRunner& dialogs() { return installation.fake.dialogs; }
  fakes::FakeUtilityLibrary& store() { return installation.store; }
  std::vector<fakes::FakeUser::Box>& host_boxes() { return installation.fake.user.boxes; }

  fakes::EntryFixture installation;
  fakes::HostLines host;
};

TEST_F(AddUpdateTest, SingleUnconfiguredBoardOpensTheNewEntryDialogAtOnceWhateverTheFlags) {
  // Host bits 1 and 2 and others: the dialog still opens with defaults and creates a new
  // entry, never writing through a null handle.
  for (int flags : {0, 1, 3, 0x7F}) {
    // Each flag value needs its own installation: the first pass configures board 2, after which
    // an add would find no free board and show a message box instead.
    fakes::EntryFixture fresh;
    fakes::HostLines fresh_host;
    fresh.context().callbacks = &fresh_host.callbacks;
    std::strcpy(fresh.context().boards.ni_version_text, "2.0");
    // Board 0 is already configured, which leaves board 2 as the lone candidate, so the board list
    // never opens and one script is enough.
    fresh.add_board(0, true);
    fresh.add_board(2);
    fresh.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
      EXPECT_EQ(view.text(kIdConfigBoard), "GPIB2") << flags;
      EXPECT_EQ(view.text(kIdConfigName), "gpib2") << flags;
      view.click(kIdConfigOk);
    });
    dialog_add_interface_entry(fresh.context(), host_window(), flags);
    EXPECT_EQ(fresh.fake.dialogs.template_ids(), (Ids{104})) << flags;
    EXPECT_EQ(fresh.fake.dialogs.runs[0].parent, host_window());
    // An added line carries the VISA name, a tab, the entry name and, after the @, the key; intf0
    // is the first key a new store gives.
    EXPECT_EQ(fresh_host.texts(), (Lines{"add  GPIB2\tgpib2 @intf0"})) << flags;
    EXPECT_TRUE(fresh.configured(2));
    EXPECT_TRUE(fresh.fake.user.boxes.empty());
  }
}

TEST_F(AddUpdateTest, SeveralBoardsAreOfferedAndTheChosenOneIsConfigured) {
  for (int board = 0; board < 3; ++board) installation.add_board(board);
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) {
    EXPECT_EQ(view.items(kIdSelectBoardList),
              (std::vector<std::string>{"GPIB0", "GPIB1", "GPIB2"}));
    // The first board comes preselected, so the script moves to row 1; with row 0, a module that
    // ignored the choice would pass too.
    EXPECT_EQ(view.list_selection(kIdSelectBoardList), 0);
    view.select(kIdSelectBoardList, 1);
    view.click(kIdOk);
  });
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) {
    EXPECT_EQ(view.text(kIdConfigBoard), "GPIB1");
    EXPECT_EQ(view.text(kIdConfigName), "gpib1");
    view.click(kIdConfigOk);
  });
  dialog_add_interface_entry(context(), host_window(), /*flags=*/1 | 4);
  EXPECT_EQ(dialogs().template_ids(), (Ids{109, 104}));
  EXPECT_EQ(dialogs().runs[0].parent, host_window());
  EXPECT_EQ(dialogs().runs[1].parent, host_window());
  EXPECT_EQ(host.texts(), (Lines{"add  GPIB1\tgpib1 @intf0"}));
  EXPECT_TRUE(installation.configured(1));
  EXPECT_FALSE(installation.configured(0));
}

TEST_F(AddUpdateTest, CancelledOrEmptySelectionEndsTheAddWithNoFurtherWindow) {
  installation.add_board(0);
  installation.add_board(1);
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) { view.click(kIdCancel); });
  dialog_add_interface_entry(context(), host_window(), 0);
  // OK with nothing selected answers IDOK with an empty name.
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) {
    view.list_set_selection(kIdSelectBoardList, kLbErr);
    view.press_enter();
    // IDOK alone does not mean a board was chosen: the add has to notice the empty name before it
    // opens the configuration dialog.
    EXPECT_EQ(view.result(), kIdOk);
  });
  dialog_add_interface_entry(context(), host_window(), 0);
  // The runner keeps the runs of both calls: one 109 from the cancel, one from the empty OK, and
  // no 104 after either.
  EXPECT_EQ(dialogs().template_ids(), (Ids{109, 109}));
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(host_boxes().empty());
  EXPECT_TRUE(store().changes().empty());
}

TEST_F(AddUpdateTest, CancelledConfigurationAddsAndReservesNothing) {
  installation.add_board(0);
  // A lone board skips the list, so this cancel lands in the configuration dialog, where default
  // names are already on show but must not yet be reserved.
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) { view.click(kIdCancel); });
  dialog_add_interface_entry(context(), host_window(), 0);
  EXPECT_EQ(dialogs().template_ids(), (Ids{104}));
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(store().changes().empty());
}

TEST_F(AddUpdateTest, EveryBoardConfiguredShowsOnlyTheConfiguredMessage) {
  // Boards exist but none is free, which gives a different message from having no board at all.
  installation.add_board(0, true);
  installation.add_board(4, true);
  dialog_add_interface_entry(context(), host_window(), 0);
  ASSERT_EQ(host_boxes().size(), 1u);
  EXPECT_EQ(host_boxes()[0].caption,
            "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured");
  EXPECT_TRUE(dialogs().runs.empty());
}

TEST_F(AddUpdateTest, NoBoardShowsOnlyTheNoBoardsMessage) {
  dialog_add_interface_entry(context(), host_window(), 0);
  ASSERT_EQ(host_boxes().size(), 1u);
  EXPECT_EQ(host_boxes()[0].caption, "No  GPIB\tGPIB Using NI-488.2 Interfaces Found");
  EXPECT_TRUE(dialogs().runs.empty());
}

TEST_F(AddUpdateTest, OldNiVersionShowsOnlyTheVersionMessageUnlessABoardIsDeclared) {
  std::strcpy(context().boards.ni_version_text, "1.4");
  dialog_add_interface_entry(context(), host_window(), 0);  // no board at all: still the gate
  ASSERT_EQ(host_boxes().size(), 1u);
  EXPECT_EQ(host_boxes()[0].caption, "Incorrect NI-488.2 Software Version");
  EXPECT_EQ(host_boxes()[0].style, 0x2010u);
  EXPECT_TRUE(dialogs().runs.empty());

  // Drops the first call's box so that the empty check below speaks for the second call alone; the
  // version text is still 1.4.
  host_boxes().clear();
  context().boards.forced_board_count = 1;  // declared in the INI file: no gate
  installation.add_board(0);
  dialog_add_interface_entry(context(), host_window(), 0);
  EXPECT_TRUE(host_boxes().empty());
  EXPECT_EQ(dialogs().template_ids(), (Ids{104}));
}

TEST_F(AddUpdateTest, UpdateOpensTheEntryWithoutChecksWhateverTheFlags) {
  for (int flags : {0, 2, 0x7E}) {
    fakes::EntryFixture fresh;  // no board, no NI version: neither is checked
    fakes::HostLines fresh_host;
    fresh.context().callbacks = &fresh_host.callbacks;
    std::string key = fresh.store.add_entry({{"Name", "dmm"},
                                             {"VISAName", "GPIB4"},
                                             {"VISAIntfType", "GPIB"},
                                             {"LU", "40"},
                                             {"BoardNumber", "4"},
                                             {"BusAddress", "9"}});
    // The update reaches its entry through this handle, while the checks below use the key; both
    // refer to the same stored entry.
    EntryHandle handle = fresh.store.set_entry_state(key.c_str(), "nigpib", 1);
    fresh.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
      // The entry's own values, never the defaults a host bit 2 would ask for.
      EXPECT_EQ(view.text(kIdConfigName), "dmm") << flags;
      EXPECT_EQ(view.text(kIdConfigBoard), "GPIB4") << flags;
      EXPECT_EQ(view.text(kIdConfigBusAddress), "9") << flags;
      view.type(kIdConfigName, "dmm2");
      view.click(kIdConfigOk);
      EXPECT_TRUE(view.ended()) << flags;
    });
    dialog_update_interface_entry(fresh.context(), host_window(), flags, handle);
    EXPECT_EQ(fresh.fake.dialogs.template_ids(), (Ids{104})) << flags;
    EXPECT_EQ(fresh.fake.dialogs.runs[0].parent, host_window());
    EXPECT_EQ(fresh.store.text(key, "Name"), "dmm2") << flags;
    // The entry is rewritten in place, so its key survives. The host sees the rename as two lines
    // in this order: the old one removed, then the new one added under the same key.
    EXPECT_TRUE(fresh.store.calls_of("create_interface_entry").empty()) << flags;
    EXPECT_EQ(fresh_host.texts(), (Lines{"remove  GPIB4\tdmm", "add  GPIB4\tdmm2 @" + key}))
        << flags;
    EXPECT_TRUE(fresh.fake.user.boxes.empty()) << flags;
  }
}

}  // namespace
}  // namespace brisel
