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
#include "entries/entry_operations.h"
#include "entries/remembered_entries.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"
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

enum class Call { kValidate, kAuto, kAdd, kDelete };

struct Step {
  Call call;
  std::string key;           // validate and delete
  int release;               // delete
  int answer;                // validate and delete; automatic configuration answers 0; add has none
  Texts boxes;               // captions of the boxes this step showed
  Texts rows;                // rows this step handed the host
  std::set<int> configured;  // boards marked configured afterwards
  Texts held;                // the reservation record afterwards
  Texts stored;              // the stored entry keys afterwards
};

Step validate(const std::string& key, int answer, Texts boxes, std::set<int> configured, Texts held,
              Texts stored) {
  return {Call::kValidate, key, 0, answer, boxes, {}, configured, held, stored};
}
Step auto_configure(Texts rows, std::set<int> configured, Texts held, Texts stored) {
  return {Call::kAuto, "", 0, 0, {}, rows, configured, held, stored};
}
Step add(Texts boxes, Texts rows, std::set<int> configured, Texts held, Texts stored) {
  return {Call::kAdd, "", 0, 0, boxes, rows, configured, held, stored};
}
Step remove(const std::string& key, int release, int answer, std::set<int> configured, Texts held,
            Texts stored) {
  return {Call::kDelete, key, release, answer, {}, {}, configured, held, stored};
}

struct Sequence {
  const char* label;
  bool visa;
  std::vector<int> boards;     // present, none configured at the start
  std::vector<Values> stored;  // stored under Intf1, Intf2, ... in this order
  std::vector<Step> steps;
};

void PrintTo(const Sequence& sequence, std::ostream* os) {
  *os << sequence.label;
}

Texts* g_rows = nullptr;

int BRISEL_CDECL add_line(const char* row, EntryHandle) {
  g_rows->push_back(row);
  return 1;
}

int BRISEL_CDECL remove_line(const char* row) {
  g_rows->push_back(std::string("removed ") + row);
  return 1;
}

// The reservation record as "zern:gpib0", "visa:GPIB0", "lu:32", in that order.
Texts held(const fakes::FakeUtilityLibrary& store) {
  Texts texts;
  for (const std::string& name : store.names) texts.push_back("zern:" + name);
  for (const std::string& name : store.visa_names) texts.push_back("visa:" + name);
  for (int lu : store.logical_units) texts.push_back("lu:" + std::to_string(lu));
  return texts;
}

Texts stored_keys(const fakes::FakeUtilityLibrary& store) {
  Texts keys;
  for (const auto& stored : store.store) {
    if (stored.first != "Aliases" && stored.first != "PARAMS") keys.push_back(stored.first);
  }
  return keys;
}

std::set<int> configured_boards(ModuleContext& context) {
  std::set<int> boards;
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present != 0 && slot.configured != 0) boards.insert(slot.boardNumber);
  }
  return boards;
}

class EntrySequenceTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(EntrySequenceTest, EveryStepLeavesMarksReservationsRowsAndAnswers) {
  const Sequence& sequence = GetParam();
  fakes::EntryFixture bench(sequence.visa);
  ModuleContext& context = bench.context();
  for (int board : sequence.boards) bench.add_board(board);
  std::snprintf(context.boards.ni_version_text, kNiVersionTextSize, "%s", "2.1");
  Texts rows;
  g_rows = &rows;
  HostCallbacks callbacks = {&add_line, &remove_line};
  context.callbacks = &callbacks;
  for (const Values& values : sequence.stored) bench.store.add_entry(values);

