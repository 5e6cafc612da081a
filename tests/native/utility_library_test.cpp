#include "plugin/utility_library.h"

#include <gtest/gtest.h>

#include <string>

#include "contract/utility_view.h"
#include "fake_platform.h"

namespace brisel {
namespace {

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kLibraryPath[] = "C:\\Quorra\\plinth\\tarnex32.dll";
// Differs from kLibraryPath only in case, so a test can tell whether the loader was given the path
// built from BaseDir or the one the file check answered.
constexpr char kFullPath[] = "C:\\QUORRA\\PLINTH\\TARNEX32.DLL";

// What fake_get_entry_points answers. Only 0 lets the load succeed; 1 and -1 both make it fail.
int g_answer = 0;
int32_t g_size_seen = 0;
// Changes its argument so that a call which really arrives here shows: 41 must come back as 42.
int BRISEL_CDECL reserve_lu_probe(int lu) {
  return lu + 1;
}

int BRISEL_CDECL fake_get_entry_points(UtilityEntryTable* table) {
  g_size_seen = table->size;
  put_utility_slot<kReserveLuOffset>(*table, &reserve_lu_probe);
  return g_answer;
}

class UtilityLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_answer = 0;
    g_size_seen = 0;
    fake.registry.put_string(kRoot, "BaseDir", "C:\\Quorra");
  }
  // The library as the file check reports it: under its full path.
  void install_library(bool with_entry_function) {
    fakes::FakeLibrary library;
    if (with_entry_function) {
      library.symbols["get_tarnex_entry_pts_ex"] = reinterpret_cast<void*>(&fake_get_entry_points);
    }
    fake.libraries.files[kLibraryPath] = kFullPath;
    fake.libraries.libraries[kFullPath] = library;
  }
  fakes::FakePlatform fake;
  ModuleContext& context() { return *fake.context; }
};

TEST_F(UtilityLibraryTest, BindsTheLibraryUnderTheBaseDirectory) {
  install_library(true);
  ASSERT_TRUE(load_utility_library(context()));
  // The upper-case spelling is expected: the loader gets the path reported by the file check.
  EXPECT_EQ(fake.libraries.loaded_paths, std::vector<std::string>{kFullPath});
  EXPECT_EQ(g_size_seen, kUtilityEntryTableSize);
  EXPECT_EQ(fake.libraries.loaded_count(), 1);
  EXPECT_EQ(utility(context()).reserve_lu(41), 42);  // slots reached by byte offset

  release_utility_library(context());
  EXPECT_EQ(fake.libraries.loaded_count(), 0);
  release_utility_library(context());  // a second release changes nothing
  EXPECT_EQ(fake.libraries.loaded_count(), 0);
}

TEST_F(UtilityLibraryTest, FailuresLeaveNothingLoaded) {
  struct Case {
    const char* label;
    bool file_present;
    bool entry_function;
    int answer;
  };
  const Case cases[] = {
      {"file missing", false, true, 0},
      {"no entry function", true, false, 0},
      {"entry function answers 1", true, true, 1},
      {"entry function answers -1", true, true, -1},
  };
  for (const Case& c : cases) {
    // A new platform per case keeps the registry, files and load counts of one case out of the
    // next.
    fakes::FakePlatform fresh;
    fresh.registry.put_string(kRoot, "BaseDir", "C:\\Quorra");
    if (c.file_present) {
      fakes::FakeLibrary library;
      if (c.entry_function) {
        library.symbols["get_tarnex_entry_pts_ex"] =
            reinterpret_cast<void*>(&fake_get_entry_points);
      }
      fresh.libraries.files[kLibraryPath] = kFullPath;
      fresh.libraries.libraries[kFullPath] = library;
    }
    g_answer = c.answer;
    EXPECT_FALSE(load_utility_library(*fresh.context)) << c.label;
    EXPECT_EQ(fresh.libraries.loaded_count(), 0) << c.label;
    EXPECT_EQ(fresh.context->utility_library, nullptr) << c.label;
    // Without the file the loader must not even be asked; in the other cases a load may be tried
    // but has to be undone.
    if (!c.file_present) {
      EXPECT_TRUE(fresh.libraries.loaded_paths.empty()) << c.label;
    }
  }
}

