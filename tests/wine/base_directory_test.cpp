// With no "BaseDir" stored the base directory is ".", and the utility library under it is
// code the module loads: it comes from under the host program's directory, never from the
// current directory the process happens to run in.
#include <string>

#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

using BaseDirectoryTest = WineTest;

TEST_F(BaseDirectoryTest, WithoutBaseDirTheLibraryComesFromBesideTheHostNotTheCurrentDirectory) {
  create_key(kSuiteRoot);
  ASSERT_TRUE(set_visa_present(1));
  ASSERT_TRUE(set_simulated_boards("0"));
  ASSERT_TRUE(set_simulated_answer(1));
  ASSERT_TRUE(set_ni_version("2.0"));

  // A library planted in the current directory's plinth folder.
  ASSERT_TRUE(folder.copy_in(beside_program("tarnex32.dll"), "cwd\\plinth\\tarnex32.dll"));
  ChildOptions in_planted_cwd;
  in_planted_cwd.working_directory = folder.file("cwd");
  ChildRun planted = run_loader(hklm.subkey(), in_planted_cwd, bare_loader_directory());
  ASSERT_TRUE(planted.started);
  EXPECT_EQ(planted.exit_code, 1u) << planted.output;  // the fatal start-up error
  LoaderReport report = parse_loader_output(planted.output);
  ASSERT_EQ(report.boxes.size(), 1u) << planted.output;
  EXPECT_EQ(report.boxes[0].first, "FATAL ERROR");
  EXPECT_EQ(report.boxes[0].second, "Unable to load tarnex dll");

  // The same installation with the library under the host program's own directory.
  for (const char* file : {"wine_loader.exe", "brisel32.dll", "GPIBN32.DLL"}) {
    ASSERT_TRUE(folder.copy_in(beside_program(file), std::string("host\\") + file)) << file;
  }
  ASSERT_TRUE(folder.copy_in(beside_program("tarnex32.dll"), "host\\plinth\\tarnex32.dll"));
  ChildRun beside_host = run_loader(hklm.subkey(), in_planted_cwd, folder.file("host"));
  EXPECT_EQ(beside_host.exit_code, kLoaderLoaded) << beside_host.output;
}

}  // namespace
}  // namespace brisel_wine
