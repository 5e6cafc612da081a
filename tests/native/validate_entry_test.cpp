#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "fake_utility_library.h"
#include "stored_entry.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

// The valid entry that the cases vary: name gpib0, VISA name GPIB0, logical unit 32, board 0. It
// must stay defined above kCases, which copies it during static initialisation, and that runs in
// order of definition within a source file.
const fakes::EntryTexts kWholeEntry = fakes::whole_entry();

// Works on its own copy, so kWholeEntry stays intact. A name that is not present is skipped
// silently, so a misspelt one would leave the entry whole.
Values without(std::initializer_list<const char*> names, Values values = kWholeEntry) {
  for (const char* name : names) values.erase(name);
  return values;
}

// Adds the value or replaces an existing one. Calls can be nested through the last argument to
// change several values; the innermost call is applied first.
Values with(const std::string& name, const std::string& text, Values values = kWholeEntry) {
  values[name] = text;
  return values;
}

// The interface name is fixed in the text, so this suits only entries named gpib0. The double
// spaces and the two trailing blanks belong to the message, which is compared exactly.
std::string missing_text(const std::string& value) {
  return "The 'gpib0' interface entry is invalid.  The '" + value +
         "' entry in the registry is missing.  Delete this interface and re-add it.  ";
}

// Shared by the table and by the test of two entries with one name, so both expect the same
// wording, trailing blank included.
const char kNameConflict[] =
    "The interface name gpib0 is already being used by another interface.  Please edit or "
    "remove an interface entry to correct the problem. ";

// Rows are filled by position, so a new field belongs at the end or every row after it shifts. A
// row that stops after its text gets the defaults: VISA installed, nothing in use, board 0
// detected.
struct Case {
  const char* label;
  Values values;
  const char* caption;  // nullptr: accepted
  std::string text;
  bool visa = true;
  std::set<std::string> names = {};  // in use before the validation
  std::set<std::string> visa_names = {};
  std::set<int> logical_units = {};
  // Boards the bench detects. A row that expects acceptance needs board 0 here, because the test
  // then looks at board 0 alone.
  std::vector<int> boards = {0};
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.label;
}

class ValidateEntryTest : public ::testing::TestWithParam<Case> {};

TEST_P(ValidateEntryTest, OneWarningPerRejectionOrAcceptance) {
  const Case& c = GetParam();
  fakes::EntryFixture installation(c.visa);
  for (int board : c.boards) installation.add_board(board);
  installation.store.names = c.names;
  installation.store.visa_names = c.visa_names;
  installation.store.logical_units = c.logical_units;
  const std::string key = installation.store.add_entry(c.values);

  const int result = valid_existing_interface_entry(installation.context(), key.c_str());
  const auto& boxes = installation.fake.user.boxes;

  if (c.caption == nullptr) {
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(installation.configured(0));
    ASSERT_NE(installation.store.handle(key), nullptr);
    EXPECT_EQ(entry_handle_active(installation.store.handle(key)), 1);
    EXPECT_EQ(installation.store.names.count(c.values.at("Name")), 1u);
    return;
  }
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[0].caption, c.caption);
  EXPECT_EQ(boxes[0].text, c.text);
  EXPECT_EQ(boxes[0].style, 0x2030u);
  // Rejected: reported inactive, nothing reserved; the board its BoardNumber names (a text
  // without digits names board 0) counts as configured, so that no second entry is made for
  // it.
  EXPECT_EQ(installation.store.calls.back(), "set_entry_state(" + key + ", nigpib, 0)");
  EXPECT_EQ(installation.store.calls_of("set_entry_state").size(), 1u);
  const auto board_text = c.values.find("BoardNumber");
  const bool names_board = board_text != c.values.end() && !board_text->second.empty() &&
                           board_text->second.size() <= 255;  // read whole, or not at all
  for (int board : c.boards) {
    EXPECT_EQ(installation.configured(board),
              names_board && std::atoi(board_text->second.c_str()) == board)
        << "board " << board;
  }
  EXPECT_EQ(installation.store.names, c.names);
  EXPECT_EQ(installation.store.visa_names, c.visa_names);
  EXPECT_EQ(installation.store.logical_units, c.logical_units);
  EXPECT_TRUE(installation.store.calls_of("set_entry_value").empty());
}

