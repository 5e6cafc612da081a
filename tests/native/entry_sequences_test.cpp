// Sequences of host calls on stored entries — validate, automatic configuration, add,
// delete — with the board marks, the reservation record, the host's rows and the answers
// after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "dialogs/add_update.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "entries/remembered_entries.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"
#include "host_lines.h"
#include "stored_entry.h"

namespace brisel {
namespace {

using Values = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// A stored entry as the module writes one; an empty VISA name leaves out both VISA values.
Values entry(const std::string& name, const std::string& visa_name, const std::string& lu,
             const std::string& board) {
  return fakes::whole_entry(name, visa_name, lu, board);
}

enum class Call { kValidate, kAuto, kAdd, kDelete, kEdit };

using Script = fakes::FakeDialogRunner::Script;

struct Step {
  Call call;
  std::string key;  // validate, delete and edit
  int release;      // delete
  // Validate and delete: the answer; edit: the handle's active flag afterwards. Automatic
  // configuration answers 0; add has none.
  int answer;
  Texts boxes;               // captions of the boxes this step showed; "dialog: " when owned
  Texts rows;                // rows this step handed the host, "removed " for a removed one
  std::set<int> configured;  // boards marked configured afterwards
  Texts held;                // the reservation record afterwards
  Texts stored;              // the stored entry keys afterwards
  Script user = {};          // edit: what the user does in the configuration dialog
  // Every stored entry afterwards as "key Name VISAName LU BoardNumber" ("-" for a missing
  // value); not checked when empty.
  Texts values = {};
};

Step validate(const std::string& key, int answer, Texts boxes, std::set<int> configured, Texts held,
              Texts stored, Texts values = {}) {
  return {Call::kValidate, key, 0, answer, boxes, {}, configured, held, stored, {}, values};
}
Step auto_configure(Texts rows, std::set<int> configured, Texts held, Texts stored,
                    Texts values = {}) {
  return {Call::kAuto, "", 0, 0, {}, rows, configured, held, stored, {}, values};
}
Step add(Texts boxes, Texts rows, std::set<int> configured, Texts held, Texts stored,
         Texts values = {}) {
  return {Call::kAdd, "", 0, 0, boxes, rows, configured, held, stored, {}, values};
}
Step remove(const std::string& key, int release, int answer, std::set<int> configured, Texts held,
            Texts stored, Texts values = {}) {
  return {Call::kDelete, key, release, answer, {}, {}, configured, held, stored, {}, values};
}
// The host opens the entry in the configuration dialog; the user does what the script does.
Step edit(const std::string& key, Script user, int active, Texts boxes, Texts rows,
          std::set<int> configured, Texts held, Texts stored, Texts values) {
  return {Call::kEdit, key, 0, active, boxes, rows, configured, held, stored, user, values};
}

struct Sequence {
  const char* label;
  bool visa;
  std::vector<int> boards;     // present, none configured at the start
  std::vector<Values> stored;  // stored under intf0, intf1, ... in this order
  std::vector<Step> steps;
  // A fresh start-up over the store the steps left validates every entry in key order: the
  // entries it accepts.
  Texts accepted_at_start_up;
  // BoardNumber stored as binary bytes, by key, after the texts.
  std::map<std::string, std::vector<uint8_t>> board_bytes = {};
  // The store held two entries for one board before the session, the first in key order
  // rejected for a conflict with a third: removing the third may give the first the board at
  // the next start-up (the README's limit). Only then may the start-up differ from the session.
  bool two_entries_for_a_board = false;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the namespace of Sequence. Without it a failure would print the raw bytes of the
// structure.
void PrintTo(const Sequence& sequence, std::ostream* os) {
  *os << sequence.label;
}

// The rows the host was handed, as the steps state them.
Texts rows(const fakes::HostLines& host) {
  Texts texts;
  for (const fakes::HostLine& line : host.lines) {
    texts.push_back(line.added ? line.row : "removed " + line.row);
  }
  return texts;
}

// The reservation record as "zern:gpib0", "visa:GPIB0", "lu:32", in that order.
Texts held(const fakes::FakeUtilityLibrary& store) {
  // Names come out of sets in sorted order, so expected lists must be sorted within each kind:
  // "zern:bench" stands before "zern:gpib0" even when gpib0 was reserved first. Units are sorted
  // as numbers.
  Texts texts;
  for (const std::string& name : store.names) texts.push_back("zern:" + name);
  for (const std::string& name : store.visa_names) texts.push_back("visa:" + name);
  for (int lu : store.logical_units) texts.push_back("lu:" + std::to_string(lu));
  return texts;
}

Texts stored_keys(const fakes::FakeUtilityLibrary& store) {
  Texts keys;
  for (const auto& stored : store.store) {
    // These two sections carry the driver's registration and exist in the fake store from the
    // start; they are not interface entries.
    if (stored.first != "Aliases" && stored.first != "PARAMS") keys.push_back(stored.first);
  }
  return keys;
}

Texts stored_values(const fakes::FakeUtilityLibrary& store) {
  Texts texts;
  for (const std::string& key : stored_keys(store)) {
    std::string line = key;
    for (const char* value : {"Name", "VISAName", "LU", "BoardNumber"}) {
      const std::vector<uint8_t> bytes = store.bytes(key, value);
      std::string text = store.has_value(key, value) ? store.text(key, value) : "-";
      if (!bytes.empty()) text = "byte:" + std::to_string(bytes[0]);
      line += " " + text;
    }
    texts.push_back(line);
  }
  return texts;
}

std::set<int> configured_boards(ModuleContext& context) {
  std::set<int> boards;
  for (const BoardSlot& slot : context.boards.table.rows) {
    // Rows without a present board are skipped whatever their mark says, and the result holds
    // board numbers rather than row positions.
    if (slot.present != 0 && slot.configured != 0) boards.insert(slot.boardNumber);
  }
  return boards;
}

// Sets the library's answers where the contract leaves them open.
using Answers = void (*)(fakes::FakeUtilityLibrary& library);

// tarnex32.dll's answers: the fake's defaults.
void tarnex32_answers(fakes::FakeUtilityLibrary&) {}

// The other answer wherever the contract leaves one open, but for the keys (the steps name
// them) and the integer reading (integer_reading_test.cpp): the module's behaviour does not
// depend on them, so every sequence runs as under tarnex32.dll's.
void other_answers(fakes::FakeUtilityLibrary& library) {
  library.value_names = fakes::ValueNames::exact_case;
  library.text_results = fakes::TextResults::length;
  library.writes = fakes::Writes::any;
  library.handles = fakes::Handles::any_key;
  library.reservations = fakes::Reservations::always_one;
  library.visa_config_answer = 1;
  library.sync_visa_answer = 0;
}

// A host that starts again over the same store: a fresh module and a fresh utility library
// (its reservation record is empty), every stored entry validated in key order. It accepts
// at most one entry per board, and the reservation record holds exactly the names and units
// of the accepted entries, each held by one of them only.
// It also accepts every entry the session holds as accepted, for the same board.
void start_up_again(const Sequence& sequence, const fakes::FakeUtilityLibrary& previous,
                    const AcceptedEntries& session_accepted, Answers answers) {
  SCOPED_TRACE("fresh start-up");
  fakes::EntryFixture installation(sequence.visa);
  answers(installation.store);
  for (int board : sequence.boards) installation.add_board(board);
  installation.store.store = previous.store;
  Texts accepted;
  std::map<int, int> accepted_per_board;
  std::multiset<std::string> held_by_accepted;
  for (const std::string& key : stored_keys(installation.store)) {
    if (valid_existing_interface_entry(installation.context(), key.c_str()) != 1) continue;
    accepted.push_back(key);
    ++accepted_per_board[installation.context().accepted_entries.at(key)];
    // Names as the module reads them (31 characters), units as integers.
    held_by_accepted.insert("zern:" + installation.store.text(key, "Name").substr(0, 31));
    if (installation.store.has_value(key, "VISAName")) {
      held_by_accepted.insert("visa:" + installation.store.text(key, "VISAName").substr(0, 31));
    }
    held_by_accepted.insert("lu:" + std::to_string(std::stoi(installation.store.text(key, "LU"))));
  }
  EXPECT_EQ(accepted, sequence.accepted_at_start_up);
  if (!sequence.two_entries_for_a_board) {
    for (const auto& [key, board] : session_accepted) {
      if (!installation.store.has_entry(key)) continue;
      EXPECT_EQ(installation.context().accepted_entries.count(key), 1u) << key;
      if (installation.context().accepted_entries.count(key) != 0) {
        EXPECT_EQ(installation.context().accepted_entries.at(key), board) << key;
      }
    }
  }
  for (const auto& [board, count] : accepted_per_board) {
    EXPECT_EQ(count, 1) << "board " << board;
    EXPECT_TRUE(installation.configured(board)) << "board " << board;
  }
  const Texts record = held(installation.store);
  EXPECT_EQ(std::multiset<std::string>(record.begin(), record.end()), held_by_accepted);
}

void run_sequence(const Sequence& sequence, Answers answers) {
  fakes::EntryFixture installation(sequence.visa);
  answers(installation.store);
  ModuleContext& context = installation.context();
  for (int board : sequence.boards) installation.add_board(board);
  std::snprintf(context.boards.ni_version_text, kNiVersionTextSize, "%s", "2.1");
  fakes::HostLines host;
  context.callbacks = &host.callbacks;
  for (const Values& values : sequence.stored) installation.store.add_entry(values);
  for (const auto& [key, bytes] : sequence.board_bytes)
    installation.store.put_bytes(key, "BoardNumber", bytes);

  for (std::size_t index = 0; index < sequence.steps.size(); ++index) {
    const Step& step = sequence.steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1));
    host.clear();
    const std::size_t boxes_before = installation.fake.user.boxes.size();
    const std::size_t runs_before = installation.fake.dialogs.runs.size();
    installation.store.clear_calls();
    switch (step.call) {
      case Call::kValidate: {
        EXPECT_EQ(valid_existing_interface_entry(context, step.key.c_str()), step.answer);
        const EntryHandle handle = installation.store.handle(step.key);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(entry_handle_active(handle), step.answer);
        break;
      }
      case Call::kAuto:
        EXPECT_EQ(auto_configure_interfaces(context), 0);
        break;
      case Call::kAdd:
        // The first free board is preselected when there is a choice; OK takes the defaults.
        if (unconfigured_board_count(context) > 1) {
          installation.fake.dialogs.scripts.push_back(
              [](fakes::FakeDialogView& dialog) { dialog.click(kIdOk); });
        }
        if (unconfigured_board_count(context) > 0) {
          installation.fake.dialogs.scripts.push_back(
              [](fakes::FakeDialogView& dialog) { dialog.click(kIdConfigOk); });
        }
        dialog_add_interface_entry(context, nullptr, 0);
        EXPECT_TRUE(installation.fake.dialogs.scripts.empty());
        break;
      case Call::kDelete:
        EXPECT_EQ(delete_interface_entry(context, step.key.c_str(), step.release), step.answer);
        break;
      case Call::kEdit: {
        const EntryHandle handle = installation.store.handle(step.key);
        ASSERT_NE(handle, nullptr);
        installation.fake.dialogs.scripts.push_back(step.user);
        dialog_update_interface_entry(context, nullptr, 0, handle);
        EXPECT_TRUE(installation.fake.dialogs.scripts.empty());
        EXPECT_EQ(entry_handle_active(handle), step.answer);
        // Whatever OK accepted is reserved once.
        for (const char* reserve : {"reserve_name", "reserve_visa_name", "reserve_lu"}) {
          EXPECT_LE(installation.store.calls_of(reserve).size(), 1u) << reserve;
        }
        break;
      }
    }
    Texts boxes;
    for (std::size_t i = runs_before; i < installation.fake.dialogs.runs.size(); ++i) {
      for (const auto& box : installation.fake.dialogs.runs[i].view->boxes) {
        boxes.push_back("dialog: " + box.caption);
      }
    }
    for (std::size_t i = boxes_before; i < installation.fake.user.boxes.size(); ++i) {
      boxes.push_back(installation.fake.user.boxes[i].caption);
    }
    EXPECT_EQ(boxes, step.boxes);
    EXPECT_EQ(rows(host), step.rows);
    EXPECT_EQ(configured_boards(context), step.configured);
    EXPECT_EQ(held(installation.store), step.held);
    EXPECT_EQ(stored_keys(installation.store), step.stored);
    if (!step.values.empty()) {
      EXPECT_EQ(stored_values(installation.store), step.values);
    }
  }
  start_up_again(sequence, installation.store, context.accepted_entries, answers);
}

class EntrySequenceTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(EntrySequenceTest, EveryStepLeavesMarksReservationsRowsAndAnswers) {
  run_sequence(GetParam(), &tarnex32_answers);
}

TEST_P(EntrySequenceTest, TheSameUnderTheLibrarysOtherOpenAnswers) {
  run_sequence(GetParam(), &other_answers);
}

// The units the sequences store and expect, as numbers from the first unit a new entry is
// given: the names' number n takes unit(n), and the reservation record holds it as lu(n).
std::string unit(int n) {
  return std::to_string(kFirstLogicalUnit + n);
}
std::string lu(int n) {
  return "lu:" + unit(n);
}

const std::string kRaisedMissingUnit = std::to_string(kMissingLogicalUnit + 1);

const Texts kGpib0 = {"zern:gpib0", "visa:GPIB0", lu(0)};
const Texts kGpib0And1 = {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", lu(0), lu(1)};
const char kAllConfigured[] = "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured";

// The user's part in the configuration dialog.
void press_ok(fakes::FakeDialogView& dialog) {
  EXPECT_TRUE(dialog.click(kIdConfigOk));
  EXPECT_TRUE(dialog.ended());
}
void raise_unit_and_press_ok(fakes::FakeDialogView& dialog) {
  EXPECT_TRUE(dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineUp));
  press_ok(dialog);
}

// OK on a rejected entry whose board another entry holds: refused, the dialog open with the
// focus on Cancel, which closes it.
void refuse_held_board_then_cancel(fakes::FakeDialogView& dialog) {
  EXPECT_TRUE(dialog.click(kIdConfigOk));
  EXPECT_FALSE(dialog.ended());
  EXPECT_EQ(dialog.focused(), kIdCancel);
  EXPECT_TRUE(dialog.click(kIdCancel));
}

const std::string kName40(40, 'a');
const std::string kName31(31, 'a');

// An entry on board 1 is accepted, one on board 0 that shares one of its values is
// rejected, and the host deletes the rejected one with release 1: the accepted entry keeps
// what it holds, and automatic configuration gives board 0 values of its own.
Sequence rejected_entry_deleted(const char* label, bool visa, Values rejected,
                                const std::string& box) {
  const Texts gpib1 = visa ? Texts{"zern:gpib1", "visa:GPIB1", lu(1)} : Texts{"zern:gpib1", lu(1)};
  const Texts both = visa ? kGpib0And1 : Texts{"zern:gpib0", "zern:gpib1", lu(0), lu(1)};
  const std::string row = visa ? " GPIB0\tgpib0" : "n/a\tgpib0";
  return {label,
          visa,
          {0, 1},
          {entry("gpib1", visa ? "GPIB1" : "", unit(1), "1"), rejected},
          {
              validate("intf0", 1, {}, {1}, gpib1, {"intf0", "intf1"}),
              validate("intf1", 0, {box}, {0, 1}, gpib1, {"intf0", "intf1"}),
              remove("intf1", 1, 1, {1}, gpib1, {"intf0"}),
              auto_configure({row}, {0, 1}, both, {"intf0", "intf1"}),
              // The key names a new, created entry now: its delete frees what it holds.
              remove("intf1", 1, 1, {1}, gpib1, {"intf0"}),
          },
          {"intf0"}};
}

Values without(std::initializer_list<const char*> names, Values values) {
  for (const char* name : names) values.erase(name);
  return values;
}

Values without_unit(Values values) {
  values.erase("LU");
  return values;
}

// OK on a unit of -1 (what a missing unit reads as) is refused, the focus on the unit's
// arrows; one raise and OK stores the next unit.
void refuse_missing_unit_then_raise_it(fakes::FakeDialogView& dialog) {
  EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), "-1");
  EXPECT_TRUE(dialog.click(kIdConfigOk));
  EXPECT_FALSE(dialog.ended());
  EXPECT_EQ(dialog.focused(), kIdConfigLogicalUnitArrows);
  EXPECT_TRUE(dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineUp));
  EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), "0");
  press_ok(dialog);
}

