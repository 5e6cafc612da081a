// Sequences of host calls through the real module and configuration utility library: stored
// entries, then validation, automatic configuration, add, edit and delete in order, with the
// answers, boxes, rows, reservation record and stored entries after every step, and a host
// that starts again over the store at the end. Which boards count as configured shows in
// what automatic configuration and add then do.
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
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

constexpr int kLogicalUnit = 132;
constexpr int kLogicalUnitArrows = 133;
constexpr int kConfigOk = 137;
constexpr int kBoard = 1002;
constexpr int kName = 131;
constexpr int kVisaName = 135;
constexpr int kVisaArrows = 136;
constexpr int kCancel = IDCANCEL;

enum class Call { kValidate, kAuto, kAdd, kDelete, kEdit };

struct Step {
  Call call;
  std::string key;               // validate, delete and edit
  int release;                   // delete
  int answer;                    // validate and delete; edit: the handle's active flag afterwards
  Texts boxes;                   // captions of the boxes this step showed
  Texts rows;                    // rows this step handed the host; "removed " for a removed one
  Texts held;                    // the reservation record afterwards
  Texts stored;                  // the stored entry keys afterwards
  DialogUser::Action user = {};  // edit: what the user does in the configuration dialog
  // Every stored entry afterwards as "key Name VISAName LU BoardNumber" ("-" for a missing
  // value); not checked when empty.
  Texts values = {};
};

Step validate(const std::string& key, int answer, Texts boxes, Texts held, Texts stored) {
  return {Call::kValidate, key, 0, answer, boxes, {}, held, stored};
}
Step auto_configure(Texts rows, Texts held, Texts stored) {
  return {Call::kAuto, "", 0, 0, {}, rows, held, stored};
}
Step add_refused(Texts boxes, Texts held, Texts stored) {
  return {Call::kAdd, "", 0, 0, boxes, {}, held, stored};
}
Step remove(const std::string& key, int release, int answer, Texts held, Texts stored) {
  return {Call::kDelete, key, release, answer, {}, {}, held, stored};
}
Step edit(const std::string& key, DialogUser::Action user, int active, Texts boxes, Texts rows,
          Texts held, Texts stored, Texts values) {
  return {Call::kEdit, key, 0, active, boxes, rows, held, stored, user, values};
}

struct Sequence {
  const char* label;
  bool visa;
  std::vector<std::pair<std::string, EntryTexts>> stored;
  std::vector<Step> steps;
  // The entries a host that starts again over the store accepts, validating in key order.
  Texts accepted_at_start_up;
  // BoardNumber stored as REG_BINARY bytes, by key, after the texts.
  std::map<std::string, std::vector<unsigned char>> board_bytes = {};
  // The store held two entries for one board before the session, the first in key order
  // rejected for a conflict with a third: removing the third may give the first the board at
  // the next start-up (the README's limit). Only then may the start-up differ from the session.
  bool two_entries_for_a_board = false;
};

