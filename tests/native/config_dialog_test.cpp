/*
 * Covers the configuration dialog while it is open: what it shows for a new and for a stored
 * entry, how the arrows step the numbers, and which buttons are enabled or visible. The scripts
 * run inside DoModal against a fake view, over a fake store that records the calls made to it.
 * Opening an active entry releases its name, VISA name and unit, and Cancel reserves them again,
 * so tests of the arrows mostly use inactive entries to keep the reserved sets as they set them.
 * What OK writes is not followed here.
 */
#include "dialogs/config_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contract/entry_naming.h"
#include "contract/module_context.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;
using Script = fakes::FakeDialogRunner::Script;

// A made-up, non-null handle, used as the dialog's parent so that a test can recognise it in the
// recorded run.
WindowHandle host_window() {
  return reinterpret_cast<WindowHandle>(0x4242);
}

// The values of a stored entry that tests vary. Numbers are held as text, the form in which the
// store is given them, so a test can also supply values out of range such as a bus address of 31
// or -5.
struct StoredEntry {
  std::string name = "gpib0";
  std::string visa_name = "GPIB0";
  std::string logical_unit = "32";
  std::string board = "0";
  std::string bus_address = "5";
  // An active entry has its name, VISA name and unit reserved; an inactive one has nothing for the
  // dialog to release.
  bool active = true;
};

class ConfigDialogTest : public ::testing::Test {
 protected:
  fakes::EntryFixture installation;
  ModuleContext& context() { return installation.context(); }
  fakes::FakeUtilityLibrary& store() { return installation.store; }
  fakes::FakeDialogRunner& dialogs() { return installation.fake.dialogs; }
  fakes::FakeDialogView& view() { return *dialogs().runs.back().view; }

  // An entry as the module stores it; an active one has its values reserved.
  EntryHandle add_entry(const StoredEntry& entry) {
    std::string key = store().add_entry({{"Name", entry.name},
                                         {"VISAName", entry.visa_name},
                                         {"VISAIntfType", "GPIB"},
                                         {"LU", entry.logical_unit},
                                         {"BoardNumber", entry.board},
                                         {"BusAddress", entry.bus_address},
                                         {"SystemController", "0"},
                                         {"StartWithRENTrue", "0"},
                                         {"IopenTimeout", "5000"},
                                         {"IrqLoopDelay", "7"}});
    EntryHandle handle = store().set_entry_state(key.c_str(), "nigpib", entry.active ? 1 : 0);
    if (entry.active) {
      store().names.insert(entry.name);
      store().visa_names.insert(entry.visa_name);
      // Converts the text to a number, so an active entry needs a numeric unit that fits an int.
      store().logical_units.insert(std::stoi(entry.logical_unit));
    }
    // Setting up also calls the store, and those calls must not show up in a test's expected list.
    store().clear_calls();
    return handle;
  }

  int run_new(const std::string& board_name, Script script) {
    CConfigDialog dialog(context(), host_window(),
                         CConfigDialog::NewEntry{board_number_of(board_name)});
    dialogs().scripts.push_back(std::move(script));
    return dialog.DoModal();
  }

  int run_existing(EntryHandle handle, Script script) {
    CConfigDialog dialog(context(), host_window(), CConfigDialog::ExistingEntry{handle});
    dialogs().scripts.push_back(std::move(script));
    return dialog.DoModal();
  }
};

