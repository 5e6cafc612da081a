// The table of utility-library answers (utility_library_cases.h) against the fake in both its
// configurations; tests/wine runs the same table against tarnex32.dll.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fake_utility_library.h"
#include "utility_library_cases.h"

namespace brisel {
namespace {

using conformance::Case;
using conformance::Left;
using conformance::Slots;
using conformance::utility_library_cases;

// Runs every case on a fresh library of the configuration, set up as given, and expects the
// answer the case names for it.
template <typename Library, typename Setup, typename Expected>
void expect_answers(Setup setup, Expected expected) {
  for (const Case& c : utility_library_cases()) {
    Library library;
    setup(library);
    UtilityEntryTable table{};
    Library::fill_table(table);
    EXPECT_EQ(c.run(Slots(table)), expected(c)) << c.label;
  }
}

TEST(UtilityLibraryConformanceTest, TheFakeGivesItsAnswers) {
  expect_answers<fakes::FakeUtilityLibrary>([](fakes::FakeUtilityLibrary&) {},
                                            [](const Case& c) { return c.fake; });
}

TEST(UtilityLibraryConformanceTest, TheFastConfigurationAnswersAsTheFakeWithoutALog) {
  expect_answers<fakes::FastUtilityLibrary>([](fakes::FastUtilityLibrary&) {},
                                            [](const Case& c) { return c.fake; });

  fakes::FastUtilityLibrary library;
  UtilityEntryTable table{};
  library.fill_table(table);
  utility_library_cases().front().run(Slots(table));
  EXPECT_TRUE(library.calls.empty());
  EXPECT_GT(library.call_count, 0u);
}

// Read as tarnex32.dll reads, the fake answers every integer-reading case as tarnex32.dll
// does, and every other case as before.
TEST(UtilityLibraryConformanceTest, TheFakeReadingAsTarnex32GivesItsIntegerAnswers) {
  expect_answers<fakes::FakeUtilityLibrary>(
      [](fakes::FakeUtilityLibrary& library) { library.int_reading = fakes::IntReading::tarnex32; },
      [](const Case& c) { return c.left == Left::int_reading ? c.tarnex32 : c.fake; });
}

// A failure names its case by label: no two cases share one.
TEST(UtilityLibraryConformanceTest, EveryCaseIsNamedOnce) {
  std::set<std::string> labels;
  for (const Case& c : utility_library_cases()) {
    EXPECT_TRUE(labels.insert(c.label).second) << c.label;
  }
}

}  // namespace
}  // namespace brisel
