// The suite's installation settings in the real registry, as the loaded module finds and
// completes them.
#include <string>

#include "support/recorded_callbacks.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

class SettingsTest : public WineTest {
 protected:
  // A board and our utility library, with "BaseDir" under the given root only.
  void install_under_root(const std::string& root) {
    ASSERT_TRUE(set_base_directory(folder.path(), root));
    ASSERT_TRUE(folder.install_utility_library());
    ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\nGPIB0=yes\r\n"));
  }

  // Runs automatic configuration, the first operation that asks whether VISA is installed,
  // and answers the rows it added.
  std::vector<std::string> auto_configure(const LoadedPlugin& plugin) {
    RecordedCallbacks callbacks;
    plugin.slot<RegisterTesseraCallbacksFn>(kSlotRegisterTesseraCallbacks)(callbacks.record());
    EXPECT_EQ(plugin.slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)(), 0);
    return callbacks.added_rows();
  }
};

TEST_F(SettingsTest, FirstLoadStoresTheDefaultNames) {
  install_under_root(kSuiteRoot);
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded());
  EXPECT_EQ(read_string(kSuiteKey, "MfgName"), "Corvane");
  EXPECT_EQ(read_string(kSuiteKey, "KeyName"), "Quorra");
}

TEST_F(SettingsTest, LegacyInstallationUsesAndStoresTheLegacyNames) {
  ASSERT_TRUE(create_key(kLegacyKey));
  install_under_root(kLegacyRoot);  // found only when the root is the legacy one
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded()) << "the utility library under the legacy root was not found";
  EXPECT_EQ(read_string(kSuiteKey, "MfgName"), "Kestrand");
  EXPECT_EQ(read_string(kSuiteKey, "KeyName"), "ZERN");
}

TEST_F(SettingsTest, StoredNamesNameTheRootAndAreLeftAlone) {
  ASSERT_TRUE(create_key(kLegacyKey));
  ASSERT_TRUE(set_string(kSuiteKey, "MfgName", "Acme"));
  ASSERT_TRUE(set_string(kSuiteKey, "KeyName", "Tools"));
  install_under_root("SOFTWARE\\Acme\\Tools\\CurrentVersion");
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded());
  EXPECT_EQ(read_string(kSuiteKey, "MfgName"), "Acme");
  EXPECT_EQ(read_string(kSuiteKey, "KeyName"), "Tools");
}

TEST_F(SettingsTest, MissingVisaFlagIsStoredAsInstalled) {
  install_under_root(kSuiteRoot);
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded());
  EXPECT_EQ(auto_configure(plugin), std::vector<std::string>{" GPIB0\tgpib0"});
  EXPECT_EQ(read_dword(kSuiteRoot, "QuorraVisaPresent"), 1u);
}

TEST_F(SettingsTest, LegacyVisaFlagIsMovedToTheNewName) {
  install_under_root(kSuiteRoot);
  ASSERT_TRUE(set_dword(kSuiteRoot, "KestrandVisaPresent", 0));
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded());
  EXPECT_EQ(auto_configure(plugin), std::vector<std::string>{"n/a\tgpib0"});
  EXPECT_EQ(read_dword(kSuiteRoot, "QuorraVisaPresent"), 0u);
  EXPECT_EQ(read_dword(kSuiteRoot, "KestrandVisaPresent"), std::nullopt);
}

}  // namespace
}  // namespace brisel_wine
