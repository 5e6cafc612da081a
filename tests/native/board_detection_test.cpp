#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "fake_enumeration.h"
#include "fake_platform.h"
#include "settings/install_settings.h"

namespace brisel {
namespace {

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
constexpr char kIniPath[] = "C:\\Quorra Suite\\plinth\\plinth.ini";
constexpr char kIniShortPath[] = "C:\\QUORRA~1\\plinth\\plinth.ini";
constexpr char kSection[] = "CfgNi488";

// Sets up a machine with a base directory, an NI version and an enumeration that reports whatever
// a test puts in its boards. The base directory plus \plinth\plinth.ini gives kIniPath, for which
// the profile fake also offers a short form.
class BoardDetectionTest : public ::testing::Test {
 protected:
  BoardDetectionTest() {
    fake.registry.put_string(kRoot, "BaseDir", "C:\\Quorra Suite");
    fake.registry.put_string(kNiKey, "CurrentVersion", "2.1");
    fake.profile.short_forms[kIniPath] = kIniShortPath;
  }

  ModuleContext& context() { return *fake.context; }
  // Stores the key under the short path, so detection finds it only while the short form set in
  // the constructor is in place.
  void put_ini(const std::string& key, const std::string& value) {
    fake.profile.put(kIniShortPath, kSection, key, value);
  }
  // Returns the present rows in ascending order and also checks what detection must leave in them:
  // the board number equals the row index and the configured mark is clear. It does not start
  // detection itself, so call detected_board_count first.
  std::vector<int> present_rows() {
    std::vector<int> rows;
    for (int row = 0; row < kBoardCount; ++row) {
      const BoardSlot& slot = context().boards.table.rows[row];
      if (slot.present != 0) {
        rows.push_back(row);
        EXPECT_EQ(slot.boardNumber, row);
        EXPECT_EQ(slot.configured, 0);
      }
    }
    return rows;
  }

