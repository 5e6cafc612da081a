#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"

namespace brisel {

bool Win32Registry::open_key(const char* path, Key* key) {
  // Opened into a local, so the caller's key is left untouched on failure.
  HKEY opened = nullptr;
  if (RegOpenKeyA(HKEY_LOCAL_MACHINE, path, &opened) != ERROR_SUCCESS) return false;
  *key = opened;
  return true;
}

bool Win32Registry::create_key(const char* path, Key* key) {
  HKEY created = nullptr;
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, path, &created) != ERROR_SUCCESS) return false;
  *key = created;
  return true;
}

void Win32Registry::close_key(Key key) {
  RegCloseKey(static_cast<HKEY>(key));
}

Registry::Query Win32Registry::query_value(Key key, const char* name, void* data, uint32_t* size) {
  DWORD length = *size;
  LONG result = RegQueryValueExA(static_cast<HKEY>(key), name, nullptr, nullptr,
                                 static_cast<BYTE*>(data), &length);
  // The value exists but is larger than the buffer, which callers must be able to tell from a
  // missing one.
  if (result == ERROR_MORE_DATA) return Query::too_large;
  if (result != ERROR_SUCCESS) return Query::missing;
  *size = length;
  return Query::ok;
}

Registry::Query Win32Registry::query_value_wide(Key key, const char* name, void* data,
                                                uint32_t* size) {
  DWORD length = *size;
  LONG result = RegQueryValueExW(static_cast<HKEY>(key), wide_from_ansi(name).data(), nullptr,
                                 nullptr, static_cast<BYTE*>(data), &length);
  if (result == ERROR_MORE_DATA) return Query::too_large;
  if (result != ERROR_SUCCESS) return Query::missing;
  *size = length;
  return Query::ok;
}

bool Win32Registry::set_string(Key key, const char* name, const char* text) {
  return RegSetValueExA(static_cast<HKEY>(key), name, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(lstrlenA(text)) + 1) == ERROR_SUCCESS;
}

bool Win32Registry::set_dword(Key key, const char* name, uint32_t value) {
  DWORD data = value;
  return RegSetValueExA(static_cast<HKEY>(key), name, 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

bool Win32Registry::delete_value(Key key, const char* name) {
  // Deleting a value that does not exist also returns false.
  return RegDeleteValueA(static_cast<HKEY>(key), name) == ERROR_SUCCESS;
}

}  // namespace brisel
