/*
 * Registers a plain window class and opens a small visible window on it, with DefWindowProcA
 * handling its messages. Destroy it from the thread that created it, as DestroyWindow requires.
 */
#include "host/host_window.h"

namespace tessera_host {
namespace {

constexpr const char* kWindowClass = "TesseraHostWindow";

}  // namespace

HWND create_host_window() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // A class background given as a system colour is the colour's index plus one.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  RegisterClassA(&window_class);  // fails harmlessly when already registered
  HWND window = CreateWindowExA(0, kWindowClass, "Tessera", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 360, 160, nullptr, nullptr, instance, nullptr);
  // Null is returned on failure, and destroy_host_window accepts that.
  if (window != nullptr) {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
  }
  return window;
}

void destroy_host_window(HWND window) {
  if (window != nullptr) DestroyWindow(window);
}

}  // namespace tessera_host