// The script presses no button, so the runner ends the dialog with Cancel, and the last checks
// cover the opening and the cancelling together.
TEST_F(ConfigDialogTest, NewEntryShowsTheDefaultsOfItsBoard) {
  installation.add_board(2);
  context().dialog_colours = DialogColours{true, 0x00C0C0C0, 0};
  // Taking unit 34 makes the dialog propose the next free one, 35, for board 2. This shows that
  // the defaults ask the store which units are free.
  store().logical_units.insert(34);
  run_new("GPIB2", [](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.caption(), "GPIB Using NI-488.2 -- Configuration");
    EXPECT_EQ(dialog.text(kIdConfigBoard), "GPIB2");
    EXPECT_EQ(dialog.text(kIdConfigName), "gpib2");
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB2");
    EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), "35");
    EXPECT_EQ(dialog.text(kIdConfigBusAddress), "21");
    EXPECT_EQ(dialog.check(kIdConfigSystemController), 1);
    // The bar holds the number of the VISA name, 2 for GPIB2.
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 2);
    EXPECT_EQ(dialog.control(kIdConfigVisaArrows).range_max, 32767);
    EXPECT_EQ(dialog.limit(kIdConfigName), 31);
    // A new entry is not in the store yet, so there is no handle to pass on for editing.
    EXPECT_FALSE(dialog.visible(kIdConfigEditVisa));
    EXPECT_TRUE(dialog.visible(kIdConfigBoard));
    EXPECT_TRUE(dialog.visible(kIdConfigBoardLabel));
    EXPECT_TRUE(dialog.enabled(kIdConfigOk));
    EXPECT_TRUE(dialog.boxes.empty());
  });
  // The recorded run outlives the dialog, so its template, parent and colours can be checked after
  // DoModal has returned.
  const fakes::FakeDialogRunner::Run& run = dialogs().runs.back();
  EXPECT_EQ(run.template_id, 104);
  EXPECT_EQ(run.parent, host_window());
  EXPECT_EQ(run.init_answer, 1);  // the focus goes to the name field, the first tab stop
  EXPECT_TRUE(run.colours.set);
  EXPECT_EQ(run.colours.background, 0x00C0C0C0u);
  // Defaults only ask; nothing is reserved, and a new entry's Cancel changes nothing.
  EXPECT_TRUE(store().changes().empty());
  EXPECT_EQ(run.result, kIdCancel);
}

TEST_F(ConfigDialogTest, ExistingEntryIsShownAndReleasedWhileOpenAndCancelReservesItAgain) {
  installation.add_board(0);
  EntryHandle handle = add_entry(StoredEntry{});
  int result = run_existing(handle, [&](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.text(kIdConfigBoard), "GPIB0");
    EXPECT_EQ(dialog.text(kIdConfigName), "gpib0");
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), "32");
    EXPECT_EQ(dialog.text(kIdConfigBusAddress), "5");
    EXPECT_EQ(dialog.check(kIdConfigSystemController), 0);
    EXPECT_TRUE(dialog.visible(kIdConfigEditVisa));  // the library offers VISA configuration
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 0);
    // Released on opening, so that the entry does not collide with its own values when they are
    // checked or proposed again.
    EXPECT_EQ(store().names.count("gpib0"), 0u);
    EXPECT_EQ(store().visa_names.count("GPIB0"), 0u);
    EXPECT_EQ(store().logical_units.count(32), 0u);
    // Its own names count as free, so Defaults can propose them again.
    dialog.click(kIdConfigDefaults);
    EXPECT_EQ(dialog.text(kIdConfigName), "gpib0");
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), std::to_string(kFirstLogicalUnit));
    EXPECT_EQ(dialog.text(kIdConfigBusAddress), std::to_string(kDefaultBusAddress));
    EXPECT_EQ(dialog.check(kIdConfigSystemController), kDefaultSystemController);
    EXPECT_EQ(dialog.text(kIdConfigBoard), "GPIB0");
    // Defaults has changed the address and the other fields in the dialog, so a Cancel that wrote
    // them would show up in the list of changes below.
    dialog.click(kIdCancel);
  });
  EXPECT_EQ(result, kIdCancel);
  // Cancel writes nothing: the only changes are the release and the reservation.
  EXPECT_EQ(store().changes(),
            (Calls{"release_name(gpib0)", "release_visa_name(GPIB0)", "release_lu(32)",
                   "reserve_name(gpib0)", "reserve_visa_name(GPIB0)", "reserve_lu(32)"}));
  EXPECT_EQ(store().text(entry_handle_key(handle), "Name"), "gpib0");
}

TEST_F(ConfigDialogTest, InactiveEntryIsNeitherReleasedNorReservedAndVisaButtonFollowsLibrary) {
  StoredEntry entry;
  entry.active = false;
  EntryHandle handle = add_entry(entry);
  // The button for editing the VISA configuration is shown for an existing entry just when the
  // library offers it; an answer of 0 hides it.
  store().visa_config_answer = 0;
  run_existing(handle, [](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.text(kIdConfigName), "gpib0");
    EXPECT_FALSE(dialog.visible(kIdConfigEditVisa));
  });
  EXPECT_TRUE(store().changes().empty());
}

