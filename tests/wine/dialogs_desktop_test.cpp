// The module's dialogs on a Windows desktop, as a user with a window of the host somewhere on
// the screen meets them: where they open, the font their layout is made for, their colours
// under a high-contrast scheme, and the system-controller check box as a screen reader and
// the keyboard meet it.
#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/api_patch.h"
#include "support/dialogs_fixture.h"

namespace brisel_wine {
namespace {

constexpr int kName = 131;
constexpr int kSystemController = 1011;
constexpr int kBoard = 1002;

// A top-level window of the host at a place of its own, visible unless told otherwise.
class OwnerWindow {
 public:
  OwnerWindow(int left, int top, int width, int height) {
    window_ = CreateWindowExA(0, "STATIC", "Tessera", WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, top,
                              width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~OwnerWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

RECT window_rect(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

RECT primary_work_area() {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

class DialogsDesktopTest : public DialogsTest {};

// Both dialogs open centred on the host's window, inside the work area of its monitor; over
// a window that shows nothing to centre on (minimised, hidden, none) they take the work
// area's centre.
TEST_F(DialogsDesktopTest, DialogsOpenCentredOnTheirOwnerInsideTheWorkArea) {
  load("0,1");
  const RECT work = primary_work_area();
  ASSERT_GT(work.right - work.left, 900);
  ASSERT_GT(work.bottom - work.top, 600);
  struct Case {
    const char* name;
    int left, top;                      // the owner's place, 820 by 440 pixels
    std::function<void(HWND)> arrange;  // what the user did to the owner first
    bool on_owner;                      // centred on the owner, else on the work area
  };
  const std::vector<Case> cases = {
      {"owner over the middle", work.left + 40, work.top + 60, [](HWND) {}, true},
      {"owner minimised", work.left + 40, work.top + 60,
       [](HWND owner) { ShowWindow(owner, SW_MINIMIZE); }, false},
      {"owner hidden", work.left + 40, work.top + 60,
       [](HWND owner) { ShowWindow(owner, SW_HIDE); }, false},
      {"owner partly off the bottom right", work.right - 300, work.bottom - 150, [](HWND) {}, true},
      {"no owner", 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerWindow owner(c.left, c.top, 820, 440);
    ASSERT_NE(owner.get(), nullptr);
    if (c.arrange) c.arrange(owner.get());
    const RECT around = c.on_owner ? window_rect(owner.get()) : work;
    auto check_place = [&](HWND dialog) {
      const RECT placed = window_rect(dialog);
      const LONG width = placed.right - placed.left;
      const LONG height = placed.bottom - placed.top;
      // Where a centred dialog would be, kept whole inside the work area.
      LONG left = around.left + ((around.right - around.left) - width) / 2;
      LONG top = around.top + ((around.bottom - around.top) - height) / 2;
      left = std::max(work.left, std::min(left, work.right - width));
      top = std::max(work.top, std::min(top, work.bottom - height));
      EXPECT_NEAR(placed.left, left, 1) << window_text_of(dialog);
      EXPECT_NEAR(placed.top, top, 1) << window_text_of(dialog);
      EXPECT_GE(placed.left, work.left);
      EXPECT_GE(placed.top, work.top);
      EXPECT_LE(placed.right, work.right);
      EXPECT_LE(placed.bottom, work.bottom);
    };
    user.then(kBoardSelectCaption, [&](HWND dialog) {
      check_place(dialog);
      EXPECT_TRUE(click(dialog, IDOK));
    });
    user.then(kConfigDialogCaption, [&](HWND dialog) {
      check_place(dialog);
      EXPECT_TRUE(click(dialog, IDCANCEL));
    });
    add_owned_by(c.arrange ? owner.get() : nullptr);
    EXPECT_TRUE(user.finished()) << user.report();
  }
  EXPECT_TRUE(callbacks.added().empty());
}

// The dialogs are laid out in dialog units of 8-point "MS Sans Serif", whose base units on
// Windows at 96 DPI are 6 by 13 pixels. A prefix without that font (scripts/wine-fonts.sh
// copies it in) falls back to a wider one, and every picture and layout check would show
// text that Windows does not wrap or cut.
TEST_F(DialogsDesktopTest, DialogBaseUnitsAreThoseOfWindowsDialogFont) {
  load("0");
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    HDC device = GetDC(dialog);
    const int dpi = GetDeviceCaps(device, LOGPIXELSY);
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(device, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(device, sizeof face, face);
    SelectObject(device, old);
    ReleaseDC(dialog, device);
    RECT units = {0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(dpi, 96) << "the prefix is set to another DPI";
    EXPECT_STREQ(face, "MS Sans Serif") << "the prefix lacks Windows' dialog font: run "
                                           "scripts/wine-fonts.sh on it";
    EXPECT_EQ(units.right, 6);
    EXPECT_EQ(units.bottom, 13);
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add_owned_by(nullptr);
  EXPECT_TRUE(user.finished()) << user.report();
}

struct ColourAnswer {
  COLORREF brush = CLR_INVALID;
  COLORREF text = CLR_INVALID;
  COLORREF background = CLR_INVALID;
};

// What the dialog answers to a colour message about one of its windows.
ColourAnswer colour_answer(HWND dialog, UINT message, HWND about) {
  ColourAnswer answer;
  HDC device = GetDC(dialog);
  SetTextColor(device, RGB(1, 2, 3));
  SetBkColor(device, RGB(4, 5, 6));
  auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
      dialog, message, reinterpret_cast<WPARAM>(device), reinterpret_cast<LPARAM>(about)));
  LOGBRUSH colour = {};
  if (brush != nullptr && GetObjectA(brush, sizeof colour, &colour) == sizeof colour) {
    answer.brush = colour.lbColor;
  }
  answer.text = GetTextColor(device);
  answer.background = GetBkColor(device);
  ReleaseDC(dialog, device);
  return answer;
}

// Under a high-contrast scheme the labels, buttons and read-only fields take the system's
// colours, as the edit fields do; without one, the module's grey and black. The scheme is
// asked at every message, so switching it while a dialog is open takes effect at once.
TEST_F(DialogsDesktopTest, HighContrastGivesTheSystemColoursAndOtherwiseTheModulesOwn) {
  load("0");
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  ASSERT_NE(face, RGB(192, 192, 192)) << "the system's face colour must differ from the grey";
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    struct Asked {
      UINT message;
      HWND about;
    };
    const std::vector<Asked> asked = {{WM_CTLCOLORDLG, dialog},
                                      {WM_CTLCOLORSTATIC, GetDlgItem(dialog, 1004)},
                                      {WM_CTLCOLORSTATIC, GetDlgItem(dialog, kBoard)},
                                      {WM_CTLCOLORBTN, GetDlgItem(dialog, kSystemController)}};
    for (bool scheme_on : {false, true, false}) {
      std::unique_ptr<ReportedHighContrast> high_contrast;
      if (scheme_on) {
        high_contrast = std::make_unique<ReportedHighContrast>();
        ASSERT_TRUE(high_contrast->ok());
      }
      for (const Asked& ask : asked) {
        SCOPED_TRACE(std::string(scheme_on ? "high contrast, " : "no scheme, ") + "message " +
                     std::to_string(ask.message) + ", control " +
                     std::to_string(GetDlgCtrlID(ask.about)));
        const ColourAnswer answer = colour_answer(dialog, ask.message, ask.about);
        EXPECT_EQ(answer.brush, scheme_on ? face : RGB(192, 192, 192));
        EXPECT_EQ(answer.background, scheme_on ? face : RGB(192, 192, 192));
        EXPECT_EQ(answer.text, scheme_on ? text : RGB(0, 0, 0));
      }
    }
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add_owned_by(nullptr);
  EXPECT_TRUE(user.finished()) << user.report();
}

// The name a screen reader announces for a control: its accessible object's name.
std::string accessible_name(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr) {
    return "(no accessible object)";
  }
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string text = "(no name)";
  if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
    const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    text.assign(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, &text[0], length, nullptr, nullptr);
    text.resize(text.size() - 1);
    SysFreeString(name);
  }
  accessible->Release();
  return text;
}

// The system-controller box: a screen reader announces "System Controller", a focused box
// looks focused, and a click on its words toggles it.
TEST_F(DialogsDesktopTest, SystemControllerBoxIsNamedShowsItsFocusAndItsWordsToggleIt) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  load("0");
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    HWND box = GetDlgItem(dialog, kSystemController);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(accessible_name(box), "System Controller");

    // Focus cues as after a key press; then the box painted without and with the focus.
    SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    activate(dialog);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kName)), TRUE);
    const std::vector<DWORD> unfocused = painted_pixels(box);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    ASSERT_EQ(GetFocus(), box);
    EXPECT_NE(painted_pixels(box), unfocused) << "the focused box looks like an unfocused one";

    // A click on the words, right of the box.
    HWND words = control_with_text(dialog, "System Controller");
    ASSERT_EQ(words, box);
    EXPECT_EQ(check_state(dialog, kSystemController), BST_CHECKED);
    mouse_click(dialog, words);
    EXPECT_EQ(check_state(dialog, kSystemController), BST_UNCHECKED);
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add_owned_by(nullptr);
  EXPECT_TRUE(user.finished()) << user.report();
  CoUninitialize();
}

}  // namespace
}  // namespace brisel_wine