Texts stored_values() {
  Texts lines;
  for (const std::string& key : stored_entry_keys()) {
    std::string line = key;
    for (const char* value : {"Name", "VISAName", "LU", "BoardNumber"}) {
      const RawValue raw = read_raw_value(entry_path(key), value);
      std::string text = raw.found ? raw.text() : "-";
      if (raw.found && raw.type == REG_BINARY && !raw.data.empty()) {
        text = "byte:" + std::to_string(raw.data[0]);
      }
      line += " " + text;
    }
    lines.push_back(line);
  }
  return lines;
}

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const Sequence& sequence, std::ostream* os) {
  *os << sequence.label;
}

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

  void edit(EntryHandle handle, const DialogUser::Action& action) {
    HostWindow host;
    DialogUser user;
    ASSERT_TRUE(user.ok());
    user.then(kConfigDialogCaption, action);
    plugin->slot<DialogUpdateInterfaceEntryFn>(kSlotDialogUpdateInterfaceEntry)(host.get(), 0,
                                                                                handle);
    EXPECT_TRUE(user.finished()) << user.report();
  }

  // The host starts again and validates every stored entry in key order: at most one
  // accepted entry per board, and the reservation record holds exactly the names and units
  // of the accepted entries, each held by one of them. Every entry the session held as
  // accepted is accepted again.
  void start_up_again(const Sequence& sequence) {
    SCOPED_TRACE("fresh start-up");
    Texts held_in_session;
    for (const std::string& key : stored_entry_keys()) {
      if (handle_of(key) != nullptr && handle_of(key)->active == 1) held_in_session.push_back(key);
    }
    ASSERT_NO_FATAL_FAILURE(restart());
    Texts accepted;
    std::map<std::string, int> per_board;
    std::multiset<std::string> held_by_accepted;
    for (const std::string& key : stored_entry_keys()) {
      if (validate(key) != 1) continue;
      accepted.push_back(key);
      const std::string path = entry_path(key);
      const RawValue board = read_raw_value(path, "BoardNumber");
      ++per_board[board.type == REG_BINARY ? std::to_string(board.data.at(0)) : board.text()];
      held_by_accepted.insert("zern:" + read_raw_value(path, "Name").text());
      const RawValue visa_name = read_raw_value(path, "VISAName");
      if (visa_name.found) held_by_accepted.insert("visa:" + visa_name.text());
      held_by_accepted.insert("lu:" + read_raw_value(path, "LU").text());
    }
    EXPECT_EQ(accepted, sequence.accepted_at_start_up);
    if (!sequence.two_entries_for_a_board) {
      for (const std::string& key : held_in_session) {
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), key), accepted.end()) << key;
      }
    }
    for (const auto& [board, count] : per_board) EXPECT_EQ(count, 1) << "board " << board;
    const Texts record = reservations();
    EXPECT_EQ(std::multiset<std::string>(record.begin(), record.end()), held_by_accepted);
  }
};

TEST_P(EntrySequenceTest, EveryStepLeavesAnswersBoxesRowsAndReservations) {
  const Sequence& sequence = GetParam();
  ASSERT_NO_FATAL_FAILURE(install_two_boards(sequence.visa));
  for (const auto& [key, texts] : sequence.stored) {
    ASSERT_TRUE(write_stored_entry(key, texts)) << key;
  }
  for (const auto& [key, bytes] : sequence.board_bytes) {
    ASSERT_TRUE(write_binary_value(entry_path(key), "BoardNumber", bytes)) << key;
  }
  ASSERT_NO_FATAL_FAILURE(load());

  for (std::size_t index = 0; index < sequence.steps.size(); ++index) {
    const Step& step = sequence.steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1));
    answerer.clear();
    const std::size_t rows_before = callbacks->added().size();
    const std::size_t removed_before = callbacks->removed().size();
    switch (step.call) {
      case Call::kValidate:
        EXPECT_EQ(validate(step.key), step.answer);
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
      case Call::kEdit:
        ASSERT_NE(handle_of(step.key), nullptr);
        ASSERT_NO_FATAL_FAILURE(edit(handle_of(step.key), step.user));
        EXPECT_EQ(handle_of(step.key)->active, step.answer);
        break;
    }
    Texts boxes;
    for (const auto& box : answerer.boxes()) boxes.push_back(box.caption);
    EXPECT_EQ(boxes, step.boxes);
    Texts rows;
    const std::vector<std::string>& removed = callbacks->removed();
    for (std::size_t i = removed_before; i < removed.size(); ++i) {
      rows.push_back("removed " + removed[i]);
    }
    const Texts added = callbacks->added_rows();
    rows.insert(rows.end(), added.begin() + static_cast<std::ptrdiff_t>(rows_before), added.end());
    EXPECT_EQ(rows, step.rows);
    EXPECT_EQ(reservations(), step.held);
    EXPECT_EQ(stored_entry_keys(), step.stored);
    if (!step.values.empty()) {
      EXPECT_EQ(stored_values(), step.values);
    }
  }
  start_up_again(sequence);
}