const Sequence kSequences[] = {
    {"rejected entry deleted keeps the board of the accepted one",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", unit(0), "0"), entry("gpib0", "GPIB5", unit(5), "0")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib0 - Name Conflict"}, {0}, kGpib0, {"intf0", "intf1"}),
         remove("intf1", 0, 1, {0}, kGpib0, {"intf0"}),
         // Only board 1 gets an entry: board 0 is still held by intf0.
         auto_configure({" GPIB1\tgpib1"}, {0, 1},
                        {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", lu(0), lu(1)},
                        {"intf0", "intf1"}),
     },
     {"intf0", "intf1"}},
    {"entry accepted as board 0 for a board number without digits frees board 0",
     true,
     {0},
     {entry("gpib0", "GPIB0", unit(0), "abc")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0"}),
         remove("intf0", 1, 0, {}, {}, {}),
         auto_configure({" GPIB0\tgpib0"}, {0}, kGpib0, {"intf0"}),
     },
     {"intf0"}},
    {"validating an accepted entry again accepts it silently",
     true,
     {0},
     {entry("gpib0", "GPIB0", unit(0), "0")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0"}),
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0"}),
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0"}),
         remove("intf0", 1, 1, {}, {}, {}),
     },
     {}},
    {"without VISA the logical unit is reserved and released",
     false,
     {0, 1},
     {entry("gpib0", "", unit(1), "0"), entry("gpib2", "", unit(1), "0")},
     {
         validate("intf0", 1, {}, {0}, {"zern:gpib0", lu(1)}, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib2 - Logical Unit Number Conflict"}, {0}, {"zern:gpib0", lu(1)},
                  {"intf0", "intf1"}),
         remove("intf1", 0, 1, {0}, {"zern:gpib0", lu(1)}, {"intf0"}),
         auto_configure({"n/a\tgpib1"}, {0, 1}, {"zern:gpib0", "zern:gpib1", lu(1), lu(2)},
                        {"intf0", "intf1"}),
         remove("intf0", 1, 1, {1}, {"zern:gpib1", lu(2)}, {"intf1"}),
     },
     {"intf1"}},
    // intf1, rejected, names board 1: intf2 is on a board of its own.
    {"the unit checked is the unit reserved and released",
     true,
     {0, 1, 2},
     {entry("gpib0", "GPIB0", "040", "0"), entry("gpib3", "GPIB3", "40", "1"),
      entry("gpib1", "GPIB1", "32", "2")},
     {
         validate("intf0", 1, {}, {0}, {"zern:gpib0", "visa:GPIB0", "lu:40"},
                  {"intf0", "intf1", "intf2"}),
         validate("intf1", 0, {"gpib3 - Logical Unit Number Conflict"}, {0, 1},
                  {"zern:gpib0", "visa:GPIB0", "lu:40"}, {"intf0", "intf1", "intf2"}),
         validate("intf2", 1, {}, {0, 1, 2},
                  {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:40"},
                  {"intf0", "intf1", "intf2"}),
         remove("intf0", 1, 1, {1, 2}, {"zern:gpib1", "visa:GPIB1", "lu:32"}, {"intf1", "intf2"}),
     },
     {"intf1", "intf2"}},
    {"created entries hold their boards: deleted, added again, validated silently",
     true,
     {0, 1},
     {},
     {
         auto_configure({" GPIB0\tgpib0", " GPIB1\tgpib1"}, {0, 1},
                        {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", lu(0), lu(1)},
                        {"intf0", "intf1"}),
         remove("intf0", 1, 1, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf1"}),
         add({}, {" GPIB0\tgpib0"}, {0, 1},
             {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", lu(0), lu(1)},
             {"intf0", "intf1"}),
         validate("intf0", 1, {}, {0, 1},
                  {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", lu(0), lu(1)},
                  {"intf0", "intf1"}),
         remove("intf0", 1, 1, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf1"}),
         remove("intf1", 1, 1, {}, {}, {}),
     },
     {}},
    {"entries never accepted clear no mark",
     true,
     {0},
     {entry("gpib0", "GPIB0", unit(0), "0"), entry("gpib5", "GPIB5", unit(5), "0")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0", "intf1"}),
         // Stored but never validated: the answer follows its board number, no mark changes.
         remove("intf1", 0, 1, {0}, kGpib0, {"intf0"}),
         remove("intf8", 0, 0, {0}, kGpib0, {"intf0"}),
         add({kAllConfigured}, {}, {0}, kGpib0, {"intf0"}),
     },
     {"intf0"}},
    // OK on an entry that validation rejected: the entry ends as validation leaves its new
    // values, accepted here.
    {"1: OK on a rejected entry accepts it",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", unit(0), "0"), entry("gpib1", "GPIB1", unit(0), "1")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0", "intf1"},
                  {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib1 GPIB1 " + unit(0) + " 1"}),
         validate("intf1", 0, {"gpib1 - Logical Unit Number Conflict"}, {0, 1}, kGpib0,
                  {"intf0", "intf1"},
                  {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib1 GPIB1 " + unit(0) + " 1"}),
         edit("intf1", raise_unit_and_press_ok, 1, {}, {}, {0, 1}, kGpib0And1, {"intf0", "intf1"},
              {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib1 GPIB1 " + unit(1) + " 1"}),
         validate("intf1", 1, {}, {0, 1}, kGpib0And1, {"intf0", "intf1"},
                  {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib1 GPIB1 " + unit(1) + " 1"}),
         edit("intf1", press_ok, 1, {}, {}, {0, 1}, kGpib0And1, {"intf0", "intf1"},
              {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib1 GPIB1 " + unit(1) + " 1"}),
         auto_configure({}, {0, 1}, kGpib0And1, {"intf0", "intf1"}),
         add({kAllConfigured}, {}, {0, 1}, kGpib0And1, {"intf0", "intf1"}),
         remove("intf1", 1, 1, {0}, kGpib0, {"intf0"}),
         auto_configure(
             {" GPIB1\tgpib1"}, {0, 1}, kGpib0And1, {"intf0", "intf1"},
             {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib1 GPIB1 " + unit(1) + " 1"}),
     },
     {"intf0", "intf1"}},
    // Renamed, the rejected entry is free of conflicts but its board is held: OK refuses with
    // validation's warning, owned by the dialog, and stores nothing.
    {"1: OK on a rejected entry whose board is held stores nothing",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", unit(0), "0"), entry("gpib0", "GPIB5", unit(5), "0")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib0 - Name Conflict"}, {0}, kGpib0, {"intf0", "intf1"}),
         edit("intf1",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_TRUE(dialog.type(kIdConfigName, "gpib5"));
                refuse_held_board_then_cancel(dialog);
              },
              0, {"dialog: gpib5 - BoardNumber 0 already configured"}, {}, {0}, kGpib0,
              {"intf0", "intf1"},
              {"intf0 gpib0 GPIB0 " + unit(0) + " 0", "intf1 gpib0 GPIB5 " + unit(5) + " 0"}),
         auto_configure({" GPIB1\tgpib1"}, {0, 1}, kGpib0And1, {"intf0", "intf1", "intf2"}),
     },
     {"intf0", "intf2"}},
    // One board, one entry: the first accepted keeps the board; the later one is rejected
    // and accepted once the board is free.
    {"2: a second entry on a board already held is rejected",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", unit(0), "0"), entry("bench", "GPIB7", unit(8), "0")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"bench - BoardNumber 0 already configured"}, {0}, kGpib0,
                  {"intf0", "intf1"}),
         add({}, {" GPIB1\tgpib1"}, {0, 1}, kGpib0And1, {"intf0", "intf1", "intf2"}),
         // Board 0 is still named by intf1: offered to no new entry.
         remove("intf0", 1, 1, {0, 1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf1", "intf2"}),
         validate("intf1", 1, {}, {0, 1},
                  {"zern:bench", "zern:gpib1", "visa:GPIB1", "visa:GPIB7", lu(1), lu(8)},
                  {"intf1", "intf2"}),
     },
     {"intf1", "intf2"}},
    rejected_entry_deleted("3: a rejected entry sharing a ZERN name, deleted with release", true,
                           entry("gpib1", "GPIB0", unit(0), "0"), "gpib1 - Name Conflict"),
    rejected_entry_deleted("3: a rejected entry sharing a VISA name, deleted with release", true,
                           entry("gpib0", "GPIB1", unit(0), "0"), "GPIB1 - Name Conflict"),
    rejected_entry_deleted("3: a rejected entry sharing a unit, deleted with release", true,
                           entry("gpib0", "GPIB0", unit(1), "0"),
                           "gpib0 - Logical Unit Number Conflict"),
    rejected_entry_deleted("3: without VISA, a rejected entry sharing a ZERN name", false,
                           entry("gpib1", "", unit(0), "0"), "gpib1 - Name Conflict"),
    {"4: a rejected entry without a unit: OK refuses -1 until the unit is changed",
     true,
     {0},
     {without_unit(entry("gpib0", "GPIB0", unit(0), "0"))},
     {
         validate("intf0", 0, {"gpib0 - Invalid Entry"}, {0}, {}, {"intf0"},
                  {"intf0 gpib0 GPIB0 - 0"}),
         edit("intf0", refuse_missing_unit_then_raise_it, 1,
              {"dialog: gpib0 - Invalid Logical Unit Number"}, {}, {0},
              {"zern:gpib0", "visa:GPIB0", "lu:0"}, {"intf0"}, {"intf0 gpib0 GPIB0 0 0"}),
     },
     {"intf0"}},
    {"4: an accepted unit of -2 raised to -1 is refused by OK",
     true,
     {0},
     {entry("gpib0", "GPIB0", "-2", "0")},
     {
         validate("intf0", 1, {}, {0}, {"zern:gpib0", "visa:GPIB0", "lu:-2"}, {"intf0"},
                  {"intf0 gpib0 GPIB0 -2 0"}),
         edit("intf0",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_TRUE(dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineUp));
                refuse_missing_unit_then_raise_it(dialog);
              },
              1, {"dialog: gpib0 - Invalid Logical Unit Number"}, {}, {0},
              {"zern:gpib0", "visa:GPIB0", "lu:0"}, {"intf0"}, {"intf0 gpib0 GPIB0 0 0"}),
     },
     {"intf0"}},
    {"4: a name longer than the dialog holds is never shown or written cut",
     true,
     {0},
     {entry(kName40, "GPIB0", unit(0), "0")},
     {
         validate("intf0", 1, {}, {0}, {"zern:" + kName31, "visa:GPIB0", lu(0)}, {"intf0"},
                  {"intf0 " + kName40 + " GPIB0 " + unit(0) + " 0"}),
         edit("intf0",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_FALSE(dialog.enabled(kIdConfigOk));
                EXPECT_FALSE(dialog.press_enter());
                EXPECT_TRUE(dialog.click(kIdCancel));
              },
              1, {"dialog: GPIB Using NI-488.2 - Interface Cannot Be Read"}, {}, {0},
              {"zern:" + kName31, "visa:GPIB0", lu(0)}, {"intf0"},
              {"intf0 " + kName40 + " GPIB0 " + unit(0) + " 0"}),
     },
     {"intf0"}},
    {"4: a board number of ten characters reads as one board everywhere",
     true,
     {0, 3},
     {entry("gpib3", "GPIB3", unit(3), "0000000003")},
     {
         validate("intf0", 1, {}, {3}, {"zern:gpib3", "visa:GPIB3", lu(3)}, {"intf0"},
                  {"intf0 gpib3 GPIB3 " + unit(3) + " 0000000003"}),
         edit("intf0",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_EQ(dialog.text(kIdConfigBoard), "GPIB3");
                press_ok(dialog);
              },
              1, {}, {}, {3}, {"zern:gpib3", "visa:GPIB3", lu(3)}, {"intf0"},
              {"intf0 gpib3 GPIB3 " + unit(3) + " 3"}),
         auto_configure({" GPIB0\tgpib0"}, {0, 3},
                        {"zern:gpib0", "zern:gpib3", "visa:GPIB0", "visa:GPIB3", lu(0), lu(3)},
                        {"intf0", "intf1"}),
         remove("intf0", 1, 1, {0}, kGpib0, {"intf1"}),
     },
     {"intf1"}},
    // Each ended by a fresh start-up that accepts what the session holds as accepted.
    {"round 3, 1: OK on a mended rejected entry whose board is held stores nothing",
     true,
     {0, 1},
     {without_unit(entry("bench", "GPIB7", unit(8), "0")),
      without({"BusAddress"}, entry("bench2", "GPIB8", unit(9), "0")),
      entry("gpib0", "GPIB0", unit(0), "0")},
     {
         validate("intf0", 0, {"bench - Invalid Entry"}, {0}, {}, {"intf0", "intf1", "intf2"}),
         validate("intf1", 0, {"Missing BusAddress Entry"}, {0}, {}, {"intf0", "intf1", "intf2"}),
         validate("intf2", 1, {}, {0}, kGpib0, {"intf0", "intf1", "intf2"}),
         edit("intf0",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_TRUE(dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineUp));
                refuse_held_board_then_cancel(dialog);
              },
              0, {"dialog: bench - BoardNumber 0 already configured"}, {}, {0}, kGpib0,
              {"intf0", "intf1", "intf2"},
              {"intf0 bench GPIB7 - 0", "intf1 bench2 GPIB8 " + unit(9) + " 0",
               "intf2 gpib0 GPIB0 " + unit(0) + " 0"}),
         edit("intf1",
              [](fakes::FakeDialogView& dialog) {
                // Stepped down from what a missing address reads as into the range.
                for (int32_t address = kMissingBusAddress; address > kBusAddressMax; --address) {
                  EXPECT_TRUE(dialog.arrow(kIdConfigBusAddressArrows, kSbLineDown));
                }
                refuse_held_board_then_cancel(dialog);
              },
              0, {"dialog: bench2 - BoardNumber 0 already configured"}, {}, {0}, kGpib0,
              {"intf0", "intf1", "intf2"},
              {"intf0 bench GPIB7 - 0", "intf1 bench2 GPIB8 " + unit(9) + " 0",
               "intf2 gpib0 GPIB0 " + unit(0) + " 0"}),
     },
     {"intf2"}},
    {"round 3, 2: a board a rejected entry names is not configured automatically",
     true,
     {0, 1},
     {without_unit(entry("bench", "GPIB7", unit(8), "0"))},
     {
         validate("intf0", 0, {"bench - Invalid Entry"}, {0}, {}, {"intf0"}),
         auto_configure({" GPIB1\tgpib1"}, {0, 1}, {"zern:gpib1", "visa:GPIB1", lu(1)},
                        {"intf0", "intf1"}),
         add({kAllConfigured}, {}, {0, 1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1"}),
         // Mended (the missing unit raised by one), it takes its board.
         edit("intf0", raise_unit_and_press_ok, 1, {}, {}, {0, 1},
              {"zern:bench", "zern:gpib1", "visa:GPIB1", "visa:GPIB7", "lu:" + kRaisedMissingUnit,
               lu(1)},
              {"intf0", "intf1"},
              {"intf0 bench GPIB7 " + kRaisedMissingUnit + " 0",
               "intf1 gpib1 GPIB1 " + unit(1) + " 1"}),
     },
     {"intf0", "intf1"}},
    {"round 3, 2: the board stays kept after the entry it conflicted with is deleted",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", unit(0), "1"), entry("gpib5", "GPIB5", unit(0), "0")},
     {
         validate("intf0", 1, {}, {1}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib5 - Logical Unit Number Conflict"}, {0, 1}, kGpib0,
                  {"intf0", "intf1"}),
         auto_configure({}, {0, 1}, kGpib0, {"intf0", "intf1"}),
         remove("intf0", 1, 1, {0}, {}, {"intf1"}),
         // Board 1 gets values of its own: the rejected entry's gpib5, GPIB5 and 32 are taken.
         auto_configure(
             {" GPIB1\tgpib1"}, {0, 1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1"},
             {"intf0 gpib1 GPIB1 " + unit(1) + " 1", "intf1 gpib5 GPIB5 " + unit(0) + " 0"}),
         // Deleting the rejected entry frees its board.
         remove("intf1", 1, 1, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0"}),
     },
     {"intf0"}},
    {"round 3, 3: values a rejected entry stores are not handed out",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", unit(0), "0"), entry("gpib0", "GPIB1", unit(1), "0")},
     {
         validate("intf0", 1, {}, {0}, kGpib0, {"intf0", "intf1"}),
         validate("intf1", 0, {"gpib0 - Name Conflict"}, {0}, kGpib0, {"intf0", "intf1"}),
         // GPIB1 and 33 are intf1's: board 1 gets gpib2, GPIB2 and 34.
         auto_configure({" GPIB2\tgpib2"}, {0, 1},
                        {"zern:gpib0", "zern:gpib2", "visa:GPIB0", "visa:GPIB2", lu(0), lu(2)},
                        {"intf0", "intf1", "intf2"}),
         remove("intf0", 1, 1, {0, 1}, {"zern:gpib2", "visa:GPIB2", lu(2)}, {"intf1", "intf2"}),
         // Nor are they taken by the arrows or by OK: unit 33 is passed over, gpib0 refused.
         edit("intf2",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_TRUE(dialog.arrow(kIdConfigLogicalUnitArrows, kSbLineDown));
                EXPECT_EQ(dialog.text(kIdConfigLogicalUnit), unit(0));
                EXPECT_TRUE(dialog.arrow(kIdConfigVisaArrows, kSbLineDown));
                EXPECT_EQ(dialog.text(kIdConfigVisaName), "GPIB0");
                EXPECT_TRUE(dialog.type(kIdConfigName, "gpib0"));
                EXPECT_TRUE(dialog.click(kIdConfigOk));
                EXPECT_FALSE(dialog.ended());
                EXPECT_TRUE(dialog.click(kIdCancel));
              },
              1, {"dialog: gpib0 - Interface Name Conflict"}, {}, {0, 1},
              {"zern:gpib2", "visa:GPIB2", lu(2)}, {"intf1", "intf2"},
              {"intf1 gpib0 GPIB1 " + unit(1) + " 0", "intf2 gpib2 GPIB2 " + unit(2) + " 1"}),
     },
     {"intf1", "intf2"}},
    {"round 3, 4: a binary BoardNumber is the library's integer, never rewritten as 0",
     true,
     {0, 1},
     {entry("gpib1", "GPIB1", unit(1), "1"), entry("gpib2", "GPIB2", unit(2), "1")},
     {
         validate("intf0", 1, {}, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1"},
                  {"intf0 gpib1 GPIB1 " + unit(1) + " byte:1",
                   "intf1 gpib2 GPIB2 " + unit(2) + " byte:12"}),
         validate("intf1", 0, {"gpib2 - BoardNumber 12 not found"}, {1},
                  {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1"}),
         edit("intf0",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_EQ(dialog.text(kIdConfigBoard), "GPIB1");
                press_ok(dialog);
              },
              1, {}, {}, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1"},
              {"intf0 gpib1 GPIB1 " + unit(1) + " 1", "intf1 gpib2 GPIB2 " + unit(2) + " byte:12"}),
         // A board number the dialog cannot show is unreadable there, and stays as it is.
         edit("intf1",
              [](fakes::FakeDialogView& dialog) {
                EXPECT_FALSE(dialog.enabled(kIdConfigOk));
                EXPECT_TRUE(dialog.click(kIdCancel));
              },
              0, {"dialog: GPIB Using NI-488.2 - Interface Cannot Be Read"}, {}, {1},
              {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1"},
              {"intf0 gpib1 GPIB1 " + unit(1) + " 1", "intf1 gpib2 GPIB2 " + unit(2) + " byte:12"}),
         remove("intf1", 1, 0, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0"}),
     },
     {"intf0"},
     {{"intf0", {1}}, {"intf1", {12}}}},
    // The limit the README names: the store held two entries for board 0, the first in key
    // order rejected for its name, which the entry before it holds.
    {"round 3, 5: two stored entries for one board, the first freed of its conflict",
     true,
     {0, 1},
     {entry("gpib1", "GPIB1", unit(1), "1"), entry("gpib1", "GPIB2", unit(2), "0"),
      entry("gpib0", "GPIB0", unit(0), "0")},
     {
         validate("intf0", 1, {}, {1}, {"zern:gpib1", "visa:GPIB1", lu(1)},
                  {"intf0", "intf1", "intf2"}),
         validate("intf1", 0, {"gpib1 - Name Conflict"}, {0, 1},
                  {"zern:gpib1", "visa:GPIB1", lu(1)}, {"intf0", "intf1", "intf2"}),
         validate("intf2", 1, {}, {0, 1}, kGpib0And1, {"intf0", "intf1", "intf2"}),
         remove("intf0", 1, 1, {0}, kGpib0, {"intf1", "intf2"}),
     },
     {"intf1"},
     {},
     true},
};

// Each sequence becomes a test of its own with a fresh bench, so the order of the array does not
// matter.
INSTANTIATE_TEST_SUITE_P(Sequences, EntrySequenceTest, ::testing::ValuesIn(kSequences));

// Validated again, an accepted entry is only reported active: nothing is read, checked,
// reserved or written, and no box is shown.
TEST(EntrySequenceCallsTest, AcceptedEntryValidatedAgainOnlyReportsItsState) {
  fakes::EntryFixture installation;
  installation.add_board(0);
  const std::string key = installation.store.add_entry(entry("gpib0", "GPIB0", "32", "0"));
  ASSERT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
  installation.store.clear_calls();
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
  EXPECT_EQ(installation.store.calls, Texts{"set_entry_state(intf0, nigpib, 1)"});
  EXPECT_TRUE(installation.fake.user.boxes.empty());
}

// Keys name registry keys: another spelling of a remembered key is the same entry.
TEST(RememberedEntriesTest, KeysCompareWithoutCase) {
  fakes::EntryFixture installation;
  installation.add_board(3, /*configured=*/true);
  remember_entry(installation.context(), "intf3", 3);
  EXPECT_TRUE(entry_remembered(installation.context(), "INTF3"));
  EXPECT_FALSE(entry_remembered(installation.context(), "intf30"));
  EXPECT_FALSE(entry_remembered(installation.context(), nullptr));
  forget_entry(installation.context(), "Intf3");
  EXPECT_FALSE(entry_remembered(installation.context(), "intf3"));
  EXPECT_FALSE(installation.configured(3));
}

}  // namespace
}  // namespace brisel
