#include "entries/entry_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contract/utility_view.h"
#include "entries/entry_defaults.h"
#include "fake_platform.h"
#include "fake_utility_library.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;

// The fake itself, through the table as the module sees it.
TEST(FakeUtilityLibraryTest, TableRoutesToTheStoreAndLogsEveryCall) {
  fakes::FakePlatform fake;
  fakes::FakeUtilityLibrary store;
  store.install(fake);
  const UtilityView view = utility(*fake.context);

  char key[kNewEntryKeySize] = {};
  ASSERT_EQ(view.create_interface_entry(key), 1);
  EXPECT_STREQ(key, "intf0");
  view.set_entry_string(key, "LU", "  -33x");
  EXPECT_EQ(view.get_entry_int(key, "LU", -1), -33);
  EXPECT_EQ(view.get_entry_int(key, "Missing", -1), -1);
  const uint8_t byte = 0xFE;
  view.set_entry_value(key, "EnableExport", kRegistryBinaryType, &byte, 1);
  EXPECT_EQ(view.get_entry_int(key, "EnableExport", 0), 0xFE);
  view.set_entry_value(key, "EnableExport", kRegistryBinaryType, nullptr, 0);
  EXPECT_FALSE(store.has_value(key, "EnableExport"));

  char small[4];
  view.set_entry_string(key, "Name", "gpib12");
  EXPECT_EQ(view.get_entry_string(key, "Name", "", small, sizeof small), 1);  // a stored text
  EXPECT_STREQ(small, "gpi");

  EntryHandle handle = view.set_entry_state(key, "nigpib", 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(entry_handle_key(handle), "intf0");
  EXPECT_EQ(entry_handle_active(handle), 1);
  EXPECT_EQ(view.set_entry_state(key, "nigpib", 0), handle);
  EXPECT_EQ(entry_handle_active(handle), 0);

  EXPECT_EQ(store.calls,
            (Calls{"create_interface_entry()", "set_entry_string(intf0, LU,   -33x)",
                   "get_entry_int(intf0, LU, -1)", "get_entry_int(intf0, Missing, -1)",
                   "set_entry_value(intf0, EnableExport, 3, [fe], 1)",
                   "get_entry_int(intf0, EnableExport, 0)",
                   "set_entry_value(intf0, EnableExport, 3, null, 0)",
                   "set_entry_string(intf0, Name, gpib12)", "get_entry_string(intf0, Name, , 4)",
                   "set_entry_state(intf0, nigpib, 1)", "set_entry_state(intf0, nigpib, 0)"}));
}

// Pins down the fake's own rules, because the tests of the module draw their conclusions from
// them.
TEST(FakeUtilityLibraryTest, ReservationsNameRuleAndFaults) {
  fakes::FakePlatform fake;
  fakes::FakeUtilityLibrary store;
  store.install(fake);
  const UtilityView view = utility(*fake.context);

  EXPECT_EQ(view.name_is_available("gpib0"), 1);
  view.reserve_name("gpib0");
  EXPECT_EQ(view.name_is_available("gpib0"), 0);
  view.release_name("gpib0");
  EXPECT_EQ(view.name_is_available("gpib0"), 1);
  view.reserve_lu(32);
  EXPECT_EQ(view.lu_is_available(32), 0);
  EXPECT_EQ(view.lu_is_available(33), 1);

  // A name starts with a letter, continues with letters or digits and has at most 31 characters.
  // The last name here has exactly 31; the last one in the refused list has 32.
  for (const char* good : {"a", "gpib0", "G1b2", "abcdefghijklmnopqrstuvwxyz01234"}) {
    EXPECT_EQ(view.name_is_valid(good), 1) << good;
  }
  for (const char* bad : {"", "0gpib", "gp_ib", "gp ib", "abcdefghijklmnopqrstuvwxyz012345"}) {
    EXPECT_EQ(view.name_is_valid(bad), 0) << bad;
  }

  // The counter makes that many creations fail. With 1, the first call answers 0 and the next
  // succeeds without any reset.
  store.failing_creates = 1;
  char key[kNewEntryKeySize] = {};
  EXPECT_EQ(view.create_interface_entry(key), 0);
  EXPECT_EQ(view.create_interface_entry(key), 1);
  store.null_entry_state = true;
  EXPECT_EQ(view.set_entry_state(key, "nigpib", 1), nullptr);
  // Both registration sections are present without having been created, so code that lists entries
  // has to leave them out.
  EXPECT_TRUE(store.has_entry("Aliases"));
  EXPECT_TRUE(store.has_entry("PARAMS"));
}

// A record whose values mostly differ from the defaults used for missing values, for instance bus
// address 7 against 31 and timeout 5000 against 10000, so a value lost on the way is noticed.
// Starting from an empty record keeps the text fields zero behind their terminators, which the
// bytewise comparison of the round trip relies on.
InterfaceRecord sample_record() {
  InterfaceRecord record = {};
  std::snprintf(record.name, sizeof record.name, "%s", "gpib3");
  std::snprintf(record.visaName, sizeof record.visaName, "%s", "GPIB3");
  std::snprintf(record.visaIntfType, sizeof record.visaIntfType, "%s", "GPIB");
  record.logicalUnit = 35;
  record.boardNumber = 3;
  record.busAddress = 7;
  record.systemController = 0;
  record.startWithRenTrue = 1;
  record.iopenTimeout = 5000;
  record.irqLoopDelay = 12;
  return record;
}

// The value names registered for the driver, as one comma-separated text without blanks. It is
// compared whole, so the order counts as well as the names.
const char kParams[] =
    "LU,Name,Interface,NotUsed,BusAddress,BoardNumber,SystemController,StartWithRENTrue,"
    "IopenTimeout,IrqLoopDelay";

TEST(WriteEntryTest, FirstAndSecondWriteOfTheSameRecord) {
  fakes::EntryFixture installation;
  const std::string key = installation.store.add_entry({});
  const InterfaceRecord record = sample_record();

  write_entry_values(installation.context(), key.c_str(), record);
  EXPECT_EQ(installation.store.calls,
            (Calls{
                "get_entry_string(intf0, Name, , 50)",
                "set_entry_string(intf0, Name, gpib3)",
                "set_entry_string(intf0, VISAName, GPIB3)",
                "set_entry_string(intf0, VISAIntfType, GPIB)",
                "sync_visa_entry(0, intf0)",
                "get_entry_string(intf0, LU, , 50)",
                "set_entry_string(intf0, LU, 35)",
                "get_entry_string(intf0, Interface, , 50)",
                "set_entry_string(intf0, Interface, nigpib)",
                "set_entry_string(intf0, BoardNumber, 3)",
                "set_entry_string(intf0, BusAddress, 7)",
                "set_entry_string(intf0, SystemController, 0)",
                "set_entry_string(intf0, StartWithRENTrue, 1)",
                "set_entry_string(intf0, IopenTimeout, 5000)",
                "set_entry_string(intf0, IrqLoopDelay, 12)",
                "get_entry_int(intf0, EnableExport, 0)",
                "set_entry_value(intf0, EnableExport, 3, [00], 1)",
                "set_entry_value(intf0, EnablePassportMapping, 3, null, 0)",
                "get_entry_string(intf0, Name, , 32)",
                "reserve_name(gpib3)",
                "get_entry_string(intf0, VISAName, , 32)",
                "reserve_visa_name(GPIB3)",
                "get_entry_int(intf0, LU, " + std::to_string(kMissingLogicalUnit) + ")",
                "reserve_lu(35)",
            }));
  EXPECT_EQ(installation.store.bytes(key, "EnableExport"), std::vector<uint8_t>{0});

  // The second time "Name", "LU" and "Interface" are left alone; the rest is rewritten.
  installation.store.clear_calls();
  write_entry_values(installation.context(), key.c_str(), record);
  EXPECT_EQ(installation.store.changes(),
            (Calls{
                "set_entry_string(intf0, VISAName, GPIB3)",
                "set_entry_string(intf0, VISAIntfType, GPIB)",
                "set_entry_string(intf0, BoardNumber, 3)",
                "set_entry_string(intf0, BusAddress, 7)",
                "set_entry_string(intf0, SystemController, 0)",
                "set_entry_string(intf0, StartWithRENTrue, 1)",
                "set_entry_string(intf0, IopenTimeout, 5000)",
                "set_entry_string(intf0, IrqLoopDelay, 12)",
                "set_entry_value(intf0, EnableExport, 3, [00], 1)",
                "set_entry_value(intf0, EnablePassportMapping, 3, null, 0)",
                "reserve_name(gpib3)",
                "reserve_visa_name(GPIB3)",
                "reserve_lu(35)",
            }));
}

TEST(WriteEntryTest, ComparedValuesAreWrittenOnlyWhenTheyDiffer) {
  fakes::EntryFixture installation;
  const std::string key =
      installation.store.add_entry({{"Name", "gpib30"}, {"LU", "035"}, {"Interface", "nigpib2"}});
  write_entry_values(installation.context(), key.c_str(), sample_record());
  EXPECT_EQ(installation.store.text(key, "Name"), "gpib3");
  EXPECT_EQ(installation.store.text(key, "LU"), "35");  // compared as text, not as a number
  EXPECT_EQ(installation.store.text(key, "Interface"), "nigpib");
}

TEST(WriteEntryTest, WithoutVisaNoVisaValuesAndTheNameAndUnitAreReserved) {
  fakes::EntryFixture installation(/*visa=*/false);
  const std::string key = installation.store.add_entry({});
  write_entry_values(installation.context(), key.c_str(), sample_record());
  EXPECT_FALSE(installation.store.has_value(key, "VISAName"));
  EXPECT_FALSE(installation.store.has_value(key, "VISAIntfType"));
  EXPECT_TRUE(installation.store.calls_of("sync_visa_entry").empty());
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib3"}));
  EXPECT_TRUE(installation.store.visa_names.empty());
  EXPECT_EQ(installation.store.logical_units, (std::set<int>{35}));

  installation.store.clear_calls();
  InterfaceRecord read = {};
  ASSERT_EQ(read_entry_values(installation.context(), key.c_str(), read), 1);
  EXPECT_STREQ(read.visaName, "n/a");
  EXPECT_STREQ(read.visaIntfType, "");
  EXPECT_EQ(installation.store.calls_of("get_entry_string"),
            (Calls{"get_entry_string(intf0, Name, , 33)",
                   "get_entry_string(intf0, BoardNumber, , 257)"}));

  installation.store.clear_calls();
  release_entry_names(installation.context(), key.c_str());
  EXPECT_EQ(installation.store.changes(), (Calls{"release_name(gpib3)", "release_lu(35)"}));
  EXPECT_TRUE(installation.store.names.empty() && installation.store.logical_units.empty());
}

TEST(WriteEntryTest, EnableExportKeepsItsLowByte) {
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;  // empty: a text value instead
    const char* text;            // nullptr: no value
    uint8_t expected;
  };
  const Case cases[] = {
      {"missing", {}, nullptr, 0},
      {"257 as text", {}, "257", 1},
      {"one stored byte", {1}, nullptr, 1},
      {"negative text", {}, "-1", 0xFF},
  };
  for (const Case& c : cases) {
    fakes::EntryFixture installation;
    const std::string key = installation.store.add_entry({});
    if (!c.bytes.empty()) installation.store.put_bytes(key, "EnableExport", c.bytes);
    if (c.text != nullptr) installation.store.put_text(key, "EnableExport", c.text);
    write_entry_values(installation.context(), key.c_str(), sample_record());
    EXPECT_EQ(installation.store.bytes(key, "EnableExport"), std::vector<uint8_t>{c.expected})
        << c.label;
    EXPECT_EQ(installation.store.store[key]["EnableExport"].type, kRegistryBinaryType) << c.label;
  }
}