const Case kCases[] = {
    {"whole entry", kWholeEntry, nullptr, ""},
    {"no name, though everything else is missing too",
     {{"LU", "-1"}},
     "Invalid Interface Entry",
     "No interface name was specified in an interface entry contained in the registry. "},
    {"name fails the syntax test even though it is also in use",
     with("Name", "9bad"),
     "9bad - Invalid ZERN Name",
     "The interface name \"9bad\" is not a valid ZERN name. Please edit or remove the interface "
     "entry to correct the problem. ",
     true,
     {"9bad"}},
    {"name in use", kWholeEntry, "gpib0 - Name Conflict", kNameConflict, true, {"gpib0"}},
    {"VISA name in use",
     kWholeEntry,
     "GPIB0 - Name Conflict",
     "The interface name GPIB0 is already being used by another interface.  Please edit or "
     "remove an interface entry to correct the problem. ",
     true,
     {},
     {"GPIB0"}},
    {"VISA name in use, VISA not installed", kWholeEntry, nullptr, "", false, {}, {"GPIB0"}},
    {"no VISA values, VISA not installed", without({"VISAName", "VISAIntfType"}), nullptr, "",
     false},
    {"no logical unit: the invalid-entry message", without({"LU", "BusAddress"}),
     "gpib0 - Invalid Entry",
     "An invalid interface configuration entry was found in the registry for gpib0.  Please edit "
     "or remove this entry to correct the problem. "},
    {"logical unit in use",
     kWholeEntry,
     "gpib0 - Logical Unit Number Conflict",
     "An invalid logical unit number is specified for gpib0. The logical unit number 32 is "
     "already being used by another interface.  Please edit or remove an interface entry to "
     "correct the problem.",
     true,
     {},
     {},
     {32}},
    {"no BusAddress", without({"BusAddress"}), "Missing BusAddress Entry",
     missing_text("BusAddress")},
    {"no SystemController", without({"SystemController"}), "Missing SystemController Entry",
     missing_text("SystemController")},
    {"no StartWithRENTrue", without({"StartWithRENTrue"}), "Missing StartWithRENTrue Entry",
     missing_text("StartWithRENTrue")},
    {"no IopenTimeout", without({"IopenTimeout"}), "Missing IopenTimeout Entry",
     missing_text("IopenTimeout")},
    {"no IrqLoopDelay", with("IrqLoopDelay", ""), "Missing IrqLoopDelay Entry",
     missing_text("IrqLoopDelay")},
    {"no BoardNumber", without({"BoardNumber"}), "Missing BoardNumber Entry",
     missing_text("BoardNumber")},
    {"neither BusAddress nor BoardNumber: only the first", without({"BusAddress", "BoardNumber"}),
     "Missing BusAddress Entry", missing_text("BusAddress")},
    {"BoardNumber 12", with("BoardNumber", "12"), "gpib0 - BoardNumber 12 not found",
     "The interface gpib0 with BoardNumber 12 is no longer present. Please edit or remove an "
     "interface entry to correct the problem."},
    {"board not detected",
     kWholeEntry,
     "gpib0 - BoardNumber 0 not found",
     "The interface gpib0 with BoardNumber 0 is no longer present. Please edit or remove an "
     "interface entry to correct the problem.",
     true,
     {},
     {},
     {},
     {1}},
    {"non-numeric BoardNumber counts as board 0", with("BoardNumber", "abc"), nullptr, ""},
    {"BoardNumber with blanks and sign", with("BoardNumber", " +0"), nullptr, ""},
    // Read whole, as the dialog and delete read it: board 12, not the board 1 of its first
    // nine characters.
    {"BoardNumber of eleven characters", with("BoardNumber", "00000000012"),
     "gpib0 - BoardNumber 12 not found",
     "The interface gpib0 with BoardNumber 12 is no longer present. Please edit or remove an "
     "interface entry to correct the problem."},
    {"BoardNumber of 255 characters is read whole",
     with("BoardNumber", std::string(254, ' ') + "0"), nullptr, ""},
    {"BoardNumber too long to read whole: the invalid-entry message",
     with("BoardNumber", std::string(256, '0')), "gpib0 - Invalid Entry",
     "An invalid interface configuration entry was found in the registry for gpib0.  Please edit "
     "or remove this entry to correct the problem. "},
    {"BusAddress abc: only emptiness is tested", with("BusAddress", "abc"), nullptr, ""},
};

