// Sequences of host calls through the real module and configuration utility library: stored
// entries, then validation, automatic configuration, add and delete in order, with the
// answers, boxes, rows, reservation record and stored keys after every step. Which boards
// count as configured shows in what automatic configuration and add then do.
#include <ostream>
#include <string>
#include <vector>

#include "support/dialog_user.h"
#include "support/entries_fixture.h"

namespace brisel_wine {
namespace {

using Texts = std::vector<std::string>;

// Caption of the box that refuses an add once both boards are configured. It is compared exactly,
// including the double space and the tab.
constexpr char kAllConfigured[] = "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured";

// A stored entry with the values the module writes; without a VISA name it has neither VISA
// value, as one written while VISA is not installed.
EntryTexts stored_entry(const std::string& name, const std::string& visa_name,
                        const std::string& lu, const std::string& board) {
  // The zeros are placeholders: name, logical unit and board number are all overwritten here, and
  // the VISA name is then either replaced or removed. The other values keep their defaults.
  EntryTexts texts =
      with(with(with(default_entry_texts(0, 0, 0), "Name", name), "LU", lu), "BoardNumber", board);
  if (visa_name.empty()) return without(without(texts, "VISAName"), "VISAIntfType");
  return with(texts, "VISAName", visa_name);
}

enum class Call { kValidate, kAuto, kAdd, kDelete };

// One host call with its expected outcome. Boxes and rows cover this step alone, whereas held and
// stored describe the whole state after it. Fields that a call does not use stay zero or empty.
struct Step {
  Call call;
  std::string key;  // validate and delete
  int release;      // delete
  int answer;       // validate and delete
  Texts boxes;      // captions of the boxes this step showed
  Texts rows;       // rows this step handed the host
  Texts held;       // the reservation record afterwards
  Texts stored;     // the stored entry keys afterwards
};

// The answer is checked twice, as the return value and as the active flag of the entry's handle.
// No rows are expected, since validation hands none to the host.
Step validate(const std::string& key, int answer, Texts boxes, Texts held, Texts stored) {
  return {Call::kValidate, key, 0, answer, boxes, {}, held, stored};
}
// The empty box list is an expectation too: automatic configuration must stay silent.
Step auto_configure(Texts rows, Texts held, Texts stored) {
  return {Call::kAuto, "", 0, 0, {}, rows, held, stored};
}
// A refused add shows its box and hands over no row, so there is no parameter for rows.
Step add_refused(Texts boxes, Texts held, Texts stored) {
  return {Call::kAdd, "", 0, 0, boxes, {}, held, stored};
}
// A release of 1 also frees the entry's names and unit; with 0 they stay as they were. The answer
// is 1 when a present board was freed or named by the entry, 0 otherwise.
Step remove(const std::string& key, int release, int answer, Texts held, Texts stored) {
  return {Call::kDelete, key, release, answer, {}, {}, held, stored};
}

// The entries are written in list order before the module loads, and the steps then run in one
// session, each building on the state left by the one before.
struct Sequence {
  const char* label;
  bool visa;
  std::vector<std::pair<std::string, EntryTexts>> stored;
  std::vector<Step> steps;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const Sequence& sequence, std::ostream* os) {
  *os << sequence.label;
}

// WithParamInterface adds GetParam() to a fixture that already has its base class in EntriesTest.
class EntrySequenceTest : public EntriesTest, public ::testing::WithParamInterface<Sequence> {
 protected:
  void add() {
    HostWindow host;
    // Set up before the slot is called, because a dialog would open while that call is still
    // running.
    DialogUser user;  // no dialog is expected: one that opens is closed and reported
    ASSERT_TRUE(user.ok());
    plugin->slot<DialogAddInterfaceEntryFn>(kSlotDialogAddInterfaceEntry)(host.get(), 0);
    EXPECT_TRUE(user.finished()) << user.report();
  }
};

TEST_P(EntrySequenceTest, EveryStepLeavesAnswersBoxesRowsAndReservations) {
  const Sequence& sequence = GetParam();
  ASSERT_NO_FATAL_FAILURE(install_two_boards(sequence.visa));
  for (const auto& [key, texts] : sequence.stored) {
    ASSERT_TRUE(write_stored_entry(key, texts)) << key;
  }
  ASSERT_NO_FATAL_FAILURE(load());

  for (std::size_t index = 0; index < sequence.steps.size(); ++index) {
    const Step& step = sequence.steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1));
    // Clearing the boxes limits them to this step. Rows are not cleared but accumulate, so their
    // count is noted and the earlier ones are cut off below.
    answerer.clear();
    const std::size_t rows_before = callbacks->added().size();
    switch (step.call) {
      case Call::kValidate:
        // Inside the fixture these names resolve to its member functions, which hide the step
        // builders of the same name at namespace scope.
        EXPECT_EQ(validate(step.key), step.answer);
        // A rejected entry must have a handle as well, with its active flag at 0.
        ASSERT_NE(handle_of(step.key), nullptr);
        EXPECT_EQ(handle_of(step.key)->active, step.answer);
        break;
      case Call::kAuto:
        EXPECT_EQ(auto_configure(), 0);
        break;
      case Call::kAdd:
        ASSERT_NO_FATAL_FAILURE(add());
        break;
      case Call::kDelete:
        EXPECT_EQ(delete_entry(step.key, step.release), step.answer);
        break;
    }
    Texts boxes;
    for (const auto& box : answerer.boxes()) boxes.push_back(box.caption);
    EXPECT_EQ(boxes, step.boxes);
    const Texts rows = callbacks->added_rows();
    // With one row from earlier steps, rows_before is 1 and the slice starts at the second row.
    EXPECT_EQ(Texts(rows.begin() + static_cast<std::ptrdiff_t>(rows_before), rows.end()),
              step.rows);
    EXPECT_EQ(reservations(), step.held);
    EXPECT_EQ(stored_entry_keys(), step.stored);
  }
}

