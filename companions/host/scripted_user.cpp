/*
 * Plays a list of steps against the windows of the calling thread, from a timer.
 * start_scripted_user stores the script in globals and arms the timer; each tick looks for the
 * current step's window, lets it settle, acts on it and moves on. Whichever message loop is
 * running dispatches the timer, so the steps go on while a modal dialog blocks the caller. The
 * globals hold one script at a time.
 */
#include "host/scripted_user.h"

#include <windows.h>

#include <cstdio>

#include "host/visible_text.h"
#include "host/window_capture.h"

namespace tessera_host {
namespace {

// At 100 ms a tick, settling takes about 0.2 s, or 0.5 s for a picture, and giving up about 20 s.
constexpr UINT kTickMs = 100;
// A window is acted on once it has been up this long: painted, its texts all set.
constexpr int kSettleTicks = 2;
constexpr int kPictureSettleTicks = 5;
// A window that has not come up after this long will not come.
constexpr int kGiveUpTicks = 200;

std::vector<UserStep> g_steps;
std::string g_directory;
std::size_t g_next = 0;
// g_waited counts the ticks of this step without a window, g_settled the further ticks on which
// the same window was seen.
int g_waited = 0;
int g_settled = 0;
HWND g_window = nullptr;
UINT_PTR g_timer = 0;
std::string g_failure;

// "* - Invalid Entry" matches any caption ending in " - Invalid Entry". The size test keeps the
// subtraction from wrapping when the caption is shorter than the suffix.
bool caption_matches(const std::string& wanted, const std::string& caption) {
  if (wanted.empty() || wanted[0] != '*') return caption == wanted;
  std::string suffix = wanted.substr(1);
  return caption.size() >= suffix.size() &&
         caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Search {
  const std::string* caption;
  HWND found;
};

BOOL CALLBACK find_window(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  // A modal box disables its owner, so a step cannot act on a dialog that has a box over it.
  if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  if (!caption_matches(*search->caption, text)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND find_step_window(const UserStep& step) {
  Search search{&step.caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), find_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Posted, so that tick returns first. A sent click could run a whole modal box inside this call,
// before g_next moves on to the step that answers the box.
void click(HWND window, int control) {
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, control)));
}

bool take_picture(HWND window, const UserStep& step) {
  std::vector<HWND> windows;
  HWND owner = GetWindow(window, GW_OWNER);
  if (step.with_owner && owner != nullptr) windows.push_back(owner);
  windows.push_back(window);
  // Pending painting is finished and GDI's batch flushed before the pixels are read.
  for (HWND shown : windows) RedrawWindow(shown, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  std::string path = g_directory + "\\" + step.text + ".bmp";
  int width = 0;
  int height = 0;
  if (!capture_windows(windows, path, width, height)) {
    g_failure = "the picture " + path + " could not be written";
    return false;
  }
  std::printf("picture %s.bmp %dx%d\n", step.text.c_str(), width, height);
  std::fflush(stdout);
  return true;
}

bool act(HWND window, const UserStep& step) {
  switch (step.action) {
    case UserAction::kPicture:
      return take_picture(window, step);
    case UserAction::kPress:
      click(window, step.control);
      return true;
    case UserAction::kSelect: {
      SendDlgItemMessageA(window, step.control, LB_SETCURSEL, step.index, 0);
      // LB_SETCURSEL raises no notification, so the dialog is told of the new selection here.
      SendMessageA(window, WM_COMMAND, MAKEWPARAM(step.control, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(GetDlgItem(window, step.control)));
      return true;
    }
    case UserAction::kKey: {
      HWND control = GetDlgItem(window, step.control);
      SendMessageA(control, WM_KEYDOWN, step.index, 1);
      // The two top bits mark the key as previously down and now released; the low 1 is the repeat
      // count.
      SendMessageA(control, WM_KEYUP, step.index, 0xC0000001);
      return true;
    }
    case UserAction::kType:
      SetDlgItemTextA(window, step.control, step.text.c_str());
      return true;
  }
  return false;
}

// Ends every window of the thread, so that the modal loops return after a failure.
BOOL CALLBACK dismiss_window(HWND window, LPARAM) {
  if (IsWindowVisible(window)) {
    click(window, GetDlgItem(window, IDCANCEL) != nullptr ? IDCANCEL : IDOK);
  }
  return TRUE;
}

void finish() {
  if (g_timer != 0) KillTimer(nullptr, g_timer);
  g_timer = 0;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_next >= g_steps.size()) return finish();
  // The timer keeps running after a failure, so windows that open later are dismissed too, until
  // stop_scripted_user.
  if (!g_failure.empty()) {
    EnumThreadWindows(GetCurrentThreadId(), dismiss_window, 0);
    return;
  }
  const UserStep& step = g_steps[g_next];
  HWND window = find_step_window(step);
  // A newly found window starts at zero: a press sees it on one tick, counts 1 on the next and
  // acts on the one after.
  if (window == nullptr || window != g_window) {
    g_window = window;
    g_settled = 0;
    if (window == nullptr && ++g_waited > kGiveUpTicks) {
      g_failure = "the window " + quoted(step.caption) + " did not come up";
    }
    return;
  }
  int settle = step.action == UserAction::kPicture ? kPictureSettleTicks : kSettleTicks;
  if (++g_settled < settle) return;
  if (!act(window, step)) return;
  ++g_next;
  g_waited = 0;
  g_settled = 0;
  g_window = nullptr;
  if (g_next >= g_steps.size()) finish();
}

}  // namespace

// The timer belongs to no window, so its callback runs only while this thread dispatches messages.
// The steps are copied; the caller's vector may go.
bool start_scripted_user(const std::vector<UserStep>& steps, const std::string& directory) {
  g_steps = steps;
  g_directory = directory;
  g_next = 0;
  g_waited = 0;
  g_failure.clear();
  g_timer = SetTimer(nullptr, 0, kTickMs, tick);
  return g_timer != 0;
}

bool scripted_user_finished() {
  return g_next >= g_steps.size() && g_failure.empty();
}

const std::string& scripted_user_failure() {
  return g_failure;
}

void stop_scripted_user() {
  finish();
}

}  // namespace tessera_host
