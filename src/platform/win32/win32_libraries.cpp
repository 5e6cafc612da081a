#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace brisel {

bool Win32Libraries::file_exists(const char* path, char* full_path, uint32_t full_path_size) {
  OFSTRUCT found = {};
  found.cBytes = sizeof found;
  if (OpenFile(path, &found, OF_EXIST) == HFILE_ERROR) return false;
  lstrcpynA(full_path, found.szPathName, static_cast<int>(full_path_size));
  return true;
}

Libraries::Handle Win32Libraries::load(const char* path) {
  return LoadLibraryA(path);
}

Libraries::Handle Win32Libraries::load_from_safe_directories(const char* name) {
  return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* Win32Libraries::find_symbol(Handle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool Win32Libraries::application_directory(char* buffer, uint32_t size) {
  DWORD length = GetModuleFileNameA(nullptr, buffer, size);
  if (length == 0 || length >= size) return false;
  char* separator = buffer + length;
  while (separator > buffer && *separator != '\\') --separator;
  if (separator == buffer) return false;
  *separator = '\0';
  return true;
}

void Win32Libraries::release(Handle library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace brisel