TEST(CreateEntryTest, CreatesRegistersWritesMarksAndActivates) {
  fakes::EntryFixture installation;
  installation.add_board(3);
  EntryHandle handle = nullptr;
  ASSERT_EQ(create_entry_for_record(installation.context(), sample_record(), &handle), 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(entry_handle_key(handle), "intf0");
  EXPECT_EQ(entry_handle_active(handle), 1);
  EXPECT_TRUE(installation.configured(3));

  const Calls changes = installation.store.changes();
  ASSERT_GE(changes.size(), 4u);
  EXPECT_EQ(changes[0], "create_interface_entry()");
  EXPECT_EQ(changes[1], "set_entry_string(Aliases, nigpib, nigpib)");
  EXPECT_EQ(changes[2], std::string("set_entry_string(PARAMS, nigpib, ") + kParams + ")");
  EXPECT_EQ(changes[3], "set_entry_string(intf0, Name, gpib3)");
  EXPECT_EQ(changes[changes.size() - 2], "reserve_lu(35)");
  EXPECT_EQ(changes.back(), "set_entry_state(intf0, nigpib, 1)");
  EXPECT_EQ(installation.store.text(entry_handle_key(handle), "BoardNumber"), "3");
}

TEST(CreateEntryTest, TwoCreationsRewriteTheDriverRegistrationWithTheSameTexts) {
  fakes::EntryFixture installation;
  installation.add_board(3);
  installation.add_board(4);
  InterfaceRecord second = sample_record();
  second.boardNumber = 4;
  EntryHandle handle = nullptr;
  create_entry_for_record(installation.context(), sample_record(), &handle);
  create_entry_for_record(installation.context(), second, &handle);
  const std::string alias = "set_entry_string(Aliases, nigpib, nigpib)";
  const std::string params = std::string("set_entry_string(PARAMS, nigpib, ") + kParams + ")";
  const Calls writes = installation.store.calls_of("set_entry_string");
  EXPECT_EQ(std::count(writes.begin(), writes.end(), alias), 2);
  EXPECT_EQ(std::count(writes.begin(), writes.end(), params), 2);
  EXPECT_EQ(installation.store.text("Aliases", "nigpib"), "nigpib");
  EXPECT_EQ(installation.store.text("PARAMS", "nigpib"), kParams);
  EXPECT_TRUE(installation.configured(3) && installation.configured(4));
}

TEST(CreateEntryTest, FailedCreationWritesNothing) {
  fakes::EntryFixture installation;
  installation.add_board(3);
  installation.store.failing_creates = 1;
  EntryHandle handle = reinterpret_cast<EntryHandle>(&installation);
  EXPECT_EQ(create_entry_for_record(installation.context(), sample_record(), &handle), 0);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(installation.store.calls, (Calls{"create_interface_entry()"}));
  EXPECT_FALSE(installation.configured(3));
}

TEST(CreateEntryTest, BoardWithoutRowLeavesTheEntryWrittenReservedAndInactive) {
  fakes::EntryFixture installation;
  installation.add_board(2);
  EntryHandle handle = reinterpret_cast<EntryHandle>(&installation);
  EXPECT_EQ(create_entry_for_record(installation.context(), sample_record(), &handle), 0);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(installation.store.text("intf0", "Name"), "gpib3");
  EXPECT_EQ(installation.store.names.count("gpib3"), 1u);
  EXPECT_EQ(installation.store.logical_units.count(35), 1u);
  EXPECT_TRUE(installation.store.calls_of("set_entry_state").empty());
  EXPECT_FALSE(installation.configured(2));
}

TEST(ReadEntryTest, MissingValuesTakeTheirDefaultsInOrder) {
  fakes::EntryFixture installation;
  const std::string key = installation.store.add_entry(
      {{"Name", "gpib3"}, {"VISAName", "GPIB3"}, {"VISAIntfType", "GPIBX"}});
  InterfaceRecord record = {};
  ASSERT_EQ(read_entry_values(installation.context(), key.c_str(), record), 1);
  EXPECT_EQ(installation.store.calls, (Calls{
                                          "get_entry_string(intf0, Name, , 33)",
                                          "get_entry_string(intf0, VISAName, , 33)",
                                          "get_entry_string(intf0, VISAIntfType, , 5)",
                                          "get_entry_int(intf0, LU, -1)",
                                          "get_entry_string(intf0, BoardNumber, , 257)",
                                          // no text: the library's integer reading, if it has one
                                          "get_entry_int(intf0, BoardNumber, 0)",
                                          "get_entry_int(intf0, BoardNumber, 1)",
                                          "get_entry_int(intf0, BusAddress, 31)",
                                          "get_entry_int(intf0, SystemController, 1)",
                                          "get_entry_int(intf0, StartWithRENTrue, 1)",
                                          "get_entry_int(intf0, IopenTimeout, 10000)",
                                          "get_entry_int(intf0, IrqLoopDelay, 30)",
                                      }));
  EXPECT_STREQ(record.visaIntfType, "GPIB");  // at most 4 characters are read back
  EXPECT_EQ(record.logicalUnit, -1);
  EXPECT_EQ(record.boardNumber, 0);
  EXPECT_EQ(record.busAddress, 31);  // outside the 0 to 30 the dialog accepts
  EXPECT_EQ(record.systemController, 1);
  EXPECT_EQ(record.startWithRenTrue, 1);
  EXPECT_EQ(record.iopenTimeout, 10000);
  EXPECT_EQ(record.irqLoopDelay, 30);
  EXPECT_TRUE(installation.store.changes().empty());
}

TEST(ReadEntryTest, WrittenRecordReadsBackWhole) {
  fakes::EntryFixture installation;
  const std::string key = installation.store.add_entry({});
  write_entry_values(installation.context(), key.c_str(), sample_record());
  InterfaceRecord record = {};
  ASSERT_EQ(read_entry_values(installation.context(), key.c_str(), record), 1);
  const InterfaceRecord expected = sample_record();
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
}

TEST(ReadEntryTest, UnusableEntries) {
  struct Case {
    const char* label;
    bool visa;
    std::map<std::string, std::string> values;
    int result;
  };
  const std::map<std::string, std::string> whole = {
      {"Name", "gpib3"}, {"VISAName", "GPIB3"}, {"VISAIntfType", "GPIB"}, {"BoardNumber", "3"}};
  auto without = [&](const std::string& name) {
    auto values = whole;
    values.erase(name);
    return values;
  };
  auto with = [&](const std::string& name, const std::string& text) {
    auto values = whole;
    values[name] = text;
    return values;
  };
  const Case cases[] = {
      {"whole", true, whole, 1},
      {"no name", true, without("Name"), 0},
      {"empty name", true, with("Name", ""), 0},
      {"no VISA name", true, without("VISAName"), 0},
      {"no VISA type", true, without("VISAIntfType"), 0},
      {"no VISA values without VISA", false, without("VISAName"), 1},
      {"board 10", true, with("BoardNumber", "10"), 0},
      {"board -1", true, with("BoardNumber", "-1"), 0},
      {"board 9", true, with("BoardNumber", "9"), 1},
      {"no board number", true, without("BoardNumber"), 1},
      {"huge board number", true, with("BoardNumber", "99999999999999999999"), 0},
      // Texts longer than the module holds are never read cut: the entry is unusable.
      {"name of 31 characters", true, with("Name", std::string(31, 'a')), 1},
      {"name of 32 characters", true, with("Name", std::string(32, 'a')), 0},
      {"name of 40 characters", true, with("Name", std::string(40, 'a')), 0},
      {"VISA name of 32 characters", true, with("VISAName", "GPIB" + std::string(28, '0')), 0},
      {"VISA name of 32 characters without VISA", false,
       with("VISAName", "GPIB" + std::string(28, '0')), 1},
      {"board number of ten characters", true, with("BoardNumber", "0000000003"), 1},
      {"board number of eleven characters", true, with("BoardNumber", "00000000012"), 0},
      {"board number of 255 characters", true, with("BoardNumber", std::string(254, ' ') + "3"), 1},
      {"board number of 256 characters", true, with("BoardNumber", std::string(255, ' ') + "3"), 0},
  };
  for (const Case& c : cases) {
    fakes::EntryFixture installation(c.visa);
    const std::string key = installation.store.add_entry(c.values);
    InterfaceRecord record = {};
    EXPECT_EQ(read_entry_values(installation.context(), key.c_str(), record), c.result) << c.label;
    if (c.result == 1) {
      // Read whole, as validation and delete read it.
      int32_t board = -1;
      EXPECT_NE(read_board_number(installation.context(), key.c_str(), &board),
                BoardNumberReading::kTooLong)
          << c.label;
      EXPECT_EQ(record.boardNumber, board) << c.label;
    }
  }
}

// The unit reserved is the utility library's integer reading of the stored text, the one
// validation checks and the release pass frees; a missing unit (-1) is neither.
TEST(ReservationTest, LogicalUnitIsTheIntegerReadingOfTheStoredText) {
  struct Case {
    const char* text;  // nullptr: no LU value
    std::vector<int> reserved;
  };
  const std::string missing = std::to_string(kMissingLogicalUnit);  // neither reserved nor released
  const Case cases[] = {
      {"32", {32}}, {"040", {40}},         {"  33", {33}}, {"\t34", {34}}, {"0x20", {0}},
      {"-7", {-7}}, {missing.c_str(), {}}, {"", {}},       {nullptr, {}},
  };
  for (const Case& c : cases) {
    const std::string label = c.text == nullptr ? "no value" : c.text;
    fakes::EntryFixture installation;
    std::map<std::string, std::string> values = {{"Name", "gpib0"}, {"VISAName", "GPIB0"}};
    if (c.text != nullptr) values["LU"] = c.text;
    const std::string key = installation.store.add_entry(values);
    installation.store.logical_units = {32, 40};  // another entry's 32 must survive "040"
    const std::set<int> others = installation.store.logical_units;

    reserve_entry_names(installation.context(), key.c_str());
    EXPECT_EQ(installation.store.calls_of("get_entry_int"),
              Calls{"get_entry_int(intf0, LU, " + std::to_string(kMissingLogicalUnit) + ")"})
        << label;
    Calls expected;
    for (int unit : c.reserved) expected.push_back("reserve_lu(" + std::to_string(unit) + ")");
    EXPECT_EQ(installation.store.calls_of("reserve_lu"), expected) << label;

    installation.store.clear_calls();
    release_entry_names(installation.context(), key.c_str());
    expected.clear();
    for (int unit : c.reserved) expected.push_back("release_lu(" + std::to_string(unit) + ")");
    EXPECT_EQ(installation.store.calls_of("release_lu"), expected) << label;
    std::set<int> left = others;
    for (int unit : c.reserved) left.erase(unit);
    EXPECT_EQ(installation.store.logical_units, left) << label;
  }
}

TEST(ReservationTest, PassesStopWithoutANameAndSkipAMissingVisaName) {
  struct Case {
    const char* label;
    std::map<std::string, std::string> values;
    Calls reserved;
    Calls released;
  };
  const Case cases[] = {
      {"whole",
       {{"Name", "gpib0"}, {"VISAName", "GPIB0"}, {"LU", "32"}},
       {"reserve_name(gpib0)", "reserve_visa_name(GPIB0)", "reserve_lu(32)"},
       {"release_name(gpib0)", "release_visa_name(GPIB0)", "release_lu(32)"}},
      {"no name", {{"VISAName", "GPIB0"}, {"LU", "32"}}, {}, {}},
      {"no VISA name: the unit still counts",
       {{"Name", "gpib0"}, {"LU", "32"}},
       {"reserve_name(gpib0)", "reserve_lu(32)"},
       {"release_name(gpib0)", "release_lu(32)"}},
      {"empty VISA name",
       {{"Name", "gpib0"}, {"VISAName", ""}, {"LU", "32"}},
       {"reserve_name(gpib0)", "reserve_lu(32)"},
       {"release_name(gpib0)", "release_lu(32)"}},
      {"no unit",
       {{"Name", "gpib0"}, {"VISAName", "GPIB0"}},
       {"reserve_name(gpib0)", "reserve_visa_name(GPIB0)"},
       {"release_name(gpib0)", "release_visa_name(GPIB0)"}},
  };
  for (const Case& c : cases) {
    fakes::EntryFixture installation(/*visa=*/false);  // the stored VISA name counts regardless
    const std::string key = installation.store.add_entry(c.values);
    reserve_entry_names(installation.context(), key.c_str());
    EXPECT_EQ(installation.store.changes(), c.reserved) << c.label;
    installation.store.clear_calls();
    release_entry_names(installation.context(), key.c_str());
    EXPECT_EQ(installation.store.changes(), c.released) << c.label;
    EXPECT_TRUE(installation.store.names.empty() && installation.store.visa_names.empty() &&
                installation.store.logical_units.empty())
        << c.label;
  }
}

// The return value tells a real 0 from a text without digits, which the number alone cannot.
// Leading blanks and one sign are accepted, and text after the digits is ignored: "\t-4x" gives
// -4. Numbers outside 32 bits stop at the nearest limit, so 2147483648 becomes INT32_MAX.
TEST(ParseDecimalTextTest, Cases) {
  struct Case {
    const char* text;
    bool has_digits;
    int32_t value;
  };
  const Case cases[] = {
      {nullptr, false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"  3", true, 3},
      {"\t-4x", true, -4},
      {"+12", true, 12},
      {"2147483647", true, INT32_MAX},
      {"2147483648", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"-99999999999999999999", true, INT32_MIN},
      {"99999999999999999999", true, INT32_MAX},
  };
  for (const Case& c : cases) {
    // Starts with a value that no case expects, which proves that the output is set to 0 even when
    // there are no digits or the text is null.
    int32_t value = -7;
    EXPECT_EQ(parse_decimal_text(c.text, &value), c.has_digits) << (c.text ? c.text : "null");
    EXPECT_EQ(value, c.value) << (c.text ? c.text : "null");
  }
}

}  // namespace
}  // namespace brisel
