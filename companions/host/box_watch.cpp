#include "host/box_watch.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "host/suite_settings.h"
#include "host/visible_text.h"
#include "host/wide_text.h"

namespace tessera_host {
namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;
// A window is looked at once it has come up, from within its own message loop.
constexpr UINT kInspectDelayMs = 20;

// The caption of the box after which the plug-in ends the process: it could not start.
constexpr char kFatalCaption[] = "FATAL ERROR";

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
std::size_t g_not_shown = 0;
int g_last_dialog_result = kNoDialogResult;
std::size_t g_dialogs = 0;
bool g_calls_watched = false;

std::string window_text(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Message boxes and ordinary dialogs share this system class, so inspect has to tell them apart.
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
  // A box with only Yes and No fails this test and is announced as a dialog, not answered.
  return GetDlgItem(window, IDOK) != nullptr || GetDlgItem(window, IDCANCEL) != nullptr;
}

void echo_box(const ShownBox& box) {
  std::fprintf(stderr, "[message box] %s\n", quoted(box.caption).c_str());
  std::string text = visible_text(box.text, true);
  std::string line;
  for (char c : text + "\n") {
    if (c == '\n') {
      std::fprintf(stderr, "    | %s\n", line.c_str());
      line.clear();
    } else {
      line += c;
    }
  }
}

// What the plug-in read and where it looked, before it ends the process.
void explain_fatal_box() {
  std::string root = suite_root();
  std::string base;
  bool stored = read_machine_text(root.c_str(), "BaseDir", base);
  std::fprintf(stderr,
               "tessera-host: the plug-in cannot start and ends the process: it read %s\\%s "
               "(BaseDir %s) and looked for %s\\plinth\\tarnex32.dll\n",
               machine_hive().c_str(), root.c_str(),
               stored ? quoted(base).c_str() : "not set: the current directory",
               stored ? base.c_str() : ".");
  if (!stored) {
    std::fprintf(stderr,
                 "tessera-host: no installation is there: set one up with tessera-host%s "
                 "install\n",
                 machine_settings_redirected() ? " --hklm KEY" : "");
  }
}

// what: the window, as "the message box \"caption\"".
void say_not_shown(const std::string& what) {
  ++g_not_shown;
  std::fprintf(stderr,
               "tessera-host: %s could not be shown: no window can be opened (no "
               "display: run under xvfb-run, or start the prefix's wineserver with DISPLAY "
               "set)\n",
               what.c_str());
}

// The plug-in's message boxes and dialogs pass through these, in place of the system's
// MessageBoxA and DialogBoxParamA: so the host has a box's text and knows whether it could
// be shown before any window exists, and has each dialog's result.
int WINAPI watched_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  if (g_host_boxes > 0) return MessageBoxExA(owner, text, caption, style, 0);
  ShownBox box{utf8_from_ansi(caption != nullptr ? caption : "Error"),
               utf8_from_ansi(text != nullptr ? text : ""), owner != nullptr, true};
  echo_box(box);
  g_boxes.push_back(box);
  std::size_t index = g_boxes.size() - 1;
  if (box.caption == kFatalCaption) explain_fatal_box();
  int answer = MessageBoxExA(owner, text, caption, style, 0);
  if (answer <= 0) {
    g_boxes[index].shown = false;
    say_not_shown("the message box " + quoted(box.caption));
  }
  return answer;
}

INT_PTR WINAPI watched_dialog_box(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure,
                                  LPARAM parameter) {
  HRSRC found = FindResourceA(instance, name, reinterpret_cast<LPCSTR>(RT_DIALOG));
  HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  const void* dialog_template = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (dialog_template == nullptr) return -1;
  ++g_dialogs;
  INT_PTR result = DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialog_template),
                                           owner, procedure, parameter);
  g_last_dialog_result = static_cast<int>(result);
  if (result == -1) say_not_shown("the plug-in's dialog");
  return result;
}

// Writes a jump to replacement over the first five bytes of a user32 function.
bool redirect(const char* function, const void* replacement) {
  auto* target = reinterpret_cast<unsigned char*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), function)));
  if (target == nullptr) return false;
  unsigned char jump[5] = {0xE9};  // jmp rel32
  auto displacement = static_cast<int32_t>(reinterpret_cast<uintptr_t>(replacement) -
                                           (reinterpret_cast<uintptr_t>(target) + 5));
  std::memcpy(jump + 1, &displacement, sizeof displacement);
  DWORD protection = 0;
  if (!VirtualProtect(target, sizeof jump, PAGE_EXECUTE_READWRITE, &protection)) return false;
  std::memcpy(target, jump, sizeof jump);
  VirtualProtect(target, sizeof jump, protection, &protection);
  FlushInstructionCache(GetCurrentProcess(), target, sizeof jump);
  return true;
}

void inspect(HWND window) {
  std::string caption = window_text(window);
  if (is_plugin_dialog(caption) || !is_message_box(window)) {
    std::fprintf(stderr, "[dialog] %s opened; waiting for the user\n", quoted(caption).c_str());
    return;
  }
  if (!g_answer) return;
  std::fprintf(stderr, "    -> answered OK\n");
  int button = GetDlgItem(window, IDOK) != nullptr ? IDOK : IDCANCEL;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
}

// Runs inside the window's modal loop, once its texts are all set.
void CALLBACK inspect_pending(HWND, UINT, UINT_PTR, DWORD) {
  // SetTimer repeats until killed; one shot is wanted.
  KillTimer(nullptr, g_timer);
  g_timer = 0;
  std::vector<HWND> pending;
  // Emptying the queue first lets a window activated during inspection start a new round.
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
    // Windows reuses handles, so a later box could otherwise pass for one already seen.
    g_seen.erase(reinterpret_cast<HWND>(wparam));
  }
  return CallNextHookEx(g_hook, code, wparam, lparam);
}

}  // namespace

bool start_box_watch(bool answer_boxes) {
  g_answer = answer_boxes;
  if (!g_calls_watched) {
    g_calls_watched =
        redirect("MessageBoxA", reinterpret_cast<const void*>(&watched_message_box)) &&
        redirect("DialogBoxParamA", reinterpret_cast<const void*>(&watched_dialog_box));
    if (!g_calls_watched) return false;
  }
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

// Throws std::out_of_range for a bad index. The reference may dangle once another box is recorded.
const ShownBox& shown_box(std::size_t index) {
  return g_boxes.at(index);
}

std::size_t windows_not_shown() {
  return g_not_shown;
}

std::size_t dialogs_run() {
  return g_dialogs;
}

int last_dialog_result() {
  return g_last_dialog_result;
}

bool dialog_cancelled(std::size_t before) {
  return g_dialogs > before && g_last_dialog_result == IDCANCEL;
}

}  // namespace tessera_host
