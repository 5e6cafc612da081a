// Libraries seam: finding, loading and releasing dynamic libraries.
#pragma once

#include <cstdint>

namespace brisel {

class Libraries {
 public:
  using Handle = void*;
  virtual ~Libraries() = default;

  // The outcome of a search confined to the application directory and system32.
  struct SafeLoad {
    Handle library = nullptr;
    // The loader refused the confined search itself (Windows 7 without its loader update
    // answers ERROR_INVALID_PARAMETER): the library was not looked for at all.
    bool search_unsupported = false;
  };

  // True when path names an existing file, not a directory; its full path goes to
  // full_path, NUL-terminated. False as well when that full path does not fit in
  // full_path_size.
  virtual bool file_exists(const char* path, char* full_path, uint32_t full_path_size) = 0;

  // LoadLibraryA on a full path.
  virtual Handle load(const char* path) = 0;

  // A plain library name, searched in the application directory and system32 only:
  // never the current directory or PATH.
  virtual SafeLoad load_from_safe_directories(const char* name) = 0;

  virtual void* find_symbol(Handle library, const char* name) = 0;

  // The directory of the program the module runs in, without a trailing backslash;
  // false when it cannot be had whole within size.
  virtual bool application_directory(char* buffer, uint32_t size) = 0;
  // The system directory (system32, as a 32-bit process sees it), likewise.
  virtual bool system_directory(char* buffer, uint32_t size) = 0;
  virtual void release(Handle library) = 0;
};

}  // namespace brisel
