/*
 * Makes, fills and deletes a directory tree for a test under the temporary path. The constructor
 * builds a name, clears what an earlier run left there and creates the folder; the destructor
 * deletes the tree again. Copying and writing both resolve their relative path through file() and
 * create the parent folders first. Creation uses the ANSI calls, while deletion converts the path
 * once and walks the tree with the wide ones.
 */
#include "scratch_folder.h"

#include <windows.h>

#include <cstdio>

#include "test_paths.h"

namespace brisel_wine {
namespace {

bool make_folders(const std::string& path) {
  // Starting at index 3 skips the drive root: for "C:\a\b" the loop creates "C:\a" and the last
  // call makes "C:\a\b". Failures in the loop are ignored, since parents often exist already.
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  }
  return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string parent_of(const std::string& path) {
  std::size_t at = path.find_last_of('\\');
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

}  // namespace

namespace {

// Through the wide calls: a test may make folders whose names the code page cannot spell.
void remove_wide_tree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      // Following these two entries would recurse into the same folder or its parent.
      if (name == L"." || name == L"..") continue;
      std::wstring child = path + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        remove_wide_tree(child);
      } else {
        // DeleteFileW refuses a read-only file, so the attributes are reset first.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &found));
    // The search handle is closed before the folder is removed, as an open one can keep it in use.
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

bool remove_tree(const std::string& path) {
  int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], length);
  // The length from the conversion counts the terminator, so "abc" gives 4 and is cut back to 3.
  wide.resize(static_cast<std::size_t>(length - 1));
  remove_wide_tree(wide);
  return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
}

ScratchFolder::ScratchFolder() {
  static int serial = 0;
  char temp[MAX_PATH] = {};
  DWORD length = GetTempPathA(sizeof temp, temp);
  char name[64];
  std::snprintf(name, sizeof name, "brisel-tests\\%lu-%d",
                static_cast<unsigned long>(GetCurrentProcessId()), ++serial);
  path_ = join_path(std::string(temp, length), name);
  // Process ids are reused, so a folder of this name may remain from an earlier process.
  remove_tree(path_);
  ok_ = make_folders(path_);
}

ScratchFolder::~ScratchFolder() {
  remove_tree(path_);
}

std::string ScratchFolder::file(const std::string& relative) const {
  return join_path(path_, relative);
}

bool ScratchFolder::make_folder(const std::string& relative) {
  return make_folders(file(relative));
}

bool ScratchFolder::copy_in(const std::string& source, const std::string& relative) {
  std::string target = file(relative);
  std::string folder = parent_of(target);
  if (!folder.empty() && !make_folders(folder)) return false;
  return CopyFileA(source.c_str(), target.c_str(), FALSE) != 0;
}

bool ScratchFolder::write_file(const std::string& relative, const std::string& text) {
  std::string target = file(relative);
  std::string folder = parent_of(target);
  if (!folder.empty() && !make_folders(folder)) return false;
  HANDLE handle = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL wrote = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(handle);
  return wrote && written == text.size();
}

bool ScratchFolder::install_utility_library(const std::string& source) {
  return copy_in(source.empty() ? beside_program("tarnex32.dll") : source, "plinth\\tarnex32.dll");
}

bool ScratchFolder::write_plinth_ini(const std::string& text) {
  return write_file("plinth\\plinth.ini", text);
}

}  // namespace brisel_wine
