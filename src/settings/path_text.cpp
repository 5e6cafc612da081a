#include "settings/path_text.h"

namespace brisel {

namespace {

uint32_t unit_at(const unsigned char* units, std::size_t index) {
  return units[2 * index] | (static_cast<uint32_t>(units[2 * index + 1]) << 8);
}

bool is_high_surrogate(uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool utf8_from_utf16(const unsigned char* units, std::size_t count, char* buffer,
                     std::size_t size) {
  if (size == 0) return false;
  std::size_t stored = 0;
  for (std::size_t index = 0; index < count; ++index) {
    uint32_t code = unit_at(units, index);
    if (is_high_surrogate(code) && index + 1 < count &&
        is_low_surrogate(unit_at(units, index + 1))) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit_at(units, ++index) - 0xDC00);
    } else if (is_high_surrogate(code) || is_low_surrogate(code)) {
      buffer[0] = '\0';
      return false;
    }
    unsigned char bytes[4];
    std::size_t length = 0;
    if (code < 0x80) {
      bytes[length++] = static_cast<unsigned char>(code);
    } else if (code < 0x800) {
      bytes[length++] = static_cast<unsigned char>(0xC0 | (code >> 6));
      bytes[length++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes[length++] = static_cast<unsigned char>(0xE0 | (code >> 12));
      bytes[length++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      bytes[length++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
      bytes[length++] = static_cast<unsigned char>(0xF0 | (code >> 18));
      bytes[length++] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
      bytes[length++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      bytes[length++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    if (stored + length >= size) {
      buffer[0] = '\0';
      return false;
    }
    for (std::size_t k = 0; k < length; ++k) buffer[stored++] = static_cast<char>(bytes[k]);
  }
  buffer[stored] = '\0';
  return true;
}

std::size_t utf16_length(const char* text) {
  std::size_t length = 0;
  for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte != 0;
       ++byte) {
    if ((*byte & 0xC0) != 0x80) ++length;  // each character's first byte
    if (*byte >= 0xF0) ++length;           // past the basic plane: a surrogate pair
  }
  return length;
}

}  // namespace brisel
