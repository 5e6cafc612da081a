/*
 * Finds and loads DLLs through the ANSI Win32 calls. The two directory methods return a path
 * without a trailing backslash, so a caller can append one and a file name, and they return false
 * if the path does not fit.
 */
#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace brisel {

// GetFileAttributesA rather than OpenFile, whose 128-character path field would refuse a
// file that the 256-byte paths of the module can name.
bool Win32Libraries::file_exists(const char* path, char* full_path, uint32_t full_path_size) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  DWORD length = GetFullPathNameA(path, full_path_size, full_path, nullptr);
  // On success the length excludes the terminator; when the buffer is too small it is the size
  // needed. With 256 bytes, a 255-character path returns 255 and passes, while a 256-character one
  // returns 257 and fails.
  return length != 0 && length < full_path_size;
}

Libraries::Handle Win32Libraries::load(const char* path) {
  return LoadLibraryA(path);
}

Libraries::SafeLoad Win32Libraries::load_from_safe_directories(const char* name) {
  SafeLoad result;
  result.library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  // A system that does not know the search flag fails with ERROR_INVALID_PARAMETER, which tells it
  // apart from a library that was not found. The error code is read only after a failed load.
  result.search_unsupported =
      result.library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER;
  return result;
}

void* Win32Libraries::find_symbol(Handle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool Win32Libraries::application_directory(char* buffer, uint32_t size) {
  DWORD length = GetModuleFileNameA(nullptr, buffer, size);
  // A path that was cut returns size itself, so equality counts as failure.
  if (length == 0 || length >= size) return false;
  // Walks back from the terminator to the last backslash: "C:\Host\app.exe" becomes "C:\Host".
  char* separator = buffer + length;
  while (separator > buffer && *separator != '\\') --separator;
  if (separator == buffer) return false;
  *separator = '\0';
  return true;
}

bool Win32Libraries::system_directory(char* buffer, uint32_t size) {
  UINT length = GetSystemDirectoryA(buffer, size);
  if (length == 0 || length >= size) return false;
  if (buffer[length - 1] == '\\') buffer[length - 1] = '\0';  // the root of a drive
  return true;
}

void Win32Libraries::release(Handle library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace brisel
