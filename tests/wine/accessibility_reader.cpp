// accessibility_reader.exe: what a screen reader in another process reads of windows, through
// the accessibility runtime as such a reader asks: each window's accessible object (its
// client), then its name and value.
//
//   accessibility_reader.exe [--keep EVENT] WINDOW...      (window handles, in decimal)
//
// Output, one line per window: "object", TAB, the handle, TAB, name, TAB, value (escaped as
// escape_field does; "(none)" when the object has no name or no value), or "problem", TAB,
// the handle, TAB, what failed.
//
// With --keep, as a reader that keeps the objects it got: then sets the named event EVENT,
// waits (at most 60 s) for the event EVENT-ask, asks each object its name again and writes
// "after", TAB, the handle, TAB, the answer (an HRESULT in hexadecimal).
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace {

std::string narrow(BSTR text) {
  if (text == nullptr) return "(none)";
  const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrowed(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, &narrowed[0], length, nullptr, nullptr);
  narrowed.resize(narrowed.size() - 1);
  return brisel_wine::escape_field(narrowed);
}

IAccessible* read_window(const char* handle_text) {
  HWND window = reinterpret_cast<HWND>(std::strtoul(handle_text, nullptr, 10));
  IAccessible* accessible = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(&accessible));
  if (FAILED(found) || accessible == nullptr) {
    std::printf("problem\t%s\tno accessible object (0x%08lx)\n", handle_text, found);
    return nullptr;
  }
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  BSTR value = nullptr;
  if (accessible->get_accName(self, &name) != S_OK) name = nullptr;
  if (accessible->get_accValue(self, &value) != S_OK) value = nullptr;
  std::printf("object\t%s\t%s\t%s\n", handle_text, narrow(name).c_str(), narrow(value).c_str());
  SysFreeString(name);
  SysFreeString(value);
  return accessible;
}

void ask_again(const std::vector<std::pair<std::string, IAccessible*>>& kept) {
  for (const auto& [handle, accessible] : kept) {
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT answer = accessible->get_accName(self, &name);
    std::printf("after\t%s\t0x%08lx\n", handle.c_str(), static_cast<unsigned long>(answer));
    if (SUCCEEDED(answer)) SysFreeString(name);
    accessible->Release();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: accessibility_reader.exe WINDOW...\n");
    return 3;
  }
  int first = 1;
  HANDLE keep_event = nullptr;
  HANDLE ask_event = nullptr;
  if (argc > 3 && std::strcmp(argv[1], "--keep") == 0) {
    keep_event = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    ask_event = OpenEventA(SYNCHRONIZE, FALSE, (std::string(argv[2]) + "-ask").c_str());
    if (keep_event == nullptr || ask_event == nullptr) return 3;
    first = 3;
  }
  if (FAILED(CoInitialize(nullptr))) return 4;
  std::vector<std::pair<std::string, IAccessible*>> kept;
  for (int i = first; i < argc; ++i) {
    IAccessible* accessible = read_window(argv[i]);
    if (accessible == nullptr) continue;
    if (keep_event != nullptr) {
      kept.emplace_back(argv[i], accessible);
    } else {
      accessible->Release();
    }
  }
  if (keep_event != nullptr) {
    SetEvent(keep_event);
    WaitForSingleObject(ask_event, 60000);
    ask_again(kept);
    CloseHandle(keep_event);
    CloseHandle(ask_event);
  }
  CoUninitialize();
  return 0;
}
