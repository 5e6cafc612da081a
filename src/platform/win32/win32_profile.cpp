/*
 * Reads private .ini files and short path names by handing each call straight to Win32, whose
 * return value reaches the caller unchanged.
 */
#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace brisel {

uint32_t Win32Profile::read_string(const char* section, const char* key, const char* dflt,
                                   char* buffer, uint32_t size, const char* path) {
  return GetPrivateProfileStringA(section, key, dflt, buffer, size, path);
}

uint32_t Win32Profile::short_path(const char* path, char* buffer, uint32_t size) {
  return GetShortPathNameA(path, buffer, size);
}

}  // namespace brisel