  for (std::size_t index = 0; index < sequence.steps.size(); ++index) {
    const Step& step = sequence.steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1));
    rows.clear();
    const std::size_t boxes_before = bench.fake.user.boxes.size();
    switch (step.call) {
      case Call::kValidate: {
        EXPECT_EQ(valid_existing_interface_entry(context, step.key.c_str()), step.answer);
        const EntryHandle handle = bench.store.handle(step.key);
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
          bench.fake.dialogs.scripts.push_back(
              [](fakes::FakeDialogView& dialog) { dialog.click(kIdOk); });
        }
        if (unconfigured_board_count(context) > 0) {
          bench.fake.dialogs.scripts.push_back(
              [](fakes::FakeDialogView& dialog) { dialog.click(kIdConfigOk); });
        }
        dialog_add_interface_entry(context, nullptr, 0);
        EXPECT_TRUE(bench.fake.dialogs.scripts.empty());
        break;
      case Call::kDelete:
        EXPECT_EQ(delete_interface_entry(context, step.key.c_str(), step.release), step.answer);
        break;
    }
    Texts boxes;
    for (std::size_t i = boxes_before; i < bench.fake.user.boxes.size(); ++i) {
      boxes.push_back(bench.fake.user.boxes[i].caption);
    }
    EXPECT_EQ(boxes, step.boxes);
    EXPECT_EQ(rows, step.rows);
    EXPECT_EQ(configured_boards(context), step.configured);
    EXPECT_EQ(held(bench.store), step.held);
    EXPECT_EQ(stored_keys(bench.store), step.stored);
  }
  g_rows = nullptr;
}

const Texts kGpib0 = {"zern:gpib0", "visa:GPIB0", "lu:32"};
const char kAllConfigured[] = "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured";

