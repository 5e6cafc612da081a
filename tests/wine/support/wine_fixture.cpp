/*
 * Prepares a test's redirected registry, scratch folder and message box hook, and fills them with
 * the values and files of an installed suite on request.
 */
#include "wine_fixture.h"

namespace brisel_wine {

std::string current_test_name() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      info == nullptr ? "no-test" : std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized test names contain slashes, and a backslash would split the registry key into
  // nested ones.
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  return name;
}

WineTest::WineTest() : hklm(current_test_name()) {}

void WineTest::SetUp() {
  // A fatal failure here keeps the test body from running, so it cannot write to the real HKLM.
  ASSERT_TRUE(hklm.ok()) << "no scratch HKLM at HKCU\\" << hklm.subkey();
  ASSERT_TRUE(folder.ok()) << "no scratch folder " << folder.path();
  ASSERT_TRUE(answerer.ok()) << "no message box hook";
}

void WineTest::install_suite() {
  ASSERT_TRUE(set_base_directory(folder.path()));
  ASSERT_TRUE(set_visa_present(1));
  ASSERT_TRUE(folder.install_utility_library()) << "no " << beside_program("tarnex32.dll");
}

void WineTest::install_suite_with_boards(const std::string& ini_lines,
                                         const std::string& simulated) {
  install_suite();
  // With no lines given, no ini file is written. Callers pass only the lines below the section
  // header.
  if (!ini_lines.empty()) {
    ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\n" + ini_lines));
  }
  ASSERT_TRUE(set_simulated_boards(simulated));
  ASSERT_TRUE(set_simulated_answer(1));
  ASSERT_TRUE(set_ni_version("2.0"));
}

}  // namespace brisel_wine
