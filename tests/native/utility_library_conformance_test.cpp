// The table of utility-library answers (utility_library_cases.h) against the fake in both its
// configurations and under each of its options; tests/wine runs the same table against
// tarnex32.dll.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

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

TEST(UtilityLibraryConformanceTest, TheFakeAnswersAsTarnex32) {
  expect_answers<fakes::FakeUtilityLibrary>([](fakes::FakeUtilityLibrary&) {},
                                            [](const Case& c) { return c.tarnex32; });
}

TEST(UtilityLibraryConformanceTest, TheFastConfigurationAnswersAsTheFakeWithoutALog) {
  expect_answers<fakes::FastUtilityLibrary>([](fakes::FastUtilityLibrary&) {},
                                            [](const Case& c) { return c.tarnex32; });

  fakes::FastUtilityLibrary library;
  UtilityEntryTable table{};
  library.fill_table(table);
  utility_library_cases().front().run(Slots(table));
  EXPECT_TRUE(library.calls.empty());
  EXPECT_GT(library.call_count, 0u);
}

// Each option gives the other answer in its own cases and changes no other case.
TEST(UtilityLibraryConformanceTest, EachOptionGivesTheOtherAnswerOfItsCases) {
  using Library = fakes::FakeUtilityLibrary;
  const std::pair<Left, std::function<void(Library&)>> kOptions[] = {
      {Left::int_reading, [](Library& l) { l.int_reading = fakes::IntReading::fake; }},
      {Left::new_keys, [](Library& l) { l.new_keys = fakes::NewKeys::from_Intf1; }},
      {Left::value_names, [](Library& l) { l.value_names = fakes::ValueNames::exact_case; }},
      {Left::text_results, [](Library& l) { l.text_results = fakes::TextResults::length; }},
      {Left::writes, [](Library& l) { l.writes = fakes::Writes::any; }},
      {Left::handles, [](Library& l) { l.handles = fakes::Handles::any_key; }},
      {Left::reservations, [](Library& l) { l.reservations = fakes::Reservations::always_one; }},
      {Left::visa,
       [](Library& l) {
         l.visa_config_answer = 1;
         l.sync_visa_answer = 0;
       }},
  };
  for (const auto& [option, set] : kOptions) {
    SCOPED_TRACE(static_cast<int>(option));
    expect_answers<Library>(
        set, [option = option](const Case& c) { return c.left == option ? c.other : c.tarnex32; });
  }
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
