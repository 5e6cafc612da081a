// Board detection of the real module, from a real plinth.ini and the simulated GPIBN32.DLL:
// a load succeeds only when a board is found.
#include <string>
#include <vector>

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

// The enumeration library is found as the system's search would find it, less the current
// directory: beside the host program, in the system directories, then in each directory on
// PATH, each by full path; so also where the loader cannot confine a search (Windows 7
// without its loader update). Here the library that the search must not take reports a
// board (board 3), and the simulated one beside the test program reports none.
TEST_F(BoardsTest, EnumerationLibraryIsFoundBesideTheHostOrOnPathNeverInTheCurrentDirectory) {
  install_suite_with_boards("", "");
  const std::string reporting = beside_program("literal-enumeration\\contract\\GPIBN32.DLL");
  ASSERT_TRUE(folder.copy_in(reporting, "cwd\\GPIBN32.DLL"));
  ASSERT_TRUE(folder.copy_in(reporting, "on-path\\GPIBN32.DLL"));
  const std::string system_path = "C:\\windows\\system32;C:\\windows";
  struct Case {
    const char* label;
    bool beside_the_host;  // the simulated library (no board) beside the loader
    bool in_cwd;
    std::string path;
    DWORD exit_code;
  };
  const Case cases[] = {
      {"only on PATH", false, false, folder.file("on-path") + ";" + system_path, kLoaderLoaded},
      {"on PATH after a directory without it", false, false,
       system_path + ";" + folder.file("cwd") + "-none;" + folder.file("on-path"), kLoaderLoaded},
      {"only in the current directory", false, true, system_path, kLoaderRefused},
      {"in the current directory, named by a relative PATH entry", false, true,
       ".;cwd;" + system_path, kLoaderRefused},
      {"beside the host, which wins over PATH", true, false,
       folder.file("on-path") + ";" + system_path, kLoaderRefused},
  };
  for (const char* loader_option : {"", "--refuse-confined-search"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " " + loader_option);
      ChildOptions options;
      options.environment["PATH"] = c.path;
      options.working_directory = c.in_cwd ? folder.file("cwd") : folder.path();
      std::vector<std::string> loader_options;
      if (*loader_option != '\0') loader_options.push_back(loader_option);
      ChildRun run =
          run_loader(hklm.subkey(), options,
                     c.beside_the_host ? std::string() : bare_loader_directory(), loader_options);
      ASSERT_TRUE(run.started) << bare_loader_directory();
      EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    }
  }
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
