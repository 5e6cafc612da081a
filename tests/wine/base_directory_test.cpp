// The base directory names where the utility library, code the module loads, comes from:
// with no "BaseDir" stored it is "." and stands on the host program's directory, never on
// the current directory the process happens to run in; a base that depends on the current
// drive stands on a root; any base whose paths fit their buffers works, however long.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "support/fatal_exit.h"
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
  EXPECT_TRUE(ended_with_fatal_start_up_error(planted));

  // The same installation with the library under the host program's own directory.
  for (const char* file : {"wine_loader.exe", "brisel32.dll", "GPIBN32.DLL"}) {
    ASSERT_TRUE(folder.copy_in(beside_program(file), std::string("host\\") + file)) << file;
  }
  ASSERT_TRUE(folder.copy_in(beside_program("tarnex32.dll"), "host\\plinth\\tarnex32.dll"));
  ChildRun beside_host = run_loader(hklm.subkey(), in_planted_cwd, folder.file("host"));
  EXPECT_EQ(beside_host.exit_code, kLoaderLoaded) << beside_host.output;
}

// Only the fatal start-up error says that the utility library was not found; a refusal
// means that it was bound and no board was found.
void expect_loaded(const ChildRun& run) {
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, kLoaderLoaded) << run.output;
  EXPECT_TRUE(parse_loader_output(run.output).boxes.empty()) << run.output;
}

TEST_F(BaseDirectoryTest, BaseDirectoryOfTwoHundredCharactersIsUsed) {
  // Its library path (220 characters) is past the 128 that a path field of OpenFile holds.
  std::string relative;
  while (folder.path().size() + 1 + relative.size() < 200) {
    if (!relative.empty()) relative += "\\";
    relative +=
        std::string(std::min<std::size_t>(40, 199 - folder.path().size() - relative.size()), 'd');
  }
  const std::string base = folder.file(relative);
  ASSERT_EQ(base.size(), 200u) << base;
  ASSERT_TRUE(folder.copy_in(beside_program("tarnex32.dll"), relative + "\\plinth\\tarnex32.dll"));
  // The only board is the one declared in the INI file beside it.
  ASSERT_TRUE(folder.write_file(relative + "\\plinth\\plinth.ini", "[CfgNi488]\r\nGPIB3=yes\r\n"));
  ASSERT_TRUE(set_base_directory(base));
  ASSERT_TRUE(set_visa_present(1));
  ASSERT_TRUE(set_simulated_boards(""));
  expect_loaded(run_loader_here());
}

TEST_F(BaseDirectoryTest, RootedBaseDirectoryIsOnTheHostProgramsDrive) {
  // The host runs from the scratch folder's drive, its current directory on another one.
  for (const char* file : {"wine_loader.exe", "brisel32.dll", "GPIBN32.DLL"}) {
    ASSERT_TRUE(folder.copy_in(beside_program(file), std::string("host\\") + file)) << file;
  }
  ASSERT_TRUE(folder.copy_in(beside_program("tarnex32.dll"), "suite\\plinth\\tarnex32.dll"));
  const std::string suite = folder.file("suite");
  const std::string elsewhere = bare_loader_directory();
  ASSERT_EQ(suite[1], ':') << suite;
  ASSERT_NE(toupper(elsewhere[0]), toupper(suite[0])) << "the test needs two drives";
  ASSERT_TRUE(set_base_directory(suite.substr(2)));  // "\users\...\suite"
  ASSERT_TRUE(set_visa_present(1));
  ASSERT_TRUE(set_simulated_boards("0"));
  ASSERT_TRUE(set_simulated_answer(1));
  ASSERT_TRUE(set_ni_version("2.0"));
  ChildOptions from_another_drive;
  from_another_drive.working_directory = elsewhere;
  expect_loaded(run_loader(hklm.subkey(), from_another_drive, folder.file("host")));
}

TEST_F(BaseDirectoryTest, DriveRelativeBaseDirectoryIsAtTheRootOfItsDrive) {
  // "C:name" read against the current directory of drive C: names another folder; the
  // module takes it at the drive's root.
  const std::string drive = folder.path().substr(0, 2);
  char name[64];
  std::snprintf(name, sizeof name, "brisel-drive-relative-%lu",
                static_cast<unsigned long>(GetCurrentProcessId()));
  const std::string at_root = drive + "\\" + name;
  struct RemovedAfterwards {
    std::string path;
    ~RemovedAfterwards() { remove_tree(path); }
  } cleanup{at_root};
  ASSERT_TRUE(CreateDirectoryA(at_root.c_str(), nullptr)) << at_root;
  ASSERT_TRUE(CreateDirectoryA((at_root + "\\plinth").c_str(), nullptr));
  ASSERT_TRUE(CopyFileA(beside_program("tarnex32.dll").c_str(),
                        (at_root + "\\plinth\\tarnex32.dll").c_str(), FALSE));
  ASSERT_TRUE(set_base_directory(drive + name));
  ASSERT_TRUE(set_visa_present(1));
  ASSERT_TRUE(set_simulated_boards("0"));
  ASSERT_TRUE(set_simulated_answer(1));
  ASSERT_TRUE(set_ni_version("2.0"));
  ChildOptions in_a_folder_of_that_drive;
  in_a_folder_of_that_drive.working_directory = folder.path();
  expect_loaded(run_loader(hklm.subkey(), in_a_folder_of_that_drive));
}

}  // namespace
}  // namespace brisel_wine
