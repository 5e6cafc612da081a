/*
 * Checks start-up and shut-down of the plug-in against a fake platform. Attaching first binds the
 * utility library, and a failure there ends the process with a message; then it detects boards,
 * and finding none refuses the load and releases the library again. With a board present the
 * library stays bound until a detach for unloading. The tests vary what is installed, what the
 * enumeration library and the INI file report, and the order of attach, detach and reload.
 */
#include "plugin/plugin_app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boards/board_inventory.h"
#include "fake_enumeration.h"
#include "fake_platform.h"

namespace brisel {
namespace {

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
// Both paths lie under the BaseDir value the fixture stores, C:\Suite, so the three have to change
// together.
constexpr char kTarnexPath[] = "C:\\Suite\\plinth\\tarnex32.dll";
constexpr char kIniPath[] = "C:\\Suite\\plinth\\plinth.ini";

// The fake entry function is a plain C function and cannot reach the fixture, so its answer and
// call count are globals. The fixture's constructor resets them for each test.
int g_entry_answer = 0;
int g_entry_calls = 0;

extern "C" int fake_get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  ++g_entry_calls;
  // The counter's address serves as a recognisable marker: finding it in slot 0 after the load
  // shows that the context's own table was filled. A nonzero answer leaves the table untouched.
  if (g_entry_answer == 0) table->slots[0] = &g_entry_calls;
  return g_entry_answer;
}

class PluginAppTest : public ::testing::Test {
 protected:
  PluginAppTest() {
    g_entry_answer = 0;
    g_entry_calls = 0;
    fake.registry.put_string(kRoot, "BaseDir", "C:\\Suite");
  }

  // Not called by the constructor, so a test that omits it runs without the utility library.
  // Passing false gives a file that loads but lacks the entry function.
  void install_tarnex(bool with_entry_function = true) {
    fakes::FakeLibrary tarnex;
    if (with_entry_function) {
      tarnex.symbols["get_tarnex_entry_pts_ex"] =
          reinterpret_cast<void*>(&fake_get_tarnex_entry_pts_ex);
    }
    fake.libraries.add_file_library(kTarnexPath, tarnex);
  }

  ModuleContext& context() { return *fake.context; }