TEST_F(ConfigDialogTest, UnreadableEntryExplainsItselfAndCommitsNothing) {
  // A stored entry without a name cannot be read; a null handle cannot either.
  EntryHandle unreadable = add_entry(StoredEntry{});
  // Loses its name after it was stored and reserved. The dialog must then not release the
  // remaining values, since it could not tell on Cancel what to reserve again.
  store().erase_value(entry_handle_key(unreadable), "Name");
  for (EntryHandle handle : {unreadable, static_cast<EntryHandle>(nullptr)}) {
    store().clear_calls();
    int result = run_existing(handle, [](fakes::FakeDialogView& dialog) {
      // The box is there before the script has done anything, so it was shown while the dialog was
      // opening.
      ASSERT_EQ(dialog.boxes.size(), 1u);
      EXPECT_EQ(dialog.boxes[0].caption, "GPIB Using NI-488.2 - Interface Cannot Be Read");
      EXPECT_EQ(dialog.boxes[0].style, 48u);
      EXPECT_TRUE(dialog.boxes[0].over_shown_dialog);  // its text names the Cancel button
      EXPECT_EQ(dialog.focused(), kIdCancel);
      EXPECT_FALSE(dialog.enabled(kIdConfigOk));
      EXPECT_FALSE(dialog.enabled(kIdConfigDefaults));
      EXPECT_TRUE(dialog.type(kIdConfigName, "gpib4"));
      EXPECT_FALSE(dialog.enabled(kIdConfigOk));  // a typed name does not enable it
      // False because Enter presses OK, which is disabled.
      EXPECT_FALSE(dialog.press_enter());
      EXPECT_FALSE(dialog.click(kIdConfigDefaults));
      // Tries the one kind of control not yet touched; with no entry behind the dialog, the step
      // must not reach the store.
      dialog.arrow(kIdConfigBusAddressArrows, kSbLineUp);
      dialog.click(kIdCancel);
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_TRUE(store().changes().empty()) << "nothing released, nothing reserved or written";
  }
}

// OK needs one character and no more. Whether the name is a valid one is decided when OK is
// pressed, so a half-typed name does not bring up a box.
TEST_F(ConfigDialogTest, OkFollowsWhetherTheNameFieldHoldsText) {
  installation.add_board(0);
  run_new("GPIB0", [](fakes::FakeDialogView& dialog) {
    EXPECT_TRUE(dialog.type(kIdConfigName, ""));
    EXPECT_FALSE(dialog.enabled(kIdConfigOk));
    EXPECT_FALSE(dialog.press_enter());
    EXPECT_TRUE(dialog.type(kIdConfigName, "g"));
    EXPECT_TRUE(dialog.enabled(kIdConfigOk));
  });
}

// One press of a logical unit arrow: the unit shown, the units reserved by others, the scroll code
// sent and the unit expected.
struct UnitStep {
  std::string start;
  std::set<int> taken;
  int code;
  std::string expected;
};

TEST_F(ConfigDialogTest, LogicalUnitArrowsStepToFreeUnits) {
  // In the first row the step down from 32 passes over 31 and 30, which are taken, and stops at
  // 29. Steps down end at 1, and a unit already at or below that stays as it is. The lowest 32-bit
  // number is included because subtracting 1 from it would overflow.
  const UnitStep steps[] = {
      {"32", {30, 31}, kSbLineDown, "29"},
      {"32", {}, kSbLineDown, "31"},
      {"1", {}, kSbLineDown, "1"},  // the lower bound
      {"0", {}, kSbLineDown, "0"},
      {"-2147483648", {}, kSbLineDown, "-2147483648"},  // no step below the lowest unit
      {"32", {33, 34}, kSbLineUp, "35"},
      {"10000", {10001, 10002}, kSbLineUp, "10003"},  // no upper bound
      {"32", {}, kSbPageUp, "32"},                    // other codes change nothing
  };
  for (const UnitStep& step : steps) {
    // A new store for each row keeps the units taken in one row out of the next.
    fakes::EntryFixture fresh;
    std::string key = fresh.store.add_entry(
        {{"Name", "gpib0"}, {"VISAName", "GPIB0"}, {"VISAIntfType", "GPIB"}, {"LU", step.start}});
    // State 0 leaves the entry inactive, so opening it releases nothing and the set given below
    // stays exactly as the row has it.
    EntryHandle handle = fresh.store.set_entry_state(key.c_str(), "nigpib", 0);
    fresh.store.logical_units = step.taken;
    CConfigDialog dialog(fresh.context(), host_window(), CConfigDialog::ExistingEntry{handle});
    fresh.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
      view.type(kIdConfigName, "typed7");
      view.arrow(kIdConfigLogicalUnitArrows, step.code);
      EXPECT_EQ(view.text(kIdConfigLogicalUnit), step.expected) << step.start;
      EXPECT_EQ(view.text(kIdConfigName), "typed7");  // a typed name survives the step
    });
    dialog.DoModal();
  }
}

