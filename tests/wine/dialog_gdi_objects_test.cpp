// Opening and closing the module's dialogs many times, as a user does in a long session:
// every GDI object a dialog makes (its background brush among them) is gone once it closes.
// The system libraries the dialog's arrows load are not mapped by a mere load of the module.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/process_resources.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

constexpr int kAdds = 200;

// Windows of this program are not handed to a window manager (there is none on the test
// display, and Wine would wait for one at every hide).
bool unmanaged_windows_for(const std::string& program) {
  HKEY key = nullptr;
  const std::string path = "Software\\Wine\\AppDefaults\\" + program + "\\X11 Driver";
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool set = RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"),
                                  2) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

class DialogGdiObjectsTest : public WineTest {};

TEST_F(DialogGdiObjectsTest, CountSeesObjectsMadeAndDeleted) {
  const long long before = gdi_object_count();
  std::vector<HBRUSH> brushes;
  for (int i = 0; i < 10; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 1, 2)));
  EXPECT_EQ(gdi_object_count() - before, 10);
  for (HBRUSH brush : brushes) DeleteObject(brush);
  EXPECT_EQ(gdi_object_count(), before);
}

TEST_F(DialogGdiObjectsTest, BothDialogsOpenedAndClosedManyTimesLeaveNoObject) {
  install_suite_with_boards("", "0,1");
  ASSERT_TRUE(unmanaged_windows_for("dialog_cycle_probe.exe"));
  ChildOptions options;
  options.timeout_ms = 240000;
  const ChildRun run =
      run_child(beside_program("dialog_cycle_probe.exe"),
                {"--hklm", hklm.subkey(), "--adds", std::to_string(kAdds)}, options);
  ASSERT_EQ(run.exit_code, 0u) << run.output;
  std::istringstream lines(run.output);
  std::string label;
  long long warm = -1;
  long long end = -1;
  int done = 0;
  int loaded = -1;
  while (lines >> label) {
    if (label == "loaded") lines >> loaded;
    if (label == "warm") lines >> warm;
    if (label == "end") lines >> end;
    if (label == "done") lines >> done;
  }
  ASSERT_EQ(done, kAdds) << run.output;
  EXPECT_GT(warm, 0);
  EXPECT_EQ(end, warm) << "GDI objects after " << kAdds << " adds";
  EXPECT_EQ(loaded, 0) << "COM libraries mapped by loading the module";
}

}  // namespace
}  // namespace brisel_wine
