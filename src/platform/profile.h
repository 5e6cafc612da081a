// Profile seam: INI reading and short path names. Paths are UTF-8 (used through the wide
// calls); sections, keys and values are texts of the system code page, as the ANSI calls
// have them.
#pragma once

#include <cstdint>

namespace brisel {

class Profile {
 public:
  virtual ~Profile() = default;

  // GetPrivateProfileString: the value of key in section of the file at path, or dflt
  // when the file, section or key is missing; always NUL-terminated within size.
  // Answers the number of characters stored.
  virtual uint32_t read_string(const char* section, const char* key, const char* dflt, char* buffer,
                               uint32_t size, const char* path) = 0;

  // GetShortPathNameW: answers the length in bytes of the short form stored in buffer, a
  // length of at least size when it does not fit, or 0 when there is none (the file does
  // not exist).
  virtual uint32_t short_path(const char* path, char* buffer, uint32_t size) = 0;
};

}  // namespace brisel
