// The module under both integer readings of the utility library: the lenient one
// (IntReading::fake: no digits read as 0, a number outside the 32-bit range clamped) and
// tarnex32.dll's, the fake's default (either gives the default), wherever a stored value that is
// not plain decimal text leads to another outcome. The readings themselves are in
// utility_library_cases.h.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"
#include "fake_utility_library.h"
#include "stored_entry.h"

namespace brisel {
namespace {

using fakes::IntReading;

struct Reading {
  IntReading reading;
  const char* name;
};
const Reading kReadings[] = {{IntReading::fake, "fake"}, {IntReading::tarnex32, "tarnex32"}};

// Validation of an entry for board 0 whose logical unit is stored as the text: accepted with
// the unit the reading gives, or rejected as an entry without a unit.
TEST(IntegerReadingTest, ValidationOfALogicalUnitThatIsNotPlainDecimal) {
  struct Case {
    const char* text;
    int fake_unit;  // accepted with this unit under the fake's reading
    // tarnex32.dll's reading gives -1, the missing unit: rejected
  };
  const Case cases[] = {{"abc", 0}, {"-", 0}, {"2147483648", 2147483647}};
  for (const Case& c : cases) {
    for (const Reading& r : kReadings) {
      SCOPED_TRACE(std::string(c.text) + ", " + r.name);
      fakes::EntryFixture installation;
      installation.add_board(0);
      installation.store.int_reading = r.reading;
      const std::string key =
          installation.store.add_entry(fakes::whole_entry("gpib0", "GPIB0", c.text));
      const int result = valid_existing_interface_entry(installation.context(), key.c_str());
      const auto& boxes = installation.fake.user.boxes;
      if (r.reading == IntReading::fake) {
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(installation.store.logical_units, std::set<int>{c.fake_unit});
        EXPECT_TRUE(installation.configured(0));
      } else {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "gpib0 - Invalid Entry");
        EXPECT_TRUE(installation.store.logical_units.empty());
        EXPECT_TRUE(installation.store.names.empty());
        // Rejected, the entry still names board 0: no second entry is made for it.
        EXPECT_TRUE(installation.configured(0));
      }
    }
  }
}

// Acceptance rewrites "EnableExport" as the low byte of its integer reading: two stored
// bytes are 0x0201 to the fake, the default 0 to tarnex32.dll.
TEST(IntegerReadingTest, ValidationRewritesEnableExportFromItsReading) {
  for (const Reading& r : kReadings) {
    SCOPED_TRACE(r.name);
    fakes::EntryFixture installation;
    installation.add_board(0);
    installation.store.int_reading = r.reading;
    const std::string key = installation.store.add_entry(fakes::whole_entry());
    installation.store.put_bytes(key, "EnableExport", {1, 2});
    ASSERT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
    const std::vector<uint8_t> expected = {r.reading == IntReading::fake ? uint8_t{1} : uint8_t{0}};
    EXPECT_EQ(installation.store.bytes(key, "EnableExport"), expected);
  }
}

// Opening an existing entry reads it: a bus address without digits is 0 to the fake and the
// default 31 to tarnex32.dll. The board number is the module's own reading of the stored
// text whatever the library answers: one beyond the 32-bit range is board 2147483647 under
// both readings (unreadable: outside 0 to 9), as validation and delete read it.
TEST(IntegerReadingTest, ReadingAnEntryForTheDialog) {
  struct Case {
    const char* value;
    const char* text;
    int fake_result;
    int fake_field;
    int tarnex32_result;
    int tarnex32_field;
  };
  const Case cases[] = {
      {"BoardNumber", "99999999999999999999", 0, 2147483647, 0, 2147483647},
      {"BusAddress", "abc", 1, 0, 1, kMissingBusAddress},
      {"IopenTimeout", "-", 1, 0, 1, kMissingIopenTimeout},
  };
  for (const Case& c : cases) {
    for (const Reading& r : kReadings) {
      SCOPED_TRACE(std::string(c.value) + " " + c.text + ", " + r.name);
      fakes::EntryFixture installation;
      installation.store.int_reading = r.reading;
      fakes::EntryTexts texts = fakes::whole_entry();
      texts[c.value] = c.text;
      const std::string key = installation.store.add_entry(texts);
      InterfaceRecord record = {};
      const int result = read_entry_values(installation.context(), key.c_str(), record);
      const int field = std::string(c.value) == "BoardNumber"  ? record.boardNumber
                        : std::string(c.value) == "BusAddress" ? record.busAddress
                                                               : record.iopenTimeout;
      const bool fake = r.reading == IntReading::fake;
      EXPECT_EQ(result, fake ? c.fake_result : c.tarnex32_result);
      EXPECT_EQ(field, fake ? c.fake_field : c.tarnex32_field);
    }
  }
}

}  // namespace
}  // namespace brisel
