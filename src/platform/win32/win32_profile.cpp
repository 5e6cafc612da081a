#include <windows.h>

#include <cstring>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"

namespace brisel {

// The file through the wide call, so that its path may hold any character; the section,
// key, default and value stay in the system code page, as the ANSI call has them.
uint32_t Win32Profile::read_string(const char* section, const char* key, const char* dflt,
                                   char* buffer, uint32_t size, const char* path) {
  if (size == 0) return 0;
  std::wstring wide_path;
  std::wstring wide_default = wide_from_ansi(dflt);
  std::wstring value(size, L'\0');
  DWORD length = 0;
  if (wide_from_utf8(path, wide_path) && !wide_path.empty()) {
    length = GetPrivateProfileStringW(wide_from_ansi(section).c_str(), wide_from_ansi(key).c_str(),
                                      wide_default.c_str(), &value[0], size, wide_path.c_str());
  } else {
    // No file has such a path: the default, as for a missing file.
    length = static_cast<DWORD>(wide_default.size() < size ? wide_default.size() : size - 1);
    value.assign(wide_default, 0, length);
  }
  return ansi_from_wide(value.c_str(), static_cast<int>(length), buffer, size);
}

uint32_t Win32Profile::short_path(const char* path, char* buffer, uint32_t size) {
  std::wstring wide;
  if (!wide_from_utf8(path, wide) || wide.empty()) return 0;
  DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return 0;
  std::wstring short_form(needed, L'\0');
  DWORD length = GetShortPathNameW(wide.c_str(), &short_form[0], needed);
  if (length == 0 || length >= needed) return 0;
  if (!utf8_from_wide(short_form.c_str(), static_cast<int>(length), buffer, size)) {
    return size;  // does not fit
  }
  return static_cast<uint32_t>(std::strlen(buffer));
}

}  // namespace brisel
