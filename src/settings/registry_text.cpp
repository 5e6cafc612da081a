#include "settings/registry_text.h"

#include <cstring>
#include <vector>

#include "settings/path_text.h"

namespace brisel {

Registry::Query query_text(Registry& registry, Registry::Key key, const char* name, char* buffer,
                           uint32_t capacity) {
  uint32_t size = capacity;
  Registry::Query result = registry.query_value(key, name, buffer, &size);
  if (result == Registry::Query::ok) {
    // With capacity 4, "abc" stored without a terminator gets one; an unterminated "abcd" becomes
    // too_large.
    if (size < capacity) {
      buffer[size] = '\0';
    } else if (std::memchr(buffer, '\0', capacity) == nullptr) {
      result = Registry::Query::too_large;
    }
  }
  if (result != Registry::Query::ok && capacity > 0) buffer[0] = '\0';
  return result;
}

Registry::Query query_wide_text(Registry& registry, Registry::Key key, const char* name,
                                uint32_t capacity, char* utf8, uint32_t utf8_size) {
  if (utf8_size > 0) utf8[0] = '\0';
  std::vector<unsigned char> data(2 * static_cast<std::size_t>(capacity));
  uint32_t size = static_cast<uint32_t>(data.size());
  Registry::Query result = registry.query_value_wide(key, name, data.data(), &size);
  if (result != Registry::Query::ok) return result;
  // The text ends at its first NUL unit; without one it must leave room for it.
  std::size_t units = size / 2;
  std::size_t length = 0;
  while (length < units && (data[2 * length] != 0 || data[2 * length + 1] != 0)) ++length;
  if (length >= capacity) return Registry::Query::too_large;
  if (!utf8_from_utf16(data.data(), length, utf8, utf8_size)) return Registry::Query::too_large;
  return Registry::Query::ok;
}

}  // namespace brisel
