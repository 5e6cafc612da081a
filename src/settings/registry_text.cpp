/*
 * Reads registry text so that, with a nonzero capacity, the buffer is terminated on every return.
 */
#include "settings/registry_text.h"

#include <cstring>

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

}  // namespace brisel