// GoogleTest needs unique test names made of letters, digits and underscores, so two labels must
// not differ only in blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Entries, ValidateEntryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The label in camel case: "no BusAddress" -> NoBusAddress.
                           std::string name;
                           bool word_start = true;
                           for (const char* c = info.param.label; *c != '\0'; ++c) {
                             // Characters that are not letters or digits are dropped and make the
                             // next one a capital: "BoardNumber 12" gives BoardNumber12. The cast
                             // is needed because isalnum is undefined for negative char values.
                             if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
                               word_start = true;
                               continue;
                             }
                             name += word_start ? static_cast<char>(std::toupper(*c)) : *c;
                             word_start = false;
                           }
                           return name;
                         });

TEST(ValidateEntryFlowTest, NoNameIsRejectedBeforeAnyOtherValueIsRead) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  const std::string key = installation.store.add_entry(without({"Name"}));
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 0);
  // Only the board it names is read after the warning, to keep that board for it.
  EXPECT_EQ(installation.store.calls, (Calls{"get_entry_string(intf0, Name, , 32)",
                                             "get_entry_string(intf0, BoardNumber, , 257)",
                                             "set_entry_state(intf0, nigpib, 0)"}));
}

TEST(ValidateEntryFlowTest, AcceptanceSequence) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  const std::string key = installation.store.add_entry(kWholeEntry);
  installation.store.put_text(key, "EnableExport", "257");
  installation.store.put_bytes(key, "EnablePassportMapping", {1, 2});
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
  EXPECT_EQ(installation.store.calls,
            (Calls{
                "get_entry_string(intf0, Name, , 32)",
                "name_is_valid(gpib0)",
                "name_is_available(gpib0)",
                "get_entry_string(intf0, VISAName, , 32)",
                "visa_name_is_available(GPIB0)",
                "get_entry_string(intf0, VISAIntfType, , 5)",
                "sync_visa_entry(0, intf0)",
                "get_entry_int(intf0, LU, " + std::to_string(kMissingLogicalUnit) + ")",
                "lu_is_available(32)",
                "get_entry_string(intf0, BusAddress, , 256)",
                "get_entry_string(intf0, SystemController, , 256)",
                "get_entry_string(intf0, StartWithRENTrue, , 256)",
                "get_entry_string(intf0, IopenTimeout, , 256)",
                "get_entry_string(intf0, IrqLoopDelay, , 256)",
                "get_entry_string(intf0, BoardNumber, , 257)",
                "get_entry_string(intf0, Name, , 32)",
                "reserve_name(gpib0)",
                "get_entry_string(intf0, VISAName, , 32)",
                "reserve_visa_name(GPIB0)",
                "get_entry_int(intf0, LU, " + std::to_string(kMissingLogicalUnit) + ")",
                "reserve_lu(32)",
                "set_entry_state(intf0, nigpib, 1)",
                "get_entry_int(intf0, EnableExport, 0)",
                "set_entry_value(intf0, EnableExport, 3, [01], 1)",
                "set_entry_value(intf0, EnablePassportMapping, 3, null, 0)",
            }));
  EXPECT_FALSE(installation.store.has_value(key, "EnablePassportMapping"));
  EXPECT_TRUE(installation.configured(0));
}

TEST(ValidateEntryFlowTest, MissingVisaValuesAreMendedWithTheLowestFreeName) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  installation.store.visa_names = {"GPIB0", "GPIB1"};
  const std::string key = installation.store.add_entry(without({"VISAName", "VISAIntfType"}));
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
  EXPECT_EQ(installation.store.text(key, "VISAName"), "GPIB2");
  EXPECT_EQ(installation.store.text(key, "VISAIntfType"), "GPIB");
  EXPECT_EQ(installation.store.visa_names.count("GPIB2"), 1u);
  EXPECT_EQ(installation.store.calls_of("sync_visa_entry"), (Calls{"sync_visa_entry(0, intf0)"}));
}

TEST(ValidateEntryFlowTest, MendsStayWhenALaterCheckRejects) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  const std::string key = installation.store.add_entry(without({"VISAName", "VISAIntfType", "LU"}));
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 0);
  EXPECT_EQ(installation.store.text(key, "VISAName"), "GPIB0");
  EXPECT_EQ(installation.store.text(key, "VISAIntfType"), "GPIB");
  EXPECT_TRUE(installation.store.visa_names.empty());
}

