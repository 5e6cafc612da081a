// Validation of stored entries through the real module and configuration utility library,
// as the host runs it at its start: entries left by an earlier session are accepted and
// reserved again, and a faulty one shows its one warning and is rejected.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/entries_fixture.h"

namespace brisel_wine {
namespace {

using ValidateTest = EntriesTest;

// For tests that care about one reservation and not about the complete ordered record.
bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The first session creates the entries, the second reads them back. Between the two, intf1 is
// altered so that validation has something to rewrite and something to remove.
TEST_F(ValidateTest, RestartAcceptsTheEntriesInKeyOrderAndAutoAddsNothing) {
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  ASSERT_NO_FATAL_FAILURE(load());
  EXPECT_EQ(auto_configure(), 0);
  // An export flag stored as text and a mapping value that validation clears.
  ASSERT_TRUE(write_stored_entry("intf1", {{"EnableExport", "257"}}));
  // Planted so that its absence after validation proves a removal; automatic configuration does
  // not write this value.
  ASSERT_TRUE(set_dword(entry_path("intf1"), "EnablePassportMapping", 1));

  ASSERT_NO_FATAL_FAILURE(restart());
  // Reservations belong to the session and are gone after a restart, while the registry entries
  // remain. Validation has to build the record again from those entries.
  EXPECT_TRUE(reservations().empty());
  const std::vector<std::string> keys = stored_entry_keys();
  ASSERT_EQ(keys, (std::vector<std::string>{"intf0", "intf1"}));
  for (const std::string& key : keys) {
    EXPECT_EQ(validate(key), 1) << key;
    ASSERT_NE(handle_of(key), nullptr) << key;
    EXPECT_EQ(handle_of(key)->active, 1) << key;
  }

  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(reservations(), (std::vector<std::string>{"zern:gpib0", "zern:gpib1", "visa:GPIB0",
                                                      "visa:GPIB1", "lu:32", "lu:33"}));
  // The export flag is rewritten as the low byte of its integer reading.
  const std::pair<const char*, unsigned char> exports[] = {{"intf0", 0}, {"intf1", 1}};
  // 257 is 0x101, so its low byte is 1, and the text value becomes one binary byte. The entry
  // intf0 already held a zero byte and keeps it.
  for (const auto& [key, byte] : exports) {
    const RawValue enable_export = read_raw_value(entry_path(key), "EnableExport");
    EXPECT_EQ(enable_export.type, static_cast<DWORD>(REG_BINARY)) << key;
    EXPECT_EQ(enable_export.data, std::vector<unsigned char>{byte}) << key;
    EXPECT_FALSE(read_raw_value(entry_path(key), "EnablePassportMapping").found) << key;
  }

  // Both boards count as configured through their validated entries, not merely through the stored
  // keys. The row list is empty even though the first session added two rows, so it covers the new
  // session alone.
  EXPECT_EQ(auto_configure(), 0);
  EXPECT_TRUE(callbacks->added().empty());
  EXPECT_EQ(stored_entry_keys().size(), 2u);
}

TEST_F(ValidateTest, MissingLogicalUnitShowsInvalidEntryOnceAndKeepsTheBoardUntilDeleted) {
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  ASSERT_NO_FATAL_FAILURE(load());
  EXPECT_EQ(auto_configure(), 0);
  ASSERT_TRUE(delete_value(entry_path("intf0"), "LU"));
  ASSERT_NO_FATAL_FAILURE(restart());

  EXPECT_EQ(validate("intf0"), 0);
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].caption, "gpib0 - Invalid Entry");
  EXPECT_EQ(answerer.boxes()[0].text,
            "An invalid interface configuration entry was found in the registry for gpib0.  "
            "Please edit or remove this entry to correct the problem. ");
  ASSERT_NE(handle_of("intf0"), nullptr);
  EXPECT_EQ(handle_of("intf0")->active, 0);
  EXPECT_TRUE(reservations().empty());

  EXPECT_EQ(validate("intf1"), 1);
  EXPECT_EQ(answerer.boxes().size(), 1u);

