// Failures of the platform and of the configuration utility library: for each failure the
// module handles, it does what it does for that case and nothing else — no message it
// does not owe, no write, nothing left loaded, allocated or open.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "contract/module_context.h"
#include "dialogs/add_update.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"
#include "entries/remembered_entries.h"
#include "fake_dialog_view.h"
#include "fake_enumeration.h"
#include "fake_platform.h"
#include "fake_utility_library.h"
#include "host_lines.h"
#include "plugin/plugin_app.h"
#include "settings/install_settings.h"
#include "stored_entry.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;
using StringReads = fakes::FakeUtilityLibrary::StringReads;

constexpr char kSuite[] = "SOFTWARE\\Corvane\\Quorra";
constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kOwnRoot[] = "SOFTWARE\\Acme\\Widgets\\CurrentVersion";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";

// --- Installation settings: keys that exist but cannot be opened, values whose query fails.

TEST(SettingsFaultTest, UnreadableKeysAndValuesGiveTheFallBacks) {
  struct Case {
    const char* label;
    std::set<std::string> failing_opens;
    std::set<std::string> failing_queries;
    const char* root;
    const char* base;
    int visa;
    // What the suite key and the root hold afterwards; nullptr: as before.
    const char* manufacturer_after;
    std::optional<uint32_t> quorra_after;
  };
  const Case cases[] = {
      // The names cannot be read, and the key cannot be written either: the default pair is
      // used and the stored names stay.
      {"suite key cannot be opened", {kSuite}, {}, kRoot, ".", 0, nullptr, std::nullopt},
      // A name whose query fails counts as missing: both are replaced and written.
      {"name query fails", {}, {"MfgName"}, kRoot, ".", 0, "Corvane", std::nullopt},
      {"root key cannot be opened", {kOwnRoot}, {}, kOwnRoot, ".", 0, nullptr, std::nullopt},
      {"base directory query fails", {}, {"BaseDir"}, kOwnRoot, ".", 1, nullptr, std::nullopt},
      // A failed query of the flag counts as missing: the legacy value is taken, deleted,
      // and written under the new name.
      {"flag query fails", {}, {"QuorraVisaPresent"}, kOwnRoot, "C:\\Widgets", 0, nullptr, 0u},
      {"both flag queries fail",
       {},
       {"QuorraVisaPresent", "KestrandVisaPresent"},
       kOwnRoot,
       "C:\\Widgets",
       1,
       nullptr,
       1u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakes::FakePlatform fake;
    fake.registry.put_string(kSuite, "MfgName", "Acme");
    fake.registry.put_string(kSuite, "KeyName", "Widgets");
    fake.registry.put_string(kOwnRoot, "BaseDir", "C:\\Widgets");
    fake.registry.put_dword(kOwnRoot, "QuorraVisaPresent", 1);
    fake.registry.put_dword(kOwnRoot, "KestrandVisaPresent", 0);
    fake.registry.failing_opens = c.failing_opens;
    fake.registry.failing_queries = c.failing_queries;

    EXPECT_STREQ(registry_root(*fake.context), c.root);
    EXPECT_STREQ(base_directory(*fake.context), c.base);
    EXPECT_EQ(visa_present(*fake.context), c.visa);

    EXPECT_EQ(fake.registry.string_value(kSuite, "MfgName"),
              c.manufacturer_after != nullptr ? c.manufacturer_after : "Acme");
    EXPECT_EQ(fake.registry.has_value(kOwnRoot, "KestrandVisaPresent"), !c.quorra_after);
    EXPECT_EQ(fake.registry.dword_value(kOwnRoot, "QuorraVisaPresent"), c.quorra_after.value_or(1));
    EXPECT_EQ(fake.registry.open_keys(), 0);
  }
}

// --- Start-up: every way the enumeration can fail, with and without a declared board.

enum class EnumerationFault {
  no_library,
  without_export,
  only_in_current_directory,
  allocation,
  answer_0
};

// An installation whose utility library binds, whose enumeration reports boards 1 and 4
// unless the fault stops it, and whose INI file may declare board 3.
void install(fakes::FakePlatform& fake, EnumerationFault fault, bool declared) {
  fake.registry.put_string(kRoot, "BaseDir", "C:\\Suite");
  fake.registry.put_string(kNiKey, "CurrentVersion", "2.1");
  fake.libraries.add_file_library("C:\\Suite\\plinth\\tarnex32.dll",
                                  fakes::FakeUtilityLibrary::as_library());
  fakes::EnumerationLibrary kind = fakes::EnumerationLibrary::present;
  if (fault == EnumerationFault::without_export) kind = fakes::EnumerationLibrary::without_export;
  if (fault == EnumerationFault::only_in_current_directory) {
    kind = fakes::EnumerationLibrary::only_in_current_directory;
  }
  fakes::FakeEnumeration& script = fakes::install_fake_enumeration(fake.libraries, kind);
  if (fault == EnumerationFault::no_library)
    fake.libraries.libraries.erase(fakes::kInstalledEnumerationPath);
  fake.memory.fail = fault == EnumerationFault::allocation;
  script.answer = fault == EnumerationFault::answer_0 ? 0 : 1;
  script.boards = {1, 4};
  if (declared) fake.profile.put("C:\\Suite\\plinth\\plinth.ini", "CfgNi488", "GPIB3", "Yes");
}

TEST(StartUpFaultTest, EnumerationThatCannotRunReportsNoBoard) {
  const EnumerationFault faults[] = {EnumerationFault::no_library, EnumerationFault::without_export,
                                     EnumerationFault::only_in_current_directory,
                                     EnumerationFault::allocation, EnumerationFault::answer_0};
  for (bool declared : {false, true}) {
    for (EnumerationFault fault : faults) {
      SCOPED_TRACE(testing::Message()
                   << "fault " << static_cast<int>(fault) << ", declared " << declared);
      fakes::FakePlatform fake;
      fakes::FakeUtilityLibrary store;
      install(fake, fault, declared);
      ModuleContext& context = *fake.context;
      CPluginApp app(context);
      const bool loaded = attach_application(app);

      // Only the declared board, if any; without one the load is refused silently.
      EXPECT_EQ(loaded, declared);
      for (int row = 0; row < kBoardCount; ++row) {
        EXPECT_EQ(context.boards.table.rows[row].present, declared && row == 3 ? 1 : 0);
      }
      EXPECT_EQ(detected_board_count(context), declared ? 1 : 0);
      // The version is read only after a call that could be made.
      const bool called = fault == EnumerationFault::answer_0;
      EXPECT_STREQ(context.boards.ni_version_text, called ? "2.1" : "");
      EXPECT_EQ(ni_version_ok(context), declared || called ? 1 : 0);
      EXPECT_TRUE(fake.user.boxes.empty());
      EXPECT_TRUE(fake.user.beeps.empty());
      EXPECT_EQ(fake.memory.live_blocks, 0);
      EXPECT_EQ(fake.registry.open_keys(), 0);
      // Only the utility library may stay loaded, and only by a load that went on.
      EXPECT_EQ(fake.libraries.loaded_count(), loaded ? 1 : 0);
      if (loaded) detach_application(app);
      EXPECT_EQ(fake.libraries.loaded_count(), 0);
    }
  }
}

TEST(StartUpFaultTest, UnreadableVersionStillLoadsTheEnumeratedBoardsAndFailsTheGate) {
  fakes::FakePlatform fake;
  fakes::FakeUtilityLibrary store;
  install(fake, EnumerationFault::answer_0, false);
  fakes::fake_enumeration().answer = 1;
  fake.registry.failing_opens.insert(kNiKey);
  CPluginApp app(*fake.context);
  ASSERT_TRUE(attach_application(app));
  EXPECT_EQ(detected_board_count(*fake.context), 2);
  EXPECT_STREQ(fake.context->boards.ni_version_text, "");
  EXPECT_EQ(ni_version_ok(*fake.context), 0);
  EXPECT_EQ(fake.registry.open_keys(), 0);
  detach_application(app);
}

// --- The configuration utility library's text reads: a read that fails and leaves the
// buffer as it was, and one that fills the buffer without a NUL.

const fakes::EntryTexts kWholeEntry = fakes::whole_entry();

std::map<std::string, std::string> with_board(std::map<std::string, std::string> values,
                                              const std::string& board) {
  values["BoardNumber"] = board;
  return values;
}

class StringReadFaultTest : public ::testing::Test {
 protected:
  StringReadFaultTest() {
    installation.add_board(0, /*configured=*/true);
    key = installation.store.add_entry(kWholeEntry);
  }
  fakes::EntryFixture installation;
  std::string key;
};

TEST_F(StringReadFaultTest, FailedReadsCountAsMissingTexts) {
  installation.store.string_reads = StringReads::failing;

  InterfaceRecord record = {};
  EXPECT_EQ(read_entry_values(installation.context(), key.c_str(), record), 0);
  EXPECT_STREQ(record.name, "");

  // No name: the first rejection, and nothing reserved or marked.
  installation.store.clear_calls();
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 0);
  ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
  EXPECT_EQ(installation.fake.user.boxes[0].caption, "Invalid Interface Entry");
  EXPECT_EQ(installation.store.changes(), Calls{"set_entry_state(intf0, nigpib, 0)"});

  // Neither pass gets past the name.
  installation.store.names = {"gpib0"};
  installation.store.clear_calls();
  reserve_entry_names(installation.context(), key.c_str());
  release_entry_names(installation.context(), key.c_str());
  EXPECT_TRUE(installation.store.changes().empty());

  // Without its text the board number is the library's integer reading: the answer names
  // board 0, and deleting a rejected entry frees no board another entry holds.
  remember_entry(installation.context(), "Intf9", 0);
  EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 1), 1);
  EXPECT_FALSE(installation.store.has_entry(key));
  EXPECT_TRUE(installation.configured(0));
  EXPECT_EQ(installation.store.names, std::set<std::string>{"gpib0"});
}