TEST_F(ConfigDialogTest, AnArrowNeverCutsANameTooLongForTheRecord) {
  installation.add_board(0);
  run_new("GPIB0", [](fakes::FakeDialogView& dialog) {
    dialog.type(kIdConfigName, "meter");
    dialog.arrow(kIdConfigBusAddressArrows, kSbLineUp);  // takes the typed name
    // Only another program can put more than the field's 31 characters there; the record
    // cannot take it, so the next step shows the last name it took.
    dialog.set_text(kIdConfigName, std::string(32, 'q').c_str());
    dialog.arrow(kIdConfigBusAddressArrows, kSbLineUp);
    EXPECT_EQ(dialog.text(kIdConfigName), "meter");
    // Two steps were made, so the address is two above the default: the name that did not fit
    // holds back neither step.
    EXPECT_EQ(dialog.text(kIdConfigBusAddress), std::to_string(kDefaultBusAddress + 2));
    EXPECT_TRUE(dialog.boxes.empty());
  });
}

TEST_F(ConfigDialogTest, LogicalUnitLowerArrowLeavesTheUnitWhenNoneBelowIsFree) {
  StoredEntry entry;
  entry.active = false;
  EntryHandle handle = add_entry(entry);
  // Takes every unit from 1 to 31, so the search down from 32 runs to its lower bound without
  // finding one.
  for (int unit = 1; unit <= 31; ++unit) store().logical_units.insert(unit);
  run_existing(handle, [](fakes::FakeDialogView& dialog) {
    dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineDown);
    EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), "32");
  });
  // One question for each unit from 31 down to 1. A 32nd would mean that 0 had been asked about
  // too, or that the opening had asked.
  EXPECT_EQ(store().calls_of("lu_is_available").size(), 31u);
}

// One press of a bus address arrow: the stored address, the scroll code and the address expected.
struct BusStep {
  std::string start;
  int code;
  std::string expected;
};

TEST_F(ConfigDialogTest, BusAddressArrowsStayWithinZeroToThirtyWithoutPrompting) {
  // A step is held at the end it moves towards: up is capped at 30, down stops at 0. So 31 goes to
  // 30 with either arrow, -5 goes to 0 with the lower one, and -5 goes to -4 with the upper one,
  // still out of range but one step nearer.
  const BusStep steps[] = {
      {"0", kSbLineDown, "0"},  {"1", kSbLineDown, "0"},   {"30", kSbLineUp, "30"},
      {"29", kSbLineUp, "30"},  {"31", kSbLineDown, "30"}, {"31", kSbLineUp, "30"},
      {"-5", kSbLineDown, "0"}, {"-5", kSbLineUp, "-4"},
  };
  for (const BusStep& step : steps) {
    StoredEntry entry;
    entry.active = false;
    entry.bus_address = step.start;
    // The entries pile up in one store under the same name, which does no harm because inactive
    // ones reserve nothing.
    EntryHandle handle = add_entry(entry);
    run_existing(handle, [&](fakes::FakeDialogView& dialog) {
      EXPECT_EQ(dialog.text(kIdConfigBusAddress), step.start);  // shown unchanged
      // Put on the arrows first, so that the check after the step notices a focus moved to the
      // address field.
      dialog.focus(kIdConfigBusAddressArrows);
      dialog.arrow(kIdConfigBusAddressArrows, step.code);
      EXPECT_EQ(dialog.text(kIdConfigBusAddress), step.expected) << step.start;
      EXPECT_TRUE(dialog.boxes.empty()) << step.start;
      EXPECT_EQ(dialog.focused(), kIdConfigBusAddressArrows) << step.start;
    });
  }
}