TEST_F(UtilityLibraryTest, BaseDirectoryDependingOnTheCurrentOneStandsOnTheHostsDirectory) {
  // Code is never loaded from wherever the process happens to be.
  struct Case {
    const char* label;
    const char* stored;  // nullptr: no BaseDir, so "."
    const char* path;
  };
  const Case cases[] = {
      {"no BaseDir", nullptr, "C:\\Host\\plinth\\tarnex32.dll"},
      {"empty", "", "C:\\Host\\plinth\\tarnex32.dll"},
      {"relative", "suite", "C:\\Host\\suite\\plinth\\tarnex32.dll"},
      {"rooted", "\\suite", "C:\\suite\\plinth\\tarnex32.dll"},
      {"UNC", "\\\\server\\suite", "\\\\server\\suite\\plinth\\tarnex32.dll"},
  };
  for (const Case& c : cases) {
    fakes::FakePlatform fresh;
    // A null pointer stores no value at all, whereas "" stores an empty one; both must lead to the
    // host's directory.
    if (c.stored != nullptr) fresh.registry.put_string(kRoot, "BaseDir", c.stored);
    fakes::FakeLibrary library;
    library.symbols["get_tarnex_entry_pts_ex"] = reinterpret_cast<void*>(&fake_get_entry_points);
    fresh.libraries.add_file_library(c.path, library);
    EXPECT_TRUE(load_utility_library(*fresh.context)) << c.label;
  }
}

TEST_F(UtilityLibraryTest, UnknownHostDirectoryLoadsNothingForARelativeBase) {
  fakes::FakePlatform fresh;
  fresh.libraries.application_directory_path.clear();
  fakes::FakeLibrary library;
  library.symbols["get_tarnex_entry_pts_ex"] = reinterpret_cast<void*>(&fake_get_entry_points);
  // The library waits under the bare relative path, so a module that fell back to "." unresolved
  // would find it and fail this test.
  fresh.libraries.add_file_library(".\\plinth\\tarnex32.dll", library);
  EXPECT_FALSE(load_utility_library(*fresh.context));
  EXPECT_TRUE(fresh.libraries.loaded_paths.empty());
}

TEST_F(UtilityLibraryTest, LongBaseDirectoryIsBoundWheneverItsPathFitsTheBuffer) {
  // Bases from just past the old 128-character limit of the reported full path up to
  // the longest whose library path fits in 255 characters.
  for (std::size_t base_length : {109u, 200u, 235u}) {
    SCOPED_TRACE(base_length);
    fakes::FakePlatform fresh;
    // The drive prefix takes three characters, so the base comes out at exactly base_length.
    std::string base = "C:\\" + std::string(base_length - 3, 'd');
    std::string path = base + "\\plinth\\tarnex32.dll";
    fresh.registry.put_string(kRoot, "BaseDir", base);
    fakes::FakeLibrary library;
    library.symbols["get_tarnex_entry_pts_ex"] = reinterpret_cast<void*>(&fake_get_entry_points);
    fresh.libraries.add_file_library(path, library);
    EXPECT_TRUE(load_utility_library(*fresh.context));
    EXPECT_EQ(fresh.libraries.loaded_paths, std::vector<std::string>{path});
    release_utility_library(*fresh.context);
  }
}

TEST_F(UtilityLibraryTest, BaseDirectoryTooLongIsTreatedAsAMissingLibrary) {
  // The cut path would end in a prefix of the real one; it must never be tried.
  std::string base(240, 'd');
  fake.registry.put_string(kRoot, "BaseDir", base);
  fakes::FakeLibrary library;
  library.symbols["get_tarnex_entry_pts_ex"] = reinterpret_cast<void*>(&fake_get_entry_points);
  // 240 + 20 makes 260 characters; cutting at 255 drops the last five and leaves a name ending in
  // "tarnex3".
  std::string cut = (base + "\\plinth\\tarnex32.dll").substr(0, 255);
  fake.libraries.add_file_library(cut, library);
  EXPECT_FALSE(load_utility_library(context()));
  EXPECT_TRUE(fake.libraries.loaded_paths.empty());
}

}  // namespace
}  // namespace brisel
