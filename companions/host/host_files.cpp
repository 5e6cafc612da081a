#include "host/host_files.h"

#include <windows.h>

#include <vector>

#include "host/wide_text.h"

namespace tessera_host {

std::string host_directory() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return ".";
    if (length < path.size()) {
      std::wstring directory(path.data(), length);
      std::wstring::size_type slash = directory.find_last_of(L"\\/");
      return slash == std::wstring::npos ? "." : utf8_from_wide(directory.substr(0, slash));
    }
    if (path.size() >= 32768) return ".";
    path.resize(path.size() * 2);
  }
}

bool file_exists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(wide_from_utf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string windows_directory() {
  wchar_t path[MAX_PATH] = {};
  UINT length = GetWindowsDirectoryW(path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? utf8_from_wide(path) : "";
}

std::string system_directory() {
  wchar_t path[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? utf8_from_wide(path) : "";
}

}  // namespace tessera_host
