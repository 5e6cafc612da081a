// Libraries seam: finding, loading and releasing dynamic libraries. Paths are UTF-8, so
// that every path Windows can hold, in any script, reaches the wide calls whole.
#pragma once

#include <cstdint>
#include <string>

namespace brisel {

class Libraries {
 public:
  using Handle = void*;
  virtual ~Libraries() = default;

  // True when path names an existing file, not a directory; its full path goes to
  // full_path, NUL-terminated. False as well when that full path does not fit in
  // full_path_size bytes.
  virtual bool file_exists(const char* path, char* full_path, uint32_t full_path_size) = 0;

  // LoadLibraryW on a full path: no search, whatever the current directory or the host's
  // SetDllDirectory.
  virtual Handle load(const char* path) = 0;

  virtual void* find_symbol(Handle library, const char* name) = 0;

  // The directory of the program the module runs in, without a trailing backslash;
  // false when it cannot be had whole within size bytes.
  virtual bool application_directory(char* buffer, uint32_t size) = 0;
  // The system directory (system32, as a 32-bit process sees it), likewise.
  virtual bool system_directory(char* buffer, uint32_t size) = 0;
  // The Windows directory, likewise.
  virtual bool windows_directory(char* buffer, uint32_t size) = 0;
  // The PATH environment variable; empty when it is not set or cannot be read.
  virtual std::string search_path() = 0;

  virtual void release(Handle library) = 0;
};

}  // namespace brisel
