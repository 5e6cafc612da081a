// A stored BaseDir longer than the 259 characters its buffer holds: the module must not read
// it cut, nor fall back to ".", but end with the fatal error. The loader runs from a folder
// whose own plinth\tarnex32.dll and declared board would make a fall-back load succeed.
#include <string>

#include "support/fatal_exit.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

class BaseDirectoryLengthTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    ASSERT_TRUE(set_visa_present(1));
    ASSERT_TRUE(set_simulated_boards("0"));
    ASSERT_TRUE(set_simulated_answer(1));
    for (const char* file : {"wine_loader.exe", "brisel32.dll", "GPIBN32.DLL"}) {
      ASSERT_TRUE(folder.copy_in(beside_program(file), std::string("host\\") + file)) << file;
    }
    ASSERT_TRUE(folder.copy_in(beside_program("tarnex32.dll"), "host\\plinth\\tarnex32.dll"));
    ASSERT_TRUE(folder.write_file("host\\plinth\\plinth.ini", "[CfgNi488]\r\nGPIB0=yes\r\n"));
  }
  ChildRun run_with_base(const std::string& base) {
    EXPECT_TRUE(set_base_directory(base));
    return run_loader(hklm.subkey(), ChildOptions(), folder.file("host"));
  }
};

TEST_F(BaseDirectoryLengthTest, OverLongBaseDirIsFatalNotTheDefault) {
  for (std::size_t length : {260u, 300u}) {
    SCOPED_TRACE(std::to_string(length) + " characters");
    const std::string host = folder.file("host");
    ChildRun run = run_with_base(host + "\\" + std::string(length - host.size() - 1, 'd'));
    EXPECT_TRUE(ended_with_fatal_start_up_error(run));
  }
}

TEST_F(BaseDirectoryLengthTest, TheSameInstallationLoadsWithoutBaseDir) {
  // The control: with no BaseDir the base is "." under the loader's folder, and it loads.
  ASSERT_TRUE(create_key(kSuiteRoot));
  ChildRun run = run_loader(hklm.subkey(), ChildOptions(), folder.file("host"));
  EXPECT_EQ(run.exit_code, kLoaderLoaded) << run.output;
}

}  // namespace
}  // namespace brisel_wine
