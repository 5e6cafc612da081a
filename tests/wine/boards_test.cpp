// Board detection of the real module, from a real plinth.ini and the simulated GPIBN32.DLL:
// a load succeeds only when a board is found.
#include <string>

#include "support/recorded_callbacks.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

using BoardsTest = WineTest;

struct IniCase {
  // Follows the section header as is, so each key brings its own line ending; an empty string
  // leaves the section without keys.
  const char* lines;      // section [CfgNi488]
  const char* simulated;  // boards the enumeration library reports
  bool loads;
};

TEST_F(BoardsTest, IniDeclarationsAndEnumerationDecideTheLoad) {
  // The expected results pin the matching rules: "yes please" counts as yes in any case of
  // letters, while "y" and "true" do not, and GPIB10 lies past the last board, 9. AutoDetectCards
  // set to no, 0 or nothing silences the enumeration but not a declaration: with "no", simulated
  // boards 0 and 1 are ignored, yet GPIB5=yes still loads.
  const IniCase cases[] = {
      {"GPIB3=Yes\r\n", "", true},
      {"GPIB3=yes please\r\n", "", true},
      {"GPIB9=YES\r\n", "", true},
      {"GPIB3=y\r\n", "", false},
      {"GPIB3=true\r\n", "", false},
      {"GPIB10=yes\r\n", "", false},
      {"", "0,1", true},
      {"AutoDetectCards=TRUE\r\n", "2", true},
      {"AutoDetectCards=Yes\r\n", "2", true},
      {"AutoDetectCards=FALSE\r\n", "0,1", false},
      {"AutoDetectCards=no\r\n", "0,1", false},
      {"AutoDetectCards=0\r\n", "0,1", false},
      {"AutoDetectCards=\r\n", "0,1", false},
      {"AutoDetectCards=no\r\nGPIB5=yes\r\n", "", true},
      {"", "", false},
  };
  install_suite();
  ASSERT_TRUE(set_ni_version("2.0"));
  ASSERT_TRUE(set_simulated_answer(1));
  for (const IniCase& c : cases) {
    SCOPED_TRACE(std::string("ini: ") + c.lines + " simulated: " + c.simulated);
    ASSERT_TRUE(folder.write_plinth_ini(std::string("[CfgNi488]\r\n") + c.lines));
    ASSERT_TRUE(set_simulated_boards(c.simulated));
    // Built after both sources are written and destroyed at the end of each pass, so every case
    // gets its own load.
    LoadedPlugin plugin;
    EXPECT_EQ(plugin.loaded(), c.loads);
  }
  // Checked after the loop, so it covers the refused loads too: they must fail without a message
  // box.
  EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(BoardsTest, EnumerationWithoutIniFileFindsTheReportedBoards) {
  install_suite_with_boards("", "0,1");
  LoadedPlugin plugin;
  EXPECT_TRUE(plugin.loaded());
}

TEST_F(BoardsTest, FailedEnumerationReportsNoBoards) {
  install_suite_with_boards("", "0,1");
  // Boards 0 and 1 stay configured, so only the failing answer can make the load refuse.
  ASSERT_TRUE(set_simulated_answer(0));
  EXPECT_FALSE(LoadedPlugin().loaded());
}

TEST_F(BoardsTest, BoardNumbersOutsideZeroToNineAreIgnored) {
  // The nearest values outside each end of the range; with no other board, ignoring both must
  // refuse the load.
  install_suite_with_boards("", "10,-1");
  EXPECT_FALSE(LoadedPlugin().loaded());
}

// The enumeration library is taken from the program's directory or system32 only.
TEST_F(BoardsTest, EnumerationLibraryInTheCurrentDirectoryOrOnPathIsNotLoaded) {
  install_suite_with_boards("", "0");
  ASSERT_TRUE(folder.copy_in(beside_program("GPIBN32.DLL"), "cwd\\GPIBN32.DLL"));
  ASSERT_TRUE(folder.copy_in(beside_program("GPIBN32.DLL"), "on-path\\GPIBN32.DLL"));

  // The control run: the same board setup loads here, so the refusals below come from where the
  // library lies.
  ChildOptions beside;
  ChildRun found = run_loader_here(beside);
  EXPECT_EQ(found.exit_code, kLoaderLoaded) << "beside the program: " << found.output;

  ChildOptions in_cwd;
  in_cwd.working_directory = folder.file("cwd");
  ChildRun from_cwd = run_loader(hklm.subkey(), in_cwd, bare_loader_directory());
  ASSERT_TRUE(from_cwd.started) << bare_loader_directory();
  EXPECT_EQ(from_cwd.exit_code, kLoaderRefused) << "current directory: " << from_cwd.output;

  ChildOptions on_path;
  // The planted copy's directory comes first, with the system directories kept behind it.
  on_path.environment["PATH"] = folder.file("on-path") + ";C:\\windows\\system32;C:\\windows";
  ChildRun from_path = run_loader(hklm.subkey(), on_path, bare_loader_directory());
  EXPECT_EQ(from_path.exit_code, kLoaderRefused) << "PATH: " << from_path.output;
}

TEST_F(BoardsTest, BoardsAddedAfterTheLoadAreNotSeen) {
  install_suite_with_boards("", "0");
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded());
  // Both sources change after the load: board 1 by enumeration, board 2 by declaration. The single
  // GPIB0 row below shows that neither is picked up.
  ASSERT_TRUE(set_simulated_boards("0,1"));
  ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\nGPIB2=yes\r\n"));

  RecordedCallbacks callbacks;
  plugin.slot<RegisterTesseraCallbacksFn>(kSlotRegisterTesseraCallbacks)(callbacks.record());
  EXPECT_EQ(plugin.slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)(), 0);
  EXPECT_EQ(callbacks.added_rows(), std::vector<std::string>{" GPIB0\tgpib0"});
}

}  // namespace
}  // namespace brisel_wine