const Sequence kSequences[] = {
    {"rejected entry deleted keeps the board of the accepted one",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", "32", "0"), entry("gpib0", "GPIB5", "37", "0")},
     {
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1", "Intf2"}),
         validate("Intf2", 0, {"gpib0 - Name Conflict"}, {0}, kGpib0, {"Intf1", "Intf2"}),
         remove("Intf2", 0, 1, {0}, kGpib0, {"Intf1"}),
         // Only board 1 gets an entry: board 0 is still held by Intf1.
         auto_configure({" GPIB1\tgpib1"}, {0, 1},
                        {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:33"},
                        {"Intf1", "Intf2"}),
     }},
    {"entry accepted as board 0 for a board number without digits frees board 0",
     true,
     {0},
     {entry("gpib0", "GPIB0", "32", "abc")},
     {
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1"}),
         remove("Intf1", 1, 0, {}, {}, {}),
         auto_configure({" GPIB0\tgpib0"}, {0}, kGpib0, {"Intf1"}),
     }},
    {"validating an accepted entry again accepts it silently",
     true,
     {0},
     {entry("gpib0", "GPIB0", "32", "0")},
     {
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1"}),
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1"}),
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1"}),
         remove("Intf1", 1, 1, {}, {}, {}),
     }},
    {"without VISA the logical unit is reserved and released",
     false,
     {0, 1},
     {entry("gpib0", "", "33", "0"), entry("gpib2", "", "33", "0")},
     {
         validate("Intf1", 1, {}, {0}, {"zern:gpib0", "lu:33"}, {"Intf1", "Intf2"}),
         validate("Intf2", 0, {"gpib2 - Logical Unit Number Conflict"}, {0},
                  {"zern:gpib0", "lu:33"}, {"Intf1", "Intf2"}),
         remove("Intf2", 0, 1, {0}, {"zern:gpib0", "lu:33"}, {"Intf1"}),
         auto_configure({"n/a\tgpib1"}, {0, 1}, {"zern:gpib0", "zern:gpib1", "lu:33", "lu:34"},
                        {"Intf1", "Intf2"}),
         remove("Intf1", 1, 1, {1}, {"zern:gpib1", "lu:34"}, {"Intf2"}),
     }},
    {"the unit checked is the unit reserved and released",
     true,
     {0, 1},
     {entry("gpib0", "GPIB0", "040", "0"), entry("gpib3", "GPIB3", "40", "1"),
      entry("gpib1", "GPIB1", "32", "1")},
     {
         validate("Intf1", 1, {}, {0}, {"zern:gpib0", "visa:GPIB0", "lu:40"},
                  {"Intf1", "Intf2", "Intf3"}),
         validate("Intf2", 0, {"gpib3 - Logical Unit Number Conflict"}, {0},
                  {"zern:gpib0", "visa:GPIB0", "lu:40"}, {"Intf1", "Intf2", "Intf3"}),
         validate("Intf3", 1, {}, {0, 1},
                  {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:40"},
                  {"Intf1", "Intf2", "Intf3"}),
         remove("Intf1", 1, 1, {1}, {"zern:gpib1", "visa:GPIB1", "lu:32"}, {"Intf2", "Intf3"}),
     }},
    {"two accepted entries on one board: the second delete frees it",
     true,
     {0},
     {entry("gpib0", "GPIB0", "32", "0"), entry("bench", "GPIB7", "40", "0")},
     {
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1", "Intf2"}),
         validate("Intf2", 1, {}, {0},
                  {"zern:bench", "zern:gpib0", "visa:GPIB0", "visa:GPIB7", "lu:32", "lu:40"},
                  {"Intf1", "Intf2"}),
         remove("Intf1", 1, 1, {0}, {"zern:bench", "visa:GPIB7", "lu:40"}, {"Intf2"}),
         auto_configure({}, {0}, {"zern:bench", "visa:GPIB7", "lu:40"}, {"Intf2"}),
         remove("Intf2", 1, 1, {}, {}, {}),
         auto_configure({" GPIB0\tgpib0"}, {0}, kGpib0, {"Intf1"}),
     }},
    {"created entries hold their boards: deleted, added again, validated silently",
     true,
     {0, 1},
     {},
     {
         auto_configure({" GPIB0\tgpib0", " GPIB1\tgpib1"}, {0, 1},
                        {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:33"},
                        {"Intf1", "Intf2"}),
         remove("Intf1", 1, 1, {1}, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"Intf2"}),
         add({}, {" GPIB0\tgpib0"}, {0, 1},
             {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:33"},
             {"Intf1", "Intf2"}),
         validate("Intf1", 1, {}, {0, 1},
                  {"zern:gpib0", "zern:gpib1", "visa:GPIB0", "visa:GPIB1", "lu:32", "lu:33"},
                  {"Intf1", "Intf2"}),
         remove("Intf1", 1, 1, {1}, {"zern:gpib1", "visa:GPIB1", "lu:33"}, {"Intf2"}),
         remove("Intf2", 1, 1, {}, {}, {}),
     }},
    {"entries never accepted clear no mark",
     true,
     {0},
     {entry("gpib0", "GPIB0", "32", "0"), entry("gpib5", "GPIB5", "37", "0")},
     {
         validate("Intf1", 1, {}, {0}, kGpib0, {"Intf1", "Intf2"}),
         // Stored but never validated: the answer follows its board number, no mark changes.
         remove("Intf2", 0, 1, {0}, kGpib0, {"Intf1"}),
         remove("Intf9", 0, 0, {0}, kGpib0, {"Intf1"}),
         add({kAllConfigured}, {}, {0}, kGpib0, {"Intf1"}),
     }},
};

INSTANTIATE_TEST_SUITE_P(Sequences, EntrySequenceTest, ::testing::ValuesIn(kSequences));

// Validated again, an accepted entry is only reported active: nothing is read, checked,
// reserved or written, and no box is shown.
TEST(EntrySequenceCallsTest, AcceptedEntryValidatedAgainOnlyReportsItsState) {
  fakes::EntryFixture bench;
  bench.add_board(0);
  const std::string key = bench.store.add_entry(entry("gpib0", "GPIB0", "32", "0"));
  ASSERT_EQ(valid_existing_interface_entry(bench.context(), key.c_str()), 1);
  bench.store.clear_calls();
  EXPECT_EQ(valid_existing_interface_entry(bench.context(), key.c_str()), 1);
  EXPECT_EQ(bench.store.calls, Texts{"set_entry_state(Intf1, nigpib, 1)"});
  EXPECT_TRUE(bench.fake.user.boxes.empty());
}

// Keys name registry keys: another spelling of a remembered key is the same entry.
TEST(RememberedEntriesTest, KeysCompareWithoutCase) {
  fakes::EntryFixture bench;
  bench.add_board(3, /*configured=*/true);
  remember_entry(bench.context(), "intf3", 3);
  EXPECT_TRUE(entry_remembered(bench.context(), "INTF3"));
  EXPECT_FALSE(entry_remembered(bench.context(), "intf30"));
  EXPECT_FALSE(entry_remembered(bench.context(), nullptr));
  forget_entry(bench.context(), "Intf3");
  EXPECT_FALSE(entry_remembered(bench.context(), "intf3"));
  EXPECT_FALSE(bench.configured(3));
}

}  // namespace
}  // namespace brisel