  // The rejected entry holds no names, but its board is given to no second entry: mended, it
  // would take the board back at the next start-up.
  EXPECT_EQ(auto_configure(), 0);
  EXPECT_TRUE(callbacks->added().empty());
  // Deleted, it frees the board.
  EXPECT_EQ(delete_entry("intf0", 1), 1);
  EXPECT_EQ(auto_configure(), 0);
  ASSERT_EQ(callbacks->added_rows(), std::vector<std::string>{" GPIB0\tgpib0"});
  EXPECT_STREQ(callbacks->added()[0].handle->key, "intf0");
  EXPECT_EQ(read_string(entry_path("intf0"), "LU"), std::optional<std::string>("32"));
}

// One altered entry and the outcome of validating it. The result serves three checks: the return
// value, the active flag, and whether gpib0 ends up reserved.
struct StoredCase {
  const char* what;
  EntryTexts texts;
  int result;
  const char* caption;  // null: no box
  const char* text;
};

TEST_F(ValidateTest, EachStoredFaultShowsItsOwnWarning) {
  // The cases start from an entry that would be accepted, so the warning can be traced to the
  // value that was changed or removed.
  const EntryTexts good = default_entry_texts(0, 32, 0);
  // Boards 0 and 1 are installed, so BoardNumber 7 names one that is not present. A value without
  // digits is not a fault: "abc" as board number or as bus address is accepted without a box.
  const StoredCase cases[] = {
      {"no name", without(good, "Name"), 0, "Invalid Interface Entry",
       "No interface name was specified in an interface entry contained in the registry. "},
      {"name not a ZERN name", with(good, "Name", "9lives"), 0, "9lives - Invalid ZERN Name",
       "The interface name \"9lives\" is not a valid ZERN name. Please edit or remove the "
       "interface entry to correct the problem. "},
      {"no bus address nor board number", without(without(good, "BusAddress"), "BoardNumber"), 0,
       "Missing BusAddress Entry",
       "The 'gpib0' interface entry is invalid.  The 'BusAddress' entry in the registry is "
       "missing.  Delete this interface and re-add it.  "},
      {"no delay", without(good, "IrqLoopDelay"), 0, "Missing IrqLoopDelay Entry",
       "The 'gpib0' interface entry is invalid.  The 'IrqLoopDelay' entry in the registry is "
       "missing.  Delete this interface and re-add it.  "},
      {"board not present", with(good, "BoardNumber", "7"), 0, "gpib0 - BoardNumber 7 not found",
       "The interface gpib0 with BoardNumber 7 is no longer present. Please edit or remove an "
       "interface entry to correct the problem."},
      {"board number without digits", with(good, "BoardNumber", "abc"), 1, nullptr, nullptr},
      {"bus address not a number", with(good, "BusAddress", "abc"), 1, nullptr, nullptr},
  };
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The registry outlasts unload(), so the entry of the previous case is removed before the next
    // one is written and the module loaded.
    ASSERT_TRUE(remove_stored_entries());
    ASSERT_TRUE(write_stored_entry("intf0", c.texts));
    answerer.clear();
    ASSERT_NO_FATAL_FAILURE(load());

    EXPECT_EQ(validate("intf0"), c.result);
    if (c.caption == nullptr) {
      EXPECT_TRUE(answerer.boxes().empty());
    } else {
      // Fatal, since the next lines index the first box. The count also catches a fault that shows
      // more than one warning.
      ASSERT_EQ(answerer.boxes().size(), 1u);
      EXPECT_EQ(answerer.boxes()[0].caption, c.caption);
      EXPECT_EQ(answerer.boxes()[0].text, c.text);
    }
    ASSERT_NE(handle_of("intf0"), nullptr);
    EXPECT_EQ(handle_of("intf0")->active, c.result);
    // Both directions are checked: an accepted entry must hold its name, and a rejected one must
    // not.
    EXPECT_EQ(has(reservations(), "zern:gpib0"), c.result == 1);
    // Ends the session, so the next case loads the module anew and starts without this one's
    // reservations.
    unload();
  }
}

