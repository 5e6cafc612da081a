/*
 * Checks the default values proposed for a board's interface record, and the row text formed from
 * a VISA name and a plain name. The defaults tests set up which names and logical units the fake
 * store holds as taken, fill a record through one helper, then compare the record and what the
 * store was asked. The row tests need no store and compare the formatted text directly.
 */
#include "entries/interface_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fake_utility_library.h"

namespace brisel {
namespace {

using Calls = std::vector<std::string>;

// The board number is the input and must be set before the fill; the rest starts zeroed, so a
// nonzero value read back was put there by the fill.
InterfaceRecord defaults_for(fakes::EntryFixture& installation, int board_number) {
  InterfaceRecord record = {};
  record.boardNumber = board_number;
  fill_default_record(installation.context(), record);
  return record;
}

// The unit is 32 plus the number the names settled on, here 0. The call list is compared whole, so
// order counts too: both names first, then the unit.
TEST(DefaultRecordTest, BoardZeroWithNothingReserved) {
  fakes::EntryFixture installation;
  const InterfaceRecord record = defaults_for(installation, 0);
  EXPECT_STREQ(record.name, "gpib0");
  EXPECT_STREQ(record.visaName, "GPIB0");
  EXPECT_STREQ(record.visaIntfType, "GPIB");
  EXPECT_EQ(record.logicalUnit, 32);
  EXPECT_EQ(record.boardNumber, 0);
  EXPECT_EQ(record.busAddress, 21);
  EXPECT_EQ(record.systemController, 1);
  EXPECT_EQ(record.startWithRenTrue, 1);
  EXPECT_EQ(record.iopenTimeout, 10000);
  EXPECT_EQ(record.irqLoopDelay, 30);
  // Only questions: nothing is reserved.
  EXPECT_EQ(
      installation.store.calls,
      (Calls{"name_is_available(gpib0)", "visa_name_is_available(GPIB0)", "lu_is_available(32)"}));
}

// The taken GPIB0 still pushes the search on to 1, so the name is gpib1 and the unit 32 + 1 = 33,
// though the VISA name shown is n/a.
TEST(DefaultRecordTest, WithoutVisaTheVisaNameIsStillAskedForButShownAsNotAvailable) {
  fakes::EntryFixture installation(/*visa=*/false);
  installation.store.visa_names.insert("GPIB0");
  const InterfaceRecord record = defaults_for(installation, 0);
  EXPECT_STREQ(record.name, "gpib1");
  EXPECT_STREQ(record.visaName, "n/a");
  EXPECT_STREQ(record.visaIntfType, "GPIB");
  EXPECT_EQ(record.logicalUnit, 33);
}

TEST(DefaultRecordTest, TakenNamesAndLogicalUnits) {
  struct Case {
    const char* label;
    int board;
    std::set<std::string> names;
    std::set<std::string> visa_names;
    std::set<int> logical_units;
    const char* name;
    const char* visa_name;
    int logical_unit;
  };
  // One number serves both names. With gpib0, GPIB1 and gpib2 taken, 0, 1 and 2 each fail on one
  // of the pair, 3 is free in both, and the unit is 32 + 3 = 35. A taken unit moves the unit
  // alone: 34 and 35 taken gives 36 beside gpib2.
  const Case cases[] = {
      {"ZERN name taken: both names move on, units from 34",
       1,
       {"gpib1"},
       {},
       {},
       "gpib2",
       "GPIB2",
       34},
      {"VISA name taken: the free ZERN name is not used",
       0,
       {},
       {"GPIB0"},
       {},
       "gpib1",
       "GPIB1",
       33},
      {"several names taken", 0, {"gpib0", "gpib2"}, {"GPIB1"}, {}, "gpib3", "GPIB3", 35},
      {"units 32 and 33 taken", 0, {}, {}, {32, 33}, "gpib0", "GPIB0", 34},
      {"the unit search starts from the names' number",
       1,
       {"gpib1"},
       {},
       {34, 35},
       "gpib2",
       "GPIB2",
       36},
      {"names of other boards do not matter", 5, {"gpib0", "gpib4"}, {}, {}, "gpib5", "GPIB5", 37},
  };
  for (const Case& c : cases) {
    fakes::EntryFixture installation;
    installation.store.names = c.names;
    installation.store.visa_names = c.visa_names;
    installation.store.logical_units = c.logical_units;
    const InterfaceRecord record = defaults_for(installation, c.board);
    EXPECT_STREQ(record.name, c.name) << c.label;
    EXPECT_STREQ(record.visaName, c.visa_name) << c.label;
    EXPECT_EQ(record.logicalUnit, c.logical_unit) << c.label;
    EXPECT_EQ(record.boardNumber, c.board) << c.label;
    EXPECT_TRUE(installation.store.changes().empty()) << c.label;
  }
}

TEST(InterfaceRowTest, Texts) {
  struct Case {
    const char* visa_name;
    const char* name;
    const char* row;
  };
  // A real VISA name gets a leading space and n/a does not; an empty text on either side becomes
  // n/a.
  const Case cases[] = {
      {"GPIB0", "gpib0", " GPIB0\tgpib0"},
      {"n/a", "gpib0", "n/a\tgpib0"},
      {"", "gpib1", "n/a\tgpib1"},
      {"n/a", "", "n/a\tn/a"},
      {"", "", "n/a\tn/a"},
      {"GPIB2", "", " GPIB2\tn/a"},
      {"N/A", "x", " N/A\tx"},  // only the exact text stands for no VISA name
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(format_interface_row(c.visa_name, c.name).text, c.row)
        << c.visa_name << "|" << c.name;
  }
}

// The row must hold 1 + 31 + 1 + 31 = 64 characters and its NUL.
TEST(InterfaceRowTest, LongestNamesFitWhole) {
  const std::string visa_name(31, 'V');
  const std::string name(31, 'z');
  EXPECT_EQ(std::string(format_interface_row(visa_name.c_str(), name.c_str()).text),
            " " + visa_name + "\t" + name);
}

}  // namespace
}  // namespace brisel
