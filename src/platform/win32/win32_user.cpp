#include <windows.h>

#include <cstdlib>

#include "platform/win32/win32_platform.h"

namespace brisel {

namespace {

// Gives the activation back to the window that had it before a box, and the focus to its
// control that had it. A task-modal box without owner leaves no active window behind it
// when it closes (Windows may even hand the activation to another program), so the keyboard
// would reach nothing until a click.
void give_back_activation(HWND active, HWND focus) {
  if (active == nullptr || !IsWindow(active) || !IsWindowEnabled(active)) return;
  if (GetForegroundWindow() != active) SetForegroundWindow(active);
  if (GetActiveWindow() != active) SetActiveWindow(active);
  if (focus != nullptr && IsWindow(focus) && (focus == active || IsChild(active, focus)) &&
      GetFocus() != focus) {
    SetFocus(focus);
  }
}

}  // namespace

int Win32User::message_box(WindowHandle owner, const char* text, const char* caption,
                           unsigned style) {
  if (owner != nullptr) return MessageBoxA(owner, text, caption, style);
  HWND active = GetActiveWindow();
  HWND focus = GetFocus();
  int answer = MessageBoxA(nullptr, text, caption, style);
  give_back_activation(active, focus);
  return answer;
}

void Win32User::beep(unsigned type) {
  MessageBeep(type);
}

void Win32User::exit_process(int code) {
  ExitProcess(static_cast<UINT>(code));
}

void* Win32Memory::allocate(std::size_t size) {
  return std::malloc(size);
}

void Win32Memory::release(void* block) {
  std::free(block);
}

}  // namespace brisel