// A missing bus address reads as 31: no arrow prompts for it, and none moves the focus; the
// address stays as it is until its own arrows step it.
TEST_F(ConfigDialogTest, NoArrowPromptsForAnOutOfRangeBusAddress) {
  StoredEntry entry;
  entry.active = false;
  entry.bus_address = "31";
  EntryHandle handle = add_entry(entry);
  run_existing(handle, [&](fakes::FakeDialogView& dialog) {
    dialog.type(kIdConfigName, "typed7");
    // Covers the two pairs of arrows that have nothing to do with the address, which a shared
    // reading of all fields could make prompt for it.
    for (int bar : {kIdConfigLogicalUnitArrows, kIdConfigVisaArrows}) {
      for (int code : {kSbLineUp, kSbLineDown, kSbPageUp}) {
        dialog.focus(bar);
        dialog.arrow(bar, code);
        EXPECT_TRUE(dialog.boxes.empty()) << bar << " " << code;
        EXPECT_EQ(dialog.focused(), bar);
        EXPECT_EQ(dialog.text(kIdConfigBusAddress), "31");
        EXPECT_EQ(dialog.text(kIdConfigName), "typed7");
      }
    }
    EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), "32");  // up, down, and page up
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
  });
}

TEST_F(ConfigDialogTest, VisaArrowsStepToFreeNamesAndKeepTheNumberInTheBar) {
  installation.add_board(0);
  store().visa_names.insert("GPIB1");
  run_new("GPIB0", [&](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    store().clear_calls();
    dialog.arrow(kIdConfigVisaArrows, kSbLineDown);  // nothing below GPIB0
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    EXPECT_TRUE(store().calls_of("visa_name_is_available").empty());
    // GPIB1 is taken, so one press goes from GPIB0 to GPIB2.
    dialog.arrow(kIdConfigVisaArrows, kSbLineUp);
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB2");
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 2);
    EXPECT_EQ(dialog.text(kIdConfigName), "gpib0");  // the ZERN name does not follow
    dialog.arrow(kIdConfigVisaArrows, kSbLineDown);
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 0);
    // The upper arrow asks about 1 and then 2, the lower one about 1 again and then 0.
    // Availability is asked anew at every press, and the search ends at the first free name.
    EXPECT_EQ(store().calls_of("visa_name_is_available"),
              (Calls{"visa_name_is_available(GPIB1)", "visa_name_is_available(GPIB2)",
                     "visa_name_is_available(GPIB1)", "visa_name_is_available(GPIB0)"}));
  });
}

// Whatever shows a VISA name leaves the arrows stepping from its number: the opening, an
// arrow, and Defaults.
TEST_F(ConfigDialogTest, VisaArrowsStepFromTheNameThatDefaultsShows) {
  installation.add_board(0);
  StoredEntry entry;
  entry.visa_name = "GPIB5";
  EntryHandle handle = add_entry(entry);
  run_existing(handle, [&](fakes::FakeDialogView& dialog) {
    // The name is GPIB5 although the entry is on board 0, so the bar follows the name and not the
    // board.
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 5);
    dialog.click(kIdConfigDefaults);
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    // If the bar had stayed at 5, the next steps would start from GPIB5 while the field shows
    // GPIB0.
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 0);
    dialog.arrow(kIdConfigVisaArrows, kSbLineDown);  // nothing below GPIB0
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
    dialog.arrow(kIdConfigVisaArrows, kSbLineUp);
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB1");
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 1);
  });
}

// One press of a VISA arrow: the stored name, the names taken by others, the scroll code and the
// name expected.
struct VisaStep {
  std::string stored;
  std::set<std::string> taken;
  int code;
  std::string expected;
};