  // The process ends inside start-up: the fake's exit unwinds to here.
  void expect_fatal_exit(CPluginApp& app) {
    // The fake exit throws, so reaching the line after the attach means that start-up carried on
    // without its library.
    try {
      attach_application(app);
      ADD_FAILURE() << "start-up returned";
    } catch (const fakes::ProcessExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(fake.user.boxes.size(), 1u);
    const fakes::FakeUser::Box& box = fake.user.boxes[0];
    EXPECT_EQ(box.text, "Unable to load tarnex dll");
    EXPECT_EQ(box.caption, "FATAL ERROR");
    EXPECT_EQ(box.style, 0x2030u);
    EXPECT_EQ(box.owner, nullptr);
    // 48 is 0x30, the low byte of the box style 0x2030.
    EXPECT_EQ(fake.user.beeps, std::vector<unsigned>{48});
    // No detection ran: neither the INI file nor the enumeration library was asked.
    EXPECT_TRUE(fake.profile.paths_read.empty());
    for (const std::string& path : fake.libraries.loaded_paths) {
      EXPECT_EQ(path.find("GPIBN32.DLL"), std::string::npos) << path;
    }
    EXPECT_FALSE(context().boards.detection_done);
    EXPECT_EQ(fake.libraries.loaded_count(), 0);
  }

  fakes::FakePlatform fake;
  // Declared after the platform because members are initialised in order and this one uses it. By
  // default the library is installed and lists no boards.
  fakes::FakeEnumeration& enumeration = fakes::install_fake_enumeration(fake.libraries);
};

// Board 0 is declared in the INI file and board 1 is enumerated, so a missing board cannot be what
// stops the load.
TEST_F(PluginAppTest, MissingUtilityLibraryIsFatalWithABoardPresent) {
  fake.profile.put(kIniPath, "CfgNi488", "GPIB0", "yes");
  enumeration.boards = {1};
  CPluginApp app(context());
  expect_fatal_exit(app);
}

TEST_F(PluginAppTest, UtilityLibraryWithoutItsEntryFunctionIsFatal) {
  install_tarnex(false);
  enumeration.boards = {1};
  CPluginApp app(context());
  expect_fatal_exit(app);
}

TEST_F(PluginAppTest, EntryFunctionAnsweringNonzeroIsFatal) {
  install_tarnex();
  enumeration.boards = {1};
  for (int answer : {1, -1}) {
    SCOPED_TRACE(answer);
    // The check expects exactly one box and one beep, so those of the previous answer must go
    // first.
    fake.user.boxes.clear();
    fake.user.beeps.clear();
    g_entry_answer = answer;
    CPluginApp app(context());
    expect_fatal_exit(app);
  }
}

// The entry function ran once although the load was refused: the library is bound before detection
// and has to be released on this path. Refusal returns false and, unlike a failed binding, shows
// nothing.
TEST_F(PluginAppTest, NoBoardRefusesTheLoadSilentlyAndReleasesTheLibrary) {
  install_tarnex();
  CPluginApp app(context());
  EXPECT_FALSE(attach_application(app));
  EXPECT_EQ(g_entry_calls, 1);
  EXPECT_TRUE(fake.user.boxes.empty());
  EXPECT_TRUE(fake.user.beeps.empty());
  EXPECT_EQ(fake.libraries.loaded_count(), 0);
  EXPECT_EQ(context().utility_library, nullptr);
  EXPECT_FALSE(context().dialog_colours.set);
  EXPECT_TRUE(context().boards.detection_done);
}

TEST_F(PluginAppTest, BoardFoundLoadsTheModuleWithGreyDialogs) {
  install_tarnex();
  enumeration.boards = {2};
  // Whatever the table held before start-up is cleared.
  context().boards.table.rows[5] = BoardSlot{1, 1, 5};
  // Row 2 is the harder case: its board is found again, yet the old configured mark must not
  // survive.
  context().boards.table.rows[2].configured = 1;
  CPluginApp app(context());
  ASSERT_TRUE(attach_application(app));
  EXPECT_TRUE(fake.user.boxes.empty());
  EXPECT_NE(context().utility_library, nullptr);
  EXPECT_EQ(fake.libraries.loaded_count(), 1);  // the utility library stays bound
  EXPECT_EQ(context().utility_table.slots[0], &g_entry_calls);
  EXPECT_TRUE(context().dialog_colours.set);
  // 12632256 is 0xC0C0C0, 192 in each colour channel, with black text.
  EXPECT_EQ(context().dialog_colours.background, 12632256u);
  EXPECT_EQ(context().dialog_colours.text, 0u);
  const BoardTable& table = context().boards.table;
  for (int row = 0; row < kBoardCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(table.rows[row].present, row == 2 ? 1 : 0);
    EXPECT_EQ(table.rows[row].configured, 0);
    EXPECT_EQ(table.rows[row].boardNumber, row == 2 ? 2 : 0);
  }

  detach_application(app);
  EXPECT_EQ(fake.libraries.loaded_count(), 0);
  EXPECT_EQ(context().utility_library, nullptr);
}

TEST_F(PluginAppTest, DetachAtProcessExitFreesNothing) {
  // Other libraries may already be detached when the process ends: nothing is released
  // from inside the detach then.
  install_tarnex();
  enumeration.boards = {0};
  CPluginApp app(context());
  ASSERT_TRUE(attach_application(app));
  detach_application(app, Detach::process_exit);
  EXPECT_EQ(fake.libraries.loaded_count(), 1);
  EXPECT_NE(context().utility_library, nullptr);

  // A later unload still releases the library, so the first detach left the binding intact.
  detach_application(app, Detach::unload);
  EXPECT_EQ(fake.libraries.loaded_count(), 0);
  EXPECT_EQ(context().utility_library, nullptr);
}

TEST_F(PluginAppTest, EnumerationLibraryOnlyOnPathStillFindsTheBoards) {
  // An installation that puts the library in a folder of its own on PATH.
  install_tarnex();
  enumeration.boards = {4};
  // With the usual copy gone, PATH is the one place left that has the library, and its second
  // entry is the one that holds it.
  fake.libraries.libraries.erase(fakes::kInstalledEnumerationPath);
  fakes::place_fake_enumeration_at(fake.libraries, "D:\\NI\\bin\\GPIBN32.DLL");
  fake.libraries.path_variable = "C:\\Windows;D:\\NI\\bin";
  CPluginApp app(context());
  ASSERT_TRUE(attach_application(app));
  EXPECT_EQ(context().boards.table.rows[4].present, 1);
  detach_application(app);
}

// Board 4 appears after the attach, but both counts stay at 1 and the library is not called again:
// later questions are answered from the stored table.
TEST_F(PluginAppTest, DetectionRunsOnceDuringStartUp) {
  install_tarnex();
  enumeration.boards = {3};
  CPluginApp app(context());
  ASSERT_TRUE(attach_application(app));
  EXPECT_EQ(enumeration.calls, 1);
  enumeration.boards = {3, 4};
  EXPECT_EQ(detected_board_count(context()), 1);
  EXPECT_EQ(unconfigured_board_count(context()), 1);
  EXPECT_EQ(enumeration.calls, 1);
  detach_application(app);
}

TEST_F(PluginAppTest, ReloadSeesBoardsThatAppearedAfterTheLoad) {
  install_tarnex();
  enumeration.boards = {3};
  {
    // The inner scope destroys the first application object before the reload, so the second load
    // starts with a new one.
    CPluginApp app(context());
    ASSERT_TRUE(attach_application(app));
    enumeration.boards = {3, 4};
    detach_application(app);
  }
  fake.reload();
  CPluginApp app(context());
  ASSERT_TRUE(attach_application(app));
  EXPECT_EQ(detected_board_count(context()), 2);
  // One call for each load, which shows that the second count came from a new detection.
  EXPECT_EQ(enumeration.calls, 2);
  detach_application(app);
}

TEST_F(PluginAppTest, BoardDeclaredInTheIniFileIsEnoughToLoad) {
  install_tarnex();
  // Without the enumeration library, row 6 can come from the INI file alone.
  fake.libraries.libraries.erase(fakes::kInstalledEnumerationPath);
  fake.profile.put(kIniPath, "CfgNi488", "GPIB6", "yes");
  CPluginApp app(context());
  ASSERT_TRUE(attach_application(app));
  EXPECT_EQ(context().boards.table.rows[6].present, 1);
  detach_application(app);
}

}  // namespace
}  // namespace brisel
