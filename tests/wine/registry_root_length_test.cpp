// Registry roots at the bound of their 260-byte buffer, in the real registry: stored names
// that form a root of exactly 259 characters name the root; one character more and the
// module uses the default root for the session (a cut root would name another key).
#include <string>

#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

using RegistryRootLengthTest = WineTest;

TEST_F(RegistryRootLengthTest, RootOf259CharactersIsUsedAndOneOf260FallsBackToTheDefault) {
  struct Case {
    std::size_t key_name_length;  // with 117 characters of manufacturer name
    bool fits;
  };
  for (const Case& c : {Case{117, true}, Case{118, false}}) {
    const std::string manufacturer(117, 'm');
    const std::string key_name(c.key_name_length, 'k');
    const std::string root = "SOFTWARE\\" + manufacturer + "\\" + key_name + "\\CurrentVersion";
    SCOPED_TRACE(std::to_string(root.size()) + " characters");
    ASSERT_TRUE(set_string(kSuiteKey, "MfgName", manufacturer));
    ASSERT_TRUE(set_string(kSuiteKey, "KeyName", key_name));
    // BaseDir only under the root the module must read: anywhere else the base is "." and
    // the load ends with the fatal error.
    const std::string expected_root = c.fits ? root : std::string(kSuiteRoot);
    ASSERT_TRUE(set_base_directory(folder.path(), expected_root));
    ASSERT_TRUE(set_visa_present(1, expected_root));
    ASSERT_TRUE(folder.install_utility_library());
    ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\nGPIB0=yes\r\n"));
    ChildRun run = run_loader_here();
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, kLoaderLoaded) << run.output;
    EXPECT_EQ(read_string(kSuiteKey, "MfgName"), manufacturer) << "the stored names stay";
    EXPECT_EQ(read_string(kSuiteKey, "KeyName"), key_name);
  }
}

}  // namespace
}  // namespace brisel_wine
