/*
 * Answers the message boxes that open on the current thread, so that code under test which shows
 * one doesn't wait for a user. While a MessageBoxAnswerer lives, a CBT hook notices each dialog
 * being activated and sets a timer on it; the timer then runs answer, which records the box, tells
 * the listener and posts the button click. The hook and timer callbacks carry no object pointer,
 * so they find the answerer through t_answerer, which is kept per thread.
 */
#include "message_box_answerer.h"

#include <cstring>

namespace brisel_wine {
namespace {

constexpr UINT_PTR kAnswerTimer = 0x6272;  // "br"
constexpr int kMessageTextId = 0xFFFF;
constexpr char kAnsweredProperty[] = "brisel-tests-answered";

thread_local MessageBoxAnswerer* t_answerer = nullptr;

std::string window_text(HWND window) {
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  // One extra character leaves room for the NUL; resizing to the copied count drops it again.
  int copied = GetWindowTextA(window, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::string class_name(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Module dialogs share the class #32770 with message boxes, so the owning instance tells them
// apart. Without the module loaded, no window counts as one.
bool is_module_dialog(HWND window) {
  HMODULE plugin = GetModuleHandleA("brisel32.dll");
  return plugin != nullptr &&
         reinterpret_cast<HMODULE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) == plugin;
}

BOOL CALLBACK longest_static_text(HWND child, LPARAM found) {
  auto* text = reinterpret_cast<std::string*>(found);
  if (class_name(child) == "Static") {
    std::string candidate = window_text(child);
    // Only a strictly longer text replaces the current one, so the first of equally long ones
    // wins.
    if (candidate.size() > text->size()) *text = candidate;
  }
  return TRUE;
}

BOOL CALLBACK find_icon(HWND child, LPARAM found) {
  LONG style = GetWindowLongA(child, GWL_STYLE);
  if (class_name(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
      SendMessageA(child, STM_GETICON, 0, 0) != 0) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

SeenBox read_box(HWND box) {
  SeenBox seen;
  seen.caption = window_text(box);
  seen.owner = GetWindow(box, GW_OWNER);
  EnumChildWindows(box, find_icon, reinterpret_cast<LPARAM>(&seen.icon));
  if (HWND text = GetDlgItem(box, kMessageTextId)) {
    seen.text = window_text(text);
  } else {
    // Not every system numbers the text control alike: take the static that carries text.
    EnumChildWindows(box, longest_static_text, reinterpret_cast<LPARAM>(&seen.text));
  }
  return seen;
}

MessageBoxAnswerer::MessageBoxAnswerer() {
  // Answerers may be nested: the newest takes over and its destructor restores the outer one, so
  // they must be destroyed in reverse order on the same thread.
  outer_ = t_answerer;
  t_answerer = this;
  hook_ = SetWindowsHookExA(WH_CBT, hook_procedure, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  t_answerer = outer_;
}

LRESULT CALLBACK MessageBoxAnswerer::hook_procedure(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE && t_answerer != nullptr) {
    HWND window = reinterpret_cast<HWND>(wparam);
    // Answer from inside the box's own modal loop, once it is fully set up.
    if (class_name(window) == "#32770" && !is_module_dialog(window)) {
      SetTimer(window, kAnswerTimer, 1, answer_procedure);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void CALLBACK MessageBoxAnswerer::answer_procedure(HWND box, UINT, UINT_PTR timer, DWORD) {
  // Window timers repeat, so this one is stopped before answering.
  KillTimer(box, timer);
  if (t_answerer != nullptr) t_answerer->answer(box);
}

void MessageBoxAnswerer::answer(HWND box) {
  // A box activated again before it closes is answered once.
  if (!IsWindow(box) || GetPropA(box, kAnsweredProperty) != nullptr) return;
  // Marked before the listener runs, so an activation it causes can't record the box twice.
  SetPropA(box, kAnsweredProperty, reinterpret_cast<HANDLE>(1));
  SeenBox seen = read_box(box);
  boxes_.push_back(seen);
  if (listener_) listener_(seen);
  // OK is preferred; without it the dialog's default button is used, such as Yes in a Yes/No box
  // that defaults to Yes.
  int button = IDOK;
  if (GetDlgItem(box, IDOK) == nullptr) {
    LRESULT default_id = SendMessageA(box, DM_GETDEFID, 0, 0);
    if (HIWORD(default_id) == DC_HASDEFID) button = LOWORD(default_id);
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

}  // namespace brisel_wine
