#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"

namespace brisel {

namespace {

// A directory that a call of the shape GetSystemDirectoryW(buffer, size) answers, as
// UTF-8 without a trailing backslash (the root of a drive keeps none either).
template <typename Call>
bool directory_from(Call call, char* buffer, uint32_t size) {
  UINT needed = call(nullptr, 0);
  if (needed == 0) return false;
  WideText wide(needed, L'\0');
  UINT length = call(wide.data(), needed);
  if (length == 0 || length >= needed) return false;
  if (wide[length - 1] == L'\\') --length;
  return utf8_from_wide(wide.data(), static_cast<int>(length), buffer, size);
}

}  // namespace

// GetFileAttributesW rather than OpenFile, whose 128-character path field would refuse a
// file that the module's paths can name, and which knows only the system code page.
bool Win32Libraries::file_exists(const char* path, char* full_path, uint32_t full_path_size) {
  WideText wide;
  if (!wide_from_utf8(path, wide)) return false;
  DWORD attributes = GetFileAttributesW(wide.data());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  DWORD needed = GetFullPathNameW(wide.data(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  WideText full(needed, L'\0');
  DWORD length = GetFullPathNameW(wide.data(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return false;
  return utf8_from_wide(full.data(), static_cast<int>(length), full_path, full_path_size);
}

Libraries::Handle Win32Libraries::load(const char* path) {
  WideText wide;
  if (!wide_from_utf8(path, wide)) return nullptr;
  return LoadLibraryW(wide.data());
}

void* Win32Libraries::find_symbol(Handle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool Win32Libraries::application_directory(char* buffer, uint32_t size) {
  // The module file name has no size query: a buffer that the answer leaves room in.
  WideText wide(MAX_PATH, L'\0');
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
    if (length == 0) return false;
    if (length < wide.size()) break;
    if (wide.size() >= 32768) return false;
    wide.assign(wide.size() * 2, L'\0');
  }
  DWORD separator = length;
  while (separator > 0 && wide[separator] != L'\\') --separator;
  if (separator == 0) return false;
  return utf8_from_wide(wide.data(), static_cast<int>(separator), buffer, size);
}

bool Win32Libraries::system_directory(char* buffer, uint32_t size) {
  return directory_from([](wchar_t* wide, UINT units) { return GetSystemDirectoryW(wide, units); },
                        buffer, size);
}

bool Win32Libraries::windows_directory(char* buffer, uint32_t size) {
  return directory_from([](wchar_t* wide, UINT units) { return GetWindowsDirectoryW(wide, units); },
                        buffer, size);
}

std::string Win32Libraries::search_path() {
  DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (needed == 0) return std::string();
  WideText wide(needed, L'\0');
  DWORD length = GetEnvironmentVariableW(L"PATH", wide.data(), needed);
  if (length == 0 || length >= needed) return std::string();
  std::string path(3 * static_cast<std::size_t>(length) + 1, '\0');
  if (!utf8_from_wide(wide.data(), static_cast<int>(length), &path[0],
                      static_cast<uint32_t>(path.size()))) {
    return std::string();
  }
  path.resize(path.find('\0'));
  return path;
}

void Win32Libraries::release(Handle library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace brisel