TEST_F(ConfigDialogTest, VisaArrowsStepFromNamesBeyondTheBarsRange) {
  // The bar ends at 32767, so for GPIB40000 its position cannot tell the number. The step has to
  // start from the name itself: up gives 40001, not 32768. 2147483647 is the highest 32-bit number
  // and stays put, as adding 1 would overflow.
  const VisaStep steps[] = {
      {"GPIB40000", {}, kSbLineUp, "GPIB40001"},
      {"GPIB40000", {"GPIB40001"}, kSbLineUp, "GPIB40002"},
      {"GPIB40000", {"GPIB39999"}, kSbLineDown, "GPIB39998"},
      {"GPIB2147483647", {}, kSbLineUp, "GPIB2147483647"},  // the end of the range
      {"GPIB-3", {}, kSbLineDown, "GPIB-3"},                // counts as GPIB0
      {"GPIB-3", {}, kSbLineUp, "GPIB1"},
  };
  for (const VisaStep& step : steps) {
    StoredEntry entry;
    entry.active = false;
    entry.visa_name = step.stored;
    EntryHandle handle = add_entry(entry);
    // Replaces the names left by the row before. The entry is inactive, so opening it takes
    // nothing out of this set.
    store().visa_names = step.taken;
    run_existing(handle, [&](fakes::FakeDialogView& dialog) {
      // Index 4 is the first character after GPIB. A minus sign there means a negative number,
      // which the bar shows as 0; the other numbers are above its range and show as 32767.
      EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), step.stored[4] == '-' ? 0 : 32767);
      dialog.arrow(kIdConfigVisaArrows, step.code);
      EXPECT_EQ(dialog.text(kIdConfigVisaName), step.expected) << step.stored;
    });
  }
}

// The field holds no number to step from, so the arrows must neither ask the store about names nor
// reload the other fields.
TEST_F(ConfigDialogTest, WithoutVisaTheFieldShowsNotAvailableAndItsArrowsDoNothingAtAll) {
  installation.set_visa_present(false);
  installation.add_board(0);
  run_new("GPIB0", [&](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "n/a");
    EXPECT_EQ(dialog.scroll_position(kIdConfigVisaArrows), 0);
    store().clear_calls();
    dialog.set_text(kIdConfigBusAddress, "7");  // a load would put back 21
    dialog.arrow(kIdConfigVisaArrows, kSbLineUp);
    dialog.arrow(kIdConfigVisaArrows, kSbLineDown);
    EXPECT_EQ(dialog.text(kIdConfigVisaName), "n/a");
    EXPECT_EQ(dialog.text(kIdConfigBusAddress), "7");
    EXPECT_TRUE(store().calls.empty());
  });
}

// The words "System Controller" are the check box's own, so a click on them is a click on
// the box; no separate label remains for the dialog to toggle it from.
TEST_F(ConfigDialogTest, TheSystemControllerWordsAreTheCheckBoxItself) {
  installation.add_board(0);
  run_new("GPIB0", [](fakes::FakeDialogView& dialog) {
    EXPECT_EQ(dialog.text(kIdConfigSystemController), "System Controller");
    // False because no separate label with these words exists; the text belongs to the check box.
    EXPECT_FALSE(dialog.click_label("System Controller"));
    // The opposite of the default, so the test holds whichever way the default is set.
    const int clicked = kDefaultSystemController != 0 ? 0 : 1;
    EXPECT_EQ(dialog.check(kIdConfigSystemController), kDefaultSystemController);
    EXPECT_TRUE(dialog.click(kIdConfigSystemController));
    EXPECT_EQ(dialog.check(kIdConfigSystemController), clicked);
    EXPECT_EQ(dialog.focused(), kIdConfigSystemController);
    // The other labels reach nothing.
    EXPECT_FALSE(dialog.click_label("Bus Address:"));
    EXPECT_EQ(dialog.check(kIdConfigSystemController), clicked);
  });
}

