// Libraries seam: finding, loading and releasing dynamic libraries.
#pragma once

#include <cstdint>

namespace brisel {

class Libraries {
 public:
  using Handle = void*;
  virtual ~Libraries() = default;

  // OpenFile with OF_EXIST: true when the file exists; its full path goes to full_path
  // (128 bytes in the Win32 call), NUL-terminated within full_path_size.
  virtual bool file_exists(const char* path, char* full_path, uint32_t full_path_size) = 0;

  // LoadLibraryA on a full path.
  virtual Handle load(const char* path) = 0;

  // A plain library name, searched in the application directory and system32 only:
  // never the current directory or PATH.
  virtual Handle load_from_safe_directories(const char* name) = 0;

  virtual void* find_symbol(Handle library, const char* name) = 0;

  // The directory of the program the module runs in, without a trailing backslash;
  // false when it cannot be had whole within size.
  virtual bool application_directory(char* buffer, uint32_t size) = 0;
  virtual void release(Handle library) = 0;
};

}  // namespace brisel