// The entry looks like one written while VISA was not installed. With VISA present, validation
// stores both values itself, taking GPIB0 for the entry named gpib0, and then reserves that name
// like a stored one.
TEST_F(ValidateTest, MissingVisaValuesAreFilledInAndTheEntryAccepted) {
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  ASSERT_TRUE(write_stored_entry(
      "intf0", without(without(default_entry_texts(0, 32, 0), "VISAName"), "VISAIntfType")));
  ASSERT_NO_FATAL_FAILURE(load());

  EXPECT_EQ(validate("intf0"), 1);
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(read_string(entry_path("intf0"), "VISAName"), std::optional<std::string>("GPIB0"));
  EXPECT_EQ(read_string(entry_path("intf0"), "VISAIntfType"), std::optional<std::string>("GPIB"));
  EXPECT_TRUE(has(reservations(), "visa:GPIB0"));
}

// Of two entries sharing a value, the first validated is accepted and the second rejected.
struct PairCase {
  const char* what;
  // Whether VISA is present for this case; it is switched before each load, so one test covers
  // both situations.
  bool visa;
  EntryTexts second;
  int result;
  const char* caption;  // null: no box
  const char* text;
};

// Order alone decides who wins: intf0 is validated first and gets its reservations, and intf1 then
// runs into them.
TEST_F(ValidateTest, SecondOfTwoEntriesSharingAValueIsRejected) {
  const EntryTexts first = default_entry_texts(0, 32, 0);
  // Each second entry belongs to board 1 and differs from the first in its other names and units,
  // so the shared value is the one conflict. In the first case that is unit 32, with gpib1 and
  // GPIB1 still free. For a shared VISA name the caption and text quote GPIB0, not the entry's own
  // name gpib1.
  const PairCase cases[] = {
      {"same logical unit", true, default_entry_texts(1, 32, 1), 0,
       "gpib1 - Logical Unit Number Conflict",
       "An invalid logical unit number is specified for gpib1. The logical unit number 32 is "
       "already being used by another interface.  Please edit or remove an interface entry to "
       "correct the problem."},
      {"same name", true, with(default_entry_texts(1, 33, 1), "Name", "gpib0"), 0,
       "gpib0 - Name Conflict",
       "The interface name gpib0 is already being used by another interface.  Please edit or "
       "remove an interface entry to correct the problem. "},
      {"same VISA name", true, with(default_entry_texts(1, 33, 1), "VISAName", "GPIB0"), 0,
       "GPIB0 - Name Conflict",
       "The interface name GPIB0 is already being used by another interface.  Please edit or "
       "remove an interface entry to correct the problem. "},
      // Without VISA no VISA name is stored, and the logical unit is reserved all the same.
      {"same logical unit without VISA", false,
       without(without(default_entry_texts(1, 32, 1), "VISAName"), "VISAIntfType"), 0,
       "gpib1 - Logical Unit Number Conflict",
       "An invalid logical unit number is specified for gpib1. The logical unit number 32 is "
       "already being used by another interface.  Please edit or remove an interface entry to "
       "correct the problem."},
  };
  ASSERT_NO_FATAL_FAILURE(install_two_boards());
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(set_visa_present(c.visa ? 1 : 0));
    ASSERT_TRUE(remove_stored_entries());
    // The first entry follows the VISA setting as well: without VISA it is stored without the two
    // VISA values, as the module itself would write it.
    ASSERT_TRUE(write_stored_entry(
        "intf0", c.visa ? first : without(without(first, "VISAName"), "VISAIntfType")));
    ASSERT_TRUE(write_stored_entry("intf1", c.second));
    answerer.clear();
    ASSERT_NO_FATAL_FAILURE(load());

    // The first entry must be accepted in every case, otherwise a rejection of the second would
    // prove nothing about the shared value.
    EXPECT_EQ(validate("intf0"), 1);
    EXPECT_EQ(validate("intf1"), c.result);
    if (c.caption == nullptr) {
      EXPECT_TRUE(answerer.boxes().empty());
    } else {
      // A single box for the pair means that accepting intf0 was silent and that intf1 reported
      // one conflict.
      ASSERT_EQ(answerer.boxes().size(), 1u);
      EXPECT_EQ(answerer.boxes()[0].caption, c.caption);
      EXPECT_EQ(answerer.boxes()[0].text, c.text);
    }
    // The next case reuses the name gpib0 and unit 32 for its own intf0, so it needs a session in
    // which neither is held.
    unload();
  }
}

}  // namespace
}  // namespace brisel_wine
