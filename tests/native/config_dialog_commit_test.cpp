/*
 * Covers what pressing OK in the configuration dialog does: it checks the input, writes the entry
 * to the store, reserves its names and unit, tells the host about a changed line and closes. A
 * test prepares the fake store and host, runs a script that works the controls, then compares
 * stored values, reservations, message boxes and host lines. A refused or failed commit has to
 * leave the store and the host's lines as they were and keep the dialog open with the user's
 * input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contract/module_context.h"
#include "dialogs/config_dialog.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"
#include "host_lines.h"

namespace brisel {
namespace {

using Lines = std::vector<std::string>;
using Script = fakes::FakeDialogRunner::Script;

class ConfigCommitTest : public ::testing::Test {
 protected:
  ConfigCommitTest() {
    // The body runs after both members are built, so the address taken from host is valid here.
    // Board 0 carries the existing entry of these tests and board 3 the new ones.
    context().callbacks = &host.callbacks;
    installation.add_board(0);
    installation.add_board(3);
  }

  ModuleContext& context() { return installation.context(); }
  fakes::FakeUtilityLibrary& store() { return installation.store; }

  // Entry gpib0 / GPIB0 / 32 on board 0, active, its values reserved.
  EntryHandle add_entry(const std::string& bus_address = "5") {
    std::string key = store().add_entry({{"Name", "gpib0"},
                                         {"VISAName", "GPIB0"},
                                         {"VISAIntfType", "GPIB"},
                                         {"LU", "32"},
                                         {"BoardNumber", "0"},
                                         {"BusAddress", bus_address},
                                         {"SystemController", "0"},
                                         {"StartWithRENTrue", "0"},
                                         {"IopenTimeout", "5000"},
                                         {"IrqLoopDelay", "7"},
                                         {"Interface", "nigpib"}});
    // State 1 makes the entry active. The name, VISA name and unit are then reserved by hand,
    // because the dialog releases an active entry's values on opening and the commit has to
    // reserve them anew.
    EntryHandle handle = store().set_entry_state(key.c_str(), "nigpib", 1);
    store().names.insert("gpib0");
    store().visa_names.insert("GPIB0");
    store().logical_units.insert(32);
    // Forgets the calls made while setting up, so later checks on calls and changes see just what
    // the dialog did.
    store().clear_calls();
    return handle;
  }

  int run_existing(EntryHandle handle, Script script) {
    CConfigDialog dialog(context(), nullptr, CConfigDialog::ExistingEntry{handle});
    installation.fake.dialogs.scripts.push_back(std::move(script));
    return dialog.DoModal();
  }

  int run_new(int32_t board_number, Script script) {
    CConfigDialog dialog(context(), nullptr, CConfigDialog::NewEntry{board_number});
    installation.fake.dialogs.scripts.push_back(std::move(script));
    return dialog.DoModal();
  }

  // Stores the entry's values as the commit leaves them.
  std::string value(EntryHandle handle, const char* name) {
    return store().text(entry_handle_key(handle), name);
  }

  fakes::EntryFixture installation;
  fakes::HostLines host;
};

// The host's line is made of the VISA name and the interface name. Neither changes here, so no
// line may be removed or added although the entry is written again.
TEST_F(ConfigCommitTest, UnchangedEntryIsRewrittenAndKeepsItsLine) {
  EntryHandle handle = add_entry();
  int result = run_existing(handle, [](fakes::FakeDialogView& dialog) {
    EXPECT_TRUE(dialog.press_enter());  // Enter presses OK (137)
    EXPECT_TRUE(dialog.ended());
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(value(handle, "BusAddress"), "5");
  EXPECT_EQ(value(handle, "IopenTimeout"), "5000");  // carried through unchanged
  EXPECT_EQ(value(handle, "IrqLoopDelay"), "7");
  EXPECT_EQ(value(handle, "StartWithRENTrue"), "0");
  EXPECT_EQ(store().names.count("gpib0"), 1u);  // reserved again by the write
  EXPECT_EQ(store().logical_units.count(32), 1u);
}

TEST_F(ConfigCommitTest, ChangedNumbersAreStoredWithoutTouchingTheLine) {
  EntryHandle handle = add_entry();
  run_existing(handle, [](fakes::FakeDialogView& dialog) {
    // The steps lead from unit 32 to 33, from address 5 to 6, and from an unchecked box to a
    // checked one. None of the three values is part of the host's line.
    dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineUp);
    dialog.arrow(kIdConfigBusAddressArrows, kSbLineUp);
    dialog.click(kIdConfigSystemController);
    dialog.click(kIdConfigOk);
  });
  EXPECT_EQ(value(handle, "LU"), "33");
  EXPECT_EQ(value(handle, "BusAddress"), "6");
  EXPECT_EQ(value(handle, "SystemController"), "1");
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(store().logical_units.count(33), 1u);
  // The old unit was released when the dialog opened and must not be reserved again, or it would
  // stay blocked for other entries.
  EXPECT_EQ(store().logical_units.count(32), 0u);
}

TEST_F(ConfigCommitTest, RenameReplacesTheLineRemoveFirstWithTheSameHandle) {
  EntryHandle handle = add_entry();
  run_existing(handle, [](fakes::FakeDialogView& dialog) {
    dialog.type(kIdConfigName, "gpib5");
    dialog.click(kIdConfigOk);
  });
  std::string key = entry_handle_key(handle);
  // The removal carries the old names, so they have to be kept until after the store is rewritten
  // or the line is removed. The added line names the same key, which shows that the entry was
  // changed in place and not created again.
  EXPECT_EQ(host.texts(), (Lines{"remove  GPIB0\tgpib0", "add  GPIB0\tgpib5 @" + key}));
  EXPECT_EQ(value(handle, "Name"), "gpib5");
  EXPECT_EQ(store().names.count("gpib5"), 1u);
  EXPECT_EQ(store().names.count("gpib0"), 0u);
}

// The host's answers to its callbacks tell the module nothing: a refused line changes
// neither what is stored nor how the dialog ends.
TEST_F(ConfigCommitTest, LinesTheHostRefusesLeaveTheCommitAsItIs) {
  // An answer of 0 is a refusal. Both callbacks refuse, so neither the removal nor the addition
  // can influence the outcome.
  host.add_answer = 0;
  host.remove_answer = 0;
  EntryHandle handle = add_entry();
  int result = run_existing(handle, [](fakes::FakeDialogView& dialog) {
    dialog.type(kIdConfigName, "gpib5");
    dialog.click(kIdConfigOk);
    EXPECT_TRUE(dialog.ended());
    EXPECT_TRUE(dialog.boxes.empty());
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(host.texts(), (Lines{"remove  GPIB0\tgpib0",
                                 std::string("add  GPIB0\tgpib5 @") + entry_handle_key(handle)}));
  EXPECT_EQ(value(handle, "Name"), "gpib5");
  EXPECT_EQ(store().names.count("gpib5"), 1u);
}

TEST_F(ConfigCommitTest, ChangingOnlyTheVisaNameAlsoReplacesTheLine) {
  EntryHandle handle = add_entry();
  run_existing(handle, [](fakes::FakeDialogView& dialog) {
    // Steps GPIB0 to GPIB1, which nothing has reserved.
    dialog.arrow(kIdConfigVisaArrows, kSbLineUp);
    dialog.click(kIdConfigOk);
  });
  std::string key = entry_handle_key(handle);
  EXPECT_EQ(host.texts(), (Lines{"remove  GPIB0\tgpib0", "add  GPIB1\tgpib0 @" + key}));
  EXPECT_EQ(value(handle, "VISAName"), "GPIB1");
}

TEST_F(ConfigCommitTest, WithoutVisaTheVisaCheckIsSkippedAndRowsCarryNotAvailable) {
  // Has to be set before the dialog opens, since the field already shows n/a when the script
  // starts.
  installation.set_visa_present(false);
  EntryHandle handle = add_entry();
  store().visa_names.insert("n/a");  // would refuse the name if it were checked
  run_existing(handle, [](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "n/a");
    dialog.type(kIdConfigName, "gpib5");
    dialog.click(kIdConfigOk);
    EXPECT_TRUE(dialog.boxes.empty());
  });
  // The check must not be made at all; ignoring its answer would not be enough.
  EXPECT_TRUE(store().calls_of("visa_name_is_available").empty());
  // The expected text begins with n/a directly, whereas a line with a VISA name has a blank before
  // it.
  EXPECT_EQ(host.texts(), (Lines{"remove n/a\tgpib0",
                                 std::string("add n/a\tgpib5 @") + entry_handle_key(handle)}));
}

// One way in which OK turns the input down, with the box it must show.
struct Refusal {
  const char* what;
  // Runs after the dialog has opened and before OK is pressed. Reserving a value in the store at
  // this point plays another program taking it after the dialog proposed it as free.
  std::function<void(fakes::FakeUtilityLibrary&, fakes::FakeDialogView&)> input;
  std::string text;
  const char* caption;
  int mend_control;  // where the focus goes: what the user changes to mend the input
};

TEST_F(ConfigCommitTest, EachRefusalShowsItsBoxAndKeepsTheDialogOpenWithNothingStored) {
  // The unit a new entry for board 3 is given.
  static constexpr int32_t kUnit = kFirstLogicalUnit + 3;
  const Refusal refusals[] = {
      {"invalid name",
       [](fakes::FakeUtilityLibrary&, fakes::FakeDialogView& dialog) {
         // Fails because of the leading digit; the help text of the dialog asks for a letter
         // first.
         dialog.type(kIdConfigName, "3com");
       },
       "The Interface Name \"3com\" is not a valid ZERN name. Please enter a correct name. ",
       "3com - Invalid ZERN Name", kIdConfigName},
      {"name in use",
       [](fakes::FakeUtilityLibrary& store, fakes::FakeDialogView& dialog) {
         store.names.insert("scope");
         dialog.type(kIdConfigName, "scope");
       },
       "The Interface Name scope is already being used by another interface.  Please choose "
       "another name. ",
       "scope - Interface Name Conflict", kIdConfigName},
      {"name and unit in use: only the name is reported",
       [](fakes::FakeUtilityLibrary& store, fakes::FakeDialogView& dialog) {
         store.names.insert("scope");
         // Both values are in use now, yet one box is expected: the name is checked before the
         // unit, and the first failure ends the commit.
         store.logical_units.insert(kUnit);
         dialog.type(kIdConfigName, "scope");
       },
       "The Interface Name scope is already being used by another interface.  Please choose "
       "another name. ",
       "scope - Interface Name Conflict", kIdConfigName},
      {"VISA name taken meanwhile",
       [](fakes::FakeUtilityLibrary& store, fakes::FakeDialogView&) {
         // GPIB3 was free when the dialog opened and proposed it for board 3, so just the second
         // check at OK can notice the conflict.
         store.visa_names.insert("GPIB3");
       },
       "The VISA Interface Name GPIB3 is already being used by  another interface.  Please "
       "choose another name. ",
       "GPIB3 - Interface Name Conflict", kIdConfigVisaArrows},
      {"logical unit taken meanwhile",
       [](fakes::FakeUtilityLibrary& store, fakes::FakeDialogView&) {
         store.logical_units.insert(kUnit);
       },
       "The Logical Unit Number " + std::to_string(kUnit) +
           " is already being used by another interface.  Please choose another name. ",
       "gpib3 - Logical Unit Number Conflict", kIdConfigLogicalUnitArrows},
      {"the unit a missing unit reads as, even when free",
       [](fakes::FakeUtilityLibrary&, fakes::FakeDialogView& dialog) {
         // The value is not reserved in the store, so the refusal has to come from the number
         // itself. Storing it would make the entry look as if it had no unit when read back.
         dialog.set_text(kIdConfigLogicalUnit, std::to_string(kMissingLogicalUnit).c_str());
       },
       "The Logical Unit Number " + std::to_string(kMissingLogicalUnit) +
           " stands for a missing logical unit and cannot be stored.  Please choose another "
           "Logical Unit Number. ",
       "gpib3 - Invalid Logical Unit Number", kIdConfigLogicalUnitArrows},
  };
  for (const Refusal& refusal : refusals) {
    // Each row gets its own installation and host, so a name or unit reserved by one row cannot
    // cause the refusal of the next.
    fakes::EntryFixture fresh;
    fresh.add_board(3);
    fakes::HostLines fresh_host;
    fresh.context().callbacks = &fresh_host.callbacks;
    CConfigDialog dialog(fresh.context(), nullptr, CConfigDialog::NewEntry{3});
    fresh.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
      refusal.input(fresh.store, view);
      // Read after the input and before OK, to prove below that the refusal leaves the name field
      // alone.
      std::string typed = view.text(kIdConfigName);
      // Drops what opening the dialog and preparing the input recorded, so changes() below speaks
      // for the OK press alone.
      fresh.store.clear_calls();
      view.click(kIdConfigOk);
      // Inside the script a failed ASSERT leaves the lambda only. That is enough to guard
      // boxes[0]; the loop goes on with the next row.
      ASSERT_EQ(view.boxes.size(), 1u) << refusal.what;
      EXPECT_EQ(view.boxes[0].text, refusal.text) << refusal.what;
      EXPECT_EQ(view.boxes[0].caption, refusal.caption) << refusal.what;
      EXPECT_EQ(view.boxes[0].style, 48u);
      EXPECT_FALSE(view.ended()) << refusal.what;
      EXPECT_EQ(view.text(kIdConfigName), typed);
      EXPECT_EQ(view.focused(), refusal.mend_control) << refusal.what;
      // The other refusals send the focus to a pair of arrows, where there is no text to select.
      if (refusal.mend_control == kIdConfigName) {
        EXPECT_TRUE(view.control(kIdConfigName).text_selected) << refusal.what;
      }
      // Checked while the dialog is still open: a refusal must not reserve the name either, even
      // when the name itself passed and a later check failed.
      EXPECT_TRUE(fresh.store.changes().empty()) << refusal.what;
    });
    // The script leaves the dialog open after the refusal, so the runner closes it, and the checks
    // below also cover that closing.
    dialog.DoModal();
    EXPECT_TRUE(fresh_host.lines.empty()) << refusal.what;
    EXPECT_EQ(fresh.store.calls_of("create_interface_entry").size(), 0u) << refusal.what;
  }
}

TEST_F(ConfigCommitTest, OutOfRangeBusAddressPromptsThenRefusesUntilSteppedIntoRange) {
  EntryHandle handle = add_entry("31");  // what a missing value reads as
  run_existing(handle, [&](fakes::FakeDialogView& dialog) {
    dialog.click(kIdConfigOk);
    // One press of OK brings two boxes: the prompt for the field's range comes first, then the
    // commit's own refusal, which puts the entry's name in the caption.
    ASSERT_EQ(dialog.boxes.size(), 2u);
    EXPECT_EQ(dialog.boxes[0].text, "Please enter an integer between 0 and 30.");
    EXPECT_EQ(dialog.boxes[1].text,
              "The Bus Address must be between 0 and 30.  Please choose another Bus Address ");
    EXPECT_EQ(dialog.boxes[1].caption, "gpib0 - Invalid Bus Address");
    EXPECT_EQ(dialog.focused(), kIdConfigBusAddressArrows);  // not the read-only field
    EXPECT_FALSE(dialog.ended());
    EXPECT_EQ(value(handle, "BusAddress"), "31");
    // One step down takes 31 to 30, the highest address allowed, and the next OK goes through.
    dialog.scroll(kIdConfigBusAddressArrows, kSbLineDown);
    dialog.click(kIdConfigOk);
    EXPECT_TRUE(dialog.ended());
  });
  EXPECT_EQ(value(handle, "BusAddress"), "30");
}

TEST_F(ConfigCommitTest, NewEntryIsCreatedAndAddsExactlyOneLine) {
  int result = run_new(3, [](fakes::FakeDialogView& dialog) { dialog.click(kIdConfigOk); });
  EXPECT_EQ(result, kIdOk);
  // intf0 is the key the fake store gives to the first entry created in it. A new entry has no
  // earlier line, so there is an addition without a removal.
  EXPECT_EQ(host.texts(), (Lines{"add  GPIB3\tgpib3 @intf0"}));
  EXPECT_EQ(store().text("intf0", "Name"), "gpib3");
  EXPECT_EQ(store().text("intf0", "BoardNumber"), "3");
  EXPECT_EQ(store().text("intf0", "BusAddress"), std::to_string(kDefaultBusAddress));
  EXPECT_EQ(store().text("intf0", "IopenTimeout"), std::to_string(kDefaultIopenTimeout));
  // Storing the entry also marks its board as configured, which takes it out of the boards still
  // offered for configuration.
  EXPECT_TRUE(installation.configured(3));
  EXPECT_EQ(store().names.count("gpib3"), 1u);
}

TEST_F(ConfigCommitTest, FailedCreationSaysSoKeepsTheInputAndOkTriesAgain) {
  // Makes one creation fail, so the first OK fails and the second succeeds on the same input.
  store().failing_creates = 1;
  run_new(3, [&](fakes::FakeDialogView& dialog) {
    dialog.type(kIdConfigName, "meter");
    dialog.arrow(kIdConfigBusAddressArrows, kSbLineUp);
    dialog.click(kIdConfigOk);
    EXPECT_FALSE(dialog.ended());
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].caption, "meter - Interface Not Stored");
    EXPECT_EQ(dialog.boxes[0].text,
              "The Interface meter could not be stored in the configuration store.  Nothing "
              "was changed. ");
    EXPECT_EQ(dialog.boxes[0].style, 48u);  // owned by the dialog, warning icon, OK button
    // The message must belong to the dialog's view; this other list is where the ownerless help
    // box is recorded.
    EXPECT_TRUE(installation.fake.user.boxes.empty());
    EXPECT_TRUE(host.lines.empty());
    // The failed creation is the only change asked for: no reservation may follow it, as there
    // would be no entry to own the name.
    EXPECT_EQ(store().changes(), (std::vector<std::string>{"create_interface_entry()"}));
    EXPECT_FALSE(installation.configured(3));
    EXPECT_EQ(dialog.text(kIdConfigName), "meter");
    // The address stepped before the failure is still shown, so the second OK stores it without
    // the user entering it again.
    EXPECT_EQ(dialog.text(kIdConfigBusAddress), std::to_string(kDefaultBusAddress + 1));
    dialog.click(kIdConfigOk);
    EXPECT_TRUE(dialog.ended());
    // Still the one box from the first attempt.
    EXPECT_EQ(dialog.boxes.size(), 1u);
  });
  EXPECT_EQ(host.texts(), (Lines{"add  GPIB3\tmeter @intf0"}));
  EXPECT_EQ(store().text("intf0", "BusAddress"), std::to_string(kDefaultBusAddress + 1));
}

TEST_F(ConfigCommitTest, NameTooLongForTheRecordIsPromptedAndNeverCutShort) {
  // The field limits typing to 31 characters; a longer text can only be put there by the
  // program, and the commit never stores a cut name.
  run_new(3, [&](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.limit(kIdConfigName), 31);
    // Typing obeys the field's limit, so 31 of the 40 characters arrive. set_text goes round the
    // limit and puts in 32, one too many for the record.
    dialog.type(kIdConfigName, std::string(40, 'a'));
    EXPECT_EQ(dialog.text(kIdConfigName), std::string(31, 'a'));
    dialog.set_text(kIdConfigName, std::string(32, 'a').c_str());
    dialog.click(kIdConfigOk);
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].text, "Please enter no more than 31 characters.");
    EXPECT_EQ(dialog.focused(), kIdConfigName);
    EXPECT_TRUE(dialog.control(kIdConfigName).text_selected);
    EXPECT_FALSE(dialog.ended());
  });
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(store().changes().empty());
}

TEST_F(ConfigCommitTest, VisaNameTooLongForTheRecordIsPromptedAndNothingIsCommitted) {
  // The field is read-only: only another program can put a longer text there.
  EntryHandle handle = add_entry();
  run_existing(handle, [&](fakes::FakeDialogView& dialog) {
    // A valid new name, there to show that a bad VISA name holds back the other fields as well:
    // the stored Name must still be gpib0 afterwards. All fields have to be read before the first
    // one is written.
    dialog.type(kIdConfigName, "dmm");
    // Four letters and 28 digits make 32 characters, one over the limit.
    dialog.set_text(kIdConfigVisaName, ("GPIB" + std::string(28, '7')).c_str());
    store().clear_calls();
    dialog.click(kIdConfigOk);
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].text, "Please enter no more than 31 characters.");
    EXPECT_EQ(dialog.focused(), kIdConfigVisaName);
    EXPECT_FALSE(dialog.ended());
  });
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(value(handle, "Name"), "gpib0");
  EXPECT_EQ(value(handle, "VISAName"), "GPIB0");
}

// The longest name allowed, the counterpart of the 32 characters refused above: a limit that is
// off by one fails one of the two tests.
TEST_F(ConfigCommitTest, NameOfExactlyTheRecordsLengthIsStoredWhole) {
  const std::string name(31, 'm');
  run_new(3, [&](fakes::FakeDialogView& dialog) {
    dialog.set_text(kIdConfigName, name.c_str());
    dialog.click(kIdConfigOk);
    EXPECT_TRUE(dialog.boxes.empty());
    EXPECT_TRUE(dialog.ended());
  });
  EXPECT_EQ(store().text("intf0", "Name"), name);
  EXPECT_EQ(host.texts(), (Lines{"add  GPIB3\t" + name + " @intf0"}));
}

TEST_F(ConfigCommitTest, WithoutHostCallbacksTheCommitStillStoresAndCloses) {
  // A context may have no callbacks, so the commit has to test the pointer before telling the host
  // anything.
  context().callbacks = nullptr;
  int result = run_new(3, [](fakes::FakeDialogView& dialog) { dialog.click(kIdConfigOk); });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(store().text("intf0", "Name"), "gpib3");
}

}  // namespace
}  // namespace brisel
