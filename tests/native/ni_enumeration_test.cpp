/*
 * Checks how board flags and a version text are obtained from the enumeration library and the
 * registry, and how the version then passes or fails a gate. A test scripts the fake library's
 * answer, board list and count, places the library somewhere in the fake file system, and stores a
 * version value. The shared helper then runs the enumeration on deliberately dirty buffers, turns
 * the flags into a list of board numbers and checks that the library, memory and registry keys
 * were all released. The gate tests skip the enumeration and write the version text into the
 * context themselves.
 */
#include "boards/ni_enumeration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_enumeration.h"
#include "fake_platform.h"

namespace brisel {
namespace {

constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
using fakes::EnumerationLibrary;

// Board numbers whose flag came back nonzero, in ascending order, and the version text up to its
// NUL.
struct EnumerationResult {
  std::vector<int> flagged;
  std::string version;
};

// Runs the enumeration with stale flags and version text, and checks that nothing outlives
// the call: the library, the buffer and the registry key.
EnumerationResult enumerate(fakes::FakePlatform& fake, int32_t limit = 10,
                            int32_t version_size = 20) {
  // Neither filler is a valid result: a flag left at 0x55 fails the 0-or-1 check below, and a
  // version left as z characters differs from the expected text. The enumeration therefore has to
  // write all its outputs, even when it finds nothing.
  std::vector<int32_t> flags(limit, 0x55);
  std::vector<char> version(version_size, 'z');
  enumerate_ni_boards(*fake.context, flags.data(), limit, version.data(), version_size);
  EnumerationResult result;
  for (int board = 0; board < limit; ++board) {
    EXPECT_TRUE(flags[board] == 0 || flags[board] == 1) << "flag " << board;
    if (flags[board] != 0) result.flagged.push_back(board);
  }
  // With a size of 0 there is no byte to hold a NUL, so the vector's data must not be read as a
  // string.
  if (version_size > 0) result.version = version.data();
  // These hold on the failure paths too, since the cases with a missing export or a failed
  // allocation come through here.
  EXPECT_EQ(fake.libraries.loaded_count(), 0);
  EXPECT_EQ(fake.memory.live_blocks, 0);
  EXPECT_EQ(fake.registry.open_keys(), 0);
  return result;
}

class NiEnumerationTest : public ::testing::Test {
 protected:
  fakes::FakePlatform fake;
};

// Boards are believed when the library answers nonzero, of either sign. The version has another
// condition: it is read once the call could be made, even if the call then answers 0, but stays
// empty when the library, its export or the buffer is missing.
TEST_F(NiEnumerationTest, WhatIsReportedAndWhetherTheVersionIsRead) {
  struct Case {
    const char* name;
    std::optional<EnumerationLibrary> library;  // none: no such library
    bool allocation_fails;
    int answer;
    std::vector<int32_t> boards;
    // The number of records the library reports, kept apart from the list so that the two can
    // disagree: a count of 2 with boards 1, 2, 3 flags 1 and 2, and a zero or negative count flags
    // none.
    std::optional<int32_t> count;
    std::vector<int> flagged;
    const char* version;
  };
  // With the default limit of 10, valid boards are 0 to 9, so 10 is the first number ignored above
  // the range and -1 the first below it. A bad record is skipped without ending the scan: 2 is
  // still flagged after -1 and 10. A repeated number sets the same flag again.
  const Case cases[] = {
      {"boards 0 and 1", EnumerationLibrary::present, false, 1, {0, 1}, {}, {0, 1}, "2.1"},
      {"any nonzero answer", EnumerationLibrary::present, false, -7, {4}, {}, {4}, "2.1"},
      {"no library", std::nullopt, false, 1, {0, 1}, {}, {}, ""},
      {"library only in the current directory",
       EnumerationLibrary::only_in_current_directory,
       false,
       1,
       {0, 1},
       {},
       {},
       ""},
      {"library without the export", EnumerationLibrary::without_export, false, 1, {0}, {}, {}, ""},
      {"allocation fails", EnumerationLibrary::present, true, 1, {0}, {}, {}, ""},
      {"failed call still reads the version",
       EnumerationLibrary::present,
       false,
       0,
       {0, 1},
       {},
       {},
       "2.1"},
      {"repeated board number",
       EnumerationLibrary::present,
       false,
       1,
       {0, 3, 3},
       {},
       {0, 3},
       "2.1"},
      {"out-of-range board numbers",
       EnumerationLibrary::present,
       false,
       1,
       {-1, 10, 2, 1000, INT32_MIN},
       {},
       {2},
       "2.1"},
      {"count below the records",
       EnumerationLibrary::present,
       false,
       1,
       {1, 2, 3},
       2,
       {1, 2},
       "2.1"},
      {"zero count", EnumerationLibrary::present, false, 1, {1}, 0, {}, "2.1"},
      {"negative count", EnumerationLibrary::present, false, 1, {1}, -1, {}, "2.1"},
      {"most negative count", EnumerationLibrary::present, false, 1, {1}, INT32_MIN, {}, "2.1"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A platform for each case, because scripts, placed libraries and recorded paths would
    // otherwise carry over to the next one.
    fakes::FakePlatform platform;
    platform.registry.put_string(kNiKey, "CurrentVersion", "2.1");
    fakes::FakeEnumeration& script = fakes::install_fake_enumeration(
        platform.libraries, test.library.value_or(EnumerationLibrary::present));
    // The installer has to be given some kind of library, so the case without one installs the
    // normal kind and then empties the set.
    if (!test.library) platform.libraries.libraries.clear();
    platform.memory.fail = test.allocation_fails;
    script.answer = test.answer;
    script.boards = test.boards;
    script.count = test.count;
    EnumerationResult result = enumerate(platform);
    EXPECT_EQ(result.flagged, test.flagged);
    EXPECT_EQ(result.version, test.version);
    // Holds for successful cases as well: the copy in the current directory must not be tried even
    // when another one is found.
    for (const std::string& path : platform.libraries.loaded_paths) {
      EXPECT_NE(path, fakes::kCurrentDirectoryEnumerationPath);
    }
  }
}

TEST_F(NiEnumerationTest, LibraryIsFoundAsTheSystemSearchWouldLessTheCurrentDirectory) {
  // The host program's directory, the system directory, the 16-bit system directory, the
  // Windows directory, then PATH in its order, each by full path; a PATH entry that depends
  // on the current directory or drive is never tried.
  const std::string beside_host = "C:\\Host\\GPIBN32.DLL";
  const std::string in_system = "C:\\Windows\\system32\\GPIBN32.DLL";
  const std::string in_system16 = "C:\\Windows\\System\\GPIBN32.DLL";
  const std::string in_windows = "C:\\Windows\\GPIBN32.DLL";
  const std::vector<std::string> system_search = {beside_host, in_system, in_system16, in_windows};
  // The expected attempts when the search gets past the four fixed directories and goes on to
  // PATH.
  auto then = [&](std::vector<std::string> more) {
    std::vector<std::string> tried = system_search;
    tried.insert(tried.end(), more.begin(), more.end());
    return tried;
  };
  struct Case {
    const char* name;
    std::string host;  // "": not known
    std::string path_variable;
    std::vector<std::string> placed;
    // Full paths in the order they are attempted, including those where no file is placed; the
    // list ends at the first hit.
    std::vector<std::string> tried;
    bool found;
  };
  // In the long PATH case the first six entries are skipped: dot, bin, the empty one, the one
  // without a drive, the drive-relative one and the quoted one. The seventh, E:\First\, already
  // ends in a backslash and must not get a second. It holds the library, so D:\NI is not tried
  // although a copy is there too.
  const Case cases[] = {
      {"beside the host wins",
       "C:\\Host",
       "D:\\NI",
       {beside_host, in_system, "D:\\NI\\GPIBN32.DLL"},
       {beside_host},
       true},
      {"the system directory before PATH",
       "C:\\Host",
       "D:\\NI",
       {in_system, "D:\\NI\\GPIBN32.DLL"},
       {beside_host, in_system},
       true},
      {"the Windows directory", "C:\\Host", "", {in_windows}, system_search, true},
      {"only on PATH",
       "C:\\Host",
       "D:\\NI;E:\\Other",
       {"D:\\NI\\GPIBN32.DLL"},
       then({"D:\\NI\\GPIBN32.DLL"}),
       true},
      {"PATH in its order, what depends on the current directory skipped",
       "C:\\Host",
       ".;bin;;\\rooted;C:drive;\"C:\\Quoted\";E:\\First\\;D:\\NI",
       {"E:\\First\\GPIBN32.DLL", "D:\\NI\\GPIBN32.DLL"},
       then({"E:\\First\\GPIBN32.DLL"}),
       true},
      {"a share and a name outside the code page on PATH",
       "C:\\Host",
       "\\\\srv\\ni;D:\\Łódź",
       {"D:\\Łódź\\GPIBN32.DLL"},
       then({"\\\\srv\\ni\\GPIBN32.DLL", "D:\\Łódź\\GPIBN32.DLL"}),
       true},
      {"nowhere the search looks", "C:\\Host", "D:\\NI", {}, then({"D:\\NI\\GPIBN32.DLL"}), false},
      {"host directory not known",
       "",
       "",
       {in_windows},
       {in_system, in_system16, in_windows},
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    fakes::FakePlatform platform;
    platform.registry.put_string(kNiKey, "CurrentVersion", "2.1");
    // Starting from a copy in the current directory alone means that a case finds the library just
    // where it places it, and that the not-found case has a tempting copy to pass over.
    fakes::FakeEnumeration& script = fakes::install_fake_enumeration(
        platform.libraries, EnumerationLibrary::only_in_current_directory);
    script.boards = {0, 1};
    platform.libraries.application_directory_path = test.host;
    platform.libraries.path_variable = test.path_variable;
    for (const std::string& path : test.placed) {
      fakes::place_fake_enumeration_at(platform.libraries, path);
    }
    EnumerationResult result = enumerate(platform);
    EXPECT_EQ(platform.libraries.loaded_paths, test.tried);
    EXPECT_EQ(result.flagged, (test.found ? std::vector<int>{0, 1} : std::vector<int>{}));
    EXPECT_EQ(result.version, test.found ? "2.1" : "");
  }
}

// Record 99, the last one, holds the one valid board and the others hold -1. Stopping a record
// early would lose board 6, and counts from 101 to INT32_MAX must all be cut to 100.
TEST_F(NiEnumerationTest, CountAboveTheRecordsExaminesOnlyTheHundredInTheBuffer) {
  fakes::FakeEnumeration& script = fakes::install_fake_enumeration(fake.libraries);
  script.boards.assign(100, -1);
  script.boards[99] = 6;
  for (int32_t count : {101, 5000, INT32_MAX}) {
    SCOPED_TRACE(count);
    script.count = count;
    EXPECT_EQ(enumerate(fake).flagged, std::vector<int>{6});
  }
}

// Valid boards run from 0 to limit - 1. With a limit of 3, board 3 is just outside and is dropped
// with 9; with a limit of 0 there is no flag to set.
TEST_F(NiEnumerationTest, FlagsBeyondTheLimitAreNeverWritten) {
  fakes::FakeEnumeration& script = fakes::install_fake_enumeration(fake.libraries);
  script.boards = {0, 2, 3, 9};
  EXPECT_EQ(enumerate(fake, 3).flagged, (std::vector<int>{0, 2}));
  EXPECT_EQ(enumerate(fake, 0).flagged, std::vector<int>{});
}

TEST_F(NiEnumerationTest, VersionTextFromTheRegistryValue) {
  struct Case {
    const char* name;
    // An empty vector is different from none: the value then exists with zero bytes. The key
    // exists in both cases.
    std::optional<std::vector<uint8_t>> stored;  // none: no such value
    int32_t version_size;
    const char* version;
  };
  auto text = [](const std::string& value) {
    return std::vector<uint8_t>(value.begin(), value.end());
  };
  const std::string digits25 = "1234567890123456789012345";
  // Two sizes matter. The stored value may take up to 32 bytes: 32 sevens are accepted, but with a
  // NUL they make 33 and the text is empty. The result is then cut to the version buffer less its
  // NUL, so 20 bytes give 19 characters, 4 give "2.1" and 1 gives nothing. The explicit length 8
  // keeps the bytes after the inner NUL, which a plain literal would lose.
  const Case cases[] = {
      {"plain text", text(std::string("2.1") + '\0'), 20, "2.1"},
      {"text without its NUL", text("2.1"), 20, "2.1"},
      {"text ending before the returned size", text(std::string("1.5\0junk", 8)), 20, "1.5"},
      {"25 characters", text(digits25 + '\0'), 20, "1234567890123456789"},
      {"32 bytes without NUL", text(std::string(32, '7')), 20, "7777777777777777777"},
      {"more than 32 bytes", text(std::string(32, '7') + '\0'), 20, ""},
      {"empty text", text(std::string(1, '\0')), 20, ""},
      {"no bytes", std::vector<uint8_t>{}, 20, ""},
      {"no such value", std::nullopt, 20, ""},
      {"small version buffer", text(std::string("2.1.3") + '\0'), 4, "2.1"},
      {"one-byte version buffer", text(std::string("2.1") + '\0'), 1, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    fakes::FakePlatform platform;
    fakes::install_fake_enumeration(platform.libraries);
    platform.registry.add_key(kNiKey);
    // Stored as raw bytes so that a case decides both the size and whether a NUL is present.
    if (test.stored) platform.registry.put_raw(kNiKey, "CurrentVersion", 1, *test.stored);
    EXPECT_EQ(enumerate(platform, 10, test.version_size).version, test.version);
  }
}

// The failures go from the outside in: no key, a key that will not open, a value that will not
// read. The last step reads the same value with the failures lifted, showing that the empty texts
// came from them.
TEST_F(NiEnumerationTest, UnreadableVersionLeavesTheTextEmpty) {
  fakes::install_fake_enumeration(fake.libraries);
  EXPECT_EQ(enumerate(fake).version, "");  // no NI key at all
  fake.registry.put_string(kNiKey, "CurrentVersion", "2.1");
  fake.registry.failing_opens.insert(kNiKey);
  EXPECT_EQ(enumerate(fake).version, "");
  fake.registry.failing_opens.clear();
  fake.registry.failing_queries.insert("CurrentVersion");
  EXPECT_EQ(enumerate(fake).version, "");
  fake.registry.failing_queries.clear();
  EXPECT_EQ(enumerate(fake).version, "2.1");
}

// The gate is a text comparison against "1.5", not a numeric one, and a nonzero forced board count
// passes it whatever the version.
TEST_F(NiEnumerationTest, VersionGateComparesTextsByteByByte) {
  struct Case {
    const char* version;
    int passes;
  };
  // The first differing byte decides. "1.10" fails since 1 sorts before 5, while "10" passes since
  // 0 (0x30) sorts after the dot (0x2E). "\xC1" passes, so bytes compare as unsigned. "1." and "1"
  // fail as shorter prefixes.
  const Case cases[] = {
      {"1.5", 1},  {"1.5.1", 1}, {"2.0", 1},  {"10", 1}, {"1.6", 1}, {"\xC1", 1}, {"1.4", 0},
      {"1.45", 0}, {"1.10", 0},  {" 1.5", 0}, {"", 0},   {"1.", 0},  {"1", 0},
  };
  for (const Case& test : cases) {
    for (int32_t forced : {0, 1, 3}) {
      SCOPED_TRACE(std::string("\"") + test.version + "\", declared " + std::to_string(forced));
      fakes::FakePlatform local;
      local.context->boards.forced_board_count = forced;
      std::snprintf(local.context->boards.ni_version_text, kNiVersionTextSize, "%s", test.version);
      EXPECT_EQ(ni_version_ok(*local.context), forced != 0 ? 1 : test.passes);
    }
  }
}

}  // namespace
}  // namespace brisel