TEST(ValidateEntryFlowTest, WithoutVisaTheVisaValuesAreNeitherTestedNorWritten) {
  fakes::EntryFixture installation(/*visa=*/false);
  installation.add_board(0);
  const std::string key = installation.store.add_entry(without({"VISAName", "VISAIntfType"}));
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
  EXPECT_TRUE(installation.store.calls_of("visa_name_is_available").empty());
  EXPECT_TRUE(installation.store.calls_of("set_entry_string").empty());
  EXPECT_TRUE(installation.store.calls_of("sync_visa_entry").empty());
  EXPECT_FALSE(installation.store.has_value(key, "VISAName"));
}

// Accepted entries reserve their values, so the order of validation decides which of two
// entries sharing a value is accepted.
TEST(ValidateEntryOrderTest, TwoEntriesSharingAName) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  installation.add_board(1);
  const std::string first = installation.store.add_entry(kWholeEntry);
  Values second_values = with("VISAName", "GPIB1", with("LU", "33", with("BoardNumber", "1")));
  const std::string second = installation.store.add_entry(second_values);
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), first.c_str()), 1);
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), second.c_str()), 0);
  ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
  EXPECT_EQ(installation.fake.user.boxes[0].caption, "gpib0 - Name Conflict");
  EXPECT_EQ(installation.fake.user.boxes[0].text, kNameConflict);
  EXPECT_TRUE(installation.configured(0));
  EXPECT_TRUE(installation.configured(1));  // named by the rejected entry
  EXPECT_EQ(installation.context().accepted_entries.count(second), 0u);
}

// The logical unit is reserved with or without VISA (without it no VISA name is stored).
TEST(ValidateEntryOrderTest, TwoEntriesSharingALogicalUnit) {
  for (bool visa : {true, false}) {
    SCOPED_TRACE(visa ? "VISA installed" : "VISA not installed");
    fakes::EntryFixture installation(visa);
    installation.add_board(0);
    installation.add_board(1);
    Values first_values = kWholeEntry;
    Values second_values =
        with("Name", "gpib1", with("VISAName", "GPIB1", with("BoardNumber", "1")));
    if (!visa) {
      first_values = without({"VISAName", "VISAIntfType"}, first_values);
      second_values = without({"VISAName", "VISAIntfType"}, second_values);
    }
    const std::string first = installation.store.add_entry(first_values);
    const std::string second = installation.store.add_entry(second_values);
    EXPECT_EQ(valid_existing_interface_entry(installation.context(), first.c_str()), 1);
    EXPECT_EQ(valid_existing_interface_entry(installation.context(), second.c_str()), 0);
    ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
    EXPECT_EQ(installation.fake.user.boxes[0].caption, "gpib1 - Logical Unit Number Conflict");
    EXPECT_NE(installation.fake.user.boxes[0].text.find("The logical unit number 32 is"),
              std::string::npos);
    EXPECT_TRUE(installation.configured(0));
    EXPECT_TRUE(installation.configured(1));  // named by the rejected entry
    EXPECT_EQ(installation.context().accepted_entries.count(second), 0u);
  }
}

// One board, one entry: a later entry for a board an accepted entry holds is rejected, with
// nothing of it reserved, and the board stays with the first.
TEST(ValidateEntryOrderTest, TwoEntriesOnOneBoard) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  const std::string first = installation.store.add_entry(kWholeEntry);
  const std::string second =
      installation.store.add_entry(fakes::whole_entry("bench", "GPIB7", "40", "0"));
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), first.c_str()), 1);
  installation.store.clear_calls();
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), second.c_str()), 0);
  ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
  EXPECT_EQ(installation.fake.user.boxes[0].caption, "bench - BoardNumber 0 already configured");
  EXPECT_EQ(installation.fake.user.boxes[0].text,
            "The interface bench is configured for BoardNumber 0, which the interface gpib0 "
            "already uses.  Only 1 configuration entry can exist for each interface.  Please "
            "remove one of the two interface entries to correct the problem. ");
  EXPECT_EQ(installation.fake.user.boxes[0].style, 0x2030u);
  EXPECT_EQ(installation.store.changes(), (Calls{"set_entry_state(intf1, nigpib, 0)"}));
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib0"}));
  EXPECT_TRUE(installation.configured(0));
}

}  // namespace
}  // namespace brisel
