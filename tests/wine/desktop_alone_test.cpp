// What needs the desktop to itself: the tests here run one at a time (their suites end in
// "AloneTest"; tests/wine/CMakeLists.txt runs them serially). One changes the DPI of the
// prefix for the programs it starts, which any other test started meanwhile would inherit;
// the others watch which window is active and has the focus, which another test's window
// coming up would take away.
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialogs_fixture.h"

namespace brisel_wine {
namespace {

constexpr int kBusAddressArrows = 1010;
constexpr int kHelp = 108;
constexpr int kBoardList = 139;

// --- The system-controller box and the arrow pairs at every DPI ---------------------------

// Sets the DPI that programs started from now on run at (Wine reads it at process start),
// and puts back what was there when it ends.
class PrefixDpi {
 public:
  PrefixDpi() {
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = sizeof saved_;
    had_value_ = key_ != nullptr &&
                 RegQueryValueExA(key_, "LogPixels", nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&saved_), &size) == ERROR_SUCCESS;
  }
  ~PrefixDpi() {
    if (key_ == nullptr) return;
    if (had_value_) {
      RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved_),
                     sizeof saved_);
    } else {
      RegDeleteValueA(key_, "LogPixels");
    }
    RegCloseKey(key_);
  }
  PrefixDpi(const PrefixDpi&) = delete;
  PrefixDpi& operator=(const PrefixDpi&) = delete;

  bool set(DWORD dpi) {
    return key_ != nullptr &&
           RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                          sizeof dpi) == ERROR_SUCCESS;
  }

 private:
  HKEY key_ = nullptr;
  bool had_value_ = false;
  DWORD saved_ = 0;
};

class DialogDpiAloneTest : public WineTest {};

// The check box shows its whole box and its words, and its focus, at 96, 144 and 192 DPI:
// a control of 8 by 7 units is 12 by 11 pixels at 96 DPI against a 13-pixel mark. The arrow
// pair with the focus shows a frame around its field and arrows, after Tab and after the
// bus address's refusal, and the others nothing.
TEST_F(DialogDpiAloneTest, SystemControllerBoxAndArrowPairsShowTheirFocusAtEveryDpi) {
  install_suite_with_boards("", "0");
  ASSERT_TRUE(set_ni_version("2.0"));
  PrefixDpi prefix_dpi;
  for (DWORD dpi : {96u, 144u, 192u}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    ASSERT_TRUE(prefix_dpi.set(dpi));
    const ChildRun run =
        run_child(beside_program("dialog_layout_probe.exe"), {"--hklm", hklm.subkey()});
    ASSERT_EQ(run.exit_code, 0u) << run.output;
    std::map<std::string, std::vector<long>> seen;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      for (long value = 0; fields >> value;) seen[name].push_back(value);
    }
    ASSERT_EQ(seen["dpi"], std::vector<long>{static_cast<long>(dpi)}) << run.output;
    ASSERT_EQ(seen["box"].size(), 2u) << run.output;
    ASSERT_EQ(seen["mark"].size(), 1u) << run.output;
    ASSERT_EQ(seen["content"].size(), 1u) << run.output;
    const long width = seen["box"][0];
    const long height = seen["box"][1];
    const long mark = std::max(seen["mark"][0], static_cast<long>(13 * dpi / 96));
    EXPECT_GE(height, mark) << "the box's frame is cut: " << run.output;
    EXPECT_GE(width, seen["content"][0]) << "the words are cut: " << run.output;
    EXPECT_EQ(seen["focus"], std::vector<long>{1}) << "the focus does not show: " << run.output;
    // The arrow pairs (VISA name, logical unit, bus address): framed only with the focus.
    EXPECT_EQ(seen["cue-name"], (std::vector<long>{0, 0, 0})) << run.output;
    EXPECT_EQ(seen["cue-tab"], (std::vector<long>{1, 0, 0})) << run.output;
    EXPECT_EQ(seen["cue-refused"], (std::vector<long>{0, 0, 1})) << run.output;
  }
}

// --- The keyboard after a help or board box -------------------------------------------------

class BoxFocusAloneTest : public DialogsTest {
 protected:
  // A click on Help gives the button the focus and shows the box; once it is answered, the
  // dialog is active again and Help has the focus back.
  void press_help_and_expect_focus_back(HWND dialog) {
    activate(dialog);
    const std::size_t boxes = answerer.boxes().size();
    EXPECT_TRUE(click(dialog, kHelp));
    ASSERT_EQ(answerer.boxes().size(), boxes + 1);
    EXPECT_EQ(answerer.boxes().back().owner, nullptr);  // the box keeps its style
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kHelp));
  }
};

// After each help box, Tab and Enter reach the dialog as the system hands them on, without a
// click first: in the board selection Tab moves from Help to the list and Enter chooses the
// board; in the configuration dialog Tab moves from Help past Defaults to the bus address
// arrows, and Enter commits.
TEST_F(BoxFocusAloneTest, AfterAHelpBoxTabAndEnterActOnTheDialog) {
  load("0,1");
  HostWindow host;
  ShowWindow(host.get(), SW_SHOW);
  user.then(kBoardSelectCaption, [&](HWND dialog) {
    press_help_and_expect_focus_back(dialog);
    ASSERT_TRUE(press_key_where_focused(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kBoardList));
    ASSERT_TRUE(press_key_where_focused(VK_RETURN));
  });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    press_help_and_expect_focus_back(dialog);
    ASSERT_TRUE(press_key_where_focused(VK_TAB));
    ASSERT_TRUE(press_key_where_focused(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kBusAddressArrows));
    ASSERT_TRUE(press_key_where_focused(VK_RETURN));
  });
  add_owned_by(host.get());
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(callbacks.added_rows(), std::vector<std::string>{" GPIB0\tgpib0"});
  EXPECT_EQ(stored("intf0", "BoardNumber"), "0");
}

// A board message ends the add with no dialog: the host's window, active before it, is
// active again with its focus.
TEST_F(BoxFocusAloneTest, AfterABoardBoxTheHostWindowIsActiveAgain) {
  load("0");
  HostWindow host;
  ShowWindow(host.get(), SW_SHOW);
  SetActiveWindow(host.get());
  SetFocus(host.get());
  ASSERT_EQ(GetActiveWindow(), host.get());
  plugin_->slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)();
  ASSERT_EQ(callbacks.added().size(), 1u);
  add_owned_by(host.get());  // every board has its entry: the board box
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].caption,
            "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already "
            "Configured");
  EXPECT_EQ(answerer.boxes()[0].owner, nullptr);
  EXPECT_EQ(GetActiveWindow(), host.get());
  EXPECT_EQ(GetFocus(), host.get());
}

}  // namespace
}  // namespace brisel_wine