// Reservations are listed by kind: ZERN names, then VISA names, then logical units. These lists
// stand before kSequences because objects in one source file are initialized in order of
// definition.
const Texts kGpib0 = {"zern:gpib0", "visa:GPIB0", "lu:32"};
const Texts kGpib0And1 = {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:33"};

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
     },
     {"intf0", "intf1"}},
    {"entry accepted for a board number without digits frees board 0",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "abc")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0"}),
         auto_configure({" GPIB1\tgpib1"}, kGpib0And1, {"intf0", "intf1"}),
         remove("intf0", 1, 0, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf1"}),
         auto_configure({" GPIB0\tgpib0"}, kGpib0And1, {"intf0", "intf1"}),
     },
     {"intf0", "intf1"}},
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
     },
     {"intf0", "intf1"}},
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
     },
     {"intf1"}},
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
     },
     {"intf1"}},
    {"1: OK on a rejected entry leaves it as validation leaves its new values",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "0")},
      {"intf1", stored_entry("gpib1", "GPIB1", "32", "1")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib1 - Logical Unit Number Conflict"}, kGpib0, {"intf0", "intf1"}),
         edit("intf1",
              [](HWND dialog) {
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "32");
                scroll(dialog, kLogicalUnitArrows, SB_LINEUP);
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "33");
                EXPECT_TRUE(click(dialog, kConfigOk));
              },
              1, {}, {}, kGpib0And1, {"intf0", "intf1"},
              {"intf0 gpib0 GPIB0 32 0", "intf1 gpib1 GPIB1 33 1"}),
         validate("intf1", 1, {}, kGpib0And1, {"intf0", "intf1"}),
         edit("intf1", [](HWND dialog) { EXPECT_TRUE(click(dialog, kConfigOk)); }, 1, {}, {},
              kGpib0And1, {"intf0", "intf1"}, {"intf0 gpib0 GPIB0 32 0", "intf1 gpib1 GPIB1 33 1"}),
         auto_configure({}, kGpib0And1, {"intf0", "intf1"}),
         add_refused({kAllConfigured}, kGpib0And1, {"intf0", "intf1"}),
         remove("intf1", 1, 1, kGpib0, {"intf0"}),
         auto_configure({" GPIB1\tgpib1"}, kGpib0And1, {"intf0", "intf1"}),
     },
     {"intf0", "intf1"}},
    {"2: a second entry on a board already held is rejected",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "0")},
      {"intf1", stored_entry("bench", "GPIB7", "40", "0")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"bench - BoardNumber 0 already configured"}, kGpib0,
                  {"intf0", "intf1"}),
         auto_configure({" GPIB1\tgpib1"}, kGpib0And1, {"intf0", "intf1", "intf2"}),
         remove("intf0", 1, 1, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf1", "intf2"}),
         validate("intf1", 1, {},
                  {"zern:bench", "zern:gpib1", "visa:GPIB1", "visa:GPIB7", "lu:33", "lu:40"},
                  {"intf1", "intf2"}),
     },
     {"intf1", "intf2"}},
    {"3: a rejected entry deleted with release frees nothing of the accepted one",
     true,
     {{"intf0", stored_entry("gpib1", "GPIB1", "33", "1")},
      {"intf1", stored_entry("gpib1", "GPIB0", "32", "0")}},
     {
         validate("intf0", 1, {}, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib1 - Name Conflict"}, {"zern:gpib1", "visa:GPIB1", "lu:33"},
                  {"intf0", "intf1"}),
         remove("intf1", 1, 1, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0"}),
         auto_configure({" GPIB0\tgpib0"}, kGpib0And1, {"intf0", "intf1"}),
     },
     {"intf0", "intf1"}},
    {"4: OK refuses a unit of -1; a ten-character board number reads as one board",
     true,
     {{"intf0", without(stored_entry("gpib0", "GPIB0", "32", "0"), "LU")},
      {"intf1", stored_entry("gpib1", "GPIB1", "33", "0000000001")}},
     {
         validate("intf0", 0, {"gpib0 - Invalid Entry"}, {}, {"intf0", "intf1"}),
         validate("intf1", 1, {}, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0", "intf1"}),
         edit("intf0",
              [](HWND dialog) {
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "-1");
                EXPECT_TRUE(click(dialog, kConfigOk));
                activate(dialog);
                EXPECT_EQ(focused_id(dialog), kLogicalUnitArrows);
                scroll(dialog, kLogicalUnitArrows, SB_LINEUP);
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "0");
                EXPECT_TRUE(click(dialog, kConfigOk));
              },
              1, {"gpib0 - Invalid Logical Unit Number"}, {},
              {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:0", "lu:33"},
              {"intf0", "intf1"}, {"intf0 gpib0 GPIB0 0 0", "intf1 gpib1 GPIB1 33 0000000001"}),
         edit("intf1",
              [](HWND dialog) {
                EXPECT_EQ(control_text(dialog, kBoard), "GPIB1");
                EXPECT_EQ(control_text(dialog, kName), "gpib1");
                EXPECT_TRUE(click(dialog, kConfigOk));
              },
              1, {}, {}, {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:0", "lu:33"},
              {"intf0", "intf1"}, {"intf0 gpib0 GPIB0 0 0", "intf1 gpib1 GPIB1 33 1"}),
         auto_configure({},
                        {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:0", "lu:33"},
                        {"intf0", "intf1"}),
     },
     {"intf0", "intf1"}},
    // Each ended by a fresh start-up that accepts what the session held as accepted.
    {"round 3, 1: OK on a mended rejected entry whose board is held stores nothing",
     true,
     {{"intf0", without(stored_entry("bench", "GPIB7", "40", "0"), "LU")},
      {"intf1", stored_entry("gpib0", "GPIB0", "32", "0")}},
     {
         validate("intf0", 0, {"bench - Invalid Entry"}, {}, {"intf0", "intf1"}),
         validate("intf1", 1, {}, kGpib0, {"intf0", "intf1"}),
         edit("intf0",
              [](HWND dialog) {
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "-1");
                scroll(dialog, kLogicalUnitArrows, SB_LINEUP);
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "0");
                EXPECT_TRUE(click(dialog, kConfigOk));
                activate(dialog);
                EXPECT_EQ(focused_id(dialog), kCancel);
                EXPECT_TRUE(click(dialog, kCancel));
              },
              0, {"bench - BoardNumber 0 already configured"}, {}, kGpib0, {"intf0", "intf1"},
              {"intf0 bench GPIB7 - 0", "intf1 gpib0 GPIB0 32 0"}),
     },
     {"intf1"}},
    {"round 3, 2: a board a rejected entry names is kept for it",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "1")},
      {"intf1", stored_entry("gpib5", "GPIB5", "32", "0")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib5 - Logical Unit Number Conflict"}, kGpib0, {"intf0", "intf1"}),
         auto_configure({}, kGpib0, {"intf0", "intf1"}),
         add_refused({kAllConfigured}, kGpib0, {"intf0", "intf1"}),
         remove("intf0", 1, 1, {}, {"intf1"}),
         // Board 1 gets values of its own: gpib5, GPIB5 and 32 are the rejected entry's.
         auto_configure({" GPIB1\tgpib1"}, {"zern:gpib1", "visa:GPIB1", "lu:33"},
                        {"intf0", "intf1"}),
     },
     {"intf0", "intf1"}},
    {"round 3, 3: values a rejected entry stores are not handed out",
     true,
     {{"intf0", stored_entry("gpib0", "GPIB0", "32", "0")},
      {"intf1", stored_entry("gpib0", "GPIB1", "33", "0")}},
     {
         validate("intf0", 1, {}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib0 - Name Conflict"}, kGpib0, {"intf0", "intf1"}),
         auto_configure({" GPIB2\tgpib2"},
                        {"zern:gpib0", "zern:gpib2", "visa:GPIB0", "visa:GPIB2", "lu:32", "lu:34"},
                        {"intf0", "intf1", "intf2"}),
         remove("intf0", 1, 1, {"zern:gpib2", "visa:GPIB2", "lu:34"}, {"intf1", "intf2"}),
         edit("intf2",
              [](HWND dialog) {
                scroll(dialog, kLogicalUnitArrows, SB_LINEDOWN);
                EXPECT_EQ(control_text(dialog, kLogicalUnit), "32");
                scroll(dialog, kVisaArrows, SB_LINEDOWN);
                EXPECT_EQ(control_text(dialog, kVisaName), "GPIB0");
                type_text(dialog, kName, "gpib0");
                EXPECT_TRUE(click(dialog, kConfigOk));
                activate(dialog);
                EXPECT_TRUE(click(dialog, kCancel));
              },
              1, {"gpib0 - Interface Name Conflict"}, {}, {"zern:gpib2", "visa:GPIB2", "lu:34"},
              {"intf1", "intf2"}, {"intf1 gpib0 GPIB1 33 0", "intf2 gpib2 GPIB2 34 1"}),
     },
     {"intf1", "intf2"}},
    {"round 3, 4: a binary BoardNumber is the library's integer, never rewritten as 0",
     true,
     {{"intf0", stored_entry("gpib1", "GPIB1", "33", "1")},
      {"intf1", stored_entry("gpib2", "GPIB2", "34", "1")}},
     {
         validate("intf0", 1, {}, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib2 - BoardNumber 12 not found"},
                  {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0", "intf1"}),
         edit("intf0",
              [](HWND dialog) {
                EXPECT_EQ(control_text(dialog, kBoard), "GPIB1");
                EXPECT_TRUE(click(dialog, kConfigOk));
              },
              1, {}, {}, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0", "intf1"},
              {"intf0 gpib1 GPIB1 33 1", "intf1 gpib2 GPIB2 34 byte:12"}),
         remove("intf1", 1, 0, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"intf0"}),
     },
     {"intf0"},
     {{"intf0", {1}}, {"intf1", {12}}}},
    // The limit the README names: the store held two entries for board 0, the first in key
    // order rejected for its name, which the entry before it holds.
    {"round 3, 5: two stored entries for one board, the first freed of its conflict",
     true,
     {{"intf0", stored_entry("gpib1", "GPIB1", "33", "1")},
      {"intf1", stored_entry("gpib1", "GPIB2", "34", "0")},
      {"intf2", stored_entry("gpib0", "GPIB0", "32", "0")}},
     {
         validate("intf0", 1, {}, {"zern:gpib1", "visa:GPIB1", "lu:33"},
                  {"intf0", "intf1", "intf2"}),
         validate("intf1", 0, {"gpib1 - Name Conflict"}, {"zern:gpib1", "visa:GPIB1", "lu:33"},
                  {"intf0", "intf1", "intf2"}),
         validate("intf2", 1, {}, kGpib0And1, {"intf0", "intf1", "intf2"}),
         remove("intf0", 1, 1, kGpib0, {"intf1", "intf2"}),
     },
     {"intf1"},
     {},
     true},
};

// Each sequence becomes a test of its own with a fresh fixture, so a failure in one does not
// disturb the others.
INSTANTIATE_TEST_SUITE_P(Sequences, EntrySequenceTest, ::testing::ValuesIn(kSequences));

}  // namespace
}  // namespace brisel_wine