TEST_F(StringReadFaultTest, UnterminatedReadsAreCutWithinTheirBuffers) {
  installation.store.string_reads = StringReads::unterminated;
  installation.add_board(0);
  const std::string x31(31, 'x');

  // A name that fills the buffer it was read into may be longer than the record holds: the
  // dialog counts the entry as unreadable rather than show it cut.
  InterfaceRecord record = {};
  EXPECT_EQ(read_entry_values(installation.context(), key.c_str(), record), 0);

  // Every text passed on ends within the buffer it was read into: names of 31 characters
  // pass the name checks; a board text that fills its buffer cannot be read whole, so the
  // entry is rejected as invalid and nothing of it is reserved or marked.
  installation.store.clear_calls();
  EXPECT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 0);
  ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
  EXPECT_EQ(installation.fake.user.boxes[0].caption, x31 + " - Invalid Entry");
  EXPECT_EQ(installation.store.calls_of("name_is_available"),
            Calls{"name_is_available(" + x31 + ")"});
  EXPECT_EQ(installation.store.changes(), Calls{"set_entry_state(intf0, nigpib, 0)"});
  EXPECT_FALSE(installation.configured(0));

  // The comparing reads of a write see 49 characters, never a name of the record's.
  installation.store.clear_calls();
  InterfaceRecord written = {};
  std::snprintf(written.name, sizeof written.name, "%s", x31.c_str());
  std::snprintf(written.visaName, sizeof written.visaName, "%s", x31.c_str());
  written.logicalUnit = 32;
  write_entry_values(installation.context(), key.c_str(), written);
  EXPECT_EQ(installation.store.calls_of("set_entry_string").front(),
            "set_entry_string(intf0, Name, " + x31 + ")");
}

