#include "host/box_watch.h"

#include <windows.h>

#include <cstdio>
#include <set>
#include <vector>

#include "host/visible_text.h"

namespace tessera_host {
namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;
// A window is looked at once it has come up, from within its own message loop.
constexpr UINT kInspectDelayMs = 20;

// The plug-in's own dialogs: the user answers these, never the watch.
const char* const kPluginDialogCaptions[] = {
    "GPIB Using NI-488.2 -- Configuration",
    "Select GPIB Board to Configure",
};

HHOOK g_hook = nullptr;
bool g_answer = false;
std::vector<ShownBox> g_boxes;
std::set<HWND> g_seen;
std::vector<HWND> g_pending;
UINT_PTR g_timer = 0;
int g_host_boxes = 0;

std::string window_text(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

bool is_dialog_window(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return lstrcmpA(name, "#32770") == 0;
}

bool is_plugin_dialog(const std::string& caption) {
  for (const char* dialog : kPluginDialogCaptions) {
    if (caption == dialog) return true;
  }
  return false;
}

// A message box is a dialog with the text static and an OK or Cancel button.
bool is_message_box(HWND window) {
  HWND text = GetDlgItem(window, kMessageBoxTextId);
  if (text == nullptr) return false;
  char name[32] = {};
  GetClassNameA(text, name, sizeof name);
  if (lstrcmpiA(name, "Static") != 0) return false;
  return GetDlgItem(window, IDOK) != nullptr || GetDlgItem(window, IDCANCEL) != nullptr;
}

void echo_box(const ShownBox& box, bool answered) {
  std::printf("[message box] %s\n", quoted(box.caption).c_str());
  std::string text = visible_text(box.text, true);
  std::string line;
  for (char c : text + "\n") {
    if (c == '\n') {
      std::printf("    | %s\n", line.c_str());
      line.clear();
    } else {
      line += c;
    }
  }
  if (answered) std::printf("    -> answered OK\n");
  std::fflush(stdout);
}

void inspect(HWND window) {
  std::string caption = window_text(window);
  if (is_plugin_dialog(caption) || !is_message_box(window)) {
    std::printf("[dialog] %s opened; waiting for the user\n", quoted(caption).c_str());
    std::fflush(stdout);
    return;
  }
  ShownBox box{caption, window_text(GetDlgItem(window, kMessageBoxTextId)),
               GetWindow(window, GW_OWNER) != nullptr};
  g_boxes.push_back(box);
  echo_box(box, g_answer);
  if (!g_answer) return;
  int button = GetDlgItem(window, IDOK) != nullptr ? IDOK : IDCANCEL;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
}

// Runs inside the window's modal loop, once its texts are all set.
void CALLBACK inspect_pending(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, g_timer);
  g_timer = 0;
  std::vector<HWND> pending;
  pending.swap(g_pending);
  for (HWND window : pending) {
    if (IsWindow(window)) inspect(window);
  }
}

void on_activate(HWND window) {
  if (g_host_boxes > 0 || g_seen.count(window) != 0 || !is_dialog_window(window)) return;
  g_seen.insert(window);
  g_pending.push_back(window);
  if (g_timer == 0) g_timer = SetTimer(nullptr, 0, kInspectDelayMs, inspect_pending);
}

LRESULT CALLBACK watch_proc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    on_activate(reinterpret_cast<HWND>(wparam));
  } else if (code == HCBT_DESTROYWND) {
    g_seen.erase(reinterpret_cast<HWND>(wparam));
  }
  return CallNextHookEx(g_hook, code, wparam, lparam);
}

}  // namespace

bool start_box_watch(bool answer_boxes) {
  g_answer = answer_boxes;
  if (g_hook != nullptr) return true;
  g_hook = SetWindowsHookExA(WH_CBT, watch_proc, nullptr, GetCurrentThreadId());
  return g_hook != nullptr;
}

void stop_box_watch() {
  if (g_hook != nullptr) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

HostBoxScope::HostBoxScope() {
  ++g_host_boxes;
}

HostBoxScope::~HostBoxScope() {
  --g_host_boxes;
}

std::size_t boxes_shown() {
  return g_boxes.size();
}

const ShownBox& shown_box(std::size_t index) {
  return g_boxes.at(index);
}

}  // namespace tessera_host
