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
  WideText wide_path;
  WideText wide_default = wide_from_ansi(dflt);
  WideText value(size, L'\0');
  DWORD length = 0;
  if (wide_from_utf8(path, wide_path)) {
    length = GetPrivateProfileStringW(wide_from_ansi(section).data(), wide_from_ansi(key).data(),
                                      wide_default.data(), value.data(), size, wide_path.data());
  } else {
    // No file has such a path: the default, as for a missing file.
    while (length + 1 < size && wide_default[length] != L'\0') {
      value[length] = wide_default[length];
      ++length;
    }
  }
  return ansi_from_wide(value.data(), static_cast<int>(length), buffer, size);
}

uint32_t Win32Profile::short_path(const char* path, char* buffer, uint32_t size) {
  WideText wide;
  if (!wide_from_utf8(path, wide)) return 0;
  DWORD needed = GetShortPathNameW(wide.data(), nullptr, 0);
  if (needed == 0) return 0;
  WideText short_form(needed, L'\0');
  DWORD length = GetShortPathNameW(wide.data(), short_form.data(), needed);
  if (length == 0 || length >= needed) return 0;
  if (!utf8_from_wide(short_form.data(), static_cast<int>(length), buffer, size)) {
    return size;  // does not fit
  }
  return static_cast<uint32_t>(std::strlen(buffer));
}

}  // namespace brisel