// Reservations are listed by kind: ZERN names, then VISA names, then logical units. These lists
// stand before kSequences because objects in one source file are initialized in order of
// definition.
const Texts kGpib0 = {"zern:gpib0", "visa:GPIB0", "lu:32"};
const Texts kGpib0And1 = {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:33"};

// In the first sequence intf1 repeats the name gpib0 and is rejected, so GPIB5 and unit 37 are
// never held. Deleting it leaves board 0 with intf0, and automatic configuration adds a row for
// board 1 alone. In the sequence without VISA, unit 33 is held by gpib0; gpib1 starts its search
// at 33 and gets 34, although 32 is free. In the last, "040" is read as decimal 40, and the record
// shows "lu:40".
const Sequence kSequences[] = {
    {"rejected duplicate deleted: board 0 stays with the accepted entry",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "0")},
      {"intf1", stored_entry("gpib0", "GPIB5", "37", "0")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib0 - Name Conflict"}, kGpib0, {"intf0", "intf1"}),
         remove("intf1", 0, 1, kGpib0, {"intf0"}),
         auto_configure({" GPIB1\tgpib1"}, kGpib0And1, {"intf0", "intf1"}),
         add_refused({kAllConfigured}, kGpib0And1, {"intf0", "intf1"}),
     }},
    {"entry accepted for a board number without digits frees board 0",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "abc")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0"}),
         auto_configure({" GPIB1\tgpib1"}, kGpib0And1, {"intf0", "intf1"}),
         remove("intf0", 1, 0, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf1"}),
         auto_configure({" GPIB0\tgpib0"}, kGpib0And1, {"intf0", "intf1"}),
     }},
    {"accepted entries validated again, under any spelling of their keys",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "0")},
      {"intf1", stored_entry("gpib1", "GPIB1", "33", "1")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 1, {}, kGpib0And1, {"intf0", "intf1"}),
         validate("intf0", 1, {}, kGpib0And1, {"intf0", "intf1"}),
         validate("INTF1", 1, {}, kGpib0And1, {"intf0", "intf1"}),
         auto_configure({}, kGpib0And1, {"intf0", "intf1"}),
         remove("intf0", 1, 1, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf1"}),
         auto_configure({" GPIB0\tgpib0"}, kGpib0And1, {"intf0", "intf1"}),
     }},
    {"without VISA a shared logical unit is refused and the next one handed out",
     false,
     {{"intf0", stored_entry("gpib0", "", "33", "0")},
      {"intf1", stored_entry("gpib2", "", "33", "0")}},
     {
         validate("intf0", 1, {}, {"zern:gpib0", "lu:33"}, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib2 - Logical Unit Number Conflict"}, {"zern:gpib0", "lu:33"},
                  {"intf0", "intf1"}),
         remove("intf1", 0, 1, {"zern:gpib0", "lu:33"}, {"intf0"}),
         auto_configure({"n/a\tgpib1"}, {"zern:gpib0", "zern:gpib1", "lu:33", "lu:34"},
                        {"intf0", "intf1"}),
         remove("intf0", 1, 1, {"zern:gpib1", "lu:34"}, {"intf1"}),
     }},
    {"a unit stored as 040 is checked, reserved and released as 40",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "040", "0")},
      {"intf1", stored_entry("gpib1", "GPIB1", "32", "1")}},
     {
         validate("intf0", 1, {}, {"zern:gpib0", "visa:GPIB0", "lu:40"}, {"intf0", "intf1"}),
         validate("intf1", 1, {},
                  {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:40"},
                  {"intf0", "intf1"}),
         remove("intf0", 1, 1, {"zern:gpib1", "visa:GPIB1", "lu:32"}, {"intf1"}),
     }},
};

// Each sequence becomes a test of its own with a fresh fixture, so a failure in one does not
// disturb the others.
INSTANTIATE_TEST_SUITE_P(Sequences, EntrySequenceTest, ::testing::ValuesIn(kSequences));

}  // namespace
}  // namespace brisel_wine
