/*
 * Shows message boxes, beeps and ends the process through Win32, and supplies heap blocks from
 * malloc that go back to free through the matching release.
 */
#include <windows.h>

#include <cstdlib>

#include "platform/win32/win32_platform.h"

namespace brisel {

int Win32User::message_box(WindowHandle owner, const char* text, const char* caption,
                           unsigned style) {
  return MessageBoxA(owner, text, caption, style);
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