// --- Writes that fail: the results of the store calls are not examined, so the module
// makes the same calls and goes on; only what was stored can be reserved.

TEST(StoreWriteFaultTest, FailedWritesChangeNothingElse) {
  InterfaceRecord record = {};
  std::snprintf(record.name, sizeof record.name, "%s", "gpib1");
  std::snprintf(record.visaName, sizeof record.visaName, "%s", "GPIB1");
  std::snprintf(record.visaIntfType, sizeof record.visaIntfType, "%s", "GPIB");
  record.logicalUnit = 33;
  record.boardNumber = 1;
  record.busAddress = 21;

  Calls writes[2];
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing writes" : "writes succeed");
    fakes::EntryFixture installation;
    installation.add_board(1);
    installation.store.failing_writes = failing;
    EntryHandle handle = nullptr;
    EXPECT_EQ(create_entry_for_record(installation.context(), record, &handle), 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(handle->key, "intf0");
    EXPECT_TRUE(installation.configured(1));
    for (const std::string& call : installation.store.changes()) {
      if (call.rfind("set_entry_", 0) == 0 && call.rfind("set_entry_state", 0) != 0) {
        writes[failing].push_back(call);
      }
    }
    if (failing) {
      EXPECT_TRUE(installation.store.store.at("intf0").empty());
      EXPECT_TRUE(installation.store.store.at("Aliases").empty());
      EXPECT_TRUE(installation.store.names.empty());
      EXPECT_TRUE(installation.store.logical_units.empty());
    } else {
      EXPECT_EQ(installation.store.names, std::set<std::string>{"gpib1"});
    }
  }
  EXPECT_EQ(writes[0], writes[1]);
  EXPECT_EQ(writes[0].size(), 15u);  // registration, five compared or VISA values, eight more
}