  fakes::FakePlatform fake;
  // Its initializer uses fake, so it must stay declared after it.
  fakes::FakeEnumeration& enumeration = fakes::install_fake_enumeration(fake.libraries);
};

TEST_F(BoardDetectionTest, EnumeratedBoardsWithoutIniFile) {
  fake.profile.short_forms.clear();  // no file, so no short form either
  enumeration.boards = {0, 1};
  EXPECT_EQ(detected_board_count(context()), 2);
  EXPECT_EQ(present_rows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(context().boards.forced_board_count, 0);
  EXPECT_STREQ(context().boards.ni_version_text, "2.1");
  for (const std::string& path : fake.profile.paths_read) EXPECT_EQ(path, kIniPath);
  // Ten GPIB keys and AutoDetectCards make 11 reads. The size check also keeps the loop above from
  // passing on an empty list.
  EXPECT_EQ(fake.profile.paths_read.size(), 11u);
}

TEST_F(BoardDetectionTest, DeclarationsAreReadFromTheShortFormOfThePath) {
  put_ini("GPIB3", "Yes");
  fake.libraries.libraries.clear();  // no NI software at all
  EXPECT_EQ(detected_board_count(context()), 1);
  EXPECT_EQ(present_rows(), (std::vector<int>{3}));
  EXPECT_EQ(context().boards.forced_board_count, 1);
  // The registry still holds 2.1, but without the NI library the version text stays empty, and
  // ni_version_ok accepts that.
  EXPECT_STREQ(context().boards.ni_version_text, "");
  EXPECT_EQ(ni_version_ok(context()), 1);
  ASSERT_FALSE(fake.profile.paths_read.empty());
  for (const std::string& path : fake.profile.paths_read) EXPECT_EQ(path, kIniShortPath);
}

// The first three characters decide, in either case: "yEsterday" declares the board, "ye" is too
// short and " yes" fails on its leading blank. "true" does not declare a board, although it does
// switch on AutoDetectCards.
TEST_F(BoardDetectionTest, DeclarationNeedsAValueBeginningWithYes) {
  struct Case {
    const char* value;
    bool declared;
  };
  const Case cases[] = {
      {"yes", true},       {"Yes", true}, {"YES", true},   {"yes please", true},
      {"yEsterday", true}, {"y", false},  {"ye", false},   {"true", false},
      {"1", false},        {"", false},   {" yes", false}, {"no", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string("GPIB7 = \"") + test.value + "\"");
    fakes::FakePlatform local;
    local.registry.put_string(kRoot, "BaseDir", "C:\\Quorra Suite");
    local.profile.put(kIniPath, kSection, "GPIB7", test.value);
    // Keeps enumeration out of the result, so the count comes from GPIB7 alone.
    local.profile.put(kIniPath, kSection, "AutoDetectCards", "no");
    ModuleContext& ctx = *local.context;
    EXPECT_EQ(detected_board_count(ctx), test.declared ? 1 : 0);
    EXPECT_EQ(ctx.boards.table.rows[7].present, test.declared ? 1 : 0);
    EXPECT_EQ(ctx.boards.table.rows[7].boardNumber, test.declared ? 7 : 0);
    EXPECT_EQ(ctx.boards.forced_board_count, test.declared ? 1 : 0);
  }
}

// A missing key leaves enumeration on, while a key with an empty value turns it off. A value
// beginning with "true" or "yes" in either case keeps it on; "tru" and "0" turn it off just as
// "FALSE" does.
TEST_F(BoardDetectionTest, AutoDetectCardsDecidesWhetherEnumerationRuns) {
  struct Case {
    const char* value;  // null: no such key
    bool runs;
  };
  const Case cases[] = {
      {nullptr, true},   {"true", true},   {"TRUE", true}, {"Yes", true},
      {"yes sir", true}, {"FALSE", false}, {"no", false},  {"0", false},
      {"", false},       {"tru", false},   {"ye", false},  {" true", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value == nullptr ? "no key" : test.value);
    fakes::FakePlatform local;
    local.registry.put_string(kRoot, "BaseDir", "C:\\Quorra Suite");
    local.registry.put_string(kNiKey, "CurrentVersion", "2.1");
    local.profile.put(kIniPath, kSection, "GPIB0", "no");  // the section exists
    if (test.value != nullptr) local.profile.put(kIniPath, kSection, "AutoDetectCards", test.value);
    fakes::FakeEnumeration& script = fakes::install_fake_enumeration(local.libraries);
    script.boards = {5};
    ModuleContext& ctx = *local.context;
    EXPECT_EQ(detected_board_count(ctx), test.runs ? 1 : 0);
    EXPECT_EQ(script.calls, test.runs ? 1 : 0);
    // The registry holds 2.1 in every case, so the empty text shows that the version is taken over
    // only when enumeration runs.
    EXPECT_STREQ(ctx.boards.ni_version_text, test.runs ? "2.1" : "");
  }
}

TEST_F(BoardDetectionTest, BoardDeclaredAndEnumeratedIsCountedTwice) {
  put_ini("GPIB2", "yes");
  enumeration.boards = {2};
  // One declaration and one enumerated board are added without being compared, yet both land in
  // row 2. The count can therefore exceed the number of present rows.
  EXPECT_EQ(detected_board_count(context()), 2);
  EXPECT_EQ(present_rows(), (std::vector<int>{2}));
  EXPECT_EQ(context().boards.forced_board_count, 1);
}

TEST_F(BoardDetectionTest, DeclarationsAndEnumerationTogether) {
  put_ini("GPIB9", "yes");
  put_ini("GPIB4", "YES");
  enumeration.boards = {0, 4, 6};
  // Two declarations plus three enumerated boards give 5, but board 4 comes from both sources, so
  // four rows are present.
  EXPECT_EQ(detected_board_count(context()), 5);
  EXPECT_EQ(present_rows(), (std::vector<int>{0, 4, 6, 9}));
  EXPECT_EQ(context().boards.forced_board_count, 2);
}

TEST_F(BoardDetectionTest, NoBoardAnywhereCountsZero) {
  EXPECT_EQ(detected_board_count(context()), 0);
  EXPECT_TRUE(present_rows().empty());
  EXPECT_EQ(enumeration.calls, 1);
}

TEST_F(BoardDetectionTest, DetectionRunsOnceAndKeepsItsCount) {
  enumeration.boards = {1};
  EXPECT_EQ(detected_board_count(context()), 1);
  // A second detection would now find one declaration and three enumerated boards, 4 in all; the
  // stored count of 1 must come back instead.
  put_ini("GPIB5", "yes");
  enumeration.boards = {1, 2, 3};
  EXPECT_EQ(detected_board_count(context()), 1);
  EXPECT_EQ(enumeration.calls, 1);
  EXPECT_EQ(present_rows(), (std::vector<int>{1}));
  EXPECT_TRUE(context().boards.detection_done);
}

TEST_F(BoardDetectionTest, ShortFormThatDoesNotFitLeavesThePath) {
  fake.profile.short_forms[kIniPath] = std::string(kPathTextSize, 'S');
  fake.profile.put(kIniPath, kSection, "GPIB1", "yes");
  EXPECT_EQ(detected_board_count(context()), 1);
  EXPECT_EQ(present_rows(), (std::vector<int>{1}));
  for (const std::string& path : fake.profile.paths_read) EXPECT_EQ(path, kIniPath);
}

TEST_F(BoardDetectionTest, BaseDirectoryTooLongForTheIniPathMeansNoIniFile) {
  // The directory itself fits its own buffer; with "\plinth\plinth.ini" it would not fit 256.
  std::string long_directory = "C:\\" + std::string(240, 'd');
  fake.registry.put_string(kRoot, "BaseDir", long_directory);
  // The full path would have 243 + 18 = 261 characters; this is the 255 that a 256-byte buffer
  // could hold. The keys stored under it would add board 0 and stop enumeration if a truncated
  // path were ever read.
  std::string cut_path = (long_directory + "\\plinth\\plinth.ini").substr(0, 255);
  fake.profile.put(cut_path, kSection, "GPIB0", "yes");
  fake.profile.put(cut_path, kSection, "AutoDetectCards", "no");
  enumeration.boards = {8};
  EXPECT_EQ(detected_board_count(context()), 1);
  EXPECT_EQ(present_rows(), (std::vector<int>{8}));
  EXPECT_EQ(context().boards.forced_board_count, 0);
  EXPECT_TRUE(fake.profile.paths_read.empty());
  EXPECT_EQ(enumeration.calls, 1);
}

TEST_F(BoardDetectionTest, LongValuesAreReadIntoTheirBufferAndStillDeclare) {
  // The values are 203 and 205 characters long, and their beginnings must still decide: the board
  // is declared and enumeration stays off.
  put_ini("GPIB6", "YES" + std::string(200, 'x'));
  put_ini("AutoDetectCards", "FALSE" + std::string(200, 'x'));
  EXPECT_EQ(detected_board_count(context()), 1);
  EXPECT_EQ(present_rows(), (std::vector<int>{6}));
  EXPECT_EQ(enumeration.calls, 0);
}

}  // namespace
}  // namespace brisel