// Each pair of arrows is named by the label of the field it steps (the label's words
// without the colon) and valued by that field, for a new and an existing entry alike.
TEST_F(ConfigDialogTest, EachArrowPairIsNamedByItsFieldsLabel) {
  installation.add_board(0);
  // Maps each pair of arrows to the field it steps and to the name it must carry.
  const std::map<int, std::pair<int, std::string>> expected = {
      {kIdConfigVisaArrows, {kIdConfigVisaName, "VISA Interface Name"}},
      {kIdConfigLogicalUnitArrows, {kIdConfigLogicalUnit, "Logical Unit"}},
      {kIdConfigBusAddressArrows, {kIdConfigBusAddress, "Bus Address"}},
  };
  auto check_pairs = [&](fakes::FakeDialogView& dialog) {
    std::map<int, std::pair<int, std::string>> paired;
    // Gathered into a map first, so that one comparison finds a missing pair, a surplus pair and a
    // wrong field or name.
    for (const auto& [arrows, pair] : dialog.arrow_pairs) paired[arrows] = {pair.field, pair.name};
    EXPECT_EQ(paired, expected);
  };
  run_new("GPIB0", check_pairs);
  run_existing(add_entry(StoredEntry{}), check_pairs);
  // The labels the names come from, as the template has them.
  const fakes::FakeDialogTemplate& config = dialogs().templates.at(kConfigDialogTemplate);
  for (const auto& [arrows, pair] : expected) {
    // Searches the template's static controls for the name with a colon added, so rewording a
    // label without its arrows' name fails here.
    const bool labelled = std::any_of(
        config.controls.begin(), config.controls.end(), [&](const fakes::FakeControl& control) {
          return control.kind == fakes::ControlKind::kStatic && control.text == pair.second + ":";
        });
    EXPECT_TRUE(labelled) << pair.second;
  }
}

TEST_F(ConfigDialogTest, HelpShowsTheTaskModalHelpText) {
  installation.add_board(0);
  run_new("GPIB0", [](fakes::FakeDialogView& dialog) { dialog.click(kIdConfigHelp); });
  // Stops the test if there is no box, since the next line reads the first one.
  ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
  const fakes::FakeUser::Box& box = installation.fake.user.boxes[0];
  // The box has no owner; the task-modal style 0x2000 is what makes Windows disable the thread's
  // top-level windows while it is up.
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.style, 0x2000u);
  EXPECT_EQ(box.caption, "'GPIB Using NI-488.2' Help");
  EXPECT_EQ(box.text,
            "The 'GPIB Using NI-488.2' interface allows you to use ZERN and Corvane VISA\n"
            "with an NI GPIB board.  Note that National Instruments GPIB software must\n"
            "first be installed and configured on your computer before you can access\n"
            "the NI GPIB card.\n"
            "\n"
            "You can configure the following information:\n"
            "\n"
            " - ZERN Interface Name: A unique symbolic name that ZERN uses to\n"
            "    identify this interface. It must be an alphanumeric string beginning\n"
            "    with a letter.\n"
            "\n"
            " - VISA Interface Name: A unique symbolic name that VISA uses to\n"
            "    identify this interface. It is of the form GPIBn, where 'n' is a number.\n"
            "\n"
            " - Logical Unit: A unique number that is used to identify this\n"
            "    interface. It is an integer in the range of 1-10000.\n"
            "\n"
            " - Bus Address: The address of this GPIB interface card. Be sure that\n"
            "    each device on a given bus has a unique GPIB address.\n"
            "\n"
            " - System Controller: Determines if this interface addresses listeners\n"
            "    and talkers on the GPIB. Only one device on a given bus can be\n"
            "    the System Controller.\n"
            "\n");
}

TEST_F(ConfigDialogTest, EditVisaConfigHandsTheEntryToTheLibraryWithoutReloading) {
  StoredEntry entry;
  entry.active = false;
  EntryHandle handle = add_entry(entry);
  WindowHandle owner = nullptr;
  EntryHandle edited = nullptr;
  // Stands in for the library's own editor. It notes the window and the entry it was given and
  // changes the stored name, so that a reload by the dialog would become visible.
  store().on_edit_visa_config = [&](WindowHandle window, EntryHandle given) {
    owner = window;
    edited = given;
    store().put_text(entry_handle_key(given), "Name", "changed");
  };
  run_existing(handle, [&](fakes::FakeDialogView& dialog) {
    EXPECT_TRUE(dialog.click(kIdConfigEditVisa));
    // The editor is owned by the dialog's own window and not by the host window the dialog was
    // opened from.
    EXPECT_EQ(owner, dialog.window());
    // The store now says changed, but the field keeps what it showed, so input the user has not
    // yet confirmed is not overwritten.
    EXPECT_EQ(dialog.text(kIdConfigName), "gpib0");
  });
  EXPECT_EQ(edited, handle);
}

}  // namespace
}  // namespace brisel