// --- Dialogs that cannot be created: the operation ends as after Cancel, with nothing
// stored, reserved, released or told to the host.

TEST(DialogFaultTest, DialogThatCannotBeCreatedEndsTheOperationWithNothingChanged) {
  struct Case {
    const char* label;
    int failing_template;
    bool update;
    std::vector<int> unconfigured_boards;
  };
  const Case cases[] = {
      {"board selection", kBoardSelectTemplate, false, {0, 1}},
      {"configuration of a new entry", kConfigDialogTemplate, false, {2}},
      {"configuration of an existing entry", kConfigDialogTemplate, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakes::EntryFixture installation;
    fakes::HostLines host;
    installation.context().callbacks = &host.callbacks;
    std::snprintf(installation.context().boards.ni_version_text, kNiVersionTextSize, "%s", "2.0");
    for (int board : c.unconfigured_boards) installation.add_board(board);
    installation.add_board(5, /*configured=*/true);
    const std::string key = installation.store.add_entry(with_board(kWholeEntry, "5"));
    EntryHandle handle = installation.store.set_entry_state(key.c_str(), "nigpib", 1);
    reserve_entry_names(installation.context(), key.c_str());
    const auto names = installation.store.names;
    const auto units = installation.store.logical_units;
    installation.store.clear_calls();
    installation.fake.dialogs.failing_templates.insert(c.failing_template);

    if (c.update) {
      dialog_update_interface_entry(installation.context(), nullptr, 0, handle);
    } else {
      dialog_add_interface_entry(installation.context(), nullptr, 0);
    }
    EXPECT_EQ(installation.fake.dialogs.template_ids(), std::vector<int>{c.failing_template});
    EXPECT_TRUE(installation.store.changes().empty());
    EXPECT_EQ(installation.store.names, names);
    EXPECT_EQ(installation.store.logical_units, units);
    EXPECT_TRUE(installation.fake.user.boxes.empty());
    for (int board : c.unconfigured_boards) EXPECT_FALSE(installation.configured(board));
    EXPECT_TRUE(host.lines.empty());
  }
}

}  // namespace
}  // namespace brisel
