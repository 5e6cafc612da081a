// accessibility_reader.exe: what a screen reader in another process reads of windows, through
// the accessibility runtime as such a reader asks: each window's accessible object (its
// client), then its name and value.
//
//   accessibility_reader.exe WINDOW...      (window handles, in decimal)
//
// Output, one line per window: "object", TAB, the handle, TAB, name, TAB, value (escaped as
// escape_field does; "(none)" when the object has no name or no value), or "problem", TAB,
// the handle, TAB, what failed.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

void read_window(const char* handle_text) {
  HWND window = reinterpret_cast<HWND>(std::strtoul(handle_text, nullptr, 10));
  IAccessible* accessible = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(&accessible));
  if (FAILED(found) || accessible == nullptr) {
    std::printf("problem\t%s\tno accessible object (0x%08lx)\n", handle_text, found);
    return;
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
  accessible->Release();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: accessibility_reader.exe WINDOW...\n");
    return 3;
  }
  if (FAILED(CoInitialize(nullptr))) return 4;
  for (int i = 1; i < argc; ++i) read_window(argv[i]);
  CoUninitialize();
  return 0;
}
